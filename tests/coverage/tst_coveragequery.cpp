/*
 * Tests the coverage three ways against the fixture: the per-row shares on their own,
 * runCoverage's rows for June and July on each backend, and the output and refusals of the gtr-cli
 * cobertura command. calculationAgrees ties the coverage to the allocation engine: it runs the
 * real calculation and compares its stored totals with what the coverage rows predict. Each
 * database test builds a fresh TestDatabase and fixture, so no test depends on another's writes.
 */
#include "AllocationFixture.h"
#include "CliRun.h"
#include "CoverageFixture.h"
#include "allocation/AllocationEngine.h"
#include "coverage/CoverageQuery.h"
#include "data/SqlText.h"
#include "startup/ConnectionConfig.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// The June request as the screen would send it: dates as ddMMyyyy and a company range from blanks
// to "ZZ" that takes in every code, so only permissions narrow it. The user is padded as the
// fixture stored it.
CoverageRequest juneRequest()
{
    CoverageRequest r;
    r.fields.inicial = QStringLiteral("01062026");
    r.fields.dataBase = QStringLiteral("30062026");
    r.fields.empresaInicial = QStringLiteral("  ");
    r.fields.empresaFinal = QStringLiteral("ZZ");
    r.user = padCode(coverageUser(), 15);
    r.sessionCompany = QStringLiteral("01");
    return r;
}

// Gives the rows the same "|"-joined form as expectedCoverageRows, through coverageCells.
QStringList joined(const QList<CoverageRow> &rows)
{
    QStringList out;
    for (const CoverageRow &r : rows)
        out << coverageCells(r).join(QLatin1Char('|'));
    return out;
}

// Adds up the VALOR column of a whole result table row by row, in Money from the stored text, so
// the total does not depend on how a driver types an SQL SUM.
Money storedTotal(DbSession &session, const QString &table)
{
    Money total;
    RecordSet rs = session.query(QStringLiteral("SELECT VALOR FROM ") + table);
    for (; !rs.eof(); rs.moveNext())
        total += Money::fromDbText(rs.textAt(0));
    return total;
}


// Runs the program compiled in as GTR_CLI_PATH, passing the fixture user's password along for the
// login.
CliRun runCli(const QStringList &arguments) { return runCliProgram(QStringLiteral(GTR_CLI_PATH), arguments, coveragePassword()); }

} // namespace

class TestCoverageQuery : public QObject {
    Q_OBJECT
private slots:
    void shares_data();
    void shares();
    // Each _data slot that calls addBackendRows runs its test once per available backend.
    void coverageOfTheMonth_data() { addBackendRows(); }
    void coverageOfTheMonth();
    void calculationAgrees_data() { addBackendRows(); }
    void calculationAgrees();
    void commandPrintsTheGrid_data() { addBackendRows(); }
    void commandPrintsTheGrid();
    void commandRefusals_data();
    void commandRefusals();
};

// What is left unallocated by each state of a rule set.
void TestCoverageQuery::shares_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("unallocated");
    // The amount is 1000.10 in every row. At 70 %, 30 % is left, which is 300.03. At 66.65 %,
    // 33.35 % is left: 1000.10 × 0.3335 = 333.53335, rounded to 333.53. At 110 %, -10 % is left,
    // which is -100.01.
    QTest::newRow("no rules: all of it") << int(CoverageState::NoRules) << "0"
                                         << "0.00"
                                         << "1000.10";
    QTest::newRow("70 %: the rest") << int(CoverageState::Incomplete) << "70"
                                    << "30.00"
                                    << "300.03";
    QTest::newRow("a third, rounded half away") << int(CoverageState::Incomplete) << "66.65"
                                                << "33.35"
                                                << "333.53";
    QTest::newRow("complete") << int(CoverageState::Complete) << "100"
                              << "0.00"
                              << "0.00";
    QTest::newRow("above 100 %: a negative rest") << int(CoverageState::Exceeding) << "110"
                                                  << "-10.00"
                                                  << "-100.01";
    // A disregarded row keeps its rule percent but counts as nothing missing and nothing
    // unallocated.
    QTest::newRow("disregarded: left out on purpose") << int(CoverageState::Disregarded) << "40"
                                                      << "0.00"
                                                      << "0.00";
}

void TestCoverageQuery::shares()
{
    QFETCH(int, state);
    QFETCH(QString, percent);
    QFETCH(QString, missing);
    QFETCH(QString, unallocated);
    CoverageRow row;
    row.amount = *Money::parse(QStringLiteral("1000.10"));
    row.rulePercent = *Money::parse(percent);
    row.state = CoverageState(state);
    QCOMPARE(row.missingPercent().toString(2), missing);
    QCOMPARE(row.unallocated().toString(2), unallocated);
}

// The month's movements by origin, with the state of their rules, largest amount left
// unallocated first; what no calculation reads stays out.
void TestCoverageQuery::coverageOfTheMonth()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCoverageFixture(tdb));
    // The Dialect follows the server type of the backend under test, as it does in the
    // calculation.
    const CoverageResult result = runCoverage(tdb.session(), Dialect::forServerType(tdb.serverType()), juneRequest());
    QVERIFY2(result.ok(), qPrintable(result.error.description));
    QCOMPARE(joined(result.rows), expectedCoverageRows());
    // A period without the payable of July: it appears only once the period reaches it.
    CoverageRequest july = juneRequest();
    july.fields.inicial = QStringLiteral("01072026");
    july.fields.dataBase = QStringLiteral("31072026");
    const CoverageResult later = runCoverage(tdb.session(), Dialect::forServerType(tdb.serverType()), july);
    QVERIFY(later.ok());
    // Payable 7, paid on 2026-07-01, is the only row of July: 700 of LOG/10 with no rules. June's
    // bank movements and payables stay out.
    QCOMPARE(joined(later.rows), QStringList{QStringLiteral("Despesa|01|0001|LOG|10|700,00|Sem rateio|||700,00")});
}

