#pragma once

#include "data/DbError.h"
#include "results/MonthlyQuery.h"
#include "services/ReportLayout.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace gtr {

class DbSession;

// The general document list (frmConsTitulos): the caller hands it a query returning the
// result columns below by name, the caption, the heading string and the currency of the totals
// (a DocumentListRequest).
// Cells 0 ... 20 are shown (unless their heading is blank), 21 ... 25 are the sort copies of the
// date, the difference and the three amounts.
constexpr int DocumentShownColumns = 21;
constexpr int DocumentColumns = 26;

QString defaultDocumentHeading();

// What the document list is opened with: its caption, the statement, the heading string (empty
// for the default headings) and the currency of the totals.
struct DocumentListRequest {
    QString caption;
    QString sql;
    QString heading;
    QString moeda;
};
// The result column read into shown cell c.
QString documentResultColumn(int column);

struct HeadingCell {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
};
// "<Emp|^Baixa|>Valor": '<' left, '^' centre, '>' right; an empty string gives the default.
QList<HeadingCell> parseDocumentHeading(const QString &heading);

// What a shown column of a row sorts by: the date of "Baixa", the units of a Money for the
// difference and the amounts, the cell's own text for the rest.
QVariant documentSortValue(const QStringList &cells, int column);

struct DocumentTotals {
    Money bruto;
    Money abatimentos;
    Money acrescimos;
    // Gross less discounts plus surcharges, whatever the sign: a balance drill-down negates
    // all three amounts of an expense, and its net must then be the negated net.
    Money liquido() const { return bruto - abatimentos + acrescimos; }
};

struct DocumentList {
    QList<HeadingCell> headings; // 21
    QList<QStringList> rows;     // 26 cells each; none when the query found nothing
    DocumentTotals totals;
};

struct DocumentLoad {
    bool ok = true;
    DbError error;
};
// Runs the query and fills the list; totals converted into moeda at each row's date.
DocumentLoad loadDocumentList(DbSession &session, const QString &sql, const QString &heading, const QString &moeda,
                              const CurrencyConverter &convert, DocumentList &list);
// One result row (values by lower-case column name) as the 26 cells.
QStringList documentCells(const QHash<QString, QString> &values, const QList<HeadingCell> &headings);

// "Ane&xos" and "&Observação" of a row: the receivable statement, then the payable one.
QStringList attachmentStatements(const QStringList &cells);
// byInstalment: the list's column 8 holds the instalment ("Parc."), otherwise every
// instalment of the document is listed.
QStringList observationStatements(const QStringList &cells, bool byInstalment);

// What a viewer is opened with: the first statement that found rows, or the message to show.
struct ViewerLookup {
    bool ok = true;
    DbError error;
    QString sql; // empty when nothing was found
    QString caption;
    QString emptyMessage;
};
ViewerLookup findAttachments(DbSession &session, const QStringList &cells);
ViewerLookup findObservations(DbSession &session, const QStringList &cells, const QString &column8Heading);

// The printed list.
struct DocumentReportData {
    QList<HeadingCell> headings;
    QList<QStringList> rows;
    QStringList totals; // the four totals as shown
    QString moeda;
    QString empresaNome;
    QDateTime printedAt;
};
// The page heading; answers the 8 lines it takes.
int printDocumentListHeader(ListReport &report, const DocumentReportData &data);
void layoutDocumentList(ListReport &report, const DocumentReportData &data);

} // namespace gtr
