/*
 * Tests DbSession and the error layer under every database call. It covers reading records by
 * column name, mapping server failures to error numbers and DatabaseCause values, rolling back
 * failed statements and batches, and locks held by another session. It also covers the server
 * clock, SQLite connect strings, missing or damaged files, and the message filter and error box
 * that report failures. Most tests run once per backend on a fresh TestDatabase, while the pure
 * mapping functions are fed hand-made errors. databaseCause sorts a DbError into a few causes that
 * tell apart reconnecting, restoring a backup and simply going on.
 */
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
void backendRows() { addBackendRows(); }
} // namespace

class TestDbSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsByName_data() { backendRows(); }
    void readsByName();
    void failedStatementsMapAndRollBack_data();
    void failedStatementsMapAndRollBack();
    void databaseCauses_data();
    void databaseCauses();
    void deleteRefusedByReference_data() { backendRows(); }
    void deleteRefusedByReference();
    void lockedRowIsReported_data() { backendRows(); }
    void lockedRowIsReported();
    void batchRollsBackWhole_data() { backendRows(); }
    void batchRollsBackWhole();
    void serverNow_data() { backendRows(); }
    void serverNow();
    void closedSessionReportsError();
    void sqliteFileOfConnectString_data();
    void sqliteFileOfConnectString();
    void missingSqliteFile_data();
    void missingSqliteFile();
    void damagedSqliteFile_data();
    void damagedSqliteFile();
    void sqlLayerMessages_data();
    void sqlLayerMessages();
    void sqlLayerMessagesStayOffTheTerminal();
    void errorBoxText_data();
    void errorBoxText();
};

void TestDbSession::readsByName()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa Ltda')")));
    // Columns are matched by name regardless of case.
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT Codigo, Nome, NomeAbrev FROM Empresa"));
    QVERIFY(rs.ok());
    QVERIFY(!rs.eof());
    QCOMPARE(rs.text(QStringLiteral("NOME")), QStringLiteral("Alfa Ltda"));
    QCOMPARE(rs.text(QStringLiteral("codigo")), QStringLiteral("01"));
    // A null reads as empty text and a missing column as nothing at all.
    QCOMPARE(rs.text(QStringLiteral("nomeabrev")), QString());
    QVERIFY(rs.isNull(QStringLiteral("NomeAbrev")));
    QCOMPARE(rs.text(QStringLiteral("NaoExiste")), QString());
    // Moving past the last row sets eof, and a further moveNext keeps it set.
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveNext();
    QVERIFY(rs.eof());
    // Codes keep their trailing blanks and compare exactly.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('2 ', 'Beta')")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM Empresa WHERE Codigo = '2 '")), QStringLiteral("Beta"));
    // '2' does not match the stored '2 ', so the count is 0.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa WHERE Codigo = '2'")), QStringLiteral("0"));
}

void TestDbSession::failedStatementsMapAndRollBack_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("serverState"); // the server's own SQLSTATE, where it reports one
    QTest::addColumn<int>("cause");
    for (const QString &b : availableBackends()) {
        const bool pg = b == QLatin1String("postgresql");
        // Each statement fails with ErrServerFailed on every backend, and only the duplicate key
        // adds a cause, KeyConflict. Server states are checked only on PostgreSQL, where each is
        // the standard SQLSTATE for the row's name.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("syntax error"))))
            << b << "INSERT INTO Empresa (Codigo, Nome) VALUS ('09', 'X')" << int(ErrServerFailed) << (pg ? "42601" : "")
            << int(DatabaseCause::None);
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("duplicate key"))))
            << b << "INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Duplicada')" << int(ErrServerFailed) << (pg ? "23505" : "")
            << int(DatabaseCause::KeyConflict);
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("unknown table"))))
            << b << "UPDATE TabelaInexistente SET X = 1" << int(ErrServerFailed) << (pg ? "42P01" : "") << int(DatabaseCause::None);
    }
}

