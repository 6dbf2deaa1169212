/*
 * Checks the grid helpers on a fixture screen that holds a main grid and a totals grid: copying a
 * selection as text, writing a cell, hiding columns, exporting, and reading rows back. The helpers
 * reach a grid in one of three ways: from a view directly, from a screen plus a selector, or from
 * the active screen set with SetActiveScreen. The selector is 1 for the main grid and 2 for the
 * totals grid, as GridOf shows. init clears the active screen before each test, so a screen left
 * active by one test never serves the next. Copied text puts a tab after each cell and "\r" after
 * each row, and columns of width 0 drop out.
 */
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/Screen.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/GridExportWindow.h"
#include "services/ui/WidgetReportWriter.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// A consult screen with its main grid (4 rows of "a0".."e3", 5 columns) and a totals grid, both
// views over grid models.
struct ConsultScreen {
    // Declared before screen because screen is built from it, and members are initialised in
    // declaration order.
    Session session;
    Screen screen{session, QStringLiteral("frmConsulta")};
    GridModel model;
    GridModel totalsModel;
    // Both views come from NewGridView with the screen as parent, named by mainGridName and
    // secondGridName.
    QTableView *grid;
    QTableView *totals;

    ConsultScreen()
    {
        screen.resize(600, 400);
        model.setHeaders({"A", "B", "C", "D", "E"});
        // A cell's text is its column letter followed by its row number, so row 2, column 3 gives
        // "d2".
        for (int r = 0; r < 4; ++r) {
            GridRow row;
            for (int c = 0; c < 5; ++c)
                row << GridCell(QString(QChar('a' + c)) + QString::number(r));
            model.appendRow(row);
        }
        grid = NewGridView(&screen, &model, mainGridName());
        grid->setGeometry(10, 10, 580, 250);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        totalsModel.setHeaders({"A", "B", "C", "D", "E"});
        // One row of five empty cells.
        totalsModel.appendRow({GridCell(), GridCell(), GridCell(), GridCell(), GridCell()});
        totals = NewGridView(&screen, &totalsModel, secondGridName());
        totals->setGeometry(10, 270, 580, 60);
        // Every column starts at 80 pixels, the width the tests expect whenever a column should
        // stay unchanged.
        for (int c = 0; c < 5; ++c) {
            grid->setColumnWidth(c, 80);
            totals->setColumnWidth(c, 80);
        }
    }

    // The cell centre in viewport coordinates, which mouse events on the viewport need.
    QPoint cellCentre(int row, int column) const { return grid->visualRect(grid->model()->index(row, column)).center(); }
    // Clicks the first cell, then shift-clicks the second, as a user selecting a block.
    void selectByMouse(QPoint from, QPoint to)
    {
        // The points are (column, row), so from.y() is the row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(from.y(), from.x()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(to.y(), to.x()));
    }
};

} // namespace

class TestGridHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { SetActiveScreen(nullptr); }
    void copySelection_data();
    void copySelection();
    void copyToClipboard();
    void putGridCell_data();
    void putGridCell();
    void putGridCellOnActiveScreen();
    void hideColumns();
    void exportReadsTheModel_data();
    void exportReadsTheModel();
    void reportRowsReadTheModel();
    void exportWindowWritesTheView();
};

