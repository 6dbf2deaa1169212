/*
 * Drives RuleCoverageScreen over the coverage fixture: consulting a period, the grid's rows and
 * export, refusals that move the focus to the offending field, double-click navigation from inside
 * MainWindow to the rule screens, and printing the demo data to PDF. Widgets are found by
 * objectName, then typed into and clicked as a user would. Messages are read back from the
 * TestSession's recording prompter, which also answers the print dialog. Screenshots are saved for
 * both the fixture and the demo data.
 */
#include "CoverageFixture.h"
#include "DemoData.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "coverage/ui/CoverageScreens.h"
#include "coverage/ui/RuleCoverageScreen.h"
#include "data/SqlText.h"
#include "rules/ui/RulesScreens.h"
#include "ScreenChecks.h"
#include "services/GridExport.h"
#include "shell/ui/MainWindow.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// The window must be shown and active before typing and focus checks. The result tells whether it
// became active within the wait.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Searches the whole widget tree under screen; returns null when no child of that type bears the
// name.
template <class T> T *child(QWidget *screen, const char *name) { return screen->findChild<T *>(QString::fromUtf8(name)); }

// Reads each row's display text cell by cell and joins the cells with "|", the format of
// expectedCoverageRows.
QStringList gridRows(QTableView *grid)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The row of the grid whose cells start with these.
int rowStarting(QTableView *grid, const QString &start)
{
    const QStringList rows = gridRows(grid);
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).startsWith(start))
            return r;
    // -1 when no row starts that way.
    return -1;
}

// Column 3 holds the application. The row is scrolled into view so its cell has a real position,
// then clicked to select it before the double-click.
void doubleClickRow(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 3);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The session acts as the fixture user in company 01, so company 02's rows are visible while their
// rules belong to the other company.
void setUpSession(TestSession &ts)
{
    ts.context().matricula = padCode(coverageUser(), 15);
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().empresaNome = QStringLiteral("Empresa 01");
    ts.context().empresaNomeAbrev = QStringLiteral("EMP01");
}

// Fills both date fields as text and presses Consultar; an empty string leaves that field blank.
void consult(RuleCoverageScreen &w, const QString &inicial, const QString &base)
{
    child<QLineEdit>(&w, "txtInicial")->setText(inicial);
    child<QLineEdit>(&w, "txtDataBase")->setText(base);
    child<QPushButton>(&w, "cmdConsultar")->click();
}

// Extracts the PDF's text with the external pdftotext, in layout mode, to standard output. If the
// program does not run or finish within 60 seconds, the text is empty and the checks on it fail.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

} // namespace

class TestCoverageScreen : public QObject {
    Q_OBJECT
private slots:
    void showsTheCoverage_data() { addBackendRows(); }
    void showsTheCoverage();
    void refusals_data();
    void refusals();
    void doubleClickOpensTheRules();
    void demoData();
};

// The grid shows the month's coverage, largest gap first; the export reads the same rows.
void TestCoverageScreen::showsTheCoverage()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.database().ok(), qPrintable(ts.database().error()));
    QVERIFY(buildCoverageFixture(ts.database()));
    setUpSession(ts);
    RuleCoverageScreen w(ts);
    QVERIFY(showActive(w));
    // Printing stays off until a consult has filled the grid.
    QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled());
    // The initial date is typed without separators and the base date with them; both must be
    // accepted, and the initial date comes back formatted.
    consult(w, QStringLiteral("01062026"), QStringLiteral("30/06/2026"));
    QCOMPARE(ts.prompter().texts(), QStringList());
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    QCOMPARE(gridRows(grid), expectedCoverageRows());
    QCOMPARE(child<QLineEdit>(&w, "txtInicial")->text(), QStringLiteral("01/06/2026"));
    QVERIFY(child<QPushButton>(&w, "cmdImprimir")->isEnabled() && child<QPushButton>(&w, "cmdGeraArq")->isEnabled());
    // cutTexts must report nothing for the window at its shown size.
    const QStringList cut = cutTexts(&w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    saveScreenshot(&w, QStringLiteral("frmConGtrCob"));

    ExportOptions options;
    options.delimited = true;
    options.delimiter = QStringLiteral("|");
    // The export reads the screen's own grid: the headings first, then the displayed rows, each
    // with "|" after every cell.
    QStringList lines = exportLines(w.exportGrid(), options);
    QCOMPARE(lines.takeFirst(), coverageHeadings().join(QLatin1Char('|')) + QLatin1Char('|'));
    QStringList expected;
    for (const QString &row : expectedCoverageRows())
        expected << row + QLatin1Char('|');
    QCOMPARE(lines, expected);

    // A period without movements: the message, and nothing to print or export.
    consult(w, QString(), QStringLiteral("31/12/2025"));
    QCOMPARE(ts.prompter().texts(), QStringList{QStringLiteral("Não há movimentos no período")});
    // The grid is emptied rather than keeping June's rows.
    QCOMPARE(grid->model()->rowCount(), 0);
    QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled());
}

