/*
 * Shows a modal two-column look-up of codes and names and returns the code of the row the user
 * picks. choose() builds the window and blocks in exec(); open() fills a LookupRequest from
 * handOff() and hands any chosen code back to the field that had the focus. The statement does not
 * run in the constructor: the first showEvent queues loadGrid() on a zero-delay timer, so the
 * window is drawn before the query runs. Header clicks sort through sortByColumn, and an event
 * filter on the grid turns Enter into a choice and F2 into a copy.
 */
#include "lookups/frmGridAll.h"

#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "lookups/PickerDialog.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

namespace {

// Sorts as the suite's grids do: two numbers by value, anything else as text.
class GridItem : public QTableWidgetItem {
public:
    explicit GridItem(const QString &text) : QTableWidgetItem(text) {}
    // Two texts that both parse as numbers compare by value, so "9" sorts before "10"; as text
    // "10" would come first. If either side is not a number, both compare as case-insensitive
    // text, so "10" against "A1" is a text comparison.
    bool operator<(const QTableWidgetItem &other) const override
    {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        // Trimmed before parsing, so " 12 " still counts as the number 12; the text comparison
        // below uses the untrimmed texts.
        const double left = text().trimmed().toDouble(&leftIsNumber);
        const double right = other.text().trimmed().toDouble(&rightIsNumber);
        if (leftIsNumber && rightIsNumber)
            return left < right;
        return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

std::optional<QString> frmGridAll::choose(Session &session, QWidget *parent, const LookupRequest &request)
{
    // The window lives on the stack and exec() blocks until it is accepted or rejected.
    frmGridAll window(session, request, parent);
    // An accepted window with an empty code counts as no choice, the same as Esc or "&Cancelar".
    if (window.exec() != QDialog::Accepted || window.chosenCode().isEmpty())
        return std::nullopt;
    return window.chosenCode();
}

void frmGridAll::open(QWidget *caller, const QStringList &headers)
{
    // Taken before the dialog opens, while the asking field still has the focus inside caller.
    QWidget *field = PickerDialog::askingField(caller);
    const std::optional<QString> code = choose(Session::current(), caller, {handOff().lookupCaption, handOff().lookupSql, headers});
    if (code)
        PickerDialog::handBack(field, *code);
}

frmGridAll::frmGridAll(Session &session, const LookupRequest &request, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_sql(request.sql)
{
    setObjectName(QStringLiteral("frmGridAll"));
    setModal(true);
    setWindowTitle(request.caption);
    // A fixed 7035 by 4710 twips, converted to pixels; the user cannot resize it.
    setFixedSize(PixelsFromTwips(7035), PixelsFromTwips(4710));

    m_grid = NewConsultGrid(this, 2);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The dialog sees the grid's key presses first, so Enter and F2 are handled in eventFilter
    // before the table reacts to them.
    m_grid->installEventFilter(this);
    // Without headings in the request, the grid gets "Código" and "Descricão".
    setHeaders(request.headers.isEmpty() ? QStringList{QStringLiteral("Código"), QStringLiteral("Descricão")} : request.headers);

    m_mensagem = new QLabel(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."), this);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));
    // The window is as wide as its grid: a long hint goes on to a second line instead of being cut.
    m_mensagem->setWordWrap(true);

    m_fim = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_fim->setObjectName(QStringLiteral("cmdFim"));
    // As the default button, Cancelar is pressed by Enter whenever the grid does not have the
    // focus, for example while it is still disabled and empty.
    m_fim->setDefault(true);
    m_fim->setAutoDefault(true);
    connect(m_fim, &QPushButton::clicked, this, &QDialog::reject);

    m_comentario = new QLabel(this);
    m_comentario->setObjectName(statusLineName());
    m_comentario->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_mensagem, 1);
    buttons->addWidget(m_fim);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_comentario);

    // The grid stays out of the tab order until it holds rows; the button takes the focus first.
    m_grid->setEnabled(false);
    m_fim->setFocus();

    // Sorting goes through sortByColumn, which alternates the order; loadGrid keeps the table's
    // own sorting switched off.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmGridAll::sortByColumn);
    // The column clicked does not matter: the code is always read from column 0.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });

    // Centred on the parent's screen, or on the primary screen when there is no parent; the
    // available geometry leaves out taskbars and docks.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmGridAll::setHeaders(const QStringList &headers)
{
    // Only the first two headings are used; any further ones are dropped.
    m_grid->setHorizontalHeaderLabels(headers.mid(0, 2));
    const QFontMetrics metrics(m_grid->horizontalHeader()->font());
    // Each column starts as wide as its heading plus one space on each side; a missing heading
    // gives a column two spaces wide, since value() returns an empty string.
    for (int column = 0; column < 2; ++column)
        m_grid->setColumnWidth(column, metrics.horizontalAdvance(QLatin1Char(' ') + headers.value(column) + QLatin1Char(' ')));
}

void frmGridAll::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The result is stored, so if the adjustment reports false it is tried again on the next show.
    if (!m_relaidOut)
        m_relaidOut = AdjustFormToResolution(this);
    // The zero-delay timer lets the show finish and the window paint before the query blocks the
    // event loop.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            // Checked again because loadGrid() is public and may already have run before the timer
            // fires.
            if (m_loadPending)
                loadGrid();
        });
}

void frmGridAll::loadGrid()
{
    // Cleared first, so a later show or the queued timer never reloads, even when the query below
    // fails.
    m_loadPending = false;
    WaitCursor wait;
    // Activating the layout gives the grid its final width before that width is measured for the
    // column stretch below.
    layout()->activate();
    const int gridWidth = m_grid->width();
    m_grid->hide();
    // Sorting stays off while rows are inserted; with sorting on, the table would reorder rows as
    // they are filled and the row index being written would move.
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(0);

    RecordSet rs = m_session.db().query(m_sql);
    // "No current record" is an empty result, not an error; any other failure shows a box and
    // leaves the grid hidden.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error());
        return;
    }

