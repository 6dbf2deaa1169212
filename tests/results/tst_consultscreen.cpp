/*
 * Drives the monthly results screen, MonthlyResultsScreen, through its widgets on fixture, random
 * and demo data. It checks the grids, footer, printing, and text and spreadsheet exports against
 * fixed values and against the gtr-cli consultar command's output. Each test opens a TestSession,
 * fills fields by object name and presses "&Consultar" through consult(), which reports whether
 * the query created its view. Views are counted in the database to show that each new consult
 * replaces the last view and that closing the screen drops it. Spreadsheets are read back by an
 * external Python reader and compared cell by cell in sheetDifferences, and PDFs are turned into
 * text with pdftotext.
 */
#include "WindowControls.h"
#include "allocation/AllocationEngine.h"
#include "allocation/CalculationInput.h"
#include "DemoData.h"
#include "services/GridExport.h"
#include "services/XlsxExport.h"
#include "startup/ConnectionConfig.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "ResultsFixture.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "DemoResults.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/Relayout.h"
#include "results/ui/ResultsScreens.h"
#include "shell/ui/MainWindow.h"
#include "results/ui/DocumentListWindow.h"
#include "results/ui/MonthlyResultsScreen.h"
#include "results/ui/PositionChart.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"
#include "shell/ui/GridExportWindow.h"
#include "common/Cp1252.h"
#include "services/UserFolders.h"
#include "data/SqlText.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// The display text of one model cell exactly as the grid shows it, untrimmed.
QString cell(QTableView *grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }


// Trimmed texts of one column from row `from` to the last row. Passing from = 1 skips the heading
// row when checking the order a sort leaves.
QStringList columnTexts(QTableView *grid, int column, int from)
{
    QStringList out;
    for (int r = from; r < rowCount(grid); ++r)
        out << cell(grid, r, column).trimmed();
    return out;
}

// "&Consultar": true when the consult ran (its view exists), false when a check refused it.
bool consult(MonthlyResultsScreen &w)
{
    child<QPushButton>(&w, "cmdConsultar")->click();
    // viewExists is read straight after the click, so a consult refused by a check, which creates
    // no view, returns false.
    return w.viewExists();
}

void clickCell(QTableView *grid, int row, int column)
{
    // Scrolling first brings the cell into the viewport. For a cell off screen, visualRect would
    // lie outside it and the click would miss.
    grid->scrollTo(grid->model()->index(row, column));
    const QRect rect = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to a minute. On a timeout the text is empty and every later containment check
    // fails.
    if (!p.waitForFinished(60000))
        return {};
    // -layout keeps each column at its position on the page, and '-' sends the text to standard
    // output.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A non-empty result from WriteConnectionConfig counts as failure and gives an empty path, which
// the callers reject with QVERIFY.
QString writeConfig(const QTemporaryDir &dir, const TestDatabase &tdb)
{
    ConnectionConfig config;
    config.serverType = tdb.serverType();
    config.connectString = tdb.connectString();
    config.decimalSeparator = QStringLiteral(".");
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    return WriteConnectionConfig(path, config).isEmpty() ? path : QString();
}

// Counts every view the current connection can see, persistent or temporary. On SQLite that is
// both sqlite_master and sqlite_temp_master; on PostgreSQL it is the current schema plus this
// session's own temporary schema, so a view held by another connection is never counted.
int viewCount(TestDatabase &tdb)
{
    // The screen's views are temporary ones of its connection (the process-wide session).
    return tdb
        .scalar(tdb.backend() == QStringLiteral("sqlite")
                    ? QStringLiteral("SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'view') "
                                     "+ (SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'view')")
                    : QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE schemaname = current_schema() "
                                     "OR schemaname = pg_my_temp_schema()::regnamespace::text"))
        .toInt();
}


// The sheets of an .xlsx as the independent reader (Debian's python3 with openpyxl) sees them.
QJsonArray readSpreadsheet(const QString &path, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(GTR_XLSX_READER), path});
    // A timeout or a non-zero exit puts the reader's standard error into *error, which must not be
    // null, and returns no sheets. The caller's check for two sheets then fails and shows that
    // reason.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // The reader prints a JSON object whose "sheets" array gives each sheet its name, its rows of
    // cells (value, number, format, bold) and its column widths.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("sheets")).toArray();
}

