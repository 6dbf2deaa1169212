/*
 * Picks an application-and-category pair from the hand-off statement and writes both codes into
 * the calling screen. choose() runs the window modally and returns the pair, or nothing when no
 * application was chosen. open() then fills the screen's txtAplicação and txtCategoria and sends a
 * single Enter to the field that had the focus. As in the generic look-up, the rows load once,
 * from a zero-delay timer queued on the first show.
 */
#include "lookups/frmGridAplCat.h"

#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "common/Prompter.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

std::optional<ApplicationCategory> frmGridAplCat::choose(Session &session, QWidget *parent, const LookupRequest &request)
{
    frmGridAplCat window(session, request, parent);
    // A blank application code counts as no choice, even if the window was accepted.
    if (window.exec() != QDialog::Accepted || window.chosenPair().application.trimmed().isEmpty())
        return std::nullopt;
    return window.chosenPair();
}

void frmGridAplCat::open(QWidget *caller)
{
    // Both are guarded pointers: if the screen or the field is destroyed while the dialog is open,
    // the checks below skip it instead of using a dangling pointer. With no caller, the active
    // screen receives the codes.
    QPointer<QWidget> screen = caller ? caller : ActiveScreen();
    QPointer<QWidget> field = askingField(caller);
    const std::optional<ApplicationCategory> pair = choose(Session::current(), caller, {handOff().lookupCaption, handOff().lookupSql, {}});
    if (!pair)
        return;
    if (screen) {
        // Both codes are written first; the one Enter below then goes to the asking field, so its
        // validation sees both values.
        handBack(screen->findChild<QLineEdit *>(QStringLiteral("txtAplicação")), pair->application, false);
        handBack(screen->findChild<QLineEdit *>(QStringLiteral("txtCategoria")), pair->category, false);
    }
    if (field)
        SendKey(field, 13, true);
}

frmGridAplCat::frmGridAplCat(Session &session, const LookupRequest &request, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplCat"), parent), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    setFixedSize(PixelsFromTwips(9840), PixelsFromTwips(4710));
    createGrid({QStringLiteral("<Aplicação"), QStringLiteral("<"), QStringLiteral("<Categoria"), QStringLiteral("<")});
    resetGrid({});
    // Disabled until loadGrid has filled it.
    grid()->setEnabled(false);
    layOutList(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."));
}

void frmGridAplCat::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    // The query runs from the event loop after the show; the flag stops a second load on a later
    // show.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                loadGrid();
        });
}

void frmGridAplCat::loadGrid()
{
    m_loadPending = false;
    // The wait cursor is pushed here, so each exit path below has to restore it, including the
    // error path before its message box.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    layout()->activate();
    RecordSet rs = m_session.db().query(m_sql);
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(rs.error());
        return;
    }
    // Reset only after the query succeeded, so a failed query leaves the grid as it was.
    resetGrid({});
    // A null description shows as a single blank; codes are shown as read.
    auto described = [&rs](const QString &column) { return rs.isNull(column) ? QStringLiteral(" ") : rs.text(column); };
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            addRow({rs.text(QStringLiteral("Aplicacao")), described(QStringLiteral("DescAplicacao")), rs.text(QStringLiteral("Categoria")),
                    described(QStringLiteral("DescCategoria"))});
    } catch (const std::bad_alloc &) {
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();
    finishGrid(3);
    QGuiApplication::restoreOverrideCursor();
}

void frmGridAplCat::chooseRow(int row)
{
    // The application is in column 0 and the category in column 2; a missing category cell gives
    // an empty category, but a blank application refuses the row.
    const QTableWidgetItem *application = grid()->item(row, 0);
    if (!application || application->text().trimmed().isEmpty())
        return;
    const QTableWidgetItem *category = grid()->item(row, 2);
    m_pair = {application->text(), category ? category->text() : QString()};
    accept();
}

} // namespace gtr
