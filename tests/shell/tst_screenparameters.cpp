// "Parâmetros para Telas" on SQLite and PostgreSQL.
#include "DbSession.h"
#include "SqlText.h"
#include "DesktopServices.h"
#include "Prompter.h"
#include "Relayout.h"
#include "ScreenChecks.h"
#include "ScreenParameters.h"
#include "ServiceScreens.h"
#include "SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmTabAmb.h"
#include "mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = padCode(QStringLiteral("DEMO"), 15);
const QString kOther = padCode(QStringLiteral("OUTRO"), 15);

// A screen that stands for any screen opened from the menus.
class PlainScreen : public Screen {
public:
    explicit PlainScreen(const QString &name) : Screen(name) { resize(300, 200); }
};
} // namespace

class TestScreenParameters : public QObject {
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
        session().empresaNomeAbrev = QStringLiteral("ALFA");
    }
    void statements();
    void missingRowsAreCreated_data() { addBackendRows(); }
    void missingRowsAreCreated();
    void changeUpdatesOnlyThisModule_data();
    void changeUpdatesOnlyThisModule();
    void cascadeChoiceReachesTheNextScreen_data();
    void cascadeChoiceReachesTheNextScreen();
};

void TestScreenParameters::statements()
{
    QCOMPARE(ScreenParameters::selectResSql(kUser),
             QStringLiteral("SELECT * FROM PARAMAMBMR WHERE USUARIO = 'DEMO           ' AND  MODULO = 'KORAGTR        ' "));
    QCOMPARE(ScreenParameters::updateAmbSql(kUser, false),
             QStringLiteral("UPDATE PARAMAMB SET  AMBTELAS  = 'N'  WHERE USUARIO = 'DEMO           ' "));
    QCOMPARE(ScreenParameters::updateResSql(kUser, true),
             QStringLiteral("UPDATE PARAMAMBMR SET  RESAJUSTADA  = 'S'  WHERE USUARIO = 'DEMO           '   AND  MODULO  = "
                            "'KORAGTR        ' "));
}

void TestScreenParameters::missingRowsAreCreated()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    ScopedRecordingPrompter recorder;
    ScopedRecordingDesktopServices services;
    frmTabAmb screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(screen.chkAmbTelas->isChecked());
    QVERIFY(screen.chkResAju->isChecked());
    QVERIFY(screen.cmdAlterar->isEnabled());
    QVERIFY(screen.windowTitle().startsWith(QStringLiteral("Parâmetros para Telas - DEMO (ALFA) - ")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kUser)), QStringLiteral("S"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAGTR        '")
                            .arg(kUser)),
             QStringLiteral("S"));
    // F1 is swallowed here.
    QTest::keyClick(screen.chkAmbTelas, Qt::Key_F1);
    QCOMPARE(services->count(QStringLiteral("showHelp")), 0);
    QVERIFY(recorder->entries.isEmpty());
    QCOMPARE(cutTexts(&screen), QStringList());
    saveScreenshot(&screen, QStringLiteral("frmTabAmb"));

    // A second opening finds the rows and adds none.
    frmTabAmb again;
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMAMB")), QStringLiteral("1"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMAMBMR")), QStringLiteral("1"));
}

void TestScreenParameters::changeUpdatesOnlyThisModule_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<bool>("adjust");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("both off")))) << b << false << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("cascade only")))) << b << true << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("both on")))) << b << true << true;
    }
}

void TestScreenParameters::changeUpdatesOnlyThisModule()
{
    QFETCH(QString, backend);
    QFETCH(bool, cascade);
    QFETCH(bool, adjust);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(tdb.exec({
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'N')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'S')").arg(kOther),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'N')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAFIN        ', 'S')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'S')").arg(kOther),
    }));
    ScopedRecordingPrompter recorder;
    frmTabAmb screen;
    QVERIFY(!screen.chkAmbTelas->isChecked());
    QVERIFY(!screen.chkResAju->isChecked());
    screen.chkAmbTelas->setChecked(cascade);
    screen.chkResAju->setChecked(adjust);
    QVERIFY(screen.alterar());
    QVERIFY(recorder->entries.isEmpty());
    const QString amb = cascade ? QStringLiteral("S") : QStringLiteral("N");
    const QString res = adjust ? QStringLiteral("S") : QStringLiteral("N");
    QCOMPARE(session().ambTelas, amb);
    QCOMPARE(session().resAjustada, res);
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kUser)), amb);
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAGTR        '")
                            .arg(kUser)),
             res);
    // Another module's row of the same user and the other user's rows are untouched.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1' AND MODULO = 'KORAFIN        '")
                            .arg(kUser)),
             QStringLiteral("S"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT ResAjustada FROM PARAMAMBMR WHERE USUARIO = '%1'").arg(kOther)), QStringLiteral("S"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AmbTelas FROM PARAMAMB WHERE USUARIO = '%1'").arg(kOther)), QStringLiteral("S"));
}

void TestScreenParameters::cascadeChoiceReachesTheNextScreen_data()
{
    QTest::addColumn<bool>("cascade");
    QTest::newRow("ticked: cascaded") << true;
    QTest::newRow("unticked: top-left corner") << false;
}

void TestScreenParameters::cascadeChoiceReachesTheNextScreen()
{
    QFETCH(bool, cascade);
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatD"),
                            [](QWidget *) -> Screen * { return new PlainScreen(QStringLiteral("frmTabGtrRatD")); });
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopD"),
                            [](QWidget *) -> Screen * { return new PlainScreen(QStringLiteral("frmTabGtrCopD")); });
    ScopedRecordingPrompter recorder;
    ScopedRecordingDesktopServices services;
    mdiMain window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openScreen(QStringLiteral("mnuTabGtrRatD"));

    window.menuEntry(QStringLiteral("mnuTabAmb"))->trigger();
    auto *screen = qobject_cast<frmTabAmb *>(window.openedScreen(QStringLiteral("mnuTabAmb")));
    QVERIFY(screen);
    QVERIFY(window.menuEntry(QStringLiteral("mnuTabAmb"))->isChecked());
    screen->chkAmbTelas->setChecked(cascade);
    QTest::mouseClick(screen->cmdAlterar, Qt::LeftButton);
    // The screen closes and its entry loses the mark.
    QTRY_VERIFY(!window.openedScreen(QStringLiteral("mnuTabAmb")));
    QVERIFY(!window.menuEntry(QStringLiteral("mnuTabAmb"))->isChecked());

    QWidget *next = window.openScreen(QStringLiteral("mnuTabGtrCopD"));
    QVERIFY(next);
    auto *sub = qobject_cast<QMdiSubWindow *>(next->parentWidget());
    QCOMPARE(sub->pos() == QPoint(0, 0), !cascade);
    QVERIFY(recorder->entries.isEmpty());
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrRatD"), mdiMain::ScreenFactory());
    mdiMain::registerScreen(QStringLiteral("mnuTabGtrCopD"), mdiMain::ScreenFactory());
}

GTR_TEST_MAIN(TestScreenParameters)
#include "tst_screenparameters.moc"
