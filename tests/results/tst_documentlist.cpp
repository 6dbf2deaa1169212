/*
 * Qt Test cases for the document list window, the drill-down that lists the documents behind one
 * cell of the monthly results consult. Each case opens or builds the results fixture in a
 * TestSession, sometimes once per available backend, and gets the cell's statement from cellSql.
 * ShownList then builds a DocumentListWindow on that statement and waits until its load has
 * finished. The checks read the grid, the total fields, the rows of list(), and what the recording
 * prompter and desktop services were asked. The statement builders and the printed layout are also
 * checked directly, and the last case reaches the list by double-clicking a cell of the monthly
 * screen.
 */
#include "allocation/AllocationEngine.h"
#include "allocation/CalculationInput.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "results/DocumentList.h"
#include "results/DrillDown.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "ResultsFixture.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "DemoResults.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "services/ui/WidgetReportWriter.h"
#include "lookups/ui/HistoryViewer.h"
#include "results/ui/DocumentListWindow.h"
#include "results/ui/MonthlyResultsScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

// Registering ResultKind as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(gtr::ResultKind)

namespace {

// The documents statement of a cell of the monthly consult at 31/03/2024.
QString cellSql(const SessionContext &session, ResultKind tipo, int column, const QString &app)
{
    // Every case uses the consult at 31/03/2024 in R$, so the fixture dates and the totals below
    // are tied to that closing date.
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = QStringLiteral("R$");
    f.tipo = tipo;
    // The callback returns true for any string it receives, so the check is built without stopping
    // at anything the validator would ask.
    const ConsultCheck check = validateConsultFilters(f, [](const QString &) { return true; });
    return drillDownSql(consultContext(session, check), column, padCode(app, 15));
}

// An index outside the model is invalid and its data converts to an empty string, so reading past
// the last row gives "" rather than failing.
QString cell(QTableView *grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

// click() runs the slot synchronously, so any modal window the button opens has to be handled by a
// whenModalOpen callback registered before the press.
void press(QWidget &window, const char *button) { child<QPushButton>(&window, button)->click(); }

// The cells are trimmed before they are returned, so the fixed-width values compare as "P1" rather
// than "P1        "; a row shorter than c gives an empty string through value().
QStringList column(const DocumentList &list, int c)
{
    QStringList out;
    for (const QStringList &row : list.rows)
        out << row.value(c).trimmed();
    return out;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // With -layout and "-" as the output, pdftotext writes the page text to standard output,
    // keeping columns aligned and separating pages with form feeds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If the tool cannot start or runs past 60 s, the result is empty and the page checks that
    // follow fail.
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// A document list shown as the consult shows it, loaded.
struct ShownList {
    // The window takes the caption, the statement, the heading and the currency label text; the
    // default keeps three trailing blanks, which the label comparison expects.
    DocumentListWindow window;
    ShownList(Session &session, const QString &sql, const QString &heading, const QString &moeda = QStringLiteral("R$   "))
        : window(session, {QStringLiteral("Consulte os Documentos na Aplicação X"), sql, heading, moeda})
    {
    }
    bool show()
    {
        window.show();
        // Returns false when the window is not exposed or loadPending() is still true when
        // qWaitFor's default wait runs out, so each caller can stop at QVERIFY.
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([this] { return !window.loadPending(); });
    }
};

} // namespace

// Cases marked with addBackendRows in their data function run once for each backend row it adds,
// and they fetch the "backend" string that those rows supply.
class TestDocumentList : public QObject {
    Q_OBJECT
private slots:
    void cellsAndTotals_data();
    void cellsAndTotals();
    void headingsHideColumns_data();
    void headingsHideColumns();
    void sortingBaixa_data() { addBackendRows(); }
    void sortingBaixa();
    void emptyList_data() { addBackendRows(); }
    void emptyList();
    void lookupStatementsQuoteCells();
    void attachments_data() { addBackendRows(); }
    void attachments();
    void observations_data() { addBackendRows(); }
    void observations();
    void copyAndClose();
    void printedList();
    void openedFromACell();
};

void TestDocumentList::cellsAndTotals_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QStringList>("valores"); // Valor / Abatimento / Acrescimo of each row
    QTest::addColumn<QStringList>("totals");  // Bruto, Abatimentos, Acréscimos, Líquido
    // One expense of app NEG: gross 100, discount 10, no surcharge, so the net is 100 - 10 + 0 =
    // 90.
    const QStringList negated = expenseDocumentRows("01", "N1", "R$", "NEG", "01", "2024-03-05 10:00:00", "100", "10", "0");
    // Two expenses of app MOE in two currencies; at the quotation of 5, the US$ row counts as
    // 5.000,00 gross, 500,00 discount and 50,00 surcharge.
    const QStringList currencies = expenseDocumentRows("01", "M1", "R$", "MOE", "01", "2024-03-05 10:00:00", "2000", "0", "0")
        + expenseDocumentRows("01", "M2", "US$", "MOE", "01", "2024-03-06 10:00:00", "1000", "100", "10");
    for (const QString &b : availableBackends()) {
        // Returning the QTestData reference lets each case append its own columns after the
        // backend, which is always the first column.
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b;
        };
        // A balance negates the three amounts; the net is still gross - discounts + surcharges.
        row("saldo de uma despesa") << negated << ResultKind::Saldo << "NEG" << QStringList{"-100,00/-10,00/0,00"}
                                    << QStringList{"-100,00", "-10,00", "0,00", "-90,00"};
        // As an expense, the same document keeps its amounts positive and the net is 90,00.
        row("despesa") << negated << ResultKind::Despesa << "NEG" << QStringList{"100,00/10,00/0,00"}
                       << QStringList{"100,00", "10,00", "0,00", "90,00"};
        // The US$ row is shown as stored, and added at the quotation of its own date (5).
        row("outra moeda") << currencies << ResultKind::Despesa << "MOE" << QStringList{"2.000,00/0,00/0,00", "1.000,00/100,00/10,00"}
                           << QStringList{"7.000,00", "500,00", "50,00", "6.550,00"};
    }
}

