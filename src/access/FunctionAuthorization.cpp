#include "FunctionAuthorization.h"

#include "Conversions.h"
#include "DbSession.h"
#include "SessionContext.h"
#include "SqlText.h"

namespace gtr {

QString functionGrantSql(const QString &codigoEmp, const QString &matricula, const QString &code)
{
    return QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral(" AND Matricula = '") + padCode(matricula, 15) + QStringLiteral("'")
        + QStringLiteral(" AND Funcao = '") + padCode(code, 8) + QStringLiteral("'");
}

DbError FunctionAllowed(const QString &code, bool *allowed, const QString &extraText)
{
    *allowed = false;
    const SessionContext &s = session();
    if (!s.restrictedByFunction) {
        *allowed = true;
        return {};
    }
    // Company and user come from the command line or the user table.
    RecordSet rs = db().query(functionGrantSql(SqlSafeText(s.codigoEmp), SqlSafeText(s.matricula), code));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error(), extraText);
        return rs.error();
    }
    *allowed = rs.ok() && !rs.eof();
    return {};
}

} // namespace gtr
