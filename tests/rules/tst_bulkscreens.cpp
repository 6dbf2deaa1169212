/*
 * Qt Test cases that drive the rule bulk screens (copy, load, deletion) and the
 * disregarded-categories screen the way a user would, by typing, pressing Enter, clicking and
 * pressing keys. Each test then checks the messages caught by the session's RecordingPrompter and
 * the row counts left in the tables. Before every test, init reopens CaseSession m_ts on a fresh
 * SQLite fixture, and cleanup closes it, so no test sees another's writes. Data-driven cases take
 * their inputs from the matching _data rows. Several tests end by saving a screenshot named after
 * the screen's object name.
 */
#include "BulkFixture.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "rules/ui/RulesScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "CaseSession.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "lookups/ui/CodeLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "shell/ui/MainWindow.h"
#include "rules/ui/CompanyCopyScreen.h"
#include "rules/ui/DisregardedCategoriesScreen.h"
#include "rules/ui/RuleCopyScreen.h"
#include "rules/ui/RuleDeletionScreen.h"
#include "rules/ui/RuleLoadScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableView>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Registers RuleSide with Qt's meta-type system so the enum can be held in a QVariant.
Q_DECLARE_METATYPE(gtr::RuleSide)

namespace {


// The copy to other companies the categories screen opened, if any.
CompanyCopyScreen *openCompanyCopy()
{
    // Only a visible CompanyCopyScreen counts, so a copy window that was hidden but not yet
    // deleted is not returned; the first match wins.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *copy = qobject_cast<CompanyCopyScreen *>(top); copy && copy->isVisible())
            return copy;
    return nullptr;
}

// Pads a code to 15 characters, the width the rule-table queries below compare against, e.g.
// p15("A3") for APLICACAOORI.
QString p15(const QString &code) { return padCode(code, 15); }

// "incluir/excluir" enabled flags as "10", "01"...
QString editButtons(QWidget *w)
{
    // First character is cmdIncluir, second is cmdExcluir: "10" means only include is enabled,
    // "01" only delete, "00" neither.
    return QString(button(w, "cmdIncluir")->isEnabled() ? "1" : "0") + (button(w, "cmdExcluir")->isEnabled() ? "1" : "0");
}

} // namespace

// Every private slot is a test case; QtTest runs init before and cleanup after each one, and
// initTestCase/cleanupTestCase once around the whole run.
class TestBulkScreens : public QObject {
    Q_OBJECT
private slots:
    // Fixes the layout screen size to the reference size for the whole run so geometry and
    // screenshots do not depend on the machine; cleanupTestCase hands back an empty QSize.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void init();
    void cleanup();

    void copyChecks_data();
    void copyChecks();
    void copyRuns();
    void loadChecks_data();
    void loadChecks();
    void loadRunsOnTheChosenSide();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void categoriesUnitAndButtons();
    void categoriesInactiveRefused();
    void categoriesGridCopiesSelection();
    void categoriesBrowse_data();
    void categoriesBrowse();
    void categoriesCopyOpensCopyWindow();
    void categoriesLockMessages();
    void lookUpKeys();
    void readsTheSessionHandedIn_data();
    void readsTheSessionHandedIn();
    void captureOnVirtualDisplay();

private:
    // The codes a look-up lists, and those its statement returns.
    QStringList listed(CodeLookup *lookUp);
    // Runs the statement on the test database and returns its Codigo column; listed reads the same
    // codes back from a look-up grid so the two can be compared.
    QStringList codesOf(const QString &sql);

    // Reopened by init for every test; operator-> gives the session the screens are built on, and
    // recorder() and database() give the prompter and the data checks.
    CaseSession m_ts;
};

void TestBulkScreens::init()
{
    // The four RATEIODESPESA rows are A1/10→A2 60%, A1/10→A3 40%, A1/12→A2 100% and A2/10→A1 100%.
    // Counts below start from them: four rows in all, two of them from A1 to A2.
    QVERIFY2(
        m_ts.open(QStringLiteral("sqlite"),
                  ruleFixtureStatements() + companyFixtureStatements()
                      + QStringList{ruleRow("RATEIODESPESA", "A1", "10", "A2", "60"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "40"),
                                    ruleRow("RATEIODESPESA", "A1", "12", "A2", "100"), ruleRow("RATEIODESPESA", "A2", "10", "A1", "100")}),
        qPrintable(m_ts.error()));
    // Must come after open, since it works on the context of the session just opened.
    setUpRuleSession(m_ts->context());
}

