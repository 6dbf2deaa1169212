#pragma once

#include "TestSession.h"

namespace gtr::test {

// The demo data set with its results calculated: generated into the session's fresh database,
// the session set to the demo user DEMO in company 01 (names and currency as the data set has
// them), and the expense and revenue results allocated at the data set's today. False, with
// the reason in error, when a step failed.
bool allocateDemoData(TestSession &ts, QString *error);

} // namespace gtr::test
