/*
 * Keeps one default folder per company, user and option in the LocalAnexo column of PARAMIMPINT,
 * and derives folders from file paths. GetUserFolder reads the row of the session's company.
 * SaveUserFolder first selects that row to choose between the UPDATE and the INSERT that
 * saveUserFolderSql writes. FolderOfPath and IsFolderMissing look only at the text before the last
 * slash and at whether that folder exists.
 */
#include "services/UserFolders.h"

#include "common/Conversions.h"
#include "common/ProgramFolder.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

// The WHERE clause shared by the read, the update and the existence check, with each value passed
// through SqlQuoted.
QString conditions(const QString &codigoEmp, const QString &user, const QString &option)
{
    return QStringLiteral(" WHERE CodigoEmp       = '") + SqlQuoted(codigoEmp) + QStringLiteral("' ")
        + QStringLiteral("  AND  CodigoMatricula = '") + SqlQuoted(user) + QStringLiteral("' ")
        + QStringLiteral("  AND  OPCAO           = '") + SqlQuoted(option) + QStringLiteral("' ");
}

// The folder part of a path, empty when the path names none.
QString folderPart(const QString &path)
{
    const QString p = path.trimmed();
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // "/a/b.txt" gives "/a", "/b.txt" gives the root "/", and "b.txt" gives nothing.
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

} // namespace

QString getUserFolderSql(const QString &codigoEmp, const QString &user, const QString &option)
{
    return QStringLiteral("SELECT LocalAnexo FROM PARAMIMPINT ") + conditions(codigoEmp, user, option);
}

QString saveUserFolderSql(const Dialect &dialect, const QString &codigoEmp, const QString &user, const QString &option,
                          const QString &folder, bool rowExists)
{
    QString text = folder;
    // Backslashes are doubled only for dialects that treat them as escapes; GetUserFolder passes
    // what it reads through UndoubleBackslashes.
    if (dialect.escapesBackslashes())
        text = DoubleBackslashes(text);
    // A chosen path may hold apostrophes: quoted, so it is stored exactly and cannot end the literal.
    text = SqlQuoted(padCode(text, 150));
    if (rowExists)
        return QStringLiteral("UPDATE PARAMIMPINT SET LOCALANEXO = '") + text + QStringLiteral("' ") + conditions(codigoEmp, user, option);
    return QStringLiteral("INSERT INTO PARAMIMPINT ( ") + QStringLiteral(" CodigoEmp,") + QStringLiteral(" CodigoMatricula, ")
        + QStringLiteral(" OPCAO, ") + QStringLiteral(" LOCALANEXO") + QStringLiteral(" ) VALUES (") + QStringLiteral(" '")
        + SqlQuoted(codigoEmp) + QStringLiteral("', ") + QStringLiteral(" '") + SqlQuoted(user) + QStringLiteral("', ")
        + QStringLiteral(" '") + SqlQuoted(option) + QStringLiteral("', ") + QStringLiteral(" '") + text + QStringLiteral("') ");
}

QString GetUserFolder(Session &session, const QString &user, const QString &option)
{
    RecordSet rs = session.db().query(getUserFolderSql(session.context().codigoEmp, user, option));
    if (!rs.ok()) {
        // A "no current record" failure answers an empty folder silently; any other failure shows
        // the error box first and then answers empty.
        if (rs.error().number != ErrNoCurrentRecord)
            ShowErrorBox(session, rs.error(), QStringLiteral("Erro na obtenção do Diretório padrão do usuário"));
        return {};
    }
    if (rs.eof())
        return {};
    return UndoubleBackslashes(rs.text(QStringLiteral("LocalAnexo")));
}

bool SaveUserFolder(Session &session, const QString &user, const QString &option, const QString &folder)
{
    const QString company = session.context().codigoEmp;
    RecordSet rs = session.db().query(QStringLiteral("SELECT * FROM PARAMIMPINT ") + conditions(company, user, option));
    // A "no current record" failure counts as no row, so the save goes on as an INSERT.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(session, rs.error());
        return false;
    }
    const bool exists = rs.ok() && !rs.eof();
    // The selection is closed before the write is sent on the same connection.
    rs.close();
    const DbError e = session.db().execute(saveUserFolderSql(session.dialect(), company, user, option, folder, exists));
    if (!e.isError() || e.number == ErrNoCurrentRecord)
        return true;
    // A server failure, a refused delete or a locked record returns false without a box; any other
    // error is shown first.
    if (e.number != ErrServerFailed && e.number != ErrDeleteRefused && e.number != ErrRecordLocked)
        ShowErrorBox(session, e);
    return false;
}

// The adapters for the suite's callers.
QString GetUserFolder(const QString &user, const QString &option) { return GetUserFolder(Session::current(), user, option); }

bool SaveUserFolder(const QString &user, const QString &option, const QString &folder)
{
    return SaveUserFolder(Session::current(), user, option, folder);
}

QString FolderOfPath(const QString &path)
{
    // The program's folder is the answer when the path has no folder part or that folder does not
    // exist.
    const QString folder = folderPart(path);
    if (!folder.isEmpty() && FolderExists(folder))
        return folder;
    return programFolder();
}

bool IsFolderMissing(const QString &path)
{
    const QString folder = folderPart(path);
    return folder.isEmpty() || !FolderExists(folder);
}

} // namespace gtr
