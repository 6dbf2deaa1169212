#include "mail/ui/MailScreens.h"

#include "mail/ui/MailConsultScreen.h"
#include "mail/ui/MailComposeScreen.h"
#include "shell/mdiMain.h"

namespace gtr {

void registerMailScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuMovEmlEn"),
                            [](Session &session, QWidget *parent) -> QWidget * { return new MailComposeScreen(session, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuConEMLGer"),
                            [](Session &session, QWidget *parent) -> QWidget * { return new MailConsultScreen(session, parent); });
}

} // namespace gtr
