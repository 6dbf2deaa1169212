/*
 * Exercises the Screen base class through small screens. The cases cover the focus colours and
 * status-line hints, the Enter validation that decides where the focus goes next, how trailing
 * blanks and input masks are handled on entry, the function-key hooks, Escape, captions,
 * activation bookkeeping, fixed frames, button groups and the status line's place in the layout.
 * TinyScreen registers three fields and two buttons with the base and records what its validator
 * and hooks see; LookUpScreen adds a modal look-up on F2. Each case gets its own session from
 * init, made current and reachable through g_session for the screens' constructors, and cleanup
 * tears it down.
 */
#include "common/DesktopServices.h"
#include "shell/HelpService.h"
#include "common/Prompter.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/Screen.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace gtr;
using namespace gtr::test;

namespace {

// The session every screen of a case works in (the case's fixture makes it).
Session *g_session = nullptr;

// A screen the size of a real one: a code accepted only as "01", a free name, a masked date,
// and the standard buttons.
class TinyScreen : public Screen {
public:
    QLabel *lblCodigo;
    QLabel *lblNome;
    QLineEdit *txtCodigo;
    QLineEdit *txtNome;
    QLineEdit *txtData;
    QPushButton *cmdIncluir;
    QPushButton *cmdFim;
    // One entry for each run of the code validator, written as "codigo:" followed by the text it
    // saw; the cases compare it to tell whether and how often validation ran.
    QStringList validated;
    // The widgets that the F2 and F3 hooks last received; each stays null until its hook runs.
    QWidget *f2Field = nullptr;
    QWidget *f3Field = nullptr;
    // The argument of each activation hook call, in order, so a case can tell the first activation
    // from later ones.
    QList<bool> activations;

    // Uses the current case's session, so a TinyScreen may only be built between init and cleanup.
    explicit TinyScreen(const QString &name = QStringLiteral("frmTeste")) : Screen(*g_session, name)
    {
        // At the reference display size set in init this size stays as designed, which
        // keysWinOverMainWindowShortcuts checks.
        resize(420, 200);
        lblCodigo = new QLabel(QStringLiteral("Código"), this);
        txtCodigo = new QLineEdit(this);
        lblNome = new QLabel(QStringLiteral("Nome"), this);
        txtNome = new QLineEdit(this);
        txtData = new QLineEdit(this);
        // The mask makes the field show separators, which maskedFieldSelectsItsLength relies on.
        txtData->setInputMask(QStringLiteral("99/99/9999"));
        cmdIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
        cmdIncluir->setObjectName(QStringLiteral("cmdIncluir"));
        cmdFim = new QPushButton(QStringLiteral("&Fim"), this);
        cmdFim->setObjectName(QStringLiteral("cmdFim"));
        txtCodigo->setGeometry(80, 10, 100, 22);
        txtNome->setGeometry(80, 40, 200, 22);
        txtData->setGeometry(80, 70, 100, 22);
        cmdIncluir->setGeometry(80, 110, 80, 26);
        cmdFim->setGeometry(170, 110, 80, 26);

        // Registers the code field with its hint, its label and a validator. The validator records
        // what it saw, accepts only "01" after trimming, and otherwise calls refuse, which the
        // cases expect to raise a warning prompt and keep the focus in the field.
        addField(txtCodigo, QStringLiteral("Informe o código."), lblCodigo, [this] {
            validated << QStringLiteral("codigo:") + txtCodigo->text();
            return txtCodigo->text().trimmed() == QLatin1String("01")
                || refuse(txtCodigo, QStringLiteral("Código inválido. Verifique e corrija"));
        });
        // No validator and two targets, so an accepted Enter moves the focus to the first of them
        // that is enabled.
        addField(txtNome, QStringLiteral("Informe o nome."), lblNome, {}, {cmdIncluir, cmdFim});
        // Neither label nor targets, so an accepted Enter here passes the focus to the next
        // control in tab order.
        addField(txtData, QStringLiteral("Informe a data."));
        // Buttons get hints only; focusing one shows its hint in the status line.
        addControl(cmdIncluir, QStringLiteral("Incluir um novo registro"));
        addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    }

protected:
    // Each hook only records the widget, so the cases can check which control had the focus when
    // the key arrived.
    void f2Pressed(QWidget *field) override { f2Field = field; }
    void f3Pressed(QWidget *field) override { f3Field = field; }
    void activated(bool first) override { activations << first; }
};

// F2 opens a modal look-up that, as every look-up does, writes the chosen code into the field
// that asked and sends it an Enter before closing.
class LookUpScreen : public TinyScreen {
public:
    QString choice = QStringLiteral("01");

protected:
    // Opens a modal dialog and, from inside its event loop, writes the choice into the field that
    // asked, posts an Enter to it and accepts. exec returns only after that, so the lambda's
    // references to these locals stay valid while it runs.
    void f2Pressed(QWidget *field) override
    {
        auto *edit = qobject_cast<QLineEdit *>(field);
        QDialog lookUp(this);
        auto *grid = new QLineEdit(&lookUp);
        // A zero timer fires once the dialog's event loop is running, so the focus is inside the
        // look-up while the field is filled.
        QTimer::singleShot(0, &lookUp, [&] {
            grid->setFocus();
            edit->setText(choice);
            // Posted as a key press, so the Enter reaches the field through the event queue while
            // the dialog still holds the window focus.
            SendKey(edit, 13, true);
            lookUp.accept();
        });
        lookUp.exec();
    }
};

// Shows and activates a window and reports whether it became active before QTest gives up; the
// cases stop on false because their focus checks need an active window.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Text is the palette role the focus highlight recolours, and WindowText is the one a label
// changes when its field is accepted.
QColor textColour(const QWidget *w) { return w->palette().color(QPalette::Text); }
QColor labelColour(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

} // namespace

class TestScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void focusColoursAndHints();
    void enterValidation_data();
    void enterValidation();
    void acceptedFocusGoesToFirstEnabledTarget();
    void validationMovingFocusItselfWins();
    void silentValidationKeepsFocus();
    void sendKeyUpDoesNotValidate();
    void trailingBlanksOnEntry();
    void firstFieldFollowsTabOrder();
    void maskedFieldSelectsItsLength();
    void functionKeys();
    void lookUpReturnRunsValidation_data();
    void lookUpReturnRunsValidation();
    void keysWinOverMainWindowShortcuts();
    void escapeClosesOnlyLookUpWindows();
    void caption_data();
    void caption();
    void captionFromDatabaseClock();
    void activationPublishesScreen();
    void activationInsideMainWindowArea();
    void fixedFrame_data();
    void fixedFrame();
    void enterClicksOptions();
    void buttonGroups_data();
    void buttonGroups();
    void backslashes_data();
    void backslashes();
    void statusLineInTheLayout_data();
    void statusLineInTheLayout();
    void helpTopicForContext_data();
    void helpTopicForContext();

private:
    // Created in init and destroyed in cleanup in reverse order: the session is built from
    // pointers to the context, prompter and services, and the scoped session refers to the
    // session.
    std::unique_ptr<SessionContext> m_context;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<RecordingDesktopServices> m_services;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScopedSession> m_current;
};

