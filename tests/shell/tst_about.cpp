// The about window and the load of the function catalogue, on SQLite and PostgreSQL.
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "access/ScreenParameters.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gtr;
using namespace gtr::test;

namespace {
// Runs sql on the test database's session and collects the first column of every row as text. It
// stops at the end or as soon as the record set is no longer ok, so a failed query gives a short
// or empty list, and the comparison with kCodes then fails.
QStringList column(TestDatabase &tdb, const QString &sql)
{
    QStringList out;
    RecordSet rs = tdb.session().query(sql);
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        out << rs.textAt(0);
    return out;
}

// Finds a descendant of w by object name. It returns null when no child has that name, so a
// renamed control makes the click or text check fail at that point.
template <class T> T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromUtf8(name)); }

// Gives the session a user code padded to 15 characters and a short company name. The title check
// " - DEMO (ALFA) - " and the catalogue loads read these values.
void setUser(SessionContext &context)
{
    context.matricula = padCode(QStringLiteral("DEMO"), 15);
    context.empresaNomeAbrev = QStringLiteral("ALFA");
}

// The twelve function codes one load must write, each padded to eight characters and in the order
// that ORDER BY Funcao returns them. Rows of other modules, such as G11, are left out by the
// queries' WHERE clause.
const QStringList kCodes = {"F11     ", "F12     ", "F13     ", "F14     ", "F15     ", "F16     ",
                            "F17     ", "F18     ", "F21     ", "F22     ", "F31     ", "F32     "};
} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the layout screen size, so window sizes, clipped-text checks and screenshots do not
    // depend on the screen of the machine running the tests.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void functionCode_data();
    void functionCode();
    void statements();
    // Runs the test once for each database backend; the row's "backend" value is read with QFETCH.
    void catalogueLoadedTwice_data() { addBackendRows(); }
    void catalogueLoadedTwice();
    void lockedRowIsPassedOver_data() { addBackendRows(); }
    void lockedRowIsPassedOver();
    void windowShowsProductAndActiveScreen_data();
    void windowShowsProductAndActiveScreen();
};

// Only the first two rows yield a code. The others show that an empty code follows from a zero
// help context, a caption not starting with "10." (leading blanks are allowed), another module's
// number, or a name that does not start with "mnu" in some mix of capitals.
void TestAbout::functionCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("code");
    QTest::newRow("leaf entry") << "mnuTabGtrRatD"
                                << "10.1.1- Rateio de Despesas" << 1011 << "F11     ";
    QTest::newRow("name in other capitals, caption with blanks") << "MnuConGtrAno"
                                                                 << "  10.3.1- Receitas" << 1031 << "F31     ";
    QTest::newRow("heading without help context") << "mnuTabGtr"
                                                  << "10.1- &Tabelas" << 0 << "";
    QTest::newRow("caption not starting 10.") << "mnuAjudaSobre"
                                              << "Sobre" << 1011 << "";
    QTest::newRow("caption of another module") << "mnuOutro"
                                               << "11.1- Outro" << 1111 << "";
    QTest::newRow("not a menu entry") << "cmdTabGtr"
                                      << "10.1.1- Botão" << 1011 << "";
}

void TestAbout::functionCode()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, help);
    // functionCode is called statically on an entry built from the three fields; QTEST compares
    // its result with the row's "code" column.
    QTEST(FunctionCatalogue::functionCode({name, caption, help}), "code");
}

// The SELECT text is compared whole, including its leading and trailing blanks and the
// eight-character padded code in quotes. INSERT is checked only by its prefix and UPDATE only by
// its WHERE suffix.
void TestAbout::statements()
{
    const CatalogueEntry e{QStringLiteral("mnuTabGtrRatD"), QStringLiteral("10.1.1- Rateio de Despesas"), 1011};
    const QString code = QStringLiteral("F11     ");
    QCOMPARE(FunctionCatalogue::selectSql(code), QStringLiteral(" SELECT * FROM KoraMenuSel WHERE Funcao = 'F11     ' "));
    const QString insert = FunctionCatalogue::insertSql(e, code);
    QVERIFY(insert.startsWith(
        QStringLiteral(" INSERT INTO KoraMenuSel (Funcao,Descricao,Nome,Modulo ) VALUES (  'F11     ',  '10.1.1- Rateio de Despesas ")));
    QVERIFY(FunctionCatalogue::updateSql(e, code).endsWith(QStringLiteral(" WHERE Funcao = 'F11     ' ")));
}

