/*
 * Tests the code look-up dialog: each test opens a test SQLite session, fills the Empresa table,
 * opens a CodeLookup over a calling window and drives its grid with keys and mouse. The dialog
 * runs the request's statement, shows the rows and hands back the chosen code through chosenCode()
 * or, under CodeLookup::choose(), as the return value. CallingScreen stands for the asking screen:
 * its focused field holds "99" and an EnterRecorder watches it, so several tests end by checking
 * that field is untouched. Tests that show the dialog directly wait until loadPending() turns
 * false before reading the grid.
 */
#include "data/Session.h"
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "ScreenChecks.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/Relayout.h"
#include "lookups/ui/CodeLookup.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

using namespace gtr;
using namespace gtr::test;

namespace {

// Ordering by code makes rows come back as 01, 02, 03 although fillEmpresa inserts them as 03, 01,
// 02.
const char *const EmpresaSql = "SELECT Codigo, Nome FROM Empresa ORDER BY Codigo";

// Builds a request with the caption and the given statement; the remaining member is left
// default-constructed.
LookupRequest empresas(const QString &sql = QString::fromLatin1(EmpresaSql)) { return {QStringLiteral("Selecione uma Empresa"), sql, {}}; }

// Stands in for a field's Enter validation: records the field's text each time it runs.
class EnterRecorder : public QObject {
public:
    // One entry per Return or Enter key press reaching the field, holding the field's text at that
    // moment.
    QStringList seen;
    // Always returns false, so the key still reaches the field; the filter only records.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                seen << static_cast<QLineEdit *>(watched)->text();
        }
        return false;
    }
};

// A calling screen with two code fields; the second one has the focus and asks.
struct CallingScreen {
    // Parent of the look-up in every test. The two line edits are its children, so it owns them.
    QWidget window;
    QLineEdit *other;
    QLineEdit *field;
    EnterRecorder enter;

    CallingScreen()
    {
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        // The preset "99" lets tests prove that no chosen code was typed into the asking field.
        field = new QLineEdit(QStringLiteral("99"), &window);
        layout->addWidget(other);
        layout->addWidget(field);
        field->installEventFilter(&enter);
        window.show();
        field->setFocus();
    }
};

// Rows go in out of code order and 02 has a NULL name, so tests see both the query's order and
// null handling. Returns false if any statement fails.
bool fillEmpresa(TestDatabase &tdb)
{
    return tdb.exec(QStringList{
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('03', 'Gama Comércio')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa Indústria')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('02', NULL)"),
    });
}

// Reads the display text of each row through the grid's model. After a header click this is the
// sorted order, which headerClickSorts relies on.
QStringList columnTexts(const QTableView *grid, int column)
{
    QStringList out;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->model()->index(row, column).data().toString();
    return out;
}

// Centre of a cell in viewport coordinates, the frame the mouse helpers use on grid->viewport().
QPoint cellCentre(const QTableView *grid, int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); }

// What a real double-click delivers: press, release, double-click, release.
void doubleClick(QWidget *widget, QPoint position = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

void clickHeader(QTableView *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // sectionViewportPosition gives the section's left edge as currently scrolled, and half its
    // width is added to land in the middle of the column header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}


} // namespace

class TestCodeLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once before all tests so the layout code sizes the dialog against the same reference
    // screen size.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void fillsGridFromQuery();
    void emptyResultShowsOneEmptyRow();
    void choiceIsTheAnswer_data();
    void choiceIsTheAnswer();
    void chooseAnswersTheCode();
    void closingChoosesNothing_data();
    void closingChoosesNothing();
    void headerClickSorts_data();
    void headerClickSorts();
    void f2CopiesSelection_data();
    void f2CopiesSelection();
    void databaseErrorShowsErrorBox();
    void openRunsModallyAndLoadsAnew();
};

void TestCodeLookup::init() {}

