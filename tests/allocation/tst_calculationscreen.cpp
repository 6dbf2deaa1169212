/*
 * Drives CalculationScreen, the allocation calculation screen for the expense or revenue side,
 * through real key presses and mouse clicks on a TestSession that records prompts and
 * desktop-service calls. init gives every test a fresh session on sqlite, and openScreen builds
 * the screen on it and waits until the screen is active. The tests cover the controls and
 * defaults, hints, Enter navigation, field checks and their messages, clearing, the company and
 * calendar lookups, and the occurrence list. runMatchesEngine compares a full run against
 * AllocationEngine on a second database holding the same data. Other tests cover the error path,
 * opening from the menu with help, text cut by re-layout, and a screenshot on a real display.
 * Tests that register the screens with MainWindow register empty factories again at their end.
 */
#include "WindowControls.h"
#include "data/Session.h"
#include "allocation/AllocationEngine.h"
#include "AllocationFixture.h"
#include "allocation/ui/AllocationScreens.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "data/Dialect.h"
#include "shell/HelpService.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/LoginWindow.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/Relayout.h"
#include "common/SessionContext.h"
#include "ScreenChecks.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/CalendarWindow.h"
#include "allocation/ui/CalculationScreen.h"
#include "lookups/ui/CodeLookup.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QTextBrowser>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <functional>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Registered so that AllocationSide can be a data column.
Q_DECLARE_METATYPE(gtr::AllocationSide)

namespace {

// The user code padded to 15 characters. It appears in this padded form in the lookup SQL and the
// permission rows, while the window title shows it trimmed.
const QString kUser = padCode(QStringLiteral("DEMO"), 15);
// The base date confirmed in most tests. It is typed as eight digits into the 99/99/9999 mask and
// shown as 30/11/2026.
const QString kBaseDate = QStringLiteral("30112026");

// findChild searches every descendant by objectName and returns null when none exists. Tests rely
// on that null for controls that only one side has, such as OptCRB.
template <class T> T *child(QWidget *screen, const QString &name) { return screen->findChild<T *>(name); }
QLineEdit *edit(QWidget *screen, const QString &name) { return child<QLineEdit>(screen, name); }
QCheckBox *box(QWidget *screen, const QString &name) { return child<QCheckBox>(screen, name); }
QPushButton *button(QWidget *screen, const QString &name) { return child<QPushButton>(screen, name); }
// The four attribute boxes are told apart by index: 0 Ativas, 1 Internas, 2 Inativas, 3 Externas.
QString attributeName(int i) { return QStringLiteral("OptAtributo(%1)").arg(i); }

// Types over the field's whole text, as the user does after entering it.
void typeInto(QLineEdit *field, const QString &text)
{
    // The field gets focus first, so that its focus-in handling (hint, colour) runs as it would
    // for a user.
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // After the delete, a masked field shows only its separators. Putting the cursor at 0 makes
    // the typed digits fill the mask from its first position, so "30112026" shows as 30/11/2026.
    if (!field->inputMask().isEmpty())
        field->setCursorPosition(0);
    QTest::keyClicks(field, text);
}

void pressEnter(QWidget *field)
{
    // The focus is given before Return, so the key reaches the field with its focus handling
    // already done.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
}

// Enter on a typed base date: what makes "&Calcular" available.
void confirmBaseDate(QWidget *screen)
{
    // A successful Enter here enables cmdCalcular and moves the focus to txtEmpresaInicial, as the
    // "base date confirmed" row checks.
    typeInto(edit(screen, "txtDataBase"), kBaseDate);
    pressEnter(edit(screen, "txtDataBase"));
}

// The screen's focused control (the screen's own, also while a closing modal window still
// holds the application's focus).
QString focusName(QWidget *screen)
{
    // The screen's own focusWidget, not QApplication's, so that a modal window that is still
    // closing is not reported.
    QWidget *w = screen->focusWidget();
    return w ? w->objectName() : QString();
}

bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    // This is false if the window is not activated in time. openScreen then returns null, and the
    // caller's QVERIFY fails.
    return QTest::qWaitForWindowActive(&w);
}

void setUpSession(SessionContext &s)
{
    // The window title reads the user and the abbreviated company from here: " - DEMO (Alfa) - ".
    s.matricula = kUser;
    s.codigoEmp = QStringLiteral("01");
    s.empresaNome = QStringLiteral("Alfa Indústria Ltda");
    s.empresaNomeAbrev = QStringLiteral("Alfa");
}

// The engine's parameters written out by hand, so that the screen's reading of its boxes is
// checked and not repeated.
AllocationParameters engineParameters(AllocationSide side, const QString &serverType, const QString &initialDate, const QString &accounts,
                                      bool removeTaxes)
{
    AllocationParameters p;
    p.side = side;
    // The company range the screen sends by default: the empty first code padded to two spaces,
    // then "ZZ".
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = kUser;
    p.sessionCompany = QStringLiteral("01");
    p.initialDate = initialDate;
    p.baseDate = kBaseDate;
    // accounts must hold four characters, '1' meaning checked, in the attribute boxes' order. A
    // shorter string would make at() read past its end.
    p.accounts = {accounts.at(0) == QLatin1Char('1'), accounts.at(1) == QLatin1Char('1'), accounts.at(2) == QLatin1Char('1'),
                  accounts.at(3) == QLatin1Char('1')};
    p.removeTaxes = removeTaxes;
    p.dialect = &Dialect::forServerType(serverType);
    // The reference run always with a point: the screen's run must match it whatever separator
    // its configuration names.
    p.decimalSeparator = QLatin1Char('.');
    return p;
}

QStringList listLines(QListWidget *list)
{
    // The texts of the list's items in order, for comparing with whole expected lists.
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}


// Records as the recording services do, and shows help in the program's own window.
struct HelpShowingServices : RecordingDesktopServices {
    // The call is recorded first, so that callsOf("showHelp") sees it, and only then does the
    // program's own help window open.
    void showHelp(const QString &topic) override
    {
        RecordingDesktopServices::showHelp(topic);
        HelpWindow::showTopic(*this, topic);
    }
};
} // namespace

class TestCalculationScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test is laid out for the reference screen size. cleanupTestCase sets an empty size,
    // and tests that change the size set it back.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void init();
    void cleanup();

    void controlsAndDefaults_data();
    void controlsAndDefaults();
    void hints_data();
    void hints();
    void enterMovesOn_data();
    void enterMovesOn();
    void fieldChecks_data();
    void fieldChecks();
    void leavingADateExpandsItsYear();
    void bankBoxGovernsAttributes();
    void clearResetsEverything();
    void companyLookUp();
    void calendarOnDates_data();
    void calendarOnDates();
    void occurrenceListStartsAfreshWhenFull();
    void runMatchesEngine_data();
    void runMatchesEngine();
    void databaseErrorEndsTheRun();
    void rangeWithoutCompanyIsRefused();
    void negativeSharesAreListed_data() { addBackendRows(); }
    void negativeSharesAreListed();
    void openedFromTheMenu_data();
    void openedFromTheMenu();
    void keepsItsTextsOnOtherScreens_data();
    void keepsItsTextsOnOtherScreens();
    void cutTextCheckSeesTheOldTaxBox_data();
    void cutTextCheckSeesTheOldTaxBox();
    void captureOnVirtualDisplay();

