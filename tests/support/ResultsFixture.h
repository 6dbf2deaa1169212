#pragma once

#include "TestDb.h"
#include "TestSession.h"

#include <QString>
#include <QStringList>

namespace gtr::test {

// A few allocated results around the base date 31/03/2024 for user TESTE of company 01:
// companies 01 and 02 permitted, 03 not; currencies "R$" and "US$" (5 at 29/02/2024, 6 at
// 31/03/2024); expense and revenue documents and bank movements, some outside the windows.
bool buildResultsFixture(TestDatabase &tdb);
// Rows of a larger, seeded set for the screen and command comparisons.
bool buildRandomResults(TestDatabase &tdb, quint64 seed, int documents);
// One settled expense (payable) or revenue (receivable) document of company emp with its
// allocated result; amounts as SQL numbers.
QStringList expenseDocumentRows(const QString &emp, const QString &number, const QString &currency, const QString &app,
                                const QString &category, const QString &settled, const QString &valor,
                                const QString &desconto = QStringLiteral("0"), const QString &acrescimo = QStringLiteral("0"));
QStringList revenueDocumentRows(const QString &emp, const QString &number, const QString &currency, const QString &app,
                                const QString &category, const QString &settled, const QString &valor,
                                const QString &desconto = QStringLiteral("0"), const QString &acrescimo = QStringLiteral("0"));
QString fixtureUser();
// The fixture user's password, valid from today (gtr-cli reads it from GTR_SENHA).
QString fixturePassword();
// The session of the fixture user in company 01 ("Alfa Indústria Ltda", R$).
void setUpFixtureSession(TestSession &ts);
// A case's session on the fixture: the database opened, the fixture built and the session set
// up as above. False when any of it failed.
bool openResultsFixture(TestSession &ts);

} // namespace gtr::test
