/*
 * Shared base of the look-up windows: it owns a GridModel, its grid, a status label and the hint
 * and Enter-chain tables. A subclass calls createGrid() first, since the grid methods use m_grid,
 * then builds its fields with the helpers and one layOut call. After loadAfterShow(), showEvent()
 * posts load() once, which runs the virtual fill(). fill() normally calls fillGrid(), which resets
 * the grid and appends rows through addRow(), and then finishGrid(). A single eventFilter()
 * handles focus hints, Enter and F2 for every watched control.
 */
#include "lookups/ui/PickerDialog.h"

#include "common/Prompter.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/ScreenConventions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace gtr {

// The status label is created here but placed only by layOutSearch() or layOutList(); m_grid stays
// null until createGrid().
PickerDialog::PickerDialog(Session &session, const QString &name, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_model(new GridModel(this))
{
    setObjectName(name);
    setModal(true);
    m_status = new QLabel(this);
    m_status->setObjectName(statusLineName());
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

QTableView *PickerDialog::createGrid(const QStringList &headers)
{
    m_grid = NewGridView(this, m_model, mainGridName());
    m_grid->horizontalHeader()->setStretchLastSection(false);
    QStringList titles;
    for (int c = 0; c < headers.size(); ++c) {
        const QString &h = headers.at(c);
        // Example: "^Qtd" is a centred column titled Qtd, while "<Nome" and "Nome" are both
        // left-aligned and titled Nome.
        const bool centred = h.startsWith(QLatin1Char('^'));
        m_model->setColumnAlignment(c, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        titles << (h.startsWith(QLatin1Char('<')) || centred ? h.mid(1) : h);
    }
    m_model->setHeaders(titles);
    // Without an earlier setSortableColumns() every column is sortable. The lambda reads the
    // limits on each click, so later calls count too, but firstDescending is copied now and must
    // be set before this.
    if (m_lastSortable < 0)
        m_lastSortable = int(headers.size()) - 1;
    HeaderSort::Options sorting;
    // Sorting is refused while the grid holds only the blank row of an empty result.
    sorting.sortable = [this](int column) { return column >= m_firstSortable && column <= m_lastSortable && dataRows() > 0; };
    sorting.firstDescending = m_descendingFirst;
    new HeaderSort(m_grid, m_model, sorting);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { chooseRow(index.row()); });
    addHint(m_grid, QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção "));
    return m_grid;
}

void PickerDialog::addHint(QWidget *control, const QString &hint)
{
    m_hints.insert(control, hint);
    control->installEventFilter(this);
}

QLineEdit *PickerDialog::filterField(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *PickerDialog::filterLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    return label;
}

QPushButton *PickerDialog::searchButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QGroupBox *PickerDialog::optionFrame(const QString &title, const QString &name, const QString &prefix, int first, const QStringList &texts,
                                     int columns, const QString &hint, QCheckBox **boxes)
{
    auto *frame = new QGroupBox(title, this);
    frame->setObjectName(name);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < texts.size(); ++i) {
        auto *box = new QCheckBox(texts.at(i), frame);
        box->setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(first + i));
        // With columns 3, box i = 4 goes to row 1, column 1 and is named prefix(first + 4);
        // columns must be positive and boxes must reach index first + texts.size() - 1.
        grid->addWidget(box, i / columns, i % columns);
        addHint(box, hint);
        boxes[first + i] = box;
    }
    return frame;
}

void PickerDialog::layOutSearch(QLayout *fields, QWidget *selection, QWidget *kinds, const QList<QPushButton *> &buttons)
{
    auto *options = new QHBoxLayout;
    options->addWidget(selection);
    options->addWidget(kinds, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton *b : buttons)
        buttonRow->addWidget(b);
    // This becomes the window's layout, so a window uses either this or layOutList(), once.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(grid(), 1);
    layout->addLayout(buttonRow);
    layout->addWidget(statusLine());
    statusLine()->setText(QStringLiteral("Para escolher clique duas vezes"));
}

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

void PickerDialog::chainFilters(const QList<std::pair<QWidget *, QString>> &fields, QWidget *next)
{
    for (int i = 0; i < fields.size(); ++i) {
        addHint(fields.at(i).first, fields.at(i).second);
        // Fields A, B, C with next N chain A to B, B to C and C to N.
        chainEnter(fields.at(i).first, i + 1 < fields.size() ? fields.at(i + 1).first : next);
    }
}

std::optional<QString> PickerDialog::chooseCode()
{
    if (exec() != QDialog::Accepted || chosenCode().trimmed().isEmpty())
        return std::nullopt;
    return chosenCode();
}

void PickerDialog::chainEnter(QWidget *from, QWidget *to)
{
    m_enterChain.insert(from, to);
    from->installEventFilter(this);
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Windows that never called loadAfterShow() do not load here. The flag is checked again when
    // the timer fires because load() may have run directly or from an earlier show's timer.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                load();
        });
}