void TestGridHelpers::copySelection_data()
{
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("hiddenColumn");
    QTest::addColumn<int>("fixedColumns");
    QTest::addColumn<QString>("expected");

    // Columns 1 to 3 of rows 1 and 2, whichever way the mouse went.
    const QString block = QStringLiteral("b1\tc1\td1\t\rb2\tc2\td2\t\r");
    QTest::newRow("left to right") << QPoint(1, 1) << QPoint(3, 2) << -1 << 0 << block;
    QTest::newRow("right to left") << QPoint(3, 2) << QPoint(1, 1) << -1 << 0 << block;
    QTest::newRow("bottom left to top right") << QPoint(1, 2) << QPoint(3, 1) << -1 << 0 << block;
    // Column 2 is hidden after the selection is made, and its cells drop out of the text.
    QTest::newRow("hidden column skipped") << QPoint(1, 1) << QPoint(3, 2) << 2 << 0 << "b1\td1\t\rb2\td2\t\r";
    QTest::newRow("hidden column right to left") << QPoint(3, 2) << QPoint(1, 1) << 2 << 0 << "b1\td1\t\rb2\td2\t\r";
    QTest::newRow("single cell") << QPoint(4, 3) << QPoint(4, 3) << -1 << 0 << "e3\t\r";
    // One fixed column makes the copy start at column 0, so selecting columns 2–3 of row 0 gives
    // a0 to d0.
    QTest::newRow("fixed column starts at 0") << QPoint(2, 0) << QPoint(3, 0) << -1 << 1 << "a0\tb0\tc0\td0\t\r";
    QTest::newRow("fixed column right to left") << QPoint(3, 0) << QPoint(2, 0) << -1 << 1 << "a0\tb0\tc0\td0\t\r";
    // Column 0 is both fixed and hidden, so the copy starts at column 0 but skips its cell, giving
    // b0 to d0.
    QTest::newRow("fixed and hidden first column") << QPoint(2, 0) << QPoint(3, 0) << 0 << 1 << "b0\tc0\td0\t\r";
}

void TestGridHelpers::copySelection()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, hiddenColumn);
    QFETCH(int, fixedColumns);
    QFETCH(QString, expected);
    ConsultScreen s;
    s.screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.screen));
    SetFixedColumns(s.grid, fixedColumns);
    s.selectByMouse(from, to);
    if (hiddenColumn >= 0)
        s.grid->setColumnWidth(hiddenColumn, 0);
    QCOMPARE(GridSelectionText(s.grid), expected);
}

void TestGridHelpers::copyToClipboard()
{
    ConsultScreen s;
    s.grid->setCurrentIndex(s.model.index(0, 0));
    // The selection is set through the selection model, so the screen does not need to be shown.
    s.grid->selectionModel()->select(QItemSelection(s.model.index(0, 0), s.model.index(1, 1)), QItemSelectionModel::ClearAndSelect);
    // This earlier text must be replaced, not appended to.
    QGuiApplication::clipboard()->setText(QStringLiteral("anterior"));
    CopyGridToClipboard(s.grid);
    // The 2×2 block of rows 0–1 and columns 0–1.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a0\tb0\t\ra1\tb1\t\r"));
}

void TestGridHelpers::putGridCell_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("widens");
    QTest::newRow("narrow text") << 1 << "abc" << false;
    QTest::newRow("wide text") << 1 << "Aplicação de custo com um nome muito comprido" << true;
    QTest::newRow("totals grid") << 2 << "Total geral das aplicações do período selecionado" << true;
}

