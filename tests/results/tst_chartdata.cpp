/*
 * Checks how chart data is loaded from the view that a monthly consult leaves behind. Each series
 * case builds the results fixture and its own documents on one backend, and runs runMonthlyConsult
 * to create the view. It then hands LoadChartData a ChartRequest naming that view and compares
 * every series as a line of text. The other cases test helpers with no database: the generated
 * statement, month labels and conversion dates, colour indices and the best-fit line. One case
 * requires a load from a missing view to fail.
 */
#include "results/ChartData.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "ResultsFixture.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

// Registered so ResultKind can serve as a data column of series_data.
Q_DECLARE_METATYPE(gtr::ResultKind)

namespace {

// Renders each series as its legend, a colon and its six values with two decimals, so a whole load
// compares as one string list. An empty legend gives a line that starts with the colon.
QStringList seriesLines(const ChartData &d)
{
    QStringList out;
    for (const ChartSeries &s : d.series) {
        QStringList values;
        for (const Money &m : s.values)
            values << m.toString(2);
        out << s.legend + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    return out;
}

// Twelve expense documents dated 20/03/2024, AP01 to AP12 with two-digit codes. AP01 to AP10 carry
// i times 1000, and AP11 and AP12 carry the odd amounts that make up the summed last series.
QStringList twelveApplications()
{
    QStringList s;
    for (int i = 1; i <= 12; ++i) {
        const QString app = QStringLiteral("AP%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString valor = i == 11 ? QStringLiteral("12345.67") : i == 12 ? QStringLiteral("1234.56") : QString::number(i * 1000);
        s << expenseDocumentRows("01", QStringLiteral("D%1").arg(i), "R$", app, "01", "2024-03-20 10:00:00", valor);
    }
    // A second month for the first and the eleventh, so "OUTRAS" sums more than one month.
    s << expenseDocumentRows("01", "E1", "R$", "AP01", "01", "2023-11-20 10:00:00", "3000");
    s << expenseDocumentRows("01", "E11", "R$", "AP11", "01", "2023-11-20 10:00:00", "2004.99");
    return s;
}

} // namespace

class TestChartData : public QObject {
    Q_OBJECT
private slots:
    void series_data();
    void series();
    void statementText();
    void pointLabelsAndDates();
    void bestFit_data();
    void bestFit();
    void missingViewIsAnError_data() { addBackendRows(); }
    void missingViewIsAnError();
};

void TestChartData::series_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("base");
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<QString>("range"); // application range of the consult, empty for all
    QTest::addColumn<QString>("grid");  // the application of a "GridsPos" chart
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    const QStringList twoCurrencies = expenseDocumentRows("01", "M1", "R$", "MOE", "01", "2024-03-05 10:00:00", "2000")
        + expenseDocumentRows("01", "M2", "US$", "MOE", "01", "2024-03-06 10:00:00", "1000");
    // Worked balance: February holds 5000 of revenue and 2000 of expense, and March holds 1000 of
    // expense. In thousands, Saldo charts 3.00 then -1.00, and Receita charts 5.00 then 0.00.
    const QStringList saldo = revenueDocumentRows("01", "S1", "R$", "SAL", "01", "2024-02-10 10:00:00", "5000")
        + expenseDocumentRows("01", "S2", "R$", "SAL", "01", "2024-02-11 10:00:00", "2000")
        + expenseDocumentRows("01", "S3", "R$", "SAL", "01", "2024-03-11 10:00:00", "1000");
    // Two codes that differ only by the apostrophe. Charting the grid row O'K must leave out the
    // 9000 of OK, and the statement doubles the quote to match O'K exactly.
    const QStringList apostrophe = expenseDocumentRows("01", "Q1", "R$", "O'K", "01", "2024-03-05 10:00:00", "4000")
        + expenseDocumentRows("01", "Q2", "R$", "OK", "01", "2024-03-05 10:00:00", "9000");

    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b;
        };
        // With no extra rows and a base four years before the fixture's dates, the load still
        // yields one series with an empty legend and six zero points.
        row("vazio") << "31/03/2020" << ResultKind::Despesa << ""
                     << "" << QStringList() << QStringList{": 0.00 0.00 0.00 0.00 0.00 0.00"};
        // Ten series by code, then the eleventh and twelfth summed (12345.67 charted as 12.35).
        QStringList twelve;
        for (int i = 1; i <= 10; ++i)
            twelve << QStringLiteral("AP%1: 0.00 %2 0.00 0.00 0.00 %3.00")
                          .arg(i, 2, 10, QLatin1Char('0'))
                          .arg(i == 1 ? QStringLiteral("3.00") : QStringLiteral("0.00"))
                          .arg(i);
        // 2004,99 is held as 2,0050 in thousands before it is shown with two decimals.
        twelve << QStringLiteral("OUTRAS: 0.00 2.01 0.00 0.00 0.00 13.58");
        row("doze aplicacoes") << "31/03/2024" << ResultKind::Despesa << "AP"
                               << "" << twelveApplications() << twelve;
        // 2000 R$ + 1000 US$ at the quotation of 29/02 (5), not of 31/03 (6).
        row("duas moedas") << "31/03/2024" << ResultKind::Despesa << "MOE"
                           << "" << twoCurrencies << QStringList{"MOE: 0.00 0.00 0.00 0.00 0.00 7.00"};
        row("saldo") << "31/03/2024" << ResultKind::Saldo << "SAL"
                     << "" << saldo << QStringList{"SAL: 0.00 0.00 0.00 0.00 3.00 -1.00"};
        row("receita") << "31/03/2024" << ResultKind::Receita << "SAL"
                       << "" << saldo << QStringList{"SAL: 0.00 0.00 0.00 0.00 5.00 0.00"};
        row("detalhado como saldo") << "31/03/2024" << ResultKind::Detalhado << "SAL"
                                    << "" << saldo << QStringList{"SAL: 0.00 0.00 0.00 0.00 3.00 -1.00"};
        row("uma aplicacao com apostrofo") << "31/03/2024" << ResultKind::Despesa << ""
                                           << "O'K" << apostrophe << QStringList{"O'K: 0.00 0.00 0.00 0.00 0.00 4.00"};
    }
}

