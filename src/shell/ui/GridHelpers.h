#pragma once

#include "services/GridExport.h"

#include <QString>
#include <Qt>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace gtr {

// Consultation grids are QTableViews over a GridModel (NewGridView) named grdconsulta (and
// grdConsultaT where a screen has a second, totals grid). Rows and columns are the model's own:
// the heading row is the horizontal header, so the first data row is row 0. A hidden column is
// a column of width 0. The suite's helpers below keep their names over such a view.

inline QString mainGridName() { return QStringLiteral("grdconsulta"); }
inline QString secondGridName() { return QStringLiteral("grdConsultaT"); }

// Sizes given in twips convert at 15 twips per pixel.
constexpr int TwipsPerPixel = 15;
constexpr int PixelsFromTwips(int twips) { return twips / TwipsPerPixel; }

// Columns kept in view at the left of the grid ("fixed" columns); 0 unless a screen sets it.
// The copy to the clipboard starts at column 0 when there are any.
int FixedColumns(const QTableView *grid);
void SetFixedColumns(QTableView *grid, int count);

// The grid of screen by selector: 1 gives grdconsulta, any other value grdConsultaT.
QTableView *GridOf(QWidget *screen, int gridSelector);

// Puts text into a cell of a GridModel view with that alignment (its other looks kept), widens
// the column when the text with one blank on each side is wider than the column (never narrows
// it) and makes the cell current. False when the grid or the cell does not exist, or the grid
// reads no GridModel.
bool PutGridCell(QTableView *grid, int row, int column, Qt::Alignment alignment, const QString &text);
bool PutGridCell(int gridSelector, QWidget *screen, int row, int column, Qt::Alignment alignment, const QString &text);
// The same on the grdconsulta of the active screen.
bool PutGridCellActive(int row, int column, Qt::Alignment alignment, const QString &text);
// The same on the active screen's grid chosen by selector.
bool PutGridCellChecked(int gridSelector, int row, int column, Qt::Alignment alignment, const QString &text);

// Width 0 for columns 0 to count - 1.
void HideGridColumns(QTableView *grid, int count);
// On the active screen's grdconsulta, and on its grdConsultaT.
void HideGridColumns(int count);
void HideGridColumnsT(int count);

// The selected block (or the current cell) as text: each cell of a visible column followed by
// a tab, each row ended by a carriage return alone. With fixed columns the block starts at
// column 0. The direction in which the block was selected does not matter.
QString GridSelectionText(const QTableView *grid);
// Replaces the clipboard's content with GridSelectionText(grid).
void CopyGridToClipboard(const QTableView *grid);

// What the export and the printed lists read from a grid: the model's texts and alignments,
// the view's column widths (a hidden column has width 0 and is never written). With headings,
// the first row holds the model's headings.
ExportGrid ExportGridOf(const QTableView *grid, bool withHeadings);
// The export's alignment code of a cell alignment.
int ExportAlignmentOf(Qt::Alignment alignment);

} // namespace gtr
