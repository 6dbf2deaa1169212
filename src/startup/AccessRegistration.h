#pragma once

#include "DbError.h"

#include <QString>

namespace gtr {

// Statements of the module version registration (one DocNumero row per company and code).
QString moduleVersionSelectSql(const QString &codigoEmp, const QString &code);
QString moduleVersionUpdateSql(const QString &codigoEmp, const QString &code, const QString &version);
QString moduleVersionInsertSql(const QString &codigoEmp, const QString &code, const QString &version);

// Records the running version for the session's company; a database error is shown and
// start-up goes on. Returns the error, if any.
DbError RegisterModuleVersion(const QString &code);

} // namespace gtr
