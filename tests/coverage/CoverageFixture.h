#pragma once

#include "TestDb.h"

#include <QString>
#include <QStringList>

namespace gtr::test {

// The rule cases of a month (June 2026) for user TESTE (password TESTE26), acting for
// companies 01 and 02 (not 03), in unit 0001:
//   expense ADM/10: two payables (1000, 333.50), a manual bank debit (12.50) and an automatic
//     transaction-tax debit (2.50), rules to PROD 40 % and COM 30 % (70 %);
//   expense LOG/10: a payable of 200 and an automatic transaction-tax debit of 5, without rules;
//   expense ADM/14: a payable of 50 in a category disregarded for the unit;
//   expense PROD/10: a payable of 80 with a complete rule set (100 % to COM);
//   revenue COM/50: a receivable of 1000 (15 of withheld income tax) without rules;
//   company 02, expense ADM/10: a payable of 10 without rules;
// and what no calculation reads: a payable paid after the month, one of a cancelled document,
// one of company 03, an automatic bank debit that is no transaction tax.
bool buildCoverageFixture(TestDatabase &tdb);
QString coverageUser();
QString coveragePassword();
// The rows the coverage of June 2026 shows, as the grid's cells joined by "|".
QStringList expectedCoverageRows();

} // namespace gtr::test