// Every shown cell of grid against the sheet read back, cell by cell: amounts as numbers in
// the two-decimal format that shows them as the grid does, other texts as text; the heading
// rows and the last totalRows rows bold; no cell beyond the grid. Empty when equal.
QStringList sheetDifferences(const QJsonObject &sheet, QTableView *grid, int headingRows, int totalRows)
{
    QStringList out;
    // Numbers read back are printed as the grid prints them, in Brazilian Portuguese with two
    // decimals: 1234.5 becomes "1.234,50".
    const QLocale regional(QLocale::Portuguese, QLocale::Brazil);
    const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
    // Only columns a user can see take part: hidden ones and zero-width ones are skipped, and
    // sheet column i is matched with the i-th shown grid column.
    QList<int> shown;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
            shown << c;
    const int gridRows = grid->model()->rowCount();
    // A difference in row count is reported once, and rows are still compared up to the shorter of
    // the two.
    if (rows.size() != gridRows)
        out << QStringLiteral("%1 rows in the sheet, %2 in the grid").arg(rows.size()).arg(gridRows);
    for (int r = 0; r < qMin(gridRows, int(rows.size())); ++r) {
        const QJsonArray cells = rows.at(r).toArray();
        // Bold is expected on the heading rows and on the last totalRows rows. With totalRows 0, r
        // can never reach gridRows - 0, so only the headings are bold.
        const bool strong = r < headingRows || r >= gridRows - totalRows;
        // Runs over the wider of the grid and the sheet row, so an extra sheet cell is compared
        // with an empty expected text and reported.
        for (int i = 0; i < qMax(int(shown.size()), int(cells.size())); ++i) {
            const QString expected = i < shown.size() ? cell(grid, r, shown.at(i)) : QString();
            const QJsonObject got = cells.at(i).toObject();
            const QString where = QStringLiteral("row %1 column %2: ").arg(r).arg(i);
            QString text;
            if (got.value(QStringLiteral("number")).toBool()) {
                text = regional.toString(got.value(QStringLiteral("value")).toDouble(), 'f', 2);
                // Every numeric cell must carry the shared amount format, and a heading cell must
                // never be numeric.
                if (got.value(QStringLiteral("format")).toString() != xlsxAmountFormat())
                    out << where + QStringLiteral("format ") + got.value(QStringLiteral("format")).toString();
                if (r < headingRows)
                    out << where + QStringLiteral("a heading read as a number");
            } else {
                text = got.value(QStringLiteral("value")).toString();
                // A data-row cell whose grid text reads as a regional amount but which came back
                // as text is reported, even when the text matches.
                if (!expected.isEmpty() && regionalAmount(expected) && r >= headingRows)
                    out << where + QStringLiteral("the amount ") + expected + QStringLiteral(" written as text");
            }
            if (text != expected)
                out << where + QStringLiteral("\"%1\" instead of \"%2\"").arg(text, expected);
            // Weight is checked only on cells with text, so empty cells may be bold or not.
            if (!expected.isEmpty() && got.value(QStringLiteral("bold")).toBool() != strong)
                out << where + (strong ? QStringLiteral("not bold") : QStringLiteral("bold"));
        }
    }
    // Each shown column must be at least 4 wide. A width missing from the array reads as 0 and is
    // reported too.
    const QJsonArray widths = sheet.value(QStringLiteral("widths")).toArray();
    for (int i = 0; i < shown.size(); ++i)
        if (widths.at(i).toDouble() < 4)
            out << QStringLiteral("column %1 not sized").arg(i);
    return out;
}

} // namespace

// The _data slots filled by addBackendRows repeat their test once per available backend; the other
// tests use the default session's backend.
class TestConsultScreen : public QObject {
    Q_OBJECT
private slots:
    void openedFromTheMenuKeepsItsTexts_data();
    void openedFromTheMenuKeepsItsTexts();
    void refusals_data();
    void refusals();
    void pickerKeys_data();
    void pickerKeys();
    void fullAndEmptyQuery_data() { addBackendRows(); }
    void fullAndEmptyQuery();
    void sorting();
    void optionsAndLimpar();
    void printsToPdf();
    void orientationQuestion_data();
    void orientationQuestion();
    void exportWindow();
    void demoDetailed();
    void spreadsheetOfDemoConsult_data() { addBackendRows(); }
    void spreadsheetOfDemoConsult();
    void spreadsheetRefusals_data();
    void spreadsheetRefusals();
    void screenEqualsCommand_data() { addBackendRows(); }
    void screenEqualsCommand();
};

void TestConsultScreen::refusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("appFrom");
    QTest::addColumn<QString>("appTo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row breaks one field and leaves the others valid, so exactly one message and one focus
    // field are expected.
    QTest::newRow("no date") << ""
                             << "R$"
                             << ""
                             << "ZZZZZZZZZZZZZZZ"
                             << "Data inválida, não pode estar em branco"
                             << "txtInicial";
    // 31022024 has eight digits, but February has no 31st.
    QTest::newRow("bad date") << "31022024"
                              << "R$"
                              << ""
                              << "ZZZZZZZZZZZZZZZ"
                              << "Data inválida, formato incorreto"
                              << "txtInicial";
    QTest::newRow("unknown currency") << "31032024"
                                      << "EUR"
                                      << ""
                                      << "ZZZZZZZZZZZZZZZ"
                                      << "Moeda não cadastrada. Verifique e corrija"
                                      << "txtMoeda";
    QTest::newRow("inverted applications") << "31032024"
                                           << "R$"
                                           << "B"
                                           << "A"
                                           << "Aplicação final deve ser maior ou igual a Aplicação inicial"
                                           << "txtAplicaçãoFinal";
    // Six months before year one are no date any server can write: refused as a date.
    QTest::newRow("year one") << "01010001"
                              << "R$"
                              << ""
                              << "ZZZZZZZZZZZZZZZ"
                              << "Data inválida, o ano deve ser de 1900 a 9999"
                              << "txtInicial";
}

void TestConsultScreen::refusals()
{
    QFETCH(QString, date);
    QFETCH(QString, moeda);
    QFETCH(QString, appFrom);
    QFETCH(QString, appTo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(date);
    child<QLineEdit>(&w, "txtMoeda")->setText(moeda);
    child<QLineEdit>(&w, "txtAplicaçãoInicial")->setText(appFrom);
    child<QLineEdit>(&w, "txtAplicaçãoFinal")->setText(appTo);
    QVERIFY(!consult(w));
    // Exactly one message: the checks stop at the first refusal.
    QCOMPARE(prompter->texts(), QStringList{message});
    // Focus can arrive after the click returns, so the focused widget's object name is polled with
    // QTRY_COMPARE instead of being read once.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(!w.viewExists());
    // With no result on screen, printing stays disabled.
    QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled());
}