void TestCodeLookup::fillsGridFromQuery()
{
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(tdb));
    CallingScreen caller;

    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    // Loading may finish after show(); QTRY_VERIFY keeps processing events until loadPending()
    // reports false.
    QTRY_VERIFY(!lookup.loadPending());

    QCOMPARE(lookup.windowTitle(), QStringLiteral("Selecione uma Empresa"));
    QCOMPARE(lookup.findChild<QLabel *>(QStringLiteral("lblMensagem"))->text(),
             QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."));
    QCOMPARE(lookup.findChild<QPushButton *>(QStringLiteral("cmdFim"))->text(), QStringLiteral("&Cancelar"));
    QVERIFY(lookup.findChild<QLabel *>(QStringLiteral("lblComentário")));
    QCOMPARE(gtr::test::cutTexts(&lookup), QStringList());
    gtr::test::saveScreenshot(&lookup, QStringLiteral("lookup"));

    QTableView *grid = lookup.grid();
    QCOMPARE(grid->objectName(), QStringLiteral("grdconsulta"));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descricão"));
    // Query order kept; a null name is a single blank.
    QCOMPARE(columnTexts(grid, 0), (QStringList{"01", "02", "03"}));
    // The NULL name of row 02 shows as one space, not as an empty string.
    QCOMPARE(columnTexts(grid, 1), (QStringList{"Alfa Indústria", " ", "Gama Comércio"}));
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->currentIndex().column(), 0);
    QVERIFY(grid->isVisible());
    QVERIFY(grid->isEnabled());
    QCOMPARE(lookup.focusWidget(), grid);
    // The name column fills the grid, leaving room for the scroll bar.
    QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->width() - 400 * 96 / 1440);
    // The code column must at least fit the text " 01 " in the grid's font.
    QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(QStringLiteral(" 01 ")));
    // No override cursor may remain once loading has finished.
    QVERIFY(!QApplication::overrideCursor());
}

void TestCodeLookup::emptyResultShowsOneEmptyRow()
{
    TestSession ts(QStringLiteral("sqlite"));
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    CallingScreen caller;

    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());
    QTableView *grid = lookup.grid();
    // An empty result still yields one row, with an empty code.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(columnTexts(grid, 0), QStringList{QString()});
    QVERIFY(grid->isVisible());

    // Neither a double-click nor Enter on the empty row returns anything.
    doubleClick(grid->viewport(), cellCentre(grid, 0, 0));
    // Return is also sent on the empty row. processEvents then runs anything queued, so a late
    // close or keystroke would show in the checks below.
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(lookup.isVisible());
    QCOMPARE(lookup.chosenCode(), QString());
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
    QCOMPARE(caller.enter.seen, QStringList());
}

void TestCodeLookup::choiceIsTheAnswer_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::newRow("Enter on a row") << false << 2 << "03";
    QTest::newRow("double-click on a row") << true << 2 << "03";
    QTest::newRow("double-click on a row with a null name") << true << 1 << "02";
}

// The window answers the code; it types into no field and posts no Enter.
void TestCodeLookup::choiceIsTheAnswer()
{
    QFETCH(bool, byDoubleClick);
    QFETCH(int, row);
    QFETCH(QString, code);
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(tdb));
    CallingScreen caller;

    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());
    QTableView *grid = lookup.grid();
    if (byDoubleClick) {
        // On the name cell: the code of the row is what comes back.
        doubleClick(grid->viewport(), cellCentre(grid, row, 1));
    } else {
        // The current cell is on the name column, yet the row's code comes back, as in the
        // double-click case.
        grid->setCurrentIndex(grid->model()->index(row, 1));
        QTest::keyClick(grid, Qt::Key_Return);
    }

    QVERIFY(!lookup.isVisible());
    // Choosing closes the dialog as accepted; only chosenCode() carries the answer.
    QCOMPARE(lookup.result(), int(QDialog::Accepted));
    QCOMPARE(lookup.chosenCode(), code);
    // What is still queued runs now; nothing may reach the caller's fields.
    QCoreApplication::processEvents();
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
    QCOMPARE(caller.other->text(), QString());
    QCOMPARE(caller.enter.seen, QStringList());
}

