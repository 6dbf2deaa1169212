/*
 * Registers the service screens with the main window under their menu entry names, and implements
 * the service methods that open the configuration editor, the notifications and the password
 * change. Each window opened here deletes itself on close, so no caller keeps or frees it. While
 * there is no work session, each service method does nothing or returns false.
 */
#include "shell/ServiceScreens.h"

#include "shell/MDIMainLog.h"
#include "shell/frmAltSen.h"
#include "shell/frmConfiguracao.h"
#include "shell/frmGridCNoti.h"
#include "shell/frmGridConFun.h"
#include "shell/frmSobre.h"
#include "shell/frmTabAmb.h"
#include "shell/mdiMain.h"
#include "access/Notifications.h"

namespace gtr {

void registerServiceScreens()
{
    // Each factory runs only when it is called and builds a fresh screen for the session and
    // parent it is given.
    mdiMain::registerScreen(QStringLiteral("mnuTabAmb"),
                            [](Session &session, QWidget *parent) -> QWidget * { return new frmTabAmb(session, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuGridCNoti"),
                            [](Session &session, QWidget *parent) -> QWidget * { return new frmGridCNoti(session, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuGridConFun"),
                            [](Session &session, QWidget *parent) -> QWidget * { return new frmGridConFun(session, parent); });
    // The about window is registered as an action instead of a screen; it is built on the main
    // window's session and parented to that window.
    mdiMain::registerAction(QStringLiteral("mnuAjudaSobre"), [](mdiMain *window) {
        auto *about = new frmSobre(window->workSession(), window);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    });
}

void ServiceDesktopServices::editConfiguration(QWidget *parent)
{
    if (!workSession())
        return;
    auto *editor = new frmConfiguracao(*workSession(), parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    editor->activateWindow();
}

void ServiceDesktopServices::showNotifications()
{
    if (workSession())
        ShowUserNotifications(*workSession());
}

bool ServiceDesktopServices::changePassword(QWidget *login, const QString &currentPassword)
{
    if (!workSession())
        return false;
    // qobject_cast yields nullptr when login is not an MDIMainLog, and the password window then
    // reports back to no login window when it closes.
    auto *window = new frmAltSen(*workSession(), qobject_cast<MDIMainLog *>(login), currentPassword);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    return true;
}

} // namespace gtr