void TestConsultScreen::pickerKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("picker");
    QTest::newRow("first application") << "txtAplicaçãoInicial"
                                       << "frmGridAplicação";
    QTest::newRow("last application") << "txtAplicaçãoFinal"
                                      << "frmGridAplicação";
    QTest::newRow("first category") << "txtCategoriaInicial"
                                    << "frmGridCategoria";
    QTest::newRow("last category") << "txtCategoriaFinal"
                                   << "frmGridCategoria";
}

// F2 on a range field opens its picker with both sides ticked: payables and receivables,
// expense and revenue categories.
void TestConsultScreen::pickerKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, picker);
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    auto *edit = w.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QString opened;
    bool bothTicked = false;
    // The callback runs while the picker is open as a modal dialog. It records the dialog's object
    // name and whether both options of the picker are ticked.
    whenModalOpen<QDialog>([&](QDialog *dialog) {
        opened = dialog->objectName();
        if (auto *p = qobject_cast<ApplicationLookup *>(dialog))
            bothTicked = p->useOption(1)->isChecked() && p->useOption(2)->isChecked();
        if (auto *p = qobject_cast<CategoryLookup *>(dialog))
            bothTicked = p->attributeOption(1)->isChecked() && p->attributeOption(2)->isChecked();
    });
    // F2 goes to the focused widget, so the field takes focus before the key is sent.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2);
    QCOMPARE(opened, picker);
    QVERIFY(bothTicked);
}

void TestConsultScreen::fullAndEmptyQuery()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    {
        // The screen lives in this inner block so that its destruction, and the dropping of its
        // view, happen before the final view count.
        MonthlyResultsScreen w(ts);
        QVERIFY(showActive(w));
        QTableView *grid = child<QTableView>(&w, "grdconsulta");
        QTableView *gridT = child<QTableView>(&w, "grdConsultaT");
        // The currency field starts as R$ padded to five characters.
        QCOMPARE(child<QLineEdit>(&w, "txtMoeda")->text(), QStringLiteral("R$   "));
        QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled() && !child<QPushButton>(&w, "cmdGeraArq")->isEnabled()
                && !child<QPushButton>(&w, "cmdGrafPos")->isEnabled());

        // Nothing before the base date's six months: the no-data row, buttons stay off.
        child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032020"));
        QVERIFY(consult(w));
        // Two rows: the month heading and the single "Sem movimento" row.
        QCOMPARE(rowCount(grid), 2);
        QCOMPARE(cell(grid, 1, 0), QStringLiteral("Sem movimento"));
        QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled() && !child<QPushButton>(&w, "cmdGeraArq")->isEnabled()
                && !child<QPushButton>(&w, "cmdGrafPos")->isEnabled());
        // Consultar stays enabled after an empty result, so another date can be tried.
        QVERIFY(child<QPushButton>(&w, "cmdConsultar")->isEnabled());

        child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
        child<QCheckBox>(&w, "chkMil")->setChecked(false);
        // optTipo(3) is the detailed kind, with sub-columns under each month heading.
        child<QRadioButton>(&w, "optTipo(3)")->setChecked(true);
        QVERIFY(consult(w));
        QVERIFY(child<QPushButton>(&w, "cmdImprimir")->isEnabled() && child<QPushButton>(&w, "cmdGeraArq")->isEnabled()
                && child<QPushButton>(&w, "cmdGrafPos")->isEnabled());
        // The amounts sort by their cells' values: no hidden copies after the shown columns.
        QCOMPARE(grid->model()->columnCount(), 22);
        // The totals grid has the same 22 columns as the main one: the name, six months of three
        // columns each (1 + 6 × 3 = 19), then three more.
        QCOMPARE(gridT->model()->columnCount(), 22);
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("Outubro/23"));
        QCOMPARE(cell(grid, 0, 16), QStringLiteral("Março/24"));
        QCOMPARE(cell(grid, 1, 17), QStringLiteral("Despesa"));
        // Each month heading spans its three columns: Outubro/23 starts at column 1, and Março/24
        // at 16.
        QCOMPARE(grid->columnSpan(0, 1), 3);
        QCOMPARE(cell(grid, 2, 0).trimmed(), QStringLiteral("A1"));
        // The detailed kind shows A1's Março/24 expense as -105,00, where the despesa kind printed
        // 105,00.
        QCOMPARE(cell(grid, 2, 17), QStringLiteral("-105,00"));
        QCOMPARE(cell(grid, 2, 21), QStringLiteral("-167,00"));
        QCOMPARE(cell(gridT, 0, 0), QStringLiteral("Total Geral"));
        QCOMPARE(cell(gridT, 2, 21), QStringLiteral("-156,00"));
        // The totals grid lines up with the main grid.
        for (int c = 0; c < 22; ++c)
            QCOMPARE(gridT->columnWidth(c), grid->columnWidth(c));
        // Footer: pairs of the balance columns.
        QCOMPARE(child<QLabel>(&w, "lblTotal1a2")->text(), QStringLiteral("Outubro/Novembro"));
        QCOMPARE(child<QLabel>(&w, "lblTotal5a6")->text(), QStringLiteral("Fevereiro/Março"));
        QCOMPARE(child<QLineEdit>(&w, "txtTotal1a2")->text(), QStringLiteral("-50,00"));
        QCOMPARE(child<QLineEdit>(&w, "txtTotal3a4")->text(), QStringLiteral("-20,00"));
        QCOMPARE(child<QLineEdit>(&w, "txtTotal5a6")->text(), QStringLiteral("-84,00"));
        QCOMPARE(child<QLineEdit>(&w, "txtTotal")->text(), QStringLiteral("-156,00"));
        // cutTexts must return nothing for the screen after a detailed result fills every field
        // and column.
        const QStringList cut = cutTexts(&w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
        saveScreenshot(&w, QStringLiteral("frmConGtrAno-detalhado-") + backend);

        // Double-click on a value: the documents behind it, in a modal list.
        grid->scrollTo(grid->model()->index(2, 17));
        const QRect rect = grid->visualRect(grid->model()->index(2, 17));
        // The single click selects the cell before the double-click opens its documents.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QStringList listed;
        DocumentListRequest asked;
        // Reads the request, then columns 7 and 12 of each listed row, trimmed and joined.
        whenModalOpen<DocumentListWindow>([&listed, &asked](DocumentListWindow *list) {
            asked = list->request();
            for (const QStringList &row : list->list().rows)
                listed << row.value(7).trimmed() + QLatin1Char(' ') + row.value(12);
        });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(listed, (QStringList{"P1 100,00", "P7 2,00"}));
        QCOMPARE(asked.caption, QStringLiteral("Consulte os Documentos na Aplicação A1             "));
        // A Despesa column draws only on the payables allocation table, never the receivables one.
        QVERIFY(asked.sql.contains(QStringLiteral("FROM APLICACAORATP")));
        QVERIFY(!asked.sql.contains(QStringLiteral("FROM APLICACAORATR")));
        child<QPushButton>(&w, "cmdGrafPos")->click();
        // The chart button writes BotaoPos followed by the view's name, and the kind Saldo, into
        // the two fields.
        QCOMPARE(child<QLineEdit>(&w, "txtTipoRel")->text(), QStringLiteral("BotaoPos") + w.viewName());
        QCOMPARE(child<QLineEdit>(&w, "txtTipoRel2")->text(), QStringLiteral("Saldo"));
        QVERIFY(PositionChart::instance());
        // The chart is deleted here so it does not outlive the screen whose view it refers to.
        delete PositionChart::instance();
        // One view after two consults on this screen: each new consult replaces the previous view.
        QCOMPARE(viewCount(tdb), 1);
        QCOMPARE(prompter->texts(), QStringList());
    }
    // Closed without "&Fim": the view is gone all the same.
    QCOMPARE(viewCount(tdb), 0);
}

