// The road of a new user through the desktop program, on a real (virtual) display: the login
// window, the expense rules, both calculations, the monthly results with the documents behind a
// figure, the chart, printing and export, a message through the mail screens, and the way out.
// One fresh database with the demo data is shared by the steps, which run in order; each step
// checks the database and the windows and takes a picture of the whole screen.
#include "WindowControls.h"
#include "allocation/ui/AllocationScreens.h"
#include "startup/ConnectionConfig.h"
#include "data/DbSession.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "shell/ui/LoginWindow.h"
#include "mail/ui/MailScreens.h"
#include "common/Money.h"
#include "data/OdbcEnvironment.h"
#include "common/Prompter.h"
#include "results/ui/ResultsScreens.h"
#include "rules/ui/RulesScreens.h"
#include "ScreenChecks.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "data/Session.h"
#include "TestMain.h"
#include "shell/ui/WidgetDesktopServices.h"
#include "mail/ui/MailConsultScreen.h"
#include "results/ui/MonthlyResultsScreen.h"
#include "results/ui/DocumentListWindow.h"
#include "results/ui/PositionChart.h"
#include "shell/ui/GridModel.h"
#include "lookups/ui/ApplicationCategoryLookup.h"
#include "rules/ui/RuleLogWindow.h"
#include "mail/ui/AddressBookWindow.h"
#include "mail/ui/MailComposeScreen.h"
#include "allocation/ui/CalculationScreen.h"
#include "shell/ui/GridExportWindow.h"
#include "rules/ui/RuleScreen.h"
#include "shell/ui/MainWindow.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// The desktop's own services, except that ending the run is only recorded: the test goes on
// to look at what the run left behind.
struct JourneyServices : ServiceDesktopServices {
    // Each exit code handed to endProgram, in call order; the last step expects exactly one entry,
    // 0, and the process keeps running.
    QList<int> endCodes;
    // Counts calls to showNotifications; the login step expects exactly one after reaching the
    // main window.
    int notifications = 0;
    void endProgram(int exitCode) override { endCodes << exitCode; }
    void showNotifications() override { ++notifications; }
    // With no viewer reported and every document refused, nothing outside the test process is
    // opened during the run.
    bool hasDocumentViewer() override { return false; }
    bool openDocument(const QUrl &) override { return false; }
};

// The backend comes from GTR_JOURNEY_BACKEND; unset or empty gives "sqlite". initTestCase skips
// the whole run when the chosen name is not among the available backends.
QString backendUnderTest()
{
    const QString asked = qEnvironmentVariable("GTR_JOURNEY_BACKEND");
    return asked.isEmpty() ? QStringLiteral("sqlite") : asked;
}

// Finds a descendant widget of type T by object name, or nullptr when none matches. The name is
// read as UTF-8 because several object names carry accented letters, such as "txtAplicação".
template <class T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromUtf8(name)); }

// Clicks into the field, replaces its text by typing and confirms it with Enter.
void typeAndEnter(QLineEdit *field, const QString &text)
{
    // The click gives the field focus first. Select-all plus Delete then empties it, so the typed
    // text replaces the old value instead of being added to it.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // A date mask keeps its separators: typing starts at its first position.
    if (!field->inputMask().isEmpty())
        QTest::keyClick(field, Qt::Key_Home);
    // An empty text types nothing, so the field is left empty and Enter confirms that empty value.
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
    // Enter confirms the value as a user would; callers then wait for whatever the screen does in
    // reply, such as enabling a button or moving the focus.
    QTest::keyClick(field, Qt::Key_Return);
}

