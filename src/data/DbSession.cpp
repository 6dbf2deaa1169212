/*
 * Keeps one named Qt ODBC connection and runs statements on it, building DbError values from Qt's
 * errors plus the SQLSTATE that diagnosticState reads straight from the ODBC handle. open checks
 * that an SQLite file exists before connecting and probes it afterwards; close rolls back an open
 * batch before removing the connection. query and cursor share the same forward-only execution:
 * cursor leaves the QSqlQuery inside the RecordSet, and query drains it into buffered rows.
 * execute wraps each statement in its own transaction unless beginBatch has set m_inBatch;
 * DbTransaction pairs beginBatch with commitBatch, or with rollbackBatch when it is destroyed.
 */
#include "data/DbSession.h"
#include "data/Session.h"

#include "common/SessionContext.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace gtr {

namespace {

// Reads the first diagnostic record of an ODBC handle; the Qt driver drops the SQLSTATE.
QString diagnosticState(const QVariant &handle, SQLSMALLINT handleType)
{
    // The driver hands the handle over as a SQLHANDLE, which the type system names "void*".
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return {};
    // Once the type-name check has passed, the variant's data holds the SQLHANDLE value itself.
    SQLHANDLE h = *static_cast<const SQLHANDLE *>(handle.data());
    if (!h)
        return {};
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    // Only the five-character state is kept, so the message buffer is tiny; a truncated message
    // comes back as SQL_SUCCESS_WITH_INFO, which the check below accepts.
    SQLCHAR message[8] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRec(handleType, h, 1, state, &native, message, sizeof(message), &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state), 5);
}

DbError makeError(const QSqlError &sqlError, const QString &state, const QString &operation, const QString &driver)
{
    DbError e;
    e.sqlState = state;
    e.nativeCode = sqlError.nativeErrorCode();
    // The server's own text is preferred; the driver's text is used only when the server gave
    // none.
    QString text = sqlError.databaseText().trimmed();
    if (text.isEmpty())
        text = sqlError.driverText().trimmed();
    e.description = text;
    // The source reads like "ODBC SQLSTATE 23505", or is just the driver name when no state was
    // read.
    e.source = driver + (state.isEmpty() ? QString() : QStringLiteral(" SQLSTATE ") + state);
    e.operation = operation;
    e.number = mapDriverError(state, e.nativeCode, text);
    return e;
}

QVariant readValue(const QSqlQuery &q, int i) { return q.value(i); }

} // namespace

// RecordSet ----------------------------------------------------------------------------------

RecordSet::RecordSet(RecordSet &&) noexcept = default;
RecordSet &RecordSet::operator=(RecordSet &&) noexcept = default;
RecordSet::~RecordSet() = default;

