/*
 * Points ODBCSYSINI at an odbc folder beside the executable when it holds odbcinst.ini, leaving a
 * value already set untouched.
 */
#include "data/OdbcEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace gtr {

void configureOdbcEnvironment()
{
    // applicationDirPath needs an application object, so without one nothing is set.
    if (qEnvironmentVariableIsSet("ODBCSYSINI") || !QCoreApplication::instance())
        return;
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("odbc"));
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("odbcinst.ini"))))
        qputenv("ODBCSYSINI", QFile::encodeName(folder));
}

} // namespace gtr
