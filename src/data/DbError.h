#pragma once

#include <QString>

namespace gtr {

class Session;

// The error numbers the screens branch on.
enum DbErrorNumber : int {
    ErrNone = 0,
    ErrNoCurrentRecord = 3021, // moving in an empty result; never reported to the user
    ErrServerFailed = 3146,    // the statement failed on the server
    ErrDeleteRefused = 3156,   // other rows refer to the row
    ErrRecordLocked = 3158,    // the row is locked by another user
    ErrNotConnected = 3420,    // no open session
};

// A failed database operation: the module's number, the driver's text, where it came from
// and what was being done.
struct DbError {
    int number = ErrNone;
    QString description;
    QString source;
    QString operation;
    QString sqlState;
    QString nativeCode;

    bool isError() const { return number != ErrNone; }
    explicit operator bool() const { return isError(); }
};

// An error raised by the module itself (a file, a date, a conversion), in the error box's form.
DbError moduleError(int number, const QString &description);

// Maps a driver's SQLSTATE, native code and text to the module's error number.
int mapDriverError(const QString &sqlState, const QString &nativeCode, const QString &text);

// Why a statement was refused when the cause is the database itself and not the row: every
// later write would be refused too (or, for a key conflict, the stored figures are in doubt),
// so a batch operation stops instead of going on row by row.
enum class DatabaseCause { None, ReadOnly, DiskFull, ConnectionLost, KeyConflict, Damaged };
DatabaseCause databaseCause(const DbError &error);
// The cause in the user's words; empty for None.
QString databaseCauseText(DatabaseCause cause);

// Whether a line of Qt's message output comes from its SQL layer (the ODBC driver's own
// diagnostics such as "QODBCDriver::disconnect: ..."), which a user of the command line can
// neither read nor act on.
bool isSqlLayerMessage(const QString &category, const QString &text);
// Installs a Qt message handler that sends those lines to the system log (debug level)
// instead of standard error; every other message goes to the handler installed before.
void keepSqlLayerMessagesOffTheTerminal();

// Builds the standard error text (lines ended by a carriage return), shows it through the
// session's prompter and returns it. The program line names the session's active form.
QString ShowErrorBox(Session &session, const DbError &error, const QString &extra = QString());
// The suite's helper: the adapter over the current session (Session::current()).
QString ShowErrorBox(const DbError &error, const QString &extra = QString());
QString errorBoxText(const DbError &error, const QString &extra, const QString &programName);

} // namespace gtr