void TestConsultScreen::sorting()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(buildResultsFixture(tdb));
    // A2 at 9,00 and A3 at 10,00 in February: ascending by amount puts 9,00 first.
    QVERIFY(tdb.exec(QStringList{
        QStringLiteral(
            "INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, MOEDA) "
            "VALUES ('01', '0001    ', 'F', 'C1            ', 'NF        ', '1  ', 'X1        ', 'R$   ')"),
        QStringLiteral(
            "INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, "
            "CodigoAplicacao, CodigoCategoria, Recebimento, Valor, ValorDesconto, ValorAcrescimo) VALUES ('01', '0001    ', 'F', "
            "'C1            ', 'NF        ', '1  ', 'X1        ', '001', 'A3             ', '01', '2024-02-10 00:00:00', 10, 0, 0)")}));
    setUpFixtureSession(ts);
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    child<QCheckBox>(&w, "chkMil")->setChecked(false);
    child<QRadioButton>(&w, "optLançamentos(1)")->setChecked(true);
    QVERIFY(consult(w));
    QCOMPARE(columnTexts(grid, 0, 1), (QStringList{"A1", "A2", "A3"}));
    // A click on a heading-row cell sorts by that column. Column 5 is Fevereiro/24, and 0,00,
    // 9,00, 10,00 come out in numeric order, where text order would put 10,00 before 9,00.
    clickCell(grid, 0, 5);
    QCOMPARE(columnTexts(grid, 5, 1), (QStringList{"0,00", "9,00", "10,00"}));
    // A second click on the same heading reverses the order.
    clickCell(grid, 0, 5);
    QCOMPARE(columnTexts(grid, 5, 1), (QStringList{"10,00", "9,00", "0,00"}));
    // Column 0 sorts by application code, bringing back A1, A2, A3.
    clickCell(grid, 0, 0);
    QCOMPARE(columnTexts(grid, 0, 1), (QStringList{"A1", "A2", "A3"}));
    // A click on a data row sorts nothing.
    clickCell(grid, 1, 0);
    QCOMPARE(columnTexts(grid, 0, 1), (QStringList{"A1", "A2", "A3"}));
}

