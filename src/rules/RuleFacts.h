#pragma once

#include "rules/RuleInput.h"

namespace gtr {

class Session;

// What the rule checks ask of the suite's tables, read on the session: an application as a rule
// of side may use it in the session's company, and a category with its flags and disregard mark.
ApplicationFacts ruleApplicationFacts(Session &session, RuleSide side, const QString &code);
CategoryFacts categoryFacts(Session &session, const QString &code, bool withDisregard = true);

} // namespace gtr
