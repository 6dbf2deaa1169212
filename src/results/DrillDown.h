#pragma once

#include "results/MonthlyQuery.h"

#include <QString>

namespace gtr {

// What a cell of grdconsulta stands for: the months it covers and, in "Detalhado", its kind.
struct DrillDownCell {
    int month = 0;                         // 1 ... 6, 0 for the whole six months
    ResultKind kind = ResultKind::Despesa; // the consult's own kind outside "Detalhado"
    bool expenseSide = false;
    bool revenueSide = false;
    bool negateExpenses = false;
};
DrillDownCell drillDownCell(ResultKind tipo, int column);

// The documents statement behind a value cell of an application's row (column > 0).
QString drillDownSql(const ResultStatementContext &context, int column, const QString &aplicacao);
QString drillDownCaption(const QString &aplicacao);
QString drillDownHeading();

} // namespace gtr
