#include "WindowControls.h"
#include "access/PasswordCipher.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "DemoData.h"
#include "ScreenChecks.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/LoginWindow.h"
#include "shell/ui/Relayout.h"
#include "startup/ConnectionConfig.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kNoPermission = QStringLiteral("Usuário não possui permissão de acesso cadastrada.");
const QString kExceeded = QStringLiteral("Usuário não autorizado, número de tentativas excedido.");
const QString kChooseConnection = QStringLiteral("É necessário selecionar uma conexão.");
const QString kWrongPassword = QStringLiteral("Senha inválida do usuário ");

QString user(const char *code) { return padCode(QString::fromLatin1(code), 15); }

// DEMO may act for 01 and 02 and renewed the password on 16/11/2026; NINGUEM has a permission
// but no user row; ZERADO never renewed the password.
bool fillUsers(TestDatabase &tdb)
{
    auto userRow = [](const char *code, const char *password, const char *renewal) {
        return QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '%3')")
            .arg(user(code), CipherPassword(QString::fromLatin1(password), QStringLiteral("1")), QString::fromLatin1(renewal));
    };
    auto permission = [](const char *company, const char *code, int level) {
        return QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('%1', '%2', %3)")
            .arg(QString::fromLatin1(company), user(code))
            .arg(level);
    };
    return tdb.exec({
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao, UsaZav, TipoEmpresa, CodigoEmpresa) "
                       "VALUES ('01', 'Alfa Indústria Ltda', '  ALFA  ', 'R$   ', 'N', 'J', '11222333000181')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta S.A.', 'BETA')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('03', 'Gama Ltda', 'GAMA')"),
        userRow("DEMO", "DEMO2026", "20261116"),
        userRow("ZERADO", "ZERA2026", "00000000"),
        permission("02", "DEMO", 7),
        permission("01", "DEMO", 5),
        permission("01", "NINGUEM", 1),
        permission("01", "ZERADO", 1),
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'N')").arg(user("DEMO")),
    });
}

enum class FileKind { Database, ConfigurationOnly, Empty };

// A screen that notes, as it closes, whether the database was still open.
class ClosingProbe : public QWidget {
public:
    ClosingProbe(Session &session, QWidget *parent, QList<bool> *seen) : QWidget(parent), m_session(session), m_seen(seen) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_seen->append(m_session.db().isOpen());
        QWidget::closeEvent(event);
    }

private:
    Session &m_session;
    QList<bool> *m_seen;
};

// Records as the recording services do; opening the main window also runs `opener` when set.
struct LoginServices : RecordingDesktopServices {
    std::function<void()> opener;
    void openMainWindow() override
    {
        RecordingDesktopServices::openMainWindow();
        if (opener)
            opener();
    }
};

// Name and password typed and confirmed with Enter, which loads the company list.
void typeCredentials(LoginWindow &window, const QString &name, const QString &password)
{
    QTest::keyClicks(loginControls(window).txtNome, name);
    QTest::keyClick(loginControls(window).txtNome, Qt::Key_Return);
    QTest::keyClicks(loginControls(window).txtSenha, password);
    QTest::keyClick(loginControls(window).txtSenha, Qt::Key_Return);
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void cleanup();
    void fileForKey_data();
    void fileForKey();
    void connectionStep_data();
    void connectionStep();
    void loginCases_data();
    void loginCases();
    void companyKeysWalkTheList();
    void refusedPasswordIsHeldBackAndRecorded();
    void pauseKeepsEventsRunning();
    void alterarSenhaNeedsConnection();
    void passwordWindowThroughTheServices_data();
    void passwordWindowThroughTheServices();
    void configurarOpensTheEditor();
    void backReturnsToLoginAndLogsInAgain();
    void screensCloseBeforeTheDatabase();
    void realDisplayLogin();

private:
    void writeFile(const QString &name, FileKind kind);
    bool showAndConnect(LoginWindow &window);

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestDatabase> m_db;
    LoginServices &services() { return **m_services; }
    QList<int> endedCodes()
    {
        QList<int> codes;
        for (const QStringList &call : services().callsOf(QStringLiteral("endProgram")))
            codes << call.first().toInt();
        return codes;
    }
    int mainOpened() { return services().count(QStringLiteral("openMainWindow")); }

    std::unique_ptr<ScopedDesktopServices<LoginServices>> m_services;
    // The run's session: the process's connection (the login opens it), its own context, the
    // prompter and services the test installs.
    std::unique_ptr<SessionContext> m_context;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScopedSession> m_current;
    int m_statements = 0;
};

