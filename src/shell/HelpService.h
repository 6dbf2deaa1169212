#pragma once

#include <QString>
#include <functional>

namespace gtr {

// Opens the help document of a topic. The main window installs the handler that finds the file
// in the HELP folder and starts its viewer; until then, and in tests, help does nothing.
using HelpHandler = std::function<void(const QString &topic)>;

// Replaces the process-wide handler; an empty function restores the one that does nothing.
void setHelpHandler(HelpHandler handler);

// Hands the trimmed topic to the handler; a blank topic opens nothing.
void ShowHelp(const QString &topic);

// The topic of a menu entry's help context number: "F" and the digits from the third on
// (1021 gives "F21"); empty for a number of fewer than three digits.
QString HelpTopicForContext(int helpContextId);

} // namespace gtr
