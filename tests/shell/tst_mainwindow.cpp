#include "SessionContext.h"
#include "TestMain.h"
#include "mdiMain.h"

#include <QMenuBar>

using namespace gtr;

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSession(); }
    void captions_data();
    void captions();
};

void TestMainWindow::captions_data()
{
    QTest::addColumn<QString>("chamada");
    QTest::addColumn<bool>("activatedAtLoad");
    QTest::newRow("called by the suite: activation runs at load") << "MENU    " << true;
    QTest::newRow("blank marker: load caption until activated") << "        " << false;
}

void TestMainWindow::captions()
{
    QFETCH(QString, chamada);
    QFETCH(bool, activatedAtLoad);
    session().chamada = chamada;
    session().empresaNome = QStringLiteral("Alfa Indústria Ltda");
    mdiMain window;
    const QString active = productName() + QStringLiteral(" - Versão ") + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.") + QString::number(GTR_VERSION_REVISION)
        + QStringLiteral(" - Alfa Indústria Ltda");
    QCOMPARE(window.windowTitle(), activatedAtLoad ? active : mdiMain::loadCaption());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), active);
    // "&Sair" ends the run by closing the window.
    QAction *sair = window.findChild<QAction *>(QStringLiteral("mnuSai"));
    QVERIFY(sair);
    QCOMPARE(sair->text(), QStringLiteral("&Sair"));
    sair->trigger();
    QVERIFY(!window.isVisible());
}

GTR_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
