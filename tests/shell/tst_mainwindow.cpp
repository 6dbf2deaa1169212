/*
 * Tests the main window: its menu tree, its caption before and after activation, the user's
 * InfoConex row written on activation and removed on Sair or EndRun, the Voltar entry, one MDI
 * sub-window per screen entry, F1 help topics, starting the calculator from settings or from PATH,
 * activation errors, and the installation of the desktop's prompter and services. init gives each
 * test a fresh TestSession with a test database and a temporary GTR_HOME, and sets the user's
 * matricula, company code and name in its context. That session's prompter and desktop services
 * record calls, and the tests read those records back. Screens are FakeScreen factories set with
 * the static MainWindow::registerScreen, and each test clears its registrations again with an
 * empty factory.
 */
#include "startup/AccessRegistration.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "shell/HelpService.h"
#include "shell/ui/LoginWindow.h"
#include "common/Prompter.h"
#include "shell/ui/WidgetPrompter.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/Screen.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "ScreenChecks.h"
#include "TestMain.h"
#include "shell/ui/WidgetDesktopServices.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
// Kept with its trailing blanks, like the other fixed-width codes in these tests such as 'KORAGTR
// '.
const QString kUser = QStringLiteral("ANA            ");

class FakeScreen : public Screen {
public:
    // A fixed size so that the work area has a sub-window of known extent to place.
    FakeScreen(Session &session, const QString &name) : Screen(session, name) { resize(300, 150); }
};

// The entry's factory for a fake screen of that name.
MainWindow::ScreenFactory fake(const QString &name)
{
    // The parent argument is ignored; the screen is built with the session and the given name.
    return [name](Session &session, QWidget *) -> QWidget * { return new FakeScreen(session, name); };
}

// Entries of the menu bar answer empty. A submenu is also associated with its own menuAction, so
// that pairing is skipped. "?" means the action belongs to no menu or menu bar.
QString parentName(QAction *action)
{
    for (QObject *o : action->associatedObjects()) {
        if (qobject_cast<QMenuBar *>(o))
            return QString();
        if (auto *menu = qobject_cast<QMenu *>(o); menu && menu->menuAction() != action)
            return menu->objectName();
    }
    return QStringLiteral("?");
}

// "parent|name|caption|function|help" of every entry, in menu order.
QStringList describeMenu(QWidget *owner, const QList<QAction *> &actions, const QString &parent)
{
    QStringList out;
    for (QAction *a : actions) {
        // Window-list entries are skipped, so the list holds only the fixed entries.
        if (a->property("gtrWindowList").toBool())
            continue;
        // Separators print "-" as their caption. A submenu's entries follow right after it, with
        // the entry's objectName as their parent.
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(parent, a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(), a->property("functionCode").toString(),
                        a->property("helpContextId").toString());
        if (QMenu *sub = a->menu())
            out << describeMenu(owner, sub->actions(), a->objectName());
    }
    return out;
}

// The desktop's own services with the end of the program recorded instead of done.
struct EndRecordingServices : WidgetDesktopServices {
    QList<int> ended;
    // Records the exit code instead of ending the process, so the test can go on after Sair or
    // EndRun.
    void endProgram(int exitCode) override { ended << exitCode; }
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One reference layout size for every test in the class.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void cleanup();
    void menuTree();
    void captions_data();
    void captions();
    void activationRegistersOneRowAndSairRemovesIt();
    void voltarAndNotifications_data();
    void voltarAndNotifications();
    void oneInstancePerScreen_data();
    void oneInstancePerScreen();
    void f1OpensTheEntrysTopic();
    void calculator_data();
    void calculator();
    void calculatorOnThePath_data();
    void calculatorOnThePath();
    void activationErrorKeepsTheWindow();
    void f1OnTheWindowOpensTheGeneralPage();
    void endRunClosesTheWindow();
    void noCutText();
    // Installs the desktop's prompter, services and Qt's Portuguese texts: keep it last.
    void desktopSetUp();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestSession> m_session;
    TestDatabase *m_db = nullptr;
};

