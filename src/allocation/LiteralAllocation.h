#pragma once

#include "allocation/AllocationRun.h"
#include "data/DbSession.h"

namespace gtr {

// The calculation one source row at a time, statement by statement as the suite runs it:
// per row a look-up of the stored result, then an insert or an addition, each write in a
// transaction of its own. It is the reference that the engine's
// results are compared with in the tests and the benchmark; the product runs the engine.
class LiteralAllocation {
public:
    explicit LiteralAllocation(DbSession &session, AllocationCallbacks callbacks = {});

    AllocationOutcome run(const AllocationParameters &parameters);
    AllocationOutcome runSourcePass(const AllocationParameters &parameters);
    AllocationOutcome runBankPass(const AllocationParameters &parameters);

private:
    enum class Step { Done, Refused, Fatal };
    Step check(const DbError &error, AllocationOutcome *outcome) const;
    void progress(AllocationPass pass, qint64 value, qint64 maximum) const;
    void occurrence(const QString &text) const;

    DbSession &m_session;
    AllocationCallbacks m_callbacks;
};

} // namespace gtr
