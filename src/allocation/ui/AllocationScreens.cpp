#include "allocation/ui/AllocationScreens.h"

#include "allocation/ui/CalculationScreen.h"
#include "shell/mdiMain.h"

namespace gtr {

void registerAllocationScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuMovGtrRatD"), [](Session &s, QWidget *parent) -> QWidget * {
        return new CalculationScreen(s, AllocationSide::Expense, parent);
    });
    mdiMain::registerScreen(QStringLiteral("mnuMovGtrRatR"), [](Session &s, QWidget *parent) -> QWidget * {
        return new CalculationScreen(s, AllocationSide::Revenue, parent);
    });
}

} // namespace gtr
