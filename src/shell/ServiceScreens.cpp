#include "ServiceScreens.h"

#include "MDIMainLog.h"
#include "frmAltSen.h"
#include "frmConfiguracao.h"
#include "frmGridCNoti.h"
#include "frmGridConFun.h"
#include "frmSobre.h"
#include "frmTabAmb.h"
#include "mdiMain.h"
#include "Notifications.h"

namespace gtr {

void registerServiceScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuTabAmb"), [](QWidget *parent) -> QWidget * { return new frmTabAmb(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuGridCNoti"), [](QWidget *parent) -> QWidget * { return new frmGridCNoti(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuGridConFun"), [](QWidget *parent) -> QWidget * { return new frmGridConFun(parent); });
    mdiMain::registerAction(QStringLiteral("mnuAjudaSobre"), [](mdiMain *window) {
        auto *about = new frmSobre(window);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    });
}

void ServiceDesktopServices::editConfiguration(QWidget *parent)
{
    auto *editor = new frmConfiguracao(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    editor->activateWindow();
}

void ServiceDesktopServices::showNotifications() { ShowUserNotifications(); }

bool ServiceDesktopServices::changePassword(QWidget *login, const QString &currentPassword)
{
    auto *window = new frmAltSen(qobject_cast<MDIMainLog *>(login), currentPassword);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    return true;
}

} // namespace gtr