void TestConsultScreen::optionsAndLimpar()
{
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    // The value option starts on its first choice.
    QVERIFY(child<QRadioButton>(&w, "optValor(0)")->isChecked());
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    child<QCheckBox>(&w, "chkMil")->setChecked(false);
    QVERIFY(consult(w));
    const QString first = w.viewName();
    // 206,00 is the fixture's expense total, the same figure the command prints for despesa.
    QCOMPARE(child<QLineEdit>(&w, "txtTotal")->text(), QStringLiteral("206,00"));
    // With a result on screen an option click runs the query again.
    child<QRadioButton>(&w, "optTipo(1)")->click();
    QCOMPARE(child<QLineEdit>(&w, "txtTotal")->text(), QStringLiteral("50,00"));
    // Each run creates a view with a name of its own, so the name after the rerun differs.
    QVERIFY(w.viewName() != first);
    child<QRadioButton>(&w, "optOpçãoEmp(0)")->click();
    // The company option's first choice shows a permission notice, which is the only message of
    // this test.
    QCOMPARE(prompter->texts(), QStringList{"Só serão mostradas as informações das Empresas as quais tem permissão de acesso"});
    child<QPushButton>(&w, "cmdLimpar")->click();
    // Limpar puts the value option on its second choice, not the one the screen opened with. It
    // also resets kind, company option and chkMil, and blanks the date to its mask.
    QVERIFY(child<QRadioButton>(&w, "optValor(1)")->isChecked());
    QVERIFY(child<QRadioButton>(&w, "optTipo(0)")->isChecked() && child<QRadioButton>(&w, "optOpçãoEmp(1)")->isChecked()
            && child<QCheckBox>(&w, "chkMil")->isChecked());
    QCOMPARE(child<QLineEdit>(&w, "txtInicial")->text(), QStringLiteral("//"));
    QVERIFY(!child<QPushButton>(&w, "cmdImprimir")->isEnabled());
    QCOMPARE(child<QLineEdit>(&w, "txtAplicaçãoFinal")->text(), QStringLiteral("ZZZZZZZZZZZZZZZ"));
    // Limpar itself asks nothing: the prompter still holds only the notice.
    QCOMPARE(prompter->texts().size(), 1);
}

void TestConsultScreen::printsToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    child<QCheckBox>(&w, "chkMil")->setChecked(false);
    child<QRadioButton>(&w, "optTipo(3)")->setChecked(true);
    QVERIFY(consult(w));
    QTemporaryDir dir;
    PrintChoice choice;
    // The print dialog's answer: accepted, to a PDF file, landscape, two copies.
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("mensal.pdf"));
    choice.landscape = true;
    choice.copies = 2;
    prompter->printAnswers << choice;
    child<QPushButton>(&w, "cmdImprimir")->click();
    QVERIFY(QFile::exists(choice.pdfFile));
    QCOMPARE(printDialogCopies(), 1);
    // A single prompter entry, the print choice: a landscape page raises no orientation question.
    QCOMPARE(prompter->texts(), QStringList{"<impressora>"});
    // pdftotext spaces the columns by their position: compare with the blanks collapsed.
    const QString text = pdfText(choice.pdfFile).simplified();
    // One page heading, so the report fits on one page.
    QCOMPARE(text.count(QStringLiteral("PÁGINA :")), 1);
    QVERIFY(text.contains(QStringLiteral("SALDO DE RECEITAS/DESPESAS MENSAIS POR APLICAÇÃO NA EMPRESA DATA :")));
    QVERIFY(text.contains(QStringLiteral("DATA ATÉ 31/03/2024")));
    // After simplified(), the spaced-out total caption is followed by Outubro/23 and its three
    // totals.
    QVERIFY(text.contains(QStringLiteral("T O T A L G E R A L Outubro/23 0,00 -50,00 -50,00")));
    QVERIFY(text.contains(QStringLiteral("-105,00")));
    // The footer captions and values appear in the same order and with the same amounts as on
    // screen.
    QVERIFY(text.contains(QStringLiteral("Outubro/Novembro Dezembro/Janeiro Fevereiro/Março Total Geral -50,00 -20,00 -84,00 -156,00")));
    // The PDF beside the screenshots in the build folder.
    saveScreenshot(&w, QStringLiteral("frmConGtrAno-impressao"));
    keepBesideScreenshots(choice.pdfFile, QStringLiteral("frmConGtrAno-detalhado.pdf"));
}

void TestConsultScreen::orientationQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes prints on portrait") << true;
    QTest::newRow("no prints nothing") << false;
}

void TestConsultScreen::orientationQuestion()
{
    QFETCH(bool, yes);
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    QVERIFY(consult(w));
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("retrato.pdf"));
    // A portrait choice makes the screen ask before printing, and the queued answer decides.
    choice.landscape = false;
    prompter->printAnswers << choice;
    prompter->answers << yes;
    child<QPushButton>(&w, "cmdImprimir")->click();
    // Two entries: the print choice first, then the question.
    QCOMPARE(prompter->entries.size(), 2);
    QVERIFY(prompter->entries.at(1).isQuestion);
    QCOMPARE(prompter->entries.at(1).title, QStringLiteral("ATENÇÃO!"));
    QVERIFY(prompter->entries.at(1).text.startsWith(QStringLiteral("A impressora esta configurada para imprimir no modo retrato.")));
    // Yes writes the PDF; no writes nothing.
    QCOMPARE(QFile::exists(choice.pdfFile), yes);
    QVERIFY(child<QPushButton>(&w, "cmdFim")->isEnabled() && child<QPushButton>(&w, "cmdLimpar")->isEnabled()
            && child<QPushButton>(&w, "cmdImprimir")->isEnabled());
}

