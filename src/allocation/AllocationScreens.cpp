/*
 * Registers two menu entries with mdiMain, each building a frmMovGtrRat under the given parent:
 * "mnuMovGtrRatD" for the expense side and "mnuMovGtrRatR" for revenue.
 */
#include "AllocationScreens.h"

#include "frmMovGtrRat.h"
#include "mdiMain.h"

namespace gtr {

void registerAllocationScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuMovGtrRatD"),
                            [](QWidget *parent) -> QWidget * { return new frmMovGtrRat(AllocationSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuMovGtrRatR"),
                            [](QWidget *parent) -> QWidget * { return new frmMovGtrRat(AllocationSide::Revenue, parent); });
}

} // namespace gtr
