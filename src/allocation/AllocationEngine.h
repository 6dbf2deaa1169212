#pragma once

#include "allocation/AllocationRun.h"
#include "data/DbSession.h"

#include <functional>

namespace gtr {

// The expense and revenue calculation: the payables (or receivables) pass, then the bank
// pass, then the closing occurrence line.
//
// Each pass is one transaction: it takes its side's lock (a second calculation of the side
// waits for the first, up to the lock wait, then stops with otherCalculationRunning), deletes
// the stored results of the range and writes the new ones, so an interruption (a lost
// connection, a killed process, an error that stops the run) leaves the previous results of
// the range as they were. Inside it, the source rows stream in the order of their statement,
// their columns found by name; the shares of one result row are summed in memory (the rows of
// one instalment or movement come together, so only those are held), and the result rows are
// written in batches, each under a savepoint: a batch refused with 3146, 3156 or 3158 is
// retried row by row, and each row still refused is reported through the warning callback and
// left out, as the suite does for a failed statement. A refusal whose cause is the database
// (read-only, full, connection lost, a key conflict on the results) stops the run instead. A
// pass whose delete or source is refused keeps its results, warns, and is named in an
// occurrence line before the closing one. The values written are those the single-row
// statements would splice (dates as day literals, amounts through SqlNumber, each share
// rounded to two decimals and a negative one as 0.00 before it is added, a pass that did so
// saying how many and their sum in one occurrence line); on SQLite, where the
// source rows are parked in a temporary table, a result row whose dates are plain is copied by
// the server from its first share, and only its row number and amounts are sent.
//
// A run from an initial date also reads the stored results that a share may meet (those of
// the instalments with a split paid from that date on), to report them as the suite does.
//
// How the calculation screen drives it (frmMovGtrRat::runCalculation, after the input check):
//
//     AllocationCallbacks callbacks;
//     callbacks.occurrence = [this](const QString &line) { AddOccurrence(line); };
//     callbacks.progress = [this](AllocationPass pass, qint64 value, qint64 maximum) {
//         showProgress(pass == AllocationPass::Source ? ProgressBar1 : ProgressBar2, value, maximum);
//     };
//     callbacks.warning = [&session](const QString &text, const DbError &) {
//         session.prompter().message(text, Prompter::Icon::Warning);   // with the arrow pointer
//     };
//     callbacks.pumpEvents = [] { QCoreApplication::processEvents(); };
//     AllocationEngine engine(session.db(), callbacks);
//     const AllocationOutcome outcome = engine.run(allocationParameters(...));
//     if (outcome.otherCalculationRunning)
//         session.prompter().message(outcome.error.description, Prompter::Icon::Warning);
//     else if (!outcome.completed) {
//         ShowErrorBox(outcome.error);
//         EndRun();   // as for any other database error of a calculation
//     }
//
// gtr-cli does the same without a window; outcome.incomplete() tells a scheduled run that a
// pass was left unchanged or rows were left out.
//
// The lines given to `occurrence` end with the full stop that AddOccurrence appends in the
// suite, so the screen's AddOccurrence only adds the line (clearing a full list first).
// `progress` comes at the start of a pass (0 of the row count), after every block of source
// rows and at the end (0, 0); keep the screen painting from `pumpEvents`.
class AllocationEngine {
public:
    explicit AllocationEngine(DbSession &session, AllocationCallbacks callbacks = {});

    // Both passes in their order, then "Rateio finalizado para parâmetros informados.".
    AllocationOutcome run(const AllocationParameters &parameters);
    AllocationOutcome runSourcePass(const AllocationParameters &parameters);
    AllocationOutcome runBankPass(const AllocationParameters &parameters);

    // Rows per INSERT statement (at most 1000): a batch of the streaming pass, or the source
    // rows of a chunk computed by the database (by default a 32nd of the pass's rows, from
    // 256 to 65536).
    void setBatchRows(int rows);
    // How long a pass waits for locks (another calculation of the side, a locked row or
    // database) before it gives up; 30 seconds unless set. The wait bounds the pass as a
    // whole: each statement waits at most for what is left of it.
    void setLockWait(int milliseconds);
    // Called before every batch is written; an error it returns stops the pass as a lost
    // connection would, everything of the pass rolled back. Tests force failures with it.
    void setInterruption(std::function<DbError()> check) { m_interruption = std::move(check); }
    // On SQLite and PostgreSQL each pass is computed by the database, a chunk of source rows
    // per statement, the streaming pass taking over a chunk the database refuses. Off, every
    // pass streams (the benchmark compares both).
    void setComputedInDatabase(bool on) { m_computedInDatabase = on; }
    // The caller has begun a transaction on the session and ends it (a preview rolls it
    // back): each pass then works under a savepoint of its own, released where it would
    // commit, and its locks stay until the caller ends the transaction.
    void setCallerTransaction(bool on) { m_callerTransaction = on; }

private:
    class Pass;
    AllocationOutcome sourcePass(const AllocationParameters &parameters);
    AllocationOutcome bankPass(const AllocationParameters &parameters);
    // The lines of the passes left unchanged, as occurrences.
    void reportUnchangedPasses();
    // Gives the session the engine's whole lock wait again where the setting outlives the
    // pass: what a pass left of it would bound the session's later statements.
    void restoreLockWait(const AllocationParameters &parameters);

    DbSession &m_session;
    AllocationCallbacks m_callbacks;
    std::function<DbError()> m_interruption;
    int m_batchRows = 500;
    int m_lockWaitMs = 30000;
    bool m_computedInDatabase = true;
    bool m_callerTransaction = false;
    qint64 m_chunkRows = 0; // 0: by the pass's rows
    QStringList m_unchangedLines;
};

} // namespace gtr
