/*
 * Builds consultation grids and works on them. It finds a screen's main or second grid by object
 * name, prepares cells for text by widening their column, hides leading columns by giving them
 * zero width, and turns the selected block into tab and carriage-return text for the clipboard.
 * The fixed-column count is stored as a dynamic property on the grid itself, so it travels with
 * the widget. The selector-based and active-screen overloads each resolve a grid through GridOf
 * and then call the QTableWidget overload, so they share its checks and results.
 */
#include "GridHelpers.h"

#include "ScreenConventions.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>

namespace gtr {

namespace {
// Dynamic property name under which SetFixedColumns stores the count and FixedColumns reads it
// back; an unset property reads as 0.
const char *const fixedColumnsProperty = "fixedCols";

// Hidden columns and columns narrowed to width 0 by HideGridColumns both count as invisible, so
// the copy skips either kind.
bool isVisibleColumn(const QTableWidget *grid, int column)
{
    return !grid->isColumnHidden(column) && grid->columnWidth(column) > 0;
}
} // namespace

QTableWidget *NewConsultGrid(QWidget *parent, int columns, const QString &name)
{
    auto *grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setWordWrap(false);
    return grid;
}

int FixedColumns(const QTableWidget *grid) { return grid ? grid->property(fixedColumnsProperty).toInt() : 0; }

void SetFixedColumns(QTableWidget *grid, int count)
{
    // A negative count is stored as 0.
    if (grid)
        grid->setProperty(fixedColumnsProperty, qMax(0, count));
}

QTableWidget *GridOf(QWidget *screen, int gridSelector)
{
    if (!screen)
        return nullptr;
    return screen->findChild<QTableWidget *>(gridSelector == 1 ? mainGridName() : secondGridName());
}

bool PutGridCell(QTableWidget *grid, int row, int column, Qt::Alignment alignment, const QString &text)
{
    // Cells outside the table's current size are rejected rather than added, so rows must exist
    // before their cells are prepared.
    if (!grid || row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount())
        return false;
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    // Measures with the item's own font when it has one and falls back to the grid's font, so a
    // cell with a larger font is sized by what it shows.
    const QVariant itemFont = item->data(Qt::FontRole);
    const QFontMetrics metrics(itemFont.isValid() ? itemFont.value<QFont>() : grid->font());
    const int needed = metrics.horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));
    if (needed > grid->columnWidth(column))
        grid->setColumnWidth(column, needed);
    grid->setCurrentCell(row, column);
    // When only a horizontal flag such as AlignRight is given, AlignVCenter is added so the text
    // sits mid-row.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    item->setTextAlignment(alignment);
    return true;
}

bool PutGridCell(int gridSelector, QWidget *screen, int row, int column, Qt::Alignment alignment, const QString &text)
{
    return PutGridCell(GridOf(screen, gridSelector), row, column, alignment, text);
}

bool PutGridCellActive(int row, int column, Qt::Alignment alignment, const QString &text)
{
    return PutGridCell(1, ActiveScreen(), row, column, alignment, text);
}

bool PutGridCellChecked(int gridSelector, int row, int column, Qt::Alignment alignment, const QString &text)
{
    return PutGridCell(gridSelector, ActiveScreen(), row, column, alignment, text);
}

void HideGridColumns(QTableWidget *grid, int count)
{
    if (!grid)
        return;
    // The loop stops at columnCount, so a count larger than the grid narrows every column. Columns
    // are set to width 0 rather than hidden, and isVisibleColumn treats both as invisible.
    for (int c = 0; c < count && c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, 0);
}

void HideGridColumns(int count) { HideGridColumns(GridOf(ActiveScreen(), 1), count); }
void HideGridColumnsT(int count) { HideGridColumns(GridOf(ActiveScreen(), 2), count); }

QString GridSelectionText(const QTableWidget *grid)
{
    if (!grid)
        return {};
    // Without a selection the block is the current cell alone. When there is no current cell, both
    // values are -1 and the result is empty.
    int top = grid->currentRow();
    int bottom = top;
    int left = grid->currentColumn();
    int right = left;
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
        // Takes the bounding rectangle of all ranges, so cells lying between separate ranges are
        // copied too.
        for (const QTableWidgetSelectionRange &r : ranges) {
            top = qMin(top, r.topRow());
            bottom = qMax(bottom, r.bottomRow());
            left = qMin(left, r.leftColumn());
            right = qMax(right, r.rightColumn());
        }
    }
    if (top < 0 || left < 0)
        return {};
    // Fixed columns stretch the block left to column 0: a selection of columns 3 to 5 copies
    // columns 0 to 5, still skipping invisible ones.
    if (FixedColumns(grid) > 0)
        left = 0;

    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!isVisibleColumn(grid, column))
                continue;
            if (const QTableWidgetItem *item = grid->item(row, column))
                text += item->text();
            // A tab follows every visible cell, the last one included, and an empty cell still
            // adds its tab so the columns stay aligned.
            text += QLatin1Char('\t');
        }
        text += QLatin1Char('\r');
    }
    return text;
}

void CopyGridToClipboard(const QTableWidget *grid)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(GridSelectionText(grid));
}

QString GridSelectionText(const QTableView *grid)
{
    if (!grid || !grid->model())
        return {};
    const QModelIndex current = grid->currentIndex();
    int top = current.row();
    int bottom = top;
    int left = current.column();
    int right = left;
    // A view without a selection model falls back to the current index alone.
    const QModelIndexList selected = grid->selectionModel() ? grid->selectionModel()->selectedIndexes() : QModelIndexList();
    if (!selected.isEmpty()) {
        top = bottom = selected.first().row();
        left = right = selected.first().column();
        for (const QModelIndex &i : selected) {
            top = qMin(top, i.row());
            bottom = qMax(bottom, i.row());
            left = qMin(left, i.column());
            right = qMax(right, i.column());
        }
    }
    if (top < 0 || left < 0)
        return {};
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (grid->isColumnHidden(column) || grid->columnWidth(column) <= 0)
                continue;
            // Reads the model's display-role data, so the copied text is what the view shows.
            text += grid->model()->index(row, column).data().toString();
            text += QLatin1Char('\t');
        }
        text += QLatin1Char('\r');
    }
    return text;
}

void CopyGridToClipboard(const QTableView *grid)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(GridSelectionText(grid));
}

} // namespace gtr
