/*
 * Drives StartProgram with fixed-width hand-off texts and records what it does through StartHooks:
 * the returned code, whether the session context was loaded and which window was shown. Each case
 * gets a fresh StartSession and a temporary folder named by GTR_HOME. The configuration files that
 * the hand-off names are written into that folder with WriteConnectionConfig or created by hand.
 * The recording prompter keeps every message shown, and the start-up's own DbSession shows whether
 * a database was opened. Further cases check the pure helpers: hand-off parsing, argument joining
 * and the module version statements.
 */
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "startup/AccessRegistration.h"
#include "startup/ConnectionConfig.h"
#include "startup/StartProgram.h"
#include "TestDb.h"
#include "TestMain.h"

#include <memory>

using namespace gtr;
using namespace gtr::test;

namespace {
// code holds StartProgram's return value; each flag becomes true only when its hook runs.
struct Outcome {
    int code = 0;
    bool mainShown = false;
    bool loginShown = false;
    bool loaded = false;
};

// The start-up's own session: a connection of its own, a context, a recording prompter. It
// is not the current one: what the start-up opens and fills must be this one.
struct StartSession {
    SessionContext context;
    DbSession db{QStringLiteral("start-up")};
    RecordingPrompter prompter;
    RecordingDesktopServices desktop;
    // session is built from the addresses of the members above, which are declared, and so
    // constructed, before it.
    Session session{&db, &context, &prompter, &desktop};
};

// The hooks capture o by reference, and loadResult is what the context load reports, so passing
// false lets a case follow the start-up past a failed load.
Outcome run(Session &session, const QString &text, bool loadResult = true)
{
    Outcome o;
    StartHooks hooks;
    hooks.loadSessionContext = [&] {
        o.loaded = true;
        return loadResult;
    };
    hooks.showMainWindow = [&] { o.mainShown = true; };
    hooks.showLoginWindow = [&] { o.loginShown = true; };
    o.code = StartProgram(session, text, hooks);
    return o;
}

QString handOffText(const QString &file, const QString &company, const QString &marker, const QString &user)
{
    // Each field is padded with blanks or cut to its width (20, 2 and 8), and the user is appended
    // unchanged. For example, BASE.INI becomes 8 characters plus 12 blanks, followed by 01, X plus
    // seven blanks, and DEMO.
    return file.leftJustified(20, QLatin1Char(' '), true) + company.leftJustified(2, QLatin1Char(' '), true)
        + marker.leftJustified(8, QLatin1Char(' '), true) + user;
}
} // namespace

class TestStartProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void argumentsJoin();
    void moduleVersionStatements();
    void configurationOutcomes_data();
    void configurationOutcomes();
    void unreachableDatabaseEnds();
    void handOffOpensAndRegistersVersion_data() { addBackendRows(); }
    void handOffOpensAndRegistersVersion();
    void sessionLoadFailureEnds();
    void untrustedHandOffOpensNothing_data() { addBackendRows(); }
    void untrustedHandOffOpensNothing();
    void unusableFilesAreRefused_data();
    void unusableFilesAreRefused();

private:
    std::unique_ptr<StartSession> m_start;
    QTemporaryDir *m_home = nullptr;
    void writeConfig(const QString &name, const QString &connect, const QString &serverType = QStringLiteral("SQLITE"),
                     bool trusted = false);
};

void TestStartProgram::init()
{
    // A new StartSession per case keeps prompter entries and context fields from carrying over
    // between cases.
    m_start = std::make_unique<StartSession>();
    m_home = new QTemporaryDir;
    // The cases write their configuration files into this folder and name them in the hand-off
    // text.
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
}

void TestStartProgram::cleanup()
{
    m_start.reset();
    qunsetenv("GTR_HOME");
    delete m_home;
}

void TestStartProgram::writeConfig(const QString &name, const QString &connect, const QString &serverType, bool trusted)
{
    ConnectionConfig c;
    c.serverType = serverType;
    c.trustedHandOff = trusted;
    c.connectString = connect;
    c.decimalSeparator = QStringLiteral(".");
    // An empty string from WriteConnectionConfig means the file was written.
    QCOMPARE(WriteConnectionConfig(m_home->filePath(name), c), QString());
}