// A non-zero result from close fails the test that just ran.
void TestBulkScreens::cleanup() { QCOMPARE(m_ts.close(), 0); }

QStringList TestBulkScreens::listed(CodeLookup *lookUp)
{
    QStringList codes;
    // Reads column 0 of every model row in order, so the result matches the grid as shown.
    for (int r = 0; r < lookUp->grid()->model()->rowCount(); ++r)
        codes << lookUp->grid()->model()->index(r, 0).data().toString();
    return codes;
}

QStringList TestBulkScreens::codesOf(const QString &sql)
{
    QStringList codes;
    // A query that fails or returns nothing leaves the list empty.
    for (RecordSet rs = m_ts->db().query(sql); rs.ok() && !rs.eof(); rs.moveNext())
        codes << rs.text(QStringLiteral("Codigo"));
    return codes;
}

void TestBulkScreens::readsTheSessionHandedIn_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("copy") << "frmTabGtrCopD";
    QTest::newRow("load") << "frmTabGtrCar";
    QTest::newRow("delete") << "frmTabGtrExc";
}

// Another session is the current one (an empty database): the screen still checks and describes
// the origin through the session it was handed.
void TestBulkScreens::readsTheSessionHandedIn()
{
    // Constructing a second TestSession is what makes another session the current one while the
    // screen under test still holds m_ts.
    QFETCH(QString, screen);
    TestSession other;
    QVERIFY2(other.ok(), qPrintable(other.error()));
    RecordingPrompter &recorder = m_ts.recorder();
    std::unique_ptr<QWidget> w;
    // Every screen is handed *m_ts; the data row only picks which one is built.
    if (screen == "frmTabGtrCopD")
        w = std::make_unique<RuleCopyScreen>(*m_ts, RuleSide::Expense);
    else if (screen == "frmTabGtrCar")
        w = std::make_unique<RuleLoadScreen>(*m_ts);
    else
        w = std::make_unique<RuleDeletionScreen>(*m_ts);
    QCOMPARE(w->objectName(), screen);
    QVERIFY(showActive(w.get()));
    typeAndEnter(edit(w.get(), "txtAplicaçãoOrigem"), "A1");
    // Neither prompter recorded a message, so A1 was accepted.
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(other.prompter().texts(), QStringList());
    // The description is read through m_ts, since the other session's database is empty.
    QCOMPARE(w->findChild<QLabel *>("lblDescAplicaçãoOrigem")->text(), QStringLiteral("Matriz Administrativa"));
}

void TestBulkScreens::copyChecks_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("final_");
    QTest::addColumn<QStringList>("messages");
    // Each row feeds cmdCopia one invalid input and lists, in order, every message it must raise;
    // the final default of 15 'Z's is kept except where the range itself is under test.
    QTest::newRow("origin without rules") << "A3"
                                          << "10"
                                          << ""
                                          << "ZZZZZZZZZZZZZZZ"
                                          << QStringList{"Aplicação não possui rateio cadastrado. Verifique e corrija"};
    QTest::newRow("empty origin") << ""
                                  << "10"
                                  << ""
                                  << "ZZZZZZZZZZZZZZZ"
                                  << QStringList{"Código de Categoria não possui rateio cadastrado para a aplicação informada. "
                                                 "Verifique e corrija"};
    QTest::newRow("empty category") << "A1"
                                    << ""
                                    << ""
                                    << "ZZZZZZZZZZZZZZZ" << QStringList{"Código de Categoria inválido. Corrija e tente novamente."};
    // Category 10 is disregarded in a unit of the company: a warning, and the checks go on.
    QTest::newRow("inverted range") << "A1"
                                    << "10"
                                    << "A3"
                                    << "A2"
                                    << QStringList{"Categoria será desconsiderada no calculo para as Unidades informadas.",
                                                   "Aplicação destino Final deve ser maior ou igual a Aplicação destino inicial"};
}

// Fields are filled with setText and no Enter, so the only checks that run are those cmdCopia
// makes.
void TestBulkScreens::copyChecks()
{
    QFETCH(QString, origin);
    QFETCH(QString, category);
    QFETCH(QString, initial);
    QFETCH(QString, final_);
    QFETCH(QStringList, messages);
    RecordingPrompter &recorder = m_ts.recorder();
    RuleCopyScreen w(*m_ts, RuleSide::Expense);
    QVERIFY(showActive(&w));
    edit(&w, "txtAplicaçãoOrigem")->setText(origin);
    edit(&w, "txtCategoriaOrigem")->setText(category);
    edit(&w, "txtAplicaçãoDestinoInicial")->setText(initial);
    edit(&w, "txtAplicaçãoDestinoFinal")->setText(final_);
    click(&w, "cmdCopia");
    // Compares the whole ordered list, so an extra or missing message fails the row.
    QCOMPARE(recorder.texts(), messages);
    // Nothing was written.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM RATEIODESPESA"), QStringLiteral("4"));
}

