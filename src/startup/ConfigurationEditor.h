#pragma once

#include "startup/ConnectionConfig.h"

#include <QString>
#include <QStringList>

namespace gtr {

// What the configuration editor checks and writes, apart from its window.
namespace ConfigurationEditor {

// The configuration files of a folder: names ending ".ini" in any case, sorted without regard
// to case. Sets *readable to false when the folder cannot be listed.
QStringList configFiles(const QString &folder, bool *readable = nullptr);

// The sub-folders of a folder, sorted, with ".." first unless it is a root.
QStringList subFolders(const QString &folder, bool *readable = nullptr);

// The index (0 server, 1 connect string, 2 decimal separator) of the first required value
// that is blank, -1 when all are filled; and the message shown for it.
int firstBlankRequired(const ConnectionConfig &config);
QString blankMessage(int index);

// Reads the four values of a file (unscrambled), as the login reads it: Empty for a file that
// holds nothing, Unreadable when it cannot be opened.
ConfigReadStatus load(const QString &path, ConnectionConfig *config);

// The index of the first value refused (a blank required one, or a server type outside
// Dialect::knownServerTypes() at 0), -1 when all are acceptable; *message says why.
int firstRefused(const ConnectionConfig &config, QString *message);

// Validates and writes; returns the refused field's index (as above) with *error set to its
// message, or -1 with *error set to what went wrong while writing (empty on success).
int save(const QString &path, const ConnectionConfig &config, QString *error);

} // namespace ConfigurationEditor

} // namespace gtr