private:
    // The screen holds the session of m_ts, so newSession and cleanup destroy m_screen before
    // m_ts.
    std::unique_ptr<TestSession> m_ts;
    std::unique_ptr<CalculationScreen> m_screen;
    // How many times the screen asked the desktop services to end a run after an error.
    int endRuns() { return m_ts->desktop().count(QStringLiteral("endRunAfterError")); }
    // A fresh session on backend, the screen's user set.
    void newSession(const QString &backend = QStringLiteral("sqlite"));

    CalculationScreen *openScreen(AllocationSide side);
};

void TestCalculationScreen::init() { newSession(); }

void TestCalculationScreen::newSession(const QString &backend)
{
    m_screen.reset();
    m_ts.reset();
    // Any earlier screen and session are gone before the new database is opened, so only one test
    // session exists at a time.
    m_ts = std::make_unique<TestSession>(backend);
    QVERIFY2(m_ts->ok(), qPrintable(m_ts->error()));
    setUpSession(m_ts->context());
}

void TestCalculationScreen::cleanup()
{
    m_screen.reset();
    m_ts.reset();
}

CalculationScreen *TestCalculationScreen::openScreen(AllocationSide side)
{
    // Replacing m_screen destroys any screen opened before on the same session.
    m_screen = std::make_unique<CalculationScreen>(m_ts->session(), side);
    if (!showActive(*m_screen))
        return nullptr;
    return m_screen.get();
}

void TestCalculationScreen::controlsAndDefaults_data()
{
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sourceBox");
    QTest::addColumn<QString>("sourceText");
    // The object name, title and source box differ by side, while the bank box and attributes are
    // shared.
    QTest::newRow("expenses") << AllocationSide::Expense << "frmMovGtrRatD"
                              << "Calculo de Rateio de Despesas"
                              << "chkCpa"
                              << "Compromissos Pagos";
    QTest::newRow("revenues") << AllocationSide::Revenue << "frmMovGtrRatR"
                              << "Calculo de Rateio de Receitas"
                              << "chkCrb"
                              << "Títulos Recebidos";
}

void TestCalculationScreen::controlsAndDefaults()
{
    QFETCH(AllocationSide, side);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, sourceBox);
    QFETCH(QString, sourceText);
    CalculationScreen *screen = openScreen(side);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), name);
    // Only the start of the title is compared. The user and company come from setUpSession, and
    // the rest is not fixed here.
    QVERIFY2(screen->windowTitle().startsWith(title + QStringLiteral(" - DEMO (Alfa) - ")), qPrintable(screen->windowTitle()));

    const QList<QPair<QString, QString>> labels = {{"lblDataBase", "Datas Base para Calculo"},
                                                   {"lblDataInicial", "Inicial (opcional)"},
                                                   {"Label1", "Final"},
                                                   {"Label3", "Empresa"},
                                                   {"lblOcorrências", "Ocorrências de Processamento"}};
    for (const auto &[labelName, text] : labels) {
        QLabel *label = child<QLabel>(screen, labelName);
        QVERIFY2(label, qPrintable(labelName));
        QCOMPARE(label->text(), text);
    }
    // An empty masked date shows only its separators, "//", which is what the tests treat as
    // empty.
    for (const QString &date : {QStringLiteral("txtInicial"), QStringLiteral("txtDataBase")}) {
        QCOMPARE(edit(screen, date)->inputMask(), QStringLiteral("99/99/9999"));
        QCOMPARE(edit(screen, date)->text(), QStringLiteral("//"));
    }
    QCOMPARE(edit(screen, "txtEmpresaInicial")->text(), QString());
    // Company codes are limited to two characters, the width of the default "ZZ".
    QCOMPARE(edit(screen, "txtEmpresaInicial")->maxLength(), 2);
    QCOMPARE(edit(screen, "txtEmpresaFinal")->text(), QStringLiteral("ZZ"));
    QCOMPARE(edit(screen, "txtEmpresaFinal")->maxLength(), 2);
    QCOMPARE(box(screen, sourceBox)->text(), sourceText);
    QCOMPARE(box(screen, "chkBanco")->text(), QStringLiteral("Lançamentos Bancários"));
    QCOMPARE(child<QGroupBox>(screen, "frmAtributo")->title(), QStringLiteral("Conta Corrente"));
    const QStringList attributes{"Ativas", "Internas", "Inativas", "Externas"};
    for (int i = 0; i < 4; ++i) {
        QCheckBox *attribute = box(screen, attributeName(i));
        QVERIFY(attribute);
        QCOMPARE(attribute->text(), attributes.at(i));
        QVERIFY(attribute->isChecked());
        QVERIFY(attribute->isEnabled());
    }
    QVERIFY(box(screen, sourceBox)->isChecked());
    QVERIFY(box(screen, "chkBanco")->isChecked());
    QCheckBox *tax = box(screen, "OptCRB");
    // Only the revenue side has the tax box, checked by default, in an untitled Frame1.
    if (side == AllocationSide::Revenue) {
        QVERIFY(tax);
        QCOMPARE(tax->text(), QStringLiteral("Retirar os impostos dos Títulos"));
        QVERIFY(tax->isChecked());
        QCOMPARE(child<QGroupBox>(screen, "Frame1")->title(), QString());
    } else {
        QVERIFY(!tax);
        QVERIFY(!child<QGroupBox>(screen, "Frame1"));
    }
    QVERIFY(child<QProgressBar>(screen, "ProgressBar1"));
    QVERIFY(child<QProgressBar>(screen, "ProgressBar2"));
    QVERIFY(child<QListWidget>(screen, "lstOcorrências"));
    QCOMPARE(button(screen, "cmdCalcular")->text(), QStringLiteral("&Calcular"));
    QCOMPARE(button(screen, "cmdLimpar")->text(), QStringLiteral("&Limpar"));
    QCOMPARE(button(screen, "cmdFim")->text(), QStringLiteral("&Fim"));
    // cmdCalcular stays disabled until a base date is confirmed with Enter.
    QVERIFY(!button(screen, "cmdCalcular")->isEnabled());
    QVERIFY(button(screen, "cmdLimpar")->isEnabled());
    QVERIFY(button(screen, "cmdFim")->isEnabled());
}

void TestCalculationScreen::hints_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hint");
    QTest::newRow("initial date") << "txtInicial"
                                  << "Informe a data inicial de base para calculo (opcional). F2 - Consulta Calendário.";
    QTest::newRow("base date") << "txtDataBase"
                               << "Informe a data final de base para calculo. F2 - Consulta Calendario.";
    QTest::newRow("first company") << "txtEmpresaInicial"
                                   << "Informe o Código da Empresa Inicial. F2 - Consulta Empresas.";
    QTest::newRow("last company") << "txtEmpresaFinal"
                                  << "Informe o Código da Empresa Final. F2 - Consulta Empresas.";
    for (int i = 0; i < 4; ++i)
        QTest::newRow(qPrintable(attributeName(i))) << attributeName(i) << "Selecione o atributo das Contas.";
    QTest::newRow("Limpar") << "cmdLimpar"
                            << "Cancelar a operação em andamento";
    QTest::newRow("Fim") << "cmdFim"
                         << "Terminar a execução do programa";
}

