/*
 * Turns a MonthlyResult into the texts of the screen's two grids, the applications grid and the
 * totals grid, and of the footer, and holds the amount formats and the export grid builder.
 * buildResultGrid writes the heading rows first (one, or for Detalhado a month row over a
 * revenue/expense/balance row), then one row of formatted amounts per application, then the footer
 * captions from the month names and the values from the result's pairs and grand total.
 * columnCount() equals shownColumns, so the main and totals rows have the same width.
 */
#include "results/ResultGrid.h"

#include "common/Conversions.h"

namespace gtr {

namespace {

QVector<ExportCell> emptyRow(int columns) { return QVector<ExportCell>(columns); }

ExportCell heading(const QString &text, int alignment) { return {text, alignment}; }

} // namespace

QString formatAmount(const Money &value) { return FormatRegional(value); }

// Two decimals, comma as decimal separator and no grouping, so parseSortCopy can read it back:
// 1234.567 gives "1234,57".
QString formatSortCopy(const Money &value) { return value.rounded(2).toString(2, QLatin1Char(',')); }

// Text that does not parse reads as a zero Money rather than an error.
Money parseSortCopy(const QString &text) { return Money::parse(text.trimmed(), QLatin1Char(',')).value_or(Money()); }

ResultGridText buildResultGrid(const MonthlyResult &result, const ConsultFilters &filters, const QDate &baseDate)
{
    ResultGridText g;
    g.tipo = filters.tipo;
    const bool detailed = filters.tipo == ResultKind::Detalhado;
    // Detalhado has two heading rows and 22 columns (the name and 7 × 3 amounts); the other kinds
    // 8 (the name, six months and the total).
    g.headingRows = detailed ? 2 : 1;
    g.shownColumns = detailed ? 22 : 8;
    const int columns = g.columnCount();
    const int totalsColumns = g.shownColumns;
    // k = 1 is the oldest month, so months.at(0) heads the first amount column.
    const QStringList ends = monthEnds(baseDate);
    QStringList months;
    for (int k = 1; k <= 6; ++k)
        months << monthHeading(ends, baseDate, k);

    // The totals grid repeats the headings with "Total Geral" in place of "Aplicação" and of the
    // "Total" column.
    QVector<ExportCell> top = emptyRow(columns);
    QVector<ExportCell> topT = emptyRow(totalsColumns);
    top[0] = heading(QStringLiteral("Aplicação"), AlignLeftCentre);
    topT[0] = heading(QStringLiteral("Total Geral"), AlignLeftCentre);
    if (detailed) {
        QVector<ExportCell> second = emptyRow(columns);
        QVector<ExportCell> secondT = emptyRow(totalsColumns);
        const QStringList kinds = {QStringLiteral("Receita"), QStringLiteral("Despesa"), QStringLiteral("Saldo")};
        for (int m = 0; m < 7; ++m)
            for (int s = 0; s < 3; ++s) {
                // Column 1 + 3 * m + s: month 0's revenue is column 1 and the total's balance is 1
                // + 18 + 2 = 21, the last of 22.
                const int c = 1 + 3 * m + s;
                top[c] = heading(m < 6 ? months.at(m) : QStringLiteral("Total"), AlignRightTop);
                topT[c] = heading(m < 6 ? months.at(m) : QStringLiteral("Total Geral"), AlignRightTop);
                second[c] = heading(kinds.at(s), AlignRightTop);
                secondT[c] = heading(kinds.at(s), AlignRightTop);
            }
        g.main << top << second;
        g.totals << topT << secondT;
    } else {
        for (int m = 0; m < 7; ++m) {
            top[1 + m] = heading(m < 6 ? months.at(m) : QStringLiteral("Total"), AlignRightTop);
            topT[1 + m] = heading(m < 6 ? months.at(m) : QStringLiteral("Total Geral"), AlignRightTop);
        }
        g.main << top;
        g.totals << topT;
    }

    // 7 or 21 amounts, the size of a ResultLine's vector; a shorter vector is padded with zeros
    // through value().
    const int amounts = g.shownColumns - 1;
    auto dataRow = [&](const ResultLine &line, int width) {
        QVector<ExportCell> row = emptyRow(width);
        for (int a = 0; a < amounts; ++a)
            row[1 + a] = {formatAmount(line.amounts.value(a)), AlignRightCentre};
        return row;
    };
    // With no rows the main grid shows a single "Sem movimento" row and the totals grid a blank
    // one, so both still have a row under their headings.
    g.noData = result.empty();
    if (g.noData) {
        QVector<ExportCell> row = emptyRow(columns);
        row[0] = {QStringLiteral("Sem movimento"), AlignLeftCentre};
        g.main << row;
        g.totals << emptyRow(totalsColumns);
    } else {
        for (const ResultLine &line : result.rows) {
            QVector<ExportCell> row = dataRow(line, columns);
            row[0] = {line.aplicacao, AlignLeftCentre};
            g.main << row;
        }
        // Without totals the totals grid keeps only its headings.
        if (result.hasTotals)
            g.totals << dataRow(result.totals, totalsColumns);
    }

    // namePart keeps the text before the slash, so the captions pair the months two by two, as
    // "Março/Abril" for headings "Março/24" and "Abril/24".
    auto namePart = [](const QString &h) { return h.section(QLatin1Char('/'), 0, 0); };
    g.footerCaptions = {namePart(months.at(0)) + QLatin1Char('/') + namePart(months.at(1)),
                        namePart(months.at(2)) + QLatin1Char('/') + namePart(months.at(3)),
                        namePart(months.at(4)) + QLatin1Char('/') + namePart(months.at(5)), QStringLiteral("Total Geral")};
    g.footerValues = {formatAmount(result.pairs[0]), formatAmount(result.pairs[1]), formatAmount(result.pairs[2]),
                      formatAmount(result.grandTotal)};
    return g;
}

ExportGrid exportGridOf(const QList<QVector<ExportCell>> &rows, int shownColumns, int columnCount)
{
    ExportGrid grid;
    grid.rows = rows;
    // Every column starts at width 0; columns from shownColumns on never widen and stay 0. A cell
    // "1.234,57" (8 characters) asks for (8 + 2) × 90 = 900 twips.
    grid.widthsTwips = QVector<int>(columnCount, 0);
    // The screen's width: the text and a blank on each side, at about 90 twips a character.
    for (const QVector<ExportCell> &row : rows)
        for (int c = 0; c < shownColumns && c < row.size(); ++c)
            if (!row.at(c).text.isEmpty())
                grid.widthsTwips[c] = std::max(grid.widthsTwips.at(c), (int(row.at(c).text.size()) + 2) * 90);
    return grid;
}

} // namespace gtr
