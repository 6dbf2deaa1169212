// "Parâmetros para Telas" on SQLite and PostgreSQL.
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "access/ScreenParameters.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"
#include "shell/ui/ScreenParametersScreen.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace gtr;
using namespace gtr::test;

namespace {
// The user code padded with blanks to 15 characters, as statements() shows it quoted: 'DEMO' plus
// eleven blanks, so lookups match the stored column exactly.
const QString kUser = padCode(QStringLiteral("DEMO"), 15);
// A second user whose rows changeUpdatesOnlyThisModule seeds and then expects to find unchanged.
const QString kOther = padCode(QStringLiteral("OUTRO"), 15);

// A screen that stands for any screen opened from the menus.
class PlainScreen : public Screen {
public:
    // The fixed 300 by 200 size keeps each subwindow well inside the 900 by 700 main window of
    // cascadeChoiceReachesTheNextScreen.
    PlainScreen(Session &session, const QString &name) : Screen(session, name) { resize(300, 200); }
};

// findChild returns null when no widget of type T carries that object name; the default type
// serves the cmdAlterar button lookups.
template <class T = QPushButton> T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromUtf8(name)); }
QCheckBox *box(QWidget &w, const char *name) { return child<QCheckBox>(w, name); }

// Fills the context fields the screen reads: the user whose rows it loads and writes, and the
// company shown in its title.
void setUser(SessionContext &context)
{
    context.matricula = kUser;
    context.empresaNomeAbrev = QStringLiteral("ALFA");
}
} // namespace

class TestScreenParameters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before every test: layout is computed for the reference screen size, and the
        // service screens are registered before any main window is built.
        SetLayoutScreenSize(referenceScreenSize());
        registerServiceScreens();
    }
    void statements();
    void missingRowsAreCreated_data() { addBackendRows(); }
    void missingRowsAreCreated();
    // Rows are listed in the _data function below: three value pairs per backend.
    void changeUpdatesOnlyThisModule_data();
    void changeUpdatesOnlyThisModule();
    void cascadeChoiceReachesTheNextScreen_data();
    void cascadeChoiceReachesTheNextScreen();
};

void TestScreenParameters::statements()
{
    // The PARAMAMBMR select and update filter by user and module, while the PARAMAMB update
    // filters by user only; true is written as 'S' and false as 'N'.
    QCOMPARE(ScreenParameters::selectResSql(kUser),
             QStringLiteral("SELECT * FROM PARAMAMBMR WHERE USUARIO = 'DEMO           ' AND  MODULO = 'KORAGTR        ' "));
    QCOMPARE(ScreenParameters::updateAmbSql(kUser, false),
             QStringLiteral("UPDATE PARAMAMB SET  AMBTELAS  = 'N'  WHERE USUARIO = 'DEMO           ' "));
    QCOMPARE(ScreenParameters::updateResSql(kUser, true),
             QStringLiteral("UPDATE PARAMAMBMR SET  RESAJUSTADA  = 'S'  WHERE USUARIO = 'DEMO           '   AND  MODULO  = "
                            "'KORAGTR        ' "));
}

void TestScreenParameters::missingRowsAreCreated()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    TestDatabase &tdb = ts.database();
    // The database starts empty for this user, so building the screen inserts one row in each
    // table with 'S', which shows as both boxes ticked.
    ScreenParametersScreen screen(ts);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(box(screen, "chkAmbTelas")->isChecked());
    QVERIFY(box(screen, "chkResAju")->isChecked());
    QVERIFY(child(screen, "cmdAlterar")->isEnabled());
    // The title carries the user code with its padding trimmed and the company in parentheses;
    // what follows the last dash is not compared.
    QVERIFY(screen.windowTitle().startsWith(QStringLiteral("Parâmetros para Telas - DEMO (ALFA) - ")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kUser)), QStringLiteral("S"));
    QCOMPARE(
        tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAGTR        '").arg(kUser)),
        QStringLiteral("S"));
    // F1 is swallowed here.
    QTest::keyClick(box(screen, "chkAmbTelas"), Qt::Key_F1);
    // The swallowed key leaves no showHelp call in the recorded desktop services and no prompt.
    QCOMPARE(ts.desktop().count(QStringLiteral("showHelp")), 0);
    QVERIFY(ts.prompter().entries.isEmpty());
    QCOMPARE(cutTexts(&screen), QStringList());
    // Saved under the screen's form name for visual comparison.
    saveScreenshot(&screen, QStringLiteral("frmTabAmb"));

    // A second opening finds the rows and adds none.
    ScreenParametersScreen again(ts);
    // One row in each table proves that the second construction found the rows inserted by the
    // first and inserted no duplicates.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMAMB")), QStringLiteral("1"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMAMBMR")), QStringLiteral("1"));
}

