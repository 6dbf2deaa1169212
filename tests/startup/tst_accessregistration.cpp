/*
 * Checks how a run records its user's connection in InfoConex and its module version in DocNumero,
 * against every available backend. The statement tests pin the exact SQL text, padding included.
 * The database tests call RegisterConnection and DeleteConnection on a TestSession, then read the
 * table back with conexRows. A register updates the user's row for this module in place and stamps
 * it to the minute. A delete removes that row and nothing else. A stale row, even one written by
 * another connection between look-up and insert, is replaced. Failures reach the prompter rather
 * than the return value alone.
 */
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "startup/AccessRegistration.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

namespace {
// Codes are padded with blanks to 15 characters, the width the statements below quote them with.
const QString kUser = QStringLiteral("ANA            ");
const QString kModule = QStringLiteral("KORAGTR        ");
// A second module, whose row for the same user must survive DeleteConnection.
const QString kOtherModule = QStringLiteral("KORACPG        ");

// Each text is parsed into a QHostAddress, so the table can mix IPv4 and IPv6 literals.
QList<QHostAddress> addresses(const QStringList &texts)
{
    QList<QHostAddress> out;
    for (const QString &t : texts)
        out << QHostAddress(t);
    return out;
}

struct ConexRow {
    QString user, module, address, stamp;
};

// Ordering by user and then module gives a fixed row order for the index checks; stamps are read
// back to the second, so truncation to the minute is visible.
QList<ConexRow> conexRows(TestDatabase &tdb)
{
    QList<ConexRow> rows;
    RecordSet rs = tdb.session().query(
        QStringLiteral("SELECT CodigoMatricula, Aplicacao, Conexao, DataAtual FROM InfoConex ORDER BY CodigoMatricula, Aplicacao"));
    // Stops at the first failure and returns the rows read so far.
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        rows.append({rs.text(QStringLiteral("CodigoMatricula")), rs.text(QStringLiteral("Aplicacao")), rs.text(QStringLiteral("Conexao")),
                     rs.dateTime(QStringLiteral("DataAtual")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return rows;
}
} // namespace

class TestAccessRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workstationIp_data();
    void workstationIp();
    void statementTexts();
    void activationsInOneMinuteUpdateOneRow_data() { backends(); }
    void activationsInOneMinuteUpdateOneRow();
    void unloadRemovesOnlyThisModulesRow_data() { backends(); }
    void unloadRemovesOnlyThisModulesRow();
    void staleRowOfAKilledRunIsReplaced_data() { backends(); }
    void staleRowOfAKilledRunIsReplaced();
    void apostropheInUserCannotEndLiteral();
    void databaseErrorIsShown();
    void registersOnTheHandedSession();

private:
    static void backends() { addBackendRows(); }
};

void TestAccessRegistration::workstationIp_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QString>("expected");
    QTest::newRow("loopback only") << QStringList{"127.0.0.1"} << "";
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("lowest address that is not loopback") << QStringList{"192.168.0.10", "127.0.0.1", "10.1.2.3"} << "10.1.2.3";
    // Ascending by value, not by text: 9.x sorts before 10.x.
    QTest::newRow("numeric order") << QStringList{"10.0.0.1", "9.200.0.1"} << "9.200.0.1";
    QTest::newRow("IPv6 left out") << QStringList{"::1", "fe80::1", "172.16.5.4"} << "172.16.5.4";
    QTest::newRow("only the one loopback text is skipped") << QStringList{"127.0.0.2", "127.0.0.1"} << "127.0.0.2";
}

void TestAccessRegistration::workstationIp()
{
    QFETCH(QStringList, table);
    // QTEST compares the result with the row's expected column.
    QTEST(ChooseWorkstationIp(addresses(table)), "expected");
}

void TestAccessRegistration::statementTexts()
{
    // The stamp is handed in already quoted and is embedded as given; the address is padded to 15
    // characters.
    const QString stamp = QStringLiteral("'2026-12-01 10:15:00'");
    QCOMPARE(connectionSelectSql(kUser, productCode()),
             QStringLiteral("SELECT * FROM InfoConex WHERE CodigoMatricula = 'ANA            ' AND Aplicacao = 'KORAGTR        ' "));
    QCOMPARE(connectionUpdateSql(kUser, productCode(), QStringLiteral("10.1.2.3"), stamp),
             QStringLiteral("UPDATE InfoConex SET Conexao  = '10.1.2.3       ',         DataAtual =  '2026-12-01 10:15:00'  "
                            "WHERE CodigoMatricula = 'ANA            ' AND Aplicacao = 'KORAGTR        ' "));
    QCOMPARE(connectionInsertSql(kUser, productCode(), QStringLiteral("10.1.2.3"), stamp),
             QStringLiteral("INSERT INTO InfoConex ( CodigoMatricula,  Aplicacao,  Conexao,  DataAtual) VALUES (  'ANA            ', "
                            "'KORAGTR        ',  '10.1.2.3       ',   '2026-12-01 10:15:00')"));
    QCOMPARE(connectionDeleteSql(kUser, productCode()),
             QStringLiteral("DELETE FROM InfoConex WHERE CodigoMatricula = 'ANA            ' AND Aplicacao = 'KORAGTR        ' "));
}

void TestAccessRegistration::activationsInOneMinuteUpdateOneRow()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    ts.context().matricula = kUser;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();
    // Two activations 45 seconds apart in the same minute: the second updates the row, and the
    // stamp keeps only the minute, 10:15:00.
    QVERIFY(!RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(10, 15, 7))));
    QVERIFY(!RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(10, 15, 52))));
    QList<ConexRow> rows = conexRows(tdb);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].user, kUser);
    QCOMPARE(rows[0].module, kModule);
    QCOMPARE(rows[0].address, QStringLiteral("10.1.2.3       "));
    QCOMPARE(rows[0].stamp, QStringLiteral("2026-12-01 10:15:00"));

    // A later activation from another address moves the same row; no address registers blanks.
    QVERIFY(!RegisterConnection(ts, QString(), QDateTime(QDate(2026, 12, 1), QTime(11, 2, 30))));
    rows = conexRows(tdb);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].address, QStringLiteral("               "));
    QCOMPARE(rows[0].stamp, QStringLiteral("2026-12-01 11:02:00"));
    QVERIFY(recorder.entries.isEmpty());
}

