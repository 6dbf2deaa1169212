#include "shell/ui/WidgetDesktopServices.h"

#include "shell/ui/HelpWindow.h"
#include "common/QtTranslations.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "shell/ui/WidgetPrompter.h"
#include "shell/ui/MainWindow.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>

namespace gtr {

void WidgetDesktopServices::endRunAfterError()
{
    if (MainWindow *window = MainWindow::current())
        window->endAfterError();
    else
        endProgram(1);
}

bool WidgetDesktopServices::hasDocumentViewer()
{
    // What the desktop opens documents with on this platform.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

bool WidgetDesktopServices::openDocument(const QUrl &document) { return QDesktopServices::openUrl(document); }

void WidgetDesktopServices::showHelp(const QString &topic) { HelpWindow::showTopic(*this, topic); }

void WidgetDesktopServices::openMainWindow()
{
    // The main window is loaded once per run; a new login through "&Voltar" shows it again.
    MainWindow *window = MainWindow::current();
    if (!window) {
        if (!m_session)
            return;
        window = new MainWindow(*m_session);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Without a window manager "maximised" means nothing: take the screen explicitly.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
    }
    window->showMaximized();
    window->raise();
    window->activateWindow();
}

void setUpDesktopApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral(GTR_PRODUCT_CODE));
    QCoreApplication::setApplicationVersion(versionText());
    // No display name: the platform would append it to every caption, which names the product
    // already. Message boxes take the product name as their title instead.
    // The module's regional formats are fixed, whatever the machine's settings say.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installQtTranslations();
    Prompter::install(std::make_unique<WidgetPrompter>());
    DesktopServices::install(std::make_unique<WidgetDesktopServices>());
}

} // namespace gtr
