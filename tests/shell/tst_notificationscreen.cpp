// "Consulta Notificações" and the notifications box on the main window's first activation,
// on SQLite and PostgreSQL.
#include "data/DbSession.h"
#include "DemoData.h"
#include "shell/ui/WidgetPrompter.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/NotificationsScreen.h"
#include "shell/ui/MainWindow.h"

#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
// Drives the notifications consult screen and the main window's notifications box against a test
// database. Rows for a fixed user are inserted, the screen is shown and its controls are clicked
// by object name. The checks cover the grid, buttons, focus, prompter records, clipboard and
// printed PDF. Data-driven cases run once per available backend. Each test builds its own
// TestSession, fills its context with setUser, and only then constructs the screen or MainWindow.
// The main window cases wrap the test session in a Session whose desktop services skip ending the
// program, made current with ScopedSession.
const QString kUser = padCode(QStringLiteral("ANA"), 15);

// Inserts one NOTIFICACOES row per text for the given user, passing each text through SqlQuoted,
// and returns false at the first failed exec; an empty list inserts nothing and returns true,
// which the "none" rows rely on.
bool insertNotifications(TestDatabase &tdb, const QString &user, const QStringList &texts)
{
    for (const QString &t : texts)
        if (!tdb.exec(QStringLiteral("INSERT INTO NOTIFICACOES (Matricula, NOTIFICACAO) VALUES ('%1', '%2')").arg(user, SqlQuoted(t))))
            return false;
    return true;
}

// Collects the display text of column 0 for every row of the grid's model, in model order, so a
// test can compare the whole listing with one QCOMPARE.
QStringList gridTexts(const QTableView *grid)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 0).data().toString();
    return out;
}

// Looks a child up by object name, with QPushButton as the default type; findChild yields nullptr
// when no child of that type and name exists.
template <class T = QPushButton> T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromUtf8(name)); }
QTableView *grid(QWidget &w) { return child<QTableView>(w, "grdconsulta"); }

// Puts the fixed user and company into the context; the title check in consult expects this
// company name cut to "EMPRESA ALFA CO" and the user shown as "ANA".
void setUser(SessionContext &context)
{
    context.matricula = kUser;
    context.codigoEmp = QStringLiteral("01");
    context.empresaNome = QStringLiteral("EMPRESA ALFA COMERCIO E INDUSTRIA");
    context.empresaNomeAbrev = QStringLiteral("ALFA");
}

// Shows and activates the window and returns whether it became active within
// qWaitForWindowActive's default timeout; the focus checks after clicks depend on an active
// window.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Runs pdftotext in layout mode, writing to standard output ("-"), and returns that output; if it
// has not finished within 60 seconds the result is empty, which leaves no page and fails the page
// count check.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The desktop's services with the end of the program left out.
struct TestServices : ServiceDesktopServices {
    void endProgram(int) override {}
};
} // namespace

class TestNotificationScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs this once before the test functions: it fixes the layout screen size to the
    // reference one, so widths and screenshots do not depend on the machine's screen, and
    // registers the service screens.
    void initTestCase()
    {
        SetLayoutScreenSize(referenceScreenSize());
        registerServiceScreens();
    }
    void consult_data();
    void consult();
    void worksInTheSessionHandedIn_data();
    void worksInTheSessionHandedIn();
    void copiesWithF2();
    void printsHeadingOnEveryPage();
    void boxOnFirstActivation_data();
    void boxOnFirstActivation();
    void realDisplayBoxAtLogin();
};

// For each backend: with nothing stored the grid must list the single line "Sem Notificações" and
// leave printing disabled; two texts, one with trailing spaces, must come back right-trimmed with
// printing enabled.
void TestNotificationScreen::consult_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("printable");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, "none"))) << b << QStringList{} << QStringList{"Sem Notificações"} << false;
        QTest::newRow(qPrintable(backendRowName(b, "two, right-trimmed")))
            << b << QStringList{"Reunião às 10h   ", "Trocar a senha"} << QStringList{"Reunião às 10h", "Trocar a senha"} << true;
    }
}

