/*
 * Finds the program folder from GTR_HOME, the executable's folder or the working directory, in
 * that order, and reads site settings from an INI file there.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace gtr {

QString programFolder()
{
    const QString home = qEnvironmentVariable("GTR_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // Without an application object the working directory answers.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }

QVariant siteSetting(const QString &key, const QVariant &defaultValue)
{
    const QString path = programFile(QStringLiteral("gtr-settings.conf"));
    // A missing file gives the default and is not created.
    if (!QFile::exists(path))
        return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

} // namespace gtr
