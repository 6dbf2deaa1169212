/*
 * Checks how far the allocation rules cover each expense and revenue movement, grouped by company,
 * unit, application and category, and lays the result out as table cells and a printed list.
 * runCoverage() gathers the movements through the allocation calculation's two origin queries and
 * sums them per key. It then reads the rule percentages summed per company, application and
 * category, and, in the expense pass, the categories marked as disregarded, and gives each row a
 * state. That state drives missingPercent(), unallocated(), the sort and the cells, so rows must
 * be classified before they are sorted or shown. A failing query ends the run with its error and
 * the rows gathered so far.
 */
#include "coverage/CoverageQuery.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "data/Dialect.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace gtr {

namespace {

// One hundred percent, the boundary between Incomplete and Exceeding.
const Money Hundred = Money::fromInt(100);

// A summed percentage, cast where the driver would read it with the type of its first value.
QString summed(const QString &column, const Dialect &dialect)
{
    const QString sum = QStringLiteral("SUM(") + column + QStringLiteral(")");
    return dialect.castsNumericForReading() ? QStringLiteral("CAST(") + sum + QStringLiteral(" AS REAL)") : sum;
}

QString companyRange(const QString &column, const QString &initialCompany, const QString &finalCompany)
{
    // Both bounds are inclusive, and the codes are quoted through SqlQuoted.
    return QStringLiteral(" WHERE ") + column + QStringLiteral(" >= '") + SqlQuoted(initialCompany) + QStringLiteral("' AND ") + column
        + QStringLiteral(" <= '") + SqlQuoted(finalCompany) + QStringLiteral("'");
}

// The U+001F separator keeps neighbouring parts from running together, so ("A","BC") and
// ("AB","C") give different keys.
QString key(const QStringList &parts) { return parts.join(QChar(0x1f)); }

// The leading side code keeps expense and revenue rows with the same codes apart in rowOf.
QString sideCode(AllocationSide side) { return side == AllocationSide::Expense ? QStringLiteral("D") : QStringLiteral("R"); }

} // namespace

Money CoverageRow::missingPercent() const
{
    // Exceeding rows also take 100 minus the rule total, so a total of 120 gives -20.
    return state == CoverageState::Incomplete || state == CoverageState::Exceeding ? Hundred - rulePercent : Money();
}

Money CoverageRow::unallocated() const
{
    switch (state) {
    case CoverageState::NoRules: return amount;
    case CoverageState::Incomplete:
    // Amount 1000.00 with 75% of rules: 25% missing gives 250.00. With 110% of rules, -10% gives
    // -100.00.
    case CoverageState::Exceeding: return amount.percentOf(missingPercent()).rounded(2);
    case CoverageState::Complete:
    case CoverageState::Disregarded: break;
    }
    return {};
}

QString ruleSetTotalsSql(AllocationSide side, const QString &initialCompany, const QString &finalCompany, const Dialect &dialect)
{
    const QString table = side == AllocationSide::Expense ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
    // The unit is not in the grouping, so one rule total covers every unit of a company,
    // application and category.
    return QStringLiteral("SELECT CODIGOEMP, APLICACAOORI, CATEGORIAORI, ") + summed(QStringLiteral("PERCRATEIO"), dialect)
        + QStringLiteral(" AS TOTAL FROM ") + table + companyRange(QStringLiteral("CODIGOEMP"), initialCompany, finalCompany)
        + QStringLiteral(" GROUP BY CODIGOEMP, APLICACAOORI, CATEGORIAORI");
}

QString disregardedCategoriesSql(const QString &initialCompany, const QString &finalCompany, const Dialect &)
{
    // Marks are keyed by company, unit and category, without application.
    return QStringLiteral("SELECT CODIGOEMP, CODIGOUNIDADE, CATEGORIA FROM CATEGORIAGTR")
        + companyRange(QStringLiteral("CODIGOEMP"), initialCompany, finalCompany);
}

