/*
 * Exercises the rule store and its SQL statement builders, both as exact text and against each
 * available database backend. The text tests compare RuleStatements output for both rule sides and
 * several dialects with exact expected strings, including padding, quoting and date and decimal
 * formats. The store tests open a fresh TestSession per row through open, which loads the rule
 * fixture. They then drive RuleStore writes, lookups, totals and browsing, and read LOGRATEIOGTR
 * back through logRows. A settable clock lets each test control the DataLog timestamp that every
 * write records.
 */
#include "rules/RuleStatements.h"
#include "data/SqlText.h"
#include "RulesFixture.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"

#include <QtTest>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Registers RuleSide with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(gtr::RuleSide)

namespace {

// Builds a rule key whose first field is always "01", the value every expected statement carries
// in CODIGOEMP; origin, category and destination are passed unpadded.
RuleKey key(const QString &origin, const QString &category, const QString &destination)
{
    return {QStringLiteral("01"), origin, category, destination};
}

// Pad helpers matching the stored widths: codes to 15 characters and log texts to 30, so expected
// strings line up with what the store writes and reads back.
QString p15(const QString &code) { return padCode(code, 15); }
QString p30(const QString &text) { return padCode(text, 30); }

} // namespace

class TestRuleStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statementTexts_data();
    void statementTexts();
    void logPercentFormat_data();
    void logPercentFormat();

    void writesAndLogRows_data();
    void writesAndLogRows();
    // These data functions share addBackendRows, which supplies the backend column that each of
    // these tests fetches.
    void logWaitsForAFreeSecond_data() { addBackendRows(); }
    void logWaitsForAFreeSecond();
    void failedLogKeepsTheRuleUnchanged_data() { addBackendRows(); }
    void failedLogKeepsTheRuleUnchanged();
    void lockRollsBackChangeAndLog();
    void totalsAndFractions_data() { addBackendRows(); }
    void totalsAndFractions();
    void browseAndWrap_data();
    void browseAndWrap();

private:
    std::unique_ptr<TestSession> open(const QString &backend);
    QStringList logRows(TestDatabase &database);
};

// Nothing to set up or tear down: each test opens its own session through open, and the session is
// released when its unique_ptr leaves scope.
void TestRuleStore::init() {}

void TestRuleStore::cleanup() {}

// Returns a session on the given backend with the rule session set up and the fixture statements
// run. It returns null if either the connection or the fixture fails, and each caller turns that
// into a QVERIFY failure.
std::unique_ptr<TestSession> TestRuleStore::open(const QString &backend)
{
    auto ts = std::make_unique<TestSession>(backend);
    if (!ts->ok())
        return nullptr;
    setUpRuleSession(ts->context());
    if (!ts->database().exec(ruleFixtureStatements()))
        return nullptr;
    return ts;
}

// Each log row as "Tipo|Sequencia|Operacao|Original|Novo|CodigoMatricula", oldest first.
QStringList TestRuleStore::logRows(TestDatabase &database)
{
    QStringList rows;
    // Ordering by DataLog and then Sequencia gives write order, because the store logs each write
    // at its own second.
    RecordSet rs = database.session().query(
        QStringLiteral("SELECT Tipo, Sequencia, Operacao, Original, Novo, CodigoMatricula FROM LOGRATEIOGTR ORDER BY DataLog, Sequencia"));
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        rows << QStringList{rs.text("Tipo"),     rs.text("Sequencia"), rs.text("Operacao"),
                            rs.text("Original"), rs.text("Novo"),      rs.text("CodigoMatricula")}
                    .join(QLatin1Char('|'));
    return rows;
}

