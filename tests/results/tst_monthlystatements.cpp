/*
 * Checks the SQL text the monthly results code builds, and the pure computations around it,
 * without a database. context() builds a statement context with fixed filters, base date
 * 31/03/2024, user, company, database user and view name, on the SQLSERVER dialect unless told
 * otherwise. Each test derives statements from it: the view over the six month windows, its grant
 * and drop, the summary select over the view, and the drill-down select for one cell. The
 * remaining tests check month ends and windows, view name generation, merging summary rows into a
 * MonthlyResult, and the thousands conversion, all on literal inputs.
 */
#include "results/DrillDown.h"
#include "results/MonthlyQuery.h"
#include "common/SessionContext.h"
#include "TestMain.h"
#include "TestSession.h"
#include "data/SqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace gtr;

Q_DECLARE_METATYPE(gtr::ResultKind)
Q_DECLARE_METATYPE(gtr::EntrySelection)

namespace {

// The application range runs from 15 blanks to fifteen Z and the category range from '  ' to 'ZZ',
// so neither narrows any arm. The expected SQL below quotes these values literally.
ResultStatementContext context(ResultKind tipo, EntrySelection l, bool bruto, bool grupo,
                               const QString &serverType = QStringLiteral("SQLSERVER"))
{
    ResultStatementContext c;
    c.filters.tipo = tipo;
    c.filters.lancamentos = l;
    c.filters.bruto = bruto;
    c.filters.grupo = grupo;
    c.filters.aplicacaoInicial = padCode(QString(), 15);
    c.filters.aplicacaoFinal = QStringLiteral("ZZZZZZZZZZZZZZZ");
    c.filters.categoriaInicial = QStringLiteral("  ");
    c.filters.categoriaFinal = QStringLiteral("ZZ");
    c.baseDate = QDate(2024, 3, 31);
    c.matricula = padCode(QStringLiteral("TESTE"), 15);
    c.codigoEmp = QStringLiteral("01");
    c.dialect = &Dialect::forServerType(serverType);
    c.dbUser = QStringLiteral("gtr");
    // A fixed name, so statements can be compared as exact text.
    c.viewName = QStringLiteral("VEGTR000001");
    return c;
}

} // namespace

class TestMonthlyStatements : public QObject {
    Q_OBJECT
private slots:
    void monthEndsAndWindows();
    void viewNames();
    void firstExpenseSubSelect();
    void viewStatement_data();
    void viewStatement();
    void sqliteArmsHaveNoParentheses();
    void postgresqlOnePass();
    void grantAndDrop_data();
    void grantAndDrop();
    void summaryStatement_data();
    void summaryStatement();
    void merge();
    void thousands_data();
    void thousands();
    void drillDownCells_data();
    void drillDownCells();
    void drillDownStatement();
};

void TestMonthlyStatements::monthEndsAndWindows()
{
    const QDate base(2024, 3, 31);
    // The six month ends before the base date, newest first, as ddMMyyyy.
    const QStringList ends = monthEnds(base);
    QCOMPARE(ends, (QStringList{"29022024", "31012024", "31122023", "30112023", "31102023", "30092023"}));
    // Window 1 is the oldest month: after the sixth end, 30/09/2023 23:59:59, up to the fifth.
    // Window 6 runs from 29/02/2024 to the base date.
    QCOMPARE(monthWindow(ends, base, 1).lower, QStringLiteral("30092023235959"));
    QCOMPARE(monthWindow(ends, base, 1).upper, QStringLiteral("31102023235959"));
    QCOMPARE(monthWindow(ends, base, 6).lower, QStringLiteral("29022024235959"));
    QCOMPARE(monthWindow(ends, base, 6).upper, QStringLiteral("31032024235959"));
    QCOMPARE(monthHeading(ends, base, 1), QStringLiteral("Outubro/23"));
    QCOMPARE(monthHeading(ends, base, 6), QStringLiteral("Março/24"));
    // A day missing in the earlier month falls back to that month's last day.
    QCOMPARE(monthEnds(QDate(2024, 5, 31)).first(), QStringLiteral("30042024"));
    const QDate mid(2024, 3, 15);
    // With base 15/03, the last window ends on the 15th, not at the month's end.
    QCOMPARE(monthWindow(monthEnds(mid), mid, 6).upper, QStringLiteral("15032024235959"));
}

