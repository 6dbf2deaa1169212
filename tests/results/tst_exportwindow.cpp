// Runs on an offscreen screen of 1366×768 (see CMakeLists.txt): the export window of the
// monthly results consult, opened inside the main window's work area.
#include "WindowControls.h"
#include "ResultsFixture.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "results/ui/ResultsScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "results/ui/MonthlyResultsScreen.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

using namespace gtr;
using namespace gtr::test;

namespace {

QList<GridExportWindow *> exportWindows(MainWindow &main) { return main.workArea()->findChildren<GridExportWindow *>(); }

// Where a control of the export window lies, in the work area's viewport.
QRect inViewport(QWidget *control, QMdiArea *area) { return QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size()); }

} // namespace

class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void opensInViewOncePerConsult();
};

void TestExportWindow::placement_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");
    // Left and top both at (area height − window height) / 6.
    QTest::newRow("fits") << QRect(0, 0, 1366, 700) << QSize(700, 220) << QSize() << QRect(80, 80, 700, 220);
    QTest::newRow("area not at the origin") << QRect(10, 20, 1000, 600) << QSize(400, 300) << QSize() << QRect(60, 70, 400, 300);
    // A narrow area: the left edge comes back so the right edge stays inside.
    QTest::newRow("narrow") << QRect(0, 0, 500, 700) << QSize(450, 100) << QSize() << QRect(50, 100, 450, 100);
    // Larger than the area: shrunk to it, down to the window's minimum.
    QTest::newRow("too large") << QRect(0, 0, 600, 400) << QSize(900, 500) << QSize(300, 200) << QRect(0, 0, 600, 400);
    QTest::newRow("minimum wins") << QRect(0, 0, 600, 400) << QSize(900, 500) << QSize(700, 200) << QRect(0, 0, 700, 400);
}

void TestExportWindow::placement()
{
    QFETCH(QRect, area);
    QFETCH(QSize, window);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    QCOMPARE(GridExportWindow::placement(area, window, minimum), expected);
}

// At 1366×768 the export window opens inside the visible work area, where the rule puts it,
// its file field and buttons in view and no text cut; a second "&Gera Arq." brings the same
// window forward instead of opening another.
void TestExportWindow::opensInViewOncePerConsult()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->size(), QSize(1366, 768));
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    ts.context().resAjustada = QStringLiteral("S");
    SetLayoutScreenSize(QSize());
    registerResultsScreens();
    RecordingPrompter *prompter = &ts.prompter();
    {
        MainWindow main(ts);
        main.setGeometry(screen->availableGeometry());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *consult = qobject_cast<MonthlyResultsScreen *>(main.openScreen(QStringLiteral("mnuConGtrAno")));
        QVERIFY(consult);
        auto *geraArq = consult->findChild<QPushButton *>(QStringLiteral("cmdGeraArq"));
        consult->findChild<QLineEdit *>(QStringLiteral("txtInicial"))->setText(QStringLiteral("31032024"));
        consult->findChild<QPushButton *>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY(consult->viewExists());
        QVERIFY(geraArq->isEnabled());

        geraArq->click();
        QTRY_COMPARE(exportWindows(main).size(), 1);
        GridExportWindow *exporter = exportWindows(main).first();
        QCOMPARE(exporter->caller(), consult);
        auto *sub = qobject_cast<QMdiSubWindow *>(exporter->parentWidget());
        QVERIFY(sub);
        QTRY_VERIFY(sub->isVisible());
        QMdiArea *area = main.workArea();
        const QRect visible = area->viewport()->rect()
            & QRect(area->viewport()->mapFromGlobal(screen->availableGeometry().topLeft()), screen->availableGeometry().size());
        // After the first activation has rescaled it for the screen.
        QTRY_VERIFY2(visible.contains(sub->geometry()),
                     qPrintable(QStringLiteral("window %1,%2 %3x%4 outside %5x%6")
                                    .arg(sub->x())
                                    .arg(sub->y())
                                    .arg(sub->width())
                                    .arg(sub->height())
                                    .arg(visible.width())
                                    .arg(visible.height())));
        QCOMPARE(sub->geometry(), GridExportWindow::placement(visible, sub->size(), sub->minimumSizeHint()));
        for (QWidget *control : std::initializer_list<QWidget *>{
                 exportControls(exporter).txtArqLog, exportControls(exporter).chkSemAcento, exportControls(exporter).chkDelimitar,
                 exportControls(exporter).txtDelimitador, exportControls(exporter).cmdIncluir, exportControls(exporter).cmdLimpar,
                 exportControls(exporter).cmdFim})
            QVERIFY2(visible.contains(inViewport(control, area)), qPrintable(control->objectName()));
        const QStringList cut = cutTexts(exporter);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        saveScreenshot(&main, QStringLiteral("frmTabExpGrid-1366x768"));

        // The consult comes forward, then a second click: the same window, in front again.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(consult->parentWidget()));
        QCOMPARE(area->activeSubWindow()->widget(), consult);
        geraArq->click();
        QCOMPARE(exportWindows(main).size(), 1);
        QCOMPARE(exportWindows(main).first(), exporter);
        QTRY_COMPARE(area->activeSubWindow(), sub);

        // Once closed, the next click opens a new one.
        exportControls(exporter).cmdFim->click();
        QTRY_COMPARE(exportWindows(main).size(), 0);
        geraArq->click();
        QTRY_COMPARE(exportWindows(main).size(), 1);
        QCOMPARE(prompter->texts(), QStringList());
    }
    MainWindow::registerScreen(QStringLiteral("mnuConGtrAno"), MainWindow::ScreenFactory());
}

GTR_TEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
