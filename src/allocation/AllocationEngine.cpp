#include "allocation/AllocationEngine.h"

#include "data/BlockReader.h"
#include "common/Prompter.h"
#include "allocation/SetBasedStatements.h"
#include "allocation/SourceStream.h"
#include "data/SqlText.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <vector>

namespace gtr {

QString refusalWarningText(const DbError &error)
{
    switch (error.number) {
    case ErrServerFailed:
    case ErrDeleteRefused: return QStringLiteral("Registro não pode ser excluído, há registros associados a ele.");
    case ErrRecordLocked: return QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
    default: return {};
    }
}

bool isRefusal(const DbError &error)
{
    // A refusal whose cause is the database (read-only, full, connection lost, a key conflict
    // on the results) would meet every later write too: nothing can go on after it.
    if (databaseCause(error) != DatabaseCause::None)
        return false;
    return !refusalWarningText(error).isEmpty();
}

namespace {

constexpr int kProgressStep = 1024;
const QChar kSeparator(0x1F);

// The literal forms of the values written, as the single-row statements splice them.
// Dates repeat from row to row, so their literals are remembered.
class LiteralForms {
public:
    explicit LiteralForms(const AllocationParameters &p) : m_dialect(*p.dialect), m_separator(p.decimalSeparator) {}

    static void text(QString &out, const QString &value)
    {
        out += QLatin1Char('\'');
        out += SqlQuoted(value);
        out += QLatin1Char('\'');
    }
    void date(QString &out, const QString &dbText) { out += cached(m_dates, dbText, false); }
    void dateTime(QString &out, const QString &dbText) { out += cached(m_dateTimes, dbText, true); }
    void amount(QString &out, const Money &value) const { out += SqlNumber(value, m_dialect, m_separator); }

private:
    const QString &cached(QHash<QString, QString> &cache, const QString &dbText, bool withTime)
    {
        auto found = cache.constFind(dbText);
        if (found != cache.constEnd())
            return found.value();
        if (cache.size() > 4096)
            cache.clear();
        return *cache.insert(dbText, withTime ? dateTimeLiteral(dbText, m_dialect) : dateLiteral(dbText, m_dialect));
    }

    const Dialect &m_dialect;
    QChar m_separator;
    QHash<QString, QString> m_dates;
    QHash<QString, QString> m_dateTimes;
};

// Statements of a pass, each under a savepoint inside the pass's transaction, so a refused
// statement leaves nothing behind and the pass can go on.
class GuardedWriter {
public:
    enum class Step { Done, Refused, Fatal };

    GuardedWriter(DbSession &session, const Dialect &dialect, const AllocationCallbacks &callbacks,
                  const std::function<DbError()> &interruption)
        : m_session(session), m_callbacks(callbacks), m_interruption(interruption), m_savepoint(dialect.savepointSql(kSavepoint)),
          m_rollback(dialect.rollbackToSavepointSql(kSavepoint)), m_release(dialect.releaseSavepointSql(kSavepoint)),
          m_multiRow(dialect.multiRowInsert())
    {
    }

    // Runs before every statement (the pass bounds its lock wait there).
    void setBeforeStatement(std::function<DbError()> hook) { m_beforeStatement = std::move(hook); }

    Step run(const QString &sql, DbError *error)
    {
        if (m_beforeStatement)
            if (DbError e = m_beforeStatement()) {
                *error = e;
                return Step::Fatal;
            }
        if (DbError e = m_session.executeInBatch(m_savepoint)) {
            *error = e;
            return Step::Fatal;
        }
        const DbError failed = m_session.executeInBatch(sql);
        if (!failed) {
            if (!m_release.isEmpty())
                if (DbError e = m_session.executeInBatch(m_release)) {
                    *error = e;
                    return Step::Fatal;
                }
            return Step::Done;
        }
        *error = failed;
        // When the savepoint is gone the server dropped the whole transaction.
        if (m_session.executeInBatch(m_rollback) || (!m_release.isEmpty() && m_session.executeInBatch(m_release)))
            return Step::Fatal;
        return isRefusal(failed) ? Step::Refused : Step::Fatal;
    }

    // Writes the rows of `tuples` ("(...)" each, between head and tail) and empties it. False
    // after a fatal error.
    bool insert(const QString &head, QStringList &tuples, DbError *error, const QString &tail = {})
    {
        if (tuples.isEmpty())
            return true;
        if (m_interruption)
            if (DbError e = m_interruption()) {
                *error = e;
                return false;
            }
        bool ok = true;
        if (m_multiRow && tuples.size() > 1) {
            const Step step = run(head + tuples.join(QStringLiteral(", ")) + tail, error);
            if (step == Step::Fatal)
                ok = false;
            else if (step == Step::Refused)
                ok = insertOneByOne(head, tuples, tail, error);
        } else {
            ok = insertOneByOne(head, tuples, tail, error);
        }
        tuples.clear();
        if (m_callbacks.pumpEvents)
            m_callbacks.pumpEvents();
        return ok;
    }

    // Statements refused with a warning so far.
    int warnings() const { return m_warnings; }

    void warn(const DbError &error)
    {
        ++m_warnings;
        const QString text = refusalWarningText(error);
        if (m_callbacks.warning)
            m_callbacks.warning(text, error);
        else
            Prompter::current().message(text, Prompter::Icon::Warning);
    }

private:
    bool insertOneByOne(const QString &head, const QStringList &tuples, const QString &tail, DbError *error)
    {
        for (const QString &tuple : tuples) {
            const Step step = run(head + tuple + tail, error);
            if (step == Step::Fatal)
                return false;
            if (step == Step::Refused)
                warn(*error);
        }
        return true;
    }

