#pragma once

#include "results/MonthlyQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace gtr {

class DbSession;

// What the monthly results screen hands to the position chart: txtTipoRel ("BotaoPos" or
// "GridsPos" followed by the view name), txtTipoRel2 (the side), the currency, the base date
// and, for one application, its code as the grid shows it.
struct ChartRequest {
    QString tipoRel;
    QString side; // "Receita", "Despesa" or "Saldo"
    QString moeda;
    QDate baseDate;
    QString aplicacao;

    bool oneApplication() const { return tipoRel.startsWith(QLatin1String("GridsPos")); }
    QString viewName() const { return tipoRel.mid(8, 11); }
};

// conversionDates: [i - 1] is the last day of the month i months before base, "YYYYMMDD".
QStringList conversionDates(const QDate &base);
QString chartDataSql(const ChartRequest &request);

struct ChartSeries {
    QString legend;
    QVector<Money> values; // six months, oldest first, thousands with two decimals
};

struct ChartData {
    // grdCalculo: code as read and six "########0.00" texts per application.
    QList<QStringList> workRows;
    QList<ChartSeries> series; // 1 ... 11
};

constexpr int MaxOwnSeries = 10;
inline QString otherSeriesLegend() { return QStringLiteral("OUTRAS"); }

// Rows of chartDataSql (NOME, MOEDA, six amounts as text) merged per application into the
// target currency, each month at the quotation of the last day of the month before it.
ChartData chartDataFromRows(const QList<QStringList> &rows, const ChartRequest &request, const CurrencyConverter &convert);

struct ChartLoad {
    bool ok = true;
    DbError error;
};
// LoadChartData without the chart: reads the view and builds the series.
ChartLoad LoadChartData(DbSession &session, const ChartRequest &request, ChartData &data, const CurrencyConverter &convert);

// The six point labels "MM/YYYY", point 6 the month of the base date.
QStringList chartPointLabels(const QDate &base);
// Palette index (0 black ... 15 white) of series s (1-based): s itself, series 7 black so that
// none is drawn in light grey.
int chartColorIndex(int series);

// Least squares line through (1, v1) ... (n, vn): value at x = intercept + slope * x.
struct BestFit {
    double slope = 0;
    double intercept = 0;
    double at(double x) const { return intercept + slope * x; }
};
BestFit bestFitLine(const QVector<double> &values);

} // namespace gtr
