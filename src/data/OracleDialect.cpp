/*
 * Writes Oracle's date literals as TO_DATE calls over zero-padded day, month and year digits, with
 * SYSDATE as today.
 */
#include "data/OracleDialect.h"

namespace gtr {

// The workstation date is ignored because SYSDATE is the server's own date.
QString OracleDialect::sqlToday(const QDate &) const { return QStringLiteral("SYSDATE"); }

QString OracleDialect::sqlDate(const QDate &date) const
{
    return QStringLiteral("TO_DATE('") + twoDigits(date.day()) + twoDigits(date.month()) + fourDigits(date.year())
        + QStringLiteral("','DDMMYYYY')");
}

QString OracleDialect::sqlDateTime(const QDateTime &dateTime) const
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    // For 5 March 2024 at 09:07:03 this gives TO_DATE('05032024 090703','DDMMYYYY HH24MISS').
    return QStringLiteral("TO_DATE('") + twoDigits(d.day()) + twoDigits(d.month()) + fourDigits(d.year()) + QLatin1Char(' ')
        + twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second()) + QStringLiteral("','DDMMYYYY HH24MISS')");
}

// The suite hands the digits to TO_DATE as they are: the server judges the date.
QString OracleDialect::sqlDateFromDigits(const QString &ddmmyyyy) const
{
    return QStringLiteral("TO_DATE('") + ddmmyyyy + QStringLiteral("','DDMMYYYY')");
}

} // namespace gtr