    DbSession &m_session;
    const AllocationCallbacks &m_callbacks;
    const std::function<DbError()> &m_interruption;
    std::function<DbError()> m_beforeStatement;
    static inline const QString kSavepoint = QStringLiteral("GTR_RATEIO");
    QString m_savepoint, m_rollback, m_release;
    bool m_multiRow = false;
    int m_warnings = 0;
};

// A pass's transaction. Where the caller owns the transaction (a preview it rolls back), a
// savepoint inside it instead, released where the pass would commit and rolled back to where
// it would roll back, so a pass still leaves nothing of itself behind when it fails.
class PassTransaction {
public:
    PassTransaction(DbSession &session, const Dialect &dialect, bool insideCaller)
        : m_session(session), m_dialect(dialect), m_insideCaller(insideCaller), m_own(session)
    {
    }
    ~PassTransaction()
    {
        if (m_open)
            m_session.executeInBatch(m_dialect.rollbackToSavepointSql(kName));
        if (m_open && !m_dialect.releaseSavepointSql(kName).isEmpty())
            m_session.executeInBatch(m_dialect.releaseSavepointSql(kName));
    }
    DbError begin()
    {
        if (!m_insideCaller)
            return m_own.begin();
        if (!m_session.inBatch())
            return moduleError(ErrServerFailed, QStringLiteral("O cálculo simulado precisa de uma transação aberta."));
        const DbError e = m_session.executeInBatch(m_dialect.savepointSql(kName));
        m_open = !e;
        return e;
    }
    DbError commit()
    {
        if (!m_insideCaller)
            return m_own.commit();
        if (!m_open)
            return {};
        m_open = false;
        const QString release = m_dialect.releaseSavepointSql(kName);
        return release.isEmpty() ? DbError() : m_session.executeInBatch(release);
    }

private:
    static inline const QString kName = QStringLiteral("GTR_PASSO");
    DbSession &m_session;
    const Dialect &m_dialect;
    bool m_insideCaller;
    bool m_open = false;
    DbTransaction m_own;
};

struct InstalmentShare {
    SourceRow row; // the first share: its dates are the ones stored
    Money valor, desconto, acrescimo;
    bool stored = false; // a result of an earlier run that survived the delete
    bool added = false;
    QString storedRecebimento;
    qint64 rowId = 0; // of the first share, where the source rows are parked
};

struct BankShare {
    SourceRow row;
    QString hora; // HORA as its literal compares
    Money valor;
    qint64 rowId = 0;
};

bool digitsAt(const QString &t, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// A date whose literal (day only) is its own first ten characters followed by 00:00:00, or
// a null, whose literal is NULL too.
bool plainDay(const QString &t)
{
    if (t.isNull())
        return true;
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-') || !digitsAt(t, 0, 4) || !digitsAt(t, 5, 2)
        || !digitsAt(t, 8, 2))
        return false;
    return QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt()).isValid();
}

// A date and time whose literal is the text itself.
bool plainMoment(const QString &t)
{
    if (t.size() != 19 || t.at(10) != QLatin1Char(' ') || t.at(13) != QLatin1Char(':') || t.at(16) != QLatin1Char(':')
        || !digitsAt(t, 11, 2) || !digitsAt(t, 14, 2) || !digitsAt(t, 17, 2) || !plainDay(t))
        return false;
    return QTime(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt()).isValid();
}

DbError missingColumnError(const QString &name)
{
    DbError e;
    e.number = ErrServerFailed;
    e.description = QStringLiteral("A leitura de origem do rateio não trouxe a coluna ") + name + QLatin1Char('.');
    e.source = QStringLiteral("rateio");
    e.operation = QStringLiteral("leitura");
    return e;
}

// Where each expected column sits among those the statement returned (names without regard
// to case, as servers fold unquoted aliases). `order` stays empty when they are in place;
// false with the missing name.
bool findColumns(const QStringList &expected, const QStringList &returned, std::vector<int> &order, QString *missing)
{
    order.clear();
    bool inPlace = true;
    std::vector<int> found;
    for (int i = 0; i < expected.size(); ++i) {
        int at = -1;
        for (int j = 0; j < returned.size() && at < 0; ++j)
            if (returned.at(j).compare(expected.at(i), Qt::CaseInsensitive) == 0)
                at = j;
        if (at < 0) {
            *missing = expected.at(i);
            return false;
        }
        inPlace = inPlace && at == i;
        found.push_back(at);
    }
    if (!inPlace)
        order = std::move(found);
    return true;
}

QString identityKey(const SourceRow &row, int columns)
{
    QString key;
    for (int i = 0; i < columns; ++i) {
        key += row.at(i);
        key += kSeparator;
    }
    return key;
}

// SQLite: while a pass parks its rows, the temporary schema frees pages without overwriting
// them, so dropping the park does not rewrite every page of it (the main database keeps its
// own setting). The parked rows are copies the user may read anyway, in the connection's private
// file, which is deleted when the connection closes. The setting found is put back after.
class ParkFreesQuickly {
public:
    ParkFreesQuickly(DbSession &session, bool sqlite) : m_session(session)
    {
        if (!sqlite)
            return;
        RecordSet rs = session.query(QStringLiteral("PRAGMA temp.secure_delete"));
        const QString found = rs.ok() && !rs.eof() ? rs.textAt(0).trimmed() : QString();
        if (found.size() == 1 && found.at(0).isDigit() && !session.executeInBatch(QStringLiteral("PRAGMA temp.secure_delete = FAST")))
            m_restore = found;
    }
    ~ParkFreesQuickly()
    {
        if (!m_restore.isEmpty())
            m_session.executeInBatch(QStringLiteral("PRAGMA temp.secure_delete = ") + m_restore);
    }
    ParkFreesQuickly(const ParkFreesQuickly &) = delete;
    ParkFreesQuickly &operator=(const ParkFreesQuickly &) = delete;

private:
    DbSession &m_session;
    QString m_restore;
};

} // namespace