void TestCoverageScreen::refusals_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("empresaInicial");
    QTest::addColumn<QString>("focus");
    // Each case gets the period or the company wrong in one way. focus names the field that must
    // hold the focus after the message; for an initial date after the base, that is the base date.
    QTest::newRow("no base date") << ""
                                  << ""
                                  << ""
                                  << "txtDataBase";
    QTest::newRow("a date that does not exist") << ""
                                                << "31062026"
                                                << ""
                                                << "txtDataBase";
    QTest::newRow("initial after base") << "01072026"
                                        << "30062026"
                                        << ""
                                        << "txtDataBase";
    QTest::newRow("companies not permitted") << ""
                                             << "30062026"
                                             << "03"
                                             << "txtEmpresaInicial";
}

// The calculation's checks of the period and the companies, with the focus on the field.
void TestCoverageScreen::refusals()
{
    QFETCH(QString, inicial);
    QFETCH(QString, base);
    QFETCH(QString, empresaInicial);
    QFETCH(QString, focus);
    TestSession ts;
    QVERIFY(buildCoverageFixture(ts.database()));
    setUpSession(ts);
    RuleCoverageScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtEmpresaInicial")->setText(empresaInicial);
    // The final company mirrors the initial one, or is "ZZ" when that is empty. The range is
    // therefore either every company or just 03, which the user may not act for.
    child<QLineEdit>(&w, "txtEmpresaFinal")->setText(empresaInicial.isEmpty() ? QStringLiteral("ZZ") : empresaInicial);
    consult(w, inicial, base);
    // Each refusal shows exactly one message.
    QCOMPARE(ts.prompter().texts().size(), 1);
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QCOMPARE(child<QTableView>(&w, "grdconsulta")->model()->rowCount(), 0);
}