void TestMainWindow::init()
{
    // A fresh empty home for each test, so the settings file written by calculator reaches no
    // other test.
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    m_session = std::make_unique<TestSession>();
    QVERIFY2(m_session->ok(), qPrintable(m_session->error()));
    m_db = &m_session->database();
    m_session->context().matricula = kUser;
    m_session->context().codigoEmp = QStringLiteral("01");
    // The company name is the tail of the active caption that captions expects.
    m_session->context().empresaNome = QStringLiteral("Alfa Indústria Ltda");
}

void TestMainWindow::cleanup()
{
    m_db = nullptr;
    m_session.reset();
    qunsetenv("GTR_HOME");
    m_home.reset();
}

void TestMainWindow::menuTree()
{
    MainWindow window(*m_session);
    // Fields are parent|name|caption|function|help. Top-level menus carry F1–F3, entries F11… with
    // help ids 1011…; for example mnuTabGtrPerCat is F18 with help id 1018.
    const QStringList expected{
        "|mnuTabGtr|10.1- &Tabelas|F1|",
        "mnuTabGtr|mnuTabGtrRatD|10.1.1- Rateio de Despesas|F11|1011",
        "mnuTabGtr|mnuTabGtrCopD|10.1.2- Copia de Rateio de Despesas|F12|1012",
        "mnuTabGtr|mnuTabGtrRatR|10.1.3- Rateio de Receitas|F13|1013",
        "mnuTabGtr|mnuTabGtrCopR|10.1.4- Copia de Rateio de Receitas|F14|1014",
        "mnuTabGtr|mnuTabGtrCar|10.1.5- Carga de Rateio por Aplicação|F15|1015",
        "mnuTabGtr|mnuTabGtrExc|10.1.6- Exclusão de Rateio por Aplicação|F16|1016",
        "mnuTabGtr|mnuConGtrRat|10.1.7- Consulta informações de Rateio|F17|1017",
        "mnuTabGtr|mnuTabGtrPerCat|10.1.8- Categorias a desconsiderar|F18|1018",
        "|mnu101|-||",
        "|mnuMovGtr|10.2- &Movimento|F2|",
        "mnuMovGtr|mnuMovGtrRatD|10.2.1- Calcula Rateio de Despesas|F21|1021",
        "mnuMovGtr|mnuMovGtrRatR|10.2.2- Calcula Rateio de Receitas|F22|1022",
        "|mnu102|-||",
        "|mnuConGtr|10.3- &Consulta|F3|",
        "mnuConGtr|mnuConGtrAno|10.3.1- Receitas e Despesas por Aplicação|F31|1031",
        "mnuConGtr|mnuConGtrCob|10.3.2- Cobertura de Rateio|F32|1032",
        "|mnu103|-||",
        "|mnuCalculadora|C&alculadora||",
        "|mnuEml|&EMail||",
        "mnuEml|mnuMovEmlEn|Novo||",
        "mnuEml|mnuConEMLGer|Consulta||",
        "|mnuJan|&Janela||",
        "mnuJan|mnuJanCas|&Cascata||",
        "mnuJan|mnuTabAmb|Parâmetros de Telas||",
        "|mnuAjuda|&?||",
        "mnuAjuda|mnuAjudaAjuda|Ajuda||",
        "mnuAjuda|mnuAjudaSobre|Sobre||",
        "mnuAjuda|mnuGridConFun|Consulta Funções||",
        "mnuAjuda|mnuGridCNoti|Notificações||",
        "|mnuVolta|&Voltar||",
        "|mnuSai|&Sair||",
    };
    QCOMPARE(describeMenu(&window, window.menuBar()->actions(), QString()), expected);
    // No entry is marked before its screen opens.
    for (QAction *a : window.findChildren<QAction *>())
        QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
    QCOMPARE(parentName(window.menuEntry(QStringLiteral("mnuTabGtrRatD"))), QStringLiteral("mnuTabGtr"));
}