// The coverage reads what the calculation reads: after a real run, each side's stored results
// add up to the amounts without rules plus each rule set's share of its amount.
void TestCoverageQuery::calculationAgrees()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCoverageFixture(tdb));
    const Dialect &dialect = Dialect::forServerType(tdb.serverType());
    const CoverageRequest request = juneRequest();
    const CoverageResult coverage = runCoverage(tdb.session(), dialect, request);
    QVERIFY(coverage.ok());
    // A fresh engine runs each side with the same fields, user and company as the coverage. Then
    // the side's stored instalment results and bank results are totalled together.
    for (AllocationSide side : {AllocationSide::Expense, AllocationSide::Revenue}) {
        AllocationEngine engine(tdb.session());
        const AllocationOutcome outcome =
            engine.run(allocationParameters(side, request.fields, request.user, request.sessionCompany, dialect, QLatin1Char('.')));
        QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
        Money expected;
        // With the fixture, the expense side expects 205 + 10 without rules, plus 70 % of 1348.50
        // = 943.95 for ADM/10 and 100 % of 80 for PROD/10: 1238.95 in all. The disregarded ADM/14
        // adds nothing. The revenue side expects the 985 of COM/50.
        for (const CoverageRow &row : coverage.rows) {
            if (row.side != side || row.state == CoverageState::Disregarded)
                continue;
            expected += row.state == CoverageState::NoRules ? row.amount : row.amount.percentOf(row.rulePercent);
        }
        const Money stored = storedTotal(tdb.session(), instalmentResultTable(side)) + storedTotal(tdb.session(), bankResultTable(side));
        // Only the expected sum is rounded to cents; the stored values are compared as they add
        // up.
        QCOMPARE(stored.toString(2), expected.rounded(2).toString(2));
    }
}

// gtr-cli cobertura: the same rows, delimited, after the headings.
void TestCoverageQuery::commandPrintsTheGrid()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCoverageFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeTestConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    const CliRun run = runCli({QStringLiteral("cobertura"), QStringLiteral("--config"), config, QStringLiteral("--usuario"), coverageUser(),
                               QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-inicial"),
                               QStringLiteral("01/06/2026"), QStringLiteral("--data-base"), QStringLiteral("30/06/2026")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The command prints the headings and then each row, with every field followed by ';'
    // including the last, so each expected line ends in ';'.
    QStringList expected{coverageHeadings().join(QLatin1Char(';')) + QLatin1Char(';')};
    for (const QString &row : expectedCoverageRows())
        expected << QString(row).replace(QLatin1Char('|'), QLatin1Char(';')) + QLatin1Char(';');
    QStringList lines = run.out.split(QLatin1Char('\n'));
    // The output ends with a newline, so splitting leaves one empty piece at the end.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines, expected);
}

void TestCoverageQuery::commandRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 2 is for a wrong command line: a missing --data-base or an option of another
    // command. Exit 1 is for values the checks refuse, and there only the "gtr-cli: " prefix of
    // the message is fixed.
    QTest::newRow("no base date") << QStringList{} << 2 << "gtr-cli: cobertura precisa de --data-base";
    QTest::newRow("an option of consultar") << QStringList{"--data-base", "30/06/2026", "--moeda", "R$"} << 2
                                            << "gtr-cli: --moeda não se aplica a cobertura";
    QTest::newRow("a date that does not exist") << QStringList{"--data-base", "31/06/2026"} << 1 << "gtr-cli: ";
    QTest::newRow("initial after base") << QStringList{"--data-inicial", "01/07/2026", "--data-base", "30/06/2026"} << 1 << "gtr-cli: ";
    QTest::newRow("companies not permitted") << QStringList{"--data-base", "30/06/2026", "--empresa-inicial", "03", "--empresa-final", "03"}
                                             << 1 << "gtr-cli: ";
}

// Refused as calcular refuses: the usage code for a wrong command line, 1 with the screen's
// message and the option in question for a value; nothing on standard output.
void TestCoverageQuery::commandRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The fixture is needed even here, since the permission case depends on the user's companies.
    QVERIFY(buildCoverageFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeTestConfig(dir, tdb);
    const CliRun run = runCli(QStringList{QStringLiteral("cobertura"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                                          coverageUser(), QStringLiteral("--empresa"), QStringLiteral("01")}
                              + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // A refused value must name the date or company option it concerns.
    if (exitCode == 1)
        QVERIFY2(run.err.contains(QLatin1String("--data-")) || run.err.contains(QLatin1String("--empresa-")), qPrintable(run.err));
    // Nothing reaches standard output on a refusal, so a script reading it never gets a partial
    // grid.
    QCOMPARE(run.out, QString());
}

GTR_TEST_MAIN(TestCoverageQuery)
#include "tst_coveragequery.moc"
