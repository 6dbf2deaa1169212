/*
 * Validates and normalises the filters of the apportionment-rule consult, builds one SQL text over
 * the expense and revenue tables, reads its rows and lays them out in a printed list.
 * normaliseConsultFilters pads the codes and rewrites the percent bounds as screen text.
 * checkConsult compares those bounds and returns the first failing field, and ruleConsultSql reads
 * the percent bounds back from the same text. runRuleConsult adds each row's destination name and
 * disregarded flag through lookups cached for one call. The two report functions write a heading
 * and prepared cells to a ListReport.
 */
#include "rules/RuleConsult.h"

#include "rules/BulkRules.h"
#include "common/Conversions.h"
#include "rules/PercentInput.h"
#include "services/ReferenceLookups.h"
#include "services/ReportLayout.h"
#include "rules/RuleStatements.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

// Codes are cleaned by SqlSafeText and then padded to the column width, so both bounds of a pair
// have the same width before they are compared or put into the SQL.
QString fit(const QString &typed, int width) { return padCode(SqlSafeText(typed), width); }

// fallback covers unreadable text. normaliseConsultFilters passes zero for the initial bound and
// 100 for the final bound, so an unreadable final bound shows as 100.
QString percentText(const QString &typed, const Money &fallback, QChar separator)
{
    const TypedPercent p = readPercent(typed, separator);
    // Too many decimals stay as typed, for the range check to refuse them.
    if (p.reading == PercentReading::TooManyDecimals)
        return typed.trimmed();
    // Negative values stay visible so the range check can refuse them too.
    return percentOnScreen(p.ok() ? p.value : fallback);
}

// Unreadable text gives the default Money value, because readPercent leaves value unset in that
// case.
Money percentValue(const QString &text, QChar separator) { return readPercent(text, separator).value; }

// Builds one SELECT over RATEIODESPESA or RATEIORECEITA. Both use identical column lists, so
// ruleConsultSql can join them with UNION ALL. The join with PERMISSAO on the matricula keeps only
// companies the user holds a permission in, and every range includes both of its ends.
QString select(bool expense, const RuleConsultFilters &f, const QString &matricula, const Dialect &dialect)
{
    const QString t = expense ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
    // Through the SQLite driver a column takes the type of its first value: 50 before 33.33 would
    // read the fraction as 33.
    const QString percent = dialect.castsNumericForReading()
        ? QStringLiteral("       CAST(") + t + QStringLiteral(".PERCRATEIO AS REAL) AS PERCRATEIO, ")
        : QStringLiteral("       ") + t + QStringLiteral(".PERCRATEIO    AS PERCRATEIO, ");
    // The percent bounds are parsed again from the normalised text and written as numbers, not as
    // quoted strings.
    return (expense ? QStringLiteral("SELECT 'DESPESA'                   AS ORIGEM, ")
                    : QStringLiteral("SELECT 'RECEITA'                   AS ORIGEM, "))
        + QStringLiteral("       ") + t + QStringLiteral(".CODIGOEMP     AS CODIGOEMP, ")
        + QStringLiteral("       EMPRESA.NOMEABREV           AS NOMEEMP, ") + QStringLiteral("       ") + t
        + QStringLiteral(".APLICACAOORI  AS APLICACAOORI, ") + QStringLiteral("       GRLAAPLC.AAPLC_ABREVIADA    AS NOMEAPLICACAOORI, ")
        + QStringLiteral("       ") + t + QStringLiteral(".CATEGORIAORI  AS CATEGORIA, ")
        + QStringLiteral("       CATEGORIA.NOME              AS NOMECATEGORIA, ") + QStringLiteral("       ") + t
        + QStringLiteral(".APLICACAODEST AS APLICACAODEST, ") + percent + QStringLiteral("       ") + t
        + QStringLiteral(".DATAATUAL     AS DATAATUAL, ") + QStringLiteral("       ") + t + QStringLiteral(".MATRATUAL     AS MATRATUAL ")
        + QStringLiteral(" FROM ") + t + QStringLiteral(", GRLAAPLC, CATEGORIA, EMPRESA, PERMISSAO ") + QStringLiteral(" WHERE ") + t
        + QStringLiteral(".CODIGOEMP     >= '") + SqlQuoted(f.empresaInicial) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CODIGOEMP     <= '") + SqlQuoted(f.empresaFinal) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAOORI  >= '") + SqlQuoted(f.origemInicial) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAOORI  <= '") + SqlQuoted(f.origemFinal) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CATEGORIAORI  >= '") + SqlQuoted(f.categoriaInicial) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CATEGORIAORI  <= '") + SqlQuoted(f.categoriaFinal) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAODEST >= '") + SqlQuoted(f.destinoInicial) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAODEST <= '") + SqlQuoted(f.destinoFinal) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".PERCRATEIO    >=  ") + SqlNumber(percentValue(f.percInicial, f.decimalSeparator), dialect) + QStringLiteral(" ")
        + QStringLiteral("  AND  ") + t + QStringLiteral(".PERCRATEIO    <=  ")
        + SqlNumber(percentValue(f.percFinal, f.decimalSeparator), dialect) + QStringLiteral(" ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CODIGOEMP      = EMPRESA.CODIGO ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAOORI   = GRLAAPLC.AAPLC_CODIGO ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CATEGORIAORI   = CATEGORIA.CODIGO ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CODIGOEMP      = PERMISSAO.CODIGOEMP ") + QStringLiteral("  AND  PERMISSAO.MATRICULA          = '")
        + SqlQuoted(matricula) + QStringLiteral("' ");
}

} // namespace

