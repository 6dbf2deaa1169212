/*
 * Opens help pages through the desktop services and maps menu help context numbers to topic names.
 */
#include "shell/HelpService.h"

#include "common/DesktopServices.h"

namespace gtr {

void ShowHelp(const QString &topic)
{
    const QString trimmed = topic.trimmed();
    if (!trimmed.isEmpty())
        DesktopServices::current().showHelp(trimmed);
}

QString HelpTopicForContext(int helpContextId)
{
    const QString digits = QString::number(helpContextId);
    if (helpContextId < 0 || digits.size() < 3)
        return {};
    // Drops the first two digits, so 1031 gives "F31" and 100 gives "F0".
    return QLatin1Char('F') + digits.mid(2);
}

} // namespace gtr