void TestDocumentList::cellsAndTotals()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, rows);
    QFETCH(ResultKind, tipo);
    QFETCH(QString, app);
    QFETCH(QStringList, valores);
    QFETCH(QStringList, totals);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    // The fixture is opened before the case's own rows are inserted, so those rows sit alongside
    // the fixture data and are picked out by their app code.
    QVERIFY(openResultsFixture(ts));
    QVERIFY(tdb.exec(rows));
    RecordingPrompter *prompter = &ts.prompter();
    // Column 7 of the monthly consult is the total column, so the list covers every month of the
    // consult for that app.
    ShownList shown(ts, cellSql(ts.context(), tipo, 7, app), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    QStringList shownValues;
    // Grid columns 12, 13 and 14 hold the amount, the discount and the surcharge; they are joined
    // with '/' so that the rows compare in grid order as one string each.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shownValues << cell(grid, r, 12) + QLatin1Char('/') + cell(grid, r, 13) + QLatin1Char('/') + cell(grid, r, 14);
    QCOMPARE(shownValues, valores);
    QCOMPARE((QStringList{child<QLineEdit>(&w, "txtTotalB")->text(), child<QLineEdit>(&w, "txtTotalAbatimento")->text(),
                          child<QLineEdit>(&w, "txtTotalAcrescimo")->text(), child<QLineEdit>(&w, "txtTotalL")->text()}),
             totals);
    // The label keeps the padded currency text passed in by ShownList, not the R$ of the filter.
    QCOMPARE(child<QLabel>(&w, "lblMoeda")->text(), QStringLiteral("R$   "));
    // Text cells keep the stored value, blanks included; the date shows as a date.
    QCOMPARE(cell(grid, 0, 5), QStringLiteral("NF        "));
    // Only the dd/MM/yyyy suffix is checked; the day of the first row is not fixed here.
    QVERIFY(cell(grid, 0, 9).endsWith(QStringLiteral("/03/2024")));
    // An empty prompter log means that loading the list raised no message box.
    QCOMPARE(prompter->texts(), QStringList());
}

