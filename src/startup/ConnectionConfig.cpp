/*
 * Reads and writes the connection configuration, a Windows-1252 text of key=value items separated
 * by commas or line ends, with each value scrambled. parseConnectionConfig bounds and classifies
 * the file, splits it with configItems, unscrambles each value and fills a ConnectionConfig.
 * ReadConnectionConfig adds the messages and the server-type check, then copies the present values
 * into the session context. WriteConnectionConfig reverses the path: it scrambles, quotes items
 * that hold a comma, encodes, and commits through QSaveFile, so a failed save leaves the old file
 * as it was.
 */
#include "startup/ConnectionConfig.h"

#include "common/Cp1252.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/Dialect.h"
#include "data/Session.h"
#include "startup/Scrambler.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace gtr {

QStringList configItems(const QString &text)
{
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        // Only leading blanks and tabs are skipped; trailing ones stay part of an unquoted item.
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            // An unclosed quote runs to the end of the text: "a,b with its opening quote gives the
            // single item a,b.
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
            // Example: a=1, b=2 followed by CRLF and c gives the items "a=1", "b=2" and "c".
            item = text.mid(start, i - start);
        }
        items << item;
        // CRLF is consumed as one delimiter. Consecutive delimiters, such as ",," or a blank line,
        // give an empty item, which the parser skips because it has no "=".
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
    // The search ignores case: for DSN=x;UID=sa;PWD=y it gives "sa", and without a later ";" the
    // rest of the string.
    const int at = connectString.indexOf(QLatin1String("UID="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const int start = at + 4;
    const int end = connectString.indexOf(QLatin1Char(';'), start);
    return end < 0 ? connectString.mid(start) : connectString.mid(start, end - start);
}

ConfigReadStatus parseConnectionConfig(const QString &path, ConnectionConfig *config)
{
    // A device or pipe named as the configuration would be read without end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return ConfigReadStatus::NotRegular;
    if (info.exists() && info.size() > maxConfigFileSize)
        return ConfigReadStatus::TooLarge;
    QFile file(path);
    // A missing file skips both checks above and fails here, so it is Unreadable, not Empty.
    if (!file.open(QIODevice::ReadOnly))
        return ConfigReadStatus::Unreadable;
    // Bounded even when the file grew since it was looked at.
    const QByteArray bytes = file.read(maxConfigFileSize + 1);
    if (bytes.size() > maxConfigFileSize)
        return ConfigReadStatus::TooLarge;
    if (bytes.isEmpty())
        return ConfigReadStatus::Empty;
    for (const QString &item : configItems(fromCp1252(bytes))) {
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue; // a record without "=" carries no key
        const QString key = item.left(eq);
        const QString raw = item.mid(eq + 1);
        // Each value is unscrambled with mode 2 at its own length. Keys are compared exactly, so a
        // key in another case or with blanks before the "=" is ignored. A repeated key overwrites
        // the earlier value.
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
        } else if (key == ConfigKeys::chamadaSemSenha) {
            // Only "S" in either case, blanks trimmed, turns the switch on; any other value leaves
            // it off.
            config->trustedHandOff = value.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        }
    }
    return ConfigReadStatus::Ok;
}

QString configReadMessage(ConfigReadStatus status, const QString &path)
{
    switch (status) {
    case ConfigReadStatus::Unreadable: return QStringLiteral("Arquivo de configuração não encontrado ou ilegível: %1").arg(path);
    case ConfigReadStatus::NotRegular: return QStringLiteral("Arquivo inválido: %1 não é um arquivo comum.").arg(path);
    case ConfigReadStatus::TooLarge:
        // The limit is given in KiB: 256 * 1024 / 1024 = 256.
        return QStringLiteral("Arquivo inválido: %1 tem mais de %2 KiB; um arquivo de configuração tem poucas linhas.")
            .arg(path)
            .arg(maxConfigFileSize / 1024);
    case ConfigReadStatus::Empty:
    // Empty and Invalid share the bare text; Ok has no message.
    case ConfigReadStatus::Invalid: return QStringLiteral("Arquivo inválido");
    case ConfigReadStatus::Ok: break;
    }
    return {};
}

QString unknownServerTypeMessage(const QString &serverType)
{
    return QStringLiteral("Servidor de Dados SQL desconhecido: \"%1\". Informe um destes: %2.")
        .arg(serverType.trimmed(), Dialect::knownServerTypes().join(QStringLiteral(", ")));
}

