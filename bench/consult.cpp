// The monthly results consult over a chosen number of allocated result rows: the whole consult
// (view, summary, currency merge and conversion) against the bare summary, one GROUP BY of the
// same figures straight on the result tables, on SQLite and on PostgreSQL when a server is named.
//
//   bench/consult [--rows 10000,100000,1000000] [--backends sqlite,postgresql] [--repeat 3] [--work DIR]
//
// PostgreSQL is used when GTR_BENCH_PG (or GTR_TEST_PG) holds a connect string without
// DATABASE=; a database is made for the run and dropped afterwards. Both methods must give the
// same figures per application and month: the run ends with 1 when they differ or a step
// fails, with 77 when no backend asked for could run.

#include "BenchSupport.h"
#include "data/BlockReader.h"
#include "results/MonthlyQuery.h"
#include "data/OdbcEnvironment.h"
#include "data/Session.h"
#include "services/ReferenceLookups.h"
#include "Schema.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace gtr;
using namespace gtr::bench;

namespace {

// Every generated PERMISSAO row and the session's matricula use this code, padded to 15
// characters, so the bare summary's permission filter and the consult both see the same companies.
const QString kUser = padCode(QStringLiteral("BENCH"), 15);

// Result rows spread over four tables, four companies (three of them the user's), 40
// applications, two currencies and the eight months around the base date 31/03/2024; a tenth
// of the documents in US$.
bool generate(DbSession &s, bool sqlite, qint64 rows)
{
    // Each of the four result tables gets rows / 4 rows by integer division: 10000 gives 2500 per
    // table, and any remainder is dropped.
    const qint64 perTable = rows / 4;
    // Casts a numeric SQL expression to text so it can be joined with || into the character keys
    // below.
    auto text = [](const QString &e) { return QStringLiteral("CAST(%1 AS TEXT)").arg(e); };
    // Pads an expression with spaces to a fixed width. SQLite has no rpad, so it appends width
    // spaces and cuts back with substr: at width 15, 'AP7' becomes 'AP7' followed by twelve spaces
    // on both backends.
    auto padded = [sqlite](const QString &e, int width) {
        return sqlite ? QStringLiteral("substr(%1 || '%2', 1, %3)").arg(e, QString(width, QLatin1Char(' '))).arg(width)
                      : QStringLiteral("rpad(%1, %2)").arg(e).arg(width);
    };
    // Builds a timestamp a number of days after the start day, plus a seconds offset below one day
    // taken from the same number, so that rows do not all fall at midnight; each backend needs its
    // own date arithmetic.
    auto day = [sqlite](const QString &days) {
        return sqlite
            ? QStringLiteral("datetime('2023-08-01', '+' || (%1) || ' days', '+' || ((%1) * 3607 % 86400) || ' seconds')").arg(days)
            : QStringLiteral("(TIMESTAMP '2023-08-01 00:00:00' + (%1) * INTERVAL '1 day' + ((%1) * 3607 % 86400) * INTERVAL '1 second')")
                  .arg(days);
    };
    // Companies cycle from 01 to 04 with i. Only 01 to 03 get PERMISSAO rows below, so a quarter
    // of the rows, such as i = 3 giving '04', falls outside both measured summaries.
    const QString company = QStringLiteral("'0' || ") + text(QStringLiteral("1 + i % 4"));
    const QString number = padded(text(QStringLiteral("i")), 10);
    // Forty applications come from (i * 7) % 40: i = 6 gives 42 % 40 = 2, which becomes 'AP2'
    // padded to 15.
    const QString app = padded(QStringLiteral("'AP' || ") + text(QStringLiteral("(i * 7) % 40")), 15);
    const QString category = QStringLiteral("'1' || ") + text(QStringLiteral("i % 6"));
    // Spreads rows over the eight months; the bare summary's date range leaves out those outside
    // its six windows.
    const QString when = day(QStringLiteral("i % 243"));
    // Amounts run from 0.00 to 999.99 in steps of 0.01.
    const QString value = QStringLiteral("((i % 100000) * 7919 % 100000) / 100.0");
    // Every tenth document, with i a multiple of 10, is in US$. Currency codes are padded to five
    // characters, as in the GRLAMOED rows below.
    const QString currency = QStringLiteral("CASE WHEN i % 10 = 0 THEN 'US$  ' ELSE 'R$   ' END");
    // beginBatch returns an error that tests true on failure, the same convention as open and
    // commitBatch. The whole load is one transaction.
    if (s.beginBatch())
        return false;
    // Helper table holding the numbers 1 to perTable. Every INSERT ... SELECT reads it, so row i
    // gets the same company and number in a document table and in its result table, and the two
    // join.
    bool ok = run(s, QStringLiteral("CREATE TABLE GTR_BENCH_N (i INTEGER PRIMARY KEY)"));
    // SQLite builds the sequence with a recursive CTE, PostgreSQL with generate_series.
    ok = ok
        && run(s,
               sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO GTR_BENCH_N SELECT i FROM n")
                            .arg(perTable)
                      : QStringLiteral("INSERT INTO GTR_BENCH_N SELECT generate_series(1, %1)").arg(perTable));
    // Grants the bench user companies 01 to 03 only.
    for (int c = 1; c <= 3 && ok; ++c)
        ok = run(s, QStringLiteral("INSERT INTO PERMISSAO (CodigoEmp, Matricula, Prioridade) VALUES ('0%1', '%2', 1)").arg(c).arg(kUser));
    // Creates one bank per company, with code '001' and currency R$. The BANCORATP and BANCORATR
    // rows point at these banks, so bank movements always count in R$.
    for (int c = 1; c <= 4 && ok; ++c)
        ok = run(s, QStringLiteral("INSERT INTO Banco (CodigoEmp, Codigo, Nome, MOEDA) VALUES ('0%1', '001', 'Banco', 'R$   ')").arg(c));
    ok = ok && run(s, QStringLiteral("INSERT INTO GRLAMOED (AMOED_CODIGO, AMOED_DESCRICAO) VALUES ('R$   ', 'Real')"));
    ok = ok && run(s, QStringLiteral("INSERT INTO GRLAMOED (AMOED_CODIGO, AMOED_DESCRICAO) VALUES ('US$  ', 'Dolar')"));
    // Seven month-end US$ quotations, each at 5.
    for (const char *d : {"20230930", "20231031", "20231130", "20231231", "20240131", "20240229", "20240331"})
        ok = ok
            && run(s,
                   QStringLiteral("INSERT INTO GRLACOTA (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA) VALUES ('US$  ', '%1', 5)")
                       .arg(QLatin1String(d)));
    // Documents carry the status and currency. The result rows below join to them on company,
    // unit, document code, series and number.
    ok = ok
        && run(
             s,
             QStringLiteral("INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                            "Status, MOEDA) SELECT ")
                 + company + QStringLiteral(", '0001    ', 'F', 'C1            ', 'NF        ', '1  ', ") + number
                 + QStringLiteral(", 'Q ', ") + currency + QStringLiteral(" FROM GTR_BENCH_N"));
    // Payable result rows: the amount is Valor minus ValorDesconto plus ValorAcrescimo, with a
    // discount of (i % 300) / 10.0 and an addition of i % 50.
    ok = ok
        && run(
             s,
             QStringLiteral("INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                            "Numero, Parcela, CodigoAplicacao, CodigoCategoria, Recebimento, Valor, ValorDesconto, ValorAcrescimo) SELECT ")
                 + company + QStringLiteral(", '0001    ', 'F', 'C1            ', 'NF        ', '1  ', ") + number
                 + QStringLiteral(", '001', ") + app + QStringLiteral(", ") + category + QStringLiteral(", ") + when + QStringLiteral(", ")
                 + value + QStringLiteral(", (i % 300) / 10.0, i % 50 FROM GTR_BENCH_N"));
    ok = ok
        && run(
             s,
             QStringLiteral("INSERT INTO DOCUMENTOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, TipoEmpresa, CodigoEmpresa, "
                            "Status, MOEDA) SELECT ")
                 + company + QStringLiteral(", '0001    ', 'NF        ', '1  ', ") + number
                 + QStringLiteral(", 'C', 'C2            ', 'Q ', ") + currency + QStringLiteral(" FROM GTR_BENCH_N"));
    // Receivable result rows have no discount and an addition of i % 20.
    ok = ok
        && run(s,
               QStringLiteral(
                   "INSERT INTO APLICACAORATR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, "
                   "CodigoCategoria, Recebimento, Valor, ValorDesconto, ValorAcrescimo) SELECT ")
                   + company + QStringLiteral(", '0001    ', 'NF        ', '1  ', ") + number + QStringLiteral(", '001', ") + app
                   + QStringLiteral(", ") + category + QStringLiteral(", ") + when + QStringLiteral(", ") + value
                   + QStringLiteral(", 0, i % 20 FROM GTR_BENCH_N"));
    // Bank movements use the generated timestamp for both DATA and HORA; the bare summary places
    // them in a month by DATA only.
    for (const char *table : {"BANCORATP", "BANCORATR"})
        ok = ok
            && run(
                 s,
                 QStringLiteral("INSERT INTO %1 (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, "
                                "APLICACAO, CATEGORIA, VALOR) SELECT ")
                         .arg(QLatin1String(table))
                     + company + QStringLiteral(", '001', '0001  ', 'C1             ', 'DEP       ', ") + number + QStringLiteral(", ")
                     + when + QStringLiteral(", ") + when + QStringLiteral(", ") + app + QStringLiteral(", ") + category
                     + QStringLiteral(", ") + value + QStringLiteral(" FROM GTR_BENCH_N"));
    // The helper table is dropped inside the same batch, so a failed load leaves no trace of it
    // either.
    ok = ok && run(s, QStringLiteral("DROP TABLE GTR_BENCH_N"));
    // Any failed step rolls back the whole batch, so the timings never run on partial data.
    if (!ok) {
        s.rollbackBatch();
        return false;
    }
    // commitBatch also reports failure as an error that tests true.
    if (s.commitBatch())
        return false;
    // Gathers planner statistics after the bulk load; its result is not checked.
    s.execute(sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
    return true;
}

// The same "Saldo" figures in one GROUP BY per table, straight on the result tables.
QString bareSummarySql(const ResultStatementContext &c)
{
    // Month-end dates around the base date; monthWindow picks the k-th range from them, open at
    // its lower bound and closed at its upper bound.
    const QStringList ends = monthEnds(c.baseDate);
    // Builds six conditional SUM columns, one per month window, plus a seventh total, each
    // followed by the sign suffix. On the payable side ' * -1' is written after each SUM, so a sum
    // of 12.70 reads -12.70.
    auto sums = [&](const QString &column, const QString &amount, const QString &sign) {
        QString s;
        for (int k = 1; k <= 6; ++k) {
            const MonthWindow w = monthWindow(ends, c.baseDate, k);
            s += QStringLiteral(", SUM(CASE WHEN %1 <= %2 AND %1 > %3 THEN %4 ELSE 0 END)%5")
                     .arg(column, SqlDateTime(w.upper, *c.dialect), SqlDateTime(w.lower, *c.dialect), amount, sign);
        }
        return s + QStringLiteral(", SUM(%1)%2").arg(amount, sign);
    };
    // The WHERE range runs from the first window's lower bound to the sixth window's upper bound,
    // so the trailing total covers only the rows that this range admits.
    const MonthWindow all{monthWindow(ends, c.baseDate, 1).lower, monthWindow(ends, c.baseDate, 6).upper};
    auto window = [&](const QString &column) {
        return QStringLiteral(" AND %1 > %2 AND %1 <= %3")
            .arg(column, SqlDateTime(all.lower, *c.dialect), SqlDateTime(all.upper, *c.dialect));
    };
    // The user's matricula is written into the SQL as a literal. It limits rows to companies
    // joined to that user's PERMISSAO rows.
    const QString perm = QStringLiteral(" AND PERMISSAO.MATRICULA = '") + c.matricula + QStringLiteral("'");
    QStringList parts;
    // P and R give the payable and receivable sides. Each side adds one part on the allocation
    // table joined to its document and one on the bank table joined to BANCO, four SELECTs in all.
    for (const char *t : {"P", "R"}) {
        const QString r = QStringLiteral("APLICACAORAT") + QLatin1String(t);
        const QString d = QStringLiteral("DOCUMENTO") + QLatin1String(t);
        // Net amount per result row: Valor 10.00, ValorDesconto 0.30 and ValorAcrescimo 3 give
        // 12.70.
        const QString amount =
            r + QStringLiteral(".VALOR - ") + r + QStringLiteral(".VALORDESCONTO + ") + r + QStringLiteral(".VALORACRESCIMO");
        // The currency comes from the document and is grouped with the application, so a US$
        // document's amount stays apart from the R$ ones.
        parts << QStringLiteral("SELECT %1.CodigoAplicacao, %2.MOEDA").arg(r, d)
                + sums(r + QStringLiteral(".Recebimento"), amount,
                       QLatin1String(t) == QLatin1String("P") ? QStringLiteral(" * -1") : QString())
                + QStringLiteral(" FROM %1, %2, PERMISSAO WHERE %2.CodigoEmp = %1.CodigoEmp AND %2.CodigoUnidade = %1.CodigoUnidade "
                                 "AND %2.CodigoDocumento = %1.CodigoDocumento AND %2.Serie = %1.Serie AND %2.Numero = %1.Numero "
                                 "AND %2.CODIGOEMP = PERMISSAO.CODIGOEMP")
                      .arg(r, d)
                + perm + window(r + QStringLiteral(".Recebimento")) + QStringLiteral(" GROUP BY %1.CodigoAplicacao, %2.MOEDA").arg(r, d);
        // Bank movements take their currency from the bank, not from a document.
        const QString b = QStringLiteral("BANCORAT") + QLatin1String(t);
        parts << QStringLiteral("SELECT %1.APLICACAO, BANCO.MOEDA").arg(b)
                + sums(b + QStringLiteral(".DATA"), b + QStringLiteral(".VALOR"),
                       QLatin1String(t) == QLatin1String("P") ? QStringLiteral(" * -1") : QString())
                + QStringLiteral(" FROM %1, BANCO, PERMISSAO WHERE %1.CODIGOEMP = BANCO.CodigoEmp AND %1.CODIGOBANCO = BANCO.Codigo "
                                 "AND %1.CODIGOEMP = PERMISSAO.CODIGOEMP")
                      .arg(b)
                + perm + window(b + QStringLiteral(".DATA")) + QStringLiteral(" GROUP BY %1.APLICACAO, BANCO.MOEDA").arg(b);
    }
    // UNION ALL keeps duplicates: one application may come back in up to four rows per currency,
    // which disagreements adds up.
    return parts.join(QStringLiteral(" UNION ALL "));
}

// Milliseconds, or -1 when the statement failed.
qint64 timeBare(DbSession &s, const ResultStatementContext &c, QList<QStringList> *rows)
{
    // The timing covers reading every row, not only running the statement.
    QElapsedTimer t;
    t.start();
    BlockReader reader(s);
    QStringList row;
    // Cleared first so that a repeated run does not append to an earlier run's rows.
    rows->clear();
    if (!reader.open(bareSummarySql(c)).isError())
        while (reader.next(row))
            *rows << row;
    // The reader's error is checked after reading; any error turns the time into -1 and is
    // printed.
    const bool failed = reader.error().isError();
    if (failed)
        say(QStringLiteral("falhou: ") + reader.error().description);
    reader.close();
    return failed ? -1 : t.elapsed();
}

qint64 timeConsult(DbSession &s, const ResultStatementContext &c, MonthlyResult *result)
{
    QElapsedTimer t;
    t.start();
    // The result is reset before each run so repeated timings carry no rows over. The view is
    // dropped whether or not the consult succeeded.
    ResultView view(s);
    *result = MonthlyResult();
    // Runs the full consult through the view, converting with a quotation cache taken from the
    // current session.
    const ResultView::Outcome out = runMonthlyConsult(view, c, *result, quotationCachingConverter(Session::current()));
    if (!out.ok)
        say(QStringLiteral("falhou: ") + out.error.description);
    view.drop();
    return out.ok ? t.elapsed() : -1;
}

// Where the consult's figures differ from the bare summary's, merged per application into the
// consult's currency as the consult merges its own. The cent is the unit compared: SQLite sums
// binary floats, in a different order in each method.
QStringList disagreements(const QList<QStringList> &bare, const MonthlyResult &consult, const ResultStatementContext &c)
{
    // Keyed by trimmed application and untrimmed currency. Each value holds seven amounts, the six
    // monthly columns and the total, matching the bare summary's row after its first two columns.
    std::map<std::pair<QString, QString>, QVector<Money>> sums; // application, currency
    for (const QStringList &row : bare) {
        // An application can come from up to four UNION parts; rows with the same currency are
        // added here. For example, payable -12.70 and receivable 20.00 make 7.30.
        QVector<Money> &amounts = sums[{row.value(0).trimmed(), row.value(1)}];
        amounts.resize(7);
        for (int a = 0; a < 7; ++a)
            amounts[a] += Money::fromDbText(row.value(2 + a));
    }
    QList<QStringList> summary;
    for (const auto &[key, amounts] : sums) {
        QStringList row{key.first, key.second};
        for (const Money &m : amounts)
            row << m.toString(4);
        summary << row;
    }
    // The summed rows go through computeMonthlyResult with the context's filters and base date,
    // which gives lines in the consult's currency.
    const MonthlyResult expected = computeMonthlyResult(summary, c.filters, c.baseDate, quotationCachingConverter(Session::current()));
    std::map<QString, QVector<Money>> want, got;
    // Both sides are keyed by trimmed application; a later line for the same application would
    // replace an earlier one.
    for (const ResultLine &line : expected.rows)
        want[line.aplicacao.trimmed()] = line.amounts;
    for (const ResultLine &line : consult.rows)
        got[line.aplicacao.trimmed()] = line.amounts;
    QStringList out;
    // An empty bare summary would let every check pass trivially, so it counts as a disagreement.
    if (want.empty())
        out << QStringLiteral("nenhuma aplicação no resumo direto");
    for (const auto &[application, amounts] : want) {
        const auto found = got.find(application);
        if (found == got.end()) {
            out << application + QStringLiteral(": só no resumo direto");
            continue;
        }
        for (int a = 0; a < amounts.size(); ++a) {
            const Money other = found->second.value(a);
            // Differences are compared in Money units, and more than 100 in either direction is
            // reported. This tolerance lets float sums added in another order still match.
            const qint64 difference = (amounts.at(a) - other).units();
            if (difference > 100 || difference < -100)
                out << QStringLiteral("%1, coluna %2: consulta %3, resumo direto %4")
                           .arg(application)
                           .arg(a + 1)
                           .arg(other.toString(2), amounts.at(a).toString(2));
        }
    }
    // Applications that only the consult reports are listed too.
    for (const auto &[application, amounts] : got)
        if (!want.count(application))
            out << application + QStringLiteral(": só na consulta");
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The ODBC settings are in place before any session opens.
    useBuildOdbcConfig();
    configureOdbcEnvironment();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rows"), QStringLiteral("result rows over the four tables, one size or a list"),
                      QStringLiteral("list"), QStringLiteral("10000,100000,1000000")});
    parser.addOption(
        {QStringLiteral("backends"), QStringLiteral("sqlite,postgresql"), QStringLiteral("list"), QStringLiteral("sqlite,postgresql")});
    parser.addOption(
        {QStringLiteral("repeat"), QStringLiteral("timed runs of each, the best counts"), QStringLiteral("n"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("work"), QStringLiteral("folder of the SQLite file"), QStringLiteral("dir")});
    parser.process(app);
    // There is always at least one run: --repeat 0 or a non-number gives toInt 0, which becomes 1.
    const int repeat = std::max(1, parser.value(QStringLiteral("repeat")).toInt());
    const QString pg = pgServer();
    // Holds the SQLite files. Each size gets its own file, removed after its run, and the
    // directory goes when tmp is destroyed.
    QTemporaryDir tmp(parser.isSet(QStringLiteral("work")) ? parser.value(QStringLiteral("work")) + QStringLiteral("/consult-XXXXXX")
                                                           : QDir::tempPath() + QStringLiteral("/consult-XXXXXX"));
    int status = 0;
    int measured = 0;
    for (const QString &backend : parser.value(QStringLiteral("backends")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool sqlite = backend == QLatin1String("sqlite");
        // An unknown backend name marks the run as failed, but the other backends still run.
        if (!sqlite && backend != QLatin1String("postgresql")) {
            say(backend + QStringLiteral(": base desconhecida (sqlite ou postgresql)"));
            status = kFailed;
            continue;
        }
        // A missing server only skips PostgreSQL. If nothing else runs, the exit is kNothingRun
        // rather than a failure.
        if (!sqlite && pg.isEmpty()) {
            say(QStringLiteral("postgresql: sem servidor (GTR_BENCH_PG ou GTR_TEST_PG)"));
            continue;
        }
        // Counts backends that are actually measured; the exit status at the end depends on it.
        ++measured;
        const QString serverType = sqlite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
        for (const QString &size : parser.value(QStringLiteral("rows")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qint64 rows = size.toLongLong();
            // The process id and the row count keep apart the databases of parallel runs and of
            // each size, for example gtrbench_consult_4242_10000.
            const QString pgDatabase = QStringLiteral("gtrbench_consult_%1_%2").arg(QCoreApplication::applicationPid()).arg(rows);
            QString connect;
            if (sqlite) {
                connect =
                    QStringLiteral("DRIVER=SQLite3;Database=%1;Timeout=5000;").arg(tmp.filePath(QStringLiteral("consult-%1.db").arg(rows)));
            } else {
                // A separate session on the postgres database creates the run's database; a
                // DbError tests true on failure.
                DbSession admin(QStringLiteral("admin"));
                DbError e = admin.open(pg + QStringLiteral("DATABASE=postgres;"));
                if (!e)
                    e = admin.executeInBatch(QStringLiteral("CREATE DATABASE ") + pgDatabase);
                if (e) {
                    say(QStringLiteral("postgresql: ") + e.description);
                    status = kFailed;
                    continue;
                }
                connect = pg + QStringLiteral("DATABASE=%1;").arg(pgDatabase);
            }
            {
                // The session context is set before opening, because consultContext later reads
                // the user, company and server type from session().
                session().serverType = serverType;
                session().matricula = kUser;
                session().codigoEmp = QStringLiteral("01");
                DbSession &s = db();
                // The bench makes its own SQLite file.
                if (DbError e = s.open(connect, DbSession::MissingFile::Create)) {
                    say(backend + QStringLiteral(": ") + e.description);
                    status = kFailed;
                    continue;
                }
                QElapsedTimer t;
                t.start();
                // createSchema returns an error that tests true while generate returns a bool,
                // hence the mixed tests.
                if (createSchema(s, Dialect::forServerType(serverType)) || !generate(s, sqlite, rows)) {
                    say(backend + QStringLiteral(": geração falhou"));
                    status = kFailed;
                    s.close();
                    continue;
                }
                say(QStringLiteral("%1: %2 linhas de resultado geradas em %3 ms").arg(backend).arg(rows).arg(t.elapsed()));
                ConsultFilters f;
                // Base date in the filter's DDMMYYYY form.
                f.inicial = QStringLiteral("31032024");
                f.moeda = QStringLiteral("R$");
                f.tipo = ResultKind::Saldo;
                f.grupo = true;
                // Amounts in full, so that both methods are compared to the cent.
                f.milhares = false;
                // The validator here accepts every code it is asked about.
                const ConsultCheck check = validateConsultFilters(f, [](const QString &) { return true; });
                const ResultStatementContext context = consultContext(session(), check);
                qint64 bare = -1, consult = -1;
                QList<QStringList> bareRows;
                MonthlyResult result;
                bool failed = false;
                // Each repeat times both methods once, the best time of each is kept, and a
                // failure stops the loop. For example, times of 120, 95 and 110 ms keep 95.
                for (int i = 0; i < repeat && !failed; ++i) {
                    const qint64 b = timeBare(s, context, &bareRows);
                    const qint64 c = timeConsult(s, context, &result);
                    failed = b < 0 || c < 0;
                    // bare starts at -1, so the first run's time is taken as it is.
                    bare = bare < 0 ? b : std::min(bare, b);
                    consult = consult < 0 ? c : std::min(consult, c);
                }
                if (failed) {
                    status = kFailed;
                } else {
                    say(QStringLiteral("%1 %7: consulta mensal %2 ms (%3 aplicações); resumo direto %4 ms (%5 linhas); razão %6")
                            .arg(backend)
                            .arg(consult)
                            .arg(result.rows.size())
                            .arg(bare)
                            .arg(bareRows.size())
                            .arg(bare > 0 ? double(consult) / double(bare) : 0.0, 0, 'f', 2)
                            .arg(rows));
                    // Compares the figures of the last repeat only.
                    const QStringList differ = disagreements(bareRows, result, context);
                    if (!differ.isEmpty()) {
                        say(QStringLiteral("%1: a consulta e o resumo direto divergem:").arg(backend));
                        // At most ten lines are printed, however many differ.
                        for (const QString &line : differ.mid(0, 10))
                            say(QStringLiteral("  ") + line);
                        status = kFailed;
                    }
                }
                s.close();
            }
            // The database is dropped with FORCE after the session has closed; a failure to
            // connect here is not reported.
            if (!sqlite) {
                DbSession admin(QStringLiteral("admin2"));
                if (!admin.open(pg + QStringLiteral("DATABASE=postgres;")))
                    admin.executeInBatch(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase + QStringLiteral(" WITH (FORCE)"));
            }
            if (sqlite)
                QFile::remove(tmp.filePath(QStringLiteral("consult-%1.db").arg(rows)));
        }
    }
    // The exit is kNothingRun only when nothing failed and no backend was measured.
    return status == 0 && measured == 0 ? kNothingRun : status;
}
