/*
 * Checks that AllocationEngine and the row-at-a-time LiteralAllocation give the same allocation
 * results on every available backend, and pins down the rules both must follow: shares of rule
 * lines, tax removal, date limits, deletion of stored results, earlier-payment lines, bank
 * movement selection, refused rows, interrupted passes, the decimal separator and negative shares.
 * Each test fills a database through an AllocationFixture between begin() and commit(). It then
 * runs one method through runWith, with a RunRecord collecting the callbacks. Finally it reads
 * back the four result tables and the recorded occurrences and warnings. Most data functions add
 * one row per backend and method, so each case runs on both implementations.
 */
#include "allocation/AllocationEngine.h"
#include "AllocationFixture.h"
#include "allocation/LiteralAllocation.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

namespace {

// The user code, padded to 15 like the stored user columns; the same value goes into permissions,
// the run parameters and the movements' matrCad and matrComp fields.
const QString kUser = padCode(QStringLiteral("TESTE"), 15);

// Chooses which implementation runWith builds; it is declared as a metatype below so that data
// rows can carry it through QFETCH.
enum class Method { Engine, Literal };

// Both implementations get the same session and the same record's callbacks, so occurrences,
// warnings and progress land in one RunRecord whichever method runs. A new object is built on
// every call, so nothing is carried from one run to the next except what the database holds.
AllocationOutcome runWith(Method method, DbSession &session, const AllocationParameters &p, RunRecord &record)
{
    if (method == Method::Engine) {
        AllocationEngine engine(session, record.callbacks());
        return engine.run(p);
    }
    LiteralAllocation literal(session, record.callbacks());
    return literal.run(p);
}

// Dates are day-month-year strings without separators. An empty initial date leaves the lower
// limit open, as the "base date only" row of dateLimits shows, and the base date defaults to 15
// June 2026, after the payment dates of most fixtures.
AllocationParameters parameters(const TestDatabase &tdb, AllocationSide side, const QString &initialDate = {},
                                const QString &baseDate = QStringLiteral("15062026"))
{
    return fixtureParameters(tdb.serverType(), kUser, side, initialDate, baseDate);
}

// A database of the backend with the schema; SQLite without waiting for the disk, since the
// literal method commits every row.
bool prepare(TestDatabase &tdb)
{
    // Returns false when the database could not be prepared; callers then print tdb.error() in the
    // failure message.
    if (!tdb.ok())
        return false;
    if (tdb.backend() == QLatin1String("sqlite"))
        tdb.session().executeInBatch(QStringLiteral("PRAGMA synchronous = OFF"));
    return true;
}

// Two rows per available backend, one for each method, named through backendRowName so a failure
// shows both the backend and the implementation.
void methodRows()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("engine")))) << b << Method::Engine;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("literal")))) << b << Method::Literal;
    }
}

// Amounts of the stored rows by destination application: "valor/desconto/acrescimo".
QMap<QString, QString> amountsByApplication(TestDatabase &tdb, const QString &table)
{
    // Keyed by the trimmed application code, so the map holds one entry per destination; when two
    // rows share a code, insert keeps only the one read last. Callers use it only where each
    // destination has a single row.
    QMap<QString, QString> out;
    // No ORDER BY is needed, since QMap orders the keys itself.
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT CodigoAplicacao, Valor, ValorDesconto, ValorAcrescimo FROM ") + table);
    for (; !rs.eof(); rs.moveNext())
        out.insert(rs.textAt(0).trimmed(),
                   Money::fromDbText(rs.textAt(1)).toString(2) + QLatin1Char('/') + Money::fromDbText(rs.textAt(2)).toString(2)
                       + QLatin1Char('/') + Money::fromDbText(rs.textAt(3)).toString(2));
    return out;
}

// Fields in the order company, unit, party type, party, code, serie and number, as the identity
// lists below read them. The single quotes in the party and the serie must survive into the stored
// rows and the listed lines. The expected line in earlierPaymentIsReported shows them there as
// "D'ARC LTDA" and "A'", with the padding trimmed.
const AllocationFixture::Document kPayable{QStringLiteral("01"),
                                           padCode(QStringLiteral("0001"), 8),
                                           QStringLiteral("F"),
                                           padCode(QStringLiteral("D'ARC LTDA"), 14),
                                           padCode(QStringLiteral("NF"), 10),
                                           QStringLiteral("A' "),
                                           padCode(QStringLiteral("000042"), 10)};
// A receivable has no party type or party; receivable identities skip those two fields, and the
// expected receivable line reads "01-0001-NFS-U-000077-001-ADM-10".
const AllocationFixture::Document kReceivable{
    QStringLiteral("01"),  padCode(QStringLiteral("0001"), 8),   QString(), QString(), padCode(QStringLiteral("NFS"), 10),
    QStringLiteral("U  "), padCode(QStringLiteral("000077"), 10)};

// Application codes are padded to 15 so that they match the stored CodigoAplicacao in WHERE
// clauses; amountsByApplication trims them back.
QString app(const char *code) { return padCode(QString::fromLatin1(code), 15); }

// Instalment and bank results for payables (P) and receivables (R); every test that checks for "no
// change" compares all four.
const QStringList kResultTables = {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"),
                                   QStringLiteral("BANCORATR")};

// A before/after pair of these maps detects any insert, delete or update in the result tables,
// whichever pass made it.
QMap<QString, QStringList> snapshot(DbSession &session)
{
    QMap<QString, QStringList> out;
    for (const QString &t : kResultTables)
        out.insert(t, resultRows(session, t));
    return out;
}

} // namespace

// Needed for QTest::addColumn and QFETCH of these types; without them the data columns would not
// compile.
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(gtr::AllocationSide)
Q_DECLARE_METATYPE(gtr::AccountAttributes)

class TestAllocationEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesLiteralOnRandomData_data();
    void matchesLiteralOnRandomData();
    void sharesOfRuleLines_data();
    void sharesOfRuleLines();
    void revenueTaxes_data();
    void revenueTaxes();
    void dateLimits_data();
    void dateLimits();
    void uncheckedSourceDeletesRange_data();
    void uncheckedSourceDeletesRange();
    void earlierPaymentIsReported_data();
    void earlierPaymentIsReported();
    // The outcome is the same for every method, so the shared rows of methodRows serve.
    void emptySourceKeepsResults_data() { methodRows(); }
    void emptySourceKeepsResults();
    void bankMovementsTaken_data();
    void bankMovementsTaken();
    void refusedRowIsLeftOut_data() { methodRows(); }
    void refusedRowIsLeftOut();
    void interruptedPassKeepsPreviousResults_data();
    void interruptedPassKeepsPreviousResults();
    // No data function: it needs a PostgreSQL connection that can be killed from a second session,
    // so it runs once and only there.
    void lostConnectionKeepsPreviousResults();
    // Rows per backend only, since the test drives the engine alone.
    void commaSeparatorGivesSameRows_data() { addBackendRows(); }
    void commaSeparatorGivesSameRows();
    void negativeSharesAreReported_data() { methodRows(); }
    void negativeSharesAreReported();
};