void TestDocumentList::headingsHideColumns_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("column8");
    QTest::addColumn<bool>("adtAtrShown");
    QTest::addColumn<QString>("captionStart");
    // With no heading, column 8 is the instalment column and column 10 stays visible.
    QTest::newRow("padrao") << ""
                            << "Parc." << true << "Consulte os Documentos na Aplicação X - TESTE (ALFA) - ";
    // With the drill-down heading, column 8 becomes the category, and column 10 is hidden and
    // filled with a single blank.
    QTest::newRow("consulta mensal") << drillDownHeading() << "Categoria" << false
                                     << "Consulte os Documentos na Aplicação X - TESTE (ALFA) - ";
}

void TestDocumentList::headingsHideColumns()
{
    QFETCH(QString, heading);
    QFETCH(QString, column8);
    QFETCH(bool, adtAtrShown);
    QFETCH(QString, captionStart);
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("A1")), heading);
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    QVERIFY(w.windowTitle().startsWith(captionStart));
    QCOMPARE(grid->model()->headerData(8, Qt::Horizontal).toString(), column8);
    QCOMPARE(!grid->isColumnHidden(10), adtAtrShown);
    if (!adtAtrShown)
        QCOMPARE(cell(grid, 0, 10), QStringLiteral(" "));
    // Columns from 21 up to DocumentColumns carry data that the look-ups read but are never shown.
    for (int c = 21; c < DocumentColumns; ++c)
        QVERIFY(grid->isColumnHidden(c));
    for (int c : {0, 4, 9, 12, 13, 14, 20})
        QVERIFY(!grid->isColumnHidden(c));
    // The three amount columns share one width.
    QCOMPARE(grid->columnWidth(12), grid->columnWidth(13));
    QCOMPARE(grid->columnWidth(13), grid->columnWidth(14));
    // On failure the texts that cutTexts reports are joined with '|' into the message.
    const QStringList cut = cutTexts(&w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    saveScreenshot(
        &w, QStringLiteral("frmConsTitulos-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
}

void TestDocumentList::sortingBaixa()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY(openResultsFixture(ts));
    // Every expense of A1 in the six months: P1, P2, P7 and the bank movement B1.
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("A1")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    // The load order is not checked, so the numbers are sorted before they are compared.
    QStringList numbers = column(w.list(), 7);
    numbers.sort();
    QCOMPARE(numbers, (QStringList{"B1", "P1", "P2", "P7"}));
    auto dates = [grid] {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << cell(grid, r, 7).trimmed() + QLatin1Char(' ') + cell(grid, r, 9);
        return out;
    };
    // The rectangle of header section 9 is in the header viewport's coordinates, which is where
    // the click is sent.
    const QRect baixa(grid->horizontalHeader()->sectionViewportPosition(9), 0, grid->columnWidth(9), grid->horizontalHeader()->height());
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, baixa.center());
    // The first click sorts the payment date ascending, and the second click reverses it.
    QCOMPARE(dates(), (QStringList{"P2 01/10/2023", "B1 20/01/2024", "P7 10/03/2024", "P1 31/03/2024"}));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, baixa.center());
    QCOMPARE(dates(), (QStringList{"P1 31/03/2024", "P7 10/03/2024", "B1 20/01/2024", "P2 01/10/2023"}));
    // Amounts sort by value, not as text (1.000,00 after 100,00 and 50,00 as text would not be).
    emit grid->horizontalHeader()->sectionClicked(12);
    // Sorted as text, "100,00" would come before "2,00"; the expected order is by numeric value.
    QCOMPARE(column(w.list(), 12), (QStringList{"2,00", "40,00", "50,00", "100,00"}));
    // The list behind the grid is what the look-ups read: its rows follow the grid.
    QCOMPARE(cell(grid, 0, 7), w.list().rows.first().value(7));
}

void TestDocumentList::emptyList()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY(openResultsFixture(ts));
    RecordingPrompter *prompter = &ts.prompter();
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("NADA")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    // An empty result still shows one row, with every visible cell blank rather than zero rows.
    QCOMPARE(grid->model()->rowCount(), 1);
    for (int c = 0; c < DocumentShownColumns; ++c)
        QCOMPARE(cell(grid, 0, c), QString());
    for (QLineEdit *t : {child<QLineEdit>(&w, "txtTotalB"), child<QLineEdit>(&w, "txtTotalAbatimento"),
                         child<QLineEdit>(&w, "txtTotalAcrescimo"), child<QLineEdit>(&w, "txtTotalL")})
        QCOMPARE(t->text(), QStringLiteral("0,00"));
    // Nothing to look up on the blank row.
    press(w, "cmdAnexo");
    press(w, "cmdObservacao");
    // Both look-ups leave the blank row without raising any message.
    QCOMPARE(prompter->texts(), QStringList());
}

