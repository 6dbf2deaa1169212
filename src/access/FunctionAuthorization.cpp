/*
 * Answers whether the session's user holds a grant for one function code. functionGrantSql builds
 * the lookup on AutorizaMatr, with the user and code passed through padCode at widths 15 and 8.
 * FunctionAllowed runs it only when the session context marks the user as restricted by function.
 */
#include "access/FunctionAuthorization.h"

#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

namespace gtr {

QString functionGrantSql(const QString &codigoEmp, const QString &matricula, const QString &code)
{
    return QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral(" AND Matricula = '") + padCode(matricula, 15) + QStringLiteral("'") + QStringLiteral(" AND Funcao = '")
        + padCode(code, 8) + QStringLiteral("'");
}

DbError FunctionAllowed(Session &session, const QString &code, bool *allowed, const QString &extraText)
{
    *allowed = false;
    const SessionContext &s = session.context();
    if (!s.restrictedByFunction) {
        *allowed = true;
        return {};
    }
    // Company and user come from the command line or the user table.
    RecordSet rs = session.db().query(functionGrantSql(SqlSafeText(s.codigoEmp), SqlSafeText(s.matricula), code));
    // "No current record" means an empty result rather than a failure, so it is not shown and ends
    // with allowed false.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(session, rs.error(), extraText);
        return rs.error();
    }
    *allowed = rs.ok() && !rs.eof();
    return {};
}

} // namespace gtr
