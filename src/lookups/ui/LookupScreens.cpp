/*
 * Gives FunctionsConsultScreen a chooser that wraps its caption and statement in a LookupRequest
 * without headers and opens CodeLookup::choose().
 */
#include "lookups/ui/LookupScreens.h"

#include "lookups/ui/CodeLookup.h"
#include "shell/ui/FunctionsConsultScreen.h"

namespace gtr {

void registerLookupScreens()
{
    FunctionsConsultScreen::setLookupChooser([](Session &session, QWidget *parent, const QString &caption, const QString &sql) {
        return CodeLookup::choose(session, parent, LookupRequest{caption, sql, {}});
    });
}

} // namespace gtr
