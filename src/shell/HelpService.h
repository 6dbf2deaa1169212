#pragma once

#include <QString>

namespace gtr {

// Hands the trimmed topic to the desktop services, which show its help page; a blank topic
// opens nothing.
void ShowHelp(const QString &topic);

// The topic of a menu entry's help context number: "F" and the digits from the third on
// (1021 gives "F21"); empty for a number of fewer than three digits.
QString HelpTopicForContext(int helpContextId);

} // namespace gtr
