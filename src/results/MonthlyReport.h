#pragma once

#include "results/MonthlyQuery.h"
#include "services/ReportLayout.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVector>

namespace gtr {

// What the printed report of the monthly results reads: the grid's rows in their shown order
// and the filters of the query behind them.
struct MonthlyReportData {
    ConsultFilters filters; // validated
    QDate baseDate;
    QStringList monthHeadings; // six, "Outubro/23"
    struct Row {
        QString aplicacao;
        QVector<Money> amounts; // 7 or 21
    };
    QList<Row> rows;
    bool hasTotals = false;
    Row totals;
    QStringList footerCaptions; // four
    QStringList footerValues;   // four
    QString menuCaption = QStringLiteral("10.3.1- Receitas e Despesas por Aplicação");
    QString empresaNome;
    QDateTime printedAt;
};

QString monthlyReportTitle(const ConsultFilters &filters);
// PrintReportHeader: the heading of a page; answers the 9 lines it takes.
int printMonthlyReportHeader(ListReport &report, const MonthlyReportData &data);
// PrintMonthlyReport without the printer: the body, totals and footer laid out on pages.
void layoutMonthlyReport(ListReport &report, const MonthlyReportData &data);
// "##,###0.00": thousands separators and two decimals.
QString reportAmount(const Money &value);

} // namespace gtr
