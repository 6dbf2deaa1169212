// The allocation calculation at a chosen number of payable instalment splits: the engine
// (each pass computed by the database, chunk by chunk), the same engine streaming every pass
// through the program, the row-at-a-time method and the floor, the same result computed by
// the database alone (one INSERT ... SELECT ... GROUP BY per pass), on SQLite and on PostgreSQL
// when a server is named, with the peak resident memory of both engines. Floor and engines run
// --runs times, interleaved, and the median of each is shown; on PostgreSQL the result tables are
// vacuumed before each run (and left to no autovacuum), so every run starts alike.
//
//   bench/allocation [--splits 10000,100000,1000000] [--backends sqlite,postgresql]
//                    [--literal-up-to 100000] [--runs 3] [--work DIR] [--profile] [--foreign-results]
//
// PostgreSQL is used when GTR_BENCH_PG (or GTR_TEST_PG) holds a connect string without
// DATABASE=; a database is made for each size and dropped afterwards. Every stored result is
// one the calculation replaces, so SQLite's engine empties the result tables at once; with
// --foreign-results each also holds a result of a company the user cannot calculate, and the
// engine deletes row by row, as the floor always does. Each calculation runs
// in a child process of its own, so its peak memory is its own. The three methods must leave
// the same result rows and amounts: the run ends with 1 when they differ or a step fails, with
// 77 when no backend asked for could run.

#include "allocation/AllocationEngine.h"
#include "BenchSupport.h"
#include "allocation/AllocationStatements.h"
#include "allocation/LiteralAllocation.h"
#include "common/Money.h"
#include "data/OdbcEnvironment.h"
#include "Schema.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <sys/resource.h>

using namespace gtr;
using namespace gtr::bench;