CoverageResult runCoverage(DbSession &db, const Dialect &dialect, const CoverageRequest &request)
{
    CoverageResult result;
    // Maps each key to its index in result.rows. Rows are only appended until the final sort, so
    // the indices stay valid.
    QHash<QString, int> rowOf;
    // Filled in the first (expense) pass and kept for the revenue pass, whose rows are checked
    // against the same marks.
    QSet<QString> disregarded;
    for (AllocationSide side : {AllocationSide::Expense, AllocationSide::Revenue}) {
        const AllocationParameters p =
            allocationParameters(side, request.fields, request.user, request.sessionCompany, dialect, QLatin1Char('.'));
        // The movements, as the calculation's two passes choose them.
        for (const QString &sql : {instalmentOriginSql(p), bankOriginSql(p)}) {
            RecordSet rs = db.query(sql);
            if (!rs.ok()) {
                result.error = rs.error();
                return result;
            }
            // Each movement's amount is rounded to cents before it is summed.
            for (; !rs.eof(); rs.moveNext()) {
                CoverageRow row;
                row.side = side;
                row.company = rs.text(QStringLiteral("CODIGOEMP"));
                row.unit = rs.text(QStringLiteral("CODIGOUNIDADE"));
                row.application = rs.text(QStringLiteral("APLICACAO"));
                row.category = rs.text(QStringLiteral("CATEGORIA"));
                const Money amount = Money::fromDbText(rs.text(QStringLiteral("VALOR"))).rounded(2);
                const QString k = key({sideCode(side), row.company, row.unit, row.application, row.category});
                // A key already seen, whether from the same query or from the other origin query,
                // adds its amount to the existing row.
                if (const auto found = rowOf.constFind(k); found != rowOf.constEnd()) {
                    result.rows[*found].amount += amount;
                } else {
                    row.amount = amount;
                    rowOf.insert(k, int(result.rows.size()));
                    result.rows << row;
                }
            }
        }
        QHash<QString, Money> totals;
        RecordSet rules = db.query(ruleSetTotalsSql(side, p.initialCompany, p.finalCompany, dialect));
        if (!rules.ok()) {
            result.error = rules.error();
            return result;
        }
        // Rule totals are rounded to cents. A key with no row here makes a movement NoRules.
        for (; !rules.eof(); rules.moveNext())
            totals.insert(key({rules.text(QStringLiteral("CODIGOEMP")), rules.text(QStringLiteral("APLICACAOORI")),
                               rules.text(QStringLiteral("CATEGORIAORI"))}),
                          Money::fromDbText(rules.text(QStringLiteral("TOTAL"))).rounded(2));
        if (side == AllocationSide::Expense) {
            RecordSet marks = db.query(disregardedCategoriesSql(p.initialCompany, p.finalCompany, dialect));
            if (!marks.ok()) {
                result.error = marks.error();
                return result;
            }
            for (; !marks.eof(); marks.moveNext())
                disregarded.insert(key({marks.text(QStringLiteral("CODIGOEMP")), marks.text(QStringLiteral("CODIGOUNIDADE")),
                                        marks.text(QStringLiteral("CATEGORIA"))}));
        }
        // Only this pass's side is classified; rows of the other side keep the state their own
        // pass gave them.
        for (CoverageRow &row : result.rows) {
            if (row.side != side)
                continue;
            const auto total = totals.constFind(key({row.company, row.application, row.category}));
            row.rulePercent = total == totals.constEnd() ? Money() : *total;
            // Disregarded wins over every rule state, and rulePercent is still kept so the cells
            // can show it. A total of 99.99 is Incomplete and 100.01 is Exceeding.
            if (disregarded.contains(key({row.company, row.unit, row.category})))
                row.state = CoverageState::Disregarded;
            else if (total == totals.constEnd())
                row.state = CoverageState::NoRules;
            else if (row.rulePercent < Hundred)
                row.state = CoverageState::Incomplete;
            else if (row.rulePercent > Hundred)
                row.state = CoverageState::Exceeding;
            else
                row.state = CoverageState::Complete;
        }
    }
    // Sorting waits until both sides are classified, because the order depends on unallocated().
    sortCoverage(result.rows);
    return result;
}

void sortCoverage(QList<CoverageRow> &rows)
{
    // Largest unallocated amount first, so Exceeding rows, whose amounts are negative, fall below
    // Complete and Disregarded ones. Ties are ordered by the side's enum value, then by the codes
    // as QString comparison. The sort is stable, so rows with fully equal keys keep their
    // gathering order.
    std::stable_sort(rows.begin(), rows.end(), [](const CoverageRow &a, const CoverageRow &b) {
        const Money ua = a.unallocated();
        const Money ub = b.unallocated();
        if (ua != ub)
            return ua > ub;
        const auto ka = std::make_tuple(int(a.side), a.company, a.unit, a.application, a.category);
        const auto kb = std::make_tuple(int(b.side), b.company, b.unit, b.application, b.category);
        return ka < kb;
    });
}

