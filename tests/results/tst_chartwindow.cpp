/*
 * Drives the position chart window through the monthly results screen on real widgets. Most cases
 * build the results fixture, add the rising LIN application and run a consult on the screen. They
 * then open the chart with cmdGrafPos or a grid double-click and inspect
 * PositionChart::instance(). That instance is state shared by the whole process: a second request
 * reuses it, Esc deletes it, and cleanup deletes any that is left so each case starts without one.
 * Other cases cover styles, size inside the main window, Enter on options, printing through the
 * recording prompter, demo data and a failed open.
 */
#include "allocation/AllocationEngine.h"
#include "allocation/CalculationInput.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ResultsFixture.h"
#include "results/ui/ResultsScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "DemoResults.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "results/ui/MonthlyResultsScreen.h"
#include "results/ui/PositionChart.h"
#include "shell/ui/MainWindow.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

// Registered so a chart style can serve as a data column of styles_data.
Q_DECLARE_METATYPE(gtr::PositionChart::Style)

namespace {

// Application "LIN" rising by 1000 a month from October to March: 1,00 ... 6,00 in thousands.
QStringList risingApplication()
{
    QStringList s;
    const char *days[6] = {"2023-10-10 10:00:00", "2023-11-10 10:00:00", "2023-12-10 10:00:00",
                           "2024-01-10 10:00:00", "2024-02-10 10:00:00", "2024-03-10 10:00:00"};
    // Document numbers run from L0 to L5, so L5 is the March document that singleInstanceAndEscape
    // later raises to 9000.
    for (int m = 0; m < 6; ++m)
        s << expenseDocumentRows("01", QStringLiteral("L%1").arg(m), "R$", "LIN", "01", QString::fromLatin1(days[m]),
                                 QString::number((m + 1) * 1000));
    return s;
}

// The numbers the chart draws as text items (axis and value labels).
QStringList numberLabels(PositionChart *chart)
{
    // Keeps only texts made of an optional minus, a leading digit, then digits, dots or commas, so
    // titles such as (em milhares) drop out. Both 2,00 and 2.00 pass here, which leaves the
    // regional check to styles; hidden items are skipped.
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9.,]*$"));
    QStringList labels;
    auto *view = chart->findChild<QChartView *>();
    for (QGraphicsItem *item : view->scene()->items()) {
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible()) {
            const QString t = text->toPlainText().trimmed();
            if (number.match(t).hasMatch())
                labels << t;
        }
    }
    return labels;
}

// "&Consultar": true when the consult ran (its view exists).
bool consult(MonthlyResultsScreen &w)
{
    child<QPushButton>(&w, "cmdConsultar")->click();
    return w.viewExists();
}

// Class names of the chart's series with repeats removed, in order of first appearance, so the
// comparison is on kinds and not on how many series of each there are.
QStringList seriesKinds(QChart *chart)
{
    QStringList kinds;
    for (QAbstractSeries *s : chart->series())
        kinds << QString::fromLatin1(s->metaObject()->className());
    kinds.removeDuplicates();
    return kinds;
}

// The consult of the fixture with LIN on its own, and its chart of all applications.
struct ChartedConsult {
    MonthlyResultsScreen screen;
    explicit ChartedConsult(Session &session) : screen(session) {}
    // Types the base date as digits and LIN at both ends of the range, then consults. It can be
    // called again to rerun the consult on changed data.
    bool run()
    {
        child<QLineEdit>(&screen, "txtInicial")->setText(QStringLiteral("31032024"));
        child<QLineEdit>(&screen, "txtAplicaçãoInicial")->setText(QStringLiteral("LIN"));
        child<QLineEdit>(&screen, "txtAplicaçãoFinal")->setText(QStringLiteral("LIN"));
        return consult(screen);
    }
};

} // namespace

class TestChartWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function. The chart is a single shared instance, so a leftover one
    // would be what the next case's instance() call finds.
    void cleanup()
    {
        if (PositionChart::instance())
            delete PositionChart::instance();
    }
    void styles_data();
    void styles();
    void singleInstanceAndEscape_data() { addBackendRows(); }
    void singleInstanceAndEscape();
    void oneApplicationFromTheGrid();
    void openedInTheMainWindowAtItsSize();
    void enterOnOptionsActsAsClick();
    void printing_data();
    void printing();
    void demoChart();
    void viewGoneEndsTheRun();
};

// Initial is the style before any button is pressed: bars with trend lines, no axis titles and the
// unit in the chart title. Barra turns the bars horizontal, which puts Mês on the left axis and
// the unit at the bottom. Coluna and Linha keep Mês at the bottom, and Linha draws no bars.
void TestChartWindow::styles_data()
{
    QTest::addColumn<PositionChart::Style>("style");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("title");
    QTest::newRow("inicial") << PositionChart::Style::Initial << "" << QStringList{"QBarSeries", "QLineSeries"} << ""
                             << ""
                             << "(em milhares)";
    QTest::newRow("barras") << PositionChart::Style::Barra << "cmdBarra" << QStringList{"QHorizontalBarSeries", "QLineSeries"}
                            << "(em milhares)"
                            << "Mês"
                            << "";
    QTest::newRow("colunas") << PositionChart::Style::Coluna << "cmdColuna" << QStringList{"QBarSeries", "QLineSeries"} << "Mês"
                             << "(em milhares)"
                             << "";
    QTest::newRow("linhas") << PositionChart::Style::Linha << "cmdLinha" << QStringList{"QLineSeries"} << "Mês"
                            << "(em milhares)"
                            << "";
}

