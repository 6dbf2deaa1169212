#pragma once

#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "TestDb.h"

#include <memory>

namespace gtr::test {

// A test case's own session: a fresh database on a connection of its own, a context set for
// its dialect (user and company left to the case), a recording prompter and recording
// desktop services. While it lives it is also the current session, so the suite's helper
// functions (session(), SqlDate, ShowErrorBox, …) see the same pieces.
class TestSession {
public:
    explicit TestSession(const QString &backend = QStringLiteral("sqlite"), bool withSchema = true);
    ~TestSession();
    TestSession(const TestSession &) = delete;
    TestSession &operator=(const TestSession &) = delete;

    bool ok() const { return m_database && m_database->ok(); }
    QString error() const { return m_database ? m_database->error() : QString(); }

    Session &session() { return m_session; }
    operator Session &() { return m_session; } // NOLINT: hand it where a Session is asked for
    TestDatabase &database() { return *m_database; }
    DbSession &db() { return m_db; }
    SessionContext &context() { return m_context; }
    RecordingPrompter &prompter() { return m_prompter; }
    RecordingDesktopServices &desktop() { return m_desktop; }

private:
    SessionContext m_context;
    DbSession m_db;
    RecordingPrompter m_prompter;
    RecordingDesktopServices m_desktop;
    Session m_session;
    ScopedSession m_current;
    std::unique_ptr<TestDatabase> m_database;
};

} // namespace gtr::test