void TestBulkScreens::copyRuns()
{
    RecordingPrompter &recorder = m_ts.recorder();
    RuleCopyScreen w(*m_ts, RuleSide::Expense);
    QVERIFY(showActive(&w));
    // The title carries the expense side and ends with text that varies, hence startsWith.
    QVERIFY(w.windowTitle().startsWith("Copia de Rateio por Aplicação/Categoria de Despesas - DEMO (Alfa) - "));
    QCOMPARE(w.helpTopic(), QStringLiteral("F12"));
    // The final destination starts as 15 'Z's.
    QCOMPARE(edit(&w, "txtAplicaçãoDestinoFinal")->text(), QString(15, 'Z'));
    // Enter on the origin fills its description and moves focus to the category; Enter on the
    // category then moves focus to cmdCopia.
    typeAndEnter(edit(&w, "txtAplicaçãoOrigem"), "A1");
    QCOMPARE(w.findChild<QLabel *>("lblDescAplicaçãoOrigem")->text(), QStringLiteral("Matriz Administrativa"));
    QCOMPARE(w.focusWidget(), edit(&w, "txtCategoriaOrigem"));
    typeAndEnter(edit(&w, "txtCategoriaOrigem"), "10");
    QCOMPARE(w.focusWidget(), button(&w, "cmdCopia"));
    edit(&w, "txtAplicaçãoDestinoInicial")->setText("A2");
    edit(&w, "txtAplicaçãoDestinoFinal")->setText("A3");
    click(&w, "cmdCopia");
    // The disregarded category is told on Enter and again by the check before the copy.
    const QString disregarded = QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas.");
    QCOMPARE(recorder.texts(), (QStringList{disregarded, disregarded}));
    // A3 had no rows as origin and A2 had one (A2/10→A1); after copying A1's category 10 to the
    // range A2..A3, each has exactly two.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM RATEIODESPESA WHERE APLICACAOORI = '" + p15("A3") + "'"), QStringLiteral("2"));
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM RATEIODESPESA WHERE APLICACAOORI = '" + p15("A2") + "'"), QStringLiteral("2"));
    // After a run, focus returns to the origin and the button stays enabled for another copy.
    QCOMPARE(w.focusWidget(), edit(&w, "txtAplicaçãoOrigem"));
    QVERIFY(button(&w, "cmdCopia")->isEnabled());
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, "frmTabGtrCopD");
}

void TestBulkScreens::loadChecks_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("message");
    // Each row sets one bad field and expects exactly one message, with no log row written.
    QTest::newRow("empty origin") << false << ""
                                  << "A2"
                                  << "10"
                                  << "Aplicação inválida. Verifique e corrija";
    QTest::newRow("not enabled") << false << "A5"
                                 << "A2"
                                 << "10"
                                 << "Aplicação não cadastrada ou sem permissão. Verifique e corrija";
    // A3 takes payables only: refused once "Receita" is chosen.
    QTest::newRow("other side's permission") << true << "A1"
                                             << "A3"
                                             << "10"
                                             << "Aplicação não cadastrada ou sem permissão. Verifique e corrija";
    QTest::newRow("closed") << false << "A4"
                            << "A2"
                            << "10"
                            << "Aplicação já encerrada. Verifique e corrija";
    // Percentages are written with a decimal comma; "dez" fails to parse and gets its own message.
    QTest::newRow("not a number") << false << "A1"
                                  << "A2"
                                  << "dez"
                                  << "Valor do percentual inválido.";
    // Both 0 and 100,01 are refused with the same message, so the accepted range lies between
    // them.
    QTest::newRow("zero") << false << "A1"
                          << "A2"
                          << "0"
                          << "Percentual da rateio inválido. Verifique e corrija";
    QTest::newRow("above 100") << false << "A1"
                               << "A2"
                               << "100,01"
                               << "Percentual da rateio inválido. Verifique e corrija";
}

