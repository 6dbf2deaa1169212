// "Consulta Notificações" and the notifications box on the main window's first activation,
// on SQLite and PostgreSQL.
#include "DbSession.h"
#include "DemoData.h"
#include "WidgetPrompter.h"
#include "DesktopServices.h"
#include "Prompter.h"
#include "Relayout.h"
#include "ScreenChecks.h"
#include "ServiceScreens.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WidgetReportWriter.h"
#include "frmGridCNoti.h"
#include "mdiMain.h"

#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = padCode(QStringLiteral("ANA"), 15);

bool insertNotifications(TestDatabase &tdb, const QString &user, const QStringList &texts)
{
    for (const QString &t : texts)
        if (!tdb.exec(QStringLiteral("INSERT INTO NOTIFICACOES (Matricula, NOTIFICACAO) VALUES ('%1', '%2')").arg(user, SqlQuoted(t))))
            return false;
    return true;
}

QStringList gridTexts(const QTableWidget *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, 0) ? grid->item(r, 0)->text() : QString());
    return out;
}

bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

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
    void initTestCase()
    {
        SetLayoutScreenSize(referenceScreenSize());
        registerServiceScreens();
    }
    void init()
    {
        resetSession();
        session().matricula = kUser;
        session().codigoEmp = QStringLiteral("01");
        session().empresaNome = QStringLiteral("EMPRESA ALFA COMERCIO E INDUSTRIA");
        session().empresaNomeAbrev = QStringLiteral("ALFA");
    }
    void consult_data();
    void consult();
    void copiesWithF2();
    void printsHeadingOnEveryPage();
    void boxOnFirstActivation_data();
    void boxOnFirstActivation();
    void realDisplayBoxAtLogin();
};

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
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(insertNotifications(tdb, kUser, stored));
    QVERIFY(insertNotifications(tdb, padCode(QStringLiteral("OUTRO"), 15), {QStringLiteral("Não é sua")}));
    ScopedRecordingPrompter recorder;
    frmGridCNoti w;
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Consulta Notificações - ANA (EMPRESA ALFA CO) - ")));
    QVERIFY(showActive(w));
    QVERIFY(!w.cmdImprimir->isEnabled());
    QVERIFY(w.grdconsulta->isHidden());
    QTest::mouseClick(w.cmdConsultar, Qt::LeftButton);
    QCOMPARE(gridTexts(w.grdconsulta), listed);
    QCOMPARE(w.grdconsulta->horizontalHeaderItem(0)->text(), QStringLiteral("Descrição"));
    QCOMPARE(w.cmdImprimir->isEnabled(), printable);
    QVERIFY(w.grdconsulta->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.grdconsulta);
    // The column widens to the longest notification.
    QVERIFY(w.grdconsulta->columnWidth(0) >= w.grdconsulta->fontMetrics().horizontalAdvance(listed.first()));
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, printable ? QStringLiteral("frmGridCNoti") : QStringLiteral("frmGridCNoti-vazio"));
    QTest::mouseClick(w.cmdLimpar, Qt::LeftButton);
    QVERIFY(!w.cmdImprimir->isEnabled());
    QVERIFY(w.grdconsulta->isHidden());
    QCOMPARE(QApplication::focusWidget(), w.cmdConsultar);
    QVERIFY(recorder->entries.isEmpty());
}

void TestNotificationScreen::copiesWithF2()
{
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(insertNotifications(tdb, kUser, {QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    frmGridCNoti w;
    QVERIFY(showActive(w));
    QVERIFY(w.consultar());
    QApplication::clipboard()->clear();
    w.grdconsulta->setCurrentCell(1, 0);
    QTest::keyClick(w.grdconsulta, Qt::Key_F2);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Segunda\t\r"));
}

void TestNotificationScreen::printsHeadingOnEveryPage()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QStringList many;
    for (int i = 1; i <= 150; ++i)
        many << QStringLiteral("Aviso número %1").arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(insertNotifications(tdb, kUser, many));
    ScopedRecordingPrompter recorder;
    frmGridCNoti w;
    QVERIFY(showActive(w));
    QVERIFY(w.consultar());
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("notificacoes.pdf"));
    choice.landscape = true;
    recorder->printAnswers << choice;
    QVERIFY(w.imprimir());
    QCOMPARE(recorder->texts(), QStringList{"<impressora>"});
    QCOMPARE(QApplication::focusWidget(), w.cmdFim);
    QVERIFY(w.cmdImprimir->isEnabled());
    QVERIFY(w.cmdLimpar->isEnabled());
    QStringList pages = pdfText(choice.pdfFile).split(QLatin1Char('\f'));
    pages.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    QVERIFY(pages.size() >= 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = pages.at(p).simplified();
        QVERIFY2(page.contains(QStringLiteral("GTR - EMPRESA ALFA COMERCIO E INDUSTRIA PÁGINA : %1").arg(p + 1)), qPrintable(page.left(200)));
        QVERIFY(page.contains(QStringLiteral("NOTIFICAÇÕES PARA ANA DATA :")));
        QVERIFY(page.contains(QStringLiteral("NOTIFICAÇÃO Aviso número")));
    }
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
        QTest::newRow(qPrintable(backendRowName(b, "none: no box"))) << b << QStringList{} << QStringList{};
        QTest::newRow(qPrintable(backendRowName(b, "two in one box"))) << b << QStringList{"Reunião às 10h", "Trocar a senha"}
                                                                        << QStringList{"Reunião às 10h\n\rTrocar a senha\n\r"};
    }
}

void TestNotificationScreen::boxOnFirstActivation()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, stored);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(insertNotifications(tdb, kUser, stored));
    ScopedDesktopServices<TestServices> services;
    ScopedRecordingPrompter recorder;
    session().chamada = QStringLiteral("MENU    ");
    {
        mdiMain window;
        QTEST(recorder->texts(), "boxes");
        // Later activations do not show it again.
        window.activationWork();
        QTEST(recorder->texts(), "boxes");
        // The menu entry opens the consult.
        QVERIFY(qobject_cast<frmGridCNoti *>(window.openScreen(QStringLiteral("mnuGridCNoti"))));
        window.close();
    }
}

void TestNotificationScreen::realDisplayBoxAtLogin()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    TestDatabase demo;
    QVERIFY2(demo.ok(), qPrintable(demo.error()));
    QVERIFY(!generateDemoData(demo.session(), Dialect::forServerType(demo.serverType()), 1, {}, QDate::currentDate()));
    session().matricula = padCode(QStringLiteral("DEMO"), 15);
    session().chamada.clear();
    ScopedDesktopServices<TestServices> services;
    // The desktop's own message box, as the user sees it over the main window.
    Prompter::install(std::make_unique<WidgetPrompter>());
    QString shown;
    whenModalReady([](QDialog *d) { return qobject_cast<QMessageBox *>(d) != nullptr; },
                   [&shown](QDialog *d) {
                       shown = static_cast<QMessageBox *>(d)->text();
                       QVERIFY(QTest::qWaitForWindowExposed(d));
                       QApplication::processEvents();
                       saveScreenScreenshot(QStringLiteral("notificacoes-login"));
                   });
    {
        mdiMain window;
        // No window manager: the geometry is set explicitly.
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.show();
        window.activateWindow();
        QTRY_VERIFY(!shown.isEmpty());
        window.close();
    }
    Prompter::install(nullptr);
    QVERIFY(shown.contains(QStringLiteral("Nova regra de rateio de energia elétrica cadastrada para a empresa 01.")));
}

GTR_TEST_MAIN(TestNotificationScreen)
#include "tst_notificationscreen.moc"
