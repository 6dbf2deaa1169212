#pragma once

#include <QString>
#include <QStringList>

namespace gtr {

// The statements that fill the session's company part and screen parameters, in the order
// they are sent.
QString companyPermissionSql(const QString &codigoEmp, const QString &matricula);
QString attachmentFolderSql();
QString functionAuthorizationSql(const QString &codigoEmp, const QString &matricula);
QString windowArrangementSql(const QString &matricula);
QString screenAdjustmentSql(const QString &matricula);

enum class SessionLoadResult { Loaded, NoPermission, DatabaseError };

class RecordSet;
class Session;
struct SessionContext;

// Loads company attributes, attachment folder, authorization flag and screen parameters for
// the matricula and codigoEmp already in the session's context. Tells the user when there is
// no permission or a database error; the caller ends the run in both cases.
SessionLoadResult LoadSessionContext(Session &session);

// Takes the company attributes and the permission level of the company statement's row.
void TakeCompanyRow(SessionContext &context, const RecordSet &row);

// Steps shared with the login validation: attachment folder, authorization flag, screen
// parameters. False after a database error (already shown).
bool LoadSessionParameters(Session &session);


} // namespace gtr