void TestDbSession::failedStatementsMapAndRollBack()
{
    QFETCH(QString, backend);
    QFETCH(QString, statement);
    QFETCH(int, number);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // With '01' already stored, the second INSERT of '01' is the duplicate.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa')")));
    QFETCH(QString, serverState);
    QFETCH(int, cause);
    const DbError e = tdb.session().execute(statement);
    QCOMPARE(e.number, number);
    QCOMPARE(int(databaseCause(e)), cause);
    if (!serverState.isEmpty())
        QCOMPARE(e.sqlState, serverState);
    QVERIFY(!e.description.isEmpty());
    // The session is usable afterwards and nothing of the failed statement remains.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")), QStringLiteral("1"));
    // A further insert shows the session takes writes again, not only reads.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('02', 'Beta')")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")), QStringLiteral("2"));
}

void TestDbSession::databaseCauses_data()
{
    // Each row is a driver error given as SQLSTATE, native code and text. cause is what
    // databaseCause must make of that error once mapDriverError has derived its number.
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("nativeCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cause");
    const int none = int(DatabaseCause::None);
    QTest::newRow("connection lost") << "08S01"
                                     << "1"
                                     << "server closed the connection" << int(DatabaseCause::ConnectionLost);
    QTest::newRow("server shutting down") << "57P01"
                                          << "1"
                                          << "terminating connection" << int(DatabaseCause::ConnectionLost);
    QTest::newRow("read-only transaction") << "25006"
                                           << "1"
                                           << "cannot execute DELETE" << int(DatabaseCause::ReadOnly);
    QTest::newRow("disk full") << "53100"
                               << "1"
                               << "could not extend file" << int(DatabaseCause::DiskFull);
    QTest::newRow("unique key") << "23505"
                                << "1"
                                << "duplicate key value" << int(DatabaseCause::KeyConflict);
    // SQLite reports HY000 for all of its rows, so the native code decides. The text-only row
    // below finds a damaged file from the message alone when no code comes.
    QTest::newRow("SQLite read-only") << "HY000"
                                      << "8"
                                      << "attempt to write a readonly database" << int(DatabaseCause::ReadOnly);
    QTest::newRow("SQLite full") << "HY000"
                                 << "13"
                                 << "database or disk is full" << int(DatabaseCause::DiskFull);
    QTest::newRow("SQLite unique") << "HY000"
                                   << "2067"
                                   << "UNIQUE constraint failed: T.K" << int(DatabaseCause::KeyConflict);
    // A damaged file is no lost connection: reconnecting will not help, a backup will.
    QTest::newRow("SQLite corrupt") << "HY000"
                                    << "11"
                                    << "database disk image is malformed" << int(DatabaseCause::Damaged);
    QTest::newRow("SQLite corrupt index") << "HY000"
                                          << "779"
                                          << "database disk image is malformed" << int(DatabaseCause::Damaged);
    QTest::newRow("SQLite not a database") << "HY000"
                                           << "26"
                                           << "file is not a database" << int(DatabaseCause::Damaged);
    QTest::newRow("SQLite damaged, text only") << "HY000"
                                               << ""
                                               << "file is not a database" << int(DatabaseCause::Damaged);
    // An I/O error counts as a lost connection, not as damage.
    QTest::newRow("SQLite I/O error") << "HY000"
                                      << "10"
                                      << "disk I/O error" << int(DatabaseCause::ConnectionLost);
    // Refusals of a row: the run goes on after them.
    QTest::newRow("SQLite busy") << "HY000"
                                 << "5"
                                 << "database is locked" << none;
    QTest::newRow("SQLite trigger") << "HY000"
                                    << "1811"
                                    << "recusado" << none;
    // A lock or a foreign-key refusal gets no cause: the row is refused and nothing else is wrong.
    QTest::newRow("row locked") << "55P03"
                                << "1"
                                << "could not obtain lock" << none;
    QTest::newRow("foreign key") << "23503"
                                 << "1"
                                 << "violates foreign key constraint" << none;
}

