/*
 * Lays out the printed list of the mail consult on a ListReport. The header shows the company, a
 * title for the ticked kinds, the period, the filled text filters and two column-heading lines.
 * The body prints a block for each grid row: kind, addresses and subject, then the second address
 * list and date, then optional copy, document and attachment lines, then a blank line. Before
 * writing, lines ask the report for room with need, and count records them after.
 */
#include "mail/MailReport.h"

#include "common/Conversions.h"

namespace gtr {

namespace {

// "DD/MM/YYYY HH:MM" of date digits and time digits (0000 when no time was given).
QString periodText(const QString &date, const QString &time)
{
    // Date "10052024" with no time gives "10/05/2024 00:00".
    const QString t = time.isEmpty() ? QStringLiteral("0000") : time;
    return date.left(2) + QLatin1Char('/') + date.mid(2, 2) + QLatin1Char('/') + date.mid(4, 4) + QLatin1Char(' ') + t.left(2)
        + QLatin1Char(':') + t.mid(2, 2);
}

// Falls through to "ENVIADOS" when only sent mail, or nothing, is ticked.
QString reportTitle(const MailConsultFilters &f)
{
    if (f.enviadas && f.recebidas)
        return QStringLiteral("E-MAILS ENVIADOS E RECEBIDOS");
    if (f.recebidas)
        return QStringLiteral("E-MAILS RECEBIDOS");
    return QStringLiteral("E-MAILS ENVIADOS");
}

// A column-heading line: the first holds the subject's heading, the second the date's.
QString headingLine(const QString &left, const QString &subject, const QString &date)
{
    // The subject heading goes at column 75 and the date heading at column 138, where the body
    // puts those values. The line is then padded or cut to BlockColumns.
    QString line = left;
    if (!subject.isEmpty())
        line = ListReport::placed(line, 75, subject);
    if (!date.isEmpty())
        line = ListReport::placed(line, 138, date);
    return line.leftJustified(ListReport::BlockColumns, QLatin1Char(' '), true);
}

} // namespace

// Cuts the text hard every width characters, with no word breaks: "abcdefg" at width 3 gives
// "abc", "def", "g". An empty text still gives one empty line, so callers can take first(). width
// must be positive.
QStringList wrapText(const QString &text, int width)
{
    QStringList lines;
    for (qsizetype i = 0; i < text.size(); i += width)
        lines << text.mid(i, width);
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// The returned 10 must stay in step with the lines printed here.
int printMailReportHeader(ListReport &report, const MailReportData &d)
{
    const MailConsultFilters &f = d.filters;
    report.down();
    report.rule();
    report.line({{1, ModuleCaption(d.menuCaption) + d.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1, reportTitle(f)}, {133, QStringLiteral("DATA :")}, {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    QString period;
    if (!f.inicial.isEmpty() && !f.final.isEmpty())
        period = QStringLiteral("REGISTRO DE: ") + periodText(f.inicial, f.horaInicio) + QStringLiteral(" ATÉ ")
            + periodText(f.final, f.horaFinal);
    else if (!f.inicial.isEmpty())
        period = QStringLiteral("REGISTRO A PARTIR DE: ") + periodText(f.inicial, f.horaInicio);
    else if (!f.final.isEmpty())
        period = QStringLiteral("REGISTRO ATÉ: ") + periodText(f.final, f.horaFinal);
    else
        period = QStringLiteral("TODOS OS REGISTRO");
    // Lists the text filters that were filled; a single blank keeps the label's spacing when none
    // were.
    QString selected;
    if (!f.de.isEmpty())
        selected += QStringLiteral(" DE ");
    if (!f.para.isEmpty())
        selected += QStringLiteral(" PARA ");
    if (!f.assunto.isEmpty())
        selected += QStringLiteral(" ASSUNTO ");
    if (!f.mensagem.isEmpty())
        selected += QStringLiteral(" MENSAGEM ");
    if (selected.isEmpty())
        selected = QStringLiteral(" ");
    report.line({{1, period}, {78, QStringLiteral("SELECIONADO POR") + selected}});
    report.line();
    const QString assunto = QStringLiteral("ASSUNTO");
    if (f.enviadas && f.recebidas) {
        report.line({{1, headingLine(QStringLiteral("   DE/PARA"), assunto, {})}});
        report.line({{1, headingLine(QStringLiteral("           COPIA OCULTA/PARA"), {}, QStringLiteral("RECEBIDO/ENVIADO  "))}});
    } else if (f.recebidas) {
        report.line({{1, headingLine(QStringLiteral("   DE"), assunto, {})}});
        report.line({{1, headingLine(QStringLiteral("           PARA"), {}, QStringLiteral("RECEBIDO"))}});
    } else {
        report.line({{1, headingLine(QStringLiteral("   PARA"), assunto, {})}});
        report.line({{1, headingLine(QStringLiteral("           COPIA OCULTA"), {}, QStringLiteral("ENVIADO"))}});
    }
    report.rule();
    return 10;
}

// Rows whose cells 0 to 7 are all blank are skipped. need(7) covers a block with no wrapping:
// address, second line, copy, document, two attachments and a blank line.
void layoutMailReport(ListReport &report, const MailReportData &d, const std::function<bool()> &keepGoing)
{
    auto cell = [](const QStringList &row, int column) { return row.value(column); };
    for (const QStringList &row : d.rows) {
        // Once interrupted, later rows are not printed at all.
        if (keepGoing && !keepGoing()) {
            report.need(1);
            report.line({{1, mailReportInterruptedLine()}});
            report.count(1);
            return;
        }
        bool filled = false;
        for (int c = 0; c <= 7; ++c)
            filled = filled || !cell(row, c).trimmed().isEmpty();
        if (!filled)
            continue;
        report.need(7);
        // Continuation lines break the page on their own when it is full.
        auto more = [&report](int column, const QString &text) {
            report.need(1);
            report.line({{column, text}});
            report.count(1);
        };

        const QStringList addresses = wrapText(cell(row, 1), 70);
        // The kind is cut to two letters, addresses wrap at 70 characters from column 4, and the
        // subject is cut to 80 characters at column 75.
        report.line({{1, cell(row, 0).left(2)}, {4, addresses.first()}, {75, cell(row, 2).left(80)}});
        report.count(1);
        for (qsizetype i = 1; i < addresses.size(); ++i)
            more(4, addresses.at(i));

        // Cell 6, the blind copy or Para list, wraps at 125 characters from column 12; the date
        // text goes at column 138.
        const QStringList second = wrapText(cell(row, 6), 125);
        report.need(1);
        report.line({{12, second.first()}, {138, cell(row, 3)}});
        report.count(1);
        for (qsizetype i = 1; i < second.size(); ++i)
            more(12, second.at(i));

        if (!cell(row, 7).isEmpty()) {
            const QStringList copies = wrapText(cell(row, 7), 125);
            report.need(1);
            report.line({{1, QStringLiteral("    COPIA  ")}, {12, copies.first()}});
            report.count(1);
            for (qsizetype i = 1; i < copies.size(); ++i)
                more(12, copies.at(i));
        }
        if (!cell(row, 4).isEmpty() || !cell(row, 5).isEmpty())
            more(12, QStringLiteral("DOCUMENTO: ") + cell(row, 4) + QStringLiteral(" NÚMERO: ") + cell(row, 5));
        for (int c : {8, 9}) {
            if (cell(row, c).trimmed().isEmpty())
                continue;
            report.need(1);
            report.line({{1, QStringLiteral("    ANEXO  ")}, {12, cell(row, c).left(144)}});
            report.count(1);
        }
        report.need(1);
        report.line();
        report.count(1);
    }
}

} // namespace gtr