void TestMonthlyStatements::viewNames()
{
    QSet<QString> seen;
    // 2000 calls must produce no repeat, and every name must match the fixed pattern.
    for (int i = 0; i < 2000; ++i) {
        const QString name = newResultViewName();
        QCOMPARE(name.size(), 11);
        QVERIFY(name.startsWith(QStringLiteral("VEGTR")));
        QVERIFY2(QRegularExpression(QStringLiteral("^VEGTR[0-9A-Z]{6}$")).match(name).hasMatch(), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
    }
}

void TestMonthlyStatements::firstExpenseSubSelect()
{
    const ResultStatementContext c = context(ResultKind::Despesa, EntrySelection::SemBancos, false, false);
    // fp is the FROM and WHERE text every expense-document arm shares: the range filters, the
    // document join, and the join to the user's permissions.
    const QString fp = QStringLiteral(
        " FROM APLICACAORATP, DOCUMENTOP, PERMISSAO WHERE  APLICACAORATP.CODIGOEMP     = '01' AND "
        "     APLICACAORATP.CODIGOAPLICACAO >= '               ' "
        " AND APLICACAORATP.CODIGOAPLICACAO <= 'ZZZZZZZZZZZZZZZ' "
        " AND APLICACAORATP.CODIGOCATEGORIA >= '  ' "
        " AND APLICACAORATP.CODIGOCATEGORIA <= 'ZZ' "
        " AND DOCUMENTOP.CodigoEmp       = APLICACAORATP.CodigoEmp  AND DOCUMENTOP.CodigoUnidade   = APLICACAORATP.CodigoUnidade "
        " AND DOCUMENTOP.TipoEmpresa     = APLICACAORATP.TipoEmpresa  AND DOCUMENTOP.CodigoEmpresa   = APLICACAORATP.CodigoEmpresa "
        " AND DOCUMENTOP.CodigoDocumento = APLICACAORATP.CodigoDocumento  AND DOCUMENTOP.Serie           = APLICACAORATP.Serie "
        " AND DOCUMENTOP.Numero          = APLICACAORATP.Numero  AND DOCUMENTOP.CODIGOEMP       = PERMISSAO.CODIGOEMP "
        " AND PERMISSAO.MATRICULA        = 'TESTE          ' ");
    // month1 runs from the start of the statement through the first month's arm and into the
    // second arm up to its SUM. This covers one arm's exact text and the UNION ALL joint after it.
    const QString month1 =
        QStringLiteral(
            " CREATE VIEW VEGTR000001 AS  (SELECT APLICACAORATP.CodigoAplicacao AS Nome, DOCUMENTOP.MOEDA AS MOEDA, "
            " 0 AS VALOR1R, SUM(APLICACAORATP.VALOR - APLICACAORATP.VALORDESCONTO + APLICACAORATP.VALORACRESCIMO) * 1 AS VALOR1D, "
            "0 AS VALOR2R, 0 AS VALOR2D, 0 AS VALOR3R, 0 AS VALOR3D, "
            " 0 AS VALOR4R, 0 AS VALOR4D, 0 AS VALOR5R, 0 AS VALOR5D, 0 AS VALOR6R, 0 AS VALOR6D, "
            "0 AS TOTALR, SUM(APLICACAORATP.VALOR - APLICACAORATP.VALORDESCONTO + APLICACAORATP.VALORACRESCIMO) * 1 AS TOTALD ")
        + fp
        + QStringLiteral("AND APLICACAORATP.Recebimento > '2023/09/30 23:59:59' AND APLICACAORATP.Recebimento <= '2023/10/31 23:59:59' ")
        + QStringLiteral(
            " GROUP BY APLICACAORATP.CodigoAplicacao, DOCUMENTOP.MOEDA UNION ALL SELECT APLICACAORATP.CodigoAplicacao AS Nome, "
            "DOCUMENTOP.MOEDA AS MOEDA,   0 AS VALOR1R, 0 AS VALOR1D, 0 AS VALOR2R, SUM(");
    const QString sql = resultViewSql(c);
    // Only the prefix is compared exactly. The end is checked for the sixth window closing at the
    // base date, followed by the closing parenthesis.
    QCOMPARE(sql.left(month1.size()), month1);
    QVERIFY(sql.endsWith(QStringLiteral(
        "AND APLICACAORATP.Recebimento <= '2024/03/31 23:59:59'  GROUP BY APLICACAORATP.CodigoAplicacao, DOCUMENTOP.MOEDA) ")));
}

void TestMonthlyStatements::viewStatement_data()
{
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<EntrySelection>("lancamentos");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<bool>("grupo");
    const QList<std::pair<const char *, ResultKind>> kinds = {{"Despesa", ResultKind::Despesa},
                                                              {"Receita", ResultKind::Receita},
                                                              {"Saldo", ResultKind::Saldo},
                                                              {"Detalhado", ResultKind::Detalhado}};
    const QList<std::pair<const char *, EntrySelection>> entries = {
        {"todos", EntrySelection::Todos}, {"sem bancos", EntrySelection::SemBancos}, {"so bancos", EntrySelection::SoBancos}};
    // All 4 × 3 × 2 × 2 = 48 combinations of kind, entry selection, bruto and grupo.
    for (const auto &k : kinds)
        for (const auto &e : entries)
            for (bool bruto : {false, true})
                for (bool grupo : {false, true})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 %2 %3 %4").arg(k.first, e.first, bruto ? "bruto" : "liquido", grupo ? "grupo" : "empresa")))
                        << k.second << e.second << bruto << grupo;
}

void TestMonthlyStatements::viewStatement()
{
    QFETCH(ResultKind, tipo);
    QFETCH(EntrySelection, lancamentos);
    QFETCH(bool, bruto);
    QFETCH(bool, grupo);
    const QString sql = resultViewSql(context(tipo, lancamentos, bruto, grupo));
    const bool expense = tipo != ResultKind::Receita;
    const bool revenue = tipo != ResultKind::Despesa;
    const bool docs = lancamentos != EntrySelection::SoBancos;
    const bool banks = lancamentos != EntrySelection::SemBancos;
    QVERIFY(sql.startsWith(QStringLiteral(" CREATE VIEW VEGTR000001 AS  (SELECT ")));
    // Each arm kind appears once per month, so six times, when its side and entries are selected,
    // and not at all otherwise.
    QCOMPARE(sql.count(QStringLiteral(" FROM APLICACAORATP, DOCUMENTOP, PERMISSAO WHERE ")), expense && docs ? 6 : 0);
    QCOMPARE(sql.count(QStringLiteral(" FROM BANCORATP, BANCO, PERMISSAO WHERE ")), expense && banks ? 6 : 0);
    QCOMPARE(sql.count(QStringLiteral(" FROM APLICACAORATR, DOCUMENTOR, PERMISSAO WHERE ")), revenue && docs ? 6 : 0);
    QCOMPARE(sql.count(QStringLiteral(" FROM BANCORATR, BANCO, PERMISSAO WHERE ")), revenue && banks ? 6 : 0);
    // Within a side the connector has one blank after it; between the sides two.
    QCOMPARE(sql.count(QStringLiteral("ALL  (SELECT")), (expense && docs && banks ? 1 : 0) + (revenue && docs && banks ? 1 : 0));
    QCOMPARE(sql.count(QStringLiteral("ALL   (SELECT")), expense && revenue ? 1 : 0);
    // Expense amounts keep their sign only in Despesa; in the kinds that mix in revenue they are
    // multiplied by -1.
    const QString sign = tipo == ResultKind::Despesa ? QStringLiteral(" * 1 AS ") : QStringLiteral(" * -1 AS ");
    if (expense)
        QVERIFY(sql.contains(sign));
    if (tipo == ResultKind::Despesa)
        QVERIFY(!sql.contains(QStringLiteral("* -1")));
    if (expense && banks)
        QCOMPARE(sql.count(QStringLiteral("0 AS TOTALR, SUM(BANCORATP.VALOR) ") + sign + QStringLiteral("TOTALD ")), 6);
    // Revenue sums are never multiplied.
    if (revenue)
        QVERIFY(!sql.contains(QStringLiteral("SUM(APLICACAORATR.VALOR) *")) && !sql.contains(QStringLiteral("SUM(BANCORATR.VALOR) *")));
    // The net expression, value minus discount plus addition, appears only in document arms and
    // only when bruto is off.
    const bool netAmount = sql.contains(QStringLiteral(".VALOR - "));
    QCOMPARE(netAmount, docs && !bruto);
    // The company filter is written, with either spacing, only when grupo is off.
    QCOMPARE(sql.contains(QStringLiteral(".CODIGOEMP     = '01' AND ")) || sql.contains(QStringLiteral(".CODIGOEMP = '01' AND ")), !grupo);
    QCOMPARE(sql.count(QStringLiteral("PERMISSAO.MATRICULA")),
             6 * ((expense ? int(docs) + int(banks) : 0) + (revenue ? int(docs) + int(banks) : 0)));
}

void TestMonthlyStatements::sqliteArmsHaveNoParentheses()
{
    const QString sql = resultViewSql(context(ResultKind::Saldo, EntrySelection::Todos, false, false, QStringLiteral("SQLITE")));
    // SQLite gets a TEMPORARY view with dashed dates, and each of Saldo's four arm kinds starts
    // with SELECT * FROM (SELECT.
    QVERIFY(sql.startsWith(QStringLiteral(" CREATE TEMPORARY VIEW VEGTR000001 AS  SELECT * FROM (SELECT ")));
    QCOMPARE(sql.count(QStringLiteral(" SELECT * FROM (SELECT ")), 4);
    QVERIFY(sql.contains(QStringLiteral("> '2023-09-30 23:59:59' ")));
}

void TestMonthlyStatements::postgresqlOnePass()
{
    const QString sql = resultViewSql(context(ResultKind::Saldo, EntrySelection::Todos, false, false, QStringLiteral("POSTGRESQL")));
    // PostgreSQL builds one select per arm kind and places each month in a CASE inside SUM instead
    // of a separate select.
    QCOMPARE(sql.count(QStringLiteral(" FROM APLICACAORATP, DOCUMENTOP, PERMISSAO WHERE ")), 1);
    QCOMPARE(sql.count(QStringLiteral(" FROM BANCORATR, BANCO, PERMISSAO WHERE ")), 1);
    QVERIFY(sql.contains(QStringLiteral("SUM(CASE WHEN APLICACAORATP.Recebimento > TIMESTAMP '2023-09-30 23:59:59' AND "
                                        "APLICACAORATP.Recebimento <= TIMESTAMP '2023-10-31 23:59:59' THEN APLICACAORATP.VALOR - "
                                        "APLICACAORATP.VALORDESCONTO + APLICACAORATP.VALORACRESCIMO ELSE 0 END) * -1 AS VALOR1D")));
    // The totals sum over the whole period without a CASE. In Saldo, bank expenses are negated and
    // bank revenue is not.
    QVERIFY(sql.contains(QStringLiteral("0 AS TOTALR, SUM(BANCORATP.VALOR) * -1 AS TOTALD")));
    QVERIFY(sql.contains(QStringLiteral("SUM(BANCORATR.VALOR) AS TOTALR, 0 AS TOTALD")));
    // The totals' range is the union of the six windows: after 30/09/2023 up to the base date.
    QVERIFY(sql.contains(QStringLiteral("AND APLICACAORATR.Recebimento > TIMESTAMP '2023-09-30 23:59:59' "
                                        "AND APLICACAORATR.Recebimento <= TIMESTAMP '2024-03-31 23:59:59' ")));
    ResultStatementContext c = context(ResultKind::Saldo, EntrySelection::Todos, false, false, QStringLiteral("POSTGRESQL"));
    c.monthSelectsOnly = true;
    // monthSelectsOnly brings back six selects per arm kind on PostgreSQL.
    QCOMPARE(resultViewSql(c).count(QStringLiteral(" FROM APLICACAORATP, DOCUMENTOP, PERMISSAO WHERE ")), 6);
}

void TestMonthlyStatements::grantAndDrop_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("grant");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("create");
    const QString permanent = QStringLiteral(" CREATE VIEW VEGTR000001 AS ");
    // Our two servers make the view temporary: it dies with the connection, however that ends,
    // and being private to it, is granted to no one.
    const QString temporary = QStringLiteral(" CREATE TEMPORARY VIEW VEGTR000001 AS ");
    // Ordinary views are granted to the database user. Every dialect in the table qualifies the
    // drop with that user except SQLSERVER, POSTGRESQL and SQLITE.
    const QString grant = QStringLiteral(" GRANT ALL ON VEGTR000001 TO gtr");
    const QString qualified = QStringLiteral(" DROP VIEW  gtr.VEGTR000001 ");
    const QString plain = QStringLiteral(" DROP VIEW  VEGTR000001 ");
    const QHash<QString, QStringList> rows = {
        {"SQLSERVER", {grant, plain, permanent}},     {"SYBASESRV", {grant, qualified, permanent}},
        {"SYBASEANY", {grant, qualified, permanent}}, {"ORACLE", {grant, qualified, permanent}},
        {"SQLBASE", {grant, qualified, permanent}},   {"POSTGRESQL", {"", plain, temporary}},
        {"SQLITE", {"", plain, temporary}},
    };
    // Every dialect must have a row here; a dialect without one fails the data function.
    for (const Dialect *dialect : Dialect::all()) {
        const QString name = dialect->name();
        QVERIFY2(rows.contains(name), qPrintable(name + QStringLiteral(" needs its row here")));
        const QStringList row = rows.value(name);
        QTest::newRow(qPrintable(name)) << name << row[0] << row[1] << row[2];
    }
}