// One pass: its transaction, source, writer and counters.
class AllocationEngine::Pass {
public:
    Pass(AllocationEngine &engine, const AllocationParameters &p, AllocationPass which)
        : m_engine(engine), m_p(p), m_which(which), m_dialect(*p.dialect), m_forms(p),
          m_writer(engine.m_session, m_dialect, engine.m_callbacks, engine.m_interruption), m_lockDeadline(engine.m_lockWaitMs)
    {
        m_writer.setBeforeStatement([this] { return boundLockWait(); });
    }

    // The pass's outcome, its warnings counted.
    AllocationOutcome instalments() { return counted(instalmentsPass()); }
    AllocationOutcome bank() { return counted(bankPass()); }

private:
    AllocationOutcome instalmentsPass();
    AllocationOutcome bankPass();
    AllocationOutcome counted(AllocationOutcome outcome) const
    {
        outcome.warnings += m_writer.warnings();
        if (outcome.completed)
            outcome.negativesZeroed = m_negatives.count;
        return outcome;
    }
    // shareAmount of a share the pass writes, a negative one counted for the pass's line.
    Money written(const QString &dbText)
    {
        m_negatives.add(dbText);
        return shareAmount(dbText);
    }
    // Takes the side's lock: another calculation of the side holding it past the pass's
    // lock wait stops the run. False when the pass ends there (see m_outcome).
    bool takeSideLock();
    // Makes the next statement give up waiting for a lock when the pass's wait is over: the
    // wait given bounds the pass as a whole, not each statement on its own.
    DbError boundLockWait();
    // The next source row, its columns in the expected order.
    bool nextRow(SourceRow &row);
    // The pass with its source box unchecked: the delete alone and the line saying so.
    AllocationOutcome deleteOnly(const QString &deleteSql, const QString &line);
    // Begins the transaction, opens the source and deletes the stored results. False when
    // the pass ends there (see m_outcome).
    bool start(const QString &sourceSql, const QString &deleteSql);
    AllocationOutcome finish();
    AllocationOutcome fatal(DbError error);
    // The pass ends without changes: nothing to calculate.
    AllocationOutcome endUnchanged();
    // The pass ends without changes after a refusal: warned, and said again before the
    // closing line.
    AllocationOutcome endRefused(const DbError &cause);

    bool loadStoredCandidates();
    // The pass computed by the database, a chunk at a time (see SetBasedStatements.h); a
    // chunk whose statement is refused streams instead.
    AllocationOutcome computedInDatabase(const QString &sourceSql, const ResultScope &scope);
    // The last row of each chunk of the parked rows, in order; chunks of whole keys (the first
    // `keys` columns), about chunkRows long. False after an error (m_error).
    bool chunkEnds(const QStringList &keys, qint64 chunkRows, qint64 total, std::vector<qint64> &ends);
    // Streams the parked rows first..last through the row-by-row grouping. False after a
    // fatal error (m_error).
    bool streamRange(qint64 first, qint64 last);
    // The streaming loops over m_source. False after a fatal error (m_error).
    bool streamInstalments();
    bool streamBank();
    // Progress of the rows streamed, where a range stands for part of the pass.
    void streamProgress(qint64 done, qint64 total) const;
    bool flushInstalmentGroup();
    bool flushBankGroup();
    bool writeBatch();
    bool batchFull() const;
    void parkedRow(qint64 rowId, std::initializer_list<Money> amounts);
    void progress(qint64 value, qint64 maximum) const;
    void occurrence(const QString &text) const;

    AllocationEngine &m_engine;
    const AllocationParameters &m_p;
    AllocationPass m_which;
    const Dialect &m_dialect;
    LiteralForms m_forms;
    GuardedWriter m_writer;
    std::unique_ptr<PassTransaction> m_transaction;
    std::unique_ptr<SourceStream> m_source;
    QString m_insertHead;
    QStringList m_batch;
    // Rows written from the parked source rows (SQLite).
    QString m_parked;
    QString m_parkedHead;
    QString m_parkedTail;
    QStringList m_parkedBatch;
    QHash<QString, QString> m_stored; // identity -> stored Recebimento
    std::vector<InstalmentShare> m_instalmentGroup;
    std::vector<BankShare> m_bankGroup;
    std::vector<int> m_columnOrder; // empty when the statement's columns are in place
    SourceRow m_raw;
    DbError m_error;
    AllocationOutcome m_outcome;
    NegativeShareTally m_negatives;
    QDeadlineTimer m_lockDeadline;
    int m_lockWaitSent = -1; // the lock wait last given to the session, in ms
    // A streamed range: its rows before it and the pass's row count (-1 when the stream is
    // the whole pass).
    qint64 m_rangeBase = 0;
    qint64 m_rangeTotal = -1;
    // False once the shares paid on another day were reported by one query for the pass.
    bool m_reportConflicts = true;
};

void AllocationEngine::Pass::progress(qint64 value, qint64 maximum) const
{
    if (m_engine.m_callbacks.progress)
        m_engine.m_callbacks.progress(m_which, value, maximum);
    if (m_engine.m_callbacks.pumpEvents)
        m_engine.m_callbacks.pumpEvents();
}

void AllocationEngine::Pass::occurrence(const QString &text) const
{
    if (m_engine.m_callbacks.occurrence)
        m_engine.m_callbacks.occurrence(text + QLatin1Char('.'));
}

AllocationOutcome AllocationEngine::Pass::fatal(DbError error)
{
    m_source.reset();
    m_transaction.reset(); // rolls back
    AllocationOutcome out;
    out.completed = false;
    const QString cause = databaseCauseText(databaseCause(error));
    if (!cause.isEmpty())
        error.description = cause + QStringLiteral(" (") + error.description + QLatin1Char(')');
    out.error = std::move(error);
    return out;
}

