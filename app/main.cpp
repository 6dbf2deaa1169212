// Desktop entry: the hand-off from the suite's menu program, or the login window.
#include "AllocationScreens.h"
#include "ResultsScreens.h"
#include "MDIMainLog.h"
#include "OdbcEnvironment.h"
#include "Prompter.h"
#include "SessionContext.h"
#include "SessionLoader.h"
#include "StartProgram.h"
#include "WidgetPrompter.h"
#include "frmSplash.h"
#include "mdiMain.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <memory>

namespace {
QPointer<gtr::mdiMain> g_mainWindow;

// The main window is loaded once per run; a new login through "&Voltar" shows it again.
void showMainWindow()
{
    if (!g_mainWindow) {
        g_mainWindow = new gtr::mdiMain;
        g_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Without a window manager "maximised" means nothing: take the screen explicitly.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            g_mainWindow->setGeometry(screen->availableGeometry());
    }
    g_mainWindow->showMaximized();
    g_mainWindow->raise();
    g_mainWindow->activateWindow();
}
} // namespace

int main(int argc, char **argv)
{
    const bool hasDisplay = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!hasDisplay) {
        std::fprintf(stderr, "gtr: sem tela gráfica (DISPLAY não definido); use QT_QPA_PLATFORM=offscreen "
                             "ou os comandos de gtr-cli.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(GTR_PRODUCT_CODE));
    QApplication::setApplicationDisplayName(gtr::productName());
    QApplication::setApplicationVersion(gtr::versionText());
    // The module's regional formats are fixed, whatever the machine's settings say.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    gtr::configureOdbcEnvironment();
    gtr::Prompter::install(std::make_unique<gtr::WidgetPrompter>());
    gtr::mdiMain::installHelpHandler();
    gtr::MDIMainLog::setMainWindowOpener(showMainWindow);
    gtr::registerAllocationScreens();
    gtr::registerResultsScreens();

    const QString parameterText = gtr::parameterTextFrom(QApplication::arguments());
    std::unique_ptr<gtr::MDIMainLog> login;
    gtr::StartHooks hooks;
    hooks.loadSessionContext = [] { return gtr::LoadSessionContext() == gtr::SessionLoadResult::Loaded; };
    hooks.showMainWindow = showMainWindow;
    hooks.setBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    hooks.showLoginWindow = [&login, &parameterText] {
        // The splash is seen only while the login window loads.
        auto splash = std::make_unique<gtr::frmSplash>();
        splash->show();
        QApplication::processEvents();
        login = std::make_unique<gtr::MDIMainLog>(!parameterText.isEmpty());
        splash.reset();
        login->show();
        login->activateWindow();
    };

    const int code = gtr::StartProgram(parameterText, hooks);
    if (code != gtr::ContinueRun)
        return code;
    const int result = QApplication::exec();
    delete g_mainWindow.data();
    return result;
}
