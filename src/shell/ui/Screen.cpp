/*
 * Implements the behaviour common to all screens. The screen installs itself as event filter on
 * every non-window widget beneath it, including ones added later, so keys and focus changes reach
 * it before the control does. A hash of registered controls holds each one's hint, label palette,
 * validator and focus targets; focus entry and exit run the hooks and the status line, and Enter
 * runs validateField, which moves the focus on after acceptance. Inside an MDI sub-window the
 * screen follows that window's activation, can lock its frame, and on each activation records the
 * active form and retries the resolution scaling until it is done.
 */
#include "shell/ui/Screen.h"

#include "data/DbSession.h"
#include "shell/HelpService.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QGridLayout>

namespace gtr {

namespace {

// The status line keeps the height of one line of its font whatever it shows, so that a hint
// set after the window took its size is never cut.
class StatusLine : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return withOneLine(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return withOneLine(QLabel::minimumSizeHint()); }

private:
    // Takes the larger of the font height and the sample's bounding height, adds the contents
    // margins and margin() on both sides, and only ever raises the height it is given.
    QSize withOneLine(QSize size) const
    {
        // What a label reserves for one line with accents, descenders and brackets.
        const int text = qMax(fontMetrics().height(),
                              fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, QStringLiteral("ÁÇÃgjpq(/)")).height());
        const QMargins m = contentsMargins();
        size.setHeight(qMax(size.height(), text + m.top() + m.bottom() + 2 * margin()));
        return size;
    }
};

} // namespace

Screen::Screen(Session &session, const QString &name, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(name);
    // Created unplaced; layOutStatusLine puts it into a layout when the screen is polished.
    m_status = new StatusLine(this);
    m_status->setObjectName(statusLineName());
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The children outlive this part of the object: they must not report back into it.
Screen::~Screen()
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
}

QSize Screen::sizeHint() const
{
    // WA_Resized is set once resize() has been called, so a screen placed by hand, or holding only
    // the status line's layout, reports the size it was given.
    if ((!layout() || m_statusOnlyLayout) && testAttribute(Qt::WA_Resized))
        return size();
    return QWidget::sizeHint();
}

void Screen::setStandardCaption(const QString &title, CompanyName company)
{
    setWindowTitle(ScreenCaption(m_session.context(), title, company, m_session.db().serverNow(m_session.dialect())));
}

void Screen::closeScreen()
{
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void Screen::addField(QWidget *field, const QString &hint, QLabel *label, Validator validate, const QList<QWidget *> &targets)
{
    if (!field)
        return;
    Control c;
    c.hint = hint;
    c.label = label;
    // The palette saved here is what entering the field and resetLabels restore.
    if (label)
        c.labelPalette = label->palette();
    c.validate = std::move(validate);
    for (QWidget *t : targets)
        c.targets.append(t);
    c.isField = true;
    // Must run before insert: it connects only while the control is not yet in the hash, so
    // registering a control again replaces its entry but keeps a single connection.
    watchDestruction(field);
    m_controls.insert(field, c);
}

void Screen::addControl(QWidget *control, const QString &hint, bool clearHintOnLeave)
{
    if (!control)
        return;
    Control c;
    c.hint = hint;
    c.clearHintOnLeave = clearHintOnLeave;
    watchDestruction(control);
    m_controls.insert(control, c);
}

void Screen::watchDestruction(QWidget *control)
{
    if (!m_controls.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] { m_controls.remove(control); });
}

void Screen::setHint(QWidget *control, const QString &hint)
{
    auto it = m_controls.find(control);
    if (it == m_controls.end())
        return;
    it->hint = hint;
    if (m_current == control)
        m_status->setText(hint);
}

bool Screen::validateField(QWidget *field, bool moveFocus)
{
    auto it = m_controls.find(field);
    if (it == m_controls.end() || !it->isField)
        return false;
    // Cleared first so that wasRefused reports only a refuse() from this run.
    it->refused = false;
    const Validator validate = it->validate; // the validation may register or drop controls
    // Saved and restored so a nested validation does not end the outer call's mode.
    const bool wasSilent = m_silent;
    m_silent = !moveFocus;
    // A field without a validator is accepted.
    const bool accepted = !validate || validate();
    m_silent = wasSilent;
    // Looked up again because the validation may have changed the hash and invalidated the earlier
    // iterator; a field dropped meanwhile counts as refused.
    it = m_controls.find(field);
    if (!accepted || it == m_controls.end())
        return false;
    if (it->label)
        SetFieldColour(it->label, acceptedLabelColour());
    if (moveFocus)
        moveFocusOn(field, *it);
    return true;
}

