/*
 * Runs the monthly results consult end to end on each available test backend, using a fixture from
 * buildResultsFixture or buildRandomResults. Each test opens a TestSession and fills its
 * SessionContext through useSession. It then validates ConsultFilters into a ConsultCheck, turns
 * that into a statement context with consultContext, and hands it to a ResultView, either through
 * runMonthlyConsult or through build and readSummary. Beside the figures, the tests count the
 * views each connection sees while a ResultView lives, after it is dropped or destroyed, and after
 * its connection closes, using the catalog helpers below. The leftover sweep and the
 * quotation-caching converter are checked on the same fixture.
 */
#include "results/MonthlyQuery.h"
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "ResultsFixture.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <memory>

using namespace gtr;
using namespace gtr::test;

Q_DECLARE_METATYPE(gtr::ResultKind)
Q_DECLARE_METATYPE(gtr::EntrySelection)

namespace {

// Every test calls this after building its fixture and before consultContext, which takes the
// user, company and database user from this context. Company 01 is the session's own company,
// which is why 02 only counts in the Grupo row of figures_data.
void useSession(TestSession &ts)
{
    ts.context().matricula = fixtureUser();
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().dbUser.clear();
}

// The rows as "code: amounts" texts, amounts as plain numbers with two decimals.
QStringList lines(const MonthlyResult &r)
{
    QStringList out;
    // Each amount is printed with toString(2) and joined by single blanks, and the code is trimmed
    // of its padding, so a row reads "A1: 50.00 0.00 ... 197.00".
    auto line = [](const ResultLine &l) {
        QStringList amounts;
        for (const Money &m : l.amounts)
            amounts << m.toString(2);
        return l.aplicacao.trimmed() + QStringLiteral(": ") + amounts.join(QLatin1Char(' '));
    };
    for (const ResultLine &l : r.rows)
        out << line(l);
    // The totals line is added only when the result has one, so an empty result gives an empty
    // list, as the "Receita base 15" row expects.
    if (r.hasTotals)
        out << QStringLiteral("T ") + line(r.totals);
    return out;
}

// The views a connection sees as its own: the database's and its temporary ones.
int viewCount(DbSession &session, const QString &backend)
{
    // On SQLite the main and temporary catalogs are summed. On PostgreSQL the connection's own
    // temporary schema is added to the current one, so each connection counts its own temporary
    // views and not another connection's.
    const QString sql = backend == QStringLiteral("sqlite")
        ? QStringLiteral("SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'view') "
                         "+ (SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'view') AS N")
        : QStringLiteral("SELECT COUNT(*) AS N FROM pg_views WHERE schemaname = current_schema() "
                         "OR schemaname = pg_my_temp_schema()::regnamespace::text");
    RecordSet rs = session.query(sql);
    // -1 marks a failed or empty query; it never equals any count the tests compare against.
    return rs.ok() && !rs.eof() ? rs.textAt(0).toInt() : -1;
}
int viewCount(TestDatabase &tdb) { return viewCount(tdb.session(), tdb.backend()); }

// The database's ordinary views, which outlive every connection.
int permanentViews(TestDatabase &tdb)
{
    // Temporary views are left out on both backends, so a non-zero count here means a view was
    // created as an ordinary one.
    return tdb
        .scalar(tdb.backend() == QStringLiteral("sqlite")
                    ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'")
                    : QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE schemaname = current_schema()"))
        .toInt();
}

} // namespace

// Each slot with a _data partner runs once per available backend through addBackendRows, except
// figures, whose data function adds its own rows per backend.
class TestMonthlyQuery : public QObject {
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void grandTotalsAndPairs_data() { addBackendRows(); }
    void grandTotalsAndPairs();
    void noRows_data() { addBackendRows(); }
    void noRows();
    void sessionsKeepTheirViews_data() { addBackendRows(); }
    void sessionsKeepTheirViews();
    void bothViewFormsAgree_data() { addBackendRows(); }
    void bothViewFormsAgree();
    void refusedViewIsReported_data() { addBackendRows(); }
    void refusedViewIsReported();
    void viewDiesWithConnection_data() { addBackendRows(); }
    void viewDiesWithConnection();
    void sweepDropsLeftovers_data() { addBackendRows(); }
    void sweepDropsLeftovers();
    void converterReadsItsSession_data() { addBackendRows(); }
    void converterReadsItsSession();
};

void TestMonthlyQuery::figures_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("base");
    QTest::addColumn<ResultKind>("tipo");
    QTest::addColumn<EntrySelection>("lancamentos");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<bool>("grupo");
    QTest::addColumn<QString>("apps");
    QTest::addColumn<QStringList>("expected");
    // Every case is repeated for each backend, with its row name built by backendRowName.
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b;
        };
        // March: 95 net in R$ plus 2 US$ at February's 5; total 185 R$ plus 2 US$ at March's 6.
        row("Despesa liquido") << "31/03/2024" << ResultKind::Despesa << EntrySelection::Todos << false << false << ""
                               << QStringList{"A1: 50.00 0.00 0.00 40.00 0.00 105.00 197.00", "A2: 0.00 0.00 0.00 0.00 9.00 0.00 9.00",
                                              "T -TOTAL GERAL NO MÊS-: 50.00 0.00 0.00 40.00 9.00 105.00 206.00"};
        // Bruto with SemBancos drops the bank amount of 40 in month 4, and month 6 grows from 105
        // net to 110 gross. The total, 50 + 110 + 2, keeps the extra 2 from converting the US$ 2
        // at March's 6 rather than February's 5.
        row("Despesa bruto") << "31/03/2024" << ResultKind::Despesa << EntrySelection::SemBancos << true << false << ""
                             << QStringList{"A1: 50.00 0.00 0.00 0.00 0.00 110.00 162.00", "A2: 0.00 0.00 0.00 0.00 9.00 0.00 9.00",
                                            "T -TOTAL GERAL NO MÊS-: 50.00 0.00 0.00 0.00 9.00 110.00 171.00"};
        // Company 02 joins in "Grupo"; 03 has no permission and never does.
        row("Despesa grupo") << "31/03/2024" << ResultKind::Despesa << EntrySelection::SemBancos << false << true << "A2"
                             << QStringList{"A2: 0.00 0.00 0.00 0.00 16.00 0.00 16.00",
                                            "T -TOTAL GERAL NO MÊS-: 0.00 0.00 0.00 0.00 16.00 0.00 16.00"};
        // SoBancos keeps only the bank amount of month 4.
        row("Despesa so bancos") << "31/03/2024" << ResultKind::Despesa << EntrySelection::SoBancos << false << false << ""
                                 << QStringList{"A1: 0.00 0.00 0.00 40.00 0.00 0.00 40.00",
                                                "T -TOTAL GERAL NO MÊS-: 0.00 0.00 0.00 40.00 0.00 0.00 40.00"};
        row("Receita") << "31/03/2024" << ResultKind::Receita << EntrySelection::Todos << false << false << ""
                       << QStringList{"A1: 0.00 0.00 0.00 0.00 0.00 30.00 30.00", "A2: 0.00 0.00 20.00 0.00 0.00 0.00 20.00",
                                      "T -TOTAL GERAL NO MÊS-: 0.00 0.00 20.00 0.00 0.00 30.00 50.00"};
        // Saldo is revenue minus expense per cell. For example, A1's month 6 is 30 − 105 = −75,
        // and its total is 30 − 197 = −167.
        row("Saldo") << "31/03/2024" << ResultKind::Saldo << EntrySelection::Todos << false << false << ""
                     << QStringList{"A1: -50.00 0.00 0.00 -40.00 0.00 -75.00 -167.00", "A2: 0.00 0.00 20.00 0.00 -9.00 0.00 11.00",
                                    "T -TOTAL GERAL NO MÊS-: -50.00 0.00 20.00 -40.00 -9.00 -75.00 -156.00"};
        // The 16th and the 31st fall outside a base date of the 15th; the US$ total then takes
        // the quotation of 29/02.
        row("Despesa base 15") << "15/03/2024" << ResultKind::Despesa << EntrySelection::Todos << false << false << "A1"
                               << QStringList{"A1: 50.00 0.00 0.00 40.00 0.00 10.00 100.00",
                                              "T -TOTAL GERAL NO MÊS-: 50.00 0.00 0.00 40.00 0.00 10.00 100.00"};
        // None of A1's revenue falls on or before the 15th, so neither a row nor a totals line is
        // expected.
        row("Receita base 15") << "15/03/2024" << ResultKind::Receita << EntrySelection::Todos << false << false << "A1" << QStringList{};
        // Detalhado gives seven triples of revenue, expense and balance: six months, then the
        // total. A1's month 1 is 0, −50, −50, and its total is 30, −197, −167.
        row("Detalhado") << "31/03/2024" << ResultKind::Detalhado << EntrySelection::Todos << false << false << "A1"
                         << QStringList{"A1: 0.00 -50.00 -50.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 -40.00 -40.00 0.00 0.00 0.00 "
                                        "30.00 -105.00 -75.00 30.00 -197.00 -167.00",
                                        "T -TOTAL GERAL NO MÊS-: 0.00 -50.00 -50.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 -40.00 -40.00 "
                                        "0.00 0.00 0.00 30.00 -105.00 -75.00 30.00 -197.00 -167.00"};
    }
}

