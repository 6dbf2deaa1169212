#pragma once

#include "allocation/AllocationStatements.h"
#include "data/DbError.h"

#include <QString>
#include <functional>

namespace gtr {

// The two passes of a run, each with its progress bar (ProgressBar1, ProgressBar2).
enum class AllocationPass { Source, Bank };

// How a run talks to whoever drives it (the calculation screen, gtr-cli, tests).
struct AllocationCallbacks {
    // One line for "Ocorrências de Processamento", full stop included.
    std::function<void(const QString &line)> occurrence;
    // The pass's bar: value of maximum; (0, 0) empties it.
    std::function<void(AllocationPass pass, qint64 value, qint64 maximum)> progress;
    // A statement refused with 3146, 3156 or 3158: the warning to show; the run goes on.
    // Unset, the warning goes to the installed prompter.
    std::function<void(const QString &text, const DbError &error)> warning;
    // Lets pending window events run between batches.
    std::function<void()> pumpEvents;
};

// The end of a run or pass. Not completed: an error other than the refusals above stopped
// it; the caller shows the standard error box (and the screen then ends the program).
struct AllocationOutcome {
    bool completed = true;
    DbError error;
    // Passes that left their results as they were (a refused write rolled them back); the run
    // went on and said so in an occurrence line. A scheduled run must learn its results are stale.
    int passesUnchanged = 0;
    // Statements refused with a warning (rows left out) during the run.
    int warnings = 0;
    // Stopped before its delete: another calculation of the side held its lock past the
    // time limit. Nothing was changed; the user may simply try again.
    bool otherCalculationRunning = false;
    // Negative shares written as 0.00, each pass that wrote any saying so in one occurrence
    // line: a reversal in the source is not silently dropped.
    qint64 negativesZeroed = 0;
    bool incomplete() const { return passesUnchanged > 0 || warnings > 0; }
};

// The warning shown for a refused statement, by its error number; empty for other numbers.
QString refusalWarningText(const DbError &error);
// True for the errors after which the run goes on with its next step.
bool isRefusal(const DbError &error);

} // namespace gtr
