#include "rules/ui/RulesScreens.h"

#include "rules/ui/DisregardedCategoriesScreen.h"
#include "rules/ui/RuleConsultScreen.h"
#include "rules/ui/RuleCopyScreen.h"
#include "rules/ui/RuleDeletionScreen.h"
#include "rules/ui/RuleLoadScreen.h"
#include "rules/ui/RuleScreen.h"
#include "shell/mdiMain.h"

namespace gtr {

void registerRulesScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatD"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleScreen(s, RuleSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatR"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleScreen(s, RuleSide::Revenue, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopD"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleCopyScreen(s, RuleSide::Expense, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopR"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleCopyScreen(s, RuleSide::Revenue, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCar"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleLoadScreen(s, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrExc"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleDeletionScreen(s, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuConGtrRat"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new RuleConsultScreen(s, parent); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrPerCat"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new DisregardedCategoriesScreen(s, parent); });
}

} // namespace gtr