bool Screen::refuse(QWidget *field, const QString &message)
{
    auto it = m_controls.find(field);
    if (it != m_controls.end())
        it->refused = true;
    m_session.prompter().message(message, Prompter::Icon::Warning);
    if (m_subWindow && m_subWindow->mdiArea())
        m_subWindow->mdiArea()->setActiveSubWindow(m_subWindow);
    else if (isWindow())
        activateWindow();
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Screen::wasRefused(QWidget *field) const
{
    const auto it = m_controls.constFind(field);
    return it != m_controls.constEnd() && it->refused;
}

void Screen::resetLabels()
{
    for (const Control &c : std::as_const(m_controls)) {
        if (c.label)
            c.label->setPalette(c.labelPalette);
    }
}

// The focus moves on only while the validation left it in the field; this->focusWidget() is
// the field even while a closing look-up still holds the window focus.
void Screen::moveFocusOn(QWidget *field, const Control &c)
{
    QWidget *focused = focusWidget();
    if (focused && focused != field && !field->isAncestorOf(focused))
        return;
    // Only the first enabled target visible in the screen takes the focus; when targets exist but
    // none qualifies, the focus stays put and the tab order is not tried.
    for (const QPointer<QWidget> &t : c.targets) {
        if (t && t->isEnabled() && t->isVisibleTo(this)) {
            t->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (c.targets.isEmpty()) {
        if (QWidget *next = nextInTabOrder(field))
            next->setFocus(Qt::TabFocusReason);
    }
}

QWidget *Screen::nextInTabOrder(QWidget *from) const
{
    // Walks the focus chain until it wraps back to from. It skips widgets outside this screen, the
    // screen itself, from's own children such as a combo box's editor, and anything not reachable
    // by Tab, proxied, disabled or hidden.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (ownsWidget(w) && w != this && !from->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
            && w->isVisibleTo(this))
            return w;
    }
    return nullptr;
}

bool Screen::ownsWidget(const QWidget *widget) const
{
    const QWidget *w = widget;
    // A widget below a separate window parented to the screen, such as a look-up, does not belong
    // to it.
    while (w && w != this) {
        if (w->isWindow())
            return false;
        w = w->parentWidget();
    }
    return w == this;
}

QWidget *Screen::registeredFor(QWidget *widget) const
{
    // Climbs from an inner widget, such as the editor of an editable combo box, to the registered
    // control holding it, stopping at a window boundary.
    for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (m_controls.contains(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Every control of the screen, present or added later, passes its keys and focus changes here
// first; other windows parented to the screen (look-ups, dialogs) keep their own.
void Screen::watch(QObject *object)
{
    if (!object->isWidgetType() || static_cast<QWidget *>(object)->isWindow())
        return;
    // Filtering existing descendants here, and new ones on ChildAdded, covers the whole tree;
    // windows are skipped with everything under them.
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool Screen::claimsKey(QWidget *receiver, const QKeyEvent *event) const
{
    // Mirrors handleKey case by case, so the keys claimed at ShortcutOverride are the ones its
    // KeyPress consumes.
    switch (event->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3: return true;
    case Qt::Key_Escape: return m_closesOnEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (buttonClickedOnEnter(receiver))
            return true;
        QWidget *registered = registeredFor(receiver);
        return registered && m_controls.value(registered).isField;
    }
    default: return false;
    }
}

bool Screen::handleKey(QWidget *receiver, QKeyEvent *event)
{
    QWidget *registered = registeredFor(receiver);
    // F2 and F3 receive the registered control around the receiver, or the receiver itself when
    // none is registered.
    QWidget *field = registered ? registered : receiver;
    switch (event->key()) {
    case Qt::Key_F1:
        // F1 is consumed even when the topic is blank.
        if (!m_helpTopic.trimmed().isEmpty())
            m_session.desktop().showHelp(m_helpTopic.trimmed());
        return true;
    case Qt::Key_F2: f2Pressed(field); return true;
    case Qt::Key_F3: f3Pressed(field); return true;
    case Qt::Key_Escape:
        if (!m_closesOnEscape)
            return false;
        closeScreen();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QAbstractButton *button = buttonClickedOnEnter(receiver)) {
            // A disabled click-on-Enter button still swallows the key.
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (!registered || !m_controls.value(registered).isField)
            return false;
        // The key is consumed whether the value is accepted or refused.
        validateField(registered, true);
        return true;
    default: return false;
    }
}

void Screen::enterControl(QWidget *control)
{
    if (m_current && m_current != control)
        leaveControl(m_current);
    m_current = control;
    fieldEntered(control);
    // Looked up after the hook, which may change the registrations; restoring the saved palette
    // undoes the colour of an accepted field.
    const auto it = m_controls.constFind(control);
    if (it == m_controls.constEnd())
        return;
    if (it->label)
        it->label->setPalette(it->labelPalette);
    FieldGotFocus(control, it->hint);
}

void Screen::leaveControl(QWidget *control)
{
    if (m_current == control)
        m_current = nullptr;
    fieldLeft(control);
    FieldLostFocus(control);
    const auto it = m_controls.constFind(control);
    if (it != m_controls.constEnd() && it->clearHintOnLeave)
        m_status->clear();
}

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    // With a fixed frame, the sub-window's mouse events on its borders and corners, or a double
    // click on its title, are eaten; a move also resets the cursor.
    if (m_fixedFrame && m_subWindow && watched == m_subWindow) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (onFixedFrameEdge(static_cast<QMouseEvent *>(event))) {
                if (event->type() == QEvent::MouseMove)
                    m_subWindow->unsetCursor();
                return true;
            }
            break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (!watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    // Widgets added anywhere in the tree later are watched as well.
    case QEvent::ChildAdded: watch(static_cast<QChildEvent *>(event)->child()); break;
    case QEvent::ShortcutOverride:
        // Claims the keys the screen handles, so a shortcut of the main window cannot take them.
        if (ownsWidget(widget) && claimsKey(widget, static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (ownsWidget(widget) && handleKey(widget, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Unregistered widgets are skipped, as are focus returning from a popup such as a combo
        // list and the current control regaining focus with its window, so none of these counts as
        // a new entry.
        if (!m_controls.contains(widget) || reason == Qt::PopupFocusReason
            || (reason == Qt::ActiveWindowFocusReason && m_current == widget))
            break;
        // The control takes the focus first, so that a masked box's own cursor placement does
        // not undo the selection made on entry.
        watched->event(event);
        enterControl(widget);
        // The event was already delivered above, so it is consumed here rather than sent twice.
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only the current control leaving for a reason other than a window or popup change
        // counts, matching the entries accepted above.
        if (m_controls.contains(widget) && m_current == widget && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveControl(widget);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool Screen::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: watch(static_cast<QChildEvent *>(event)->child()); break;
    // Being placed into an MDI sub-window arrives as a parent change.
    case QEvent::ParentChange: followSubWindow(); break;
    case QEvent::Polish: layOutStatusLine(); break;
    case QEvent::KeyPress:
        if (handleKey(this, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default: break;
    }
    return QWidget::event(event);
}

void Screen::followSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub == m_subWindow)
        return;
    if (m_subWindow)
        disconnect(m_subWindow, nullptr, this, nullptr);
    m_subWindow = sub;
    if (!sub)
        return;
    applyFixedFrame();
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
        // Only the change from inactive to active activates the screen, not every state change.
        if (!(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
            activate();
    });
}

void Screen::setFixedFrame()
{
    m_fixedFrame = true;
    applyFixedFrame();
}

void Screen::applyFixedFrame()
{
    if (!m_fixedFrame || !m_subWindow)
        return;
    // A title only. (The fixed-size hint would bring the window menu, and with it a close button,
    // back: the frame's own mouse presses are refused instead, see eventFilter.)
    const Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_subWindow->windowFlags() != flags) {
        // Changing the flags hides a visible widget, so it is shown again.
        const bool shown = m_subWindow->isVisible();
        m_subWindow->setWindowFlags(flags);
        if (shown)
            m_subWindow->show();
    }
    m_subWindow->setSystemMenu(nullptr);
    m_subWindow->installEventFilter(this);
}

bool Screen::onFixedFrameEdge(const QMouseEvent *event) const
{
    const QPoint at = event->position().toPoint();
    const QRect contents = m_subWindow->contentsRect();
    if (contents.contains(at))
        return false;
    // The title bar inside the side borders moves the window; every other part of the frame
    // (borders and corners) would resize it, and a double click on the title would maximise it.
    const int border = contents.left();
    // The side border's width is taken from the contents' left edge. In a 400-wide window with
    // contents starting at (4, 24), a press at (50, 10) is on the title and passes, while a press
    // at (2, 10) or a double click at (50, 10) is eaten.
    const bool onTitle = at.y() >= border && at.y() < contents.top() && at.x() >= border && at.x() < m_subWindow->width() - border;
    return !onTitle || event->type() == QEvent::MouseButtonDblClick;
}

QAbstractButton *Screen::buttonClickedOnEnter(QWidget *receiver) const
{
    for (const QPointer<QAbstractButton> &button : m_clickOnEnter)
        if (button && button.data() == receiver)
            return button.data();
    return nullptr;
}

void Screen::clickOnEnter(const QList<QAbstractButton *> &buttons)
{
    for (QAbstractButton *button : buttons)
        m_clickOnEnter.append(button);
}

void Screen::changeEvent(QEvent *event)
{
    // A top-level screen activates on window activation; inside an MDI area the sub-window's state
    // change does it instead.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        activate();
    QWidget::changeEvent(event);
}

void Screen::activate()
{
    m_session.activeForm() = ActiveForm{objectName(), windowTitle()};
    SetActiveScreen(this);
    const bool first = !m_activatedOnce;
    m_activatedOnce = true;
    // Scaling is retried on each activation until it reports done, and is never redone after that.
    if (!m_laidOut)
        m_laidOut = AdjustFormToResolution(this, LayoutScreenSize(), m_session.context().resAjustada != QLatin1String("N"));
    activated(first);
}

// Last in the screen's layout (FormBuilder put it there already). A screen without a layout
// of its own gets one that holds only the status line along the bottom edge; the controls it
// placed itself stay where they are.
void Screen::layOutStatusLine()
{
    // Only a status line that is still a direct child is placed, and one already in the layout is
    // left alone.
    if (m_status->parentWidget() != this)
        return;
    QLayout *own = layout();
    if (own && own->indexOf(m_status) >= 0)
        return;
    if (!own) {
        auto *bottom = new QVBoxLayout(this);
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->setSpacing(0);
        // The stretch pushes the status line to the bottom; m_statusOnlyLayout lets sizeHint keep
        // reporting the designed size.
        bottom->addStretch(1);
        bottom->addWidget(m_status);
        m_statusOnlyLayout = true;
    } else if (auto *box = qobject_cast<QBoxLayout *>(own)) {
        box->addWidget(m_status);
    } else if (auto *grid = qobject_cast<QGridLayout *>(own)) {
        grid->addWidget(m_status, grid->rowCount(), 0, 1, -1);
    } else {
        own->addWidget(m_status);
    }
}

void Screen::acceptLookup(QWidget *field, const std::optional<QString> &code)
{
    // An empty optional or a null field changes nothing.
    if (!code || !field)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(*code);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // In a fixed list, a code that is not listed gives index -1, which clears the selection.
        if (combo->isEditable())
            combo->setEditText(*code);
        else
            combo->setCurrentIndex(combo->findText(*code));
    } else {
        const QMetaObject *meta = field->metaObject();
        const int index = meta->indexOfProperty("text");
        // Other widgets take the code through a writable text property; otherwise only the focus
        // and the validation follow.
        if (index >= 0 && meta->property(index).isWritable())
            field->setProperty("text", *code);
    }
    // The focus goes back into the field before validating, so moveFocusOn finds it there and can
    // move it on.
    field->setFocus(Qt::OtherFocusReason);
    validateField(field);
}

} // namespace gtr
