/*
 * Writes PostgreSQL's statement texts: ISO DATE and TIMESTAMP literals, a catalogue query for
 * views, a length-guarded code prefix, amounts with a dot, a scroll cursor that streams a source
 * in blocks, and transaction-scoped lock timeout and advisory lock statements.
 */
#include "data/PostgreSqlDialect.h"

#include "data/SqlText.h"

namespace gtr {

QString PostgreSqlDialect::sqlToday(const QDate &) const { return QStringLiteral("CURRENT_DATE"); }

// For 5 March 2024 this gives DATE '2024-03-05'.
QString PostgreSqlDialect::sqlDate(const QDate &date) const { return QStringLiteral("DATE '") + isoDate(date) + QLatin1Char('\''); }

QString PostgreSqlDialect::sqlDateTime(const QDateTime &dateTime) const
{
    return QStringLiteral("TIMESTAMP '") + isoDate(dateTime.date()) + QLatin1Char(' ') + clockTime(dateTime.time()) + QLatin1Char('\'');
}

// Both sides are upper-cased, so case is ignored; '%1%' becomes, for a prefix "tmp", 'TMP%', the
// trailing % being LIKE's wildcard.
QString PostgreSqlDialect::listViewsSql(const QString &prefix) const
{
    // The prefix is the program's own constant, never typed input.
    return QStringLiteral("SELECT viewname AS NAME FROM pg_views WHERE schemaname = current_schema() AND UPPER(viewname) LIKE '%1%'")
        .arg(prefix.toUpper());
}

// PostgreSQL refuses a negative length (a one-character code such as "0"), which would fail the
// whole statement; the others give an empty text for it.
QString PostgreSqlDialect::trimmedCodePrefix(const QString &column, int dropped) const
{
    // For the code "0" with dropped 2, 1 - 2 = -1 is raised to 0, so SUBSTR gives empty text.
    return QStringLiteral("SUBSTR(") + column + QStringLiteral(", 1, GREATEST(LENGTH(TRIM(") + column + QStringLiteral(")) - ")
        + QString::number(dropped) + QStringLiteral(", 0))");
}

// The configured separator is ignored and "." is always used.
QString PostgreSqlDialect::numericLiteral(const Money &value, QChar) const { return NumericOrZero(value, QLatin1Char('.')); }

QString PostgreSqlDialect::parkSourceSql(const QString &name, const QString &selectSql) const
{
    return QStringLiteral("DECLARE ") + name + QStringLiteral(" SCROLL CURSOR FOR ") + selectSql;
}

// from is ignored: FETCH FORWARD goes on from the cursor's position, so blocks must be asked for
// in order.
QString PostgreSqlDialect::sourceBlockSql(const QString &name, qint64, int rows) const
{
    return QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(name);
}

QString PostgreSqlDialect::releaseSourceSql(const QString &name) const { return QStringLiteral("CLOSE ") + name; }

// qMax keeps at least 1 ms, because a lock_timeout of 0 turns the timeout off; SET LOCAL lasts
// only until the transaction ends.
QString PostgreSqlDialect::lockWaitSql(int ms) const { return QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax(1, ms)); }

QString PostgreSqlDialect::tryTransactionLockSql(qint64 key) const
{
    // The server frees an advisory xact lock at commit or rollback; the CASE turns its boolean
    // into the 1 or 0 read from GOT.
    return QStringLiteral("SELECT CASE WHEN pg_try_advisory_xact_lock(%1) THEN 1 ELSE 0 END AS GOT").arg(key);
}

} // namespace gtr
