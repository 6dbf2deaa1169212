#include "UserFolders.h"

#include "Conversions.h"
#include "DbSession.h"
#include "ProgramFolder.h"
#include "SessionContext.h"
#include "SqlText.h"

namespace gtr {

namespace {

QString conditions(const QString &user, const QString &option)
{
    return QStringLiteral(" WHERE CodigoEmp       = '") + SqlQuoted(session().codigoEmp) + QStringLiteral("' ")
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
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

} // namespace

QString getUserFolderSql(const QString &user, const QString &option)
{
    return QStringLiteral("SELECT LocalAnexo FROM PARAMIMPINT ") + conditions(user, option);
}

QString saveUserFolderSql(const QString &user, const QString &option, const QString &folder, bool rowExists)
{
    QString text = folder;
    if (currentDialect().escapesBackslashes())
        text = DoubleBackslashes(text);
    // A chosen path may hold apostrophes: quoted, so it is stored exactly and cannot end the literal.
    text = SqlQuoted(padCode(text, 150));
    if (rowExists)
        return QStringLiteral("UPDATE PARAMIMPINT SET LOCALANEXO = '") + text + QStringLiteral("' ") + conditions(user, option);
    return QStringLiteral("INSERT INTO PARAMIMPINT ( ") + QStringLiteral(" CodigoEmp,") + QStringLiteral(" CodigoMatricula, ")
        + QStringLiteral(" OPCAO, ") + QStringLiteral(" LOCALANEXO") + QStringLiteral(" ) VALUES (") + QStringLiteral(" '")
        + SqlQuoted(session().codigoEmp) + QStringLiteral("', ") + QStringLiteral(" '") + SqlQuoted(user) + QStringLiteral("', ")
        + QStringLiteral(" '") + SqlQuoted(option) + QStringLiteral("', ") + QStringLiteral(" '") + text + QStringLiteral("') ");
}

QString GetUserFolder(const QString &user, const QString &option)
{
    RecordSet rs = db().query(getUserFolderSql(user, option));
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            ShowErrorBox(rs.error(), QStringLiteral("Erro na obtenção do Diretório padrão do usuário"));
        return {};
    }
    if (rs.eof())
        return {};
    return UndoubleBackslashes(rs.text(QStringLiteral("LocalAnexo")));
}

bool SaveUserFolder(const QString &user, const QString &option, const QString &folder)
{
    RecordSet rs = db().query(QStringLiteral("SELECT * FROM PARAMIMPINT ") + conditions(user, option));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error());
        return false;
    }
    const bool exists = rs.ok() && !rs.eof();
    rs.close();
    const DbError e = db().execute(saveUserFolderSql(user, option, folder, exists));
    if (!e.isError() || e.number == ErrNoCurrentRecord)
        return true;
    if (e.number != ErrServerFailed && e.number != ErrDeleteRefused && e.number != ErrRecordLocked)
        ShowErrorBox(e);
    return false;
}

QString FolderOfPath(const QString &path)
{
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
