#pragma once

#include "allocation/AllocationStatements.h"
#include "data/Dialect.h"

#include <QString>

namespace gtr {

// Statements of a pass computed inside the database (SQLite and PostgreSQL).
//
// The source statement's rows are parked once in a temporary table, each with its number in
// the statement's order (SQLite: the ROWID; PostgreSQL: a column numbered while parking), so
// "the first share" of a result row is the one the streaming pass meets first. A chunk is a
// range of those numbers that never cuts an instalment or a movement; each chunk becomes one
// INSERT ... SELECT ... GROUP BY. Shares are rounded to two decimals one by one as the
// streaming pass rounds the text it reads (on SQLite the share's text is taken apart with
// integer arithmetic: no binary float enters a rounding or a sum).
namespace setbased {

// True where the dialect runs a pass this way.
bool supported(const Dialect &dialect);

// The parked table's name as statements use it, and its row-number expression.
QString partsTable(const Dialect &dialect);
QString ordinal(const Dialect &dialect);

// Parks the rows of sourceSql (with its ORDER BY); then what the dialect needs to read
// ranges of it quickly (empty where nothing).
QString parkSql(const Dialect &dialect, const QString &sourceSql);
QStringList afterParkSql(const Dialect &dialect);
QString dropSql(const Dialect &dialect);

// The pass's delete (SQLite): a row the scope leaves (no row when the delete takes every
// row), and the delete that empties the table, which SQLite does a page at a time instead of
// a row at a time.
QString keptRowSql(const ResultScope &scope);
QString emptyingDeleteSql(const ResultScope &scope);

// One row: N (rows parked) and NEG (rows with a negative amount column).
QString countSql(const Dialect &dialect, const QStringList &amountColumns);

// A row per number of `points`, in their order, with E: the number of the first row after it
// whose key (the first keyColumns source columns) differs from its own, NULL when there is none.
QString keyChangesSql(const Dialect &dialect, const QStringList &keyColumns, const QList<qint64> &points);

// The rows of a range as the streaming pass reads them (source columns, in order).
QString rangeSourceSql(const Dialect &dialect, const QStringList &columns, qint64 first, qint64 last);

// The result rows of a range. With an initial date, only identities without a stored result
// are inserted, each from the shares paid on its first share's day.
QString instalmentChunkSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last);
QString bankChunkSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last);

// Negative shares of a range written as zero: one row, N (count) and S (their sum, rounded
// shares, as text with a point).
QString instalmentNegativesSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last);
QString bankNegativesSql(const Dialect &dialect, qint64 first, qint64 last);

// With an initial date: the shares left out because they were paid on another day than the
// result row they meet (the first share of their identity, or a stored result), in the
// streaming order. Columns: GTR_N (row number), the source columns up to CATEGORIA, KIND
// ('S' a stored result, 'F' the first share), OTHER (that row's Recebimento) and SAMEDAY
// (1 where the share meets a stored result of its own day: that range must stream).
QString conflictsSql(const Dialect &dialect, const AllocationParameters &p);

} // namespace setbased
} // namespace gtr
