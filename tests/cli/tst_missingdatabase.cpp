/*
 * Points a configuration at an SQLite file that does not exist and checks three ways of starting:
 * the login window, StartProgram as called for a hand-off, and gtr-cli calcular. init() makes a
 * new temporary home, sets GTR_HOME to it and writes FALTA.INI there; the ways below name the
 * configuration only as FALTA.INI. cleanup() unsets GTR_HOME and deletes the folder. Each way must
 * end with code 1 and the missing file's name, leave db() closed and not create the file;
 * initDbStillCreates shows init-db with the same configuration does create it.
 */
#include "data/Session.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "shell/ui/LoginWindow.h"
#include "startup/ConnectionConfig.h"
#include "startup/StartProgram.h"
#include "TestMain.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace gtr;

// A configuration naming an SQLite file that is not there: every way in refuses it with the
// file's name, and none leaves an empty database behind for the next start to trip over.
class TestMissingDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusedEverywhere_data();
    void refusedEverywhere();
    void initDbStillCreates();

private:
    // Held by pointer so init() can make a new folder for each test function and cleanup() can
    // delete it.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
};

void TestMissingDatabase::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    m_file = m_home->filePath(QStringLiteral("sumiu.db"));
    ConnectionConfig c;
    c.serverType = QStringLiteral("SQLITE");
    c.connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;FKSupport=1;").arg(m_file);
    c.decimalSeparator = QStringLiteral(".");
    // The hand-off opens the database itself only where the site trusts it.
    c.trustedHandOff = true;
    // WriteConnectionConfig returns an empty string on success and an error text otherwise.
    QCOMPARE(WriteConnectionConfig(m_home->filePath(QStringLiteral("FALTA.INI")), c), QString());
}

void TestMissingDatabase::cleanup()
{
    qunsetenv("GTR_HOME");
    m_home.reset();
}

void TestMissingDatabase::refusedEverywhere_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("login window") << "login";
    QTest::newRow("hand-off from the suite's menu") << "hand-off";
    QTest::newRow("gtr-cli calcular") << "cli";
}

void TestMissingDatabase::refusedEverywhere()
{
    QFETCH(QString, way);
    // The expected message carries the full path from m_file, checked the same way for all three
    // ways.
    const QString message = QStringLiteral("Banco de dados não encontrado: %1. Verifique o arquivo de configuração.").arg(m_file);
    // A session of its own, current for the case, so db() below is the connection every way had.
    SessionContext context;
    DbSession connection(QStringLiteral("missing"));
    RecordingPrompter prompter;
    RecordingDesktopServices desktop;
    Session session(&connection, &context, &prompter, &desktop);
    ScopedSession current(session);
    QString said;
    int code = -1;
    if (way == QLatin1String("cli")) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // GTR_SENHA supplies the password, so the run needs no typed input.
        env.insert(QStringLiteral("GTR_SENHA"), QStringLiteral("DEMO2026"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(GTR_CLI_PATH),
                      {QStringLiteral("calcular"), QStringLiteral("--config"), QStringLiteral("FALTA.INI"), QStringLiteral("--usuario"),
                       QStringLiteral("DEMO"), QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"),
                       QStringLiteral("30/11/2026")});
        // The environment read above already holds the GTR_HOME set in init(), since qputenv
        // changes the current process.
        QVERIFY(process.waitForFinished(60000));
        code = process.exitCode();
        said = QString::fromLocal8Bit(process.readAllStandardError());
        // CLI messages go to stderr with the "gtr-cli: " prefix.
        QVERIFY2(said.startsWith(QStringLiteral("gtr-cli: ")), qPrintable(said));
    } else {
        if (way == QLatin1String("login")) {
            LoginWindow window(session);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // QTRY_COMPARE waits until endProgram has been recorded once; the first argument of
            // that call is the exit code.
            QTRY_COMPARE(desktop.count(QStringLiteral("endProgram")), 1);
            code = desktop.callsOf(QStringLiteral("endProgram")).first().first().toInt();
            QVERIFY(!window.isConnected());
        } else {
            bool mainShown = false;
            StartHooks hooks;
            // The hooks skip loading the session context and only record whether the main window
            // would have been shown.
            hooks.loadSessionContext = [] { return true; };
            hooks.showMainWindow = [&mainShown] { mainShown = true; };
            // A fixed-width argument: the configuration name padded to 20 characters, the company
            // code at 20–21, 8 spaces, then the user from position 30.
            code = StartProgram(session,
                                QStringLiteral("FALTA.INI").leftJustified(20) + QStringLiteral("01") + QString(8, QLatin1Char(' '))
                                    + QStringLiteral("DEMO"),
                                hooks);
            QVERIFY(!mainShown);
        }
        // The login window and the hand-off speak through the recording prompter; its texts are
        // joined one per line for the check.
        said = prompter.texts().join(QLatin1Char('\n'));
    }
    QCOMPARE(code, 1);
    QVERIFY2(said.contains(message), qPrintable(said));
    // db() is the current session's connection, the one made above, and must stay closed.
    QVERIFY(!db().isOpen());
    // The missing file must still be missing, so no empty database was left behind.
    QVERIFY(!QFileInfo::exists(m_file));
}

// Creating the database is init-db's work: a configuration naming a file not yet there is
// how a new site starts.
void TestMissingDatabase::initDbStillCreates()
{
    QProcess process;
    process.start(QStringLiteral(GTR_CLI_PATH),
                  {QStringLiteral("init-db"), QStringLiteral("--config"), m_home->filePath(QStringLiteral("FALTA.INI"))});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // The named file now exists and is not empty.
    QVERIFY(QFileInfo(m_file).size() > 0);
}

GTR_TEST_MAIN(TestMissingDatabase)
#include "tst_missingdatabase.moc"
