#pragma once

#include "common/Money.h"
#include "data/DbError.h"
#include "data/Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace gtr {

// A read-only result read by column name (names matched without regard to case). A null
// column reads as empty text or zero. Buffered results are snapshots: the session may run
// other statements while one is being read.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(RecordSet &&) noexcept;
    RecordSet &operator=(RecordSet &&) noexcept;
    ~RecordSet();

    bool ok() const { return !m_error.isError(); }
    const DbError &error() const { return m_error; }

    bool eof() const;
    void moveNext();
    void close();

    int columnCount() const { return m_names.size(); }
    QString columnName(int index) const { return m_names.value(index); }
    bool hasColumn(const QString &name) const;

    QVariant value(const QString &column) const;
    QVariant valueAt(int index) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;
    QString textAt(int index) const;
    Money money(const QString &column) const;
    QDateTime dateTime(const QString &column) const;
    QDate date(const QString &column) const;

private:
    friend class DbSession;
    void setColumns(const QSqlRecord &record);
    int indexOf(const QString &column) const;

    QStringList m_names;
    QHash<QString, int> m_index;
    // Buffered rows, or a live forward-only cursor.
    QList<QVector<QVariant>> m_rows;
    int m_row = 0;
    std::unique_ptr<QSqlQuery> m_cursor;
    bool m_cursorAtEnd = true;
    DbError m_error;
};

// The one connection to the shared database. Every action statement runs in its own
// transaction unless a batch transaction is open.
class DbSession {
public:
    explicit DbSession(const QString &connectionName = QStringLiteral("gtr"));
    ~DbSession();
    DbSession(const DbSession &) = delete;
    DbSession &operator=(const DbSession &) = delete;

    // The process-wide session used by every screen.
    static DbSession &instance();

    // A connect string naming an SQLite file that does not exist is refused unless the file
    // is to be created (only init-db and test fixtures create databases): the driver would
    // otherwise create an empty file and every statement would then fail.
    enum class MissingFile { Refuse, Create };
    DbError open(const QString &connectString, MissingFile missing = MissingFile::Refuse);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

    // A snapshot of the whole result, sent to the server unchanged.
    RecordSet query(const QString &sql);
    // A forward-only cursor for long passes; the rows are fetched as they are read.
    RecordSet cursor(const QString &sql);
    // One action statement in its own transaction: committed on success, rolled back on failure.
    DbError execute(const QString &sql);
    // Runs a statement inside the batch transaction already open (no commit of its own).
    DbError executeInBatch(const QString &sql);

    DbError beginBatch();
    DbError commitBatch();
    void rollbackBatch();
    bool inBatch() const { return m_inBatch; }

    // Builds a DbError from a failed query (reading the SQLSTATE from the statement handle).
    static DbError errorFrom(const QSqlQuery &query, const QString &operation);
    DbError connectionError(const QString &operation) const;

    // The server clock, falling back silently to the workstation clock.
    QDateTime serverNow(const Dialect &dialect);

    // Sees the text of every statement sent (queries, cursors, action statements); tests count
    // them. An empty function removes the observer.
    void setStatementObserver(std::function<void(const QString &sql)> observer) { m_observer = std::move(observer); }

private:
    void notify(const QString &sql) const
    {
        if (m_observer)
            m_observer(sql);
    }

    QString m_name;
    std::function<void(const QString &)> m_observer;
    bool m_inBatch = false;
};

// The database file an SQLite connect string names (its Database= value), or empty when the
// string is for another driver or names no file (":memory:").
QString sqliteDatabaseFile(const QString &connectString);

class Session;

// The suite's helpers, adapters over the current session (data/Session.h): its connection, and
// its server clock. Code that holds a Session asks it instead.
DbSession &db();
QDateTime ServerNow();
// The server's clock through the session's connection and dialect.
QDateTime ServerNow(Session &session);

// Scope guard for a batch: rolls back unless committed.
class DbTransaction {
public:
    explicit DbTransaction(DbSession &session);
    ~DbTransaction();
    DbError begin();
    DbError commit();

private:
    DbSession &m_session;
    bool m_open = false;
};

} // namespace gtr