void TestMonthlyQuery::figures()
{
    QFETCH(QString, backend);
    QFETCH(QString, base);
    QFETCH(ResultKind, tipo);
    QFETCH(EntrySelection, lancamentos);
    QFETCH(bool, bruto);
    QFETCH(bool, grupo);
    QFETCH(QString, apps);
    QFETCH(QStringList, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    // Kept so the end of the test can check that the consult recorded no prompt text.
    RecordingPrompter *prompter = &ts.prompter();

    ConsultFilters f;
    f.inicial = base;
    f.moeda = QStringLiteral("R$");
    f.tipo = tipo;
    f.lancamentos = lancamentos;
    f.bruto = bruto;
    f.grupo = grupo;
    f.milhares = false;
    // An empty apps leaves the application range at its default; otherwise the range narrows to
    // that single code.
    if (!apps.isEmpty()) {
        f.aplicacaoInicial = apps;
        f.aplicacaoFinal = apps;
    }
    // MoedaExists is passed as the currency check. If the filters are refused, the test stops at
    // once with the check's message.
    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    QVERIFY2(check.ok, qPrintable(check.message));
    MonthlyResult result;
    {
        // The view lives inside this block, so the counts after it can see the view go when the
        // ResultView is destroyed.
        ResultView view(tdb.session());
        const ResultView::Outcome out = runMonthlyConsult(view, consultContext(ts.context(), check), result, quotationCachingConverter(ts));
        QVERIFY2(out.ok, qPrintable(out.error.description));
        // Quotations read once per consult convert exactly as ConvertCurrency does.
        MonthlyResult direct;
        // A second run on the same ResultView must leave exactly one view on the session, as the
        // count after the comparison shows.
        QVERIFY(runMonthlyConsult(view, consultContext(ts.context(), check), direct, ConvertCurrency).ok);
        QCOMPARE(lines(direct), lines(result));
        QCOMPARE(viewCount(tdb), 1);
    }
    // The view goes with its owner, without any "Fim".
    QCOMPARE(viewCount(tdb), 0);
    QCOMPARE(lines(result), expected);
    // The consult must not have sent any text to the prompter.
    QCOMPARE(prompter->texts(), QStringList());
}

void TestMonthlyQuery::grandTotalsAndPairs()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    // Large amounts in thousands: 1 234 567,89 is held as 1 234,5679.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAORATP SET Valor = 1234567.89, ValorDesconto = 0, ValorAcrescimo = 0 "
                                    "WHERE Numero = 'P4        '")));
    useSession(ts);
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = QStringLiteral("R$");
    // milhares is left at its default here, and the figures expected below are in thousands.
    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    QVERIFY(check.ok);
    ResultView view(tdb.session());
    MonthlyResult r;
    QVERIFY(runMonthlyConsult(view, consultContext(ts.context(), check), r, ConvertCurrency).ok);
    QCOMPARE(r.rows.size(), 2);
    // Row 1 is A2, and amount 4 is its fifth month, where P4's 1234567.89 now lands as 1234.5679.
    QCOMPARE(r.rows.at(1).amounts.at(4).toString(4), QStringLiteral("1234.5679"));
    // The pairs sum months 1 and 2, 3 and 4, and 5 and 6 over all rows. So 0.05 is A1's 50, 0.04
    // is its 40, and 1234.6729 is 1234.5679 plus A1's 0.105.
    QCOMPARE(r.pairs[0].toString(4), QStringLiteral("0.0500"));
    QCOMPARE(r.pairs[1].toString(4), QStringLiteral("0.0400"));
    QCOMPARE(r.pairs[2].toString(4), QStringLiteral("1234.6729"));
    // The grand total comes from the total column, 0.197 + 1234.5679 = 1234.7649. The pairs add up
    // to only 1234.7629, because the US$ amount counts at March's quotation in the total alone.
    QCOMPARE(r.grandTotal.toString(4), QStringLiteral("1234.7649"));
    QVERIFY(r.producedData);
}

