/*
 * Drives RuleScreen, the rule-entry window for expenses or revenues, the way a user would on a
 * fresh SQLite session loaded with the rule fixture. Values are typed and confirmed with Enter
 * field by field, and buttons are clicked. The tests then compare the recording prompter's
 * messages, the focus, label colours, enabled edit buttons, grid cells, the total label and rows
 * in the rule and log tables. init opens the session before each test, and openScreen then builds
 * the screen against it; cleanup drops the screen before closing the session. Modal windows, such
 * as the log and the pickers, are handled by callbacks registered with whenModalOpen before the
 * key or click that opens them.
 */
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/Relayout.h"
#include "rules/RuleStatements.h"
#include "RulesFixture.h"
#include "rules/ui/RulesScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "common/DesktopServices.h"
#include "TestMain.h"
#include "CaseSession.h"
#include "ScreenDriving.h"
#include "TestSession.h"
#include "lookups/ui/ApplicationCategoryLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"
#include "shell/ui/MainWindow.h"
#include "rules/ui/RuleLogWindow.h"
#include "rules/ui/RuleScreen.h"
#include "shell/ui/LoginWindow.h"

#include <QDir>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableView>
#include <functional>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Lets RuleSide be used as a QTest data column.
Q_DECLARE_METATYPE(gtr::RuleSide)

