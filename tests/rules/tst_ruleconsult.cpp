/*
 * Exercises the rules consult end to end: filter checks and normalisation, the SQL it builds, the
 * rows it returns on each backend, and the screen that shows them in a sortable grid and exports
 * and prints them. Database tests open a fresh CaseSession through openSession and load rule and
 * company fixtures plus the rows from consultRows. Cleanup then requires the session to close with
 * 0. Screen tests find widgets by object name and read user prompts from the session's
 * RecordingPrompter instead of real dialogs. Printing is checked by turning the produced PDF back
 * into text with pdftotext.
 */
#include "BulkFixture.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "services/ReportLayout.h"
#include "rules/RuleConsult.h"
#include "rules/ui/RulesScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "services/ui/WidgetReportWriter.h"
#include "CaseSession.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"
#include "rules/ui/RuleConsultScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

using namespace gtr;
using namespace gtr::test;

Q_DECLARE_METATYPE(gtr::RuleConsultFilters)
Q_DECLARE_METATYPE(gtr::ConsultField)

namespace {

// Runs pdftotext with -layout and writes to standard output, so the text comes back in page order.
// If the tool has not finished after 60 seconds, an empty string is returned and every later count
// is zero.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Collects the trimmed display text of column c in the model's current row order, so after a
// header click it reflects the sort.
QStringList column(QTableView *grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, c).data().toString().trimmed();
    return texts;
}

int rowCount(QWidget *w) { return grid(w)->model()->rowCount(); }
QVariant background(QWidget *w, int row, int column) { return grid(w)->model()->index(row, column).data(Qt::BackgroundRole); }
// Origin check boxes are found by an indexed object name, e.g. chkTipoRec(1) for index 1.
QCheckBox *origin(QWidget *w, int index) { return w->findChild<QCheckBox *>(QStringLiteral("chkTipoRec(%1)").arg(index)); }

// Rules of companies 01, 02 (permitted) and 04 (not permitted); category 10 disregarded in 01.
QStringList consultRows()
{
    // Each rule becomes one INSERT. Origin and destination codes are padded to 15 characters, and
    // the percent goes in unquoted as a numeric literal. The day of DATAATUAL is the length of the
    // percent text modulo 9 plus one, so "60" gives day 3, and "9.5" or "100" give day 4.
    auto rule = [](const char *table, const char *company, const char *origin, const char *category, const char *destination,
                   const char *percent) {
        return QStringLiteral("INSERT INTO %1 (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, DATAATUAL, "
                              "MATRATUAL) VALUES ('%2', '%3', '%4', '%5', %6, '2026-03-0%7 00:00:00', 'DEMO')")
            .arg(QString::fromLatin1(table), QString::fromLatin1(company), padCode(QString::fromLatin1(origin), 15),
                 QString::fromLatin1(category), padCode(QString::fromLatin1(destination), 15), QString::fromLatin1(percent))
            .arg(QString::fromLatin1(percent).size() % 9 + 1);
    };
    // A whole number first: the fractions after it must keep their decimals.
    return {rule("RATEIODESPESA", "01", "A1", "10", "A2", "60"),   rule("RATEIODESPESA", "01", "A1", "10", "A3", "9.5"),
            rule("RATEIODESPESA", "01", "A1", "10", "A6", "30.5"), rule("RATEIORECEITA", "01", "A1", "20", "A2", "100"),
            rule("RATEIODESPESA", "02", "A1", "13", "A2", "100"),  rule("RATEIODESPESA", "04", "A1", "12", "A2", "100"),
            rule("RATEIODESPESA", "01", "A2", "12", "A1", "100")};
}

} // namespace

// Every slot runs between init and cleanup, so each database test gets its own session and must
// leave it closable.
class TestRuleConsult : public QObject {
    Q_OBJECT
private slots:
    // A fixed reference screen size makes screens lay out the same on any machine; cleanupTestCase
    // clears it again with an empty QSize.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void statementText();
    void rowsOfPermittedCompanies_data() { addBackendRows(); }
    void rowsOfPermittedCompanies();
    void screenGridAndSort();
    void noRules();
    void printsWithPageBreaks();
    void captureOnVirtualDisplay();

private:
    // A fresh session on backend, with the rule fixture's user and company.
    bool openSession(const QString &backend = QStringLiteral("sqlite"));

