/*
 * Fills a rule grid and sizes its columns. showRows puts the rows in the model, fits the columns
 * to their contents, and then hands the width left in the viewport to one chosen column through
 * widenIntoRoomLeft.
 */
#include "rules/ui/GridWidths.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace gtr {

GridCell dateCell(const QDate &date)
{
    return GridCell::date(date, date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void showRows(QTableView *grid, GridModel *model, QList<GridRow> rows, int widen, const QList<QVariant> &rowData)
{
    const bool any = !rows.isEmpty();
    // An empty list becomes one row of blank cells, so callers can always select row 0.
    if (!any)
        rows << GridRow(model->columnCount(), GridCell());
    model->setRows(rows, rowData);
    grid->resizeColumnsToContents();
    if (any)
        widenIntoRoomLeft(grid, widen);
}

void widenIntoRoomLeft(QTableView *grid, int column, int margin)
{
    int used = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        used += grid->columnWidth(c);
    const int available = grid->viewport()->width() - margin;
    // For example, columns totalling 600 in a 700-wide viewport with margin 20 widen the column by
    // 80.
    if (used < available)
        grid->setColumnWidth(column, grid->columnWidth(column) + available - used);
}

} // namespace gtr
