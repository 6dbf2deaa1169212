/*
 * Answers the rule checks' questions against the session's company: whether an application is
 * permitted for a side, with its description and whether it is closed, and a category's flags,
 * description and disregard mark. Each function stops at the first missing fact and leaves the
 * remaining fields at their defaults.
 */
#include "rules/RuleFacts.h"

#include "data/Session.h"
#include "services/ReferenceLookups.h"

namespace gtr {

ApplicationFacts ruleApplicationFacts(Session &session, RuleSide side, const QString &code)
{
    ApplicationFacts facts;
    facts.permitted = AplicacaoExists(session, code, QString(), session.context().codigoEmp, ruleSideInfo(side).permission);
    if (!facts.permitted)
        return facts;
    facts.description = GetAplicacaoDesc(session, code, QStringLiteral("N"));
    facts.closed = applicationClosingDate(session, code).has_value();
    return facts;
}

CategoryFacts categoryFacts(Session &session, const QString &code, bool withDisregard)
{
    CategoryFacts facts;
    // Empty flags mean the category does not exist, so its description and disregard mark stay
    // empty and false.
    facts.flags = categoryFlags(session, code);
    if (!facts.flags)
        return facts;
    facts.description = GetCategoriaDesc(session, code);
    if (withDisregard)
        facts.disregarded = IsCategoriaDesconsiderada(session, session.context().codigoEmp, QString(), code);
    return facts;
}

} // namespace gtr
