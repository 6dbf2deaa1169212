#pragma once

#include "data/DbSession.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gtr {

// Reads a result on the session's connection through the ODBC statement API, a block of
// rows per fetch into bound buffers, every column as text. The allocation passes read
// hundreds of thousands of rows; value by value through the Qt driver costs several
// times the server's own work. Runs inside whatever transaction the session has open.
class BlockReader {
public:
    // utf8: the driver's text is read as UTF-8 (SQL_C_CHAR), which spares the SQLite driver a
    // conversion; otherwise as UTF-16 (SQL_C_WCHAR), which every Unicode driver gives.
    explicit BlockReader(DbSession &session, bool utf8 = false, int rowsPerFetch = 64);
    ~BlockReader();
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;

    DbError open(const QString &sql);
    int columnCount() const { return int(m_columns.size()); }
    // The result's column names, in select-list order.
    const QStringList &columnNames() const { return m_names; }
    // The next row, columns in select-list order (a null reads as empty text). False at the
    // end or after an error (see error()).
    bool next(QStringList &row);
    const DbError &error() const { return m_error; }
    void close();

private:
    struct Column {
        std::vector<char> buffer;  // rowsPerFetch slots of width characters
        std::vector<long> lengths; // SQLLEN per slot
        int width = 0;
    };
    bool fetchBlock();
    DbError diagnostics(const QString &operation) const;

    DbSession &m_session;
    bool m_utf8;
    int m_rowsPerFetch;
    void *m_statement = nullptr;
    std::vector<Column> m_columns;
    QStringList m_names;
    unsigned long m_fetched = 0; // SQLULEN rows in the current block
    unsigned long m_position = 0;
    bool m_atEnd = true;
    DbError m_error;
};

// The ODBC connection handle behind the session; null when it is not open.
void *odbcConnectionHandle(DbSession &session);
// The error of an ODBC handle (statement or connection) in the session's terms.
DbError odbcError(void *handle, bool isStatement, const QString &operation);

} // namespace gtr
