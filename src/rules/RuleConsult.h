#pragma once

#include "data/DbSession.h"
#include "common/Money.h"
#include "data/Session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace gtr {

class ListReport;

// The filters of the allocation information consult, as typed (defaults of a new screen).
struct RuleConsultFilters {
    bool despesas = true;
    bool receitas = true;
    QString origemInicial;
    QString origemFinal = QStringLiteral("ZZZZZZZZZZZZZZZ");
    QString categoriaInicial;
    QString categoriaFinal = QStringLiteral("ZZ");
    QString destinoInicial;
    QString destinoFinal = QStringLiteral("ZZZZZZZZZZZZZZZ");
    QString percInicial = QStringLiteral("0");
    QString percFinal = QStringLiteral("100");
    QString empresaInicial = QStringLiteral("00");
    QString empresaFinal = QStringLiteral("99");
    // The configuration's separator, for reading the typed percentages.
    QChar decimalSeparator = QLatin1Char(',');
};

// The field a refused check puts the focus on.
enum class ConsultField { None, TipoRec, OrigemFinal, CategoriaFinal, DestinoFinal, PercInicial, PercFinal, EmpresaInicial };

struct ConsultCheck {
    QString message; // empty when accepted
    ConsultField field = ConsultField::None;
    bool ok() const { return message.isEmpty(); }
};

// Codes made SQL-safe and padded or cut to their widths; percentages as the screen shows them,
// "##0,00" (a text with more than two decimals stays as typed for the checks; any other text that is
// not a number becomes 0 for the initial and 100 for the final one).
RuleConsultFilters normaliseConsultFilters(const RuleConsultFilters &typed);
// The percentage checks of Enter in either field, on normalised filters.
ConsultCheck checkInitialPercent(const RuleConsultFilters &f);
ConsultCheck checkFinalPercent(const RuleConsultFilters &f);
// Every check of "&Consultar", in its order, on normalised filters.
ConsultCheck checkConsult(const RuleConsultFilters &f);

// The expense select, the revenue select or both (UNION ALL), ordered by source application,
// origin, category and company; only companies the user holds a permission in.
QString ruleConsultSql(const RuleConsultFilters &normalised, const QString &matricula, const Dialect &dialect);

struct RuleConsultRow {
    QString origem;
    QString codigoEmp;
    QString nomeEmp;
    QString aplicacaoOri;
    QString nomeAplicacaoOri;
    QString categoria;
    QString nomeCategoria;
    QString aplicacaoDest;
    QString nomeAplicacaoDest;
    Money percent;
    QDate dataAtual;
    QString matrAtual;
    bool disregarded = false; // for the session's company, in any of its units
};

// Runs the consult; rows as read, with the destination's short name and the disregard mark.
QList<RuleConsultRow> runRuleConsult(Session &session, const RuleConsultFilters &normalised, DbError *error = nullptr);

// The printed list: heading of 9 lines and one line per row.
struct RuleConsultReport {
    QString menuCaption = QStringLiteral("10.1.7- Consulta informações de Rateio");
    QString empresaNome;
    QDateTime printedAt;
    RuleConsultFilters filters; // normalised
    QList<QStringList> rows;    // the grid's cells 0 to 9, in the grid's order
};
int printRuleConsultHeading(ListReport &report, const RuleConsultReport &data);
void layoutRuleConsultReport(ListReport &report, const RuleConsultReport &data);

} // namespace gtr
