/*
 * Reads ODBC result sets in blocks of rows through column-wise bound buffers, working under Qt's
 * SQL layer with the raw connection handle taken from the session's Qt driver. open frees any
 * earlier statement, then allocates a forward-only statement, sets the row-array size and the
 * rows-fetched counter, executes the SQL and binds one buffer per column sized from the column's
 * description. next hands out rows one at a time from the current block and calls fetchBlock when
 * the block is used up. Failures are kept in m_error, and odbcError turns the driver's diagnostic
 * records into a DbError.
 */
#include "data/BlockReader.h"

#include <QSqlDriver>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace gtr {

// The per-row lengths, kept as long, are handed to the driver as SQLLEN*, and wide buffers are
// read as char16_t, so both sizes must match.
static_assert(sizeof(SQLLEN) == sizeof(long), "lengths are kept as long");
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "wide characters are UTF-16");

namespace {
// Widest text a column is read with; longer values are refused, never cut. Text columns
// of unknown size are reported as 64K long.
constexpr int kMaxWidth = 1024;
// Floor for a column's width in characters, applied even to narrow columns.
constexpr int kMinWidth = 32;
} // namespace

// Returns null when the session is closed or when the driver's handle variant carries neither
// expected type name; otherwise the variant's data holds the handle value itself, which is
// dereferenced.
void *odbcConnectionHandle(DbSession &session)
{
    if (!session.isOpen())
        return nullptr;
    const QVariant handle = session.database().driver()->handle();
    // Qt 6 hands the handle over as a plain pointer type.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<SQLHANDLE const *>(handle.data());
}

// Reads at most four diagnostic records from a statement or a connection handle. Only the first
// record gives the five-character SQLSTATE and the message text. Every record adds its native
// code, so two records give "a;b". When no message arrives, a fixed text is used, and
// mapDriverError derives the error number from all three.
DbError odbcError(void *handle, bool isStatement, const QString &operation)
{
    DbError e;
    e.operation = operation;
    e.source = QStringLiteral("ODBC");
    QStringList natives;
    if (handle) {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {0};
        SQLSMALLINT length = 0;
        for (SQLSMALLINT record = 1; record <= 4; ++record) {
            const SQLRETURN r = SQLGetDiagRecW(isStatement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC, handle, record, state, &native, message,
                                               SQLSMALLINT(std::size(message)), &length);
            if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
                break;
            if (record == 1) {
                e.sqlState = QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5);
                e.description =
                    QString::fromUtf16(reinterpret_cast<const char16_t *>(message), std::min<int>(length, int(std::size(message)) - 1))
                        .trimmed();
            }
            natives << QString::number(native);
        }
    }
    e.nativeCode = natives.join(QLatin1Char(';'));
    if (e.description.isEmpty())
        e.description = QStringLiteral("Falha na leitura do banco de dados.");
    if (!e.sqlState.isEmpty())
        e.source += QStringLiteral(" SQLSTATE ") + e.sqlState;
    e.number = mapDriverError(e.sqlState, e.nativeCode, e.description);
    return e;
}

// Zero or a negative count is raised to one row per fetch.
BlockReader::BlockReader(DbSession &session, bool utf8, int rowsPerFetch)
    : m_session(session), m_utf8(utf8), m_rowsPerFetch(std::max(1, rowsPerFetch))
{
}

BlockReader::~BlockReader() { close(); }

void BlockReader::close()
{
    if (m_statement) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        m_statement = nullptr;
    }
    m_columns.clear();
    m_names.clear();
    m_fetched = m_position = 0;
    // After close, next returns false until open succeeds again.
    m_atEnd = true;
}

DbError BlockReader::diagnostics(const QString &operation) const { return odbcError(m_statement, true, operation); }

