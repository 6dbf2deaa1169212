#include "ServiceScreens.h"

#include "MDIMainLog.h"
#include "frmAltSen.h"
#include "frmConfiguracao.h"
#include "frmSobre.h"
#include "frmTabAmb.h"
#include "mdiMain.h"

namespace gtr {

void registerServiceScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuTabAmb"), [](QWidget *parent) -> QWidget * { return new frmTabAmb(parent); });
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

bool ServiceDesktopServices::changePassword(QWidget *login, const QString &currentPassword)
{
    auto *window = new frmAltSen(qobject_cast<MDIMainLog *>(login), currentPassword);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    return true;
}

} // namespace gtr