void TestMonthlyQuery::noRows()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2020");
    f.moeda = QStringLiteral("R$");
    f.tipo = ResultKind::Detalhado;
    // The check itself is not asserted; only the run's success and its empty result are.
    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    ResultView view(tdb.session());
    MonthlyResult r;
    QVERIFY(runMonthlyConsult(view, consultContext(ts.context(), check), r, ConvertCurrency).ok);
    QVERIFY(r.empty());
    // With no rows at all, producedData stays false as well as the result being empty.
    QVERIFY(!r.producedData);
}

void TestMonthlyQuery::sessionsKeepTheirViews()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    // A second connection to the same database, so each ResultView below owns its view on a
    // different session.
    DbSession other(QStringLiteral("second"));
    QVERIFY(!other.open(tdb.connectString()).isError());

    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = QStringLiteral("R$");
    f.milhares = false;
    f.tipo = ResultKind::Despesa;
    const ConsultCheck expenses = validateConsultFilters(f, MoedaExists);
    f.tipo = ResultKind::Receita;
    const ConsultCheck revenues = validateConsultFilters(f, MoedaExists);

    // Both queries start within the same second.
    ResultView first(tdb.session());
    ResultView second(other);
    MonthlyResult a, b;
    QVERIFY(runMonthlyConsult(first, consultContext(ts.context(), expenses), a, ConvertCurrency).ok);
    QVERIFY(runMonthlyConsult(second, consultContext(ts.context(), revenues), b, ConvertCurrency).ok);
    QVERIFY(first.viewName() != second.viewName());
    // Each session sees its own view, temporary on both servers.
    QCOMPARE(viewCount(tdb) + viewCount(other, tdb.backend()), 2);
    // Neither view is an ordinary one that would outlive its connection.
    QCOMPARE(permanentViews(tdb), 0);
    QList<QStringList> rows;
    QVERIFY(first.readSummary(ResultKind::Despesa, rows).ok);
    // Reading the summary back from the view and recomputing it with the same filters and base
    // date must give the grand total the run returned.
    QCOMPARE(computeMonthlyResult(rows, expenses.filters, expenses.baseDate, ConvertCurrency).grandTotal, a.grandTotal);
    // 206 and 50 are the Despesa and Receita grand totals of figures_data's first and Receita
    // rows.
    QCOMPARE(a.grandTotal.toString(2), QStringLiteral("206.00"));
    QCOMPARE(b.grandTotal.toString(2), QStringLiteral("50.00"));

    // A new query replaces the view of its own session only.
    const QString before = first.viewName();
    QVERIFY(runMonthlyConsult(first, consultContext(ts.context(), expenses), a, ConvertCurrency).ok);
    // Rebuilding on the same session gives a new name and removes the old view, since the count
    // across both sessions stays at two.
    QVERIFY(first.viewName() != before);
    QCOMPARE(viewCount(tdb) + viewCount(other, tdb.backend()), 2);
    QVERIFY(first.drop().ok);
    QVERIFY(!first.exists());
    // Dropping removes only the first session's view; the other connection still sees its own.
    QCOMPARE(viewCount(tdb), 0);
    QCOMPARE(viewCount(other, tdb.backend()), 1);
}