void TestStartProgram::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("user");
    // The fields take 20, 2, 8 and 15 characters, 45 in all; the X (or XYZ) after them is ignored.
    QTest::newRow("45 characters") << "DEMO.INI            01CHAMADA1USUARIO12345678X"
                                   << "DEMO.INI            "
                                   << "01"
                                   << "CHAMADA1"
                                   << "USUARIO12345678";
    QTest::newRow("beyond 45 ignored") << "DEMO.INI            01CHAMADA1USUARIO12345678XYZ"
                                       << "DEMO.INI            "
                                       << "01"
                                       << "CHAMADA1"
                                       << "USUARIO12345678";
    // With only the file and company present, the marker is empty but the user still comes back as
    // 15 blanks.
    QTest::newRow("22 characters") << "DEMO.INI            02"
                                   << "DEMO.INI            "
                                   << "02"
                                   << ""
                                   << "               ";
    QTest::newRow("short user padded") << "DEMO.INI            03        ANA"
                                       << "DEMO.INI            "
                                       << "03"
                                       << "        "
                                       << "ANA            ";
    // Nine blanks follow the company: eight fill the marker and the ninth stays at the front of
    // the user.
    QTest::newRow("user never trimmed") << "DEMO.INI            03         ANA"
                                        << "DEMO.INI            "
                                        << "03"
                                        << "        "
                                        << " ANA           ";
    // A text that ends inside a field yields only what is there, so the company is just 0.
    QTest::newRow("cut company") << "DEMO.INI            0"
                                 << "DEMO.INI            "
                                 << "0"
                                 << ""
                                 << "               ";
    QTest::newRow("only a file name") << "X.INI"
                                      << "X.INI"
                                      << ""
                                      << ""
                                      << "               ";
}

void TestStartProgram::parse()
{
    QFETCH(QString, text);
    const HandOffFields f = parseHandOff(text);
    QTEST(f.configFileName, "file");
    QTEST(f.codigoEmp, "company");
    QTEST(f.chamada, "marker");
    QTEST(f.matricula, "user");
    // The user always has 15 characters, whatever the text's length.
    QCOMPARE(f.matricula.size(), 15);
}