void TestBulkScreens::loadChecks()
{
    QFETCH(bool, revenue);
    QFETCH(QString, origin);
    QFETCH(QString, destination);
    QFETCH(QString, percent);
    QFETCH(QString, message);
    RecordingPrompter &recorder = m_ts.recorder();
    RuleLoadScreen w(*m_ts);
    QVERIFY(showActive(&w));
    // optTipo(1) is the revenue side: loadRunsOnTheChosenSide writes RATEIORECEITA and a log Tipo
    // of "R" after choosing it.
    w.findChild<QRadioButton *>(revenue ? "optTipo(1)" : "optTipo(0)")->setChecked(true);
    edit(&w, "txtAplicaçãoOrigem")->setText(origin);
    edit(&w, "txtAplicaçãoDestino")->setText(destination);
    edit(&w, "txtPercRateio")->setText(percent);
    click(&w, "cmdCopia");
    QCOMPARE(recorder.texts(), QStringList{message});
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
}

void TestBulkScreens::loadRunsOnTheChosenSide()
{
    RecordingPrompter &recorder = m_ts.recorder();
    RuleLoadScreen w(*m_ts);
    QVERIFY(showActive(&w));
    w.findChild<QRadioButton *>("optTipo(1)")->setChecked(true);
    typeAndEnter(edit(&w, "txtAplicaçãoOrigem"), "A1");
    typeAndEnter(edit(&w, "txtAplicaçãoDestino"), "A2");
    // "12,5" is accepted and shown back with two decimals as "12,50".
    typeAndEnter(edit(&w, "txtPercRateio"), "12,5");
    QCOMPARE(recorder.texts().join('|'), QString());
    QCOMPARE(edit(&w, "txtPercRateio")->text(), QStringLiteral("12,50"));
    QCOMPARE(w.focusWidget(), button(&w, "cmdCopia"));
    click(&w, "cmdCopia");
    QCOMPARE(recorder.texts(), QStringList());
    // The new row's category is 20, a value no field on this screen supplies.
    QCOMPARE(m_ts.database().scalar("SELECT CATEGORIAORI FROM RATEIORECEITA"), QStringLiteral("20"));
    QCOMPARE(m_ts.database().scalar("SELECT Tipo FROM LOGRATEIOGTR"), QStringLiteral("R"));
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, "frmTabGtrCar");
}

void TestBulkScreens::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("left");
    QTest::newRow("no deletes nothing") << false << "4";
    QTest::newRow("yes deletes the pair") << true << "2";
}

void TestBulkScreens::deleteAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(QString, left);
    RecordingPrompter &recorder = m_ts.recorder();
    // The answer is queued before the screen asks, since the question comes up inside the click.
    recorder.answers << answer;
    RuleDeletionScreen w(*m_ts);
    QVERIFY(showActive(&w));
    typeAndEnter(edit(&w, "txtAplicaçãoOrigem"), "A1");
    typeAndEnter(edit(&w, "txtAplicaçãoDestino"), "A2");
    click(&w, "cmdCopia");
    // The question text has "\n\r" between its lines.
    QCOMPARE(recorder.texts(), QStringList{"Todos os registros serão excluídos para os parâmetros informados.\n\rDeseja prosseguir?"});
    QCOMPARE(recorder.entries.first().title, QStringLiteral("ATENÇÃO!"));
    QVERIFY(recorder.entries.first().isQuestion);
    QCOMPARE(int(recorder.entries.first().icon), int(Prompter::Icon::Warning));
    // Answering no keeps all four init rows; yes removes the two A1→A2 rows (categories 10 and
    // 12), leaving 2.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM RATEIODESPESA"), left);
    // One log row per deleted rule, with Operacao padded to 30 characters: two on yes, none on no.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR WHERE Operacao = '" + padCode("EXCLUSAO EM LOTE", 30) + "'"),
             answer ? QStringLiteral("2") : QStringLiteral("0"));
    // The revenue side has no rules for the pair.
    recorder.entries.clear();
    w.findChild<QRadioButton *>("optTipo(1)")->setChecked(true);
    typeAndEnter(edit(&w, "txtAplicaçãoOrigem"), "A1");
    QCOMPARE(recorder.texts(), QStringList{"Aplicação não possui rateio cadastrado. Verifique e corrija"});
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, "frmTabGtrExc");
}