    // The per-test session: openSession opens it, and cleanup fails the test unless close returns
    // 0.
    CaseSession m_ts;
};

void TestRuleConsult::init() {}

void TestRuleConsult::cleanup() { QCOMPARE(m_ts.close(), 0); }

// Returns false without touching the context when the backend cannot be opened, so callers wrap
// the call in QVERIFY.
bool TestRuleConsult::openSession(const QString &backend)
{
    if (!m_ts.open(backend))
        return false;
    setUpRuleSession(m_ts->context());
    return true;
}

// Each row starts from default filters and changes only the fields that trip one check. The field
// column names where the focus should go, or None when every check passes.
void TestRuleConsult::checks_data()
{
    QTest::addColumn<RuleConsultFilters>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ConsultField>("field");
    const RuleConsultFilters base;
    // with copies base before applying change, so no row leaks into another.
    auto with = [&base](auto change) {
        RuleConsultFilters f = base;
        change(f);
        return f;
    };
    QTest::newRow("defaults") << base << QString() << ConsultField::None;
    QTest::newRow("no origin") << with([](RuleConsultFilters &f) { f.despesas = f.receitas = false; })
                               << "Pelo menos uma origem deverá ser escolhida" << ConsultField::TipoRec;
    QTest::newRow("source range") << with([](RuleConsultFilters &f) {
        f.origemInicial = "B";
        f.origemFinal = "A";
    }) << "Aplicação a ratear Final deve ser maior ou igual a Aplicação a ratear inicial."
                                  << ConsultField::OrigemFinal;
    QTest::newRow("category range") << with([](RuleConsultFilters &f) {
        f.categoriaInicial = "20";
        f.categoriaFinal = "10";
    }) << "Categoria final deve ser maior ou igual a Categoria inicial."
                                    << ConsultField::CategoriaFinal;
    QTest::newRow("destination range") << with([](RuleConsultFilters &f) {
        f.destinoInicial = "B";
        f.destinoFinal = "A";
    }) << "Aplicação final deve ser maior ou igual a Aplicação inicial."
                                       << ConsultField::DestinoFinal;
    // Normalising turns unreadable percent text into 0 before the check runs, so this row passes
    // instead of being refused.
    QTest::newRow("initial not a number becomes 0")
        << with([](RuleConsultFilters &f) { f.percInicial = "abc"; }) << QString() << ConsultField::None;
    QTest::newRow("initial negative") << with([](RuleConsultFilters &f) { f.percInicial = "-1"; })
                                      << "Percentual da rateio invalido. Verifique e corrija" << ConsultField::PercInicial;
    QTest::newRow("final 150") << with([](RuleConsultFilters &f) { f.percFinal = "150"; })
                               << "Percentual da rateio invalido. Verifique e corrija" << ConsultField::PercFinal;
    // Both bounds are valid on their own; only their order is refused, with the focus on the final
    // bound.
    QTest::newRow("final below initial") << with([](RuleConsultFilters &f) {
        f.percInicial = "50";
        f.percFinal = "40";
    }) << "Percentual inicial maior que percentual final. Verifique e corrija"
                                         << ConsultField::PercFinal;
    // Unlike the other ranges, a wrong company range points at the initial field.
    QTest::newRow("company range") << with([](RuleConsultFilters &f) {
        f.empresaInicial = "05";
        f.empresaFinal = "02";
    }) << "Empresa inicial deve ser menor ou igual a final."
                                   << ConsultField::EmpresaInicial;
    // The first failing check wins.
    QTest::newRow("order") << with([](RuleConsultFilters &f) {
        f.categoriaInicial = "20";
        f.categoriaFinal = "10";
        f.percFinal = "150";
    }) << "Categoria final deve ser maior ou igual a Categoria inicial."
                           << ConsultField::CategoriaFinal;
}

void TestRuleConsult::checks()
{
    QFETCH(RuleConsultFilters, typed);
    QFETCH(QString, message);
    QFETCH(ConsultField, field);
    // The filters are normalised before checking, which is what turns abc into 0 in the row above.
    const ConsultCheck check = checkConsult(normaliseConsultFilters(typed));
    QCOMPARE(check.message, message);
    QCOMPARE(check.field, field);
}

