#include "SqlText.h"

namespace gtr {

QString SqlQuoted(const QString &valueFromDatabase)
{
    if (!valueFromDatabase.contains(QLatin1Char('\'')))
        return valueFromDatabase;
    QString out = valueFromDatabase;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString SqlNumber(const Money &value, const Dialect &dialect)
{
    const bool pointOnly = dialect.kind() == Dialect::Kind::Sqlite || dialect.kind() == Dialect::Kind::PostgreSql;
    return NumericOrZero(value, pointOnly ? QLatin1Char('.') : session().decimalChar());
}

QString SqlNumber(const Money &value) { return SqlNumber(value, currentDialect()); }

} // namespace gtr