namespace {

// Finds a label by its object name.
QLabel *label(QWidget *w, const QString &name) { return w->findChild<QLabel *>(name); }

// An accepted field's label turns pure red (255, 0, 0) in WindowText. The tests read that colour
// as the mark of acceptance.
bool isRed(QLabel *l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

// Gives an empty name when nothing in the screen has focus.
QString focusName(QWidget *screen)
{
    QWidget *w = screen->focusWidget();
    return w ? w->objectName() : QString();
}

// "incluir/alterar/excluir" enabled flags as "100", "011"...
QString editButtons(QWidget *w)
{
    // Reads the three edit buttons in a fixed order: include, change, delete. So "011" means
    // change and delete are on while include is off.
    QString s;
    for (const char *name : {"cmdIncluir", "cmdAlterar", "cmdExcluir"})
        s += button(w, QString::fromLatin1(name))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Each slot gets a new database from init and, when it opens one, a new screen.
class TestRuleScreen : public QObject {
    Q_OBJECT
private slots:
    // Layout uses a fixed reference screen size, so geometry and screenshots match across
    // machines. cleanupTestCase resets it to an empty QSize.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void init();
    void cleanup();

    void controlsAndCaption_data();
    void controlsAndCaption();
    void fieldChecks_data();
    void fieldChecks();
    void hundredPercentCeiling_data();
    void hundredPercentCeiling();
    void oneCharacterCodeIsPadded();
    void percentInRegionalForm_data();
    void percentInRegionalForm();
    void incompleteSetWarnings();
    void deletingLastRuleLeavesBlankRow();
    void gridDoubleClickPicksRule();
    void browseButtons();
    void lockedRuleIsNotChanged();
    void logWindowOrder();
    void lookUpKeys();
    void captureOnVirtualDisplay();

private:
    // Returns null when the window never becomes active, so callers QVERIFY the result before
    // typing.
    RuleScreen *openScreen(RuleSide side);
    // Types origin then category, each confirmed with Enter, which loads that application/category
    // set into the grid and total.
    void loadSet(const QString &origin, const QString &category);

    // The session under test. Its recorder() collects every prompt the screen raises.
    CaseSession m_ts;
    // Owning the screen here lets cleanup destroy it before the session closes.
    std::unique_ptr<RuleScreen> m_screen;
};

// Each test starts from the fixture statements on a fresh SQLite session, with the rule context
// prepared.
void TestRuleScreen::init()
{
    QVERIFY2(m_ts.open(QStringLiteral("sqlite"), ruleFixtureStatements()), qPrintable(m_ts.error()));
    setUpRuleSession(m_ts->context());
}

// The screen goes first because it works against the session. close() is expected to return 0.
void TestRuleScreen::cleanup()
{
    m_screen.reset();
    QCOMPARE(m_ts.close(), 0);
}

// Replaces any screen a previous call made, then waits for it to become active, since the key,
// focus and status-line checks need an active window.
RuleScreen *TestRuleScreen::openScreen(RuleSide side)
{
    m_screen = std::make_unique<RuleScreen>(*m_ts, side);
    m_screen->show();
    m_screen->activateWindow();
    if (!QTest::qWaitForWindowActive(m_screen.get()))
        return nullptr;
    return m_screen.get();
}

void TestRuleScreen::loadSet(const QString &origin, const QString &category)
{
    typeAndEnter(edit(m_screen.get(), "txtAplicação"), origin);
    typeAndEnter(edit(m_screen.get(), "txtCategoria"), category);
}

// Each side has its own object name, title and hint ending, which also names the screenshot.
void TestRuleScreen::controlsAndCaption_data()
{
    QTest::addColumn<RuleSide>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hintEnding");
    QTest::newRow("expenses") << RuleSide::Expense << "frmTabGtrRatD"
                              << "Cadastro de Informações para Rateio de Despesas"
                              << "Rateio de Despesas";
    QTest::newRow("revenues") << RuleSide::Revenue << "frmTabGtrRatR"
                              << "Cadastro de Informações para Rateio de Receitas"
                              << "Rateio de Receitas";
}

// Checks the fresh screen: its caption, that no edit button is on yet, that the browse, log, clear
// and exit buttons are on, and its grid width in columns.
void TestRuleScreen::controlsAndCaption()
{
    QFETCH(RuleSide, side);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, hintEnding);
    RuleScreen *w = openScreen(side);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    // The caption must begin with the side's title followed by the session details.
    QVERIFY2(w->windowTitle().startsWith(title + " - DEMO (Alfa Indústria Ltda) - "), qPrintable(w->windowTitle()));
    // No rule key has been entered yet, so include, change and delete are all off.
    QCOMPARE(editButtons(w), QStringLiteral("000"));
    for (const char *b : {"cmdAnterior", "cmdPróximo", "cmdLog", "cmdLimpar", "cmdFim"})
        QVERIFY(button(w, QString::fromUtf8(b))->isEnabled());
    // The hidden sort copies of the percentage and the date are gone: their cells sort by value.
    QCOMPARE(grid(w)->model()->columnCount(), 5);
    // A disabled button cannot take focus, so include is switched on by hand to show its
    // status-line hint.
    button(w, "cmdIncluir")->setEnabled(true);
    button(w, "cmdIncluir")->setFocus();
    QCOMPARE(w->statusLine()->text(), "Incluir um novo registro de " + hintEnding);
    // Focusing the origin field replaces the hint with the origin help, which names the F2 and F3
    // pickers.
    edit(w, "txtAplicação")->setFocus();
    QCOMPARE(w->statusLine()->text(),
             QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. F3 - Consulta "
                            "Aplicação/Categoria cadastradas para rateio"));
    QCOMPARE(cutTexts(w).join(QLatin1Char('\n')), QString());
    saveScreenshot(w, name);
}

// Each row types one value into one field after the earlier fields hold good values. It names the
// prompts expected, where focus lands, the label whose colour is checked, and the edit buttons
// afterwards.
void TestRuleScreen::fieldChecks_data()
{
    QTest::addColumn<RuleSide>("side");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("buttons");
    const RuleSide D = RuleSide::Expense;
    const RuleSide R = RuleSide::Revenue;
    const QString invalidApp = QStringLiteral("Aplicação inválida. Verifique e corrija");
    const QString unknownApp = QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija");
    const QString closedApp = QStringLiteral("Aplicação já encerrada. Verifique e corrija");
    const QString badPercent = QStringLiteral("Percentual da rateio inválido. Verifique e corrija");
    // Returning the QTestData by reference lets each row chain its values with <<.
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("origin blank") << D << "txtAplicação"
                        << "  " << QStringList{invalidApp} << "txtAplicação"
                        << "lblAplicação" << false << "000";
    row("origin unknown") << D << "txtAplicação"
                          << "ZZ" << QStringList{unknownApp} << "txtAplicação"
                          << "lblAplicação" << false << "000";
    // An application not enabled in the session's company gets the same message as an unknown one.
    row("origin not in company") << D << "txtAplicação"
                                 << "A5" << QStringList{unknownApp} << "txtAplicação"
                                 << "lblAplicação" << false << "000";
    // On the revenue side A3 is refused, because it is permitted for expenses only.
    row("origin without receivables") << R << "txtAplicação"
                                      << "A3" << QStringList{unknownApp} << "txtAplicação"
                                      << "lblAplicação" << false << "000";
    row("origin closed") << D << "txtAplicação"
                         << "A4" << QStringList{closedApp} << "txtAplicação"
                         << "lblAplicação" << false << "000";
    // An accepted origin moves focus to the category and turns its label red, without any prompt.
    row("origin accepted") << D << "txtAplicação"
                           << "A1" << QStringList{} << "txtCategoria"
                           << "lblAplicação" << true << "000";
    row("category blank") << D << "txtCategoria"
                          << "" << QStringList{"Categoria a ratear inválida. Verifique e corrija"} << "txtCategoria"
                          << "lblCategoria" << false << "000";
    row("category unknown") << D << "txtCategoria"
                            << "99" << QStringList{"Categoria a ratear não cadastrada. Verifique e corrija."} << "txtCategoria"
                            << "lblCategoria" << false << "000";
    row("category of revenue") << D << "txtCategoria"
                               << "20" << QStringList{"Categoria a ratear especifica para Receita, verifique e corrija."} << "txtCategoria"
                               << "lblCategoria" << false << "000";
    row("category of expense") << R << "txtCategoria"
                               << "10" << QStringList{"Categoria a ratear especifica para Despesa, verifique e corrija."} << "txtCategoria"
                               << "lblCategoria" << false << "000";
    // On the screen an inactive category is reported with a warning prompt but still accepted:
    // focus moves on and the label turns red.
    row("category inactive") << D << "txtCategoria"
                             << "11" << QStringList{"Categoria a ratear inativa. Verifique e corrija."} << "txtAplicaçãoDest"
                             << "lblCategoria" << true << "000";
    row("category disregarded") << D << "txtCategoria"
                                << "12" << QStringList{"Categoria será desconsiderada no calculo para as Unidades informadas."}
                                << "txtAplicaçãoDest"
                                << "lblCategoria" << true << "000";
    row("destination closed") << D << "txtAplicaçãoDest"
                              << "A4" << QStringList{closedApp} << "txtAplicaçãoDest"
                              << "lblAplicaçãoDest" << false << "000";
    // A3 has no rule in the seeded set, so only include comes on.
    row("destination new rule") << D << "txtAplicaçãoDest"
                                << "A3" << QStringList{} << "txtPercRateio"
                                << "lblAplicaçãoDest" << true << "100";
    // A2 has the seeded rule, so change and delete come on and its stored share fills the percent
    // field.
    row("destination existing rule") << D << "txtAplicaçãoDest"
                                     << "A2" << QStringList{} << "txtPercRateio"
                                     << "lblAplicaçãoDest" << true << "011";
    // Percent rows give no label name, so no label colour is checked for them.
    row("percent zero") << D << "txtPercRateio"
                        << "0" << QStringList{badPercent} << "txtPercRateio"
                        << "" << false << "100";
    row("percent above hundred") << D << "txtPercRateio"
                                 << "100,01" << QStringList{badPercent} << "txtPercRateio"
                                 << "" << false << "100";
    row("percent not a number") << D << "txtPercRateio"
                                << "abc" << QStringList{"Valor do percentual inválido."} << "txtPercRateio"
                                << "" << false << "100";
    // More than two decimals are refused, never rounded away; zeros after them change nothing.
    row("percent three decimals") << D << "txtPercRateio"
                                  << "100,001" << QStringList{"Percentual com mais de duas casas decimais. Verifique e corrija"}
                                  << "txtPercRateio"
                                  << "" << false << "100";
    // An accepted share moves focus to the include button and is rewritten as "33,33".
    row("percent with zeros after two decimals") << D << "txtPercRateio"
                                                 << "33,3300" << QStringList{} << "cmdIncluir"
                                                 << "" << false << "100";
}

// Every row gets one seeded rule, A1 with category 10 or 20 sending 30 to A2, in the side's own
// table.
void TestRuleScreen::fieldChecks()
{
    QFETCH(RuleSide, side);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(QString, labelName);
    QFETCH(bool, red);
    QFETCH(QString, buttons);
    const QString table = ruleSideInfo(side).table;
    QVERIFY(m_ts.database().exec(ruleRow(table, "A1", side == RuleSide::Expense ? "10" : "20", "A2", "30")));
    RuleScreen *w = openScreen(side);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    // The fields before the one under test hold accepted values.
    const QStringList order{"txtAplicação", "txtCategoria", "txtAplicaçãoDest", "txtPercRateio"};
    // A3 is chosen as the good destination because it has no rule yet, which keeps the percent
    // rows in include mode.
    const QStringList good{"A1", side == RuleSide::Expense ? "10" : "20", "A3", "10"};
    for (int i = 0; i < order.indexOf(field); ++i)
        typeAndEnter(edit(w, order.at(i)), good.at(i));
    // The good values must pass silently, so every prompt recorded afterwards comes from the field
    // under test.
    QCOMPARE(recorder.texts(), QStringList());
    typeAndEnter(edit(w, field), typed);
    QCOMPARE(recorder.texts(), messages);
    // Every prompt a field check raises uses the warning icon.
    for (const RecordingPrompter::Entry &e : recorder.entries)
        QCOMPARE(int(e.icon), int(Prompter::Icon::Warning));
    QCOMPARE(focusName(w), focus);
    if (!labelName.isEmpty())
        QCOMPARE(isRed(label(w, labelName)), red);
    QCOMPARE(editButtons(w), buttons);
    if (field == QLatin1String("txtPercRateio") && messages.isEmpty())
        QCOMPARE(edit(w, field)->text(), QStringLiteral("33,33"));
    // Entering an existing destination shows its stored 30 as "30,00".
    if (typed == QLatin1String("A2"))
        QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("30,00"));
}

