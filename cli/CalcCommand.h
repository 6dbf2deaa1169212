#pragma once

class QCommandLineParser;
namespace gtr {
class Session;
}

// gtr-cli calcular: the expense or revenue calculation without a window, as the given user
// acting for the given company, with the checks and messages of the calculation screens.
// Occurrence lines go to standard output; progress, warnings and errors to standard error.
// Exit status: 0 done, 1 refused or failed, 2 wrong usage, 3 done but incomplete (a pass left
// unchanged, or rows left out with a warning).
// Runs on the given session: its context is filled from the configuration and the login.
int runCalcCommand(gtr::Session &session, const QCommandLineParser &args);
