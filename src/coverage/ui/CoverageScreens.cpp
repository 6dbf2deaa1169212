#include "coverage/ui/CoverageScreens.h"

#include "coverage/ui/RuleCoverageScreen.h"
#include "shell/mdiMain.h"

namespace gtr {

void registerCoverageScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuConGtrCob"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleCoverageScreen(s, parent); });
}

} // namespace gtr