AllocationOutcome AllocationEngine::Pass::endUnchanged()
{
    m_source.reset();
    m_transaction.reset();
    progress(0, 0);
    return {};
}

AllocationOutcome AllocationEngine::Pass::endRefused(const DbError &cause)
{
    m_writer.warn(cause);
    AllocationOutcome out = endUnchanged();
    out.passesUnchanged = 1;
    m_engine.m_unchangedLines << passUnchangedText(m_p.side, m_which == AllocationPass::Bank, cause) + QLatin1Char('.');
    return out;
}

AllocationOutcome AllocationEngine::Pass::deleteOnly(const QString &deleteSql, const QString &line)
{
    AllocationOutcome out;
    // In a transaction of its own, where the lock wait can be bounded as in any pass.
    m_transaction = std::make_unique<PassTransaction>(m_engine.m_session, m_dialect, m_engine.m_callerTransaction);
    if (DbError e = m_transaction->begin())
        return fatal(e);
    if (DbError e = boundLockWait())
        return fatal(e);
    DbError e = m_engine.m_session.executeInBatch(deleteSql);
    if (!e)
        e = m_transaction->commit();
    m_transaction.reset();
    if (e) {
        if (!isRefusal(e))
            return fatal(e);
        out = endRefused(e);
    }
    occurrence(line);
    return out;
}

DbError AllocationEngine::Pass::boundLockWait()
{
    // A little slack spares a statement before every batch; the bound stays within it.
    constexpr qint64 kSlackMs = 250;
    // The SQLite driver retries a busy statement on its own, each try waiting the whole
    // setting, until its own timeout: there each try waits a slice, and the pass retries the
    // write lock itself until its deadline (takeSideLock).
    constexpr qint64 kSliceMs = 100;
    const qint64 limit = m_dialect.writeLockByWriting() ? kSliceMs : qint64(m_engine.m_lockWaitMs);
    const int left = int(qBound(qint64(1), m_lockDeadline.remainingTime(), limit));
    if (m_lockWaitSent >= 0 && m_lockWaitSent <= left + kSlackMs)
        return {};
    const QString wait = m_dialect.lockWaitSql(left);
    if (wait.isEmpty())
        return {};
    if (DbError e = m_engine.m_session.executeInBatch(wait))
        return e;
    m_lockWaitSent = left;
    return {};
}

bool AllocationEngine::Pass::takeSideLock()
{
    DbSession &session = m_engine.m_session;
    if (DbError e = boundLockWait()) {
        m_outcome = fatal(e);
        return false;
    }
    const QString tryLock = m_dialect.tryTransactionLockSql(sideLockKey(m_p.side));
    if (!tryLock.isEmpty()) {
        const QDeadlineTimer &deadline = m_lockDeadline;
        for (;;) {
            RecordSet rs = session.query(tryLock);
            if (!rs.ok()) {
                m_outcome = fatal(rs.error());
                return false;
            }
            if (rs.text(QStringLiteral("GOT")) == QLatin1String("1"))
                return true;
            if (deadline.hasExpired()) {
                m_outcome = fatal(moduleError(ErrRecordLocked, otherCalculationText()));
                m_outcome.otherCalculationRunning = true;
                return false;
            }
            if (m_engine.m_callbacks.pumpEvents)
                m_engine.m_callbacks.pumpEvents();
            QThread::msleep(50);
        }
    }
    if (m_dialect.writeLockByWriting()) {
        // The one writer's lock, taken now: a second calculation waits here (up to the limit)
        // for the first to commit, then calculates over its rows.
        for (;;) {
            if (DbError e = boundLockWait()) {
                m_outcome = fatal(e);
                return false;
            }
            const DbError e = session.executeInBatch(sideWriteLockSql(m_p));
            if (!e)
                break;
            if (e.number != ErrRecordLocked || !isRefusal(e) || m_lockDeadline.hasExpired()) {
                m_outcome = isRefusal(e) ? endRefused(e) : fatal(e);
                return false;
            }
            if (m_engine.m_callbacks.pumpEvents)
                m_engine.m_callbacks.pumpEvents();
        }
    }
    return true;
}

bool AllocationEngine::Pass::nextRow(SourceRow &row)
{
    if (m_columnOrder.empty())
        return m_source->next(row);
    if (!m_source->next(m_raw))
        return false;
    row.resize(qsizetype(m_columnOrder.size()));
    for (std::size_t i = 0; i < m_columnOrder.size(); ++i)
        row[qsizetype(i)] = m_raw.at(m_columnOrder[i]);
    return true;
}

bool AllocationEngine::Pass::start(const QString &sourceSql, const QString &deleteSql)
{
    m_transaction = std::make_unique<PassTransaction>(m_engine.m_session, m_dialect, m_engine.m_callerTransaction);
    if (DbError e = m_transaction->begin()) {
        m_outcome = fatal(e);
        return false;
    }
    if (!takeSideLock())
        return false;
    m_source = std::make_unique<SourceStream>(m_engine.m_session, m_dialect);
    DbError opened = boundLockWait();
    if (!opened)
        opened = m_source->open(sourceSql);
    if (DbError e = opened) {
        m_outcome = isRefusal(e) ? endRefused(e) : fatal(e);
        return false;
    }
    if (m_source->rowCount() == 0) {
        m_outcome = endUnchanged();
        return false;
    }
    const QStringList expected = m_which == AllocationPass::Bank ? bankSourceColumns() : instalmentSourceColumns(m_p.side);
    QString missing;
    if (!findColumns(expected, m_source->columnNames(), m_columnOrder, &missing)) {
        m_outcome = fatal(missingColumnError(missing));
        return false;
    }
    progress(0, m_source->rowCount());
    DbError e;
    switch (m_writer.run(deleteSql, &e)) {
    case GuardedWriter::Step::Done: return true;
    case GuardedWriter::Step::Fatal: m_outcome = fatal(e); return false;
    case GuardedWriter::Step::Refused:
        // New results written over the old ones would add up to wrong figures.
        m_outcome = endRefused(e);
        return false;
    }
    return false;
}

