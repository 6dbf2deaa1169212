/*
 * Gives each TestSession a connection name of its own, builds the test database on that
 * connection, then copies its connect string and server type into the context with "." as decimal
 * separator.
 */
#include "TestSession.h"

namespace gtr::test {

namespace {
QString nextConnectionName()
{
    static int counter = 0;
    // Pre-increment makes the names test-session-1, test-session-2, … in construction order.
    return QStringLiteral("test-session-%1").arg(++counter);
}
} // namespace

TestSession::TestSession(const QString &backend, bool withSchema)
    : m_db(nextConnectionName()), m_session(&m_db, &m_context, &m_prompter, &m_desktop), m_current(m_session)
{
    m_database = std::make_unique<TestDatabase>(backend, &m_db, withSchema);
    m_context.connectString = m_database->connectString();
    m_context.serverType = m_database->serverType();
    m_context.decimalSeparator = QStringLiteral(".");
}

TestSession::~TestSession() { m_database.reset(); }

} // namespace gtr::test