void TestGridHelpers::putGridCell()
{
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(bool, widens);
    ConsultScreen s;
    QTableView *grid = selector == 1 ? s.grid : s.totals;
    GridModel &model = selector == 1 ? s.model : s.totalsModel;
    QCOMPARE(GridOf(&s.screen, selector), grid);
    // The width the column needs: the text with one space on each side. "abc" fits within 80
    // pixels and the long texts do not.
    const int needed = grid->fontMetrics().horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));

    QVERIFY(PutGridCell(selector, &s.screen, 0, 2, Qt::AlignRight, text));
    // A text that is too wide sets the column to exactly the needed width, while a narrow text
    // leaves it at 80.
    QCOMPARE(grid->columnWidth(2), widens ? needed : 80);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->currentIndex().column(), 2);
    QCOMPARE(model.text(0, 2), text);
    // An alignment given only horizontally gets AlignVCenter added.
    QCOMPARE(Qt::Alignment(model.index(0, 2).data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(grid->columnWidth(1), 80);

    // A cell outside the grid, or a screen without the grid, changes nothing.
    QVERIFY(!PutGridCell(selector, &s.screen, 5, 0, Qt::AlignLeft, text));
    // The grid has 4 rows and 5 columns, so row 5 and column 5 both fall outside it, and each call
    // returns false.
    QVERIFY(!PutGridCell(selector, &s.screen, 0, 5, Qt::AlignLeft, text));
    Screen empty(s.session, QStringLiteral("frmVazio"));
    // A screen without these grids also returns false.
    QVERIFY(!PutGridCell(selector, &empty, 0, 0, Qt::AlignLeft, text));
}

void TestGridHelpers::putGridCellOnActiveScreen()
{
    ConsultScreen s;
    // init left no screen active, so the call fails.
    QVERIFY(!PutGridCellActive(0, 0, Qt::AlignLeft, QStringLiteral("x"))); // no active screen
    SetActiveScreen(&s.screen);
    GridCell bold(QStringLiteral("velho"));
    bold.bold = true;
    s.totalsModel.setCell(0, 3, bold);
    // Selector 2 targets the totals grid of the active screen.
    QVERIFY(PutGridCellChecked(2, 0, 3, Qt::AlignHCenter, QStringLiteral("x")));
    QCOMPARE(s.totalsModel.text(0, 3), QStringLiteral("x"));
    QVERIFY(s.totalsModel.cell(0, 3).bold); // the cell's other looks are kept
    QCOMPARE(Qt::Alignment(s.totalsModel.index(0, 3).data(Qt::TextAlignmentRole).toInt()), Qt::AlignHCenter | Qt::AlignVCenter);
    // Without a selector, the call writes to the main grid of the active screen.
    QVERIFY(PutGridCellActive(3, 4, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("y")));
    QCOMPARE(s.grid->currentIndex().row(), 3);
    QCOMPARE(s.grid->currentIndex().column(), 4);
    // A vertical alignment that is given is kept, and no AlignVCenter is added.
    QCOMPARE(Qt::Alignment(s.model.index(3, 4).data(Qt::TextAlignmentRole).toInt()), Qt::AlignLeft | Qt::AlignTop);
}

void TestGridHelpers::hideColumns()
{
    ConsultScreen s;
    SetActiveScreen(&s.screen);
    // Hides the first two columns of the main grid on the active screen. HideGridColumnsT hides
    // the first column of the totals grid.
    HideGridColumns(2);
    HideGridColumnsT(1);
    QCOMPARE(s.grid->columnWidth(0), 0);
    QCOMPARE(s.grid->columnWidth(1), 0);
    QCOMPARE(s.grid->columnWidth(2), 80);
    QCOMPARE(s.totals->columnWidth(0), 0);
    QCOMPARE(s.totals->columnWidth(1), 80);
    // The count is capped at the grid's five columns, so all of them are hidden, the last
    // included.
    HideGridColumns(s.grid, 99); // more than the grid has
    QCOMPARE(s.grid->columnWidth(4), 0);
}

void TestGridHelpers::exportReadsTheModel_data()
{
    QTest::addColumn<bool>("withHeadings");
    QTest::newRow("headings as the first row") << true;
    QTest::newRow("rows only") << false;
}

// What the export writes comes from the model and the view's widths, whatever the view shows
// after a sort: the rows in the model's order, a hidden column with width 0.
void TestGridHelpers::exportReadsTheModel()
{
    QFETCH(bool, withHeadings);
    ConsultScreen s;
    // Set in row 1 before the sort. The export writes the display text "1.234,50".
    s.model.setCell(1, 3, GridCell::money(Money::fromDbText(QStringLiteral("1234.50")), QStringLiteral("1.234,50")));
    s.model.setCell(2, 2, [] {
        GridCell c(QStringLiteral("meio"));
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        return c;
    }());
    s.grid->setColumnWidth(1, 0);
    s.grid->setColumnWidth(4, 120);
    // The descending sort on column 0 reverses the rows. Old row 1 becomes row 2 and old row 2
    // becomes row 1, which the checks below rely on.
    s.model.sort(0, Qt::DescendingOrder);
    const ExportGrid exported = ExportGridOf(s.grid, withHeadings);
    // Each width in twips is the pixel width times TwipsPerPixel, and hidden column 1 gives 0.
    QCOMPARE(exported.widthsTwips, (QVector<int>{80 * TwipsPerPixel, 0, 80 * TwipsPerPixel, 80 * TwipsPerPixel, 120 * TwipsPerPixel}));
    // One extra row when the headings come first.
    QCOMPARE(exported.rows.size(), withHeadings ? 5 : 4);
    const int first = withHeadings ? 1 : 0;
    if (withHeadings) {
        QCOMPARE(exported.rows.first().at(0).text, QStringLiteral("A"));
        QCOMPARE(exported.rows.first().at(4).text, QStringLiteral("E"));
    }
    QCOMPARE(exported.rows.at(first).at(0).text, QStringLiteral("a3"));
    // Plain text exports as left-centre, money as right-centre, and the cell given an explicit
    // centre alignment as centre.
    QCOMPARE(exported.rows.at(first).at(0).alignment, int(AlignLeftCentre));
    QCOMPARE(exported.rows.at(first + 2).at(3).text, QStringLiteral("1.234,50"));
    QCOMPARE(exported.rows.at(first + 2).at(3).alignment, int(AlignRightCentre));
    QCOMPARE(exported.rows.at(first + 1).at(2).alignment, int(AlignCentre));
    // Nothing to read from a view that is gone or has no model.
    QCOMPARE(ExportGridOf(nullptr, withHeadings).rows.size(), 0);
}

void TestGridHelpers::reportRowsReadTheModel()
{
    ConsultScreen s;
    // The descending sort on column 1 puts old row 3 first.
    s.model.sort(1, Qt::DescendingOrder);
    // Each model row comes back as the list of its cell texts.
    const QList<QStringList> rows = ModelRowTexts(s.model);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.first(), (QStringList{"a3", "b3", "c3", "d3", "e3"}));
    QCOMPARE(rows.last(), (QStringList{"a0", "b0", "c0", "d0", "e0"}));
}

