#pragma once

#include "mail/MailConsult.h"
#include "services/ReportLayout.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

namespace gtr {

// What the printed list of the mail consult reads: the grid's rows in their shown order (the
// ten visible cells of each) and the filters behind them.
struct MailReportData {
    MailConsultFilters filters; // validated
    QList<QStringList> rows;
    QString menuCaption = QStringLiteral("Consulta");
    QString empresaNome;
    QDateTime printedAt;
};

inline QString mailReportInterruptedLine() { return QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL"); }

// The page heading; answers the 10 lines it takes.
int printMailReportHeader(ListReport &report, const MailReportData &data);
// The body. keepGoing (when set) runs before each message; once it answers false the
// interruption line is printed and the report ends there.
void layoutMailReport(ListReport &report, const MailReportData &data, const std::function<bool()> &keepGoing = {});
// A text cut into lines of width characters (one empty line for an empty text).
QStringList wrapText(const QString &text, int width);

} // namespace gtr