// Three seeds per backend; each seed yields a different random fixture, and both copies of one row
// are built from the same seed.
void TestAllocationEngine::matchesLiteralOnRandomData_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<quint64>("seed");
    for (const QString &b : availableBackends())
        for (quint64 seed : {11ULL, 2026ULL, 90210ULL})
            QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("seed %1").arg(seed)))) << b << seed;
}

// The engine and the row-at-a-time method, each on its own copy of the same data, through a
// series of runs over both sides, with and without an initial date, every account mix, the
// tax option both ways, ranges and unchecked boxes: the same tables and the same lines.
void TestAllocationEngine::matchesLiteralOnRandomData()
{
    // The two sessions have distinct names so that two connections to two databases of the same
    // backend can be open at once.
    QFETCH(QString, backend);
    QFETCH(quint64, seed);
    DbSession engineSession(QStringLiteral("engine"));
    DbSession literalSession(QStringLiteral("literal"));
    TestDatabase engineDb(backend, &engineSession);
    TestDatabase literalDb(backend, &literalSession);
    QVERIFY2(prepare(engineDb), qPrintable(engineDb.error()));
    QVERIFY2(prepare(literalDb), qPrintable(literalDb.error()));
    // The same seed builds identical data on both copies; the last argument is true only for
    // SQLite.
    for (DbSession *s : {&engineSession, &literalSession}) {
        AllocationFixture f(*s);
        QVERIFY(f.begin());
        buildRandomFixture(f, seed, kUser, backend == QLatin1String("sqlite"));
        QVERIFY(f.commit());
        // Statistics of their own on both copies, before the server gathers them at a moment
        // of its choosing: the plans decide the order of rows the statement leaves tied.
        QVERIFY(!s->executeInBatch(QStringLiteral("ANALYZE")));
    }

    // Fields, in order: side, initial and base date, first and last company of the range, whether
    // the source and the bank pass run, the account mix, and whether taxes are removed.
    struct Run {
        AllocationSide side;
        const char *initial, *base, *first, *last;
        bool source, bank;
        AccountAttributes accounts;
        bool removeTaxes;
    };
    // The runs apply in sequence to both copies, so each one starts from the results the one
    // before left; reordering them changes what is being compared. "  " to "ZZ" spans company
    // codes such as "01" and "02", while "01" to "02" and "02" to "ZZ" cut the range.
    const Run runs[] = {
        // First from the initial date, while the results stored before it are there.
        {AllocationSide::Expense, "01052026", "15062026", "  ", "ZZ", true, true, {false, true, false, false}, true},
        {AllocationSide::Revenue, "01052026", "15062026", "  ", "ZZ", true, true, {false, false, true, true}, false},
        {AllocationSide::Expense, "", "15062026", "  ", "ZZ", true, true, {true, true, true, true}, true},
        {AllocationSide::Revenue, "", "15062026", "  ", "ZZ", true, true, {true, false, false, false}, true},
        {AllocationSide::Revenue, "01052026", "30062026", "01", "02", true, true, {true, true, false, false}, true},
        {AllocationSide::Expense, "", "15062026", "02", "ZZ", false, true, {false, false, false, true}, true},
        {AllocationSide::Expense, "01052026", "15062026", "  ", "01", true, false, {true, true, true, true}, true},
        {AllocationSide::Revenue, "", "15062026", "  ", "ZZ", true, true, {false, true, true, false}, false},
    };
    // Counted from 1 so the failure message names the run as it appears in the table above.
    int index = 0;
    for (const Run &run : runs) {
        ++index;
        // Built from the engine database's server type; both copies use the same backend, so one
        // parameter set serves both methods.
        AllocationParameters p = parameters(engineDb, run.side, QString::fromLatin1(run.initial), QString::fromLatin1(run.base));
        p.initialCompany = QString::fromLatin1(run.first);
        p.finalCompany = QString::fromLatin1(run.last);
        p.sourcePass = run.source;
        p.bankPass = run.bank;
        p.accounts = run.accounts;
        p.removeTaxes = run.removeTaxes;
        RunRecord engineRecord, literalRecord;
        const AllocationOutcome e = runWith(Method::Engine, engineSession, p, engineRecord);
        const AllocationOutcome l = runWith(Method::Literal, literalSession, p, literalRecord);
        // Prefix for every message of this run, so a failure names which of the eight runs broke.
        const QByteArray where = QByteArray("run ") + QByteArray::number(index);
        QVERIFY2(e.completed, qPrintable(where + ": " + e.error.description.toUtf8()));
        QVERIFY2(l.completed, qPrintable(where + ": " + l.error.description.toUtf8()));
        for (const QString &table : kResultTables) {
            const QStringList engineRows = resultRows(engineSession, table);
            const QStringList literalRows = resultRows(literalSession, table);
            // On a mismatch, the first differing row is printed before QCOMPARE fails, since
            // QCOMPARE alone would not say which line differs. QStringList::value returns an empty
            // string past the end, so lists of unequal length still show a row.
            if (engineRows != literalRows) {
                for (int i = 0; i < qMax(engineRows.size(), literalRows.size()); ++i)
                    if (engineRows.value(i) != literalRows.value(i)) {
                        qWarning().noquote() << where << table << "row" << i << "\n engine :" << engineRows.value(i)
                                             << "\n literal:" << literalRows.value(i);
                        break;
                    }
            }
            QCOMPARE(engineRows, literalRows);
        }
        // Besides the tables, the listed lines, the warnings and both recorded maxima must agree.
        // Only the engine's progress order is checked, since progressOrdered is read from the
        // engine's record alone.
        QCOMPARE(engineRecord.occurrences, literalRecord.occurrences);
        QCOMPARE(engineRecord.warnings, literalRecord.warnings);
        QCOMPARE(engineRecord.maxima[0], literalRecord.maxima[0]);
        QCOMPARE(engineRecord.maxima[1], literalRecord.maxima[1]);
        QVERIFY(engineRecord.progressOrdered);
    }
}

// Each row gives the rule lines as destination=percent and the expected sums per destination as
// valor/desconto/acrescimo, sorted by code as QMap iterates them.
void TestAllocationEngine::sharesOfRuleLines_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<QStringList>("lines");    // destination=percent
    QTest::addColumn<QStringList>("expected"); // destination=valor/desconto/acrescimo
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            // The row name only labels the output; the method column drives which implementation
            // runs.
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            // Whole amounts and whole percentages: an integer division would lose the cents.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" 60/40"))))
                << b << m << QStringList{QStringLiteral("COM=60"), QStringLiteral("PROD=40")}
                << QStringList{QStringLiteral("COM=799.80/19.80/4.20"), QStringLiteral("PROD=533.20/13.20/2.80")};
            // Lines adding up to 70 %: each destination gets its percent of the split, not a share
            // of the lines' total. COM gets 50 % of 1000 + 333 = 666.50, PROD 20 % = 266.60, and
            // 30 % is left out of the result.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" lines of 70 %"))))
                << b << m << QStringList{QStringLiteral("COM=50"), QStringLiteral("PROD=20")}
                << QStringList{QStringLiteral("COM=666.50/16.50/3.50"), QStringLiteral("PROD=266.60/6.60/1.40")};
            // Thirds that must come out to the cent. For COM, 1000 × 33.33 % = 333.30 and 333 ×
            // 33.33 % = 110.9889 give 444.29. LOG at 33.34 % gives 333.40 + 111.0222 = 444.42, and
            // the discounts of 33 × 33.33 % and 33 × 33.34 % both round to 11.00.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" thirds"))))
                << b << m << QStringList{QStringLiteral("COM=33.33"), QStringLiteral("PROD=33.33"), QStringLiteral("LOG=33.34")}
                << QStringList{QStringLiteral("COM=444.29/11.00/2.33"), QStringLiteral("LOG=444.42/11.00/2.33"),
                               QStringLiteral("PROD=444.29/11.00/2.33")};
            // Rule lines onto the source application itself and a split of another
            // application without rules: both shares land on one result row.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" onto another split"))))
                << b << m << QStringList{QStringLiteral("ADM=25"), QStringLiteral("LOG=75")}
                << QStringList{QStringLiteral("ADM=333.25/8.25/1.75"), QStringLiteral("LOG=1099.75/24.75/5.25")};
        }
}

