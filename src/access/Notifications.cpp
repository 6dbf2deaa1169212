/*
 * Reads the session user's notifications from NOTIFICACOES, either as a capped text for the login
 * box or as a full trimmed list, and lays out a printed listing of them. On the login path,
 * ShowUserNotifications calls loginBoxText, which queries with the user padded to 15 characters,
 * joins the rows with boxText and shows a warning box unless the text is empty. reportHeading and
 * layoutReport write a ReportData to a ListReport.
 */
#include "access/Notifications.h"

#include "common/Conversions.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"

namespace gtr {

namespace {
// This separator follows every notification, the last one included.
const QString kSeparator = QStringLiteral("\n\r");
} // namespace

QString Notifications::loginSql(const QString &matricula)
{
    return QStringLiteral("SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = '") + padCode(SqlSafeText(matricula), 15)
        + QStringLiteral("' ");
}

QString Notifications::listSql(const QString &matricula)
{
    return QStringLiteral("SELECT  NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = '") + SqlSafeText(matricula) + QStringLiteral("' ");
}

QString Notifications::boxText(const QStringList &notifications)
{
    QString text;
    for (const QString &n : notifications) {
        // The length is checked after appending, so the notification that crosses BoxLimit stays
        // whole: with 1000 characters already held, a 50-character notice is kept in full and
        // reading stops.
        text += RTrim(n) + kSeparator;
        if (text.size() > BoxLimit)
            break;
    }
    return text;
}

DbError Notifications::loginBoxText(Session &session, QString *text)
{
    text->clear();
    RecordSet rs = session.db().query(loginSql(session.context().matricula));
    // No current record means no notifications: an empty text and no error.
    if (!rs.ok())
        return rs.error().number == ErrNoCurrentRecord ? DbError() : rs.error();
    QStringList notifications;
    for (; !rs.eof(); rs.moveNext())
        notifications << rs.text(QStringLiteral("NOTIFICACAO"));
    rs.close();
    *text = boxText(notifications);
    return {};
}

DbError Notifications::list(Session &session, QStringList *notifications)
{
    notifications->clear();
    RecordSet rs = session.db().query(listSql(session.context().matricula));
    if (!rs.ok())
        return rs.error().number == ErrNoCurrentRecord ? DbError() : rs.error();
    for (; !rs.eof(); rs.moveNext())
        *notifications << RTrim(rs.text(QStringLiteral("NOTIFICACAO")));
    rs.close();
    return {};
}


int Notifications::reportHeading(ListReport &report, const ReportData &data)
{
    report.down();
    report.rule();
    report.line(
        {{1, ModuleCaption(data.menuCaption) + data.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1, QStringLiteral("NOTIFICAÇÕES PARA ") + data.matricula},
                 {133, QStringLiteral("DATA :")},
                 {140, data.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    report.line({{1, QStringLiteral("NOTIFICAÇÃO").leftJustified(ListReport::BlockColumns)}});
    report.rule();
    // The seven lines are the down step, two rules, two heading lines, the blank line and the
    // title line.
    return 7;
}

void Notifications::layoutReport(ListReport &report, const ReportData &data)
{
    for (const QString &text : data.lines) {
        // need(1) runs before each line and count(1) after it, so the report can break the page
        // between notifications.
        report.need(1);
        report.line({{1, text}});
        report.count(1);
    }
}

void ShowUserNotifications(Session &session)
{
    QString text;
    if (const DbError error = Notifications::loginBoxText(session, &text)) {
        ShowErrorBox(session, error, QStringLiteral("Erro na obtenção de Notificações do usuario"));
        return;
    }
    if (!text.isEmpty())
        session.prompter().message(text, Prompter::Icon::Warning, QString());
}


} // namespace gtr
