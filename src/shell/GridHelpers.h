#pragma once

#include <QString>
#include <Qt>

class QTableView;
class QTableWidget;
class QWidget;

namespace gtr {

// Consultation grids are QTableWidgets named grdconsulta (and grdConsultaT where a screen has a
// second, totals grid). Rows and columns are the table's own: the heading row is the
// horizontal header, so the first data row is row 0. A hidden column is a column of width 0.

inline QString mainGridName() { return QStringLiteral("grdconsulta"); }
inline QString secondGridName() { return QStringLiteral("grdConsultaT"); }

// A read-only consultation grid as every screen has one: named name, no row headings, cells
// not editable, texts on one line, a block of cells selectable (callers narrow it to rows).
QTableWidget *NewConsultGrid(QWidget *parent, int columns = 0, const QString &name = mainGridName());

// Sizes given in twips convert at 15 twips per pixel.
constexpr int TwipsPerPixel = 15;
constexpr int PixelsFromTwips(int twips) { return twips / TwipsPerPixel; }

// Columns kept in view at the left of the grid ("fixed" columns); 0 unless a screen sets it.
// The copy to the clipboard starts at column 0 when there are any.
int FixedColumns(const QTableWidget *grid);
void SetFixedColumns(QTableWidget *grid, int count);

// The grid of screen by selector: 1 gives grdconsulta, any other value grdConsultaT.
QTableWidget *GridOf(QWidget *screen, int gridSelector);

// Prepares a cell for text: widens the column when the text with one blank on each side is
// wider than the column (never narrows it), makes the cell current and sets its alignment.
// The caller writes the text itself. False when the grid or the cell does not exist.
bool PutGridCell(QTableWidget *grid, int row, int column, Qt::Alignment alignment, const QString &text);
bool PutGridCell(int gridSelector, QWidget *screen, int row, int column, Qt::Alignment alignment, const QString &text);
// The same on the grdconsulta of the active screen.
bool PutGridCellActive(int row, int column, Qt::Alignment alignment, const QString &text);
// The same on the active screen's grid chosen by selector.
bool PutGridCellChecked(int gridSelector, int row, int column, Qt::Alignment alignment, const QString &text);

// Width 0 for columns 0 to count - 1.
void HideGridColumns(QTableWidget *grid, int count);
// On the active screen's grdconsulta, and on its grdConsultaT.
void HideGridColumns(int count);
void HideGridColumnsT(int count);

// The selected block (or the current cell) as text: each cell of a visible column followed by
// a tab, each row ended by a carriage return alone. With fixed columns the block starts at
// column 0. The direction in which the block was selected does not matter.
QString GridSelectionText(const QTableWidget *grid);
// Replaces the clipboard's content with GridSelectionText(grid).
void CopyGridToClipboard(const QTableWidget *grid);
// The same over a view of a GridModel (or any model): the shown texts of the selection.
QString GridSelectionText(const QTableView *grid);
void CopyGridToClipboard(const QTableView *grid);

} // namespace gtr