void TestLogin::init()
{
    m_services = std::make_unique<ScopedDesktopServices<LoginServices>>();
    m_context = std::make_unique<SessionContext>();
    m_session = std::make_unique<Session>(&DbSession::instance(), m_context.get());
    m_current = std::make_unique<ScopedSession>(*m_session);
    m_statements = 0;
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillUsers(*m_db));
    // The login opens the database itself, from the configuration file.
    m_db->session().close();
    m_context->connectString.clear();
    m_session->db().setStatementObserver([this](const QString &) { ++m_statements; });
}

void TestLogin::cleanup()
{
    m_session->db().setStatementObserver({});
    m_current.reset();
    m_session.reset();
    m_context.reset();
    m_services.reset();
    DbSession::instance().close();
    m_db.reset();
    qunsetenv("GTR_HOME");
    m_home.reset();
}

void TestLogin::writeFile(const QString &name, FileKind kind)
{
    const QString path = m_home->filePath(name);
    if (kind == FileKind::Empty) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        return;
    }
    ConnectionConfig c;
    c.serverType = QStringLiteral("SQLITE");
    c.connectString = kind == FileKind::Database ? m_db->connectString() : QStringLiteral("KORA");
    c.decimalSeparator = QStringLiteral(".");
    QCOMPARE(WriteConnectionConfig(path, c), QString());
}

bool TestLogin::showAndConnect(LoginWindow &window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    return QTest::qWaitFor([&] { return window.isConnected(); });
}

void TestLogin::fileForKey_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    const QStringList names{"ALFA.INI", "beta.ini", "DELTA.INI", "MU.INI"};
    QTest::newRow("capital matches lower-case name") << names << int('B') << 1;
    QTest::newRow("small letter matches capital name") << names << int('a') << 0;
    QTest::newRow("no name with c: the next letter") << names << int('c') << 2;
    QTest::newRow("nothing up to z: the last") << names << int('x') << 3;
    QTest::newRow("nothing up to Z: the last") << names << int('N') << 3;
    QTest::newRow("signs before the small letters") << names << int('[') << 0;
    QTest::newRow("empty list") << QStringList{} << int('A') << -1;
}

void TestLogin::fileForKey()
{
    QFETCH(QStringList, names);
    QFETCH(int, code);
    QTEST(ConnectionFileForKey(names, code), "expected");
}

void TestLogin::connectionStep_data()
{
    QTest::addColumn<QStringList>("files"); // name=kind, kind one of db, kora, empty
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("configurable");
    QTest::addColumn<bool>("ended");

    QTest::newRow("no file: the program ends") << QStringList{} << ""
                                               << QStringList{"Não existem opções de Conexão. Contacte o Suporte do Aplicativo"} << false
                                               << false << true;
    QTest::newRow("one file: connects without a key") << QStringList{"TESTE.INI=db"} << "" << QStringList{} << true << false << false;
    QTest::newRow("Enter without a choice") << QStringList{"A.INI=empty", "TESTE.INI=db"} << "\r" << QStringList{kChooseConnection} << false
                                            << false << false;
    QTest::newRow("a letter chooses, Enter connects")
        << QStringList{"A.INI=empty", "TESTE.INI=db"} << "t\r" << QStringList{} << true << false << false;
    QTest::newRow("lower-case file names are listed too")
        << QStringList{"a.ini=empty", "teste.ini=db"} << "T\r" << QStringList{} << true << false << false;
    QTest::newRow("empty file: invalid, back to the list")
        << QStringList{"A.INI=empty", "TESTE.INI=db"} << "a\r" << QStringList{"Arquivo inválido", "Arquivo inválido"} << false << false
        << false;
    QTest::newRow("configuration-only file: no database, Configurar enabled")
        << QStringList{"KORA.INI=kora", "TESTE.INI=db"} << "k\r" << QStringList{} << false << true << false;
}

