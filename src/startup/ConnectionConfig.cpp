#include "ConnectionConfig.h"

#include "Cp1252.h"
#include "Prompter.h"
#include "Scrambler.h"
#include "SessionContext.h"

#include <QFile>
#include <QSaveFile>

namespace gtr {

QStringList configItems(const QString &text)
{
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            const int end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Whatever follows the closing quote up to the delimiter is not part of the item.
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                ++i;
        } else {
            const int start = i;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        if (i < n && text[i] == QLatin1Char(','))
            ++i;
        else if (i < n && text[i] == QLatin1Char('\r')) {
            ++i;
            if (i < n && text[i] == QLatin1Char('\n'))
                ++i;
        } else if (i < n && text[i] == QLatin1Char('\n'))
            ++i;
    }
    return items;
}

QString userFromConnectString(const QString &connectString)
{
    const int at = connectString.indexOf(QLatin1String("UID="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const int start = at + 4;
    const int end = connectString.indexOf(QLatin1Char(';'), start);
    return end < 0 ? connectString.mid(start) : connectString.mid(start, end - start);
}

ConfigReadStatus parseConnectionConfig(const QString &path, ConnectionConfig *config)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ConfigReadStatus::Unreadable;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return ConfigReadStatus::Empty;
    for (const QString &item : configItems(fromCp1252(bytes))) {
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue; // a record without "=" carries no key
        const QString key = item.left(eq);
        const QString raw = item.mid(eq + 1);
        const QString value = ScrambleText(raw, raw.size(), 2);
        if (key == ConfigKeys::servidor) {
            config->serverType = value;
            config->hasServerType = true;
        } else if (key == ConfigKeys::conexao) {
            config->connectString = value;
            config->hasConnectString = true;
        } else if (key == ConfigKeys::separador) {
            config->decimalSeparator = value;
            config->hasDecimalSeparator = true;
        } else if (key == ConfigKeys::rotinas) {
            config->rotinasEspecificas = value;
            config->hasRotinasEspecificas = true;
        }
    }
    return ConfigReadStatus::Ok;
}

ConfigReadStatus ReadConnectionConfig(const QString &path)
{
    ConnectionConfig config;
    const ConfigReadStatus status = parseConnectionConfig(path, &config);
    if (status == ConfigReadStatus::Empty)
        Prompter::current().message(QStringLiteral("Arquivo inválido"));
    if (status != ConfigReadStatus::Ok)
        return status;
    SessionContext &s = session();
    if (config.hasServerType)
        s.serverType = config.serverType;
    if (config.hasConnectString) {
        s.connectString = config.connectString;
        if (config.connectString != QLatin1String("KORA"))
            s.dbUser = userFromConnectString(config.connectString);
    }
    if (config.hasDecimalSeparator)
        s.decimalSeparator = config.decimalSeparator;
    if (config.hasRotinasEspecificas)
        s.rotinasEspecificas = config.rotinasEspecificas;
    return status;
}

QString WriteConnectionConfig(const QString &path, const ConnectionConfig &config)
{
    const std::pair<QString, QString> records[] = {
        {ConfigKeys::servidor, config.serverType},
        {ConfigKeys::conexao, config.connectString},
        {ConfigKeys::separador, config.decimalSeparator},
        {ConfigKeys::rotinas, config.rotinasEspecificas},
    };
    QByteArray bytes;
    for (const auto &[key, value] : records) {
        for (QChar c : value)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                return QStringLiteral("O valor de \"%1\" não pode conter quebras de linha.").arg(key);
        const QString scrambled = ScrambleText(value, value.size(), 1);
        QString record = key + QLatin1Char('=') + scrambled;
        // A comma would end the item early when read back: such a record is quoted whole.
        if (scrambled.contains(QLatin1Char(','))) {
            if (scrambled.contains(QLatin1Char('"')))
                return QStringLiteral("O valor de \"%1\" não pode conter vírgula e aspas ao mesmo tempo.").arg(key);
            record = QLatin1Char('"') + record + QLatin1Char('"');
        }
        bool lossless = true;
        bytes += toCp1252(record, &lossless);
        if (!lossless)
            return QStringLiteral("O valor de \"%1\" contém caracteres que o arquivo não comporta.").arg(key);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
    file.write(bytes);
    if (!file.commit())
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace gtr
