/*
 * Declares the Transact-SQL dialect that SqlServerDialect extends: GETDATE() for the server clock,
 * + to concatenate, and savepoints that can be set and rolled back to.
 */
#pragma once

#include "data/Dialect.h"

namespace gtr {

// SYBASESRV: Sybase SQL Server, the Transact-SQL of the suite.
class SybaseSrvDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("SYBASESRV"); }
    QString serverNowExpression() const override { return QStringLiteral(" DISTINCT GETDATE() as Agora "); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override;
    QString sqlDate(const QDate &date) const override;
    QString sqlDateTime(const QDateTime &dateTime) const override;
    QString concatOperator() const override { return QStringLiteral("+"); }
    QString savepointSql(const QString &name) const override;
    QString rollbackToSavepointSql(const QString &name) const override;
    // Gives an empty statement, because Transact-SQL has no way to release a savepoint.
    QString releaseSavepointSql(const QString &) const override { return {}; }
};

} // namespace gtr