// Returns a copy with the codes padded and the percent bounds rewritten; the origin flags and the
// separator are kept as typed.
RuleConsultFilters normaliseConsultFilters(const RuleConsultFilters &typed)
{
    RuleConsultFilters f = typed;
    f.origemInicial = fit(typed.origemInicial, 15);
    f.origemFinal = fit(typed.origemFinal, 15);
    f.categoriaInicial = fit(typed.categoriaInicial, 2);
    f.categoriaFinal = fit(typed.categoriaFinal, 2);
    f.destinoInicial = fit(typed.destinoInicial, 15);
    f.destinoFinal = fit(typed.destinoFinal, 15);
    f.empresaInicial = fit(typed.empresaInicial, 2);
    f.empresaFinal = fit(typed.empresaFinal, 2);
    f.percInicial = percentText(typed.percInicial, Money(), typed.decimalSeparator);
    f.percFinal = percentText(typed.percFinal, Money::fromInt(100), typed.decimalSeparator);
    return f;
}

namespace {

// One bound of the percent range: at most two decimals, from 0 to 100.
ConsultCheck checkPercentBound(const QString &typed, QChar separator, ConsultField field)
{
    // Too many decimals is tested first, because such text reads as the default Money value and
    // would otherwise pass the range test. Unlike checkRulePercent, zero is allowed here.
    if (readPercent(typed, separator).reading == PercentReading::TooManyDecimals)
        return {tooManyDecimalsText(), field};
    const Money v = percentValue(typed, separator);
    if (v < Money() || v > Money::fromInt(100))
        return {QStringLiteral("Percentual da rateio invalido. Verifique e corrija"), field};
    return {};
}

} // namespace

ConsultCheck checkInitialPercent(const RuleConsultFilters &f)
{
    return checkPercentBound(f.percInicial, f.decimalSeparator, ConsultField::PercInicial);
}

ConsultCheck checkFinalPercent(const RuleConsultFilters &f)
{
    // The initial and final bounds are compared only once the final bound alone is valid.
    if (ConsultCheck bound = checkPercentBound(f.percFinal, f.decimalSeparator, ConsultField::PercFinal); !bound.ok())
        return bound;
    if (percentValue(f.percFinal, f.decimalSeparator) < percentValue(f.percInicial, f.decimalSeparator))
        return {QStringLiteral("Percentual inicial maior que percentual final. Verifique e corrija"), ConsultField::PercFinal};
    return {};
}

ConsultCheck checkConsult(const RuleConsultFilters &f)
{
    // The checks stop at the first failure and return the field it concerns.
    if (!f.despesas && !f.receitas)
        return {QStringLiteral("Pelo menos uma origem deverá ser escolhida"), ConsultField::TipoRec};
    // Codes are compared as plain text, so the order depends on both bounds having the same padded
    // width.
    if (f.origemFinal < f.origemInicial)
        return {QStringLiteral("Aplicação a ratear Final deve ser maior ou igual a Aplicação a ratear inicial."),
                ConsultField::OrigemFinal};
    if (f.categoriaFinal < f.categoriaInicial)
        return {QStringLiteral("Categoria final deve ser maior ou igual a Categoria inicial."), ConsultField::CategoriaFinal};
    if (f.destinoFinal < f.destinoInicial)
        return {QStringLiteral("Aplicação final deve ser maior ou igual a Aplicação inicial."), ConsultField::DestinoFinal};
    if (ConsultCheck c = checkInitialPercent(f); !c.ok())
        return c;
    if (ConsultCheck c = checkFinalPercent(f); !c.ok())
        return c;
    // This check names the initial field, while the range checks above name the final one.
    if (f.empresaInicial > f.empresaFinal)
        return {QStringLiteral("Empresa inicial deve ser menor ou igual a final."), ConsultField::EmpresaInicial};
    return {};
}

// With neither flag set, the text would hold only the ORDER BY clause; checkConsult refuses that
// case. The sort positions are APLICACAOORI, ORIGEM, NOMEAPLICACAOORI and then CODIGOEMP.
QString ruleConsultSql(const RuleConsultFilters &f, const QString &matricula, const Dialect &dialect)
{
    QString sql;
    if (f.despesas)
        sql += select(true, f, matricula, dialect);
    if (f.despesas && f.receitas)
        sql += QStringLiteral(" UNION ALL ");
    if (f.receitas)
        sql += select(false, f, matricula, dialect);
    return sql + QStringLiteral(" ORDER BY 4,1,5,2 ");
}