void TestDocumentList::lookupStatementsQuoteCells()
{
    // Each cell starts as a single blank, so only the key fields set below carry values into the
    // statements.
    QStringList cells(DocumentColumns, QStringLiteral(" "));
    cells[0] = QStringLiteral("01");
    cells[1] = QStringLiteral("0001    ");
    cells[2] = QStringLiteral("F");
    cells[3] = QStringLiteral("C'1           ");
    cells[5] = QStringLiteral("NF        ");
    cells[6] = QStringLiteral("1  ");
    // The apostrophes test quoting: each one is doubled, so O'NEIL' OR becomes 'O''NEIL'' OR'
    // inside the statement.
    cells[7] = QStringLiteral("O'NEIL' OR");
    cells[8] = QStringLiteral("001");
    // The first statement reads the receivable table without company fields; the second one adds
    // CodigoEmpresa from cell 3.
    const QStringList anexos = attachmentStatements(cells);
    QCOMPARE(anexos.at(0),
             QStringLiteral("SELECT DOCUMENTO AS OBSERVACAO FROM DOCANEXOR WHERE CodigoEmp     = '01'  AND CodigoUnidade   = '0001    '  "
                            "AND CodigoDocumento = 'NF        '  AND Serie           = '1  '  AND Numero          = 'O''NEIL'' OR'  "
                            "ORDER BY Sequencia "));
    QVERIFY(anexos.at(1).contains(QStringLiteral(" AND CodigoEmpresa   = 'C''1           ' ")));
    QVERIFY(anexos.at(1).endsWith(QStringLiteral(" ORDER BY Sequencia")));
    // With true, both statements filter on the instalment in cell 8; the receivable statement is
    // first and is ordered by Linha.
    const QStringList parcela = observationStatements(cells, true);
    QVERIFY(parcela.at(0).startsWith(QStringLiteral("SELECT OBSERVACAO FROM OBSERVACAOR WHERE")));
    QVERIFY(parcela.at(0).endsWith(QStringLiteral(" AND Numero          = 'O''NEIL'' OR'  AND Parcela         = '001'  ORDER BY Linha")));
    QVERIFY(parcela.at(1).startsWith(
        QStringLiteral("SELECT OBSERVACAO FROM OBSERVACAOP WHERE CodigoEmp     = '01'  AND CodigoUnidade   = '0001    '  "
                       "AND TipoEmpresa     = 'F'  AND CodigoEmpresa   = 'C''1           ' ")));
    // With false, there is no instalment filter and the payable statement is ordered by Parcela,
    // then Linha.
    const QStringList documento = observationStatements(cells, false);
    QVERIFY(!documento.at(1).contains(QStringLiteral("Parcela         =")));
    // mid(2) drops the leading "' ", leaving "' OR'  ORDER BY Parcela, Linha", which is the quoted
    // tail of the number followed by the ordering.
    QVERIFY(documento.at(1).endsWith(QStringLiteral("' ' OR'  ORDER BY Parcela, Linha").mid(2)));
}

