// Desktop entry: the hand-off from the suite's menu program, or the login window.
#include "AllocationScreens.h"
#include "RulesScreens.h"
#include "DesktopServices.h"
#include "HelpWindow.h"
#include "LookupScreens.h"
#include "ResultsScreens.h"
#include "MailScreens.h"
#include "MDIMainLog.h"
#include "OdbcEnvironment.h"
#include "SessionContext.h"
#include "ServiceScreens.h"
#include "SessionLoader.h"
#include "StartProgram.h"
#include "WidgetDesktopServices.h"
#include "frmSplash.h"
#include "mdiMain.h"

#include <QApplication>
#include <cstdio>
#include <memory>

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
    gtr::setUpDesktopApplication();
    gtr::configureOdbcEnvironment();
    gtr::registerAllocationScreens();
    gtr::registerRulesScreens();
    gtr::registerServiceScreens();
    gtr::registerLookupScreens();
    gtr::DesktopServices::install(std::make_unique<gtr::ServiceDesktopServices>());
    gtr::registerResultsScreens();
    gtr::registerMailScreens();

    const QString parameterText = gtr::parameterTextFrom(QApplication::arguments());
    std::unique_ptr<gtr::MDIMainLog> login;
    gtr::StartHooks hooks;
    hooks.loadSessionContext = [] { return gtr::LoadSessionContext() == gtr::SessionLoadResult::Loaded; };
    hooks.showMainWindow = [] { gtr::DesktopServices::current().openMainWindow(); };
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
    delete gtr::mdiMain::current();
    delete gtr::HelpWindow::existing();
    return result;
}