void TestCalculationScreen::hints()
{
    QFETCH(QString, field);
    QFETCH(QString, hint);
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    auto *control = child<QWidget>(screen, field);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(screen->statusLine()->text(), hint);
    // A control with focus shows its hint in the status line and paints its text in focusColour.
    QCOMPARE(control->palette().color(QPalette::Text), focusColour());
    // A button empties the status line when it loses the focus; a field leaves it.
    edit(screen, "txtEmpresaFinal")->setFocus(Qt::TabFocusReason);
    // chkCpa is used as a control that leaves the status line as it was, so the line shows what
    // the control before it left there.
    box(screen, "chkCpa")->setFocus(Qt::TabFocusReason);
    QCOMPARE(screen->statusLine()->text(), QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas."));
    button(screen, "cmdFim")->setFocus(Qt::TabFocusReason);
    box(screen, "chkCpa")->setFocus(Qt::TabFocusReason);
    QCOMPARE(screen->statusLine()->text(), QString());
}

void TestCalculationScreen::enterMovesOn_data()
{
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<bool>("baseConfirmed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("focus");
    // Each row tells whether a base date was confirmed first, which decides where Enter goes from
    // the boxes.
    const AllocationSide d = AllocationSide::Expense;
    const AllocationSide r = AllocationSide::Revenue;
    QTest::newRow("initial date empty") << d << false << "txtInicial"
                                        << "txtDataBase";
    QTest::newRow("first company") << d << false << "txtEmpresaInicial"
                                   << "txtEmpresaFinal";
    QTest::newRow("last company, expenses") << d << false << "txtEmpresaFinal"
                                            << "chkCpa";
    QTest::newRow("last company, revenues") << r << false << "txtEmpresaFinal"
                                            << "chkCrb";
    // From an attribute or the bank box, Enter goes to cmdCalcular when it is enabled, and wraps
    // back to txtInicial when it is not.
    QTest::newRow("attribute, Calcular disabled") << d << false << "OptAtributo(2)"
                                                  << "txtInicial";
    QTest::newRow("attribute, Calcular enabled") << r << true << "OptAtributo(1)"
                                                 << "cmdCalcular";
    QTest::newRow("bank box, Calcular disabled") << d << false << "chkBanco"
                                                 << "txtInicial";
    QTest::newRow("bank box, Calcular enabled") << d << true << "chkBanco"
                                                << "cmdCalcular";
}

void TestCalculationScreen::enterMovesOn()
{
    QFETCH(AllocationSide, side);
    QFETCH(bool, baseConfirmed);
    QFETCH(QString, field);
    QFETCH(QString, focus);
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(side);
    QVERIFY(screen);
    if (baseConfirmed) {
        confirmBaseDate(screen);
        QVERIFY(button(screen, "cmdCalcular")->isEnabled());
    }
    pressEnter(child<QWidget>(screen, field));
    QCOMPARE(focusName(screen), focus);
    // Enter on these controls never prompts, not even on the empty initial date.
    QCOMPARE(recorder->texts(), QStringList());
    // Enter on the bank box is a click: the attribute boxes follow it.
    if (field == QLatin1String("chkBanco")) {
        // Enter toggles the bank box as a click does, so the default checked box ends unchecked
        // and the attributes become disabled.
        QVERIFY(!box(screen, "chkBanco")->isChecked());
        QVERIFY(!box(screen, attributeName(0))->isEnabled());
    }
}

void TestCalculationScreen::fieldChecks_data()
{
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("dataBase");
    QTest::addColumn<QString>("action");     // the field whose Enter runs the check, or "cmdCalcular"
    QTest::addColumn<QStringList>("change"); // after a confirmed base date: "field=text" or a box to click
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("calcular");
    QTest::addColumn<QString>("shownInicial");
    QTest::addColumn<QString>("shownBase");

    const AllocationSide d = AllocationSide::Expense;
    // The screen checks against the real clock, unlike the fixed kToday of the input tests, so
    // these rows use the current date.
    const QString today = QDateTime::currentDateTime().date().toString(QStringLiteral("ddMMyyyy"));
    const QString todayShown = QDateTime::currentDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString dateInvalid = QStringLiteral("Data Inválida. Verifique e corrija.");
    const QString notBeforeToday = QStringLiteral("Data deverá ser menor a hoje. Verifique e corrija.");
    const QString baseInvalid = QStringLiteral("Data Base inválida. Verifique e corrija");
    const QString baseBefore = QStringLiteral("Data final deve ser maior ou igual a data inicial");
    const QString companies = QStringLiteral("Código Empresa inicial deve ser menor ou igual a final.");
    const QString noSource = QStringLiteral("Pelo menos uma das opções deverá ser selecionada");
    const QString noAccount = QStringLiteral("Pelo menos um dos tipos de contas deverá ser selecionado");

    // Enter on an empty base date is refused. The focus stays on txtDataBase and cmdCalcular stays
    // disabled.
    QTest::newRow("empty base date") << d << ""
                                     << ""
                                     << "txtDataBase" << QStringList() << baseInvalid << "txtDataBase" << false << "//"
                                     << "//";
    // A refused date is left as typed (31/02/2026), not cleared.
    QTest::newRow("base date that does not exist") << d << ""
                                                   << "31022026"
                                                   << "txtDataBase" << QStringList() << baseInvalid << "txtDataBase" << false << "//"
                                                   << "31/02/2026";
    QTest::newRow("initial date that does not exist")
        << d << "32012026"
        << ""
        << "txtInicial" << QStringList() << dateInvalid << "txtInicial" << false << "32/01/2026"
        << "//";
    // Enter on the initial date checks it on its own, without waiting for a base date.
    QTest::newRow("initial date today") << d << today << ""
                                        << "txtInicial" << QStringList() << notBeforeToday << "txtInicial" << false << todayShown << "//";
    // Enter on the base date checks the initial date too. The initial date's message wins and
    // takes the focus back to txtInicial, as in checkBaseDate's last row.
    QTest::newRow("initial date checked again by the base date") << d << today << kBaseDate << "txtDataBase" << QStringList()
                                                                 << notBeforeToday << "txtInicial" << false << todayShown << "30/11/2026";
    QTest::newRow("base before initial") << d << "10082026"
                                         << "05082026"
                                         << "txtDataBase" << QStringList() << baseBefore << "txtDataBase" << false << "10/08/2026"
                                         << "05/08/2026";
    QTest::newRow("base date confirmed") << d << "" << kBaseDate << "txtDataBase" << QStringList() << QString() << "txtEmpresaInicial"
                                         << true << "//"
                                         << "30/11/2026";
    // Both six-digit dates are shown expanded after a confirmed Enter: 010890 becomes 01/08/1990
    // and 301126 becomes 30/11/2026.
    QTest::newRow("six-digit dates expanded") << d << "010890"
                                              << "301126"
                                              << "txtDataBase" << QStringList() << QString() << "txtEmpresaInicial" << true << "01/08/1990"
                                              << "30/11/2026";
    // For the cmdCalcular rows, calcular is true: a run refused at the click leaves the button
    // enabled.
    QTest::newRow("initial company above final")
        << d << "" << kBaseDate << "cmdCalcular" << QStringList{"txtEmpresaInicial=02", "txtEmpresaFinal=01"} << companies
        << "txtEmpresaInicial" << true << "//"
        << "30/11/2026";
    QTest::newRow("no source") << d << "" << kBaseDate << "cmdCalcular" << QStringList{"chkCpa", "chkBanco"} << noSource << "chkCpa" << true
                               << "//"
                               << "30/11/2026";
    QTest::newRow("no source, revenues") << AllocationSide::Revenue << "" << kBaseDate << "cmdCalcular" << QStringList{"chkCrb", "chkBanco"}
                                         << noSource << "chkCrb" << true << "//"
                                         << "30/11/2026";
    // Clicking all four attribute boxes unchecks them. The refusal then puts the focus on the
    // first one.
    QTest::newRow("bank without account type") << d << "" << kBaseDate << "cmdCalcular"
                                               << QStringList{attributeName(0), attributeName(1), attributeName(2), attributeName(3)}
                                               << noAccount << attributeName(0) << true << "//"
                                               << "30/11/2026";
    // The dates are checked first: an initial date changed after the base date was confirmed
    // is refused before the companies and the boxes.
    QTest::newRow("dates first") << d << "" << kBaseDate << "cmdCalcular"
                                 << QStringList{"txtInicial=" + today, "txtEmpresaInicial=02", "txtEmpresaFinal=01", "chkCpa", "chkBanco"}
                                 << notBeforeToday << "txtInicial" << true << todayShown << "30/11/2026";
    // Emptying the base date after the confirm does not disable cmdCalcular, but the click checks
    // the date again and refuses.
    QTest::newRow("base date emptied after confirming")
        << d << "" << kBaseDate << "cmdCalcular" << QStringList{"txtDataBase="} << baseInvalid << "txtDataBase" << true << "//"
        << "//";
}

void TestCalculationScreen::fieldChecks()
{
    QFETCH(AllocationSide, side);
    QFETCH(QString, inicial);
    QFETCH(QString, dataBase);
    QFETCH(QString, action);
    QFETCH(QStringList, change);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, calcular);
    QFETCH(QString, shownInicial);
    QFETCH(QString, shownBase);

    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(side);
    QVERIFY(screen);
    typeInto(edit(screen, "txtInicial"), inicial);
    typeInto(edit(screen, "txtDataBase"), dataBase);
    if (action == QLatin1String("cmdCalcular")) {
        // For a click-driven row, the base date is confirmed first, with no prompt and cmdCalcular
        // enabled, before the changes are applied.
        pressEnter(edit(screen, "txtDataBase"));
        QCOMPARE(recorder->texts(), QStringList());
        QVERIFY(button(screen, "cmdCalcular")->isEnabled());
        for (const QString &step : change) {
            // A step splits at its first '=' into a field and the text to type. "txtDataBase="
            // types nothing, and a step with no '=' names a box to click.
            const qsizetype eq = step.indexOf(QLatin1Char('='));
            if (eq < 0)
                QTest::mouseClick(box(screen, step), Qt::LeftButton);
            else
                typeInto(edit(screen, step.left(eq)), step.mid(eq + 1));
        }
        QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
        // Nothing was run: no line and the exit buttons are back.
        QCOMPARE(child<QListWidget>(screen, "lstOcorrências")->count(), 0);
        QVERIFY(button(screen, "cmdLimpar")->isEnabled());
        QVERIFY(button(screen, "cmdFim")->isEnabled());
    } else {
        pressEnter(child<QWidget>(screen, action));
    }
    // At most one prompt is expected, and when it is present it carries the warning icon.
    QCOMPARE(recorder->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(recorder->entries.first().icon, Prompter::Icon::Warning);
    QCOMPARE(focusName(screen), focus);
    QCOMPARE(button(screen, "cmdCalcular")->isEnabled(), calcular);
    QCOMPARE(edit(screen, "txtInicial")->text(), shownInicial);
    QCOMPARE(edit(screen, "txtDataBase")->text(), shownBase);
}

void TestCalculationScreen::leavingADateExpandsItsYear()
{
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    typeInto(edit(screen, "txtInicial"), QStringLiteral("150689"));
    typeInto(edit(screen, "txtDataBase"), QStringLiteral("150690"));
    // Moving the focus away expands the years without Enter: 89 becomes 2089 and 90 becomes 1990.
    // There is no prompt, though 2089 is later than today, because leaving a field runs no check.
    edit(screen, "txtEmpresaInicial")->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit(screen, "txtInicial")->text(), QStringLiteral("15/06/2089"));
    QCOMPARE(edit(screen, "txtDataBase")->text(), QStringLiteral("15/06/1990"));
    QCOMPARE(recorder->texts(), QStringList());
}

void TestCalculationScreen::bankBoxGovernsAttributes()
{
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    confirmBaseDate(screen);
    QCheckBox *bank = box(screen, "chkBanco");
    // With a base date confirmed, unchecking the bank box unchecks and disables the four
    // attributes and sends the focus to cmdCalcular.
    QTest::mouseClick(bank, Qt::LeftButton);
    QVERIFY(!bank->isChecked());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!box(screen, attributeName(i))->isChecked());
        QVERIFY(!box(screen, attributeName(i))->isEnabled());
    }
    QCOMPARE(focusName(screen), QStringLiteral("cmdCalcular"));
    // Checking the bank box again enables the attributes but leaves them unchecked.
    QTest::mouseClick(bank, Qt::LeftButton);
    QVERIFY(bank->isChecked());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!box(screen, attributeName(i))->isChecked());
        QVERIFY(box(screen, attributeName(i))->isEnabled());
    }
    // So the run is refused until one of them is checked again.
    QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
    QCOMPARE(recorder->texts(), QStringList{"Pelo menos um dos tipos de contas deverá ser selecionado"});
    QCOMPARE(focusName(screen), attributeName(0));
}