void TestLogin::connectionStep()
{
    QFETCH(QStringList, files);
    QFETCH(QString, keys);
    QFETCH(QStringList, messages);
    QFETCH(bool, connected);
    QFETCH(bool, configurable);
    QFETCH(bool, ended);
    for (const QString &f : files) {
        const QString kind = f.section(QLatin1Char('='), 1);
        writeFile(f.section(QLatin1Char('='), 0, 0),
                  kind == QLatin1String("db")         ? FileKind::Database
                      : kind == QLatin1String("kora") ? FileKind::ConfigurationOnly
                                                      : FileKind::Empty);
    }
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The list's entry step is queued behind its focus event.
    QCoreApplication::processEvents();
    if (!keys.isEmpty())
        QTest::keyClicks(loginControls(window).flConexao, keys);
    QCoreApplication::processEvents();

    QCOMPARE(recorder->texts(), messages);
    QCOMPARE(window.isConnected(), connected);
    QCOMPARE(m_session->db().isOpen(), connected);
    QCOMPARE(loginControls(window).mnuConfig->isEnabled(), configurable);
    QCOMPARE(endedCodes(), ended ? QList<int>{1} : QList<int>{});
    QCOMPARE(loginControls(window).txtNome->isEnabled(), connected);
    QCOMPARE(loginControls(window).cboEmpresa->isEnabled(), connected);
    // Once a file was taken (database or configuration only) the list is closed.
    QCOMPARE(loginControls(window).flConexao->isEnabled(), !connected && !configurable);
    QCOMPARE(window.isVisible(), !ended);
    if (connected) {
        QCOMPARE(window.focusWidget(), loginControls(window).txtNome);
        QCOMPARE(m_context->configFileName.toUpper(), QStringLiteral("TESTE.INI"));
        QCOMPARE(window.statusLine()->text().isEmpty(), false);
    }
}

void TestLogin::loginCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("company"); // "-": nothing after the password
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("priorFailures");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QStringList>("fieldsAfter"); // name, password, company

    const QDate day(2026, 12, 1);
    const QString demo = user("DEMO");
    const QStringList cleared{"", "", ""};
    QTest::newRow("blank name") << ""
                                << "DEMO2026"
                                << "01" << day << 0 << QStringList{kNoPermission, "Nome não pode estar em branco"} << false << 1 << cleared;
    QTest::newRow("blank company") << "DEMO"
                                   << "DEMO2026"
                                   << "" << day << 0 << QStringList{"Código da empresa inválido, deve ser > 0 e < 100"} << false << 1
                                   << cleared;
    QTest::newRow("unknown user") << "NINGUEM"
                                  << "DEMO2026"
                                  << "01" << day << 0 << QStringList{"Usuário não cadastrado"} << false << 1 << cleared;
    // The capitals of the code name a user: the refusal says that codes are in capitals.
    QTest::newRow("name is not upper-cased") << "demo"
                                             << "DEMO2026"
                                             << "01" << day << 0
                                             << QStringList{kNoPermission + "\nAs matrículas são em maiúsculas, tente DEMO.",
                                                            "Usuário não cadastrado"}
                                             << false << 1 << cleared;
    // NINGUEM has a permission but no user row: nothing to suggest.
    QTest::newRow("lower-case code of no user")
        << "ninguem"
        << "DEMO2026"
        << "01" << day << 0 << QStringList{kNoPermission, "Usuário não cadastrado"} << false << 1 << cleared;
    QTest::newRow("mixed case") << "Demo"
                                << "DEMO2026"
                                << "-" << day << 0 << QStringList{kNoPermission + "\nAs matrículas são em maiúsculas, tente DEMO."} << false
                                << 0 << QStringList{"Demo", "", ""};
    QTest::newRow("wrong password") << "DEMO"
                                    << "ERRADA12"
                                    << "01" << day << 0 << QStringList{"Senha inválida do usuário "} << false << 1 << cleared;
    QTest::newRow("lower-case password accepted") << "DEMO"
                                                  << "demo2026"
                                                  << "01" << day << 0 << QStringList{} << true << 0 << QStringList{demo, "DEMO2026", "01"};
    QTest::newRow("hyphen rejected before any query")
        << "DEMO"
        << "DEMO-026"
        << "-" << day << 0 << QStringList{"Verifique a senha digitada."} << false << 0 << QStringList{demo, "DEMO-026", ""};
    QTest::newRow("blank password rejected before any query")
        << "DEMO"
        << ""
        << "-" << day << 0 << QStringList{"Senha não cadastrada. Favor cadastrar a sua senha."} << false << 0
        << QStringList{demo, "        ", ""};
    // The name keeps its text; entering it again drops the trailing blanks.
    QTest::newRow("expired by one day") << "DEMO"
                                        << "DEMO2026"
                                        << "01" << QDate(2027, 2, 17) << 0 << QStringList{"Senha expirou e deverá ser alterada "} << false
                                        << 1 << QStringList{"DEMO", "", ""};
    QTest::newRow("accepted on the exact day") << "DEMO"
                                               << "DEMO2026"
                                               << "01" << QDate(2027, 2, 16) << 0 << QStringList{} << true << 0
                                               << QStringList{demo, "DEMO2026", "01"};
    QTest::newRow("renewal never set") << "ZERADO"
                                       << "ZERA2026"
                                       << "01" << day << 0 << QStringList{"Senha expirou e deverá ser alterada "} << false << 1
                                       << QStringList{"ZERADO", "", ""};
    QTest::newRow("one-digit company padded") << "DEMO"
                                              << "DEMO2026"
                                              << "1" << day << 0 << QStringList{} << true << 0 << QStringList{demo, "DEMO2026", "01"};
    QTest::newRow("no permission for the company") << "DEMO"
                                                   << "DEMO2026"
                                                   << "03" << day << 0 << QStringList{"Empresa não cadastrada"} << false << 1 << cleared;
    QTest::newRow("third failure ends the run")
        << "DEMO"
        << "ERRADA12"
        << "01" << day << 2 << QStringList{"Senha inválida do usuário ", kExceeded} << false << 3 << cleared;
    QTest::newRow("success after two failures keeps the counter")
        << "DEMO"
        << "DEMO2026"
        << "02" << day << 2 << QStringList{} << true << 2 << QStringList{demo, "DEMO2026", "02"};
}

