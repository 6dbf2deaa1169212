/*
 * Tests the per-function authorization of menu entries: the grant lookup's text, which governed
 * entries MainWindow::applyAuthorizations shows, and how many statements it sends. It also covers
 * what a missing grant table does to an entry and to the prompter. A last case checks that
 * FunctionAllowed works on the session handed to it even while another session is open. Each case
 * builds its own TestSession, makes kUser act for company 01 and writes grants straight into
 * AutorizaMatr.
 */
#include "access/FunctionAuthorization.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MenuAuthorization.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QAction>

using namespace gtr;
using namespace gtr::test;

namespace {
// The user code padded to 15 characters, the width statementText shows the lookup padding a plain
// "ANA" to.
const QString kUser = QStringLiteral("ANA            ");

// The fourteen entries whose visibility depends on grants; menuEntries checks each of them and
// expects the listed others to stay visible whatever the grants.
const QStringList kGoverned{"mnuTabGtr",     "mnuTabGtrRatD", "mnuTabGtrCopD", "mnuTabGtrRatR",   "mnuTabGtrCopR",
                            "mnuTabGtrCar",  "mnuTabGtrExc",  "mnuConGtrRat",  "mnuTabGtrPerCat", "mnuMovGtr",
                            "mnuMovGtrRatD", "mnuMovGtrRatR", "mnuConGtr",     "mnuConGtrAno"};
} // namespace

class TestAuthorization : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementText();
    void menuEntries_data();
    void menuEntries();
    void databaseErrorHidesAndIsShown();
    void grantsOfTheHandedSession_data();
    void grantsOfTheHandedSession();
};

namespace {
// The case's session, for the user kUser acting for company "01".
void actAsTheUser(TestSession &ts)
{
    ts.context().matricula = kUser;
    ts.context().codigoEmp = QStringLiteral("01");
}
} // namespace

void TestAuthorization::statementText()
{
    // The company is used as given, the user is padded to 15 characters and the function to 8.
    QCOMPARE(functionGrantSql(QStringLiteral("01"), QStringLiteral("ANA"), QStringLiteral("F11")),
             QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '01'  AND Matricula = 'ANA            ' "
                            "AND Funcao = 'F11     '"));
}

void TestAuthorization::menuEntries_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QStringList>("grants"); // company:function, stored as written
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<int>("queries");
    QTest::newRow("unrestricted user: everything, no query") << false << QStringList{} << kGoverned << 0;
    // With no grant the count is 3, the same as when only F21 is granted, so entries under a
    // refused heading send no query of their own.
    QTest::newRow("F1 and F11 only") << true << QStringList{"01:F1      ", "01:F11     "} << QStringList{"mnuTabGtr", "mnuTabGtrRatD"}
                                     << 11;
    // A grant below a refused heading is not enough to show the entry.
    QTest::newRow("F21 without F2: Movimento stays hidden") << true << QStringList{"01:F21     "} << QStringList{} << 3;
    QTest::newRow("F3 with F31") << true << QStringList{"01:F3      ", "01:F31     "} << QStringList{"mnuConGtr", "mnuConGtrAno"} << 5;
    QTest::newRow("F2 without its entries") << true << QStringList{"01:F2      "} << QStringList{"mnuMovGtr"} << 5;
    // Grants are matched on the session's company too, so grants stored for 02 count as none for
    // 01.
    QTest::newRow("grants of another company do not count") << true << QStringList{"02:F1      ", "02:F11     "} << QStringList{} << 3;
}