QString coverageSideText(AllocationSide side)
{
    return side == AllocationSide::Expense ? QStringLiteral("Despesa") : QStringLiteral("Receita");
}

QString coverageStateText(CoverageState state)
{
    switch (state) {
    case CoverageState::NoRules: return QStringLiteral("Sem rateio");
    case CoverageState::Incomplete: return QStringLiteral("Incompleto");
    case CoverageState::Complete: return QStringLiteral("Completo");
    case CoverageState::Exceeding: return QStringLiteral("Acima de 100%");
    case CoverageState::Disregarded: return QStringLiteral("Categoria desconsiderada");
    }
    return {};
}

QStringList coverageHeadings()
{
    return {QStringLiteral("Tipo"),      QStringLiteral("Empresa"),         QStringLiteral("Unidade"),  QStringLiteral("Aplicação"),
            QStringLiteral("Categoria"), QStringLiteral("Valor"),           QStringLiteral("Situação"), QStringLiteral("% Rateado"),
            QStringLiteral("% Falta"),   QStringLiteral("Valor sem rateio")};
}

// Columns 5, 7, 8 and 9 are Valor, % Rateado, % Falta and Valor sem rateio in coverageHeadings().
bool coverageColumnIsAmount(int column) { return column == 5 || column >= 7; }

QStringList coverageCells(const CoverageRow &row)
{
    // The rule percentage is blank for NoRules rows and for Disregarded rows whose total is zero,
    // which includes Disregarded rows that have no rules.
    const bool hasRules = row.state != CoverageState::NoRules && !(row.state == CoverageState::Disregarded && row.rulePercent == Money());
    const bool missing = row.state == CoverageState::Incomplete || row.state == CoverageState::Exceeding;
    return {coverageSideText(row.side),
            row.company.trimmed(),
            row.unit.trimmed(),
            row.application.trimmed(),
            row.category.trimmed(),
            FormatRegional(row.amount),
            coverageStateText(row.state),
            hasRules ? FormatRegional(row.rulePercent) : QString(),
            missing ? FormatRegional(row.missingPercent()) : QString(),
            FormatRegional(row.unallocated())};
}

int printCoverageHeading(ListReport &report, const CoverageReport &d)
{
    auto date = [](const QString &digits) {
        // Splits the digits into the first two, the next two and the rest, joined with slashes.
        // Empty digits print a dashed placeholder.
        return digits.isEmpty() ? QStringLiteral("--/--/----")
                                : digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4);
    };
    report.rule();
    report.line({{1, ModuleCaption(d.menuCaption) + d.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1,
                  QStringLiteral("COBERTURA DE RATEIO DE ") + date(d.fields.inicial) + QStringLiteral(" ATÉ ") + date(d.fields.dataBase)
                      + QStringLiteral(" - EMPRESA DE: ") + d.fields.empresaInicial + QStringLiteral(" ATÉ ") + d.fields.empresaFinal},
                 {133, QStringLiteral("DATA :")},
                 {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    // The start columns and right-justified widths match the ones layoutCoverageReport() uses, so
    // the values sit under their headings.
    report.line({{1, QStringLiteral("TIPO")},
                 {10, QStringLiteral("EMP")},
                 {15, QStringLiteral("UNID")},
                 {21, QStringLiteral("APLICAÇÃO")},
                 {38, QStringLiteral("CAT")},
                 {43, ListReport::right(QStringLiteral("VALOR"), 18)},
                 {63, QStringLiteral("SITUAÇÃO")},
                 {90, ListReport::right(QStringLiteral("% RATEADO"), 10)},
                 {102, ListReport::right(QStringLiteral("% FALTA"), 10)},
                 {114, ListReport::right(QStringLiteral("VALOR SEM RATEIO"), 18)}});
    report.rule();
    return 5;
}

void layoutCoverageReport(ListReport &report, const CoverageReport &d)
{
    for (const QStringList &cells : d.rows) {
        // Room for the row is requested before the row is printed.
        report.need(1);
        report.line({{1, cells.value(0)},
                     {10, cells.value(1)},
                     {15, cells.value(2)},
                     {21, cells.value(3)},
                     {38, cells.value(4)},
                     {43, ListReport::right(cells.value(5), 18)},
                     {63, cells.value(6)},
                     {90, ListReport::right(cells.value(7), 10)},
                     {102, ListReport::right(cells.value(8), 10)},
                     {114, ListReport::right(cells.value(9), 18)}});
        report.count(1);
    }
}

} // namespace gtr
