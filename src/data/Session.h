#pragma once

#include "common/SessionContext.h"

#include <QString>

namespace gtr {

class DbSession;
class Dialect;
class DesktopServices;
class Prompter;

// What a run works with: the connection and its dialect, the user and company, the prompter and
// the desktop services. app/ and cli/ create one and hand it to the stores and to each screen's
// constructor; tests build their own. A part left out falls back to the process's installed one,
// so a session can be made of just the pieces a caller cares about.
class Session {
public:
    Session() = default;
    Session(DbSession *db, SessionContext *context, Prompter *prompter = nullptr, DesktopServices *desktop = nullptr)
        : m_db(db), m_context(context), m_prompter(prompter), m_desktop(desktop)
    {
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    DbSession &db() const;
    // The user, the company and the configuration the session was opened with.
    SessionContext &context() const;
    // The dialect of the configuration's server type.
    const Dialect &dialect() const;
    Prompter &prompter() const;
    DesktopServices &desktop() const;

    ActiveForm &activeForm() const;

    // The session the suite's helper functions (session(), SqlDate, ServerNow, ShowErrorBox, …)
    // adapt to: the one installed, or the process's default until one is.
    static Session &current();

private:
    friend class ScopedSession;
    DbSession *m_db = nullptr;
    SessionContext *m_context = nullptr;
    Prompter *m_prompter = nullptr;
    DesktopServices *m_desktop = nullptr;
    mutable ActiveForm m_activeForm;
    bool m_isProcessDefault = false;
};

// Makes a session the current one for as long as it lives (app/, cli/ and test fixtures);
// the one before comes back after.
class ScopedSession {
public:
    explicit ScopedSession(Session &session);
    ~ScopedSession();
    ScopedSession(const ScopedSession &) = delete;
    ScopedSession &operator=(const ScopedSession &) = delete;

private:
    Session *m_previous;
};

} // namespace gtr
