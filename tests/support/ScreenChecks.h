#pragma once

#include <QString>
#include <QStringList>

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

} // namespace gtr::test
