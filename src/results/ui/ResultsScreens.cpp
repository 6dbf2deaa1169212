/*
 * Joins the menu entry name to a factory that builds the monthly results screen whenever the main
 * window asks for it.
 */
#include "results/ui/ResultsScreens.h"

#include "results/ui/MonthlyResultsScreen.h"
#include "shell/ui/MainWindow.h"

namespace gtr {

void registerResultsScreens()
{
    MainWindow::registerScreen(QStringLiteral("mnuConGtrAno"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new MonthlyResultsScreen(s, parent); });
}

} // namespace gtr