// Two instalments with a split on ADM/10, of 1000 and of 333, and for the last case a split
// of 100 on LOG/10, which has no rules, beside the first.
void TestAllocationEngine::sharesOfRuleLines()
{
    // Two instalments on document 000042 and 000043, each with one split on ADM/10.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // Each line becomes a rule from ADM/10 to the named destination, with the percent after the
    // "=" as text.
    for (const QString &line : lines)
        f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), app("ADM"), QStringLiteral("10"),
               app(qPrintable(line.section(QLatin1Char('='), 0, 0))), line.section(QLatin1Char('='), 1));
    AllocationFixture::Document second = kPayable;
    second.number = padCode(QStringLiteral("000043"), 10);
    // The first document carries a discount of 33 and an addition of 7, the second none. In the
    // 60/40 row this gives COM 600 + 199.80 = 799.80 with 33 × 60 % = 19.80 and 7 × 60 % = 4.20.
    for (const auto &[doc, valor] : {std::pair{kPayable, QStringLiteral("1000")}, std::pair{second, QStringLiteral("333")}}) {
        f.payableDocument(doc);
        f.payableInstalment(doc, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), valor);
        f.payableSplit(doc, QStringLiteral("001"), app("ADM"), QStringLiteral("10"), QStringLiteral("2026-06-01 00:00:00"),
                       QStringLiteral("2026-06-05 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), valor,
                       doc.number == kPayable.number ? QStringLiteral("33") : QStringLiteral("0"),
                       doc.number == kPayable.number ? QStringLiteral("7") : QStringLiteral("0"));
    }
    // Only the last row's lines start with ADM. Its extra split of 100 on LOG/10, which has no
    // rules, joins the 75 % share of document 000042 on LOG: 750 + 249.75 + 100 = 1099.75.
    if (lines.first().startsWith(QLatin1String("ADM")))
        f.payableSplit(kPayable, QStringLiteral("001"), app("LOG"), QStringLiteral("10"), QStringLiteral("2026-06-01 00:00:00"),
                       QStringLiteral("2026-06-05 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("100"),
                       QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY(f.commit());

    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense), record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // Summed over both documents: one row per document and destination.
    QMap<QString, Money> valor, desconto, acrescimo;
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT CodigoAplicacao, Valor, ValorDesconto, ValorAcrescimo FROM APLICACAORATP"));
    // Counts every row read, one per document and destination, so the extra LOG split must merge
    // into the LOG share and not add a row.
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        const QString a = rs.textAt(0).trimmed();
        valor[a] += Money::fromDbText(rs.textAt(1));
        desconto[a] += Money::fromDbText(rs.textAt(2));
        acrescimo[a] += Money::fromDbText(rs.textAt(3));
    }
    QStringList got;
    for (auto it = valor.cbegin(); it != valor.cend(); ++it)
        got << it.key() + QLatin1Char('=') + it.value().toString(2) + QLatin1Char('/') + desconto[it.key()].toString(2) + QLatin1Char('/')
                + acrescimo[it.key()].toString(2);
    QCOMPARE(got, expected);
    // One row per document and rule line. In the last case this is 2 × 2 = 4 although three kinds
    // of split exist.
    QCOMPARE(rows, int(lines.size()) * 2);
    // A normal run lists only the closing line.
    QCOMPARE(record.occurrences, QStringList{QStringLiteral("Rateio finalizado para parâmetros informados.")});
}

// Expected rows in valor/desconto/acrescimo form by destination; with the rule, ADM's whole split
// moves on and ADM no longer appears.
void TestAllocationEngine::revenueTaxes_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<bool>("removeTaxes");
    QTest::addColumn<bool>("withRule");
    QTest::addColumn<QStringList>("expected");
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            // With taxes out, the 25.00 withheld is taken in proportion: ADM holds 600 of 1000, so
            // 600 − 15 = 585.00, and COM 400 − 10 = 390.00. The discount column becomes the
            // split's share of the 10.00 of other deductions and discount: 6.00 and 4.00.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" taxes out"))))
                << b << m << true << false << QStringList{QStringLiteral("ADM=585.00/6.00/1.00"), QStringLiteral("COM=390.00/4.00/0.00")};
            // The 50 % rule halves ADM's row onto PROD: 585.00 / 2 = 292.50, 6.00 / 2 = 3.00 and
            // 1.00 / 2 = 0.50. COM, without rules, stays as it is.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" taxes out, 50 % rule"))))
                << b << m << true << true << QStringList{QStringLiteral("COM=390.00/4.00/0.00"), QStringLiteral("PROD=292.50/3.00/0.50")};
            // With taxes kept, each split keeps its own amounts: ADM 600.00 with 2.00 and 1.00,
            // COM 400.00 with nothing.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" taxes kept"))))
                << b << m << false << false << QStringList{QStringLiteral("ADM=600.00/2.00/1.00"), QStringLiteral("COM=400.00/0.00/0.00")};
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" taxes kept, 50 % rule"))))
                << b << m << false << true << QStringList{QStringLiteral("COM=400.00/0.00/0.00"), QStringLiteral("PROD=300.00/1.00/0.50")};
        }
}

