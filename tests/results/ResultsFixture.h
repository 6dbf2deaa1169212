#pragma once

#include "TestDb.h"

#include <QString>

namespace gtr::test {

// A few allocated results around the base date 31/03/2024 for user TESTE of company 01:
// companies 01 and 02 permitted, 03 not; currencies "R$" and "US$" (5 at 29/02/2024, 6 at
// 31/03/2024); expense and revenue documents and bank movements, some outside the windows.
bool buildResultsFixture(TestDatabase &tdb);
// Rows of a larger, seeded set for the screen and command comparisons.
bool buildRandomResults(TestDatabase &tdb, quint64 seed, int documents);
QString fixtureUser();
// The fixture user's password, valid from today (gtr-cli reads it from GTR_SENHA).
QString fixturePassword();

} // namespace gtr::test