AllocationOutcome AllocationEngine::Pass::finish()
{
    if (!writeBatch())
        return fatal(m_error);
    if (m_source->error())
        return fatal(m_source->error());
    m_source->close();
    if (DbError e = boundLockWait())
        return fatal(e);
    if (DbError e = m_transaction->commit())
        return fatal(e);
    m_transaction.reset();
    m_source.reset();
    if (m_negatives.count > 0)
        occurrence(negativeSharesText(m_p.side, m_which == AllocationPass::Bank, m_negatives.count, m_negatives.sum));
    progress(0, 0);
    return {};
}

bool AllocationEngine::Pass::writeBatch()
{
    return m_writer.insert(m_insertHead, m_batch, &m_error) && m_writer.insert(m_parkedHead, m_parkedBatch, &m_error, m_parkedTail);
}

bool AllocationEngine::Pass::batchFull() const { return m_batch.size() + m_parkedBatch.size() >= m_engine.m_batchRows; }

void AllocationEngine::Pass::parkedRow(qint64 rowId, std::initializer_list<Money> amounts)
{
    QString tuple = QLatin1Char('(') + QString::number(rowId);
    for (const Money &m : amounts) {
        tuple += QLatin1Char(',');
        m_forms.amount(tuple, m);
    }
    tuple += QLatin1Char(')');
    m_parkedBatch << tuple;
}

bool AllocationEngine::Pass::loadStoredCandidates()
{
    const InstalmentColumns c(m_p.side);
    BlockReader reader(m_engine.m_session);
    if ((m_error = reader.open(storedCandidatesSql(m_p))))
        return false;
    QStringList row;
    while (reader.next(row))
        m_stored.insert(identityKey(row, c.category() + 1), row.value(c.category() + 1));
    m_error = reader.error();
    return !m_error;
}

AllocationOutcome AllocationEngine::Pass::instalmentsPass()
{
    if (!m_p.sourcePass)
        return deleteOnly(deleteInstalmentResultsSql(m_p), noSourceRowsText(m_p.side));
    if (m_engine.m_computedInDatabase && setbased::supported(m_dialect))
        return computedInDatabase(instalmentSourceSql(m_p), instalmentResultScope(m_p));
    if (!start(instalmentSourceSql(m_p), deleteInstalmentResultsSql(m_p)))
        return m_outcome;
    if (m_p.hasInitialDate() && !loadStoredCandidates())
        return isRefusal(m_error) ? endRefused(m_error) : fatal(m_error);

    m_insertHead = instalmentBatchInsertHead(m_p);
    m_parked = m_source->parkedTable();
    if (!m_parked.isEmpty()) {
        m_parkedHead = instalmentParkedInsertHead(m_p);
        m_parkedTail = parkedInsertTail(m_parked);
    }
    if (!streamInstalments())
        return fatal(m_error);
    return finish();
}

void AllocationEngine::Pass::streamProgress(qint64 done, qint64 total) const
{
    if (m_rangeTotal < 0)
        progress(done, total);
    else
        progress(m_rangeBase + done, m_rangeTotal);
}

bool AllocationEngine::Pass::streamInstalments()
{
    const InstalmentColumns c(m_p.side);
    const qint64 total = m_source->rowCount();
    qint64 done = 0;
    SourceRow row;
    SourceRow groupRow;
    while (nextRow(row)) {
        bool sameGroup = !groupRow.isEmpty();
        for (int i = 0; sameGroup && i < c.keyCount; ++i)
            sameGroup = row.at(i) == groupRow.at(i);
        if (!sameGroup) {
            if (!flushInstalmentGroup())
                return false;
            groupRow = row;
        }

        InstalmentShare *share = nullptr;
        for (InstalmentShare &s : m_instalmentGroup)
            if (s.row.at(c.application()) == row.at(c.application()) && s.row.at(c.category()) == row.at(c.category())) {
                share = &s;
                break;
            }
        if (!share && !m_stored.isEmpty()) {
            const auto found = m_stored.constFind(identityKey(row, c.category() + 1));
            if (found != m_stored.constEnd()) {
                m_instalmentGroup.push_back({row, {}, {}, {}, true, false, found.value()});
                share = &m_instalmentGroup.back();
            }
        }
        if (!share) {
            m_instalmentGroup.push_back({row, written(row.at(c.valor())), written(row.at(c.desconto())), written(row.at(c.acrescimo())),
                                         false, false, row.at(c.recebimento()), m_source->rowId()});
        } else if (m_p.hasInitialDate() && sortableDay(row.at(c.recebimento())) != sortableDay(share->storedRecebimento)) {
            if (m_reportConflicts)
                occurrence(earlierPaymentText(m_p, row, share->storedRecebimento));
        } else {
            share->valor += written(row.at(c.valor()));
            share->desconto += written(row.at(c.desconto()));
            share->acrescimo += written(row.at(c.acrescimo()));
            share->added = share->stored;
        }
        if (++done % kProgressStep == 0)
            streamProgress(done, total);
    }
    if (!flushInstalmentGroup())
        return false;
    streamProgress(done, total);
    return true;
}

