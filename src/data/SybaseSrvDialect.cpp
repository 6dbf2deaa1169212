/*
 * Renders Transact-SQL date literals as quoted slashed year-month-day text, with today as
 * GETDATE() whatever the workstation date is, and savepoints through SAVE TRANSACTION.
 */
#include "data/SybaseSrvDialect.h"

namespace gtr {

QString SybaseSrvDialect::sqlToday(const QDate &) const { return QStringLiteral("GETDATE()"); }

QString SybaseSrvDialect::sqlDate(const QDate &date) const { return QLatin1Char('\'') + slashedYmd(date) + QLatin1Char('\''); }

QString SybaseSrvDialect::sqlDateTime(const QDateTime &dateTime) const
{
    return QLatin1Char('\'') + slashedYmd(dateTime.date()) + QLatin1Char(' ') + clockTime(dateTime.time()) + QLatin1Char('\'');
}

QString SybaseSrvDialect::savepointSql(const QString &name) const { return QStringLiteral("SAVE TRANSACTION ") + name; }

// A named ROLLBACK TRANSACTION returns to that savepoint and leaves the transaction open.
QString SybaseSrvDialect::rollbackToSavepointSql(const QString &name) const { return QStringLiteral("ROLLBACK TRANSACTION ") + name; }

} // namespace gtr
