/*
 * Builds the SQL, caption and heading for listing the individual entries behind one value cell of
 * the monthly result grid. drillDownCell turns a grid column into a month (or the whole six
 * months) and the sides it covers. drillDownSql then uses monthWindow to set date bounds and asks
 * sideSelects for the expense and/or revenue arms. Each side is a document select, a bank select
 * and its companion for unregistered counterparties, joined with UNION ALL. All arms share one
 * 21-column layout, so they can be unioned and sorted together.
 */
#include "results/DrillDown.h"

#include "data/SqlText.h"

namespace gtr {

namespace {

// Date-time bounds already rendered by SqlDateTime for the dialect. lower is exclusive and upper
// inclusive in the WHERE clauses.
struct Bounds {
    QString lower;
    QString upper;
};

// One arm for entries allocated through documents. It joins the allocation table (t) to its
// document (d), the counterparty register and the user's permissions. It yields the same 21
// columns, in the same order, as bankSelect, so the two can be unioned.
QString documentSelect(bool expense, bool negate, const ResultStatementContext &c, const Bounds &b, const QString &app)
{
    const QString t = expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    const QString d = expense ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR");
    QString s = QStringLiteral(" SELECT ");
    s += d + QStringLiteral(".CodigoEmp          AS CodigoEmp, ");
    s += d + QStringLiteral(".CodigoUnidade      AS CodigoUnidade, ");
    s += d + QStringLiteral(".TipoEmpresa        AS TipoEmpresa, ");
    s += d + QStringLiteral(".CodigoEmpresa      AS CodigoEmpresa, ");
    s += QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV     AS Nome, ");
    s += t + QStringLiteral(".CodigoDocumento AS CodigoDocumento, ");
    s += t + QStringLiteral(".Serie           AS Serie, ");
    s += t + QStringLiteral(".Numero          AS Numero, ");
    s += t + QStringLiteral(".CodigoCategoria AS Parcela, ");
    s += t + QStringLiteral(".Recebimento     AS Emissao, ");
    s += QStringLiteral(" 0   AS DIFERENCA, ");
    s += d + QStringLiteral(".Moeda              AS Moeda, ");
    // For a balance cell the expense amounts are negated, so they offset the revenue rows listed
    // beside them. Revenue rows are never negated.
    if (!expense)
        s += QStringLiteral("APLICACAORATR.ValorDesconto   AS Abatimento, APLICACAORATR.ValorAcrescimo  AS Acrescimo, "
                            "APLICACAORATR.Valor           AS Valor, ");
    else if (negate)
        s += QStringLiteral("(APLICACAORATP.ValorDesconto) * -1  AS Abatimento, (APLICACAORATP.ValorAcrescimo) * -1 AS Acrescimo, "
                            "(APLICACAORATP.Valor) * -1          AS Valor, ");
    else
        s += QStringLiteral("APLICACAORATP.ValorDesconto  AS Abatimento, APLICACAORATP.ValorAcrescimo AS Acrescimo, "
                            "APLICACAORATP.Valor          AS Valor, ");
    s += d + QStringLiteral(".DocRef             AS DocRef, ");
    s += d + QStringLiteral(".NumRef             AS NumRef, ");
    // Documents carry no bank account, so blank placeholders keep the column count equal to the
    // bank arms.
    s += QStringLiteral("' '   AS Banco, ' '   AS Agencia, ' '   AS Conta, ");
    s += d + QStringLiteral(".Historico          AS Historico ");
    s += QStringLiteral(" FROM ") + t + QStringLiteral(", ") + d + QStringLiteral(", SUPAEMPR, PERMISSAO WHERE ");
    // In group mode no single company is imposed. The PERMISSAO join below still limits rows to
    // companies the user's matricula is allowed to see.
    if (!c.filters.grupo)
        s += QStringLiteral(" ") + t + QStringLiteral(".CodigoEmp = '") + SqlQuoted(c.codigoEmp) + QStringLiteral("' AND ");
    s += QStringLiteral("     ") + t + QStringLiteral(".CODIGOAPLICACAO = '") + SqlQuoted(app) + QStringLiteral("' ");
    // Matches the allocation row to its document by key columns. Expense documents also match on
    // counterparty type and code.
    s += documentJoins(t, d, expense);
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoCategoria >= '") + c.filters.categoriaInicial + QStringLiteral("' ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoCategoria <= '") + c.filters.categoriaFinal + QStringLiteral("' ");
    // Lower bound is strict and upper inclusive, so consecutive month windows never count the same
    // entry twice.
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Recebimento     > ") + b.lower + QStringLiteral(" ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Recebimento     <= ") + b.upper + QStringLiteral(" ");
    s += QStringLiteral(" AND SUPAEMPR.AEMPR_TIPO           = ") + d + QStringLiteral(".TipoEmpresa ");
    s += QStringLiteral(" AND SUPAEMPR.AEMPR_CODIGO         = ") + d + QStringLiteral(".CodigoEmpresa ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CODIGOEMP       = PERMISSAO.CODIGOEMP ");
    s += QStringLiteral(" AND PERMISSAO.MATRICULA           = '") + SqlQuoted(c.matricula) + QStringLiteral("' ");
    return s;
}

// companion: the rows whose counterparty is not registered.
QString bankSelect(bool expense, bool negate, bool companion, const ResultStatementContext &c, const Bounds &b, const QString &app)
{
    const QString t = expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
    // The companion arm carries its own UNION ALL prefix, so sideSelects can simply concatenate it
    // after the main bank arm.
    QString s = companion ? QStringLiteral(" UNION ALL SELECT ") : QStringLiteral(" SELECT ");
    s += t + QStringLiteral(".CodigoEmp       AS CodigoEmp, ");
    s += t + QStringLiteral(".CodigoUnidade   AS CodigoUnidade, ");
    s += t + QStringLiteral(".TipoEmpresa     AS TipoEmpresa, ");
    s += t + QStringLiteral(".CodigoEmpresa   AS CodigoEmpresa, ");
    // Unregistered counterparties have no name to read, so the companion arm leaves SUPAEMPR out
    // of FROM and fills Nome with a blank.
    s += companion ? QStringLiteral("' ' AS Nome, ") : QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS Nome, ");
    s += t + QStringLiteral(".CodigoDocumento AS CodigoDocumento, ");
    s += QStringLiteral("' ' AS Serie, ");
    s += t + QStringLiteral(".Numero          AS Numero, ");
    s += t + QStringLiteral(".Categoria       AS Parcela, ");
    s += t + QStringLiteral(".Data            AS Emissao, ");
    s += QStringLiteral(" 0 AS DIFERENCA, ");
    s += QStringLiteral("BANCO.Moeda               AS Moeda, ");
    s += QStringLiteral(" 0 AS Abatimento, ");
    s += QStringLiteral(" 0 AS Acrescimo, ");
    if (!expense)
        s += QStringLiteral("BANCORATR.Valor           AS Valor, ");
    else if (negate)
        s += QStringLiteral(" (BANCORATP.Valor) * -1 AS Valor, ");
    else
        s += QStringLiteral(" BANCORATP.Valor        AS Valor, ");
    s += QStringLiteral("' ' AS DocRef, ' ' AS NumRef, ");
    s += t + QStringLiteral(".CodigoBanco     AS Banco, ");
    s += t + QStringLiteral(".CodigoAgencia   AS Agencia, ");
    s += t + QStringLiteral(".CodigoConta     AS Conta, ");
    s += t + QStringLiteral(".Historico       AS Historico ");
    s += companion ? QStringLiteral(" FROM ") + t + QStringLiteral(", BANCO, PERMISSAO WHERE ")
                   : QStringLiteral(" FROM ") + t + QStringLiteral(", BANCO, SUPAEMPR, PERMISSAO WHERE ");
    if (!c.filters.grupo)
        s += QStringLiteral(" ") + t + QStringLiteral(".CodigoEmp = '") + SqlQuoted(c.codigoEmp) + QStringLiteral("' AND ");
    s += QStringLiteral("     ") + t + QStringLiteral(".APLICACAO = '") + SqlQuoted(app) + QStringLiteral("' ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoEmp    = BANCO.CodigoEmp ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoBanco  = BANCO.Codigo ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Categoria   >= '") + c.filters.categoriaInicial + QStringLiteral("' ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Categoria   <= '") + c.filters.categoriaFinal + QStringLiteral("' ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Data        > ") + b.lower + QStringLiteral(" ");
    s += QStringLiteral(" AND ") + t + QStringLiteral(".Data        <= ") + b.upper + QStringLiteral(" ");
    // The companion keeps only bank rows whose type and code have no SUPAEMPR entry. The main arm
    // keeps only those that join, so together they cover each bank row once.
    if (companion) {
        s += QStringLiteral(" AND NOT EXISTS (SELECT * FROM SUPAEMPR WHERE SUPAEMPR.AEMPR_TIPO = ") + t + QStringLiteral(".TipoEmpresa ");
        s += QStringLiteral(" AND SUPAEMPR.AEMPR_CODIGO  = ") + t + QStringLiteral(".CodigoEmpresa) ");
    } else {
        s += QStringLiteral(" AND SUPAEMPR.AEMPR_TIPO    = ") + t + QStringLiteral(".TipoEmpresa ");
        s += QStringLiteral(" AND SUPAEMPR.AEMPR_CODIGO  = ") + t + QStringLiteral(".CodigoEmpresa ");
    }
    s += QStringLiteral(" AND ") + t + QStringLiteral(".CODIGOEMP    = PERMISSAO.CODIGOEMP ");
    s += QStringLiteral(" AND PERMISSAO.MATRICULA    = '") + SqlQuoted(c.matricula) + QStringLiteral("' ");
    return s;
}

QString sideSelects(bool expense, bool negate, const ResultStatementContext &c, const Bounds &b, const QString &app)
{
    const EntrySelection l = c.filters.lancamentos;
    QString s;
    if (l == EntrySelection::Todos || l == EntrySelection::SemBancos)
        s += documentSelect(expense, negate, c, b, app);
    if (l == EntrySelection::Todos)
        s += QStringLiteral(" UNION ALL ");
    if (l == EntrySelection::Todos || l == EntrySelection::SoBancos)
        s += bankSelect(expense, negate, false, c, b, app) + bankSelect(expense, negate, true, c, b, app);
    return s;
}

} // namespace

// Maps a grid column to what it shows. In Detalhado the columns come in threes per month (revenue,
// expense, balance). For example, column 5 gives month (5-1)/3+1 = 2 and kind (5-1)%3 = 1, an
// expense cell. Columns 19 to 21 give month 0 with kinds revenue, expense and balance. Any other
// column gives month 0 and a balance. Outside Detalhado, columns 1 to 6 are months and anything
// else is the six-month total, keeping the consult's own kind.
DrillDownCell drillDownCell(ResultKind tipo, int column)
{
    DrillDownCell cell;
    cell.kind = tipo;
    if (tipo == ResultKind::Detalhado) {
        cell.month = column >= 1 && column <= 18 ? (column - 1) / 3 + 1 : 0;
        const int kind = column >= 1 && column <= 21 ? (column - 1) % 3 : 2;
        cell.kind = kind == 0 ? ResultKind::Receita : kind == 1 ? ResultKind::Despesa : ResultKind::Saldo;
    } else {
        cell.month = column >= 1 && column <= 6 ? column : 0;
    }
    // A balance needs both sides, with expenses negated so the listed rows add up to revenue minus
    // expense.
    cell.expenseSide = cell.kind == ResultKind::Despesa || cell.kind == ResultKind::Saldo;
    cell.revenueSide = cell.kind == ResultKind::Receita || cell.kind == ResultKind::Saldo;
    cell.negateExpenses = cell.kind == ResultKind::Saldo;
    return cell;
}

// Month 0 stands for the total column. It takes the lower bound of month 1 and the upper bound of
// month 6, spanning all six windows.
QString drillDownSql(const ResultStatementContext &c, int column, const QString &aplicacao)
{
    const DrillDownCell cell = drillDownCell(c.filters.tipo, column);
    const QStringList ends = monthEnds(c.baseDate);
    const MonthWindow w = monthWindow(ends, c.baseDate, cell.month == 0 ? 1 : cell.month);
    Bounds b;
    b.lower = SqlDateTime(w.lower, *c.dialect);
    b.upper = SqlDateTime(cell.month == 0 ? monthWindow(ends, c.baseDate, 6).upper : w.upper, *c.dialect);
    QString sql;
    if (cell.expenseSide)
        sql += sideSelects(true, cell.negateExpenses, c, b, aplicacao);
    // The expense arms come first whenever both sides are present, joined by one UNION ALL.
    if (cell.expenseSide && cell.revenueSide)
        sql += QStringLiteral(" UNION ALL ");
    if (cell.revenueSide)
        sql += sideSelects(false, false, c, b, aplicacao);
    // Sorts by the first eight columns: company, unit, counterparty type and code, name, document,
    // series and number.
    return sql + QStringLiteral(" ORDER BY 1,2,3,4,5,6,7,8 ");
}

QString drillDownCaption(const QString &aplicacao) { return QStringLiteral("Consulte os Documentos na Aplicação ") + aplicacao; }

// Titles of the 21 listed columns, separated by pipes, each led by a one-character marker.
QString drillDownHeading()
{
    return QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Categoria|^Baixa|>|<Moeda|>Valor|"
                          ">Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|<Bnc|<Agência|<Conta|<Histórico");
}

} // namespace gtr