void TestScreen::init()
{
    // At the reference display size the screens keep their designed sizes.
    SetLayoutScreenSize(referenceScreenSize());
    m_context = std::make_unique<SessionContext>();
    m_prompter = std::make_unique<RecordingPrompter>();
    m_services = std::make_unique<RecordingDesktopServices>();
    m_session = std::make_unique<Session>(nullptr, m_context.get(), m_prompter.get(), m_services.get());
    // Current too, for the suite's helpers the base calls (the server's clock).
    m_current = std::make_unique<ScopedSession>(*m_session);
    // Set last, once the session exists, so TinyScreen's default constructor has one to use.
    g_session = m_session.get();
}

void TestScreen::cleanup()
{
    // Cleared first, so nothing built after this point can reach the session being destroyed.
    g_session = nullptr;
    m_current.reset();
    m_session.reset();
    m_services.reset();
    m_prompter.reset();
    m_context.reset();
    // An empty size again, so no layout size reaches whatever runs next.
    SetLayoutScreenSize(QSize());
}

void TestScreen::focusColoursAndHints()
{
    TinyScreen s;
    QVERIFY(showActive(s));
    // The base makes its own status line under this object name.
    QCOMPARE(s.statusLine()->objectName(), QStringLiteral("lblComentário"));

    s.txtCodigo->setFocus();
    // QTRY waits for the focus-in handling to recolour the field.
    QTRY_COMPARE(textColour(s.txtCodigo), QColor(0, 0, 192));
    QCOMPARE(s.statusLine()->text(), QStringLiteral("Informe o código."));

    // Leaving a field puts its text back to black, and the newly focused field takes the blue and
    // shows its own hint.
    QTest::keyClick(s.txtCodigo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), s.txtNome);
    QCOMPARE(textColour(s.txtCodigo), QColor(0, 0, 0));
    QCOMPARE(textColour(s.txtNome), QColor(0, 0, 192));
    QCOMPARE(s.statusLine()->text(), QStringLiteral("Informe o nome."));

    // A button shows its hint and empties the status line when it is left.
    s.cmdFim->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.statusLine()->text(), QStringLiteral("Terminar a execução do programa"));
    s.txtData->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.statusLine()->text(), QStringLiteral("Informe a data."));
    // Passing through cmdFim first shows that each focused button replaces the previous hint
    // instead of keeping it.
    s.cmdFim->setFocus(Qt::TabFocusReason);
    s.cmdIncluir->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.statusLine()->text(), QStringLiteral("Incluir um novo registro"));
    // A mouse focus change counts too: leaving the button resets its text colour.
    s.txtNome->setFocus(Qt::MouseFocusReason);
    QCOMPARE(textColour(s.cmdIncluir), QColor(0, 0, 0));
    // A control once focused still greys out when disabled.
    const QColor greyed = QPalette().color(QPalette::Disabled, QPalette::ButtonText);
    QCOMPARE(s.cmdIncluir->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
}