void TestConsultScreen::exportWindow()
{
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
    child<QRadioButton>(&w, "optTipo(3)")->setChecked(true);
    QVERIFY(consult(w));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mensal.csv"));
    // The window gets the grid and its source through callbacks, which are read when the file is
    // written, not when the window opens.
    GridExportWindow exp(
        ts, [&w] { return w.exportGrid(); }, [&w] { return w.exportSource(); });
    QVERIFY(showActive(exp));
    const QStringList cut = cutTexts(&exp);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    saveScreenshot(&exp, QStringLiteral("frmTabExpGrid"));
    // Incluir stays off until a file is chosen.
    QVERIFY(!exportControls(exp).cmdIncluir->isEnabled());
    prompter->fileAnswers << FileChoice{path, QStringLiteral("Arquivos de Troca de Dados (*.csv)")};
    exp.chooseFile();
    QVERIFY(exportControls(exp).cmdIncluir->isEnabled());
    exportControls(exp).chkDelimitar->setChecked(true);
    exportControls(exp).txtDelimitador->setText(QStringLiteral(" "));
    // A blank delimiter is refused before the file is created.
    QVERIFY(!exp.geraArquivo());
    QCOMPARE(prompter->texts().last(), QStringLiteral("Simbolo delimitador deverá ser informado"));
    QVERIFY(!QFile::exists(path));
    exportControls(exp).txtDelimitador->setText(QStringLiteral(";"));
    QVERIFY(exp.geraArquivo());
    // Incluir turns off after a successful export.
    QVERIFY(!exportControls(exp).cmdIncluir->isEnabled());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The file opens with a sep=; line and ends its lines with CR LF, which is why "\r" is left
    // after splitting on "\n".
    QCOMPARE(lines.at(0), QByteArray("sep=;\r"));
    // The first heading row has eight cells (Aplicação, six months, Total), each closed by ';'.
    // The second row has one cell per column of the 22-column detailed grid.
    QCOMPARE(lines.at(1).count(';'), 8);
    QCOMPARE(lines.at(2).count(';'), 22);
    // The month heading is written with its accented letter as a single Windows-1252 byte rather
    // than UTF-8.
    QVERIFY(lines.at(1).contains("Mar\xe7o/24"));
    // The folder is remembered for the next export.
    QCOMPARE(GetUserFolder(ts.context().matricula, exportFolderOption()).trimmed(), dir.path());
}

