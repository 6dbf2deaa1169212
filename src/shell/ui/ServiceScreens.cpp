/*
 * Binds menu entry names to factories that build the service screens for MainWindow. Also supplies
 * the desktop services that open the configuration editor, the password change window and the
 * notifications. Each service opens its window without waiting for it, and needs the session
 * handed in through setSession.
 */
#include "shell/ui/ServiceScreens.h"

#include "shell/ui/LoginWindow.h"
#include "shell/ui/PasswordChangeWindow.h"
#include "shell/ui/ConfigurationWindow.h"
#include "shell/ui/NotificationsScreen.h"
#include "shell/ui/FunctionsConsultScreen.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/ScreenParametersScreen.h"
#include "shell/ui/MainWindow.h"
#include "access/Notifications.h"

namespace gtr {

void registerServiceScreens()
{
    // Each factory builds a fresh screen on the given session and parent every time its entry is
    // chosen. The About entry is an action instead, showing a window that is deleted on close.
    MainWindow::registerScreen(QStringLiteral("mnuTabAmb"),
                               [](Session &session, QWidget *parent) -> QWidget * { return new ScreenParametersScreen(session, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuGridCNoti"),
                               [](Session &session, QWidget *parent) -> QWidget * { return new NotificationsScreen(session, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuGridConFun"),
                               [](Session &session, QWidget *parent) -> QWidget * { return new FunctionsConsultScreen(session, parent); });
    MainWindow::registerAction(QStringLiteral("mnuAjudaSobre"), [](MainWindow *window) {
        auto *about = new AboutWindow(window->workSession(), window);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    });
}

void ServiceDesktopServices::editConfiguration(QWidget *parent)
{
    // Without a session these services open nothing; changePassword reports that case by returning
    // false.
    if (!workSession())
        return;
    auto *editor = new ConfigurationWindow(*workSession(), parent);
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
    // qobject_cast yields nullptr when login is not a LoginWindow. The window is shown rather than
    // run modally, so true only means it opened, not that the password changed.
    auto *window = new PasswordChangeWindow(*workSession(), qobject_cast<LoginWindow *>(login), currentPassword);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    return true;
}

} // namespace gtr
