#pragma once

#include <QByteArray>
#include <QString>

namespace gtr {

// Windows-1252, the code page of the suite's text files. Characters it cannot hold are
// written as '?'.
QString fromCp1252(const QByteArray &bytes);
QByteArray toCp1252(const QString &text, bool *lossless = nullptr);

} // namespace gtr
