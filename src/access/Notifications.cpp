#include "Notifications.h"

#include "DbSession.h"
#include "Prompter.h"
#include "ReportLayout.h"
#include "Conversions.h"
#include "SessionContext.h"
#include "SqlText.h"

namespace gtr {

namespace {
const QString kSeparator = QStringLiteral("\n\r");
} // namespace

QString Notifications::loginSql(const QString &matricula)
{
    return QStringLiteral("SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = '") + padCode(SqlSafeText(matricula), 15)
        + QStringLiteral("' ");
}

QString Notifications::listSql(const QString &matricula)
{
    return QStringLiteral("SELECT  NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = '") + SqlSafeText(matricula)
        + QStringLiteral("' ");
}

QString Notifications::boxText(const QStringList &notifications)
{
    QString text;
    for (const QString &n : notifications) {
        text += RTrim(n) + kSeparator;
        if (text.size() > BoxLimit)
            break;
    }
    return text;
}

DbError Notifications::loginBoxText(QString *text)
{
    text->clear();
    RecordSet rs = db().query(loginSql(session().matricula));
    if (!rs.ok())
        return rs.error().number == ErrNoCurrentRecord ? DbError() : rs.error();
    QStringList notifications;
    for (; !rs.eof(); rs.moveNext())
        notifications << rs.text(QStringLiteral("NOTIFICACAO"));
    rs.close();
    *text = boxText(notifications);
    return {};
}

DbError Notifications::list(QStringList *notifications)
{
    notifications->clear();
    RecordSet rs = db().query(listSql(session().matricula));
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
    report.line({{1, ModuleCaption(data.menuCaption) + data.empresaNome},
                 {139, QStringLiteral("PÁGINA :")},
                 {151, report.pageNumberText()}});
    report.line({{1, QStringLiteral("NOTIFICAÇÕES PARA ") + data.matricula},
                 {133, QStringLiteral("DATA :")},
                 {140, data.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    report.line({{1, QStringLiteral("NOTIFICAÇÃO").leftJustified(ListReport::BlockColumns)}});
    report.rule();
    return 7;
}

void Notifications::layoutReport(ListReport &report, const ReportData &data)
{
    for (const QString &text : data.lines) {
        report.need(1);
        report.line({{1, text}});
        report.count(1);
    }
}

void ShowUserNotifications()
{
    QString text;
    if (const DbError error = Notifications::loginBoxText(&text)) {
        ShowErrorBox(error, QStringLiteral("Erro na obtenção de Notificações do usuario"));
        return;
    }
    if (!text.isEmpty())
        Prompter::current().message(text, Prompter::Icon::Warning, QString());
}

} // namespace gtr
