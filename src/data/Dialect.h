#pragma once

#include "common/Money.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace gtr {

// Everything that depends on the database server: one subclass per server answers the questions
// that differ, and features ask it instead of testing the server's name. The five suite dialects
// keep the suite's literal texts; POSTGRESQL and SQLITE are this module's own. The defaults here
// are the plain forms; a dialect overrides what its server does otherwise.
class Dialect {
public:
    virtual ~Dialect() = default;
    Dialect(const Dialect &) = delete;
    Dialect &operator=(const Dialect &) = delete;

    // The dialect a configuration's serverType names (blanks around it ignored); an unknown
    // name gives a dialect that names no server and writes no literals.
    static const Dialect &forServerType(const QString &serverType);
    // The dialects of knownServerTypes(), in that order.
    static QList<const Dialect *> all();
    // The names a configuration may give as its server: the suite's five, then POSTGRESQL and
    // SQLITE. ACCESS is known to the date literals only and names no server.
    static QStringList knownServerTypes();
    // True when serverType (blanks around it ignored) is one of knownServerTypes().
    static bool isKnownServerType(const QString &serverType);

    // The configuration's text for this server; empty for the unknown one.
    virtual QString name() const = 0;
    // False for ACCESS (date literals only) and the unknown dialect.
    virtual bool namesServer() const { return true; }
    // True where the module creates its own tables (and a demo database) on this server.
    virtual bool hasSchema() const { return false; }

    // Select-list expression of the server clock (with its DISTINCT and the alias Agora);
    // empty when the workstation clock stands in for it.
    virtual QString serverNowExpression() const { return {}; }
    // SQL expression of the current date; workstationToday is used where the dialect has none.
    virtual QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const;
    virtual QString sqlDate(const QDate &date) const;
    virtual QString sqlDateTime(const QDateTime &dateTime) const;
    // The literal of a "DDMMYYYY" digit text already checked to be eight digits; empty when it
    // is no date the dialect writes.
    virtual QString sqlDateFromDigits(const QString &ddmmyyyy) const;
    // Operator joining two text expressions.
    virtual QString concatOperator() const { return QStringLiteral("||"); }
    // True for the dialects whose numeric division must be forced to real arithmetic.
    virtual bool needsRealDivision() const { return false; }
    // True where a numeric column is read with the type of the column's first value, so a
    // fraction after a whole number loses its decimals unless the statement casts it to REAL.
    virtual bool castsNumericForReading() const { return false; }
    // Prefix naming a view of dbUser in DROP VIEW: "dbUser." on the suite's dialects except
    // SQLSERVER; nothing on POSTGRESQL and SQLITE, which find the view on the search path.
    virtual QString viewQualifier(const QString &dbUser) const { return dbUser + QLatin1Char('.'); }
    // False where the server has no grants (SQLite).
    virtual bool grantsObjects() const { return true; }
    // True where a view can be made temporary, private to the connection and dropped by the
    // server when the connection ends, however it ends (POSTGRESQL, SQLITE). The suite's
    // dialects keep their ordinary views.
    virtual bool temporaryViews() const { return false; }
    // The start of a view statement: " CREATE VIEW ", or " CREATE TEMPORARY VIEW " where
    // temporaryViews().
    QString createViewStart() const;
    // Lists the module's ordinary views whose name starts with prefix, one per row in the
    // column NAME; empty where the dialect has no catalogue query here.
    virtual QString listViewsSql(const QString &prefix) const;
    // A parenthesised select as one arm of a UNION: SQLite takes no parentheses around an arm,
    // so there it becomes a select from the parenthesised one (same rows).
    virtual QString unionArm(const QString &parenthesisedSelect) const { return parenthesisedSelect; }
    // True where one select summing every month by a CASE costs far less than a select per
    // month (PostgreSQL, bench/consult); both give the same summary rows.
    virtual bool sumsMonthsInOnePass() const { return false; }
    // Name of the upper-case text function ("UCASE" on SYBASEANY, "UPPER" elsewhere).
    virtual QString upperFunction() const { return QStringLiteral("UPPER"); }
    // A text expression upper-cased for a comparison with typed text, and the same fold done
    // in the program on the typed text, so both sides agree on accented letters. SQLite's UPPER
    // (and PostgreSQL's under the C locale) folds only ASCII: on our dialects the Portuguese
    // accented small letters are replaced by their capitals before UPPER, and on SQLite the
    // typed text is folded just as far. The suite's dialects keep their plain function.
    virtual QString upperExpression(const QString &expression) const;
    virtual QString upperText(const QString &text) const { return text.toUpper(); }
    // True where the written codes keep their blank padding in VARCHAR columns, where LIKE sees
    // the trailing blanks (our dialects); the suite's dialects compare their texts as stored.
    virtual bool likeSeesTrailingBlanks() const { return false; }
    // An expression of a code column, blanks trimmed, less its last `dropped` characters: the
    // code of the heading above it.
    virtual QString trimmedCodePrefix(const QString &column, int dropped) const;
    // The suite writes " WHERE ((" before that test on SQLSERVER and " WHERE((" elsewhere.
    virtual bool blankAfterWhere() const { return false; }
    // True where a backslash inside a text literal is an escape, so a path's backslashes are
    // doubled to be stored as typed.
    virtual bool escapesBackslashes() const { return false; }

