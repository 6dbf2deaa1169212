#pragma once

#include <QString>
#include <QStringList>

namespace gtr {

// What a look-up or viewer window lists: its caption, the statement (a code look-up reads the
// columns Codigo and Nome, or the first two, in the order to show) and, when given, the
// headings of its columns.
struct LookupRequest {
    QString caption;
    QString sql;
    QStringList headers;
};

} // namespace gtr