// The visible cell texts of a grid, one row a line, cells joined by "|".
QStringList gridRows(const QTableView *grid, int columns)
{
    // Reads each cell's display text, trimmed. A column number past the model's last column gives
    // an invalid index and therefore an empty cell. It is used only to print the address book into
    // a failure message.
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << grid->model()->index(r, c).data().toString().trimmed();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// "1.234,56" or "-1.234,56" as money.
Money shownAmount(const QString &text)
{
    // Traced example: "-1.234,56" loses its dots and becomes "-1234,56", then the comma turns into
    // a point, giving "-1234.56" for Money::parse. Empty or unparsable text gives a default Money.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char('.'));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    return plain.isEmpty() ? Money() : Money::parse(plain).value_or(Money());
}

// Text of a PDF as pdftotext lays it out.
QString pdfText(const QString &pdf)
{
    // pdftotext writes to standard output ("-"), and -layout keeps the columns on their lines. The
    // call waits up to 60 s; a timeout gives an empty text, which printToPdf reports as a failure.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test calls initTestCase once, then init, the step and cleanup around each private slot in
// declaration order, then cleanupTestCase. Every step relies on the windows and rows the earlier
// ones left behind.
class TestJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Declared in the order the journey must run; reordering these slots breaks the later steps.
    void loginReachesTheMainWindow();
    void expenseRulesCompletedAndChanged();
    void bothCalculationsOverTheDemoRange();
    void monthlyResultsSaldoAndDetalhado();
    void documentsBehindAFigure();
    void chartInEachStyle();
    void printToPdf();
    void exportDelimitedAndFixedWidth();
    void mailToAnotherUser();
    void backToLoginAndExit();

private:
    // Returns the picture's path, or an empty string when no picture was kept.
    QString shootScreen(const QString &name);
    void chooseMenu(const QString &menuName, const QString &entryName);
    // Queries go through the test's own connection in m_db, not through the program's session.
    QString scalar(const QString &sql) { return m_db->scalar(sql); }
    // toInt on the scalar's text: a non-numeric or empty result counts as 0.
    int count(const QString &sql) { return scalar(sql).toInt(); }
    // Null when there is no main window or when the monthly results screen is not open.
    MonthlyResultsScreen *resultsScreen() const;

    // Shared by every step; created in initTestCase and released last in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    // The program's folder for the run: GTR_HOME points here, and the configuration files, the PDF
    // and the exported files are written into it.
    std::unique_ptr<QTemporaryDir> m_home;
    // The run's session as app/ makes it, with recording pieces for the prompter and the end.
    std::unique_ptr<SessionContext> m_context;
    // These three are handed to m_session as raw pointers, so they must outlive it;
    // cleanupTestCase resets the session before them.
    std::unique_ptr<JourneyServices> m_services;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScopedSession> m_current;
    std::unique_ptr<LoginWindow> m_login;
    // Folder for the pictures, one per backend, emptied at the start of each run.
    QDir m_output;
    QElapsedTimer m_stepTimer;
    // One line per step with its elapsed time, printed together at the end of the run.
    QStringList m_timings;
    // Set by cleanup after a failed step; from then on init skips every remaining step.
    bool m_broken = false;
    // Numbers the pictures in the order they are taken, so the file names sort in journey order.
    int m_shots = 0;
    // The demo base date as eight digits (ddMMyyyy), typed into the masked date fields of the
    // calculation and results screens.
    QString m_baseDate;
};

void TestJourney::initTestCase()
{
    // The pictures and focus handling need a real X display, which xvfb provides.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    const QString backend = backendUnderTest();
    if (!availableBackends().contains(backend))
        QSKIP(qPrintable(QStringLiteral("%1 is not available here (GTR_TEST_PG unset)").arg(backend)));
    QElapsedTimer timer;
    timer.start();
    // Everything registered here serves the whole run; the steps only open these screens through
    // the menus.
    setUpDesktopApplication();
    configureOdbcEnvironment();
    registerAllocationScreens();
    registerRulesScreens();
    registerServiceScreens();
    registerResultsScreens();
    registerMailScreens();
    m_context = std::make_unique<SessionContext>();
    m_services = std::make_unique<JourneyServices>();
    m_prompter = std::make_unique<RecordingPrompter>();
    // The session ties together the shared database connection, the context, the recording
    // prompter and the services. It keeps pointers to them, which fixes the release order in
    // cleanupTestCase.
    m_session = std::make_unique<Session>(&DbSession::instance(), m_context.get(), m_prompter.get(), m_services.get());
    // Set after construction because the services need the session, and the session was built with
    // the services.
    m_services->setSession(*m_session);
    // Stays current until cleanupTestCase; printToPdf reads the company name through session().
    m_current = std::make_unique<ScopedSession>(*m_session);

    // Pictures are best-effort: a folder that cannot be made costs the pictures, not the journey.
    m_output = QDir(screenshotFolder() + QStringLiteral("/journey-") + backend);
    // Old pictures are removed so that the numbered files all come from this run.
    m_output.removeRecursively();
    if (!QDir().mkpath(m_output.path()))
        qInfo("no pictures: the folder %s cannot be made", qPrintable(m_output.path()));

    // The demo data set with the passwords renewed today, as a new installation has it.
    m_db = std::make_unique<TestDatabase>(backend);
    // A failure inside initTestCase ends the whole test, so no step runs against a missing
    // database.
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // A false (empty) return means the demo data was generated.
    QVERIFY(!generateDemoData(m_db->session(), Dialect::forServerType(m_db->serverType()), 1, {}, QDate::currentDate()));
    m_db->session().close();
    // demoToday gives the base date the demo data is built around; both calculations and the
    // results screen use it.
    m_baseDate = demoToday().toString(QStringLiteral("ddMMyyyy"));

    // The program's folder: the help pages and two configuration files, as after scripts/run.
    m_home = std::make_unique<QTemporaryDir>();
    // Set before the login window exists, so the window lists the files of this folder.
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    ConnectionConfig c;
    c.serverType = m_db->serverType();
    c.connectString = m_db->connectString();
    c.decimalSeparator = QStringLiteral(".");
    // An empty string from WriteConnectionConfig means the file was written; any other text is the
    // error, and QCOMPARE prints it.
    QCOMPARE(WriteConnectionConfig(m_home->filePath(QStringLiteral("JORNADA.INI")), c), QString());
    // A second file, pointing at an SQLite file in the same folder. It makes the login list show
    // two entries, and step 1 picks the other one by its first letter.
    ConnectionConfig other = c;
    other.serverType = QStringLiteral("SQLITE");
    other.connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(m_home->filePath(QStringLiteral("outro.db")));
    QCOMPARE(WriteConnectionConfig(m_home->filePath(QStringLiteral("DEMO.INI")), other), QString());
    qInfo("set-up on %s: %lld ms", qPrintable(backend), timer.elapsed());
}

void TestJourney::cleanupTestCase()
{
    // Printed here so the step times appear together after the QtTest output.
    for (const QString &t : std::as_const(m_timings))
        qInfo("%s", qPrintable(t));
    // The main window goes first, then the login window. After that the session's connection
    // closes, and the objects are released in reverse order of creation.
    delete MainWindow::current();
    m_login.reset();
    m_session->db().close();
    m_current.reset();
    m_session.reset();
    m_prompter.reset();
    m_services.reset();
    m_context.reset();
    m_db.reset();
    qunsetenv("GTR_HOME");
}

void TestJourney::init()
{
    // The steps build on each other: after a failure the rest has nothing to stand on.
    if (m_broken)
        QSKIP("an earlier step failed");
    // Cleared per step, so every texts() comparison covers only the messages of the current step.
    m_prompter->entries.clear();
    m_stepTimer.start();
}

void TestJourney::cleanup()
{
    // Marks the journey as broken; init of the following steps sees the flag and skips them.
    if (QTest::currentTestFailed())
        m_broken = true;
    m_timings << QStringLiteral("%1: %2 ms").arg(QString::fromLatin1(QTest::currentTestFunction())).arg(m_stepTimer.elapsed());
}

// The whole virtual screen, once every window has drawn what changed.
QString TestJourney::shootScreen(const QString &name)
{
    // Each visible top-level window is repainted synchronously and pending events are then
    // processed, so the capture does not catch a half-drawn state.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    QCoreApplication::processEvents();
    // Example: the third picture, named "login", becomes "03-login.png" in m_output.
    const QString path = m_output.filePath(QStringLiteral("%1-%2.png").arg(++m_shots, 2, 10, QLatin1Char('0')).arg(name));
    // The fixed path is used when it exists; otherwise the search path finds import.
    const QString import =
        QFileInfo::exists(QStringLiteral("/usr/bin/import")) ? QStringLiteral("/usr/bin/import") : QStringLiteral("import");
    // "-window root" captures the whole virtual screen, all windows included.
    const int code = QProcess::execute(import, {QStringLiteral("-window"), QStringLiteral("root"), path});
    // A missing or empty file only costs the picture: the step goes on, and the empty path tells
    // callers nothing was kept.
    if (code != 0 || QFileInfo(path).size() == 0) {
        qInfo("picture %s not kept: import could not write it", qPrintable(path));
        return {};
    }
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}

// A click on the menu bar's sub-menu and one on its entry, as the user chooses a screen.
void TestJourney::chooseMenu(const QString &menuName, const QString &entryName)
{
    // A failed QVERIFY here returns only from this helper; callers that must stop check
    // QTest::currentTestFailed themselves.
    MainWindow *main = MainWindow::current();
    QVERIFY(main);
    // A window manager hands the activation back to the main window when a modal window
    // closes; the virtual display has none, and without it no field gets focus events.
    if (!main->isActiveWindow()) {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    // Both the sub-menu and the entry are looked up by object name through the main window.
    QAction *menuAction = main->menuEntry(menuName);
    QAction *entry = main->menuEntry(entryName);
    QVERIFY(menuAction && menuAction->menu() && entry);
    // A hidden or disabled entry would swallow the click; the failure message names the entry.
    QVERIFY2(entry->isVisible() && entry->isEnabled(), qPrintable(entryName));
    QMenuBar *bar = main->menuBar();
    // Clicking the centre of the sub-menu's title on the bar opens its drop-down, as the user
    // would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu *menu = menuAction->menu();
    // The popup opens asynchronously, so the test waits before clicking inside it.
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    // Success means the main window now holds a screen opened under the entry's name.
    QTRY_VERIFY(main->openedScreen(entryName));
    // Waiting for the menu to close keeps the next input from going into it.
    QTRY_VERIFY(!menu->isVisible());
}

MonthlyResultsScreen *TestJourney::resultsScreen() const
{
    MainWindow *main = MainWindow::current();
    // The monthly results screen is registered under its menu entry's name, mnuConGtrAno.
    return main ? qobject_cast<MonthlyResultsScreen *>(main->openedScreen(QStringLiteral("mnuConGtrAno"))) : nullptr;
}

// 1: the login window lists both configuration files; a letter and Enter connect, then the
// demo user's name, password and company reach the main window.
void TestJourney::loginReachesTheMainWindow()
{
    // Kept in m_login because the last step expects this same window to come back.
    m_login = std::make_unique<LoginWindow>(*m_session);
    m_login->show();
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_login.get()));
    // Without a window manager activation may not come; the keys go to the controls themselves.
    if (!QTest::qWaitForWindowActive(m_login.get(), 3000))
        qInfo("the login window is not active");
    // The list is read as the window activates.
    QTRY_COMPARE(loginControls(*m_login).flConexao->count(), 2);
    QStringList listed;
    for (int i = 0; i < loginControls(*m_login).flConexao->count(); ++i)
        listed << loginControls(*m_login).flConexao->item(i)->text();
    // Listed in alphabetical order.
    QCOMPARE(listed, (QStringList{"DEMO.INI", "JORNADA.INI"}));
    QCoreApplication::processEvents();
    // The list's keyboard search moves the current item to the first entry starting with "j", and
    // Enter connects with that file.
    QTest::keyClicks(loginControls(*m_login).flConexao, QStringLiteral("j"));
    QTest::keyClick(loginControls(*m_login).flConexao, Qt::Key_Return);
    QTRY_VERIFY(m_login->isConnected());
    // Compared in upper case, so the case the file name is stored in does not matter.
    QCOMPARE(m_context->configFileName.toUpper(), QStringLiteral("JORNADA.INI"));
    QTRY_VERIFY(loginControls(*m_login).txtNome->isEnabled());

    // Enter in each field moves the login on: the name, then the password, after which the company
    // box shows "01".
    QTest::keyClicks(loginControls(*m_login).txtNome, QStringLiteral("DEMO"));
    QTest::keyClick(loginControls(*m_login).txtNome, Qt::Key_Return);
    QTest::keyClicks(loginControls(*m_login).txtSenha, QStringLiteral("DEMO2026"));
    QTest::keyClick(loginControls(*m_login).txtSenha, Qt::Key_Return);
    QCOMPARE(loginControls(*m_login).cboEmpresa->currentText(), QStringLiteral("01"));
    QVERIFY(!loginControls(*m_login).lblNomeEmpresa->text().isEmpty());
    // The company's name just filled in is laid out by the next pending layout pass.
    QTRY_VERIFY_WITH_TIMEOUT(cutTexts(m_login.get()).isEmpty(), 2000);
    const QStringList loginCut = cutTexts(m_login.get());
    QVERIFY2(loginCut.isEmpty(), qPrintable(loginCut.join(QLatin1Char('\n'))));
    shootScreen(QStringLiteral("login"));

    // Enter on the company box completes the login and opens the main window.
    QTest::keyClick(loginControls(*m_login).cboEmpresa, Qt::Key_Return);
    QTRY_VERIFY(MainWindow::current() && MainWindow::current()->isVisible());
    MainWindow *main = MainWindow::current();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTRY_VERIFY(!m_login->isVisible());
    // An empty list means the login showed no message at all.
    QCOMPARE(m_prompter->texts(), QStringList());
    // Codes are stored padded to a fixed width, here "DEMO" padded to 15 characters.
    QCOMPARE(m_context->matricula, padCode(QStringLiteral("DEMO"), 15));
    QCOMPARE(m_context->codigoEmp, QStringLiteral("01"));
    QTRY_COMPARE(main->windowTitle(), MainWindow::activeCaption(m_session->context()));
    // showNotifications was called exactly once during the login.
    QCOMPARE(m_services->notifications, 1);
    // The workstation's connection is registered, and the module's version.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM InfoConex WHERE CodigoMatricula = '%1' AND Aplicacao = '%2'")
                       .arg(padCode(QStringLiteral("DEMO"), 15), padCode(productCode(), 15))),
             1);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM DocNumero WHERE CodigoEmp = '01' AND Codigo = '%1'").arg(padCode(productCode(), 10))),
        1);
    // Every entry the later steps use must be enabled for this user and company.
    for (const char *entry : {"mnuTabGtrRatD", "mnuMovGtrRatD", "mnuMovGtrRatR", "mnuConGtrAno", "mnuVolta", "mnuSai"})
        QVERIFY2(main->menuEntry(QString::fromLatin1(entry))->isEnabled(), entry);

    // The first menu open, to show the tree.
    QMenuBar *bar = main->menuBar();
    // The tables menu is opened only for the picture and closed again with Escape.
    QAction *tables = main->menuEntry(QStringLiteral("mnuTabGtr"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tables).center());
    QTRY_VERIFY(tables->menu()->isVisible());
    shootScreen(QStringLiteral("main-window-menu"));
    QTest::keyClick(tables->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!tables->menu()->isVisible());
    // When the bar still has an active action after the menu closes, a second Escape leaves it, so
    // the next click on the bar opens a menu normally.
    if (bar->activeAction())
        QTest::keyClick(bar, Qt::Key_Escape);
}