void TestStartProgram::argumentsJoin()
{
    // The first argument is the program name and is dropped; the rest are joined with single
    // blanks.
    QCOMPARE(parameterTextFrom({QStringLiteral("gtr")}), QString());
    QCOMPARE(parameterTextFrom({QStringLiteral("gtr"), QStringLiteral("A.INI    01")}), QStringLiteral("A.INI    01"));
    QCOMPARE(parameterTextFrom({QStringLiteral("gtr"), QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A B"));
}

void TestStartProgram::moduleVersionStatements()
{
    // The module code is padded to 10 characters (KORAGTR plus three blanks) in every statement,
    // and a version such as 10.12 Rev. 345 keeps only its first 10 characters.
    QCOMPARE(moduleVersionSelectSql(QStringLiteral("01"), QStringLiteral("KORAGTR")),
             QStringLiteral("SELECT * FROM DocNumero  WHERE CodigoEmp = '01'   AND  Codigo    = 'KORAGTR   '"));
    QCOMPARE(moduleVersionUpdateSql(QStringLiteral("01"), QStringLiteral("KORAGTR"), QStringLiteral("6.4 Rev. 4")),
             QStringLiteral("UPDATE DocNumero SET Numero = '6.4 Rev. 4'  WHERE CodigoEmp = '01'   AND  Codigo    = 'KORAGTR   '"));
    QCOMPARE(moduleVersionInsertSql(QStringLiteral("01"), QStringLiteral("KORAGTR"), QStringLiteral("1.0 Rev. 0")),
             QStringLiteral("INSERT INTO DocNumero  VALUES ( '01', 'KORAGTR   ', '1.0 Rev. 0') "));
    // The version text is cut to its column.
    QVERIFY(moduleVersionInsertSql(QStringLiteral("01"), QStringLiteral("KORAGTR"), QStringLiteral("10.12 Rev. 345"))
                .contains(QStringLiteral("'10.12 Rev.'")));
}

void TestStartProgram::configurationOutcomes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // "-" : no file at all
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("firstMessage");
    // An empty file gives one message and then the login window, and a file without a connect
    // string goes to the login window silently. A missing file, or a name leading out of the
    // folder, ends the run with code 1 and an error message.
    QTest::newRow("empty file: invalid, then login") << "VAZIO.INI" << QByteArray() << int(ContinueRun) << true << "Arquivo inválido";
    QTest::newRow("no connect string: login, no message") << "SEMCON.INI" << QByteArray("Outra=1\r\n") << int(ContinueRun) << true << "";
    QTest::newRow("missing file: error box, end") << "FALTA.INI" << QByteArray("-") << 1 << false << "Error #  53";
    QTest::newRow("name leading out of the folder") << "../X.INI" << QByteArray("-") << 1 << false << "Error #  52";
}

void TestStartProgram::configurationOutcomes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(bool, login);
    QFETCH(QString, firstMessage);
    // Any content other than - creates the file, even an empty one; - leaves it absent.
    if (content != "-") {
        QFile f(m_home->filePath(fileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    RecordingPrompter &recorder = m_start->prompter;
    // The entries are cleared so that the count below covers this run alone.
    recorder.entries.clear();
    const Outcome o = run(m_start->session, handOffText(fileName, QStringLiteral("01"), QString(), QStringLiteral("DEMO")));
    QCOMPARE(o.code, code);
    QCOMPARE(o.loginShown, login);
    QVERIFY(!o.mainShown);
    // An empty expected text means the start-up must show no message at all.
    if (firstMessage.isEmpty()) {
        QVERIFY(recorder.entries.isEmpty());
    } else {
        QCOMPARE(recorder.entries.size(), 1);
        QVERIFY2(recorder.entries.first().text.startsWith(firstMessage), qPrintable(recorder.entries.first().text));
    }
}

void TestStartProgram::unreachableDatabaseEnds()
{
    // The file is trusted, so the start-up tries the connection itself. The driver name is
    // unknown, so the run ends with code 1, no hook runs and one error message is shown.
    writeConfig(QStringLiteral("RUIM.INI"), QStringLiteral("DRIVER=Inexistente;Database=/x;"), QStringLiteral("SQLITE"), true);
    RecordingPrompter &recorder = m_start->prompter;
    recorder.entries.clear();
    const Outcome o =
        run(m_start->session, handOffText(QStringLiteral("RUIM.INI"), QStringLiteral("01"), QString(), QStringLiteral("DEMO")));
    QCOMPARE(o.code, 1);
    QVERIFY(!o.mainShown && !o.loginShown && !o.loaded);
    QCOMPARE(recorder.entries.size(), 1);
    QVERIFY(recorder.entries.first().text.startsWith(QStringLiteral("Error #  ")));
}

void TestStartProgram::handOffOpensAndRegistersVersion()
{
    QFETCH(QString, backend);
    QString connect;
    {
        // The fixture builds the database; the start-up then opens it again from the file.
        TestDatabase tdb(backend);
        QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
        connect = tdb.connectString();
        writeConfig(QStringLiteral("BASE.INI"), connect, tdb.serverType(), true);
        // The row for company 02 holds an older version text, so the start-up must update it.
        // Company 01 has no row, so it must get one inserted.
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO DocNumero (CodigoEmp, Codigo, Numero) VALUES ('02', '%1', '0.1 Rev. 0')")
                             .arg(padCode(productCode(), 10))));
        // The fixture's connection is closed so that the database is reached only through the
        // start-up's own session, opened from the configuration file.
        tdb.session().close();

        RecordingPrompter &recorder = m_start->prompter;

        recorder.entries.clear();
        // The same StartSession runs twice. Each run must load the context and continue to the
        // main window.
        for (const QString &company : {QStringLiteral("01"), QStringLiteral("02")}) {
            const Outcome o =
                run(m_start->session, handOffText(QStringLiteral("BASE.INI"), company, QStringLiteral("X"), QStringLiteral("DEMO")));
            QCOMPARE(o.code, int(ContinueRun));
            QVERIFY(o.loaded && o.mainShown && !o.loginShown);
        }
        QVERIFY2(recorder.entries.isEmpty(), qPrintable(recorder.texts().join(QLatin1Char('\n'))));
        QCOMPARE(m_start->context.connectString, connect);
        // The marker X comes back padded to 8 characters.
        QCOMPARE(m_start->context.chamada, QStringLiteral("X       "));
        // A first start inserts the company's row; a later version replaces the text.
        RecordSet rs = m_start->db.query(QStringLiteral("SELECT CodigoEmp, Codigo, Numero FROM DocNumero ORDER BY CodigoEmp"));
        QVERIFY(rs.ok());
        for (const QString &company : {QStringLiteral("01"), QStringLiteral("02")}) {
            QVERIFY(!rs.eof());
            QCOMPARE(rs.text(QStringLiteral("CodigoEmp")), company);
            QCOMPARE(rs.text(QStringLiteral("Codigo")), QStringLiteral("KORAGTR   "));
            // Both rows must carry the current version padded to 10. The row added for 02 is
            // replaced, not duplicated, only because its padded code equals KORAGTR plus blanks.
            QCOMPARE(rs.text(QStringLiteral("Numero")), padCode(versionText(), 10));
            rs.moveNext();
        }
        // Exactly two rows, one per company.
        QVERIFY(rs.eof());
        // The start-up's connection is closed before tdb leaves the block.
        m_start->db.close();
    }
}

void TestStartProgram::sessionLoadFailureEnds()
{
    TestDatabase tdb(QStringLiteral("sqlite"));
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    writeConfig(QStringLiteral("BASE.INI"), tdb.connectString(), QStringLiteral("SQLITE"), true);
    tdb.session().close();
    RecordingPrompter &recorder = m_start->prompter;
    recorder.entries.clear();
    const Outcome o =
        run(m_start->session, handOffText(QStringLiteral("BASE.INI"), QStringLiteral("01"), QString(), QStringLiteral("DEMO")), false);
    QCOMPARE(o.code, 1);
    QVERIFY(o.loaded && !o.mainShown);
    // The load was attempted, the run ended with code 1 and the start-up's database is left
    // closed.
    QVERIFY(!m_start->db.isOpen());
}

// Without the site's record the hand-off goes to the login window: no database opened, no
// session loaded, no version registered.
void TestStartProgram::untrustedHandOffOpensNothing()
{
    QFETCH(QString, backend);
    // The fixture works through a connection of its own, so the start-up's DbSession stays
    // unopened and the final count does not depend on it.
    DbSession fixture(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &fixture);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The trusted flag keeps its default of false here.
    writeConfig(QStringLiteral("BASE.INI"), tdb.connectString(), tdb.serverType());
    RecordingPrompter &recorder = m_start->prompter;
    recorder.entries.clear();
    const Outcome o =
        run(m_start->session, handOffText(QStringLiteral("BASE.INI"), QStringLiteral("01"), QStringLiteral("X"), QStringLiteral("DEMO")));
    QCOMPARE(o.code, int(ContinueRun));
    QVERIFY(o.loginShown && !o.mainShown && !o.loaded);
    QVERIFY(!m_start->db.isOpen());
    QVERIFY(recorder.entries.isEmpty());
    // What the login window fills in.
    QCOMPARE(m_start->context.connectString, tdb.connectString());
    QCOMPARE(m_start->context.matricula, QStringLiteral("DEMO           "));
    QCOMPARE(m_start->context.codigoEmp, QStringLiteral("01"));
    // DocNumero stays empty, so no version row was written.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")), QStringLiteral("0"));
}

void TestStartProgram::unusableFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("message");
    // A device, a folder or an oversized file ends the run with code 1. A missing or unknown
    // server type sends the run to the login window instead. The unknown type must be quoted back
    // as written, followed by the list of known types.
    QTest::newRow("a device") << "device" << 1 << false << "não é um arquivo comum";
    QTest::newRow("a folder") << "folder" << 1 << false << "não é um arquivo comum";
    QTest::newRow("too large") << "large" << 1 << false << "tem mais de 256 KiB";
    QTest::newRow("no server type") << "no server" << int(ContinueRun) << true << "Falta o registro \"Servidor de Dados SQL\"";
    QTest::newRow("unknown server type") << "unknown server" << int(ContinueRun) << true
                                         << "desconhecido: \"XYZ'; --\". Informe um destes: SQLSERVER, SYBASESRV, SYBASEANY, "
                                            "ORACLE, SQLBASE, POSTGRESQL, SQLITE.";
}

// Files that cannot be a configuration are refused with their name, before any statement.
void TestStartProgram::unusableFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(bool, login);
    QFETCH(QString, message);
    const QString path = m_home->filePath(QStringLiteral("X.INI"));
    if (kind == QLatin1String("device")) {
        // X.INI becomes a symbolic link to the /dev/zero device.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("X.INI")));
    } else if (kind == QLatin1String("large")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 300 KiB is 307200 bytes, above the 256 KiB (262144 bytes) the message names.
        f.write(QByteArray(300 * 1024, 'a'));
    } else {
        // Trusted, so that only the server type stands between it and the database.
        writeConfig(QStringLiteral("X.INI"), QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(m_home->filePath(QStringLiteral("x.db"))),
                    kind == QLatin1String("no server") ? QString() : QStringLiteral("XYZ'; --"), true);
    }
    RecordingPrompter &recorder = m_start->prompter;
    recorder.entries.clear();
    const Outcome o = run(m_start->session, handOffText(QStringLiteral("X.INI"), QStringLiteral("01"), QString(), QStringLiteral("DEMO")));
    QCOMPARE(o.code, code);
    QCOMPARE(o.loginShown, login);
    // In every row nothing was loaded, the start-up opened no database and its context has no
    // connect string.
    QVERIFY(!o.mainShown && !o.loaded);
    QVERIFY(!m_start->db.isOpen());
    QVERIFY(m_start->context.connectString.isEmpty());
    QCOMPARE(recorder.entries.size(), 1);
    const QString said = recorder.entries.first().text;
    // The single message contains both the row's text and the file's full path.
    QVERIFY2(said.contains(message) && said.contains(path), qPrintable(said));
    if (login)
        QVERIFY2(said.startsWith(QStringLiteral("Arquivo inválido")), qPrintable(said));
}

GTR_TEST_MAIN(TestStartProgram)
#include "tst_startprogram.moc"
