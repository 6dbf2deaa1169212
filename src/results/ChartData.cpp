/*
 * Builds the data of the six-month position chart. chartDataSql writes the query for the requested
 * side and view, and LoadChartData reads its rows as text. chartDataFromRows then merges them per
 * application into the target currency and folds them into at most ten own series plus one OUTRAS
 * series. The remaining functions serve the drawing: point labels, colour indexes and a least
 * squares trend line.
 */
#include "results/ChartData.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "results/ResultGrid.h"
#include "data/SqlText.h"

namespace gtr {

// Example: base 15/06/2024 gives "20240531" first and "20231231" last; chartDataFromRows converts
// month k at entry 6 - k.
QStringList conversionDates(const QDate &base)
{
    QStringList dates;
    for (int i = 1; i <= 6; ++i)
        dates << LastDayOfMonth(base.addMonths(-i)).toString(QStringLiteral("yyyyMMdd"));
    return dates;
}

// Receita sums the R columns, Despesa the D columns, and any other side sums both; for one
// application the WHERE on NOME takes the place of the ORDER BY.
QString chartDataSql(const ChartRequest &request)
{
    QString head;
    if (request.side == QLatin1String("Receita")) {
        head = QStringLiteral(
                   "SELECT NOME, MOEDA, SUM(VALOR1R) AS VALOR1, SUM(VALOR2R) AS VALOR2, SUM(VALOR3R) AS VALOR3,SUM(VALOR4R) AS VALOR4, ")
            + QStringLiteral(" SUM(VALOR5R) AS VALOR5,SUM(VALOR6R) AS VALOR6 ");
    } else if (request.side == QLatin1String("Despesa")) {
        head = QStringLiteral(
                   "SELECT NOME, MOEDA, SUM(VALOR1D) AS VALOR1, SUM(VALOR2D) AS VALOR2, SUM(VALOR3D) AS VALOR3,SUM(VALOR4D) AS VALOR4, ")
            + QStringLiteral(" SUM(VALOR5D) AS VALOR5,SUM(VALOR6D) AS VALOR6 ");
    } else {
        // The expense columns already carry the sign of a balance, so the sides add up.
        head = QStringLiteral("SELECT NOME, MOEDA, SUM(VALOR1R + VALOR1D) AS VALOR1, SUM(VALOR2R + VALOR2D) AS VALOR2, "
                              "SUM(VALOR3R + VALOR3D) AS VALOR3,SUM(VALOR4R + VALOR4D) AS VALOR4, ")
            + QStringLiteral(" SUM(VALOR5R + VALOR5D) AS VALOR5,SUM(VALOR6R + VALOR6D) AS VALOR6 ");
    }
    if (request.oneApplication())
        return head + QStringLiteral(" FROM ") + request.viewName() + QStringLiteral(" ") + QStringLiteral(" WHERE NOME = '")
            + SqlQuoted(request.aplicacao) + QStringLiteral("' ") + QStringLiteral(" GROUP BY NOME, MOEDA ");
    return head + QStringLiteral(" FROM ") + request.viewName() + QStringLiteral(" ") + QStringLiteral(" GROUP BY NOME, MOEDA ")
        + QStringLiteral(" ORDER BY NOME, MOEDA ");
}

ChartData chartDataFromRows(const QList<QStringList> &rows, const ChartRequest &request, const CurrencyConverter &convert)
{
    ChartData data;
    const QStringList dates = conversionDates(request.baseDate);
    // Only consecutive rows with the same NOME are merged, which the query's ORDER BY or its
    // single-name filter ensures; every currency of an application adds into its six monthly sums.
    for (qsizetype i = 0; i < rows.size();) {
        const QString nome = rows.at(i).value(0);
        QVector<Money> sums(6);
        for (; i < rows.size() && rows.at(i).value(0) == nome; ++i) {
            const QStringList &row = rows.at(i);
            for (int k = 1; k <= 6; ++k)
                sums[k - 1] += convert(request.moeda, row.value(1), Money::fromDbText(row.value(1 + k)), dates.at(6 - k));
        }
        QStringList work{nome};
        for (const Money &m : std::as_const(sums))
            work << formatSortCopy(thousandths(m));
        data.workRows << work;
    }
    // No rows still give one blank-named row of zeros, so the chart always gets at least one
    // series.
    if (data.workRows.isEmpty())
        data.workRows << QStringList{QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (qsizetype r = 0; r < data.workRows.size(); ++r) {
        const QStringList &work = data.workRows.at(r);
        // Rows 0 to 9 become own series; at row 10 the OUTRAS series is appended once and every
        // later row adds into it, so 13 applications give 10 own series plus OUTRAS holding rows
        // 10 to 12.
        if (r < MaxOwnSeries) {
            ChartSeries s;
            QString legend = work.value(0);
            while (legend.endsWith(QLatin1Char(' ')))
                legend.chop(1);
            s.legend = legend;
            for (int k = 1; k <= 6; ++k)
                s.values << parseSortCopy(work.value(k));
            data.series << s;
            continue;
        }
        if (data.series.size() == MaxOwnSeries)
            data.series << ChartSeries{otherSeriesLegend(), QVector<Money>(6)};
        ChartSeries &others = data.series.last();
        for (int k = 1; k <= 6; ++k)
            others.values[k - 1] += parseSortCopy(work.value(k));
    }
    return data;
}

ChartLoad LoadChartData(DbSession &session, const ChartRequest &request, ChartData &data, const CurrencyConverter &convert)
{
    ChartLoad out;
    QList<QStringList> rows;
    // Text reads: a computed sum through the driver would take the type of its first value.
    if (DbError e = readTextRows(session, chartDataSql(request), rows)) {
        out.ok = false;
        out.error = e;
        return out;
    }
    data = chartDataFromRows(rows, request, convert);
    return out;
}

QStringList chartPointLabels(const QDate &base)
{
    QStringList labels;
    for (int p = 1; p <= 6; ++p)
        labels << base.addMonths(p - 6).toString(QStringLiteral("MM/yyyy"));
    return labels;
}

int chartColorIndex(int series) { return series == 7 ? 0 : series; }

BestFit bestFitLine(const QVector<double> &values)
{
    BestFit fit;
    const qsizetype n = values.size();
    if (n == 0)
        return fit;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = double(i + 1);
        sx += x;
        sy += values.at(i);
        sxx += x * x;
        sxy += x * values.at(i);
    }
    // With x = 1 ... n, a single value makes d 0, so the slope is 0 and the intercept is that
    // value; {2, 4, 6} gives d = 6, slope 2, intercept 0.
    const double d = double(n) * sxx - sx * sx;
    fit.slope = d == 0 ? 0 : (double(n) * sxy - sx * sy) / d;
    fit.intercept = (sy - fit.slope * sx) / double(n);
    return fit;
}

} // namespace gtr
