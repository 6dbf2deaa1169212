#pragma once

#include <QString>
#include <QVariant>

namespace gtr {

// The folder of the configuration files and of HELP/: $GTR_HOME when set, else the
// executable's folder.
QString programFolder();
// Joins a name to the program folder with the platform's separator.
QString programFile(const QString &name);

// Site settings (cipher keys, scrambler tables, external commands) from the file
// "gtr-settings.conf" in the program folder; a missing key gives the default.
QVariant siteSetting(const QString &key, const QVariant &defaultValue);

} // namespace gtr
