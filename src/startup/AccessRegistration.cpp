#include "AccessRegistration.h"

#include "Conversions.h"
#include "DbSession.h"
#include "SessionContext.h"

namespace gtr {

QString moduleVersionSelectSql(const QString &codigoEmp, const QString &code)
{
    return QStringLiteral("SELECT * FROM DocNumero ") + QStringLiteral(" WHERE CodigoEmp = '") + codigoEmp
        + QStringLiteral("' ") + QStringLiteral("  AND  Codigo    = '") + padCode(code, 10) + QStringLiteral("'");
}

QString moduleVersionUpdateSql(const QString &codigoEmp, const QString &code, const QString &version)
{
    return QStringLiteral("UPDATE DocNumero SET Numero = '") + padCode(version, 10) + QStringLiteral("' ")
        + QStringLiteral(" WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral("  AND  Codigo    = '") + padCode(code, 10) + QStringLiteral("'");
}

QString moduleVersionInsertSql(const QString &codigoEmp, const QString &code, const QString &version)
{
    return QStringLiteral("INSERT INTO DocNumero ") + QStringLiteral(" VALUES ( ") + QStringLiteral("'") + codigoEmp
        + QStringLiteral("', ") + QStringLiteral("'") + padCode(code, 10) + QStringLiteral("', ") + QStringLiteral("'")
        + padCode(version, 10) + QStringLiteral("') ");
}

DbError RegisterModuleVersion(const QString &code)
{
    const QString company = SqlSafeText(session().codigoEmp);
    const QString version = versionText();
    RecordSet rs = db().query(moduleVersionSelectSql(company, code));
    DbError error = rs.error();
    if (!error) {
        const bool exists = !rs.eof();
        rs.close();
        error = db().execute(exists ? moduleVersionUpdateSql(company, code, version)
                                    : moduleVersionInsertSql(company, code, version));
    }
    if (error)
        ShowErrorBox(error);
    return error;
}

} // namespace gtr