void TestMonthlyStatements::grantAndDrop()
{
    QFETCH(QString, serverType);
    QFETCH(QString, grant);
    QFETCH(QString, drop);
    const ResultStatementContext c = context(ResultKind::Despesa, EntrySelection::Todos, false, false, serverType);
    QCOMPARE(resultViewGrantSql(c), grant);
    QCOMPARE(resultViewDropSql(c.viewName, c.dbUser, Dialect::forServerType(serverType)), drop);
    QFETCH(QString, create);
    // Only the opening of the create statement is compared, which is where permanent and temporary
    // views differ.
    QCOMPARE(resultViewSql(c).left(create.size()), create);
}

void TestMonthlyStatements::summaryStatement_data()
{
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<QString>("sql");
    // Despesa reads only the D columns, Receita only the R ones, and Saldo their sums. ORDEM,
    // column 10, is '1' for application rows and '2' for the per-currency totals, so ORDER BY 10,
    // 1, 2 puts the totals last.
    QTest::newRow("Despesa")
        << ResultKind::Despesa
        << "SELECT NOME, MOEDA, SUM(VALOR1D) AS VALOR1, SUM(VALOR2D) AS VALOR2, SUM(VALOR3D) AS VALOR3,SUM(VALOR4D) AS VALOR4, "
           "SUM(VALOR5D) AS VALOR5,SUM(VALOR6D) AS VALOR6,SUM(TOTALD) AS TOTAL, '1' AS ORDEM FROM V GROUP BY NOME, MOEDA "
           " UNION ALL SELECT '-TOTAL GERAL NO MÊS-' AS NOME, MOEDA, SUM(VALOR1D) AS VALOR1, SUM(VALOR2D) AS VALOR2, "
           "SUM(VALOR3D) AS VALOR3,SUM(VALOR4D) AS VALOR4, "
           "SUM(VALOR5D) AS VALOR5,SUM(VALOR6D) AS VALOR6,SUM(TOTALD) AS TOTAL, '2' AS ORDEM FROM V "
           "GROUP BY MOEDA ORDER BY 10, 1, 2 ASC ";
    QTest::newRow("Receita")
        << ResultKind::Receita
        << "SELECT NOME, MOEDA, SUM(VALOR1R) AS VALOR1, SUM(VALOR2R) AS VALOR2, SUM(VALOR3R) AS VALOR3,SUM(VALOR4R) AS VALOR4, "
           "SUM(VALOR5R) AS VALOR5,SUM(VALOR6R) AS VALOR6,SUM(TOTALR) AS TOTAL, '1' AS ORDEM FROM V GROUP BY NOME, MOEDA "
           " UNION ALL SELECT '-TOTAL GERAL NO MÊS-' AS NOME, MOEDA, SUM(VALOR1R) AS VALOR1, SUM(VALOR2R) AS VALOR2, "
           "SUM(VALOR3R) AS VALOR3,SUM(VALOR4R) AS VALOR4, "
           "SUM(VALOR5R) AS VALOR5,SUM(VALOR6R) AS VALOR6,SUM(TOTALR) AS TOTAL, '2' AS ORDEM FROM V "
           "GROUP BY MOEDA ORDER BY 10, 1, 2 ASC ";
    QTest::newRow("Saldo")
        << ResultKind::Saldo
        << "SELECT NOME, MOEDA, SUM(VALOR1R + VALOR1D) AS VALOR1, SUM(VALOR2R + VALOR2D) AS VALOR2, SUM(VALOR3R + VALOR3D) AS VALOR3,"
           "SUM(VALOR4R + VALOR4D) AS VALOR4, "
           "SUM(VALOR5R + VALOR5D) AS VALOR5,SUM(VALOR6R + VALOR6D) AS VALOR6,SUM(TOTALR + TOTALD) AS TOTAL, '1' AS ORDEM FROM V "
           "GROUP BY NOME, MOEDA "
           " UNION ALL SELECT '-TOTAL GERAL NO MÊS-' AS NOME, MOEDA, SUM(VALOR1R + VALOR1D) AS VALOR1, SUM(VALOR2R + VALOR2D) AS VALOR2, "
           "SUM(VALOR3R + VALOR3D) AS VALOR3,SUM(VALOR4R + VALOR4D) AS VALOR4, "
           "SUM(VALOR5R + VALOR5D) AS VALOR5,SUM(VALOR6R + VALOR6D) AS VALOR6,SUM(TOTALR + TOTALD) AS TOTAL, '2' AS ORDEM FROM V "
           "GROUP BY MOEDA ORDER BY 10, 1, 2 ASC ";
    const QString two =
        "SUM(VALOR3R) AS VAL3R, SUM(VALOR3D) AS VAL3D,SUM(VALOR3R + VALOR3D) AS VAL3S, SUM(VALOR4R) AS VAL4R, SUM(VALOR4D) AS VAL4D,"
        "SUM(VALOR4R + VALOR4D) AS VAL4S, "
        "SUM(VALOR5R) AS VAL5R, SUM(VALOR5D) AS VAL5D,SUM(VALOR5R + VALOR5D) AS VAL5S, SUM(VALOR6R) AS VAL6R, SUM(VALOR6D) AS VAL6D,"
        "SUM(VALOR6R + VALOR6D) AS VAL6S, ";
    const QString first =
        "SUM(VALOR1R) AS VAL1R, SUM(VALOR1D) AS VAL1D,SUM(VALOR1R + VALOR1D) AS VAL1S, SUM(VALOR2R) AS VAL2R, SUM(VALOR2D) AS VAL2D,"
        "SUM(VALOR2R + VALOR2D) AS VAL2S, ";
    // Detalhado has revenue, expense and balance for each month and for the total, 2 + 18 + 3
    // columns before ORDEM, hence ORDER BY 24.
    QTest::newRow("Detalhado") << ResultKind::Detalhado
                               << "SELECT NOME, MOEDA, " + first + two
            + "SUM(TOTALR) AS TOTALREC, SUM(TOTALD) AS TOTALDES, SUM(TOTALR + TOTALD) AS TOTALSAL, '1' AS ORDEM FROM V GROUP BY NOME, "
              "MOEDA "
              " UNION ALL SELECT '-TOTAL GERAL NO MÊS-' AS NOME, MOEDA, "
            + first + two
            + "SUM(TOTALR) AS TOTALREC, SUM(TOTALD) AS TOTALDES, SUM(TOTALR + TOTALD) AS TOTALSAL, '2' AS ORDEM FROM V "
              "GROUP BY MOEDA ORDER BY 24, 1, 2 ASC ";
}