void TestRuleStore::statementTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The statement builders pad codes themselves, so the key holds bare codes while the expected
    // text uses the 15-character padded forms a1 and a2.
    const RuleKey k = key(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("A2"));
    const QString a1 = p15(QStringLiteral("A1"));
    const QString a2 = p15(QStringLiteral("A2"));
    const QDate day(2026, 3, 9);
    const QString user = p15(QStringLiteral("DEMO"));

    // Each side-dependent statement is checked for both sides; only the table name and the
    // one-letter prefix differ between them.
    for (RuleSide side : {RuleSide::Expense, RuleSide::Revenue}) {
        const QString t = side == RuleSide::Expense ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
        const QString s = side == RuleSide::Expense ? QStringLiteral("D ") : QStringLiteral("R ");
        QTest::newRow(qPrintable(s + "lookup")) << RuleStatements::lookup(side, k)
                                                << "SELECT * FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1
                + "'  AND  CATEGORIAORI  = '10' "
                  " AND  APLICACAODEST = '"
                + a2 + "' ";
        QTest::newRow(qPrintable(s + "total")) << RuleStatements::total(side, "01", "A1", "10")
                                               << "SELECT SUM(PERCRATEIO) AS TOTAL FROM " + t
                + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = '" + a1 + "'  AND  CATEGORIAORI = '10' ";
        QTest::newRow(qPrintable(s + "delete")) << RuleStatements::remove(side, k)
                                                << "DELETE FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1
                + "'  AND  CATEGORIAORI  = '10' "
                  " AND  APLICACAODEST = '"
                + a2 + "' ";
        // Money counts ten-thousandths, so 333333 units appear as 33,33 in the SQLSERVER insert.
        // The POSTGRESQL update shows 305000 units as 30.50 and uses a DATE literal with dashes
        // instead of a slashed date.
        QTest::newRow(qPrintable(s + "insert SQLSERVER"))
            << RuleStatements::insert(side, k, Money::fromUnits(333333), day, user, Dialect::forServerType("SQLSERVER"))
            << "INSERT INTO " + t
                + " ( CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, DATAATUAL, MATRATUAL ) "
                  "VALUES ( '01', '"
                + a1 + "', '10', '" + a2 + "',  33,33,  '2026/03/09', '" + user + "') ";
        QTest::newRow(qPrintable(s + "update POSTGRESQL"))
            << RuleStatements::update(side, k, Money::fromUnits(305000), day, user, Dialect::forServerType("POSTGRESQL"))
            << "UPDATE " + t
                + " SET PercRateio = 30.50,                          DataAtual =  DATE '2026-03-09', "
                  "                         MatrAtual = '"
                + user + "' WHERE  CODIGOEMP     = '01'  AND   APLICACAOORI  = '" + a1
                + "'  AND   CATEGORIAORI  = '10'  AND   APLICACAODEST = '" + a2 + "' ";
        QTest::newRow(qPrintable(s + "grid POSTGRESQL"))
            << RuleStatements::gridLoad(side, "01", "A1", "10", Dialect::forServerType("POSTGRESQL"))
            << "SELECT " + t + ".APLICACAODEST as APLICACAODEST,        " + t + ".PERCRATEIO    as PercRateio,        " + t
                + ".DATAATUAL     as DATAATUAL,        " + t + ".MATRATUAL     as MATRATUAL  FROM " + t
                + " WHERE  CODIGOEMP    = '01'  AND   APLICACAOORI = '" + a1 + "'  AND   CATEGORIAORI = '10' ";
        // Browse compares the concatenated origin and category with the padded origin followed by
        // the category, so A1 and 10 give 'A1', 13 spaces, then '10'. SQLSERVER and both Sybase
        // dialects concatenate with + and all the others with ||.
        for (const Dialect *dialect : Dialect::all()) {
            const QString name = dialect->name();
            const bool plus = QStringList{"SQLSERVER", "SYBASESRV", "SYBASEANY"}.contains(name);
            const QString concat = plus ? QStringLiteral("APLICACAOORI + CATEGORIAORI") : QStringLiteral("APLICACAOORI||CATEGORIAORI");
            QTest::newRow(qPrintable(s + "next " + name)) << RuleStatements::browse(side, "01", "A1", "10", true, *dialect)
                                                          << "SELECT * FROM " + t + " WHERE CODIGOEMP = '01' AND " + concat + " > '" + a1
                    + "10'  ORDER BY APLICACAOORI, CATEGORIAORI, APLICACAODEST ";
            // Previous sorts origin and category descending but destination ascending, so the
            // nearest earlier pair comes first with its destinations still in normal order.
            QTest::newRow(qPrintable(s + "previous " + name)) << RuleStatements::browse(side, "01", "A1", "10", false, *dialect)
                                                              << "SELECT * FROM " + t + " WHERE CODIGOEMP = '01' AND " + concat + " < '"
                    + a1 + "10'  ORDER BY APLICACAOORI DESC, CATEGORIAORI DESC, APLICACAODEST ";
        }
        // The log insert takes Tipo from the first letter of the side prefix and writes Sequencia
        // as the given '01'. It pads the operation and both percent texts to 30 characters.
        QTest::newRow(qPrintable(s + "log insert SQLSERVER"))
            << RuleStatements::logInsert(side, k, QDateTime(day, QTime(14, 5, 9)), "01", QStringLiteral("ALTERACAO"), "30,00", "30,50",
                                         user, Dialect::forServerType("SQLSERVER"))
            << " INSERT INTO LOGRATEIOGTR ( CodigoEmp, AplicacaoOri,  CategoriaOri,  AplicacaoDest,  Tipo,  DataLog, Sequencia,"
               " Operacao, Original, Novo, CodigoMatricula) VALUES ( '01', '"
                + a1 + "', '10', '" + a2 + "', '" + s.left(1) + "',  '2026/03/09 14:05:09', '01', '" + p30("ALTERACAO") + "', '"
                + p30("30,00") + "', '" + p30("30,50") + "',  '" + user + "') ";
        QTest::newRow(qPrintable(s + "pairs")) << RuleStatements::pairLookup(side, "01")
                                               << "SELECT DISTINCT " + t
                + ".APLICACAOORI as Aplicacao, GRLAAPLC.AAPLC_DESCRICAO as DescAplicacao, " + t
                + ".CATEGORIAORI AS Categoria, CATEGORIA.Nome AS DescCategoria  FROM " + t + ", GRLAAPLC, CATEGORIA  WHERE " + t
                + ".CODIGOEMP    = '01'   AND  " + t + ".APLICACAOORI = GRLAAPLC.AAPLC_CODIGO   AND  " + t
                + ".CATEGORIAORI = CATEGORIA.CODIGO  ORDER BY 1, 3";
    }
    // SQLITE writes the log timestamp with dashes and a space, where the SQLSERVER log insert
    // above uses slashes.
    QTest::newRow("log exists SQLITE") << RuleStatements::logExists(k, QDateTime(day, QTime(14, 5, 9)), "01",
                                                                    Dialect::forServerType("SQLITE"))
                                       << " SELECT * FROM LOGRATEIOGTR  WHERE CODIGOEMP = '01'   AND  APLICACAOORI  = '" + a1
            + "'   AND  CATEGORIAORI  = '10'   AND  APLICACAODEST = '" + a2
            + "'   AND  DATALOG   = '2026-03-09 14:05:09'   AND  SEQUENCIA = '01' ";
    QTest::newRow("change log")
        << RuleStatements::changeLog("01", "A1", "10")
        << "SELECT Datalog, Sequencia, AplicacaoDest, Tipo, Operacao, Original, Novo, CodigoMatricula FROM LOGRATEIOGTR WHERE "
           "CodigoEmp = '01' and AplicacaoOri = '"
            + a1 + "' and CategoriaOri = '10'  ";
    // A code read back from the database keeps its apostrophe, doubled inside the literal.
    QTest::newRow("apostrophe doubled")
        << RuleStatements::total(RuleSide::Expense, "01", "O'K", "10")
        << "SELECT SUM(PERCRATEIO) AS TOTAL FROM RATEIODESPESA WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = 'O''K" + QString(12, ' ')
            + "'  AND  CATEGORIAORI = '10' ";
}

