#pragma once

class QCommandLineParser;
namespace gtr {
class Session;
}

// gtr-cli cobertura: the rule coverage of screen 10.3.2 without a window, as the given user
// acting for the given company, with calcular's checks of the period and the companies. The
// grid (headings, then one line per origin application and category) goes to standard output
// through the grid export writer; messages go to standard error.
// Exit status: 0 done (also with no rows), 1 refused or failed, 2 wrong usage.
int runCoverageCommand(gtr::Session &session, const QCommandLineParser &args);
