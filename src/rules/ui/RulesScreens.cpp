/*
 * Maps each menu entry name to a factory that builds its screen for the given session and parent
 * widget. Each expense and revenue pair shares one screen class, told apart only by the RuleSide
 * passed in. The load, deletion, consultation and disregarded-categories screens are built from
 * the session and parent alone.
 */
#include "rules/ui/RulesScreens.h"

#include "rules/ui/DisregardedCategoriesScreen.h"
#include "rules/ui/RuleConsultScreen.h"
#include "rules/ui/RuleCopyScreen.h"
#include "rules/ui/RuleDeletionScreen.h"
#include "rules/ui/RuleLoadScreen.h"
#include "rules/ui/RuleScreen.h"
#include "shell/ui/MainWindow.h"

namespace gtr {

void registerRulesScreens()
{
    // Each factory builds a new screen on every call and returns it as a plain QWidget pointer.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatD"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleScreen(s, RuleSide::Expense, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrRatR"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleScreen(s, RuleSide::Revenue, parent); });
    // The copy screens follow the same pattern as the rule screens above, with a pair of entries
    // per side.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopD"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleCopyScreen(s, RuleSide::Expense, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCopR"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleCopyScreen(s, RuleSide::Revenue, parent); });
    // These constructors take no RuleSide, so one menu entry each is enough.
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrCar"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleLoadScreen(s, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrExc"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleDeletionScreen(s, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuConGtrRat"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new RuleConsultScreen(s, parent); });
    MainWindow::registerScreen(QStringLiteral("mnuTabGtrPerCat"),
                               [](Session &s, QWidget *parent) -> QWidget * { return new DisregardedCategoriesScreen(s, parent); });
}

} // namespace gtr