// The demo data set allocated by the engine, then a "Detalhado" query and its report: the
// screenshots and the PDF of the delivery.
// Opened from the menu into a child window of the main window, on a screen larger than the
// designed one, the screen keeps the room its texts need.
void TestConsultScreen::openedFromTheMenuKeepsItsTexts_data()
{
    QTest::addColumn<QSize>("screenSize");
    QTest::newRow("1280x900") << QSize(1280, 900);
    // Wider but shorter than the designed screen: the type must not outgrow the room.
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

void TestConsultScreen::openedFromTheMenuKeepsItsTexts()
{
    QFETCH(QSize, screenSize);
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The user code is padded to 15 characters, the width codes have throughout these tests.
    ts.context().matricula = padCode(QStringLiteral("DEMO"), 15);
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().resAjustada = QStringLiteral("S");
    // Layout is computed for the row's screen size. It is reset to an empty size at the end so
    // later tests do not inherit it.
    SetLayoutScreenSize(screenSize);
    registerResultsScreens();
    {
        MainWindow window(ts);
        window.resize(screenSize - QSize(0, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Opening through the menu's name puts the screen inside a child window of the main
        // window.
        auto *w = qobject_cast<MonthlyResultsScreen *>(window.openScreen(QStringLiteral("mnuConGtrAno")));
        QVERIFY(w);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Polled, because the layout can still change after the window is first shown.
        QTRY_COMPARE(cutTexts(w), QStringList());
        QVERIFY(w->width() >= w->minimumSizeHint().width());
        // The whole screen inside its child window: nothing, buttons included, out of reach.
        auto *sub = qobject_cast<QWidget *>(w->parent());
        QVERIFY(sub);
        QVERIFY2(sub->contentsRect().contains(w->geometry()),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(w->width()).arg(w->height()).arg(sub->width()).arg(sub->height())));
    }
    // Replaces the factory that registerResultsScreens added for this menu name with an empty one.
    MainWindow::registerScreen(QStringLiteral("mnuConGtrAno"), MainWindow::ScreenFactory());
    SetLayoutScreenSize(QSize());
}

void TestConsultScreen::demoDetailed()
{
    TestSession ts;
    QString error;
    // Allocates the demo data set; on failure, error carries the reason into the message.
    QVERIFY2(allocateDemoData(ts, &error), qPrintable(error));
    RecordingPrompter *prompter = &ts.prompter();
    const QDate today = demoToday();
    MonthlyResultsScreen w(ts);
    w.resize(1100, 640);
    QVERIFY(showActive(w));
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    child<QLineEdit>(&w, "txtInicial")->setText(today.toString(QStringLiteral("ddMMyyyy")));
    child<QRadioButton>(&w, "optTipo(3)")->setChecked(true);
    child<QRadioButton>(&w, "optOpçãoEmp(0)")->setChecked(true);
    QVERIFY(consult(w));
    QVERIFY(child<QPushButton>(&w, "cmdImprimir")->isEnabled());
    QVERIFY(rowCount(grid) > 3);
    const QStringList cut = cutTexts(&w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    saveScreenshot(&w, QStringLiteral("frmConGtrAno-demo-detalhado"));
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("frmConGtrAno-demo-detalhado.pdf"));
    choice.landscape = true;
    prompter->printAnswers << choice;
    child<QPushButton>(&w, "cmdImprimir")->click();
    // Only a non-empty PDF is required here. It is kept beside the screenshots so it can be read.
    QVERIFY(QFileInfo(choice.pdfFile).size() > 0);
    keepBesideScreenshots(choice.pdfFile, QStringLiteral("frmConGtrAno-demo-detalhado.pdf"));
}


// "&Gera Arq." and gtr-cli consultar --formato xlsx on the allocated demo data: the file read
// back by an independent reader equals the screen's grids cell for cell, one sheet per grid.
void TestConsultScreen::spreadsheetOfDemoConsult()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // Writes the demo rows through the session in the dialect of the server type.
    QVERIFY(!generateDemoData(tdb.session(), Dialect::forServerType(tdb.serverType())).isError());
    ts.context().matricula = padCode(QStringLiteral("DEMO"), 15);
    ts.context().codigoEmp = QStringLiteral("01");
    // The company's default currency is read from the database rather than assumed.
    ts.context().moedaPadrao = tdb.scalar(QStringLiteral("SELECT MoedaPadrao FROM Empresa WHERE Codigo = '01'"));
    const QDate today = demoToday();
    CalculationFields fields;
    fields.dataBase = today.toString(QStringLiteral("ddMMyyyy"));
    fields.empresaFinal = QStringLiteral("ZZ");
    const InputCheck input = validateCalculationInput(fields, today.addDays(1));
    QVERIFY2(input.ok, qPrintable(input.message));
    // The engine runs once per side, expenses then revenues. Each run must complete before the
    // screen consults.
    for (AllocationSide side : {AllocationSide::Expense, AllocationSide::Revenue}) {
        AllocationEngine engine(tdb.session());
        QVERIFY(engine
                    .run(allocationParameters(side, input.fields, ts.context().matricula, ts.context().codigoEmp, ts.session().dialect(),
                                              ts.context().decimalChar()))
                    .completed);
    }
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    MonthlyResultsScreen w(ts);
    QVERIFY(showActive(w));
    child<QLineEdit>(&w, "txtInicial")->setText(today.toString(QStringLiteral("ddMMyyyy")));
    child<QRadioButton>(&w, "optOpçãoEmp(0)")->setChecked(true);
    QTableView *main = child<QTableView>(&w, "grdconsulta");
    QTableView *totals = child<QTableView>(&w, "grdConsultaT");
    // One heading row, and the two of "Detalhado".
    for (const auto &[index, name] : {std::pair{0, QStringLiteral("despesa")}, std::pair{3, QStringLiteral("detalhado")}}) {
        child<QRadioButton>(&w, qPrintable(QStringLiteral("optTipo(%1)").arg(index)))->setChecked(true);
        QVERIFY(consult(w));
        QVERIFY(rowCount(main) > 3);
        // headingRows comes from the screen's own grid text and tells sheetDifferences which rows
        // must be headings.
        const int headingRows = w.gridText().headingRows;

        const QString fromScreen = dir.filePath(name + QStringLiteral("-tela.xlsx"));
        GridExportWindow exp(
            ts, [&w] { return w.exportGrid(); }, [&w] { return w.exportSource(); });
        // With a sheets callback the window writes a spreadsheet with one sheet per grid.
        exp.setSheets([&w] { return w.spreadsheetSheets(); });
        QVERIFY(showActive(exp));
        ts.prompter().fileAnswers << FileChoice{fromScreen, QStringLiteral("Planilhas (*.xlsx)")};
        exp.chooseFile();
        // The delimiter of a text file does not stop a spreadsheet.
        exportControls(exp).chkDelimitar->setChecked(true);
        QVERIFY(exp.geraArquivo());

        const QString fromCli = dir.filePath(name + QStringLiteral("-linha.xlsx"));
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The demo user's password, not the fixture's.
        env.insert(QStringLiteral("GTR_SENHA"), QStringLiteral("DEMO2026"));
        cli.setProcessEnvironment(env);
        QStringList arguments = {QStringLiteral("consultar"),
                                 QStringLiteral("--config"),
                                 config,
                                 QStringLiteral("--usuario"),
                                 QStringLiteral("DEMO"),
                                 QStringLiteral("--empresa"),
                                 QStringLiteral("01"),
                                 QStringLiteral("--data-base"),
                                 today.toString(QStringLiteral("dd/MM/yyyy")),
                                 QStringLiteral("--tipo"),
                                 name,
                                 QStringLiteral("--grupo"),
                                 QStringLiteral("--formato"),
                                 QStringLiteral("xlsx"),
                                 QStringLiteral("--saida"),
                                 fromCli};
        // --milhares is passed only when the screen's chkMil is ticked, so both files use the same
        // thousands setting.
        if (child<QCheckBox>(&w, "chkMil")->isChecked())
            arguments << QStringLiteral("--milhares");
        cli.start(QStringLiteral(GTR_CLI_PATH), arguments);
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        // With --saida, the command prints nothing to standard output.
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());

        for (const QString &path : {fromScreen, fromCli}) {
            QString error;
            const QJsonArray sheets = readSpreadsheet(path, &error);
            QVERIFY2(sheets.size() == 2, qPrintable(path + QLatin1Char(' ') + error));
            QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Consulta"));
            QCOMPARE(sheets.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Totais"));
            // The main grid has no total rows, so nothing below its headings is bold. The totals
            // grid bolds its last row.
            const QStringList mainDiff = sheetDifferences(sheets.at(0).toObject(), main, headingRows, 0);
            // Only the first ten differences go into the failure text.
            QVERIFY2(mainDiff.isEmpty(), qPrintable(path + QLatin1Char('\n') + mainDiff.mid(0, 10).join(QLatin1Char('\n'))));
            const QStringList totalDiff = sheetDifferences(sheets.at(1).toObject(), totals, headingRows, 1);
            QVERIFY2(totalDiff.isEmpty(), qPrintable(path + QLatin1Char('\n') + totalDiff.mid(0, 10).join(QLatin1Char('\n'))));
        }
    }
}

// A spreadsheet the command cannot write, or a command line that does not fit it: a clear
// refusal, its exit code and no file left behind.
void TestConsultScreen::spreadsheetRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << QStringList{"--formato", "xlsx", "--saida", "@DIR@/nao/existe.xlsx"} << 1
                                    << "não é possível gravar a planilha: a pasta não existe";
    QTest::newRow("a folder") << QStringList{"--formato", "xlsx", "--saida", "@DIR@"} << 1
                              << "não é possível gravar a planilha: informe o caminho de um arquivo";
    QTest::newRow("no file system to write") << QStringList{"--formato", "xlsx", "--saida", "/proc/consulta.xlsx"} << 1
                                             << "não é possível gravar a planilha: Diretorio selecionado não possui permissão de gravação";
    // Exit 2 rows are option conflicts, refused before any file is touched. Exit 1 rows fail when
    // the spreadsheet is written.
    QTest::newRow("without --saida") << QStringList{"--formato", "xlsx"} << 2 << "--formato xlsx precisa de --saida";
    QTest::newRow("--saida of a text") << QStringList{"--saida", "@DIR@/c.xlsx"} << 2 << "--saida só se aplica com --formato xlsx";
    QTest::newRow("separator") << QStringList{"--formato", "xlsx", "--saida", "@DIR@/c.xlsx", "--separador", ";"} << 2
                               << "--separador não se aplica com --formato xlsx";
}

