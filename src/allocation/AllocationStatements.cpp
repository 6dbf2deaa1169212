/*
 * Builds, as SQL text, every statement an allocation run sends, for both the expense and revenue
 * sides. Source queries read paid instalments and bank movements and split them through the rule
 * tables. Other statements clear the stored results of the range, then look up, insert or add to
 * each result row, and begin batch and parked-row inserts. Each statement is put together from
 * AllocationParameters: company range, user, initial and base dates, side, and the dialect that
 * shapes literals and division. Selections are built once per kind as named pieces, so a source
 * query and its origin-totals query share the same conditions. The file also turns database date
 * and amount texts into digits, literals and Money, and writes the Portuguese messages of a run.
 */
#include "allocation/AllocationStatements.h"

#include "common/Conversions.h"
#include "data/SqlText.h"

#include <algorithm>

namespace gtr {

namespace {

// Every side switch below tests this, so any side other than Expense is treated as revenue.
bool expense(const AllocationParameters &p) { return p.side == AllocationSide::Expense; }

// SQLite keeps whole amounts and rules as integers and would divide them as integers.
bool realDivision(const AllocationParameters &p) { return p.dialect->needsRealDivision(); }
// With real division, an amount of 25 under a rule of 50 gives 25 * 50 / 100.0 = 12.5, where
// integer division would give 1250 / 100 = 12.
QString hundred(const AllocationParameters &p) { return realDivision(p) ? QStringLiteral("100.0") : QStringLiteral("100"); }

// The day's digits followed by 000000 make the literal the first second of the initial day, so a
// >= comparison keeps the whole day.
QString initialDateLiteral(const AllocationParameters &p) { return SqlDateTime(p.initialDate + QStringLiteral("000000"), *p.dialect); }

// Adding 235959 makes the literal the last second of the base day, so a <= comparison keeps
// movements made at any time that day.
QString baseDateLiteral(const AllocationParameters &p) { return SqlDateTime(p.baseDate + QStringLiteral("235959"), *p.dialect); }

// The quoted user text goes between the single quotes that each caller writes around it.
QString user(const AllocationParameters &p) { return SqlQuoted(p.user); }

// Only the row's value is quoted; the caller writes the surrounding quotes, as
// instalmentIdentityWhere and the inserts do.
QString text(const SourceRow &row, int column) { return SqlQuoted(row.value(column)); }

// The column is read through shareAmount, so it is rounded to cents, then written in the dialect
// with the configured decimal separator.
QString amount(const AllocationParameters &p, const SourceRow &row, int column) { return amountLiteral(p, shareAmount(row.value(column))); }

// The digits of a date text 'YYYY-MM-DD HH:MM:SS' at the given positions; empty unless all
// are digits.
QString digitsAt(const QString &t, std::initializer_list<std::pair<int, int>> parts)
{
    QString out;
    // Parts are (start, length) pairs read in order and joined, so separators between them drop
    // out: {{0,4},{5,2},{8,2}} turns 'YYYY-MM-DD ...' into the eight digits YYYYMMDD.
    for (const auto &[from, length] : parts) {
        // A text too short for any part gives an empty result, not a partial one, so callers only
        // need to test for emptiness.
        if (t.size() < from + length)
            return {};
        for (int i = from; i < from + length; ++i) {
            const QChar c = t.at(i);
            // Any non-digit inside a part, such as a space or a sign, empties the whole result,
            // not just that part.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
            out += c;
        }
    }
    return out;
}

// The instalments a calculation reads, in the pieces its statements join: the companies of the
// range the user may see, the initial date, and the paid, kept instalments around the filter of
// the disregarded categories.
struct InstalmentSelection {
    // Opens the WHERE clause with the company range and the join to PERMISSAO that limits it to
    // the user's companies. Every other piece starts with AND, so this one must come first.
    QString range;
    // Empty when the parameters carry no initial date, which leaves no lower bound on receipts.
    QString fromInitialDate;
    QString beforeDisregard;
    // Kept apart from the pieces around it so that the origin totals can leave out the exclusion
    // of disregarded categories while keeping the rest.
    QString notDisregarded;
    QString afterDisregard;
    // The pieces always join in this order, with the category exclusion between the other two.
    QString filters() const { return beforeDisregard + notDisregarded + afterDisregard; }
};

InstalmentSelection expenseSelection(const AllocationParameters &p)
{
    InstalmentSelection s;
    // The company codes sit between quotes in the WHERE text, so the range compares as text, from
    // initialCompany to finalCompany inclusive.
    s.range = QStringLiteral("WHERE APLICACAOP.CODIGOEMP >= '") + p.initialCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  APLICACAOP.CODIGOEMP <= '") + p.finalCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  APLICACAOP.CODIGOEMP  =  PERMISSAO.CODIGOEMP ") + QStringLiteral(" AND  PERMISSAO.MATRICULA   = '")
        + user(p) + QStringLiteral("' ");
    // Without an initial date, every paid instalment up to the base date is read, and resultScope
    // likewise widens the delete to every date.
    s.fromInitialDate =
        p.hasInitialDate() ? QStringLiteral(" AND  APLICACAOP.RECEBIMENTO >=  ") + initialDateLiteral(p) + QStringLiteral(" ") : QString();
    // On this side the paid and base-date conditions live inside beforeDisregard, so the origin
    // totals get them too. The piece also joins PARCELAP on all eight key columns, drops
    // instalments received by the 'PAGPARCAN ' document and skips instalments with a zero value.
    s.beforeDisregard = QStringLiteral(" AND  APLICACAOP.RECEBIMENTO IS NOT NULL") + QStringLiteral(" AND  APLICACAOP.RECEBIMENTO  <=  ")
        + baseDateLiteral(p) + QStringLiteral(" ") + QStringLiteral(" AND  PARCELAP.CodigoEmp        = APLICACAOP.CodigoEmp ")
        + QStringLiteral(" AND  PARCELAP.CodigoUnidade    = APLICACAOP.CodigoUnidade ")
        + QStringLiteral(" AND  PARCELAP.TipoEmpresa      = APLICACAOP.TipoEmpresa ")
        + QStringLiteral(" AND  PARCELAP.CodigoEmpresa    = APLICACAOP.CodigoEmpresa ")
        + QStringLiteral(" AND  PARCELAP.CodigoDocumento  = APLICACAOP.CodigoDocumento ")
        + QStringLiteral(" AND  PARCELAP.Serie            = APLICACAOP.Serie ")
        + QStringLiteral(" AND  PARCELAP.Numero           = APLICACAOP.Numero ")
        + QStringLiteral(" AND  PARCELAP.Parcela          = APLICACAOP.Parcela ")
        + QStringLiteral(" AND  PARCELAP.DoctoRecebimento <> 'PAGPARCAN '  ") + QStringLiteral(" AND  PARCELAP.VALOR <> 0 ");
    // Leaves out applications whose category is listed in CATEGORIAGTR for the same company and
    // unit.
    s.notDisregarded = QStringLiteral(" AND NOT EXISTS (SELECT * FROM CATEGORIAGTR ")
        + QStringLiteral("WHERE CATEGORIAGTR.CodigoEmp     = APLICACAOP.CodigoEmp ")
        + QStringLiteral(" AND  CATEGORIAGTR.CodigoUnidade = APLICACAOP.CodigoUnidade ")
        + QStringLiteral(" AND  CATEGORIAGTR.Categoria     = APLICACAOP.CodigoCategoria) ");
    // Leaves out instalments whose document is in DOCUMENTOP with Status 'T ', matched on the
    // seven document columns, not on the instalment.
    s.afterDisregard = QStringLiteral(" AND NOT EXISTS (SELECT * FROM DOCUMENTOP ")
        + QStringLiteral("WHERE APLICACAOP.CodigoEmp       = DOCUMENTOP.CodigoEmp ")
        + QStringLiteral(" AND  APLICACAOP.CodigoUnidade   = DOCUMENTOP.CodigoUnidade ")
        + QStringLiteral(" AND  APLICACAOP.TipoEmpresa     = DOCUMENTOP.TipoEmpresa ")
        + QStringLiteral(" AND  APLICACAOP.CodigoEmpresa   = DOCUMENTOP.CodigoEmpresa ")
        + QStringLiteral(" AND  APLICACAOP.CodigoDocumento = DOCUMENTOP.CodigoDocumento ")
        + QStringLiteral(" AND  APLICACAOP.Serie           = DOCUMENTOP.Serie ")
        + QStringLiteral(" AND  APLICACAOP.Numero          = DOCUMENTOP.Numero ")
        + QStringLiteral(" AND  DOCUMENTOP.Status          = 'T ')");
    return s;
}

QString expenseSourceSql(const AllocationParameters &p)
{
    // The eight key columns come first, in this order, so that ORDER BY 1 to 9 groups every share
    // of one instalment and application together. The positions also match
    // instalmentSourceColumns, through which rows are read.
    const QString keyColumns = QStringLiteral(" APLICACAOP.CodigoEmp AS CODIGOEMP,")
        + QStringLiteral(" APLICACAOP.CodigoUnidade AS CODIGOUNIDADE,") + QStringLiteral(" APLICACAOP.TipoEmpresa AS TIPOEMPRESA,")
        + QStringLiteral(" APLICACAOP.CodigoEmpresa AS CODIGOEMPRESA,") + QStringLiteral(" APLICACAOP.CodigoDocumento AS CODIGODOCUMENTO,")
        + QStringLiteral(" APLICACAOP.Serie AS SERIE,") + QStringLiteral(" APLICACAOP.Numero AS NUMERO,")
        + QStringLiteral(" APLICACAOP.Parcela AS PARCELA,");
    const QString dateColumns = QStringLiteral(" APLICACAOP.CODIGOCATEGORIA AS CATEGORIA,")
        + QStringLiteral(" APLICACAOP.EMISSAO AS EMISSAO,") + QStringLiteral(" APLICACAOP.VENCIMENTO AS VENCIMENTO,")
        + QStringLiteral(" APLICACAOP.RECEBIMENTO AS RECEBIMENTO,");
    const InstalmentSelection selection = expenseSelection(p);
    const QString &range = selection.range;
    const QString &fromInitialDate = selection.fromInitialDate;
    // filters is built by value because filters() returns a new string, while the other pieces are
    // referenced from selection.
    const QString filters = selection.filters();
    const QString h = hundred(p);

    // Two branches are joined by UNION ALL. An instalment whose application and category have
    // rules in RATEIODESPESA becomes one row per destination, each amount times PERCRATEIO / 100.
    // An instalment with no rule passes through whole under its own application. For example,
    // VALOR 200 under rules of 60 and 40 gives rows of 120 and 80.
    return QStringLiteral("SELECT ") + keyColumns + QStringLiteral(" RATEIODESPESA.APLICACAODEST AS APLICACAO,") + dateColumns
        + QStringLiteral(" ((APLICACAOP.VALOR) * ( RATEIODESPESA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorLiq, ")
        + QStringLiteral(" ((APLICACAOP.VALORDESCONTO) * ( RATEIODESPESA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorDesc, ")
        + QStringLiteral(" ((APLICACAOP.VALORACRESCIMO) * ( RATEIODESPESA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorAcres ")
        + QStringLiteral(" FROM APLICACAOP, PARCELAP, RATEIODESPESA, PERMISSAO ") + range
        + QStringLiteral(" AND  APLICACAOP.CODIGOEMP       = RATEIODESPESA.CODIGOEMP")
        + QStringLiteral(" AND  APLICACAOP.CODIGOAPLICACAO = RATEIODESPESA.APLICACAOORI")
        + QStringLiteral(" AND  APLICACAOP.CODIGOCATEGORIA = RATEIODESPESA.CATEGORIAORI") + fromInitialDate + filters
        + QStringLiteral("UNION ALL") + QStringLiteral(" SELECT ") + keyColumns
        + QStringLiteral(" APLICACAOP.CODIGOAPLICACAO AS APLICACAO,") + dateColumns + QStringLiteral(" (APLICACAOP.VALOR) AS ValorLiq, ")
        + QStringLiteral(" (APLICACAOP.VALORDESCONTO)  AS ValorDesc, ") + QStringLiteral(" (APLICACAOP.VALORACRESCIMO) AS ValorAcres ")
        + QStringLiteral(" FROM APLICACAOP, PARCELAP, PERMISSAO ") + range + fromInitialDate + filters
        + QStringLiteral(" AND NOT EXISTS ( SELECT * FROM RATEIODESPESA ")
        + QStringLiteral("WHERE APLICACAOP.CODIGOEMP       = RATEIODESPESA.CODIGOEMP")
        + QStringLiteral(" AND  APLICACAOP.CODIGOAPLICACAO = RATEIODESPESA.APLICACAOORI")
        + QStringLiteral(" AND  APLICACAOP.CODIGOCATEGORIA = RATEIODESPESA.CATEGORIAORI)") + QStringLiteral("ORDER BY 1,2,3,4,5,6,7,8,9");
}

// Revenue keeps its paid condition apart because its base-date bound sits outside beforeDisregard.
// Each statement must therefore add both.
struct RevenueSelection : InstalmentSelection {
    QString paid;
};

RevenueSelection revenueSelection(const AllocationParameters &p)
{
    RevenueSelection s;
    // Same range and permission join as the expense side, but on APLICACAOR.
    s.range = QStringLiteral("WHERE APLICACAOR.CODIGOEMP >= '") + p.initialCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  APLICACAOR.CODIGOEMP <= '") + p.finalCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  APLICACAOR.CODIGOEMP  =  PERMISSAO.CODIGOEMP ") + QStringLiteral(" AND  PERMISSAO.MATRICULA   = '")
        + user(p) + QStringLiteral("' ");
    // As on the expense side, this is an empty piece when no initial date is given.
    s.fromInitialDate =
        p.hasInitialDate() ? QStringLiteral(" AND  APLICACAOR.RECEBIMENTO >=  ") + initialDateLiteral(p) + QStringLiteral(" ") : QString();
    // The base-date bound is not part of this piece; revenueSourceSql and instalmentOriginSql
    // write it after paid.
    s.paid = QStringLiteral(" AND  APLICACAOR.RECEBIMENTO IS NOT NULL");
    // Joins PARCELAR on six key columns, since this side has no company type or code. It drops
    // instalments received by the 'RECPARCAN ' document and those with a zero value. The VALOR <>
    // 0 test also keeps the divisor of revenueSplitShare nonzero.
    s.beforeDisregard = QStringLiteral(" AND  PARCELAR.CODIGOEMP         = APLICACAOR.CODIGOEMP ")
        + QStringLiteral(" AND  PARCELAR.CODIGOUNIDADE     = APLICACAOR.CODIGOUNIDADE ")
        + QStringLiteral(" AND  PARCELAR.CODIGODOCUMENTO   = APLICACAOR.CODIGODOCUMENTO ")
        + QStringLiteral(" AND  PARCELAR.SERIE             = APLICACAOR.SERIE ")
        + QStringLiteral(" AND  PARCELAR.NUMERO            = APLICACAOR.NUMERO ")
        + QStringLiteral(" AND  PARCELAR.PARCELA           = APLICACAOR.PARCELA ")
        + QStringLiteral(" AND  PARCELAR.DoctoRecebimento <> 'RECPARCAN '  ") + QStringLiteral(" AND  PARCELAR.VALOR <> 0 ");
    // Same category exclusion as the expense side, matched through APLICACAOR.
    s.notDisregarded = QStringLiteral(" AND NOT EXISTS (SELECT * FROM CATEGORIAGTR ")
        + QStringLiteral("WHERE CATEGORIAGTR.CodigoEmp     = APLICACAOR.CodigoEmp ")
        + QStringLiteral(" AND  CATEGORIAGTR.CodigoUnidade = APLICACAOR.CodigoUnidade ")
        + QStringLiteral(" AND  CATEGORIAGTR.Categoria     = APLICACAOR.CodigoCategoria) ");
    // Leaves out instalments whose document is in DOCUMENTOR with Status 'C ', matched on the
    // document columns only.
    s.afterDisregard = QStringLiteral(" AND NOT EXISTS (SELECT * FROM DOCUMENTOR ")
        + QStringLiteral("WHERE APLICACAOR.CodigoEmp       = DOCUMENTOR.CodigoEmp ")
        + QStringLiteral(" AND  APLICACAOR.CodigoUnidade   = DOCUMENTOR.CodigoUnidade ")
        + QStringLiteral(" AND  APLICACAOR.CodigoDocumento = DOCUMENTOR.CodigoDocumento ")
        + QStringLiteral(" AND  APLICACAOR.Serie           = DOCUMENTOR.Serie ")
        + QStringLiteral(" AND  APLICACAOR.Numero          = DOCUMENTOR.Numero ")
        + QStringLiteral(" AND  DOCUMENTOR.Status          = 'C ')");
    return s;
}

// The instalment's share of the split, as a real number where the server divides integers.
QString revenueSplitShare(const AllocationParameters &p)
{
    // This is the part of the whole instalment held by one application row. For example, 30 of 120
    // gives 0.25 with real division, while integer division would give 0 and wipe the share.
    return realDivision(p) ? QStringLiteral("(APLICACAOR.VALOR * 1.0/PARCELAR.VALOR)")
                           : QStringLiteral("(APLICACAOR.VALOR/PARCELAR.VALOR)");
}

QString revenueNetOfTaxes()
{
    // The instalment value less the six withheld amounts. Multiplied by the split share, it
    // spreads the net among the instalment's application rows.
    return QStringLiteral("(PARCELAR.VALOR - PARCELAR.VALORIRRF - PARCELAR.VALORINSS - PARCELAR.VALORCSLL- "
                          "PARCELAR.VALORCOFINS - PARCELAR.VALORPIS - PARCELAR.VALORISS)");
}

QString revenueSourceSql(const AllocationParameters &p)
{
    // Six key columns on this side, so ORDER BY 1 to 7 sorts by key and then by application.
    const QString keyColumns = QStringLiteral(" APLICACAOR.CodigoEmp AS CODIGOEMP,")
        + QStringLiteral(" APLICACAOR.CodigoUnidade AS CODIGOUNIDADE,") + QStringLiteral(" APLICACAOR.CodigoDocumento AS CODIGODOCUMENTO,")
        + QStringLiteral(" APLICACAOR.Serie AS SERIE,") + QStringLiteral(" APLICACAOR.Numero AS NUMERO,")
        + QStringLiteral(" APLICACAOR.Parcela AS PARCELA,");
    const QString dateColumns = QStringLiteral(" APLICACAOR.CODIGOCATEGORIA AS CATEGORIA,")
        + QStringLiteral(" APLICACAOR.EMISSAO AS EMISSAO,") + QStringLiteral(" APLICACAOR.VENCIMENTO AS VENCIMENTO,")
        + QStringLiteral(" APLICACAOR.RECEBIMENTO AS RECEBIMENTO,");
    const RevenueSelection selection = revenueSelection(p);
    const QString &range = selection.range;
    const QString &fromInitialDate = selection.fromInitialDate;
    const QString &paid = selection.paid;
    const QString filters = selection.filters();
    const QString h = hundred(p);
    const QString splitShare = revenueSplitShare(p);
    const QString netOfTaxes = revenueNetOfTaxes();
    // Other deductions plus discount, taken from the instalment and split in the same proportion
    // as the net.
    const QString deductions = QStringLiteral("(PARCELAR.VALOROUTROD + PARCELAR.VALORDESCONTO)");

    QString withRule = QStringLiteral("SELECT ") + keyColumns + QStringLiteral(" RATEIORECEITA.APLICACAODEST AS APLICACAO,") + dateColumns;
    // With removeTaxes, net and discount come from the instalment totals, scaled by the split
    // share and then by the rule. For example, net 1000, share 0.25 and rule 40 give 1000 * 0.25 *
    // 40 / 100 = 100. Without it, the application row's own VALOR and VALORDESCONTO are split by
    // the rule.
    if (p.removeTaxes)
        withRule += QStringLiteral(" ((") + netOfTaxes + QStringLiteral(" * ") + splitShare
            + QStringLiteral(") * (RATEIORECEITA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorLiq, ") + QStringLiteral(" ((")
            + deductions + QStringLiteral(" * ") + splitShare + QStringLiteral(") * ( RATEIORECEITA.PERCRATEIO) / ") + h
            + QStringLiteral(" ) AS ValorDesc,");
    else
        withRule += QStringLiteral(" ((APLICACAOR.VALOR) * ( RATEIORECEITA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorLiq, ")
            + QStringLiteral(" ((APLICACAOR.VALORDESCONTO) * ( RATEIORECEITA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorDesc, ");
    // The surcharge always comes from the application row, in both branches. The base-date bound
    // is added here because revenue keeps it out of beforeDisregard.
    withRule += QStringLiteral(" ((APLICACAOR.VALORACRESCIMO) * ( RATEIORECEITA.PERCRATEIO) / ") + h + QStringLiteral(") AS ValorAcres ")
        + QStringLiteral(" FROM APLICACAOR, PARCELAR, RATEIORECEITA, PERMISSAO ") + range
        + QStringLiteral(" AND  APLICACAOR.CODIGOEMP       = RATEIORECEITA.CODIGOEMP")
        + QStringLiteral(" AND  APLICACAOR.CODIGOAPLICACAO = RATEIORECEITA.APLICACAOORI")
        + QStringLiteral(" AND  APLICACAOR.CODIGOCATEGORIA = RATEIORECEITA.CATEGORIAORI") + fromInitialDate + paid
        + QStringLiteral(" AND  APLICACAOR.RECEBIMENTO <=  ") + baseDateLiteral(p) + QStringLiteral(" ") + filters;

    // Rows with no rule keep their own application and take no PERCRATEIO factor; the NOT EXISTS
    // at the end keeps them apart from the first branch.
    QString withoutRule =
        QStringLiteral(" SELECT ") + keyColumns + QStringLiteral(" APLICACAOR.CODIGOAPLICACAO AS APLICACAO,") + dateColumns;
    // With removeTaxes the net and deductions are still scaled by the split share, so a rule-less
    // row carries only its own part of the instalment.
    if (p.removeTaxes)
        withoutRule += QStringLiteral(" ((") + netOfTaxes + QStringLiteral(" * ") + splitShare + QStringLiteral(")) AS ValorLiq, ")
            + QStringLiteral(" ((") + deductions + QStringLiteral(" * ") + splitShare + QStringLiteral(")) AS ValorDesc,");
    else
        withoutRule += QStringLiteral(" (APLICACAOR.VALOR)  AS ValorLiq, ") + QStringLiteral(" (APLICACAOR.VALORDESCONTO) AS ValorDesc, ");
    withoutRule += QStringLiteral(" (APLICACAOR.VALORACRESCIMO) AS ValorAcres ") + QStringLiteral(" FROM APLICACAOR, PARCELAR, PERMISSAO ")
        + range + fromInitialDate + paid + QStringLiteral(" AND  APLICACAOR.RECEBIMENTO  <=  ") + baseDateLiteral(p) + QStringLiteral(" ")
        + filters + QStringLiteral(" AND NOT EXISTS ( SELECT * FROM RATEIORECEITA ")
        + QStringLiteral("WHERE APLICACAOR.CODIGOEMP       = RATEIORECEITA.CODIGOEMP")
        + QStringLiteral(" AND  APLICACAOR.CODIGOAPLICACAO = RATEIORECEITA.APLICACAOORI")
        + QStringLiteral(" AND  APLICACAOR.CODIGOCATEGORIA = RATEIORECEITA.CATEGORIAORI)");

    // "UNION ALL" directly follows the closing parenthesis of the filters, and withoutRule begins
    // with a space, so the branches join into one statement.
    return withRule + QStringLiteral("UNION ALL") + withoutRule + QStringLiteral("ORDER BY 1,2,3,4,5,6,7 ");
}

// The identity of a result row, as the look-up and the addition find it (ten columns, eight
// on the revenue side).
QString instalmentIdentityWhere(const AllocationParameters &p, const SourceRow &row)
{
    // The column layout is used only to check, below, that the pieces cover every identity column.
    const InstalmentColumns c(p.side);
    // Piece i pairs with row value i: the key columns, then application and category. The expense
    // side adds company type and code, which gives ten comparisons there and eight on revenue.
    QStringList pieces = {QStringLiteral("WHERE CODIGOEMP       = '"), QStringLiteral(" AND  CODIGOUNIDADE   = '")};
    if (expense(p))
        pieces << QStringLiteral(" AND  TIPOEMPRESA     = '") << QStringLiteral(" AND  CODIGOEMPRESA   = '");
    pieces << QStringLiteral(" AND  CODIGODOCUMENTO = '") << QStringLiteral(" AND  SERIE           = '")
           << QStringLiteral(" AND  NUMERO          = '") << QStringLiteral(" AND  PARCELA         = '")
           << QStringLiteral(" AND  CODIGOAPLICACAO = '") << QStringLiteral(" AND  CODIGOCATEGORIA = '");
    QString out;
    for (int i = 0; i < pieces.size(); ++i)
        out += pieces.at(i) + text(row, i) + QStringLiteral("' ");
    // Category is the last identity column, so the number of pieces must equal its index plus one.
    Q_ASSERT(pieces.size() == c.category() + 1);
    return out;
}

// The identity of a bank result row.
QString bankIdentityWhere(const AllocationParameters &p, const SourceRow &row)
{
    using namespace BankColumn;
    // Ten columns identify a bank result row. DATA and HORA are compared as date-time literals of
    // the dialect, not as quoted text, which matches how bankInsertSql writes them.
    return QStringLiteral("WHERE CODIGOEMP       = '") + text(row, CodigoEmp) + QStringLiteral("' ")
        + QStringLiteral(" AND  CODIGOBANCO     = '") + text(row, CodigoBanco) + QStringLiteral("' ")
        + QStringLiteral(" AND  CODIGOAGENCIA   = '") + text(row, CodigoAgencia) + QStringLiteral("' ")
        + QStringLiteral(" AND  CODIGOCONTA     = '") + text(row, CodigoConta) + QStringLiteral("' ")
        + QStringLiteral(" AND  CODIGODOCUMENTO = '") + text(row, CodigoDocumento) + QStringLiteral("' ")
        + QStringLiteral(" AND  NUMERO          = '") + text(row, Numero) + QStringLiteral("' ")
        + QStringLiteral(" AND  DATA            =  ") + dateTimeLiteral(row.value(Data), *p.dialect) + QStringLiteral(" ")
        + QStringLiteral(" AND  HORA            =  ") + dateTimeLiteral(row.value(Hora), *p.dialect) + QStringLiteral(" ")
        + QStringLiteral(" AND  APLICACAO       = '") + text(row, Aplicacao) + QStringLiteral("' ")
        + QStringLiteral(" AND  CATEGORIA       = '") + text(row, Categoria) + QStringLiteral("' ");
}

QString companyRange(const QString &table, const AllocationParameters &p)
{
    // Both bounds are inclusive and compare the codes as quoted text.
    return table + QStringLiteral(".CODIGOEMP >= '") + p.initialCompany + QStringLiteral("' ") + QStringLiteral(" AND  ") + table
        + QStringLiteral(".CODIGOEMP <= '") + p.finalCompany + QStringLiteral("' ");
}

// The stored results of the range from `dateColumn` on (all of them without an initial date),
// of the user's companies.
ResultScope resultScope(const QString &table, const QString &dateColumn, const QString &permissionPad, const AllocationParameters &p)
{
    QString condition = companyRange(table, p);
    // With an initial date, only results dated from that day on fall in scope; without one, every
    // stored result of the company range does.
    if (p.hasInitialDate())
        condition += QStringLiteral(" AND  ") + table + QLatin1Char('.') + dateColumn + QStringLiteral(" >=  ") + initialDateLiteral(p)
            + QStringLiteral(" ");
    // permissionPad only lines up the SQL text. The EXISTS on PERMISSAO limits the scope to
    // companies the user may see, the same limit the source queries apply.
    condition += QStringLiteral(" AND EXISTS ( SELECT * FROM PERMISSAO ") + QStringLiteral("WHERE ") + table
        + QStringLiteral(".CODIGOEMP  =  PERMISSAO.CODIGOEMP ") + QStringLiteral(" AND  PERMISSAO.MATRICULA") + permissionPad
        + QStringLiteral("= '") + user(p) + QStringLiteral("') ");
    return {table, condition};
}

} // namespace

QString instalmentResultTable(AllocationSide side)
{
    return side == AllocationSide::Expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
}

QString bankResultTable(AllocationSide side)
{
    return side == AllocationSide::Expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
}

// The condition has no leading WHERE of its own, so the keyword is added here.
QString ResultScope::deleteSql() const { return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + condition; }

ResultScope instalmentResultScope(const AllocationParameters &p)
{
    // Instalment results are scoped by their receipt date.
    return resultScope(instalmentResultTable(p.side), QStringLiteral("RECEBIMENTO"), QStringLiteral("      "), p);
}

// Removes the instalment results of the range and dates that the run is about to recompute.
QString deleteInstalmentResultsSql(const AllocationParameters &p) { return instalmentResultScope(p).deleteSql(); }

// The two sides differ in key columns, tables and amount formulas, so each has its own builder.
QString instalmentSourceSql(const AllocationParameters &p) { return expense(p) ? expenseSourceSql(p) : revenueSourceSql(p); }

QString instalmentLookupSql(const AllocationParameters &p, const SourceRow &row)
{
    // Shares its WHERE with instalmentAddSql, so a row found here is exactly the row that an
    // addition would update.
    return QStringLiteral("SELECT * FROM ") + instalmentResultTable(p.side) + QStringLiteral(" ") + instalmentIdentityWhere(p, row);
}

QString instalmentInsertSql(const AllocationParameters &p, const SourceRow &row)
{
    const InstalmentColumns c(p.side);
    QString sql = QStringLiteral("INSERT INTO ") + instalmentResultTable(p.side) + QStringLiteral(" ( ") + QStringLiteral(" CodigoEmp, ")
        + QStringLiteral(" CodigoUnidade, ");
    if (expense(p))
        sql += QStringLiteral(" TipoEmpresa, ") + QStringLiteral(" CodigoEmpresa, ");
    sql += QStringLiteral(" CodigoDocumento, ") + QStringLiteral(" Serie, ") + QStringLiteral(" Numero, ") + QStringLiteral(" Parcela, ")
        + QStringLiteral(" CodigoAplicacao, ") + QStringLiteral(" CodigoCategoria, ") + QStringLiteral(" Emissao, ")
        + QStringLiteral(" Vencimento, ") + QStringLiteral(" Recebimento, ") + QStringLiteral(" Valor, ")
        + QStringLiteral(" ValorDesconto, ") + QStringLiteral(" ValorAcrescimo ) ") + QStringLiteral(" VALUES ( ");
    // Columns 0 through category are the identity texts, quoted in row order; the column list
    // above names them in the same order.
    for (int i = 0; i <= c.category(); ++i)
        sql += QStringLiteral("'") + text(row, i) + QStringLiteral("', ");
    // The three dates are written as day literals, dropping any time, and become NULL when their
    // text holds no readable date.
    for (int i : {c.emissao(), c.vencimento(), c.recebimento()})
        sql += QStringLiteral(" ") + dateLiteral(row.value(i), *p.dialect) + QStringLiteral(", ");
    // The three amounts go through shareAmount, so each is rounded to cents before it is written.
    return sql + QStringLiteral(" ") + amount(p, row, c.valor()) + QStringLiteral(", ") + QStringLiteral(" ") + amount(p, row, c.desconto())
        + QStringLiteral(", ") + QStringLiteral(" ") + amount(p, row, c.acrescimo()) + QStringLiteral(") ");
}

QString instalmentAddSql(const AllocationParameters &p, const SourceRow &row)
{
    const InstalmentColumns c(p.side);
    // Adds a further share to the stored row of the same identity. Source rows that share an
    // identity, such as two rule rows with the same destination application, therefore add up
    // instead of being written twice.
    return QStringLiteral("UPDATE ") + instalmentResultTable(p.side) + QStringLiteral(" SET VALOR = VALOR + ") + amount(p, row, c.valor())
        + QStringLiteral(", ") + QStringLiteral("            VALORDESCONTO = VALORDESCONTO + ") + amount(p, row, c.desconto())
        + QStringLiteral(", ") + QStringLiteral("            VALORACRESCIMO = VALORACRESCIMO + ") + amount(p, row, c.acrescimo())
        + QStringLiteral(" ") + instalmentIdentityWhere(p, row);
}

ResultScope bankResultScope(const AllocationParameters &p)
{
    // Bank results are scoped by the movement date.
    return resultScope(bankResultTable(p.side), QStringLiteral("DATA"), QStringLiteral("  "), p);
}

QString deleteBankResultsSql(const AllocationParameters &p) { return bankResultScope(p).deleteSql(); }

namespace {

// The bank movements a calculation reads, in the pieces its statements join.
struct BankSelection {
    // Opens the WHERE clause and must come first; the other pieces start with AND.
    QString companiesOfUser;
    // Joins the movement to the rule table of its side on company, application and category.
    QString ruleOfMovement;
    // The base-date bound is always present; the initial-date bound only when one is given.
    QString dateRange;
    QString notDisregarded;
    // Requires the movement's account to exist in CONTA and to pass the chosen active and internal
    // filters.
    QString accountChosen;
    // The opposite of ruleOfMovement: keeps only movements with no rule for their application and
    // category.
    QString withoutRule;
    QString manual;
    QString automatic;
    // Expense reads movements with SINAL '2', revenue those with SINAL '1'.
    QString sign;
    QString transactionTax;
};

BankSelection bankSelection(const AllocationParameters &p)
{
    // The same rule table name is used in the join and in the NOT EXISTS, so the two branches
    // cover complementary sets of movements.
    const QString rules = expense(p) ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
    BankSelection s;
    s.companiesOfUser = QStringLiteral("WHERE MOVIMENTOBANCO.CODIGOEMP >= '") + p.initialCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  MOVIMENTOBANCO.CODIGOEMP <= '") + p.finalCompany + QStringLiteral("' ")
        + QStringLiteral(" AND  MOVIMENTOBANCO.CODIGOEMP  =  PERMISSAO.CODIGOEMP ") + QStringLiteral(" AND  PERMISSAO.MATRICULA       = '")
        + user(p) + QStringLiteral("' ");
    s.ruleOfMovement = QStringLiteral(" AND  MOVIMENTOBANCO.CODIGOEMP = ") + rules + QStringLiteral(".CODIGOEMP")
        + QStringLiteral(" AND  MOVIMENTOBANCO.APLICACAO = ") + rules + QStringLiteral(".APLICACAOORI")
        + QStringLiteral(" AND  MOVIMENTOBANCO.CATEGORIA = ") + rules + QStringLiteral(".CATEGORIAORI");
    // Movements are bounded by DATA, the field that bankResultScope also uses to decide which
    // stored results to delete.
    s.dateRange =
        (p.hasInitialDate() ? QStringLiteral(" AND  MOVIMENTOBANCO.DATA >=  ") + initialDateLiteral(p) + QStringLiteral(" ") : QString())
        + QStringLiteral(" AND  MOVIMENTOBANCO.DATA  <=  ") + baseDateLiteral(p) + QStringLiteral(" ");
    s.notDisregarded = QStringLiteral(" AND NOT EXISTS (SELECT * FROM CATEGORIAGTR ")
        + QStringLiteral("WHERE CATEGORIAGTR.CodigoEmp     = MOVIMENTOBANCO.CodigoEmp ")
        + QStringLiteral(" AND  CATEGORIAGTR.CodigoUnidade = MOVIMENTOBANCO.CodigoUnidade ")
        + QStringLiteral(" AND  CATEGORIAGTR.Categoria     = MOVIMENTOBANCO.Categoria) ");
    QString attributes;
    // When both flags are equal, whether both on or both off, no condition is added and every
    // account passes. With only ativas set the filter is INATIVA = '0', and with only inativas it
    // is '1'.
    if (p.accounts.ativas != p.accounts.inativas)
        attributes += p.accounts.ativas ? QStringLiteral("  AND  CONTA.INATIVA = '0' ") : QStringLiteral("  AND  CONTA.INATIVA = '1' ");
    // Likewise for internal and external accounts: only one of the two set filters on INTERNA.
    if (p.accounts.internas != p.accounts.externas)
        attributes += p.accounts.internas ? QStringLiteral("  AND  CONTA.INTERNA = '1' ") : QStringLiteral("  AND  CONTA.INTERNA = '0' ");
    s.accountChosen = QStringLiteral(" AND EXISTS (SELECT 1 FROM CONTA ")
        + QStringLiteral(" WHERE CODIGOEMP     = MOVIMENTOBANCO.CODIGOEMP ")
        + QStringLiteral("  AND  CODIGOBANCO   = MOVIMENTOBANCO.CODIGOBANCO ")
        + QStringLiteral("  AND  CODIGOAGENCIA = MOVIMENTOBANCO.CODIGOAGENCIA ")
        + QStringLiteral("  AND  CODIGO        = MOVIMENTOBANCO.CODIGOCONTA ") + attributes + QStringLiteral(" ) ");
    s.withoutRule = QStringLiteral(" AND NOT EXISTS ( SELECT * FROM ") + rules + QStringLiteral(" ")
        + QStringLiteral("WHERE MOVIMENTOBANCO.CODIGOEMP = ") + rules + QStringLiteral(".CODIGOEMP")
        + QStringLiteral(" AND  MOVIMENTOBANCO.APLICACAO = ") + rules + QStringLiteral(".APLICACAOORI")
        + QStringLiteral(" AND  MOVIMENTOBANCO.CATEGORIA = ") + rules + QStringLiteral(".CATEGORIAORI)");
    s.manual = QStringLiteral(" AND  MOVIMENTOBANCO.MANUAL = 'S' ");
    s.automatic = QStringLiteral(" AND  MOVIMENTOBANCO.MANUAL = 'N' ");
    // The sign separates the two sides' movements within the one MOVIMENTOBANCO table.
    s.sign = expense(p) ? QStringLiteral(" AND  MOVIMENTOBANCO.SINAL = '2' ") : QStringLiteral(" AND  MOVIMENTOBANCO.SINAL = '1' ");
    s.transactionTax = QStringLiteral(" AND  MOVIMENTOBANCO.CODIGODOCUMENTO = 'CPMF      ' ");
    return s;
}

} // namespace

QString bankSourceSql(const AllocationParameters &p)
{
    const QString rules = expense(p) ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
    // first only drops the leading space. withRule picks the destination application and the
    // amount scaled by PERCRATEIO, and adds the rule table to FROM. Column order matches
    // bankSourceColumns, through which rows are read.
    const auto columns = [&](bool withRule, bool first) {
        return (first ? QStringLiteral("SELECT ") : QStringLiteral(" SELECT ")) + QStringLiteral(" MOVIMENTOBANCO.CodigoEmp AS CODIGOEMP,")
            + QStringLiteral(" MOVIMENTOBANCO.CodigoBanco AS CODIGOBANCO,")
            + QStringLiteral(" MOVIMENTOBANCO.CodigoAgencia AS CODIGOAGENCIA,")
            + QStringLiteral(" MOVIMENTOBANCO.CodigoConta  AS CODIGOCONTA,")
            + QStringLiteral(" MOVIMENTOBANCO.CodigoDocumento AS CODIGODOCUMENTO,") + QStringLiteral(" MOVIMENTOBANCO.Numero AS NUMERO,")
            + QStringLiteral(" MOVIMENTOBANCO.Data AS DATA,") + QStringLiteral(" MOVIMENTOBANCO.Hora AS HORA,")
            + (withRule ? QStringLiteral(" ") + rules + QStringLiteral(".APLICACAODEST AS APLICACAO,")
                        : QStringLiteral(" MOVIMENTOBANCO.APLICACAO AS APLICACAO,"))
            + QStringLiteral(" MOVIMENTOBANCO.CATEGORIA AS CATEGORIA,")
            + (withRule ? QStringLiteral(" ((MOVIMENTOBANCO.VALOR) * ( ") + rules + QStringLiteral(".PERCRATEIO) / ") + hundred(p)
                       + QStringLiteral(") AS ValorLiq, ")
                        : QStringLiteral(" (MOVIMENTOBANCO.VALOR) AS ValorLiq, "))
            + QStringLiteral(" MOVIMENTOBANCO.CodigoUnidade AS CODIGOUNIDADE,")
            + QStringLiteral(" MOVIMENTOBANCO.TipoEmpresa AS TIPOEMPRESA,")
            + QStringLiteral(" MOVIMENTOBANCO.CodigoEmpresa AS CODIGOEMPRESA,") + QStringLiteral(" MOVIMENTOBANCO.Historico AS HISTORICO,")
            + QStringLiteral(" MOVIMENTOBANCO.Compensacao AS COMPENSACAO,")
            + QStringLiteral(" MOVIMENTOBANCO.CONTABILIZADO AS CONTABILIZADO,")
            + QStringLiteral(" MOVIMENTOBANCO.TRANSFERENCIA AS TRANSFERENCIA,")
            + QStringLiteral(" MOVIMENTOBANCO.ADIANTAMENTO AS ADIANTAMENTO,")
            + QStringLiteral(" MOVIMENTOBANCO.CREDITOCHEQUE AS CREDITOCHEQUE,") + QStringLiteral(" MOVIMENTOBANCO.MatrCad AS MatrCad,")
            + QStringLiteral(" MOVIMENTOBANCO.DataCad AS DataCad,") + QStringLiteral(" MOVIMENTOBANCO.MatrAlt AS MatrAlt,")
            + QStringLiteral(" MOVIMENTOBANCO.DataAlt AS DataAlt,") + QStringLiteral(" MOVIMENTOBANCO.MatrComp AS MatrComp,")
            + QStringLiteral(" MOVIMENTOBANCO.DataComp AS DataComp ")
            + (withRule ? QStringLiteral(" FROM MOVIMENTOBANCO, ") + rules + QStringLiteral(", PERMISSAO ")
                        : QStringLiteral(" FROM MOVIMENTOBANCO, PERMISSAO "));
    };
    const BankSelection selection = bankSelection(p);
    const QString &companiesOfUser = selection.companiesOfUser;
    const QString &ruleOfMovement = selection.ruleOfMovement;
    const QString &dateRange = selection.dateRange;
    const QString &notDisregarded = selection.notDisregarded;
    const QString &accountChosen = selection.accountChosen;
    const QString &withoutRule = selection.withoutRule;
    const QString &manual = selection.manual;
    const QString &automatic = selection.automatic;
    const QString &sign = selection.sign;
    const QString &transactionTax = selection.transactionTax;
    const QString unionAll = QStringLiteral("UNION ALL");

    // Manual movements through the rules, then those without a rule; on the expense side the
    // automatic transaction-tax movements likewise.
    QString sql = columns(true, true) + companiesOfUser + ruleOfMovement + dateRange + manual + sign + notDisregarded + accountChosen;
    // Expense has four branches: manual movements with and without a rule, then automatic
    // transaction-tax movements with and without a rule. Revenue reads only the two manual
    // branches.
    if (expense(p))
        sql += unionAll + columns(false, false) + companiesOfUser + dateRange + notDisregarded + accountChosen + withoutRule + manual + sign
            + unionAll + columns(true, false) + companiesOfUser + ruleOfMovement + dateRange + transactionTax + automatic + sign
            + notDisregarded + accountChosen + unionAll + columns(false, false) + companiesOfUser + dateRange + notDisregarded
            + accountChosen + withoutRule + transactionTax + automatic + sign;
    else
        sql +=
            unionAll + columns(false, false) + companiesOfUser + dateRange + notDisregarded + withoutRule + manual + sign + accountChosen;
    // The ten sort columns are the ten identity columns of bankIdentityWhere, so all shares of one
    // result row come together.
    return sql + QStringLiteral("ORDER BY 1,2,3,4,5,6,7,8,9,10 ");
}

namespace {

// A summed amount, cast where the driver would read it with the type of its first value.
QString summedAmount(const AllocationParameters &p, const QString &expression)
{
    // Totals are summed on the server, so no share arithmetic happens in the program.
    const QString sum = QStringLiteral("SUM(") + expression + QStringLiteral(")");
    // The cast applies only where the dialect asks for it; elsewhere the plain SUM is returned.
    return p.dialect->castsNumericForReading() ? QStringLiteral("CAST(") + sum + QStringLiteral(" AS REAL)") : sum;
}

QString originColumns(const QString &table, const QString &application, const QString &category, const QString &amount)
{
    // Returns five columns: company, unit, application, category and the summed amount named
    // VALOR.
    return QStringLiteral("SELECT ") + table + QStringLiteral(".CodigoEmp AS CODIGOEMP, ") + table
        + QStringLiteral(".CodigoUnidade AS CODIGOUNIDADE, ") + table + QLatin1Char('.') + application + QStringLiteral(" AS APLICACAO, ")
        + table + QLatin1Char('.') + category + QStringLiteral(" AS CATEGORIA, ") + amount + QStringLiteral(" AS VALOR ");
}

QString originGroups(const QString &table, const QString &application, const QString &category)
{
    // Groups on the same four columns that originColumns selects, as the aggregate requires.
    return QStringLiteral(" GROUP BY ") + table + QStringLiteral(".CodigoEmp, ") + table + QStringLiteral(".CodigoUnidade, ") + table
        + QLatin1Char('.') + application + QStringLiteral(", ") + table + QLatin1Char('.') + category;
}

} // namespace

QString instalmentOriginSql(const AllocationParameters &p)
{
    // Totals per company, unit, application and category of the instalments a pass reads, before
    // any split by rules. The category exclusion is left out, so disregarded categories are
    // counted too.
    if (expense(p)) {
        const InstalmentSelection s = expenseSelection(p);
        return originColumns(QStringLiteral("APLICACAOP"), QStringLiteral("CODIGOAPLICACAO"), QStringLiteral("CODIGOCATEGORIA"),
                             summedAmount(p, QStringLiteral("APLICACAOP.VALOR")))
            + QStringLiteral(" FROM APLICACAOP, PARCELAP, PERMISSAO ") + s.range + s.fromInitialDate + s.beforeDisregard + s.afterDisregard
            + originGroups(QStringLiteral("APLICACAOP"), QStringLiteral("CODIGOAPLICACAO"), QStringLiteral("CODIGOCATEGORIA"));
    }
    // Revenue must add paid and the base-date bound itself, since its beforeDisregard holds
    // neither.
    const RevenueSelection s = revenueSelection(p);
    // The amount of the pass's rows without a rule: net of taxes where it removes them.
    const QString amount = p.removeTaxes
        ? QStringLiteral("(") + revenueNetOfTaxes() + QStringLiteral(" * ") + revenueSplitShare(p) + QStringLiteral(")")
        : QStringLiteral("APLICACAOR.VALOR");
    return originColumns(QStringLiteral("APLICACAOR"), QStringLiteral("CODIGOAPLICACAO"), QStringLiteral("CODIGOCATEGORIA"),
                         summedAmount(p, amount))
        + QStringLiteral(" FROM APLICACAOR, PARCELAR, PERMISSAO ") + s.range + s.fromInitialDate + s.paid
        + QStringLiteral(" AND  APLICACAOR.RECEBIMENTO  <=  ") + baseDateLiteral(p) + QStringLiteral(" ") + s.beforeDisregard
        + s.afterDisregard
        + originGroups(QStringLiteral("APLICACAOR"), QStringLiteral("CODIGOAPLICACAO"), QStringLiteral("CODIGOCATEGORIA"));
}

QString bankOriginSql(const AllocationParameters &p)
{
    const BankSelection s = bankSelection(p);
    // The 1 = 1 lets each AND-prefixed piece sit inside parentheses. The movements taken match the
    // branches of bankSourceSql: manual ones, plus automatic transaction-tax ones on expense.
    QString taken = QStringLiteral(" AND ((1 = 1 ") + s.manual + QStringLiteral(")");
    if (expense(p))
        taken += QStringLiteral(" OR (1 = 1 ") + s.transactionTax + s.automatic + QStringLiteral(")");
    taken += QStringLiteral(") ");
    return originColumns(QStringLiteral("MOVIMENTOBANCO"), QStringLiteral("APLICACAO"), QStringLiteral("CATEGORIA"),
                         summedAmount(p, QStringLiteral("MOVIMENTOBANCO.VALOR")))
        + QStringLiteral(" FROM MOVIMENTOBANCO, PERMISSAO ") + s.companiesOfUser + s.dateRange + s.sign + s.accountChosen + taken
        + originGroups(QStringLiteral("MOVIMENTOBANCO"), QStringLiteral("APLICACAO"), QStringLiteral("CATEGORIA"));
}

QString bankLookupSql(const AllocationParameters &p, const SourceRow &row)
{
    // Shares bankIdentityWhere with bankAddSql, so a row found here is the row an addition
    // updates.
    return QStringLiteral("SELECT * FROM ") + bankResultTable(p.side) + QStringLiteral(" ") + bankIdentityWhere(p, row);
}

QString bankInsertSql(const AllocationParameters &p, const SourceRow &row)
{
    using namespace BankColumn;
    // A date column counts as present only when its text yields date digits. COMPENSACAO, DataAlt
    // and DataComp are left out of both the column list and VALUES when absent.
    const auto present = [&](int column) { return !dateDigits(row.value(column)).isEmpty(); };
    QString sql = QStringLiteral("INSERT INTO ") + bankResultTable(p.side) + QStringLiteral(" ( ");
    // The first fifteen columns are always written, in the order of the VALUES below.
    for (const char *column : {"CODIGOEMP", "CODIGOBANCO", "CODIGOAGENCIA", "CODIGOCONTA", "CODIGODOCUMENTO", "NUMERO", "DATA", "HORA",
                               "APLICACAO", "CATEGORIA", "VALOR", "CODIGOUNIDADE", "TIPOEMPRESA", "CODIGOEMPRESA", "HISTORICO"})
        sql += QStringLiteral("  ") + QLatin1String(column) + QStringLiteral(", ");
    if (present(Compensacao))
        sql += QStringLiteral("  COMPENSACAO, ");
    sql += QStringLiteral("  CONTABILIZADO, ") + QStringLiteral("  TRANSFERENCIA, ") + QStringLiteral("  ADIANTAMENTO, ")
        + QStringLiteral("  CREDITOCHEQUE, ") + QStringLiteral("  MatrCad, ") + QStringLiteral("  DataCad, ")
        + QStringLiteral("  MatrAlt,");
    if (present(DataAlt))
        sql += QStringLiteral("  DataAlt,");
    // DataComp is the last column, so whether it is present decides which name closes the list
    // with a parenthesis.
    sql += present(DataComp) ? QStringLiteral("  MatrComp, ") + QStringLiteral("  DataComp) ") : QStringLiteral("  MatrComp) ");
    sql += QStringLiteral(" VALUES ( ");
    for (int column : {CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CodigoDocumento, Numero})
        sql += QStringLiteral("'") + text(row, column) + QStringLiteral("', ");
    // Data and Hora keep their time of day, unlike the other dates, which are written as days.
    sql += QStringLiteral(" ") + dateTimeLiteral(row.value(Data), *p.dialect) + QStringLiteral(", ");
    sql += QStringLiteral(" ") + dateTimeLiteral(row.value(Hora), *p.dialect) + QStringLiteral(", ");
    sql += QStringLiteral("'") + text(row, Aplicacao) + QStringLiteral("', ") + QStringLiteral("'") + text(row, Categoria)
        + QStringLiteral("', ");
    // Only the amount goes through shareAmount and is rounded to cents.
    sql += QStringLiteral(" ") + amount(p, row, ValorLiq) + QStringLiteral(", ");
    for (int column : {CodigoUnidade, TipoEmpresa, CodigoEmpresa, Historico})
        sql += QStringLiteral("'") + text(row, column) + QStringLiteral("', ");
    if (present(Compensacao))
        sql += QStringLiteral(" ") + dateLiteral(row.value(Compensacao), *p.dialect) + QStringLiteral(", ");
    for (int column : {Contabilizado, Transferencia, Adiantamento, CreditoCheque, MatrCad})
        sql += QStringLiteral("'") + text(row, column) + QStringLiteral("', ");
    // DataCad is always written and becomes NULL when its text holds no readable date.
    sql += QStringLiteral(" ") + dateLiteral(row.value(DataCad), *p.dialect) + QStringLiteral(", ");
    sql += QStringLiteral("'") + text(row, MatrAlt) + QStringLiteral("', ");
    if (present(DataAlt))
        sql += QStringLiteral(" ") + dateLiteral(row.value(DataAlt), *p.dialect) + QStringLiteral(", ");
    // MatrComp is always written. DataComp follows it and closes the tuple only when present,
    // which mirrors the column list.
    if (present(DataComp))
        sql += QStringLiteral("'") + text(row, MatrComp) + QStringLiteral("', ") + QStringLiteral(" ")
            + dateLiteral(row.value(DataComp), *p.dialect) + QStringLiteral(") ");
    else
        sql += QStringLiteral("'") + text(row, MatrComp) + QStringLiteral("') ");
    return sql;
}

QString bankAddSql(const AllocationParameters &p, const SourceRow &row)
{
    // Only VALOR accumulates; the other columns keep the values of the first insert.
    return QStringLiteral("UPDATE ") + bankResultTable(p.side) + QStringLiteral(" SET VALOR = VALOR + ")
        + amount(p, row, BankColumn::ValorLiq) + QStringLiteral(" ") + bankIdentityWhere(p, row);
}

QStringList instalmentSourceColumns(AllocationSide side)
{
    // The source query's column names in order: sixteen on expense, fourteen on revenue. A row's
    // value i belongs to name i.
    QStringList names = {QStringLiteral("CODIGOEMP"), QStringLiteral("CODIGOUNIDADE")};
    if (side == AllocationSide::Expense)
        names << QStringLiteral("TIPOEMPRESA") << QStringLiteral("CODIGOEMPRESA");
    names << QStringLiteral("CODIGODOCUMENTO") << QStringLiteral("SERIE") << QStringLiteral("NUMERO") << QStringLiteral("PARCELA")
          << QStringLiteral("APLICACAO") << QStringLiteral("CATEGORIA") << QStringLiteral("EMISSAO") << QStringLiteral("VENCIMENTO")
          << QStringLiteral("RECEBIMENTO") << QStringLiteral("ValorLiq") << QStringLiteral("ValorDesc") << QStringLiteral("ValorAcres");
    return names;
}

QStringList bankSourceColumns()
{
    // Twenty-six names, in the order bankSourceSql selects them.
    return {QStringLiteral("CODIGOEMP"),
            QStringLiteral("CODIGOBANCO"),
            QStringLiteral("CODIGOAGENCIA"),
            QStringLiteral("CODIGOCONTA"),
            QStringLiteral("CODIGODOCUMENTO"),
            QStringLiteral("NUMERO"),
            QStringLiteral("DATA"),
            QStringLiteral("HORA"),
            QStringLiteral("APLICACAO"),
            QStringLiteral("CATEGORIA"),
            QStringLiteral("ValorLiq"),
            QStringLiteral("CODIGOUNIDADE"),
            QStringLiteral("TIPOEMPRESA"),
            QStringLiteral("CODIGOEMPRESA"),
            QStringLiteral("HISTORICO"),
            QStringLiteral("COMPENSACAO"),
            QStringLiteral("CONTABILIZADO"),
            QStringLiteral("TRANSFERENCIA"),
            QStringLiteral("ADIANTAMENTO"),
            QStringLiteral("CREDITOCHEQUE"),
            QStringLiteral("MatrCad"),
            QStringLiteral("DataCad"),
            QStringLiteral("MatrAlt"),
            QStringLiteral("DataAlt"),
            QStringLiteral("MatrComp"),
            QStringLiteral("DataComp")};
}

namespace {

QStringList instalmentResultColumns(AllocationSide side)
{
    // The result table's names, at the same positions as instalmentSourceColumns, so index i maps
    // a source column to its result column.
    QStringList columns = {QStringLiteral("CodigoEmp"), QStringLiteral("CodigoUnidade")};
    if (side == AllocationSide::Expense)
        columns << QStringLiteral("TipoEmpresa") << QStringLiteral("CodigoEmpresa");
    columns << QStringLiteral("CodigoDocumento") << QStringLiteral("Serie") << QStringLiteral("Numero") << QStringLiteral("Parcela")
            << QStringLiteral("CodigoAplicacao") << QStringLiteral("CodigoCategoria") << QStringLiteral("Emissao")
            << QStringLiteral("Vencimento") << QStringLiteral("Recebimento") << QStringLiteral("Valor") << QStringLiteral("ValorDesconto")
            << QStringLiteral("ValorAcrescimo");
    return columns;
}

const QStringList &bankResultColumns()
{
    // The result columns are named as the source's, but for the amount.
    static const QStringList columns = [] {
        QStringList c = bankSourceColumns();
        // Only the amount's name differs: the source calls it ValorLiq and the result table VALOR.
        c[BankColumn::ValorLiq] = QStringLiteral("VALOR");
        return c;
    }();
    return columns;
}

// How a column of a parked source row becomes a result value.
enum class Copy { Text, Day, Moment, Amount };

QString parkedInsertHead(const QString &table, const QStringList &columns, const QStringList &sources, const QList<Copy> &copies)
{
    QStringList selected;
    // Amount columns take V.column2, V.column3 and so on in the order they appear, because each
    // VALUES row lists the row number first and then its amounts. An instalment row with three
    // amounts uses column2 to column4.
    int amount = 2; // V.column1 is the row number
    for (int i = 0; i < columns.size(); ++i) {
        const QString &source = sources.at(i);
        switch (copies.at(i)) {
        // Keeps the first ten characters, the day, and sets the time to midnight.
        case Copy::Day: selected << QStringLiteral("substr(F.") + source + QStringLiteral(", 1, 10) || ' 00:00:00'"); break;
        case Copy::Moment: selected << QStringLiteral("F.") + source; break;
        case Copy::Amount: selected << QStringLiteral("V.column") + QString::number(amount++); break;
        // A NULL text from the parked row is written as an empty string.
        case Copy::Text: selected << QStringLiteral("COALESCE(F.") + source + QStringLiteral(", '')"); break;
        }
    }
    // The caller appends the VALUES tuples and then parkedInsertTail; every non-amount column
    // comes from the parked table joined on ROWID.
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
        + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM (VALUES ");
}

} // namespace

QString instalmentBatchInsertHead(const AllocationParameters &p)
{
    // A plain multi-row insert naming every result column; the caller appends one tuple per row in
    // the same column order.
    return QStringLiteral("INSERT INTO ") + instalmentResultTable(p.side) + QStringLiteral(" (")
        + instalmentResultColumns(p.side).join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
}

QString bankBatchInsertHead(const AllocationParameters &p)
{
    // Uses the result names, with VALOR in ValorLiq's position.
    return QStringLiteral("INSERT INTO ") + bankResultTable(p.side) + QStringLiteral(" (") + bankResultColumns().join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ");
}

QString instalmentParkedInsertHead(const AllocationParameters &p)
{
    const InstalmentColumns c(p.side);
    // Every column defaults to a text copy; dates and amounts are then overridden by their index.
    QList<Copy> copies(c.count(), Copy::Text);
    for (int i : {c.emissao(), c.vencimento(), c.recebimento()})
        copies[i] = Copy::Day;
    for (int i : {c.valor(), c.desconto(), c.acrescimo()})
        copies[i] = Copy::Amount;
    return parkedInsertHead(instalmentResultTable(p.side), instalmentResultColumns(p.side), instalmentSourceColumns(p.side), copies);
}

QString bankParkedInsertHead(const AllocationParameters &p)
{
    using namespace BankColumn;
    QList<Copy> copies(Count, Copy::Text);
    // Data and Hora are copied as stored, keeping their time.
    copies[Data] = copies[Hora] = Copy::Moment;
    copies[ValorLiq] = Copy::Amount;
    for (int i : {Compensacao, DataCad, DataAlt, DataComp})
        copies[i] = Copy::Day;
    return parkedInsertHead(bankResultTable(p.side), bankResultColumns(), bankSourceColumns(), copies);
}

QString parkedInsertTail(const QString &parkedTable)
{
    // Closes the VALUES list and joins each tuple's first value, the row number, to the parked
    // row's ROWID.
    return QStringLiteral(") AS V JOIN ") + parkedTable + QStringLiteral(" AS F ON F.ROWID = V.column1");
}

QString storedCandidatesSql(const AllocationParameters &p)
{
    const QString source = expense(p) ? QStringLiteral("APLICACAOP") : QStringLiteral("APLICACAOR");
    // The identity's key part is the first keyCount result columns, to which application and
    // category are added below.
    const QStringList key = instalmentResultColumns(p.side).mid(0, InstalmentColumns(p.side).keyCount);
    QString columns, join;
    for (const QString &k : key) {
        columns += QStringLiteral("R.") + k + QStringLiteral(", ");
        join += QStringLiteral(" AND R.") + k + QStringLiteral(" = A.") + k;
    }
    // Pairs stored results with source instalments of the range received between the initial and
    // base dates, matched on key and category. R.Recebimento is the stored receipt date. DISTINCT
    // removes repeats when several source rows match one stored row.
    return QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral("R.CodigoAplicacao, R.CodigoCategoria, R.Recebimento FROM ")
        + source + QStringLiteral(" A, ") + instalmentResultTable(p.side) + QStringLiteral(" R WHERE A.CodigoEmp >= '") + p.initialCompany
        + QStringLiteral("' AND A.CodigoEmp <= '") + p.finalCompany + QStringLiteral("' AND A.RECEBIMENTO >= ") + initialDateLiteral(p)
        + QStringLiteral(" AND A.RECEBIMENTO <= ") + baseDateLiteral(p) + join
        + QStringLiteral(" AND R.CodigoCategoria = A.CodigoCategoria AND EXISTS (SELECT * FROM PERMISSAO WHERE PERMISSAO.CODIGOEMP = "
                         "R.CodigoEmp AND PERMISSAO.MATRICULA = '")
        + user(p) + QStringLiteral("')");
}

// One distinct constant per side, so the expense and revenue calculations use separate lock keys.
qint64 sideLockKey(AllocationSide side)
{
    // An arbitrary constant of this module ("GTR" and the side), apart from other users' keys.
    return side == AllocationSide::Expense ? 0x475452'01LL : 0x475452'02LL;
}

QString sideWriteLockSql(const AllocationParameters &p)
{
    // Changes nothing, but a write statement takes the write lock at once.
    return QStringLiteral("DELETE FROM ") + instalmentResultTable(p.side) + QStringLiteral(" WHERE 1 = 0");
}

namespace {
QString sourceName(AllocationSide side, bool bankPass)
{
    // The bank pass has one name for both sides; the instalment pass is named by side.
    return bankPass                       ? QStringLiteral("Lançamentos Bancários")
        : side == AllocationSide::Expense ? QStringLiteral("Compromissos Pagos")
                                          : QStringLiteral("Títulos Recebidos");
}
} // namespace

QString passUnchangedText(AllocationSide side, bool bankPass, const DbError &cause)
{
    const QString source = sourceName(side, bankPass);
    QString why;
    // Two lock and refusal numbers have their own reason, and any other error falls back to a
    // general refusal. For example, a locked expense instalment pass reads "Compromissos Pagos não
    // recalculados: registros bloqueados por outro usuário".
    switch (cause.number) {
    case ErrRecordLocked: why = QStringLiteral("registros bloqueados por outro usuário"); break;
    case ErrDeleteRefused: why = QStringLiteral("há registros associados aos resultados"); break;
    default: why = QStringLiteral("o banco de dados recusou a gravação"); break;
    }
    return source + QStringLiteral(" não recalculados: ") + why;
}

QString negativeSharesText(AllocationSide side, bool bankPass, qint64 count, const Money &sum)
{
    // A count of 1 takes the singular; any other count takes the plural.
    const QString what = count == 1 ? QStringLiteral("valor negativo gravado") : QStringLiteral("valores negativos gravados");
    return sourceName(side, bankPass) + QStringLiteral(": %1 %2 como 0,00 (soma %3)").arg(count).arg(what, FormatRegional(sum));
}

QString noPermittedCompanyText() { return QStringLiteral("Usuário não possui permissão para nenhuma empresa do intervalo informado."); }

QString permittedCompaniesSql(const AllocationParameters &p)
{
    // Counts the user's permissions in the company range; a count of zero means the user can see
    // no company of the range.
    return QStringLiteral("SELECT COUNT(*) AS N FROM PERMISSAO WHERE PERMISSAO.MATRICULA = '") + user(p)
        + QStringLiteral("' AND PERMISSAO.CODIGOEMP >= '") + SqlQuoted(p.initialCompany) + QStringLiteral("' AND PERMISSAO.CODIGOEMP <= '")
        + SqlQuoted(p.finalCompany) + QStringLiteral("'");
}

QString otherCalculationText() { return QStringLiteral("Outro cálculo de rateio está em andamento. Tente novamente em instantes."); }

QString noSourceRowsText(AllocationSide side)
{
    // One message per side for a pass whose source query returned no rows.
    return side == AllocationSide::Expense ? QStringLiteral("Não existem registros em Compromissos Pagos para parâmetros informados")
                                           : QStringLiteral("Não existem registros em Títulos Recebidos para parâmetros informados");
}

QString noBankRowsText() { return QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados"); }

QString finishedText() { return QStringLiteral("Rateio finalizado para parâmetros informados"); }

QString earlierPaymentText(const AllocationParameters &p, const SourceRow &row, const QString &storedRecebimento)
{
    const InstalmentColumns c(p.side);
    // The session's company stands for column 0; the key parts, application and category follow,
    // each after a hyphen.
    QString out = QStringLiteral("Registro de rateio: ") + p.sessionCompany;
    // Every key part after the company trimmed, except the instalment.
    for (int i = 1; i < c.keyCount; ++i)
        out += QStringLiteral("-") + (i == c.keyCount - 1 ? row.value(i) : row.value(i).trimmed());
    out += QStringLiteral("-") + row.value(c.application()).trimmed() + QStringLiteral("-") + row.value(c.category()).trimmed();
    // The stored receipt day is shown as DD/MM/YYYY and is empty if its text holds no readable
    // date.
    return out + QStringLiteral(" Efetuado em data anterior (") + displayDay(storedRecebimento)
        + QStringLiteral(") a data inicial informada. Verifique e corrija");
}

QString dateDigits(const QString &t)
{
    // ymd is YYYYMMDD, so mid(6, 2) is the day, mid(4, 2) the month and left(4) the year, which
    // gives DDMMYYYY.
    const QString ymd = digitsAt(t, {{0, 4}, {5, 2}, {8, 2}});
    if (ymd.isEmpty())
        return {};
    return ymd.mid(6, 2) + ymd.mid(4, 2) + ymd.left(4);
}

QString dateTimeDigits(const QString &t)
{
    const QString day = dateDigits(t);
    if (day.isEmpty())
        return {};
    const QString hms = digitsAt(t, {{11, 2}, {14, 2}, {17, 2}});
    // A missing or non-digit time becomes 000000 instead of voiding the day, so a date-only text
    // still yields fourteen digits.
    return day + (hms.isEmpty() ? QStringLiteral("000000") : hms);
}

QString dateLiteral(const QString &dbText, const Dialect &dialect)
{
    const QString literal = SqlDate(dateDigits(dbText), dialect);
    // Any text without a readable date becomes the NULL keyword, never an empty or malformed
    // literal.
    return literal.isEmpty() ? QStringLiteral("NULL") : literal;
}

QString dateTimeLiteral(const QString &dbText, const Dialect &dialect)
{
    const QString literal = SqlDateTime(dateTimeDigits(dbText), dialect);
    return literal.isEmpty() ? QStringLiteral("NULL") : literal;
}

// YYYYMMDD compares as text in date order, unlike the DDMMYYYY of dateDigits.
QString sortableDay(const QString &dbText) { return digitsAt(dbText, {{0, 4}, {5, 2}, {8, 2}}); }

QString displayDay(const QString &dbText)
{
    const QString d = dateDigits(dbText);
    // The DDMMYYYY digits are split into DD/MM/YYYY.
    return d.isEmpty() ? QString() : d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
}

Money shareAmount(const QString &dbText)
{
    // Plain digits with at most one point, the form nearly every value comes in, read
    // directly: four decimals decide the rounding to two, as NumericOrZero reads them.
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int wholeDigits = 0;
    // -1 means no point seen yet; a second point is not matched here and ends the fast path.
    int fractionDigits = -1;
    // An empty text is not plain and goes to the general reading below.
    bool plain = !dbText.isEmpty();
    for (QChar ch : dbText) {
        const char16_t c = ch.unicode();
        if (c == u'.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (fractionDigits < 0) {
                whole = whole * 10 + (c - u'0');
                // The fast path accepts at most fourteen whole digits; a longer number is read by
                // the general path instead.
                if (++wholeDigits > 14) {
                    plain = false;
                    break;
                }
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + (c - u'0');
                ++fractionDigits;
            }
        } else {
            plain = false;
            break;
        }
    }
    if (plain) {
        // The fraction is padded to four digits before the units are formed: "12.5" gives whole 12
        // and fraction 5000, and "7" gives fraction 0.
        for (int d = std::max(fractionDigits, 0); d < 4; ++d)
            fraction *= 10;
        return Money::fromUnits(whole * Money::Scale + fraction).rounded(2);
    }
    // Anything else (a sign, an exponent) as NumericOrZero reads it: the database prints its
    // numbers with a point, whatever the configured separator.
    return Money::parse(NumericOrZero(dbText, QLatin1Char('.'))).value_or(Money{});
}

void NegativeShareTally::add(const QString &dbText)
{
    // Only a negative share is counted, so texts without a minus sign leave count and sum
    // unchanged.
    const Money negative = negativeShare(dbText);
    if (negative.isNegative()) {
        ++count;
        sum += negative;
    }
}

Money negativeShare(const QString &dbText)
{
    // Only a text with a sign can hold a negative share; the others take the quick way.
    const QString t = dbText.trimmed();
    if (!t.startsWith(QLatin1Char('-')))
        return {};
    // The share is rounded to cents before the sign test, so a text such as "-0.004" rounds to
    // zero and is not counted.
    const Money share = Money::fromDbText(t).rounded(2);
    return share.isNegative() ? share : Money{};
}

// Uses the same dialect and separator as every other amount written by these statements.
QString amountLiteral(const AllocationParameters &p, const Money &amount) { return SqlNumber(amount, *p.dialect, p.decimalSeparator); }

} // namespace gtr
