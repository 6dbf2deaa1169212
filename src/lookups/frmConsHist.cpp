/*
 * Shows a read-only, single-column list of the Observacao texts that a statement returns.
 * frmConsAnexos is the same window under another name and size. view builds the modal window and
 * runs it. A pending load starts from a zero-delay timer after the show, so the window is drawn
 * before the query runs. Enter in the grid and the Voltar button both close the window, and F2
 * copies the selection.
 */
#include "lookups/frmConsHist.h"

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
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

void frmConsHist::view(Session &session, QWidget *parent, const LookupRequest &request)
{
    frmConsHist window(session, request, parent);
    window.exec();
}

// The entry point for older callers, which reads the caption and the statement from handOff().
void frmConsHist::open(QWidget *caller) { view(Session::current(), caller, {handOff().lookupCaption, handOff().lookupSql, {}}); }

frmConsHist::frmConsHist(Session &session, const LookupRequest &request, QWidget *parent)
    : frmConsHist(session, request, QStringLiteral("frmConsHist"), QSize(600, 300), parent)
{
}

// The one-column header is hidden, and the status line is created but never shown. setEnterCloses
// makes Enter in the grid close the window instead of choosing a row.
frmConsHist::frmConsHist(Session &session, const LookupRequest &request, const QString &name, const QSize &size, QWidget *parent)
    : PickerDialog(session, name, parent), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    createGrid({QString()});
    grid()->horizontalHeader()->hide();
    grid()->setSelectionMode(QAbstractItemView::ContiguousSelection);
    addHint(grid(), QStringLiteral("F2-Copia seleção"));
    statusLine()->hide();
    setEnterCloses(true);

    cmdFim = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setDefault(true);
    cmdFim->setAutoDefault(true);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdFim);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
    layout->addLayout(bottom);
    resize(size);
    cmdFim->setFocus();
}

// The window is placed once, after AdjustFormToResolution reports success. Both offsets come from
// the spare screen height: with 800 spare pixels, the window sits 100 pixels from the left and 400
// down.
void frmConsHist::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    if (!m_placed) {
        m_placed = AdjustFormToResolution(this);
        // Placed as the suite's list windows are: both offsets come from the screen's height.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const int spare = screen->availableGeometry().height() - height();
            move(screen->availableGeometry().topLeft() + QPoint(qMax(0, spare / 8), qMax(0, spare / 2)));
        }
    }
    // The timer checks m_loadPending again, so two shows in quick succession load only once.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                load();
        });
}

void frmConsHist::load()
{
    m_loadPending = false;
    WaitCursor wait;
    // Activating the layout first gives the grid its final width, which finishGrid uses to widen
    // the column.
    layout()->activate();
    RecordSet rs = m_session.db().query(m_sql);
    // ErrNoCurrentRecord counts as an empty result. Any other failure shows the error and leaves a
    // single blank row.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error());
        resetGrid({});
        finishGrid();
        cmdFim->setFocus();
        return;
    }
    resetGrid({});
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            addRow({rs.text(QStringLiteral("Observacao"))});
    } catch (const std::bad_alloc &) {
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();
    // Widening column 0 lets the only column fill the spare width of the grid.
    finishGrid(0);
    cmdFim->setFocus();
}

// Returns every row's text, including the blank row of an empty result.
QStringList frmConsHist::lines() const
{
    QStringList texts;
    for (int row = 0; row < grid()->rowCount(); ++row)
        texts << (grid()->item(row, 0) ? grid()->item(row, 0)->text() : QString());
    return texts;
}

void frmConsAnexos::view(Session &session, QWidget *parent, const LookupRequest &request)
{
    frmConsAnexos window(session, request, parent);
    window.exec();
}

void frmConsAnexos::open(QWidget *caller) { view(Session::current(), caller, {handOff().lookupCaption, handOff().lookupSql, {}}); }

frmConsAnexos::frmConsAnexos(Session &session, const LookupRequest &request, QWidget *parent)
    : frmConsHist(session, request, QStringLiteral("frmConsAnexos"), QSize(860, 300), parent)
{
}

} // namespace gtr