void TestNotificationScreen::consult()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, listed);
    QFETCH(bool, printable);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(insertNotifications(ts.database(), kUser, stored));
    // A row for another user is stored too; no listed set contains it, so the consult must filter
    // by the session's user.
    QVERIFY(insertNotifications(ts.database(), padCode(QStringLiteral("OUTRO"), 15), {QStringLiteral("Não é sua")}));
    NotificationsScreen w(ts);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Consulta Notificações - ANA (EMPRESA ALFA CO) - ")));
    QVERIFY(showActive(w));
    // Before any consult, Imprimir is disabled and the grid is hidden.
    QVERIFY(!child(w, "cmdImprimir")->isEnabled());
    QVERIFY(grid(w)->isHidden());
    QTest::mouseClick(child(w, "cmdConsultar"), Qt::LeftButton);
    QCOMPARE(gridTexts(grid(w)), listed);
    QCOMPARE(grid(w)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(child(w, "cmdImprimir")->isEnabled(), printable);
    QVERIFY(grid(w)->isVisible());
    QCOMPARE(QApplication::focusWidget(), grid(w));
    // The column widens to the longest notification.
    QVERIFY(grid(w)->columnWidth(0) >= grid(w)->fontMetrics().horizontalAdvance(listed.first()));
    // With the grid shown, cutTexts is expected to report nothing; the screenshot name tells the
    // empty listing from the filled one.
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, printable ? QStringLiteral("frmGridCNoti") : QStringLiteral("frmGridCNoti-vazio"));
    // Limpar must return to the state before the consult and put focus back on Consultar; no
    // message box is expected during the whole run.
    QTest::mouseClick(child(w, "cmdLimpar"), Qt::LeftButton);
    QVERIFY(!child(w, "cmdImprimir")->isEnabled());
    QVERIFY(grid(w)->isHidden());
    QCOMPARE(QApplication::focusWidget(), child(w, "cmdConsultar"));
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestNotificationScreen::worksInTheSessionHandedIn_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &b : availableBackends())
        QTest::newRow(qPrintable(b)) << b;
}

// The screen reads, asks and ends the run through the session it was handed, never through the
// session that happens to be current: a database error of the handed session shows in its own
// prompter and ends its own run.
void TestNotificationScreen::worksInTheSessionHandedIn()
{
    QFETCH(QString, backend);
    TestSession handed(backend);
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    setUser(handed.context());
    TestSession current(backend); // made last: the current one
    QVERIFY2(current.ok(), qPrintable(current.error()));
    setUser(current.context());
    // The current session holds a readable notification, so a read through it would list a row and
    // raise no error.
    QVERIFY(insertNotifications(current.database(), kUser, {QStringLiteral("Da sessão corrente")}));
    // Without the table, a consult through the handed session must fail, so the error can only
    // come from that session.
    QVERIFY(handed.database().exec(QStringLiteral("DROP TABLE NOTIFICACOES")));
    NotificationsScreen w(handed);
    QVERIFY(showActive(w));
    QTest::mouseClick(child(w, "cmdConsultar"), Qt::LeftButton);
    QCOMPARE(handed.prompter().entries.size(), 1);
    // The error text recorded by the handed prompter begins with "Error #  ".
    QVERIFY(handed.prompter().entries.first().text.startsWith(QStringLiteral("Error #  ")));
    QCOMPARE(handed.desktop().count(QStringLiteral("endRunAfterError")), 1);
    QVERIFY(current.prompter().entries.isEmpty());
    QCOMPARE(current.desktop().count(QStringLiteral("endRunAfterError")), 0);
    // After the error the grid stays hidden.
    QVERIFY(grid(w)->isHidden());
}

