#pragma once

#include "TestSession.h"

#include <QStringList>
#include <memory>

namespace gtr::test {

// The session of one case of a screen test: opened per case on a backend with the case's
// fixture rows, its prompter emptied for what the case hears from a point on, and closed at the
// end with the count of runs a database error ended (cases expect none).
class CaseSession {
public:
    // A fresh session on backend with statements run; false, with error(), when that failed.
    bool open(const QString &backend = QStringLiteral("sqlite"), const QStringList &statements = {});
    QString error() const { return m_error; }
    bool isOpen() const { return bool(m_ts); }

    TestSession &operator*() { return *m_ts; }
    TestSession *operator->() { return m_ts.get(); }
    TestDatabase &database() { return m_ts->database(); }
    // The prompter, emptied.
    RecordingPrompter &recorder();
    // Closes the session (nothing to do when none is open); the runs a database error ended in it.
    int close();

private:
    std::unique_ptr<TestSession> m_ts;
    QString m_error;
};

} // namespace gtr::test