// Names keep their original case and order, while the lookup key is lower-cased and the first
// column wins: with ID then id, both "ID" and "id" find index 0.
void RecordSet::setColumns(const QSqlRecord &record)
{
    m_names.clear();
    m_index.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_names << record.fieldName(i);
        const QString key = record.fieldName(i).toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

// An unknown column yields -1, which valueAt treats as no value, so the column reads as empty
// text.
int RecordSet::indexOf(const QString &column) const { return m_index.value(column.toLower(), -1); }
bool RecordSet::hasColumn(const QString &name) const { return indexOf(name) >= 0; }

bool RecordSet::eof() const
{
    if (m_cursor)
        return m_cursorAtEnd;
    return m_row >= m_rows.size();
}

void RecordSet::moveNext()
{
    if (m_cursor) {
        // next is not called again once the end is reached, and an error is recorded only when the
        // driver reports one, so a normal end leaves ok() true.
        if (!m_cursorAtEnd && !m_cursor->next()) {
            if (m_cursor->lastError().isValid())
                m_error = DbSession::errorFrom(*m_cursor, QStringLiteral("leitura"));
            m_cursorAtEnd = true;
        }
        return;
    }
    if (m_row < m_rows.size())
        ++m_row;
}

void RecordSet::close()
{
    m_cursor.reset();
    m_cursorAtEnd = true;
    m_rows.clear();
    m_row = 0;
}

QVariant RecordSet::valueAt(int index) const
{
    // An unknown column, or a position past the end, gives an invalid QVariant, which text() turns
    // into empty text and isNull() into true.
    if (index < 0 || eof())
        return {};
    if (m_cursor)
        return readValue(*m_cursor, index);
    return m_rows[m_row].value(index);
}

QVariant RecordSet::value(const QString &column) const { return valueAt(indexOf(column)); }

bool RecordSet::isNull(const QString &column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QString RecordSet::textAt(int index) const
{
    const QVariant v = valueAt(index);
    if (!v.isValid() || v.isNull())
        return {};
    // Date-times get one fixed text form with a space between date and time, and byte arrays are
    // decoded as UTF-8, so the text does not depend on which type the driver chose.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString RecordSet::text(const QString &column) const { return textAt(indexOf(column)); }

Money RecordSet::money(const QString &column) const { return Money::fromDbText(text(column)); }

QDateTime RecordSet::dateTime(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    // Formats are tried in order and the first valid parse wins; text with milliseconds fails the
    // first format and matches the second, and text that matches none gives an invalid QDateTime.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QDate RecordSet::date(const QString &column) const { return dateTime(column).date(); }

// DbSession ----------------------------------------------------------------------------------

DbSession::DbSession(const QString &connectionName) : m_name(connectionName) {}

DbSession::~DbSession() { close(); }

DbSession &DbSession::instance()
{
    // Never destroyed: the Qt SQL registry is gone by the time static objects die.
    static DbSession *session = [] {
        // The clock hook is set once, when the instance is first requested, and it asks the
        // current session each time it is called.
        setServerClock([] { return ServerNow(); });
        return new DbSession;
    }();
    return *session;
}

// Walks the key=value pairs from left to right; keys are upper-cased, and a later duplicate
// replaces an earlier one. For DRIVER={SQLite3};DATABASE={a;b.db}, the braced value a;b.db keeps
// its semicolon because the next separator is searched for from the closing brace; an unclosed
// brace runs the value to the end of the string.
QString sqliteDatabaseFile(const QString &connectString)
{
    QString driver;
    QString file;
    // Pairs are separated by ';'; a value in braces may hold ';' itself.
    qsizetype i = 0;
    while (i < connectString.size()) {
        const qsizetype eq = connectString.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = connectString.mid(i, eq - i).trimmed().toUpper();
        QString value;
        qsizetype next;
        if (eq + 1 < connectString.size() && connectString.at(eq + 1) == QLatin1Char('{')) {
            const qsizetype close = connectString.indexOf(QLatin1Char('}'), eq + 2);
            const qsizetype end = close < 0 ? connectString.size() : close;
            value = connectString.mid(eq + 2, end - eq - 2);
            next = connectString.indexOf(QLatin1Char(';'), end);
        } else {
            next = connectString.indexOf(QLatin1Char(';'), eq + 1);
            value = connectString.mid(eq + 1, (next < 0 ? connectString.size() : next) - eq - 1).trimmed();
        }
        if (key == QLatin1String("DRIVER"))
            driver = value;
        else if (key == QLatin1String("DATABASE"))
            file = value;
        if (next < 0)
            break;
        i = next + 1;
    }
    // A driver without sqlite in its name, a missing DATABASE key or the in-memory name all give
    // empty text, which open reads as no file to check.
    if (!driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) || file == QLatin1String(":memory:"))
        return {};
    return file;
}

DbError DbSession::open(const QString &connectString, MissingFile missing)
{
    // Closing first lets a second open replace the connection under the same name.
    close();
    const QString file = sqliteDatabaseFile(connectString);
    // MissingFile::Create, a connect string for another driver, or a file that exists all skip
    // this check.
    if (missing == MissingFile::Refuse && !file.isEmpty() && !QFileInfo::exists(file)) {
        DbError e = moduleError(53,
                                QStringLiteral("Banco de dados não encontrado: %1. Verifique o arquivo de configuração.")
                                    .arg(QFileInfo(file).absoluteFilePath()));
        e.operation = QStringLiteral("conexão");
        return e;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    database.setDatabaseName(connectString);
    // No limit on the login time, as the suite's engine is set.
    database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=0"));
    if (!database.open()) {
        // The state is read from the connection handle before the failed connection is removed.
        const QString state = diagnosticState(database.driver()->handle(), SQL_HANDLE_DBC);
        DbError e = makeError(database.lastError(), state, QStringLiteral("conexão"), QStringLiteral("ODBC"));
        if (e.description.isEmpty())
            e.description = QStringLiteral("Não foi possível abrir o banco de dados.");
        // The local handle is reset before removeDatabase, since Qt warns when a connection that
        // is still referenced is removed.
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return e;
    }
    // The SQLite driver opens any file; a damaged one would only fail at the first statement,
    // somewhere in the middle of a screen. It is refused here, with the file's name.
    DbError damaged;
    if (!file.isEmpty()) {
        QSqlQuery probe(database);
        // Only a failure classed as Damaged rejects the file; any other probe failure leaves the
        // connection open.
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
            DbError e = errorFrom(probe, QStringLiteral("conexão"));
            if (databaseCause(e) == DatabaseCause::Damaged) {
                e.description = QStringLiteral("Banco de dados danificado: %1. Restaure-o de uma cópia de segurança. (%2)")
                                    .arg(QFileInfo(file).absoluteFilePath(), e.description);
                damaged = e;
            }
        }
    }
    if (damaged) {
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return damaged;
    }
    // PostgreSQL waits for a locked row without limit; after this wait the write is refused
    // (3158, "bloqueado por outro usuário") as on the suite's other servers, instead of
    // freezing the screen. A pass that must wait longer sets its own limit.
    if (connectString.contains(QLatin1String("postgres"), Qt::CaseInsensitive))
        QSqlQuery(database).exec(QStringLiteral("SET lock_timeout = '10s'"));
    return {};
}

void DbSession::close()
{
    // Nothing happens when no connection of this name exists.
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The inner scope ends this handle before removeDatabase runs; an open batch is rolled
        // back before the connection closes.
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        if (m_inBatch)
            database.rollback();
        database.close();
    }
    m_inBatch = false;
    QSqlDatabase::removeDatabase(m_name);
}

bool DbSession::isOpen() const { return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen(); }

QSqlDatabase DbSession::database() const { return QSqlDatabase::database(m_name, false); }

DbError DbSession::errorFrom(const QSqlQuery &query, const QString &operation)
{
    QString state;
    // With no result object, no state is read, and the error carries only Qt's text and native
    // code.
    if (query.result())
        state = diagnosticState(query.result()->handle(), SQL_HANDLE_STMT);
    return makeError(query.lastError(), state, operation, QStringLiteral("ODBC"));
}

DbError DbSession::connectionError(const QString &operation) const
{
    QSqlDatabase database = this->database();
    // An invalid or closed connection gives ErrNotConnected (3420) without asking the driver
    // anything.
    if (!database.isValid() || !database.isOpen()) {
        DbError e;
        e.number = ErrNotConnected;
        e.description = QStringLiteral("Banco de dados não está aberto.");
        e.source = QStringLiteral("ODBC");
        e.operation = operation;
        return e;
    }
    const QString state = diagnosticState(database.driver()->handle(), SQL_HANDLE_DBC);
    return makeError(database.lastError(), state, operation, QStringLiteral("ODBC"));
}

RecordSet DbSession::query(const QString &sql)
{
    RecordSet rs = cursor(sql);
    // A failed result, or one without a cursor, is returned as it is, with its error.
    if (!rs.ok() || !rs.m_cursor)
        return rs;
    // Turn the cursor into a snapshot.
    std::unique_ptr<QSqlQuery> q = std::move(rs.m_cursor);
    const int columns = rs.m_names.size();
    // cursor has already moved onto the first row, so the loop copies the current row before
    // calling next. With three rows, each is copied once and the loop stops when next returns
    // false; an empty result copies nothing.
    bool more = !rs.m_cursorAtEnd;
    while (more) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = q->value(i);
        rs.m_rows.append(std::move(row));
        more = q->next();
    }
    // A read error after some rows keeps those rows and also sets the error, so callers need ok()
    // as well as eof().
    if (q->lastError().isValid())
        rs.m_error = errorFrom(*q, QStringLiteral("consulta"));
    rs.m_cursorAtEnd = true;
    rs.m_row = 0;
    return rs;
}

RecordSet DbSession::cursor(const QString &sql)
{
    RecordSet rs;
    if (!isOpen()) {
        rs.m_error = connectionError(QStringLiteral("consulta"));
        return rs;
    }
    notify(sql);
    auto q = std::make_unique<QSqlQuery>(database());
    q->setForwardOnly(true);
    // HighPrecision keeps numeric values as exact text instead of converting them to double, and
    // money() then reads that text.
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->exec(sql)) {
        rs.m_error = errorFrom(*q, QStringLiteral("consulta"));
        return rs;
    }
    rs.setColumns(q->record());
    // Moving onto the first row here lets eof() answer at once and valueAt read the current row;
    // an empty result is at its end without an error unless the driver reported one.
    rs.m_cursorAtEnd = !q->next();
    if (rs.m_cursorAtEnd && q->lastError().isValid())
        rs.m_error = errorFrom(*q, QStringLiteral("consulta"));
    rs.m_cursor = std::move(q);
    return rs;
}