bool AllocationEngine::Pass::flushInstalmentGroup()
{
    const InstalmentColumns c(m_p.side);
    for (const InstalmentShare &s : m_instalmentGroup) {
        if (s.stored) {
            if (!s.added)
                continue;
            // Shares meeting a stored row of the same payment date are added to it.
            SourceRow sum = s.row;
            sum[c.valor()] = s.valor.toString(4);
            sum[c.desconto()] = s.desconto.toString(4);
            sum[c.acrescimo()] = s.acrescimo.toString(4);
            DbError e;
            const GuardedWriter::Step step = m_writer.run(instalmentAddSql(m_p, sum), &e);
            if (step == GuardedWriter::Step::Fatal) {
                m_error = e;
                return false;
            }
            if (step == GuardedWriter::Step::Refused)
                m_writer.warn(e);
            continue;
        }
        if (!m_parked.isEmpty() && plainDay(s.row.at(c.emissao())) && plainDay(s.row.at(c.vencimento()))
            && plainDay(s.row.at(c.recebimento()))) {
            parkedRow(s.rowId, {s.valor, s.desconto, s.acrescimo});
            continue;
        }
        QString tuple;
        tuple.reserve(256);
        tuple += QLatin1Char('(');
        for (int i = 0; i <= c.category(); ++i) {
            LiteralForms::text(tuple, s.row.at(i));
            tuple += QLatin1Char(',');
        }
        for (int i : {c.emissao(), c.vencimento(), c.recebimento()}) {
            m_forms.date(tuple, s.row.at(i));
            tuple += QLatin1Char(',');
        }
        m_forms.amount(tuple, s.valor);
        tuple += QLatin1Char(',');
        m_forms.amount(tuple, s.desconto);
        tuple += QLatin1Char(',');
        m_forms.amount(tuple, s.acrescimo);
        tuple += QLatin1Char(')');
        m_batch << tuple;
    }
    m_instalmentGroup.clear();
    if (batchFull())
        return writeBatch();
    return true;
}

AllocationOutcome AllocationEngine::Pass::bankPass()
{
    if (!m_p.bankPass)
        return deleteOnly(deleteBankResultsSql(m_p), noBankRowsText());
    if (m_engine.m_computedInDatabase && setbased::supported(m_dialect))
        return computedInDatabase(bankSourceSql(m_p), bankResultScope(m_p));
    if (!start(bankSourceSql(m_p), deleteBankResultsSql(m_p)))
        return m_outcome;

    m_insertHead = bankBatchInsertHead(m_p);
    m_parked = m_source->parkedTable();
    if (!m_parked.isEmpty()) {
        m_parkedHead = bankParkedInsertHead(m_p);
        m_parkedTail = parkedInsertTail(m_parked);
    }
    if (!streamBank())
        return fatal(m_error);
    return finish();
}

bool AllocationEngine::Pass::streamBank()
{
    using namespace BankColumn;
    const qint64 total = m_source->rowCount();
    qint64 done = 0;
    SourceRow row;
    SourceRow groupRow;
    QString groupData;
    while (nextRow(row)) {
        // The stored row is found by the literals of DATA and HORA, to the second.
        const QString data = dateTimeDigits(row.at(Data));
        bool sameGroup = !groupRow.isEmpty() && data == groupData;
        for (int i = 0; sameGroup && i < Data; ++i)
            sameGroup = row.at(i) == groupRow.at(i);
        if (!sameGroup) {
            if (!flushBankGroup())
                return false;
            groupRow = row;
            groupData = data;
        }
        const QString hora = dateTimeDigits(row.at(Hora));
        BankShare *share = nullptr;
        for (BankShare &s : m_bankGroup)
            if (s.hora == hora && s.row.at(Aplicacao) == row.at(Aplicacao) && s.row.at(Categoria) == row.at(Categoria)) {
                share = &s;
                break;
            }
        if (share)
            share->valor += written(row.at(ValorLiq));
        else
            m_bankGroup.push_back({row, hora, written(row.at(ValorLiq)), m_source->rowId()});
        if (++done % kProgressStep == 0)
            streamProgress(done, total);
    }
    if (!flushBankGroup())
        return false;
    streamProgress(done, total);
    return true;
}

bool AllocationEngine::Pass::flushBankGroup()
{
    using namespace BankColumn;
    for (const BankShare &s : m_bankGroup) {
        if (!m_parked.isEmpty() && plainMoment(s.row.at(Data)) && plainMoment(s.row.at(Hora)) && plainDay(s.row.at(Compensacao))
            && plainDay(s.row.at(DataCad)) && plainDay(s.row.at(DataAlt)) && plainDay(s.row.at(DataComp))) {
            parkedRow(s.rowId, {s.valor});
            continue;
        }
        QString tuple;
        tuple.reserve(384);
        tuple += QLatin1Char('(');
        for (int i = 0; i < Count; ++i) {
            if (i > 0)
                tuple += QLatin1Char(',');
            switch (i) {
            case Data:
            case Hora: m_forms.dateTime(tuple, s.row.at(i)); break;
            case ValorLiq: m_forms.amount(tuple, s.valor); break;
            case Compensacao:
            case DataCad:
            case DataAlt:
            case DataComp: m_forms.date(tuple, s.row.at(i)); break;
            default: LiteralForms::text(tuple, s.row.at(i)); break;
            }
        }
        tuple += QLatin1Char(')');
        m_batch << tuple;
    }
    m_bankGroup.clear();
    if (batchFull())
        return writeBatch();
    return true;
}

