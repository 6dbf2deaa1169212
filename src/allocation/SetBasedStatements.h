#pragma once

#include "allocation/AllocationStatements.h"
#include "data/Dialect.h"

#include <QString>

namespace gtr {

// Statements of a pass computed inside the database (SQLite and PostgreSQL).
//
// A run from an initial date (whose shares may meet stored results) works over parked rows:
// the source statement's rows are parked once in a temporary table, each with its number in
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

// One row: N (rows parked) and NEG (rows with a negative amount column).
QString countSql(const Dialect &dialect, const QStringList &amountColumns);

// One row, column E: the number of the first row after `last` whose key (the first keyColumns
// source columns) differs from that of row `last`; no row when there is none.
QString nextKeyChangeSql(const Dialect &dialect, const QStringList &keyColumns, qint64 last);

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

// Chunks straight from the source statement ------------------------------------------------
//
// A pass without an initial date computes each chunk from the source statement itself, with a
// condition that takes a range of whole instalments (by company and instalment key) or of whole
// bank movements (by company and day), so no rows are written and read back. The statement's
// ORDER BY leaves no rows tied on these dialects, so the first share of a result row is the
// first one in that order, whether the database computes the chunk or the stream takes it over.

// One row, column GTR_ANY: 1 when the statement has a row.
QString anyRowSql(const QString &sourceSql);

// The instalments of the range per company the user may calculate: columns E (company) and N,
// in company order.
QString instalmentCompaniesSql(const AllocationParameters &p);
// Every `step`th instalment of company `company` in key order: the key columns after the
// company (instalmentKeyAfterCompany), as the chunk bounds take them.
QString instalmentBoundsSql(const AllocationParameters &p, const QString &company, qint64 step);
QStringList instalmentKeyAfterCompany(AllocationSide side);
// The condition of a chunk of instalments: the companies first to last, or, within one company
// (first = last), the instalments after the key `after` up to the key `upTo`, an empty key
// leaving that end open.
QString instalmentChunkCondition(const AllocationParameters &p, const QString &first, const QString &last, const QStringList &after,
                                 const QStringList &upTo);

// The bank movements of the range per company and day: columns E, D (the day as a chunk bound
// takes it) and N, in that order.
QString bankDaysSql(const AllocationParameters &p);
// The condition of a chunk of bank movements: the companies first to last, or, within one
// company, the movements from the day `fromDay` to before the day `beforeDay`, an empty day
// leaving that end open.
QString bankChunkCondition(const Dialect &dialect, const QString &first, const QString &last, const QString &fromDay,
                           const QString &beforeDay);

// The result rows of a chunk: the source statement of the chunk (without its ORDER BY) summed
// per result row.
QString instalmentChunkFromSourceSql(const Dialect &dialect, const AllocationParameters &p, const QString &chunkSourceSql);
QString bankChunkFromSourceSql(const Dialect &dialect, const AllocationParameters &p, const QString &chunkSourceSql);
// Negative shares of a statement written as zero: one row, N (count) and S (their sum, rounded
// shares; SQLite: in cents).
QString chunkNegativesSql(const Dialect &dialect, const QStringList &amountColumns, const QString &chunkSourceSql);
// One row, NEG: 1 when a share of the pass may be negative (an amount or a percentage below
// zero where the shares come from), 0 when none can be.
QString mayHaveNegativesSql(const AllocationParameters &p, bool bankPass);

// The statement without its ORDER BY.
QString withoutOrder(const QString &sourceSql);

} // namespace setbased
} // namespace gtr
