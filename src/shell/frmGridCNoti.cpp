/*
 * Shows the session user's notifications in a one-column grid and prints them as a landscape list
 * report. The constructor builds the grid disabled and hidden, plus four buttons, and connects
 * them. "&Consultar" runs listNotifications, which refills m_model from Notifications::list and
 * shows the grid. "&Limpar" runs clearList, which only hides it. "&Imprimir" runs
 * printNotifications, which copies the model's texts into report data. While a query or a print
 * runs, the exit buttons and the action buttons are disabled, and they are re-enabled afterwards.
 */
#include "shell/frmGridCNoti.h"

#include "common/DesktopServices.h"
#include "shell/FormBuilder.h"
#include "shell/GridHelpers.h"
#include "shell/GridModel.h"
#include "shell/MenuTable.h"
#include "access/Notifications.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "services/ui/WidgetReportWriter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include "shell/ScreenConventions.h"

#include <QPushButton>
#include <QTableView>

namespace gtr {

// Delegates to the session constructor using Session::current().
frmGridCNoti::frmGridCNoti(QWidget *parent) : frmGridCNoti(Session::current(), parent) {}

frmGridCNoti::frmGridCNoti(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmGridCNoti"), parent)
{
    // A local object, so it lasts for the whole constructor and ends when the constructor returns.
    WaitCursor wait;
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpTopic(QStringLiteral("frmGridCNoti"));
    const SessionContext &s = m_session.context();
    // The timestamp comes from the database server, not the local clock. The company name is
    // trimmed and then cut to its first 15 characters.
    setWindowTitle(QStringLiteral("Consulta Notificações - ") + s.matricula.trimmed() + QStringLiteral(" (")
                   + s.empresaNome.trimmed().left(15) + QStringLiteral(") - ")
                   + m_session.db().serverNow(m_session.dialect()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    FormBuilder form(this);
    m_model = new GridModel(this);
    grdconsulta = NewGridView(this, m_model, mainGridName());
    // Extended selection lets F2 copy several rows at once.
    grdconsulta->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdconsulta->setMinimumSize(616, 280);
    // Disabled and hidden until listNotifications fills it.
    grdconsulta->setEnabled(false);
    // The grid keeps its room while hidden, so the buttons stay where they are.
    QSizePolicy keepRoom = grdconsulta->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    grdconsulta->setSizePolicy(keepRoom);
    grdconsulta->hide();
    form.wide(grdconsulta, 1);

    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdImprimir, cmdConsultar, cmdLimpar, cmdFim});
    // The F2 named in this hint is handled by f2Pressed.
    addControl(grdconsulta, QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção"));
    addControl(cmdImprimir, QString());
    addControl(cmdConsultar, QStringLiteral("Iniciar a consulta conforme os parâmetros informados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    connect(cmdImprimir, &QPushButton::clicked, this, &frmGridCNoti::printNotifications);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmGridCNoti::listNotifications);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmGridCNoti::clearList);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);
    // The tab chain covers the buttons only, so the grid is reached by its own focus calls.
    setTabOrder(cmdImprimir, cmdConsultar);
    setTabOrder(cmdConsultar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
    // Printing stays off until a listing finds real notifications.
    cmdImprimir->setEnabled(false);
}

// Only ever widens column 0, never narrows it. The text is measured with the header's font and a
// space added on each side.
void frmGridCNoti::widenForHeading(const QString &text)
{
    const int needed = grdconsulta->horizontalHeader()->fontMetrics().horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));
    if (needed > grdconsulta->columnWidth(0))
        grdconsulta->setColumnWidth(0, needed);
}

bool frmGridCNoti::listNotifications()
{
    DisableExitButtons(this, QString());
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the disabled buttons and the wait cursor paint before the query blocks.
    QApplication::processEvents();
    grdconsulta->setEnabled(false);
    grdconsulta->hide();

    m_model->clear();
    m_model->setHeaders({QStringLiteral("Descrição")});
    // Width 0 first, so widenForHeading always takes the column to exactly the heading's width
    // rather than keeping an older, wider one.
    grdconsulta->setColumnWidth(0, 0);
    widenForHeading(QStringLiteral("Descricao"));

    QStringList notifications;
    const DbError error = Notifications::list(&notifications);
    // On failure the cursor is restored before the box appears. The buttons disabled above are
    // left as they are, and the desktop is told to end the run.
    if (error) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(error);
        m_session.desktop().endRunAfterError();
        return false;
    }
    // Taken before the placeholder is added, so a list holding only "Sem Notificações" keeps
    // "&Imprimir" disabled.
    const bool any = !notifications.isEmpty();
    if (!any)
        notifications << QStringLiteral("Sem Notificações");
    for (const QString &text : std::as_const(notifications)) {
        // Adds an empty cell first, then PutGridCell writes the text into that newest row,
        // left-aligned.
        m_model->appendRow({GridCell()});
        PutGridCell(grdconsulta, m_model->rowCount() - 1, 0, Qt::AlignLeft, text);
    }
    cmdImprimir->setEnabled(any);
    // There is always at least one row here (the placeholder when none came back), so index (0, 0)
    // exists.
    grdconsulta->setCurrentIndex(m_model->index(0, 0));
    grdconsulta->setEnabled(true);
    grdconsulta->show();
    grdconsulta->setFocus(Qt::OtherFocusReason);
    cmdConsultar->setEnabled(true);
    EnableExitButtons(this, QString());
    // Pairs with the setOverrideCursor above; the error branch restores it on its own path.
    QGuiApplication::restoreOverrideCursor();
    return true;
}

// Rows stay in the model while hidden; the next listing clears them.
void frmGridCNoti::clearList()
{
    cmdImprimir->setEnabled(false);
    grdconsulta->setEnabled(false);
    grdconsulta->hide();
    cmdConsultar->setFocus(Qt::OtherFocusReason);
}

bool frmGridCNoti::event(QEvent *event)
{
    // The base handler runs first and its result is returned unchanged; the frame change is only
    // added on top.
    const bool handled = Screen::event(event);
    // A fixed window with a title and a close button only: no window menu, no minimise or maximise.
    if (event->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setSystemMenu(nullptr);
        }
    return handled;
}

void frmGridCNoti::f2Pressed(QWidget *field)
{
    // F2 does nothing on any other control.
    if (field == grdconsulta)
        CopyGridToClipboard(grdconsulta);
}

bool frmGridCNoti::printNotifications()
{
    DisableExitButtons(this, QString());
    Notifications::ReportData data;
    const MenuEntry *entry = findMenuEntry(QStringLiteral("mnuGridCNoti"));
    // The caption stays empty when the menu table has no "mnuGridCNoti" entry.
    data.menuCaption = entry ? entry->caption : QString();
    data.empresaNome = m_session.context().empresaNome;
    data.matricula = m_session.context().matricula;
    // Uses the local clock, unlike the window title, which uses server time.
    data.printedAt = QDateTime::currentDateTime();
    // Takes the first column of each model row, in row order.
    for (const QStringList &row : ModelRowTexts(*m_model))
        data.lines << row.value(0);
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // The data is captured by value, so the job keeps its own copy while the report is laid out.
    job.heading = [data](ListReport &report) { return Notifications::reportHeading(report, data); };
    job.body = [data](ListReport &report) { Notifications::layoutReport(report, data); };
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    const bool printed = printListReport(m_session.prompter(), job);
    // Both buttons come back enabled whether or not the print went ahead.
    cmdConsultar->setEnabled(true);
    cmdImprimir->setEnabled(true);
    EnableExitButtons(this, QString());
    // Focus moves to "&Fim" only after a print that returned true.
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

} // namespace gtr
