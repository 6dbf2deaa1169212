/*
 * Holds the base behaviour of the look-up windows. A subclass creates the grid, lays out the
 * window, and fills the grid through resetGrid, addRow and finishGrid. One event filter serves the
 * grid, the hinted controls and the Enter-chained fields, so hints, the F2 copy, Enter choosing or
 * closing, and Enter moving the focus all pass through eventFilter. A chosen row's first-column
 * code is kept for chosenCode(), and when a target field is set it is written into that field
 * followed by Enter. Each header click reverses the sort direction and may sort on a hidden key
 * column.
 */
#include "lookups/PickerDialog.h"

#include "shell/ui/GridHelpers.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gtr {

// The window is parented to the top-level window of parent rather than to parent itself.
// CustomizeWindowHint limits the frame to a title bar. The status label is created here, so
// statusLine() is set before any layout method places it.
PickerDialog::PickerDialog(Session &session, const QString &name, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session)
{
    setObjectName(name);
    setModal(true);
    m_status = new QLabel(this);
    m_status->setObjectName(statusLineName());
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// The asking field is read here, before the dialog is shown, so it is the widget that had the
// focus when the window was opened.
PickerDialog::PickerDialog(const QString &name, QWidget *caller) : PickerDialog(Session::current(), name, caller)
{
    m_target = askingField(caller);
}

// Tries caller first, then ActiveScreen(), for the window whose focus widget counts. Without a
// focus widget there, it falls back to the application's focus widget, and the result can still be
// null.
QWidget *PickerDialog::askingField(QWidget *caller)
{
    QWidget *asking = caller ? caller : ActiveScreen();
    QWidget *focused = asking ? asking->focusWidget() : nullptr;
    return focused ? focused : QApplication::focusWidget();
}

// Only a QLineEdit or a QComboBox receives the code. An editable combo takes it as edit text,
// while a fixed combo selects the matching item; findText gives -1 when the code is absent, which
// clears the selection. When sendEnter is set, the key goes to a field of any kind.
void PickerDialog::handBack(QWidget *field, const QString &code, bool sendEnter)
{
    if (!field)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(code);
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->isEditable())
        combo->setEditText(code);
    else if (combo)
        combo->setCurrentIndex(combo->findText(code));
    if (sendEnter)
        SendKey(field, 13, true);
}

// A leading character sets each column's alignment. '^' means centred and is stripped, '<' means
// left and is stripped, and anything else means left and is kept. For example, {"<Código",
// "^Data"} gives the titles Código and Data, aligned left and centred. Unless setSortableColumns
// ran earlier, the last header becomes the last sortable column.
QTableWidget *PickerDialog::createGrid(const QStringList &headers)
{
    m_grid = NewConsultGrid(this, int(headers.size()));
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    QStringList titles;
    for (const QString &h : headers) {
        const bool centred = h.startsWith(QLatin1Char('^'));
        m_alignments << (centred ? Qt::AlignHCenter : Qt::AlignLeft);
        titles << (h.startsWith(QLatin1Char('<')) || centred ? h.mid(1) : h);
    }
    m_grid->setHorizontalHeaderLabels(titles);
    if (m_lastSortable < 0)
        m_lastSortable = headers.size() - 1;
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &PickerDialog::sortByColumn);
    // Double-clicks go through the virtual chooseRow, so a subclass's override handles them.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    addHint(m_grid, QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção "));
    return m_grid;
}

// Installing the filter lets eventFilter show the hint on focus-in and clear it on focus-out.
void PickerDialog::addHint(QWidget *control, const QString &hint)
{
    m_hints.insert(control, hint);
    control->installEventFilter(this);
}

// Call createGrid first, because grid() goes into this layout. The new QVBoxLayout becomes the
// dialog's own layout.
void PickerDialog::layOutSearch(QLayout *fields, QWidget *selection, QWidget *kinds, const QList<QPushButton *> &buttons)
{
    auto *options = new QHBoxLayout;
    options->addWidget(selection);
    options->addWidget(kinds, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton *b : buttons)
        buttonRow->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(grid(), 1);
    layout->addLayout(buttonRow);
    layout->addWidget(statusLine());
    statusLine()->setText(QStringLiteral("Para escolher clique duas vezes"));
}

// cmdFim rejects the dialog, so exec() returns Rejected and chosenCode() stays as it was.
QPushButton *PickerDialog::layOutList(const QString &message)
{
    auto *mensagem = new QLabel(message, this);
    mensagem->setObjectName(QStringLiteral("lblMensagem"));
    auto *cmdFim = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setDefault(true);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mensagem, 1);
    bottom->addWidget(cmdFim);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
    layout->addLayout(bottom);
    layout->addWidget(statusLine());
    cmdFim->setFocus();
    return cmdFim;
}

