#pragma once

// The one way a value goes into an SQL text: every statement builder includes this header and
// splices values only through these helpers and the dialect's date literals.
#include "Dialect.h"   // SqlDate, SqlDateTime, SqlToday
#include "Money.h"
#include "SessionContext.h"

#include <QChar>
#include <QString>

namespace gtr {

// Typed text: every apostrophe becomes one blank, so it can sit inside a quoted SQL literal.
QString SqlSafeText(const QString &text);
// As above, and the caller's variable is changed too.
QString SqlSafeText(QString &text);

// A value read from the database, to sit inside a quoted literal: apostrophes doubled, so
// the stored text comes back exactly.
QString SqlQuoted(const QString &valueFromDatabase);

// A code blank-padded (or cut) to its column's width.
QString padCode(const QString &value, int width);

// The amount with two decimals and the configured separator; negative, empty or unreadable
// amounts give zero ("0.00" / "0,00"). Statements splice amounts through SqlNumber, which
// picks the separator the dialect reads.
QString NumericOrZero(const QString &text, QChar decimalSeparator);
QString NumericOrZero(const QString &text);
QString NumericOrZero(const Money &value, QChar decimalSeparator);
QString NumericOrZero(const Money &value);

// An amount as a numeric literal with two decimals for the given dialect (see
// Dialect::numericLiteral); the one-argument forms read the session's dialect and separator.
QString SqlNumber(const Money &value, const Dialect &dialect, QChar configuredSeparator);
QString SqlNumber(const Money &value, const Dialect &dialect);
QString SqlNumber(const Money &value);

} // namespace gtr