void TestLogin::loginCases()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, company);
    QFETCH(QDate, today);
    QFETCH(int, priorFailures);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    QFETCH(int, failures);
    QFETCH(QStringList, fieldsAfter);

    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    QStringList pauses; // the messages already given when each pause began
    QStringList logLines;
    window.setRefusalPause([&](std::chrono::milliseconds) { pauses << recorder->texts().join(QLatin1Char('|')); });
    window.setRefusalRecord([&](const QString &line) { logLines << line; });
    services().clock = QDateTime(today, QTime(9, 30));
    QVERIFY(showAndConnect(window));
    QComboBox *companyText = loginControls(window).cboEmpresa;

    for (int i = 0; i < priorFailures; ++i) {
        loginControls(window).txtNome->setText(QStringLiteral("DEMO"));
        loginControls(window).txtSenha->setText(QStringLiteral("ERRADA12"));
        loginControls(window).cboEmpresa->setEditText(QStringLiteral("01"));
        QTest::keyClick(companyText, Qt::Key_Return);
    }
    QCOMPARE(window.failedAttempts(), priorFailures);
    recorder->entries.clear();
    pauses.clear();
    logLines.clear();

    loginControls(window).txtNome->setFocus();
    QTest::keyClicks(loginControls(window).txtNome, name);
    QTest::keyClick(loginControls(window).txtNome, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), loginControls(window).txtSenha);
    QTest::keyClicks(loginControls(window).txtSenha, password);
    m_statements = 0;
    QTest::keyClick(loginControls(window).txtSenha, Qt::Key_Return);
    const bool formatRefused = recorder->texts().contains(QStringLiteral("Verifique a senha digitada."))
        || recorder->texts().contains(QStringLiteral("Senha não cadastrada. Favor cadastrar a sua senha."));
    // A refused format sends nothing; otherwise the company list goes out, and the name of its
    // first company when there is one.
    const bool noPermission = !recorder->texts().filter(kNoPermission).isEmpty();
    // A code with small letters is also looked up in capitals, for the hint.
    const int companyStatements = noPermission ? (name == name.toUpper() ? 1 : 2) : 2;
    QCOMPARE(m_statements, formatRefused ? 0 : companyStatements);
    if (company != QLatin1String("-")) {
        loginControls(window).cboEmpresa->setEditText(company);
        QTest::keyClick(companyText, Qt::Key_Return);
    }

    QCOMPARE(recorder->texts(), messages);
    for (const auto &e : recorder->entries) {
        if (e.text == kExceeded) {
            QCOMPARE(e.icon, Prompter::Icon::Critical);
            QCOMPARE(e.title, QStringLiteral("Sinto muito!!!"));
        } else {
            QCOMPARE(e.icon, Prompter::Icon::Warning);
        }
    }
    QCOMPARE(window.failedAttempts(), failures);
    // Each refused password waited before its answer and left a line for the administrator.
    const int refusedPasswords = int(messages.count(kWrongPassword));
    QCOMPARE(pauses.size(), refusedPasswords);
    QCOMPARE(logLines.size(), refusedPasswords);
    for (const QString &before : std::as_const(pauses))
        QVERIFY2(!before.contains(kWrongPassword), qPrintable(before));
    QCOMPARE(mainOpened(), accepted ? 1 : 0);
    QCOMPARE(window.isVisible(), !accepted && failures < LoginValidation::maxAttempts);
    QCOMPARE(endedCodes(), failures >= LoginValidation::maxAttempts ? QList<int>{1} : QList<int>{});
    if (failures >= LoginValidation::maxAttempts)
        QVERIFY(!m_session->db().isOpen());
    QCOMPARE((QStringList{loginControls(window).txtNome->text(), loginControls(window).txtSenha->text(),
                          loginControls(window).cboEmpresa->currentText()}),
             fieldsAfter);

    const SessionContext &s = *m_context;
    if (accepted) {
        QCOMPARE(s.matricula, user("DEMO"));
        QCOMPARE(s.codigoEmp, fieldsAfter.at(2));
        QCOMPARE(s.chamada, QStringLiteral("ChamadaModulo"));
        QCOMPARE(s.ambTelas, QStringLiteral("N"));
        QCOMPARE(s.resAjustada, QStringLiteral("S"));
        QVERIFY(!s.restrictedByFunction);
        if (s.codigoEmp == QLatin1String("01")) {
            QCOMPARE(s.empresaNome, QStringLiteral("Alfa Indústria Ltda"));
            QCOMPARE(s.empresaNomeAbrev, QStringLiteral("ALFA"));
            QCOMPARE(s.moedaPadrao, QStringLiteral("R$   "));
            QCOMPARE(s.codigoEmpresa, QStringLiteral("11222333000181"));
            QCOMPARE(s.nivel, QStringLiteral("5"));
            QCOMPARE(loginControls(window).lblNomeEmpresa->text(), QStringLiteral("Alfa Indústria Ltda"));
        } else {
            QCOMPARE(s.nivel, QStringLiteral("7"));
        }
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT Numero FROM DocNumero WHERE CodigoEmp = '%1' AND Codigo = 'KORAGTR   '").arg(s.codigoEmp)),
            padCode(versionText(), 10));
    } else {
        QVERIFY(s.codigoEmp.isEmpty());
        QVERIFY(s.empresaNome.isEmpty());
    }
}