void TestDbSession::databaseCauses()
{
    QFETCH(QString, sqlState);
    QFETCH(QString, nativeCode);
    QFETCH(QString, text);
    QFETCH(int, cause);
    DbError e;
    e.sqlState = sqlState;
    e.nativeCode = nativeCode;
    e.description = text;
    e.number = mapDriverError(sqlState, nativeCode, text);
    QCOMPARE(int(databaseCause(e)), cause);
    // Every cause other than None has a text for the user, and None has none.
    QCOMPARE(databaseCauseText(databaseCause(e)).isEmpty(), cause == int(DatabaseCause::None));
}

void TestDbSession::deleteRefusedByReference()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The child row referencing the parent is what makes the parent's delete fail.
    QVERIFY(tdb.exec({QStringLiteral("CREATE TABLE TPai (Codigo VARCHAR(2) PRIMARY KEY)"),
                      QStringLiteral("CREATE TABLE TFilho (Codigo VARCHAR(2) PRIMARY KEY, Pai VARCHAR(2) REFERENCES TPai (Codigo))"),
                      QStringLiteral("INSERT INTO TPai VALUES ('01')"), QStringLiteral("INSERT INTO TFilho VALUES ('A1', '01')")}));
    const DbError e = tdb.session().execute(QStringLiteral("DELETE FROM TPai WHERE Codigo = '01'"));
    // The refusal by reference maps to ErrDeleteRefused, and the parent row stays.
    QCOMPARE(e.number, int(ErrDeleteRefused));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM TPai")), QStringLiteral("1"));
}

void TestDbSession::lockedRowIsReported()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa')")));
    if (backend == QLatin1String("postgresql")) {
        // Every session waits a bounded time for a locked row; shortened here to keep the test quick.
        QCOMPARE(tdb.scalar(QStringLiteral("SHOW lock_timeout")), QStringLiteral("10s"));
        QVERIFY(tdb.exec(QStringLiteral("SET lock_timeout = '300ms'")));
    }

    // A second session takes the row's lock: its batch updates the row and stays open.
    DbSession other(QStringLiteral("other-user"));
    QVERIFY(!other.open(tdb.connectString()).isError());
    QVERIFY(!other.beginBatch().isError());
    QVERIFY(!other.executeInBatch(QStringLiteral("UPDATE Empresa SET Nome = 'Outro' WHERE Codigo = '01'")).isError());

    const DbError e = tdb.session().execute(QStringLiteral("UPDATE Empresa SET Nome = 'Meu' WHERE Codigo = '01'"));
    // Our update gives up with ErrRecordLocked instead of waiting.
    QCOMPARE(e.number, int(ErrRecordLocked));
    if (backend == QLatin1String("postgresql"))
        QCOMPARE(e.sqlState, QStringLiteral("55P03"));
    other.rollbackBatch();
    other.close();
    // The other session's rollback undid its change, so the name is still Alfa.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM Empresa")), QStringLiteral("Alfa"));
    // Once the other user lets go, the same statement goes through.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE Empresa SET Nome = 'Meu' WHERE Codigo = '01'")));
}

