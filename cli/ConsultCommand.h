#pragma once

#include <QStringList>

namespace gtr {
class Session;
}

// gtr-cli consultar: the monthly results consult of screen 10.3.1 without a window, as the
// given user acting for the given company, with the screen's checks and messages. The grid
// (headings, one line per application and the totals line) goes to standard output through
// the grid export writer; messages go to standard error.
// Exit status: 0 consult done (also with no rows), 1 filters refused or database failure,
// 2 wrong usage. Takes the whole command line, its options being its own.
// Runs on the given session: its context is filled from the configuration and the login.
int runConsultCommand(gtr::Session &session, const QStringList &arguments);