void TestAccessRegistration::unloadRemovesOnlyThisModulesRow()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    ts.context().matricula = kUser;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const QString beto = QStringLiteral("BETO           ");
    // Seeds the same user on another module and another user on this module; neither may be
    // touched.
    QVERIFY(tdb.exec({
        QStringLiteral(
            "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) VALUES ('%1', '%2', '10.0.0.9', '2026-11-30 08:00:00')")
            .arg(kUser, kOtherModule),
        QStringLiteral(
            "INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) VALUES ('%1', '%2', '10.0.0.8', '2026-11-30 08:00:00')")
            .arg(beto, kModule),
    }));
    QVERIFY(!RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
    // Three rows after registering; after the delete the remaining two sort with kUser first,
    // because its code sorts before the seeded user's.
    QCOMPARE(conexRows(tdb).size(), 3);
    QVERIFY(!DeleteConnection(ts));
    const QList<ConexRow> rows = conexRows(tdb);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].user + rows[0].module, kUser + kOtherModule);
    QCOMPARE(rows[1].user + rows[1].module, beto + kModule);
}

// A run killed with its main window open leaves its row; the next start of the same user,
// whether the row was there at its look-up or came in just after it (another start racing
// this one), replaces that row: one row, the new address and time, nothing shown.
void TestAccessRegistration::staleRowOfAKilledRunIsReplaced()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    ts.context().matricula = kUser;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const QString staleRow = QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                                            "VALUES ('%1', '%2', '10.1.2.3       ', '2026-11-28 17:40:00')")
                                 .arg(kUser, kModule);
    // First pass: the stale row exists before the look-up. Second pass: it is inserted by another
    // connection just before this run's own insert.
    for (const bool racing : {false, true}) {
        QVERIFY(tdb.exec(QStringLiteral("DELETE FROM InfoConex")));
        // A separate connection, so its insert is committed on its own and is not part of the
        // registering session's work.
        DbSession other(QStringLiteral("other start"));
        if (racing) {
            QVERIFY(!other.open(tdb.connectString()));
            // The other start writes its row as this one is about to insert its own.
            ts.db().setStatementObserver([&](const QString &sql) {
                if (sql.startsWith(QLatin1String("INSERT INTO InfoConex")) && other.isOpen()) {
                    QVERIFY(!other.execute(staleRow));
                    other.close();
                }
            });
        } else {
            QVERIFY(tdb.exec(staleRow));
        }
        RecordingPrompter &recorder = ts.prompter();
        recorder.entries.clear();
        const DbError error = RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(8, 5)));
        // Cleared right after the call, since the lambda holds a reference to other, which is
        // destroyed at the end of this pass.
        ts.db().setStatementObserver({});
        QVERIFY2(!error, qPrintable(error.description));
        QCOMPARE(recorder.texts(), QStringList());
        // In the racing pass, a closed connection proves the observer ran; in the other pass it
        // was never opened.
        QVERIFY(!other.isOpen());
        const QList<ConexRow> rows = conexRows(tdb);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].user + rows[0].module, kUser + kModule);
        // The new minute-truncated stamp shows the stale row was replaced, not kept.
        QCOMPARE(rows[0].stamp, QStringLiteral("2026-12-01 08:05:00"));
    }
}

