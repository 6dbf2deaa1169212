/*
 * Connects the consult screen's code look-ups to frmGridAll, passing on the caption and the
 * statement without any column headings.
 */
#include "lookups/LookupScreens.h"

#include "lookups/frmGridAll.h"
#include "shell/ui/FunctionsConsultScreen.h"

namespace gtr {

void registerLookupScreens()
{
    FunctionsConsultScreen::setLookupChooser([](Session &session, QWidget *parent, const QString &caption, const QString &sql) {
        return frmGridAll::choose(session, parent, LookupRequest{caption, sql, {}});
    });
}

} // namespace gtr