// The one-pass view of PostgreSQL and the six month selects give the same summary rows.
void TestMonthlyQuery::bothViewFormsAgree()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // A generated fixture rather than the hand-made one; the loop below needs more than ten
    // summary rows from it.
    QVERIFY(buildRandomResults(tdb, 77, 300));
    useSession(ts);
    for (ResultKind kind : {ResultKind::Despesa, ResultKind::Receita, ResultKind::Saldo, ResultKind::Detalhado}) {
        ConsultFilters f;
        f.inicial = QStringLiteral("31/03/2024");
        f.moeda = QStringLiteral("R$");
        f.tipo = kind;
        f.grupo = true;
        // Bruto is on only for Receita, so both forms are compared with gross and with net
        // amounts.
        f.bruto = kind == ResultKind::Receita;
        const ConsultCheck check = validateConsultFilters(f, MoedaExists);
        ResultStatementContext months = consultContext(ts.context(), check);
        // monthSelectsOnly forces the six month selects into a. b builds the default form from the
        // same check.
        months.monthSelectsOnly = true;
        // Both views are built on one session at the same time, which only works if their names
        // differ.
        ResultView a(tdb.session()), b(tdb.session());
        QVERIFY(a.build(months).ok);
        QVERIFY(b.build(consultContext(ts.context(), check)).ok);
        QList<QStringList> rowsA, rowsB;
        QVERIFY(a.readSummary(kind, rowsA).ok);
        QVERIFY(b.readSummary(kind, rowsB).ok);
        QVERIFY(rowsA.size() > 10);
        QCOMPARE(rowsB.size(), rowsA.size());
        // Compared as amounts: the servers may print the same sum differently.
        for (int r = 0; r < rowsA.size(); ++r) {
            // Name and currency, the first two columns, must match exactly.
            QCOMPARE(rowsB.at(r).mid(0, 2), rowsA.at(r).mid(0, 2));
            // The last column, the ORDEM marker, is skipped. The amounts between are compared as
            // Money rounded to two decimals.
            for (int c = 2; c < rowsA.at(r).size() - 1; ++c)
                QCOMPARE(Money::fromDbText(rowsB.at(r).at(c)).rounded(2), Money::fromDbText(rowsA.at(r).at(c)).rounded(2));
        }
    }
}

