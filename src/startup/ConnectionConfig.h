#pragma once

#include <QString>
#include <QStringList>

namespace gtr {

// The four values of a connection configuration file, unscrambled.
struct ConnectionConfig {
    QString serverType;
    QString connectString;
    QString decimalSeparator;
    QString rotinasEspecificas;
    bool hasServerType = false;
    bool hasConnectString = false;
    bool hasDecimalSeparator = false;
    bool hasRotinasEspecificas = false;
};

enum class ConfigReadStatus { Ok, Empty, Unreadable };

namespace ConfigKeys {
inline const QString servidor = QStringLiteral("Servidor de Dados SQL");
inline const QString conexao = QStringLiteral("String de Conexão");
inline const QString separador = QStringLiteral("Separador Decimal");
inline const QString rotinas = QStringLiteral("Rotinas Específicas");
}

// The configuration-only marker: such a file opens no database.
inline bool isConfigurationOnly(const QString &connectString) { return connectString.trimmed() == QLatin1String("KORA"); }

// Splits a file's text into items: an item ends at a comma or a line end, blanks and tabs
// before it are skipped, and a leading double quote runs to the next one (quotes dropped).
QStringList configItems(const QString &text);

// Parses the file without touching the session context.
ConfigReadStatus parseConnectionConfig(const QString &path, ConnectionConfig *config);

// The database user of a connect string: the text after the first "UID=" up to the next ";".
QString userFromConnectString(const QString &connectString);

// Reads the file into the session context; an empty file shows "Arquivo inválido". An
// unreadable file is reported to the caller, which decides what the run does.
ConfigReadStatus ReadConnectionConfig(const QString &path);

// Writes the four records in their order, each value scrambled, CRLF lines, Windows-1252.
// Returns an empty text on success, else what went wrong (nothing is left half-written).
QString WriteConnectionConfig(const QString &path, const ConnectionConfig &config);

} // namespace gtr