// The set is seeded with A1/10 giving 60 to A2. Each row adds A3 or changes A2, clicks the named
// button, and expects the given total label.
void TestRuleScreen::hundredPercentCeiling_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("total");
    QTest::newRow("adding 40 reaches 100") << "A3"
                                           << "40"
                                           << "cmdIncluir" << true << "100,00";
    // 60 + 40.01 exceeds 100, so the save is refused and the total stays "60,00".
    QTest::newRow("adding 40.01 exceeds") << "A3"
                                          << "40,01"
                                          << "cmdIncluir" << false << "60,00";
    // "40,000" has only zeros past two decimals, so it saves as 40 and fills the set.
    QTest::newRow("adding 40,000 is 40") << "A3"
                                         << "40,000"
                                         << "cmdIncluir" << true << "100,00";
    // A change replaces A2's 60 rather than adding to it, so the set drops to 59,99.
    QTest::newRow("60 changed to 59.99") << "A2"
                                         << "59,99"
                                         << "cmdAlterar" << true << "59,99";
    QTest::newRow("60 changed to 100.00") << "A2"
                                          << "100"
                                          << "cmdAlterar" << true << "100,00";
}

// A passing save writes one log row and clears the edit buttons. A refused one writes none,
// returns focus to the percent and leaves include on. Clear stays on either way.
void TestRuleScreen::hundredPercentCeiling()
{
    QFETCH(QString, destination);
    QFETCH(QString, percent);
    QFETCH(QString, buttonName);
    QFETCH(bool, passes);
    QFETCH(QString, total);
    QVERIFY(m_ts.database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "60")));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    typeAndEnter(edit(w, "txtAplicaçãoDest"), destination);
    typeAndEnter(edit(w, "txtPercRateio"), percent);
    QTest::mouseClick(button(w, buttonName), Qt::LeftButton);
    QCOMPARE(recorder.texts(),
             passes ? QStringList() : QStringList{"Valor do percentual inválido, excedeu 100% para o rateio desta Aplicação/Categoria."});
    QCOMPARE(label(w, "lblTotalRateio")->text(), total);
    // Each successful save writes exactly one row to LOGRATEIOGTR; a refusal writes none.
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), passes ? QStringLiteral("1") : QStringLiteral("0"));
    if (!passes)
        QCOMPARE(focusName(w), QStringLiteral("txtPercRateio"));
    QCOMPARE(editButtons(w), passes ? QStringLiteral("000") : QStringLiteral("100"));
    QVERIFY(button(w, "cmdLimpar")->isEnabled());
}

