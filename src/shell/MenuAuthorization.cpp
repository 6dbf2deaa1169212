/*
 * Shows or hides menu actions according to the user's function grants. Every governed entry is
 * hidden first, then each is granted in menu order, and a sub-menu's children are checked only
 * when the sub-menu itself came out visible. The first database error stops the walk, and the
 * entries not yet reached stay hidden.
 */
#include "shell/MenuAuthorization.h"

#include "access/FunctionAuthorization.h"

#include <QAction>

namespace gtr {

namespace {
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

DbError applyInOrder(const QList<GovernedEntry> &entries, const QString &extraText)
{
    for (const GovernedEntry &e : entries) {
        if (DbError error = ApplyFunctionAuthorization(e.functionCode, e.entry, extraText))
            return error;
        // Children of a denied or missing entry stay hidden, and their grants are never queried.
        if (e.entry && e.entry->isVisible() && !e.children.isEmpty())
            if (DbError error = applyInOrder(e.children, extraText))
                return error;
    }
    return {};
}
} // namespace

DbError ApplyFunctionAuthorization(const QString &code, QAction *entry, const QString &extraText)
{
    bool allowed = false;
    const DbError error = FunctionAllowed(code, &allowed, extraText);
    setAllowed(entry, allowed);
    return error;
}

DbError ApplyMenuAuthorizations(const QList<GovernedEntry> &tree, const QString &extraText)
{
    hideAll(tree);
    return applyInOrder(tree, extraText);
}

} // namespace gtr
