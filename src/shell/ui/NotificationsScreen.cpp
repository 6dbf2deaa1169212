/*
 * Shows the session user's notifications as rows of a one-column grid and prints the same rows as
 * a landscape list report. consult clears the model, reads the list, puts in one placeholder row
 * when it is empty and hands over to the base screen's show and end steps. print copies the
 * model's texts together with the company, the matricula and the print time into report data that
 * the job's callbacks capture.
 */
#include "shell/ui/NotificationsScreen.h"

#include "access/Notifications.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/MenuTable.h"
#include "shell/ui/ScreenConventions.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace gtr {

NotificationsScreen::NotificationsScreen(Session &session, QWidget *parent)
    : ConsultGridScreen(session, QStringLiteral("frmGridCNoti"), QStringLiteral("Consulta Notificações"), 15, parent)
{
    WaitCursor wait;
    FormBuilder form(this);
    addGrid(form, QSize(616, 280), QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção"));
    addButtons(form);
    setTabOrder(cmdImprimir, cmdConsultar);
    setTabOrder(cmdConsultar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
}

void NotificationsScreen::widenForHeading(const QString &text)
{
    // The heading's width in the header font with one space on each side; the column only ever
    // grows, e.g. a 50-pixel column and a 70-pixel need give 70.
    const int needed = m_grid->horizontalHeader()->fontMetrics().horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));
    if (needed > m_grid->columnWidth(0))
        m_grid->setColumnWidth(0, needed);
}

bool NotificationsScreen::consult()
{
    beginConsult();
    m_model->clear();
    m_model->setHeaders({QStringLiteral("Descrição")});
    // Reset to 0 first, so the column ends exactly as wide as the heading needs.
    m_grid->setColumnWidth(0, 0);
    widenForHeading(QStringLiteral("Descricao"));

    QStringList notifications;
    // A read error ends the consult through consultFailed, whose result is returned.
    if (const DbError error = Notifications::list(m_session, &notifications))
        return consultFailed(error);
    const bool any = !notifications.isEmpty();
    // The placeholder is shown as a row, but endConsult is told whether any real notification
    // came.
    if (!any)
        notifications << QStringLiteral("Sem Notificações");
    for (const QString &text : std::as_const(notifications)) {
        m_model->appendRow({GridCell()});
        PutGridCell(m_grid, m_model->rowCount() - 1, 0, Qt::AlignLeft, text);
    }
    showGrid();
    endConsult(any);
    return true;
}

bool NotificationsScreen::print()
{
    Notifications::ReportData data;
    const MenuEntry *entry = findMenuEntry(QStringLiteral("mnuGridCNoti"));
    data.menuCaption = entry ? entry->caption : QString();
    data.empresaNome = m_session.context().empresaNome;
    data.matricula = m_session.context().matricula;
    data.printedAt = QDateTime::currentDateTime();
    // Only the first column of each row is taken; when the consult found nothing the placeholder
    // row is printed too.
    for (const QStringList &row : ModelRowTexts(*m_model))
        data.lines << row.value(0);
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // The data is captured by value, so the callbacks hold their own copy for printJob.
    job.heading = [data](ListReport &report) { return Notifications::reportHeading(report, data); };
    job.body = [data](ListReport &report) { Notifications::layoutReport(report, data); };
    return printJob(job);
}

} // namespace gtr
