#pragma once

#include "shell/ui/GridModel.h"

#include <QDate>

class QTableView;

namespace gtr {

// A stored date as the rule grids show it ("dd/MM/yyyy", blank when there is none), sorted as a date.
GridCell dateCell(const QDate &date);

// Shows rows in the grid's model, one blank row when there are none; the columns as wide as their
// texts, and column widen taking the room left when there are rows.
void showRows(QTableView *grid, GridModel *model, QList<GridRow> rows, int widen, const QList<QVariant> &rowData = {});

// Widens column by the room the grid's columns leave in its viewport (less margin), so that the
// grid shows no empty band on its right; nothing when the columns already fill it.
void widenIntoRoomLeft(QTableView *grid, int column, int margin = 0);

} // namespace gtr
