// Desktop entry: the hand-off from the suite's menu program, or the login window.
#include "OdbcEnvironment.h"
#include "SessionContext.h"
#include "SessionLoader.h"
#include "StartProgram.h"
#include "WidgetPrompter.h"
#include "frmSplash.h"
#include "mdiMain.h"
#include "Prompter.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <cstdio>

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

    gtr::StartHooks hooks;
    hooks.loadSessionContext = [] { return gtr::LoadSessionContext() == gtr::SessionLoadResult::Loaded; };
    hooks.showMainWindow = [] {
        auto *window = new gtr::mdiMain;
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Without a window manager "maximised" means nothing: take the screen explicitly.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
    };
    hooks.showLoginWindow = [] {
        auto *splash = new gtr::frmSplash;
        splash->show();
        QApplication::processEvents();
        gtr::Prompter::current().message(
            QStringLiteral("Informe na linha de comando o arquivo de configuração, a empresa e o usuário."));
        splash->deleteLater();
        QTimer::singleShot(0, [] { QApplication::exit(1); });
    };

    const int code = gtr::StartProgram(gtr::parameterTextFrom(QApplication::arguments()), hooks);
    if (code != gtr::ContinueRun)
        return code;
    return QApplication::exec();
}