// The export window opened on a view writes what the model holds when "&Gera Arquivo" runs:
// rows changed after it opened are written as they are then.
void TestGridHelpers::exportWindowWritesTheView()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    ts.context().matricula = QStringLiteral("ANA            ");
    ConsultScreen s;
    // Column 4 is hidden before the window opens. The written file must then lack "e0", which sits
    // in that column.
    s.grid->setColumnWidth(4, 0);
    GridExportWindow window(ts, s.grid, true, [] { return ExportSource::Other; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("consulta.txt"));
    // Queued answer for the file dialog: the path, with the second field empty.
    ts.prompter().fileAnswers << FileChoice{path, {}};
    auto *file = window.findChild<QLineEdit *>(QStringLiteral("txtArqLog"));
    // A double-click on the file box opens the file dialog and fills in the chosen path.
    QTest::mouseDClick(file, Qt::LeftButton);
    QCOMPARE(file->text(), path);
    // Changed after the window opened and before the file is written.
    s.model.setCell(0, 0, GridCell(QStringLiteral("novo")));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
    // The file dialog only: no message.
    QCOMPARE(ts.prompter().texts(), QStringList{"<arquivo>"});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The expected bytes are built from the grid as it is at write time, with default
    // ExportOptions. They match only if the window read the model when writing.
    QCOMPARE(bytes, exportBytes(exportLines(ExportGridOf(s.grid, true), ExportOptions(), path)));
    QVERIFY(bytes.contains("novo"));
    QVERIFY(!bytes.contains("e0"));
}

GTR_TEST_MAIN(TestGridHelpers)
#include "tst_gridhelpers.moc"