// From the main window: a double-click opens the rule screen of the row's side on its
// application and category; a row of another company says where its rules are kept.
void TestCoverageScreen::doubleClickOpensTheRules()
{
    TestSession ts;
    QVERIFY(buildCoverageFixture(ts.database()));
    setUpSession(ts);
    // Registration makes the menu names known to MainWindow, so openScreen can build the coverage
    // screen and the double-click can open the rule screens.
    registerRulesScreens();
    registerCoverageScreens();
    MainWindow main(ts);
    main.resize(1280, 900);
    QVERIFY(showActive(main));
    auto *w = qobject_cast<RuleCoverageScreen *>(main.openScreen(QStringLiteral("mnuConGtrCob")));
    QVERIFY(w);
    consult(*w, QStringLiteral("01062026"), QStringLiteral("30062026"));
    QTableView *grid = child<QTableView>(w, "grdconsulta");
    struct Case {
        const char *row, *form, *application, *category;
        int rules;
    };
    // The ADM/10 expense row must open frmTabGtrRatD with its two rules. The COM/50 revenue row
    // must open frmTabGtrRatR, whose rule count is not checked (-1).
    for (const Case &c : {Case{"Despesa|01|0001|ADM|10|", "frmTabGtrRatD", "ADM", "10", 2},
                          Case{"Receita|01|0001|COM|50|", "frmTabGtrRatR", "COM", "50", -1}}) {
        const int row = rowStarting(grid, QString::fromLatin1(c.row));
        QVERIFY(row >= 0);
        doubleClickRow(grid, row);
        QWidget *rules = nullptr;
        // When several open forms share the name, the last one found is kept.
        for (QWidget *open : main.workArea()->findChildren<QWidget *>(QString::fromLatin1(c.form)))
            rules = open;
        QVERIFY2(rules, c.form);
        QCOMPARE(child<QLineEdit>(rules, "txtAplicação")->text().trimmed(), QString::fromLatin1(c.application));
        QCOMPARE(child<QLineEdit>(rules, "txtCategoria")->text().trimmed(), QString::fromLatin1(c.category));
        // The rule set of the pair is loaded (none on the revenue side).
        if (c.rules >= 0)
            QCOMPARE(child<QTableView>(rules, "grdconsulta")->model()->rowCount(), c.rules);
        // Going back to the coverage window lets the next double-click reach its grid.
        main.workArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    }
    const int before = int(ts.prompter().texts().size());
    // Company 02's row opens no rule screen; it only adds a message naming the company that must
    // be in use.
    doubleClickRow(grid, rowStarting(grid, QStringLiteral("Despesa|02|")));
    QCOMPARE(ts.prompter().texts().mid(before),
             QStringList{QStringLiteral("As regras de rateio da empresa 02 são mantidas com a empresa 02 em uso")});
    // Afterwards the coverage menu entry is registered with a default-constructed ScreenFactory.
    MainWindow::registerScreen(QStringLiteral("mnuConGtrCob"), MainWindow::ScreenFactory());
}

// The demonstration data of the last six months: the screenshot and the printed list.
void TestCoverageScreen::demoData()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    // generateDemoData must succeed on the session's backend. The DEMO user and company 01's names
    // then come from the generated data.
    QVERIFY(!generateDemoData(tdb.session(), Dialect::forServerType(tdb.serverType())).isError());
    ts.context().matricula = padCode(QStringLiteral("DEMO"), 15);
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().empresaNome = tdb.scalar(QStringLiteral("SELECT Nome FROM Empresa WHERE Codigo = '01'"));
    ts.context().empresaNomeAbrev = tdb.scalar(QStringLiteral("SELECT NomeAbrev FROM Empresa WHERE Codigo = '01'"));
    const QDate today = demoToday();
    RuleCoverageScreen w(ts);
    w.resize(1100, 640);
    QVERIFY(showActive(w));
    // The period runs from the first of the month five months before demoToday up to demoToday,
    // six calendar months in all; a today of 15/06/2026 gives 01/01/2026 to 15/06/2026.
    consult(w, QDate(today.year(), today.month(), 1).addMonths(-5).toString(QStringLiteral("ddMMyyyy")),
            today.toString(QStringLiteral("ddMMyyyy")));
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    // If this fails, the prompter's messages are printed to show why the grid stayed small.
    QVERIFY2(grid->model()->rowCount() > 3, qPrintable(ts.prompter().texts().join(QLatin1Char('|'))));
    const QStringList cut = cutTexts(&w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    saveScreenshot(&w, QStringLiteral("frmConGtrCob-demo"));
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("frmConGtrCob-demo.pdf"));
    choice.landscape = true;
    // The prompter answers the print dialog with this choice: accepted, to a PDF file, in
    // landscape.
    ts.prompter().printAnswers << choice;
    child<QPushButton>(&w, "cmdImprimir")->click();
    const QString text = pdfText(choice.pdfFile);
    QVERIFY2(text.contains(QStringLiteral("COBERTURA DE RATEIO")), qPrintable(text.left(400)));
    // The first row's application must appear in the PDF, which ties the print to the grid.
    QVERIFY(text.contains(grid->model()->index(0, 3).data().toString()));
    keepBesideScreenshots(choice.pdfFile, QStringLiteral("frmConGtrCob-demo.pdf"));
}

GTR_TEST_MAIN(TestCoverageScreen)
#include "tst_coveragescreen.moc"