void TestChartWindow::styles()
{
    QFETCH(PositionChart::Style, style);
    QFETCH(QString, button);
    QFETCH(QStringList, kinds);
    QFETCH(QString, bottom);
    QFETCH(QString, left);
    QFETCH(QString, title);
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    RecordingPrompter *prompter = &ts.prompter();
    ChartedConsult charted(ts);
    QVERIFY(showActive(charted.screen));
    QVERIFY(charted.run());
    // Opens the chart of all applications. With only LIN in the consult's range, the chart holds a
    // single series.
    child<QPushButton>(&charted.screen, "cmdGrafPos")->click();
    PositionChart *chart = PositionChart::instance();
    QVERIFY(chart);
    QCOMPARE(chart->objectName(), QStringLiteral("frmGrafPosição"));
    QCOMPARE(chart->windowTitle(), QStringLiteral("Evolução das Aplicações no Período (em milhares)"));
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    // An empty button name keeps the initial style.
    if (!button.isEmpty())
        chart->findChild<QPushButton *>(button)->click();
    QCOMPARE(chart->style(), style);
    QCOMPARE(seriesKinds(chart->chart()), kinds);
    QCOMPARE(chart->bottomTitle(), bottom);
    QCOMPARE(chart->leftTitle(), left);
    QCOMPARE(chart->chart()->title(), title);
    // One series and its trend; the trend of 1 ... 6 is the points themselves (slope 1).
    QCOMPARE(chart->data().series.size(), 1);
    QCOMPARE(chart->data().series.first().legend, QStringLiteral("LIN"));
    QCOMPARE(chart->fitLines().size(), 1);
    const QList<QPointF> trend = chart->fitLines().first()->points();
    QCOMPARE(trend.size(), 6);
    for (int p = 0; p < 6; ++p) {
        // Each trend point sits at month index p with value p + 1, because the fit of 1 to 6 is y
        // = x over positions 1 to 6. Barra swaps the axes, so each point's coordinates swap too.
        const QPointF expected = style == PositionChart::Style::Barra ? QPointF(p + 1, p) : QPointF(p, p + 1);
        QCOMPARE(trend.at(p), expected);
    }
    // The chart lays itself out from the event loop.
    QCoreApplication::processEvents();
    // Numbers in the regional form, as on every screen: "2,00", never "2.00".
    const QStringList numbers = numberLabels(chart);
    QVERIFY(!numbers.isEmpty());
    // Regional form: groups of three digits joined by dots, then an optional comma with decimals,
    // e.g. 1.234,56 or 6,00. 6.00 fails because its dot is followed by only two digits.
    static const QRegularExpression regional(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*(,[0-9]+)?$"));
    for (const QString &n : numbers)
        QVERIFY2(regional.match(n).hasMatch(), qPrintable(numbers.join(QLatin1Char('|'))));
    // At least one label must carry decimals, so a chart with only whole-number labels would not
    // pass.
    QVERIFY2(numbers.filter(QStringLiteral(",")).size() > 0, qPrintable(numbers.join(QLatin1Char('|'))));
    // cutTexts must find nothing on the chart window, checked after the layout pass above.
    const QStringList cut = cutTexts(chart);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    // One screenshot for each data row, e.g. frmGrafPosicao-barras.
    saveScreenshot(chart, QStringLiteral("frmGrafPosicao-") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(prompter->texts(), QStringList());
}

// Runs on each backend. The chart window is modeless and single: the screen stays enabled while it
// is open, a grid double-click reuses the same window, and Esc deletes it without touching the
// screen.
void TestChartWindow::singleInstanceAndEscape()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    RecordingPrompter *prompter = &ts.prompter();
    ChartedConsult charted(ts);
    QVERIFY(showActive(charted.screen));
    QVERIFY(charted.run());
    // Grid size and total of the first query, checked after Esc: the rows stay the same while the
    // total follows the second query.
    const int rows = child<QTableView>(&charted.screen, "grdconsulta")->model()->rowCount();
    const QString total = child<QLineEdit>(&charted.screen, "txtTotal")->text();
    child<QPushButton>(&charted.screen, "cmdGrafPos")->click();
    QPointer<PositionChart> chart = PositionChart::instance();
    QVERIFY(chart);
    QVERIFY(charted.screen.isEnabled());
    // The screen's txtTipoRel and txtTipoRel2 carry the request's tipoRel and side: BotaoPos plus
    // the view name, and Despesa.
    QCOMPARE(child<QLineEdit>(&charted.screen, "txtTipoRel")->text(), QStringLiteral("BotaoPos") + charted.screen.viewName());
    QCOMPARE(child<QLineEdit>(&charted.screen, "txtTipoRel2")->text(), QStringLiteral("Despesa"));
    QCOMPARE(chart->data().series.first().values.last().toString(2), QStringLiteral("6.00"));

    // A new query does not reach the open chart; a second request only rewrites its caption.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAORATP SET Valor = 9000 WHERE Numero = 'L5        '")));
    QVERIFY(charted.run());
    // Row 0 holds the headings; row 1 is LIN.
    const QRect rect = child<QTableView>(&charted.screen, "grdconsulta")
                           ->visualRect(child<QTableView>(&charted.screen, "grdconsulta")->model()->index(1, 0));
    QTest::mouseClick(child<QTableView>(&charted.screen, "grdconsulta")->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(child<QTableView>(&charted.screen, "grdconsulta")->viewport(), Qt::LeftButton, {}, rect.center());
    // Same object, no new window. Only the title switches to the single-application form naming
    // LIN, and the data stays that of the first load.
    QCOMPARE(PositionChart::instance(), chart.data());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Evolução da Aplicação no Período LIN (em milhares)"));
    QCOMPARE(chart->data().series.first().values.last().toString(2), QStringLiteral("6.00"));

    // F1 opens the chart's own help page.
    QVERIFY(showActive(*chart));
    RecordingDesktopServices *services = &ts.desktop();
    QTest::keyClick(chart, Qt::Key_F1);
    // The help page name is frmGrafPosicao, written without the ç of the object name
    // frmGrafPosição.
    QCOMPARE(services->callsOf(QStringLiteral("showHelp")), QList<QStringList>{QStringList{"frmGrafPosicao"}});

    // Esc closes the chart; the results screen stays as it was.
    QTest::keyClick(chart, Qt::Key_Escape);
    // QTRY waits for the deferred deletion. A QPointer becomes null only when the window is
    // destroyed, so merely hiding it would not pass.
    QTRY_VERIFY(chart.isNull());
    QVERIFY(charted.screen.isVisible() && charted.screen.isEnabled());
    QCOMPARE(child<QTableView>(&charted.screen, "grdconsulta")->model()->rowCount(), rows);
    QVERIFY(charted.screen.viewExists());
    QVERIFY(total != child<QLineEdit>(&charted.screen, "txtTotal")->text()); // the second query's figures
    QCOMPARE(prompter->texts(), QStringList());
}

// With chkMil off and optTipo(2) checked, the consult is a balance. Double-clicking row 2 charts
// A2 alone through the GridsPos form.
void TestChartWindow::oneApplicationFromTheGrid()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    child<QCheckBox>(&w, "chkMil")->setChecked(false);
    child<QRadioButton>(&w, "optTipo(2)")->setChecked(true);
    QVERIFY(consult(w));
    // Rows A1, A2, LIN under the headings: the chart of A2 alone, as a balance.
    QCOMPARE(child<QTableView>(&w, "grdconsulta")->model()->index(2, 0).data().toString().trimmed(), QStringLiteral("A2"));
    const QRect rect = child<QTableView>(&w, "grdconsulta")->visualRect(child<QTableView>(&w, "grdconsulta")->model()->index(2, 0));
    QTest::mouseClick(child<QTableView>(&w, "grdconsulta")->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(child<QTableView>(&w, "grdconsulta")->viewport(), Qt::LeftButton, {}, rect.center());
    PositionChart *chart = PositionChart::instance();
    QVERIFY(chart);
    QCOMPARE(child<QLineEdit>(&w, "txtTipoRel")->text(), QStringLiteral("GridsPos") + w.viewName());
    QCOMPARE(child<QLineEdit>(&w, "txtTipoRel2")->text(), QStringLiteral("Saldo"));
    QCOMPARE(chart->windowTitle(), QStringLiteral("Evolução da Aplicação no Período A2 (em milhares)"));
    QCOMPARE(chart->data().series.size(), 1);
    QCOMPARE(chart->data().series.first().legend, QStringLiteral("A2"));
    // 20 revenue in December, 9 expense in February (the balance signs it).
    QStringList values;
    for (const Money &m : chart->data().series.first().values)
        values << m.toString(2);
    QCOMPARE(values, (QStringList{"0.00", "0.00", "0.02", "0.00", "-0.01", "0.00"}));
}

// From a results screen in the main window the chart opens in a child window of its own
// designed size, not squeezed to what its layout would accept.
void TestChartWindow::openedInTheMainWindowAtItsSize()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    // Registers the results screens so openScreen can find mnuConGtrAno. Both this and the layout
    // size are reset after the main window's block ends.
    registerResultsScreens();
    // The designed screen size: activation scales nothing.
    SetLayoutScreenSize(referenceScreenSize());
    RecordingPrompter *prompter = &ts.prompter();
    {
        MainWindow main(ts);
        main.resize(1280, 880);
        QVERIFY(showActive(main));
        auto *w = qobject_cast<MonthlyResultsScreen *>(main.openScreen(QStringLiteral("mnuConGtrAno")));
        QVERIFY(w);
        child<QLineEdit>(w, "txtInicial")->setText(QStringLiteral("31032024"));
        QVERIFY(consult(*w));
        child<QPushButton>(w, "cmdGrafPos")->click();
        QPointer<PositionChart> chart = PositionChart::instance();
        QVERIFY(chart);
        auto *sub = qobject_cast<QMdiSubWindow *>(chart->parentWidget());
        QVERIFY(sub);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        // 724 x 399 inside the child window's frame, as far as the work area has room.
        const QSize frame = sub->size() - chart->size();
        const QSize wanted = (QSize(724, 399) + frame).boundedTo(main.workArea()->viewport()->size());
        QVERIFY2(sub->width() >= wanted.width() && sub->height() >= wanted.height(),
                 qPrintable(
                     QStringLiteral("%1x%2, wanted %3x%4").arg(sub->width()).arg(sub->height()).arg(wanted.width()).arg(wanted.height())));
        QVERIFY(sub->contentsRect().contains(chart->geometry()));
        // The consult's own child window: a fixed border and no control box.
        auto *consultWindow = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(consultWindow);
        // None of the minimize, maximize, close or system-menu hints may be set on the consult's
        // sub-window, and it must have no system menu.
        QCOMPARE(consultWindow->windowFlags()
                     & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
                 Qt::WindowFlags());
        QVERIFY(!consultWindow->systemMenu());
        QCOMPARE(prompter->texts(), QStringList());
    }
    // An empty factory and an empty layout size keep later cases from inheriting either the
    // registration or the designed size.
    MainWindow::registerScreen(QStringLiteral("mnuConGtrAno"), MainWindow::ScreenFactory());
    SetLayoutScreenSize(QSize());
}

// Enter on an option button or on "Valor expresso em milhares" acts as a click: after a consult
// the click runs it again with the new choice.
void TestChartWindow::enterOnOptionsActsAsClick()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    RecordingPrompter *prompter = &ts.prompter();
    ChartedConsult charted(ts);
    QVERIFY(showActive(charted.screen));
    QVERIFY(charted.run());
    MonthlyResultsScreen &w = charted.screen;
    // Total with chkMil on, as ChartedConsult leaves it. Return unticks the box and reruns the
    // consult, and Enter ticks it again and must bring this text back.
    const QString inThousands = child<QLineEdit>(&w, "txtTotal")->text();
    child<QCheckBox>(&w, "chkMil")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(child<QCheckBox>(&w, "chkMil"), Qt::Key_Return);
    QVERIFY(!child<QCheckBox>(&w, "chkMil")->isChecked());
    const QString inUnits = child<QLineEdit>(&w, "txtTotal")->text();
    QVERIFY2(inUnits != inThousands, qPrintable(inUnits));
    // Key_Enter is the keypad key, tested separately from Return.
    QTest::keyClick(child<QCheckBox>(&w, "chkMil"), Qt::Key_Enter);
    QVERIFY(child<QCheckBox>(&w, "chkMil")->isChecked());
    QCOMPARE(child<QLineEdit>(&w, "txtTotal")->text(), inThousands);
    // "Receita": LIN has no revenue.
    child<QRadioButton>(&w, "optTipo(1)")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(child<QRadioButton>(&w, "optTipo(1)"), Qt::Key_Return);
    QVERIFY(child<QRadioButton>(&w, "optTipo(1)")->isChecked());
    QVERIFY(child<QLineEdit>(&w, "txtTotal")->text() != inThousands);
    QCOMPARE(prompter->texts(), QStringList());
}