// choose() runs the window modally and returns the code, or nothing when it was closed.
void TestCodeLookup::chooseAnswersTheCode()
{
    TestSession ts(QStringLiteral("sqlite"));
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(ts.database()));
    CallingScreen caller;
    QString caption;
    // choose() does not return until the dialog closes, so the callback is the only place to act
    // on the CodeLookup it opens.
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        caption = lookup->windowTitle();
        lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(1, 0));
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    // Row 1 under ORDER BY Codigo is "02".
    QCOMPARE(CodeLookup::choose(ts, &caller.window, empresas()), std::optional<QString>(QStringLiteral("02")));
    QCOMPARE(caption, QStringLiteral("Selecione uma Empresa"));
    whenModalOpen<CodeLookup>([](CodeLookup *lookup) { QTest::keyClick(lookup->grid(), Qt::Key_Escape); });
    // Esc makes choose() return std::nullopt rather than an empty string.
    QCOMPARE(CodeLookup::choose(ts, &caller.window, empresas()), std::nullopt);
    QCoreApplication::processEvents();
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
    QCOMPARE(caller.enter.seen, QStringList());
    // Neither run may put any message through the session's prompter.
    QCOMPARE(ts.prompter().texts(), QStringList());
}

void TestCodeLookup::closingChoosesNothing_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("Cancelar") << true;
}

void TestCodeLookup::closingChoosesNothing()
{
    QFETCH(bool, byButton);
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(tdb));
    CallingScreen caller;

    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());
    // A row is current before closing, so the test proves a selection alone never becomes the
    // answer.
    lookup.grid()->setCurrentIndex(lookup.grid()->model()->index(2, 0));
    if (byButton)
        QTest::mouseClick(lookup.findChild<QPushButton *>(QStringLiteral("cmdFim")), Qt::LeftButton);
    else
        QTest::keyClick(lookup.grid(), Qt::Key_Escape);

    QVERIFY(!lookup.isVisible());
    QCOMPARE(lookup.result(), int(QDialog::Rejected));
    QCOMPARE(lookup.chosenCode(), QString());
    // What is still queued runs now; nothing more may come of it.
    QCoreApplication::processEvents();
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
    QCOMPARE(caller.enter.seen, QStringList());
}

void TestCodeLookup::headerClickSorts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ascending");
    // The ascending order "alfa", "Beta", "Gama" ignores case.
    QTest::newRow("texts") << QStringList{"Beta", "alfa", "Gama"} << QStringList{"alfa", "Beta", "Gama"};
    // The units look-up lists counts in the name column.
    QTest::newRow("numbers") << QStringList{"10", "9", "100"} << QStringList{"9", "10", "100"};
}

void TestCodeLookup::headerClickSorts()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ascending);
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(tdb.exec(
            QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('%1', '%2')").arg(i + 1, 2, 10, QLatin1Char('0')).arg(names[i])));
    CallingScreen caller;
    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());
    QTableView *grid = lookup.grid();
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // Three clicks on the same header go ascending, descending, ascending.
    clickHeader(grid, 1);
    QCOMPARE(columnTexts(grid, 1), ascending);
    clickHeader(grid, 1);
    QCOMPARE(columnTexts(grid, 1), descending);
    clickHeader(grid, 1);
    QCOMPARE(columnTexts(grid, 1), ascending);
    // The direction alternates across columns: the next click, on the codes, sorts descending.
    clickHeader(grid, 0);
    QCOMPARE(columnTexts(grid, 0), (QStringList{"03", "02", "01"}));
    // Each code still sits beside its own name.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        QCOMPARE(grid->model()->index(row, 1).data().toString(), names[grid->model()->index(row, 0).data().toString().toInt() - 1]);
}

void TestCodeLookup::f2CopiesSelection_data()
{
    // x holds the column and y the row, so QPoint(1, 2) is the name cell of row 2.
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("hideCodes");
    QTest::addColumn<QString>("expected");
    // Each copied cell is followed by a tab and each row ends in "\r". Row 02's null name copies
    // as its single blank.
    const QString rows01and02 = QStringLiteral("01\tAlfa Indústria\t\r02\t \t\r");
    QTest::newRow("left to right") << QPoint(0, 0) << QPoint(1, 1) << false << rows01and02;
    // Selecting from the bottom-right back to the top-left copies the same text, in top-to-bottom,
    // left-to-right order.
    QTest::newRow("right to left, bottom to top") << QPoint(1, 1) << QPoint(0, 0) << false << rows01and02;
    QTest::newRow("one cell") << QPoint(1, 2) << QPoint(1, 2) << false << "Gama Comércio\t\r";
    // With the code column hidden, only the name cells are copied.
    QTest::newRow("hidden column left out") << QPoint(0, 0) << QPoint(1, 1) << true << "Alfa Indústria\t\r \t\r";
}

