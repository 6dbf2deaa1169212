/*
 * Widget implementation of the Prompter: message and question boxes, file and folder choosers, and
 * the printer choice, each parented to the active window and run modally. Texts get their line
 * ends turned into line feeds, and an empty title becomes the product name. The save chooser takes
 * its default extension from the selected name filter. The printer choice can add a preview that
 * calls the request's render function before it reports what the user picked.
 */
#include "shell/ui/WidgetPrompter.h"

#include "common/SessionContext.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace gtr {

namespace {
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    // Any other Icon value gives a box with no icon.
    default: return QMessageBox::NoIcon;
    }
}

QString boxTitle(const QString &title) { return title.isEmpty() ? productName() : title; }

// The suite ends lines with a lone carriage return; a label needs line feeds.
QString displayText(QString text)
{
    // The pair is replaced first. Done the other way round, "a\r\nb" would become "a\n\nb", with
    // an extra blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
// The extension of a filter's first pattern ("Arquivo Texto (*.txt)" gives "txt"), so that a
// name typed without one gets it.
QString firstSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

FileChoice runFileDialog(const FileRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.folder);
    dialog.setAcceptMode(mode);
    // Open mode accepts only an existing file; save mode accepts any name, new or existing.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.filters.first());
        if (mode == QFileDialog::AcceptSave)
            dialog.setDefaultSuffix(firstSuffix(request.filters.first()));
        // Switching filters in a save dialog moves the default suffix to the new filter's
        // extension; in open mode the lambda does nothing. Capturing dialog by reference holds
        // because the dialog outlives exec.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, mode](const QString &filter) {
            if (mode == QFileDialog::AcceptSave)
                dialog.setDefaultSuffix(firstSuffix(filter));
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}
} // namespace

void WidgetPrompter::message(const QString &text, Icon icon, const QString &title)
{
    QMessageBox box(boxIcon(icon), boxTitle(title), displayText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool WidgetPrompter::question(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(boxIcon(icon), boxTitle(title), displayText(text), QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // No is the default button, so pressing Enter answers no.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

FileChoice WidgetPrompter::chooseOpenFile(const FileRequest &request) { return runFileDialog(request, QFileDialog::AcceptOpen); }

FileChoice WidgetPrompter::chooseSaveFile(const FileRequest &request) { return runFileDialog(request, QFileDialog::AcceptSave); }

QString WidgetPrompter::chooseFolder(const QString &caption, const QString &startFolder)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

PrintChoice WidgetPrompter::choosePrinter(const PrintRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The system's printers (through CUPS) and "print to file" as PDF.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    // Cancelling the printer dialog returns an empty PrintChoice. When a render function is given,
    // cancelling the preview does the same.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (request.render) {
        QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
        if (!request.caption.isEmpty())
            preview.setWindowTitle(request.caption);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&request](QPrinter *target) { request.render(target); });
        if (preview.exec() != QDialog::Accepted)
            return {};
    }
    PrintChoice choice;
    choice.accepted = true;
    // printed only records whether a render function was given. The orientation is read back from
    // the printer because the dialog may have changed the preset one.
    choice.printed = bool(request.render);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    choice.copies = printer.copyCount();
    choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return choice;
}

} // namespace gtr