DbError BlockReader::open(const QString &sql)
{
    close();
    // Cleared so that an earlier failure is not reported for this query.
    m_error = {};
    void *connection = odbcConnectionHandle(m_session);
    if (!connection)
        return m_error = m_session.connectionError(QStringLiteral("consulta"));
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_statement))) {
        // Set back to null so that close does not free a handle that was never allocated.
        m_statement = nullptr;
        return m_error = odbcError(connection, false, QStringLiteral("consulta"));
    }
    SQLSetStmtAttr(m_statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_rowsPerFetch)), 0);
    // The driver writes each block's row count straight into m_fetched, so this member's address
    // must stay valid while the statement lives.
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);

    const SQLRETURN executed =
        SQLExecDirectW(m_statement, const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16())), SQLINTEGER(sql.size()));
    // SQL_NO_DATA is accepted, so a statement that touches no rows still opens; it then has no
    // columns and reads as ended.
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA) {
        m_error = diagnostics(QStringLiteral("consulta"));
        close();
        return m_error;
    }
    SQLSMALLINT count = 0;
    SQLNumResultCols(m_statement, &count);
    m_columns.resize(count);
    for (SQLUSMALLINT i = 0; i < count; ++i) {
        SQLULEN size = 0;
        SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLength = 0;
        SQLWCHAR name[128];
        if (!SQL_SUCCEEDED(
                SQLDescribeColW(m_statement, i + 1, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size, &digits, &nullable)))
            size = kMaxWidth;
        m_names << QString::fromUtf16(reinterpret_cast<const char16_t *>(name), std::clamp<int>(nameLength, 0, int(std::size(name)) - 1));
        Column &c = m_columns[i];
        // Room for the digits, sign, point and exponent of numbers, and the terminator.
        c.width = int(std::clamp<SQLULEN>(size + 8, kMinWidth, kMaxWidth));
        if (type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_DATE)
            c.width = std::max(c.width, 40);
        // A UTF-8 character takes up to four bytes.
        const int slot = c.width * (m_utf8 ? 4 : int(sizeof(SQLWCHAR)));
        c.buffer.assign(std::size_t(slot) * m_rowsPerFetch, '\0');
        c.lengths.assign(m_rowsPerFetch, 0);
        if (!SQL_SUCCEEDED(SQLBindCol(m_statement, i + 1, m_utf8 ? SQL_C_CHAR : SQL_C_WCHAR, c.buffer.data(), SQLLEN(slot),
                                      reinterpret_cast<SQLLEN *>(c.lengths.data())))) {
            m_error = diagnostics(QStringLiteral("consulta"));
            close();
            return m_error;
        }
    }
    // A statement with no result columns is at its end from the start.
    m_atEnd = count == 0;
    return {};
}

// Returns true only when the driver delivered at least one row; on an error m_error is filled
// before it returns false.
bool BlockReader::fetchBlock()
{
    m_fetched = m_position = 0;
    const SQLRETURN r = SQLFetch(m_statement);
    if (r == SQL_NO_DATA) {
        m_atEnd = true;
        return false;
    }
    if (!SQL_SUCCEEDED(r)) {
        m_error = diagnostics(QStringLiteral("leitura"));
        m_atEnd = true;
        return false;
    }
    return m_fetched > 0;
}

// A false return means either the end or a failure, and m_error tells the two apart. A NULL column
// yields a null QString. A length of SQL_NO_TOTAL, or one that leaves no room for the terminator,
// means the driver cut the value, so the read stops with an error instead of returning part of a
// value.
bool BlockReader::next(QStringList &row)
{
    if (m_atEnd || !m_statement)
        return false;
    if (m_position >= m_fetched && !fetchBlock())
        return false;
    row.resize(columnCount());
    for (int c = 0; c < columnCount(); ++c) {
        const Column &column = m_columns[c];
        const long length = column.lengths[m_position];
        if (length == SQL_NULL_DATA) {
            row[c] = QString();
            continue;
        }
        const int slot = int(column.buffer.size() / std::size_t(m_rowsPerFetch));
        const char *text = column.buffer.data() + std::size_t(slot) * m_position;
        if (length == SQL_NO_TOTAL || length >= slot) {
            m_error.number = ErrServerFailed;
            m_error.description = QStringLiteral("Valor longo demais na coluna %1 da leitura.").arg(c + 1);
            m_error.source = QStringLiteral("ODBC");
            m_error.operation = QStringLiteral("leitura");
            m_atEnd = true;
            return false;
        }
        row[c] = m_utf8 ? QString::fromUtf8(text, length)
                        : QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length / long(sizeof(SQLWCHAR)));
    }
    ++m_position;
    return true;
}

} // namespace gtr