void TestLogin::companyKeysWalkTheList()
{
    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    services().clock = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QVERIFY(showAndConnect(window));
    typeCredentials(window, QStringLiteral("DEMO"), QStringLiteral("DEMO2026"));
    QCOMPARE(window.focusWidget(), loginControls(window).cboEmpresa);
    QCOMPARE(loginControls(window).cboEmpresa->count(), 2);
    QCOMPARE(loginControls(window).cboEmpresa->currentText(), QStringLiteral("01"));
    QCOMPARE(loginControls(window).lblNomeEmpresa->text(), QStringLiteral("Alfa Indústria Ltda"));
    QCOMPARE(gtr::test::cutTexts(&window), QStringList());
    gtr::test::saveScreenshot(&window, QStringLiteral("login"));
    // Typed characters are not taken: each one moves to the next company, the last one stays.
    QTest::keyClicks(loginControls(window).cboEmpresa, QStringLiteral("9"));
    QCOMPARE(loginControls(window).cboEmpresa->currentText(), QStringLiteral("02"));
    QCOMPARE(loginControls(window).lblNomeEmpresa->text(), QStringLiteral("Beta S.A."));
    QTest::keyClicks(loginControls(window).cboEmpresa, QStringLiteral("x"));
    QCOMPARE(loginControls(window).cboEmpresa->currentText(), QStringLiteral("02"));
    // A double-click confirms the company as Enter does.
    QTest::mouseDClick(loginControls(window).cboEmpresa->lineEdit(), Qt::LeftButton);
    QCOMPARE(mainOpened(), 1);
    QCOMPARE(m_context->codigoEmp, QStringLiteral("02"));
    QVERIFY(recorder->entries.isEmpty());
    QCOMPARE(window.windowTitle(),
             productName() + QStringLiteral(" %1.%2 Rev. %3").arg(GTR_VERSION_MAJOR).arg(GTR_VERSION_MINOR).arg(GTR_VERSION_REVISION));
}