QList<RuleConsultRow> runRuleConsult(Session &session, const RuleConsultFilters &f, DbError *error)
{
    QList<RuleConsultRow> rows;
    RecordSet rs = session.db().query(ruleConsultSql(f, session.context().matricula, session.dialect()));
    // ErrNoCurrentRecord is treated as an empty result, not as an error.
    if (!rs.ok()) {
        if (error && rs.error().number != ErrNoCurrentRecord)
            *error = rs.error();
        return rows;
    }
    QHash<QString, bool> disregarded;
    QHash<QString, QString> destinations;
    for (; !rs.eof(); rs.moveNext()) {
        RuleConsultRow r;
        r.origem = rs.text(QStringLiteral("ORIGEM"));
        r.codigoEmp = rs.text(QStringLiteral("CODIGOEMP"));
        r.nomeEmp = rs.text(QStringLiteral("NOMEEMP"));
        r.aplicacaoOri = rs.text(QStringLiteral("APLICACAOORI"));
        r.nomeAplicacaoOri = rs.text(QStringLiteral("NOMEAPLICACAOORI"));
        r.categoria = rs.text(QStringLiteral("CATEGORIA"));
        r.nomeCategoria = rs.text(QStringLiteral("NOMECATEGORIA"));
        r.aplicacaoDest = rs.text(QStringLiteral("APLICACAODEST"));
        // The percent is rounded to two decimals on reading, the same precision that
        // percentOnScreen shows.
        r.percent = rs.money(QStringLiteral("PERCRATEIO")).rounded(2);
        r.dataAtual = rs.date(QStringLiteral("DATAATUAL"));
        r.matrAtual = rs.text(QStringLiteral("MATRATUAL"));
        // Each code is looked up once per consult: the same few repeat on every row.
        if (!destinations.contains(r.aplicacaoDest))
            destinations.insert(r.aplicacaoDest, GetAplicacaoDesc(session, r.aplicacaoDest, QStringLiteral("A")));
        r.nomeAplicacaoDest = destinations.value(r.aplicacaoDest);
        // The flag is looked up for the session's company with an empty unit, not for the row's
        // company, so the category alone serves as the cache key.
        if (!disregarded.contains(r.categoria))
            disregarded.insert(r.categoria, IsCategoriaDesconsiderada(session, session.context().codigoEmp, QString(), r.categoria));
        r.disregarded = disregarded.value(r.categoria);
        rows << r;
    }
    return rows;
}

// Returns 9, the number of lines it writes: two rules and seven calls to line().
int printRuleConsultHeading(ListReport &report, const RuleConsultReport &d)
{
    const RuleConsultFilters &f = d.filters;
    report.rule();
    report.line({{1, ModuleCaption(d.menuCaption) + d.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    QString title = QStringLiteral("INFORMAÇÕES DE RATEIO");
    // The last branch covers receitas alone, since checkConsult refuses the case where both flags
    // are off.
    title += f.despesas && f.receitas ? QStringLiteral(" PARA DESPESAS E RECEITAS")
        : f.despesas                  ? QStringLiteral(" PARA DESPESAS")
                                      : QStringLiteral(" PARA RECEITAS");
    title += QStringLiteral(" - EMPRESA DE: ") + f.empresaInicial + QStringLiteral(" ATE ") + f.empresaFinal;
    report.line({{1, title}, {133, QStringLiteral("DATA :")}, {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    report.line({{1, QStringLiteral("APLICAÇÃO A RATEAR DE: ") + f.origemInicial + QStringLiteral(" ATÉ ") + f.origemFinal},
                 {67, QStringLiteral("CATEGORIA       DE: ") + f.categoriaInicial + QStringLiteral(" ATÉ ") + f.categoriaFinal}});
    report.line({{1, QStringLiteral("APLICAÇÃO          DE: ") + f.destinoInicial + QStringLiteral(" ATÉ ") + f.destinoFinal},
                 {67, QStringLiteral("PERC. DE RATEIO DE: ") + f.percInicial + QStringLiteral(" ATÉ ") + f.percFinal}});
    report.line();
    report.line({{1,
                  QStringLiteral("ORIGEM  EMPRESA                 APLICAÇÃO A RATEAR                   CATEGORIA                "
                                 "         APLICAÇÃO                               PERC. RATEIO")}});
    report.rule();
    return 9;
}

void layoutRuleConsultReport(ListReport &report, const RuleConsultReport &d)
{
    // Joins a code cell and the cell after it as "code-name", trimmed. For example, "01 " and
    // "MATRIZ" give "01-MATRIZ". A missing cell reads as empty through QStringList::value.
    auto pair = [](const QStringList &cells, int code) {
        return cells.value(code).trimmed() + QLatin1Char('-') + cells.value(code + 1).trimmed();
    };
    for (const QStringList &cells : d.rows) {
        report.need(1);
        // The cells are expected as the origin, then four code/name pairs in cells 1 to 8, then
        // the percent in cell 9, right-aligned in six places.
        report.line({{1, cells.value(0)},
                     {9, pair(cells, 1)},
                     {33, pair(cells, 3)},
                     {70, pair(cells, 5)},
                     {104, pair(cells, 7)},
                     {150, ListReport::right(cells.value(9), 6)}});
        report.count(1);
    }
}

} // namespace gtr
