// The hand-off of the suite's menu program: trusted only where the configuration says so;
// otherwise the login window, filled in, asks for the password before anything is written.
#include "startup/ConnectionConfig.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "data/Dialect.h"
#include "shell/ui/LoginWindow.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "startup/StartProgram.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace gtr;
using namespace gtr::test;

class TestHandOffLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void cleanup();
    void untrustedHandOffAsksForThePassword_data();
    void untrustedHandOffAsksForThePassword();
    void trustedHandOffOpensTheMainWindow_data() { addBackendRows(); }
    void trustedHandOffOpensTheMainWindow();
    void loginRefusesAnUnknownServerType_data();
    void loginRefusesAnUnknownServerType();

private:
    // The demo data set on the backend, with DEMO.INI naming it; the fixture keeps a session of
    // its own, apart from the program's, to look at what was written.
    bool prepare(const QString &backend, bool trusted);
    // Rows of the registration tables, read on a session of the test's own.
    int registrationRows();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DbSession> m_fixtureSession;
    std::unique_ptr<TestDatabase> m_db;
    // The program's session, as app/ makes it: its own connection, context, prompter and
    // services, current for the start-up's helper functions.
    std::unique_ptr<DbSession> m_connection;
    std::unique_ptr<SessionContext> m_context;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<RecordingDesktopServices> m_desktop;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScopedSession> m_current;
};

namespace {
// Finds a descendant widget of type T by object name; findChild returns null when none matches.
template <class T> T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromUtf8(name)); }
} // namespace

// Builds the program's session from its own parts and makes it current through ScopedSession for
// the whole case; GTR_HOME then points at a fresh temporary folder, the same folder where prepare
// writes DEMO.INI and ANTES.INI.
void TestHandOffLogin::init()
{
    m_connection = std::make_unique<DbSession>(QStringLiteral("program"));
    m_context = std::make_unique<SessionContext>();
    m_prompter = std::make_unique<RecordingPrompter>();
    m_desktop = std::make_unique<RecordingDesktopServices>();
    m_session = std::make_unique<Session>(m_connection.get(), m_context.get(), m_prompter.get(), m_desktop.get());
    m_current = std::make_unique<ScopedSession>(*m_session);
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
}

// Teardown runs in reverse dependency order: the connection is closed first, then the fixture
// database and its session go, the ScopedSession is dropped before the Session it refers to, and
// the Session before the connection, context, prompter and services it was given. GTR_HOME is
// unset before its folder is deleted.
void TestHandOffLogin::cleanup()
{
    m_connection->close();
    m_db.reset();
    m_fixtureSession.reset();
    m_current.reset();
    m_session.reset();
    m_desktop.reset();
    m_prompter.reset();
    m_context.reset();
    m_connection.reset();
    qunsetenv("GTR_HOME");
    m_home.reset();
}

bool TestHandOffLogin::prepare(const QString &backend, bool trusted)
{
    m_fixtureSession = std::make_unique<DbSession>(QStringLiteral("fixture"));
    m_db = std::make_unique<TestDatabase>(backend, m_fixtureSession.get());
    if (!m_db->ok()) {
        qWarning("%s", qPrintable(m_db->error()));
        return false;
    }
    // A true result from generateDemoData counts as failure here, so prepare returns false and the
    // case stops at its QVERIFY.
    if (generateDemoData(m_db->session(), Dialect::forServerType(m_db->serverType()), 1, {}, QDate::currentDate()))
        return false;
    // The fixture's own server type and connect string, so the program's session reaches the
    // database that was just filled; trusted decides whether the writer adds the hand-off record.
    ConnectionConfig c;
    c.serverType = m_db->serverType();
    c.connectString = m_db->connectString();
    c.decimalSeparator = QStringLiteral(".");
    c.trustedHandOff = trusted;
    return WriteConnectionConfig(m_home->filePath(QStringLiteral("DEMO.INI")), c).isEmpty()
        // A second file: the hand-off's own must be the one chosen.
        && WriteConnectionConfig(m_home->filePath(QStringLiteral("ANTES.INI")), c).isEmpty();
}

int TestHandOffLogin::registrationRows()
{
    return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")).toInt()
        + m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")).toInt();
}

namespace {
QString handOff(const QString &company, const QString &user)
{
    // Fixed-width fields: the configuration name padded to 20 characters, the company code, MENU
    // padded to 8, then the user. For company "01" and user "DEMO" that is "DEMO.INI", 12 blanks,
    // "01", "MENU    " and "DEMO", 34 characters.
    return QStringLiteral("DEMO.INI").leftJustified(20) + company + QStringLiteral("MENU    ") + user;
}
} // namespace

// Each backend runs twice, so the company taken from the hand-off is shown to be kept even when it
// is not the first company.
void TestHandOffLogin::untrustedHandOffAsksForThePassword_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");
    for (const QString &backend : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(backend, QStringLiteral("first company")))) << backend << "01";
        QTest::newRow(qPrintable(backendRowName(backend, QStringLiteral("second company kept")))) << backend << "02";
    }
}