void TestCalculationScreen::clearResetsEverything()
{
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Revenue);
    QVERIFY(screen);
    typeInto(edit(screen, "txtInicial"), QStringLiteral("01082026"));
    confirmBaseDate(screen);
    // Once the base date is confirmed, Label1 takes acceptedLabelColour. Limpar must give it its
    // other colour back.
    QCOMPARE(child<QLabel>(screen, "Label1")->palette().color(QPalette::WindowText), acceptedLabelColour());
    typeInto(edit(screen, "txtEmpresaInicial"), QStringLiteral("01"));
    typeInto(edit(screen, "txtEmpresaFinal"), QStringLiteral("02"));
    // Each of these boxes starts checked, so the clicks turn them all off, for Limpar to turn back
    // on.
    for (const QString &name : {QStringLiteral("chkCrb"), QStringLiteral("OptCRB"), attributeName(3), QStringLiteral("chkBanco")})
        QTest::mouseClick(box(screen, name), Qt::LeftButton);
    // A line in the list, so that its emptying by Limpar can be seen.
    screen->AddOccurrence(QStringLiteral("Rateio finalizado para parâmetros informados."));

    // Limpar restores every field and box to its default, empties the list and disables
    // cmdCalcular. It also leaves no wait cursor and puts the focus on txtInicial.
    QTest::mouseClick(button(screen, "cmdLimpar"), Qt::LeftButton);
    QCOMPARE(edit(screen, "txtInicial")->text(), QStringLiteral("//"));
    QCOMPARE(edit(screen, "txtDataBase")->text(), QStringLiteral("//"));
    QCOMPARE(edit(screen, "txtEmpresaInicial")->text(), QString());
    QCOMPARE(edit(screen, "txtEmpresaFinal")->text(), QStringLiteral("ZZ"));
    for (const QString &name : {QStringLiteral("chkCrb"), QStringLiteral("chkBanco"), QStringLiteral("OptCRB")})
        QVERIFY2(box(screen, name)->isChecked(), qPrintable(name));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(box(screen, attributeName(i))->isChecked());
        QVERIFY(box(screen, attributeName(i))->isEnabled());
    }
    QCOMPARE(child<QListWidget>(screen, "lstOcorrências")->count(), 0);
    QVERIFY(!button(screen, "cmdCalcular")->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(focusName(screen), QStringLiteral("txtInicial"));
    QVERIFY(child<QLabel>(screen, "Label1")->palette().color(QPalette::WindowText) != acceptedLabelColour());
    QCOMPARE(recorder->texts(), QStringList());
}

