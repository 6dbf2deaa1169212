#pragma once

#include "common/DesktopServices.h"

namespace gtr {

class Session;

// The desktop's services: the main window, the program's help window and the desktop's viewer.
class WidgetDesktopServices : public DesktopServices {
public:
    // The session of the windows these services open (app/ hands it once the session exists);
    // without one they open no window.
    void setSession(Session &session) { m_session = &session; }

    void endRunAfterError() override;
    bool hasDocumentViewer() override;
    bool openDocument(const QUrl &document) override;
    void showHelp(const QString &topic) override;
    void openMainWindow() override;

protected:
    // The session handed in; nullptr until setSession.
    Session *workSession() const { return m_session; }

private:
    Session *m_session = nullptr;
};

// Readies the desktop program once its application object exists: names, the fixed regional
// formats, Qt's texts in Portuguese, the widget prompter and these services.
void setUpDesktopApplication();

} // namespace gtr
