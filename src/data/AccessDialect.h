#pragma once

#include "data/Dialect.h"

namespace gtr {

// ACCESS: known to the date literals only; no configuration names it as a server.
class AccessDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("ACCESS"); }
    bool namesServer() const override { return false; }
    QString sqlDate(const QDate &date) const override { return QLatin1Char('#') + slashedMdy(date) + QLatin1Char('#'); }
    QString concatOperator() const override { return QStringLiteral("&"); }
};

} // namespace gtr