// The configured separator affects only what goes to SQL; the screen always shows a comma.
void TestRuleScreen::percentInRegionalForm_data()
{
    QTest::addColumn<QString>("separator"); // the configuration's, for SQL
    QTest::newRow("configured comma") << ",";
    QTest::newRow("configured point") << ".";
}

// "%Rateio" shows "25,00" beside the grid's "25,00" whatever separator the configuration gives SQL.
void TestRuleScreen::percentInRegionalForm()
{
    QFETCH(QString, separator);
    // Set before the screen opens, so the screen is built with this separator.
    m_ts->context().decimalSeparator = separator;
    QVERIFY(m_ts.database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "25")));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    typeAndEnter(edit(w, "txtAplicaçãoDest"), "A2");
    // The stored 25 shows as "25,00" both in the field and in grid column 2.
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("25,00"));
    QCOMPARE(cellText(grid(w), 0, 2), QStringLiteral("25,00"));
    // Enter on an accepted share rewrites it with two decimals.
    typeAndEnter(edit(w, "txtPercRateio"), "12,5");
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("12,50"));
    // Leaving the field shows the typed value the same way; three decimals stay as typed.
    edit(w, "txtPercRateio")->setFocus(Qt::TabFocusReason);
    // setText between focus moves imitates typing and then tabbing away, which formats "7" as
    // "7,00".
    edit(w, "txtPercRateio")->setText(QStringLiteral("7"));
    edit(w, "txtAplicaçãoDest")->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("7,00"));
    edit(w, "txtPercRateio")->setFocus(Qt::TabFocusReason);
    edit(w, "txtPercRateio")->setText(QStringLiteral("100,001"));
    edit(w, "txtAplicaçãoDest")->setFocus(Qt::TabFocusReason);
    // A share with three significant decimals is left as typed when focus leaves, instead of being
    // rounded to fit.
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("100,001"));
    // The save refuses it, writes no log row and leaves the stored 25 in place.
    QTest::mouseClick(button(w, "cmdAlterar"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{"Percentual com mais de duas casas decimais. Verifique e corrija"});
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
    // Comparing as Money avoids depending on which separator the database text uses.
    QCOMPARE(Money::fromDbText(m_ts.database().scalar("SELECT PERCRATEIO FROM RATEIODESPESA")), Money::fromInt(25));
}

