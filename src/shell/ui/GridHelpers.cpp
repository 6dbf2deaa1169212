/*
 * Helpers that act on consultation grid views: they find a screen's grid by object name, write one
 * cell through the view's GridModel, hide leading columns by giving them width 0, turn a selection
 * into tab-separated text for the clipboard, and flatten a view into an ExportGrid. The count of
 * fixed columns is kept as a dynamic property on the view itself, so it travels with the widget.
 * Copying and export judge a column visible the same way: not hidden and wider than zero.
 */
#include "shell/ui/GridHelpers.h"

#include "shell/ui/GridModel.h"
#include "shell/ui/ScreenConventions.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace gtr {

namespace {
// Dynamic property name on the view; on a view where it was never set the property is an invalid
// QVariant, whose toInt() is 0.
const char *const fixedColumnsProperty = "fixedCols";

// Both tests are needed because HideGridColumns hides by width 0 without calling setColumnHidden.
bool isVisibleColumn(const QTableView *grid, int column) { return !grid->isColumnHidden(column) && grid->columnWidth(column) > 0; }

// A view without a model counts as 0 columns and 0 rows, so the bounds checks in PutGridCell and
// HideGridColumns reject everything.
int columnCount(const QTableView *grid) { return grid->model() ? grid->model()->columnCount() : 0; }
int rowCount(const QTableView *grid) { return grid->model() ? grid->model()->rowCount() : 0; }

void widenFor(QTableView *grid, int column, const QFont &font, const QString &text)
{
    // Measured with one blank on each side: for "abc" the width of " abc " in the given font.
    const int needed = QFontMetrics(font).horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));
    if (needed > grid->columnWidth(column))
        grid->setColumnWidth(column, needed);
}
} // namespace

int FixedColumns(const QTableView *grid) { return grid ? grid->property(fixedColumnsProperty).toInt() : 0; }

void SetFixedColumns(QTableView *grid, int count)
{
    // Negative counts are stored as 0.
    if (grid)
        grid->setProperty(fixedColumnsProperty, qMax(0, count));
}

QTableView *GridOf(QWidget *screen, int gridSelector)
{
    if (!screen)
        return nullptr;
    // findChild searches all descendants by object name and gives null when no grid has that name.
    return screen->findChild<QTableView *>(gridSelector == 1 ? mainGridName() : secondGridName());
}

bool PutGridCell(QTableView *grid, int row, int column, Qt::Alignment alignment, const QString &text)
{
    // The bounds come from whatever model the view has; a model that is not a GridModel is refused
    // just after.
    if (!grid || row < 0 || column < 0 || row >= rowCount(grid) || column >= columnCount(grid))
        return false;
    // Only a missing vertical part is filled in: AlignRight becomes AlignRight | AlignVCenter,
    // while AlignRight | AlignTop stays as it is.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    auto *model = qobject_cast<GridModel *>(grid->model());
    if (!model)
        return false;
    // A copy of the existing cell, so colours, bold, underline and sort key survive and only text
    // and alignment change; a column past the row's end reads as an empty cell, and setCell pads
    // the row.
    GridCell cell = model->cell(row, column);
    cell.text = text;
    cell.alignment = alignment;
    model->setCell(row, column, cell);
    // The width is measured in bold when the cell is bold, since bold text is wider.
    QFont font = grid->font();
    font.setBold(cell.bold);
    widenFor(grid, column, font, text);
    // Side effect: the written cell becomes the view's current cell.
    grid->setCurrentIndex(model->index(row, column));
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

void HideGridColumns(QTableView *grid, int count)
{
    if (!grid)
        return;
    // Bounded by the model's column count; a count of 0 or less changes nothing.
    for (int c = 0; c < count && c < columnCount(grid); ++c)
        grid->setColumnWidth(c, 0);
}

void HideGridColumns(int count) { HideGridColumns(GridOf(ActiveScreen(), 1), count); }
void HideGridColumnsT(int count) { HideGridColumns(GridOf(ActiveScreen(), 2), count); }

QString GridSelectionText(const QTableView *grid)
{
    if (!grid || !grid->model())
        return {};
    const QAbstractItemModel *model = grid->model();
    const QModelIndex current = grid->currentIndex();
    // With neither a current index nor a selection, top and left stay -1 and the result is empty.
    int top = current.isValid() ? current.row() : -1;
    int bottom = top;
    int left = current.isValid() ? current.column() : -1;
    int right = left;
    const QItemSelection selection = grid->selectionModel() ? grid->selectionModel()->selection() : QItemSelection();
    if (!selection.isEmpty()) {
        // Seeded from the first range, then widened to the bounding box of all ranges, so the
        // order or direction of selecting does not change the block.
        top = selection.first().top();
        bottom = selection.first().bottom();
        left = selection.first().left();
        right = selection.first().right();
        for (const QItemSelectionRange &r : selection) {
            top = qMin(top, r.top());
            bottom = qMax(bottom, r.bottom());
            left = qMin(left, r.left());
            right = qMax(right, r.right());
        }
    }
    if (top < 0 || left < 0)
        return {};
    // Example: with fixed columns, a selection of columns 3 to 5 yields the visible columns 0 to
    // 5.
    if (FixedColumns(grid) > 0)
        left = 0;

    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!isVisibleColumn(grid, column))
                continue;
            text += model->index(row, column).data(Qt::DisplayRole).toString();
            // The last cell of a row also gets a tab, and each row ends with '\r' alone.
            text += QLatin1Char('\t');
        }
        text += QLatin1Char('\r');
    }
    return text;
}

void CopyGridToClipboard(const QTableView *grid)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The old clipboard content is dropped even when the new text is empty.
    clipboard->clear();
    clipboard->setText(GridSelectionText(grid));
}

int ExportAlignmentOf(Qt::Alignment alignment)
{
    // Right with top gives RightTop; right with any other vertical part gives RightCentre. HCenter
    // gives Centre whatever its vertical part, and everything else gives LeftCentre.
    if (alignment & Qt::AlignRight)
        return alignment & Qt::AlignTop ? AlignRightTop : AlignRightCentre;
    if (alignment & Qt::AlignHCenter)
        return AlignCentre;
    return AlignLeftCentre;
}

ExportGrid ExportGridOf(const QTableView *grid, bool withHeadings)
{
    ExportGrid out;
    if (!grid || !grid->model())
        return out;
    const QAbstractItemModel *model = grid->model();
    const int columns = model->columnCount();
    for (int c = 0; c < columns; ++c)
        out.widthsTwips << (isVisibleColumn(grid, c) ? grid->columnWidth(c) * TwipsPerPixel : 0);
    if (withHeadings) {
        QVector<ExportCell> heading;
        for (int c = 0; c < columns; ++c)
            heading << ExportCell{model->headerData(c, Qt::Horizontal).toString(), AlignLeftCentre};
        out.rows << heading;
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c);
            // A model that gives no alignment role yields 0 here, which maps to LeftCentre.
            const Qt::Alignment alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            row << ExportCell{index.data(Qt::DisplayRole).toString(), ExportAlignmentOf(alignment)};
        }
        out.rows << row;
    }
    return out;
}

} // namespace gtr