void TestScreen::enterValidation_data()
{
    // Three routes for one Enter: QTest's simulated typing, SendKey's posted key press, and a
    // keypad Enter sent straight to the field. Each route is tried with an accepted code and a
    // refused one.
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    for (const char *delivery : {"typed", "posted", "sent"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 valid").arg(QLatin1String(delivery)))) << delivery << "01" << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 invalid").arg(QLatin1String(delivery)))) << delivery << "99" << false;
    }
}

void TestScreen::enterValidation()
{
    QFETCH(QString, delivery);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    RecordingPrompter *const recorder = m_prompter.get();
    TinyScreen s;
    QVERIFY(showActive(s));
    s.txtCodigo->setFocus();
    // The focus must be in place before the text is set and the Enter delivered, because Enter
    // runs the validation of the focused field.
    QTRY_COMPARE(QApplication::focusWidget(), s.txtCodigo);
    s.txtCodigo->setText(value);

    if (delivery == QLatin1String("typed")) {
        QTest::keyClick(s.txtCodigo, Qt::Key_Return);
    } else if (delivery == QLatin1String("posted")) {
        SendKey(s.txtCodigo, 13, true);
        // The posted key press is handled only once the event loop runs.
        QCoreApplication::processEvents();
    } else {
        // A keypad Enter carrying a carriage-return text, delivered synchronously.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(s.txtCodigo, &enter);
    }

    // Exactly one run of the validator, whichever route delivered the Enter.
    QCOMPARE(s.validated, QStringList{QStringLiteral("codigo:") + value});
    QCOMPARE(s.txtCodigo->text(), value); // Enter is swallowed, nothing typed
    // wasRefused must match the validator's verdict for this field.
    QCOMPARE(s.wasRefused(s.txtCodigo), !accepted);
    if (accepted) {
        QCOMPARE(QApplication::focusWidget(), s.txtNome);
        QCOMPARE(labelColour(s.lblCodigo), QColor(255, 0, 0));
        // An accepted code raises no prompt.
        QVERIFY(recorder->entries.isEmpty());
        // Entering the field again puts its label back.
        s.txtCodigo->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(labelColour(s.lblCodigo), labelColour(s.lblNome));
    } else {
        QCOMPARE(QApplication::focusWidget(), s.txtCodigo);
        QCOMPARE(labelColour(s.lblCodigo), labelColour(s.lblNome));
        // One warning prompt carrying the refusal text.
        QCOMPARE(recorder->texts(), QStringList{QStringLiteral("Código inválido. Verifique e corrija")});
        QCOMPARE(recorder->entries.first().icon, Prompter::Icon::Warning);
    }
}

void TestScreen::acceptedFocusGoesToFirstEnabledTarget()
{
    TinyScreen s;
    QVERIFY(showActive(s));
    s.txtNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);
    // txtNome has no validator, so Enter always accepts it and the focus goes to its first target.
    QTest::keyClick(s.txtNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.cmdIncluir);
    QCOMPARE(labelColour(s.lblNome), QColor(255, 0, 0));

    // With the first target disabled, the next one in the list takes the focus.
    s.cmdIncluir->setEnabled(false);
    s.txtNome->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.txtNome, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), s.cmdFim);

    // With no enabled target the focus stays.
    s.cmdFim->setEnabled(false);
    s.txtNome->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.txtNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.txtNome);

    // A field without targets hands the focus to the next control of the tab order.
    s.cmdIncluir->setEnabled(true);
    s.txtData->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.txtData, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.cmdIncluir);
}

void TestScreen::validationMovingFocusItselfWins()
{
    TinyScreen s;
    // Registers txtNome again, now with a validator that moves the focus itself. The result shows
    // that the new validator runs and that its focus move takes precedence over the cmdFim target.
    s.addField(s.txtNome, QStringLiteral("Informe o nome."), s.lblNome,
               [&s] {
                   s.txtData->setFocus(Qt::OtherFocusReason);
                   return true;
               },
               {s.cmdFim});
    QVERIFY(showActive(s));
    s.txtNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);
    QTest::keyClick(s.txtNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.txtData);
}

void TestScreen::silentValidationKeepsFocus()
{
    TinyScreen s;
    bool silentSeen = false;
    // The validator records whether the base had silent mode on while it ran.
    s.addField(s.txtNome, QStringLiteral("Informe o nome."), s.lblNome,
               [&s, &silentSeen] {
                   silentSeen = s.inSilentMode();
                   return true;
               },
               {s.cmdFim});
    QVERIFY(showActive(s));
    s.txtNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);
    // The false argument runs the validation silently: the validator sees silent mode, the mode
    // ends with the call, the focus stays where it is, and the label still turns red for an
    // accepted field.
    QVERIFY(s.validateField(s.txtNome, false));
    QVERIFY(silentSeen);
    QVERIFY(!s.inSilentMode());
    QCOMPARE(QApplication::focusWidget(), s.txtNome);
    QCOMPARE(labelColour(s.lblNome), QColor(255, 0, 0));
    // resetLabels returns every label to the colour of an untouched one.
    s.resetLabels();
    QCOMPARE(labelColour(s.lblNome), labelColour(s.lblCodigo));
    // cmdFim is registered only as a control, so it has no validation and the call reports false.
    QVERIFY(!s.validateField(s.cmdFim)); // not a field
}