// A one-character origin is padded to 15 both in the field and in the stored row. The log
// operation text is padded to 30.
void TestRuleScreen::oneCharacterCodeIsPadded()
{
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    typeAndEnter(edit(w, "txtAplicação"), "1");
    QCOMPARE(edit(w, "txtAplicação")->text(), QStringLiteral("1") + QString(14, ' '));
    typeAndEnter(edit(w, "txtCategoria"), "10");
    typeAndEnter(edit(w, "txtAplicaçãoDest"), "A2");
    // A single rule of 100 fills the set, so include saves without any prompt.
    typeAndEnter(edit(w, "txtPercRateio"), "100");
    QTest::mouseClick(button(w, "cmdIncluir"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(m_ts.database().scalar("SELECT APLICACAOORI FROM RATEIODESPESA"), QStringLiteral("1") + QString(14, ' '));
    QCOMPARE(m_ts.database().scalar("SELECT Operacao FROM LOGRATEIOGTR"), padCode("INCLUSÃO", 30));
}

// The set is seeded at 70%, so leaving it by any route reports the shortfall.
void TestRuleScreen::incompleteSetWarnings()
{
    QVERIFY(m_ts.database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "70")));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    QCOMPARE(label(w, "lblTotalRateio")->text(), QStringLiteral("70,00"));
    QCOMPARE(recorder.texts(), QStringList());

    // Another category: the set left behind is reported.
    edit(w, "txtCategoria")->setText("11");
    QCOMPARE(recorder.texts(), QStringList{"Valor total do percentual inválido para Categoria: 10 na Aplicação: A1, verifique e corrija."});
    recorder.entries.clear();
    // Going back to the set's own category reports nothing.
    edit(w, "txtCategoria")->setText("10");
    QCOMPARE(recorder.texts(), QStringList());
    // Another application: the same for the application.
    edit(w, "txtAplicação")->setText("A2");
    QCOMPARE(recorder.texts(), QStringList{"Valor total do percentual inválido para Aplicação: A1 na Categoria: 10, verifique e corrija."});
    recorder.entries.clear();
    // Reloads the incomplete set so the clear and exit buttons are tested against it.
    loadSet("A1", "10");
    recorder.entries.clear();

    // Clear is refused while the set is short: the origin stays and focus goes to the destination
    // so a rule can be added.
    QTest::mouseClick(button(w, "cmdLimpar"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{"Valor total do percentual inválido, verifique e corrija."});
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A1"));
    QCOMPARE(focusName(w), QStringLiteral("txtAplicaçãoDest"));
    recorder.entries.clear();

    // Exit gives the same warning and then still closes the screen.
    QTest::mouseClick(button(w, "cmdFim"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{"Valor total do percentual inválido, verifique e corrija."});
    QTRY_VERIFY(!w->isVisible());
}

// Deleting the only rule, worth 100, empties the set.
void TestRuleScreen::deletingLastRuleLeavesBlankRow()
{
    QVERIFY(m_ts.database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "100")));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    typeAndEnter(edit(w, "txtAplicaçãoDest"), "A2");
    QCOMPARE(editButtons(w), QStringLiteral("011"));
    QTest::mouseClick(button(w, "cmdExcluir"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList());
    // The grid keeps one blank row instead of none, and the total drops to "0,00".
    QCOMPARE(rowCount(grid(w)), 1);
    QCOMPARE(cellText(grid(w), 0, 0), QString());
    QCOMPARE(label(w, "lblTotalRateio")->text(), QStringLiteral("0,00"));
    // The log's Original column holds the deleted share in screen form, padded to 30.
    QCOMPARE(m_ts.database().scalar("SELECT Original FROM LOGRATEIOGTR"), padCode("100,00", 30));
    // No rules left: clearing is allowed.
    QTest::mouseClick(button(w, "cmdLimpar"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(edit(w, "txtAplicação")->text(), QString());
}

// Two rules, 60 and 39.99, make a 99.99 set.
void TestRuleScreen::gridDoubleClickPicksRule()
{
    QVERIFY(m_ts.database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "60"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "39.99")}));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    QTableView *g = grid(w);
    QCOMPARE(rowCount(g), 2);
    QCOMPARE(label(w, "lblTotalRateio")->text(), QStringLiteral("99,99"));
    // The row order after loading is not relied on; A3's row is found by its text.
    int a3 = cellText(g, 0, 0).trimmed() == QLatin1String("A3") ? 0 : 1;
    QCOMPARE(cellText(g, a3, 2), QStringLiteral("39,99"));
    // Emitting doubleClicked directly stands in for a real double-click and loads that rule into
    // the destination and percent fields.
    emit g->doubleClicked(g->model()->index(a3, 0));
    QCOMPARE(edit(w, "txtAplicaçãoDest")->text().trimmed(), QStringLiteral("A3"));
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("39,99"));
    QCOMPARE(editButtons(w), QStringLiteral("011"));
    QCOMPARE(recorder.texts(), QStringList());
    // Header clicks sort as text, descending first.
    g->horizontalHeader()->sectionClicked(0);
    QCOMPARE(cellText(g, 0, 0).trimmed(), QStringLiteral("A3"));
    g->horizontalHeader()->sectionClicked(0);
    QCOMPARE(cellText(g, 0, 0).trimmed(), QStringLiteral("A2"));
}

