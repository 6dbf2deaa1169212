#include "RulesScreens.h"

#include "frmTabGtrRat.h"
#include "mdiMain.h"

namespace gtr {

void registerRulesScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatD"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrRat(RuleSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatR"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrRat(RuleSide::Revenue, parent); });
}

} // namespace gtr