// Each row compares built text with expected text exactly, so every space inside the statements
// matters as much as the values.
void TestRuleStore::statementTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestRuleStore::logPercentFormat_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << qint64(300000) << "30,00";
    QTest::newRow("half") << qint64(305000) << "30,50";
    QTest::newRow("hundred") << qint64(1000000) << "100,00";
    // Percents use a comma before two decimals and a dot between thousands: 12345000 units is
    // 1234.5, shown as 1.234,50.
    QTest::newRow("thousands") << qint64(12345000) << "1.234,50";
    QTest::newRow("zero") << qint64(0) << "0,00";
}

void TestRuleStore::logPercentFormat()
{
    QFETCH(qint64, units);
    QFETCH(QString, expected);
    QCOMPARE(formatLogPercent(Money::fromUnits(units)), expected);
}

void TestRuleStore::writesAndLogRows_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<RuleSide>("side");
    for (const QString &backend : availableBackends()) {
        QTest::newRow(qPrintable(backend + " expense")) << backend << RuleSide::Expense;
        QTest::newRow(qPrintable(backend + " revenue")) << backend << RuleSide::Revenue;
    }
}

void TestRuleStore::writesAndLogRows()
{
    QFETCH(QString, backend);
    QFETCH(RuleSide, side);
    auto database = open(backend);
    QVERIFY(database);
    // The store reads its time from the lambda, so each one-second step below gives the next write
    // a DataLog of its own.
    RuleStore store(side, *database);
    QDateTime clock(QDate(2026, 3, 9), QTime(10, 0, 0));
    store.setClock([&clock] { return clock; });
    const QString user = database->context().matricula;
    const RuleKey k = key(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("A2"));

    // A result that converts to false means the write succeeded.
    QVERIFY(!store.insert(k, Money::fromInt(30), user));
    clock = clock.addSecs(1);
    // Changing 30 to 30 writes no log row; the expected log below has only three entries.
    QVERIFY(!store.change(k, Money::fromInt(30), Money::fromInt(30), user));
    clock = clock.addSecs(1);
    QVERIFY(!store.change(k, Money::fromInt(30), Money::fromUnits(305000), user));
    const RuleStore::Found found = store.find(k);
    QVERIFY(found.exists);
    QCOMPARE(found.percent, Money::fromUnits(305000));
    // Keys read back by find come padded to 15 characters.
    QCOMPARE(found.key.origin, p15("A1"));
    clock = clock.addSecs(1);
    QVERIFY(!store.remove(k, Money::fromUnits(305000), user));
    QVERIFY(!store.find(k).exists);

    const QString tipo = ruleSideInfo(side).tipo;
    // Every row logs Sequencia 01 because each write falls on a fresh second. The insert logs an
    // empty Original, and the delete logs an empty Novo.
    QCOMPARE(logRows(database->database()),
             (QStringList{tipo + "|01|" + p30("INCLUSÃO") + "|" + p30("") + "|" + p30("30,00") + "|" + user,
                          tipo + "|01|" + p30("ALTERACAO") + "|" + p30("30,00") + "|" + p30("30,50") + "|" + user,
                          tipo + "|01|" + p30("EXCLUSÃO") + "|" + p30("30,50") + "|" + p30("") + "|" + user}));
    // The other side's table is untouched.
    const QString other = side == RuleSide::Expense ? QStringLiteral("RATEIORECEITA") : QStringLiteral("RATEIODESPESA");
    // A count of 0 shows the store wrote only to its own side's table.
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM " + other), QStringLiteral("0"));
}

