#pragma once

#include "Money.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace gtr {

// Everything that depends on the server dialect named by serverType. The five suite
// dialects keep the suite's literal texts; POSTGRESQL and SQLITE are this module's own.
class Dialect {
public:
    enum class Kind { SqlServer, SybaseSrv, SybaseAny, Oracle, SqlBase, Access, PostgreSql, Sqlite, Unknown };

    static const Dialect &forServerType(const QString &serverType);
    static const Dialect &forKind(Kind kind);
    // The names a configuration may give as its server: the suite's five, then POSTGRESQL and
    // SQLITE. ACCESS is known to the date literals only and names no server.
    static QStringList knownServerTypes();
    // True when serverType (blanks around it ignored) is one of knownServerTypes().
    static bool isKnownServerType(const QString &serverType);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

    // Select-list expression of the server clock (with its DISTINCT and the alias Agora);
    // empty when the workstation clock stands in for it.
    QString serverNowExpression() const;
    // SQL expression of the current date; workstationToday is used where the dialect has none.
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const;
    QString sqlDate(const QDate &date) const;
    QString sqlDateTime(const QDateTime &dateTime) const;
    // Operator joining two text expressions.
    QString concatOperator() const;
    // True for the dialects whose numeric division must be forced to real arithmetic.
    bool needsRealDivision() const { return m_kind == Kind::Sqlite; }
    // Prefix naming a view of dbUser in DROP VIEW: "dbUser." on the suite's dialects except
    // SQLSERVER; nothing on POSTGRESQL and SQLITE, which find the view on the search path.
    QString viewQualifier(const QString &dbUser) const;
    // False where the server has no grants (SQLite).
    bool grantsObjects() const { return m_kind != Kind::Sqlite; }
    // True where a view can be made temporary, private to the connection and dropped by the
    // server when the connection ends, however it ends (POSTGRESQL, SQLITE). The suite's
    // dialects keep their ordinary views.
    bool temporaryViews() const { return m_kind == Kind::PostgreSql || m_kind == Kind::Sqlite; }
    // The start of a view statement: " CREATE VIEW ", or " CREATE TEMPORARY VIEW " where
    // temporaryViews().
    QString createViewStart() const;
    // Lists the module's ordinary views whose name starts with prefix, one per row in the
    // column NAME; empty where the dialect has no catalogue query here.
    QString listViewsSql(const QString &prefix) const;
    // A parenthesised select as one arm of a UNION: SQLite takes no parentheses around an arm,
    // so there it becomes a select from the parenthesised one (same rows).
    QString unionArm(const QString &parenthesisedSelect) const;
    // Name of the upper-case text function ("UCASE" on SYBASEANY, "UPPER" elsewhere).
    QString upperFunction() const { return m_kind == Kind::SybaseAny ? QStringLiteral("UCASE") : QStringLiteral("UPPER"); }
    // A text expression upper-cased for a comparison with typed text, and the same fold done
    // in the program on the typed text, so both sides agree on accented letters. SQLite's UPPER
    // (and PostgreSQL's under the C locale) folds only ASCII: on our dialects the Portuguese
    // accented small letters are replaced by their capitals before UPPER, and on SQLite the
    // typed text is folded just as far. The suite's dialects keep their plain function.
    QString upperExpression(const QString &expression) const;
    QString upperText(const QString &text) const;
    // True where a backslash inside a text literal is an escape, so a path's backslashes are
    // doubled to be stored as typed.
    bool escapesBackslashes() const { return m_kind == Kind::SybaseAny; }

    // An amount as a numeric literal with two decimals, a negative one as zero. SQLITE and
    // POSTGRESQL read only "." (a "," would split the value in two); the suite's dialects
    // take the separator the configuration names.
    QString numericLiteral(const Money &value, QChar configuredSeparator) const;

    // Savepoints inside a transaction; the release is empty where the dialect has none.
    QString savepointSql(const QString &name) const;
    QString rollbackToSavepointSql(const QString &name) const;
    QString releaseSavepointSql(const QString &name) const;
    // True when one INSERT ... VALUES may carry several rows.
    bool multiRowInsert() const;

    // How a long source statement is read a block at a time inside a transaction: its rows
    // parked in a temporary table read by ROWID ranges, a scrollable cursor, or (elsewhere)
    // the statement read once to count and once more to process.
    enum class Streaming { ParkedTable, ScrollCursor, ReadTwice };
    Streaming sourceStreaming() const;
    // The statement that parks the rows of selectSql under name; the block of rows after the
    // first `from` (ParkedTable: with its ROWID first); and the statement releasing them.
    QString parkSourceSql(const QString &name, const QString &selectSql) const;
    QString sourceBlockSql(const QString &name, qint64 from, int rows) const;
    QString releaseSourceSql(const QString &name) const;
    // The parked table as statements name it (ParkedTable only).
    QString parkedTableName(const QString &name) const;

    // Makes the session's lock waits give up after ms milliseconds within the transaction
    // (SQLite: for the connection); empty where the dialect has no such setting.
    QString lockWaitSql(int ms) const;
    // True where that setting stays with the connection after the transaction ends.
    bool lockWaitOutlivesTransaction() const { return m_kind == Kind::Sqlite; }
    // True where one writer at a time holds the database's write lock, taken by a
    // transaction's first write.
    bool writeLockByWriting() const { return m_kind == Kind::Sqlite; }
    // Tries a lock held until the transaction ends, without waiting: one row, one column,
    // 1 when taken. Empty where the dialect has none.
    QString tryTransactionLockSql(qint64 key) const;

private:
    Dialect(Kind kind, const QString &name) : m_kind(kind), m_name(name) {}
    Kind m_kind;
    QString m_name;
};

// The suite's helpers on the session's dialect. Inputs are digit texts: "DDMMYYYY" and
// "DDMMYYYYhhmmss"; texts that are not such digits give an empty result.
QString SqlDate(const QString &ddmmyyyy);
QString SqlDateTime(const QString &ddmmyyyyhhmmss);
QString SqlToday();
// Variants naming the dialect, for statement builders and tests.
QString SqlDate(const QString &ddmmyyyy, const QString &serverType);
QString SqlDateTime(const QString &ddmmyyyyhhmmss, const QString &serverType);
QString SqlToday(const QString &serverType);

const Dialect &currentDialect();

} // namespace gtr
