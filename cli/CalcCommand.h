#pragma once

class QCommandLineParser;

// gtr-cli calcular: the expense or revenue calculation without a window, as the given user
// acting for the given company, with the checks and messages of the calculation screens.
// Occurrence lines go to standard output; progress, warnings and errors to standard error.
// Exit status: 0 done, 1 refused or failed, 2 wrong usage, 3 done but incomplete (a pass left
// unchanged, or rows left out with a warning).
int runCalcCommand(const QCommandLineParser &args);
