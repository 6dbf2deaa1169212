#pragma once

#include "DesktopServices.h"

namespace gtr {

// The desktop's services: the main window, the program's help window and the desktop's viewer.
class WidgetDesktopServices : public DesktopServices {
public:
    void endRunAfterError() override;
    bool hasDocumentViewer() override;
    bool openDocument(const QUrl &document) override;
    void showHelp(const QString &topic) override;
    void openMainWindow() override;
};

// Readies the desktop program once its application object exists: names, the fixed regional
// formats, Qt's texts in Portuguese, the widget prompter and these services.
void setUpDesktopApplication();

} // namespace gtr
