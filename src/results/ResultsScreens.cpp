/*
 * Registers the monthly results screen with the main window under the menu key "mnuConGtrAno",
 * with a factory that creates it under the given parent.
 */
#include "ResultsScreens.h"

#include "frmConGtrAno.h"
#include "mdiMain.h"

namespace gtr {

void registerResultsScreens()
{
    mdiMain::registerScreen(QStringLiteral("mnuConGtrAno"), [](QWidget *parent) -> QWidget * { return new frmConGtrAno(parent); });
}

} // namespace gtr
