/*
 * Registers, with mdiMain, one factory per menu entry that builds the matching rule screen under
 * the given parent. The rule and copy screens are registered twice, for the entries ending in D
 * with RuleSide::Expense and for those ending in R with RuleSide::Revenue. The remaining screens
 * take no side.
 */
#include "RulesScreens.h"

#include "frmConGtrRat.h"
#include "frmTabGtrCar.h"
#include "frmTabGtrCop.h"
#include "frmTabGtrExc.h"
#include "frmTabGtrPerCat.h"
#include "frmTabGtrRat.h"
#include "mdiMain.h"

namespace gtr {

void registerRulesScreens()
{
    // The same screen class serves both entries of a pair; only the RuleSide argument decides
    // which side the new screen works on.
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatD"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrRat(RuleSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatR"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrRat(RuleSide::Revenue, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopD"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrCop(RuleSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopR"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrCop(RuleSide::Revenue, parent); });
    // Screens without a side are built from their parent alone, one entry each.
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCar"), [](QWidget *parent) -> QWidget * { return new frmTabGtrCar(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrExc"), [](QWidget *parent) -> QWidget * { return new frmTabGtrExc(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuConGtrRat"), [](QWidget *parent) -> QWidget * { return new frmConGtrRat(parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrPerCat"),
                            [](QWidget *parent) -> QWidget * { return new frmTabGtrPerCat(parent); });
}

} // namespace gtr
