#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace gtr::test {

// The controls under root (labels, buttons, check and option boxes, group titles) whose text
// needs more room than they were given, each as "objectName: text (needs W×H, has W×H)".
// Hidden controls are skipped; show and lay out the window first.
QStringList cutTexts(QWidget *root);

// The folder pictures go to: $GTR_SCREENSHOT_DIR when set, otherwise <build>/screenshots.
// scripts/screenshots copies chosen pictures from there into docs/; tests never write into docs/.
QString screenshotFolder();

// Saves a picture of the window as <folder>/<name>.png and returns the path. A picture is
// best-effort: when it cannot be written the reason is logged and the path is empty, and a test
// never fails for it (no check on the result).
QString saveScreenshot(QWidget *window, const QString &name);
// The same for the whole screen, open menus and separate windows included (a real display only).
QString saveScreenScreenshot(const QString &name);
// Copies a file a test made (a printed PDF) beside the pictures, best-effort as they are.
void keepBesideScreenshots(const QString &file, const QString &name);

// Runs act on the modal dialog once it is up and ready, from inside its event loop, then closes
// it whatever act did, so a failed check cannot leave the modal run waiting.
void whenModalReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> act, int triesLeft = 3000);

// The same for a modal window of type T; a window that loads after it shows (loadPending() or
// queryPending()) is ready once loaded. triesLeft: how many 10 ms waits before giving up.
template <class T> void whenModalOpen(std::function<void(T *)> act, int triesLeft = 3000)
{
    whenModalReady(
        [](QDialog *d) {
            auto *window = qobject_cast<T *>(d);
            if (!window)
                return false;
            if constexpr (requires { window->loadPending(); })
                return !window->loadPending();
            else if constexpr (requires { window->queryPending(); })
                return !window->queryPending();
            else
                return true;
        },
        [act](QDialog *d) { act(qobject_cast<T *>(d)); }, triesLeft);
}

} // namespace gtr::test