void TestMainWindow::captions_data()
{
    QTest::addColumn<QString>("chamada");
    QTest::addColumn<bool>("activatedAtLoad");
    // A non-blank chamada marker makes activation run at construction; a blank one waits until the
    // window is activated.
    QTest::newRow("called by the suite: activation runs at load") << "MENU    " << true;
    QTest::newRow("blank marker: load caption until activated") << "        " << false;
}

void TestMainWindow::captions()
{
    QFETCH(QString, chamada);
    QFETCH(bool, activatedAtLoad);
    m_session->context().chamada = chamada;
    MainWindow window(*m_session);
    // The active caption, e.g. for version 1.2 Rev.3 "<product> - Versão 1.2 Rev.3 - Alfa
    // Indústria Ltda".
    const QString active = productName() + QStringLiteral(" - Versão ") + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.") + QString::number(GTR_VERSION_REVISION)
        + QStringLiteral(" - Alfa Indústria Ltda");
    // The load caption has no "Versão" and no company, e.g. "<product> 1.2 Rev.3".
    const QString load = productName() + QLatin1Char(' ') + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.") + QString::number(GTR_VERSION_REVISION);
    QCOMPARE(window.windowTitle(), activatedAtLoad ? active : load);
    // Activation writes one InfoConex row, so a count of 0 or 1 shows whether it ran at load.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QString::number(activatedAtLoad ? 1 : 0));
    window.show();
    window.activateWindow();
    // Activating the window runs the activation, so both rows end up with the active caption.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), active);
    QCOMPARE(window.menuEntry(QStringLiteral("mnuVolta"))->isEnabled(), activatedAtLoad);
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestMainWindow::activationRegistersOneRowAndSairRemovesIt()
{
    // A row of another module for the same user, which Sair must leave in place.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) "
                                      "VALUES ('%1', 'KORACPG        ', '10.0.0.9', '2026-11-30 08:00:00')")
                           .arg(kUser)));
    MainWindow window(*m_session);
    window.activationWork();
    // A second activation adds no second row, as the count of 1 below shows.
    window.activationWork();
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex WHERE Aplicacao = 'KORAGTR        '")), QStringLiteral("1"));
    // Conexao holds the workstation address padded to 15 characters.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Conexao FROM InfoConex WHERE Aplicacao = 'KORAGTR        '")),
             padCode(GetWorkstationIp(), 15));
    window.menuEntry(QStringLiteral("mnuSai"))->trigger();
    QVERIFY(!window.isVisible());
    // Sair hides the window and asks the services to end with code 0.
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("endProgram")), QList<QStringList>{{"0"}});
    // Only this module's row goes; the other module's stays.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Aplicacao FROM InfoConex")), QStringLiteral("KORACPG        "));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QStringLiteral("1"));
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestMainWindow::voltarAndNotifications_data()
{
    QTest::addColumn<QString>("chamada");
    QTest::addColumn<bool>("voltarEnabled");
    QTest::newRow("blank marker: Voltar disabled") << "        " << false;
    QTest::newRow("caller's marker: Voltar only re-arms the notifications") << "MENU    " << true;
}

