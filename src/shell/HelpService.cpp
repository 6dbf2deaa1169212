#include "HelpService.h"

namespace gtr {

namespace {
HelpHandler &installedHandler()
{
    static HelpHandler handler;
    return handler;
}
} // namespace

void setHelpHandler(HelpHandler handler) { installedHandler() = std::move(handler); }

void ShowHelp(const QString &topic)
{
    const QString trimmed = topic.trimmed();
    if (trimmed.isEmpty() || !installedHandler())
        return;
    installedHandler()(trimmed);
}

QString HelpTopicForContext(int helpContextId)
{
    const QString digits = QString::number(helpContextId);
    if (helpContextId < 0 || digits.size() < 3)
        return {};
    return QLatin1Char('F') + digits.mid(2);
}

} // namespace gtr
