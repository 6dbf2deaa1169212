#pragma once

#include "common/Conversions.h" // DoubleBackslashes, UndoubleBackslashes

#include <QColor>
#include <QDateTime>
#include <QString>

class QLabel;
class QWidget;

namespace gtr {

struct SessionContext;

// The rules every field and button of every window follows. The Screen base applies them by
// itself; windows that are not Screens (dialogs, look-ups) call these functions directly.

// The hourglass (or another busy shape) for as long as the object lives.
class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Name of the bordered status label along the bottom edge of every window.
inline QString statusLineName() { return QStringLiteral("lblComentário"); }
// The field with the focus is drawn in dark blue and goes back to black when it leaves.
inline QColor focusColour() { return QColor(0, 0, 192); }
inline QColor normalFieldColour() { return QColor(0, 0, 0); }
// A caption label whose field's value was accepted with Enter.
inline QColor acceptedLabelColour() { return QColor(255, 0, 0); }

// The status label of the window that holds control: the nearest ancestor (or control itself)
// that has a child named lblComentário; nullptr when there is none.
QLabel *StatusLineOf(QWidget *control);
// The window that holds control's status line (control's top-level window without one).
QWidget *ScreenOf(QWidget *control);

// Dark blue, the hint on the status line; a text box gets its whole text selected and, unless
// it is the first control of its window's tab order, its trailing blanks removed; a masked box
// (input mask) gets its first maxLength characters selected and keeps its text.
void FieldGotFocus(QWidget *control, const QString &hint);
// Back to black.
void FieldLostFocus(QWidget *control);
// Paints the text of control (text, window text and button text roles) in colour.
void SetFieldColour(QWidget *control, const QColor &colour);

// The standard buttons, found by name among the window's children (absent ones are skipped):
// edit group cmdIncluir, cmdAlterar, cmdExcluir; query group cmdConsultar, cmdImprimir,
// cmdGeraArq; exit group cmdLimpar, cmdFim and, with browse "S", cmdAnterior and cmdPróximo.
void DisableEditButtons(QWidget *screen);
void EnableQueryButtons(QWidget *screen);
void DisableQueryButtons(QWidget *screen);
void EnableExitButtons(QWidget *screen, const QString &browse);
void DisableExitButtons(QWidget *screen, const QString &browse);


// Posts one key event (key-down or key-up) with a Windows virtual-key code (13 Enter, 27 Esc,
// 112 F1 ...) to target. A look-up window writes the chosen code into the field that asked and
// sends it SendKey(field, 13, true), so the field runs its own Enter validation.
void SendKey(QWidget *target, int virtualKey, bool keyDown);
// The same to the widget that has the keyboard focus now; nothing when none has.
void SendKey(int virtualKey, bool keyDown);

// Which company name a caption shows.
enum class CompanyName { Short, Full };
// "<title> - <trimmed matricula> (<company name>) - dd/MM/yyyy HH:mm:ss" from the session.
QString ScreenCaption(const SessionContext &context, const QString &title, CompanyName name, const QDateTime &serverTime);

// The screen most recently activated (the active child of the main window); nullptr when
// none is open. Screens set it on activation.
QWidget *ActiveScreen();
void SetActiveScreen(QWidget *screen);

} // namespace gtr
