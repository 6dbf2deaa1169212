/*
 * Keeps the process-wide session record, the hand-off values and the server clock as
 * function-local statics, with a lendable pointer over the session record.
 */
#include "common/SessionContext.h"

namespace gtr {

QString versionText() { return QStringLiteral("%1.%2 Rev. %3").arg(GTR_VERSION_MAJOR).arg(GTR_VERSION_MINOR).arg(GTR_VERSION_REVISION); }

QString productName() { return QString::fromUtf8(GTR_PRODUCT_NAME); }

namespace {
SessionContext *&lentContext()
{
    static SessionContext *lent = nullptr;
    return lent;
}
} // namespace

// resetSession() writes through this function, so while a context is lent it clears the lent
// context and leaves the default untouched.
SessionContext &session()
{
    static SessionContext context;
    return lentContext() ? *lentContext() : context;
}

SessionContext *lendSessionContext(SessionContext *context)
{
    SessionContext *previous = lentContext();
    lentContext() = context;
    return previous;
}

HandOff &handOff()
{
    static HandOff values;
    return values;
}

void resetSession()
{
    session() = SessionContext{};
    handOff() = HandOff{};
}

namespace {
std::function<QDateTime()> &clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

void setServerClock(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

// An empty function means no session clock is installed, so setServerClock({}) brings back the
// workstation clock.
QDateTime serverClock() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

} // namespace gtr
