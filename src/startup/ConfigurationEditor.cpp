/*
 * Checks, lists and writes what the configuration editor shows, with no window code. It lists a
 * folder's configuration files and sub-folders for browsing. The required fields are checked in a
 * fixed order whose index picks both the message and the refused field. Loading and saving go
 * through parseConnectionConfig and WriteConnectionConfig, and a save that is refused writes
 * nothing.
 */
#include "startup/ConfigurationEditor.h"

#include "data/Dialect.h"

#include <QDir>

namespace gtr::ConfigurationEditor {

QStringList configFiles(const QString &folder, bool *readable)
{
    QDir dir(folder);
    // A missing or unlistable folder gives an empty list with *readable false, so the caller can
    // tell it from a folder with no files.
    const bool ok = dir.exists() && dir.isReadable();
    if (readable)
        *readable = ok;
    if (!ok)
        return {};
    // Name filters are case-sensitive on POSIX, and "X.INI" must show as well as "x.ini".
    const QDir all(folder, QString(), QDir::Name | QDir::IgnoreCase, QDir::Files);
    QStringList out;
    for (const QString &name : all.entryList())
        if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            out << name;
    return out;
}

QStringList subFolders(const QString &folder, bool *readable)
{
    QDir dir(folder);
    const bool ok = dir.exists() && dir.isReadable();
    if (readable)
        *readable = ok;
    if (!ok)
        return {};
    QStringList out = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // A root has no parent, so ".." is added only below one, in front of the sorted names.
    if (!dir.isRoot())
        out.prepend(QStringLiteral(".."));
    return out;
}

int firstBlankRequired(const ConnectionConfig &config)
{
    // The order fixes the returned index: a blank server type and a blank decimal separator
    // together give 0, and blankMessage maps that index to its text.
    const QString values[] = {config.serverType, config.connectString, config.decimalSeparator};
    for (int i = 0; i < 3; ++i)
        if (values[i].trimmed().isEmpty())
            return i;
    return -1;
}

QString blankMessage(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Informe o Nome Comercial do Banco de Dados.");
    case 1: return QStringLiteral("Informe o string de conexão para o Banco de Dados");
    case 2: return QStringLiteral("Informe o símbolo de separação decimal do Banco de Dados.");
    default: return {};
    }
}

// The reset comes first so that values and has flags from an earlier load cannot carry into this
// one.
ConfigReadStatus load(const QString &path, ConnectionConfig *config)
{
    *config = ConnectionConfig{};
    return parseConnectionConfig(path, config);
}

int firstRefused(const ConnectionConfig &config, QString *message)
{
    const int blank = firstBlankRequired(config);
    if (blank >= 0) {
        *message = blankMessage(blank);
        return blank;
    }
    // A server outside the known names would make every statement of the next run fail.
    if (!Dialect::isKnownServerType(config.serverType)) {
        *message = unknownServerTypeMessage(config.serverType);
        // An unknown server type is refused against the server field, index 0, like a blank one.
        return 0;
    }
    message->clear();
    return -1;
}

int save(const QString &path, const ConnectionConfig &config, QString *error)
{
    // A refusal returns before the file is touched, so only fully acceptable values are written.
    const int refused = firstRefused(config, error);
    if (refused >= 0)
        return refused;
    *error = WriteConnectionConfig(path, config);
    return -1;
}

} // namespace gtr::ConfigurationEditor
