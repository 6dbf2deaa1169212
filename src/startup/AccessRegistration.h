#pragma once

#include "data/DbError.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>

namespace gtr {

class Session;

// Statements of the module version registration (one DocNumero row per company and code).
QString moduleVersionSelectSql(const QString &codigoEmp, const QString &code);
QString moduleVersionUpdateSql(const QString &codigoEmp, const QString &code, const QString &version);
QString moduleVersionInsertSql(const QString &codigoEmp, const QString &code, const QString &version);

// Records the running version for the session's company; a database error is shown and
// start-up goes on. Returns the error, if any.
DbError RegisterModuleVersion(Session &session, const QString &code);

// The workstation's address as registered in InfoConex: among the IPv4 addresses, in ascending
// order, the first that is not 127.0.0.1; empty when there is none.
QString ChooseWorkstationIp(const QList<QHostAddress> &addresses);
// The same over the addresses of the machine's interfaces.
QString GetWorkstationIp();

// Statements of the connection registration (one InfoConex row per user and module).
QString connectionSelectSql(const QString &matricula, const QString &code);
QString connectionUpdateSql(const QString &matricula, const QString &code, const QString &address, const QString &dateTimeLiteral);
QString connectionInsertSql(const QString &matricula, const QString &code, const QString &address, const QString &dateTimeLiteral);
QString connectionDeleteSql(const QString &matricula, const QString &code);

// Records from which address the session's user works with this module, stamped with the server
// time (or now) cut to the minute. A database error is shown; the caller then closes the main window.
DbError RegisterConnection(Session &session, const QString &address);
DbError RegisterConnection(Session &session, const QString &address, const QDateTime &now);
// Removes this module's row of the session's user; errors are shown as above.
DbError DeleteConnection(Session &session);


} // namespace gtr
