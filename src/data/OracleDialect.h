/*
 * Declares the Oracle dialect, which reads the server clock through SYSDATE and overrides the date
 * literals written in OracleDialect.cpp.
 */
#pragma once

#include "data/Dialect.h"

namespace gtr {

// ORACLE.
class OracleDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("ORACLE"); }
    QString serverNowExpression() const override { return QStringLiteral(" DISTINCT SYSDATE as Agora "); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override;
    QString sqlDate(const QDate &date) const override;
    QString sqlDateTime(const QDateTime &dateTime) const override;
    QString sqlDateFromDigits(const QString &ddmmyyyy) const override;
    // Oracle has no statement that releases a savepoint, so the text is empty.
    QString releaseSavepointSql(const QString &) const override { return {}; }
};

} // namespace gtr
