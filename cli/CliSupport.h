#pragma once

#include "allocation/CalculationInput.h"
#include "common/Prompter.h"

#include <QByteArray>
#include <QString>

class QCommandLineParser;

namespace gtr {
class Session;
}

namespace gtr::cli {

// Exit status of every command.
enum ExitCode : int {
    ExitDone = 0,
    ExitFailed = 1,     // refused, or the work failed
    ExitUsage = 2,      // wrong command line
    ExitIncomplete = 3, // finished, but some results were not recalculated (or negative shares were written as zero)
};

// Text in the terminal's encoding: the character set of the locale (LC_CTYPE), UTF-8 where it
// names none beyond ASCII (C, POSIX), as a terminal today shows it.
QByteArray terminalBytes(const QString &text);
// A line on standard output (results) or standard error (everything else).
void out(const QString &text);
void err(const QString &text);
// A refusal or an error: "gtr-cli: " and the text, on standard error.
void fail(const QString &text);

// Every message of the shared code goes to standard error with the command's prefix, so a
// script's log tells whose line it is.
class CliPrompter : public ConsolePrompter {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
};

bool standardErrorIsTerminal();

// A configuration file named as given, or by its name in the program's folder; empty when
// neither exists.
QString configPath(const QString &name);

// The password from GTR_SENHA, else asked on the terminal without echo. False when there
// is neither (a scheduled run without the variable).
bool readPassword(const QString &user, QString *password);

// A refusal a user can act on: "gtr-cli: ", the screen's message, then the value in question.
void refuse(const QString &message, const QString &value);
// Prints what the shared code said while recorded; the first refusal line gets the value.
void replay(const RecordingPrompter &recorder, const QString &value);
// The login window's checks of user, password (expiry included) and company, on the session's
// database; on success the session's context is filled as after a login. Without
// registerVersion the module version is left for the command to register once its own checks
// have passed.
bool checkLogin(Session &session, const QString &typedUser, const QString &typedCompany, const QString &password,
                bool registerVersion = true);

// Reads the configuration file into the session's context and opens its database, as the
// login does; false (told) when the file holds no usable connection or the database does
// not open.
bool openConfiguredDatabase(Session &session, const QString &path);

// The session set-up of the commands that act as a user: the configuration of --config (as
// given or in the program's folder) opened, the password read, and the login window's checks of
// --usuario and --empresa. False when refused or failed (told, the database closed again).
bool signIn(Session &session, const QCommandLineParser &args, bool registerVersion);

// A menu entry's function, as the main window applies function authorization: the entry counts
// only under its granted sub-menu.
bool functionGranted(Session &session, const QString &subMenuFunction, const QString &function);

// The period and companies of calcular's options as the calculation screens' fields:
// --data-inicial, --data-base (with or without slashes), --empresa-inicial, --empresa-final.
CalculationFields periodFields(const QCommandLineParser &args);
// The options a refused field came from, with the values typed.
QString periodFieldValue(const QCommandLineParser &args, CalculationField field);
// The company range against the user's permissions, as the calculation screens check it: a
// refusal or a database error is shown, the database closed, and false returned.
bool permittedCompanyRange(Session &session, const QCommandLineParser &args, const AllocationParameters &parameters);

} // namespace gtr::cli