// Runs the consult first so its result view exists, loads the chart from that view and compares
// the rendered series. No prompt may have been shown along the way.
void TestChartData::series()
{
    QFETCH(QString, backend);
    QFETCH(QString, base);
    QFETCH(ResultKind, tipo);
    QFETCH(QString, range);
    QFETCH(QString, grid);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    QVERIFY(rows.isEmpty() || tdb.exec(rows));
    ts.context().matricula = fixtureUser();
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().serverType = tdb.serverType();
    RecordingPrompter *prompter = &ts.prompter();

    ConsultFilters f;
    f.inicial = base;
    f.moeda = QStringLiteral("R$");
    f.tipo = tipo;
    // AP maps to the range AP to AP99, which takes in every code from AP01 to AP12. Any other
    // nonempty range names a single application at both ends.
    if (range == QLatin1String("AP")) {
        f.aplicacaoInicial = QStringLiteral("AP");
        f.aplicacaoFinal = QStringLiteral("AP99");
    } else if (!range.isEmpty()) {
        f.aplicacaoInicial = range;
        f.aplicacaoFinal = range;
    }
    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    QVERIFY2(check.ok, qPrintable(check.message));
    ResultView view(tdb.session());
    MonthlyResult result;
    QVERIFY(runMonthlyConsult(view, consultContext(ts.context(), check), result, ConvertCurrency).ok);

    ChartRequest request;
    // The prefix picks the chart form: BotaoPos for all applications, GridsPos for one grid row.
    // The suffix is the consult's view name, which the statement selects from.
    request.tipoRel = (grid.isEmpty() ? QStringLiteral("BotaoPos") : QStringLiteral("GridsPos")) + view.viewName();
    // Detalhado falls to Saldo here, which is why its expected series equals the balance.
    request.side = tipo == ResultKind::Despesa ? QStringLiteral("Despesa")
        : tipo == ResultKind::Receita          ? QStringLiteral("Receita")
                                               : QStringLiteral("Saldo");
    request.moeda = check.filters.moeda;
    request.baseDate = check.baseDate;
    // The code as the grid holds it: padded to the column.
    request.aplicacao = padCode(grid, 15);
    ChartData data;
    const ChartLoad load = LoadChartData(tdb.session(), request, data, ConvertCurrency);
    QVERIFY2(load.ok, qPrintable(load.error.description));
    QCOMPARE(seriesLines(data), expected);
    QCOMPARE(prompter->texts(), QStringList());
}