void TestDocumentList::attachments()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The fixture is built on the bare database and the attachment rows are inserted before
    // setUpFixtureSession, rather than through openResultsFixture.
    QVERIFY(buildResultsFixture(tdb));
    // P1 has attachments as payable and, under the same key, as receivable; P2 has none.
    const QString key = QStringLiteral("'01', '0001    ', 'NF        ', '1  ', 'P1        '");
    QVERIFY(tdb.exec(QStringList{
        QStringLiteral(
            "INSERT INTO DOCANEXOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Sequencia, "
            "DOCUMENTO) VALUES ('01', '0001    ', 'F', 'C1            ', 'NF        ', '1  ', 'P1        ', 1, 'pagar.pdf')"),
        QStringLiteral("INSERT INTO DOCANEXOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Sequencia, DOCUMENTO) VALUES (")
            + key + QStringLiteral(", 2, 'receber-2.pdf')"),
        QStringLiteral("INSERT INTO DOCANEXOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Sequencia, DOCUMENTO) VALUES (")
            + key + QStringLiteral(", 1, 'receber-1.pdf')")}));
    setUpFixtureSession(ts);
    RecordingPrompter *prompter = &ts.prompter();
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("A1")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    // These are indexes into list().rows, which follow the grid order.
    const int p1 = int(column(w.list(), 7).indexOf(QStringLiteral("P1")));
    const int p2 = int(column(w.list(), 7).indexOf(QStringLiteral("P2")));

    const ViewerLookup found = findAttachments(tdb.session(), w.list().rows.at(p1));
    QVERIFY(found.ok);
    // When the receivable table has rows for the key, the first statement is chosen, so the
    // payable attachment of P1 is not listed.
    QCOMPARE(found.sql, attachmentStatements(w.list().rows.at(p1)).first());
    QCOMPARE(found.caption, QStringLiteral("Consulte os anexos do Documento"));
    // The statement renames DOCUMENTO as OBSERVACAO, which is why the field is read under that
    // name.
    RecordSet rs = tdb.session().query(found.sql);
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("Observacao"));
    // Rows inserted with Sequencia 2 and then 1 come back as 1, 2 because of the ORDER BY
    // Sequencia.
    QCOMPARE(names, (QStringList{"receber-1.pdf", "receber-2.pdf"}));

    // "Ane&xos" on P1 opens the attachment list on that statement.
    grid->setCurrentIndex(grid->model()->index(p1, 0));
    QStringList shownLines;
    QString caption;
    // The handler has to be registered before the press, because the viewer runs modally inside
    // the click.
    whenModalOpen<AttachmentViewer>([&](AttachmentViewer *viewer) {
        shownLines = viewer->lines();
        caption = viewer->windowTitle();
    });
    press(w, "cmdAnexo");
    QCOMPARE(shownLines, names);
    QCOMPARE(caption, QStringLiteral("Consulte os anexos do Documento"));

    grid->setCurrentIndex(grid->model()->index(p2, 0));
    press(w, "cmdAnexo");
    // A document with no attachments gets a message instead of an empty viewer.
    QCOMPARE(prompter->texts(), QStringList{"Documento selecionado não possui anexos"});
}

void TestDocumentList::observations()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    // Builds a payable observation line of P1 for an instalment and a line number.
    auto line = [](const char *parcela, int linha, const char *text) {
        return QStringLiteral(
                   "INSERT INTO OBSERVACAOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                   "Parcela, Linha, OBSERVACAO) VALUES ('01', '0001    ', 'F', 'C1            ', 'NF        ', '1  ', 'P1        ', '")
            + QString::fromLatin1(parcela) + QStringLiteral("', ") + QString::number(linha) + QStringLiteral(", '")
            + QString::fromLatin1(text) + QStringLiteral("')");
    };
    // Inserted out of order, so the expected order can only come from the statements' ORDER BY.
    QVERIFY(
        tdb.exec(QStringList{line("002", 1, "segunda parcela"), line("001", 2, "primeira, linha 2"), line("001", 1, "primeira, linha 1")}));
    setUpFixtureSession(ts);
    RecordingPrompter *prompter = &ts.prompter();
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("A1")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    const QStringList numbers = column(w.list(), 7);
    const QStringList p1 = w.list().rows.at(numbers.indexOf(QStringLiteral("P1")));

    // Column 8 holds the category here: every instalment of the document, in order.
    const ViewerLookup found = findObservations(tdb.session(), p1, QStringLiteral("Categoria"));
    QVERIFY(found.ok);
    QCOMPARE(found.caption, QStringLiteral("Consulte a Observação do Documento"));
    QStringList lines;
    for (RecordSet rs = tdb.session().query(found.sql); !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("Observacao"));
    QCOMPARE(lines, (QStringList{"primeira, linha 1", "primeira, linha 2", "segunda parcela"}));

    // By instalment, with column 8 holding "001".
    QStringList instalment = p1;
    instalment[8] = QStringLiteral("001");
    // Under "Parc." the cell value "001" restricts the look-up to that instalment, and the caption
    // names the instalment.
    const ViewerLookup byParcela = findObservations(tdb.session(), instalment, QStringLiteral("Parc."));
    QCOMPARE(byParcela.caption, QStringLiteral("Consulte a Observação da Parcela"));
    lines.clear();
    for (RecordSet rs = tdb.session().query(byParcela.sql); !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("Observacao"));
    QCOMPARE(lines, (QStringList{"primeira, linha 1", "primeira, linha 2"}));

    grid->setCurrentIndex(grid->model()->index(int(numbers.indexOf(QStringLiteral("P1"))), 0));
    QStringList shownLines;
    whenModalOpen<HistoryViewer>([&shownLines](HistoryViewer *viewer) { shownLines = viewer->lines(); });
    // The button takes the window's own heading, which is "Categoria" here, so it shows all three
    // lines.
    press(w, "cmdObservacao");
    QCOMPARE(shownLines, (QStringList{"primeira, linha 1", "primeira, linha 2", "segunda parcela"}));

    grid->setCurrentIndex(grid->model()->index(int(numbers.indexOf(QStringLiteral("P2"))), 0));
    press(w, "cmdObservacao");
    QCOMPARE(prompter->texts(), QStringList{"Documento selecionado não possui observação"});
    // Focus returns to the grid after the message; QTRY waits for it in case focus changes after
    // the event loop runs.
    QTRY_COMPARE(w.focusWidget(), grid);
}

