#pragma once

#include "services/GridExport.h"

#include <QList>
#include <QString>

#include <optional>

namespace gtr {

// One grid of a spreadsheet: its first headingRows and last totalRows rows are bold.
struct XlsxSheet {
    QString name;
    ExportGrid grid;
    int headingRows = 1;
    int totalRows = 0;
};

// The number format of every amount: shown with the regional separators by the reader.
inline QString xlsxAmountFormat() { return QStringLiteral("#,##0.00"); }

// A cell's text as the grids show an amount ("1.234,56", "-0,50"), as a number; nothing for
// any other text (codes, names, dates, "12,5 %").
std::optional<double> regionalAmount(const QString &text);

// A path that asks for a spreadsheet (".xlsx", in any case).
bool isSpreadsheetPath(const QString &path);

// A sheet name the format accepts: at most 31 characters, none of []:*?/\, not empty; a name
// already taken gets " (2)" and so on.
QString xlsxSheetName(const QString &wanted, const QStringList &taken);

// Writes an .xlsx with one sheet per grid: amounts as numbers, other cells as text, hidden
// columns left out, every column as wide as its longest text. Written beside the target and
// renamed, so a failure leaves neither a partial file nor a damaged earlier one.
ExportWrite writeXlsxFile(const QString &path, const QList<XlsxSheet> &sheets, bool removeAccents = false);

} // namespace gtr