// An instalment of 1000.00 with 15.00 of IRRF and 10.00 of ISS withheld, 5.00 of other
// deductions and 5.00 of discount, split 600.00 / 400.00.
void TestAllocationEngine::revenueTaxes()
{
    // Tax amounts are given with and without decimals ("15" and "10.00") and must read the same
    // either way.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(bool, removeTaxes);
    QFETCH(bool, withRule);
    QFETCH(QStringList, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    if (withRule)
        f.rule(QStringLiteral("RATEIORECEITA"), QStringLiteral("01"), app("ADM"), QStringLiteral("50"), app("PROD"), QStringLiteral("50"));
    f.receivableDocument(kReceivable);
    AllocationFixture::Taxes taxes;
    taxes.irrf = QStringLiteral("15");
    taxes.iss = QStringLiteral("10.00");
    taxes.outrod = QStringLiteral("5");
    taxes.desconto = QStringLiteral("5");
    f.receivableInstalment(kReceivable, QStringLiteral("001"), padCode(QStringLiteral("RECTO"), 10), QStringLiteral("1000"), taxes);
    f.receivableSplit(kReceivable, QStringLiteral("001"), app("ADM"), QStringLiteral("50"), QStringLiteral("2026-06-01 00:00:00"),
                      QStringLiteral("2026-06-05 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("600"),
                      QStringLiteral("2"), QStringLiteral("1"));
    f.receivableSplit(kReceivable, QStringLiteral("001"), app("COM"), QStringLiteral("50"), QStringLiteral("2026-06-01 00:00:00"),
                      QStringLiteral("2026-06-05 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("400.00"),
                      QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY(f.commit());

    // Revenue side, so the results go to APLICACAORATR.
    AllocationParameters p = parameters(tdb, AllocationSide::Revenue);
    p.removeTaxes = removeTaxes;
    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), p, record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    QStringList got;
    const QMap<QString, QString> rows = amountsByApplication(tdb, QStringLiteral("APLICACAORATR"));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        got << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(got, expected);
}

// Letters name the splits taken: A, C and D without an initial date; only A and C once 1 May 2026
// is the initial date.
void TestAllocationEngine::dateLimits_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<QString>("initialDate");
    QTest::addColumn<QStringList>("taken");
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            // B, paid at midnight the day after the base date, is never taken.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" base date only"))))
                << b << m << QString() << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")};
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" with initial date"))))
                << b << m << QStringLiteral("01052026") << QStringList{QStringLiteral("A"), QStringLiteral("C")};
        }
}

// The base date takes its whole day, up to 23:59:59; the initial date its whole day from
// 00:00:00.
void TestAllocationEngine::dateLimits()
{
    // Four splits of 25 on one instalment, each on its own application so the key set shows which
    // were taken.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(QString, initialDate);
    QFETCH(QStringList, taken);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    f.payableDocument(kPayable);
    f.payableInstalment(kPayable, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("100"));
    // A is the last second of the base day, B the first second after it, C the first second of the
    // initial day and D the last second before it.
    const std::pair<const char *, const char *> splits[] = {
        {"A", "2026-06-15 23:59:59"}, {"B", "2026-06-16 00:00:00"}, {"C", "2026-05-01 00:00:00"}, {"D", "2026-04-30 23:59:59"}};
    for (const auto &[code, paid] : splits)
        f.payableSplit(kPayable, QStringLiteral("001"), app(code), QStringLiteral("10"), QStringLiteral("2026-04-01 00:00:00"),
                       QStringLiteral("2026-04-30 00:00:00"), QString::fromLatin1(paid), QStringLiteral("25"), QStringLiteral("0"),
                       QStringLiteral("0"));
    QVERIFY(f.commit());

    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense, initialDate), record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // QMap keys come sorted, so the comparison reads the codes in alphabetical order.
    QCOMPARE(amountsByApplication(tdb, QStringLiteral("APLICACAORATP")).keys(), taken);
    // Payment dates are stored as days.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Recebimento FROM APLICACAORATP WHERE CodigoAplicacao = '") + app("A") + QStringLiteral("'")),
             QStringLiteral("2026-06-15 00:00:00"));
}

// "kept" lists the stored rows expected after the run. Rows of company 01 carry their payment day,
// so the row kept before the initial date can be told apart. "line" is the line the source pass
// lists for its side.
void TestAllocationEngine::uncheckedSourceDeletesRange_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("initialDate");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("line");
    const QString payables = QStringLiteral("Não existem registros em Compromissos Pagos para parâmetros informados.");
    const QString receivables = QStringLiteral("Não existem registros em Títulos Recebidos para parâmetros informados.");
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            // Without an initial date both stored results of 01 go, whatever their payment date.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" payables"))))
                << b << m << AllocationSide::Expense << QString() << QStringList{QStringLiteral("02"), QStringLiteral("03")} << payables;
            // With 1 May 2026 as the initial date, the 01 row paid on 10 April lies before it and
            // stays.
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" payables from the initial date"))))
                << b << m << AllocationSide::Expense << QStringLiteral("01052026")
                << QStringList{QStringLiteral("01 2026-04-10"), QStringLiteral("02"), QStringLiteral("03")} << payables;
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" receivables"))))
                << b << m << AllocationSide::Revenue << QString() << QStringList{QStringLiteral("02"), QStringLiteral("03")} << receivables;
        }
}

// Both boxes unchecked, range 01 to 02, the user allowed in 01 and 03 only: the stored
// results of 01 go (from the initial date on, when given), those of 02 (no permission) and
// 03 (out of the range) stay, and each pass lists its line.
void TestAllocationEngine::uncheckedSourceDeletesRange()
{
    // Four stored results: two of company 01 on different days, one of 02 and one of 03.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(AllocationSide, side);
    QFETCH(QString, initialDate);
    QFETCH(QStringList, kept);
    QFETCH(QString, line);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    const bool expense = side == AllocationSide::Expense;
    const QString table = expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    // The user may act in 01 and 03 only, so 02, though inside the range, is outside the user's
    // reach.
    f.permission(QStringLiteral("01"), kUser);
    f.permission(QStringLiteral("03"), kUser);
    const std::pair<const char *, const char *> stored[] = {
        {"01", "2026-04-10 00:00:00"}, {"01", "2026-05-20 00:00:00"}, {"02", "2026-05-20 00:00:00"}, {"03", "2026-05-20 00:00:00"}};
    int n = 0;
    // Each stored row gets its own document number through ++n so the four identities never
    // collide.
    for (const auto &[company, paid] : stored) {
        QStringList identity = {QString::fromLatin1(company), padCode(QStringLiteral("0001"), 8)};
        // Payable identities carry party type and party after the unit; receivable identities have
        // neither.
        if (expense)
            identity << QStringLiteral("F") << padCode(QStringLiteral("X"), 14);
        identity << padCode(QStringLiteral("NF"), 10) << QStringLiteral("1  ") << padCode(QString::number(++n), 10) << QStringLiteral("001")
                 << app("ADM") << QStringLiteral("10");
        f.storedInstalmentResult(table, identity, QStringLiteral("2026-04-01 00:00:00"), QStringLiteral("2026-04-01 00:00:00"),
                                 QString::fromLatin1(paid), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"));
    }
    QVERIFY(f.commit());

    AllocationParameters p = parameters(tdb, side, initialDate);
    p.initialCompany = QStringLiteral("01");
    p.finalCompany = QStringLiteral("02");
    // Both passes off: the run only clears the range and lists that each source has no rows.
    p.sourcePass = false;
    p.bankPass = false;
    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), p, record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    QStringList rows;
    // Ordered by company and payment date, so the expected list is deterministic; only the first
    // ten characters of the date (the day) are kept.
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT CodigoEmp, Recebimento FROM ") + table + QStringLiteral(" ORDER BY 1, 2"));
    for (; !rs.eof(); rs.moveNext())
        rows << (rs.textAt(0) == QLatin1String("01") ? rs.textAt(0) + QLatin1Char(' ') + rs.textAt(1).left(10) : rs.textAt(0));
    QCOMPARE(rows, kept);
    QCOMPARE(record.occurrences,
             (QStringList{line, QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
}

// The expected line names the full identity of the stored result on ADM/10 and its payment day,
// 10/04/2026, in day/month/year form.
void TestAllocationEngine::earlierPaymentIsReported_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("line");
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" payables"))))
                << b << m << AllocationSide::Expense
                << QStringLiteral("Registro de rateio: 01-0001-F-D'ARC LTDA-NF-A'-000042-001-ADM-10 Efetuado em data anterior "
                                  "(10/04/2026) a data inicial informada. Verifique e corrija.");
            QTest::newRow(qPrintable(backendRowName(b, name + QStringLiteral(" receivables"))))
                << b << m << AllocationSide::Revenue
                << QStringLiteral("Registro de rateio: 01-0001-NFS-U-000077-001-ADM-10 Efetuado em data anterior (10/04/2026) a data "
                                  "inicial informada. Verifique e corrija.");
        }
}