void TestRuleConsult::statementText()
{
    RuleConsultFilters typed;
    typed.receitas = false;
    typed.percInicial = QStringLiteral("abc");
    // With receitas off, the expected statement holds only the RATEIODESPESA query.
    const RuleConsultFilters f = normaliseConsultFilters(typed);
    QCOMPARE(f.percInicial, QStringLiteral("0,00"));
    QCOMPARE(f.percFinal, QStringLiteral("100,00"));
    // The default code bounds run from 15 blanks to 15 Z characters. The user is padded to the
    // same 15 for the comparison with PERMISSAO.MATRICULA.
    const QString z = QString(15, 'Z'), b = QString(15, ' '), user = padCode("DEMO", 15);
    // The percent bounds appear with a point in the SQL (0.00 to 100.00), although the normalised
    // filters show them with a comma. ORDER BY 4,1,5,2 is positional: origin application, ORIGEM,
    // its abbreviated name, then company code.
    QCOMPARE(ruleConsultSql(f, user, Dialect::forServerType("POSTGRESQL")),
             "SELECT 'DESPESA'                   AS ORIGEM,        RATEIODESPESA.CODIGOEMP     AS CODIGOEMP,        "
             "EMPRESA.NOMEABREV           AS NOMEEMP,        RATEIODESPESA.APLICACAOORI  AS APLICACAOORI,        "
             "GRLAAPLC.AAPLC_ABREVIADA    AS NOMEAPLICACAOORI,        RATEIODESPESA.CATEGORIAORI  AS CATEGORIA,        "
             "CATEGORIA.NOME              AS NOMECATEGORIA,        RATEIODESPESA.APLICACAODEST AS APLICACAODEST,        "
             "RATEIODESPESA.PERCRATEIO    AS PERCRATEIO,        RATEIODESPESA.DATAATUAL     AS DATAATUAL,        "
             "RATEIODESPESA.MATRATUAL     AS MATRATUAL  FROM RATEIODESPESA, GRLAAPLC, CATEGORIA, EMPRESA, PERMISSAO  WHERE "
             "RATEIODESPESA.CODIGOEMP     >= '00'   AND  RATEIODESPESA.CODIGOEMP     <= '99'   AND  RATEIODESPESA.APLICACAOORI  >= '"
                 + b + "'   AND  RATEIODESPESA.APLICACAOORI  <= '" + z
                 + "'   AND  RATEIODESPESA.CATEGORIAORI  >= '  '   AND  RATEIODESPESA.CATEGORIAORI  <= 'ZZ'   AND  "
                   "RATEIODESPESA.APLICACAODEST >= '"
                 + b + "'   AND  RATEIODESPESA.APLICACAODEST <= '" + z
                 + "'   AND  RATEIODESPESA.PERCRATEIO    >=  0.00   AND  RATEIODESPESA.PERCRATEIO    <=  100.00   AND  "
                   "RATEIODESPESA.CODIGOEMP      = EMPRESA.CODIGO   AND  RATEIODESPESA.APLICACAOORI   = GRLAAPLC.AAPLC_CODIGO   AND  "
                   "RATEIODESPESA.CATEGORIAORI   = CATEGORIA.CODIGO   AND  RATEIODESPESA.CODIGOEMP      = PERMISSAO.CODIGOEMP   "
                   "AND  PERMISSAO.MATRICULA          = '"
                 + user + "'  ORDER BY 4,1,5,2 ");
}

