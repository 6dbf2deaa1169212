/*
 * Registers the two mail screens, sending and consult, with mdiMain under their menu names; each
 * factory builds its form with the session and parent.
 */
#include "MailScreens.h"

#include "frmConEMLGer.h"
#include "frmMovEMLEn.h"
#include "mdiMain.h"

namespace gtr {

void registerMailScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuMovEmlEn"), [](Session &session, QWidget *parent) -> QWidget * {
        return new frmMovEMLEn(session, parent);
    });
    mdiMain::registerScreen(QStringLiteral("mnuConEMLGer"), [](Session &session, QWidget *parent) -> QWidget * {
        return new frmConEMLGer(session, parent);
    });
}

} // namespace gtr