void TestHandOffLogin::untrustedHandOffAsksForThePassword()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QVERIFY(prepare(backend, false));
    // Counted before start so the test can show that nothing is written until the password is
    // given and the company confirmed.
    const int rowsBefore = registrationRows();
    std::unique_ptr<LoginWindow> login;
    bool mainShown = false;
    StartHooks hooks;
    hooks.loadSessionContext = [] { return true; };
    hooks.showMainWindow = [&] { mainShown = true; };
    // The hook builds the window and keeps it in login so the test can drive it afterwards; here
    // the window gets true as a second argument, unlike the plain window built in
    // loginRefusesAnUnknownServerType.
    hooks.showLoginWindow = [&] {
        login = std::make_unique<LoginWindow>(*m_session, true);
        login->show();
        login->activateWindow();
    };
    // Without the hand-off record in DEMO.INI, StartProgram still returns ContinueRun but calls
    // showLoginWindow instead of showMainWindow.
    QCOMPARE(StartProgram(*m_session, handOff(company, QStringLiteral("DEMO")), hooks), int(ContinueRun));
    QVERIFY(!mainShown);
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowActive(login.get()));

    // Configuration, user and company filled in; the password asked for, nothing written.
    QTRY_VERIFY(login->isConnected());
    QCOMPARE(child<QListWidget>(*login, "flConexao")->currentItem()->text(), QStringLiteral("DEMO.INI"));
    QCOMPARE(child<QLineEdit>(*login, "txtNome")->text(), QStringLiteral("DEMO"));
    QCOMPARE(child<QComboBox>(*login, "cboEmpresa")->currentText(), company);
    QCOMPARE(child<QLineEdit>(*login, "txtSenha")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*login, "txtSenha"));
    QCOMPARE(registrationRows(), rowsBefore);
    QCOMPARE(cutTexts(login.get()), QStringList());
    saveScreenshot(login.get(), QStringLiteral("MDIMainLog-chamada"));

    // The password and Return alone are not enough: the company stays and nothing is written yet.
    // Only Return on the company box ends the login, which opens the main window once through the
    // desktop services, sets codigoEmp and adds one registration row.
    QTest::keyClicks(child<QLineEdit>(*login, "txtSenha"), QStringLiteral("DEMO2026"));
    QTest::keyClick(child<QLineEdit>(*login, "txtSenha"), Qt::Key_Return);
    QCOMPARE(child<QComboBox>(*login, "cboEmpresa")->currentText(), company);
    QCOMPARE(registrationRows(), rowsBefore);
    QTest::keyClick(child<QComboBox>(*login, "cboEmpresa"), Qt::Key_Return);
    QVERIFY2(m_prompter->entries.isEmpty(), qPrintable(m_prompter->texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_desktop->count(QStringLiteral("openMainWindow")), 1);
    QCOMPARE(m_context->codigoEmp, company);
    // The version registration of a login.
    QCOMPARE(registrationRows(), rowsBefore + 1);
    login.reset();
}

// With the hand-off record written, the same hand-off skips the login window, shows the main
// window and leaves the program's connection open.
void TestHandOffLogin::trustedHandOffOpensTheMainWindow()
{
    QFETCH(QString, backend);
    QVERIFY(prepare(backend, true));
    bool mainShown = false;
    bool loginShown = false;
    StartHooks hooks;
    hooks.loadSessionContext = [] { return true; };
    hooks.showMainWindow = [&] { mainShown = true; };
    hooks.showLoginWindow = [&] { loginShown = true; };
    QCOMPARE(StartProgram(*m_session, handOff(QStringLiteral("01"), QStringLiteral("DEMO")), hooks), int(ContinueRun));
    QVERIFY(mainShown && !loginShown);
    QVERIFY(m_connection->isOpen());
}

void TestHandOffLogin::loginRefusesAnUnknownServerType_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::newRow("hostile text") << "XYZ'; --";
    QTest::newRow("missing") << "";
}

// A configuration written by hand: refused when chosen, before any statement reaches a server.
void TestHandOffLogin::loginRefusesAnUnknownServerType()
{
    QFETCH(QString, serverType);
    const QString database = m_home->filePath(QStringLiteral("x.db"));
    ConnectionConfig c;
    c.serverType = serverType;
    c.connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(database);
    c.decimalSeparator = QStringLiteral(".");
    QCOMPARE(WriteConnectionConfig(m_home->filePath(QStringLiteral("MAO.INI")), c), QString());
    int statements = 0;
    // Counts every statement sent over the program's connection, to show that none is sent when
    // the file is refused; the observer is cleared at the end because it captures a local.
    m_connection->setStatementObserver([&statements](const QString &) { ++statements; });
    LoginWindow login(*m_session);
    login.show();
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    // The refusal comes with no input from the test once the window is up; the short wait
    // afterwards gives a second message time to appear, which the next check rules out.
    QTRY_COMPARE(m_prompter->entries.size(), 1);
    QTest::qWait(50);
    const QString said = m_prompter->entries.first().text;
    QCOMPARE(m_prompter->entries.size(), 1);
    QVERIFY2(said.startsWith(QStringLiteral("Arquivo inválido")) && said.contains(QStringLiteral("MAO.INI"))
                 && said.contains(QStringLiteral("SQLSERVER, SYBASESRV, SYBASEANY, ORACLE, SQLBASE, POSTGRESQL, SQLITE")),
             qPrintable(said));
    QVERIFY(!login.isConnected());
    QVERIFY(!m_connection->isOpen());
    QCOMPARE(statements, 0);
    // No database file appears, so the SQLite connect string was never used to open one.
    QVERIFY(!QFileInfo::exists(database));
    m_connection->setStatementObserver({});
}

GTR_TEST_MAIN(TestHandOffLogin)
#include "tst_handofflogin.moc"