void TestMonthlyStatements::summaryStatement()
{
    QFETCH(ResultKind, tipo);
    QFETCH(QString, sql);
    QCOMPARE(monthlySummarySql(tipo, QStringLiteral("V")), sql);
}

void TestMonthlyStatements::merge()
{
    // One application in two currencies and the totals; the converter multiplies by the month of
    // its date so the test sees which date each amount was converted at.
    const QList<QStringList> rows = {
        {"A1             ", "R$   ", "1", "2", "3", "4", "5", "6", "21", "1"},
        {"A1             ", "US$  ", "1", "0", "0", "0", "0", "1", "2", "1"},
        {"B2             ", "R$   ", "9", "0", "0", "0", "0", "0", "9", "1"},
        {"-TOTAL GERAL NO MÊS-", "R$   ", "10", "2", "3", "4", "5", "6", "30", "2"},
        {"-TOTAL GERAL NO MÊS-", "US$  ", "1", "0", "0", "0", "0", "1", "2", "2"},
    };
    ConsultFilters f;
    f.moeda = QStringLiteral("R$");
    f.milhares = false;
    QStringList dates;
    // The lambda records each call as target|source|date and multiplies by the date's month, so a
    // conversion at 20230930 gives ×9.
    const MonthlyResult r = computeMonthlyResult(rows, f, QDate(2024, 3, 31),
                                                 [&dates](const QString &target, const QString &source, Money a, const QString &d) {
                                                     dates << target + QLatin1Char('|') + source + QLatin1Char('|') + d;
                                                     return Money::fromUnits(a.units() * d.mid(4, 2).toInt());
                                                 });
    QCOMPARE(r.rows.size(), 2);
    // A1's R$ and US$ rows merge into one: month 1 is 1 + 1 × 9, month 6 is 6 + 1 × 2, and the
    // total is 21 + 2 × 3.
    QCOMPARE(r.rows.at(0).amounts,
             (QVector<Money>{Money::fromInt(1 + 9), Money::fromInt(2), Money::fromInt(3), Money::fromInt(4), Money::fromInt(5),
                             Money::fromInt(6 + 2), Money::fromInt(21 + 6)}));
    // Only the non-zero amounts of the other currency are converted: month 1 at September's end,
    // month 6 at February's, the total at the base date.
    QCOMPARE(dates.mid(0, 3), (QStringList{"R$   |US$  |20230930", "R$   |US$  |20240229", "R$   |US$  |20240331"}));
    QVERIFY(r.hasTotals);
    QVERIFY(r.producedData);
    // The totals rows merge the same way: 30 + 2 × 3.
    QCOMPARE(r.totals.amounts.at(6), Money::fromInt(30 + 6));
    // The pairs add months 1 and 2, 3 and 4, and 5 and 6 over the application rows: 10 + 2 + 9, 3
    // + 4, and 5 + 8.
    QCOMPARE(r.pairs[0], Money::fromInt(10 + 2 + 9));
    QCOMPARE(r.pairs[1], Money::fromInt(3 + 4));
    QCOMPARE(r.pairs[2], Money::fromInt(5 + 8));
    // The grand total is the sum of the rows' total column, 27 + 9.
    QCOMPARE(r.grandTotal, Money::fromInt(27 + 9));

    // A totals row alone counts as no data, and an empty input is empty too. Both cases get by
    // with an empty converter.
    const MonthlyResult none = computeMonthlyResult({rows.at(3)}, f, QDate(2024, 3, 31), {});
    QVERIFY(none.empty());
    QVERIFY(!none.producedData);
    QVERIFY(computeMonthlyResult({}, f, QDate(2024, 3, 31), {}).empty());

    // Detalhado: pairs and grand total over the balances.
    QStringList detailed{"A1", "R$   "};
    for (int i = 1; i <= 21; ++i)
        detailed << QString::number(i);
    detailed << "1";
    f.tipo = ResultKind::Detalhado;
    // With amounts 1 to 21, the balances sit at 3, 6, …, 18 and the total balance at 21, so the
    // pairs are 3 + 6, 9 + 12 and 15 + 18 and the grand total is 21.
    const MonthlyResult d = computeMonthlyResult({detailed}, f, QDate(2024, 3, 31), {});
    QCOMPARE(d.pairs[0], Money::fromInt(3 + 6));
    QCOMPARE(d.pairs[1], Money::fromInt(9 + 12));
    QCOMPARE(d.pairs[2], Money::fromInt(15 + 18));
    QCOMPARE(d.grandTotal, Money::fromInt(21));
}