void TestConsultScreen::spreadsheetRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    // @DIR@ marks the temporary folder, which exists only once the test runs, and is replaced in
    // every option.
    for (QString &o : options)
        o.replace(QStringLiteral("@DIR@"), dir.path());
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GTR_SENHA"), fixturePassword());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(GTR_CLI_PATH),
              QStringList{QStringLiteral("consultar"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                          QStringLiteral("TESTE"), QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"),
                          QStringLiteral("31/03/2024")}
                  + options);
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), exitCode);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // startsWith, because a refusal may add detail after the message.
    QVERIFY2(err.startsWith(QStringLiteral("gtr-cli: ") + message), qPrintable(err));
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
    // Nothing but the configuration in the folder: no partial or scratch file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TESTE.INI")});
}

void TestConsultScreen::screenEqualsCommand()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // A random result set for base date 31/03/2024, so the comparison does not rest on the small
    // fixture's values.
    QVERIFY(buildRandomResults(tdb, 20240331, 400));
    setUpFixtureSession(ts);
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    const QList<std::pair<int, QString>> kinds = {{0, "despesa"}, {2, "saldo"}, {3, "detalhado"}};
    for (const auto &[index, name] : kinds) {
        QStringList screenLines;
        {
            // The screen is destroyed at the end of its block, before the command runs.
            MonthlyResultsScreen w(ts);
            QVERIFY(showActive(w));
            QTableView *gridT = child<QTableView>(&w, "grdConsultaT");
            child<QLineEdit>(&w, "txtInicial")->setText(QStringLiteral("31032024"));
            child<QRadioButton>(&w, qPrintable(QStringLiteral("optTipo(%1)").arg(index)))->setChecked(true);
            // The screen's first company option is paired with the command's --grupo.
            child<QRadioButton>(&w, "optOpçãoEmp(0)")->setChecked(true);
            QVERIFY(consult(w));
            ExportOptions o;
            o.delimited = true;
            o.delimiter = QStringLiteral(";");
            o.source = w.exportSource();
            // The main grid as the export writes it with ';', which is the text the command prints
            // for the grid.
            screenLines = exportLines(w.exportGrid(), o);
            // The command's Total Geral line is the totals grid's last row, with its first cell
            // replaced by the caption and every cell closed by ';'.
            QStringList totals{QStringLiteral("Total Geral")};
            for (int c = 1; c < gridT->model()->columnCount(); ++c)
                totals << cell(gridT, rowCount(gridT) - 1, c);
            screenLines << totals.join(QLatin1Char(';')) + QLatin1Char(';');
            // Then the footer, captions over values, as the screen shows it.
            screenLines << QString();
            QString captions, values;
            for (QLabel *l : {child<QLabel>(&w, "lblTotal1a2"), child<QLabel>(&w, "lblTotal3a4"), child<QLabel>(&w, "lblTotal5a6"),
                              child<QLabel>(&w, "lblTotal")})
                captions += l->text().trimmed() + QLatin1Char(';');
            for (QLineEdit *t : {child<QLineEdit>(&w, "txtTotal1a2"), child<QLineEdit>(&w, "txtTotal3a4"),
                                 child<QLineEdit>(&w, "txtTotal5a6"), child<QLineEdit>(&w, "txtTotal")})
                values += t->text().trimmed() + QLatin1Char(';');
            screenLines << captions << values;
        }
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GTR_SENHA"), fixturePassword());
        cli.setProcessEnvironment(env);
        // --milhares matches the thousands setting of the screen above, whose chkMil was left as
        // it opened.
        cli.start(QStringLiteral(GTR_CLI_PATH),
                  {QStringLiteral("consultar"), QStringLiteral("--config"), config, QStringLiteral("--usuario"), QStringLiteral("TESTE"),
                   QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"), QStringLiteral("31/03/2024"),
                   QStringLiteral("--tipo"), name, QStringLiteral("--grupo"), QStringLiteral("--milhares")});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        QStringList cliLines = out.split(QLatin1Char('\n'));
        QCOMPARE(cliLines.takeLast(), QString());
        QVERIFY(screenLines.size() > 5);
        // The command's output, less the empty item after its final newline, must equal the
        // screen's lines one for one.
        QCOMPARE(cliLines, screenLines);
    }
}

GTR_TEST_MAIN(TestConsultScreen)
#include "tst_consultscreen.moc"
