/*
 * Registers two screen factories with MainWindow, each keyed by a menu name and building a compose
 * or consult mail screen for the given session and parent.
 */
#include "mail/ui/MailScreens.h"

#include "mail/ui/MailConsultScreen.h"
#include "mail/ui/MailComposeScreen.h"
#include "shell/ui/MainWindow.h"

namespace gtr {

void registerMailScreens()
{
    MainWindow::registerScreen(QStringLiteral("mnuMovEmlEn"),
                               [](Session &session, QWidget *parent) -> QWidget * { return new MailComposeScreen(session, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuConEMLGer"),
                               [](Session &session, QWidget *parent) -> QWidget * { return new MailConsultScreen(session, parent); });
}

} // namespace gtr