// With an initial date, a result stored before it keeps its amounts, and a share of the run
// landing on it is listed instead of being added; another share of the same instalment
// paid on two days is listed the same way against the first share of the run.
void TestAllocationEngine::earlierPaymentIsReported()
{
    // A stored ADM result paid on 10 April, before the initial date of 1 May, and three splits of
    // 30 paid in May.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(AllocationSide, side);
    QFETCH(QString, line);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    const bool expense = side == AllocationSide::Expense;
    const QString table = expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    const AllocationFixture::Document doc = expense ? kPayable : kReceivable;
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // Two origins reaching COM: their shares meet on one row of the run, paid on two days.
    const QString rules = expense ? QStringLiteral("RATEIODESPESA") : QStringLiteral("RATEIORECEITA");
    // Both rules send 100 % to COM/10, so PROD and LOG both end on COM for the same instalment.
    f.rule(rules, QStringLiteral("01"), app("PROD"), QStringLiteral("10"), app("COM"), QStringLiteral("100"));
    f.rule(rules, QStringLiteral("01"), app("LOG"), QStringLiteral("10"), app("COM"), QStringLiteral("100"));
    QStringList identity = {doc.company, doc.unit};
    if (expense) {
        f.payableDocument(doc);
        f.payableInstalment(doc, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("100"));
        identity << doc.partyType << doc.party;
    } else {
        f.receivableDocument(doc);
        f.receivableInstalment(doc, QStringLiteral("001"), padCode(QStringLiteral("RECTO"), 10), QStringLiteral("100"), {});
    }
    // The identity ends with instalment, application and category, matching the split on ADM/10
    // that the run produces.
    identity << doc.code << doc.serie << doc.number << QStringLiteral("001") << app("ADM") << QStringLiteral("10");
    // Stored amounts 70, 1 and 2; the run must not overwrite or add to them, since the row
    // predates the initial date.
    f.storedInstalmentResult(table, identity, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("2026-03-30 00:00:00"),
                             QStringLiteral("2026-04-10 00:00:00"), QStringLiteral("70"), QStringLiteral("1"), QStringLiteral("2"));
    const std::pair<const char *, const char *> splits[] = {
        {"ADM", "2026-05-10 09:00:00"}, {"PROD", "2026-05-12 00:00:00"}, {"LOG", "2026-05-13 00:00:00"}};
    for (const auto &[code, paid] : splits) {
        if (expense)
            f.payableSplit(doc, QStringLiteral("001"), app(code), QStringLiteral("10"), QStringLiteral("2026-05-01 00:00:00"),
                           QStringLiteral("2026-05-10 00:00:00"), QString::fromLatin1(paid), QStringLiteral("30"), QStringLiteral("0"),
                           QStringLiteral("0"));
        else
            f.receivableSplit(doc, QStringLiteral("001"), app(code), QStringLiteral("10"), QStringLiteral("2026-05-01 00:00:00"),
                              QStringLiteral("2026-05-10 00:00:00"), QString::fromLatin1(paid), QStringLiteral("30"), QStringLiteral("0"),
                              QStringLiteral("0"));
    }
    QVERIFY(f.commit());

    // Initial date 1 May 2026; taxes kept so the amounts stay at their face values.
    AllocationParameters p = parameters(tdb, side, QStringLiteral("01052026"));
    p.removeTaxes = false;
    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), p, record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // Which of the two shares on COM comes first is the server's choice (they tie in the
    // order); the other is listed against its date.
    const QString prefix = line.section(QLatin1Char('-'), 0, expense ? 7 : 5) + QStringLiteral("-COM-10 Efetuado em data anterior (");
    const QString suffix = QStringLiteral(") a data inicial informada. Verifique e corrija.");
    // Exactly three lines: the ADM conflict, the COM conflict and the closing line.
    QCOMPARE(record.occurrences.size(), 3);
    QCOMPARE(record.occurrences.at(0), line);
    // The date is the ten characters right after the prefix, in dd/mm/yyyy form; it must be one of
    // the two COM payment days.
    const QString listedDate = record.occurrences.at(1).mid(prefix.size(), 10);
    QVERIFY2(listedDate == QLatin1String("12/05/2026") || listedDate == QLatin1String("13/05/2026"), qPrintable(record.occurrences.at(1)));
    QCOMPARE(record.occurrences.at(1), prefix + listedDate + suffix);
    QCOMPARE(record.occurrences.at(2), QStringLiteral("Rateio finalizado para parâmetros informados."));
    // ADM keeps its stored 70.00/1.00/2.00, and COM holds just one 30.00 share; the other share
    // was listed, not added.
    QCOMPARE(amountsByApplication(tdb, table),
             (QMap<QString, QString>{{QStringLiteral("ADM"), QStringLiteral("70.00/1.00/2.00")},
                                     {QStringLiteral("COM"), QStringLiteral("30.00/0.00/0.00")}}));
}

// With the box checked but no source row, the stored results stay and no line is listed.
void TestAllocationEngine::emptySourceKeepsResults()
{
    // Stored results in both a payable result table and a bank result table, and no source rows
    // for either pass.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    f.storedInstalmentResult(QStringLiteral("APLICACAORATP"),
                             {QStringLiteral("01"), padCode(QStringLiteral("0001"), 8), QStringLiteral("F"),
                              padCode(QStringLiteral("X"), 14), padCode(QStringLiteral("NF"), 10), QStringLiteral("1  "),
                              padCode(QStringLiteral("1"), 10), QStringLiteral("001"), app("ADM"), QStringLiteral("10")},
                             QString(), QString(), QStringLiteral("2026-05-20 00:00:00"), QStringLiteral("10"), QStringLiteral("0"),
                             QStringLiteral("0"));
    f.storedBankResult(QStringLiteral("BANCORATP"),
                       {QStringLiteral("01"), QStringLiteral("001"), padCode(QStringLiteral("1"), 6), padCode(QStringLiteral("1"), 15),
                        padCode(QStringLiteral("TARIFA"), 10), padCode(QStringLiteral("1"), 10), QStringLiteral("2026-05-20 00:00:00"),
                        QStringLiteral("2026-05-20 10:00:00"), app("ADM"), QStringLiteral("10")},
                       QStringLiteral("3"));
    QVERIFY(f.commit());
    // Snapshot taken after commit, so the comparison after the run covers all four tables.
    const QMap<QString, QStringList> before = snapshot(tdb.session());
    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense), record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    QCOMPARE(snapshot(tdb.session()), before);
    // Unlike uncheckedSourceDeletesRange, a checked box with an empty source lists no "no records"
    // line.
    QCOMPARE(record.occurrences, QStringList{QStringLiteral("Rateio finalizado para parâmetros informados.")});
}