void TestMonthlyQuery::refusedViewIsReported()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = QStringLiteral("R$");
    ResultStatementContext c = consultContext(ts.context(), validateConsultFilters(f, MoedaExists));
    // A fixed name replaces the generated one so the build can be made to collide with an existing
    // view.
    c.viewName = QStringLiteral("VEGTRTAKEN1");
    // A name this connection already uses: the server refuses the view.
    QVERIFY(tdb.exec(QStringLiteral("CREATE TEMPORARY VIEW VEGTRTAKEN1 AS SELECT CodigoEmp FROM Permissao")));
    ResultView view(tdb.session());
    const ResultView::Outcome out = view.build(c);
    QVERIFY(!out.ok);
    // boxText carries the text meant for the user when the create is refused.
    QCOMPARE(out.boxText, QStringLiteral("Erro criando view temporaria"));
    // A refused build leaves the ResultView without a view.
    QVERIFY(!view.exists());
    // The view that was there is left alone.
    QCOMPARE(viewCount(tdb), 1);
}

// A run that ends without dropping its view (killed, or its server gone) leaves nothing: the
// view is temporary and the server drops it with the connection. Chart, drill-down and report
// read it on that same connection.
void TestMonthlyQuery::viewDiesWithConnection()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    // A dedicated connection the test can close on its own, while tdb's session stays open to
    // watch.
    DbSession run(QStringLiteral("run"));
    QVERIFY(!run.open(tdb.connectString()).isError());
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = QStringLiteral("R$");
    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    QVERIFY(check.ok);
    auto view = std::make_unique<ResultView>(run);
    MonthlyResult r;
    QVERIFY(runMonthlyConsult(*view, consultContext(ts.context(), check), r, ConvertCurrency).ok);
    QCOMPARE(viewCount(run, tdb.backend()), 1);
    // The connection goes first, as when the process is killed: no drop ever reaches the server.
    run.close();
    view.reset();
    // QTRY_COMPARE retries until its timeout, since the closed connection's temporary view may
    // disappear only some time after the close.
    QTRY_COMPARE(viewCount(tdb), 0);
    // Nothing was left behind as an ordinary view either.
    QCOMPARE(permanentViews(tdb), 0);
}

