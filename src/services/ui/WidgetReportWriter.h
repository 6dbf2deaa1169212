#pragma once

#include "services/ReportLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemModel;
class QPrinter;

namespace gtr {

struct PrintChoice;
class Prompter;

// Orientation codes of the print helpers: 1 portrait, 2 landscape, 3 any.
enum PrintOrientation { OrientationPortrait = 1, OrientationLandscape = 2, OrientationAny = 3 };

// One list report to print: its heading and its body, laid out once the page size is known.
struct ListReportJob {
    QString caption;
    int requiredOrientation = OrientationLandscape;
    ListReport::Heading heading;
    std::function<void(ListReport &report)> body;
};

// The shared report writer: the print dialog (through the session's prompter, which also
// offers the preview and a PDF file), SetupPrinter, the centred 155-column Courier New 8 block,
// the pages and EndPrintJob. False when the dialog was cancelled or the orientation question
// refused.
bool printListReport(Prompter &prompter, const ListReportJob &job);

// A grid's rows as a report body reads them: the shown text of every cell of the model, row
// by row (the model's headings are not a row).
QList<QStringList> ModelRowTexts(const QAbstractItemModel &model);

// Applies the dialog's choice to the printer and checks the orientation, asking when it
// differs from the required one.
bool SetupPrinter(Prompter &prompter, QPrinter &printer, const PrintChoice &choice, int requiredOrientation);
// The copies the next print dialog offers; EndPrintJob sets them back to 1.
int printDialogCopies();
void EndPrintJob();

// Lays out and paints the report on a printer already set up (also the preview's painter).
// Answers the number of pages.
int paintListReport(QPrinter &printer, const ListReportJob &job);

} // namespace gtr
