#pragma once

#include "data/DbError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace gtr {

class ListReport;
class Session;

// The user's notifications, kept by the suite in NOTIFICACOES; this module only reads them.
namespace Notifications {

// The box at login stops reading once its text is longer than this; the notification that
// crossed the limit stays whole.
constexpr int BoxLimit = 1010;

// The statement of the box at login: the user padded (or cut) to the column's 15 characters.
QString loginSql(const QString &matricula);
// The statement of the consult screen: the user as held in the session.
QString listSql(const QString &matricula);

// The text of the box at login from the notifications in server order: each right-trimmed and
// followed by a line feed and a carriage return, until the text first exceeds BoxLimit.
QString boxText(const QStringList &notifications);

// The box text for the session's user.
DbError loginBoxText(Session &session, QString *text);

// Every notification of the session's user, right-trimmed, in server order.
DbError list(Session &session, QStringList *notifications);

// What the printed list shows: its heading's values and one line per grid row.
struct ReportData {
    QString menuCaption; // the caption of the screen's menu entry
    QString empresaNome;
    QString matricula;
    QDateTime printedAt; // the workstation's clock
    QStringList lines;
};

// The page heading (7 lines) and the body: one line per notification, never wrapped.
int reportHeading(ListReport &report, const ReportData &data);
void layoutReport(ListReport &report, const ReportData &data);

} // namespace Notifications

// On the main window's first activation after a login: all the user's notifications in one
// warning box, or nothing when there are none. A database error is shown with its own extra
// text and the run goes on.
void ShowUserNotifications(Session &session);

} // namespace gtr