// "numbers" holds the movement numbers expected in the result table, in ORDER BY NUMERO order.
void TestAllocationEngine::bankMovementsTaken_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Method>("method");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<AccountAttributes>("accounts");
    QTest::addColumn<QStringList>("numbers");
    for (const QString &b : availableBackends())
        for (Method m : {Method::Engine, Method::Literal}) {
            const QString name = m == Method::Engine ? QStringLiteral("engine") : QStringLiteral("literal");
            // Adds one row for the current backend and method; captures b, m and name by
            // reference, which are alive for the whole call.
            const auto row = [&](const char *what, AllocationSide side, AccountAttributes accounts, QStringList numbers) {
                QTest::newRow(qPrintable(backendRowName(b, name + QLatin1Char(' ') + QLatin1String(what))))
                    << b << m << side << accounts << numbers;
            };
            // Of the outgoing movements, 4 (automatic IOF) and 9 (disregarded category 14) are
            // left out even with every account; 2, automatic CPMF, is kept.
            row("expenses, every account", AllocationSide::Expense, {true, true, true, true},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
            row("expenses, active only", AllocationSide::Expense, {true, false, false, false},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")});
            row("expenses, inactive and internal", AllocationSide::Expense, {false, true, true, false}, {QStringLiteral("7")});
            row("expenses, active and inactive, external", AllocationSide::Expense, {true, false, true, true},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6")});
            // On the revenue side only the manual incoming 3 is taken; 8, an automatic CPMF
            // incoming, is not.
            row("revenues, every account", AllocationSide::Revenue, {true, true, true, true}, {QStringLiteral("3")});
        }
}

// Movements: 1 manual outgoing, 2 automatic CPMF outgoing, 3 manual incoming, 4 automatic
// IOF outgoing, 5 manual outgoing of another category, 6 on an inactive external account,
// 7 on an inactive internal one, 8 automatic CPMF incoming, 9 outgoing in a disregarded
// category; the odd ones without a clearing date.
void TestAllocationEngine::bankMovementsTaken()
{
    // Three accounts, all at bank 001 and the same agency; the two flags after the account code
    // differ for each, which the account mixes select by.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    QFETCH(AllocationSide, side);
    QFETCH(AccountAttributes, accounts);
    QFETCH(QStringList, numbers);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // Category 14 is disregarded for company 01 and unit 0001, which movement 9 uses.
    f.disregarded(QStringLiteral("01"), padCode(QStringLiteral("0001"), 8), QStringLiteral("14"));
    const QString agency = padCode(QStringLiteral("1"), 6);
    f.account(QStringLiteral("01"), QStringLiteral("001"), agency, padCode(QStringLiteral("ATIVA"), 15), QStringLiteral("0"),
              QStringLiteral("0"));
    f.account(QStringLiteral("01"), QStringLiteral("001"), agency, padCode(QStringLiteral("INATIVA"), 15), QStringLiteral("1"),
              QStringLiteral("0"));
    f.account(QStringLiteral("01"), QStringLiteral("001"), agency, padCode(QStringLiteral("INTERNA"), 15), QStringLiteral("1"),
              QStringLiteral("1"));
    struct Def {
        const char *account, *document, *manual, *sign, *category;
    };
    // One entry per movement number 1 to 9, in order: account, document, manual flag, sign and
    // category, matching the description above.
    const Def defs[] = {{"ATIVA", "TARIFA", "S", "2", "10"},   {"ATIVA", "CPMF", "N", "2", "10"}, {"ATIVA", "CREDITO", "S", "1", "10"},
                        {"ATIVA", "IOF", "N", "2", "10"},      {"ATIVA", "TED", "S", "2", "11"},  {"INATIVA", "TARIFA", "S", "2", "10"},
                        {"INTERNA", "TARIFA", "S", "2", "10"}, {"ATIVA", "CPMF", "N", "1", "10"}, {"ATIVA", "TARIFA", "S", "2", "14"}};
    int n = 0;
    for (const Def &d : defs) {
        AllocationFixture::Movement m;
        m.company = QStringLiteral("01");
        m.bank = QStringLiteral("001");
        m.agency = agency;
        m.account = padCode(QString::fromLatin1(d.account), 15);
        m.document = padCode(QString::fromLatin1(d.document), 10);
        // Numbers 1 to 9 also give the day of June for data and hora, so each movement has a
        // distinct date.
        m.number = padCode(QString::number(++n), 10);
        m.data = QStringLiteral("2026-06-0%1 00:00:00").arg(n);
        m.hora = QStringLiteral("2026-06-0%1 10:11:12").arg(n);
        m.application = app("ADM");
        m.category = QString::fromLatin1(d.category);
        // Four decimals, so that the stored value shows the rounding: 12.3456 is read back as
        // 12.3500.
        m.valor = QStringLiteral("12.3456");
        m.unit = padCode(QStringLiteral("0001"), 8);
        m.partyType = QStringLiteral(" ");
        m.party = padCode(QString(), 14);
        // The apostrophe and the accented letter in the history must be stored unchanged.
        m.history = QStringLiteral("Tarifa d'agência");
        // Odd numbers get no clearing date, so the COMPENSACAO check below expects NULL for
        // exactly those.
        m.compensacao = n % 2 ? QString() : m.data;
        m.matrCad = kUser;
        m.dataCad = m.data;
        m.matrAlt = padCode(QString(), 15);
        m.matrComp = kUser;
        m.manual = QString::fromLatin1(d.manual);
        m.sinal = QString::fromLatin1(d.sign);
        f.movement(m);
    }
    QVERIFY(f.commit());

    AllocationParameters p = parameters(tdb, side);
    p.accounts = accounts;
    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), p, record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    const QString table = side == AllocationSide::Expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
    QStringList got;
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT NUMERO, VALOR, HISTORICO, COMPENSACAO, DataAlt, DataComp, HORA FROM ") + table
                                       + QStringLiteral(" ORDER BY NUMERO"));
    // Each taken row is checked in full: rounded value, history, NULL clearing date for odd
    // numbers, NULL DataAlt and DataComp, and hora keeping its time of 10:11:12.
    for (; !rs.eof(); rs.moveNext()) {
        got << rs.textAt(0).trimmed();
        QCOMPARE(Money::fromDbText(rs.textAt(1)).toString(4), QStringLiteral("12.3500"));
        QCOMPARE(rs.textAt(2), QStringLiteral("Tarifa d'agência"));
        QCOMPARE(rs.isNull(QStringLiteral("COMPENSACAO")), rs.textAt(0).trimmed().toInt() % 2 == 1);
        QVERIFY(rs.isNull(QStringLiteral("DataAlt")));
        QVERIFY(rs.isNull(QStringLiteral("DataComp")));
        QVERIFY(rs.textAt(6).endsWith(QLatin1String(" 10:11:12")));
    }
    QCOMPARE(got, numbers);
}

