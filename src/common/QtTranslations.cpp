#include "common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gtr {

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The module speaks Brazilian Portuguese whatever the machine's language is.
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    auto *translator = new QTranslator(app);
    // "qt" gathers the catalogues of every Qt module installed.
    if (!translator->load(portuguese, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace gtr
