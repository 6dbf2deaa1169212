/*
 * Runs one statement and lists its codes and names in a two-column grid inside a fixed-size modal
 * window, then hands back the code of the row picked. choose() builds the window on the stack and
 * runs exec(). The constructor leaves the grid disabled and the Cancelar button focused. The first
 * showEvent() posts loadGrid() once, guarded by m_loadPending. A double-click, or Enter caught by
 * eventFilter(), goes to chooseRow(), which keeps a non-blank code and accepts.
 */
#include "lookups/ui/CodeLookup.h"

#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

namespace {

// Sorts as the suite's look-ups do: numbers by value, anything else as text without regard to
// case.
GridCell lookupCell(const QString &text)
{
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    GridCell cell(text);
    // Example: " 12 " trims to a number and gets the key 12.0, so "9" sorts before "12"; "Abc"
    // gets the key "abc".
    cell.sortKey = isNumber ? QVariant(number) : QVariant(text.toCaseFolded());
    return cell;
}

} // namespace

std::optional<QString> CodeLookup::choose(Session &session, QWidget *parent, const LookupRequest &request)
{
    CodeLookup window(session, request, parent);
    if (window.exec() != QDialog::Accepted || window.chosenCode().isEmpty())
        return std::nullopt;
    return window.chosenCode();
}

// The dialog hangs off the parent's top-level window; the flags give a fixed frame with a title
// bar and no title-bar buttons.
CodeLookup::CodeLookup(Session &session, const LookupRequest &request, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_sql(request.sql)
{
    setObjectName(QStringLiteral("frmGridAll"));
    setModal(true);
    setWindowTitle(request.caption);
    setFixedSize(PixelsFromTwips(7035), PixelsFromTwips(4710));

    m_model = new GridModel(this);
    m_grid = NewGridView(this, m_model, mainGridName());
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Routes the grid's key presses through eventFilter(), so Enter chooses and F2 copies before
    // the view sees them.
    m_grid->installEventFilter(this);
    HeaderSort::Options sorting;
    sorting.sortable = [](int column) { return column <= 1; };
    sorting.showIndicator = true;
    new HeaderSort(m_grid, m_model, sorting);
    // Without headers the two default titles are used; setHeaders() reads only the first two
    // entries, and an absent one gives an empty title.
    setHeaders(request.headers.isEmpty() ? QStringList{QStringLiteral("Código"), QStringLiteral("Descricão")} : request.headers);

    m_mensagem = new QLabel(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."), this);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));
    // The window is as wide as its grid: a long hint goes on to a second line instead of being cut.
    m_mensagem->setWordWrap(true);

    m_fim = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_fim->setObjectName(QStringLiteral("cmdFim"));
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

    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { chooseRow(index.row()); });

    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Each column starts as wide as its title plus one space on either side in the header font;
// loadGrid() may later widen column 1.
void CodeLookup::setHeaders(const QStringList &headers)
{
    m_model->setHeaders({headers.value(0), headers.value(1)});
    const QFontMetrics metrics(m_grid->horizontalHeader()->font());
    for (int column = 0; column < 2; ++column)
        m_grid->setColumnWidth(column, metrics.horizontalAdvance(QLatin1Char(' ') + headers.value(column) + QLatin1Char(' ')));
}

void CodeLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_relaidOut keeps AdjustFormToResolution's result, so it runs again on a later show only
    // while it reports false.
    if (!m_relaidOut)
        m_relaidOut = AdjustFormToResolution(this);
    // The zero-delay timer runs after the show is processed, so the window is on screen before the
    // query. The flag is tested again because loadGrid() may already have run.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                loadGrid();
        });
}

void CodeLookup::loadGrid()
{
    // Cleared first so a pending timer does not load again, even when the query fails below.
    m_loadPending = false;
    WaitCursor wait;
    // Settles the layout so the width read next is the grid's final one, which sizes the name
    // column.
    layout()->activate();
    const int gridWidth = m_grid->width();
    m_grid->hide();
    m_model->clear();

    RecordSet rs = m_session.db().query(m_sql);
    // A failed statement leaves the grid hidden and empty; ErrNoCurrentRecord is an empty result,
    // not a failure.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(m_session, rs.error());
        return;
    }

    // Either the names the query gave its columns, or the first two columns.
    const int codeColumn = rs.hasColumn(QStringLiteral("Codigo")) ? -1 : 0;
    const int nameColumn = rs.hasColumn(QStringLiteral("Nome")) ? -1 : 1;
    try {
        // An empty result shows one blank row, which chooseRow() ignores because its code is
        // blank.
        if (!rs.ok() || rs.eof())
            m_model->appendRow({GridCell(), GridCell()});
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString code = codeColumn < 0 ? rs.text(QStringLiteral("Codigo")) : rs.textAt(codeColumn);
            const bool nullName = nameColumn < 0 ? rs.isNull(QStringLiteral("Nome")) : rs.valueAt(nameColumn).isNull();
            QString name = nameColumn < 0 ? rs.text(QStringLiteral("Nome")) : rs.textAt(nameColumn);
            if (nullName)
                name = QStringLiteral(" ");
            const int row = m_model->rowCount();
            m_model->appendRow({lookupCell(code), lookupCell(name)});
            PutGridCell(m_grid, row, 0, Qt::AlignLeft, code);
            PutGridCell(m_grid, row, 1, Qt::AlignLeft, name);
        }
    } catch (const std::bad_alloc &) {
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();

    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
        // If the columns leave room, column 1 takes the rest: with available at 430 and column 0
        // at 80, column 1 becomes 350.
        const int available = gridWidth - PixelsFromTwips(400);
        const int used = m_grid->columnWidth(0) + m_grid->columnWidth(1);
        if (used < available)
            m_grid->setColumnWidth(1, available - m_grid->columnWidth(0));
        m_grid->setEnabled(true);
        m_grid->show();
        m_grid->setFocus();
    }
}

void CodeLookup::chooseRow(int row)
{
    const QString code = m_model->text(row, 0);
    if (code.trimmed().isEmpty())
        return;
    m_chosen = code;
    accept();
}

bool CodeLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        // Returning true keeps Enter from the view and from the dialog, whose default button is
        // Cancelar.
        case Qt::Key_Enter: chooseRow(m_grid->currentIndex().row()); return true;
        case Qt::Key_F2: CopyGridToClipboard(m_grid); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