namespace {

// The calculating user's code, padded to 15 characters. It appears both in the PERMISSAO rows
// written by generate and in every method's parameters, so all methods calculate as the same user.
const QString kUser = padCode(QStringLiteral("BENCH"), 15);
// Every method receives this same base date through parameters().
const QString kBaseDate = QStringLiteral("10072026");

// The high-water mark of this program's own memory (VmHWM). Not getrusage's: a child keeps in
// it what the parent had resident when it forked, and the parent here grows with each size.
long peakKilobytes()
{
    // VmHWM is read from /proc/self/status in kilobytes. For a line "VmHWM:   123456 kB", mid(6)
    // and trimming leave "123456 kB", and the first space-separated field gives 123456.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    // This fallback runs when the status file cannot be opened or has no VmHWM line. On Linux,
    // ru_maxrss is also in kilobytes, so both paths report the same unit.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The floor, the engine, the stream and the literal method all get these same parameters. Any
// difference in their results therefore comes from the method, not from what was asked.
AllocationParameters parameters(const QString &serverType)
{
    AllocationParameters p;
    p.side = AllocationSide::Expense;
    // The range from two spaces to "ZZ" covers every company code generated ('01' to '04'). Which
    // companies are calculated is therefore left to the user's PERMISSAO rows, not to this range.
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = kUser;
    p.sessionCompany = QStringLiteral("01");
    p.baseDate = kBaseDate;
    p.dialect = &Dialect::forServerType(serverType);
    return p;
}

// The dialect's forms of the few expressions the generator needs.
struct Expressions {
    // True picks SQLite's function forms; false picks PostgreSQL's.
    bool sqlite;
    // Zero-padded decimal text of the given width. For e = "i", width 10 and i = 42, both forms
    // give 0000000042. The exact text this returns is searched for again when split rows are
    // built, so both calls must produce identical strings.
    QString digits(const QString &e, int width) const
    {
        // No arg() here: the printf format would be taken for a marker.
        return sqlite
            ? QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + e + QLatin1Char(')')
            : QStringLiteral("lpad(CAST(") + e + QStringLiteral(" AS TEXT), ") + QString::number(width) + QStringLiteral(", '0')");
    }
    // Right-pads with spaces to the given width and cuts anything longer. SQLite appends width
    // spaces and takes the first width characters; rpad does both. For example, 'A03' at width 15
    // becomes 'A03' followed by 12 spaces.
    QString padded(const QString &e, int width) const
    {
        return sqlite ? QStringLiteral("substr(%1 || '%2', 1, %3)").arg(e, QString(width, QLatin1Char(' '))).arg(width)
                      : QStringLiteral("rpad(%1, %2)").arg(e).arg(width);
    }
    // 2026-01-01 plus a number of days (and seconds).
    QString day(const QString &days, const QString &seconds = QStringLiteral("0")) const
    {
        // Both arguments are wrapped in parentheses, so an expression such as "i % 180" is
        // evaluated before it is added. For i = 200, day("i % 180") is 20 days later: 2026-01-21.
        return sqlite
            ? QStringLiteral("datetime('2026-01-01', '+' || (%1) || ' days', '+' || (%2) || ' seconds')").arg(days, seconds)
            : QStringLiteral("(TIMESTAMP '2026-01-01 00:00:00' + (%1) * INTERVAL '1 day' + (%2) * INTERVAL '1 second')").arg(days, seconds);
    }
    // Numbers are cast to text so that || concatenation works on both servers. For example, '0' ||
    // CAST(1 + i % 4 AS TEXT) yields '01' to '04'.
    QString text(const QString &e) const { return QStringLiteral("CAST(%1 AS TEXT)").arg(e); }
};

// Payables of `splits` instalment splits (two per instalment, of one category and two
// applications, on four companies, three of them the user's), expense rules of one to four
// lines (some adding up to 70 %, many sending both splits of an instalment to one
// destination), disregarded categories, the cases the calculation leaves out, and a fifth
// as many bank movements, some entered twice.
bool generate(DbSession &s, bool sqlite, qint64 splits, bool foreignResults)
{
    const Expressions x{sqlite};
    // All generation runs in one batch. A failure at any step is rolled back further down, so a
    // half-filled database is never committed.
    if (s.beginBatch())
        return false;
    // A helper table of the integers 1 to splits. Every bulk INSERT ... SELECT below reads it and
    // bounds i with its own WHERE clause.
    bool ok = run(s, QStringLiteral("CREATE TABLE GTR_BENCH_N (i INTEGER PRIMARY KEY)"));
    // SQLite fills the helper table through a recursive CTE; PostgreSQL fills it with
    // generate_series.
    ok = ok
        && run(s,
               x.sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                         "INSERT INTO GTR_BENCH_N SELECT i FROM n")
                              .arg(splits)
                        : QStringLiteral("INSERT INTO GTR_BENCH_N SELECT generate_series(1, %1)").arg(splits));
    // Permission rows are written for companies 01, 02 and 03 only. Company 04 still gets
    // payables, rules and movements, but it is the one company the user lacks.
    for (int c = 1; c <= 3 && ok; ++c)
        ok = run(s, QStringLiteral("INSERT INTO PERMISSAO (CodigoEmp, Matricula, Prioridade) VALUES ('0%1', '%2', 1)").arg(c).arg(kUser));
    // These two rows are the disregarded categories: category 14 for company 01, unit 0001, and
    // category 12 for company 02, unit 0002.
    ok = ok && run(s, QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria) VALUES ('01', '0001    ', '14')"));
    ok = ok && run(s, QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria) VALUES ('02', '0002    ', '12')"));
    // For each of the four companies, rules are written for applications A00 to A09 and categories
    // 10 to 15. A company also gets four bank accounts.
    for (int c = 1; c <= 4 && ok; ++c) {
        for (int a = 0; a < 10 && ok; ++a) {
            for (int k = 10; k <= 15 && ok; ++k) {
                // The line count cycles through 0 to 4, and 0 writes no rule. For c = 1, a = 0, k
                // = 10 the count is 11 % 5 = 1, a single 100 % line. For k = 11 it is 2, and since
                // (0 * 11) % 3 = 0, the lines are 50 and 20, adding up to 70 %.
                const int lines = (a + k + c) % 5;
                QStringList percents;
                if (lines == 1)
                    percents = {QStringLiteral("100")};
                else if (lines == 2)
                    percents = (a * k) % 3 == 0 ? QStringList{QStringLiteral("50"), QStringLiteral("20")}
                                                : QStringList{QStringLiteral("60"), QStringLiteral("40")};
                else if (lines == 3)
                    percents = {QStringLiteral("33.33"), QStringLiteral("33.33"), QStringLiteral("33.34")};
                else if (lines == 4)
                    percents = {QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("12.5"), QStringLiteral("37.5")};
                for (int l = 0; l < percents.size() && ok; ++l)
                    ok = run(s,
                             QStringLiteral("INSERT INTO RATEIODESPESA (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO) "
                                            "VALUES ('0%1', '%2', '%3', '%4', %5)")
                                 .arg(c)
                                 .arg(padCode(QStringLiteral("A0%1").arg(a), 15))
                                 .arg(k)
                                 .arg(padCode(QStringLiteral("A0%1").arg((a + 3 * l + 1) % 10), 15), percents.at(l)));
            }
        }
        // Banks 001 and 341 each get two of the four accounts, C0 to C3 per company. INATIVA = k %
        // 2 and INTERNA = k / 2, so each pair of the two flags appears once: C0 (0,0), C1 (1,0),
        // C2 (0,1), C3 (1,1).
        for (int k = 0; k < 4 && ok; ++k)
            ok = run(s,
                     QStringLiteral("INSERT INTO CONTA (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGO, INATIVA, INTERNA) VALUES "
                                    "('0%1', '%2', '1234  ', '%3', '%4', '%5')")
                         .arg(c)
                         .arg(k < 2 ? QStringLiteral("001") : QStringLiteral("341"))
                         .arg(padCode(QStringLiteral("C%1").arg(k), 15))
                         .arg(k % 2)
                         .arg(k / 2));
    }
    // One instalment for every two splits, rounded up: 5 splits give 3 instalments. Splits 2k−1
    // and 2k belong to instalment k.
    const qint64 instalments = (splits + 1) / 2;
    // Company '0' || (1 + i % 4). For example, i = 1 gives '02', i = 3 gives '04' and i = 4 gives
    // '01'.
    const QString company = QStringLiteral("'0' || ") + x.text(QStringLiteral("1 + i % 4"));
    const QString unit = QStringLiteral("CASE WHEN i % 2 = 0 THEN '0001    ' ELSE '0002    ' END");
    // The seven-column document key. Its number is i padded to ten digits, so document i,
    // instalment i and the splits of instalment i all share one key.
    const QString key = company + QStringLiteral(", ") + unit + QStringLiteral(", 'F', '11222333000181', 'NF        ', '1  ', ")
        + x.digits(QStringLiteral("i"), 10);
    // One document in 37 gets status 'T '; every other one gets 'Q '.
    ok = ok
        && run(s,
               QStringLiteral("INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                              "Numero, Status) SELECT ")
                   + key
                   + QStringLiteral(", CASE WHEN i % 37 = 0 THEN 'T ' ELSE 'Q ' END FROM GTR_BENCH_N WHERE i <= %1").arg(instalments));
    // Each document gets a single instalment '001'. Every 29th instalment has the other receipt
    // document text, every 31st has amount 0, and the rest are worth 1000 + i % 5000.
    ok = ok
        && run(s,
               QStringLiteral("INSERT INTO PARCELAP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                              "Numero, Parcela, DoctoRecebimento, VALOR) SELECT ")
                   + key
                   + QStringLiteral(", '001', CASE WHEN i % 29 = 0 THEN 'PAGPARCAN ' ELSE 'PAGTO     ' END, "
                                    "CASE WHEN i % 31 = 0 THEN 0 ELSE 1000 + i % 5000 END FROM GTR_BENCH_N WHERE i <= %1")
                         .arg(instalments));
    // Split j belongs to instalment k = (j + 1) / 2.
    QString splitKey = key;
    // Each "i % " in the company and unit expressions becomes "((i + 1) / 2) % ", so both splits
    // follow their instalment. Splits 3 and 4 both map to instalment 2, which gives company '03'
    // and unit '0001'. The digits() text contains no "i % ", so this replacement leaves it alone
    // for the next line.
    splitKey.replace(QLatin1String("i % "), QLatin1String("((i + 1) / 2) % "));
    // The document number expression is swapped by exact text match for the same padding of the
    // instalment number. This works only because digits() returns identical text for identical
    // arguments.
    splitKey.replace(x.digits(QStringLiteral("i"), 10), x.digits(QStringLiteral("((i + 1) / 2)"), 10));
    // The instalment number of split i. Integer division on both servers pairs i = 2k−1 and i =
    // 2k.
    const QString k = QStringLiteral("((i + 1) / 2)");
    // Split application (k * 3 + (i % 2) * 7) % 10: instalment 1 gives A00 for i = 1 and A03 for i
    // = 2. Categories are 10 to 15. Receipt is NULL on every 17th instalment, day 200 on every
    // 23rd, and otherwise emission plus 3. Every 5th split has a discount and every 7th an
    // addition.
    ok = ok
        && run(s,
               QStringLiteral("INSERT INTO APLICACAOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                              "Numero, Parcela, CODIGOAPLICACAO, CODIGOCATEGORIA, EMISSAO, VENCIMENTO, RECEBIMENTO, VALOR, VALORDESCONTO, "
                              "VALORACRESCIMO) SELECT ")
                   + splitKey + QStringLiteral(", '001', ")
                   + x.padded(QStringLiteral("'A0' || ") + x.text(QStringLiteral("(%1 * 3 + (i % 2) * 7) % 10").arg(k)), 15)
                   + QStringLiteral(", '1' || ") + x.text(QStringLiteral("%1 % 6").arg(k)) + QStringLiteral(", ")
                   + x.day(k + QStringLiteral(" % 180")) + QStringLiteral(", ") + x.day(k + QStringLiteral(" % 180 + 5"))
                   + QStringLiteral(", CASE WHEN %1 % 17 = 0 THEN NULL WHEN %1 % 23 = 0 THEN ").arg(k) + x.day(QStringLiteral("200"))
                   + QStringLiteral(" ELSE ") + x.day(k + QStringLiteral(" % 180 + 3"))
                   + QStringLiteral(" END, CASE WHEN i % 4 = 0 THEN i % 3000 ELSE ((i % 100000) * 7919 % 100000) / 100.0 END, "
                                    "CASE WHEN i % 5 = 0 THEN (i % 300) / 10.0 ELSE 0 END, "
                                    "CASE WHEN i % 7 = 0 THEN i % 50 ELSE 0 END FROM GTR_BENCH_N WHERE i <= %1")
                         .arg(splits));
    // Bank movement template. {VALOR} is filled in twice below. The rows stop at splits / 5, with
    // at least 1, so 10000 splits give 2000 movements.
    const QString movement =
        QStringLiteral("INSERT INTO MOVIMENTOBANCO (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CodigoDocumento, Numero, "
                       "Data, Hora, APLICACAO, CATEGORIA, VALOR, CodigoUnidade, TipoEmpresa, CodigoEmpresa, Historico, Compensacao, "
                       "CONTABILIZADO, TRANSFERENCIA, ADIANTAMENTO, CREDITOCHEQUE, MatrCad, DataCad, MatrAlt, DataAlt, MatrComp, "
                       "DataComp, MANUAL, SINAL) SELECT ")
        + company + QStringLiteral(", CASE WHEN i % 4 < 2 THEN '001' ELSE '341' END, '1234  ', ")
        + x.padded(QStringLiteral("'C' || ") + x.text(QStringLiteral("i % 4")), 15)
        + QStringLiteral(", CASE WHEN i % 6 = 0 THEN 'CPMF      ' ELSE 'TARIFA    ' END, ") + x.digits(QStringLiteral("i"), 10)
        + QStringLiteral(", ") + x.day(QStringLiteral("i % 180")) + QStringLiteral(", ")
        + x.day(QStringLiteral("i % 180"), QStringLiteral("28800 + i % 30000")) + QStringLiteral(", ")
        + x.padded(QStringLiteral("'A0' || ") + x.text(QStringLiteral("(i * 7) % 10")), 15) + QStringLiteral(", '1' || ")
        + x.text(QStringLiteral("i % 6")) + QStringLiteral(", {VALOR}, ") + unit + QStringLiteral(", ' ', '              ', 'Tarifa ' || ")
        + x.text(QStringLiteral("i")) + QStringLiteral(", CASE WHEN i % 5 = 0 THEN NULL ELSE ") + x.day(QStringLiteral("i % 180 + 1"))
        + QStringLiteral(" END, 'N', 'N', 'N', 'N', '") + kUser + QStringLiteral("', ") + x.day(QStringLiteral("i % 180"))
        + QStringLiteral(", '               ', NULL, '") + kUser + QStringLiteral("', CASE WHEN i % 5 = 0 THEN NULL ELSE ")
        + x.day(QStringLiteral("i % 180 + 1"))
        + QStringLiteral(" END, CASE WHEN i % 6 = 0 THEN 'N' ELSE 'S' END, CASE WHEN i % 3 = 0 THEN '1' ELSE '2' END "
                         "FROM GTR_BENCH_N WHERE i <= ")
        + QString::number(qMax<qint64>(1, splits / 5));
    // The first fill writes every movement. The second repeats the rows with i % 50 = 0 under a
    // different amount, producing the movements entered twice.
    ok = ok && run(s, QString(movement).replace(QLatin1String("{VALOR}"), QLatin1String("(i * 131 % 50000) / 100.0")));
    // Some movements entered twice.
    ok = ok
        && run(s,
               QString(movement).replace(QLatin1String("{VALOR}"), QLatin1String("(i % 900) / 10.0")) + QStringLiteral(" AND i % 50 = 0"));
    // The helper table is dropped inside the batch, so the committed database holds only the
    // suite's tables.
    ok = ok && run(s, QStringLiteral("DROP TABLE GTR_BENCH_N"));
    // A result of each table in the company the user cannot calculate: every method keeps it.
    ok = ok
        && (!foreignResults
            || (run(s,
                    QStringLiteral("INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
                                   "Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria, Emissao, Vencimento, Recebimento, Valor, "
                                   "ValorDesconto, ValorAcrescimo) VALUES ('04', '0001    ', 'F', '11222333000181', 'NF        ', "
                                   "'1  ', '9999999999', '001', 'A01            ', '10', '2026-01-01 00:00:00', "
                                   "'2026-01-01 00:00:00', '2026-01-01 00:00:00', 1, 0, 0)"))
                && run(s,
                       QStringLiteral("INSERT INTO BANCORATP (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, "
                                      "NUMERO, DATA, HORA, APLICACAO, CATEGORIA, VALOR) VALUES ('04', '001', '1234  ', "
                                      "'C0             ', 'TARIFA    ', '9999999999', '2026-01-01 00:00:00', '2026-01-01 08:00:00', "
                                      "'A01            ', '10', 1)"))));
    // The caller closes the session and drops the PostgreSQL database after this false.
    if (!ok) {
        s.rollbackBatch();
        return false;
    }
    if (s.commitBatch())
        return false;
    // ANALYZE runs after the commit, so planner statistics cover the generated rows before any
    // timed run. Its failure also counts as a failed generation.
    return !s.executeInBatch(QStringLiteral("ANALYZE"));
}

// The result of both passes computed by the database alone.
qint64 floorMilliseconds(DbSession &s, const AllocationParameters &p)
{
    // Cuts the source query at its last ORDER BY so it can be nested in a GROUP BY. QString::left
    // with -1 returns the whole text, so a query without ORDER BY passes through unchanged.
    const auto withoutOrder = [](const QString &sql) { return sql.left(sql.lastIndexOf(QLatin1String("ORDER BY"))); };
    // Only positive amounts count, each rounded to two places before summing. Rows 1.234, −3 and
    // 2.1 give 1.23 + 0 + 2.1 = 3.33.
    const auto share = [](const char *column) {
        return QStringLiteral("SUM(CASE WHEN %1 > 0 THEN ROUND(%1, 2) ELSE 0 END)").arg(QLatin1String(column));
    };
    // The time covers the deletes, the inserts and the commit, which is the whole replacement of
    // both result tables.
    QElapsedTimer timer;
    timer.start();
    if (s.beginBatch())
        return -1;
    // Each pass deletes the results it replaces and then inserts the grouped source. Both passes
    // sit in one batch, so a failure in the second leaves the first pass's results untouched.
    bool ok = run(s, deleteInstalmentResultsSql(p))
        && run(s,
               QStringLiteral(
                   "INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                   "Numero, Parcela, CodigoAplicacao, CodigoCategoria, Emissao, Vencimento, Recebimento, Valor, ValorDesconto, "
                   "ValorAcrescimo) SELECT CODIGOEMP, CODIGOUNIDADE, TIPOEMPRESA, CODIGOEMPRESA, CODIGODOCUMENTO, SERIE, NUMERO, "
                   "PARCELA, APLICACAO, CATEGORIA, MIN(EMISSAO), MIN(VENCIMENTO), MIN(RECEBIMENTO), ")
                   + share("ValorLiq") + QStringLiteral(", ") + share("ValorDesc") + QStringLiteral(", ") + share("ValorAcres")
                   + QStringLiteral(" FROM (") + withoutOrder(instalmentSourceSql(p)) + QStringLiteral(") X GROUP BY 1,2,3,4,5,6,7,8,9,10"))
        && run(s, deleteBankResultsSql(p))
        && run(s,
               QStringLiteral("INSERT INTO BANCORATP (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, "
                              "HORA, APLICACAO, CATEGORIA, VALOR, CODIGOUNIDADE, TIPOEMPRESA, CODIGOEMPRESA, HISTORICO, COMPENSACAO, "
                              "CONTABILIZADO, TRANSFERENCIA, ADIANTAMENTO, CREDITOCHEQUE, MatrCad, DataCad, MatrAlt, DataAlt, MatrComp, "
                              "DataComp) SELECT CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, "
                              "APLICACAO, CATEGORIA, ")
                   + share("ValorLiq")
                   + QStringLiteral(", MIN(CODIGOUNIDADE), MIN(TIPOEMPRESA), MIN(CODIGOEMPRESA), MIN(HISTORICO), MIN(COMPENSACAO), "
                                    "MIN(CONTABILIZADO), MIN(TRANSFERENCIA), MIN(ADIANTAMENTO), MIN(CREDITOCHEQUE), MIN(MatrCad), "
                                    "MIN(DataCad), MIN(MatrAlt), MIN(DataAlt), MIN(MatrComp), MIN(DataComp) FROM (")
                   + withoutOrder(bankSourceSql(p)) + QStringLiteral(") X GROUP BY 1,2,3,4,5,6,7,8,9,10"));
    // A failed floor reports −1, which median() turns into a failed size.
    if (!ok) {
        s.rollbackBatch();
        return -1;
    }
    if (s.commitBatch())
        return -1;
    // Milliseconds from the start of the batch to the end of the commit.
    return timer.elapsed();
}

// Rows and total amount of both result tables, to see that the methods agree; empty when they
// cannot be read.
QString checksum(DbSession &s)
{
    // Produces one "N linhas V" entry per result table, joined by ", ". The methods are compared
    // by this text alone, so equal counts and equal totals count as agreement.
    QStringList parts;
    for (const char *table : {"APLICACAORATP", "BANCORATP"}) {
        RecordSet rs = s.query(QStringLiteral("SELECT COUNT(*) AS N, SUM(VALOR) AS V FROM ") + QLatin1String(table));
        // An aggregate always yields one row, so eof here means the read failed. The empty return
        // makes the size fail through the floorSum check or a mismatch.
        if (!rs.ok() || rs.eof()) {
            say(QStringLiteral("falhou: ") + rs.error().description);
            return {};
        }
        // The SUM arrives as database text and is shown with two decimals, so SQLite and
        // PostgreSQL sums print alike.
        parts << QStringLiteral("%1 linhas %2")
                     .arg(rs.text(QStringLiteral("N")), Money::fromDbText(rs.text(QStringLiteral("V"))).toString(2));
    }
    return parts.join(QStringLiteral(", "));
}

// Where a calculation spends its time: each statement sent, by its kind (its first words, numbers
// left out), from its start to the start of the next one (so with the program's work between).
class StatementProfile {
public:
    // Starts the clock and registers the observer, which ends the previous statement's interval at
    // each new statement. The observer holds this, so the profile must outlive the session's
    // statements.
    void attach(DbSession &s)
    {
        m_timer.start();
        s.setStatementObserver([this](const QString &sql) { mark(kind(sql)); });
    }
    // Each kind, slowest first, to standard error.
    void print()
    {
        // The last interval is closed at the time of printing. The empty kind then becomes current
        // and is never counted.
        mark({});
        QList<std::pair<qint64, QString>> order;
        for (auto i = m_ms.cbegin(); i != m_ms.cend(); ++i)
            order.append({i.value(), i.key()});
        // Sorting the (ms, kind) pairs in descending order puts the slowest kind first; equal
        // times fall back to text order.
        std::sort(order.begin(), order.end(), std::greater<>());
        for (const auto &[ms, what] : order)
            std::fprintf(stderr, "  perfil %7lld ms %6d x  %s\n", ms, m_count.value(what), qPrintable(what));
    }

private:
    // The statement is collapsed to single spaces, cut to 90 characters, and every digit run is
    // replaced with #. "DELETE FROM T WHERE N = 12" and "... = 7" therefore count as one kind.
    static QString kind(const QString &sql)
    {
        QString k = sql.simplified().left(90);
        k.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#"));
        return k;
    }
    // The time since the last mark is charged to the statement kind that was current, and its
    // count goes up by one.
    void mark(const QString &next)
    {
        const qint64 now = m_timer.elapsed();
        if (!m_current.isEmpty()) {
            m_ms[m_current] += now - m_since;
            ++m_count[m_current];
        }
        m_current = next;
        m_since = now;
    }
    QElapsedTimer m_timer;
    // Empty before the first statement and after print(). An empty kind is never charged.
    QString m_current;
    qint64 m_since = 0;
    // Total milliseconds per kind, including the program's own work up to the next statement.
    QHash<QString, qint64> m_ms;
    // The number of statements of each kind.
    QHash<QString, int> m_count;
};

// Child: one calculation, then "ms peak-kB start-kB".
int child(const QString &method, const QString &connect, const QString &serverType, bool profiled)
{
    // The process's shared session. The child opens it with the connect string the parent passed.
    DbSession &s = db();
    if (DbError e = s.open(connect)) {
        say(QStringLiteral("falhou: ") + e.description);
        return 1;
    }
    StatementProfile profile;
    if (profiled)
        profile.attach(s);
    // The high-water mark before the calculation. It is printed as the third field, so memory held
    // before the work can be told apart.
    const long start = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    AllocationCallbacks callbacks;
    // Warnings do not stop the calculation. They print with the "aviso" prefix, which runChild
    // forwards.
    callbacks.warning = [](const QString &text, const DbError &e) {
        say(QStringLiteral("aviso: ") + text + QStringLiteral(" ") + e.description);
    };
    AllocationOutcome outcome;
    // "literal" uses the row-at-a-time method. For the engine, only "stream" turns off computation
    // in the database; any other method text leaves it on.
    if (method == QLatin1String("literal")) {
        outcome = LiteralAllocation(s, callbacks).run(parameters(serverType));
    } else {
        AllocationEngine engine(s, callbacks);
        engine.setComputedInDatabase(method != QLatin1String("stream"));
        outcome = engine.run(parameters(serverType));
    }
    // The time is taken before the profile prints, so printing is not measured.
    const qint64 ms = timer.elapsed();
    if (profiled)
        profile.print();
    if (!outcome.completed) {
        say(QStringLiteral("falhou: ") + outcome.error.description);
        return 1;
    }
    // This must stay the last line on standard output: runChild parses exactly these three numbers
    // from it.
    say(QStringLiteral("%1 %2 %3").arg(ms).arg(peakKilobytes()).arg(start));
    return 0;
}

// ms stays −1 unless the child exits with 0 and prints the three numbers, so −1 means a failure of
// any kind.
struct ChildResult {
    qint64 ms = -1;
    long peakKb = 0;
    long startKb = 0;
};

// Reruns this same executable in child mode, so each calculation's peak memory is its own
// process's. Standard error is passed straight through, which is how profile output reaches the
// terminal.
ChildResult runChild(const QString &method, const QString &connect, const QString &serverType, bool profiled = false)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments = {QStringLiteral("--child"),       method,    QStringLiteral("--connect"), connect,
                             QStringLiteral("--server-type"), serverType};
    if (profiled)
        arguments << QStringLiteral("--profile");
    process.start(QCoreApplication::applicationFilePath(), arguments);
    // There is no time limit: the parent waits as long as the calculation takes.
    process.waitForFinished(-1);
    ChildResult r;
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only failure and warning lines are repeated, each prefixed with the method. The other lines
    // are left for parsing.
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("falhou")) || line.startsWith(QLatin1String("aviso")))
            say(QStringLiteral("  ") + method + QStringLiteral(": ") + line);
    // The last non-empty line. With no output, value(-1) gives empty text, which splits into one
    // field and fails the size test.
    const QStringList fields = lines.value(lines.size() - 1).split(QLatin1Char(' '));
    if (process.exitCode() == 0 && fields.size() == 3) {
        r.ms = fields.at(0).toLongLong();
        r.peakKb = fields.at(1).toLong();
        r.startKb = fields.at(2).toLong();
    }
    return r;
}

