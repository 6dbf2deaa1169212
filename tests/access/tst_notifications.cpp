// The user's notifications: statements, the box at login and its 1,010-character cut, the
// printed list's pages; on SQLite and PostgreSQL.
#include "access/Notifications.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

namespace {
// User code padded to the 15-character width the NOTIFICACOES rows are stored and matched with.
const QString kUser = QStringLiteral("ANA            ");
// Separator placed after every notification in the box, line feed before carriage return.
const QString kSep = QStringLiteral("\n\r");

// Inserts one row per text, quoting each through SqlQuoted; the first failing insert returns false
// and leaves the earlier rows in place.
bool insertNotifications(TestDatabase &tdb, const QString &user, const QStringList &texts)
{
    for (const QString &t : texts)
        if (!tdb.exec(QStringLiteral("INSERT INTO NOTIFICACOES (Matricula, NOTIFICACAO) VALUES ('%1', '%2')").arg(user, SqlQuoted(t))))
            return false;
    return true;
}

// n notifications of 100 characters each, numbered, with trailing blanks the box drops.
QStringList hundreds(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("Aviso %1 ").arg(i, 3, 10, QLatin1Char('0')).leftJustified(100, QLatin1Char('x')) + QStringLiteral("   ");
    return out;
}
// The case's session, for the user kUser acting for company "01".
void actAsTheUser(TestSession &ts)
{
    // The notification reads select on this matricula; codigoEmp is set as an accepted login would
    // set it.
    ts.context().matricula = kUser;
    ts.context().codigoEmp = QStringLiteral("01");
}
} // namespace

class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statements_data();
    void statements();
    void boxText_data();
    void boxText();
    void loginBox_data() { addBackendRows(); }
    void loginBox();
    void showAtLogin_data();
    void showAtLogin();
    void databaseErrorIsShownAndPassed();
    void readsTheHandedSession();
    void reportPages();
};

void TestNotifications::statements_data()
{
    QTest::addColumn<QString>("matricula");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("list");
    // The login statement pads the code to 15 or cuts it there, while the list statement uses it
    // unpadded; the doubled blank after the list's SELECT is part of the expected text.
    QTest::newRow("short name: padded at login, as held in the list")
        << "ANA"
        << "SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'ANA            ' "
        << "SELECT  NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'ANA' ";
    QTest::newRow("too long: cut at login") << "ABCDEFGHIJKLMNOPQ"
                                            << "SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'ABCDEFGHIJKLMNO' "
                                            << "SELECT  NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'ABCDEFGHIJKLMNOPQ' ";
    // The apostrophe is replaced by a blank in both statements, so the value cannot close the SQL
    // literal early.
    QTest::newRow("apostrophe cannot end the literal") << "D'AVILA"
                                                       << "SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'D AVILA        ' "
                                                       << "SELECT  NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = 'D AVILA' ";
}

void TestNotifications::statements()
{
    QFETCH(QString, matricula);
    QTEST(Notifications::loginSql(matricula), "login");
    QTEST(Notifications::listSql(matricula), "list");
}

void TestNotifications::boxText_data()
{
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none: empty, so no box") << QStringList{} << QString();
    QTest::newRow("each followed by LF CR, the last too, right-trimmed")
        << QStringList{"Primeira  ", "  Segunda"} << "Primeira" + kSep + "  Segunda" + kSep;
    // 10 of 102 characters make 1,020: the tenth crosses the limit and stays whole.
    const QStringList many = hundreds(14);
    QString ten;
    for (int i = 0; i < 10; ++i)
        ten += many.at(i).trimmed() + kSep;
    QTest::newRow("cut after the one that crosses 1,010") << many << ten;
    // Exactly 1,010 characters is not longer than the limit: the next one is still read.
    const QString exact = QString(1008, QLatin1Char('a'));
    QTest::newRow("exactly at the limit goes on") << QStringList{exact, "b", "c"} << exact + kSep + "b" + kSep;
}

void TestNotifications::boxText()
{
    QFETCH(QStringList, notifications);
    QTEST(Notifications::boxText(notifications), "expected");
}

void TestNotifications::loginBox()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    actAsTheUser(ts);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // Starts non-empty so the test shows that an empty result replaces the earlier text instead of
    // keeping it.
    QString text = QStringLiteral("old");
    // A false return is what the case expects when the read succeeds, here with no rows yet.
    QVERIFY(!Notifications::loginBoxText(ts, &text));
    QCOMPARE(text, QString());
    const QStringList many = hundreds(14);
    QVERIFY(insertNotifications(tdb, kUser, many));
    // Row for a different user that neither the box nor the list may show.
    QVERIFY(insertNotifications(tdb, QStringLiteral("OUTRO          "), {QStringLiteral("Não é sua")}));
    QVERIFY(!Notifications::loginBoxText(ts, &text));
    // Ten separators means the box stopped after the tenth of the fourteen notifications.
    QCOMPARE(text.count(kSep), 10);
    QVERIFY(text.size() > Notifications::BoxLimit);
    QVERIFY(!text.contains(QStringLiteral("Não é sua")));
    // The screen lists them all, the other user's left out.
    QStringList all;
    QVERIFY(!Notifications::list(ts, &all));
    QCOMPARE(all.size(), 14);
    // The list holds every row, trimmed of its trailing blanks, in the order they were inserted.
    QCOMPARE(all.first(), many.first().trimmed());
}

