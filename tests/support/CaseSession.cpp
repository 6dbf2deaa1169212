/*
 * Keeps one TestSession per case: open replaces any earlier one and runs the fixture rows, and
 * close releases it, returning its endRunAfterError count.
 */
#include "CaseSession.h"

namespace gtr::test {

bool CaseSession::open(const QString &backend, const QStringList &statements)
{
    // The old session is destroyed before the new one is made, so two never exist at once.
    m_ts.reset();
    m_ts = std::make_unique<TestSession>(backend);
    m_error = m_ts->error();
    if (!m_ts->ok())
        return false;
    if (!statements.isEmpty() && !m_ts->database().exec(statements)) {
        m_error = QStringLiteral("the fixture rows failed");
        return false;
    }
    return true;
}

RecordingPrompter &CaseSession::recorder()
{
    m_ts->prompter().entries.clear();
    return m_ts->prompter();
}

int CaseSession::close()
{
    if (!m_ts)
        return 0;
    // The count is taken before reset, since the desktop record belongs to the session.
    const int endRuns = m_ts->desktop().count(QStringLiteral("endRunAfterError"));
    m_ts.reset();
    return endRuns;
}

} // namespace gtr::test
