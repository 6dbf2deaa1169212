#pragma once

#include <QString>

namespace gtr {

class Dialect;
class Session;

// One default folder per company, user and option, kept in PARAMIMPINT.
QString getUserFolderSql(const QString &codigoEmp, const QString &user, const QString &option);
QString saveUserFolderSql(const Dialect &dialect, const QString &codigoEmp, const QString &user, const QString &option,
                          const QString &folder, bool rowExists);
// The stored folder of the session's company (trailing blanks kept), empty when there is none.
QString GetUserFolder(Session &session, const QString &user, const QString &option);
bool SaveUserFolder(Session &session, const QString &user, const QString &option, const QString &folder);
// The suite's helpers: adapters over the current session (Session::current()).
QString GetUserFolder(const QString &user, const QString &option);
bool SaveUserFolder(const QString &user, const QString &option, const QString &folder);
// Paths are POSIX here: the folder of a file path is the part before its last "/"; a path
// without "/" has no folder. FolderOfPath answers the program's folder when that folder is missing.
QString FolderOfPath(const QString &path);
bool IsFolderMissing(const QString &path);

inline QString exportFolderOption() { return QStringLiteral("EXPGRID   "); }

} // namespace gtr
