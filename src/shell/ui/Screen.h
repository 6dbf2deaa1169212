#pragma once

#include "shell/ui/ScreenConventions.h"

#include <QHash>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QMouseEvent;
class QLabel;
class QMdiSubWindow;

namespace gtr {

class Session;

// The base of every screen of the module: a widget shown as a child window of the main window
// that applies the common field, key and caption rules, so a screen states only its fields
// (hint, caption label, Enter validation), where the focus goes after each and its look-ups.
//
//   class ExampleScreen : public Screen {
//   public:
//       explicit ExampleScreen(Session &session, QWidget *parent = nullptr)
//           : Screen(session, QStringLiteral("frmTabExemplo"), parent) {
//           setStandardCaption(QStringLiteral("Exemplo")); setHelpTopic(HelpTopicForContext(1011));
//           FormBuilder form(this);
//           txtAplicacao = form.codeField(QStringLiteral("txtAplicação"), 15);
//           auto *lbl = form.label(QStringLiteral("Aplicação"), QStringLiteral("lblAplicação"));
//           form.row(lbl, {txtAplicacao});
//           auto *cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
//           form.buttons({cmdFim});
//           addField(txtAplicacao, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações"), lbl,
//                    [this] { return aplicacaoValida() || refuse(txtAplicacao, QStringLiteral("Aplicação inválida.")); }, {cmdFim});
//       }
//   protected:
//       void f2Pressed(QWidget *field) override
//       {
//           if (field == txtAplicacao)
//               acceptLookup(field, ApplicationLookup::choose(m_session, this, {UsePayables}));
//       }
//       QLineEdit *txtAplicacao;
//   };
//
// What the base does:
// - Focus: a registered control entering the focus turns dark blue and shows its hint on the
//   status label lblComentário (created here and kept last in the screen's layout); a text box gets
//   its text selected and, unless first in the tab order, its trailing blanks removed. Leaving
//   turns it black; buttons and other controls added with clearHintOnLeave empty the status.
//   Focus changes caused by another window (a look-up opening and closing) are not entries.
// - Enter on a field, typed, posted or sent (a look-up returns its code with SendKey): the key
//   is swallowed and the field's validation runs. Accepted: its label turns red and the focus
//   goes to the first enabled target, or without targets to the next control in the tab order,
//   unless the validation moved it itself. Refused: the validation calls refuse(), which shows
//   the warning and keeps the focus in the field. Entering a field again restores its label.
// - Keys are seen before the focused control: F1 opens helpTopic(), F2 and F3 call f2Pressed()
//   and f3Pressed() with the focused field and are consumed, Esc closes the screen when
//   setClosesOnEscape(true) (look-up and viewer windows).
// - Activation (as the active child of the main window, or as a window of its own): the
//   session's active form (name and caption) is set, the screen becomes the
//   ActiveScreen(), and it is re-laid out for the screen resolution until that is done.
class Screen : public QWidget {
    Q_OBJECT
public:
    // Accepts the field's value (true) or refuses it (false, normally via refuse()).
    using Validator = std::function<bool()>;

    // name is the screen's Name (objectName), e.g. "frmMovGtrRatD"; the screen works in session.
    Screen(Session &session, const QString &name, QWidget *parent = nullptr);
    ~Screen() override;

    QLabel *statusLine() const { return m_status; }
    // The designed size (the size given with resize()) unless a layout sizes the screen, so the
    // child window that holds it opens at that size.
    QSize sizeHint() const override;

    // Caption "<title> - <user> (<company>) - <server date and time now>".
    void setStandardCaption(const QString &title, CompanyName company = CompanyName::Short);

    // F1 opens this topic (see HelpTopicForContext); empty swallows F1.
    void setHelpTopic(const QString &topic) { m_helpTopic = topic; }
    QString helpTopic() const { return m_helpTopic; }

    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }
    // Closes the screen, or the child window that holds it.
    void closeScreen();

