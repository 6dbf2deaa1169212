#pragma once

// The one way a value goes into an SQL text: every statement builder includes this header and
// splices values only through these helpers and the dialect's date literals.
#include "data/Dialect.h" // SqlDate, SqlDateTime, SqlToday
#include "common/Money.h"
#include "common/SessionContext.h"

#include <QChar>
#include <QString>

namespace gtr {

class Session;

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
QString NumericOrZero(const Money &value, QChar decimalSeparator);
// With the separator of the session's configuration.
QString NumericOrZero(const Session &session, const QString &text);
QString NumericOrZero(const Session &session, const Money &value);
// The suite's helper: adapters over the current session (Session::current()).
QString NumericOrZero(const QString &text);
QString NumericOrZero(const Money &value);

// An amount as a numeric literal with two decimals for the given dialect (see
// Dialect::numericLiteral); the session form reads the session's dialect and separator.
QString SqlNumber(const Money &value, const Dialect &dialect, QChar configuredSeparator);
QString SqlNumber(const Session &session, const Money &value);
// Adapters over the current session (Session::current()), for callers that hold none yet.
QString SqlNumber(const Money &value, const Dialect &dialect);
QString SqlNumber(const Money &value);

// The suite's date literals (SqlDate, SqlDateTime, SqlToday in Dialect.h) in the session's dialect.
QString SqlDate(const Session &session, const QString &ddmmyyyy);
QString SqlDateTime(const Session &session, const QString &ddmmyyyyhhmmss);
QString SqlToday(const Session &session);

} // namespace gtr