// Two sets, A1/10 and A2/10, to walk through with the browse buttons.
void TestRuleScreen::browseButtons()
{
    QVERIFY(m_ts.database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "100"), ruleRow("RATEIODESPESA", "A2", "10", "A3", "100")}));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    // From an empty screen, next loads the first set.
    QTest::mouseClick(button(w, "cmdPróximo"), Qt::LeftButton);
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A1"));
    QCOMPARE(edit(w, "txtPercRateio")->text(), QStringLiteral("100,00"));
    QTest::mouseClick(button(w, "cmdPróximo"), Qt::LeftButton);
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A2"));
    QCOMPARE(edit(w, "txtAplicaçãoDest")->text().trimmed(), QStringLiteral("A3"));
    // Next past the last set wraps to the first, and previous from the first wraps back to the
    // last.
    QTest::mouseClick(button(w, "cmdPróximo"), Qt::LeftButton);
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A1"));
    QTest::mouseClick(button(w, "cmdAnterior"), Qt::LeftButton);
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A2"));
    // After browsing, focus returns to the origin and no edit button is on.
    QCOMPARE(focusName(w), QStringLiteral("txtAplicação"));
    QCOMPARE(editButtons(w), QStringLiteral("000"));
    QCOMPARE(recorder.texts(), QStringList());
}

// A change saved while another connection holds an uncommitted update on the same table must fail
// without touching the total or the log.
void TestRuleScreen::lockedRuleIsNotChanged()
{
    QVERIFY(m_ts.database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "60")));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    loadSet("A1", "10");
    typeAndEnter(edit(w, "txtAplicaçãoDest"), "A2");
    typeAndEnter(edit(w, "txtPercRateio"), "50");
    // A second workstation holds the table while the change is written.
    DbSession other(QStringLiteral("rules-lock-holder"));
    // These DbSession calls are checked with !, so a falsy result is their success here.
    QVERIFY(!other.open(m_ts.database().connectString()));
    QVERIFY(!other.beginBatch());
    QVERIFY(!other.executeInBatch("UPDATE RATEIODESPESA SET MATRATUAL = 'OUTRO'"));
    QTest::mouseClick(button(w, "cmdAlterar"), Qt::LeftButton);
    // The rollback comes after the click, so the lock is held while the screen tries to write.
    other.rollbackBatch();
    other.close();
    // The screen reports the lock instead of an error from the database.
    QCOMPARE(recorder.texts(), QStringList{"Impossível gravar dados, Registro está bloqueado por outro usuário"});
    QCOMPARE(m_ts.database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
    QCOMPARE(label(w, "lblTotalRateio")->text(), QStringLiteral("60,00"));
    QVERIFY(button(w, "cmdFim")->isEnabled());
}

