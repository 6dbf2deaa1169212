/*
 * Shared helpers that give every window the same field and button behaviour. A field taking focus
 * turns dark blue, shows its hint on a status label found by name among its ancestors, and has its
 * text selected; losing focus turns it black again. Buttons are enabled or disabled in named
 * groups looked up under a screen, and any that are absent are skipped. SendKey turns a Windows
 * virtual-key code into a posted Qt key event, ScreenCaption builds a window title from the
 * session, and a process-wide guarded pointer remembers the active screen.
 */
#include "shell/ui/ScreenConventions.h"

#include "data/Session.h"
#include "common/SessionContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace gtr {

// Qt keeps override cursors on a stack, so each constructor's push is undone by its own
// destructor, and nested WaitCursors restore the shapes beneath them in reverse order.
WaitCursor::WaitCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

namespace {

// findChild searches recursively, so each name may sit anywhere below screen, and only the first
// widget found for it changes. A missing name, or a null screen, changes nothing.
void setEnabledByName(QWidget *screen, std::initializer_list<const char *> names, bool enabled)
{
    if (!screen)
        return;
    for (const char *name : names) {
        if (QWidget *w = screen->findChild<QWidget *>(QString::fromUtf8(name)))
            w->setEnabled(enabled);
    }
}

void setExitButtons(QWidget *screen, const QString &browse, bool enabled)
{
    setEnabledByName(screen, {"cmdLimpar", "cmdFim"}, enabled);
    // The comparison is exact: only "S" reaches the browse buttons, while "s", an empty string or
    // any other value leaves them as they are.
    if (browse == QLatin1String("S"))
        setEnabledByName(screen, {"cmdAnterior", "cmdPróximo"}, enabled);
}

// The first widget of root's tab order: the first that takes focus by Tab, as the user meets it.
QWidget *firstInTabOrder(QWidget *root)
{
    // Starts just after root and walks the focus chain until it wraps back to root or ends. It
    // keeps only root's descendants that accept Tab focus and pass it to no proxy.
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

// Digit and letter codes equal their Qt keys, and a letter carries its lowercase character as
// text, so 0x41 gives Qt::Key_A with "a". F-keys and navigation keys carry no text, and any
// unlisted code gives Qt::Key_unknown with empty text.
Qt::Key keyForVirtualKey(int vk, QString &text)
{
    if (vk >= 0x30 && vk <= 0x39) {
        text = QChar(vk);
        return Qt::Key(vk);
    }
    if (vk >= 0x41 && vk <= 0x5A) {
        text = QChar(vk).toLower();
        return Qt::Key(vk);
    }
    if (vk >= 112 && vk <= 123)
        return Qt::Key(Qt::Key_F1 + (vk - 112));
    switch (vk) {
    case 8: text = QStringLiteral("\b"); return Qt::Key_Backspace;
    case 9: text = QStringLiteral("\t"); return Qt::Key_Tab;
    case 13: text = QStringLiteral("\r"); return Qt::Key_Return;
    case 27: text = QString(QChar(27)); return Qt::Key_Escape;
    case 32: text = QStringLiteral(" "); return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

QPointer<QWidget> &activeScreenSlot()
{
    // QPointer clears itself when the widget is destroyed, so ActiveScreen returns nullptr rather
    // than a dangling pointer once that screen is gone.
    static QPointer<QWidget> screen;
    return screen;
}

} // namespace

QLabel *StatusLineOf(QWidget *control)
{
    // The search starts at control itself, and the first ancestor with a matching label anywhere
    // below it wins, so an inner container holding such a label is found before the window.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (QLabel *label = w->findChild<QLabel *>(statusLineName()))
            return label;
    }
    return nullptr;
}

QWidget *ScreenOf(QWidget *control)
{
    if (!control)
        return nullptr;
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (w->findChild<QLabel *>(statusLineName()))
            return w;
    }
    return control->window();
}

void SetFieldColour(QWidget *control, const QColor &colour)
{
    if (!control)
        return;
    // Only the enabled groups: a disabled control keeps the style's greyed text.
    QPalette p = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, colour);
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::ButtonText, colour);
    }
    control->setPalette(p);
}

void FieldGotFocus(QWidget *control, const QString &hint)
{
    if (!control)
        return;
    SetFieldColour(control, focusColour());
    if (QLabel *status = StatusLineOf(control))
        status->setText(hint);
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    if (!edit->inputMask().isEmpty()) {
        edit->setSelection(0, edit->maxLength());
        return;
    }
    QWidget *screen = ScreenOf(edit);
    // The first field of the tab order keeps its trailing blanks. For any other field "ab  "
    // becomes "ab", and setText runs only when something was actually cut.
    if (screen && firstInTabOrder(screen) != edit) {
        QString text = edit->text();
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        if (end < text.size())
            edit->setText(text.left(end));
    }
    edit->selectAll();
}

void FieldLostFocus(QWidget *control) { SetFieldColour(control, normalFieldColour()); }

void DisableEditButtons(QWidget *screen) { setEnabledByName(screen, {"cmdIncluir", "cmdAlterar", "cmdExcluir"}, false); }
void EnableQueryButtons(QWidget *screen) { setEnabledByName(screen, {"cmdConsultar", "cmdImprimir", "cmdGeraArq"}, true); }
void DisableQueryButtons(QWidget *screen) { setEnabledByName(screen, {"cmdConsultar", "cmdImprimir", "cmdGeraArq"}, false); }
void EnableExitButtons(QWidget *screen, const QString &browse) { setExitButtons(screen, browse, true); }
void DisableExitButtons(QWidget *screen, const QString &browse) { setExitButtons(screen, browse, false); }

void SendKey(QWidget *target, int virtualKey, bool keyDown)
{
    if (!target)
        return;
    QString text;
    const Qt::Key key = keyForVirtualKey(virtualKey, text);
    // The event is queued rather than delivered now: target handles it on a later turn of the
    // event loop, after the caller has returned.
    QCoreApplication::postEvent(target, new QKeyEvent(keyDown ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void SendKey(int virtualKey, bool keyDown) { SendKey(QApplication::focusWidget(), virtualKey, keyDown); }

QString ScreenCaption(const SessionContext &s, const QString &title, CompanyName name, const QDateTime &serverTime)
{
    return title + QStringLiteral(" - ") + s.matricula.trimmed() + QStringLiteral(" (")
        + (name == CompanyName::Short ? s.empresaNomeAbrev : s.empresaNome) + QStringLiteral(") - ")
        + serverTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QWidget *ActiveScreen() { return activeScreenSlot(); }
void SetActiveScreen(QWidget *screen) { activeScreenSlot() = screen; }

} // namespace gtr
