#include "MailScreens.h"

#include "frmConEMLGer.h"
#include "frmMovEMLEn.h"
#include "mdiMain.h"

namespace gtr {

void registerMailScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuMovEmlEn"), [](QWidget *parent) -> QWidget * { return new frmMovEMLEn(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuConEMLGer"), [](QWidget *parent) -> QWidget * { return new frmConEMLGer(parent); });
}

} // namespace gtr