void TestScreen::sendKeyUpDoesNotValidate()
{
    TinyScreen s;
    QVERIFY(showActive(s));
    s.txtCodigo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtCodigo);
    s.txtCodigo->setText(QStringLiteral("01"));
    // A key release alone, sent to the focused field, must not validate.
    SendKey(13, false);
    QCoreApplication::processEvents();
    QVERIFY(s.validated.isEmpty());
    SendKey(13, true); // to the focused field
    QCoreApplication::processEvents();
    QCOMPARE(s.validated, QStringList{QStringLiteral("codigo:01")});
}

void TestScreen::trailingBlanksOnEntry()
{
    TinyScreen s;
    // The text is set before the screen is shown; the code field comes first in the tab order and
    // the name field second.
    s.txtCodigo->setText(QStringLiteral("01   "));
    s.txtNome->setText(QStringLiteral("  Ana Maria   "));
    QVERIFY(showActive(s));
    s.txtCodigo->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), s.txtCodigo);
    // The first field of the tab order keeps its trailing blanks on entry, and its whole text is
    // selected.
    QCOMPARE(s.txtCodigo->text(), QStringLiteral("01   "));
    QCOMPARE(s.txtCodigo->selectedText(), QStringLiteral("01   "));

    QTest::keyClick(s.txtCodigo, Qt::Key_Tab);
    // A later field loses its trailing blanks but keeps its leading ones, and its remaining text
    // is selected in full.
    QCOMPARE(s.txtNome->text(), QStringLiteral("  Ana Maria"));
    QCOMPARE(s.txtNome->selectedText(), QStringLiteral("  Ana Maria"));

    // Entered by a mouse click, the rule is the same.
    s.txtNome->setText(QStringLiteral("Beto "));
    s.txtCodigo->setFocus(Qt::MouseFocusReason);
    s.txtNome->setFocus(Qt::MouseFocusReason);
    QCOMPARE(s.txtNome->text(), QStringLiteral("Beto"));
}

void TestScreen::firstFieldFollowsTabOrder()
{
    TinyScreen s;
    QWidget::setTabOrder(s.txtNome, s.txtCodigo); // the name comes first now
    QWidget::setTabOrder(s.txtCodigo, s.txtData);
    // With the order changed, the blank rule follows it: the name field now keeps "Ana " and the
    // code field loses its blank.
    s.txtCodigo->setText(QStringLiteral("01 "));
    s.txtNome->setText(QStringLiteral("Ana "));
    QVERIFY(showActive(s));
    s.txtNome->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);
    QCOMPARE(s.txtNome->text(), QStringLiteral("Ana "));
    s.txtCodigo->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.txtCodigo->text(), QStringLiteral("01"));
}

void TestScreen::maskedFieldSelectsItsLength()
{
    TinyScreen s;
    // Eight digits fill the "99/99/9999" mask, which displays them with slashes.
    s.txtData->setText(QStringLiteral("01022024"));
    QVERIFY(showActive(s));
    s.txtData->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), s.txtData);
    // The selection must start at 0 and span maxLength characters.
    QCOMPARE(s.txtData->selectionStart(), 0);
    QCOMPARE(s.txtData->selectedText().size(), s.txtData->maxLength());
    QCOMPARE(s.txtData->text(), QStringLiteral("01/02/2024"));
}

void TestScreen::functionKeys()
{
    // Flattens the arguments of every recorded showHelp call, so each call adds its topic to the
    // list.
    auto topics = [this] {
        QStringList shown;
        for (const QStringList &call : m_services->callsOf(QStringLiteral("showHelp")))
            shown << call;
        return shown;
    };
    TinyScreen s;
    QVERIFY(showActive(s));
    s.txtNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);

    QTest::keyClick(s.txtNome, Qt::Key_F1);
    QVERIFY(topics().isEmpty()); // no topic: F1 is swallowed
    // Context 1021 gives topic "F21", as helpTopicForContext checks.
    s.setHelpTopic(HelpTopicForContext(1021));
    QTest::keyClick(s.txtNome, Qt::Key_F1);
    // With a topic set, F1 asks the desktop services to show exactly that topic, once.
    QCOMPARE(topics(), QStringList{QStringLiteral("F21")});

    // F2 and F3 reach the hooks with whichever widget had the focus, whether it is a field or a
    // button.
    QTest::keyClick(s.txtNome, Qt::Key_F2);
    QCOMPARE(s.f2Field, s.txtNome);
    QVERIFY(!s.f3Field);
    s.cmdFim->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.cmdFim, Qt::Key_F3);
    QCOMPARE(s.f3Field, s.cmdFim);
    // The function keys type nothing into the field.
    QCOMPARE(s.txtNome->text(), QString());

    // F2 sent by another part of the program reaches the hook the same way.
    s.f2Field = nullptr;
    // Sent directly without any focus change, so the hook receives the widget the event was sent
    // to.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(s.txtData, &f2);
    QCOMPARE(s.f2Field, s.txtData);

    // A control created after the screen was built is watched too.
    auto *late = new QLineEdit(&s);
    late->show();
    late->setFocus(Qt::TabFocusReason);
    QTest::keyClick(late, Qt::Key_F2);
    QCOMPARE(s.f2Field, late);
}

