/*
 * Hides every governed menu entry, then shows each one whose function the user may use, walking
 * parents before their children and leaving the children of a hidden parent hidden. The first
 * database error stops the walk and is returned, so the entries not yet reached stay hidden.
 */
#include "shell/ui/MenuAuthorization.h"

#include "access/FunctionAuthorization.h"

#include <QAction>

namespace gtr {

namespace {
// A null entry is skipped, so a function code with no menu action is still checked but changes
// nothing.
void setAllowed(QAction *entry, bool allowed)
{
    if (!entry)
        return;
    entry->setVisible(allowed);
    entry->setEnabled(allowed);
}

void hideAll(const QList<GovernedEntry> &entries)
{
    for (const GovernedEntry &e : entries) {
        setAllowed(e.entry, false);
        hideAll(e.children);
    }
}

DbError applyInOrder(Session &session, const QList<GovernedEntry> &entries, const QString &extraText)
{
    for (const GovernedEntry &e : entries) {
        // ApplyFunctionAuthorization has already set the entry when it returns the error.
        if (DbError error = ApplyFunctionAuthorization(session, e.functionCode, e.entry, extraText))
            return error;
        if (e.entry && e.entry->isVisible() && !e.children.isEmpty())
            if (DbError error = applyInOrder(session, e.children, extraText))
                return error;
    }
    return {};
}
} // namespace

DbError ApplyFunctionAuthorization(Session &session, const QString &code, QAction *entry, const QString &extraText)
{
    bool allowed = false;
    const DbError error = FunctionAllowed(session, code, &allowed, extraText);
    setAllowed(entry, allowed);
    return error;
}

DbError ApplyMenuAuthorizations(Session &session, const QList<GovernedEntry> &tree, const QString &extraText)
{
    hideAll(tree);
    return applyInOrder(session, tree, extraText);
}

} // namespace gtr