    // A field validated by Enter. label (may be null) turns red when the value is accepted;
    // targets are tried in order for the focus after an accepted value.
    void addField(QWidget *field, const QString &hint, QLabel *label = nullptr, Validator validate = {},
                  const QList<QWidget *> &targets = {});
    // Any other control that shows a hint while it has the focus (buttons, grids, options).
    void addControl(QWidget *control, const QString &hint, bool clearHintOnLeave = true);
    void setHint(QWidget *control, const QString &hint);

    // A look-up's answer for a field: the code goes into it (text box or combo) and its
    // validation runs as Enter does. Nothing happens without an answer.
    void acceptLookup(QWidget *field, const std::optional<QString> &code);

    // Runs a field's validation as Enter does. With moveFocus false (the silent mode used when a
    // screen re-checks its fields before saving) an accepted value leaves the focus where it is.
    bool validateField(QWidget *field, bool moveFocus = true);
    bool inSilentMode() const { return m_silent; }
    // For validations: shows message as a warning, marks the field refused, brings the screen
    // forward and puts the focus back into the field. Returns false.
    bool refuse(QWidget *field, const QString &message);
    // Whether the last validation of the field refused its value.
    bool wasRefused(QWidget *field) const;
    // Every field label back to its normal colour (after "&Limpar").
    void resetLabels();

    bool isLaidOut() const { return m_laidOut; }

    // A child window with a fixed border and no control box: the window that holds the screen
    // gets a title only (no window menu, no minimise, maximise or close button) and its frame
    // cannot be dragged to another size; the screen closes through its own buttons.
    void setFixedFrame();
    bool hasFixedFrame() const { return m_fixedFrame; }
    // Enter on these buttons (option buttons, check boxes) acts as a click on them.
    void clickOnEnter(const QList<QAbstractButton *> &buttons);

protected:
    // Look-ups of the field that had the focus; the keys are consumed either way.
    virtual void f2Pressed(QWidget *field) { Q_UNUSED(field); }
    virtual void f3Pressed(QWidget *field) { Q_UNUSED(field); }
    // A registered control is entered (before its colour and hint) or left (before its colour).
    virtual void fieldEntered(QWidget *control) { Q_UNUSED(control); }
    virtual void fieldLeft(QWidget *control) { Q_UNUSED(control); }
    // After each activation's common work; first is true once.
    virtual void activated(bool first) { Q_UNUSED(first); }

    // The session the screen was handed.
    Session &m_session;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Control {
        QString hint;
        QPointer<QLabel> label;
        QPalette labelPalette;
        Validator validate;
        QList<QPointer<QWidget>> targets;
        bool isField = false;
        bool clearHintOnLeave = false;
        bool refused = false;
    };

    void watch(QObject *object);
    void watchDestruction(QWidget *control);
    bool ownsWidget(const QWidget *widget) const;
    QWidget *registeredFor(QWidget *widget) const;
    bool claimsKey(QWidget *receiver, const QKeyEvent *event) const;
    bool handleKey(QWidget *receiver, QKeyEvent *event);
    void enterControl(QWidget *control);
    void leaveControl(QWidget *control);
    void moveFocusOn(QWidget *field, const Control &c);
    QWidget *nextInTabOrder(QWidget *from) const;
    void followSubWindow();
    void applyFixedFrame();
    bool onFixedFrameEdge(const QMouseEvent *event) const;
    // The button registered with clickOnEnter that receives the key, if any.
    QAbstractButton *buttonClickedOnEnter(QWidget *receiver) const;
    void activate();
    void layOutStatusLine();

    QLabel *m_status;
    QHash<QWidget *, Control> m_controls;
    QPointer<QWidget> m_current;
    QPointer<QMdiSubWindow> m_subWindow;
    QString m_helpTopic;
    bool m_closesOnEscape = false;
    bool m_silent = false;
    bool m_laidOut = false;
    bool m_activatedOnce = false;
    bool m_fixedFrame = false;
    bool m_statusOnlyLayout = false;
    QList<QPointer<QAbstractButton>> m_clickOnEnter;
};

} // namespace gtr
