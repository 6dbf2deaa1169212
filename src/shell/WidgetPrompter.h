#pragma once

#include "Prompter.h"

namespace gtr {

// The desktop's prompter: message boxes with the application's title.
class WidgetPrompter : public Prompter {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title) override;
};

} // namespace gtr