DbError DbSession::executeInBatch(const QString &sql)
{
    // There is no open check and no transaction of its own here; the caller needs an open
    // connection and, for batching, an open batch.
    notify(sql);
    QSqlQuery q(database());
    if (!q.exec(sql))
        return errorFrom(q, QStringLiteral("execução"));
    return {};
}

DbError DbSession::execute(const QString &sql)
{
    if (!isOpen())
        return connectionError(QStringLiteral("execução"));
    if (m_inBatch)
        return executeInBatch(sql);
    QSqlDatabase database = this->database();
    if (!database.transaction())
        return connectionError(QStringLiteral("início de transação"));
    // The statement runs between transaction and commit, and any failure rolls back; after a
    // failed commit, the connection's error is read before the rollback.
    DbError e = executeInBatch(sql);
    if (e) {
        database.rollback();
        return e;
    }
    if (!database.commit()) {
        DbError c = connectionError(QStringLiteral("confirmação de transação"));
        database.rollback();
        return c;
    }
    return {};
}

DbError DbSession::beginBatch()
{
    if (!isOpen())
        return connectionError(QStringLiteral("início de transação"));
    if (!database().transaction())
        return connectionError(QStringLiteral("início de transação"));
    m_inBatch = true;
    return {};
}

DbError DbSession::commitBatch()
{
    // The batch flag is cleared before committing, so even a failed commit leaves the session
    // outside the batch once the rollback below has run.
    m_inBatch = false;
    QSqlDatabase database = this->database();
    if (!database.commit()) {
        DbError c = connectionError(QStringLiteral("confirmação de transação"));
        database.rollback();
        return c;
    }
    return {};
}