// Log rows are inserted directly, so ordering and sorting can be checked against known times and
// sequences.
void TestRuleScreen::logWindowOrder()
{
    const QString a1 = padCode("A1", 15);
    // The date literal is built by the dialect for the session's server type, so the insert works
    // on whichever backend the session uses.
    auto log = [&](const char *tipo, const char *when, const char *seq, const char *op) {
        return QStringLiteral("INSERT INTO LOGRATEIOGTR (CodigoEmp, AplicacaoOri, CategoriaOri, AplicacaoDest, Tipo, DataLog, "
                              "Sequencia, Operacao, Original, Novo, CodigoMatricula) VALUES ('01', '%1', '10', '%2', '%3', %4, "
                              "'%5', '%6', '', '', 'DEMO')")
            .arg(a1, padCode("A2", 15), QString::fromLatin1(tipo),
                 Dialect::forServerType(m_ts.database().serverType())
                     .sqlDateTime(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)),
                 QString::fromLatin1(seq), padCode(QString::fromUtf8(op), 30));
    };
    // Two expense rows share one timestamp and differ only in sequence. A revenue row is later and
    // another expense row earlier, all for A1/10/A2.
    QVERIFY(m_ts.database().exec({log("D", "2026-03-01T10:00:00", "01", "EXCLUSAO POR COPIA"),
                                  log("D", "2026-03-01T10:00:00", "02", "INCLUSAO POR COPIA"),
                                  log("R", "2026-03-05T09:30:15", "01", "INCLUSÃO"), log("D", "2026-02-01T08:00:00", "01", "INCLUSÃO")}));
    RuleScreen *w = openScreen(RuleSide::Expense);
    QVERIFY(w);
    m_ts.recorder();
    loadSet("A1", "10");
    QStringList rows;
    QStringList cut;
    QString caption;
    // The log window is modal, so the callback is registered before the click that opens it and
    // runs while it is shown.
    whenModalOpen<RuleLogWindow>([&](RuleLogWindow *log) {
        caption = log->windowTitle();
        QTableView *g = log->grid();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            rows << QStringList{cellText(g, r, 1), cellText(g, r, 3), cellText(g, r, 4)}.join('|');
        // Column 0 is present but collapsed to zero width.
        QCOMPARE(g->columnWidth(0), 0);
        // No hidden copy of the date to sort by.
        QCOMPARE(g->model()->columnCount(), 8);
        cut = cutTexts(log);
        saveScreenshot(log, "frmGridLogGTP");
        // "Data" sorts chronologically on its key, ascending first.
        g->horizontalHeader()->sectionClicked(1);
        QCOMPARE(cellText(g, 0, 1), QStringLiteral("01/02/2026 08:00:00"));
        QCOMPARE(log->findChild<QLineEdit *>("txtParamEmpresa")->text(), QStringLiteral("N"));
        // Enter in the list closes it: there is nothing to choose.
        QTest::keyClick(log->grid(), Qt::Key_Return);
        QVERIFY(!log->isVisible());
    });
    QTest::mouseClick(button(w, "cmdLog"), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Log de Alterações no Cadastro da Empresa"));
    // Rows come newest first. The two at the same time are ordered by sequence descending, and the
    // revenue row appears even though the screen is for expenses.
    QCOMPARE(rows,
             (QStringList{"05/03/2026 09:30:15|R|INCLUSÃO", "01/03/2026 10:00:00|D|INCLUSAO POR COPIA",
                          "01/03/2026 10:00:00|D|EXCLUSAO POR COPIA", "01/02/2026 08:00:00|D|INCLUSÃO"}));
    QCOMPARE(cut, QStringList());

    // A set without log rows shows one blank row.
    loadSet("A2", "10");
    int blankRows = -1;
    whenModalOpen<RuleLogWindow>([&](RuleLogWindow *log) {
        blankRows = log->grid()->model()->rowCount();
        QCOMPARE(log->grid()->model()->index(0, 1).data().toString(), QString());
    });
    QTest::mouseClick(button(w, "cmdLog"), Qt::LeftButton);
    QCOMPARE(blankRows, 1);
}