void TestAccessRegistration::apostropheInUserCannotEndLiteral()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    ts.context().matricula = kUser;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // A user code from the command line with an apostrophe is written with a blank instead.
    ts.context().matricula = QStringLiteral("O'HARA         ");
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();
    QVERIFY(!RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
    QVERIFY(!RegisterConnection(ts, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT CodigoMatricula FROM InfoConex")), QStringLiteral("O HARA         "));
    // The delete matches the same converted code, so the table ends empty.
    QVERIFY(!DeleteConnection(ts));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QStringLiteral("0"));
    QVERIFY(recorder.entries.isEmpty());
}

void TestAccessRegistration::databaseErrorIsShown()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    ts.context().matricula = kUser;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // With the table gone, every statement fails; each call must return its error and show exactly
    // one message.
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE InfoConex")));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();
    QVERIFY(RegisterConnection(ts, QStringLiteral("10.1.2.3")));
    QVERIFY(DeleteConnection(ts));
    QCOMPARE(recorder.entries.size(), 2);
    for (const auto &e : recorder.entries) {
        QVERIFY2(e.text.startsWith(QStringLiteral("Error #  ")), qPrintable(e.text));
        // No extra text: four lines.
        QCOMPARE(e.text.count(QLatin1Char('\r')), 4);
    }
}

// The version and the connection are registered for the user and company of the session handed
// in, on its database, whichever session is current.
void TestAccessRegistration::registersOnTheHandedSession()
{
    // Two sessions with different users and companies; only the handed one may receive rows.
    TestSession handed;
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    handed.context().matricula = kUser;
    handed.context().codigoEmp = QStringLiteral("01");
    TestSession current;
    QVERIFY2(current.ok(), qPrintable(current.error()));
    current.context().matricula = QStringLiteral("OUTRO          ");
    current.context().codigoEmp = QStringLiteral("02");
    QVERIFY(!RegisterModuleVersion(handed, productCode()));
    // The version is registered twice but must leave one DocNumero row.
    QVERIFY(!RegisterModuleVersion(handed, productCode()));
    QCOMPARE(handed.database().scalar(QStringLiteral("SELECT CodigoEmp FROM DocNumero")), QStringLiteral("01"));
    QCOMPARE(handed.database().scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")), QStringLiteral("1"));
    // Numero holds at most the first 10 characters of the version text, compared with surrounding
    // blanks trimmed.
    QCOMPARE(handed.database().scalar(QStringLiteral("SELECT Numero FROM DocNumero")).trimmed(), versionText().left(10).trimmed());
    QVERIFY(!RegisterConnection(handed, QStringLiteral("10.1.2.3"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))));
    QCOMPARE(conexRows(handed.database()).size(), 1);
    QCOMPARE(conexRows(handed.database()).first().user, kUser);
    // The current session's own database stays empty in both tables.
    QCOMPARE(current.database().scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QStringLiteral("0"));
    QCOMPARE(current.database().scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")), QStringLiteral("0"));
    QVERIFY(handed.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestAccessRegistration)
#include "tst_accessregistration.moc"