void TestDocumentList::copyAndClose()
{
    TestSession ts;
    QVERIFY(openResultsFixture(ts));
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("A1")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    grid->setFocus();
    // The current cell is P1's number in column 7, which is the value F2 copies.
    grid->setCurrentIndex(grid->model()->index(int(column(w.list(), 7).indexOf(QStringLiteral("P1"))), 7));
    QTest::keyClick(grid, Qt::Key_F2);
    // The copied text is the padded cell followed by a tab and a carriage return.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("P1        \t\r"));
    {
        RecordingDesktopServices *services = &ts.desktop();
        QTest::keyClick(grid, Qt::Key_F1);
        // F1 asks the desktop services for help under the form name frmConsTitulos, once.
        QCOMPARE(services->callsOf(QStringLiteral("showHelp")), QList<QStringList>{QStringList{"frmConsTitulos"}});
    }
    // A double-click anywhere in the grid closes the list, as Esc does.
    const QRect rect = grid->visualRect(grid->model()->index(0, 0));
    // The single click first selects the cell, and then the double-click closes the window.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!w.isVisible());
    // The window is shown again so that Esc can be checked on the same instance.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QTRY_VERIFY(!w.isVisible());
}

void TestDocumentList::printedList()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(buildResultsFixture(tdb));
    QStringList rows;
    // Sixty rows L00 to L59, each 1000.50 gross and 0.50 discount, enough to need more than one
    // page.
    for (int i = 0; i < 60; ++i)
        rows << expenseDocumentRows("01", QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), "R$", "LOTE", "01", "2024-03-05 10:00:00",
                                    QStringLiteral("1000.50"), "0.50", "0");
    QVERIFY(tdb.exec(rows));
    setUpFixtureSession(ts);
    RecordingPrompter *prompter = &ts.prompter();
    ShownList shown(ts, cellSql(ts.context(), ResultKind::Despesa, 7, QStringLiteral("LOTE")), drillDownHeading());
    QVERIFY(shown.show());
    DocumentListWindow &w = shown.window;
    QCOMPARE(w.list().rows.size(), 60);
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.landscape = true;
    choice.pdfFile = dir.filePath(QStringLiteral("titulos.pdf"));
    // The queued answer is taken by the print dialog prompt: accepted, landscape, written to the
    // PDF path.
    prompter->printAnswers << choice;
    press(w, "cmdImprimir");
    QVERIFY(QFile::exists(choice.pdfFile));
    // Both buttons are enabled again once printing returns.
    QVERIFY(child<QPushButton>(&w, "cmdImprimir")->isEnabled() && child<QPushButton>(&w, "cmdFim")->isEnabled());
    const QString text = pdfText(choice.pdfFile);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    // Every page except the last carries the title block and the column heading.
    for (int p = 0; p + 1 < pages.size(); ++p) {
        QVERIFY(pages.at(p).contains(QStringLiteral("CONSTITULOS - Alfa Indústria Ltda")));
        QVERIFY(pages.at(p).contains(QStringLiteral("CONSULTA TÍTULOS")));
        QVERIFY(pages.at(p).contains(QStringLiteral("PÁGINA :")));
        QVERIFY(pages.at(p).contains(QRegularExpression(QStringLiteral("EM UNIDADE +EMPRESA +DOCUMENTO +NÚMERO +Categoria +Baixa"))));
        QVERIFY(pages.at(p).contains(QStringLiteral("Docto. Ref")));
    }
    // "FORNECEDOR" appears once for each printed row, so the count equals the number of documents.
    QCOMPARE(text.count(QStringLiteral("FORNECEDOR")), 60);
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("TOTAL GERAL EM R\\$ +BRUTO +ABATIMENTOS +ACRÉSCIMOS +LÍQUIDO"))));
    // Totals traced: 60 × 1.000,50 = 60.030,00 gross, 60 × 0,50 = 30,00 discount, 60.030,00 -
    // 30,00 = 60.000,00 net.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("60\\.030,00\\s+30,00\\s+0,00\\s+60\\.000,00"))));

    // The layout alone: a row never starts where it and its second line would not fit.
    DocumentReportData data = w.reportData();
    // The header callback runs for each new page that the layout starts.
    ListReport report(40, [&data](ListReport &r) { return printDocumentListHeader(r, data); });
    layoutDocumentList(report, data);
    QCOMPARE(report.pageTexts(0).first().left(30), QStringLiteral("CONSTITULOS - Alfa Indústria L"));
    const QStringList last = report.pageTexts(report.pageNumber() - 1);
    // The second-to-last line of the last page holds the total caption, starting at column 48.
    QCOMPARE(last.at(last.size() - 2).mid(48, 20), QStringLiteral("TOTAL GERAL EM R$   "));
    // The gross and net totals are right-aligned in 18-character fields starting at columns 80 and
    // 137.
    QCOMPARE(last.last().mid(80, 18), QStringLiteral("         60.030,00"));
    QCOMPARE(last.last().mid(137, 18), QStringLiteral("         60.000,00"));
}