    // Either the names the query gave its columns, or the first two columns.
    const int codeColumn = rs.hasColumn(QStringLiteral("Codigo")) ? -1 : 0;
    // -1 means the column is read by its name; otherwise the first two columns are read by
    // position, 0 for the code and 1 for the name.
    const int nameColumn = rs.hasColumn(QStringLiteral("Nome")) ? -1 : 1;
    try {
        // An empty result still gets one blank row, so the grid is shown and focused; chooseRow
        // ignores that row because its code is blank.
        if (!rs.ok() || rs.eof()) {
            m_grid->setRowCount(1);
            m_grid->setItem(0, 0, new GridItem(QString()));
            m_grid->setItem(0, 1, new GridItem(QString()));
        }
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString code = codeColumn < 0 ? rs.text(QStringLiteral("Codigo")) : rs.textAt(codeColumn);
            const bool nullName = nameColumn < 0 ? rs.isNull(QStringLiteral("Nome")) : rs.valueAt(nameColumn).isNull();
            QString name = nameColumn < 0 ? rs.text(QStringLiteral("Nome")) : rs.textAt(nameColumn);
            // A null name is shown as a single blank rather than as empty text.
            if (nullName)
                name = QStringLiteral(" ");
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            m_grid->setItem(row, 0, new GridItem(code));
            m_grid->setItem(row, 1, new GridItem(name));
            // After setItem, each cell is written again through PutGridCell with left alignment.
            PutGridCell(m_grid, row, 0, Qt::AlignLeft, code);
            PutGridCell(m_grid, row, 1, Qt::AlignLeft, name);
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory keeps the rows already added and tells the user that not
        // everything is shown.
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();

    // With no rows at all the grid stays hidden and disabled, and Cancelar keeps the focus.
    if (m_grid->rowCount() > 0) {
        m_grid->setCurrentCell(0, 0);
        // The name column grows to fill the grid less a 400-twip margin. For example, with 430
        // pixels available and columns of 80 and 120, the name column becomes 350; if the columns
        // already fill the space, nothing changes.
        const int available = gridWidth - PixelsFromTwips(400);
        const int used = m_grid->columnWidth(0) + m_grid->columnWidth(1);
        if (used < available)
            m_grid->setColumnWidth(1, available - m_grid->columnWidth(0));
        m_grid->setEnabled(true);
        m_grid->show();
        m_grid->setFocus();
    }
}

void frmGridAll::sortByColumn(int column)
{
    // Clicks on any column but the two shown, or on an empty grid, do nothing.
    if (column < 0 || column > 1 || m_grid->rowCount() == 0)
        return;
    // One toggle is shared by both columns: the first click sorts ascending, the next click on
    // either column sorts descending, and so on.
    const Qt::SortOrder order = m_sortDescendingNext ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortDescendingNext = !m_sortDescendingNext;
    m_grid->sortItems(column, order);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    m_grid->horizontalHeader()->setSortIndicator(column, order);
}

void frmGridAll::chooseRow(int row)
{
    // The code is in column 0; a missing cell or a blank code, such as the placeholder row, cannot
    // be chosen.
    const QTableWidgetItem *cell = m_grid->item(row, 0);
    if (!cell || cell->text().trimmed().isEmpty())
        return;
    m_chosen = cell->text();
    accept();
}

bool frmGridAll::eventFilter(QObject *watched, QEvent *event)
{
    // Enter chooses the current row; with no current row, currentRow() is -1, item() gives null
    // and nothing happens. F2 copies the grid. Both keys are consumed.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: chooseRow(m_grid->currentRow()); return true;
        case Qt::Key_F2: CopyGridToClipboard(m_grid); return true;
        default: break;
        }
    }
    // Every other event takes the dialog's normal path.
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