// A refused password answers only after a pause in which the window takes no input, and leaves
// a line for the administrator naming user, company and connection, never the password.
void TestLogin::refusedPasswordIsHeldBackAndRecorded()
{
    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    struct Pause {
        std::chrono::milliseconds delay;
        bool windowEnabled;
        int messagesBefore;
    };
    QList<Pause> pauses;
    QStringList logLines;
    window.setRefusalPause([&](std::chrono::milliseconds delay) {
        pauses.append({delay, window.isEnabled(), int(recorder->entries.size())});
    });
    window.setRefusalRecord([&](const QString &line) { logLines << line; });
    services().clock = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QVERIFY(showAndConnect(window));
    typeCredentials(window, QStringLiteral("DEMO"), QStringLiteral("SEGREDO9"));
    loginControls(window).cboEmpresa->setEditText(QStringLiteral("02"));
    QTest::keyClick(loginControls(window).cboEmpresa, Qt::Key_Return);

    QCOMPARE(recorder->texts(), QStringList{kWrongPassword});
    QCOMPARE(pauses.size(), 1);
    QVERIFY(pauses[0].delay >= std::chrono::milliseconds(1000) && pauses[0].delay <= std::chrono::milliseconds(2000));
    QVERIFY(!pauses[0].windowEnabled);
    QCOMPARE(pauses[0].messagesBefore, 0);
    QVERIFY(window.isEnabled());
    QCOMPARE(logLines.size(), 1);
    QVERIFY2(logLines[0].startsWith(QStringLiteral("senha recusada: usuário \"DEMO\", empresa \"02\", estação ")), qPrintable(logLines[0]));
    QVERIFY2(logLines[0].endsWith(QStringLiteral(", configuração TESTE.INI")), qPrintable(logLines[0]));
    QVERIFY(!logLines[0].contains(QStringLiteral("SEGREDO9")));

    // The right password is answered at once.
    typeCredentials(window, QStringLiteral("DEMO"), QStringLiteral("DEMO2026"));
    QTest::keyClick(loginControls(window).cboEmpresa, Qt::Key_Return);
    QCOMPARE(mainOpened(), 1);
    QCOMPARE(pauses.size(), 1);
    QCOMPARE(logLines.size(), 1);
}

// The default pause lets the window paint and timers fire while it waits.
void TestLogin::pauseKeepsEventsRunning()
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    PauseWithEvents(std::chrono::milliseconds(60));
    QVERIFY(fired);
    QVERIFY(clock.elapsed() >= 50);
    // What reaches the log cannot forge a second line.
    QCOMPARE(refusedPasswordLogLine(QStringLiteral("A\nB"), QStringLiteral("01"), QString(), QString()),
             QStringLiteral("senha recusada: usuário \"A?B\", empresa \"01\", estação -, configuração -"));
}

void TestLogin::alterarSenhaNeedsConnection()
{
    writeFile(QStringLiteral("A.INI"), FileKind::Empty);
    writeFile(QStringLiteral("B.INI"), FileKind::Empty);
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The button is enabled only with the fields; called while not connected it refuses.
    QVERIFY(!loginControls(window).cmdAlterarSenha->isEnabled());
    loginControls(window).cmdAlterarSenha->setEnabled(true);
    loginControls(window).cmdAlterarSenha->click();
    QCOMPARE(recorder->texts(), QStringList{kChooseConnection});
}

void TestLogin::passwordWindowThroughTheServices_data()
{
    QTest::addColumn<bool>("windowOpens");
    QTest::newRow("no password window: the login works again at once") << false;
    QTest::newRow("the window opens: the login waits for it") << true;
}