void TestMainWindow::voltarAndNotifications()
{
    QFETCH(QString, chamada);
    QFETCH(bool, voltarEnabled);
    m_session->context().chamada = chamada;
    // Counts showNotifications calls made through the session's desktop services.
    auto notifications = [this] { return m_session->desktop().count(QStringLiteral("showNotifications")); };
    MainWindow window(*m_session);
    window.activationWork();
    window.activationWork();
    // Two activations, but notifications are shown only once.
    QCOMPARE(notifications(), 1);
    QAction *voltar = window.menuEntry(QStringLiteral("mnuVolta"));
    QCOMPARE(voltar->isEnabled(), voltarEnabled);
    if (voltarEnabled) {
        // Voltar opens no login window; it only lets the next activation show the notifications
        // again.
        voltar->trigger();
        QVERIFY(!LoginWindow::current());
        window.activationWork();
        QCOMPARE(notifications(), 2);
    }
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestMainWindow::oneInstancePerScreen_data()
{
    QTest::addColumn<QString>("ambTelas");
    QTest::newRow("cascade") << "S";
    QTest::newRow("top-left corner") << "N";
}

void TestMainWindow::oneInstancePerScreen()
{
    QFETCH(QString, ambTelas);
    // "S" cascades the sub-windows; "N" puts each at the top-left corner.
    m_session->context().ambTelas = ambTelas;
    int created = 0;
    // The counting factory proves that a second trigger reuses the open screen instead of building
    // one.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatD"), [&created](Session &session, QWidget *) -> QWidget * {
        ++created;
        return new FakeScreen(session, QStringLiteral("frmTabGtrRatD"));
    });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopD"), fake(QStringLiteral("frmTabGtrCopD")));
    MainWindow window(*m_session);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *ratD = window.menuEntry(QStringLiteral("mnuTabGtrRatD"));
    QAction *copD = window.menuEntry(QStringLiteral("mnuTabGtrCopD"));

    ratD->trigger();
    QWidget *first = window.openedScreen(QStringLiteral("mnuTabGtrRatD"));
    QVERIFY(first);
    QVERIFY(ratD->isChecked());
    // The entry is still checked afterwards, although triggering a checkable action toggles it.
    ratD->trigger();
    QCOMPARE(created, 1);
    QCOMPARE(window.openedScreen(QStringLiteral("mnuTabGtrRatD")), first);
    QVERIFY(ratD->isChecked());

    copD->trigger();
    QWidget *second = window.openedScreen(QStringLiteral("mnuTabGtrCopD"));
    QVERIFY(second);
    QCOMPARE(window.workArea()->subWindowList().size(), 2);
    // Each screen's parent widget is its QMdiSubWindow, whose position the checks below compare.
    auto *firstSub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    auto *secondSub = qobject_cast<QMdiSubWindow *>(second->parentWidget());
    if (ambTelas == QLatin1String("S")) {
        QVERIFY(secondSub->pos() != firstSub->pos());
    } else {
        QCOMPARE(firstSub->pos(), QPoint(0, 0));
        QCOMPARE(secondSub->pos(), QPoint(0, 0));
    }

    // Closing the screen clears the mark; an entry without a screen opens nothing.
    static_cast<Screen *>(first)->closeScreen();
    // Polled, because the entry is cleared only after events have been processed.
    QTRY_VERIFY(!window.openedScreen(QStringLiteral("mnuTabGtrRatD")));
    QVERIFY(!ratD->isChecked());
    // mnuTabGtrExc has no registered factory.
    QAction *exc = window.menuEntry(QStringLiteral("mnuTabGtrExc"));
    exc->trigger();
    QVERIFY(!exc->isChecked());
    QVERIFY(!window.openedScreen(QStringLiteral("mnuTabGtrExc")));
    QVERIFY(m_session->prompter().entries.isEmpty());
    // An empty factory removes the registration, so later tests find these entries without a
    // screen.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatD"), MainWindow::ScreenFactory());
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopD"), MainWindow::ScreenFactory());
}

void TestMainWindow::f1OpensTheEntrysTopic()
{
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), fake(QStringLiteral("frmMovGtrRatD")));
    MainWindow window(*m_session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *screen = qobject_cast<Screen *>(window.openScreen(QStringLiteral("mnuMovGtrRatD")));
    QVERIFY(screen);
    // The screen's topic is its entry's function code, F21 for mnuMovGtrRatD.
    QCOMPARE(screen->helpTopic(), QStringLiteral("F21"));
    QTest::keyClick(screen, Qt::Key_F1);
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("showHelp")), QList<QStringList>{{"F21"}});
    // "Ajuda" asks for the general topic.
    window.menuEntry(QStringLiteral("mnuAjudaAjuda"))->trigger();
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("showHelp")), (QList<QStringList>{{"F21"}, {"KoraGtr"}}));
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), MainWindow::ScreenFactory());
}