void TestAuthorization::menuEntries()
{
    QFETCH(bool, restricted);
    QFETCH(QStringList, grants);
    QFETCH(QStringList, allowed);
    QFETCH(int, queries);
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    actAsTheUser(ts);
    // Each grant is split at the colon into company and function; the function is stored with its
    // padding as written.
    for (const QString &g : grants)
        QVERIFY(ts.database().exec(QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('%1', '%2', '%3')")
                                       .arg(g.section(QLatin1Char(':'), 0, 0), kUser, g.section(QLatin1Char(':'), 1))));
    ts.context().restrictedByFunction = restricted;

    // Each governed entry is first set to the opposite of its expected state, so a pass proves
    // applyAuthorizations set every one of them.
    MainWindow window(ts);
    // A previous activation may have left anything visible.
    for (const QString &name : kGoverned)
        window.menuEntry(name)->setVisible(!allowed.contains(name));
    int sent = 0;
    // Counts each statement sent through the session's database during the call only; the observer
    // is cleared right after.
    ts.db().setStatementObserver([&sent](const QString &) { ++sent; });
    // A false result comes with nothing on the prompter, which the last check confirms.
    QVERIFY(!window.applyAuthorizations());
    ts.db().setStatementObserver({});

    QCOMPARE(sent, queries);
    for (const QString &name : kGoverned) {
        QAction *entry = window.menuEntry(name);
        QVERIFY2(entry, qPrintable(name));
        QCOMPARE(entry->isVisible(), allowed.contains(name));
        QCOMPARE(entry->isEnabled(), allowed.contains(name));
    }
    for (const char *always : {"mnuEml", "mnuJan", "mnuCalculadora", "mnuAjuda", "mnuVolta", "mnuSai"})
        QVERIFY(window.menuEntry(QLatin1String(always))->isVisible());
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestAuthorization::databaseErrorHidesAndIsShown()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    actAsTheUser(ts);
    // Without the grant table, the lookup fails.
    QVERIFY(ts.database().exec(QStringLiteral("DROP TABLE AutorizaMatr")));
    ts.context().restrictedByFunction = true;
    QAction entry(QStringLiteral("10.1- &Tabelas"));
    // On a failed lookup the call returns true, hides and disables the entry, and puts one message
    // starting with "Error #" on the session's prompter.
    QVERIFY(ApplyFunctionAuthorization(ts, QStringLiteral("F1"), &entry));
    QVERIFY(!entry.isVisible());
    QVERIFY(!entry.isEnabled());
    QCOMPARE(ts.prompter().entries.size(), 1);
    QVERIFY(ts.prompter().entries.first().text.startsWith(QStringLiteral("Error #  ")));
}

void TestAuthorization::grantsOfTheHandedSession_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("allowed");
    // Each backend gets a row for company 01 and a row for 02; the one grant is stored for 01, so
    // it must not count for 02.
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("granted")))) << b << "01" << true;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("granted for another company")))) << b << "02" << false;
    }
}

// The grant is looked up for the user and company of the session handed in, on its database,
// and an error goes to its prompter, whichever session is current.
void TestAuthorization::grantsOfTheHandedSession()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QFETCH(bool, allowed);
    TestSession handed(backend);
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    actAsTheUser(handed);
    handed.context().codigoEmp = company;
    handed.context().restrictedByFunction = true;
    QVERIFY(handed.database().exec(
        QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', 'F31     ')").arg(kUser)));
    // A second session with no grant table: a lookup made on it instead of the handed one would
    // fail.
    TestSession current(QStringLiteral("sqlite"));
    QVERIFY2(current.ok(), qPrintable(current.error()));
    QVERIFY(current.database().exec(QStringLiteral("DROP TABLE AutorizaMatr")));

    // granted starts opposite to the expected value, so a pass proves the call set it.
    bool granted = !allowed;
    QVERIFY(!FunctionAllowed(handed, QStringLiteral("F31"), &granted));
    QCOMPARE(granted, allowed);

    QVERIFY(handed.database().exec(QStringLiteral("DROP TABLE AutorizaMatr")));
    // With its own table gone, the handed session's call returns true, sets granted to false and
    // reports only to its own prompter, here with a fourth argument.
    QVERIFY(FunctionAllowed(handed, QStringLiteral("F31"), &granted, QStringLiteral("extra")));
    QVERIFY(!granted);
    QCOMPARE(handed.prompter().entries.size(), 1);
    QVERIFY(current.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestAuthorization)
#include "tst_authorization.moc"
