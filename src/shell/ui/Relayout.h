#pragma once

#include <QSize>

class QWidget;

namespace gtr {

// The screens were designed for this screen size (not 1024 x 768).
inline QSize referenceScreenSize() { return QSize(1024, 796); }

// Scale factors from the reference to an actual screen: x is width / 1024 to four decimals, y is
// height / 796 to two decimals, font is the mean of the two.
struct ResolutionFactors {
    double x = 1.0;
    double y = 1.0;
    double font = 1.0;
};
ResolutionFactors ResolutionFactorsFor(const QSize &screenSize);

// Scales what a layout cannot when the user's screen parameter resAjustada asks for it: the
// screen's size by the factors of the actual screen and every control's font size by the font
// factor; the layouts then place the controls in the room their larger text needs. Returns true
// when the screen is done (scaled, or "N": no scaling wanted) and false when the screen has the
// reference size; a screen keeps the result and asks again on later activations only while it
// is false.
//
// Controls are the screen's child widgets, and the children of plain containers (QWidget,
// QFrame, QGroupBox) inside it. Lines, shapes (plain frames), pictures (labels showing a pixmap),
// progress bars, scroll bars and sliders keep their font. No control is moved or sized here.
bool AdjustFormToResolution(QWidget *screen);
// The same for a given screen size (tests, or a window placed on another monitor).
bool AdjustFormToResolution(QWidget *screen, const QSize &screenSize);
// The same with the user's choice given (resAjustada other than "N"); the forms above are the
// suite's helper and read it from the current session.
bool AdjustFormToResolution(QWidget *screen, const QSize &screenSize, bool scalingWanted);

// The size AdjustFormToResolution(screen) uses: the primary screen's, unless overridden.
QSize LayoutScreenSize();
// Overrides the primary screen's size for the whole process; an invalid size removes the
// override. Tests pin it so that activating a screen never scales it by accident.
void SetLayoutScreenSize(const QSize &size);

} // namespace gtr