// A result row that the server refuses (a constraint of the site): the row alone is left
// out with the warning of a failed statement, everything else is written.
void TestAllocationEngine::refusedRowIsLeftOut()
{
    // The refusal is set up per backend: SQLite cannot add a CHECK constraint to an existing
    // table, so a trigger aborting the insert is used there.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    const QString blocked = app("BLOQ");
    if (backend == QLatin1String("sqlite"))
        QVERIFY(tdb.exec(QStringLiteral("CREATE TRIGGER GTR_TESTE_RECUSA BEFORE INSERT ON APLICACAORATP WHEN NEW.CodigoAplicacao = '")
                         + blocked + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    else
        QVERIFY(tdb.exec(QStringLiteral("ALTER TABLE APLICACAORATP ADD CONSTRAINT GTR_TESTE_RECUSA CHECK (CodigoAplicacao <> '") + blocked
                         + QStringLiteral("')")));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // Twelve documents of 10 each; only number 7 goes to the blocked application.
    for (int i = 1; i <= 12; ++i) {
        AllocationFixture::Document d = kPayable;
        d.number = padCode(QString::number(i), 10);
        f.payableDocument(d);
        f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("10"));
        f.payableSplit(d, QStringLiteral("001"), i == 7 ? blocked : app("ADM"), QStringLiteral("10"), QStringLiteral("2026-06-01 00:00:00"),
                       QStringLiteral("2026-06-01 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("10"),
                       QStringLiteral("0"), QStringLiteral("0"));
    }
    QVERIFY(f.commit());

    RunRecord record;
    AllocationOutcome outcome;
    if (method == Method::Engine) {
        AllocationEngine engine(tdb.session(), record.callbacks());
        // Batches of 5 put row 7 in the middle of the second batch, so the refusal must drop that
        // one row and not the other four of its batch.
        engine.setBatchRows(5);
        outcome = engine.run(parameters(tdb, AllocationSide::Expense));
    } else {
        outcome = runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense), record);
    }
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // One warning in total: the failed statement is reported once for the refused row.
    QCOMPARE(record.warnings, QStringList{QStringLiteral("Registro não pode ser excluído, há registros associados a ele.")});
    // Eleven of the twelve rows are written.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")), QStringLiteral("11"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP WHERE CodigoAplicacao = '") + blocked + QStringLiteral("'")),
             QStringLiteral("0"));
}

// Two source-pass cases and one bank-pass case, the last on the expense side.
void TestAllocationEngine::interruptedPassKeepsPreviousResults_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<bool>("bankPass");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("payables")))) << b << AllocationSide::Expense << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("receivables")))) << b << AllocationSide::Revenue << false;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("bank")))) << b << AllocationSide::Expense << true;
    }
}

// A pass stopped after some batches by an error that ends the run: the results of the range
// are those of the run before, untouched, though the data changed since.
void TestAllocationEngine::interruptedPassKeepsPreviousResults()
{
    // A full run first establishes results; the sources are then changed, so a completed second
    // run would change them.
    QFETCH(QString, backend);
    QFETCH(AllocationSide, side);
    QFETCH(bool, bankPass);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    buildRandomFixture(f, 7, kUser);
    QVERIFY(f.commit());
    const AllocationParameters p = parameters(tdb, side);
    {
        RunRecord record;
        AllocationEngine engine(tdb.session(), record.callbacks());
        QVERIFY(engine.run(p).completed);
    }
    const QMap<QString, QStringList> before = snapshot(tdb.session());
    // The table of the pass under test must hold rows; otherwise "unchanged" would prove nothing.
    QVERIFY(!before.value(bankPass ? bankResultTable(side) : instalmentResultTable(side)).isEmpty());
    // Every source value grows by 1, so any row written by the interrupted pass would differ from
    // the snapshot.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1")));
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOR SET VALOR = VALOR + 1")));
    QVERIFY(tdb.exec(QStringLiteral("UPDATE MOVIMENTOBANCO SET VALOR = VALOR + 1")));

    RunRecord record;
    AllocationEngine engine(tdb.session(), record.callbacks());
    // Batches of 3 make sure the pass has written several batches before it stops.
    engine.setBatchRows(3);
    int batches = 0;
    // The interruption check runs once per batch; it returns an empty DbError for the first two
    // calls and a not-connected error on the third.
    engine.setInterruption([&batches] {
        DbError e;
        if (++batches == 3) {
            e.number = ErrNotConnected;
            e.description = QStringLiteral("conexão perdida");
        }
        return e;
    });
    // Only the chosen pass runs, so the interruption hits that pass alone.
    const AllocationOutcome outcome = bankPass ? engine.runBankPass(p) : engine.runSourcePass(p);
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.error.number, int(ErrNotConnected));
    // The counter stops at 3, so the pass stopped at the first error instead of going on with
    // later batches.
    QCOMPARE(batches, 3);
    QCOMPARE(snapshot(tdb.session()), before);
    // The same session goes on working, and a run to the end does change the results.
    QVERIFY((bankPass ? AllocationEngine(tdb.session()).runBankPass(p) : AllocationEngine(tdb.session()).runSourcePass(p)).completed);
    QVERIFY(snapshot(tdb.session()) != before);
}

// The server drops the connection in the middle of a pass: the run stops at once (no
// warning per row), and the previous results are there when the session reconnects.
void TestAllocationEngine::lostConnectionKeepsPreviousResults()
{
    // Needs PostgreSQL: the test kills its own server process with pg_terminate_backend.
    if (!availableBackends().contains(QStringLiteral("postgresql")))
        QSKIP("PostgreSQL not available (GTR_TEST_PG)");
    DbSession session(QStringLiteral("dropped"));
    // A second connection to the same database, used only to terminate the first one.
    DbSession admin(QStringLiteral("admin"));
    TestDatabase tdb(QStringLiteral("postgresql"), &session);
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(session);
    QVERIFY(f.begin());
    buildRandomFixture(f, 5, kUser);
    QVERIFY(f.commit());
    const AllocationParameters p = parameters(tdb, AllocationSide::Expense);
    // A full first run, so the snapshot holds results that the interrupted pass must leave in
    // place.
    QVERIFY(AllocationEngine(session).run(p).completed);
    const QMap<QString, QStringList> before = snapshot(session);
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1")));

    // open() returns a value that is false when the connection succeeds, as QVERIFY(!...) expects.
    QVERIFY(!admin.open(tdb.connectString()));
    // Read through tdb, which runs on the session under test, so the pid is that of the connection
    // to be killed.
    const QString pid = tdb.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    RunRecord record;
    AllocationEngine engine(session, record.callbacks());
    engine.setBatchRows(3);
    int batches = 0;
    // The second batch check kills the session's backend from the admin connection and still
    // returns no error, so the stop comes from the dropped connection itself.
    engine.setInterruption([&] {
        if (++batches == 2)
            admin.query(QStringLiteral("SELECT pg_terminate_backend(") + pid + QStringLiteral(")"));
        return DbError{};
    });
    const AllocationOutcome outcome = engine.runSourcePass(p);
    QVERIFY(!outcome.completed);
    // No warnings at all: the run must not try, fail and warn row by row on a dead connection.
    QVERIFY(record.warnings.isEmpty());
    // The session reconnects before reading, so the snapshot reflects what the server kept.
    QVERIFY(!session.open(tdb.connectString()));
    QCOMPARE(snapshot(session), before);
}