// Both loads go through the About window's cmdCarga button. The first load adds all twelve codes.
// The second load adds no rows but rewrites the tampered F21 row. The G11 row of another module is
// kept unchanged, and neither load raises a prompt.
void TestAbout::catalogueLoadedTwice()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    TestDatabase &tdb = ts.database();
    // Another module's function is left alone.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('G11     ', 'x', 'y', 'z')")));
    MainWindow main(ts);
    AboutWindow about(ts, &main);
    QTest::mouseClick(child<QPushButton>(about, "cmdCarga"), Qt::LeftButton);
    QCOMPARE(column(tdb, QStringLiteral("SELECT Funcao FROM KORAMENUSEL WHERE Funcao <> 'G11     ' ORDER BY Funcao")), kCodes);
    // A changed row is put right by the second load, which adds none.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE KORAMENUSEL SET Descricao = 'velho', Nome = 'velho' WHERE Funcao = 'F21     '")));
    QTest::mouseClick(child<QPushButton>(about, "cmdCarga"), Qt::LeftButton);
    QCOMPARE(column(tdb, QStringLiteral("SELECT Funcao FROM KORAMENUSEL WHERE Funcao <> 'G11     ' ORDER BY Funcao")), kCodes);
    // Stored text is compared padded to 80 characters, so the load writes fixed-width values.
    // Modulo carries the product name.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Descricao FROM KORAMENUSEL WHERE Funcao = 'F21     '")),
             padCode(QStringLiteral("10.2.1- Calcula Rateio de Despesas"), 80));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM KORAMENUSEL WHERE Funcao = 'F21     '")),
             padCode(QStringLiteral("mnuMovGtrRatD"), 80));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Modulo FROM KORAMENUSEL WHERE Funcao = 'F31     '")), padCode(productName(), 80));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Descricao FROM KORAMENUSEL WHERE Funcao = 'G11     '")), QStringLiteral("x"));
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestAbout::lockedRowIsPassedOver()
{
    QFETCH(QString, backend);
    if (backend != QLatin1String("postgresql"))
        QSKIP("a row lock held by another connection is shown on the server database");
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    TestDatabase &tdb = ts.database();
    // One direct load, with the menu entries taken from a null window and an empty third argument,
    // first creates every row, so the later clicked load only updates rows.
    QCOMPARE(FunctionCatalogue::load(ts, AboutWindow::menuEntries(nullptr), {}).number, int(ErrNone));
    QVERIFY(tdb.exec(QStringLiteral("UPDATE KORAMENUSEL SET Nome = 'velho' WHERE Funcao IN ('F21     ', 'F22     ')")));
    // Another workstation holds F21 in an open transaction.
    DbSession other(QStringLiteral("other"));
    // Each of these calls must return a false value on success for the test to go on. The UPDATE
    // leaves the other connection's transaction open, so the F21 row stays locked.
    QVERIFY(!other.open(tdb.connectString()));
    QVERIFY(!other.beginBatch());
    QVERIFY(!other.executeInBatch(QStringLiteral("UPDATE KORAMENUSEL SET Descricao = 'preso' WHERE Funcao = 'F21     '")));
    // Without this bound, the load's write to F21 would wait on the lock. The lock is released
    // only after the click returns, so the test would hang.
    QVERIFY(!ts.db().execute(QStringLiteral("SET lock_timeout = '300ms'")));

    AboutWindow about(ts);
    QTest::mouseClick(child<QPushButton>(about, "cmdCarga"), Qt::LeftButton);
    QCOMPARE(ts.prompter().texts(), QStringList{"Impossível gravar dados, Registro está bloqueado por outro usuário"});
    // The load went on with the next entry.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM KORAMENUSEL WHERE Funcao = 'F22     '")),
             padCode(QStringLiteral("mnuMovGtrRatR"), 80));
    // The rollback frees the lock and discards 'preso'. F21 still reads 'velho', which shows that
    // the load passed over that row instead of writing it later.
    other.rollbackBatch();
    other.close();
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM KORAMENUSEL WHERE Funcao = 'F21     '")), QStringLiteral("velho"));
}

void TestAbout::windowShowsProductAndActiveScreen_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("before any screen") << ""
                                       << "";
    QTest::newRow("after a screen") << "10.2.1- Calcula Rateio de Despesas - DEMO (ALFA)"
                                    << "frmMovGtrRatD";
}

void TestAbout::windowShowsProductAndActiveScreen()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    TestSession ts(QStringLiteral("sqlite"), false);
    setUser(ts.context());
    // The active screen's name and caption are what the window copies into txtPrograma and
    // txtDescrição; the first row leaves both empty.
    ts.session().activeForm() = ActiveForm{name, caption};
    auto *about = new AboutWindow(ts);
    // With delete-on-close and a QPointer guard, the Escape below is proved to close the window:
    // closing deletes it, and the guard becomes null.
    about->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<AboutWindow> guard(about);
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(child<QLabel>(*about, "lblProduto")->text(), productName());
    QCOMPARE(child<QLabel>(*about, "lblVersao")->text(),
             QStringLiteral("Versão %1.%2 Rev. %3").arg(GTR_VERSION_MAJOR).arg(GTR_VERSION_MINOR).arg(GTR_VERSION_REVISION));
    QCOMPARE(child<QLabel>(*about, "lblModulo")->text(), QString());
    QCOMPARE(child<QLineEdit>(*about, "txtDescrição")->text(), caption);
    QCOMPARE(child<QLineEdit>(*about, "txtPrograma")->text(), name);
    // The product names the window.
    QVERIFY(about->windowTitle().startsWith(productName() + QStringLiteral(" - DEMO (ALFA) - ")));
    QCOMPARE(cutTexts(about), QStringList());
    // Only the row with an active screen saves the frmSobre screenshot, so the image shows filled
    // fields.
    if (!name.isEmpty())
        saveScreenshot(about, QStringLiteral("frmSobre"));
    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY(!guard);
}

GTR_TEST_MAIN(TestAbout)
#include "tst_about.moc"
