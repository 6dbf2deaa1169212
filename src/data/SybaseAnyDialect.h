/*
 * Declares the SQL Anywhere dialect: its literal builders plus inline answers, namely NOW(*) for
 * the server clock, + to concatenate, UCASE to upper-case, and backslash escaping turned on.
 */
#pragma once

#include "data/Dialect.h"

namespace gtr {

// SYBASEANY: Sybase SQL Anywhere.
class SybaseAnyDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("SYBASEANY"); }
    QString serverNowExpression() const override { return QStringLiteral(" DISTINCT NOW(*) as Agora "); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override;
    QString sqlDate(const QDate &date) const override;
    QString sqlDateTime(const QDateTime &dateTime) const override;
    QString concatOperator() const override { return QStringLiteral("+"); }
    QString upperFunction() const override { return QStringLiteral("UCASE"); }
    bool escapesBackslashes() const override { return true; }
};

} // namespace gtr