void TestLogin::passwordWindowThroughTheServices()
{
    QFETCH(bool, windowOpens);
    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    services().passwordWindowAnswers = {windowOpens};
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    QVERIFY(showAndConnect(window));
    loginControls(window).txtSenha->setText(QStringLiteral("demo2026"));
    loginControls(window).cmdAlterarSenha->click();
    // The typed password, as the login normalises it, is the window's current one.
    QCOMPARE(services().callsOf(QStringLiteral("changePassword")), QList<QStringList>{{"DEMO2026"}});
    QCOMPARE(window.isEnabled(), !windowOpens);
    QCOMPARE(loginControls(window).cmdAlterarSenha->isEnabled(), !windowOpens);
    QVERIFY(loginControls(window).mnuSai->isEnabled());
    if (windowOpens) {
        window.passwordChangeClosed(QStringLiteral("NOVA2027"));
        QVERIFY(window.isEnabled());
        QCOMPARE(loginControls(window).txtSenha->text(), QStringLiteral("NOVA2027"));
    }
    QVERIFY(recorder->entries.isEmpty());
}

void TestLogin::configurarOpensTheEditor()
{
    writeFile(QStringLiteral("KORA.INI"), FileKind::ConfigurationOnly);
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(loginControls(window).mnuConfig->isEnabled());
    loginControls(window).mnuConfig->trigger();
    QCOMPARE(services().count(QStringLiteral("editConfiguration")), 1);
    QVERIFY(recorder->entries.isEmpty());
}

void TestLogin::backReturnsToLoginAndLogsInAgain()
{
    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    ScopedRecordingPrompter recorder;
    std::unique_ptr<MainWindow> main;
    auto notifications = [this] { return services().count(QStringLiteral("showNotifications")); };
    services().opener = [&] {
        if (!main)
            main = std::make_unique<MainWindow>(*m_session);
        main->show();
        main->activateWindow();
    };
    LoginWindow window(*m_session);
    window.setRefusalPause([](std::chrono::milliseconds) {});
    window.setRefusalRecord([](const QString &) {});
    services().clock = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QVERIFY(showAndConnect(window));
    auto login = [&](const QString &company, const QString &password) {
        loginControls(window).txtNome->setFocus();
        loginControls(window).txtNome->setText(QStringLiteral("DEMO"));
        QTest::keyClick(loginControls(window).txtNome, Qt::Key_Return);
        loginControls(window).txtSenha->setText(password);
        QTest::keyClick(loginControls(window).txtSenha, Qt::Key_Return);
        loginControls(window).cboEmpresa->setEditText(company);
        QTest::keyClick(loginControls(window).cboEmpresa, Qt::Key_Return);
    };
    login(QStringLiteral("01"), QStringLiteral("ERRADA12"));
    login(QStringLiteral("01"), QStringLiteral("DEMO2026"));
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QVERIFY(!window.isVisible());
    QCOMPARE(notifications(), 1);
    QAction *voltar = main->menuEntry(QStringLiteral("mnuVolta"));
    QVERIFY(voltar->isEnabled());
    QVERIFY(main->windowTitle().endsWith(QStringLiteral(" - Alfa Indústria Ltda")));

    voltar->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Still connected, with the fields and the counter as they were.
    QCOMPARE(loginControls(window).txtNome->text(), user("DEMO"));
    QCOMPARE(loginControls(window).cboEmpresa->currentText(), QStringLiteral("01"));
    QCOMPARE(window.failedAttempts(), 1);
    QVERIFY(m_session->db().isOpen());

    login(QStringLiteral("02"), QStringLiteral("DEMO2026"));
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QCOMPARE(mainOpened(), 2);
    QCOMPARE(m_context->codigoEmp, QStringLiteral("02"));
    QTRY_VERIFY(main->windowTitle().endsWith(QStringLiteral(" - Beta S.A.")));
    // "&Voltar" re-armed the notifications of the first activation.
    QCOMPARE(notifications(), 2);
    QCOMPARE(recorder->texts(), QStringList{"Senha inválida do usuário "});

    // Ending the run from the login window after "&Voltar" unloads the main window too: the
    // workstation's connection row of this module goes with it.
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM InfoConex WHERE Aplicacao = 'KORAGTR        '");
    auto count = [&] {
        RecordSet rs = m_session->db().query(rows);
        return rs.eof() ? QString() : rs.textAt(0);
    };
    QCOMPARE(count(), QStringLiteral("1"));
    main->menuEntry(QStringLiteral("mnuVolta"))->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.close();
    QCOMPARE(endedCodes(), QList<int>{0});
    m_session->db().open(m_db->connectString());
    QCOMPARE(count(), QStringLiteral("0"));
    main.reset();
}

