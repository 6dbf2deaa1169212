/*
 * Fills the general document list and its printed form. loadDocumentList parses the heading string
 * and reads the caller's statement as text. It turns each row, keyed by lower-case column name,
 * into 21 shown cells plus 5 sort copies, and adds the row's amounts to the totals, converted into
 * the list currency at its issue date. Cells 0 to 8 of a row feed the attachment and observation
 * statements, and firstWithRows keeps the first of these that finds rows. The report functions
 * print the heading, then the rows and totals of a DocumentReportData.
 */
#include "results/DocumentList.h"

#include "data/DbSession.h"
#include "results/ResultGrid.h"
#include "common/Conversions.h"
#include "data/SqlText.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace gtr {

namespace {

// Indexed by shown cell: 9 is the issue date, 10 the difference, and 12 to 14 the three amounts
// that get sort copies.
const char *const kResultColumns[DocumentShownColumns] = {
    "CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "Nome",    "CodigoDocumento", "Serie",
    "Numero",    "Parcela",       "Emissao",     "Diferenca",     "Moeda",   "Valor",           "Abatimento",
    "Acrescimo", "DocRef",        "NumRef",      "banco",         "Agencia", "Conta",           "Historico"};

constexpr int kDateColumn = 9;
constexpr int kDifferenceColumn = 10;

bool isAmountColumn(int column) { return column >= 12 && column <= 14; }

// Example: "2024-03-05 00:00:00" gives "20240305"; text that is not such a date gives an empty
// string.
QString dateDigits(const QString &stored)
{
    // Both SQLite and PostgreSQL give "YYYY-MM-DD HH:MM:SS" (or the date alone).
    const QDate d = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString wholeNumber(const Money &m) { return FormatRegional(m, 0); }

QString quoted(const QStringList &cells, int column) { return SqlQuoted(cells.value(column)); }

using Texts = QList<std::pair<int, QString>>;

// Pads with blanks or truncates to exactly width: cut("ABC", 5) is "ABC  ".
QString cut(const QString &text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// Cells 15 to 20 (DocRef to Historico) go on a second printed line, which is needed only if one of
// their headings is not blank.
bool hasSecondLine(const QList<HeadingCell> &headings)
{
    for (int c = 15; c <= 20; ++c)
        if (!headings.value(c).text.trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

QString defaultDocumentHeading()
{
    return QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Parc.|^Emissão|>Adt/Atr|<Moeda|>Valor|"
                          ">Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|<Bnc|<Agência|<Conta|<Histórico");
}

QString documentResultColumn(int column) { return QString::fromLatin1(kResultColumns[column]); }

// Missing parts give empty headings; a part without a prefix keeps its first character and stays
// left-aligned. Example: "^Emissão" gives "Emissão" centred.
QList<HeadingCell> parseDocumentHeading(const QString &heading)
{
    const QStringList parts = (heading.isEmpty() ? defaultDocumentHeading() : heading).split(QLatin1Char('|'));
    QList<HeadingCell> cells;
    for (int c = 0; c < DocumentShownColumns; ++c) {
        QString text = parts.value(c);
        HeadingCell h;
        if (text.startsWith(QLatin1Char('<'))) {
            text.remove(0, 1);
        } else if (text.startsWith(QLatin1Char('^'))) {
            h.alignment = Qt::AlignHCenter;
            text.remove(0, 1);
        } else if (text.startsWith(QLatin1Char('>'))) {
            h.alignment = Qt::AlignRight;
            text.remove(0, 1);
        }
        h.text = text;
        cells << h;
    }
    return cells;
}

QVariant documentSortValue(const QStringList &cells, int column)
{
    switch (column) {
    // Sort copies sit after the 21 shown cells: date digits at 21, difference at 22, and amounts
    // 12 to 14 at 23 to 25 (column 13 reads cell 24). Amounts compare as integer units, not as
    // formatted text.
    case kDateColumn: return QDate::fromString(cells.value(21), QStringLiteral("yyyyMMdd"));
    case kDifferenceColumn: return QVariant::fromValue<qlonglong>(parseSortCopy(cells.value(22)).units());
    case 12:
    case 13:
    case 14: return QVariant::fromValue<qlonglong>(parseSortCopy(cells.value(11 + column)).units());
    default: return cells.value(column);
    }
}

QStringList documentCells(const QHash<QString, QString> &values, const QList<HeadingCell> &headings)
{
    QStringList cells;
    // Result names are matched in lower case; loadDocumentList lowers the statement's names to
    // agree.
    auto value = [&values](int column) { return values.value(documentResultColumn(column).toLower()); };
    for (int c = 0; c < DocumentShownColumns; ++c) {
        QString text;
        if (c == kDateColumn) {
            const QString digits = dateDigits(value(c));
            // Example: digits "20240305" show as "05/03/2024"; an unreadable date shows empty.
            text =
                digits.isEmpty() ? QString() : digits.mid(6, 2) + QLatin1Char('/') + digits.mid(4, 2) + QLatin1Char('/') + digits.left(4);
        } else if (c == kDifferenceColumn) {
            text = wholeNumber(Money::fromDbText(value(c)));
        } else if (isAmountColumn(c)) {
            text = formatAmount(Money::fromDbText(value(c)));
        } else {
            // Kept as read, trailing blanks included: the look-ups splice them back into SQL.
            text = value(c);
        }
        // A column with a blank heading shows a single blank, but the sort copies below are still
        // built from the values.
        cells << (headings.value(c).text.isEmpty() ? QStringLiteral(" ") : text);
    }
    cells << dateDigits(value(kDateColumn));
    // The sort copies follow in the order documentSortValue reads them: 21 the date, 22 the
    // difference rounded to whole units, 23 to 25 the amounts.
    cells << Money::fromDbText(value(kDifferenceColumn)).rounded(0).toString(0);
    for (int c = 12; c <= 14; ++c)
        cells << formatSortCopy(Money::fromDbText(value(c)));
    return cells;
}

DocumentLoad loadDocumentList(DbSession &session, const QString &sql, const QString &heading, const QString &moeda,
                              const CurrencyConverter &convert, DocumentList &list)
{
    DocumentLoad out;
    // The list is reset first, so an error returns it with headings only, no rows and default
    // totals.
    list = DocumentList();
    list.headings = parseDocumentHeading(heading);
    // Text reads: the negated amounts of a balance are computed columns, which the driver
    // would otherwise type after their first value.
    QList<QStringList> rows;
    QStringList names;
    if (DbError e = readTextRows(session, sql, rows, &names)) {
        out.ok = false;
        out.error = e;
        return out;
    }
    for (QString &n : names)
        n = n.toLower();
    for (const QStringList &row : std::as_const(rows)) {
        QHash<QString, QString> values;
        // A result name the statement lacks reads as an empty string.
        for (int i = 0; i < names.size(); ++i)
            values.insert(names.at(i), row.value(i));
        list.rows << documentCells(values, list.headings);
        const QString currency = values.value(QStringLiteral("moeda"));
        const QString date = dateDigits(values.value(QStringLiteral("emissao")));
        // Each row's amounts are converted from the row's own currency into moeda at its issue
        // date before adding, so a list mixing currencies totals in one.
        list.totals.abatimentos += convert(moeda, currency, Money::fromDbText(values.value(QStringLiteral("abatimento"))), date);
        list.totals.acrescimos += convert(moeda, currency, Money::fromDbText(values.value(QStringLiteral("acrescimo"))), date);
        list.totals.bruto += convert(moeda, currency, Money::fromDbText(values.value(QStringLiteral("valor"))), date);
    }
    return out;
}

QStringList attachmentStatements(const QStringList &c)
{
    // Receivable documents are keyed without TipoEmpresa and CodigoEmpresa; the payable statement
    // adds cells 2 and 3. Both quote their values from the row's cells.
    const QString receivable = QStringLiteral("SELECT DOCUMENTO AS OBSERVACAO FROM DOCANEXOR") + QStringLiteral(" WHERE CodigoEmp     = '")
        + quoted(c, 0) + QStringLiteral("' ") + QStringLiteral(" AND CodigoUnidade   = '") + quoted(c, 1) + QStringLiteral("' ")
        + QStringLiteral(" AND CodigoDocumento = '") + quoted(c, 5) + QStringLiteral("' ") + QStringLiteral(" AND Serie           = '")
        + quoted(c, 6) + QStringLiteral("' ") + QStringLiteral(" AND Numero          = '") + quoted(c, 7) + QStringLiteral("' ")
        + QStringLiteral(" ORDER BY Sequencia ");
    const QString payable = QStringLiteral("SELECT DOCUMENTO AS OBSERVACAO FROM DOCANEXOP") + QStringLiteral(" WHERE CodigoEmp     = '")
        + quoted(c, 0) + QStringLiteral("' ") + QStringLiteral(" AND CodigoUnidade   = '") + quoted(c, 1) + QStringLiteral("' ")
        + QStringLiteral(" AND TipoEmpresa     = '") + quoted(c, 2) + QStringLiteral("' ") + QStringLiteral(" AND CodigoEmpresa   = '")
        + quoted(c, 3) + QStringLiteral("' ") + QStringLiteral(" AND CodigoDocumento = '") + quoted(c, 5) + QStringLiteral("' ")
        + QStringLiteral(" AND Serie           = '") + quoted(c, 6) + QStringLiteral("' ") + QStringLiteral(" AND Numero          = '")
        + quoted(c, 7) + QStringLiteral("' ") + QStringLiteral(" ORDER BY Sequencia");
    return {receivable, payable};
}

QStringList observationStatements(const QStringList &c, bool byInstalment)
{
    auto statement = [&](bool payable) {
        QString s = payable ? QStringLiteral("SELECT OBSERVACAO FROM OBSERVACAOP") : QStringLiteral("SELECT OBSERVACAO FROM OBSERVACAOR");
        s += QStringLiteral(" WHERE CodigoEmp     = '") + quoted(c, 0) + QStringLiteral("' ");
        s += QStringLiteral(" AND CodigoUnidade   = '") + quoted(c, 1) + QStringLiteral("' ");
        if (payable) {
            s += QStringLiteral(" AND TipoEmpresa     = '") + quoted(c, 2) + QStringLiteral("' ");
            s += QStringLiteral(" AND CodigoEmpresa   = '") + quoted(c, 3) + QStringLiteral("' ");
        }
        s += QStringLiteral(" AND CodigoDocumento = '") + quoted(c, 5) + QStringLiteral("' ");
        s += QStringLiteral(" AND Serie           = '") + quoted(c, 6) + QStringLiteral("' ");
        s += QStringLiteral(" AND Numero          = '") + quoted(c, 7) + QStringLiteral("' ");
        // By instalment, cell 8 narrows to one Parcela and lines sort by Linha; otherwise every
        // instalment is listed, ordered by Parcela then Linha.
        if (byInstalment)
            return s + QStringLiteral(" AND Parcela         = '") + quoted(c, 8) + QStringLiteral("' ") + QStringLiteral(" ORDER BY Linha");
        return s + QStringLiteral(" ORDER BY Parcela, Linha");
    };
    return {statement(false), statement(true)};
}

namespace {

ViewerLookup firstWithRows(DbSession &session, const QStringList &statements, ViewerLookup lookup)
{
    // Statements run in order. A no-current-record error counts as empty and moves on, any other
    // error stops with ok false, and the first statement with a row is kept in sql. If none has
    // rows, sql stays empty and emptyMessage applies.
    for (const QString &sql : statements) {
        RecordSet rs = session.query(sql);
        if (!rs.ok()) {
            if (rs.error().number == ErrNoCurrentRecord)
                continue;
            lookup.ok = false;
            lookup.error = rs.error();
            return lookup;
        }
        if (!rs.eof()) {
            lookup.sql = sql;
            return lookup;
        }
    }
    return lookup;
}

} // namespace

ViewerLookup findAttachments(DbSession &session, const QStringList &cells)
{
    ViewerLookup lookup;
    lookup.caption = QStringLiteral("Consulte os anexos do Documento");
    lookup.emptyMessage = QStringLiteral("Documento selecionado não possui anexos");
    return firstWithRows(session, attachmentStatements(cells), lookup);
}

ViewerLookup findObservations(DbSession &session, const QStringList &cells, const QString &column8Heading)
{
    // The default heading's "<Parc." parses to "Parc.", so with default headings observations are
    // read per instalment.
    const bool byInstalment = column8Heading == QLatin1String("Parc.");
    ViewerLookup lookup;
    lookup.caption =
        byInstalment ? QStringLiteral("Consulte a Observação da Parcela") : QStringLiteral("Consulte a Observação do Documento");
    lookup.emptyMessage = byInstalment ? QStringLiteral("Parcela selecionada não possui observação")
                                       : QStringLiteral("Documento selecionado não possui observação");
    return firstWithRows(session, observationStatements(cells, byInstalment), lookup);
}

int printDocumentListHeader(ListReport &report, const DocumentReportData &d)
{
    const QList<HeadingCell> &h = d.headings;
    auto heading = [&h](int c) { return h.value(c).text; };
    report.rule();
    report.line({{1, QStringLiteral("CONSTITULOS - ") + d.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1, QStringLiteral("CONSULTA TÍTULOS")},
                 {133, QStringLiteral("DATA :")},
                 {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    // The heading line mixes fixed titles with headings 3, 8 to 10, 13 and 14, each cut to the
    // width of its printed column.
    report.line({{1,
                  QStringLiteral("EM UNIDADE  ") + cut(heading(3).toUpper(), 28) + QStringLiteral("DOCUMENTO      NÚMERO     ")
                      + cut(heading(8), 16) + cut(heading(9), 11) + cut(heading(10), 8) + QStringLiteral("MOEDA              VALOR")
                      + ListReport::right(heading(13), 15) + ListReport::right(heading(14), 15)}});
    if (hasSecondLine(h))
        report.line({{1,
                      QStringLiteral("            ") + cut(heading(15), 11) + cut(heading(16), 21) + cut(heading(20), 51)
                          + cut(heading(17), 4) + cut(heading(18), 11) + cut(heading(19), 13) + QString(32, QLatin1Char(' '))}});
    report.rule();
    // Returns 8 whether or not the second heading line is printed.
    return 8;
}

void layoutDocumentList(ListReport &report, const DocumentReportData &d)
{
    const bool second = hasSecondLine(d.headings);
    for (const QStringList &r : d.rows) {
        // Room for two lines is asked for each row, covering its optional second line.
        report.need(2);
        // Type, company and name share the room up to the document column.
        const QString company = cut(r.value(2) + r.value(3) + QLatin1Char(' ') + cut(r.value(4), 20), 28);
        report.line({{1, r.value(0)},
                     {4, r.value(1)},
                     {13, company},
                     {41, r.value(5)},
                     {52, r.value(6)},
                     {56, r.value(7)},
                     {67, r.value(8)},
                     {83, r.value(9)},
                     {94, ListReport::right(r.value(10), 7)},
                     {102, r.value(11)},
                     {110, ListReport::right(r.value(12), 16)},
                     {127, ListReport::right(r.value(13), 14)},
                     {142, ListReport::right(r.value(14), 14)}});
        report.count(1);
        if (second) {
            report.line({{13, r.value(15)},
                         {24, r.value(16)},
                         {45, cut(r.value(20), 50)},
                         {96, r.value(17)},
                         {100, r.value(18)},
                         {111, r.value(19)}});
            report.count(1);
        }
    }
    // Three lines are needed for the blank line, the titles and the four totals, which are counted
    // together afterwards.
    report.need(3);
    report.line();
    report.line({{49,
                  QStringLiteral("TOTAL GERAL EM ") + cut(d.moeda, 5)
                      + QStringLiteral("                         BRUTO        ABATIMENTOS         ACRÉSCIMOS            LÍQUIDO")}});
    Texts totals;
    // The four totals start at columns 81, 100, 119 and 138, each right-aligned in 18 under the
    // BRUTO to LÍQUIDO titles.
    for (int i = 0; i < 4; ++i)
        totals << std::pair{81 + 19 * i, ListReport::right(d.totals.value(i), 18)};
    report.line(totals);
    report.count(3);
}

} // namespace gtr
