/*
 * Fills the session context once the matricula and company code are known. LoadSessionContext runs
 * the permission/company query first; with no row it tells the user and stops, and otherwise
 * TakeCompanyRow copies the company fields. LoadSessionParameters then reads the attachment
 * folder, the authorization flag and both screen flags in that order. Every query failure is shown
 * in an error box and ends the load.
 */
#include "access/SessionLoader.h"

#include "common/Conversions.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

#include <QCoreApplication>

namespace gtr {

namespace {
// Shows the record set's error itself, so callers only have to return.
bool failed(Session &session, const RecordSet &rs)
{
    if (rs.ok())
        return false;
    ShowErrorBox(session, rs.error());
    return true;
}
} // namespace

// Both codes are spliced in as given, so callers pass them through quoted. NIVEL is always the
// constant '0'.
QString companyPermissionSql(const QString &codigoEmp, const QString &matricula)
{
    return QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO, '0' AS NIVEL ,")
        + QStringLiteral(" Empresa.Nome AS NOME, Empresa.NomeAbrev AS NOMEABREV, Empresa.MOEDAPADRAO AS MOEDAPADRAO, ")
        + QStringLiteral(" Empresa.ENDCOBRANCA AS ENDCOBRANCA, Empresa.ENDPAGAMENTO AS ENDPAGAMENTO, ")
        + QStringLiteral(" Empresa.USAZAV AS USAZAV, Empresa.TipoEmpresa AS TipoEmpresa, Empresa.CodigoEmpresa AS CodigoEmpresa ")
        + QStringLiteral(" FROM Permissao, Empresa ") + QStringLiteral(" WHERE Permissao.CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral(" AND  Permissao.Matricula = '") + matricula + QStringLiteral("' ")
        + QStringLiteral(" AND  Permissao.CodigoEmp = Empresa.Codigo ");
}

QString attachmentFolderSql() { return QStringLiteral("SELECT LOCALANEXO FROM PARAMIMP "); }

QString functionAuthorizationSql(const QString &codigoEmp, const QString &matricula)
{
    return QStringLiteral("SELECT Matricula FROM AutorizaMatr WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' AND Matricula = '")
        + matricula + QStringLiteral("' ");
}

QString windowArrangementSql(const QString &matricula)
{
    return QStringLiteral("SELECT AMBTELAS FROM PARAMAMB WHERE USUARIO = '") + matricula + QStringLiteral("' ");
}

QString screenAdjustmentSql(const QString &matricula)
{
    // Uses the same 15-wide padded product key as ScreenParameters::productKey.
    return QStringLiteral("SELECT RESAJUSTADA FROM PARAMAMBMR WHERE USUARIO = '") + matricula + QStringLiteral("' AND MODULO = '")
        + padCode(productCode(), 15) + QStringLiteral("' ");
}

// Codes come from the command line or from the user table; an apostrophe in them must not
// end the literal early.
static QString quoted(const QString &value) { return SqlSafeText(value); }

// Only the short name is trimmed; the other fields are kept exactly as read.
void TakeCompanyRow(SessionContext &s, const RecordSet &row)
{
    s.empresaNome = row.text(QStringLiteral("NOME"));
    s.empresaNomeAbrev = row.text(QStringLiteral("NOMEABREV")).trimmed();
    s.moedaPadrao = row.text(QStringLiteral("MOEDAPADRAO"));
    s.endCobranca = row.text(QStringLiteral("ENDCOBRANCA"));
    s.endPagamento = row.text(QStringLiteral("ENDPAGAMENTO"));
    s.tipoEmpresa = row.text(QStringLiteral("TipoEmpresa"));
    s.codigoEmpresa = row.text(QStringLiteral("CodigoEmpresa"));
    s.usaZav = row.text(QStringLiteral("USAZAV"));
    s.nivel = row.text(QStringLiteral("NIVEL"));
}

// Each step writes into the context before the next query runs, so a failure leaves the earlier
// fields already filled.
bool LoadSessionParameters(Session &session)
{
    SessionContext &s = session.context();
    DbSession &database = session.db();
    const QString matricula = quoted(s.matricula);

    RecordSet rs = database.query(attachmentFolderSql());
    if (failed(session, rs))
        return false;
    // With no PARAMIMP row the folder stays empty.
    s.attachmentFolder = rs.eof() ? QString() : UndoubleBackslashes(rs.text(QStringLiteral("LocalAnexo"))).trimmed();

    rs = database.query(functionAuthorizationSql(quoted(s.codigoEmp), matricula));
    if (failed(session, rs))
        return false;
    // Any AutorizaMatr row for this company and matricula marks the user as restricted.
    s.restrictedByFunction = !rs.eof();

    rs = database.query(windowArrangementSql(matricula));
    if (failed(session, rs))
        return false;
    // A missing row counts as "S" but is not inserted here, unlike ScreenParameters::load.
    s.ambTelas = rs.eof() ? QStringLiteral("S") : rs.text(QStringLiteral("AmbTelas"));

    rs = database.query(screenAdjustmentSql(matricula));
    if (failed(session, rs))
        return false;
    s.resAjustada = rs.eof() ? QStringLiteral("S") : rs.text(QStringLiteral("ResAjustada"));

    QCoreApplication::processEvents();
    return true;
}

SessionLoadResult LoadSessionContext(Session &session)
{
    SessionContext &s = session.context();
    RecordSet rs = session.db().query(companyPermissionSql(quoted(s.codigoEmp), quoted(s.matricula)));
    if (failed(session, rs))
        return SessionLoadResult::DatabaseError;
    // An empty result means this matricula has no Permissao row for the company.
    if (rs.eof()) {
        session.prompter().message(QStringLiteral("Verifique parâmetros de conexão e permissão de acesso."));
        return SessionLoadResult::NoPermission;
    }
    TakeCompanyRow(s, rs);
    return LoadSessionParameters(session) ? SessionLoadResult::Loaded : SessionLoadResult::DatabaseError;
}


} // namespace gtr