void PickerDialog::load()
{
    // Cleared first so a pending timer skips; activating the layout gives the grid its final width
    // before fill() and finishGrid() read it.
    m_loadPending = false;
    layout()->activate();
    fill();
}

QString PickerDialog::partShownText()
{
    return QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação");
}

QString PickerDialog::narrowSearchText()
{
    return QStringLiteral("Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");
}

bool PickerDialog::fillGrid(const QString &sql, const std::function<GridRow(const RecordSet &)> &rowOf, const QString &tooMuch)
{
    // Optional so the busy cursor can be dropped before the error box appears.
    std::optional<WaitCursor> wait(std::in_place);
    RecordSet rs = m_session.db().query(sql);
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        wait.reset();
        ShowErrorBox(m_session, rs.error());
        return false;
    }
    // Emptied only after the statement ran, so a failure leaves the previous rows in place. On
    // running out of memory the rows read so far stay, tooMuch is shown and the result is still
    // true.
    resetGrid();
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            addRow(rowOf(rs));
    } catch (const std::bad_alloc &) {
        m_session.prompter().message(tooMuch);
    }
    rs.close();
    return true;
}

void PickerDialog::resetGrid()
{
    m_grid->hide();
    m_model->clear();
    // Room for the titles as the header draws them (its font may be bold).
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A start width set in twips wins; otherwise the column gets the title's size hint plus 8
        // pixels.
        if (m_startWidths.contains(c))
            m_grid->setColumnWidth(c, PixelsFromTwips(m_startWidths.value(c)));
        else
            m_grid->setColumnWidth(c, m_grid->horizontalHeader()->sectionSizeHint(c) + 8);
    }
}

void PickerDialog::addRow(const GridRow &cells)
{
    const int row = m_model->rowCount();
    GridRow full = cells;
    // Pads a short row with empty cells: with three columns, {a} becomes {a, empty, empty}, and
    // finishGrid()'s addRow({}) gives an all-blank row.
    while (full.size() < m_model->columnCount())
        full.append(GridCell());
    m_model->appendRow(full);
    for (int c = 0; c < full.size(); ++c)
        if (m_grid->columnWidth(c) > 0)
            PutGridCell(m_grid, row, c, Qt::Alignment(m_model->index(row, c).data(Qt::TextAlignmentRole).toInt()), full.at(c).text);
}

int PickerDialog::dataRows() const
{
    int rows = 0;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStringList texts = m_model->rowTexts(r);
        if (std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return !t.trimmed().isEmpty(); }))
            ++rows;
    }
    return rows;
}

void PickerDialog::finishGrid(int widenColumn)
{
    if (m_model->rowCount() == 0) {
        // An empty grid gets one blank row and is shown, but gets no current row and no focus.
        addRow({});
        m_grid->show();
        return;
    }
    if (widenColumn >= 0) {
        int used = 0;
        for (int c = 0; c < m_model->columnCount(); ++c)
            used += m_grid->columnWidth(c);
        // Example: widths 100 and 150 use 250, so with 400 available, widenColumn grows by 150.
        // Nothing shrinks when the columns are already wider.
        const int available = m_grid->width() - PixelsFromTwips(400);
        if (used < available)
            m_grid->setColumnWidth(widenColumn, m_grid->columnWidth(widenColumn) + available - used);
    }
    SetFixedColumns(m_grid, 0);
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setEnabled(true);
    m_grid->show();
    m_grid->setFocus();
}

void PickerDialog::chooseRow(int row)
{
    const QString code = m_model->text(row, 0);
    if (code.trimmed().isEmpty())
        return;
    m_chosen = code;
    accept();
}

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
            // Read-only lists close on Enter; the others choose the current row, which chooseRow()
            // ignores when its code is blank.
            if (m_enterCloses)
                reject();
            else
                chooseRow(m_grid->currentIndex().row());
            return true;
        }
        if (widget == m_grid && key->key() == Qt::Key_F2) {
            CopyGridToClipboard(m_grid);
            return true;
        }
        // F2 on any other watched control is swallowed.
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
