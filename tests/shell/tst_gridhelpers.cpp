#include "GridHelpers.h"
#include "Screen.h"
#include "ScreenConventions.h"
#include "SessionContext.h"
#include "TestMain.h"

#include <QClipboard>
#include <QTableWidget>

using namespace gtr;

namespace {

// A consult screen with its main grid (4 rows of "a0".."e3", 5 columns) and a totals grid.
struct ConsultScreen {
    Screen screen{QStringLiteral("frmConsulta")};
    QTableWidget *grid;
    QTableWidget *totals;

    ConsultScreen()
    {
        screen.resize(600, 400);
        grid = new QTableWidget(4, 5, &screen);
        grid->setObjectName(QStringLiteral("grdconsulta"));
        grid->setGeometry(10, 10, 580, 250);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString(QChar('a' + c)) + QString::number(r)));
        totals = new QTableWidget(1, 5, &screen);
        totals->setObjectName(QStringLiteral("grdConsultaT"));
        totals->setGeometry(10, 270, 580, 60);
        for (int c = 0; c < 5; ++c) {
            grid->setColumnWidth(c, 80);
            totals->setColumnWidth(c, 80);
        }
    }

    QPoint cellCentre(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    // Clicks the first cell, then shift-clicks the second, as a user selecting a block.
    void selectByMouse(QPoint from, QPoint to)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(from.y(), from.x()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(to.y(), to.x()));
    }
};

} // namespace

class TestGridHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSession(); SetActiveScreen(nullptr); }
    void copySelection_data();
    void copySelection();
    void copyToClipboard();
    void putGridCell_data();
    void putGridCell();
    void putGridCellOnActiveScreen();
    void hideColumns();
};

void TestGridHelpers::copySelection_data()
{
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("hiddenColumn");
    QTest::addColumn<int>("fixedColumns");
    QTest::addColumn<QString>("expected");

    const QString block = QStringLiteral("b1\tc1\td1\t\rb2\tc2\td2\t\r");
    QTest::newRow("left to right") << QPoint(1, 1) << QPoint(3, 2) << -1 << 0 << block;
    QTest::newRow("right to left") << QPoint(3, 2) << QPoint(1, 1) << -1 << 0 << block;
    QTest::newRow("bottom left to top right") << QPoint(1, 2) << QPoint(3, 1) << -1 << 0 << block;
    QTest::newRow("hidden column skipped") << QPoint(1, 1) << QPoint(3, 2) << 2 << 0 << "b1\td1\t\rb2\td2\t\r";
    QTest::newRow("hidden column right to left") << QPoint(3, 2) << QPoint(1, 1) << 2 << 0 << "b1\td1\t\rb2\td2\t\r";
    QTest::newRow("single cell") << QPoint(4, 3) << QPoint(4, 3) << -1 << 0 << "e3\t\r";
    QTest::newRow("fixed column starts at 0") << QPoint(2, 0) << QPoint(3, 0) << -1 << 1 << "a0\tb0\tc0\td0\t\r";
    QTest::newRow("fixed column right to left") << QPoint(3, 0) << QPoint(2, 0) << -1 << 1 << "a0\tb0\tc0\td0\t\r";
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
    s.grid->setCurrentCell(0, 0);
    s.grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    QGuiApplication::clipboard()->setText(QStringLiteral("anterior"));
    CopyGridToClipboard(s.grid);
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
    QTableWidget *grid = selector == 1 ? s.grid : s.totals;
    QCOMPARE(GridOf(&s.screen, selector), grid);
    const int needed = grid->fontMetrics().horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));

    QVERIFY(PutGridCell(selector, &s.screen, 0, 2, Qt::AlignRight, text));
    QCOMPARE(grid->columnWidth(2), widens ? needed : 80);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(Qt::Alignment(grid->item(0, 2)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(grid->columnWidth(1), 80);

    // A cell outside the grid, or a screen without the grid, changes nothing.
    QVERIFY(!PutGridCell(selector, &s.screen, 5, 0, Qt::AlignLeft, text));
    QVERIFY(!PutGridCell(selector, &s.screen, 0, 5, Qt::AlignLeft, text));
    Screen empty(QStringLiteral("frmVazio"));
    QVERIFY(!PutGridCell(selector, &empty, 0, 0, Qt::AlignLeft, text));
}

void TestGridHelpers::putGridCellOnActiveScreen()
{
    ConsultScreen s;
    QVERIFY(!PutGridCellActive(0, 0, Qt::AlignLeft, QStringLiteral("x"))); // no active screen
    SetActiveScreen(&s.screen);
    s.totals->setItem(0, 3, nullptr);
    QVERIFY(PutGridCellChecked(2, 0, 3, Qt::AlignHCenter, QStringLiteral("x")));
    QVERIFY(s.totals->item(0, 3)); // the cell is made when it did not exist
    QCOMPARE(Qt::Alignment(s.totals->item(0, 3)->textAlignment()), Qt::AlignHCenter | Qt::AlignVCenter);
    QVERIFY(PutGridCellActive(3, 4, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("y")));
    QCOMPARE(s.grid->currentRow(), 3);
    QCOMPARE(s.grid->currentColumn(), 4);
    QCOMPARE(Qt::Alignment(s.grid->item(3, 4)->textAlignment()), Qt::AlignLeft | Qt::AlignTop);
}

void TestGridHelpers::hideColumns()
{
    ConsultScreen s;
    SetActiveScreen(&s.screen);
    HideGridColumns(2);
    HideGridColumnsT(1);
    QCOMPARE(s.grid->columnWidth(0), 0);
    QCOMPARE(s.grid->columnWidth(1), 0);
    QCOMPARE(s.grid->columnWidth(2), 80);
    QCOMPARE(s.totals->columnWidth(0), 0);
    QCOMPARE(s.totals->columnWidth(1), 80);
    HideGridColumns(s.grid, 99); // more than the grid has
    QCOMPARE(s.grid->columnWidth(4), 0);
}

GTR_TEST_MAIN(TestGridHelpers)
#include "tst_gridhelpers.moc"