void TestDbSession::batchRollsBackWhole()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    {
        // DbTransaction opens a batch on the session. The second insert repeats key '01' and fails
        // inside it.
        DbTransaction t(tdb.session());
        QVERIFY(!t.begin().isError());
        QVERIFY(!tdb.session().execute(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'A')")).isError());
        QVERIFY(tdb.session().execute(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'B')")).isError());
        // Leaving the scope without commit undoes the whole batch.
    }
    // The count is 0: the first insert, which succeeded, went with the batch.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")), QStringLiteral("0"));
    DbTransaction t(tdb.session());
    QVERIFY(!t.begin().isError());
    QVERIFY(!tdb.session().execute(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('03', 'C')")).isError());
    // Only an explicit commit keeps the work.
    QVERIFY(!t.commit().isError());
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")), QStringLiteral("1"));
}

void TestDbSession::serverNow()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    TestDatabase &tdb = ts.database();
    // No company row: the workstation clock stands in, silently.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // With no Empresa row, ServerNow must stay within two seconds of the local clock.
    QDateTime now = ServerNow(ts);
    QVERIFY(now >= before && now <= QDateTime::currentDateTime().addSecs(2));
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'A')")));
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('02', 'B')")));
    // With company rows the time comes from the server: valid, in whole seconds, and within five
    // seconds of this machine's clock.
    now = ServerNow(ts);
    QVERIFY(now.isValid());
    QCOMPARE(now.time().msec(), 0);
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 5);
    // The suite's adapter asks the current session, here the same.
    QVERIFY(qAbs(ServerNow().secsTo(now)) < 5);
    // With the server type SQLBASE, the local clock is used again.
    ts.context().serverType = QStringLiteral("SQLBASE");
    QVERIFY(qAbs(ServerNow(ts).secsTo(QDateTime::currentDateTime())) < 2);
    // None of the three cases showed a message.
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestDbSession::closedSessionReportsError()
{
    DbSession closed(QStringLiteral("never-opened"));
    // A session that was never opened returns errors from both execute and query.
    QVERIFY(closed.execute(QStringLiteral("DELETE FROM Empresa")).isError());
    QVERIFY(!closed.query(QStringLiteral("SELECT 1")).ok());
}

void TestDbSession::sqliteFileOfConnectString_data()
{
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("file");
    // The file is the Database value when the driver is SQLite3. Keys ignore case and surrounding
    // blanks, braces keep ';' inside a value, and the last pair may end without ';'. An in-memory
    // database, another driver or a DSN with no driver all give an empty name.
    QTest::newRow("SQLite3 driver") << "DRIVER=SQLite3;Database=/dados/gtr.db;FKSupport=1;"
                                    << "/dados/gtr.db";
    QTest::newRow("keys in any case, blanks around") << "driver = SQLite3 ; database = /dados/gtr.db ;"
                                                     << "/dados/gtr.db";
    QTest::newRow("braced values may hold ';'") << "DRIVER={SQLite3};Database={/dados/a;b.db};Timeout=5;"
                                                << "/dados/a;b.db";
    QTest::newRow("last pair without ';'") << "DRIVER=SQLite3;Database=rel/gtr.db"
                                           << "rel/gtr.db";
    QTest::newRow("in-memory database: no file") << "DRIVER=SQLite3;Database=:memory:;"
                                                 << "";
    QTest::newRow("another driver") << "DRIVER=PostgreSQL Unicode;SERVER=x;DATABASE=gtr;"
                                    << "";
    QTest::newRow("no driver named (a DSN)") << "DSN=gtr;Database=/dados/gtr.db;"
                                             << "";
}

void TestDbSession::sqliteFileOfConnectString()
{
    QFETCH(QString, connect);
    QTEST(sqliteDatabaseFile(connect), "file");
}

void TestDbSession::missingSqliteFile_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("refused, no file left") << false;
    QTest::newRow("created on request") << true;
}

// The driver would create an empty file for a wrong name and every statement would fail on
// missing tables; only init-db and fixtures ask for a new file.
void TestDbSession::missingSqliteFile()
{
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("falta.db"));
    DbSession s(QStringLiteral("missing"));
    // Only MissingFile::Create lets the driver make the file.
    const DbError e = s.open(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(file),
                             create ? DbSession::MissingFile::Create : DbSession::MissingFile::Refuse);
    if (create) {
        QVERIFY2(!e.isError(), qPrintable(e.description));
        QVERIFY(s.isOpen());
        QVERIFY(QFileInfo::exists(file));
        return;
    }
    // Refused: error number 53, with the path in a message pointing to the configuration file. The
    // session stays closed and no file is left behind.
    QCOMPARE(e.number, 53);
    QCOMPARE(e.description, QStringLiteral("Banco de dados não encontrado: %1. Verifique o arquivo de configuração.").arg(file));
    QVERIFY(!s.isOpen());
    QVERIFY(!QFileInfo::exists(file));
}

void TestDbSession::damagedSqliteFile_data()
{
    QTest::addColumn<bool>("beforeOpen");
    QTest::addColumn<qint64>("from"); // where the garbage starts: 0 the header, 4096 the pages after it
    // Garbage from byte 0 destroys the file's header; garbage from 4096 hits only the pages after
    // the first.
    QTest::newRow("not a database, before the open") << true << qint64(0);
    QTest::newRow("not a database, while open") << false << qint64(0);
    // The open reads only the first page: a damaged table is met by the statement reading it.
    QTest::newRow("damaged pages, met after the open") << false << qint64(4096);
}