void TestCalculationScreen::companyLookUp()
{
    // Three companies, with the user allowed on 01 and 03 only, so the lookup must leave 02 out.
    QVERIFY(m_ts->database().exec(QStringList{
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Indústria Ltda', 'Alfa')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta Serviços Ltda', 'Beta')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('03', 'Gama Comércio Ltda', 'Gama')"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '") + kUser + QStringLiteral("', 1)"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('03', '") + kUser + QStringLiteral("', 1)"),
    }));
    // The SQL is compared verbatim, including its double spaces and the user padded to 15
    // characters.
    QCOMPARE(companyLookupSql(kUser),
             QStringLiteral("SELECT Codigo, NomeAbrev as Nome FROM EMPRESA, PERMISSAO WHERE EMPRESA.Codigo =  PERMISSAO.CODIGOEMP "
                            "AND PERMISSAO.MATRICULA  = 'DEMO           ' ORDER BY CODIGO"));
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    QLineEdit *last = edit(screen, "txtEmpresaFinal");
    last->setFocus(Qt::TabFocusReason);
    QStringList listed;
    QString caption;
    // The lookup is modal, so its handling is set up before F2. The lambda reads the whole grid
    // and chooses its second row, 03|Gama, with Return.
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        caption = lookup->windowTitle();
        for (int row = 0; row < lookup->grid()->model()->rowCount(); ++row)
            listed << lookup->grid()->model()->index(row, 0).data().toString() + QLatin1Char('|')
                    + lookup->grid()->model()->index(row, 1).data().toString();
        lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(1, 0));
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    QTest::keyClick(last, Qt::Key_F2);
    QCOMPARE(caption, QStringLiteral("Selecione uma Empresa"));
    QCOMPARE(listed, (QStringList{"01|Alfa", "03|Gama"}));
    // The code lands in the field and its Enter moves on.
    QCOMPARE(last->text(), QStringLiteral("03"));
    // QTRY_COMPARE keeps polling, because the focus moves on only after the lookup has closed and
    // the field has received its Enter.
    QTRY_COMPARE(focusName(screen), QStringLiteral("chkCpa"));
}

void TestCalculationScreen::calendarOnDates_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("shown"); // after moving one day on and confirming
    // An empty field opens the calendar on today, so this expectation is built from the real
    // clock.
    const QDate today = QDateTime::currentDateTime().date();
    QTest::newRow("empty field starts from today") << "txtDataBase"
                                                   << "" << true << today.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    QTest::newRow("typed date") << "txtInicial"
                                << "280226" << true << "01/03/2026";
    // A date that does not exist opens no calendar, and the typed text stays as it was.
    QTest::newRow("invalid date opens nothing") << "txtInicial"
                                                << "32132026" << false << "32/13/2026";
}

void TestCalculationScreen::calendarOnDates()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(QString, shown);
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    QLineEdit *date = edit(screen, field);
    typeInto(date, typed);
    bool opened = false;
    whenModalOpen<CalendarWindow>(
        [&](CalendarWindow *calendar) {
            opened = true;
            QTest::keyClick(calendar->findChild<QWidget *>(QStringLiteral("picMonth")), Qt::Key_Right);
            QTest::keyClick(calendar->findChild<QWidget *>(QStringLiteral("picMonth")), Qt::Key_Return);
        },
        opens ? 300 : 20);
    QTest::keyClick(date, Qt::Key_F2);
    QCOMPARE(opened, opens);
    QCOMPARE(date->text(), shown);
    // Right after the calendar closes, the focus is back on the date field. Only then does the
    // Enter it was sent move it on.
    QCOMPARE(focusName(screen), field);
    if (opens) {
        // The calendar sends the field its Enter: the date's own check follows.
        const QString next = field == QLatin1String("txtDataBase") ? QStringLiteral("txtEmpresaInicial") : QStringLiteral("txtDataBase");
        QTRY_COMPARE(focusName(screen), next);
        QCOMPARE(recorder->texts(), QStringList());
    }
}

void TestCalculationScreen::occurrenceListStartsAfreshWhenFull()
{
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    auto *list = child<QListWidget>(screen, "lstOcorrências");
    // Exactly occurrenceCapacity lines are kept.
    for (int i = 0; i < CalculationScreen::occurrenceCapacity; ++i)
        screen->AddOccurrence(QStringLiteral("linha %1.").arg(i));
    QCOMPARE(list->count(), CalculationScreen::occurrenceCapacity);
    // One line more empties the list first, so the new line is the only one left.
    screen->AddOccurrence(QStringLiteral("Rateio finalizado para parâmetros informados."));
    QCOMPARE(listLines(list), QStringList{"Rateio finalizado para parâmetros informados."});
}