void TestMonthlyStatements::thousands_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // thousandths divides by 1000 and rounds to four decimals: 1234567.89 gives 1234.56789,
    // printed as 1234.5679.
    QTest::newRow("the example") << "1234567.89"
                                 << "1234.5679";
    QTest::newRow("half up") << "0.5"
                             << "0.0005";
    // 0.4999 gives 0.0004999, which still rounds up at the fourth decimal.
    QTest::newRow("below half") << "0.4999"
                                << "0.0005";
    QTest::newRow("negative half") << "-0.5"
                                   << "-0.0005";
    QTest::newRow("zero") << "0"
                          << "0.0000";
}

void TestMonthlyStatements::thousands()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    // Money::parse is dereferenced directly, so every amount in the data must parse.
    QCOMPARE(thousandths(*Money::parse(amount)).toString(4), expected);
}

void TestMonthlyStatements::drillDownCells_data()
{
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("expense");
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<bool>("negate");
    // For single kinds, column n maps to month n and column 7 to the total, month 0.
    QTest::newRow("Despesa month 1") << ResultKind::Despesa << 1 << 1 << true << false << false;
    QTest::newRow("Despesa total") << ResultKind::Despesa << 7 << 0 << true << false << false;
    QTest::newRow("Receita month 6") << ResultKind::Receita << 6 << 6 << false << true << false;
    // Balance cells read both sides, with expenses negated.
    QTest::newRow("Saldo month 3") << ResultKind::Saldo << 3 << 3 << true << true << true;
    // Detalhado columns come in triples per month: revenue, expense, balance. Column 5 is month
    // 2's expense, 18 is month 6's balance, and 19 to 21 are the totals.
    QTest::newRow("Detalhado receita month 1") << ResultKind::Detalhado << 1 << 1 << false << true << false;
    QTest::newRow("Detalhado despesa month 2") << ResultKind::Detalhado << 5 << 2 << true << false << false;
    QTest::newRow("Detalhado saldo month 6") << ResultKind::Detalhado << 18 << 6 << true << true << true;
    QTest::newRow("Detalhado total receita") << ResultKind::Detalhado << 19 << 0 << false << true << false;
    QTest::newRow("Detalhado total saldo") << ResultKind::Detalhado << 21 << 0 << true << true << true;
}