void TestMainWindow::calculator_data()
{
    QTest::addColumn<QString>("setting"); // as written in the settings file
    QTest::addColumn<bool>("starts");     // what starting the program answers
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("error");
    QTest::newRow("program and arguments, no shell")
        << R"("minhacalc --modo \"basico avancado\"")" << true << QStringList{"minhacalc", "--modo", "basico avancado"} << false;
    // A program that will not start gives exactly one box with the installation error.
    QTest::newRow("program that cannot start: error box")
        << "/nao/existe/calculadora" << false << QStringList{"/nao/existe/calculadora"} << true;
}

void TestMainWindow::calculator()
{
    QFETCH(QString, setting);
    QFETCH(bool, starts);
    QFETCH(QStringList, started);
    QFETCH(bool, error);
    QFile conf(m_home->filePath(QStringLiteral("gtr-settings.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The window reads the Calculator command from this settings file in GTR_HOME.
    conf.write("[Programs]\nCalculator=" + setting.toUtf8() + "\n");
    conf.close();
    // The answer the recorder gives to the startProgram call.
    m_session->desktop().programAnswers = {starts};
    MainWindow window(*m_session);
    window.menuEntry(QStringLiteral("mnuCalculadora"))->trigger();
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("startProgram")), QList<QStringList>{started});
    QCOMPARE(m_session->prompter().entries.size(), error ? 1 : 0);
    if (error)
        QVERIFY(m_session->prompter().entries.first().text.contains(QStringLiteral("  Erro na Instalação do Aplicativo ")));
}

void TestMainWindow::calculatorOnThePath_data()
{
    QTest::addColumn<QStringList>("installed"); // programs on the path
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QString>("error"); // the start of the box's description; empty: none
    QTest::newRow("xcalc, as the set-up installs") << QStringList{"xcalc"} << true << QStringList{"xcalc"} << "";
    // With both on the path, galculator is chosen over xcalc.
    QTest::newRow("a desktop's own first") << QStringList{"xcalc", "galculator"} << true << QStringList{"galculator"} << "";
    QTest::newRow("found but will not start") << QStringList{"xcalc"} << false << QStringList{"xcalc"} << "Arquivo não encontrado: xcalc";
    // With nothing found, startProgram is never called and the box lists the names looked for.
    QTest::newRow("none on the path: nothing started")
        << QStringList{} << true << QStringList{} << "Arquivo não encontrado: gnome-calculator, kcalc";
}

void TestMainWindow::calculatorOnThePath()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, starts);
    QFETCH(QStringList, started);
    QFETCH(QString, error);
    QTemporaryDir bin;
    for (const QString &program : installed) {
        QFile f(bin.filePath(program));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file only has to exist and be executable to be found; startProgram is recorded, so
        // the file is never run.
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // Only the temporary folder is on PATH, so only the programs listed in the row can be found.
    // PATH is restored before any comparison can return early.
    qputenv("PATH", bin.path().toLocal8Bit());
    m_session->desktop().programAnswers = {starts};
    {
        // The window lives only for the trigger and is gone before PATH is restored.
        MainWindow window(*m_session);
        window.menuEntry(QStringLiteral("mnuCalculadora"))->trigger();
    }
    qputenv("PATH", path);
    QList<QStringList> calls;
    for (const QString &program : started)
        calls << QStringList{program};
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("startProgram")), calls);
    QCOMPARE(m_session->prompter().entries.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        const QString box = m_session->prompter().entries.first().text;
        // The box must open with the error heading and hold both the name that was not found and
        // the installation text.
        QVERIFY2(box.startsWith(QStringLiteral("Error #  53")) && box.contains(error)
                     && box.contains(QStringLiteral("  Erro na Instalação do Aplicativo ")),
                 qPrintable(box));
    }
}