void TestScreen::lookUpReturnRunsValidation_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("valid code") << "01" << true;
    QTest::newRow("refused code") << "77" << false;
}

void TestScreen::lookUpReturnRunsValidation()
{
    QFETCH(QString, choice);
    QFETCH(bool, accepted);
    RecordingPrompter *const recorder = m_prompter.get();
    LookUpScreen s;
    // The code the look-up writes into the field; the validator refuses "77".
    s.choice = choice;
    QVERIFY(showActive(s));
    s.txtCodigo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtCodigo);
    // F2 blocks in the look-up's exec until its timer has filled the field, posted the Enter and
    // accepted.
    QTest::keyClick(s.txtCodigo, Qt::Key_F2);
    // QTRY lets the posted Enter be handled before the comparison.
    QTRY_COMPARE(s.validated, QStringList{QStringLiteral("codigo:") + choice});
    // The look-up may still hold the window focus: the screen's own focus moved on all the same.
    QWidget *expected = accepted ? static_cast<QWidget *>(s.txtNome) : s.txtCodigo;
    // The screen's own focusWidget, which changes even while another window is active.
    QCOMPARE(s.focusWidget(), expected);
    s.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    // Once the screen is active again, the hint and colours follow its focus: the next field after
    // acceptance, the code field after a refusal.
    QCOMPARE(s.statusLine()->text(), accepted ? QStringLiteral("Informe o nome.") : QStringLiteral("Informe o código."));
    QCOMPARE(textColour(expected), QColor(0, 0, 192));
    if (accepted)
        QCOMPARE(textColour(s.txtCodigo), QColor(0, 0, 0));
    QCOMPARE(labelColour(s.lblCodigo), accepted ? QColor(255, 0, 0) : labelColour(s.lblNome));
    // Only a refusal raises a prompt.
    QCOMPARE(recorder->entries.size(), accepted ? 0 : 1);
}

// The main window's menu shortcuts do not take the keys a screen handles.
void TestScreen::keysWinOverMainWindowShortcuts()
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    int triggered = 0;
    // A menu shortcut for each key the screen handles, counted whenever one fires.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_Return}) {
        QAction *action = main.menuBar()->addAction(QStringLiteral("Menu"));
        action->setShortcut(key);
        connect(action, &QAction::triggered, &main, [&triggered] { ++triggered; });
    }
    main.resize(900, 700);
    QVERIFY(showActive(main));
    // The area takes ownership of the screen through addSubWindow.
    auto *s = new TinyScreen;
    area->addSubWindow(s)->show();
    s->txtCodigo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s->txtCodigo);
    s->txtCodigo->setText(QStringLiteral("01"));
    QTest::keyClick(s->txtCodigo, Qt::Key_F2);
    QCOMPARE(s->f2Field, s->txtCodigo);
    QTest::keyClick(s->txtCodigo, Qt::Key_F1);
    QTest::keyClick(s->txtCodigo, Qt::Key_Return);
    QCOMPARE(s->validated, QStringList{QStringLiteral("codigo:01")});
    // No shortcut fired, so the screen kept F1, F2 and Return for itself.
    QCOMPARE(triggered, 0);
    // The child window opens at the designed size; the status line runs along its bottom edge.
    QCOMPARE(s->size(), QSize(420, 200));
    // A QRect's bottom() is top + height - 1, so this is the last pixel row of the screen.
    QCOMPARE(s->statusLine()->geometry().bottom(), s->height() - 1);
    QCOMPARE(s->statusLine()->width(), s->width());
}

void TestScreen::escapeClosesOnlyLookUpWindows()
{
    TinyScreen s;
    QVERIFY(showActive(s));
    s.txtNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtNome);
    // By default Escape leaves the screen open.
    QTest::keyClick(s.txtNome, Qt::Key_Escape);
    QVERIFY(s.isVisible());
    // A screen closes on Escape only once it is marked to, as a look-up window is.
    s.setClosesOnEscape(true);
    QTest::keyClick(s.txtNome, Qt::Key_Escape);
    QVERIFY(!s.isVisible());
}

void TestScreen::caption_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("expected");
    // The caption reads title, user, company in brackets, then date and time as dd/MM/yyyy
    // HH:mm:ss; CompanyName picks the short or the full company name.
    QTest::newRow("short name") << int(CompanyName::Short) << "Calculo de Rateio de Despesas - ANA (ALFA) - 05/03/2024 09:07:02";
    QTest::newRow("full name") << int(CompanyName::Full)
                               << "Calculo de Rateio de Despesas - ANA (Alfa Indústria Ltda) - 05/03/2024 09:07:02";
}

void TestScreen::caption()
{
    QFETCH(int, company);
    QFETCH(QString, expected);
    // The user id's trailing blanks do not appear in the caption.
    m_context->matricula = QStringLiteral("ANA            ");
    m_context->empresaNomeAbrev = QStringLiteral("ALFA");
    m_context->empresaNome = QStringLiteral("Alfa Indústria Ltda");
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 2));
    QCOMPARE(ScreenCaption(*m_context, QStringLiteral("Calculo de Rateio de Despesas"), CompanyName(company), at), expected);
}