// SQLite files are not removed here; they stay in the work folder. PostgreSQL errors are ignored,
// and WITH (FORCE) drops the database even while sessions are still connected.
void dropDatabase(const QString &pgServer, const QString &name, bool sqlite)
{
    if (sqlite)
        return;
    DbSession admin(QStringLiteral("admin"));
    if (!admin.open(pgServer + QStringLiteral("DATABASE=postgres;")))
        admin.executeInBatch(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
}

// Two decimals: 1500 over 600 gives "2.50". It shows "-" when either side is zero or −1 (a failed
// or skipped method).
QString ratio(qint64 a, qint64 b) { return a > 0 && b > 0 ? QString::number(double(a) / double(b), 'f', 2) : QStringLiteral("-"); }

// The median of the runs that worked; -1 when one failed.
qint64 median(QList<qint64> values)
{
    // One failed run fails the whole method. [420, 380, 900] sorts to [380, 420, 900] and gives
    // 420; with four values, index 2 takes the upper of the middle pair.
    if (values.isEmpty() || std::any_of(values.cbegin(), values.cend(), [](qint64 v) { return v < 0; }))
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// 204800 kB prints as "200.0".
QString megabytes(long kb) { return QString::number(kb / 1024.0, 'f', 1); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    useBuildOdbcConfig();
    configureOdbcEnvironment();
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("splits"), QStringLiteral("sizes"), QStringLiteral("list"), QStringLiteral("10000,100000,1000000")});
    parser.addOption(
        {QStringLiteral("backends"), QStringLiteral("sqlite,postgresql"), QStringLiteral("list"), QStringLiteral("sqlite,postgresql")});
    parser.addOption({QStringLiteral("literal-up-to"), QStringLiteral("largest size for the row-at-a-time method"), QStringLiteral("n"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("work"), QStringLiteral("folder of the SQLite files"), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("measured runs of the floor and of each engine"), QStringLiteral("n"),
                      QStringLiteral("3")});
    parser.addOption({QStringLiteral("keep"), QStringLiteral("keep the PostgreSQL databases (named gtrbench_<pid>_<splits>)")});
    parser.addOption({QStringLiteral("foreign-results"),
                      QStringLiteral("store a result of a company the user cannot calculate, so no pass may empty a result table")});
    parser.addOption({QStringLiteral("profile"), QStringLiteral("time each kind of statement of the engines (to standard error)")});
    // Child mode runs one method. The three internal options are set only by runChild.
    parser.addOption({QStringLiteral("child"), QStringLiteral("internal"), QStringLiteral("method")});
    parser.addOption({QStringLiteral("connect"), QStringLiteral("internal"), QStringLiteral("text")});
    parser.addOption({QStringLiteral("server-type"), QStringLiteral("internal"), QStringLiteral("type")});
    parser.addHelpOption();
    parser.process(app);
    // A child does its one calculation and returns before any generation, temporary folder or
    // table header.
    if (parser.isSet(QStringLiteral("child")))
        return child(parser.value(QStringLiteral("child")), parser.value(QStringLiteral("connect")),
                     parser.value(QStringLiteral("server-type")), parser.isSet(QStringLiteral("profile")));
    const bool profiled = parser.isSet(QStringLiteral("profile"));

    // Empty when neither variable is set. PostgreSQL is then skipped below without counting as a
    // failure.
    const QString pg = pgServer();
    // The folder and its SQLite files are removed when main returns, unless --work names another
    // folder.
    QTemporaryDir tempDir;
    const QString work = parser.isSet(QStringLiteral("work")) ? parser.value(QStringLiteral("work")) : tempDir.path();
    const qint64 literalUpTo = parser.value(QStringLiteral("literal-up-to")).toLongLong();
    // Text that is not a number reads as 0 and is raised to 1 run.
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    // status collects kFailed from any backend or size. Later failures overwrite nothing else, so
    // one failure is enough.
    int status = 0;
    // Counts backends that were attempted. It decides between 0 and 77 at exit.
    int measured = 0;
    say(QStringLiteral("base | divisões | linhas de origem | piso ms | motor ms | fluxo ms | literal ms | motor/piso | fluxo/piso | "
                       "literal/motor | pico motor MB | pico fluxo MB | resultados"));
    // An unknown backend marks the run failed but lets the others continue.
    for (const QString &backend : parser.value(QStringLiteral("backends")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool sqlite = backend == QLatin1String("sqlite");
        if (!sqlite && backend != QLatin1String("postgresql")) {
            say(backend + QStringLiteral(": base desconhecida (sqlite ou postgresql)"));
            status = kFailed;
            continue;
        }
        // A missing server is a skip, not a failure. If every backend is skipped, the run ends
        // with kNothingRun.
        if (!sqlite && pg.isEmpty()) {
            say(QStringLiteral("postgresql: sem servidor (GTR_BENCH_PG ou GTR_TEST_PG)"));
            continue;
        }
        ++measured;
        const QString serverType = sqlite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
        const Dialect &dialect = Dialect::forServerType(serverType);
        for (const QString &size : parser.value(QStringLiteral("splits")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qint64 splits = size.toLongLong();
            QString connect;
            // The process id and size make the name unique per run and per size. The name is built
            // for SQLite too, where dropDatabase ignores it.
            const QString pgDatabase = QStringLiteral("gtrbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(splits);
            if (sqlite) {
                // The file is removed first, so every size starts from an empty database created
                // at open.
                const QString file = QDir(work).filePath(QStringLiteral("bench-%1.db").arg(splits));
                QFile::remove(file);
                connect = QStringLiteral("DRIVER=SQLite3;Database=%1;Timeout=5000;").arg(file);
            } else {
                // Connects to the postgres database to drop any leftover database of the same name
                // and create it afresh. A failure abandons the remaining sizes of this backend.
                DbSession admin(QStringLiteral("admin"));
                DbError e = admin.open(pg + QStringLiteral("DATABASE=postgres;"));
                if (!e)
                    e = admin.executeInBatch(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase);
                if (!e)
                    e = admin.executeInBatch(QStringLiteral("CREATE DATABASE ") + pgDatabase);
                if (e) {
                    say(QStringLiteral("postgresql: ") + e.description);
                    status = kFailed;
                    break;
                }
                connect = pg + QStringLiteral("DATABASE=%1;").arg(pgDatabase);
            }
            QString sourceRows;
            {
                // This session exists only for the schema, the data and the source count. Each
                // method later opens its own connection.
                DbSession s(QStringLiteral("bench"));
                if (DbError e = s.open(connect, DbSession::MissingFile::Create)) {
                    say(backend + QStringLiteral(": ") + e.description);
                    status = kFailed;
                    continue;
                }
                QElapsedTimer timer;
                timer.start();
                // createSchema returns an error when it fails, while generate returns true on
                // success, hence the mixed tests.
                if (createSchema(s, dialect) || !generate(s, sqlite, splits, parser.isSet(QStringLiteral("foreign-results")))) {
                    say(backend + QStringLiteral(": geração dos dados falhou"));
                    status = kFailed;
                    s.close();
                    dropDatabase(pg, pgDatabase, sqlite);
                    continue;
                }
                // Generation time is printed but is not part of any measured column.
                say(QStringLiteral("  %1 %2: dados gerados em %3 ms").arg(backend).arg(splits).arg(timer.elapsed()));
                const AllocationParameters p = parameters(serverType);
                sourceRows = s.query(QStringLiteral("SELECT COUNT(*) FROM (")
                                     + instalmentSourceSql(p).left(instalmentSourceSql(p).lastIndexOf(QLatin1String("ORDER BY")))
                                     + QStringLiteral(") X"))
                                 .textAt(0);
            }
            // A first run, so that every measured run replaces the same results.
            if (runChild(QStringLiteral("engine"), connect, serverType).ms < 0)
                status = kFailed;
            // Each checksum opens a fresh connection, so it reads what the method committed.
            const auto resultSum = [&connect]() {
                DbSession s(QStringLiteral("bench"));
                s.open(connect);
                return checksum(s);
            };
            // On PostgreSQL each method starts from result tables without the dead rows the one
            // before left, and no autovacuum wakes up in the middle of a measured run.
            const auto settle = [&connect, sqlite]() {
                // SQLite has no vacuum step here.
                if (sqlite)
                    return;
                DbSession s(QStringLiteral("bench"));
                // Autovacuum is turned off and the table vacuumed only when the connection opens;
                // an open failure silently skips settling.
                if (!s.open(connect))
                    for (const char *table : {"APLICACAORATP", "BANCORATP"}) {
                        s.executeInBatch(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(table)));
                        s.executeInBatch(QStringLiteral("VACUUM ") + QLatin1String(table));
                    }
            };
            // One entry per run. median() then needs every entry to be a success.
            QList<qint64> floorMs, engineMs, streamMs;
            long enginePeak = 0, streamPeak = 0;
            QString floorSum, engineSum, streamSum;
            bool differ = false;
            // Each run does floor, engine and stream in turn, settling before each. Load changes
            // on the machine then touch all three alike.
            for (int r = 0; r < runs; ++r) {
                settle();
                {
                    DbSession s(QStringLiteral("bench"));
                    s.open(connect);
                    floorMs << floorMilliseconds(s, parameters(serverType));
                }
                const QString f = resultSum();
                // The floor's result must be the same in every run. Any change marks the size as
                // diverging.
                differ = differ || (!floorSum.isEmpty() && f != floorSum);
                floorSum = f;
                // true runs the engine computed in the database; false runs it streaming through
                // the program.
                for (const bool computed : {true, false}) {
                    settle();
                    const ChildResult c =
                        runChild(computed ? QStringLiteral("engine") : QStringLiteral("stream"), connect, serverType, profiled);
                    (computed ? engineMs : streamMs) << c.ms;
                    long &peak = computed ? enginePeak : streamPeak;
                    // The largest peak over all runs is kept, not the median.
                    peak = qMax(peak, c.peakKb);
                    const QString sum = resultSum();
                    // Each engine result is compared with the floor of the same run.
                    differ = differ || sum != floorSum;
                    (computed ? engineSum : streamSum) = sum;
                }
            }
            // One median per method.
            const qint64 floor = median(floorMs), engine = median(engineMs), stream = median(streamMs);
            QString results =
                QStringLiteral("piso: ") + floorSum + QStringLiteral("; motor: ") + engineSum + QStringLiteral("; fluxo: ") + streamSum;
            ChildResult literal;
            QString literalSum;
            // The literal method runs once and only up to --literal-up-to. Its time is a single
            // run, not a median.
            if (splits <= literalUpTo) {
                settle();
                literal = runChild(QStringLiteral("literal"), connect, serverType);
                literalSum = resultSum();
                results += QStringLiteral("; literal: ") + literalSum;
            }
            // One table row per backend and size, matching the header printed before the loop.
            say(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 | %13")
                    .arg(backend)
                    .arg(splits)
                    .arg(sourceRows)
                    .arg(floor)
                    .arg(engine)
                    .arg(stream)
                    .arg(literal.ms >= 0 ? QString::number(literal.ms) : QStringLiteral("-"))
                    .arg(ratio(engine, floor))
                    .arg(ratio(stream, floor))
                    .arg(ratio(literal.ms, engine))
                    .arg(megabytes(enginePeak), megabytes(streamPeak), results));
            // Failures are checked before divergence. The literal method's failure counts only for
            // sizes where it ran.
            if (floor < 0 || engine < 0 || stream < 0 || (splits <= literalUpTo && literal.ms < 0) || floorSum.isEmpty()) {
                say(QStringLiteral("%1 %2: um dos métodos falhou").arg(backend).arg(splits));
                status = kFailed;
            } else if (differ || (splits <= literalUpTo && literalSum != engineSum)) {
                // Divergence covers a floor that changed between runs, an engine or stream that
                // differed from its run's floor, and a literal result unlike the engine's.
                say(QStringLiteral("%1 %2: os métodos divergem nos resultados").arg(backend).arg(splits));
                status = kFailed;
            }
            // With --keep the PostgreSQL database stays under its gtrbench_<pid>_<splits> name.
            if (!parser.isSet(QStringLiteral("keep")))
                dropDatabase(pg, pgDatabase, sqlite);
        }
    }
    // 77 only when no backend was attempted and nothing failed. An unknown backend alone still
    // yields 1.
    return status == 0 && measured == 0 ? kNothingRun : status;
}
