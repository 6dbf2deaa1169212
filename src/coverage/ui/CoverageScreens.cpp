/*
 * Ties the "mnuConGtrCob" menu entry to a factory that builds a RuleCoverageScreen for the given
 * session and parent widget.
 */
#include "coverage/ui/CoverageScreens.h"

#include "coverage/ui/RuleCoverageScreen.h"
#include "shell/ui/MainWindow.h"

namespace gtr {

void registerCoverageScreens()
{
    MainWindow::registerScreen(QStringLiteral("mnuConGtrCob"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleCoverageScreen(s, parent); });
}

} // namespace gtr
