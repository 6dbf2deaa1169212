#pragma once

#include "data/BlockReader.h"
#include "data/DbSession.h"
#include "data/Dialect.h"

#include <memory>

namespace gtr {

// Streams the rows of a source statement in its order, inside the transaction the session
// has open, with the row count known before the first row (the progress bar's maximum).
// The drivers buffer a whole result in memory (the SQLite driver always does inside a
// transaction), so the rows are parked on the server and read a block at a time:
// How is the dialect's (Dialect::sourceStreaming): a temporary table read by ROWID ranges, a
// scrollable cursor counted with MOVE and read with FETCH, or the statement read once to
// count and once more to process.
class SourceStream {
public:
    SourceStream(DbSession &session, const Dialect &dialect, int rowsPerBlock = 4096);
    ~SourceStream();
    SourceStream(const SourceStream &) = delete;
    SourceStream &operator=(const SourceStream &) = delete;

    DbError open(const QString &selectSql);
    qint64 rowCount() const { return m_count; }
    // The names of the statement's columns, in the order next() gives them (known once the
    // first block is open).
    const QStringList &columnNames() const { return m_columnNames; }
    // The next row; false at the end or after an error (see error()).
    bool next(QStringList &row);
    const DbError &error() const { return m_error; }
    // Releases what open() made on the server; the transaction stays open.
    void close();
    // The table the rows are parked in, where the server can read them again by rowId()
    // (SQLite only; empty otherwise).
    QString parkedTable() const;
    // The row number of the last row read in parkedTable().
    qint64 rowId() const { return m_rowId; }

private:
    bool openBlock();

    DbSession &m_session;
    const Dialect &m_dialect;
    int m_rowsPerBlock;
    QString m_selectSql;
    std::unique_ptr<BlockReader> m_reader;
    qint64 m_count = 0;
    qint64 m_blockStart = 0; // rows read before the current block
    qint64 m_read = 0;
    qint64 m_rowId = 0;
    bool m_open = false;
    QStringList m_columnNames;
    DbError m_error;
};

} // namespace gtr
