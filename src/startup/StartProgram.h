#pragma once

#include <QString>
#include <functional>

namespace gtr {

class Session;

// The four fixed-position fields handed over by the suite's menu program.
struct HandOffFields {
    QString configFileName; // positions 1-20, blanks kept
    QString codigoEmp;      // 21-22
    QString chamada;        // 23-30
    QString matricula;      // 31-45, padded to 15
};

HandOffFields parseHandOff(const QString &parameterText);

// The process's arguments as the one parameter text of the hand-off. The menu program
// passes it as a single argument; split arguments are joined by one blank.
QString parameterTextFrom(const QStringList &arguments);

// What the start-up needs from the layers above it.
struct StartHooks {
    std::function<bool()> loadSessionContext; // false: the run must end
    std::function<void()> showMainWindow;
    std::function<void()> showLoginWindow;
    // The wait cursor while the database opens; unset, nothing is shown.
    std::function<void(bool busy)> setBusy;
};

// Exit code when the run must end before any window, or -1 when the event loop takes over.
enum : int { ContinueRun = -1 };

// Decides how the run begins: a hand-off goes to the main window without a password only
// when its configuration file turns the trusted hand-off on; otherwise, and without a
// hand-off, the splash and the login window (which, after a hand-off, finds the configuration,
// user and company in the session's context). The database opened is the session's.
int StartProgram(Session &session, const QString &parameterText, const StartHooks &hooks);

} // namespace gtr