void TestRuleStore::logWaitsForAFreeSecond()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    RuleStore store(RuleSide::Expense, *database);
    // The clock stands still until the store has asked for it four times.
    const QDateTime start(QDate(2026, 3, 9), QTime(10, 0, 0));
    int calls = 0;
    store.setClock([&] { return ++calls > 4 ? start.addSecs(1) : start; });
    const RuleKey k = key(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("A2"));
    QVERIFY(!store.insert(k, Money::fromInt(30), database->context().matricula));
    QVERIFY(!store.change(k, Money::fromInt(30), Money::fromInt(40), database->context().matricula));
    RecordSet rs = database->db().query("SELECT DataLog FROM LOGRATEIOGTR ORDER BY DataLog");
    QStringList times;
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        times << rs.dateTime("DataLog").toString(Qt::ISODate);
    // The change logs at 10:00:01 instead of reusing 10:00:00, showing that the store keeps asking
    // the clock until the insert's second has passed.
    QCOMPARE(times, (QStringList{"2026-03-09T10:00:00", "2026-03-09T10:00:01"}));
}

void TestRuleStore::failedLogKeepsTheRuleUnchanged()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    QVERIFY(database->database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "30")));
    // With the log table gone, every log write fails, so each of the three operations below must
    // report an error and leave the rule table as it was.
    QVERIFY(database->database().exec("DROP TABLE LOGRATEIOGTR"));
    RuleStore store(RuleSide::Expense, *database);
    const RuleKey k = key(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("A2"));
    QVERIFY(store.change(k, Money::fromInt(30), Money::fromInt(45), database->context().matricula).isError());
    QCOMPARE(store.find(k).percent, Money::fromInt(30));
    // The insert is undone together with its failed log, so destination A3 does not exist
    // afterwards.
    QVERIFY(store.insert(key("A1", "10", "A3"), Money::fromInt(10), database->context().matricula).isError());
    QVERIFY(!store.find(key("A1", "10", "A3")).exists);
    QVERIFY(store.remove(k, Money::fromInt(30), database->context().matricula).isError());
    QVERIFY(store.find(k).exists);
}

