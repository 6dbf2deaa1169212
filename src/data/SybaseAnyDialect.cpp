/*
 * Renders SQL Anywhere date literals through DATE and DATETIME over slashed year-month-day text,
 * and today as NOW(*), ignoring the workstation date.
 */
#include "data/SybaseAnyDialect.h"

namespace gtr {

QString SybaseAnyDialect::sqlToday(const QDate &) const { return QStringLiteral("NOW(*)"); }

QString SybaseAnyDialect::sqlDate(const QDate &date) const { return QStringLiteral("DATE ('") + slashedYmd(date) + QStringLiteral("')"); }

QString SybaseAnyDialect::sqlDateTime(const QDateTime &dateTime) const
{
    return QStringLiteral("DATETIME ('") + slashedYmd(dateTime.date()) + QLatin1Char(' ') + clockTime(dateTime.time())
        + QStringLiteral("')");
}

} // namespace gtr
