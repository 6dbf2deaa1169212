/*
 * Counts a source statement's rows before handing any out, then gives them in the statement's
 * order a block at a time, in one of three ways chosen by the dialect: a parked temporary table, a
 * server cursor, or the statement run once to count and again to read. open() must come first: it
 * resets the state, parks or declares the rows, counts them and opens the first block. next()
 * moves from block to block through openBlock(), each block starting where the reading stands.
 * close() drops the reader and releases what open() made on the server.
 */
#include "allocation/SourceStream.h"

#include <QSqlQuery>

namespace gtr {

namespace {
// One name serves both the parked table and the cursor, so a single release covers either way.
const QString kParking = QStringLiteral("GTR_RATEIO_FONTE");

bool parked(const Dialect &d) { return d.sourceStreaming() == Dialect::Streaming::ParkedTable; }
bool cursor(const Dialect &d) { return d.sourceStreaming() == Dialect::Streaming::ScrollCursor; }
} // namespace

SourceStream::SourceStream(DbSession &session, const Dialect &dialect, int rowsPerBlock)
    : m_session(session), m_dialect(dialect), m_rowsPerBlock(qMax(1, rowsPerBlock))
{
}

SourceStream::~SourceStream() { close(); }

DbError SourceStream::open(const QString &selectSql)
{
    close();
    m_error = {};
    m_selectSql = selectSql;
    m_count = m_blockStart = m_read = 0;

    if (parked(m_dialect)) {
        // Drops a table left by an earlier open; its error is not checked, since the table may not
        // be there.
        m_session.executeInBatch(m_dialect.releaseSourceSql(kParking));
        if (DbError e = m_session.executeInBatch(m_dialect.parkSourceSql(kParking, selectSql)))
            return m_error = e;
        // Set before counting, so that close() still releases the parked table if the count fails.
        m_open = true;
        RecordSet rs = m_session.query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + m_dialect.parkedTableName(kParking));
        if (!rs.ok())
            return m_error = rs.error();
        m_count = rs.text(QStringLiteral("N")).toLongLong();
    } else if (cursor(m_dialect)) {
        // Planned for reading every row, as a plain query is, so rows of equal sort keys
        // come in the same order.
        m_session.executeInBatch(QStringLiteral("SET LOCAL cursor_tuple_fraction = 1.0"));
        if (DbError e = m_session.executeInBatch(m_dialect.parkSourceSql(kParking, selectSql)))
            return m_error = e;
        m_open = true;
        // MOVE FORWARD ALL reports the rows it passed, which gives the count; MOVE ABSOLUTE 0 then
        // puts the cursor back before the first row for the first FETCH.
        QSqlQuery move(m_session.database());
        if (!move.exec(QStringLiteral("MOVE FORWARD ALL IN ") + kParking))
            return m_error = DbSession::errorFrom(move, QStringLiteral("consulta"));
        m_count = move.numRowsAffected();
        move.finish();
        if (DbError e = m_session.executeInBatch(QStringLiteral("MOVE ABSOLUTE 0 IN ") + kParking))
            return m_error = e;
    } else {
        BlockReader counter(m_session, false);
        if (DbError e = counter.open(selectSql))
            return m_error = e;
        // Taken here because with no rows no block is ever opened.
        m_columnNames = counter.columnNames();
        QStringList row;
        while (counter.next(row))
            ++m_count;
        if (counter.error())
            return m_error = counter.error();
        m_open = true;
    }
    // With a count of zero no block opens and next() returns false at once.
    if (m_count > 0 && !openBlock())
        return m_error;
    return {};
}

bool SourceStream::openBlock()
{
    m_reader = std::make_unique<BlockReader>(m_session, parked(m_dialect));
    const bool blocks = parked(m_dialect) || cursor(m_dialect);
    const QString sql = blocks ? m_dialect.sourceBlockSql(kParking, m_read, m_rowsPerBlock) : m_selectSql;
    m_blockStart = m_read;
    if (DbError e = m_reader->open(sql)) {
        m_error = e;
        return false;
    }
    QStringList names = m_reader->columnNames();
    if (parked(m_dialect) && !names.isEmpty())
        names.removeFirst(); // the ROWID
    // An empty list keeps the names already found.
    if (!names.isEmpty())
        m_columnNames = names;
    return true;
}

bool SourceStream::next(QStringList &row)
{
    // The count bounds the reading: rows past it are never given, even where the statement is run
    // again.
    if (!m_reader || m_error || m_read >= m_count)
        return false;
    for (;;) {
        if (m_reader->next(row)) {
            ++m_read;
            // The first column is the ROWID: it is kept for rowId() and taken off so that the row
            // holds only the statement's columns.
            if (parked(m_dialect))
                m_rowId = row.takeFirst().toLongLong();
            return true;
        }
        if (m_reader->error()) {
            m_error = m_reader->error();
            return false;
        }
        // A block came to its end: the next one, unless the whole statement was the block
        // or the block ended short.
        const bool blocks = parked(m_dialect) || cursor(m_dialect);
        // With 4096 rows a block, a block that began at row 8192 and ends at 9000 gave 808 rows,
        // fewer than 4096, so the rows are over.
        if (!blocks || m_read - m_blockStart < m_rowsPerBlock || m_read >= m_count)
            return false;
        if (!openBlock())
            return false;
    }
}

QString SourceStream::parkedTable() const { return m_dialect.parkedTableName(kParking); }

void SourceStream::close()
{
    m_reader.reset();
    if (!m_open)
        return;
    m_open = false;
    // On a closed session nothing is sent.
    if (!m_session.isOpen())
        return;
    const QString release = m_dialect.releaseSourceSql(kParking);
    if (!release.isEmpty())
        m_session.executeInBatch(release);
}

} // namespace gtr