void TestBulkScreens::categoriesUnitAndButtons()
{
    // Unit '1' is stored padded to 8 characters, which is how the screen shows it after Enter.
    QVERIFY(m_ts.database().exec("INSERT INTO Unidade (CodigoEmp, Codigo, Nome, NomeAbrev) VALUES ('01', '1       ', 'Unidade Um', 'Um')"));
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    QCOMPARE(w.helpTopic(), QStringLiteral("1018"));
    // Both edit buttons stay off until a unit and a category are entered.
    QCOMPARE(editButtons(&w), QStringLiteral("00"));
    typeAndEnter(edit(&w, "txtUnidade"), "1");
    QCOMPARE(edit(&w, "txtUnidade")->text(), QStringLiteral("1       "));
    QCOMPARE(w.findChild<QLabel *>("lblNomeUnidade")->text(), QStringLiteral("Unidade Um"));
    QCOMPARE(w.focusWidget(), edit(&w, "txtCategoria"));
    typeAndEnter(edit(&w, "txtCategoria"), "10");
    // A category not yet disregarded for the unit enables only include.
    QCOMPARE(editButtons(&w), QStringLiteral("10"));
    QCOMPARE(w.focusWidget(), button(&w, "cmdIncluir"));
    click(&w, "cmdIncluir");
    QCOMPARE(m_ts.database().scalar("SELECT CodigoUnidade FROM CATEGORIAGTR WHERE CodigoUnidade LIKE '1%'"), QStringLiteral("1       "));
    // The grid shows the new row with its category in column 0 and "Despesa" in column 2.
    QCOMPARE(cellText(grid(&w), 0, 0), QStringLiteral("10"));
    QCOMPARE(cellText(grid(&w), 0, 2), QStringLiteral("Despesa"));
    // The category now disregarded for the unit enables only "&Excluir".
    typeAndEnter(edit(&w, "txtCategoria"), "10");
    QCOMPARE(editButtons(&w), QStringLiteral("01"));
    click(&w, "cmdExcluir");
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoUnidade = '1       '"), QStringLiteral("0"));
    // With no rows left for the unit, the grid keeps a single empty row rather than none.
    QCOMPARE(rowCount(grid(&w)), 1);
    QCOMPARE(cellText(grid(&w), 0, 0), QString());
    QCOMPARE(recorder.texts(), QStringList());
    // Refusals of the unit.
    typeAndEnter(edit(&w, "txtUnidade"), " ");
    typeAndEnter(edit(&w, "txtUnidade"), "ZZ");
    QCOMPARE(recorder.texts(),
             (QStringList{"Unidade inválida, Unidade não pode ser brancos", "Unidade não cadastrada. Verifique e corrija"}));
    // U1 comes from the fixture with two disregarded categories.
    typeAndEnter(edit(&w, "txtUnidade"), "U1");
    QCOMPARE(rowCount(grid(&w)), 2);
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, "frmTabGtrPerCat");
}

void TestBulkScreens::categoriesInactiveRefused()
{
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    typeAndEnter(edit(&w, "txtUnidade"), "U1");
    QCOMPARE(rowCount(grid(&w)), 2);
    // Inactive (11), unknown (99) and blank each get their own message, in this order.
    typeAndEnter(edit(&w, "txtCategoria"), "11");
    typeAndEnter(edit(&w, "txtCategoria"), "99");
    typeAndEnter(edit(&w, "txtCategoria"), "");
    QCOMPARE(recorder.texts(),
             (QStringList{"Categoria inativa. Verifique e corrija.", "Categoria não cadastrada. Verifique e corrija.",
                          "Código de categoria inválido, não pode estar em branco."}));
    // After the refusals no edit button is enabled and focus stays in the category field.
    QCOMPARE(editButtons(&w), QStringLiteral("00"));
    QCOMPARE(w.focusWidget(), edit(&w, "txtCategoria"));
}

// F2 in the grid copies the selected row, read from the grid's model, to the clipboard.
void TestBulkScreens::categoriesGridCopiesSelection()
{
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    typeAndEnter(edit(&w, "txtUnidade"), "U1");
    QCOMPARE(rowCount(grid(&w)), 2);
    // Emptying the clipboard first means stale text cannot satisfy the checks below.
    QGuiApplication::clipboard()->clear();
    grid(&w)->setFocus();
    grid(&w)->selectRow(1);
    QTest::keyClick(grid(&w), Qt::Key_F2);
    const QString copied = QGuiApplication::clipboard()->text();
    // The copy starts with row 1's first two cells, each followed by a tab, ends with '\r' and has
    // exactly five tabs.
    QVERIFY2(copied.startsWith(cellText(grid(&w), 1, 0) + QLatin1Char('\t') + cellText(grid(&w), 1, 1) + QLatin1Char('\t')),
             qPrintable(copied));
    QVERIFY(copied.endsWith(QLatin1Char('\r')));
    QCOMPARE(copied.count(QLatin1Char('\t')), 5);
    QCOMPARE(recorder.texts(), QStringList());
}