void TestChartWindow::printing_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("asked");
    // Portrait prints without a question. Landscape asks a yes/no question answered from answers:
    // no prints nothing, yes prints.
    QTest::newRow("retrato") << false << QList<bool>{} << true << false;
    QTest::newRow("paisagem, nao") << true << QList<bool>{false} << false << true;
    QTest::newRow("paisagem, sim") << true << QList<bool>{true} << true << true;
}

void TestChartWindow::printing()
{
    QFETCH(bool, landscape);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, printed);
    QFETCH(bool, asked);
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(risingApplication()));
    RecordingPrompter *prompter = &ts.prompter();
    ChartedConsult charted(ts);
    QVERIFY(showActive(charted.screen));
    QVERIFY(charted.run());
    child<QPushButton>(&charted.screen, "cmdGrafPos")->click();
    QPointer<PositionChart> chart = PositionChart::instance();
    QVERIFY(chart);
    // The print choice is queued before the double-click. Its PDF path in a temporary directory
    // shows whether anything was printed.
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.landscape = landscape;
    choice.pdfFile = dir.filePath(QStringLiteral("grafico.pdf"));
    prompter->printAnswers << choice;
    prompter->answers = answers;
    // Double-clicking the chart view starts printing. In every row the printer request comes up in
    // portrait, and only the chosen landscape leads to the question.
    QTest::mouseDClick(child<QChartView>(chart, "grpConsulta")->viewport(), Qt::LeftButton, {},
                       child<QChartView>(chart, "grpConsulta")->viewport()->rect().center());
    QCOMPARE(prompter->printRequests.size(), 1);
    QVERIFY(!prompter->printRequests.first().landscape);
    QCOMPARE(QFileInfo::exists(choice.pdfFile), printed);
    const QStringList texts = prompter->texts();
    QCOMPARE(texts.size(), asked ? 2 : 1); // the printer request, then the question
    if (asked) {
        QVERIFY(texts.last().contains(QStringLiteral("modo paisagem")));
        QVERIFY(texts.last().contains(QStringLiteral("possível imprimir este relatorio no modo retrato")));
    }
    // A printed file must be larger than 1000 bytes.
    if (printed)
        QVERIFY(QFileInfo(choice.pdfFile).size() > 1000);
    // Cancelling the dialog prints nothing and says nothing; the window stays open.
    QVERIFY(!chart->printChart());
    QVERIFY(!chart.isNull() && chart->isVisible());
}

