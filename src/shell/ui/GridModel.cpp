/*
 * Table model behind consultation grids: rows of GridCell values, one opaque QVariant per row,
 * headings, and default alignments per column. The column count is the larger of the heading count
 * and the longest row, so rows may be ragged, and a missing cell reads as an empty one. Sorting
 * reorders only the rows between the pinned top and bottom counts and moves persistent indexes,
 * such as the view's selection and current cell, along with their rows. HeaderSort turns header
 * clicks into sorts in alternating directions, and NewGridView builds a read-only view over the
 * model.
 */
#include "shell/ui/GridModel.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace gtr {

GridCell GridCell::money(const Money &amount, const QString &shown, Qt::Alignment alignment)
{
    GridCell c(shown);
    // The key is the amount's integer units, so money sorts as a number while the text is only
    // shown.
    c.sortKey = QVariant::fromValue<qlonglong>(amount.units());
    c.alignment = alignment;
    return c;
}

GridCell GridCell::date(const QDate &date, const QString &shown)
{
    GridCell c(shown);
    // A QDate key, compared as a date in lessThan.
    c.sortKey = date;
    return c;
}

GridCell GridCell::keyed(const QString &shown, const QString &key)
{
    GridCell c(shown);
    c.sortKey = key;
    return c;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setHeaders(const QStringList &headers)
{
    // A change in heading count can change columnCount, so the model is reset; an equal count only
    // announces new heading texts.
    const bool more = headers.size() != m_headers.size();
    if (more)
        beginResetModel();
    m_headers = headers;
    // Column alignments are padded up to the heading count with left/vcenter and are never shrunk.
    while (m_columnAlignment.size() < m_headers.size())
        m_columnAlignment.append(Qt::AlignLeft | Qt::AlignVCenter);
    if (more)
        endResetModel();
    else if (!m_headers.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

// Emits no signal, unlike setHeaderAlignment.
void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    while (m_columnAlignment.size() <= column)
        m_columnAlignment.append(Qt::AlignLeft | Qt::AlignVCenter);
    m_columnAlignment[column] = alignment;
}

void GridModel::setHeaderAlignment(int column, Qt::Alignment alignment)
{
    while (m_headerAlignment.size() <= column)
        m_headerAlignment.append(Qt::AlignLeft | Qt::AlignVCenter);
    m_headerAlignment[column] = alignment;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setRows(const QList<GridRow> &rows, const QList<QVariant> &rowData)
{
    beginResetModel();
    m_rows = rows;
    m_rowData = rowData;
    // Keeps exactly one row value per row: a short list is padded with invalid QVariants and a
    // long one is cut.
    m_rowData.resize(m_rows.size());
    endResetModel();
}

void GridModel::appendRow(const GridRow &row, const QVariant &rowData)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    m_rowData.append(rowData);
    endInsertRows();
}

// Rows and row values go; headings and alignments stay.
void GridModel::clear() { setRows({}); }

void GridModel::setCell(int row, int column, const GridCell &cell)
{
    // A row past the end is ignored rather than appended, but a column past the row's end pads the
    // row with empty cells.
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    GridRow &r = m_rows[row];
    while (r.size() <= column)
        r.append(GridCell());
    r[column] = cell;
    emit dataChanged(index(row, column), index(row, column));
}

const GridCell &GridModel::cell(int row, int column) const
{
    // Out-of-range reads return this shared empty cell, so the reference stays valid.
    static const GridCell empty;
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return empty;
    return m_rows.at(row).at(column);
}

QString GridModel::text(int row, int column) const { return cell(row, column).text; }

QVariant GridModel::rowData(int row) const { return m_rowData.value(row); }

QStringList GridModel::rowTexts(int row) const
{
    QStringList texts;
    // Every model column is listed, so a short row yields "" for the columns it lacks.
    for (int c = 0; c < columnCount(); ++c)
        texts << text(row, c);
    return texts;
}

void GridModel::setPinnedRows(int top, int bottom)
{
    m_pinnedTop = qMax(0, top);
    m_pinnedBottom = qMax(0, bottom);
}

// Flat table: a valid parent has no children.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    int columns = int(m_headers.size());
    for (const GridRow &r : m_rows)
        columns = qMax(columns, int(r.size()));
    return columns;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The row's value is returned for any column of that row.
    if (role == RowDataRole)
        return rowData(index.row());
    const GridCell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return c.text;
    // Without a sort key, the text is the key.
    case SortRole: return c.sortKey.isValid() ? c.sortKey : QVariant(c.text);
    case Qt::TextAlignmentRole: {
        // A cell alignment of 0 falls back to the column's default, then to left/vcenter.
        const Qt::Alignment a = c.alignment ? c.alignment : m_columnAlignment.value(index.column(), Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(int(a));
    }
    case Qt::ForegroundRole: return c.foreground.isValid() ? QVariant(c.foreground) : QVariant();
    case Qt::BackgroundRole: return c.background.isValid() ? QVariant(c.background) : QVariant();
    case Qt::FontRole:
        // A font is given only for bold or underline; otherwise the view's own font applies.
        if (c.bold || c.underline) {
            QFont f;
            f.setBold(c.bold);
            f.setUnderline(c.underline);
            return f;
        }
        return {};
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(int(m_headerAlignment.value(section, Qt::AlignLeft | Qt::AlignVCenter)));
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridModel::lessThan(const GridCell &a, const GridCell &b)
{
    const QVariant ka = a.sortKey.isValid() ? a.sortKey : QVariant(a.text);
    const QVariant kb = b.sortKey.isValid() ? b.sortKey : QVariant(b.text);
    const auto isNumber = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::ULongLong;
    };
    // An integer mixed with a double compares as doubles; two integers compare as long long.
    if (isNumber(ka) && isNumber(kb)) {
        if (ka.typeId() == QMetaType::Double || kb.typeId() == QMetaType::Double)
            return ka.toDouble() < kb.toDouble();
        return ka.toLongLong() < kb.toLongLong();
    }
    // Dates compare as dates only when both keys are dates; a date against text falls through to
    // the string comparison.
    if (ka.typeId() == QMetaType::QDate && kb.typeId() == QMetaType::QDate)
        return ka.toDate() < kb.toDate();
    if (ka.typeId() == QMetaType::QDateTime && kb.typeId() == QMetaType::QDateTime)
        return ka.toDateTime() < kb.toDateTime();
    // QString ordering compares UTF-16 code units, so it is case-sensitive.
    return ka.toString() < kb.toString();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    // Example: 10 rows with 1 pinned on top and 2 at the bottom give first 1 and last 8, so rows 1
    // to 7 are sorted. Pinned counts larger than the row count collapse the range to nothing.
    const int first = qMin(m_pinnedTop, int(m_rows.size()));
    const int last = qMax(first, int(m_rows.size()) - m_pinnedBottom);
    // Fewer than two sortable rows leave the order and the signals untouched.
    if (column < 0 || last - first < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> order_(last - first);
    for (int i = 0; i < order_.size(); ++i)
        order_[i] = first + i;
    const GridCell blank;
    // A row shorter than the sort column compares as a blank cell.
    auto at = [&](int row) -> const GridCell & { return column < m_rows.at(row).size() ? m_rows.at(row).at(column) : blank; };
    // stable_sort keeps tied rows in their current order, in either direction, because descending
    // swaps the arguments instead of negating the result.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return order == Qt::AscendingOrder ? lessThan(at(a), at(b)) : lessThan(at(b), at(a)); });
    // Taken before the rows move, so each index still names its old row.
    const QModelIndexList before = persistentIndexList();
    QList<GridRow> rows = m_rows;
    QList<QVariant> data = m_rowData;
    // newPlace maps each old row number to its new one; pinned rows map to themselves.
    QList<int> newPlace(m_rows.size());
    for (int i = 0; i < newPlace.size(); ++i)
        newPlace[i] = i;
    for (int i = 0; i < order_.size(); ++i) {
        rows[first + i] = m_rows.at(order_.at(i));
        data[first + i] = m_rowData.at(order_.at(i));
        newPlace[order_.at(i)] = first + i;
    }
    m_rows = rows;
    m_rowData = data;
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after << index(newPlace.value(i.row(), i.row()), i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

HeaderSort::HeaderSort(QTableView *view, GridModel *model) : HeaderSort(view, model, Options{}) {}

// Parented to the view, so it is destroyed with it; the first click's direction comes from
// firstDescending.
HeaderSort::HeaderSort(QTableView *view, GridModel *model, Options options)
    : QObject(view), m_view(view), m_model(model), m_options(std::move(options)), m_descendingNext(m_options.firstDescending)
{
    view->horizontalHeader()->setSectionsClickable(true);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &HeaderSort::sortBy);
}

void HeaderSort::sortBy(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    // An unset sortable predicate lets every column sort.
    if (m_options.sortable && !m_options.sortable(column))
        return;
    if (m_model->rowCount() < m_options.minimumRows)
        return;
    const Qt::SortOrder order = m_descendingNext ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The direction flips on every accepted click whatever the column, so clicking column A and
    // then column B sorts B the opposite way.
    m_descendingNext = !m_descendingNext;
    // keyColumn can sort by another column's keys, while the indicator and the signal still name
    // the clicked column.
    m_model->sort(m_options.keyColumn ? m_options.keyColumn(column) : column, order);
    if (m_options.showIndicator) {
        m_view->horizontalHeader()->setSortIndicatorShown(true);
        m_view->horizontalHeader()->setSortIndicator(column, order);
    }
    emit sorted(column, order);
}

QTableView *NewGridView(QWidget *parent, GridModel *model, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    // Cells are never edited in place; changes go through setCell.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contiguous selection keeps a selection a single block, which matches the bounding box that
    // GridSelectionText copies.
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setWordWrap(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

} // namespace gtr
