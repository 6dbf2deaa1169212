#include "frmGridCNoti.h"

#include "DesktopServices.h"
#include "GridHelpers.h"
#include "MenuTable.h"
#include "Notifications.h"
#include "SessionContext.h"
#include "DbSession.h"
#include "WidgetReportWriter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include "ScreenConventions.h"

#include <QPushButton>
#include <QTableWidget>

namespace gtr {

frmGridCNoti::frmGridCNoti(QWidget *parent) : Screen(QStringLiteral("frmGridCNoti"), parent)
{
    WaitCursor wait;
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpTopic(QStringLiteral("frmGridCNoti"));
    const SessionContext &s = session();
    setWindowTitle(QStringLiteral("Consulta Notificações - ") + s.matricula.trimmed() + QStringLiteral(" (")
                   + s.empresaNome.trimmed().left(15) + QStringLiteral(") - ")
                   + ServerNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    resize(640, 380);

    grdconsulta = NewConsultGrid(this);
    grdconsulta->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdconsulta->setGeometry(12, 12, 616, 280);
    grdconsulta->setEnabled(false);
    grdconsulta->hide();

    auto button = [this](const char *caption, const char *name, int x) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(x, 304, 96, 30);
        return b;
    };
    cmdImprimir = button("&Imprimir", "cmdImprimir", 226);
    cmdConsultar = button("&Consultar", "cmdConsultar", 326);
    cmdLimpar = button("&Limpar", "cmdLimpar", 426);
    cmdFim = button("&Fim", "cmdFim", 526);
    addControl(grdconsulta, QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção"));
    addControl(cmdImprimir, QString());
    addControl(cmdConsultar, QStringLiteral("Iniciar a consulta conforme os parâmetros informados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    connect(cmdImprimir, &QPushButton::clicked, this, &frmGridCNoti::imprimir);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmGridCNoti::consultar);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmGridCNoti::limpar);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);
    setTabOrder(cmdImprimir, cmdConsultar);
    setTabOrder(cmdConsultar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
    cmdImprimir->setEnabled(false);
}

void frmGridCNoti::widenForHeading(const QString &text)
{
    const int needed = grdconsulta->horizontalHeader()->fontMetrics().horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' '));
    if (needed > grdconsulta->columnWidth(0))
        grdconsulta->setColumnWidth(0, needed);
}

bool frmGridCNoti::consultar()
{
    DisableExitButtons(this, QString());
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    grdconsulta->setEnabled(false);
    grdconsulta->hide();

    grdconsulta->clear();
    grdconsulta->setRowCount(0);
    grdconsulta->setColumnCount(1);
    grdconsulta->setColumnWidth(0, 0);
    widenForHeading(QStringLiteral("Descricao"));
    grdconsulta->setHorizontalHeaderLabels({QStringLiteral("Descrição")});
    grdconsulta->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QStringList notifications;
    const DbError error = Notifications::list(&notifications);
    if (error) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(error);
        DesktopServices::current().endRunAfterError();
        return false;
    }
    const bool any = !notifications.isEmpty();
    if (!any)
        notifications << QStringLiteral("Sem Notificações");
    for (const QString &text : std::as_const(notifications)) {
        const int row = grdconsulta->rowCount();
        grdconsulta->insertRow(row);
        PutGridCell(grdconsulta, row, 0, Qt::AlignLeft, text);
        grdconsulta->item(row, 0)->setText(text);
    }
    cmdImprimir->setEnabled(any);
    grdconsulta->setCurrentCell(0, 0);
    grdconsulta->setEnabled(true);
    grdconsulta->show();
    grdconsulta->setFocus(Qt::OtherFocusReason);
    cmdConsultar->setEnabled(true);
    EnableExitButtons(this, QString());
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void frmGridCNoti::limpar()
{
    cmdImprimir->setEnabled(false);
    grdconsulta->setEnabled(false);
    grdconsulta->hide();
    cmdConsultar->setFocus(Qt::OtherFocusReason);
}

bool frmGridCNoti::event(QEvent *event)
{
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
    if (field == grdconsulta)
        CopyGridToClipboard(grdconsulta);
}

bool frmGridCNoti::imprimir()
{
    DisableExitButtons(this, QString());
    Notifications::ReportData data;
    const MenuEntry *entry = findMenuEntry(QStringLiteral("mnuGridCNoti"));
    data.menuCaption = entry ? entry->caption : QString();
    data.empresaNome = session().empresaNome;
    data.matricula = session().matricula;
    data.printedAt = QDateTime::currentDateTime();
    for (int r = 0; r < grdconsulta->rowCount(); ++r)
        data.lines << (grdconsulta->item(r, 0) ? grdconsulta->item(r, 0)->text() : QString());
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return Notifications::reportHeading(report, data); };
    job.body = [data](ListReport &report) { Notifications::layoutReport(report, data); };
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    const bool printed = printListReport(job);
    cmdConsultar->setEnabled(true);
    cmdImprimir->setEnabled(true);
    EnableExitButtons(this, QString());
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

} // namespace gtr
