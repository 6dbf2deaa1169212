#pragma once

#include <QString>
#include <QStringList>

namespace gtr {

class Session;

// The values of a connection configuration file, unscrambled: the suite's four records and
// this module's trusted hand-off switch.
struct ConnectionConfig {
    QString serverType;
    QString connectString;
    QString decimalSeparator;
    QString rotinasEspecificas;
    // The site lets the suite's menu program start the module as a user without a password.
    // Off when the record is absent, as in every file the suite's own editor writes.
    bool trustedHandOff = false;
    bool hasServerType = false;
    bool hasConnectString = false;
    bool hasDecimalSeparator = false;
    bool hasRotinasEspecificas = false;
};

// Ok; Empty (holds nothing); Unreadable (missing, or cannot be opened); NotRegular (a device,
// folder or pipe: never read); TooLarge (more than maxConfigFileSize bytes: never read whole);
// Invalid (it would open a database with no known server type).
enum class ConfigReadStatus { Ok, Empty, Unreadable, NotRegular, TooLarge, Invalid };

// A configuration holds a few short lines: anything far larger is not one.
inline constexpr qint64 maxConfigFileSize = 256 * 1024;

namespace ConfigKeys {
inline const QString servidor = QStringLiteral("Servidor de Dados SQL");
inline const QString conexao = QStringLiteral("String de Conexão");
inline const QString separador = QStringLiteral("Separador Decimal");
inline const QString rotinas = QStringLiteral("Rotinas Específicas");
// This module's own record, written only when on ("S"); other modules skip unknown keys.
inline const QString chamadaSemSenha = QStringLiteral("Chamada sem Senha");
} // namespace ConfigKeys

// The configuration-only marker: such a file opens no database.
inline bool isConfigurationOnly(const QString &connectString) { return connectString.trimmed() == QLatin1String("KORA"); }

// Splits a file's text into items: an item ends at a comma or a line end, blanks and tabs
// before it are skipped, and a leading double quote runs to the next one (quotes dropped).
QStringList configItems(const QString &text);

// Parses the file without touching the session context. Only regular files of at most
// maxConfigFileSize bytes are read.
ConfigReadStatus parseConnectionConfig(const QString &path, ConnectionConfig *config);

// What is told for a status other than Ok and Empty, naming the file.
QString configReadMessage(ConfigReadStatus status, const QString &path);

// The refusal of a server type outside Dialect::knownServerTypes(), listing them.
QString unknownServerTypeMessage(const QString &serverType);

// Why a parsed configuration cannot be used to open its database (empty when it can): a
// connect string other than the configuration-only marker needs a known server type.
QString configurationProblem(const ConnectionConfig &config);

// The database user of a connect string: the text after the first "UID=" up to the next ";".
QString userFromConnectString(const QString &connectString);

// Reads the file into the session's context; an empty file shows "Arquivo inválido", and so
// does a file whose server type is missing or unknown (Invalid: nothing is stored, so no
// database is opened with it). A file that is not regular or too large is told with its name
// and nothing is stored. An unreadable file is reported to the caller, which decides what the
// run does. *read, when given, receives what the file holds.
ConfigReadStatus ReadConnectionConfig(Session &session, const QString &path, ConnectionConfig *read = nullptr);

// Writes the four records in their order, each value scrambled, CRLF lines, Windows-1252,
// and the trusted hand-off record after them when it is on. A new file is the owner's alone
// (0600); a file written over keeps its mode. Returns an empty text on success, else what
// went wrong (nothing is left half-written).
QString WriteConnectionConfig(const QString &path, const ConnectionConfig &config);

} // namespace gtr
