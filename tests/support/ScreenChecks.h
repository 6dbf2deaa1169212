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

// Saves a picture of the window as <build>/screenshots/<name>.png and returns the path
// (empty when it could not be written). scripts/screenshots copies chosen ones into docs/.
QString saveScreenshot(QWidget *window, const QString &name);
// The same for the whole screen, open menus and separate windows included (a real display only).
QString saveScreenScreenshot(const QString &name);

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
