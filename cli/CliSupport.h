#pragma once

#include "Prompter.h"

#include <QString>

namespace gtr::cli {

// Exit status of every command.
enum ExitCode : int {
    ExitDone = 0,
    ExitFailed = 1,      // refused, or the work failed
    ExitUsage = 2,       // wrong command line
    ExitIncomplete = 3,  // finished, but some results were not recalculated
};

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

// The password from GTR_SENHA, else asked on the terminal without echo. False when there
// is neither (a scheduled run without the variable).
bool readPassword(const QString &user, QString *password);

} // namespace gtr::cli