// Runs once per backend row from addBackendRows. Each result is flattened into one string, so a
// single comparison covers origin, company, codes, the two-decimal percent and the red flag.
void TestRuleConsult::rowsOfPermittedCompanies()
{
    QFETCH(QString, backend);
    QVERIFY(openSession(backend));
    QVERIFY(m_ts.database().exec(ruleFixtureStatements() + companyFixtureStatements() + consultRows()));
    DbError error;
    const QList<RuleConsultRow> rows = runRuleConsult(*m_ts, normaliseConsultFilters(RuleConsultFilters()), &error);
    QVERIFY(!error);
    QStringList seen;
    for (const RuleConsultRow &r : rows)
        seen << r.origem + " " + r.codigoEmp + " " + r.aplicacaoOri.trimmed() + "/" + r.categoria + ">" + r.aplicacaoDest.trimmed() + " "
                + r.percent.toString(2) + (r.disregarded ? " red" : "");
    // Company 04 is outside the user's permissions; 10 is disregarded in a unit of 01, also on 02's rows.
    // The three rules of one source, origin and company tie on the order: compare them as a set.
    QStringList tied = seen.mid(0, 3);
    tied.sort();
    QCOMPARE(tied, (QStringList{"DESPESA 01 A1/10>A2 60.00 red", "DESPESA 01 A1/10>A3 9.50 red", "DESPESA 01 A1/10>A6 30.50 red"}));
    // The rest follows the ORDER BY: A1 before A2, then DESPESA before RECEITA, then company code.
    // That is why 02's expense rule comes before 01's revenue rule.
    QCOMPARE(seen.mid(3), (QStringList{"DESPESA 02 A1/13>A2 100.00", "RECEITA 01 A1/20>A2 100.00 red", "DESPESA 01 A2/12>A1 100.00 red"}));
    // Every row with destination A2 carries that destination's name from the fixtures, whatever
    // its company or origin.
    for (const RuleConsultRow &r : rows)
        if (r.aplicacaoDest.trimmed() == QLatin1String("A2"))
            QCOMPARE(r.nomeAplicacaoDest.trimmed(), QStringLiteral("Filial Norte"));
    // The company name is the abbreviated NOMEABREV of company 01, which is the first row's
    // company.
    QCOMPARE(rows.first().nomeEmp, QStringLiteral("Alfa"));
}

void TestRuleConsult::screenGridAndSort()
{
    QVERIFY(openSession());
    QVERIFY(m_ts.database().exec(ruleFixtureStatements() + companyFixtureStatements() + consultRows()));
    RecordingPrompter &recorder = m_ts.recorder();
    RuleConsultScreen w(*m_ts);
    QVERIFY(showActive(&w));
    // Print and export stay disabled until a consult has produced rows.
    QVERIFY(!button(&w, "cmdImprimir")->isEnabled());
    QVERIFY(!button(&w, "cmdGeraArq")->isEnabled());
    // Unchecking box 1 before consulting leaves five of the six permitted rules, and no prompt is
    // raised.
    origin(&w, 1)->setChecked(false);
    click(&w, "cmdConsultar");
    QCOMPARE(recorder.texts(), QStringList());
    QVERIFY(button(&w, "cmdImprimir")->isEnabled());
    QCOMPARE(rowCount(&w), 5);
    // In query order, rows 0 to 2 are company 01's category-10 rules, red in column 5. Row 3 is
    // company 02's rule, whose category cell has no background data at all.
    QCOMPARE(background(&w, 0, 5).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(!background(&w, 3, 5).isValid());
    // Column 10 holds DATAATUAL as day/month/year; the "60" rule gets day 3 in consultRows.
    QVERIFY(column(grid(&w), 10).contains(QStringLiteral("03/03/2026")));
    // No hidden sort copy of the date: the date cells sort by their dates.
    QCOMPARE(grid(&w)->model()->columnCount(), 12);
    // "Perc. Rateio" sorts as numbers (9,50 below 30,50), ascending then descending.
    emit grid(&w)->horizontalHeader()->sectionClicked(9);
    // A text sort would put 100,00 before 30,50; the numeric order puts 9,50 first.
    QCOMPARE(column(grid(&w), 9), (QStringList{"9,50", "30,50", "60,00", "100,00", "100,00"}));
    emit grid(&w)->horizontalHeader()->sectionClicked(9);
    // A second click on the same header reverses the order.
    QCOMPARE(column(grid(&w), 9).first(), QStringLiteral("100,00"));
    QCOMPARE(column(grid(&w), 9).last(), QStringLiteral("9,50"));
    // The row moves whole: its red category goes with it.
    QCOMPARE(background(&w, 4, 5).value<QColor>(), QColor(255, 0, 0));
    // Clicking an origin box re-runs the query while a list is shown.
    origin(&w, 1)->click();
    // Rechecking box 1 brings back the one excluded row, going from 5 to 6 without pressing
    // Consultar.
    QCOMPARE(rowCount(&w), 6);
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, "frmConGtrRat");
    // "&Gera Arq." hands the grid, heading first, to the export window and waits for it.
    const ExportGrid exported = w.exportGrid();
    QCOMPARE(exported.rows.size(), 7);
    QCOMPARE(exported.rows.first().at(9).text, QStringLiteral("Perc. Rateio"));
    QCOMPARE(exported.rows.first().size(), 12);
    // The export window is a separate top-level widget, and the QPointer becomes null once it is
    // destroyed.
    click(&w, "cmdGeraArq");
    QPointer<GridExportWindow> exportWindow;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<GridExportWindow *>(top))
            exportWindow = e;
    QVERIFY(exportWindow);
    // The screen stays disabled while the export window is open. QTRY_VERIFY spins the event loop
    // until the window's deletion, after which the screen must be enabled again.
    QVERIFY(!w.isEnabled());
    exportWindow->close();
    QTRY_VERIFY(!exportWindow);
    QVERIFY(w.isEnabled());
    // Unchecking both is refused; Enter on a box acts as its click.
    origin(&w, 0)->setFocus();
    QTest::keyClick(origin(&w, 0), Qt::Key_Return);
    QVERIFY(!origin(&w, 0)->isChecked());
    origin(&w, 1)->click();
    QCOMPARE(recorder.texts(), QStringList{"Pelo menos uma origem deverá ser escolhida"});
}