// A later call with the same from replaces its target.
void PickerDialog::chainEnter(QWidget *from, QWidget *to)
{
    m_enterChain.insert(from, to);
    from->installEventFilter(this);
}

// Sorting is switched off before the rows are added so they stay in insertion order; a header
// click sorts them later. Hidden columns get width 0, and the others get the header's size hint
// plus 8 pixels. The grid stays hidden until finishGrid shows it.
void PickerDialog::resetGrid(const QList<int> &hiddenColumns)
{
    m_grid->hide();
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(0);
    // Room for the titles as the header draws them (its font may be bold).
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnWidth(c, hiddenColumns.contains(c) ? 0 : m_grid->horizontalHeader()->sectionSizeHint(c) + 8);
}

// Missing texts give empty cells, because QStringList::value returns an empty string past the end.
// PutGridCell runs only for columns whose width is not 0, so the columns resetGrid hid stay
// hidden.
void PickerDialog::addRow(const QStringList &texts)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const QString text = texts.value(c);
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(m_alignments.value(c, Qt::AlignLeft) | Qt::AlignVCenter);
        m_grid->setItem(row, c, item);
        if (m_grid->columnWidth(c) > 0)
            PutGridCell(m_grid, row, c, m_alignments.value(c, Qt::AlignLeft), text);
    }
}

// After the first non-blank cell, the break moves on to the next row, so each row counts once.
int PickerDialog::dataRows() const
{
    int rows = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (m_grid->item(r, c) && !m_grid->item(r, c)->text().trimmed().isEmpty()) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// An empty fill gets one blank row, which dataRows and chooseRow both treat as no data. Otherwise
// widenColumn takes the width that the columns leave free inside the grid less a 400-twip margin.
// For example, with 870 pixels available and columns totalling 700, it grows by 170.
void PickerDialog::finishGrid(int widenColumn)
{
    if (m_grid->rowCount() == 0) {
        addRow({});
        m_grid->show();
        return;
    }
    if (widenColumn >= 0) {
        int used = 0;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            used += m_grid->columnWidth(c);
        const int available = m_grid->width() - PixelsFromTwips(400);
        if (used < available)
            m_grid->setColumnWidth(widenColumn, m_grid->columnWidth(widenColumn) + available - used);
    }
    SetFixedColumns(m_grid, 0);
    m_grid->setCurrentCell(0, 0);
    m_grid->setEnabled(true);
    m_grid->show();
    m_grid->setFocus();
}

// A click outside the sortable range, or on a grid with no data, is ignored. The direction
// alternates across all columns, not per column: it starts ascending unless
// setDescendingFirst(true) was called. A column mapped by setSortKey sorts on its key column.
void PickerDialog::sortByColumn(int column)
{
    if (column < m_firstSortable || column > m_lastSortable || dataRows() == 0)
        return;
    const Qt::SortOrder order = m_descendingNext ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_descendingNext = !m_descendingNext;
    m_grid->sortItems(m_sortKeys.value(column, column), order);
}

// Only a first cell with non-blank text counts. accept() hides the dialog before the code reaches
// the target, so the target field's Enter handling runs with the dialog already hidden.
void PickerDialog::chooseRow(int row)
{
    const QTableWidgetItem *cell = m_grid->item(row, 0);
    if (!cell || cell->text().trimmed().isEmpty())
        return;
    m_chosen = cell->text();
    accept();
    if (m_target)
        handBack(m_target, m_chosen);
}

// Focus events matter only for hinted widgets. In the grid, Enter closes the window or chooses the
// current row, and F2 copies the selection. F2 is swallowed in every other filtered widget. In a
// chained widget, Enter moves the focus on. Every handled key returns true, so the widget never
// sees it.
bool PickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && event->type() == QEvent::FocusIn && m_hints.contains(widget)) {
        FieldGotFocus(widget, m_hints.value(widget));
    } else if (widget && event->type() == QEvent::FocusOut && m_hints.contains(widget)) {
        FieldLostFocus(widget);
    } else if (widget && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (widget == m_grid && enter) {
            if (m_enterCloses)
                reject();
            else
                chooseRow(m_grid->currentRow());
            return true;
        }
        if (widget == m_grid && key->key() == Qt::Key_F2) {
            CopyGridToClipboard(m_grid);
            return true;
        }
        if (key->key() == Qt::Key_F2)
            return true;
        if (enter && m_enterChain.contains(widget)) {
            m_enterChain.value(widget)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