void TestMonthlyStatements::drillDownCells()
{
    QFETCH(ResultKind, tipo);
    QFETCH(int, column);
    QFETCH(int, month);
    QFETCH(bool, expense);
    QFETCH(bool, revenue);
    QFETCH(bool, negate);
    const DrillDownCell cell = drillDownCell(tipo, column);
    QCOMPARE(cell.month, month);
    QCOMPARE(cell.expenseSide, expense);
    QCOMPARE(cell.revenueSide, revenue);
    QCOMPARE(cell.negateExpenses, negate);
}

void TestMonthlyStatements::drillDownStatement()
{
    ResultStatementContext c = context(ResultKind::Saldo, EntrySelection::Todos, false, false);
    // Column 7 of Saldo is the total, so the whole six-month range is used; the code carries a
    // quote that must be doubled.
    const QString sql = drillDownSql(c, 7, QStringLiteral("O'BRIEN        "));
    // The row's code goes in quoted; the whole period runs from after September to the base date.
    QVERIFY(sql.contains(QStringLiteral(".CODIGOAPLICACAO = 'O''BRIEN        ' ")));
    QVERIFY(!sql.contains(QStringLiteral("'O'B")));
    QVERIFY(sql.contains(QStringLiteral("Recebimento     > '2023/09/30 23:59:59' ")));
    QVERIFY(sql.contains(QStringLiteral("Recebimento     <= '2024/03/31 23:59:59' ")));
    // Documents, bank movements and their companions on both sides.
    QCOMPARE(sql.count(QStringLiteral(" SELECT ")), 6);
    QCOMPARE(sql.count(QStringLiteral("NOT EXISTS (SELECT * FROM SUPAEMPR")), 2);
    // In Saldo the expense side is negated, once for documents and twice for bank movements;
    // revenue never is.
    QCOMPARE(sql.count(QStringLiteral("(APLICACAORATP.Valor) * -1          AS Valor, ")), 1);
    QCOMPARE(sql.count(QStringLiteral(" (BANCORATP.Valor) * -1 AS Valor, ")), 2);
    QVERIFY(!sql.contains(QStringLiteral("RATR.Valor) * -1")));
    QVERIFY(sql.endsWith(QStringLiteral(" ORDER BY 1,2,3,4,5,6,7,8 ")));
    // With grupo off, every one of the six selects filters company 01.
    QCOMPARE(sql.count(QStringLiteral(".CodigoEmp = '01' AND ")), 6);
    c.filters.grupo = true;
    c.filters.tipo = ResultKind::Detalhado;
    c.filters.lancamentos = EntrySelection::SemBancos;
    // Detalhado column 5 with grupo and SemBancos is month 2's expense. That means one side,
    // documents only, no negation, no company filter, and a window from 31/10/2023 to 30/11/2023.
    const QString expenseMonth2 = drillDownSql(c, 5, QStringLiteral("A1"));
    QVERIFY(!expenseMonth2.contains(QStringLiteral(".CodigoEmp = '01' AND ")));
    QVERIFY(expenseMonth2.contains(QStringLiteral("APLICACAORATP.Valor          AS Valor, ")));
    QVERIFY(!expenseMonth2.contains(QStringLiteral("APLICACAORATR")));
    QVERIFY(!expenseMonth2.contains(QStringLiteral("BANCORATP")));
    QVERIFY(expenseMonth2.contains(
        QStringLiteral("Recebimento     > '2023/10/31 23:59:59'  AND APLICACAORATP.Recebimento     <= '2023/11/30 23:59:59' ")));
}

GTR_TEST_MAIN(TestMonthlyStatements)
#include "tst_monthlystatements.moc"