// The screen takes the server's clock when a database is open and the workstation's otherwise.
void TestScreen::captionFromDatabaseClock()
{
    m_context->matricula = QStringLiteral("ANA            ");
    m_context->empresaNomeAbrev = QStringLiteral("ALFA");
    // Captures only the date and time, since the rest of the caption is fixed.
    const QRegularExpression pattern(QStringLiteral("^Título - ANA \\(ALFA\\) - (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)$"));
    for (bool withDatabase : {true, false}) {
        // Holds the test database for one pass; it is destroyed at the end of that pass, so the
        // second pass runs without one.
        std::unique_ptr<TestDatabase> tdb;
        if (withDatabase) {
            tdb = std::make_unique<TestDatabase>();
            QVERIFY2(tdb->ok(), qPrintable(tdb->error()));
            QVERIFY(tdb->exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa', 'ALFA')")));
        }
        // One second of slack on each side of building the screen and its caption.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TinyScreen s;
        s.setStandardCaption(QStringLiteral("Título"));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        const QRegularExpressionMatch m = pattern.match(s.windowTitle());
        QVERIFY2(m.hasMatch(), qPrintable(s.windowTitle()));
        const QDateTime shown = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        // The caption has no milliseconds, so the lower bound drops them from before; otherwise a
        // time within the same second could fall below it.
        QVERIFY2(shown >= before.addMSecs(-before.time().msec()) && shown <= after, qPrintable(s.windowTitle()));
    }
}

void TestScreen::activationPublishesScreen()
{
    // Built under a given form name, so the published name can be compared with it.
    TinyScreen s(QStringLiteral("frmMovGtrRatD"));
    s.setWindowTitle(QStringLiteral("Calculo de Rateio de Despesas - ANA (ALFA) - 05/03/2024 09:07:02"));
    QVERIFY(showActive(s));
    QCOMPARE(Session::current().activeForm().name, QStringLiteral("frmMovGtrRatD"));
    QCOMPARE(Session::current().activeForm().caption, s.windowTitle());
    QCOMPARE(ActiveScreen(), &s);
    // The first activation calls the hook once, with true.
    QCOMPARE(s.activations, QList<bool>{true});
}

void TestScreen::fixedFrame_data()
{
    QTest::addColumn<bool>("beforeAdding"); // the option set in the constructor, or once shown
    QTest::newRow("set before the child window exists") << true;
    QTest::newRow("set on a shown child window") << false;
}

// A fixed border and no control box: a title only, no window menu, and a frame that a drag at
// its corner does not resize.
void TestScreen::fixedFrame()
{
    QFETCH(bool, beforeAdding);
    QMdiArea area;
    area.resize(900, 700);
    auto *screen = new TinyScreen;
    auto *plain = new TinyScreen(QStringLiteral("frmOutra"));
    // The option is set either before the screen has a child window, or after the child window is
    // shown below.
    if (beforeAdding)
        screen->setFixedFrame();
    QMdiSubWindow *sub = area.addSubWindow(screen);
    QMdiSubWindow *plainSub = area.addSubWindow(plain);
    QVERIFY(showActive(area));
    sub->show();
    plainSub->show();
    if (!beforeAdding)
        screen->setFixedFrame();
    QVERIFY(sub->isVisible());
    QVERIFY(screen->hasFixedFrame());
    // None of the title-bar buttons and no window menu may remain.
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    QCOMPARE(sub->windowFlags() & buttons, Qt::WindowFlags());
    QVERIFY(sub->windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!sub->systemMenu());
    QVERIFY(plainSub->systemMenu());
    // Presses two pixels inside the bottom-right corner, drags 60 by 40 pixels and releases, using
    // synthetic mouse events sent to the child window, then returns the window's size.
    auto dragCorner = [&area](QMdiSubWindow *w) {
        area.setActiveSubWindow(w);
        auto send = [w](QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held) {
            // Positions are local to the child window, and the global position is mapped from
            // them.
            QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        const QPoint corner(w->width() - 2, w->height() - 2);
        const QPoint to = corner + QPoint(60, 40);
        // A move before the press lets the child window see the cursor over its corner first.
        send(QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return w->size();
    };
    const QSize before = sub->size();
    QCOMPARE(dragCorner(sub), before);
    // The same drag resizes a window without the option (so the drag itself works here).
    const QSize plainBefore = plainSub->size();
    QVERIFY(dragCorner(plainSub) != plainBefore);
}

void TestScreen::enterClicksOptions()
{
    TinyScreen screen;
    auto *box = new QCheckBox(QStringLiteral("Valor expresso em milhares"), &screen);
    box->setGeometry(80, 150, 220, 22);
    screen.addControl(box, QStringLiteral("Marque para valores em milhares"));
    // The check box is set to take a click on Enter.
    screen.clickOnEnter({box});
    int clicks = 0;
    connect(box, &QCheckBox::clicked, this, [&clicks] { ++clicks; });
    QVERIFY(showActive(screen));
    box->setFocus(Qt::TabFocusReason);
    // Return and Enter each click once, turning the box on and then off and emitting clicked each
    // time.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(box->isChecked());
    QTest::keyClick(box, Qt::Key_Enter);
    QVERIFY(!box->isChecked());
    QCOMPARE(clicks, 2);
}

void TestScreen::activationInsideMainWindowArea()
{
    QMdiArea area;
    area.resize(900, 700);
    auto *first = new TinyScreen(QStringLiteral("frmTabGtrRatD"));
    first->setWindowTitle(QStringLiteral("Primeira"));
    auto *second = new TinyScreen(QStringLiteral("frmConGtrAno"));
    second->setWindowTitle(QStringLiteral("Segunda"));
    QMdiSubWindow *subFirst = area.addSubWindow(first);
    QMdiSubWindow *subSecond = area.addSubWindow(second);
    QVERIFY(showActive(area));
    subFirst->show();
    subSecond->show();

    area.setActiveSubWindow(subFirst);
    // Activating a child window publishes its screen's name and caption and makes that screen the
    // active one.
    QCOMPARE(Session::current().activeForm().name, QStringLiteral("frmTabGtrRatD"));
    QCOMPARE(Session::current().activeForm().caption, QStringLiteral("Primeira"));
    QCOMPARE(ActiveScreen(), first);
    area.setActiveSubWindow(subSecond);
    QCOMPARE(Session::current().activeForm().name, QStringLiteral("frmConGtrAno"));
    QCOMPARE(ActiveScreen(), second);
    area.setActiveSubWindow(subFirst);
    QCOMPARE(Session::current().activeForm().name, QStringLiteral("frmTabGtrRatD"));
    // activations begins with true for the first activation, and later activations report false.
    QCOMPARE(first->activations.first(), true);
    QVERIFY(first->activations.size() >= 2);
    QCOMPARE(first->activations.last(), false);

    // Esc on a look-up shown as a child window closes its child window.
    first->setClosesOnEscape(true);
    first->txtNome->setFocus();
    QTest::keyClick(first->txtNome, Qt::Key_Escape);
    // QTRY waits in case the child window hides only after the event loop runs.
    QTRY_VERIFY(!subFirst->isVisible());
}

void TestScreen::buttonGroups_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("browse");
    QTest::addColumn<QStringList>("enabledAfter");
    // Every button name the helpers act on; cmdLog appears in no group of the expected results.
    const QStringList all{"cmdIncluir", "cmdAlterar", "cmdExcluir",  "cmdConsultar", "cmdImprimir", "cmdGeraArq",
                          "cmdLimpar",  "cmdFim",     "cmdAnterior", "cmdPróximo",   "cmdLog"};
    auto without = [&all](const QStringList &names) {
        QStringList rest = all;
        for (const QString &n : names)
            rest.removeAll(n);
        return rest;
    };
    // Disable rows start with every button on and list what stays on; Enable rows start with every
    // button off and list what gets turned on. With "S" the exit group also covers cmdAnterior and
    // cmdPróximo, while with "N" or a lowercase "s" it is only cmdLimpar and cmdFim.
    QTest::newRow("disable edit") << "DisableEditButtons"
                                  << "" << without({"cmdIncluir", "cmdAlterar", "cmdExcluir"});
    QTest::newRow("disable query") << "DisableQueryButtons"
                                   << "" << without({"cmdConsultar", "cmdImprimir", "cmdGeraArq"});
    QTest::newRow("enable query") << "EnableQueryButtons"
                                  << "" << QStringList{"cmdConsultar", "cmdImprimir", "cmdGeraArq"};
    QTest::newRow("disable exit S") << "DisableExitButtons"
                                    << "S" << without({"cmdLimpar", "cmdFim", "cmdAnterior", "cmdPróximo"});
    QTest::newRow("disable exit N") << "DisableExitButtons"
                                    << "N" << without({"cmdLimpar", "cmdFim"});
    QTest::newRow("enable exit S") << "EnableExitButtons"
                                   << "S" << QStringList{"cmdLimpar", "cmdFim", "cmdAnterior", "cmdPróximo"};
    QTest::newRow("enable exit lower s") << "EnableExitButtons"
                                         << "s" << QStringList{"cmdLimpar", "cmdFim"};
}

void TestScreen::buttonGroups()
{
    QFETCH(QString, operation);
    QFETCH(QString, browse);
    QFETCH(QStringList, enabledAfter);
    const QStringList names{"cmdIncluir", "cmdAlterar", "cmdExcluir",  "cmdConsultar", "cmdImprimir", "cmdGeraArq",
                            "cmdLimpar",  "cmdFim",     "cmdAnterior", "cmdPróximo",   "cmdLog"};
    Screen s(*m_session, QStringLiteral("frmBotoes"));
    auto *frame = new QWidget(&s); // buttons inside a container count too
    // Buttons start in the state opposite to the operation's, so the result shows only what the
    // operation changed.
    const bool startEnabled = operation.startsWith(QLatin1String("Disable"));
    for (const QString &n : names) {
        auto *b = new QPushButton(n, frame);
        b->setObjectName(n);
        b->setEnabled(startEnabled);
    }
    if (operation == QLatin1String("DisableEditButtons"))
        DisableEditButtons(&s);
    else if (operation == QLatin1String("DisableQueryButtons"))
        DisableQueryButtons(&s);
    else if (operation == QLatin1String("EnableQueryButtons"))
        EnableQueryButtons(&s);
    else if (operation == QLatin1String("DisableExitButtons"))
        DisableExitButtons(&s, browse);
    else
        EnableExitButtons(&s, browse);
    QStringList enabled;
    // Collected in the fixed order of names, so the list compares directly with the expected one.
    for (const QString &n : names) {
        // findChild searches the whole tree, so it finds buttons inside the frame.
        if (s.findChild<QPushButton *>(n)->isEnabled())
            enabled << n;
    }
    QCOMPARE(enabled, enabledAfter);
}

void TestScreen::backslashes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("doubled");
    // Every backslash is doubled, including ones already paired: in the second row the two leading
    // backslashes become four. UndoubleBackslashes must turn each result back into its input.
    QTest::newRow("single") << "C:\\Anexos\\nota.pdf"
                            << "C:\\\\Anexos\\\\nota.pdf";
    QTest::newRow("already a pair") << "\\\\servidor\\pasta"
                                    << "\\\\\\\\servidor\\\\pasta";
    QTest::newRow("none") << "sem barras"
                          << "sem barras";
    QTest::newRow("trailing") << "C:\\"
                              << "C:\\\\";
    QTest::newRow("empty") << ""
                           << "";
}

void TestScreen::backslashes()
{
    QFETCH(QString, path);
    QFETCH(QString, doubled);
    QCOMPARE(DoubleBackslashes(path), doubled);
    QCOMPARE(UndoubleBackslashes(doubled), path);
}

void TestScreen::statusLineInTheLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("none") << "none";
    QTest::newRow("box") << "box";
    QTest::newRow("grid") << "grid";
    QTest::newRow("form builder") << "form";
}