void TestBulkScreens::categoriesBrowse_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("unit");
    // Rows: U1 (10, 12) and U2 (20) of company 01.
    QTest::newRow("next") << false << "U1" << true << "U2      ";
    QTest::newRow("previous moves back") << false << "U2" << false << "U1      ";
    QTest::newRow("next after last wraps") << false << "U2" << true << "U1      ";
    QTest::newRow("previous before first wraps") << false << "U1" << false << "U2      ";
    // On an empty table, next gives eight blanks and previous gives eight 'Z's.
    QTest::newRow("next on empty table") << true << "U1" << true << QString(8, ' ');
    QTest::newRow("previous on empty table") << true << "U1" << false << QString(8, 'Z');
}

void TestBulkScreens::categoriesBrowse()
{
    QFETCH(bool, empty);
    QFETCH(QString, from);
    QFETCH(bool, next);
    QFETCH(QString, unit);
    // The rows are removed before the screen is built, so it never sees them.
    if (empty)
        QVERIFY(m_ts.database().exec("DELETE FROM CATEGORIAGTR"));
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    // setText without Enter, so the starting unit is not validated before the browse.
    edit(&w, "txtUnidade")->setText(from);
    QTest::mouseClick(button(&w, next ? "cmdPróximo" : "cmdAnterior"), Qt::LeftButton);
    // Only the first 8 characters, the padded unit code, are compared.
    QCOMPARE(edit(&w, "txtUnidade")->text().left(8), unit);
    QCOMPARE(w.focusWidget(), edit(&w, "txtUnidade"));
    QCOMPARE(editButtons(&w), QStringLiteral("00"));
    QCOMPARE(recorder.texts(), QStringList());
}

void TestBulkScreens::categoriesCopyOpensCopyWindow()
{
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    // With no answer queued, the first click opens no copy window and leaves this screen enabled.
    click(&w, "cmdCopia");
    QCOMPARE(openCompanyCopy(), nullptr);
    QVERIFY(w.isEnabled());
    recorder.answers << true;
    click(&w, "cmdCopia");
    // A QPointer turns null when the window is deleted, which the wait after cmdFim relies on.
    QPointer<CompanyCopyScreen> copy = openCompanyCopy();
    QVERIFY(copy);
    // Entry 1 is the second click's question; entry 0 belongs to the first click.
    QCOMPARE(recorder.entries.at(1).text,
             QStringLiteral("A copia esta limitada a registros na Unidade padrão da Empresa atual \n\rpara a Unidade padrão da "
                            "Empresa destino. \n\rDeseja prosseguir com a copia? "));
    QCOMPARE(recorder.entries.at(1).title, QStringLiteral("ATENÇÃO!!!"));
    QCOMPARE(int(recorder.entries.at(1).icon), int(Prompter::Icon::Warning));
    // The categories screen stays disabled while the copy window is open, and is enabled again
    // once it is gone.
    QVERIFY(!w.isEnabled());
    // The copy window opens with its code fixed to "UNIDADECATEGORIA" and the field disabled.
    QCOMPARE(edit(copy, "txtCódigo")->text(), QStringLiteral("UNIDADECATEGORIA"));
    QVERIFY(!edit(copy, "txtCódigo")->isEnabled());
    // An inverted range is refused before anything is read.
    recorder.entries.clear();
    // Initial 05 above final 02 must be refused before company 02 gets any row.
    edit(copy, "txtEmpresaInicial")->setText("05");
    edit(copy, "txtEmpresaFinal")->setText("02");
    click(copy, "cmdIncluir");
    QCOMPARE(recorder.texts(), QStringList{"O Código da Empresa inicial deverá ser menor ou igual a final. Verifique e corrija."});
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoEmp = '02'"), QStringLiteral("0"));
    // Clearing resets the initial company to "00"; the include that follows writes two rows for
    // company 02 with no message.
    click(copy, "cmdLimpar");
    QCOMPARE(edit(copy, "txtEmpresaInicial")->text(), QStringLiteral("00"));
    recorder.entries.clear();
    click(copy, "cmdIncluir");
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoEmp = '02'"), QStringLiteral("2"));
    QVERIFY(QTest::qWaitForWindowExposed(copy));
    QCOMPARE(cutTexts(copy), QStringList());
    saveScreenshot(copy, "frmTabGtrCopT");
    QTest::mouseClick(button(copy, "cmdFim"), Qt::LeftButton);
    // Polls until the window has been deleted, not merely hidden.
    QTRY_VERIFY(!copy);
    QVERIFY(w.isEnabled());
}