void TestCalculationScreen::runMatchesEngine_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("initialDate"); // non-empty: a second run from that date follows a full one
    QTest::addColumn<QString>("accounts");    // Ativas, Internas, Inativas, Externas
    QTest::addColumn<bool>("removeTaxes");
    QTest::addColumn<QString>("separator"); // the configuration's decimal separator
    // Each backend available to the build gets its own set of rows.
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, "expenses"))) << b << AllocationSide::Expense << ""
                                                                 << "1111" << true << ".";
        QTest::newRow(qPrintable(backendRowName(b, "expenses again from an initial date, active internal accounts")))
            << b << AllocationSide::Expense << "01082026"
            << "1100" << true << ".";
        QTest::newRow(qPrintable(backendRowName(b, "revenues keeping the taxes"))) << b << AllocationSide::Revenue << ""
                                                                                   << "1111" << false << ".";
        QTest::newRow(qPrintable(backendRowName(b, "revenues again from an initial date, inactive external accounts")))
            << b << AllocationSide::Revenue << "01092026"
            << "0011" << true << ".";
        QTest::newRow(qPrintable(backendRowName(b, "expenses with a comma configured"))) << b << AllocationSide::Expense << ""
                                                                                         << "1111" << true << ",";
        QTest::newRow(qPrintable(backendRowName(b, "revenues with a comma configured"))) << b << AllocationSide::Revenue << ""
                                                                                         << "1111" << true << ",";
    }
}

// The screen on one database and the engine on another with the same data: the same result
// tables and the same occurrence lines; the screen's state during and after the run.
void TestCalculationScreen::runMatchesEngine()
{
    QFETCH(QString, backend);
    QFETCH(AllocationSide, side);
    QFETCH(QString, initialDate);
    QFETCH(QString, accounts);
    QFETCH(bool, removeTaxes);
    QFETCH(QString, separator);

    // The row's backend replaces the sqlite session that init opened.
    newSession(backend);
    // A second database of the same backend for the reference engine, separate from the screen's.
    DbSession engineSession(QStringLiteral("engine"));
    TestDatabase engineDb(backend, &engineSession);
    QVERIFY2(engineDb.ok(), qPrintable(engineDb.error()));
    const Dialect &dialect = Dialect::forServerType(m_ts->database().serverType());
    // Both databases get the same demo data, generated with the screen database's dialect, so that
    // their result tables can be compared row by row.
    for (DbSession *target : {&m_ts->db(), &engineSession}) {
        const DbError e = generateDemoData(*target, dialect, 1);
        QVERIFY2(!e.isError(), qPrintable(e.description));
    }
    // The reference run uses a point, so equal tables show that the configured separator does not
    // change what is stored.
    m_ts->context().decimalSeparator = separator;

    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(side);
    QVERIFY(screen);
    auto *list = child<QListWidget>(screen, "lstOcorrências");
    // The bars are reset to 0 after a run, so the highest value each one reaches is recorded as it
    // changes.
    QProgressBar *bars[2] = {child<QProgressBar>(screen, "ProgressBar1"), child<QProgressBar>(screen, "ProgressBar2")};
    qint64 highest[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        connect(bars[i], &QProgressBar::valueChanged, screen, [&highest, i](int v) { highest[i] = qMax<qint64>(highest[i], v); });

    QStringList expectedLines;
    // Each call runs the engine with the given inputs and collects its occurrence lines. It then
    // drives the screen to the same inputs and runs it with a click.
    const auto runBoth = [&](const QString &inicial, const QString &attributes, bool taxes) {
        RunRecord record;
        AllocationEngine engine(engineSession, record.callbacks());
        const AllocationOutcome outcome = engine.run(engineParameters(side, engineDb.serverType(), inicial, attributes, taxes));
        QVERIFY(outcome.completed);
        expectedLines << record.occurrences;

        typeInto(edit(screen, "txtInicial"), inicial);
        confirmBaseDate(screen);
        // Only the boxes whose state differs are clicked. The bank box stays checked, so the
        // attributes are enabled.
        for (int i = 0; i < 4; ++i)
            if (box(screen, attributeName(i))->isChecked() != (attributes.at(i) == QLatin1Char('1')))
                QTest::mouseClick(box(screen, attributeName(i)), Qt::LeftButton);
        if (QCheckBox *tax = box(screen, "OptCRB"); tax && tax->isChecked() != taxes)
            QTest::mouseClick(tax, Qt::LeftButton);

        // What the screen shows while the run goes on, seen at its first pause.
        QStringList during;
        // A zero timer fires at the first point where the running calculation lets events through,
        // while the click below is still running.
        QTimer::singleShot(0, screen, [&] {
            during << screen->statusLine()->text();
            for (const char *name : {"cmdCalcular", "cmdLimpar", "cmdFim"})
                during << QStringLiteral("%1 %2").arg(QLatin1String(name), button(screen, name)->isEnabled() ? "on" : "off");
            during << QStringLiteral("list %1").arg(list->isEnabled() ? "on" : "off");
            during << QStringLiteral("wait %1").arg(QGuiApplication::overrideCursor() ? "on" : "off");
            // Nothing the user does reaches the screen meanwhile.
            during << QStringLiteral("closes %1").arg(screen->close() ? "yes" : "no");
            QCheckBox *attribute = box(screen, attributeName(0));
            const bool wasChecked = attribute->isChecked();
            QTest::mouseClick(attribute, Qt::LeftButton);
            during << QStringLiteral("click %1").arg(attribute->isChecked() == wasChecked ? "ignored" : "taken");
        });
        // The click returns only when the run has ended.
        QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
        QCOMPARE(during,
                 (QStringList{"Calculando", "cmdCalcular off", "cmdLimpar off", "cmdFim off", "list off", "wait on", "closes no",
                              "click ignored"}));
    };

    // A row with an initial date first gets a full run with all accounts and taxes removed, so
    // that the second run works on tables that a first run has filled.
    if (!initialDate.isEmpty())
        runBoth(QString(), QStringLiteral("1111"), true);
    runBoth(initialDate, accounts, removeTaxes);

    QCOMPARE(recorder->texts(), QStringList());
    // The lines of every run stay until "&Limpar".
    QCOMPARE(listLines(list), expectedLines);
    QVERIFY(list->isEnabled());
    QCOMPARE(listLines(list).last(), QStringLiteral("Rateio finalizado para parâmetros informados."));
    const QString sourceTable = side == AllocationSide::Expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    const QString bankTable = side == AllocationSide::Expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
    // Both result tables of the side must be non-empty and hold the same rows in both databases.
    for (const QString &table : {sourceTable, bankTable}) {
        const QStringList rows = resultRows(m_ts->db(), table);
        QVERIFY2(!rows.isEmpty(), qPrintable(table));
        QCOMPARE(rows, resultRows(engineSession, table));
    }
    // The bars went up to their counts and are empty again.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(highest[i] > 0);
        QCOMPARE(bars[i]->value(), 0);
    }
    // After a run the focus is on cmdFim, whose hint fills the status line. cmdCalcular needs a
    // new confirmed base date.
    QCOMPARE(screen->statusLine()->text(), QStringLiteral("Terminar a execução do programa"));
    QCOMPARE(focusName(screen), QStringLiteral("cmdFim"));
    QVERIFY(!button(screen, "cmdCalcular")->isEnabled());
    QVERIFY(button(screen, "cmdLimpar")->isEnabled());
    QVERIFY(!screen->isRunning());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A completed run never goes through the end-after-error path.
    QCOMPARE(endRuns(), 0);
}