bool AllocationEngine::Pass::streamRange(qint64 first, qint64 last)
{
    const bool bank = m_which == AllocationPass::Bank;
    const QStringList columns = bank ? bankSourceColumns() : instalmentSourceColumns(m_p.side);
    m_source = std::make_unique<SourceStream>(m_engine.m_session, m_dialect);
    if ((m_error = boundLockWait()))
        return false;
    if ((m_error = m_source->open(setbased::rangeSourceSql(m_dialect, columns, first, last))))
        return false;
    QString missing;
    if (!findColumns(columns, m_source->columnNames(), m_columnOrder, &missing)) {
        m_error = missingColumnError(missing);
        return false;
    }
    m_insertHead = bank ? bankBatchInsertHead(m_p) : instalmentBatchInsertHead(m_p);
    m_parked = m_source->parkedTable();
    if (!m_parked.isEmpty()) {
        m_parkedHead = bank ? bankParkedInsertHead(m_p) : instalmentParkedInsertHead(m_p);
        m_parkedTail = parkedInsertTail(m_parked);
    }
    m_rangeBase = first - 1;
    bool ok = bank ? streamBank() : streamInstalments();
    // Written while the stream's own parked rows are still there.
    ok = ok && writeBatch();
    if (ok && m_source->error()) {
        m_error = m_source->error();
        ok = false;
    }
    m_source.reset();
    return ok;
}

bool AllocationEngine::Pass::chunkEnds(const QStringList &keys, qint64 chunkRows, qint64 total, std::vector<qint64> &ends)
{
    // A chunk ends before the first key change after a multiple of its rows; one query finds
    // them all (two multiples inside one instalment give the same end, which the caller skips).
    QList<qint64> points;
    for (qint64 point = chunkRows; point < total; point += chunkRows)
        points << point;
    if (!points.isEmpty()) {
        RecordSet changes = m_engine.m_session.query(setbased::keyChangesSql(m_dialect, keys, points));
        if (!changes.ok()) {
            m_error = changes.error();
            return false;
        }
        for (; !changes.eof(); changes.moveNext())
            if (!changes.isNull(QStringLiteral("E")))
                ends.push_back(changes.text(QStringLiteral("E")).toLongLong() - 1);
    }
    ends.push_back(total);
    return true;
}

AllocationOutcome AllocationEngine::Pass::computedInDatabase(const QString &sourceSql, const ResultScope &scope)
{
    DbSession &session = m_engine.m_session;
    const bool bank = m_which == AllocationPass::Bank;
    const bool sqlite = m_dialect.setBasedForm() == Dialect::SetBasedForm::Sqlite;
    const ParkFreesQuickly quickFree(session, sqlite);
    m_transaction = std::make_unique<PassTransaction>(session, m_dialect, m_engine.m_callerTransaction);
    if (DbError e = m_transaction->begin())
        return fatal(e);
    if (!takeSideLock())
        return m_outcome;

    // The source rows, parked once in their order and counted.
    session.executeInBatch(setbased::dropSql(m_dialect));
    DbError parked = boundLockWait();
    if (!parked)
        parked = session.executeInBatch(setbased::parkSql(m_dialect, sourceSql));
    for (const QString &sql : setbased::afterParkSql(m_dialect))
        if (!parked)
            parked = session.executeInBatch(sql);
    if (parked)
        return isRefusal(parked) ? endRefused(parked) : fatal(parked);
    const InstalmentColumns c(m_p.side);
    const QStringList columns = bank ? bankSourceColumns() : instalmentSourceColumns(m_p.side);
    const QStringList amounts = bank ? QStringList{columns.at(BankColumn::ValorLiq)}
                                     : QStringList{columns.at(c.valor()), columns.at(c.desconto()), columns.at(c.acrescimo())};
    qint64 total = 0;
    bool negatives = false;
    {
        RecordSet rs = session.query(setbased::countSql(m_dialect, amounts));
        if (!rs.ok())
            return isRefusal(rs.error()) ? endRefused(rs.error()) : fatal(rs.error());
        total = rs.text(QStringLiteral("N")).toLongLong();
        negatives = rs.text(QStringLiteral("NEG")).toLongLong() > 0;
    }
    if (total == 0)
        return endUnchanged();
    progress(0, total);
    // SQLite deletes row by row, each index entry too; when the scope takes every stored row
    // (the side's lock keeps others from adding one meanwhile), emptying the table is the same
    // delete done a page at a time.
    QString deleteSql = scope.deleteSql();
    if (sqlite) {
        RecordSet kept = session.query(setbased::keptRowSql(scope));
        if (!kept.ok())
            return isRefusal(kept.error()) ? endRefused(kept.error()) : fatal(kept.error());
        if (kept.eof())
            deleteSql = setbased::emptyingDeleteSql(scope);
    }
    DbError e;
    switch (m_writer.run(deleteSql, &e)) {
    case GuardedWriter::Step::Done: break;
    case GuardedWriter::Step::Fatal: return fatal(e);
    case GuardedWriter::Step::Refused: return endRefused(e);
    }

    // From an initial date, the shares left out are reported by one query, in the order the
    // streaming pass meets them; a share adding to a stored result of its own day sends its
    // range to the stream, which makes that addition.
    std::vector<qint64> streamed;
    if (!bank && m_p.hasInitialDate()) {
        // Read before any chunk adds its rows, for a range that streams.
        if (!loadStoredCandidates())
            return isRefusal(m_error) ? endRefused(m_error) : fatal(m_error);
        BlockReader reader(session);
        if ((e = reader.open(setbased::conflictsSql(m_dialect, m_p))))
            return isRefusal(e) ? endRefused(e) : fatal(e);
        QStringList row;
        const int identity = c.category() + 1;
        while (reader.next(row)) {
            if (row.value(identity + 3) == QLatin1String("1")) {
                streamed.push_back(row.at(0).toLongLong());
                continue;
            }
            occurrence(earlierPaymentText(m_p, row.mid(1, identity), row.value(identity + 2)));
        }
        if ((e = reader.error()))
            return fatal(e);
        m_reportConflicts = false;
    }

    // Chunks of whole instalments (or movements), so the bar moves between them.
    const QStringList keys = columns.mid(0, bank ? 6 : c.keyCount);
    m_rangeTotal = total;
    // Some thirty chunks: the bar moves often enough, and the statements stay few. None under
    // 16,384 rows, a fraction of a second of work: each chunk's statements cost the same
    // whatever its size.
    const qint64 chunkRows = m_engine.m_chunkRows > 0 ? m_engine.m_chunkRows : qBound(qint64(16384), total / 32, qint64(65536));
    std::vector<qint64> ends;
    if (!chunkEnds(keys, chunkRows, total, ends))
        return fatal(m_error);
    qint64 first = 1;
    for (const qint64 last : ends) {
        if (last < first)
            continue;
        bool stream = std::any_of(streamed.cbegin(), streamed.cend(), [&](qint64 n) { return n >= first && n <= last; });
        NegativeShareTally chunkNegatives;
        if (!stream && negatives) {
            // Counted before the chunk is written: from an initial date, the shares counted
            // are those of identities without a stored result.
            RecordSet rs = session.query(bank ? setbased::bankNegativesSql(m_dialect, first, last)
                                              : setbased::instalmentNegativesSql(m_dialect, m_p, first, last));
            if (!rs.ok())
                return fatal(rs.error());
            chunkNegatives.count = rs.text(QStringLiteral("N")).toLongLong();
            const QString sum = rs.text(QStringLiteral("S"));
            chunkNegatives.sum = sqlite ? Money::fromUnits(sum.toLongLong() * 100) : Money::fromDbText(sum);
        }
        if (!stream) {
            if (m_engine.m_interruption)
                if ((e = m_engine.m_interruption()))
                    return fatal(e);
            const QString chunk =
                bank ? setbased::bankChunkSql(m_dialect, m_p, first, last) : setbased::instalmentChunkSql(m_dialect, m_p, first, last);
            switch (m_writer.run(chunk, &e)) {
            case GuardedWriter::Step::Done:
                m_negatives.count += chunkNegatives.count;
                m_negatives.sum += chunkNegatives.sum;
                break;
            case GuardedWriter::Step::Fatal: return fatal(e);
            case GuardedWriter::Step::Refused: stream = true; break;
            }
        }
        if (stream && !streamRange(first, last))
            return fatal(m_error);
        progress(last, total);
        first = last + 1;
    }

    if ((e = session.executeInBatch(setbased::dropSql(m_dialect))))
        return fatal(e);
    if ((e = boundLockWait()))
        return fatal(e);
    if ((e = m_transaction->commit()))
        return fatal(e);
    m_transaction.reset();
    if (m_negatives.count > 0)
        occurrence(negativeSharesText(m_p.side, bank, m_negatives.count, m_negatives.sum));
    progress(0, 0);
    return {};
}