// The status line is never placed by a rectangle: it is the last item of the screen's layout,
// or of one the base makes for a screen without its own, and follows the screen's size.
void TestScreen::statusLineInTheLayout()
{
    QFETCH(QString, layout);
    // One screen per row, with its field arranged by a box layout, by a grid, by a FormBuilder, or
    // by an absolute rectangle only.
    Screen s(*m_session, QStringLiteral("frmTeste"));
    auto *field = new QLineEdit(&s);
    field->setObjectName(QStringLiteral("txtCampo"));
    if (layout == QLatin1String("box")) {
        (new QVBoxLayout(&s))->addWidget(field);
    } else if (layout == QLatin1String("grid")) {
        auto *grid = new QGridLayout(&s);
        grid->addWidget(new QLabel(QStringLiteral("Campo"), &s), 0, 0);
        grid->addWidget(field, 0, 1);
    } else if (layout == QLatin1String("form")) {
        FormBuilder form(&s);
        form.row(form.label(QStringLiteral("Campo"), QStringLiteral("lblCampo")), {field});
        form.buttons({form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"))});
    } else {
        // With no layout of its own, the screen leaves it to the base to make one, and that layout
        // must still keep this rectangle.
        field->setGeometry(10, 10, 100, 22);
    }
    s.resize(420, 200);
    QVERIFY(showActive(s));
    QVERIFY(s.layout());
    // The status line must be an item of whichever layout the screen ends up with.
    const int index = s.layout()->indexOf(s.statusLine());
    QVERIFY(index >= 0);
    // In a box layout it must be the last item, so it sits below everything else.
    if (auto *box = qobject_cast<QBoxLayout *>(s.layout()))
        QCOMPARE(index, box->count() - 1);
    // Two sizes in turn, and the status line must track each.
    for (const QSize size : {QSize(420, 200), QSize(600, 300)}) {
        s.resize(size);
        // Along the bottom edge under the base's own layout.
        if (layout == QLatin1String("none"))
            QTRY_COMPARE(s.statusLine()->geometry().bottom() + s.layout()->contentsMargins().bottom(), s.height() - 1);
        // QTRY lets the layout apply the new size; the status line must lie below the field.
        QTRY_VERIFY(s.statusLine()->geometry().top() > field->geometry().bottom());
        // It fills the layout's width between the left and right margins.
        QCOMPARE(s.statusLine()->width(), s.width() - s.layout()->contentsMargins().left() - s.layout()->contentsMargins().right());
    }
    // The base's own layout leaves the controls where the screen put them.
    if (layout == QLatin1String("none"))
        QCOMPARE(field->geometry(), QRect(10, 10, 100, 22));
}

void TestScreen::helpTopicForContext_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("topic");
    // Each row pairs a context with its topic; the two shortest contexts give an empty topic.
    QTest::newRow("calculation") << 1021 << "F21";
    QTest::newRow("rules") << 1011 << "F11";
    QTest::newRow("two digits") << 10 << "";
    QTest::newRow("none") << 0 << "";
}

void TestScreen::helpTopicForContext()
{
    QFETCH(int, context);
    QFETCH(QString, topic);
    QCOMPARE(HelpTopicForContext(context), topic);
}

GTR_TEST_MAIN(TestScreen)
#include "tst_screen.moc"
