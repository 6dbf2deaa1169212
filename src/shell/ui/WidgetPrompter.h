#pragma once

#include "common/Prompter.h"

namespace gtr {

// The desktop's prompter: message boxes with the product's name as title, the file dialogs,
// and the print dialog (the system's printers or a PDF file) followed by a preview.
class WidgetPrompter : public Prompter {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title, Icon icon) override;
    FileChoice chooseOpenFile(const FileRequest &request) override;
    FileChoice chooseSaveFile(const FileRequest &request) override;
    QString chooseFolder(const QString &caption, const QString &startFolder) override;
    PrintChoice choosePrinter(const PrintRequest &request) override;
};

} // namespace gtr
