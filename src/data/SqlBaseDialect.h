#pragma once

#include "data/Dialect.h"

namespace gtr {

// SQLBASE: no server clock and no date-time literal; today is the workstation's date.
class SqlBaseDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("SQLBASE"); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override { return slashedMdy(workstationToday); }
    QString sqlDate(const QDate &date) const override { return slashedMdy(date); }
};

} // namespace gtr