// Without consultRows the query finds nothing. The grid then shows one placeholder row with Sem
// movimento in the category column, and both actions stay disabled.
void TestRuleConsult::noRules()
{
    QVERIFY(openSession());
    QVERIFY(m_ts.database().exec(ruleFixtureStatements() + companyFixtureStatements()));
    RecordingPrompter &recorder = m_ts.recorder();
    RuleConsultScreen w(*m_ts);
    QVERIFY(showActive(&w));
    click(&w, "cmdConsultar");
    QCOMPARE(rowCount(&w), 1);
    QCOMPARE(column(grid(&w), 5), QStringList{"Sem movimento"});
    QVERIFY(!button(&w, "cmdImprimir")->isEnabled());
    QVERIFY(!button(&w, "cmdGeraArq")->isEnabled());
    // The action itself refuses too, should it be reached with nothing to write.
    QVERIFY(QMetaObject::invokeMethod(&w, "exportRules"));
    QCOMPARE(recorder.texts(), QStringList{"Dados insuficientes para gerar arquivo"});
    // A refused check puts the focus on its field.
    QLineEdit *txtPercFinal = w.findChild<QLineEdit *>("txtPercFinal");
    // 150 is accepted as text but fails the percent range once Consultar is pressed.
    txtPercFinal->setText("150");
    click(&w, "cmdConsultar");
    QCOMPARE(w.focusWidget(), txtPercFinal);
    QCOMPARE(recorder.texts().last(), QStringLiteral("Percentual da rateio invalido. Verifique e corrija"));
    QCOMPARE(cutTexts(&w), QStringList());
}

