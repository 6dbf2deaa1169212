/*
 * Checks laid-out screens for cut text and keeps pictures of them. cutTexts walks root and every
 * descendant, asks neededSize how much room each labelled control's text needs, and compares that
 * with the part its ancestors leave visible. The picture helpers resolve the folder, create it,
 * save and return the path, or log the reason and return an empty path. whenModalReady polls every
 * 10 ms on single-shot timers until the active modal dialog is ready, then runs the action and
 * rejects the dialog if it is still open.
 */
#include "ScreenChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QWidget>

namespace gtr::test {

namespace {
// Falls back to the class name when the control has no object name, giving e.g. QLabel: "Total"
// (needs 80x16, has 60x16).
QString describe(const QWidget *w, const QString &text, QSize needs, QSize has)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1: \"%2\" (needs %3x%4, has %5x%6)")
        .arg(name, text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

// The part of the control its parents leave visible, up to root: a control that runs past its
// frame's edge is cut there, however wide it is itself.
QSize visibleSize(const QWidget *w, const QWidget *root)
{
    // Starts from the control's own rect. Each step maps it into the parent's coordinates and
    // clips it to the parent's rect, e.g. a 200-wide label at x=150 in a 300-wide frame keeps
    // width 150.
    QRect r(QPoint(0, 0), w->size());
    for (const QWidget *p = w; p != root && p->parentWidget() && !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r.size();
}

// The room a control's text needs, or an invalid size when it has no text to check.
QSize neededSize(const QWidget *w, QString *text)
{
    // Blank text and picture labels return the invalid default size, so they are skipped.
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
            return {};
        *text = label->text();
        // Width 0 means only height is compared for a wrapped label.
        if (label->wordWrap()) {
            // A wrapped label needs the height of its text at its width.
            return {0, label->heightForWidth(label->width())};
        }
        return label->minimumSizeHint();
    }
    // QAbstractButton also covers check and option boxes; their sizeHint includes the indicator.
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        if (button->text().trimmed().isEmpty())
            return {};
        *text = button->text();
        return button->sizeHint();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        if (group->title().trimmed().isEmpty())
            return {};
        *text = group->title();
        // The title width is measured without '&' mnemonic markers, plus the check box width when
        // checkable and a fixed 16; the height comes from the style's label rect.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const int check = group->isCheckable()
            ? group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, group).width()
            : 0;
        return {group->fontMetrics().horizontalAdvance(QString(group->title()).remove(QLatin1Char('&'))) + check + 16, label.height()};
    }
    // Any other control returns the invalid size and is not checked.
    return {};
}
} // namespace

QStringList cutTexts(QWidget *root)
{
    QStringList out;
    // findChildren is recursive; root is put first so its own text is checked too, even when root
    // itself is not visible.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(root) && w != root)
            continue;
        QString text;
        const QSize needs = neededSize(w, &text);
        // The invalid default size (-1x-1) is skipped, while a wrapped label's 0xH is valid and
        // still checked.
        if (!needs.isValid() && needs.height() <= 0)
            continue;
        const QSize has = visibleSize(w, root);
        if (needs.width() > has.width() || needs.height() > has.height())
            out << describe(w, text, needs, has);
    }
    return out;
}

QString screenshotFolder()
{
    // The environment variable wins over the build-time GTR_SCREENSHOT_DIR macro.
    const QString chosen = qEnvironmentVariable("GTR_SCREENSHOT_DIR");
    return chosen.isEmpty() ? QStringLiteral(GTR_SCREENSHOT_DIR) : chosen;
}

namespace {
// The path for a picture, or empty (with the reason logged) when the folder cannot be made.
QString screenshotPath(const QString &fileName)
{
    const QString folder = screenshotFolder();
    // mkpath also creates parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        qInfo("picture %s not kept: the folder %s cannot be made", qPrintable(fileName), qPrintable(folder));
        return {};
    }
    return QDir(folder).filePath(fileName);
}

QString kept(const QString &path, bool saved)
{
    if (saved)
        return path;
    qInfo("picture %s not kept: it could not be written", qPrintable(path));
    return {};
}
} // namespace

void whenModalReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> act, int triesLeft)
{
    // Each try waits 10 ms and schedules the next with one fewer try, so the default 3000 gives up
    // after about 30 s without calling act.
    QTimer::singleShot(10, [ready, act, triesLeft] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A window closed a moment ago may still be the active modal one until it is hidden.
        if (!window || !window->isVisible() || !ready(window)) {
            if (triesLeft > 0)
                whenModalReady(ready, act, triesLeft - 1);
            return;
        }
        act(window);
        // Rejecting after act ends the modal loop even when act closed nothing, so the test code
        // after exec() goes on.
        if (window->isVisible())
            window->reject();
    });
}

QString saveScreenshot(QWidget *window, const QString &name)
{
    const QString path = screenshotPath(name + QStringLiteral(".png"));
    return path.isEmpty() ? QString() : kept(path, window->grab().save(path));
}

QString saveScreenScreenshot(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QString path = screenshotPath(name + QStringLiteral(".png"));
    // A missing primary screen counts as a failed write; grabWindow(0) takes the whole screen.
    return path.isEmpty() ? QString() : kept(path, screen && screen->grabWindow(0).save(path));
}

void keepBesideScreenshots(const QString &file, const QString &name)
{
    const QString path = screenshotPath(name);
    if (path.isEmpty())
        return;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(path);
    kept(path, QFile::copy(file, path));
}

} // namespace gtr::test