// "," as the configuration's separator: SQLite and PostgreSQL still read amounts with a point,
// so both sides give the rows of a run with "." to the cent, with no refused row.
void TestAllocationEngine::commaSeparatorGivesSameRows()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    // Seed 60 must produce both instalment and bank results on each side, which the checks below
    // require.
    buildRandomFixture(f, 60, kUser);
    QVERIFY(f.commit());
    // Each side runs twice on the same data: first with the default separator, then with ",".
    for (AllocationSide side : {AllocationSide::Expense, AllocationSide::Revenue}) {
        AllocationParameters p = parameters(tdb, side);
        RunRecord point;
        QVERIFY(runWith(Method::Engine, tdb.session(), p, point).completed);
        const QMap<QString, QStringList> expected = snapshot(tdb.session());
        // Both result tables of the side must be non-empty, or matching snapshots would show
        // nothing.
        QVERIFY(!expected.value(instalmentResultTable(side)).isEmpty());
        QVERIFY(!expected.value(bankResultTable(side)).isEmpty());

        // Only the separator changes; the second run starts from the first run's results and must
        // leave them as they are.
        p.decimalSeparator = QLatin1Char(',');
        RunRecord comma;
        const AllocationOutcome outcome = runWith(Method::Engine, tdb.session(), p, comma);
        QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
        // No warnings, not incomplete and the same listed lines: a comma must neither refuse rows
        // nor change any line.
        QCOMPARE(comma.warnings, QStringList());
        QCOMPARE(outcome.incomplete(), false);
        QCOMPARE(comma.occurrences, point.occurrences);
        QCOMPARE(snapshot(tdb.session()), expected);
    }
}

// Negative shares are still written as 0.00, but each pass that wrote any says how many and
// their sum in one line, so a reversal in the source is seen.
void TestAllocationEngine::negativeSharesAreReported()
{
    // The split values add up to the instalment's 900: −1000 − 150.25 + 2050.25.
    QFETCH(QString, backend);
    QFETCH(Method, method);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(prepare(tdb), qPrintable(tdb.error()));
    AllocationFixture f(tdb.session());
    QVERIFY(f.begin());
    f.permission(QStringLiteral("01"), kUser);
    // ADM/10 spreads 60/40 onto COM and PROD, so −1000 becomes two negative shares, −600 and −400.
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), app("ADM"), QStringLiteral("10"), app("COM"), QStringLiteral("60"));
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), app("ADM"), QStringLiteral("10"), app("PROD"), QStringLiteral("40"));
    f.payableDocument(kPayable);
    f.payableInstalment(kPayable, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("900"));
    const QString paid = QStringLiteral("2026-06-10 00:00:00");
    // A reversal spread 60/40 (two negative shares), one without rule, and an ordinary split.
    f.payableSplit(kPayable, QStringLiteral("001"), app("ADM"), QStringLiteral("10"), paid, paid, paid, QStringLiteral("-1000"),
                   QStringLiteral("0"), QStringLiteral("0"));
    f.payableSplit(kPayable, QStringLiteral("001"), app("LOG"), QStringLiteral("11"), paid, paid, paid, QStringLiteral("-150.25"),
                   QStringLiteral("0"), QStringLiteral("0"));
    f.payableSplit(kPayable, QStringLiteral("001"), app("FIN"), QStringLiteral("12"), paid, paid, paid, QStringLiteral("2050.25"),
                   QStringLiteral("0"), QStringLiteral("0"));
    const QString agency = padCode(QStringLiteral("1"), 6);
    f.account(QStringLiteral("01"), QStringLiteral("001"), agency, padCode(QStringLiteral("ATIVA"), 15), QStringLiteral("0"),
              QStringLiteral("0"));
    // A bank movement of −30 on LOG/11, an active account's only movement, gives the bank pass its
    // one negative share.
    AllocationFixture::Movement m;
    m.company = QStringLiteral("01");
    m.bank = QStringLiteral("001");
    m.agency = agency;
    m.account = padCode(QStringLiteral("ATIVA"), 15);
    m.document = padCode(QStringLiteral("ESTORNO"), 10);
    m.number = padCode(QStringLiteral("1"), 10);
    m.data = paid;
    m.hora = QStringLiteral("2026-06-10 10:00:00");
    m.application = app("LOG");
    m.category = QStringLiteral("11");
    m.valor = QStringLiteral("-30");
    m.unit = padCode(QStringLiteral("0001"), 8);
    m.partyType = QStringLiteral(" ");
    m.party = padCode(QString(), 14);
    m.matrCad = kUser;
    m.dataCad = paid;
    m.matrAlt = padCode(QString(), 15);
    m.matrComp = kUser;
    f.movement(m);
    QVERIFY(f.commit());

    RunRecord record;
    const AllocationOutcome outcome = runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense), record);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // Three negative shares on payables, −600 − 400 − 150.25 = −1150.25, and one on the bank of
    // −30.00. The sums are written with a point for thousands and a comma for decimals.
    QCOMPARE(record.occurrences,
             (QStringList{QStringLiteral("Compromissos Pagos: 3 valores negativos gravados como 0,00 (soma -1.150,25)."),
                          QStringLiteral("Lançamentos Bancários: 1 valor negativo gravado como 0,00 (soma -30,00)."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
    // 3 + 1: the count covers both passes.
    QCOMPARE(outcome.negativesZeroed, 4);
    QVERIFY(!outcome.incomplete());
    // Written as the suite writes them: zero.
    QCOMPARE(amountsByApplication(tdb, QStringLiteral("APLICACAORATP")),
             (QMap<QString, QString>{{QStringLiteral("COM"), QStringLiteral("0.00/0.00/0.00")},
                                     {QStringLiteral("FIN"), QStringLiteral("2050.25/0.00/0.00")},
                                     {QStringLiteral("LOG"), QStringLiteral("0.00/0.00/0.00")},
                                     {QStringLiteral("PROD"), QStringLiteral("0.00/0.00/0.00")}}));
    QCOMPARE(Money::fromDbText(tdb.scalar(QStringLiteral("SELECT VALOR FROM BANCORATP"))).toString(2), QStringLiteral("0.00"));

    // A run without negative shares says nothing of them.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = 5")));
    QVERIFY(tdb.exec(QStringLiteral("UPDATE MOVIMENTOBANCO SET VALOR = 5")));
    RunRecord again;
    QCOMPARE(runWith(method, tdb.session(), parameters(tdb, AllocationSide::Expense), again).negativesZeroed, 0);
    QCOMPARE(again.occurrences, QStringList{QStringLiteral("Rateio finalizado para parâmetros informados.")});
}

// The moc include that follows is needed because this Q_OBJECT class is declared in the .cpp.
GTR_TEST_MAIN(TestAllocationEngine)
#include "tst_allocationengine.moc"