// Checks the statement text with no database. The Saldo side sums the R and D columns of each
// month and, for GridsPos, filters NOME by the padded code with its quote doubled. The BotaoPos
// Despesa form sums only the D columns, has no WHERE and adds ORDER BY NOME, MOEDA.
void TestChartData::statementText()
{
    ChartRequest r;
    r.tipoRel = QStringLiteral("GridsPosVEGTRABC123");
    r.side = QStringLiteral("Saldo");
    r.aplicacao = QStringLiteral("X'Y  ");
    QCOMPARE(chartDataSql(r),
             QStringLiteral("SELECT NOME, MOEDA, SUM(VALOR1R + VALOR1D) AS VALOR1, SUM(VALOR2R + VALOR2D) AS VALOR2, "
                            "SUM(VALOR3R + VALOR3D) AS VALOR3,SUM(VALOR4R + VALOR4D) AS VALOR4,  SUM(VALOR5R + VALOR5D) AS VALOR5,"
                            "SUM(VALOR6R + VALOR6D) AS VALOR6  FROM VEGTRABC123  WHERE NOME = 'X''Y  '  GROUP BY NOME, MOEDA "));
    r.tipoRel = QStringLiteral("BotaoPosVEGTRABC123");
    r.side = QStringLiteral("Despesa");
    QVERIFY(
        chartDataSql(r).endsWith(QStringLiteral("SUM(VALOR6D) AS VALOR6  FROM VEGTRABC123  GROUP BY NOME, MOEDA  ORDER BY NOME, MOEDA ")));
}

// For base 31/03/2024 the labels run from 10/2023 to 03/2024. The conversion dates are the last
// days of the months before each labelled month, newest first, so 20240229 serves 03/2024, as in
// the two-currency case.
void TestChartData::pointLabelsAndDates()
{
    const QDate base(2024, 3, 31);
    QCOMPARE(chartPointLabels(base), (QStringList{"10/2023", "11/2023", "12/2023", "01/2024", "02/2024", "03/2024"}));
    QCOMPARE(conversionDates(base), (QStringList{"20240229", "20240131", "20231231", "20231130", "20231031", "20230930"}));
    // A base on the 31st of a short-month neighbour still steps by calendar months.
    QCOMPARE(chartPointLabels(QDate(2024, 5, 31)).first(), QStringLiteral("12/2023"));
    // The asserted indices are not a plain remainder: 7 maps to 0, yet 1 and 11 map to themselves.
    QCOMPARE(chartColorIndex(1), 1);
    QCOMPARE(chartColorIndex(7), 0);
    QCOMPARE(chartColorIndex(11), 11);
}

// The fit takes x as 1 to 6. For example, 12, 10, ..., 2 lies on -2x + 14, and 1 to 6 lies on x
// with intercept 0. Equal values give slope 0 with their value as the intercept.
void TestChartData::bestFit_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("intercept");
    QTest::newRow("rising") << QVector<double>{1, 2, 3, 4, 5, 6} << 1.0 << 0.0;
    QTest::newRow("flat") << QVector<double>{4, 4, 4, 4, 4, 4} << 0.0 << 4.0;
    QTest::newRow("falling with offset") << QVector<double>{12, 10, 8, 6, 4, 2} << -2.0 << 14.0;
    QTest::newRow("zeros") << QVector<double>(6) << 0.0 << 0.0;
}

void TestChartData::bestFit()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, slope);
    QFETCH(double, intercept);
    const BestFit fit = bestFitLine(values);
    QCOMPARE(fit.slope, slope);
    QCOMPARE(fit.intercept, intercept);
}

// No fixture is built. Naming a view that does not exist must make the load come back not ok.
void TestChartData::missingViewIsAnError()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    ChartRequest r;
    r.tipoRel = QStringLiteral("BotaoPosVEGTRNOSUCH");
    r.side = QStringLiteral("Despesa");
    r.moeda = QStringLiteral("R$   ");
    r.baseDate = QDate(2024, 3, 31);
    ChartData data;
    QVERIFY(!LoadChartData(tdb.session(), r, data, ConvertCurrency).ok);
}

GTR_TEST_MAIN(TestChartData)
#include "tst_chartdata.moc"
