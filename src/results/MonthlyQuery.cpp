/*
 * Builds and reads the server view that sums six months of revenue and expense allocations, per
 * application and currency. sourceBlock produces one subquery per source (documents or bank
 * entries, expense or revenue) and side combines them per entry selection. resultViewSql unions
 * the sides into a CREATE VIEW. ResultView owns the view's lifetime: build creates it (and grants
 * it), readSummary reads per-application rows plus per-currency total rows, and drop or the
 * destructor removes it. computeMonthlyResult converts those rows to the consult currency and
 * derives the line, pair and grand totals. runMonthlyConsult runs these steps in that order.
 */
#include "results/MonthlyQuery.h"

#include "data/BlockReader.h"
#include "services/ReferenceLookups.h"
#include "common/Conversions.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QHash>
#include <QMap>
#include <atomic>
#include <limits>
#include <memory>

namespace gtr {

namespace {

// Eight digits, day first. monthEnds and monthWindow append six time digits to these.
QString digitsOf(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")); }

// The pieces of one source of the view: its table names, join list and select heads.
struct Source {
    // true for payables (…RATP tables), false for receivables (…RATR).
    bool expense;
    // true for bank entries (BANCORAT…), false for document allocations (APLICACAORAT…).
    bool bank;
};

// Bank entries have a single amount. Document allocations use the gross VALOR when bruto is set,
// and otherwise VALOR less discount plus surcharge.
QString amountOf(const Source &s, bool bruto)
{
    if (s.bank)
        return s.expense ? QStringLiteral("BANCORATP.VALOR") : QStringLiteral("BANCORATR.VALOR");
    const QString t = s.expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    if (bruto)
        return t + QStringLiteral(".VALOR");
    return t + QStringLiteral(".VALOR - ") + t + QStringLiteral(".VALORDESCONTO + ") + t + QStringLiteral(".VALORACRESCIMO");
}

// The consult's application and category ranges on table t (columns as the statement spells
// them, padding included).
QString rangeConditions(const QString &t, const QString &application, const QString &category, const ConsultFilters &f)
{
    return QStringLiteral("     ") + t + QLatin1Char('.') + application + QStringLiteral(">= '") + f.aplicacaoInicial + QStringLiteral("' ")
        + QStringLiteral(" AND ") + t + QLatin1Char('.') + application + QStringLiteral("<= '") + f.aplicacaoFinal + QStringLiteral("' ")
        + QStringLiteral(" AND ") + t + QLatin1Char('.') + category + QStringLiteral(">= '") + f.categoriaInicial + QStringLiteral("' ")
        + QStringLiteral(" AND ") + t + QLatin1Char('.') + category + QStringLiteral("<= '") + f.categoriaFinal + QStringLiteral("' ");
}

// FROM and WHERE text shared by every month select of one source. It ends without a date
// condition, so callers append their own "AND" window clauses.
QString fragment(const Source &s, const ResultStatementContext &c)
{
    const ConsultFilters &f = c.filters;
    // Group mode drops the company filter. The PERMISSAO join on the user's matricula still
    // applies on both branches.
    const bool empresa = !f.grupo;
    QString sql;
    if (!s.bank) {
        const QString t = s.expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
        const QString d = s.expense ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR");
        sql += QStringLiteral(" FROM ") + t + QStringLiteral(", ") + d + QStringLiteral(", PERMISSAO WHERE ");
        if (empresa)
            sql += QStringLiteral(" ") + t + QStringLiteral(".CODIGOEMP     = '") + SqlQuoted(c.codigoEmp) + QStringLiteral("' AND ");
        sql += rangeConditions(t, QStringLiteral("CODIGOAPLICACAO "), QStringLiteral("CODIGOCATEGORIA "), f);
        // Left and right here are the document and the allocation. The equalities are symmetric,
        // so the order does not change the rows.
        sql += documentJoins(d, t, s.expense);
        sql += QStringLiteral(" AND ") + d + QStringLiteral(".CODIGOEMP       = PERMISSAO.CODIGOEMP ");
        sql += QStringLiteral(" AND PERMISSAO.MATRICULA        = '") + SqlQuoted(c.matricula) + QStringLiteral("' ");
        return sql;
    }
    const QString t = s.expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
    sql += QStringLiteral(" FROM ") + t + QStringLiteral(", BANCO, PERMISSAO WHERE ");
    if (empresa)
        sql += QStringLiteral(" ") + t + QStringLiteral(".CODIGOEMP = '") + SqlQuoted(c.codigoEmp) + QStringLiteral("' AND ");
    sql += rangeConditions(t, QStringLiteral("APLICACAO  "), QStringLiteral("CATEGORIA  "), f);
    sql += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoEmp   = BANCO.CodigoEmp ");
    sql += QStringLiteral(" AND ") + t + QStringLiteral(".CodigoBanco = BANCO.Codigo ");
    sql += QStringLiteral(" AND ") + t + QStringLiteral(".CODIGOEMP   = PERMISSAO.CODIGOEMP ");
    sql += QStringLiteral(" AND PERMISSAO.MATRICULA   = '") + SqlQuoted(c.matricula) + QStringLiteral("' ");
    return sql;
}

// The fourteen value columns of month k of one side, and the two total columns.
QString valueColumns(const Source &s, const QString &amount, const QString &sign, int k)
{
    const QString sum = QStringLiteral("SUM(") + amount + QStringLiteral(")");
    // Expense sums are multiplied by sign, which is -1 for balance-type consults. The view's R and
    // D columns can then simply be added.
    const QString monthSum = s.expense ? sum + QStringLiteral(" * ") + sign : sum;
    QStringList items;
    // Emits VALOR1R, VALOR1D … VALOR6R, VALOR6D in that order, with only the pair for month k
    // non-zero and only on this source's side. For example, a revenue source with k = 3 fills
    // VALOR3R and leaves the other eleven at 0.
    for (int m = 1; m <= 6; ++m) {
        const QString n = QString::number(m);
        const bool here = m == k;
        items << ((here && !s.expense) ? monthSum + QStringLiteral(" AS VALOR") + n + QLatin1Char('R')
                                       : QStringLiteral("0 AS VALOR") + n + QLatin1Char('R'));
        items << ((here && s.expense) ? monthSum + QStringLiteral(" AS VALOR") + n + QLatin1Char('D')
                                      : QStringLiteral("0 AS VALOR") + n + QLatin1Char('D'));
    }
    // The twelve items are written in two runs of six. The text differs from one join only in
    // spacing.
    QString sql = QStringLiteral(" ") + items.mid(0, 6).join(QStringLiteral(", ")) + QStringLiteral(", ");
    sql += QStringLiteral(" ") + items.mid(6, 6).join(QStringLiteral(", ")) + QStringLiteral(", ");
    // Each month select also carries its month's sum as the side's total, so adding the six arms
    // in the view gives the six-month total.
    if (s.expense)
        sql += QStringLiteral("0 AS TOTALR, ") + sum + (s.bank ? QStringLiteral("  * ") : QStringLiteral(" * ")) + sign
            + QStringLiteral(" AS TOTALD ");
    else
        sql += QStringLiteral(" ") + sum + QStringLiteral(" AS TOTALR, 0 AS TOTALD ");
    return sql;
}

// Date that places a row in a month window: the bank entry's date or the allocation's receipt
// date.
QString windowColumn(const Source &s)
{
    if (s.bank)
        return s.expense ? QStringLiteral("BANCORATP.Data") : QStringLiteral("BANCORATR.Data");
    return s.expense ? QStringLiteral("APLICACAORATP.Recebimento") : QStringLiteral("APLICACAORATR.Recebimento");
}

// One parenthesised subquery for a source, with columns NOME, MOEDA, VALOR1R … VALOR6D, TOTALR and
// TOTALD, grouped by application and currency. first, between and last are the head, the separator
// between month selects and the tail, spelled per source table.
QString sourceBlock(const Source &s, const ResultStatementContext &c)
{
    QString first, between, last;
    if (s.expense && !s.bank) {
        first = QStringLiteral(" (SELECT APLICACAORATP.CodigoAplicacao AS Nome, DOCUMENTOP.MOEDA AS MOEDA, ");
        between = QStringLiteral(" GROUP BY APLICACAORATP.CodigoAplicacao, DOCUMENTOP.MOEDA UNION ALL SELECT "
                                 "APLICACAORATP.CodigoAplicacao AS Nome, DOCUMENTOP.MOEDA AS MOEDA,  ");
        last = QStringLiteral(" GROUP BY APLICACAORATP.CodigoAplicacao, DOCUMENTOP.MOEDA) ");
    } else if (s.expense) {
        first = QStringLiteral(" (SELECT BANCORATP.Aplicacao AS Nome, BANCO.MOEDA AS MOEDA, ");
        between = QStringLiteral(
            " GROUP BY BANCORATP.Aplicacao, BANCO.MOEDA UNION ALL SELECT BANCORATP.Aplicacao AS Nome, BANCO.MOEDA AS MOEDA, ");
        last = QStringLiteral(" GROUP BY BANCORATP.Aplicacao, BANCO.MOEDA) ");
    } else if (!s.bank) {
        first = QStringLiteral(" (SELECT APLICACAORATR.CodigoAplicacao AS Nome, DOCUMENTOR.MOEDA AS MOEDA, ");
        between = QStringLiteral(" GROUP BY APLICACAORATR.CodigoAplicacao, DOCUMENTOR.MOEDA UNION ALL SELECT "
                                 "APLICACAORATR.CodigoAplicacao AS Nome, DOCUMENTOR.MOEDA AS MOEDA, ");
        last = QStringLiteral(" GROUP BY APLICACAORATR.CodigoAplicacao, DOCUMENTOR.MOEDA ) ");
    } else {
        first = QStringLiteral(" (SELECT ") + QStringLiteral(" BANCORATR.Aplicacao AS Nome, BANCO.MOEDA AS MOEDA, ");
        between = QStringLiteral(
            " GROUP BY BANCORATR.Aplicacao, BANCO.MOEDA UNION ALL SELECT BANCORATR.Aplicacao AS Nome, BANCO.MOEDA AS MOEDA, ");
        last = QStringLiteral(" GROUP BY BANCORATR.Aplicacao, BANCO.MOEDA ) ");
    }
    // Saldo and Detalhado add revenue and expense columns later, so expenses are stored negated.
    // Despesa keeps them positive.
    const bool signed_ = c.filters.tipo == ResultKind::Saldo || c.filters.tipo == ResultKind::Detalhado;
    const QString sign = signed_ ? QStringLiteral("-1") : QStringLiteral("1");
    const QString amount = amountOf(s, c.filters.bruto);
    const QString from = fragment(s, c);
    const QString column = windowColumn(s);
    const QStringList ends = monthEnds(c.baseDate);
    QString sql;
    // Dialects that can do so get one grouped select with a conditional sum per month. The others
    // get six grouped selects, one per month window, unioned inside the parentheses.
    // monthSelectsOnly forces the six-select form.
    if (c.dialect->sumsMonthsInOnePass() && !c.monthSelectsOnly) {
        // One pass over the source, each month summed by its window: the same sums per
        // application and currency as the six month selects.
        sql += first;
        QStringList items;
        for (int k = 1; k <= 6; ++k) {
            const MonthWindow w = monthWindow(ends, c.baseDate, k);
            // Same strict-lower, inclusive-upper test as the per-month WHERE clauses, so each row
            // lands in at most one month.
            const QString inMonth = QStringLiteral("SUM(CASE WHEN ") + column + QStringLiteral(" > ") + SqlDateTime(w.lower, *c.dialect)
                + QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + SqlDateTime(w.upper, *c.dialect) + QStringLiteral(" THEN ")
                + amount + QStringLiteral(" ELSE 0 END)") + (s.expense ? QStringLiteral(" * ") + sign : QString());
            const QString n = QString::number(k);
            items << (s.expense ? QStringLiteral("0") : inMonth) + QStringLiteral(" AS VALOR") + n + QLatin1Char('R');
            items << (s.expense ? inMonth : QStringLiteral("0")) + QStringLiteral(" AS VALOR") + n + QLatin1Char('D');
        }
        const QString total =
            QStringLiteral("SUM(") + amount + QStringLiteral(")") + (s.expense ? QStringLiteral(" * ") + sign : QString());
        items << (s.expense ? QStringLiteral("0") : total) + QStringLiteral(" AS TOTALR");
        items << (s.expense ? total : QStringLiteral("0")) + QStringLiteral(" AS TOTALD");
        sql += QStringLiteral(" ") + items.join(QStringLiteral(", ")) + QStringLiteral(" ") + from;
        // The outer WHERE spans month 1's lower bound to month 6's upper bound, so rows outside
        // the six months contribute to neither the months nor the total.
        sql += QStringLiteral("AND ") + column + QStringLiteral(" > ") + SqlDateTime(monthWindow(ends, c.baseDate, 1).lower, *c.dialect)
            + QStringLiteral(" ");
        sql += QStringLiteral("AND ") + column + QStringLiteral(" <= ") + SqlDateTime(monthWindow(ends, c.baseDate, 6).upper, *c.dialect)
            + QStringLiteral(" ");
        sql += last;
        return sql;
    }
    for (int k = 1; k <= 6; ++k) {
        const MonthWindow w = monthWindow(ends, c.baseDate, k);
        // The first month select opens the parenthesis. Each later one is introduced by the
        // previous GROUP BY and a UNION ALL.
        sql += k == 1 ? first : between;
        sql += valueColumns(s, amount, sign, k);
        sql += from;
        sql += QStringLiteral("AND ") + column + QStringLiteral(" > ") + SqlDateTime(w.lower, *c.dialect) + QStringLiteral(" ");
        sql += QStringLiteral("AND ") + column + QStringLiteral(" <= ") + SqlDateTime(w.upper, *c.dialect) + QStringLiteral(" ");
    }
    sql += last;
    // The dialect may rewrite the unioned subquery before it becomes an arm of the view. The
    // one-pass form above returns without this step.
    return c.dialect->unionArm(sql);
}

// Unions the document and bank blocks of one side according to the entry selection, as sideSelects
// does for the drill-down.
QString side(bool expense, const ResultStatementContext &c)
{
    const EntrySelection l = c.filters.lancamentos;
    QString sql;
    if (l == EntrySelection::Todos || l == EntrySelection::SemBancos)
        sql += sourceBlock({expense, false}, c);
    if (l == EntrySelection::Todos)
        sql += QStringLiteral(" UNION ALL ");
    if (l == EntrySelection::Todos || l == EntrySelection::SoBancos)
        sql += sourceBlock({expense, true}, c);
    return sql;
}

constexpr std::int64_t kNameSpace = 2176782336LL; // 36^6
constexpr std::int64_t kNameStep = 1000003LL;     // prime to 36^6: the sequence runs through every name

// Writes v as exactly width base-36 digits, most significant first, zero-padded. The caller keeps
// v in [0, 36^width), so v % 36 always indexes the digit table.
QString base36(std::int64_t v, int width)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s(width, QLatin1Char('0'));
    for (int i = width - 1; i >= 0; --i) {
        s[i] = QLatin1Char(digits[v % 36]);
        v /= 36;
    }
    return s;
}

QString yyyymmdd(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

} // namespace

// Last day of each of the six months before base's month, as ddMMyyyy. Index 0 is the month just
// before and index 5 is six months back.
QStringList monthEnds(const QDate &base)
{
    QStringList ends;
    for (int i = 1; i <= 6; ++i)
        ends << digitsOf(LastDayOfMonth(base.addMonths(-i)));
    return ends;
}

// Window k for k = 1 … 6, as ddMMyyyy235959 strings. With base in month M, k = 1 runs from the end
// of M-6 to the end of M-5, covering month M-5. k = 5 covers month M-1. k = 6 runs from the end of
// M-1 up to base's own day, so the last column is the current month to date.
MonthWindow monthWindow(const QStringList &ends, const QDate &base, int k)
{
    const QString night = QStringLiteral("235959");
    MonthWindow w;
    w.lower = ends.value(6 - k) + night;
    w.upper = (k == 6 ? digitsOf(base) : ends.value(5 - k)) + night;
    return w;
}

// A date inside column k's month: base for k = 6, otherwise the last day of that month. For
// example, k = 5 reads ends[0], the end of M-1.
QDate monthOfColumn(const QStringList &ends, const QDate &base, int k)
{
    if (k == 6)
        return base;
    return consultDateOfDigits(ends.value(6 - k - 1));
}

QString monthHeading(const QStringList &ends, const QDate &base, int k)
{
    const QDate d = monthOfColumn(ends, base, k);
    return GetMonthName(d) + QLatin1Char('/') + d.toString(QStringLiteral("yy"));
}

// Names are VEGTR plus six base-36 digits. A random start per process is advanced by a step
// coprime with 36^6, so a process repeats a name only after 36^6 calls. For example, start 0 gives
// VEGTR000000, then VEGTR00LFLV (1000003 in base 36).
QString newResultViewName()
{
    // Picked once per process. The atomic counter lets concurrent callers each take a distinct n.
    static const std::int64_t start = std::int64_t(QRandomGenerator::system()->generate64() % quint64(kNameSpace));
    static std::atomic<std::int64_t> counter{0};
    const std::int64_t n = counter.fetch_add(1);
    return QStringLiteral("VEGTR") + base36((start + (n % kNameSpace) * kNameStep) % kNameSpace, 6);
}

// Despesa builds only the expense side and Receita only the revenue side. Saldo and Detalhado
// build both, expense first, joined by UNION ALL.
QString resultViewSql(const ResultStatementContext &c)
{
    const ResultKind t = c.filters.tipo;
    const bool expense = t != ResultKind::Receita;
    const bool revenue = t != ResultKind::Despesa;
    QString sql = c.dialect->createViewStart() + c.viewName + QStringLiteral(" AS ");
    if (expense)
        sql += side(true, c);
    if (revenue) {
        if (expense)
            sql += QStringLiteral(" UNION ALL  ");
        sql += side(false, c);
    }
    return sql;
}

QString resultViewGrantSql(const ResultStatementContext &c)
{
    // A temporary view is private to its connection: there is no one to grant it to.
    const Dialect &dialect = *c.dialect;
    // No grant is issued when the dialect has no object grants, when views are temporary, or when
    // no database user is known. An empty string tells ResultView::build to skip the grant.
    if (!dialect.grantsObjects() || dialect.temporaryViews() || c.dbUser.trimmed().isEmpty())
        return {};
    return QStringLiteral(" GRANT ALL ON ") + c.viewName + QStringLiteral(" TO ") + c.dbUser;
}

QString resultViewDropSql(const QString &viewName, const QString &dbUser, const Dialect &dialect)
{
    // The dialect may qualify the view name with the user it belongs to.
    return QStringLiteral(" DROP VIEW  ") + dialect.viewQualifier(dbUser) + viewName + QStringLiteral(" ");
}

// Reads the view grouped by application and currency, then unions one row per currency named
// totalRowName(). Detalhado gives NOME, MOEDA, 18 month values (revenue, expense, balance per
// month), 3 totals and ORDEM: 24 columns. ORDER BY 24 puts ORDEM '1' application rows before the
// '2' total rows.
QString monthlySummarySql(ResultKind kind, const QString &v)
{
    if (kind == ResultKind::Detalhado) {
        const QString head =
            QStringLiteral("SUM(VALOR1R) AS VAL1R, SUM(VALOR1D) AS VAL1D,SUM(VALOR1R + VALOR1D) AS VAL1S, SUM(VALOR2R) AS VAL2R, "
                           "SUM(VALOR2D) AS VAL2D,SUM(VALOR2R + VALOR2D) AS VAL2S, ");
        const QString middle =
            QStringLiteral("SUM(VALOR3R) AS VAL3R, SUM(VALOR3D) AS VAL3D,SUM(VALOR3R + VALOR3D) AS VAL3S, SUM(VALOR4R) AS VAL4R, "
                           "SUM(VALOR4D) AS VAL4D,SUM(VALOR4R + VALOR4D) AS VAL4S, "
                           "SUM(VALOR5R) AS VAL5R, SUM(VALOR5D) AS VAL5D,SUM(VALOR5R + VALOR5D) AS VAL5S, SUM(VALOR6R) AS VAL6R, "
                           "SUM(VALOR6D) AS VAL6D,SUM(VALOR6R + VALOR6D) AS VAL6S, ");
        const QString totals = QStringLiteral("SUM(TOTALR) AS TOTALREC, SUM(TOTALD) AS TOTALDES, SUM(TOTALR + TOTALD) AS TOTALSAL, '");
        return QStringLiteral("SELECT NOME, MOEDA, ") + head + middle + totals + QStringLiteral("1' AS ORDEM FROM ") + v
            + QStringLiteral(" GROUP BY NOME, MOEDA ") + QStringLiteral(" UNION ALL SELECT '") + totalRowName()
            + QStringLiteral("' AS NOME, MOEDA, ") + head + middle + totals + QStringLiteral("2' AS ORDEM FROM ") + v + QStringLiteral(" ")
            + QStringLiteral("GROUP BY MOEDA ORDER BY 24, 1, 2 ASC ");
    }
    // Per kind, a column reads only expenses, only revenue, or their sum. Expenses are already
    // negated in the view for a balance.
    auto expr = [kind](const QString &n) {
        const QString r = n == QLatin1String("TOTAL") ? QStringLiteral("TOTALR") : QStringLiteral("VALOR") + n + QLatin1Char('R');
        const QString d = n == QLatin1String("TOTAL") ? QStringLiteral("TOTALD") : QStringLiteral("VALOR") + n + QLatin1Char('D');
        switch (kind) {
        case ResultKind::Despesa: return d;
        case ResultKind::Receita: return r;
        default: return r + QStringLiteral(" + ") + d;
        }
    };
    auto sums = [&](const QString &order) {
        return QStringLiteral("SUM(") + expr(QStringLiteral("1")) + QStringLiteral(") AS VALOR1, SUM(") + expr(QStringLiteral("2"))
            + QStringLiteral(") AS VALOR2, SUM(") + expr(QStringLiteral("3")) + QStringLiteral(") AS VALOR3,SUM(")
            + expr(QStringLiteral("4")) + QStringLiteral(") AS VALOR4, ") + QStringLiteral("SUM(") + expr(QStringLiteral("5"))
            + QStringLiteral(") AS VALOR5,SUM(") + expr(QStringLiteral("6")) + QStringLiteral(") AS VALOR6,SUM(")
            + expr(QStringLiteral("TOTAL")) + QStringLiteral(") AS TOTAL, '") + order + QStringLiteral("' AS ORDEM FROM ");
    };
    // Other kinds give NOME, MOEDA, VALOR1 … VALOR6, TOTAL and ORDEM: 10 columns, so ORDER BY 10
    // again keeps the total rows last.
    return QStringLiteral("SELECT NOME, MOEDA, ") + sums(QStringLiteral("1")) + v + QStringLiteral(" GROUP BY NOME, MOEDA ")
        + QStringLiteral(" UNION ALL SELECT '") + totalRowName() + QStringLiteral("' AS NOME, MOEDA, ") + sums(QStringLiteral("2")) + v
        + QStringLiteral(" ") + QStringLiteral("GROUP BY MOEDA ORDER BY 10, 1, 2 ASC ");
}

// Wraps ConvertCurrencyWith with a quotation lookup that remembers each currency and date already
// fetched. The session is captured by reference, so it must outlive the returned converter.
CurrencyConverter quotationCachingConverter(Session &session)
{
    // Shared by every copy of the converter, so copies also reuse each other's quotations.
    auto cache = std::make_shared<QHash<QString, Money>>();
    auto quotation = [cache, &session](const QString &currency, const QString &date) {
        // The currency is padded to five characters before the date is appended, so codes that
        // differ only in trailing padding share one entry.
        const QString key = padCode(currency, 5) + date;
        auto it = cache->constFind(key);
        if (it != cache->constEnd())
            return *it;
        const Money q = GetCotacao(session, currency, date);
        cache->insert(key, q);
        return q;
    };
    return [quotation, &session](const QString &target, const QString &source, Money amount, const QString &date) {
        return ConvertCurrencyWith(session, quotation, target, source, amount, date);
    };
}

// Divides by 1000, rounding halves away from zero. 1500 units become 2, 1499 become 1, and -1500
// become -2.
Money thousandths(Money amount)
{
    const std::int64_t u = amount.units();
    std::int64_t q = u / 1000;
    const std::int64_t r = u % 1000;
    if (r >= 500)
        ++q;
    else if (r <= -500)
        --q;
    return Money::fromUnits(q);
}

// Expects the rows of readSummary: name, currency, count amounts and ORDEM, with rows of one
// application adjacent and the total rows last. Each row in a foreign currency is converted to the
// consult currency, and rows of the same name are added into one line.
MonthlyResult computeMonthlyResult(const QList<QStringList> &summaryRows, const ConsultFilters &filters, const QDate &baseDate,
                                   const CurrencyConverter &convert)
{
    MonthlyResult result;
    const bool detailed = filters.tipo == ResultKind::Detalhado;
    const int count = detailed ? 21 : 7;
    const QStringList ends = monthEnds(baseDate);
    const QString target = padCode(filters.moeda, 5);
    // Quotation date of each amount: the month before its month, the base date for totals.
    QStringList dates;
    // Each amount is converted at the end of the month before its own. Month 1's amounts use
    // ends[5], the end of M-6, and month 6 uses ends[0]. Totals use the base date.
    for (int i = 0; i < count; ++i) {
        const int month = detailed ? i / 3 + 1 : i + 1;
        dates << (month <= 6 ? yyyymmdd(consultDateOfDigits(ends.value(6 - month))) : yyyymmdd(baseDate));
    }
    int i = 0;
    // With no rows, or only total rows, nothing was found and the result is returned empty, with
    // producedData false.
    if (summaryRows.isEmpty() || summaryRows.first().value(0).trimmed() == totalRowName())
        return result;
    while (i < summaryRows.size()) {
        ResultLine line;
        line.aplicacao = summaryRows.at(i).value(0);
        line.amounts = QVector<Money>(count);
        // Rows are consumed while the name matches exactly. The per-currency rows of one
        // application, or all total rows, fold into one line.
        while (i < summaryRows.size() && summaryRows.at(i).value(0) == line.aplicacao) {
            const QStringList &row = summaryRows.at(i);
            const QString currency = row.value(1);
            const bool foreign = padCode(currency, 5) != target;
            for (int a = 0; a < count; ++a) {
                Money v = Money::fromDbText(row.value(2 + a));
                // Zero amounts skip the conversion call and its quotation lookup.
                if (foreign && v != Money())
                    v = convert(target, currency, v, dates.at(a));
                line.amounts[a] += v;
            }
            ++i;
        }
        // Rounding happens after the currencies are added, so each line is rounded once per
        // amount.
        if (filters.milhares)
            for (Money &m : line.amounts)
                m = thousandths(m);
        // The totals line ends the scan, and anything after it is ignored. Only reaching it marks
        // the result as producing data.
        if (line.aplicacao.trimmed() == totalRowName()) {
            result.totals = line;
            result.hasTotals = true;
            result.producedData = true;
            return result;
        }
        result.rows << line;
        const int step = detailed ? 3 : 1;
        const int first = detailed ? 2 : 0;
        // Two-month sums. Outside Detalhado they read columns 0+1, 2+3 and 4+5. In Detalhado
        // (first 2, step 3) they read 2+5, 8+11 and 14+17, the balance columns of months 1+2, 3+4
        // and 5+6.
        for (int p = 0; p < 3; ++p)
            result.pairs[p] += line.amounts.at(first + 2 * p * step) + line.amounts.at(first + (2 * p + 1) * step);
        result.grandTotal += line.amounts.at(count - 1);
    }
    // Reached only when no totals row appeared. A Detalhado result then reports no data, while the
    // other kinds still do.
    result.producedData = !detailed;
    return result;
}

// Drops VEGTR views left behind, only on dialects where result views are temporary and can be
// listed. It returns how many drops succeeded, and 0 if listing fails.
int sweepLeftoverResultViews(DbSession &session, const Dialect &dialect)
{
    const QString list = dialect.listViewsSql(QStringLiteral("VEGTR"));
    if (!dialect.temporaryViews() || list.isEmpty())
        return 0;
    QStringList names;
    {
        RecordSet rs = session.query(list);
        if (!rs.ok())
            return 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.text(QStringLiteral("NAME")).trimmed();
            // Only the names this module gives its views, nothing a site may have named alike.
            if (isResultViewName(name))
                names << name;
        }
        rs.close();
    }
    int dropped = 0;
    // Each drop stands alone. A failure is not counted and does not stop the rest.
    for (const QString &name : std::as_const(names))
        if (!session.execute(QStringLiteral("DROP VIEW ") + name).isError())
            ++dropped;
    return dropped;
}

bool isResultViewName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^VEGTR[0-9A-Z]{6}$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

ResultView::ResultView(DbSession &session) : m_session(session) {}

// A view still marked as existing is dropped on destruction, and the outcome is not checked.
ResultView::~ResultView()
{
    if (m_exists)
        m_session.execute(resultViewDropSql(m_context.viewName, m_context.dbUser, *m_context.dialect));
}

// Any view this object already holds is dropped first. If that drop fails, its outcome is returned
// and nothing new is built. ErrRecordLocked is reported as locked so the caller can retry.
// ErrNoCurrentRecord counts as success.
ResultView::Outcome ResultView::build(ResultStatementContext context)
{
    if (m_exists) {
        Outcome dropped = drop();
        if (!dropped.ok)
            return dropped;
    }
    // A context without a name gets a fresh generated one. Later drops use the name stored in
    // m_context.
    if (context.viewName.isEmpty())
        context.viewName = newResultViewName();
    m_context = context;
    Outcome out;
    const QString boxText = QStringLiteral("Erro criando view temporaria");
    DbError e = m_session.execute(resultViewSql(m_context));
    if (e.number == ErrRecordLocked) {
        out.ok = false;
        out.locked = true;
        out.error = e;
        return out;
    }
    // A refused view is reported here: going on would only fail later, under another text.
    if (e.isError() && e.number != ErrNoCurrentRecord) {
        out.ok = false;
        out.error = e;
        out.boxText = boxText;
        return out;
    }
    // Marked before the grant, so a view whose grant fails is still dropped later.
    m_exists = true;
    const QString grant = resultViewGrantSql(m_context);
    if (grant.isEmpty())
        return out;
    e = m_session.execute(grant);
    if (e.number == ErrRecordLocked) {
        out.ok = false;
        out.locked = true;
        out.error = e;
    } else if (e.isError() && e.number != ErrNoCurrentRecord && e.number != ErrServerFailed) {
        out.ok = false;
        out.error = e;
        out.boxText = boxText;
    }
    return out;
}

// Does nothing when no view is held. A locked drop keeps the view marked so it can be retried. Any
// other outcome unmarks it, even an error.
ResultView::Outcome ResultView::drop()
{
    Outcome out;
    if (!m_exists)
        return out;
    const DbError e = m_session.execute(resultViewDropSql(m_context.viewName, m_context.dbUser, *m_context.dialect));
    if (e.number == ErrRecordLocked) {
        out.ok = false;
        out.locked = true;
        out.error = e;
        return out;
    }
    m_exists = false;
    if (e.isError() && e.number != ErrNoCurrentRecord && e.number != ErrServerFailed) {
        out.ok = false;
        out.error = e;
        out.boxText = QStringLiteral("Erro excluindo view temporaria");
    }
    return out;
}

// " AND left.X = right.X" for each document key column. Receivables match on company, unit,
// document, series and number (5 conditions). Payables also match counterparty type and code (7
// conditions).
QString documentJoins(const QString &left, const QString &right, bool expense)
{
    QStringList joins = {QStringLiteral("CodigoEmp       = "), QStringLiteral("CodigoUnidade   = ")};
    QStringList columns = {QStringLiteral("CodigoEmp"), QStringLiteral("CodigoUnidade")};
    if (expense) {
        joins << QStringLiteral("TipoEmpresa     = ") << QStringLiteral("CodigoEmpresa   = ");
        columns << QStringLiteral("TipoEmpresa") << QStringLiteral("CodigoEmpresa");
    }
    joins << QStringLiteral("CodigoDocumento = ") << QStringLiteral("Serie           = ") << QStringLiteral("Numero          = ");
    columns << QStringLiteral("CodigoDocumento") << QStringLiteral("Serie") << QStringLiteral("Numero");
    QString sql;
    for (int i = 0; i < joins.size(); ++i)
        sql +=
            QStringLiteral(" AND ") + left + QLatin1Char('.') + joins.at(i) + right + QLatin1Char('.') + columns.at(i) + QLatin1Char(' ');
    return sql;
}

// Appends every row as text to rows, and the column names when asked. The reader is closed on
// every path. ErrNoCurrentRecord, which an empty result can raise, is returned as no error.
DbError readTextRows(DbSession &session, const QString &sql, QList<QStringList> &rows, QStringList *columnNames)
{
    BlockReader reader(session);
    DbError e = reader.open(sql);
    if (!e.isError()) {
        if (columnNames)
            *columnNames = reader.columnNames();
        QStringList row;
        while (reader.next(row))
            rows << row;
        e = reader.error();
    }
    reader.close();
    return e.number == ErrNoCurrentRecord ? DbError() : e;
}

// Fills rows with the summary of the view built by build(), which must have run first since the
// name and dialect come from m_context.
ResultView::Outcome ResultView::readSummary(ResultKind kind, QList<QStringList> &rows)
{
    Outcome out;
    rows.clear();
    // With the one-pass view the totals come from the application rows (exact numeric sums)
    // rather than from a second pass over the view.
    const bool clientTotals = m_context.dialect->sumsMonthsInOnePass() && !m_context.monthSelectsOnly;
    QString sql = monthlySummarySql(kind, m_context.viewName);
    // Keeps only the application rows of the summary, cutting the text at its UNION ALL. The
    // per-currency total rows are then made in C++ below.
    if (clientTotals)
        sql = sql.left(sql.indexOf(QStringLiteral(" UNION ALL SELECT '"))) + QStringLiteral("ORDER BY 1, 2 ");
    if (DbError e = readTextRows(m_session, sql, rows)) {
        out.ok = false;
        out.error = e;
        out.boxText = QStringLiteral("Erro consultando view temporaria");
        return out;
    }
    if (clientTotals && !rows.isEmpty()) {
        QMap<QString, QVector<Money>> totals;
        // Every column except name, currency and ORDEM is an amount: 7 outside Detalhado, 21 in
        // it.
        const int amounts = int(rows.first().size()) - 3;
        for (const QStringList &row : std::as_const(rows)) {
            // One running sum per currency. QMap keeps the keys ordered, so the appended total
            // rows come out sorted by currency, as the server's ORDER BY would give.
            QVector<Money> &sum = totals[row.value(1)];
            sum.resize(amounts);
            for (int a = 0; a < amounts; ++a)
                sum[a] += Money::fromDbText(row.value(2 + a));
        }
        for (auto it = totals.constBegin(); it != totals.constEnd(); ++it) {
            QStringList row{totalRowName(), it.key()};
            for (const Money &m : it.value())
                row << m.toString(4);
            // Total rows carry ORDEM "2" and follow all application rows, the layout
            // computeMonthlyResult expects.
            row << QStringLiteral("2");
            rows << row;
        }
    }
    return out;
}

// Builds the view, reads its summary and computes the result, in that order. It stops at the first
// failed outcome, leaving result empty.
ResultView::Outcome runMonthlyConsult(ResultView &view, const ResultStatementContext &context, MonthlyResult &result,
                                      const CurrencyConverter &convert)
{
    result = MonthlyResult();
    ResultView::Outcome out = view.build(context);
    if (!out.ok)
        return out;
    QList<QStringList> rows;
    out = view.readSummary(context.filters.tipo, rows);
    if (!out.ok)
        return out;
    result = computeMonthlyResult(rows, context.filters, context.baseDate, convert);
    return out;
}

// Gathers the filters and base date of a validated consult with the session's user, company,
// dialect and database user. viewName stays empty, so ResultView::build assigns one.
ResultStatementContext consultContext(const SessionContext &session, const ConsultCheck &validated)
{
    ResultStatementContext c;
    c.filters = validated.filters;
    c.baseDate = validated.baseDate;
    c.matricula = session.matricula;
    c.codigoEmp = session.codigoEmp;
    c.dialect = &Dialect::forServerType(session.serverType);
    c.dbUser = session.dbUser;
    return c;
}


} // namespace gtr
