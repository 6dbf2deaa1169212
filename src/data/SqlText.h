#pragma once

// The one way a value goes into an SQL text: every statement builder includes this header and
// splices values only through these helpers and the dialect's date literals.
#include "Conversions.h"     // SqlSafeText (typed text), NumericOrZero
#include "Dialect.h"         // SqlDate, SqlDateTime, SqlToday
#include "Money.h"
#include "SessionContext.h"  // padCode

#include <QString>

namespace gtr {

// A value read from the database, to sit inside a quoted literal: apostrophes doubled, so
// the stored text comes back exactly.
QString SqlQuoted(const QString &valueFromDatabase);

// An amount as a numeric literal with two decimals for the given dialect: "." on the SQLITE and
// POSTGRESQL dialects (whatever the configuration says), the configured separator on the suite's
// dialects; negative amounts give zero, as NumericOrZero does.
QString SqlNumber(const Money &value, const Dialect &dialect);
QString SqlNumber(const Money &value);

} // namespace gtr
