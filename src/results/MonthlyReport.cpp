/*
 * Lays out the printed monthly-results report on a ListReport: a page heading whose title and
 * filter line come from the consult's filters, then a block per application, the totals and a
 * four-value footer. Detailed consults print seven lines per application (six months and the
 * total), each with revenue, expense and balance right-aligned in 18 columns from 102, 120 and
 * 138; the other kinds print one line of six months and a total. The heading and body functions
 * read the same MonthlyReportData, and the body asks need() for the lines a block takes before
 * writing it, then reports them with count().
 */
#include "results/MonthlyReport.h"

#include "common/Conversions.h"
#include "results/ResultGrid.h"

namespace gtr {

namespace {

using Texts = QList<std::pair<int, QString>>;

// The detailed block of one application (or of the totals): a line per month and one for the total.
void detailedBlock(ListReport &report, const QString &first, const MonthlyReportData::Row &row, const QStringList &months)
{
    // m = 0 ... 5 are the months and m = 6 the total; amounts are read at 3 * m + s, so month 2's
    // expense (s = 1) is amounts[7] and the total's balance is amounts[20]. value() gives a zero
    // Money when the vector is shorter instead of failing.
    for (int m = 0; m < 7; ++m) {
        Texts texts;
        // Only the first line of a block carries the application name.
        if (m == 0)
            texts << std::pair{1, first};
        // months.value(m) gives an empty text when fewer than six headings were passed.
        texts << std::pair{55, m < 6 ? months.value(m) : QStringLiteral("TOTAL")};
        for (int s = 0; s < 3; ++s)
            texts << std::pair{102 + 18 * s, ListReport::right(reportAmount(row.amounts.value(3 * m + s)), 18)};
        report.line(texts);
    }
}

// The name sits at 1, the six months right-aligned in 18 columns at 31, 49 ... 121, and the total
// in 17 columns at 139, so it ends at column 155 like the detailed balance.
Texts monthlyLine(const QString &first, const MonthlyReportData::Row &row)
{
    Texts texts{{1, first}};
    for (int m = 0; m < 6; ++m)
        texts << std::pair{31 + 18 * m, ListReport::right(reportAmount(row.amounts.value(m)), 18)};
    texts << std::pair{139, ListReport::right(reportAmount(row.amounts.value(6)), 17)};
    return texts;
}

} // namespace

// The report uses the grid's formatting, so printed amounts read as the screen shows them.
QString reportAmount(const Money &value) { return formatAmount(value); }

QString monthlyReportTitle(const ConsultFilters &f)
{
    // Saldo and Detalhado both fall to the last branch and take the balance title.
    QString title = f.tipo == ResultKind::Despesa ? QStringLiteral("Despesas Mensais por Aplicação ")
        : f.tipo == ResultKind::Receita           ? QStringLiteral("Receitas Mensais por Aplicação ")
                                                  : QStringLiteral("Saldo de Receitas/Despesas Mensais por Aplicação ");
    // The base title is upper-cased here; the qualifiers appended below are already written in
    // capitals. The base titles end in a blank, which is why "(EM MILHARES)" needs none.
    title = title.toUpper();
    if (f.milhares)
        title += QStringLiteral("(EM MILHARES)");
    if (f.lancamentos == EntrySelection::SemBancos)
        title += QStringLiteral(" SEM LANÇAMENTOS BANCÁRIOS");
    else if (f.lancamentos == EntrySelection::SoBancos)
        title += QStringLiteral(" SÓ LANÇAMENTOS BANCÁRIOS");
    title += f.grupo ? QStringLiteral(" NO GRUPO") : QStringLiteral(" NA EMPRESA");
    return title;
}

// The 9 returned is fixed, not counted from the calls; adding or removing a line here must change
// it too.
int printMonthlyReportHeader(ListReport &report, const MonthlyReportData &d)
{
    report.down();
    report.rule();
    report.line({{1, ModuleCaption(d.menuCaption) + d.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1, monthlyReportTitle(d.filters)},
                 {133, QStringLiteral("DATA :")},
                 {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    const ConsultFilters &f = d.filters;
    report.line({{1, QStringLiteral("DATA ATÉ ") + d.baseDate.toString(QStringLiteral("dd/MM/yyyy"))},
                 {25, QStringLiteral("APLICAÇÃO DE: ") + f.aplicacaoInicial + QStringLiteral(" ATÉ ") + f.aplicacaoFinal},
                 {79, QStringLiteral("CATEGORIA DE: ") + f.categoriaInicial + QStringLiteral(" ATÉ ") + f.categoriaFinal},
                 {107, QStringLiteral("MOEDA : ") + f.moeda},
                 {128, f.bruto ? QStringLiteral("VALOR BRUTO") : QStringLiteral("VALOR LIQUIDO")}});
    report.line();
    // Each heading is placed so it ends where its amount column ends: "RECEITA" (7 characters) at
    // 113 ends at 119, the last column of the amount at 102; "SALDO" at 151 ends at 155.
    if (f.tipo == ResultKind::Detalhado) {
        QString headings = QStringLiteral("APLICAÇÃO");
        headings = ListReport::placed(headings, 113, QStringLiteral("RECEITA"));
        headings = ListReport::placed(headings, 131, QStringLiteral("DESPESA"));
        headings = ListReport::placed(headings, 151, QStringLiteral("SALDO"));
        report.line({{1, headings}});
    } else {
        // The month headings use the same columns and widths as monthlyLine, so each sits over its
        // amounts.
        Texts texts{{1, QStringLiteral("APLICAÇÃO").leftJustified(30)}};
        for (int m = 0; m < 6; ++m)
            texts << std::pair{31 + 18 * m, ListReport::right(d.monthHeadings.value(m), 18)};
        // "TOTAL GERAL" (11 characters) at 145 ends at 155, the end of the total column.
        texts << std::pair{145, QStringLiteral("TOTAL GERAL")};
        report.line(texts);
    }
    report.rule();
    return 9;
}

void layoutMonthlyReport(ListReport &report, const MonthlyReportData &d)
{
    const bool detailed = d.filters.tipo == ResultKind::Detalhado;
    // A row whose trimmed name is the totals row is skipped here; the totals are printed once,
    // after the body, from d.totals.
    for (const MonthlyReportData::Row &row : d.rows) {
        if (row.aplicacao.trimmed() == totalRowName())
            continue;
        if (detailed) {
            // Eight lines: the seven of the block and the blank after it.
            report.need(8);
            detailedBlock(report, row.aplicacao, row, d.monthHeadings);
            report.line();
            report.count(8);
        } else {
            report.need(3);
            report.line(monthlyLine(row.aplicacao, row));
            report.line();
            report.count(2);
        }
    }
    // A blank line separates the body from the totals.
    report.need(1);
    report.line();
    // Without totals the body goes straight to the footer.
    if (d.hasTotals) {
        if (detailed) {
            report.need(7);
            detailedBlock(report, QStringLiteral("T O T A L  G E R A L"), d.totals, d.monthHeadings);
            report.count(7);
        } else {
            report.need(1);
            report.line(monthlyLine(QStringLiteral("T O T A L  G E R A L"), d.totals));
            report.count(1);
        }
    }
    // The footer takes four lines: a blank, the rule, the captions and the values.
    report.need(4);
    report.line();
    report.rule();
    Texts captions, values;
    // Four captions and values at 31, 61, 91 and 121, each right-aligned in 30 columns, so every
    // value sits under its caption.
    for (int i = 0; i < 4; ++i) {
        captions << std::pair{31 + 30 * i, ListReport::right(d.footerCaptions.value(i).trimmed(), 30)};
        values << std::pair{31 + 30 * i, ListReport::right(d.footerValues.value(i).trimmed(), 30)};
    }
    report.line(captions);
    report.line(values);
}

} // namespace gtr
