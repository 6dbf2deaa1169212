#pragma once

#include "services/GridExport.h"
#include "results/MonthlyQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace gtr {

// The texts of grdconsulta and grdConsultaT for one consult, as the screen lays them out:
// heading rows first, then one row per application (its amounts in the result's row of the same
// order). The screen, the export and gtr-cli all read the grids from here.
struct ResultGridText {
    ResultKind tipo = ResultKind::Despesa;
    int headingRows = 1;
    int shownColumns = 8; // 8 or 22
    QList<QVector<ExportCell>> main;
    QList<QVector<ExportCell>> totals;
    QStringList footerCaptions; // lblTotal1a2, lblTotal3a4, lblTotal5a6, lblTotal
    QStringList footerValues;   // txtTotal1a2 ... txtTotal
    bool noData = true;
    int columnCount() const { return shownColumns; }
};

// "###,###,##0.00" with the Brazilian separators ("1.234,57").
QString formatAmount(const Money &value);
// "########0.00": the working texts of the chart's data and the document list's amount keys.
QString formatSortCopy(const Money &value);
Money parseSortCopy(const QString &text);

ResultGridText buildResultGrid(const MonthlyResult &result, const ConsultFilters &filters, const QDate &baseDate);

// The grid as the export reads it; widths follow the longest text, as the screen widens its columns.
ExportGrid exportGridOf(const QList<QVector<ExportCell>> &rows, int shownColumns, int columnCount);

} // namespace gtr