void TestRuleStore::lockRollsBackChangeAndLog()
{
    if (!availableBackends().contains(QStringLiteral("postgresql")))
        QSKIP("needs the PostgreSQL server of the test script");
    auto database = open(QStringLiteral("postgresql"));
    QVERIFY(database);
    QVERIFY(database->database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "30")));
    // Waiting for a lock ends quickly, so the store sees the lock as an error.
    QVERIFY(!database->db().execute("SET lock_timeout = '300ms'"));

    // A second connection updates the same row inside an open batch and holds that row's lock
    // until rollbackBatch.
    DbSession other(QStringLiteral("rules-lock-holder"));
    QVERIFY(!other.open(database->database().connectString()));
    QVERIFY(!other.beginBatch());
    QVERIFY(!other.executeInBatch("UPDATE RATEIODESPESA SET MATRATUAL = 'OUTRO' WHERE APLICACAODEST = '" + p15("A2") + "'"));

    RuleStore store(RuleSide::Expense, *database);
    const RuleKey k = key(QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("A2"));
    const DbError error = store.change(k, Money::fromInt(30), Money::fromInt(45), database->context().matricula);
    // The lock timeout reaches the caller as ErrRecordLocked.
    QCOMPARE(error.number, int(ErrRecordLocked));
    other.rollbackBatch();
    other.close();

    // Neither the percent change nor its log row survives the failed change.
    QCOMPARE(store.find(k).percent, Money::fromInt(30));
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
}

void TestRuleStore::totalsAndFractions()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    RuleStore store(RuleSide::Expense, *database);
    // With no rows, total reports hasRules false and an empty Money, so callers can tell no rules
    // apart from a zero sum.
    QCOMPARE(store.total("01", "A1", "10").hasRules, false);
    QCOMPARE(store.total("01", "A1", "10").total, Money());
    // A whole number first: the fractions after it must not lose their decimals.
    QVERIFY(
        database->database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "60"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "39.99")}));
    const RuleStore::Total t = store.total("01", "A1", "10");
    QVERIFY(t.hasRules);
    // 60 plus 39.99 gives 99.99, which is 999900 units.
    QCOMPARE(t.total, Money::fromUnits(999900));
    QMap<QString, Money> percents;
    for (const RuleStore::GridRow &row : store.rules("01", "A1", "10"))
        percents.insert(row.destination.trimmed(), row.percent);
    QCOMPARE(percents.value("A2"), Money::fromInt(60));
    QCOMPARE(percents.value("A3"), Money::fromUnits(399900));
    // With 99.99 already stored, the test expects newSetTotal to exceed 100 for a further 40.01
    // and an empty Money.
    QCOMPARE(newSetTotal(Money::fromUnits(400100), Money(), t.total) > Money::fromInt(100), true);
}

