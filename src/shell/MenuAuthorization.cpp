#include "MenuAuthorization.h"

#include "FunctionAuthorization.h"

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

DbError applyInOrder(const QList<GovernedEntry> &entries)
{
    for (const GovernedEntry &e : entries) {
        if (DbError error = ApplyFunctionAuthorization(e.functionCode, e.entry))
            return error;
        if (e.entry && e.entry->isVisible() && !e.children.isEmpty())
            if (DbError error = applyInOrder(e.children))
                return error;
    }
    return {};
}
} // namespace

DbError ApplyFunctionAuthorization(const QString &code, QAction *entry)
{
    bool allowed = false;
    const DbError error = FunctionAllowed(code, &allowed);
    setAllowed(entry, allowed);
    return error;
}

DbError ApplyMenuAuthorizations(const QList<GovernedEntry> &tree)
{
    hideAll(tree);
    return applyInOrder(tree);
}

} // namespace gtr
