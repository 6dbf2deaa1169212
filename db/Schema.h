#pragma once

#include "data/DbSession.h"

#include <QStringList>

namespace gtr {

// The statements that create the suite's tables this module uses and the module's own
// tables, for the given dialect (SQLITE or POSTGRESQL); empty for other dialects.
QStringList schemaStatements(const Dialect &dialect);

// Creates every table on an empty database, all in one transaction.
DbError createSchema(DbSession &session, const Dialect &dialect);

} // namespace gtr
