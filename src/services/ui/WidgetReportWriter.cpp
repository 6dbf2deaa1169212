/*
 * Prints list reports through a QPrinter. printListReport asks the prompter for a printer choice,
 * and SetupPrinter applies it and asks when the orientation differs from the one required.
 * paintListReport then lays out the report for the printer's page and paints its operations. The
 * number of copies chosen is kept in one file-wide counter, read by printDialogCopies and set back
 * to 1 by EndPrintJob.
 */
#include "services/ui/WidgetReportWriter.h"

#include "common/Prompter.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace gtr {

namespace {

// Set by SetupPrinter to at least 1.
int g_dialogCopies = 1;

QFont reportFont()
{
    // Courier New is not on every system; Liberation Mono has its metrics.
    if (QFont::substitutes(QStringLiteral("Courier New")).isEmpty())
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    font.setBold(false);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QString orientationQuestion(bool portraitChosen)
{
    const QString nl = QStringLiteral("\n\r");
    if (portraitChosen)
        return QStringLiteral("A impressora esta configurada para imprimir no modo retrato.") + nl
            + QStringLiteral("No entanto é necessário imprimir este relatorio no modo paisagem.") + nl
            + QStringLiteral("Deseja prosseguir?");
    return QStringLiteral("A impressora esta configurada para imprimir no modo paisagem.") + nl
        + QStringLiteral("No entanto é possível imprimir este relatorio no modo retrato.") + nl + QStringLiteral("Deseja prosseguir?");
}

} // namespace

int printDialogCopies() { return g_dialogCopies; }

void EndPrintJob() { g_dialogCopies = 1; }

bool SetupPrinter(Prompter &prompter, QPrinter &printer, const PrintChoice &choice, int required)
{
    // A PDF file takes precedence over a printer name; with neither, the printer is left as it is.
    if (!choice.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
    } else if (!choice.printerName.isEmpty()) {
        printer.setPrinterName(choice.printerName);
    }
    // Zero or negative copies become 1.
    g_dialogCopies = std::max(1, choice.copies);
    printer.setCopyCount(g_dialogCopies);
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (required == OrientationAny)
        return true;
    const int chosen = choice.landscape ? OrientationLandscape : OrientationPortrait;
    if (chosen == required)
        return true;
    // The printer is already set up when this asks; the answer decides whether printing goes on.
    return prompter.question(orientationQuestion(chosen == OrientationPortrait), QStringLiteral("ATENÇÃO!"), Prompter::Icon::Warning);
}

int paintListReport(QPrinter &printer, const ListReportJob &job)
{
    QPainter painter;
    // When the painter cannot start, nothing is laid out and 0 pages are answered.
    if (!painter.begin(&printer))
        return 0;
    const QFont font = reportFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, &printer);
    const qreal blockWidth = ListReport::BlockColumns * metrics.horizontalAdvance(QLatin1Char('W'));
    const qreal lineHeight = metrics.height();
    const qreal pageWidth = printer.width();
    const qreal pageHeight = printer.height();
    // The page size fixes the lines per page: a page height of 6000 device units with lines of 110
    // gives floor(54.5) = 54.
    const int linesPerPage = int(std::floor(pageHeight / lineHeight));
    // The block is centred: the origin moves left (or right) by half the spare width.
    const qreal x0 = (pageWidth - blockWidth) / 2;

    // The report is laid out again on every call, so the preview and the printout each run the
    // body.
    ListReport report(linesPerPage, job.heading);
    if (job.body)
        job.body(report);
    const auto &pages = report.pages();
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        qreal y = 0;
        for (const ListReport::Op &op : pages.at(p)) {
            switch (op.kind) {
            case ListReport::Op::Down: y += lineHeight; break;
            case ListReport::Op::Gap: y += lineHeight / 10; break;
            // A rule does not move down; the Gap that rule() adds after it moves down a tenth of a
            // line.
            case ListReport::Op::Rule: painter.drawLine(QPointF(x0, y), QPointF(x0 + blockWidth, y)); break;
            case ListReport::Op::Text:
                // Text is drawn on its baseline, one ascent below the current top.
                painter.drawText(QPointF(x0, y + metrics.ascent()), op.text);
                y += lineHeight;
                break;
            }
        }
    }
    painter.end();
    return int(pages.size());
}


QList<QStringList> ModelRowTexts(const QAbstractItemModel &model)
{
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data(Qt::DisplayRole).toString();
        rows << row;
    }
    return rows;
}

bool printListReport(Prompter &prompter, const ListReportJob &job)
{
    PrintRequest request;
    request.caption = job.caption;
    request.landscape = job.requiredOrientation == OrientationLandscape;
    // The render function holds its own copy of the job and paints it with the same layout as the
    // printout.
    request.render = [job](QPrinter *printer) { paintListReport(*printer, job); };
    const PrintChoice choice = prompter.choosePrinter(request);
    if (!choice.accepted)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!SetupPrinter(prompter, printer, choice, job.requiredOrientation))
        return false;
    paintListReport(printer, job);
    // The copies go back to 1 only on this path, after the pages are painted.
    EndPrintJob();
    return true;
}

} // namespace gtr