void TestRuleConsult::printsWithPageBreaks()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(openSession());
    QVERIFY(m_ts.database().exec(ruleFixtureStatements() + companyFixtureStatements()));
    // Enough rules for several pages.
    QStringList many;
    // These rules use origins O000 to O119, since arg pads to three digits and 7 becomes O007.
    // Each is 12.5 to destination A2 in category 10, which makes the list run over several pages.
    for (int i = 0; i < 120; ++i)
        many << ruleRow("RATEIODESPESA", QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')), "10", "A2", "12.5");
    // Matching GRLAAPLC rows give each origin a name. The statement joins GRLAAPLC on the origin
    // code, so an origin without a row there would drop out.
    for (int i = 0; i < 120; ++i)
        many << QStringLiteral("INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_ENCERRADA) VALUES ('%1', "
                               "'Origem %2', 'Orig %2', 'N')")
                    .arg(padCode(QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')), 15))
                    .arg(i);
    QVERIFY(m_ts.database().exec(many));
    // With a comma separator the printed percents read 12,50.
    m_ts->context().decimalSeparator = QStringLiteral(",");
    RecordingPrompter &recorder = m_ts.recorder();
    RuleConsultScreen w(*m_ts);
    QVERIFY(showActive(&w));
    click(&w, "cmdConsultar");
    QCOMPARE(rowCount(&w), 120);
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    saveScreenshot(&w, "frmConGtrRat-impressao");
    choice.pdfFile = dir.filePath("frmConGtrRat.pdf");
    choice.landscape = true;
    // The print answer is queued before the click, so the recording prompter answers the print
    // dialog with a landscape PDF in the temporary directory.
    recorder.printAnswers << choice;
    click(&w, "cmdImprimir");
    keepBesideScreenshots(choice.pdfFile, QStringLiteral("frmConGtrRat.pdf"));
    const QString text = pdfText(choice.pdfFile).simplified();
    // Each page carries one PÁGINA : header, so counting it gives the page count, and the title
    // must appear exactly once per page.
    const int pages = int(text.count(QStringLiteral("PÁGINA :")));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    QCOMPARE(text.count(QStringLiteral("INFORMAÇÕES DE RATEIO PARA DESPESAS E RECEITAS - EMPRESA DE: 00 ATE 99")), pages);
    QVERIFY(text.contains(QStringLiteral("GTR -10.1.7- Alfa Indústria Ltda")));
    QVERIFY(text.contains(QStringLiteral("PERC. DE RATEIO DE: 0,00 ATÉ 100,00")));
    QVERIFY(text.contains(QStringLiteral("DESPESA 01-Alfa O000-Orig 0 10-Aluguel A2-Filial Norte 12,50")));
    // Exactly 120 occurrences of 12,50 means each rule is printed once, with none lost or repeated
    // at a page break.
    QCOMPARE(text.count(QStringLiteral("12,50")), 120);
}

// The consult over the demo data, with its disregarded category in red, under a real display.
void TestRuleConsult::captureOnVirtualDisplay()
{
    // The offscreen platform paints no real window, so this capture is skipped there.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display: xvfb-run -a -s \"-screen 0 1280x900x24\" env QT_QPA_PLATFORM=xcb");
    QVERIFY(openSession());
    // Demo data is generated in the session's own server dialect, and the company names are then
    // read from company 01 in that data.
    QVERIFY(!generateDemoData(m_ts.database().session(), Dialect::forServerType(m_ts.database().serverType())).isError());
    m_ts->context().empresaNome = m_ts.database().scalar(QStringLiteral("SELECT Nome FROM Empresa WHERE Codigo = '01'"));
    m_ts->context().empresaNomeAbrev = m_ts.database().scalar(QStringLiteral("SELECT NomeAbrev FROM Empresa WHERE Codigo = '01'"));
    m_ts->context().resAjustada = QStringLiteral("N");
    registerRulesScreens();
    m_ts.recorder();
    MainWindow window(*m_ts);
    window.setGeometry(0, 0, 1280, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The screen is opened through its menu name; it sits in a sub-window, which is what gets
    // moved and resized.
    auto *screen = qobject_cast<RuleConsultScreen *>(window.openScreen(QStringLiteral("mnuConGtrRat")));
    QVERIFY(screen);
    screen->parentWidget()->move(10, 10);
    screen->parentWidget()->resize(1200, 720);
    click(screen, "cmdConsultar");
    QVERIFY(rowCount(screen) > 1);
    bool red = false;
    // At least one demo row must have its category cell red.
    for (int r = 0; r < rowCount(screen); ++r)
        red = red || background(screen, r, 5).value<QColor>() == QColor(255, 0, 0);
    QVERIFY(red);
    QCOMPARE(cutTexts(screen), QStringList());
    QTest::qWait(300); // let the X server paint before the window is taken
    const QString shot = saveScreenshot(&window, "frmConGtrRat_demo");
    qInfo("screenshot: %s", qPrintable(shot));
    // Closes the work area's sub-windows, the consult screen among them, before window is
    // destroyed at the end of the test.
    window.workArea()->closeAllSubWindows();
}

GTR_TEST_MAIN(TestRuleConsult)
#include "tst_ruleconsult.moc"
