/*
 * Registers two menu entries with the main window, each creating a CalculationScreen for the given
 * session: "mnuMovGtrRatD" for the expense side and "mnuMovGtrRatR" for the revenue side.
 */
#include "allocation/ui/AllocationScreens.h"

#include "allocation/ui/CalculationScreen.h"
#include "shell/ui/MainWindow.h"

namespace gtr {

void registerAllocationScreens()
{
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), [](Session &s, QWidget *parent) -> QWidget * {
        return new CalculationScreen(s, AllocationSide::Expense, parent);
    });
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatR"), [](Session &s, QWidget *parent) -> QWidget * {
        return new CalculationScreen(s, AllocationSide::Revenue, parent);
    });
}

} // namespace gtr