void TestNotificationScreen::copiesWithF2()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(insertNotifications(ts.database(), kUser, {QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    NotificationsScreen w(ts);
    QVERIFY(showActive(w));
    QTest::mouseClick(child(w, "cmdConsultar"), Qt::LeftButton);
    // Clearing first keeps earlier clipboard content from passing the check.
    QApplication::clipboard()->clear();
    // Row 1 is "Segunda", the second text inserted; F2 must copy the current row as its cell
    // followed by a tab and a carriage return.
    grid(w)->setCurrentIndex(grid(w)->model()->index(1, 0));
    QTest::keyClick(grid(w), Qt::Key_F2);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Segunda\t\r"));
}

void TestNotificationScreen::printsHeadingOnEveryPage()
{
    // Skips when pdftotext is not on the path, since the PDF is read back through it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QStringList many;
    // 150 rows must fill at least two pages; zero-padding to three digits keeps any text from
    // being a substring of another, e.g. "Aviso número 1" would sit inside "Aviso número 10",
    // while "Aviso número 001" is not inside "Aviso número 010".
    for (int i = 1; i <= 150; ++i)
        many << QStringLiteral("Aviso número %1").arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(insertNotifications(ts.database(), kUser, many));
    NotificationsScreen w(ts);
    QVERIFY(showActive(w));
    QTest::mouseClick(child(w, "cmdConsultar"), Qt::LeftButton);
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("notificacoes.pdf"));
    choice.landscape = true;
    // The queued PrintChoice answers the print dialog: accepted, landscape, written to a PDF in
    // the temporary directory.
    ts.prompter().printAnswers << choice;
    QTest::mouseClick(child(w, "cmdImprimir"), Qt::LeftButton);
    // The prompter records the print dialog as "<impressora>" and nothing else; afterwards focus
    // is on Fim, and both Imprimir and Limpar stay enabled.
    QCOMPARE(ts.prompter().texts(), QStringList{"<impressora>"});
    QCOMPARE(QApplication::focusWidget(), child(w, "cmdFim"));
    QVERIFY(child(w, "cmdImprimir")->isEnabled());
    QVERIFY(child(w, "cmdLimpar")->isEnabled());
    // pdftotext separates pages with form feeds; the piece after the last one is blank and is
    // dropped.
    QStringList pages = pdfText(choice.pdfFile).split(QLatin1Char('\f'));
    pages.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    QVERIFY(pages.size() >= 2);
    for (int p = 0; p < pages.size(); ++p) {
        // Simplifying collapses the layout's runs of spaces and line breaks, so each heading
        // matches as single-spaced text; page numbers count from 1.
        const QString page = pages.at(p).simplified();
        QVERIFY2(page.contains(QStringLiteral("GTR - EMPRESA ALFA COMERCIO E INDUSTRIA PÁGINA : %1").arg(p + 1)),
                 qPrintable(page.left(200)));
        QVERIFY(page.contains(QStringLiteral("NOTIFICAÇÕES PARA ANA DATA :")));
        QVERIFY(page.contains(QStringLiteral("NOTIFICAÇÃO Aviso número")));
    }
    // Joining all pages and counting each text checks that no notification is lost or repeated at
    // a page break.
    QString all = pages.join(QString()).simplified();
    for (const QString &n : many)
        QCOMPARE(all.count(n), 1);
}

void TestNotificationScreen::boxOnFirstActivation_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("boxes");
    for (const QString &b : availableBackends()) {
        // With nothing stored there is no box at all; two notifications are joined into one box,
        // each text followed by "\n\r".
        QTest::newRow(qPrintable(backendRowName(b, "none: no box"))) << b << QStringList{} << QStringList{};
        QTest::newRow(qPrintable(backendRowName(b, "two in one box")))
            << b << QStringList{"Reunião às 10h", "Trocar a senha"} << QStringList{"Reunião às 10h\n\rTrocar a senha\n\r"};
    }
}

void TestNotificationScreen::boxOnFirstActivation()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, stored);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(insertNotifications(ts.database(), kUser, stored));
    TestServices services;
    // The Session wraps the test database, context and prompter with services that do not end the
    // program; setSession links the services back to it, and ScopedSession makes it the current
    // session until the test returns.
    Session session(&ts.db(), &ts.context(), &ts.prompter(), &services);
    services.setSession(session);
    const ScopedSession current(session);
    ts.context().chamada = QStringLiteral("MENU    ");
    {
        MainWindow window(session);
        // The box is expected right after construction, with the window never shown.
        QTEST(ts.prompter().texts(), "boxes");
        // Later activations do not show it again.
        window.activationWork();
        QTEST(ts.prompter().texts(), "boxes");
        // The menu entry opens the consult.
        QVERIFY(qobject_cast<NotificationsScreen *>(window.openScreen(QStringLiteral("mnuGridCNoti"))));
        window.close();
    }
}

void TestNotificationScreen::realDisplayBoxAtLogin()
{
    // Runs only on the xcb platform, where a real display puts the message box on screen for the
    // screenshot.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    // A false result from generateDemoData counts as success here; the demo data must supply the
    // notification text checked at the end.
    QVERIFY(!generateDemoData(ts.db(), Dialect::forServerType(ts.database().serverType()), 1, {}, QDate::currentDate()));
    ts.context().matricula = padCode(QStringLiteral("DEMO"), 15);
    ts.context().chamada.clear();
    TestServices services;
    // The desktop's own message box, as the user sees it over the main window.
    WidgetPrompter prompter;
    Session session(&ts.db(), &ts.context(), &prompter, &services);
    services.setSession(session);
    const ScopedSession current(session);
    QString shown, shot;
    // When a QMessageBox goes modal, its text is recorded. Once the box is exposed and pending
    // events are processed, a screenshot of the whole screen is saved.
    whenModalReady([](QDialog *d) { return qobject_cast<QMessageBox *>(d) != nullptr; },
                   [&shown](QDialog *d) {
                       shown = static_cast<QMessageBox *>(d)->text();
                       QVERIFY(QTest::qWaitForWindowExposed(d));
                       QApplication::processEvents();
                       saveScreenScreenshot(QStringLiteral("notificacoes-login"));
                   });
    {
        MainWindow window(session);
        // No window manager: the geometry is set explicitly.
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.show();
        window.activateWindow();
        // Polls until the box's text is recorded, within QTRY_VERIFY's default timeout.
        QTRY_VERIFY(!shown.isEmpty());
        window.close();
    }
    QVERIFY(shown.contains(QStringLiteral("Nova regra de rateio de energia elétrica cadastrada para a empresa 01.")));
}

GTR_TEST_MAIN(TestNotificationScreen)
#include "tst_notificationscreen.moc"
