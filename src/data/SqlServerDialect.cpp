/*
 * Builds SQL Server's prefix expression: the column's text before its trailing blanks, less
 * dropped characters.
 */
#include "data/SqlServerDialect.h"

namespace gtr {

QString SqlServerDialect::trimmedCodePrefix(const QString &column, int dropped) const
{
    return QStringLiteral("SUBSTRING(") + column + QStringLiteral(", 1, LEN(RTRIM(") + column + QStringLiteral(")) - ")
        + QString::number(dropped) + QLatin1Char(')');
}

} // namespace gtr
