#include "results/ui/ResultsScreens.h"

#include "results/ui/MonthlyResultsScreen.h"
#include "shell/mdiMain.h"

namespace gtr {

void registerResultsScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuConGtrAno"),
                            [](Session &s, QWidget *parent) -> QWidget * { return new MonthlyResultsScreen(s, parent); });
}

} // namespace gtr