AllocationEngine::AllocationEngine(DbSession &session, AllocationCallbacks callbacks)
    : m_session(session), m_callbacks(std::move(callbacks))
{
}

void AllocationEngine::setBatchRows(int rows)
{
    m_batchRows = qBound(1, rows, 1000);
    m_chunkRows = m_batchRows;
}

void AllocationEngine::setLockWait(int milliseconds) { m_lockWaitMs = qMax(1, milliseconds); }

void AllocationEngine::reportUnchangedPasses()
{
    for (const QString &line : std::as_const(m_unchangedLines))
        if (m_callbacks.occurrence)
            m_callbacks.occurrence(line);
    m_unchangedLines.clear();
}

AllocationOutcome AllocationEngine::sourcePass(const AllocationParameters &parameters)
{
    const AllocationOutcome outcome = Pass(*this, parameters, AllocationPass::Source).instalments();
    restoreLockWait(parameters);
    return outcome;
}

AllocationOutcome AllocationEngine::bankPass(const AllocationParameters &parameters)
{
    const AllocationOutcome outcome = Pass(*this, parameters, AllocationPass::Bank).bank();
    restoreLockWait(parameters);
    return outcome;
}

void AllocationEngine::restoreLockWait(const AllocationParameters &parameters)
{
    // What a pass left of its wait would otherwise bound the session's next statements.
    const Dialect &dialect = *parameters.dialect;
    if (dialect.lockWaitOutlivesTransaction() && m_session.isOpen())
        m_session.execute(dialect.lockWaitSql(m_lockWaitMs));
}

AllocationOutcome AllocationEngine::runSourcePass(const AllocationParameters &parameters)
{
    const AllocationOutcome outcome = sourcePass(parameters);
    reportUnchangedPasses();
    return outcome;
}

AllocationOutcome AllocationEngine::runBankPass(const AllocationParameters &parameters)
{
    const AllocationOutcome outcome = bankPass(parameters);
    reportUnchangedPasses();
    return outcome;
}

AllocationOutcome AllocationEngine::run(const AllocationParameters &parameters)
{
    m_unchangedLines.clear();
    AllocationOutcome outcome = sourcePass(parameters);
    if (!outcome.completed) {
        reportUnchangedPasses();
        return outcome;
    }
    const AllocationOutcome bank = bankPass(parameters);
    const int unchanged = outcome.passesUnchanged + bank.passesUnchanged;
    const int warnings = outcome.warnings + bank.warnings;
    const qint64 negatives = outcome.negativesZeroed + bank.negativesZeroed;
    outcome = bank;
    outcome.passesUnchanged = unchanged;
    outcome.warnings = warnings;
    outcome.negativesZeroed = negatives;
    reportUnchangedPasses();
    if (!outcome.completed)
        return outcome;
    if (m_callbacks.pumpEvents)
        m_callbacks.pumpEvents();
    if (m_callbacks.occurrence)
        m_callbacks.occurrence(finishedText() + QLatin1Char('.'));
    return outcome;
}

} // namespace gtr
