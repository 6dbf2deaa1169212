/*
 * Renders SQLite's date literals as quoted "YYYY-MM-DD HH:MM:SS" text and lists views from
 * sqlite_master. It streams a source query by parking it in a temporary table, reading it back in
 * ROWID blocks and then dropping it. Amounts always get a point as separator, whatever the
 * configuration says.
 */
#include "data/SqliteDialect.h"

#include "data/SqlText.h"

namespace gtr {

// The workstation date is ignored: SQLite's own local clock gives midnight of today.
QString SqliteDialect::sqlToday(const QDate &) const { return QStringLiteral("DATETIME('now','localtime','start of day')"); }

QString SqliteDialect::sqlDate(const QDate &date) const { return QLatin1Char('\'') + isoDate(date) + QStringLiteral(" 00:00:00'"); }

QString SqliteDialect::sqlDateTime(const QDateTime &dateTime) const
{
    return QLatin1Char('\'') + isoDate(dateTime.date()) + QLatin1Char(' ') + clockTime(dateTime.time()) + QLatin1Char('\'');
}

QString SqliteDialect::listViewsSql(const QString &prefix) const
{
    // The prefix is the program's own constant, never typed input.
    return QStringLiteral("SELECT name AS NAME FROM sqlite_master WHERE type = 'view' AND UPPER(name) LIKE '%1%'").arg(prefix.toUpper());
}

// The configured separator is ignored, because SQLite reads numeric literals only with a point.
QString SqliteDialect::numericLiteral(const Money &value, QChar) const { return NumericOrZero(value, QLatin1Char('.')); }

QString SqliteDialect::parkSourceSql(const QString &name, const QString &selectSql) const
{
    return QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" AS ") + selectSql;
}

QString SqliteDialect::sourceBlockSql(const QString &name, qint64 from, int rows) const
{
    // A block covers from exclusive to from + rows inclusive. For example, from 0 with rows 500
    // reads ROWIDs 1 to 500, and the next block passes from 500.
    return QStringLiteral("SELECT ROWID, * FROM %1 WHERE ROWID > %2 AND ROWID <= %3 ORDER BY ROWID")
        .arg(parkedTableName(name))
        .arg(from)
        .arg(from + rows);
}

QString SqliteDialect::releaseSourceSql(const QString &name) const
{
    return QStringLiteral("DROP TABLE IF EXISTS ") + parkedTableName(name);
}

// qMax keeps the wait at 1 ms or more, so a zero or negative value never sets busy_timeout to 0.
QString SqliteDialect::lockWaitSql(int ms) const { return QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(1, ms)); }

} // namespace gtr
