/*
 * Implements the prompter with modal QMessageBox dialogs parented to the active window. Each box
 * takes the application's display name as its title unless a title is given, and its text has
 * carriage returns turned into line feeds.
 */
#include "WidgetPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace gtr {

namespace {
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    // Any other icon value shows no icon.
    default: return QMessageBox::NoIcon;
    }
}

QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// The suite ends lines with a lone carriage return; a label needs line feeds.
QString displayText(QString text)
{
    // CRLF pairs are replaced first so each becomes one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

void WidgetPrompter::message(const QString &text, Icon icon, const QString &title)
{
    QMessageBox box(boxIcon(icon), boxTitle(title), displayText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool WidgetPrompter::question(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, boxTitle(title), displayText(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // No is the default button, so Enter alone declines; any outcome other than Yes returns false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace gtr