void TestDocumentList::openedFromACell()
{
    TestSession ts;
    QString error;
    // The demo data gives the consult real results, and demoToday() is the date that they are
    // dated from.
    QVERIFY2(allocateDemoData(ts, &error), qPrintable(error));
    const QDate today = demoToday();
    MonthlyResultsScreen w(ts);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView *grid = child<QTableView>(&w, "grdconsulta");
    // The initial field takes ddMMyyyy digits, here a month before the demo date.
    child<QLineEdit>(&w, "txtInicial")->setText(today.addMonths(-1).toString(QStringLiteral("ddMMyyyy")));
    child<QRadioButton>(&w, "optTipo(2)")->setChecked(true);
    child<QCheckBox>(&w, "chkMil")->setChecked(false);
    child<QRadioButton>(&w, "optValor(0)")->setChecked(true); // net amounts
    press(w, "cmdConsultar");
    QVERIFY(w.viewExists());
    // The balance of the first application over the six months (the total column).
    const QModelIndex total = grid->model()->index(1, 7);
    // Scrolling first makes sure visualRect returns a rectangle inside the viewport.
    grid->scrollTo(total);
    const QRect rect = grid->visualRect(total);
    int rows = 0;
    QString liquido;
    QStringList cut;
    whenModalOpen<DocumentListWindow>([&](DocumentListWindow *list) {
        list->resize(1200, 560);
        // Processing events applies the new size before cutTexts measures the controls.
        QCoreApplication::processEvents();
        rows = int(list->list().rows.size());
        liquido = child<QLineEdit>(list, "txtTotalL")->text();
        cut = cutTexts(list);
        saveScreenshot(list, QStringLiteral("frmConsTitulos-demo"));
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    // The double-click opens the list modally, so the handler above collects its values before the
    // click returns.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(rows > 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    // The list explains the cell: its net total is the cell's value.
    QCOMPARE(liquido, cell(grid, 1, 7));
}

GTR_TEST_MAIN(TestDocumentList)
#include "tst_documentlist.moc"
