/*
 * Draws the start-up splash: a frameless window that stays on top and shows a wait cursor. It is
 * half the primary screen's width and a third of its height, centred on that screen. It is painted
 * as a dark blue vertical gradient with two right-aligned yellow lines: a bold 14-point name near
 * the top, and below it the product name with its major.minor version and revision. Twip offsets
 * are turned into pixels at a fixed 96 dpi, not at the screen's real density.
 */
#include "startup/ui/SplashWindow.h"

#include "common/SessionContext.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace gtr {

namespace {
// Twips at the reference 96 dots per inch.
int twips(int t) { return t * 96 / 1440; }
} // namespace

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setCursor(Qt::WaitCursor);
    // Without a primary screen a 1024x768 area is assumed, which gives a 512x256 window.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    resize(screen.width() / 2, screen.height() / 3);
    move(screen.center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0, 40, 110));
    background.setColorAt(1, QColor(0, 10, 40));
    p.fillRect(rect(), background);
    p.setPen(Qt::yellow);
    // Both lines end twips(180) = 12 pixels before the right edge.
    const int right = width() - twips(180);

    QFont big = font();
    big.setBold(true);
    big.setPointSize(14);
    p.setFont(big);
    QRect first(0, twips(90), right, QFontMetrics(big).height());
    p.drawText(first, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Vorel Group"));

    QFont small = big;
    small.setPointSize(12);
    p.setFont(small);
    // The integer division turns 1360*96/1440 = 90.67 into 90 pixels from the top.
    QRect second(0, twips(1360), right, QFontMetrics(small).height());
    p.drawText(second, Qt::AlignRight | Qt::AlignTop,
               productName() + QLatin1Char(' ') + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.') + QString::number(GTR_VERSION_MINOR)
                   + QStringLiteral(" Rev. ") + QString::number(GTR_VERSION_REVISION));
}

} // namespace gtr