void TestNotifications::showAtLogin_data()
{
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("none: no box") << QStringList{} << QStringList{};
    QTest::newRow("one warning box with all") << QStringList{"Reunião às 10h", "Trocar a senha"}
                                              << QStringList{"Reunião às 10h" + kSep + "Trocar a senha" + kSep};
}

void TestNotifications::showAtLogin()
{
    QFETCH(QStringList, notifications);
    TestSession ts;
    TestDatabase &tdb = ts.database();
    actAsTheUser(ts);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(insertNotifications(tdb, kUser, notifications));
    RecordingPrompter &recorder = ts.prompter();
    // Opens at most one box through the session's prompter; with no notifications nothing is
    // shown.
    ShowUserNotifications(ts);
    QTEST(recorder.texts(), "messages");
    // Every box must be a warning with an empty title that asks nothing.
    for (const RecordingPrompter::Entry &e : std::as_const(recorder.entries)) {
        QCOMPARE(e.icon, Prompter::Icon::Warning);
        QCOMPARE(e.title, QString());
        QVERIFY(!e.isQuestion);
    }
}

void TestNotifications::databaseErrorIsShownAndPassed()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    actAsTheUser(ts);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // With the table gone the read fails, and the user sees one critical message instead of the
    // box.
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE NOTIFICACOES")));
    RecordingPrompter &recorder = ts.prompter();
    ShowUserNotifications(ts);
    QCOMPARE(recorder.entries.size(), 1);
    QCOMPARE(recorder.entries.first().icon, Prompter::Icon::Critical);
    QVERIFY(recorder.entries.first().text.contains(QStringLiteral("Erro na obtenção de Notificações do usuario")));
}

// The user's notifications come from the session handed in and its box goes to that
// session's prompter, whichever session is current.
void TestNotifications::readsTheHandedSession()
{
    TestSession handed;
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    actAsTheUser(handed);
    QVERIFY(insertNotifications(handed.database(), kUser, {QStringLiteral("Reunião às 10h")}));
    TestSession current;
    QVERIFY2(current.ok(), qPrintable(current.error()));
    // Same user on both sessions, so only the database a call reads tells which session it used.
    actAsTheUser(current);
    QVERIFY(insertNotifications(current.database(), kUser, {QStringLiteral("De outra sessão")}));
    // The current session holds "De outra sessão", so seeing only "Reunião às 10h" shows that the
    // handed session's database and prompter were the ones used.
    ShowUserNotifications(handed);
    QCOMPARE(handed.prompter().texts(), QStringList{QStringLiteral("Reunião às 10h") + kSep});
    QVERIFY(current.prompter().entries.isEmpty());
    QStringList listed;
    QVERIFY(!Notifications::list(handed, &listed));
    QCOMPARE(listed, QStringList{QStringLiteral("Reunião às 10h")});
}

void TestNotifications::reportPages()
{
    Notifications::ReportData data;
    data.menuCaption = QStringLiteral("Notificações");
    data.empresaNome = QStringLiteral("EMPRESA ALFA");
    data.matricula = kUser;
    data.printedAt = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    // 25 rows of more than 155 characters each, so every printed row shows the cut.
    for (int i = 1; i <= 25; ++i)
        data.lines << QStringLiteral("Aviso %1 ").arg(i) + QString(200, QLatin1Char('z'));
    // 7 heading lines and 12 rows fit a page of 20 lines (the 13th would reach it).
    ListReport report(20, [&data](ListReport &r) { return Notifications::reportHeading(r, data); });
    // Worked example: 25 rows at 12 per page make pages of 12, 12 and 1 row, so three pages.
    Notifications::layoutReport(report, data);
    QCOMPARE(report.pageNumber(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = report.pageTexts(p);
        // Every page repeats the same four heading texts: the title with the page number from
        // column 138, the user and the date, a blank line, and the column heading.
        QCOMPARE(lines.at(0).left(35), QStringLiteral("GTR - EMPRESA ALFA").leftJustified(35));
        QCOMPARE(lines.at(0).mid(138), QStringLiteral("PÁGINA :        %1").arg(p + 1));
        QCOMPARE(lines.at(1),
                 ListReport::placed(QStringLiteral("NOTIFICAÇÕES PARA ") + kUser, 133, QStringLiteral("DATA : 05/03/2024 14:07")));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QStringLiteral("NOTIFICAÇÃO").leftJustified(155));
    }
    // The first page holds the four heading texts and its twelve rows.
    QCOMPARE(report.pageTexts(0).size(), 4 + 12);
    QCOMPARE(report.pageTexts(0).at(4), data.lines.first().left(155));
    QCOMPARE(report.pageTexts(2).last(), data.lines.last().left(155));
}

GTR_TEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
