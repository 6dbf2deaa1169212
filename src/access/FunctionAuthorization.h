#pragma once

#include "data/DbError.h"

#include <QString>

namespace gtr {

class Session;

// The grant query for one function code of the session's user and company.
QString functionGrantSql(const QString &codigoEmp, const QString &matricula, const QString &code);

// Whether the session's user may use the function. Users without any grant (restrictedByFunction
// false) may use everything, and no query is sent for them. A database error is shown (with
// the caller's extra text) and returned, with allowed false.
DbError FunctionAllowed(Session &session, const QString &code, bool *allowed, const QString &extraText = QString());

} // namespace gtr