QString configurationProblem(const ConnectionConfig &config)
{
    // An empty connect string or the configuration-only marker opens no database, so no server
    // type is needed.
    if (config.connectString.isEmpty() || isConfigurationOnly(config.connectString))
        return {};
    if (config.serverType.trimmed().isEmpty())
        return QStringLiteral("Falta o registro \"%1\". Informe um destes: %2.")
            .arg(ConfigKeys::servidor, Dialect::knownServerTypes().join(QStringLiteral(", ")));
    if (!Dialect::isKnownServerType(config.serverType))
        return unknownServerTypeMessage(config.serverType);
    return {};
}

ConfigReadStatus ReadConnectionConfig(Session &session, const QString &path, ConnectionConfig *read)
{
    ConnectionConfig config;
    ConfigReadStatus status = parseConnectionConfig(path, &config);
    // *read is filled before any check, even when the status is a failure.
    if (read)
        *read = config;
    Prompter &prompter = session.prompter();
    // Unreadable is not told here; it is left to the caller.
    if (status == ConfigReadStatus::Empty)
        prompter.message(QStringLiteral("Arquivo inválido"));
    if (status == ConfigReadStatus::NotRegular || status == ConfigReadStatus::TooLarge)
        prompter.message(configReadMessage(status, path), Prompter::Icon::Critical);
    if (status != ConfigReadStatus::Ok)
        return status;
    // Refused before any statement: an unknown dialect would send text the server cannot take.
    const QString problem = configurationProblem(config);
    if (!problem.isEmpty()) {
        prompter.message(QStringLiteral("Arquivo inválido\n\n%1\n%2").arg(path, problem), Prompter::Icon::Critical);
        return ConfigReadStatus::Invalid;
    }
    // Only keys that appeared in the file are copied, so a missing record leaves the context's
    // earlier value.
    SessionContext &s = session.context();
    if (config.hasServerType)
        s.serverType = config.serverType;
    if (config.hasConnectString) {
        s.connectString = config.connectString;
        // The exact marker text leaves dbUser as it was. Any other connect string sets it, to
        // empty when it holds no UID=.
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
    // The four records are written in this fixed order even when a value is blank.
    QList<std::pair<QString, QString>> records = {
        {ConfigKeys::servidor, config.serverType},
        {ConfigKeys::conexao, config.connectString},
        {ConfigKeys::separador, config.decimalSeparator},
        {ConfigKeys::rotinas, config.rotinasEspecificas},
    };
    // Off is the record's absence: a file without it stays byte for byte the suite's.
    if (config.trustedHandOff)
        records.append({ConfigKeys::chamadaSemSenha, QStringLiteral("S")});
    QByteArray bytes;
    // A CR or LF would end the item on reading, so it is refused before scrambling.
    for (const auto &[key, value] : records) {
        for (QChar c : value)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                return QStringLiteral("O valor de \"%1\" não pode conter quebras de linha.").arg(key);
        // Scrambled with mode 1 at its own length; parseConnectionConfig undoes it with mode 2.
        const QString scrambled = ScrambleText(value, value.size(), 1);
        QString record = key + QLatin1Char('=') + scrambled;
        // A comma would end the item early when read back: such a record is quoted whole.
        if (scrambled.contains(QLatin1Char(','))) {
            // A quoted item ends at its next quote, so a value that needs quoting cannot also hold
            // a quote.
            if (scrambled.contains(QLatin1Char('"')))
                return QStringLiteral("O valor de \"%1\" não pode conter vírgula e aspas ao mesmo tempo.").arg(key);
            record = QLatin1Char('"') + record + QLatin1Char('"');
        }
        // toCp1252 reports characters that Windows-1252 cannot hold; the save is refused rather
        // than storing an altered value.
        bool lossless = true;
        bytes += toCp1252(record, &lossless);
        if (!lossless)
            return QStringLiteral("O valor de \"%1\" contém caracteres que o arquivo não comporta.").arg(key);
        bytes += "\r\n";
    }
    // Tested before the save, because once committed the file exists whether it was new or not.
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
    // It holds the connect string: a new file is the owner's alone, whatever the umask. A
    // file written over keeps the mode its site gave it (QSaveFile carries it over).
    if (isNew && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Não foi possível proteger o arquivo %1: %2").arg(path, file.errorString());
    // If the write fails, commit returns false and the failure is reported there.
    file.write(bytes);
    if (!file.commit())
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace gtr
