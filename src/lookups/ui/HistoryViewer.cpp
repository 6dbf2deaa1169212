/*
 * A read-only modal list built on PickerDialog that shows the Observacao column of each row a
 * statement returns, one line per row. The constructor sets up a single headerless column, makes
 * Enter close the window and asks for a load after the first show. PickerDialog then calls load(),
 * which runs fill() here. AttachmentViewer is the same window under another name and size.
 */
#include "lookups/ui/HistoryViewer.h"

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
#include <QTableView>
#include <QVBoxLayout>


namespace gtr {

void HistoryViewer::view(Session &session, QWidget *parent, const LookupRequest &request)
{
    HistoryViewer window(session, request, parent);
    window.exec();
}

HistoryViewer::HistoryViewer(Session &session, const LookupRequest &request, QWidget *parent)
    : HistoryViewer(session, request, QStringLiteral("frmConsHist"), QSize(600, 300), parent)
{
}

HistoryViewer::HistoryViewer(Session &session, const LookupRequest &request, const QString &name, const QSize &size, QWidget *parent)
    : PickerDialog(session, name, parent), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    createGrid({QString()});
    grid()->horizontalHeader()->hide();
    // Lets a contiguous block of lines be selected for F2 to copy.
    grid()->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Replaces the choose-and-sort hint that createGrid() gave the grid.
    addHint(grid(), QStringLiteral("F2-Copia seleção"));
    statusLine()->hide();
    setEnterCloses(true);
    loadAfterShow();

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

void HistoryViewer::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    if (!m_placed) {
        m_placed = AdjustFormToResolution(this);
        // Placed as the suite's list windows are: both offsets come from the screen's height.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const int spare = screen->availableGeometry().height() - height();
            // With available height 1040 and window height 300, spare is 740 and the offset is
            // (92, 370); a window taller than the screen sits at the top left.
            move(screen->availableGeometry().topLeft() + QPoint(qMax(0, spare / 8), qMax(0, spare / 2)));
        }
    }
}

void HistoryViewer::fill()
{
    // An empty result still succeeds, and finishGrid(0) adds the blank row. A failed statement,
    // after its error box, is emptied the same way, so lines() then holds one empty line.
    if (fillGrid(m_sql, [](const RecordSet &rs) { return GridRow{rs.text(QStringLiteral("Observacao"))}; })) {
        finishGrid(0);
    } else {
        resetGrid();
        finishGrid();
    }
    // finishGrid() focuses the grid when it has rows; the focus goes back to Voltar.
    cmdFim->setFocus();
}

QStringList HistoryViewer::lines() const
{
    QStringList texts;
    for (int row = 0; row < rows()->rowCount(); ++row)
        texts << cellText(row, 0);
    return texts;
}

void AttachmentViewer::view(Session &session, QWidget *parent, const LookupRequest &request)
{
    AttachmentViewer window(session, request, parent);
    window.exec();
}

AttachmentViewer::AttachmentViewer(Session &session, const LookupRequest &request, QWidget *parent)
    : HistoryViewer(session, request, QStringLiteral("frmConsAnexos"), QSize(860, 300), parent)
{
}

} // namespace gtr