// Garbage in an SQLite file is a damaged database, said so in the user's words: at the open,
// with the file's name, or at the first statement that meets it.
void TestDbSession::damagedSqliteFile()
{
    QFETCH(bool, beforeOpen);
    QFETCH(qint64, from);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    const QString connect = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(file);
    DbSession s(QStringLiteral("damaged"));
    // DbError tests true when it holds an error, so the negation asserts success; Create makes the
    // file here.
    QVERIFY(!s.open(connect, DbSession::MissingFile::Create));
    QVERIFY(!s.execute(QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, V VARCHAR(200))")));
    // Ten rows of 180 characters each push the file past 4096 bytes, so garbage from 4096 lands on
    // table pages.
    for (int i = 0; i < 10; ++i)
        QVERIFY(!s.execute(QStringLiteral("INSERT INTO T (V) VALUES ('%1')").arg(QString(180, QLatin1Char('a' + i)))));
    QVERIFY(QFileInfo(file).size() > 4096);
    // Overwrites 8192 bytes from offset from with a fixed byte sequence, through a separate QFile
    // while the session may still hold the file open.
    auto damage = [&] {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(from));
        QByteArray garbage;
        for (int i = 0; i < 8192; ++i)
            garbage.append(char((i * 37 + 11) % 251));
        QCOMPARE(f.write(garbage), qint64(garbage.size()));
    };
    const QString damagedText = QStringLiteral("Banco de dados danificado: restaure-o de uma cópia de segurança.");
    if (beforeOpen) {
        s.close();
        damage();
        // Opening a file whose header is garbage fails at once, with cause Damaged and a
        // description that names the file.
        const DbError e = s.open(connect);
        QCOMPARE(int(databaseCause(e)), int(DatabaseCause::Damaged));
        QVERIFY2(e.description.startsWith(QStringLiteral("Banco de dados danificado: %1. Restaure-o").arg(file)),
                 qPrintable(e.description));
        QVERIFY(!s.isOpen());
        return;
    }
    if (from > 0) {
        // Closed first: the session's page cache would otherwise still hold the good page.
        s.close();
        damage();
        const DbError e = s.open(connect);
        // The reopen succeeds, because it reads only the first page.
        QVERIFY2(!e, qPrintable(e.description));
    } else {
        // Here the header is overwritten while the file is open, so the damage shows at the next
        // statement.
        damage();
    }
    RecordSet rs = s.query(QStringLiteral("SELECT COUNT(*) AS N, MAX(V) AS V FROM T"));
    QVERIFY(!rs.ok());
    QCOMPARE(int(databaseCause(rs.error())), int(DatabaseCause::Damaged));
    QCOMPARE(databaseCauseText(databaseCause(rs.error())), damagedText);
    // Writes are refused with the same cause and are not taken for a lost connection.
    const DbError write = s.execute(QStringLiteral("INSERT INTO T (V) VALUES ('z')"));
    QCOMPARE(int(databaseCause(write)), int(DatabaseCause::Damaged));
}

void TestDbSession::sqlLayerMessages_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("driver");
    // The driver's lines are recognised by the Qt SQL class names they start with, or by a qt.sql
    // category. The program's own lines, a text that merely names the driver inside it, and other
    // Qt categories are not.
    QTest::newRow("ODBC disconnect") << "default"
                                     << "QODBCDriver::disconnect: Unable to disconnect datasource\t\"[unixODBC]Invalid "
                                        "transaction state\" (25000)"
                                     << true;
    QTest::newRow("ODBC result") << "default"
                                 << "QODBCResult::exec: Unable to execute statement" << true;
    QTest::newRow("SQL registry") << "default"
                                  << "QSqlDatabasePrivate::removeDatabase: connection 'gtr' is still in use" << true;
    QTest::newRow("SQL category") << "qt.sql.odbc"
                                  << "Unable to free statement handle" << true;
    QTest::newRow("our own warning") << "default"
                                     << "gtr-cli: o banco não respondeu" << false;
    QTest::newRow("a message naming the driver") << "default"
                                                 << "falha no QODBC ao abrir" << false;
    QTest::newRow("another Qt category") << "qt.core.qobject.connect"
                                         << "QObject::connect: No such signal" << false;
}

