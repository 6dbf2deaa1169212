#include "DemoData.h"

namespace gtr {

DbError generateDemoData(DbSession &, const Dialect &, int, const std::function<void(const QString &)> &)
{
    return {};
}

} // namespace gtr
