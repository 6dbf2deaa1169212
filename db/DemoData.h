#pragma once

#include "DbSession.h"

#include <functional>

namespace gtr {

// Fills an empty schema with the deterministic demo data set; scale multiplies the volume
// of payables, receivables and bank movements.
DbError generateDemoData(DbSession &session, const Dialect &dialect, int scale = 1,
                         const std::function<void(const QString &)> &progress = {});

} // namespace gtr