// A database error other than a refused statement: the error box, then the end of the run.
void TestCalculationScreen::databaseErrorEndsTheRun()
{
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    confirmBaseDate(screen);
    QVERIFY(button(screen, "cmdCalcular")->isEnabled());
    // The active form's name is what the error text reports as the program.
    m_ts->session().activeForm().name = screen->objectName();
    // With the database closed, the run's first statement fails, which is not the
    // refused-statement case.
    m_ts->db().close();
    QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
    QCOMPARE(recorder->entries.size(), 1);
    QCOMPARE(recorder->entries.first().icon, Prompter::Icon::Critical);
    // One critical prompt, whose text starts with the error-number prefix and names frmMovGtrRatD.
    QVERIFY2(recorder->entries.first().text.startsWith(QStringLiteral("Error #  ")), qPrintable(recorder->entries.first().text));
    QVERIFY(recorder->entries.first().text.contains(QStringLiteral("(Programa : frmMovGtrRatD)")));
    // The error ends the run through the desktop services exactly once, and the screen leaves its
    // running state and wait cursor.
    QCOMPARE(endRuns(), 1);
    QVERIFY(!screen->isRunning());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// A company range where the user may act on no company is refused like any other field,
// instead of a run that deletes and reads nothing and says "finalizado".
void TestCalculationScreen::rangeWithoutCompanyIsRefused()
{
    // Permission only on company 01, so the range from 02 to ZZ holds no company the user may act
    // on.
    AllocationFixture f(m_ts->db());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    QVERIFY(f.commit());
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Revenue);
    QVERIFY(screen);
    confirmBaseDate(screen);
    // The default final code ZZ stays, so the range starts above the only permitted company.
    typeInto(edit(screen, "txtEmpresaInicial"), QStringLiteral("02"));
    QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
    QCOMPARE(recorder->texts(), QStringList{"Usuário não possui permissão para nenhuma empresa do intervalo informado."});
    QCOMPARE(recorder->entries.first().icon, Prompter::Icon::Warning);
    // The refusal puts the focus on the first company. Nothing is run, so no line is listed and
    // cmdFim is enabled again.
    QCOMPARE(focusName(screen), QStringLiteral("txtEmpresaInicial"));
    QCOMPARE(child<QListWidget>(screen, "lstOcorrências")->count(), 0);
    QVERIFY(button(screen, "cmdFim")->isEnabled());
    QCOMPARE(endRuns(), 0);
}

// The line of the negative shares written as 0,00 reaches the occurrence list.
void TestCalculationScreen::negativeSharesAreListed()
{
    QFETCH(QString, backend);
    newSession(backend);
    AllocationFixture f(m_ts->db());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // The document's codes are padded with padCode to the widths the fixture's rows use.
    const AllocationFixture::Document d{QStringLiteral("01"),
                                        padCode(QStringLiteral("0001"), 8),
                                        QStringLiteral("F"),
                                        padCode(QStringLiteral("X"), 14),
                                        padCode(QStringLiteral("NF"), 10),
                                        QStringLiteral("1  "),
                                        padCode(QStringLiteral("1"), 10)};
    f.payableDocument(d);
    f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("10"));
    const QString paid = QStringLiteral("2026-11-10 00:00:00");
    // One split with a value of -1234.5, dated before the base date, so the run reads it.
    f.payableSplit(d, QStringLiteral("001"), padCode(QStringLiteral("ADM"), 15), QStringLiteral("10"), paid, paid, paid,
                   QStringLiteral("-1234.5"), QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY(f.commit());
    RecordingPrompter *recorder = &m_ts->prompter();
    CalculationScreen *screen = openScreen(AllocationSide::Expense);
    QVERIFY(screen);
    confirmBaseDate(screen);
    QTest::mouseClick(box(screen, "chkBanco"), Qt::LeftButton);
    QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
    QCOMPARE(recorder->texts(), QStringList());
    // The negative value is reported with the configured separator and thousands grouping: -1234.5
    // is listed as -1.234,50.
    QCOMPARE(listLines(child<QListWidget>(screen, "lstOcorrências")),
             (QStringList{"Compromissos Pagos: 1 valor negativo gravado como 0,00 (soma -1.234,50).",
                          "Não existem registros em Lançamentos Bancários para parâmetros informados.",
                          "Rateio finalizado para parâmetros informados."}));
}

void TestCalculationScreen::openedFromTheMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("helpTitle");
    // Each menu entry has its screen name, its help topic and the title the help window must show.
    QTest::newRow("10.2.1") << "mnuMovGtrRatD"
                            << "frmMovGtrRatD"
                            << "F21"
                            << "10.2.1- Calcula Rateio de Despesas";
    QTest::newRow("10.2.2") << "mnuMovGtrRatR"
                            << "frmMovGtrRatR"
                            << "F22"
                            << "10.2.2- Calcula Rateio de Receitas";
}

void TestCalculationScreen::openedFromTheMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, topic);
    QFETCH(QString, helpTitle);
    // The program's folder with the HELP pages of the source tree; no viewer on the desktop.
    qputenv("GTR_HOME", QByteArray(GTR_SOURCE_DIR));
    // The test's session with desktop services that open the help window.
    HelpShowingServices helpServices;
    RecordingDesktopServices *services = &helpServices;
    // A session on the test's own database, context and prompter, but with help-showing services.
    // ScopedSession makes it the current one until the end of this function.
    Session withHelp(&m_ts->db(), &m_ts->context(), &m_ts->prompter(), &helpServices);
    ScopedSession current(withHelp);
    // Registers the factories that the two menu entries use to open the screens.
    registerAllocationScreens();
    {
        MainWindow window(withHelp);
        window.setGeometry(0, 0, 1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.menuEntry(entry)->trigger();
        auto *screen = qobject_cast<CalculationScreen *>(window.openedScreen(entry));
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), name);
        QVERIFY(window.menuEntry(entry)->isChecked());
        auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY(sub);
        // The screen's subwindow has no minimize, maximize or system menu, and the screen has a
        // fixed size.
        QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
        QVERIFY(!sub->systemMenu());
        QCOMPARE(screen->minimumSize(), screen->maximumSize());

        // At the designed size, no control's text is cut.
        QCOMPARE(cutTexts(screen), QStringList());
        saveScreenshot(screen, name);

        // F1 from a field asks for the screen's topic, recorded once and shown in the help window.
        QTest::keyClick(edit(screen, "txtEmpresaInicial"), Qt::Key_F1);
        QCOMPARE(services->callsOf(QStringLiteral("showHelp")), QList<QStringList>{{topic}});
        HelpWindow *help = HelpWindow::existing();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->windowTitle(), helpTitle);
        QCOMPARE(help->notice(), QString());
        // Help comes from the source tree's pages inside the program's window: the browser button
        // is disabled and no document is opened outside.
        QVERIFY(!helpControls(help).cmdNavegador->isEnabled());
        QCOMPARE(services->count(QStringLiteral("openDocument")), 0);
        QCOMPARE(cutTexts(help), QStringList());
        if (topic == QLatin1String("F21"))
            saveScreenshot(help, QStringLiteral("help-window"));
        // The help window is deleted here, so that HelpWindow::existing finds none for the next
        // row.
        delete help;

        QTest::mouseClick(button(screen, "cmdFim"), Qt::LeftButton);
        // The subwindow closes after the click has returned, so QTRY_VERIFY polls until the entry
        // reports no opened screen.
        QTRY_VERIFY(!window.openedScreen(entry));
        QVERIFY(!window.menuEntry(entry)->isChecked());
    }
    // Empty factories unregister the screens, so tests that follow do not open them.
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), MainWindow::ScreenFactory());
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatR"), MainWindow::ScreenFactory());
    qunsetenv("GTR_HOME");
}