    // An amount as a numeric literal with two decimals, a negative one as zero. SQLITE and
    // POSTGRESQL read only "." (a "," would split the value in two); the suite's dialects
    // take the separator the configuration names.
    virtual QString numericLiteral(const Money &value, QChar configuredSeparator) const;

    // Savepoints inside a transaction; the release is empty where the dialect has none.
    virtual QString savepointSql(const QString &name) const { return QStringLiteral("SAVEPOINT ") + name; }
    virtual QString rollbackToSavepointSql(const QString &name) const { return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name; }
    virtual QString releaseSavepointSql(const QString &name) const { return QStringLiteral("RELEASE SAVEPOINT ") + name; }
    // True when one INSERT ... VALUES may carry several rows.
    virtual bool multiRowInsert() const { return false; }
    // The form of the set-based allocation statements (a pass computed inside the database)
    // this server takes; none keeps the streamed pass, as on the suite's dialects.
    enum class SetBasedForm { None, Sqlite, PostgreSql };
    virtual SetBasedForm setBasedForm() const { return SetBasedForm::None; }

    // How a long source statement is read a block at a time inside a transaction: its rows
    // parked in a temporary table read by ROWID ranges, a scrollable cursor, or (elsewhere)
    // the statement read once to count and once more to process.
    enum class Streaming { ParkedTable, ScrollCursor, ReadTwice };
    virtual Streaming sourceStreaming() const { return Streaming::ReadTwice; }
    // The statement that parks the rows of selectSql under name; the block of rows after the
    // first `from` (ParkedTable: with its ROWID first); and the statement releasing them.
    virtual QString parkSourceSql(const QString &name, const QString &selectSql) const;
    virtual QString sourceBlockSql(const QString &name, qint64 from, int rows) const;
    virtual QString releaseSourceSql(const QString &name) const;
    // The parked table as statements name it (ParkedTable only).
    virtual QString parkedTableName(const QString &name) const;

    // Makes the session's lock waits give up after ms milliseconds within the transaction
    // (SQLite: for the connection); empty where the dialect has no such setting.
    virtual QString lockWaitSql(int ms) const;
    // True where that setting stays with the connection after the transaction ends.
    virtual bool lockWaitOutlivesTransaction() const { return false; }
    // True where one writer at a time holds the database's write lock, taken by a
    // transaction's first write.
    virtual bool writeLockByWriting() const { return false; }
    // Tries a lock held until the transaction ends, without waiting: one row, one column,
    // 1 when taken. Empty where the dialect has none.
    virtual QString tryTransactionLockSql(qint64 key) const;

protected:
    Dialect() = default;

    // Pieces of the literals, zero-padded: "YYYY/MM/DD", "MM/DD/YYYY", "YYYY-MM-DD", "hh:mm:ss".
    static QString slashedYmd(const QDate &date);
    static QString slashedMdy(const QDate &date);
    static QString isoDate(const QDate &date);
    static QString clockTime(const QTime &time);
    static QString twoDigits(int value);
    static QString fourDigits(int value);
    // The Portuguese accent fold of upperExpression and upperText on our dialects.
    static QString accentFoldedUpper(const QString &expression);
    static QString asciiAndAccentUpper(const QString &text);
};

// The suite's helpers. Inputs are digit texts: "DDMMYYYY" and "DDMMYYYYhhmmss"; texts that are
// not such digits give an empty result. The forms without a dialect use the session's.
QString SqlDate(const QString &ddmmyyyy);
QString SqlDateTime(const QString &ddmmyyyyhhmmss);
QString SqlToday();
QString SqlDate(const QString &ddmmyyyy, const Dialect &dialect);
QString SqlDateTime(const QString &ddmmyyyyhhmmss, const Dialect &dialect);
QString SqlToday(const Dialect &dialect);

const Dialect &currentDialect();

} // namespace gtr