void TestDbSession::sqlLayerMessages()
{
    QFETCH(QString, category);
    QFETCH(QString, text);
    QTEST(isSqlLayerMessage(category, text), "driver");
}

namespace {
QStringList g_passedOn;
void capture(QtMsgType, const QMessageLogContext &, const QString &text) { g_passedOn << text; }
} // namespace

// With the filter of the command line installed, the driver's lines go to the log and the
// program's own messages still reach the handler before it (the terminal).
void TestDbSession::sqlLayerMessagesStayOffTheTerminal()
{
    g_passedOn.clear();
    // capture plays the terminal: installed first, it is the handler the filter passes messages on
    // to.
    const QtMessageHandler testHandler = qInstallMessageHandler(capture);
    keepSqlLayerMessagesOffTheTerminal();
    // Installing the filter twice must still pass each message on once, as the single entry in the
    // comparison shows.
    keepSqlLayerMessagesOffTheTerminal();
    qWarning("QODBCDriver::disconnect: Unable to disconnect datasource\t\"[SQLite]incomplete transaction\" (25000)");
    qWarning("QSqlDatabasePrivate::removeDatabase: connection 'gtr' is still in use");
    qWarning("gtr-cli: aviso do programa");
    // The test framework's handler is put back before the comparison, so the comparison's own
    // output is not captured.
    qInstallMessageHandler(testHandler);
    QCOMPARE(g_passedOn, QStringList{QStringLiteral("gtr-cli: aviso do programa")});
}

void TestDbSession::errorBoxText_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("expected");
    // Lines end in '\r': the padded error number after "Error #", then the description, the source
    // and the active form's name.
    const QString four = QStringLiteral("Error #  3146\r    falhou\r    (Origem : ODBC SQLSTATE 42601)\r  (Programa : frmMovGtrRatD)\r");
    QTest::newRow("no extra: four lines") << "" << four;
    // A blank extra counts as none.
    QTest::newRow("blank extra: four lines") << "   " << four;
    // An extra adds a fifth line with a blank before its '\r'.
    QTest::newRow("extra: five lines") << "Erro obtendo o IP da estação" << four + QStringLiteral("  Erro obtendo o IP da estação \r");
}

void TestDbSession::errorBoxText()
{
    QFETCH(QString, extra);
    QFETCH(QString, expected);
    DbError e;
    e.number = ErrServerFailed;
    e.description = QStringLiteral("falhou");
    e.source = QStringLiteral("ODBC SQLSTATE 42601");
    // The box names the active form of the session handed in and goes to its prompter.
    RecordingPrompter prompter;
    // A session with no database and only a prompter is enough for the box.
    Session handed(nullptr, nullptr, &prompter);
    handed.activeForm().name = QStringLiteral("frmMovGtrRatD");
    // ShowErrorBox returns the text it showed, so the returned text and the prompter's text are
    // both compared to the same string.
    QCOMPARE(ShowErrorBox(handed, e, extra), expected);
    QCOMPARE(prompter.texts(), QStringList{expected});
    // The box uses the critical icon.
    QCOMPARE(prompter.entries.first().icon, Prompter::Icon::Critical);
    // The suite's ShowErrorBox: the same box on the current session.
    RecordingPrompter currentPrompter;
    Session current(nullptr, nullptr, &currentPrompter);
    current.activeForm().name = QStringLiteral("frmMovGtrRatD");
    // ScopedSession makes current the session that the overload without a session uses, until the
    // end of the test.
    const ScopedSession installed(current);
    QCOMPARE(ShowErrorBox(e, extra), expected);
    QCOMPARE(currentPrompter.texts(), QStringList{expected});
    // The handed session's prompter still has one entry: the second box went only to the current
    // session.
    QCOMPARE(prompter.entries.size(), 1);
}

GTR_TEST_MAIN(TestDbSession)
#include "tst_dbsession.moc"