void TestCodeLookup::f2CopiesSelection()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, hideCodes);
    QFETCH(QString, expected);
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(tdb));
    CallingScreen caller;
    CodeLookup lookup(ts, empresas(), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());
    QTableView *grid = lookup.grid();
    if (hideCodes)
        grid->setColumnHidden(0, true);

    // The clipboard is seeded first, so the comparison proves F2 replaced its text.
    QGuiApplication::clipboard()->setText(QStringLiteral("anterior"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, from.y(), from.x()));
    // A shift-click extends the selection from the first cell to the rectangle ending at the
    // second.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(grid, to.y(), to.x()));
    QTest::keyClick(grid, Qt::Key_F2);

    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // F2 copies without closing the dialog or touching the caller.
    QVERIFY(lookup.isVisible());
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
}

void TestCodeLookup::databaseErrorShowsErrorBox()
{
    TestSession ts(QStringLiteral("sqlite"));
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    // The active form's name is expected in the error text as "(Programa : frmTabGtrCat)".
    ts.session().activeForm() = ActiveForm{QStringLiteral("frmTabGtrCat"), QString()};
    RecordingPrompter &recorder = ts.prompter();
    CallingScreen caller;

    // The statement names a table that does not exist, so loading fails.
    CodeLookup lookup(ts, empresas(QStringLiteral("SELECT Codigo, Nome FROM TabelaInexistente")), &caller.window);
    lookup.show();
    QTRY_VERIFY(!lookup.loadPending());

    // Exactly one message is shown, with the critical icon, and its text starts with the prefix
    // checked below.
    QCOMPARE(recorder.entries.size(), 1);
    QVERIFY2(recorder.entries.first().text.startsWith(QStringLiteral("Error #  3146\r")), qPrintable(recorder.entries.first().text));
    QVERIFY(recorder.entries.first().text.contains(QStringLiteral("(Programa : frmTabGtrCat)")));
    QCOMPARE(recorder.entries.first().icon, Prompter::Icon::Critical);
    QVERIFY(!QApplication::overrideCursor());
    // Nothing to choose from; the window waits for Esc or "&Cancelar".
    QVERIFY(!lookup.grid()->isVisible());
    QVERIFY(lookup.isVisible());
}

// Each choose() runs the statement anew under the headings asked for; the answer is returned,
// never typed into the asking field.
void TestCodeLookup::openRunsModallyAndLoadsAnew()
{
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(tdb));
    CallingScreen caller;

    // -1 can never be a row count, so the comparison proves the callback ran.
    int rowsSeen = -1;
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        rowsSeen = lookup->grid()->model()->rowCount();
        QTest::keyClick(lookup->grid(), Qt::Key_Escape);
    });
    QCOMPARE(CodeLookup::choose(ts, &caller.window, empresas()), std::nullopt);
    QCOMPARE(rowsSeen, 3);

    // The row inserted between the two runs must appear in the second one, which shows each
    // choose() runs the statement again.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('04', 'Delta')")));
    QString header;
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        rowsSeen = lookup->grid()->model()->rowCount();
        header = lookup->grid()->model()->headerData(0, Qt::Horizontal).toString();
        // Row 3 under ORDER BY Codigo is the newly added "04".
        lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(3, 0));
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    LookupRequest request = empresas();
    // Headers given in the request replace the default first heading "Código".
    request.headers = QStringList{QStringLiteral("Empresa"), QStringLiteral("Nome")};
    QCOMPARE(CodeLookup::choose(ts, &caller.window, request), std::optional<QString>(QStringLiteral("04")));
    QCOMPARE(rowsSeen, 4);
    QCOMPARE(header, QStringLiteral("Empresa"));
    // What is still queued runs now; nothing reaches the caller's fields.
    QCoreApplication::processEvents();
    QCOMPARE(caller.field->text(), QStringLiteral("99"));
    QCOMPARE(caller.enter.seen, QStringList());
}

GTR_TEST_MAIN(TestCodeLookup)
#include "tst_codelookup.moc"