void TestScreenParameters::changeUpdatesOnlyThisModule_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<bool>("adjust");
    for (const QString &b : availableBackends()) {
        // The 'adjust only' combination is not among the rows; each backend runs the other three.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("both off")))) << b << false << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("cascade only")))) << b << true << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("both on")))) << b << true << true;
    }
}

void TestScreenParameters::changeUpdatesOnlyThisModule()
{
    QFETCH(QString, backend);
    QFETCH(bool, cascade);
    QFETCH(bool, adjust);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    TestDatabase &tdb = ts.database();
    // kUser starts with 'N' in both tables, so the screen must open with both boxes unticked;
    // every other seeded row holds 'S' and must keep it.
    QVERIFY(tdb.exec({
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'N')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'S')").arg(kOther),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'N')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAFIN        ', 'S')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'S')").arg(kOther),
    }));
    ScreenParametersScreen screen(ts);
    QVERIFY(!box(screen, "chkAmbTelas")->isChecked());
    QVERIFY(!box(screen, "chkResAju")->isChecked());
    box(screen, "chkAmbTelas")->setChecked(cascade);
    box(screen, "chkResAju")->setChecked(adjust);
    // Clicking Alterar writes both choices; no prompt may appear on success.
    QTest::mouseClick(child(screen, "cmdAlterar"), Qt::LeftButton);
    QVERIFY(ts.prompter().entries.isEmpty());
    const QString amb = cascade ? QStringLiteral("S") : QStringLiteral("N");
    const QString res = adjust ? QStringLiteral("S") : QStringLiteral("N");
    // The session context is updated as well as the tables, so later screens in the same session
    // see the new values.
    QCOMPARE(ts.context().ambTelas, amb);
    QCOMPARE(ts.context().resAjustada, res);
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kUser)), amb);
    QCOMPARE(
        tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAGTR        '").arg(kUser)),
        res);
    // Another module's row of the same user and the other user's rows are untouched.
    QCOMPARE(
        tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAFIN        '").arg(kUser)),
        QStringLiteral("S"));
    // kOther has a single PARAMAMBMR row, so scalar reads exactly that row.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1'").arg(kOther)), QStringLiteral("S"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kOther)), QStringLiteral("S"));
}

void TestScreenParameters::cascadeChoiceReachesTheNextScreen_data()
{
    QTest::addColumn<bool>("cascade");
    QTest::newRow("ticked: cascaded") << true;
    QTest::newRow("unticked: top-left corner") << false;
}

void TestScreenParameters::cascadeChoiceReachesTheNextScreen()
{
    QFETCH(bool, cascade);
    // Runs on the default backend only, since this case checks window placement rather than SQL.
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    // Factories are registered by menu name so openScreen can build plain screens; they are
    // removed again at the end of the test.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatD"), [](Session &session, QWidget *) -> QWidget * {
        return new PlainScreen(session, QStringLiteral("frmTabGtrRatD"));
    });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopD"), [](Session &session, QWidget *) -> QWidget * {
        return new PlainScreen(session, QStringLiteral("frmTabGtrCopD"));
    });
    MainWindow window(ts);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An earlier screen is already open when the parameter screen is used and the next screen is
    // placed.
    window.openScreen(QStringLiteral("mnuTabGtrRatD"));

    // Opening through the menu entry marks the entry as checked while its screen is open.
    window.menuEntry(QStringLiteral("mnuTabAmb"))->trigger();
    auto *screen = qobject_cast<ScreenParametersScreen *>(window.openedScreen(QStringLiteral("mnuTabAmb")));
    QVERIFY(screen);
    QVERIFY(window.menuEntry(QStringLiteral("mnuTabAmb"))->isChecked());
    box(*screen, "chkAmbTelas")->setChecked(cascade);
    QTest::mouseClick(child(*screen, "cmdAlterar"), Qt::LeftButton);
    // The screen closes and its entry loses the mark.
    QTRY_VERIFY(!window.openedScreen(QStringLiteral("mnuTabAmb")));
    QVERIFY(!window.menuEntry(QStringLiteral("mnuTabAmb"))->isChecked());

    QWidget *next = window.openScreen(QStringLiteral("mnuTabGtrCopD"));
    QVERIFY(next);
    auto *sub = qobject_cast<QMdiSubWindow *>(next->parentWidget());
    // Unticked places the next subwindow at (0, 0); ticked places it anywhere else.
    QCOMPARE(sub->pos() == QPoint(0, 0), !cascade);
    QVERIFY(ts.prompter().entries.isEmpty());
    // Passing an empty factory removes each registration, so these names do not stay registered
    // for other tests.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatD"), MainWindow::ScreenFactory());
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopD"), MainWindow::ScreenFactory());
}

GTR_TEST_MAIN(TestScreenParameters)
#include "tst_screenparameters.moc"
