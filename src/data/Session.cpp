/*
 * Resolves each part of a Session to its own pointer or, when unset, to the process-wide adapter,
 * and lets ScopedSession install a session as current for a scope. Installing puts the session's
 * context, prompter and desktop into the global lend slots and pushes what they held onto a stack.
 * The destructor pops and restores them, so scopes must end in the reverse order they began.
 */
#include "data/Session.h"

#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Dialect.h"

#include <QList>

namespace gtr {

namespace {
Session *&installedSession()
{
    // Null until a ScopedSession installs a session, so current() gives the process default until
    // then.
    static Session *installed = nullptr;
    return installed;
}

// What a session installed as current lends to the process-wide adapters, to give back after.
struct Lent {
    SessionContext *context = nullptr;
    Prompter *prompter = nullptr;
    DesktopServices *desktop = nullptr;
};
QList<Lent> &lentStack()
{
    static QList<Lent> stack;
    return stack;
}
} // namespace

DbSession &Session::db() const { return m_db ? *m_db : DbSession::instance(); }

SessionContext &Session::context() const { return m_context ? *m_context : session(); }

const Dialect &Session::dialect() const { return Dialect::forServerType(context().serverType); }

Prompter &Session::prompter() const { return m_prompter ? *m_prompter : Prompter::current(); }

DesktopServices &Session::desktop() const { return m_desktop ? *m_desktop : DesktopServices::current(); }

// The process default shares the form held by handOff(), so both routes reach one object; any
// other session keeps its own.
ActiveForm &Session::activeForm() const { return m_isProcessDefault ? handOff().activeForm : m_activeForm; }

Session &Session::current()
{
    static Session processDefault;
    // Marks the default so activeForm uses handOff()'s form.
    processDefault.m_isProcessDefault = true;
    return installedSession() ? *installedSession() : processDefault;
}

ScopedSession::ScopedSession(Session &session) : m_previous(installedSession())
{
    installedSession() = &session;
    // A part the session leaves out stays what it was.
    Lent before;
    // lend(nullptr) hands back the slot's previous holder and empties it; the next lend puts in
    // the session's own part or, if it has none, that previous holder.
    before.context = lendSessionContext(nullptr);
    lendSessionContext(session.m_context ? session.m_context : before.context);
    before.prompter = Prompter::lend(nullptr);
    Prompter::lend(session.m_prompter ? session.m_prompter : before.prompter);
    before.desktop = DesktopServices::lend(nullptr);
    DesktopServices::lend(session.m_desktop ? session.m_desktop : before.desktop);
    lentStack().append(before);
}

ScopedSession::~ScopedSession()
{
    // takeLast pairs this destructor with the most recent constructor, undoing its lends before
    // the installed pointer is put back.
    const Lent before = lentStack().takeLast();
    lendSessionContext(before.context);
    Prompter::lend(before.prompter);
    DesktopServices::lend(before.desktop);
    installedSession() = m_previous;
}

// The suite's db() helper: the adapter over the current session.
DbSession &db() { return Session::current().db(); }

} // namespace gtr
