#include "DbSession.h"
#include "FunctionAuthorization.h"
#include "MenuAuthorization.h"
#include "Prompter.h"
#include "SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdiMain.h"

#include <QAction>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = QStringLiteral("ANA            ");

const QStringList kGoverned{"mnuTabGtr",    "mnuTabGtrRatD", "mnuTabGtrCopD", "mnuTabGtrRatR", "mnuTabGtrCopR",
                            "mnuTabGtrCar", "mnuTabGtrExc",  "mnuConGtrRat",  "mnuTabGtrPerCat", "mnuMovGtr",
                            "mnuMovGtrRatD", "mnuMovGtrRatR", "mnuConGtr",    "mnuConGtrAno"};
} // namespace

class TestAuthorization : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        resetSession();
        session().matricula = kUser;
        session().codigoEmp = QStringLiteral("01");
    }
    void cleanup() { db().setStatementObserver({}); }
    void statementText();
    void menuEntries_data();
    void menuEntries();
    void databaseErrorHidesAndIsShown();
};

void TestAuthorization::statementText()
{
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
    QTest::newRow("F1 and F11 only") << true << QStringList{"01:F1      ", "01:F11     "}
                                     << QStringList{"mnuTabGtr", "mnuTabGtrRatD"} << 11;
    QTest::newRow("F21 without F2: Movimento stays hidden") << true << QStringList{"01:F21     "} << QStringList{} << 3;
    QTest::newRow("F3 with F31") << true << QStringList{"01:F3      ", "01:F31     "}
                                 << QStringList{"mnuConGtr", "mnuConGtrAno"} << 4;
    QTest::newRow("F2 without its entries") << true << QStringList{"01:F2      "} << QStringList{"mnuMovGtr"} << 5;
    QTest::newRow("grants of another company do not count") << true << QStringList{"02:F1      ", "02:F11     "}
                                                             << QStringList{} << 3;
}

void TestAuthorization::menuEntries()
{
    QFETCH(bool, restricted);
    QFETCH(QStringList, grants);
    QFETCH(QStringList, allowed);
    QFETCH(int, queries);
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    for (const QString &g : grants)
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('%1', '%2', '%3')")
                             .arg(g.section(QLatin1Char(':'), 0, 0), kUser, g.section(QLatin1Char(':'), 1))));
    session().restrictedByFunction = restricted;

    ScopedRecordingPrompter recorder;
    mdiMain window;
    // A previous activation may have left anything visible.
    for (const QString &name : kGoverned)
        window.menuEntry(name)->setVisible(!allowed.contains(name));
    int sent = 0;
    db().setStatementObserver([&sent](const QString &) { ++sent; });
    QVERIFY(!window.applyAuthorizations());
    db().setStatementObserver({});

    QCOMPARE(sent, queries);
    for (const QString &name : kGoverned) {
        QAction *entry = window.menuEntry(name);
        QVERIFY2(entry, qPrintable(name));
        QCOMPARE(entry->isVisible(), allowed.contains(name));
        QCOMPARE(entry->isEnabled(), allowed.contains(name));
    }
    for (const char *always : {"mnuEml", "mnuJan", "mnuCalculadora", "mnuAjuda", "mnuVolta", "mnuSai"})
        QVERIFY(window.menuEntry(QLatin1String(always))->isVisible());
    QVERIFY(recorder->entries.isEmpty());
}

void TestAuthorization::databaseErrorHidesAndIsShown()
{
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE AutorizaMatr")));
    session().restrictedByFunction = true;
    ScopedRecordingPrompter recorder;
    QAction entry(QStringLiteral("10.1- &Tabelas"));
    QVERIFY(ApplyFunctionAuthorization(QStringLiteral("F1"), &entry));
    QVERIFY(!entry.isVisible());
    QVERIFY(!entry.isEnabled());
    QCOMPARE(recorder->entries.size(), 1);
    QVERIFY(recorder->entries.first().text.startsWith(QStringLiteral("Error #  ")));
}

GTR_TEST_MAIN(TestAuthorization)
#include "tst_authorization.moc"