// Ordinary VEGTR views an earlier version left are swept; other views, and names of another
// form, stay.
void TestMonthlyQuery::sweepDropsLeftovers()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    useSession(ts);
    // Two names of the VEGTR-plus-six form, one VEGTR name of another length, and one unrelated
    // name.
    QVERIFY(tdb.exec({QStringLiteral("CREATE VIEW VEGTR093012 AS SELECT CodigoEmp FROM Permissao"),
                      QStringLiteral("CREATE VIEW VEGTRK3Z9QA AS SELECT CodigoEmp FROM Permissao"),
                      QStringLiteral("CREATE VIEW VEGTRDASUITE1 AS SELECT CodigoEmp FROM Permissao"),
                      QStringLiteral("CREATE VIEW RESUMO AS SELECT CodigoEmp FROM Permissao")}));
    // Only the two names of the generated form are dropped, so the sweep returns 2 and two
    // ordinary views remain.
    QCOMPARE(sweepLeftoverResultViews(tdb.session(), Dialect::forServerType(tdb.serverType())), 2);
    QCOMPARE(permanentViews(tdb), 2);
    // A second sweep finds nothing left to drop.
    QCOMPARE(sweepLeftoverResultViews(tdb.session(), Dialect::forServerType(tdb.serverType())), 0);
    // The suite's dialects keep their views as they are.
    QCOMPARE(sweepLeftoverResultViews(tdb.session(), Dialect::forServerType(QStringLiteral("SQLSERVER"))), 0);
    // Five characters after the prefix do not make a result view name. The lowercase name with six
    // characters does, so the match ignores case.
    QVERIFY(!isResultViewName(QStringLiteral("VEGTR12345")));
    QVERIFY(isResultViewName(QStringLiteral("vegtr0a1b2c")));
}

// The quotations come from the session the converter was made on, even while another one is
// the current session.
void TestMonthlyQuery::converterReadsItsSession()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(buildResultsFixture(ts.database()));
    useSession(ts);
    // Made before the second session exists, so any later reads must still go to ts.
    const CurrencyConverter convert = quotationCachingConverter(ts);
    TestSession other;
    QVERIFY2(other.ok(), qPrintable(other.error()));
    // 2 US$ at March's 6 and at February's 5.
    QCOMPARE(convert(QStringLiteral("R$"), QStringLiteral("US$"), Money::fromInt(2), QStringLiteral("20240331")), Money::fromInt(12));
    QCOMPARE(convert(QStringLiteral("R$"), QStringLiteral("US$"), Money::fromInt(2), QStringLiteral("20240229")), Money::fromInt(10));
}

GTR_TEST_MAIN(TestMonthlyQuery)
#include "tst_monthlyquery.moc"
