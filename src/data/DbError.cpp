/*
 * Turns driver failures into the module's error numbers and database-wide causes, puts those
 * causes into the user's words, and builds and shows the standard error box. mapDriverError and
 * databaseCause both check the SQLSTATE first, then each semicolon-separated native code, then the
 * message text, and return at the first match. So a state match wins over a native code, and a
 * native code wins over the text. An optional Qt message handler sends SQL-layer lines to the
 * system log; it keeps the handler installed before it in a file-level variable and passes every
 * other message on to it.
 */
#include "data/DbError.h"

#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/Session.h"

#include <QStringList>

#include <syslog.h>

namespace gtr {

DbError moduleError(int number, const QString &description)
{
    // Only number, description and source are filled; operation, sqlState and nativeCode stay
    // empty, so databaseCause can judge such an error only by its text.
    DbError e;
    e.number = number;
    e.description = description;
    e.source = productCode();
    return e;
}

int mapDriverError(const QString &sqlState, const QString &nativeCode, const QString &text)
{
    const QString state = sqlState.toUpper();
    // PostgreSQL: lock not available, deadlock, serialization failure; ODBC: time-out.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001")
        || state == QLatin1String("HYT00"))
        return ErrRecordLocked;
    if (state == QLatin1String("23503"))
        return ErrDeleteRefused;
    // SQLite reports its own result codes as native codes under a generic state.
    const QStringList natives = nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &n : natives) {
        // A native code such as 517 gives 517 & 0xff = 5 and reads as locked; text that is not a
        // number converts to 0 and matches nothing here.
        const int code = n.trimmed().toInt() & 0xff; // extended codes keep the primary in the low byte
        if (code == 5 || code == 6)
            return ErrRecordLocked;
    }
    // The text checks come last, for drivers that give neither a telling state nor a telling
    // native code; anything unmatched becomes a plain server failure.
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("violates foreign key constraint"), Qt::CaseInsensitive))
        return ErrDeleteRefused;
    if (text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive))
        return ErrRecordLocked;
    return ErrServerFailed;
}

DatabaseCause databaseCause(const DbError &error)
{
    if (!error.isError())
        return DatabaseCause::None;
    const QString state = error.sqlState.toUpper();
    // The whole 08 class counts as a lost connection, together with the three 57P0x states listed.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return DatabaseCause::ConnectionLost;
    if (state == QLatin1String("25006"))
        return DatabaseCause::ReadOnly;
    if (state.startsWith(QLatin1String("53")))
        return DatabaseCause::DiskFull;
    if (state == QLatin1String("23505"))
        return DatabaseCause::KeyConflict;
    // SQLite's result codes come as native codes (an extended code keeps the primary in the
    // low byte); its texts name the cause as well.
    const QString &text = error.description;
    const QStringList natives = error.nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &n : natives) {
        const int code = n.trimmed().toInt();
        // The low-byte switch runs before the exact-code check, so 2067 (2067 & 0xff = 19) and
        // 1555 (also 19) fall to default and are then matched whole on the next line.
        switch (code & 0xff) {
        case 8: return DatabaseCause::ReadOnly;  // SQLITE_READONLY
        case 13: return DatabaseCause::DiskFull; // SQLITE_FULL
        case 10:
        case 14: return DatabaseCause::ConnectionLost; // I/O error, cannot open
        case 11:
        case 26: return DatabaseCause::Damaged; // SQLITE_CORRUPT, SQLITE_NOTADB
        default: break;
        }
        if (code == 2067 || code == 1555) // SQLITE_CONSTRAINT_UNIQUE, _PRIMARYKEY
            return DatabaseCause::KeyConflict;
    }
    // With no matching state or native code, the message text decides; an error that matches
    // nothing gives None.
    if (text.contains(QLatin1String("readonly database"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("read-only transaction"), Qt::CaseInsensitive))
        return DatabaseCause::ReadOnly;
    if (text.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive))
        return DatabaseCause::DiskFull;
    if (text.contains(QLatin1String("database disk image is malformed"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("file is not a database"), Qt::CaseInsensitive))
        return DatabaseCause::Damaged;
    if (text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("duplicate key value"), Qt::CaseInsensitive))
        return DatabaseCause::KeyConflict;
    return DatabaseCause::None;
}

QString databaseCauseText(DatabaseCause cause)
{
    switch (cause) {
    case DatabaseCause::ReadOnly: return QStringLiteral("O banco de dados não aceita gravações (somente leitura).");
    case DatabaseCause::DiskFull: return QStringLiteral("Não há espaço livre para o banco de dados gravar.");
    case DatabaseCause::ConnectionLost: return QStringLiteral("A conexão com o banco de dados foi perdida.");
    case DatabaseCause::KeyConflict: return QStringLiteral("Os resultados gravados mudaram durante o cálculo (chave duplicada).");
    case DatabaseCause::Damaged: return QStringLiteral("Banco de dados danificado: restaure-o de uma cópia de segurança.");
    case DatabaseCause::None: break;
    }
    // None, and any value outside the switch, gives empty text.
    return {};
}

bool isSqlLayerMessage(const QString &category, const QString &text)
{
    if (category.startsWith(QLatin1String("qt.sql")))
        return true;
    // A message counts if its logging category starts with qt.sql or its text starts with a Qt SQL
    // class prefix.
    return text.startsWith(QLatin1String("QODBC")) || text.startsWith(QLatin1String("QSql"));
}

namespace {
QtMessageHandler g_previousHandler = nullptr;

void sqlLayerFilter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Fatal messages always pass on to the earlier handler. The text goes to syslog through a %s
    // format, so a percent sign in it is printed rather than read as a directive.
    if (type != QtFatalMsg && isSqlLayerMessage(QString::fromLatin1(context.category), text)) {
        syslog(LOG_USER | LOG_DEBUG, "%s", text.toUtf8().constData());
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
} // namespace

void keepSqlLayerMessagesOffTheTerminal()
{
    const QtMessageHandler previous = qInstallMessageHandler(sqlLayerFilter);
    // Installed twice, the filter would hand every message back to itself.
    if (previous != sqlLayerFilter)
        g_previousHandler = previous;
}

QString errorBoxText(const DbError &error, const QString &extra, const QString &programName)
{
    const QChar cr(13);
    // Each of the first four lines ends in a carriage return: the error number, the description
    // indented four spaces, the source in parentheses, then the program name in parentheses.
    QString text = QStringLiteral("Error #  ") + QString::number(error.number) + cr + QStringLiteral("    ") + error.description + cr
        + QStringLiteral("    (Origem : ") + error.source + QLatin1Char(')') + cr + QStringLiteral("  (Programa : ") + programName
        + QLatin1Char(')') + cr;
    // The extra line is added only when it holds more than whitespace; its text is kept as given,
    // followed by a space and a carriage return.
    if (!extra.trimmed().isEmpty())
        text += QStringLiteral("  ") + extra + QLatin1Char(' ') + cr;
    return text;
}

QString ShowErrorBox(Session &session, const DbError &error, const QString &extra)
{
    // The program name is the name of the form that is active when the box is shown.
    const QString text = errorBoxText(error, extra, session.activeForm().name);
    session.prompter().message(text, Prompter::Icon::Critical);
    return text;
}

// The adapter for the suite's callers.
QString ShowErrorBox(const DbError &error, const QString &extra) { return ShowErrorBox(Session::current(), error, extra); }

} // namespace gtr
