/*
 * Scales a screen designed for the reference size to fit the actual screen. The factors come from
 * integer quotients rounded half away from zero. Every control's font is recorded before anything
 * changes. The screen, and any MDI sub-window around it by the same difference, is resized, then
 * each font is scaled or pinned, and a layout may grow the screen further. The screen size used is
 * a valid process-wide override, otherwise the primary screen's.
 */
#include "shell/ui/Relayout.h"

#include "data/Session.h"

#include "common/SessionContext.h"

#include <QAbstractSlider>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gtr {

namespace {

// A default QSize is invalid, so no override applies until a valid size is stored.
QSize &screenSizeOverride()
{
    static QSize size;
    return size;
}

// numerator / denominator rounded half away from zero (both positive).
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) { return (2 * numerator + denominator) / (2 * denominator); }

enum class Kind { Plain, KeepsFont };

// The comparison is exact, so only a plain QFrame counts as a line or shape; a QLabel keeps its
// font only while it shows a pixmap.
Kind kindOf(const QWidget *w)
{
    if (w->metaObject() == &QFrame::staticMetaObject) // lines and shapes
        return Kind::KeepsFont;
    if (auto *label = qobject_cast<const QLabel *>(w); label && !label->pixmap().isNull())
        return Kind::KeepsFont;
    if (qobject_cast<const QProgressBar *>(w) || qobject_cast<const QAbstractSlider *>(w))
        return Kind::KeepsFont;
    return Kind::Plain;
}

// Exact classes only: the children of a subclass such as a scroll area are not collected.
bool isContainer(const QWidget *w)
{
    const QMetaObject *mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || mo == &QGroupBox::staticMetaObject;
}

struct Designed {
    QWidget *control;
    Kind kind;
    QFont font;
};

void collect(QWidget *container, QList<Designed> &out)
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w))
            continue;
        out.append({w, kindOf(w), w->font()});
        if (isContainer(w))
            collect(w, out);
    }
}

int scaled(int value, double factor) { return int(std::lround(value * factor)); }

// A point size is preferred, a pixel size stays at least 1, and a font with neither positive comes
// back unchanged.
QFont scaledFont(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), factor)));
    return font;
}

void resizeScreen(QWidget *screen, const QSize &size)
{
    // The difference is taken before resizing so the sub-window grows by exactly the screen's
    // change; a fixed-size screen is fixed again because resize() alone would be clamped to its
    // old size.
    const QSize delta = size - screen->size();
    if (screen->minimumSize() == screen->maximumSize())
        screen->setFixedSize(size);
    else
        screen->resize(size);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->resize(sub->size() + delta);
}

} // namespace

// For 1280 x 1024: xUnits = (25,600,000 + 1024) / 2048 = 12500, so x = 1.25; yHundredths = 205,596
// / 1592 = 129, so y = 1.29; font = (12500 + 12900) / 20000 = 1.27.
ResolutionFactors ResolutionFactorsFor(const QSize &screenSize)
{
    const std::int64_t xUnits = roundedQuotient(std::int64_t(screenSize.width()) * 10000, referenceScreenSize().width());
    const std::int64_t yHundredths = roundedQuotient(std::int64_t(screenSize.height()) * 100, referenceScreenSize().height());
    ResolutionFactors f;
    f.x = double(xUnits) / 10000.0;
    f.y = double(yHundredths) / 100.0;
    f.font = double(xUnits + yHundredths * 100) / 20000.0;
    return f;
}

QSize LayoutScreenSize()
{
    if (screenSizeOverride().isValid())
        return screenSizeOverride();
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Without a primary screen the reference size comes back, which leaves the screen unscaled and
    // the adjustment returning false.
    return primary ? primary->size() : referenceScreenSize();
}

void SetLayoutScreenSize(const QSize &size) { screenSizeOverride() = size; }

bool AdjustFormToResolution(QWidget *screen) { return AdjustFormToResolution(screen, LayoutScreenSize()); }

bool AdjustFormToResolution(QWidget *screen, const QSize &screenSize)
{
    // Any value other than exactly "N" asks for scaling.
    return AdjustFormToResolution(screen, screenSize, Session::current().context().resAjustada != QLatin1String("N"));
}

bool AdjustFormToResolution(QWidget *screen, const QSize &screenSize, bool scalingWanted)
{
    // A refused scaling counts as done, while the reference size counts as not yet done, so the
    // caller tries again on its next activation.
    if (!scalingWanted)
        return true;
    if (screenSize == referenceScreenSize())
        return false;
    if (!screen)
        return true;

    const ResolutionFactors f = ResolutionFactorsFor(screenSize);
    // Every font is recorded before any changes: a container's new font would otherwise reach
    // its children before their own are read.
    QList<Designed> controls;
    collect(screen, controls);
    resizeScreen(screen, QSize(scaled(screen->width(), f.x), scaled(screen->height(), f.y)));

    for (const Designed &d : controls) {
        if (d.kind == Kind::KeepsFont) {
            QFont kept = d.font;
            kept.setResolveMask(QFont::AllPropertiesResolved); // so a scaled container font does not reach it
            d.control->setFont(kept);
        } else {
            d.control->setFont(scaledFont(d.font, f.font));
        }
    }
    // A screen laid out by a layout grows to what its larger fonts need: the scaled size alone
    // may leave its buttons and status line shorter than their text.
    if (QLayout *layout = screen->layout()) {
        // Invalidating and then activating makes minimumSizeHint reflect the new fonts; expandedTo
        // only grows, so the scaled size is never reduced.
        layout->invalidate();
        layout->activate();
        const QSize needed = screen->size().expandedTo(screen->minimumSizeHint());
        if (needed != screen->size())
            resizeScreen(screen, needed);
    }
    return true;
}

} // namespace gtr
