/*
 * Runs the calculation row by row as a reference. Each pass reads its whole source into memory and
 * deletes the side's stored results. Then, for every row, it looks up a stored result and either
 * inserts a new one or adds the row to it. check() sorts every database error into done, refused
 * or fatal: a refusal is counted and shown as a warning and the row is skipped, while a fatal
 * error marks the outcome not completed and ends the pass. run() executes the source pass, then
 * the bank pass, and lists the finished occurrence only when both completed.
 */
#include "allocation/LiteralAllocation.h"

#include "allocation/SourceStream.h"
#include "data/Dialect.h"
#include "common/Prompter.h"

namespace gtr {

namespace {
// The source read to its end first. It is read the way the engine reads it, so that rows the
// statement's order leaves tied (shares of one result row) come in the same order, and every
// value as the server prints it: through the Qt driver a SQLite expression column takes the
// type of its first value, and a share of 589.60 after a whole one would come back as 589.
DbError readAll(DbSession &session, const AllocationParameters &p, const QString &sql, QList<SourceRow> *rows)
{
    // The read runs inside its own transaction, which lives until readAll returns; the source's
    // error after the last row is the read's result.
    DbTransaction transaction(session);
    if (DbError e = transaction.begin())
        return e;
    SourceStream source(session, *p.dialect);
    if (DbError e = source.open(sql))
        return e;
    SourceRow row;
    while (source.next(row))
        rows->append(row);
    return source.error();
}

void tally(NegativeShareTally &negatives, const SourceRow &row, std::initializer_list<int> columns)
{
    for (int column : columns)
        negatives.add(row.value(column));
}
} // namespace

LiteralAllocation::LiteralAllocation(DbSession &session, AllocationCallbacks callbacks)
    : m_session(session), m_callbacks(std::move(callbacks))
{
}

LiteralAllocation::Step LiteralAllocation::check(const DbError &error, AllocationOutcome *outcome) const
{
    // Only a refusal lets a pass go on past a failed step.
    if (!error)
        return Step::Done;
    if (!isRefusal(error)) {
        outcome->completed = false;
        outcome->error = error;
        return Step::Fatal;
    }
    ++outcome->warnings;
    const QString text = refusalWarningText(error);
    // The warning callback, when set, replaces the message box; the warning count rises either
    // way.
    if (m_callbacks.warning)
        m_callbacks.warning(text, error);
    else
        Prompter::current().message(text, Prompter::Icon::Warning);
    return Step::Refused;
}

void LiteralAllocation::progress(AllocationPass pass, qint64 value, qint64 maximum) const
{
    if (m_callbacks.progress)
        m_callbacks.progress(pass, value, maximum);
}

void LiteralAllocation::occurrence(const QString &text) const
{
    if (m_callbacks.occurrence)
        m_callbacks.occurrence(text + QLatin1Char('.'));
}

AllocationOutcome LiteralAllocation::runSourcePass(const AllocationParameters &p)
{
    AllocationOutcome outcome;
    // With the source pass switched off, the delete statement still runs and an occurrence is
    // listed.
    if (!p.sourcePass) {
        if (check(m_session.execute(deleteInstalmentResultsSql(p)), &outcome) == Step::Fatal)
            return outcome;
        occurrence(noSourceRowsText(p.side));
        return outcome;
    }
    QList<SourceRow> rows;
    // A failed or refused read, or an empty source, ends the pass before the delete, so the stored
    // results stay as they were; a refused read still leaves the outcome completed.
    if (check(readAll(m_session, p, instalmentSourceSql(p), &rows), &outcome) != Step::Done || rows.isEmpty()) {
        progress(AllocationPass::Source, 0, 0);
        return outcome;
    }
    progress(AllocationPass::Source, 0, rows.size());
    // The results are deleted only after the rows are in memory.
    if (check(m_session.execute(deleteInstalmentResultsSql(p)), &outcome) == Step::Fatal)
        return outcome;

    const InstalmentColumns c(p.side);
    NegativeShareTally negatives;
    qint64 done = 0;
    for (const SourceRow &row : rows) {
        RecordSet stored = m_session.query(instalmentLookupSql(p, row));
        // A refused look-up skips the row's write, but the row still counts toward progress.
        const Step looked = check(stored.error(), &outcome);
        if (looked == Step::Fatal)
            return outcome;
        if (looked == Step::Done) {
            DbError written;
            if (stored.eof()) {
                stored.close();
                tally(negatives, row, {c.valor(), c.desconto(), c.acrescimo()});
                written = m_session.execute(instalmentInsertSql(p, row));
            } else {
                const QString recebimento = stored.text(QStringLiteral("Recebimento"));
                stored.close();
                // With an initial date, a stored result whose Recebimento falls on another day is
                // left as it is and listed as an occurrence; its row adds nothing and is not
                // tallied.
                if (p.hasInitialDate() && sortableDay(row.value(c.recebimento())) != sortableDay(recebimento)) {
                    occurrence(earlierPaymentText(p, row, recebimento));
                } else {
                    tally(negatives, row, {c.valor(), c.desconto(), c.acrescimo()});
                    written = m_session.execute(instalmentAddSql(p, row));
                }
            }
            if (check(written, &outcome) == Step::Fatal)
                return outcome;
        }
        progress(AllocationPass::Source, ++done, rows.size());
    }
    if (negatives.count > 0)
        occurrence(negativeSharesText(p.side, false, negatives.count, negatives.sum));
    // Each pass reports only its own count; run() adds the two passes' counts.
    outcome.negativesZeroed = negatives.count;
    progress(AllocationPass::Source, 0, 0);
    return outcome;
}

AllocationOutcome LiteralAllocation::runBankPass(const AllocationParameters &p)
{
    AllocationOutcome outcome;
    if (!p.bankPass) {
        if (check(m_session.execute(deleteBankResultsSql(p)), &outcome) == Step::Fatal)
            return outcome;
        occurrence(noBankRowsText());
        return outcome;
    }
    QList<SourceRow> rows;
    if (check(readAll(m_session, p, bankSourceSql(p), &rows), &outcome) != Step::Done || rows.isEmpty()) {
        progress(AllocationPass::Bank, 0, 0);
        return outcome;
    }
    progress(AllocationPass::Bank, 0, rows.size());
    if (check(m_session.execute(deleteBankResultsSql(p)), &outcome) == Step::Fatal)
        return outcome;

    NegativeShareTally negatives;
    qint64 done = 0;
    for (const SourceRow &row : rows) {
        RecordSet stored = m_session.query(bankLookupSql(p, row));
        const Step looked = check(stored.error(), &outcome);
        if (looked == Step::Fatal)
            return outcome;
        if (looked == Step::Done) {
            // Unlike the source pass, the bank pass adds to a found result without comparing
            // dates.
            const bool found = !stored.eof();
            stored.close();
            tally(negatives, row, {BankColumn::ValorLiq});
            const DbError written = m_session.execute(found ? bankAddSql(p, row) : bankInsertSql(p, row));
            if (check(written, &outcome) == Step::Fatal)
                return outcome;
        }
        progress(AllocationPass::Bank, ++done, rows.size());
    }
    if (negatives.count > 0)
        occurrence(negativeSharesText(p.side, true, negatives.count, negatives.sum));
    outcome.negativesZeroed = negatives.count;
    progress(AllocationPass::Bank, 0, 0);
    return outcome;
}

AllocationOutcome LiteralAllocation::run(const AllocationParameters &p)
{
    AllocationOutcome outcome = runSourcePass(p);
    if (!outcome.completed)
        return outcome;
    const qint64 negatives = outcome.negativesZeroed;
    // The bank pass's outcome replaces the source pass's; only the negative count is carried over.
    outcome = runBankPass(p);
    outcome.negativesZeroed += negatives;
    if (!outcome.completed)
        return outcome;
    occurrence(finishedText());
    return outcome;
}

} // namespace gtr