// Ending the run from the login window after "&Voltar" closes the screens still open in the
// main window before the database: what they keep on the server (the results' temporary view)
// goes as they close.
void TestLogin::screensCloseBeforeTheDatabase()
{
    writeFile(QStringLiteral("TESTE.INI"), FileKind::Database);
    ScopedRecordingPrompter recorder;
    std::unique_ptr<MainWindow> main;
    services().opener = [&] {
        if (!main)
            main = std::make_unique<MainWindow>(*m_session);
        main->show();
        main->activateWindow();
    };
    QList<bool> openAtClose;
    MainWindow::registerScreen(QStringLiteral("mnuTabAmb"), [&openAtClose](Session &session, QWidget *parent) -> QWidget * {
        return new ClosingProbe(session, parent, &openAtClose);
    });
    LoginWindow window(*m_session);
    services().clock = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QVERIFY(showAndConnect(window));
    typeCredentials(window, QStringLiteral("DEMO"), QStringLiteral("DEMO2026"));
    QTest::keyClick(loginControls(window).cboEmpresa, Qt::Key_Return);
    QVERIFY(main);
    QVERIFY(main->openScreen(QStringLiteral("mnuTabAmb")));
    main->menuEntry(QStringLiteral("mnuVolta"))->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.close();
    QCOMPARE(endedCodes(), QList<int>{0});
    QCOMPARE(openAtClose, QList<bool>{true});
    QVERIFY(!m_session->db().isOpen());
    main.reset();
    MainWindow::registerScreen(QStringLiteral("mnuTabAmb"), MainWindow::ScreenFactory());
    QCOMPARE(recorder->texts(), QStringList());
}

// Under a real display (xvfb-run, QT_QPA_PLATFORM=xcb) the windows are drawn for real: the demo
// user logs in and reaches the main window, whose picture goes into the build folder.
void TestLogin::realDisplayLogin()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    // The demo data set, with passwords renewed today.
    TestDatabase demo;
    QVERIFY2(demo.ok(), qPrintable(demo.error()));
    QVERIFY(!generateDemoData(demo.session(), Dialect::forServerType(demo.serverType()), 1, {}, QDate::currentDate()));
    demo.session().close();
    ConnectionConfig c;
    c.serverType = demo.serverType();
    c.connectString = demo.connectString();
    c.decimalSeparator = QStringLiteral(".");
    QCOMPARE(WriteConnectionConfig(m_home->filePath(QStringLiteral("DEMO.INI")), c), QString());
    std::unique_ptr<MainWindow> main;
    services().opener = [&] {
        main = std::make_unique<MainWindow>(*m_session);
        // No window manager: the geometry is set explicitly.
        main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main->show();
        main->activateWindow();
    };
    ScopedRecordingPrompter recorder;
    LoginWindow window(*m_session);
    QVERIFY(showAndConnect(window));
    typeCredentials(window, QStringLiteral("DEMO"), QStringLiteral("DEMO2026"));
    QTest::keyClick(loginControls(window).cboEmpresa, Qt::Key_Return);
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QVERIFY(!window.isVisible());
    QVERIFY(recorder->entries.isEmpty());
    QCOMPARE(main->windowTitle(), MainWindow::activeCaption(m_session->context()));
    // The first menu open, to show the tree.
    QMenu *tabelas = main->findChild<QMenu *>(QStringLiteral("mnuTabGtr"));
    QVERIFY(tabelas);
    tabelas->popup(main->mapToGlobal(main->menuBar()->actionGeometry(tabelas->menuAction()).bottomLeft()));
    QVERIFY(QTest::qWaitForWindowExposed(tabelas));
    gtr::test::saveScreenScreenshot(QStringLiteral("main-window"));
    main.reset();
}

GTR_TEST_MAIN(TestLogin)
#include "tst_login.moc"