// Re-laid out for screens other than the designed one, the type never outgrows the room its
// controls get: 1366x768 is wider but shorter than the design, and cut every label.
void TestCalculationScreen::keepsItsTextsOnOtherScreens_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QSize>("screenSize");
    for (const char *entry : {"mnuMovGtrRatD", "mnuMovGtrRatR"})
        for (const QSize &size : {QSize(1366, 768), QSize(1024, 768), QSize(1280, 900), QSize(1280, 1024)})
            QTest::addRow("%s %dx%d", entry, size.width(), size.height()) << QString::fromLatin1(entry) << size;
}

void TestCalculationScreen::keepsItsTextsOnOtherScreens()
{
    QFETCH(QString, entry);
    QFETCH(QSize, screenSize);
    // resAjustada is set to "S" for these rows, and to "N" in captureOnVirtualDisplay.
    m_ts->context().resAjustada = QStringLiteral("S");
    // The window is laid out for this row's screen size, and set back to the reference size at the
    // end.
    SetLayoutScreenSize(screenSize);
    registerAllocationScreens();
    {
        MainWindow window(*m_ts);
        window.setGeometry(QRect(QPoint(0, 0), screenSize));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.menuEntry(entry)->trigger();
        auto *screen = qobject_cast<CalculationScreen *>(window.openedScreen(entry));
        QVERIFY(screen);
        // The window is activated so that the screen can become visible before its texts are
        // measured.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(screen->isVisible());
        const QStringList cut = cutTexts(screen);
        // Every cut control is listed in the failure message.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    SetLayoutScreenSize(referenceScreenSize());
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), MainWindow::ScreenFactory());
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatR"), MainWindow::ScreenFactory());
}

// The tax box as it was first drawn (fixed rectangles sized for narrower fonts): the check names
// the cut control, so a screen that regresses fails its test.
void TestCalculationScreen::cutTextCheckSeesTheOldTaxBox_data()
{
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("check box narrower than its text") << 196;
    QTest::newRow("check box wide enough, the frame's edge cuts it") << 300;
}

void TestCalculationScreen::cutTextCheckSeesTheOldTaxBox()
{
    QFETCH(int, boxWidth);
    CalculationScreen *screen = openScreen(AllocationSide::Revenue);
    QVERIFY(screen);
    QCOMPARE(cutTexts(screen), QStringList());
    auto *frame = child<QGroupBox>(screen, "Frame1");
    auto *taxes = box(screen, "OptCRB");
    // The frame's layout is turned off so that the fixed rectangles below are kept.
    frame->layout()->setEnabled(false);
    frame->setGeometry(400, 96, 212, 66);
    // At width 196 the box is narrower than its text. At width 300 the box is wider than the
    // 212-wide frame, whose edge cuts it. Either way, exactly one cut is reported, naming OptCRB.
    taxes->setGeometry(10, 22, boxWidth, 22);
    const QStringList cut = cutTexts(screen);
    QCOMPARE(cut.size(), 1);
    QVERIFY2(cut.first().startsWith(QStringLiteral("OptCRB: \"Retirar os impostos dos Títulos\"")), qPrintable(cut.first()));
}

// Under a real display (xvfb-run with QT_QPA_PLATFORM=xcb): the expense calculation on the
// demo data inside the main window, captured halfway through a second run, with the lines of
// the first one listed, into the build folder's screenshots.
void TestCalculationScreen::captureOnVirtualDisplay()
{
    // The offscreen platform draws nothing worth capturing, so the test runs only on a real
    // display.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display: xvfb-run -a -s \"-screen 0 1280x900x24\" env QT_QPA_PLATFORM=xcb");
    // The demo data is generated with a larger argument than in runMatchesEngine, so that the run
    // is still going while its bar moves.
    QVERIFY(!generateDemoData(m_ts->db(), m_ts->session().dialect(), 4).isError());
    m_ts->context().resAjustada = QStringLiteral("N");
    registerAllocationScreens();
    RecordingPrompter *recorder = &m_ts->prompter();
    {
        MainWindow window(*m_ts);
        window.setGeometry(0, 0, 1280, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *screen = qobject_cast<CalculationScreen *>(window.openScreen(QStringLiteral("mnuMovGtrRatD")));
        QVERIFY(screen);
        screen->parentWidget()->move(40, 30);
        // Without a window manager nobody activates the window: ask for it, and go on anyway.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 2000))
            qInfo("the main window is not active; the keys go to the fields directly");
        // Two runs first, one of them without the payables, so that the list has lines to show.
        QCheckBox *payables = box(screen, "chkCpa");
        // A first run without the payables and a second with them leave three lines in the list.
        for (bool withPayables : {false, true}) {
            if (payables->isChecked() != withPayables)
                QTest::mouseClick(payables, Qt::LeftButton);
            confirmBaseDate(screen);
            QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
        }
        QCOMPARE(child<QListWidget>(screen, "lstOcorrências")->count(), 3);
        // cmdCalcular is disabled after each run, so the base date is confirmed again for the
        // captured run.
        confirmBaseDate(screen);
        QProgressBar *bar = child<QProgressBar>(screen, "ProgressBar1");
        bool captured = false;
        QTimer poll;
        poll.setInterval(0);
        // A zero-interval timer fires whenever the run lets events through. It captures once, only
        // while the bar is strictly between 0 and its maximum.
        connect(&poll, &QTimer::timeout, screen, [&] {
            if (captured || bar->value() <= 0 || bar->value() >= bar->maximum())
                return;
            captured = true;
            poll.stop();
            // Let the window take in what changed before it is drawn.
            QCoreApplication::processEvents();
            saveScreenshot(&window, QStringLiteral("calculation"));
        });
        poll.start();
        QTest::mouseClick(button(screen, "cmdCalcular"), Qt::LeftButton);
        // The timer is stopped even if it never captured, before `captured` is checked.
        poll.stop();

        QVERIFY2(captured, "the run ended before its bar moved: more demo data is needed");
        QCOMPARE(recorder->texts(), QStringList());
    }
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), MainWindow::ScreenFactory());
    MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatR"), MainWindow::ScreenFactory());
}

GTR_TEST_MAIN(TestCalculationScreen)
#include "tst_calculationscreen.moc"