// Another user holds the row: the insert and the delete tell the lock (the delete with a full
// stop) and leave the table as it was.
void TestBulkScreens::categoriesLockMessages()
{
    // The lock case needs a second live connection to a PostgreSQL server, which the SQLite
    // fixture cannot provide.
    if (!availableBackends().contains(QStringLiteral("postgresql")))
        QSKIP("needs the PostgreSQL server of the test script");
    // One database at a time on the process-wide session.
    QCOMPARE(m_ts.close(), 0);
    QVERIFY2(m_ts.open(QStringLiteral("postgresql"), ruleFixtureStatements() + companyFixtureStatements()), qPrintable(m_ts.error()));
    setUpRuleSession(m_ts->context());
    // These calls return a value that is false on success, hence the negations; the 300 ms lock
    // timeout makes a blocked statement fail quickly instead of hanging the test.
    QVERIFY(!m_ts.database().session().execute("SET lock_timeout = '300ms'"));
    // A second connection opens an uncommitted batch that updates category 10 and inserts U1/13.
    // Those rows stay locked until the rollback below.
    DbSession other(QStringLiteral("categories-lock-holder"));
    QVERIFY(!other.open(m_ts.database().connectString()));
    QVERIFY(!other.beginBatch());
    QVERIFY(!other.executeInBatch("UPDATE CATEGORIAGTR SET MatrAtual = 'OUTRO' WHERE Categoria = '10'"));
    QVERIFY(!other.executeInBatch("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria) VALUES ('01', 'U1      ', '13')"));
    RecordingPrompter &recorder = m_ts.recorder();
    DisregardedCategoriesScreen w(*m_ts);
    QVERIFY(showActive(&w));
    typeAndEnter(edit(&w, "txtUnidade"), "U1");
    // The other session's insert is not committed, so for this screen 13 is still new and only
    // include is enabled.
    typeAndEnter(edit(&w, "txtCategoria"), "13");
    QCOMPARE(editButtons(&w), QStringLiteral("10"));
    click(&w, "cmdIncluir");
    typeAndEnter(edit(&w, "txtCategoria"), "10");
    QCOMPARE(editButtons(&w), QStringLiteral("01"));
    click(&w, "cmdExcluir");
    // The rollback comes after both clicks, so each write meets the lock.
    other.rollbackBatch();
    other.close();
    QCOMPARE(recorder.texts(),
             (QStringList{"Impossível gravar dados, Registro está bloqueado por outro usuário",
                          "Impossível gravar dados, Registro está bloqueado por outro usuário."}));
    // Company 01 keeps its three fixture rows, U1 (10, 12) and U2 (20): neither the insert nor the
    // delete took effect.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoEmp = '01'"), QStringLiteral("3"));
}