// A revenue rule A2/20/A1 at 100 is seeded, so the F3 pair picker has a row to choose.
void TestRuleScreen::lookUpKeys()
{
    QVERIFY(m_ts.database().exec(ruleRow("RATEIORECEITA", "A2", "20", "A1", "100")));
    RuleScreen *w = openScreen(RuleSide::Revenue);
    QVERIFY(w);
    RecordingPrompter &recorder = m_ts.recorder();
    QString opened;
    bool ticked = false;
    // F2 on the category: the category picker with "Receita" ticked.
    whenModalOpen<QDialog>([&](QDialog *d) {
        opened = d->objectName();
        if (auto *p = qobject_cast<CategoryLookup *>(d))
            ticked = p->attributeOption(2)->isChecked() && !p->attributeOption(1)->isChecked();
    });
    edit(w, "txtCategoria")->setFocus();
    QTest::keyClick(edit(w, "txtCategoria"), Qt::Key_F2);
    QCOMPARE(opened, QStringLiteral("frmGridCategoria"));
    QVERIFY(ticked);
    // F2 on the destination: the application picker with "Contas a Receber" ticked.
    whenModalOpen<QDialog>([&](QDialog *d) {
        opened = d->objectName();
        if (auto *p = qobject_cast<ApplicationLookup *>(d))
            ticked = p->useOption(2)->isChecked() && !p->useOption(1)->isChecked();
    });
    edit(w, "txtAplicaçãoDest")->setFocus();
    QTest::keyClick(edit(w, "txtAplicaçãoDest"), Qt::Key_F2);
    QCOMPARE(opened, QStringLiteral("frmGridAplicação"));
    QVERIFY(ticked);
    // F3 on the origin: the pairs of the revenue rules; a choice fills both and is checked.
    whenModalOpen<QDialog>([&](QDialog *d) {
        auto *p = qobject_cast<ApplicationCategoryLookup *>(d);
        QVERIFY(p);
        // The picker loads its rows asynchronously, so the wait comes before index(0, 0) is used.
        QTRY_VERIFY(!p->loadPending());
        emit p->grid()->doubleClicked(p->grid()->model()->index(0, 0));
    });
    edit(w, "txtAplicação")->setFocus();
    QTest::keyClick(edit(w, "txtAplicação"), Qt::Key_F3);
    // The chosen pair fills both origin and category, and the origin passes its check: the label
    // turns red and the set's total of 100 shows.
    QCOMPARE(edit(w, "txtAplicação")->text().trimmed(), QStringLiteral("A2"));
    QCOMPARE(edit(w, "txtCategoria")->text(), QStringLiteral("20"));
    QTRY_VERIFY(isRed(label(w, "lblAplicação")));
    QCOMPARE(label(w, "lblTotalRateio")->text(), QStringLiteral("100,00"));
    QCOMPARE(recorder.texts(), QStringList());
}

// Screenshots of the whole main window and screen, so a real display is required; the offscreen
// platform skips.
void TestRuleScreen::captureOnVirtualDisplay()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display: xvfb-run -a -s \"-screen 0 1280x900x24\" env QT_QPA_PLATFORM=xcb");
    QVERIFY(m_ts.database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "60"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "40")}));
    RuleStore store(RuleSide::Expense, *m_ts);
    // Changes A2's share from 60 to 50 through the store, so the log window has a row to show. A
    // falsy result means success.
    QVERIFY(!store.change({"01", "A1", "10", "A2"}, Money::fromInt(50), Money::fromInt(60), m_ts->context().matricula));
    m_ts->context().resAjustada = QStringLiteral("N");
    // Registers the rule screens, so MainWindow can open one by its menu name.
    registerRulesScreens();
    m_ts.recorder();
    bool logShown = false;
    {
        // The window lives in this block, so it and its subwindows are gone before cleanup closes
        // the session.
        MainWindow window(*m_ts);
        window.setGeometry(0, 0, 1280, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *screen = qobject_cast<RuleScreen *>(window.openScreen(QStringLiteral("mnuTabGtrRatD")));
        QVERIFY(screen);
        // The screen sits in a subwindow, whose parent is moved to place it in the picture.
        screen->parentWidget()->move(40, 30);
        window.activateWindow();
        // Without a window manager the activation may never be reported; the picture is taken anyway.
        (void)QTest::qWaitForWindowActive(&window, 2000);
        m_screen.reset();
        typeAndEnter(edit(screen, "txtAplicação"), "A1");
        typeAndEnter(edit(screen, "txtCategoria"), "10");
        // The two seeded rules must both be in the grid before the pictures are taken.
        QCOMPARE(rowCount(grid(screen)), 2);
        QCOMPARE(cutTexts(screen), QStringList());
        whenModalOpen<RuleLogWindow>([&](RuleLogWindow *log) {
            // The log window is offset from the centre, so both it and the screen behind show in
            // the screen capture.
            log->move(window.geometry().center() - log->rect().center() + QPoint(120, 140));
            QTest::qWait(300); // let the X server paint both windows before the whole screen is taken
            logShown = true;
            saveScreenshot(&window, "rules_expense");
            saveScreenScreenshot("rules_expense_with_log");
        });
        QTest::mouseClick(button(screen, "cmdLog"), Qt::LeftButton);
        // Closes the screen's subwindow before the main window goes out of scope.
        window.workArea()->closeAllSubWindows();
    }
    // Proves the modal callback actually ran and took both pictures.
    QVERIFY(logShown);
}

GTR_TEST_MAIN(TestRuleScreen)
#include "tst_rulescreen.moc"
