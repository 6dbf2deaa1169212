#pragma once

#include "data/SybaseSrvDialect.h"

namespace gtr {

// SQLSERVER: Microsoft SQL Server, which shares Sybase's Transact-SQL literals and savepoints.
class SqlServerDialect : public SybaseSrvDialect {
public:
    QString name() const override { return QStringLiteral("SQLSERVER"); }
    QString viewQualifier(const QString &) const override { return {}; }
    bool multiRowInsert() const override { return true; }
    QString trimmedCodePrefix(const QString &column, int dropped) const override;
    bool blankAfterWhere() const override { return true; }
};

} // namespace gtr