// F2/F3 open the look-up of the field, with the options of the chosen side; a choice comes back
// into the field and is checked there.
void TestBulkScreens::lookUpKeys()
{
    RecordingPrompter &recorder = m_ts.recorder();
    bool ticked = false;
    // Arms a handler for the next modal dialog; ticked is true only when it is an
    // ApplicationLookup with the given option checked and the other one clear. With option 2, for
    // example, option 2 must be checked and option 1 not.
    auto applicationPicker = [&ticked](int option) {
        whenModalOpen<QDialog>([&ticked, option](QDialog *d) {
            auto *p = qobject_cast<ApplicationLookup *>(d);
            ticked = p && p->useOption(option)->isChecked() && !p->useOption(3 - option)->isChecked();
        });
    };
    QStringList codes;
    // Waits until the grid has rows, records them, then double-clicks row 0 so that code comes
    // back into the field.
    auto chooseFirst = [this, &codes] {
        whenModalOpen<CodeLookup>([this, &codes](CodeLookup *g) {
            QTRY_VERIFY(g->grid()->model()->rowCount() > 0);
            codes = listed(g);
            emit g->grid()->doubleClicked(g->grid()->model()->index(0, 0));
        });
    };
    {
        RuleCopyScreen w(*m_ts, RuleSide::Revenue);
        QVERIFY(showActive(&w));
        // The handler is armed before F2, since the modal look-up opens during the key press.
        applicationPicker(2);
        edit(&w, "txtAplicaçãoDestinoFinal")->setFocus();
        QTest::keyClick(edit(&w, "txtAplicaçãoDestinoFinal"), Qt::Key_F2);
        QVERIFY(ticked);
        // Adds a revenue rule with origin A2, so the revenue origin look-up has a row to offer.
        QVERIFY(m_ts.database().exec(ruleRow("RATEIORECEITA", "A2", "20", "A1", "100")));
        chooseFirst();
        edit(&w, "txtAplicaçãoOrigem")->setFocus();
        QTest::keyClick(edit(&w, "txtAplicaçãoOrigem"), Qt::Key_F2);
        // The listed codes must match the statement for company 01 on the revenue side.
        QCOMPARE(codes, codesOf(BulkStatements::originLookup(RuleSide::Revenue, "01")));
        QCOMPARE(edit(&w, "txtAplicaçãoOrigem")->text(), p15("A2"));
        // QTRY waits, since focus moves on after the look-up closes.
        QTRY_COMPARE(w.focusWidget(), edit(&w, "txtCategoriaOrigem"));
    }
    {
        RuleLoadScreen w(*m_ts);
        QVERIFY(showActive(&w));
        // Choosing revenue on the load screen must tick option 2 only, as on the revenue copy
        // screen.
        w.findChild<QRadioButton *>("optTipo(1)")->setChecked(true);
        ticked = false;
        applicationPicker(2);
        edit(&w, "txtAplicaçãoDestino")->setFocus();
        QTest::keyClick(edit(&w, "txtAplicaçãoDestino"), Qt::Key_F2);
        QVERIFY(ticked);
    }
    {
        DisregardedCategoriesScreen w(*m_ts);
        QVERIFY(showActive(&w));
        chooseFirst();
        edit(&w, "txtUnidade")->setFocus();
        // F3 on the unit opens the look-up of units in use; choosing U1 fills the padded code and
        // loads its two rows.
        QTest::keyClick(edit(&w, "txtUnidade"), Qt::Key_F3);
        QCOMPARE(codes, codesOf(CategoryStatements::usedUnitLookup("01")));
        QCOMPARE(edit(&w, "txtUnidade")->text(), QStringLiteral("U1      "));
        QTRY_COMPARE(rowCount(grid(&w)), 2);
    }
    // None of the three screens raised a message during the look-ups.
    QCOMPARE(recorder.texts(), QStringList());
}

// The copy screen in the main window after a run, under a real display.
void TestBulkScreens::captureOnVirtualDisplay()
{
    // Offscreen rendering gives no real window contents to capture, so this case needs a real
    // display.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display: xvfb-run -a -s \"-screen 0 1280x900x24\" env QT_QPA_PLATFORM=xcb");
    // Set on the session context before MainWindow is built.
    m_ts->context().resAjustada = QStringLiteral("N");
    // Registration lets openScreen find the screen by its menu name "mnuTabGtrCopD".
    registerRulesScreens();
    m_ts.recorder();
    MainWindow window(*m_ts);
    window.setGeometry(0, 0, 1280, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *screen = qobject_cast<RuleCopyScreen *>(window.openScreen(QStringLiteral("mnuTabGtrCopD")));
    QVERIFY(screen);
    // The screen sits inside an MDI subwindow, so its parent is the widget that is moved.
    screen->parentWidget()->move(40, 30);
    typeAndEnter(edit(screen, "txtAplicaçãoOrigem"), "A1");
    typeAndEnter(edit(screen, "txtCategoriaOrigem"), "10");
    click(screen, "cmdCopia");
    // As in copyRuns, A2 ends with two rules after copying A1's category 10.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM RATEIODESPESA WHERE APLICACAOORI = '" + p15("A2") + "'"), QStringLiteral("2"));
    QCOMPARE(cutTexts(screen), QStringList());
    QTest::qWait(300); // let the X server paint before the window is taken
    const QString shot = saveScreenshot(&window, "frmTabGtrCopD_after_run");
    qInfo("screenshot: %s", qPrintable(shot));
    // Closes the subwindows while the main window still exists, before it goes out of scope.
    window.workArea()->closeAllSubWindows();
}

// GTR_TEST_MAIN supplies main for this test class; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
GTR_TEST_MAIN(TestBulkScreens)
#include "tst_bulkscreens.moc"