void DbSession::rollbackBatch()
{
    // Without an open batch this does nothing, so a second call has no effect.
    if (!m_inBatch)
        return;
    m_inBatch = false;
    database().rollback();
}

QDateTime DbSession::serverNow(const Dialect &dialect)
{
    const QString expression = dialect.serverNowExpression();
    if (expression.isEmpty() || !isOpen())
        return QDateTime::currentDateTime();
    // The expression is selected from Empresa and its value is read from the column named Agora; a
    // failed query, an empty table or an unreadable value falls back to the workstation clock.
    RecordSet rs = query(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM Empresa "));
    if (!rs.ok() || rs.eof())
        return QDateTime::currentDateTime();
    const QDateTime now = rs.dateTime(QStringLiteral("Agora"));
    // Milliseconds are dropped by rebuilding the time from its hours, minutes and seconds.
    return now.isValid() ? QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
                         : QDateTime::currentDateTime();
}

QDateTime ServerNow(Session &session) { return session.db().serverNow(session.dialect()); }

// The adapter for the suite's callers.
QDateTime ServerNow() { return ServerNow(Session::current()); }

// DbTransaction -------------------------------------------------------------------------------

DbTransaction::DbTransaction(DbSession &session) : m_session(session) {}

DbTransaction::~DbTransaction()
{
    // A batch that was begun but not committed is rolled back when the guard goes out of scope.
    if (m_open)
        m_session.rollbackBatch();
}

DbError DbTransaction::begin()
{
    DbError e = m_session.beginBatch();
    // The guard counts as open only when beginBatch succeeded, so the destructor never rolls back
    // after a failed begin.
    m_open = !e.isError();
    return e;
}

DbError DbTransaction::commit()
{
    if (!m_open)
        return {};
    // m_open is cleared first so the destructor does not roll back again; commitBatch already
    // rolls back a failed commit itself.
    m_open = false;
    return m_session.commitBatch();
}

} // namespace gtr