// 2: the set ADM/11 of company 01 holds 75 %; F3 picks it, a rule for LOGISTICA completes it,
// two changes move a share between destinations, and the change log lists all three.
void TestJourney::expenseRulesCompletedAndChanged()
{
    // The expense rules screen, opened from the tables menu.
    chooseMenu(QStringLiteral("mnuTabGtr"), QStringLiteral("mnuTabGtrRatD"));
    auto *screen = qobject_cast<RuleScreen *>(MainWindow::current()->openedScreen(QStringLiteral("mnuTabGtrRatD")));
    QVERIFY(screen);
    auto *origin = child<QLineEdit>(screen, "txtAplicação");
    auto *destination = child<QLineEdit>(screen, "txtAplicaçãoDest");
    auto *percent = child<QLineEdit>(screen, "txtPercRateio");
    auto *total = child<QLabel>(screen, "lblTotalRateio");
    auto *grid = child<QTableView>(screen, "grdconsulta");
    QVERIFY(origin && destination && percent && total && grid);
    QTRY_VERIFY(screen->isVisible());

    // F3 on the origin: the pairs that have rules; ADM/11 is taken with the keys.
    bool picked = false;
    // Registered before the key that opens the lookup. It runs while the lookup is open and
    // chooses the pair by keyboard only, because a mouse click on a row is not what this step
    // means to test.
    whenModalOpen<ApplicationCategoryLookup>([&](ApplicationCategoryLookup *pairs) {
        QTableView *g = pairs->grid();
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            // Column 0 holds the application and column 2 the category.
            if (g->model()->index(r, 0).data().toString().trimmed() == QLatin1String("ADM")
                && g->model()->index(r, 2).data().toString().trimmed() == QLatin1String("11")) {
                // The first row is current once the list is filled: down to the pair, and Enter.
                for (int down = g->currentIndex().row(); down < r; ++down)
                    QTest::keyClick(g, Qt::Key_Down);
                // If the Down keys did not land on the wanted row, nothing is chosen and
                // QVERIFY(picked) below fails.
                if (g->currentIndex().row() != r)
                    return;
                QTest::keyClick(g, Qt::Key_Return);
                picked = true;
                return;
            }
        }
    });
    QTest::mouseClick(origin, Qt::LeftButton);
    QTest::keyClick(origin, Qt::Key_F3);
    QVERIFY(picked);
    QTRY_COMPARE(child<QLineEdit>(screen, "txtCategoria")->text(), QStringLiteral("11"));
    QCOMPARE(origin->text().trimmed(), QStringLiteral("ADM"));
    // Before the change the set adds up to 75: 35 for PRODUCAO and 40 for COMERCIAL, as the log
    // values and stored shares below show.
    QTRY_COMPARE(total->text(), QStringLiteral("75,00"));
    QCOMPARE(grid->model()->rowCount(), 2);

    // One rule's stored share, with both application codes padded to 15 characters.
    const QString rule = QStringLiteral("SELECT PERCRATEIO FROM RATEIODESPESA WHERE CODIGOEMP = '01' AND APLICACAOORI = '%1' "
                                        "AND CATEGORIAORI = '11' AND APLICACAODEST = '%2'");
    // A missing or unparsable row gives -1, which never equals an expected share.
    auto stored = [&](const char *dest) {
        return Money::parse(scalar(rule.arg(padCode(QStringLiteral("ADM"), 15), padCode(QString::fromLatin1(dest), 15))))
            .value_or(Money::fromInt(-1));
    };
    // A failed QVERIFY2 returns only from the lambda; the total checks after each call then catch
    // the failure.
    auto write = [&](const char *dest, const char *share, const char *buttonName) {
        typeAndEnter(destination, QString::fromLatin1(dest));
        typeAndEnter(percent, QString::fromLatin1(share));
        QPushButton *b = child<QPushButton>(screen, buttonName);
        QVERIFY2(b->isEnabled(), buttonName);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // Traced: 75 + 25 for LOGISTICA = 100. Changing LOGISTICA to 20 gives 95, and raising PRODUCAO
    // from 35 to 40 gives 100 again, with COMERCIAL unchanged at 40.
    write("LOGISTICA", "25", "cmdIncluir");
    QCOMPARE(total->text(), QStringLiteral("100,00"));
    QCOMPARE(stored("LOGISTICA"), Money::fromInt(25));
    QCOMPARE(grid->model()->rowCount(), 3);
    write("LOGISTICA", "20", "cmdAlterar");
    QCOMPARE(total->text(), QStringLiteral("95,00"));
    write("PRODUCAO", "40", "cmdAlterar");
    QCOMPARE(total->text(), QStringLiteral("100,00"));
    QCOMPARE(stored("LOGISTICA"), Money::fromInt(20));
    QCOMPARE(stored("PRODUCAO"), Money::fromInt(40));
    QCOMPARE(stored("COMERCIAL"), Money::fromInt(40));
    // The grid's shares add up to the total shown under it.
    Money sum;
    // Only cells containing a comma in visible columns count, because hidden columns have width 0;
    // together they must match the total of 100.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString text = grid->model()->index(r, c).data().toString();
            if (text.contains(QLatin1Char(',')) && grid->columnWidth(c) > 0)
                sum += shownAmount(text);
        }
    QCOMPARE(sum, Money::fromInt(100));
    QCOMPARE(cutTexts(screen), QStringList());
    QCOMPARE(m_prompter->texts(), QStringList());

    // "&Reg. de Alteração": the three changes of this session on top, newest first.
    QStringList operations;
    // Columns 2, 4, 5 and 6 are the destination, the operation, the old share and the new share,
    // as the expected strings show. Only the first three rows, the newest, are read.
    whenModalOpen<RuleLogWindow>([&](RuleLogWindow *log) {
        QTableView *g = log->grid();
        for (int r = 0; r < g->model()->rowCount() && r < 3; ++r) {
            QStringList cells;
            for (int c : {2, 4, 5, 6})
                cells << g->model()->index(r, c).data().toString().trimmed();
            operations << cells.join(QLatin1Char('|'));
        }
        shootScreen(QStringLiteral("rules-with-log"));
        QTest::keyClick(log, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>(screen, "cmdLog"), Qt::LeftButton);
    // Changes within one second may come in either order.
    operations.sort();
    QCOMPARE(operations, (QStringList{"LOGISTICA|ALTERACAO|25,00|20,00", "LOGISTICA|INCLUSÃO||25,00", "PRODUCAO|ALTERACAO|35,00|40,00"}));
    // The three changes just made plus two log rows the demo data already holds for this origin
    // and user.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOGRATEIOGTR WHERE CodigoEmp = '01' AND AplicacaoOri = '%1' AND CategoriaOri = '11'"
                                  " AND CodigoMatricula = '%2' AND Tipo = 'D'")
                       .arg(padCode(QStringLiteral("ADM"), 15), padCode(QStringLiteral("DEMO"), 15))),
             2 + 3);

    // cmdFim closes the screen, and the main window must then no longer list it as opened.
    QTest::mouseClick(child<QPushButton>(screen, "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(!MainWindow::current()->openedScreen(QStringLiteral("mnuTabGtrRatD")));
    QCOMPARE(m_prompter->texts(), QStringList());
}

// 3: both calculations over the demo range, from the menu, with the base date confirmed by Enter.
void TestJourney::bothCalculationsOverTheDemoRange()
{
    // One calculation: its menu entry, the table it fills and the picture's name.
    struct Side {
        const char *entry;
        const char *table;
        const char *picture;
    };
    for (const Side &side :
         {Side{"mnuMovGtrRatD", "APLICACAORATP", "expense-calculation"}, Side{"mnuMovGtrRatR", "APLICACAORATR", "revenue-calculation"}}) {
        QElapsedTimer timer;
        timer.start();
        const QString entry = QString::fromLatin1(side.entry);
        // The result table must be empty before the calculation, so any rows found afterwards come
        // from this run.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(side.table))), 0);
        chooseMenu(QStringLiteral("mnuMovGtr"), entry);
        auto *screen = qobject_cast<CalculationScreen *>(MainWindow::current()->openedScreen(entry));
        QVERIFY(screen);
        auto *calcular = child<QPushButton>(screen, "cmdCalcular");
        auto *occurrences = child<QListWidget>(screen, "lstOcorrências");
        // cmdCalcular stays disabled until a base date has been confirmed.
        QVERIFY(!calcular->isEnabled());
        typeAndEnter(child<QLineEdit>(screen, "txtDataBase"), m_baseDate);
        QTRY_VERIFY(calcular->isEnabled());
        QTest::mouseClick(calcular, Qt::LeftButton);
        // The calculation is finished when it no longer runs and at least one occurrence line has
        // been written.
        QTRY_VERIFY(!screen->isRunning() && occurrences->count() > 0);
        QCOMPARE(m_prompter->texts(), QStringList());
        // The last occurrence line is the program's completion message.
        QCOMPARE(occurrences->item(occurrences->count() - 1)->text(), QStringLiteral("Rateio finalizado para parâmetros informados."));
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodigoEmp = '01'").arg(QString::fromLatin1(side.table))) > 0);
        QCOMPARE(cutTexts(screen), QStringList());
        shootScreen(QString::fromLatin1(side.picture));
        qInfo("%s: %lld ms, %d occurrence lines", side.entry, timer.elapsed(), int(occurrences->count()));
        QTest::mouseClick(child<QPushButton>(screen, "cmdFim"), Qt::LeftButton);
        QTRY_VERIFY(!MainWindow::current()->openedScreen(entry));
    }
    // The completed set sends a quarter-less-five of ADM's category 11 to LOGISTICA now.
    QVERIFY(count(QStringLiteral(
                      "SELECT COUNT(*) FROM APLICACAORATP WHERE CodigoEmp = '01' AND CodigoAplicacao = '%1' AND CodigoCategoria = '11'")
                      .arg(padCode(QStringLiteral("LOGISTICA"), 15)))
            > 0);
}

// 4: "Saldo" and "Detalhado" on the base date, amounts in full.
void TestJourney::monthlyResultsSaldoAndDetalhado()
{
    chooseMenu(QStringLiteral("mnuConGtr"), QStringLiteral("mnuConGtrAno"));
    MonthlyResultsScreen *screen = resultsScreen();
    QVERIFY(screen);
    // Placed at the work area's corner for the pictures.
    screen->parentWidget()->move(0, 0);
    typeAndEnter(child<QLineEdit>(screen, "txtInicial"), m_baseDate);
    // Enter on the date moves the focus to the currency; Enter there accepts the currency shown.
    QTRY_COMPARE(screen->focusWidget(), child<QLineEdit>(screen, "txtMoeda"));
    QTest::keyClick(child<QLineEdit>(screen, "txtMoeda"), Qt::Key_Return);
    // The box starts checked, so the click turns it off; amounts in full are what the totals, the
    // PDF and the documents step compare against.
    QTest::mouseClick(child<QCheckBox>(screen, "chkMil"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(screen, "chkMil")->isChecked());

    // Kinds 2 and 3 are the "Saldo" and "Detalhado" views, as the picture names show; each is
    // queried separately.
    for (int kind : {2, 3}) {
        QTest::mouseClick(child<QRadioButton>(screen, qPrintable(QStringLiteral("optTipo(%1)").arg(kind))), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(screen, qPrintable(QStringLiteral("optTipo(%1)").arg(kind)))->isChecked());
        QTest::mouseClick(child<QPushButton>(screen, "cmdConsultar"), Qt::LeftButton);
        QTRY_VERIFY(child<QPushButton>(screen, "cmdImprimir")->isEnabled());
        QCOMPARE((*m_prompter).texts(), QStringList());
        QVERIFY(screen->viewExists());
        const ResultGridText &text = screen->gridText();
        QVERIFY(!text.noData);
        // Data lines only: the grid's rows minus its heading rows.
        const int rows = child<QTableView>(screen, "grdconsulta")->model()->rowCount() - text.headingRows;
        QVERIFY2(rows >= 3, qPrintable(QString::number(rows)));
        // The totals grid holds one row per entry of the text's totals.
        QCOMPARE(child<QTableView>(screen, "grdConsultaT")->model()->rowCount(), int(text.totals.size()));
        QVERIFY(!child<QLineEdit>(screen, "txtTotal")->text().isEmpty());
        // The total line of the last column (the six months together) is the sum of the lines
        // above it, each as its hidden copy holds it; cents may differ by the rounding of each line.
        const int lastShown = text.shownColumns - 1;
        Money sum;
        for (int r = text.headingRows; r < child<QTableView>(screen, "grdconsulta")->model()->rowCount(); ++r)
            sum += Money::fromUnits(
                child<QTableView>(screen, "grdconsulta")->model()->index(r, lastShown).data(GridModel::SortRole).toLongLong());
        QAbstractItemModel *totals = child<QTableView>(screen, "grdConsultaT")->model();
        const QString totalCell = totals->index(totals->rowCount() - 1, lastShown).data().toString();
        QVERIFY(!totalCell.isEmpty());
        const Money difference = shownAmount(totalCell) - sum;
        // 100 units per line: with 12 lines the shown total may differ from the summed lines by up
        // to 1200 units either way.
        const Money tolerance = Money::fromUnits(100LL * rows);
        QVERIFY2(difference <= tolerance && -difference <= tolerance,
                 qPrintable(QStringLiteral("%1 against %2").arg(totalCell, sum.toString(2))));
        shootScreen(kind == 2 ? QStringLiteral("results-saldo") : QStringLiteral("results-detalhado"));
        const QStringList cut = cutTexts(screen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")) > 0, true);
}

// 4, continued: a double-click on an application's six-month balance lists the documents
// behind it; for an application kept in one currency, with net amounts in full, the list's
// "Líquido" is the cell itself.
void TestJourney::documentsBehindAFigure()
{
    MonthlyResultsScreen *screen = resultsScreen();
    QVERIFY(screen);
    // Depends on the previous step ending on "Detalhado" with amounts in full.
    QVERIFY(child<QRadioButton>(screen, "optTipo(3)")->isChecked() && !child<QCheckBox>(screen, "chkMil")->isChecked());
    // A shown result is queried again as soon as an option changes.
    QTest::mouseClick(child<QRadioButton>(screen, "optValor(0)"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>(screen, "optValor(0)")->isChecked());
    QTRY_VERIFY(child<QPushButton>(screen, "cmdImprimir")->isEnabled());
    QCOMPARE((*m_prompter).texts(), QStringList());
    const ResultGridText &text = screen->gridText();
    // Revenue, expense and balance of each month, then of the six months together.
    QCOMPARE(text.shownColumns, 22);
    const int balance = 21;
    QTableView *grid = child<QTableView>(screen, "grdconsulta");
    const QString moeda = child<QLineEdit>(screen, "txtMoeda")->text().trimmed();
    QString explained;
    QStringList mixed;
    // The loop stops at the first application whose documents explain its balance.
    for (int r = text.headingRows; r < grid->model()->rowCount() && explained.isEmpty(); ++r) {
        const QString figure = grid->model()->index(r, balance).data().toString().trimmed();
        // A zero balance is skipped: it has no figure to compare with the document list.
        if (shownAmount(figure) == Money())
            continue;
        QStringList currencies;
        QString liquido;
        QStringList cut;
        // Registered before the double-click; it reads column 11 (the currency) of each document
        // and the net total, then closes the list.
        whenModalOpen<DocumentListWindow>([&](DocumentListWindow *list) {
            for (const QStringList &row : list->list().rows)
                currencies << row.value(11).trimmed();
            currencies.removeDuplicates();
            liquido = child<QLineEdit>(list, "txtTotalL")->text().trimmed();
            // Only a list in the screen's single currency is checked for cut texts and
            // photographed.
            if (currencies == QStringList{moeda}) {
                cut = cutTexts(list);
                shootScreen(QStringLiteral("document-list"));
            }
            QTest::mouseClick(child<QPushButton>(list, "cmdFim"), Qt::LeftButton);
        });
        const QModelIndex index = grid->model()->index(r, balance);
        grid->scrollTo(index);
        const QRect rect = grid->visualRect(index);
        // The first click makes the cell current and the double-click opens its document list.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        // No currencies means no list opened or the list was empty; the message names the
        // application.
        QVERIFY2(!currencies.isEmpty(), qPrintable(grid->model()->index(r, 0).data().toString() + QStringLiteral(": no documents")));
        // The list must be closed before the next row is tried.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Applications whose documents are in other currencies are collected for the failure
        // message and skipped.
        if (currencies != QStringList{moeda}) {
            mixed << grid->model()->index(r, 0).data().toString().trimmed();
            continue;
        }
        // The net total shown must be the grid cell's text exactly, character for character.
        QCOMPARE(liquido, figure);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        explained = grid->model()->index(r, 0).data().toString().trimmed();
    }
    QVERIFY2(!explained.isEmpty(), qPrintable(QStringLiteral("every application mixes currencies: ") + mixed.join(QLatin1Char(' '))));
    qInfo("documents of %s explain its balance", qPrintable(explained));
    QCOMPARE(m_prompter->texts(), QStringList());
    grid->scrollToTop();
}

// 4, continued: the chart of all applications in each of its styles.
void TestJourney::chartInEachStyle()
{
    MonthlyResultsScreen *screen = resultsScreen();
    QVERIFY(screen);
    QTest::mouseClick(child<QPushButton>(screen, "cmdGrafPos"), Qt::LeftButton);
    QPointer<PositionChart> chart;
    // instance() is non-null once the chart window exists; the QPointer becomes null when the
    // window is destroyed, which is checked after cmdFim.
    QTRY_VERIFY((chart = PositionChart::instance()));
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    // The title speaks of thousands even though the grid shows amounts in full.
    QCOMPARE(chart->windowTitle(), QStringLiteral("Evolução das Aplicações no Período (em milhares)"));
    const int applications = child<QTableView>(screen, "grdconsulta")->model()->rowCount() - screen->gridText().headingRows;
    // One series per application line of the grid.
    QCOMPARE(int(chart->data().series.size()), applications);
    struct Look {
        const char *button;
        PositionChart::Style style;
        QStringList kinds;
        const char *bottom;
        const char *left;
    };
    // Horizontal bars put the amounts on the bottom axis and the months on the left; columns and
    // lines reverse that.
    const Look looks[] = {
        {"cmdBarra", PositionChart::Style::Barra, {"QHorizontalBarSeries", "QLineSeries"}, "(em milhares)", "Mês"},
        {"cmdColuna", PositionChart::Style::Coluna, {"QBarSeries", "QLineSeries"}, "Mês", "(em milhares)"},
        {"cmdLinha", PositionChart::Style::Linha, {"QLineSeries"}, "Mês", "(em milhares)"},
    };
    for (const Look &look : looks) {
        QTest::mouseClick(child<QPushButton>(chart, look.button), Qt::LeftButton);
        QCOMPARE(chart->style(), look.style);
        QStringList kinds;
        // Class names are collected and de-duplicated, so the check compares the distinct series
        // kinds in the order they first appear.
        for (QAbstractSeries *s : chart->chart()->series())
            kinds << QString::fromLatin1(s->metaObject()->className());
        kinds.removeDuplicates();
        QCOMPARE(kinds, look.kinds);
        QCOMPARE(chart->bottomTitle(), QString::fromUtf8(look.bottom));
        QCOMPARE(chart->leftTitle(), QString::fromUtf8(look.left));
        // A best-fit line for every application.
        QCOMPARE(int(chart->fitLines().size()), applications);
        QCoreApplication::processEvents();
        const QStringList cut = cutTexts(chart);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // look.button + 3 skips "cmd": "cmdBarra" gives "chart-barra".
        shootScreen(QStringLiteral("chart-") + QString::fromLatin1(look.button + 3).toLower());
    }
    QTest::mouseClick(child<QPushButton>(chart, "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(chart.isNull());
    // After the chart closes, the results screen is usable again and its view still exists.
    QVERIFY(screen->isEnabled() && screen->viewExists());
    QCOMPARE(m_prompter->texts(), QStringList());
}

// 5: "&Imprimir" to a PDF file: the heading, the title and the grand total are in its text.
void TestJourney::printToPdf()
{
    MonthlyResultsScreen *screen = resultsScreen();
    QVERIFY(screen);
    // Queued as the prompter's answer to the print dialog: accepted, to the PDF file in m_home, in
    // landscape.
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = m_home->filePath(QStringLiteral("resultados.pdf"));
    choice.landscape = true;
    (*m_prompter).printAnswers << choice;
    QTest::mouseClick(child<QPushButton>(screen, "cmdImprimir"), Qt::LeftButton);
    QTRY_VERIFY(child<QPushButton>(screen, "cmdFim")->isEnabled());
    QCOMPARE((*m_prompter).printRequests.size(), 1);
    // The one print request is recorded as "<impressora>" among the prompter's texts.
    QCOMPARE((*m_prompter).texts(), QStringList{"<impressora>"});
    QVERIFY(QFileInfo(choice.pdfFile).size() > 0);
    const QString text = pdfText(choice.pdfFile);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    // The page and date labels, the company name, "Total Geral" and the grand total shown on the
    // screen must all appear in the extracted text.
    for (const QString &expected : {QStringLiteral("PÁGINA :"), QStringLiteral("DATA :"), session().empresaNome.trimmed(),
                                    QStringLiteral("Total Geral"), child<QLineEdit>(screen, "txtTotal")->text().trimmed()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text.left(3000)));
    QVERIFY(text.contains(QStringLiteral("Aplica"), Qt::CaseInsensitive));
}

// 6: "&Gera Arq." twice: a delimited .csv and a fixed-width .txt of the same grid.
void TestJourney::exportDelimitedAndFixedWidth()
{
    MonthlyResultsScreen *screen = resultsScreen();
    QVERIFY(screen);
    QTest::mouseClick(child<QPushButton>(screen, "cmdGeraArq"), Qt::LeftButton);
    GridExportWindow *exporter = nullptr;
    // The export window opens inside the main window's work area.
    QTRY_VERIFY((exporter = MainWindow::current()->workArea()->findChild<GridExportWindow *>()));
    QTRY_VERIFY(exporter->isVisible());
    shootScreen(QStringLiteral("export"));
    const QStringList cut = cutTexts(exporter);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // Any failure is returned as a one-line list, and the checks below print that line.
    auto exportTo = [&](const QString &name, bool delimited) -> QStringList {
        const QString path = m_home->filePath(name);
        (*m_prompter).fileAnswers << FileChoice{path, QString()};
        QTest::mouseDClick(exportControls(exporter).txtArqLog, Qt::LeftButton);
        if (exportControls(exporter).txtArqLog->text() != path)
            return {QStringLiteral("no file chosen")};
        // The checkbox is clicked only when its state differs from the wanted one.
        if (exportControls(exporter).chkDelimitar->isChecked() != delimited)
            QTest::mouseClick(exportControls(exporter).chkDelimitar, Qt::LeftButton);
        if (delimited)
            typeAndEnter(exportControls(exporter).txtDelimitador, QStringLiteral(";"));
        if (!exportControls(exporter).cmdIncluir->isEnabled())
            return {QStringLiteral("Gera Arquivo disabled")};
        QTest::mouseClick(exportControls(exporter).cmdIncluir, Qt::LeftButton);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("not written: ") + path};
        // The suite's files: Windows-1252, CR LF.
        const QByteArray bytes = f.readAll();
        // A file that does not end in CR LF is reported instead of being parsed.
        if (!bytes.endsWith("\r\n"))
            return {QStringLiteral("no CR LF")};
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The trailing CR LF leaves an empty last piece after the split, which is dropped here.
        lines.removeLast();
        return lines;
    };
    QStringList csv = exportTo(QStringLiteral("resultados.csv"), true);
    // The delimited file opens with the line that tells spreadsheets its delimiter.
    QCOMPARE(csv.value(0), QStringLiteral("sep=;"));
    // Without the "sep=;" line, both files must have the same number of lines.
    csv.removeFirst();
    const QStringList txt = exportTo(QStringLiteral("resultados.txt"), false);
    const QStringList said = m_prompter->texts();
    // One file prompt per export.
    QCOMPARE(said, (QStringList{"<arquivo>", "<arquivo>"}));
    QVERIFY2(csv.size() >= 4, qPrintable(csv.join(QLatin1Char('\n'))));
    QCOMPARE(txt.size(), csv.size());
    // Every line of the detailed grid is in both files, field by field.
    const int applications = child<QTableView>(screen, "grdconsulta")->model()->rowCount() - screen->gridText().headingRows;
    int found = 0;
    // Each non-empty field, quotes removed, must appear in the fixed-width line at or after the
    // end of the previous match. Example: after "ADM" is found, the search for the next amount
    // starts right behind it.
    for (int i = 0; i < csv.size(); ++i) {
        const QStringList fields = csv.at(i).split(QLatin1Char(';'));
        QVERIFY2(fields.size() > 3, qPrintable(csv.at(i)));
        int from = 0;
        for (const QString &field : fields) {
            const QString value = field.trimmed().remove(QLatin1Char('"'));
            if (value.isEmpty())
                continue;
            const int at = txt.at(i).indexOf(value, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("line %1: \"%2\" not in \"%3\"").arg(i).arg(value, txt.at(i))));
            from = at + int(value.size());
        }
        // Counts the lines whose first field names an application of the grid; empty first fields
        // never count.
        for (int r = screen->gridText().headingRows; r < child<QTableView>(screen, "grdconsulta")->model()->rowCount(); ++r)
            if (fields.first().trimmed().remove(QLatin1Char('"'))
                    == child<QTableView>(screen, "grdconsulta")->model()->index(r, 0).data().toString().trimmed()
                && !fields.first().trimmed().isEmpty())
                ++found;
    }
    // Every application of the grid must appear as the first field of at least one line.
    QVERIFY2(found >= applications, qPrintable(QStringLiteral("%1 of %2 lines").arg(found).arg(applications)));
    QTest::mouseClick(exportControls(exporter).cmdFim, Qt::LeftButton);
    QTRY_VERIFY(!MainWindow::current()->workArea()->findChild<GridExportWindow *>());
}

// 7: "&EMail" › "Novo": a message to the manager, picked in the address book, waits for the
// delivery side; "Consulta" finds it among the sent ones, not yet delivered.
void TestJourney::mailToAnotherUser()
{
    const QString to = QStringLiteral("gerente@grupoalfa.example");
    const QString subject = QStringLiteral("Resultados do semestre");
    const QString body = QStringLiteral("Bom dia, segue o resultado detalhado do semestre.");
    chooseMenu(QStringLiteral("mnuEml"), QStringLiteral("mnuMovEmlEn"));
    // chooseMenu's QVERIFY returned only from the helper, so the step stops here itself.
    if (QTest::currentTestFailed())
        return;
    auto *screen = qobject_cast<MailComposeScreen *>(MainWindow::current()->openedScreen(QStringLiteral("mnuMovEmlEn")));
    QVERIFY(screen);
    QTRY_VERIFY(screen->isVisible());
    // Entering "Para" identifies the sender, which enables sending and the address book.
    auto *para = child<QLineEdit>(screen, "txtPara");
    // The click into "Para" fills the sender, checked next, and enables the address book button.
    QTest::mouseClick(para, Qt::LeftButton);
    QTRY_VERIFY(child<QPushButton>(screen, "cmdPara")->isEnabled());
    QCOMPARE(screen->senderAddress().trimmed(), QStringLiteral("demo@grupoalfa.example"));

    QTest::mouseClick(child<QPushButton>(screen, "cmdPara"), Qt::LeftButton);
    QPointer<AddressBookWindow> book;
    QTRY_VERIFY((book = screen->addressBook()));
    QVERIFY(QTest::qWaitForWindowExposed(book));
    auto *addresses = child<QTableView>(book, "grdconsulta");
    int row = -1;
    // Column 1 holds the address; the last matching row is used.
    for (int r = 0; r < addresses->model()->rowCount(); ++r)
        if (addresses->model()->index(r, 1).data().toString().trimmed() == to)
            row = r;
    // The failure message lists the book's first two columns.
    QVERIFY2(row >= 0, qPrintable(gridRows(addresses, 2).join(QLatin1Char('\n'))));
    const QModelIndex index = addresses->model()->index(row, 0);
    addresses->scrollTo(index);
    // The row is selected first; the book's cmdPara then adds it to the recipients.
    QTest::mouseClick(addresses->viewport(), Qt::LeftButton, {}, addresses->visualRect(index).center());
    QTest::mouseClick(child<QPushButton>(book, "cmdPara"), Qt::LeftButton);
    QCOMPARE(book->recipients().value(0).trimmed(), to);
    QCOMPARE(cutTexts(book), QStringList());
    shootScreen(QStringLiteral("address-book"));
    QTest::mouseClick(child<QPushButton>(book, "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(book.isNull());
    QVERIFY(screen->isEnabled());
    // Closing the book puts the chosen address into "Para".
    QCOMPARE(para->text(), to);

    typeAndEnter(child<QLineEdit>(screen, "txtAssunto"), subject);
    auto *message = child<QPlainTextEdit>(screen, "txtMensagem");
    // Enter on the subject moves the focus to the message body.
    QTRY_COMPARE(QApplication::focusWidget(), message);
    QTest::keyClicks(message, body);
    QCOMPARE(cutTexts(screen), QStringList());
    shootScreen(QStringLiteral("mail-new"));
    QTest::mouseClick(child<QPushButton>(screen, "cmdAlterar"), Qt::LeftButton);
    QCOMPARE(m_prompter->texts(), QStringList());
    // "Para" is emptied once the message has been stored.
    QTRY_COMPARE(para->text(), QString());

    // The row the delivery side picks up: not delivered yet.
    const QString sent = QStringLiteral("FROM GRLAEVML WHERE ASSUNTO LIKE '%1%'").arg(subject);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + sent), 1);
    // DATAEFE still NULL means the delivery side has not taken the message yet.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) ") + sent + QStringLiteral(" AND DATAEFE IS NULL")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT PARA ") + sent).trimmed(), to);
    QCOMPARE(scalar(QStringLiteral("SELECT DE ") + sent).trimmed(), QStringLiteral("demo@grupoalfa.example"));
    QCOMPARE(scalar(QStringLiteral("SELECT ASSUNTO ") + sent).trimmed(), subject);
    // Compared untrimmed: the body must be stored exactly as typed.
    QCOMPARE(scalar(QStringLiteral("SELECT MENSAGEM ") + sent), body);
    QTest::mouseClick(child<QPushButton>(screen, "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(!MainWindow::current()->openedScreen(QStringLiteral("mnuMovEmlEn")));

    chooseMenu(QStringLiteral("mnuEml"), QStringLiteral("mnuConEMLGer"));
    if (QTest::currentTestFailed())
        return;
    auto *consult = qobject_cast<MailConsultScreen *>(MainWindow::current()->openedScreen(QStringLiteral("mnuConEMLGer")));
    QVERIFY(consult);
    QTRY_VERIFY(consult->isVisible());
    // The trailing % makes the consultation's subject a prefix pattern.
    typeAndEnter(child<QLineEdit>(consult, "txtAssunto"), subject + QLatin1Char('%'));
    QTest::mouseClick(child<QPushButton>(consult, "cmdConsultar"), Qt::LeftButton);
    auto *found = child<QTableView>(consult, "grdconsulta");
    QTRY_VERIFY(found->isVisible() && found->model()->rowCount() > 0);
    QCOMPARE(m_prompter->texts(), QStringList());
    QStringList waiting;
    for (int r = 0; r < found->model()->rowCount(); ++r) {
        // Column 0 marks the type, 1 the recipient, 2 the subject, and 22 the delivery time, all
        // zeros while the message waits.
        const QStringList cells = consult->rowCells(r);
        // Sent, to the manager, with no delivery time.
        if (cells.value(0) == QLatin1String("EN") && cells.value(2).trimmed() == subject
            && cells.value(22) == QLatin1String("00000000000000"))
            waiting << cells.value(1).trimmed();
    }
    // Exactly one waiting message, to the chosen recipient.
    QCOMPARE(waiting, QStringList{to});
    QCOMPARE(cutTexts(consult), QStringList());
    shootScreen(QStringLiteral("mail-consult"));
    QTest::mouseClick(child<QPushButton>(consult, "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(!MainWindow::current()->openedScreen(QStringLiteral("mnuConEMLGer")));
    QCOMPARE(m_prompter->texts(), QStringList());
}

// 8: "&Voltar" brings the login window back; its "&Sair" ends the run: the workstation's
// connection row and the temporary view of the results are gone.
void TestJourney::backToLoginAndExit()
{
    MainWindow *main = MainWindow::current();
    QVERIFY(main);
    // Read before leaving, while the results screen still exists; the check at the end needs a
    // view name that was really made.
    const QString view = resultsScreen() ? resultsScreen()->viewName() : QString();
    QMenuBar *bar = main->menuBar();
    // "&Voltar" is an entry of the bar itself, so one click on it returns to the login window.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->menuEntry(QStringLiteral("mnuVolta"))).center());
    QTRY_VERIFY(m_login->isVisible());
    shootScreen(QStringLiteral("back-to-login"));
    QMenuBar *loginBar = m_login->findChild<QMenuBar *>();
    QVERIFY(loginBar);
    QTest::mouseClick(loginBar, Qt::LeftButton, {}, loginBar->actionGeometry(loginControls(*m_login).mnuSai).center());
    // endProgram only records its code, so the process lives on to check what ending the run left
    // behind.
    QTRY_COMPARE(m_services->endCodes, QList<int>{0});
    QVERIFY(!m_login->isVisible());
    // What the program does once its event loop has ended.
    delete MainWindow::current();
    QCOMPARE(m_prompter->texts(), QStringList());

    // A false return from open means the connection was reopened for the checks below.
    if (!m_session->db().isOpen())
        QVERIFY(!m_session->db().open(m_db->connectString()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM InfoConex WHERE CodigoMatricula = '%1' AND Aplicacao = '%2'")
                       .arg(padCode(QStringLiteral("DEMO"), 15), padCode(productCode(), 15))),
             0);
    // The program's temporary views are named starting with VEGTR; each backend lists its views in
    // its own catalogue.
    const QString views = m_db->serverType() == QLatin1String("POSTGRESQL")
        ? QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE UPPER(viewname) LIKE 'VEGTR%'")
        : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' AND UPPER(name) LIKE 'VEGTR%'");
    QCOMPARE(count(views), 0);
    // The results screen had made a view, so a count of 0 above means it was dropped.
    QVERIFY(!view.isEmpty());
}

// Provides main() for this test class.
GTR_TEST_MAIN(TestJourney)
#include "tst_journey.moc"
