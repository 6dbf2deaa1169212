#pragma once

#include "common/Money.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

class QTableView;

namespace gtr {

// One cell of a grid: the text shown, the value it sorts by (a Money, a date or a text; the
// shown text when none), its alignment and colours.
struct GridCell {
    QString text;
    QVariant sortKey;
    Qt::Alignment alignment = {}; // the column's alignment when empty
    QColor foreground;            // the view's when invalid
    QColor background;
    bool bold = false;
    bool underline = false;

    GridCell() = default;
    GridCell(const QString &shown) : text(shown) {}                 // NOLINT: a text is the common cell
    GridCell(const char *shown) : text(QString::fromUtf8(shown)) {} // NOLINT
    static GridCell money(const Money &amount, const QString &shown, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    static GridCell date(const QDate &date, const QString &shown);
    // A text sorted by another text (a key that reads year first, an upper-cased name, …).
    static GridCell keyed(const QString &shown, const QString &key);
};

using GridRow = QList<GridCell>;

// The one table model behind the module's grids. Sorting, printing and export read it, never
// the view's cells; the view keeps the suite's object name (grdconsulta, …).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { SortRole = Qt::UserRole + 1, RowDataRole };

    explicit GridModel(QObject *parent = nullptr);

    void setHeaders(const QStringList &headers);
    QStringList headers() const { return m_headers; }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // A heading's own alignment (left when not set).
    void setHeaderAlignment(int column, Qt::Alignment alignment);

    // Replaces every row; each row may carry a value of its own (a key the screen acts on).
    void setRows(const QList<GridRow> &rows, const QList<QVariant> &rowData = {});
    void appendRow(const GridRow &row, const QVariant &rowData = {});
    void clear();
    // One cell changed in place (totals filled in, a state updated).
    void setCell(int row, int column, const GridCell &cell);
    const GridCell &cell(int row, int column) const;
    QString text(int row, int column) const;
    QVariant rowData(int row) const;
    // The shown texts of a row.
    QStringList rowTexts(int row) const;

    // Rows kept in place by sorting: headings at the top, totals at the bottom.
    void setPinnedRows(int top, int bottom);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable: rows with equal keys keep their order. Numbers and Money by value, dates by date,
    // anything else as text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // True when a sorts before b (the comparison sort() uses).
    static bool lessThan(const GridCell &a, const GridCell &b);

private:
    QStringList m_headers;
    QList<Qt::Alignment> m_columnAlignment;
    QList<Qt::Alignment> m_headerAlignment;
    QList<GridRow> m_rows;
    QList<QVariant> m_rowData;
    int m_pinnedTop = 0;
    int m_pinnedBottom = 0;
};

// A click on a column heading sorts the model by that column, the order alternating from one
// click to the next (the first ascending unless told otherwise), as every grid of the suite does.
class HeaderSort : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Columns a click sorts by; every column when empty.
        std::function<bool(int column)> sortable;
        // The column whose keys a click on a column sorts by (a hidden key column); itself when empty.
        std::function<int(int column)> keyColumn;
        // Fewer unpinned rows than this are left as they are.
        int minimumRows = 1;
        bool firstDescending = false;
        bool showIndicator = false;
    };
    HeaderSort(QTableView *view, GridModel *model, Options options);
    HeaderSort(QTableView *view, GridModel *model);

    // What a click on the column does (tests and keyboard paths call it too).
    void sortBy(int column);

signals:
    void sorted(int column, Qt::SortOrder order);

private:
    QTableView *m_view;
    GridModel *m_model;
    Options m_options;
    bool m_descendingNext;
};

// A read-only view over model as the module's consultation grids look: no editing, texts on one
// line, a block of cells selectable (callers narrow it to rows), headings on the top only.
QTableView *NewGridView(QWidget *parent, GridModel *model, const QString &name);

} // namespace gtr
