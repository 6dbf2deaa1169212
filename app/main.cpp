// Desktop entry: the hand-off from the suite's menu program, or the login window.
#include "allocation/ui/AllocationScreens.h"
#include "coverage/ui/CoverageScreens.h"
#include "rules/ui/RulesScreens.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "shell/ui/HelpWindow.h"
#include "lookups/ui/LookupScreens.h"
#include "results/ui/ResultsScreens.h"
#include "mail/ui/MailScreens.h"
#include "shell/ui/LoginWindow.h"
#include "data/OdbcEnvironment.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "shell/ui/ServiceScreens.h"
#include "access/SessionLoader.h"
#include "startup/StartProgram.h"
#include "shell/ui/WidgetDesktopServices.h"
#include "shell/ui/WidgetPrompter.h"
#include "startup/ui/SplashWindow.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    const bool hasDisplay = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!hasDisplay) {
        std::fprintf(stderr,
                     "gtr: sem tela gráfica (DISPLAY não definido); use QT_QPA_PLATFORM=offscreen "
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
    gtr::registerResultsScreens();
    gtr::registerMailScreens();
    gtr::registerCoverageScreens();

    // The run's session: the process's connection (never destroyed: Qt's SQL registry is gone by
    // the time static objects die), the user and company the start-up loads, the widget prompter
    // and the desktop's services. Current for the whole run, for the suite's helper functions.
    gtr::SessionContext context;
    gtr::WidgetPrompter prompter;
    gtr::ServiceDesktopServices desktop;
    gtr::Session session(&gtr::DbSession::instance(), &context, &prompter, &desktop);
    desktop.setSession(session);
    const gtr::ScopedSession current(session);

    const QString parameterText = gtr::parameterTextFrom(QApplication::arguments());
    std::unique_ptr<gtr::LoginWindow> login;
    gtr::StartHooks hooks;
    hooks.loadSessionContext = [&session] { return gtr::LoadSessionContext(session) == gtr::SessionLoadResult::Loaded; };
    hooks.showMainWindow = [&desktop] { desktop.openMainWindow(); };
    hooks.setBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    hooks.showLoginWindow = [&login, &parameterText, &session] {
        // The splash is seen only while the login window loads.
        auto splash = std::make_unique<gtr::SplashWindow>();
        splash->show();
        QApplication::processEvents();
        login = std::make_unique<gtr::LoginWindow>(session, !parameterText.isEmpty());
        splash.reset();
        login->show();
        login->activateWindow();
    };

    const int code = gtr::StartProgram(session, parameterText, hooks);
    if (code != gtr::ContinueRun)
        return code;
    const int result = QApplication::exec();
    delete gtr::MainWindow::current();
    delete gtr::HelpWindow::existing();
    return result;
}