void TestRuleStore::browseAndWrap_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("fromOrigin");
    QTest::addColumn<QString>("fromCategory");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("destination");
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + " " + name)) << b; };
        // A blank start pads to 15 spaces, which sorts below every stored pair, so next lands on
        // the first pair, 1/10 with destination A2.
        row("next from blank") << false << ""
                               << "" << true << "1"
                               << "10"
                               << "A2";
        // From A1/10, next skips the start pair itself because the comparison is strict, and lands
        // on A1/20.
        row("next within origin") << false << "A1"
                                  << "10" << true << "A1"
                                  << "20"
                                  << "A1";
        // After A2/10 no company 01 expense pair is greater, so next wraps to the first pair. The
        // revenue pair A3/20 or the company 02 pair A9/10 would come back instead if either filter
        // were ignored.
        row("next after last wraps") << false << "A2"
                                     << "10" << true << "1"
                                     << "10"
                                     << "A2";
        row("previous") << false << "A2"
                        << "10" << false << "A1"
                        << "20"
                        << "A1";
        // Nothing sorts before 1/10, so previous wraps to the last pair, A2/10 with destination
        // A3.
        row("previous before first wraps") << false << "1"
                                           << "10" << false << "A2"
                                           << "10"
                                           << "A3";
        // On an empty table found is false. Next returns a blank 15-character origin and a
        // two-space category, while previous returns all Z's.
        row("next on empty table") << true << "A1"
                                   << "10" << true << QString(15, ' ') << "  "
                                   << "";
        row("previous on empty table") << true << "A1"
                                       << "10" << false << QString(15, 'Z') << "ZZ"
                                       << "";
    }
}

void TestRuleStore::browseAndWrap()
{
    QFETCH(QString, backend);
    QFETCH(bool, empty);
    QFETCH(QString, fromOrigin);
    QFETCH(QString, fromCategory);
    QFETCH(bool, next);
    QFETCH(QString, origin);
    QFETCH(QString, category);
    QFETCH(QString, destination);
    auto database = open(backend);
    QVERIFY(database);
    // Company 01 expense pairs are 1/10, A1/10, A1/20 and A2/10. A revenue row and a company 02
    // row are added so that browse has rows it must skip.
    if (!empty)
        QVERIFY(
            database->database().exec({ruleRow("RATEIODESPESA", "1", "10", "A2", "100"), ruleRow("RATEIODESPESA", "A1", "10", "A2", "50"),
                                       ruleRow("RATEIODESPESA", "A1", "20", "A1", "100"), ruleRow("RATEIODESPESA", "A2", "10", "A3", "100"),
                                       ruleRow("RATEIORECEITA", "A3", "20", "A1", "100"),
                                       "INSERT INTO RATEIODESPESA (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO) "
                                       "VALUES ('02', '"
                                           + p15("A9") + "', '10', '" + p15("A1") + "', 100)"}));
    RuleStore store(RuleSide::Expense, *database);
    const RuleStore::Browsed b = store.browse("01", fromOrigin, fromCategory, next);
    QVERIFY(!b.error);
    QCOMPARE(b.found, !empty);
    // When a pair is found its origin comes back padded to 15 characters; the empty-table bounds
    // are already that wide.
    QCOMPARE(b.origin, empty ? origin : p15(origin));
    QCOMPARE(b.category, category);
    // The destination is trimmed because it is stored padded.
    QCOMPARE(b.destination.trimmed(), destination);
}

GTR_TEST_MAIN(TestRuleStore)
#include "tst_rulestore.moc"