// An error reading the grants during the activation: the box carries the activation's extra
// text, the governed entries stay hidden, and the window stays open.
void TestMainWindow::activationErrorKeepsTheWindow()
{
    // A separate session that shares the test's database, context and prompter but records the end
    // of the program, so prompts are still counted on m_session.
    EndRecordingServices services;
    Session session(&m_session->db(), &m_session->context(), &m_session->prompter(), &services);
    const ScopedSession current(session);
    // Without AutorizaMatr, reading the grants fails during activation.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE AutorizaMatr")));
    // Makes the activation read the grants that govern entries such as mnuTabGtr.
    m_session->context().restrictedByFunction = true;
    MainWindow window(session);
    window.show();
    window.activationWork();
    QCOMPARE(m_session->prompter().entries.size(), 1);
    QVERIFY2(m_session->prompter().entries.first().text.contains(
                 QStringLiteral("  Parâmetros não cadastrados corretamente, verifique e corrija antes de prosseguir. ")),
             qPrintable(m_session->prompter().entries.first().text));
    QVERIFY(window.isVisible());
    QVERIFY(services.ended.isEmpty());
    QVERIFY(!window.menuEntry(QStringLiteral("mnuTabGtr"))->isVisible());
    // mnuEml is not governed by grants, so it stays visible.
    QVERIFY(window.menuEntry(QStringLiteral("mnuEml"))->isVisible());
    // The box closing activates the window again: no second box.
    window.activationWork();
    QCOMPARE(m_session->prompter().entries.size(), 1);
    QVERIFY(!window.menuEntry(QStringLiteral("mnuTabGtr"))->isVisible());
    window.close();
}

void TestMainWindow::f1OnTheWindowOpensTheGeneralPage()
{
    MainWindow window(*m_session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    // F1 on the window itself asks for MainWindow::generalHelpTopic.
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("showHelp")), QList<QStringList>{{MainWindow::generalHelpTopic}});
    // From the empty work area too.
    QTest::keyClick(window.workArea(), Qt::Key_F1);
    QCOMPARE(m_session->desktop().count(QStringLiteral("showHelp")), 2);
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestMainWindow::endRunClosesTheWindow()
{
    EndRecordingServices services;
    Session session(&m_session->db(), &m_session->context(), &m_session->prompter(), &services);
    const ScopedSession current(session);
    MainWindow window(session);
    window.show();
    window.activationWork();
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QStringLiteral("1"));
    // A screen that cannot go on after a database error.
    EndRun();
    QVERIFY(!window.isVisible());
    QCOMPARE(services.ended, QList<int>{1});
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoConex")), QStringLiteral("0"));
}

void TestMainWindow::noCutText()
{
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), fake(QStringLiteral("frmMovGtrRatD")));
    MainWindow window(*m_session);
    // The width at which the check for clipped texts and the screenshot are taken.
    window.resize(1024, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activationWork();
    QVERIFY(window.openScreen(QStringLiteral("mnuMovGtrRatD")));
    QCOMPARE(cutTexts(&window), QStringList());
    saveScreenshot(&window, QStringLiteral("main-window"));
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), MainWindow::ScreenFactory());
}

void TestMainWindow::desktopSetUp()
{
    // The test session is dropped first, because setUpDesktopApplication installs the desktop's
    // own prompter and services as the current ones.
    m_session.reset();
    setUpDesktopApplication();
    QVERIFY(dynamic_cast<WidgetPrompter *>(&Prompter::current()));
    QVERIFY(dynamic_cast<WidgetDesktopServices *>(&DesktopServices::current()));
    // No display name of its own: the platform would append it to every caption, which already
    // begins with the product's name.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    Session session;
    MainWindow window(session);
    QVERIFY(!window.windowTitle().endsWith(QGuiApplication::applicationDisplayName()));
    // Checked only when Qt's Brazilian Portuguese translation is installed.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm")))
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // Uninstalls both, so the desktop prompter and services do not outlive this test.
    DesktopServices::install(nullptr);
    Prompter::install(nullptr);
}

GTR_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