// Allocates the demo data, consults it as a balance at demoToday and saves one screenshot for each
// style. The only checks are that there is more than one series and that no prompt was shown.
void TestChartWindow::demoChart()
{
    TestSession ts;
    QString error;
    QVERIFY2(allocateDemoData(ts, &error), qPrintable(error));
    RecordingPrompter *prompter = &ts.prompter();
    const QDate today = demoToday();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(today.toString(QStringLiteral("ddMMyyyy")));
    child<QRadioButton>(&w, "optTipo(2)")->setChecked(true);
    QVERIFY(consult(w));
    child<QPushButton>(&w, "cmdGrafPos")->click();
    PositionChart *chart = PositionChart::instance();
    QVERIFY(chart);
    QVERIFY(chart->data().series.size() > 1);
    chart->resize(900, 520);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    for (const char *button : {"cmdBarra", "cmdColuna", "cmdLinha"}) {
        chart->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        QCoreApplication::processEvents();
        // Screenshot names drop the cmd prefix of each button: barra, coluna, linha.
        saveScreenshot(chart, QStringLiteral("frmGrafPosicao-demo-") + QString::fromLatin1(button).mid(3).toLower());
    }
    QCOMPARE(prompter->texts(), QStringList());
}

// Opening with a view that does not exist returns null and leaves no instance. The user gets
// exactly one critical message, and endRunAfterError is called once.
void TestChartWindow::viewGoneEndsTheRun()
{
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    RecordingDesktopServices *services = &ts.desktop();
    ChartRequest request;
    request.tipoRel = QStringLiteral("BotaoPosVEGTRGONE01");
    request.side = QStringLiteral("Despesa");
    request.moeda = QStringLiteral("R$   ");
    request.baseDate = QDate(2024, 3, 31);
    QCOMPARE(PositionChart::open(ts, nullptr, request, QStringLiteral("Evolução")), nullptr);
    QCOMPARE(PositionChart::instance(), nullptr);
    QCOMPARE(prompter->entries.size(), 1);
    QCOMPARE(prompter->entries.first().icon, Prompter::Icon::Critical);
    QCOMPARE(services->count(QStringLiteral("endRunAfterError")), 1);
}

GTR_TEST_MAIN(TestChartWindow)
#include "tst_chartwindow.moc"
