/*
 * Compares the engine's set-based mode, where the database computes a pass, with its streaming
 * mode on the same data, and fails on any difference. Small helpers build a single paid
 * instalment, switch the mode, and run either the payables pass alone or a full run. The
 * random-data test keeps two databases with the same fixture, one per mode, and runs the same
 * sequence of parameters against both. The other tests use one database and run both modes one
 * after the other, checking rounded amounts, written dates, stored-row scope and a SQLite setting
 * that the pass must restore.
 */
#include "allocation/AllocationEngine.h"
#include "AllocationFixture.h"
#include "common/SessionContext.h"
#include "data/Dialect.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

// The passes computed by the database against the same engine streaming every pass: the same
// result rows, occurrence lines, warnings and progress, whatever the chunks.

namespace {

// Padded to 15 so that it matches how the fixtures store the user in permissions and in the
// parameters.
const QString kUser = padCode(QStringLiteral("TESTE"), 15);
// The four result tables whose rows are compared after every run, in both copies.
const QStringList kResultTables = {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"),
                                   QStringLiteral("BANCORATR")};

// Application codes are stored padded to 15, so any literal put in a WHERE on CodigoAplicacao or
// APLICACAO must go through this, or it matches nothing.
QString app(const char *code) { return padCode(QString::fromLatin1(code), 15); }

// An empty initialDate is passed through to fixtureParameters unchanged.
AllocationParameters parameters(const TestDatabase &tdb, AllocationSide side, const QString &initialDate = {})
{
    return fixtureParameters(tdb.serverType(), kUser, side, initialDate);
}

// Keeps the outcome next to the record that collected the run's callbacks, so a caller can check
// both after the engine is gone.
struct Outcome {
    AllocationOutcome outcome;
    RunRecord record;
};

// chunkRows 0: the engine's own chunks.
Outcome runEngine(DbSession &session, const AllocationParameters &p, bool computed, int chunkRows)
{
    Outcome out;
    AllocationEngine engine(session, out.record.callbacks());
    // true has the database compute the passes; false streams them through the engine.
    engine.setComputedInDatabase(computed);
    if (chunkRows > 0)
        engine.setBatchRows(chunkRows);
    // The record has already been handed to the engine as its callbacks, so it fills as the run
    // goes.
    out.outcome = engine.run(p);
    return out;
}

// Both copies get the same change of schema or data.
bool execBoth(TestDatabase &a, TestDatabase &b, const QStringList &sql) { return a.exec(sql) && b.exec(sql); }

// Returns the SQL that makes the backend refuse the new result rows of one application/category
// pair on each side.
QStringList refusalConstraint(const QString &backend)
{
    // A site's constraint refusing some new result rows (stored ones may have them): the
    // chunks holding them are refused.
    const QString refused = QStringLiteral("CodigoAplicacao = '") + app("LOG  X") + QStringLiteral("' AND CodigoCategoria = '11'");
    // The bank table names its columns APLICACAO and CATEGORIA, unlike the payables table.
    const QString refusedBank = QStringLiteral("APLICACAO = '") + app("COM") + QStringLiteral("' AND CATEGORIA = '12'");
    // SQLite cannot add a CHECK to an existing table, so BEFORE INSERT triggers abort instead. The
    // replace turns "CodigoAplicacao = ... AND CodigoCategoria = '11'" into "NEW.CodigoAplicacao =
    // ... AND NEW.CodigoCategoria = '11'". For the bank condition, the "WHEN NEW." prefix covers
    // the first column and the replace of "AND " covers the second.
    if (backend == QLatin1String("sqlite"))
        return {QStringLiteral("CREATE TRIGGER GTR_TESTE_RECUSA BEFORE INSERT ON APLICACAORATP WHEN ")
                    + QString(refused).replace(QLatin1String("Codigo"), QLatin1String("NEW.Codigo"))
                    + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END"),
                QStringLiteral("CREATE TRIGGER GTR_TESTE_RECUSA_BANCO BEFORE INSERT ON BANCORATP WHEN NEW.")
                    + QString(refusedBank).replace(QLatin1String("AND "), QLatin1String("AND NEW."))
                    + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END")};
    // On PostgreSQL, NOT VALID skips checking rows already in the table and still checks every new
    // insert, so stored results that match may remain.
    return {QStringLiteral("ALTER TABLE APLICACAORATP ADD CONSTRAINT GTR_TESTE_RECUSA CHECK (NOT (") + refused
                + QStringLiteral(")) NOT VALID"),
            QStringLiteral("ALTER TABLE BANCORATP ADD CONSTRAINT GTR_TESTE_RECUSA_BANCO CHECK (NOT (") + refusedBank
                + QStringLiteral(")) NOT VALID")};
}

// One paid instalment whose splits (one per amount, each of its own origin) all go to COM/10
// by rules of `percent`: one result row.
bool oneInstalment(TestDatabase &tdb, const QStringList &amounts, const QString &percent, const QString &emissao)
{
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    // Without this permission for company 01, the pass would leave the instalment out of its
    // scope.
    f.permission(QStringLiteral("01"), kUser);
    const QString paid = QStringLiteral("2026-06-10 00:00:00");
    // Company, unit, company type, tax number, document code, series and number: the key that the
    // instalment and each split repeat.
    const AllocationFixture::Document d{QStringLiteral("01"),
                                        padCode(QStringLiteral("0001"), 8),
                                        QStringLiteral("F"),
                                        padCode(QStringLiteral("11222333000181"), 14),
                                        padCode(QStringLiteral("NF"), 10),
                                        QStringLiteral("1  "),
                                        padCode(QStringLiteral("000042"), 10)};
    f.payableDocument(d);
    // The instalment's own amount of 1000 is not what is allocated; the split amounts are.
    f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("1000"));
    for (int i = 0; i < amounts.size(); ++i) {
        // The first split comes from ADM and the others from ORI1, ORI2 and so on. Each origin
        // gets its own rule to COM/10, so every share lands on the same target and is summed into
        // one result row.
        const QString origin = i == 0 ? app("ADM") : padCode(QStringLiteral("ORI%1").arg(i), 15);
        f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), origin, QStringLiteral("10"), app("COM"), percent);
        // The split is paid on 2026-06-10 and its issue date is the one under test.
        f.payableSplit(d, QStringLiteral("001"), origin, QStringLiteral("10"), emissao, paid, paid, amounts.at(i), QStringLiteral("0"),
                       QStringLiteral("0"));
    }
    return f.commit();
}

// The payable pass alone, by the database or streamed.
AllocationOutcome runInstalments(TestDatabase &tdb, bool computed, AllocationParameters p)
{
    RunRecord record;
    AllocationEngine engine(tdb.session(), record.callbacks());
    engine.setComputedInDatabase(computed);
    // Turning the bank pass off leaves only the payables pass. p is a copy, so the caller's
    // parameters keep their value.
    p.bankPass = false;
    return engine.runSourcePass(p);
}

// The expense side with no initial date.
AllocationOutcome runInstalments(TestDatabase &tdb, bool computed)
{
    return runInstalments(tdb, computed, parameters(tdb, AllocationSide::Expense));
}

} // namespace

// Each slot has a _data slot that lists its rows for every available backend.
class TestAllocationSetBased : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesStreamingOnRandomData_data();
    void matchesStreamingOnRandomData();
    void sharesRoundedAsStreamed_data();
    void sharesRoundedAsStreamed();
    void datesWrittenAsStreamed_data();
    void datesWrittenAsStreamed();
    void temporarySettingPutBack_data();
    void temporarySettingPutBack();
    void storedRowsOutsideThePassKept_data();
    void storedRowsOutsideThePassKept();
};

// For each backend there are two seeds, each with the engine's chunks and with chunks of 7. Then
// come two refusal rows: one with chunks of 40 and one with the engine's chunks.
void TestAllocationSetBased::matchesStreamingOnRandomData_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("chunkRows");
    QTest::addColumn<bool>("refusals");
    for (const QString &b : availableBackends()) {
        for (quint64 seed : {11ULL, 2026ULL}) {
            QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("seed %1, one chunk").arg(seed)))) << b << seed << 0 << false;
            QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("seed %1, chunks of 7").arg(seed)))) << b << seed << 7 << false;
        }
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("seed 90210, refused chunks")))) << b << 90210ULL << 40 << true;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("seed 5, refused chunks")))) << b << 5ULL << 0 << true;
    }
}

// Each on its own copy of the same data, through runs over both sides, with and without an
// initial date (shares paid on another day, stored results before it), ranges, account mixes
// and the tax option; with refusals, the chunks holding a refused row stream, warn per row
// and leave out only that row.
void TestAllocationSetBased::matchesStreamingOnRandomData()
{
    QFETCH(QString, backend);
    QFETCH(quint64, seed);
    QFETCH(int, chunkRows);
    QFETCH(bool, refusals);
    DbSession computedSession(QStringLiteral("computed"));
    DbSession streamedSession(QStringLiteral("streamed"));
    TestDatabase computedDb(backend, &computedSession);
    TestDatabase streamedDb(backend, &streamedSession);
    QVERIFY2(computedDb.ok(), qPrintable(computedDb.error()));
    QVERIFY2(streamedDb.ok(), qPrintable(streamedDb.error()));
    // Both copies get the same seeded fixture, so the only difference between them is the mode
    // each engine runs in.
    for (DbSession *s : {&computedSession, &streamedSession}) {
        AllocationFixture f(*s);
        QVERIFY(f.begin());
        buildRandomFixture(f, seed, kUser, backend == QLatin1String("sqlite"));
        QVERIFY(f.commit());
        // ANALYZE gives each copy's planner fresh statistics for the fixture's tables.
        QVERIFY(!s->executeInBatch(QStringLiteral("ANALYZE")));
    }
    // Installed in both copies, so both modes meet the same refused rows.
    if (refusals)
        QVERIFY(execBoth(computedDb, streamedDb, refusalConstraint(backend)));

    // One run's parameters: side, initial date (empty for none), company range, account mix and
    // the tax option.
    struct Run {
        AllocationSide side;
        const char *initial, *first, *last;
        AccountAttributes accounts;
        bool removeTaxes;
    };
    // The runs follow one another on the same two databases, so each run starts from the results
    // the previous ones stored. For example, run 5 starts at company 02 and run 6 stops at 01, so
    // each covers only part of the stored rows.
    const Run runs[] = {
        {AllocationSide::Expense, "01052026", "  ", "ZZ", {true, true, true, true}, true},
        {AllocationSide::Revenue, "01052026", "  ", "ZZ", {false, false, true, true}, true},
        {AllocationSide::Expense, "", "  ", "ZZ", {true, true, true, true}, true},
        {AllocationSide::Revenue, "", "  ", "ZZ", {true, false, false, false}, false},
        {AllocationSide::Revenue, "", "02", "ZZ", {true, true, true, true}, true},
        {AllocationSide::Expense, "01052026", "  ", "01", {false, true, false, true}, true},
    };
    int index = 0;
    int warnings = 0;
    for (const Run &run : runs) {
        // A label such as "run 3" for the failure messages.
        const QByteArray where = QByteArray("run ") + QByteArray::number(++index);
        // The parameters come from computedDb's server type; both copies share one backend, so
        // they fit the streamed copy as well.
        AllocationParameters p = parameters(computedDb, run.side, QString::fromLatin1(run.initial));
        p.initialCompany = QString::fromLatin1(run.first);
        p.finalCompany = QString::fromLatin1(run.last);
        p.accounts = run.accounts;
        p.removeTaxes = run.removeTaxes;
        const Outcome computed = runEngine(computedSession, p, true, chunkRows);
        const Outcome streamed = runEngine(streamedSession, p, false, chunkRows);
        QVERIFY2(computed.outcome.completed, qPrintable(where + ": " + computed.outcome.error.description.toUtf8()));
        QVERIFY2(streamed.outcome.completed, qPrintable(where + ": " + streamed.outcome.error.description.toUtf8()));
        for (const QString &table : kResultTables) {
            const QStringList a = resultRows(computedSession, table), b = resultRows(streamedSession, table);
            // Only when the lists differ: logs the first differing row from each side, then the
            // QCOMPARE below fails.
            for (int i = 0; a != b && i < qMax(a.size(), b.size()); ++i)
                if (a.value(i) != b.value(i)) {
                    qWarning().noquote() << where << table << "row" << i << "\n computed:" << a.value(i) << "\n streamed:" << b.value(i);
                    break;
                }
            QCOMPARE(a, b);
        }
        if (computed.record.occurrences != streamed.record.occurrences)
            qWarning().noquote() << where << "\n computed:" << computed.record.occurrences.join(QLatin1String("\n   "))
                                 << "\n streamed:" << streamed.record.occurrences.join(QLatin1String("\n   "));
        QCOMPARE(computed.record.occurrences, streamed.record.occurrences);
        QCOMPARE(computed.record.warnings, streamed.record.warnings);
        // The count of negative shares set to zero must match as well.
        QCOMPARE(computed.outcome.negativesZeroed, streamed.outcome.negativesZeroed);
        // maxima[0] and maxima[1] are compared one by one between the modes.
        QCOMPARE(computed.record.maxima[0], streamed.record.maxima[0]);
        QCOMPARE(computed.record.maxima[1], streamed.record.maxima[1]);
        // Progress order is checked only on the database's pass.
        QVERIFY(computed.record.progressOrdered);
        // Summed over all six runs, for the check below.
        warnings += int(computed.record.warnings.size());
    }
    // The refusals did happen (and nothing else was refused without them).
    QCOMPARE(warnings > 0, refusals);
}

void TestAllocationSetBased::sharesRoundedAsStreamed_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("amounts"); // the splits of one instalment, all to ADM/10
    QTest::addColumn<QString>("percent");     // of the rule ADM/10 -> COM
    QTest::addColumn<QString>("expected");    // COM's amount
    for (const QString &b : availableBackends()) {
        // The row's name as bytes that outlive the call (a qPrintable of a temporary would not).
        const auto row = [&b](const char *name) { return backendRowName(b, QString::fromLatin1(name)).toUtf8(); };
        // Whole amounts and a whole rule: no integer division.
        QTest::newRow(row("whole").constData())
            << b << QStringList{QStringLiteral("600")} << QStringLiteral("50") << QStringLiteral("300.00");
        // 0.25 × 50% = 0.125, exactly half a cent, rounded up to 0.13.
        QTest::newRow(row("half a cent up").constData())
            << b << QStringList{QStringLiteral("0.25")} << QStringLiteral("50") << QStringLiteral("0.13");
        // 0.145 has no exact binary form: the share's text decides.
        QTest::newRow(row("binary below half").constData())
            << b << QStringList{QStringLiteral("1.45")} << QStringLiteral("10") << QStringLiteral("0.15");
        // 2.675 × 100% = 2.675, whose binary form lies just below; it must still give 2.68.
        QTest::newRow(row("binary below half, whole rule").constData())
            << b << QStringList{QStringLiteral("2.675")} << QStringLiteral("100") << QStringLiteral("2.68");
        // A share so small that its text has an exponent.
        QTest::newRow(row("tiny share").constData())
            << b << QStringList{QStringLiteral("0.0004")} << QStringLiteral("12.5") << QStringLiteral("0.00");
        // 98765432.15 × 50% = 49382716.075, so half a cent at a large magnitude also rounds up, to
        // .08.
        QTest::newRow(row("large half cent").constData())
            << b << QStringList{QStringLiteral("98765432.15")} << QStringLiteral("50") << QStringLiteral("49382716.08");
        // Just off a half cent, where SQLite keeps the binary value of the amount (the server keeps
        // four decimals): the first by more than the share's text could move it, the second by
        // less, the third by less than the text's fifteen digits show.
        if (b == QLatin1String("sqlite")) {
            // 0.1250000001 × 100% lies above half a cent by enough to give 0.13.
            QTest::newRow(row("just above half a cent").constData())
                << b << QStringList{QStringLiteral("0.1250000001")} << QStringLiteral("100") << QStringLiteral("0.13");
            QTest::newRow(row("within the text's precision of half a cent").constData())
                << b << QStringList{QStringLiteral("0.12499999999999")} << QStringLiteral("100") << QStringLiteral("0.12");
            QTest::newRow(row("half a cent beyond the text's digits").constData())
                << b << QStringList{QStringLiteral("0.1249999999999999")} << QStringLiteral("100") << QStringLiteral("0.13");
        }
        // 0.1 × 12.5% = 0.0125, under half a cent, so 0.01.
        QTest::newRow(row("below half a cent").constData())
            << b << QStringList{QStringLiteral("0.1")} << QStringLiteral("12.5") << QStringLiteral("0.01");
        // 100.01 × 33.33% = 33.333333, so 33.33.
        QTest::newRow(row("thirds").constData())
            << b << QStringList{QStringLiteral("100.01")} << QStringLiteral("33.33") << QStringLiteral("33.33");
        // 1234567.89 × 33.34% = 411604.934526, so 411604.93.
        QTest::newRow(row("large").constData())
            << b << QStringList{QStringLiteral("1234567.89")} << QStringLiteral("33.34") << QStringLiteral("411604.93");
        // Each share rounded before the sum: 3 x 0.005 gives 0.03, not 0.02; a whole share first.
        QTest::newRow(row("rounded one by one").constData())
            << b << QStringList{QStringLiteral("0.01"), QStringLiteral("0.01"), QStringLiteral("0.01")} << QStringLiteral("50")
            << QStringLiteral("0.03");
        // 20 × 50% = 10.00 and 589.61 × 50% = 294.805, rounded to 294.81; the sum is 304.81.
        QTest::newRow(row("whole then decimals").constData())
            << b << QStringList{QStringLiteral("20"), QStringLiteral("589.61")} << QStringLiteral("50") << QStringLiteral("304.81");
        // -10 × 100% gives a share of zero rather than -10, so only 7.77 remains.
        QTest::newRow(row("negative share is zero").constData())
            << b << QStringList{QStringLiteral("-10"), QStringLiteral("7.77")} << QStringLiteral("100") << QStringLiteral("7.77");
    }
}

// The amounts written, by the database's pass and by the streaming one.
void TestAllocationSetBased::sharesRoundedAsStreamed()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, amounts);
    QFETCH(QString, percent);
    QFETCH(QString, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The issue date is the same day as the payment.
    QVERIFY(oneInstalment(tdb, amounts, percent, QStringLiteral("2026-06-10 00:00:00")));

    // Both modes run on the same database, the second over the first's results.
    for (const bool computed : {true, false}) {
        const AllocationOutcome outcome = runInstalments(tdb, computed);
        QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
        // Going through Money gives the backends' different text forms of the same amount one form
        // with two decimals.
        QCOMPARE(Money::fromDbText(tdb.scalar(QStringLiteral("SELECT Valor FROM APLICACAORATP WHERE CodigoAplicacao = '") + app("COM")
                                              + QStringLiteral("'")))
                     .toString(2),
                 expected);
        // A single row after both runs shows that the second run replaced the first one's result
        // rather than adding to it.
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")), QStringLiteral("1"));
    }
}

void TestAllocationSetBased::datesWrittenAsStreamed_data()
{
    QTest::addColumn<QString>("backend");
    // The split's issue date, written as the backend stores it.
    QTest::addColumn<QString>("emissao");  // as stored in the split
    QTest::addColumn<QString>("expected"); // the day written, empty for none
    for (const QString &b : availableBackends()) {
        const auto row = [&b](const char *name) { return backendRowName(b, QString::fromLatin1(name)).toUtf8(); };
        // The time of day is dropped: only the day is kept.
        QTest::newRow(row("stored form").constData()) << b << QStringLiteral("2026-06-10 08:30:00") << QStringLiteral("2026-06-10");
        QTest::newRow(row("last day of a month").constData()) << b << QStringLiteral("2026-04-30 00:00:00") << QStringLiteral("2026-04-30");
        QTest::newRow(row("leap day").constData()) << b << QStringLiteral("2028-02-29 00:00:00") << QStringLiteral("2028-02-29");
        // SQLite keeps whatever text it is given; the server refuses such dates.
        if (b == QLatin1String("sqlite")) {
            // Invalid days are written as no date, so the first ten characters are empty.
            QTest::newRow(row("leap day of a common year").constData()) << b << QStringLiteral("2026-02-29 00:00:00") << QString();
            QTest::newRow(row("day 31 of a short month").constData()) << b << QStringLiteral("2026-04-31 00:00:00") << QString();
            QTest::newRow(row("month 13").constData()) << b << QStringLiteral("2026-13-01 00:00:00") << QString();
            QTest::newRow(row("year zero").constData()) << b << QStringLiteral("0000-06-10 00:00:00") << QString();
            // Forms that SQLite accepts as text but that differ from the stored form must still
            // give the same day.
            QTest::newRow(row("time after a T").constData()) << b << QStringLiteral("2026-06-10T08:00:00") << QStringLiteral("2026-06-10");
            QTest::newRow(row("day only").constData()) << b << QStringLiteral("2026-06-10") << QStringLiteral("2026-06-10");
            QTest::newRow(row("other separators").constData())
                << b << QStringLiteral("2026/06/10 08:00:00") << QStringLiteral("2026-06-10");
        }
    }
}

// The issue date of the result row, by the database's pass and by the streaming one.
void TestAllocationSetBased::datesWrittenAsStreamed()
{
    QFETCH(QString, backend);
    QFETCH(QString, emissao);
    QFETCH(QString, expected);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(oneInstalment(tdb, {QStringLiteral("100")}, QStringLiteral("100"), emissao));

    for (const bool computed : {true, false}) {
        const AllocationOutcome outcome = runInstalments(tdb, computed);
        QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
        // Read from the whole table, since the fixture gives exactly one result row.
        const QString written = tdb.scalar(QStringLiteral("SELECT Emissao FROM APLICACAORATP"));
        QCOMPARE(written.left(10), expected);
        // Where a day is written, its time is midnight, even when the split held 08:30.
        if (!expected.isEmpty())
            QCOMPARE(written.mid(10).trimmed(), QStringLiteral("00:00:00"));
    }
}

void TestAllocationSetBased::temporarySettingPutBack_data()
{
    // The temp schema's secure_delete value set before the pass: 1 or 0.
    QTest::addColumn<QString>("found");
    QTest::newRow("secure") << QStringLiteral("1");
    QTest::newRow("off") << QStringLiteral("0");
}

// SQLite's pass frees its park quickly, then leaves the connection's setting as it found it.
void TestAllocationSetBased::temporarySettingPutBack()
{
    QFETCH(QString, found);
    TestSession ts(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(oneInstalment(tdb, {QStringLiteral("100")}, QStringLiteral("50"), QStringLiteral("2026-06-10 00:00:00")));
    // Set on temp only; main's value is read next so that it can be checked separately.
    QVERIFY(tdb.exec({QStringLiteral("PRAGMA temp.secure_delete = ") + found}));
    const QString main = tdb.scalar(QStringLiteral("PRAGMA main.secure_delete"));
    // The database's pass, in the mode that touches these settings.
    const AllocationOutcome outcome = runInstalments(tdb, true);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // Both schemas must hold what they held before the pass, whichever value temp started with.
    QCOMPARE(tdb.scalar(QStringLiteral("PRAGMA temp.secure_delete")), found);
    QCOMPARE(tdb.scalar(QStringLiteral("PRAGMA main.secure_delete")), main);
}

// Cases for one stored result outside the new instalment: whether the pass deletes it or keeps it.
void TestAllocationSetBased::storedRowsOutsideThePassKept_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");      // of the stored result
    QTest::addColumn<QString>("paid");         // its Recebimento, empty for none
    QTest::addColumn<QString>("initialDate");  // of the run
    QTest::addColumn<QString>("finalCompany"); // of the run
    QTest::addColumn<bool>("kept");
    for (const QString &b : availableBackends()) {
        const auto row = [&b](const char *name) { return backendRowName(b, QString::fromLatin1(name)).toUtf8(); };
        const QString day = QStringLiteral("2026-06-05 00:00:00");
        // Without an initial date, a stored row of a permitted company in range is replaced.
        QTest::newRow(row("every stored row replaced").constData()) << b << "01" << day << QString() << "ZZ" << false;
        // Only 01 and 03 have permissions, so a row of company 02 is outside the scope.
        QTest::newRow(row("company not the user's").constData()) << b << "02" << day << QString() << "ZZ" << true;
        // 03 is permitted, but the run ends at company 02.
        QTest::newRow(row("company after the range").constData()) << b << "03" << day << QString() << "02" << true;
        // Paid on 2026-06-05, on or after the initial date of 1 June, so it is in scope.
        QTest::newRow(row("paid from the initial date").constData()) << b << "01" << day << "01062026"
                                                                     << "ZZ" << false;
        // Paid at 23:00 on 31 May, before the initial date, so it is kept.
        QTest::newRow(row("paid before the initial date").constData()) << b << "01" << QStringLiteral("2026-05-31 23:00:00") << "01062026"
                                                                       << "ZZ" << true;
        // With an initial date set, a stored row without a payment date is left alone.
        QTest::newRow(row("no payment, from an initial date").constData()) << b << "01" << QString() << "01062026"
                                                                           << "ZZ" << true;
    }
}

// The pass replaces the stored results of its scope and keeps every other one, whether the
// database empties the table (SQLite, when the scope takes every row) or deletes row by row.
void TestAllocationSetBased::storedRowsOutsideThePassKept()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QFETCH(QString, paid);
    QFETCH(QString, initialDate);
    QFETCH(QString, finalCompany);
    QFETCH(bool, kept);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(oneInstalment(tdb, {QStringLiteral("100")}, QStringLiteral("100"), QStringLiteral("2026-06-10 00:00:00")));
    {
        AllocationFixture f(tdb.session());
        QVERIFY(f.begin());
        // The permission for 03 means the "after the range" case is kept by the range, not by a
        // missing permission.
        f.permission(QStringLiteral("03"), kUser);
        // A stored result for a different document (000007) and application OLD, so it can be told
        // apart from the new COM row. Its amount is 5 and every date column takes `paid`.
        f.storedInstalmentResult(QStringLiteral("APLICACAORATP"),
                                 {company, padCode(QStringLiteral("0001"), 8), QStringLiteral("F"),
                                  padCode(QStringLiteral("11222333000181"), 14), padCode(QStringLiteral("NF"), 10), QStringLiteral("1  "),
                                  padCode(QStringLiteral("000007"), 10), QStringLiteral("001"), app("OLD"), QStringLiteral("10")},
                                 paid, paid, paid, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(f.commit());
    }
    AllocationParameters p = parameters(tdb, AllocationSide::Expense, initialDate);
    p.finalCompany = finalCompany;
    bool emptied = false;
    // Flags only this exact statement text, the one that empties the whole table at once.
    tdb.session().setStatementObserver([&emptied](const QString &sql) { emptied = emptied || sql == "DELETE FROM APLICACAORATP"; });
    const AllocationOutcome outcome = runInstalments(tdb, true, p);
    // Cleared right after the pass, so only the pass's statements can set the flag.
    tdb.session().setStatementObserver({});
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // The OLD row must be present in the kept cases and gone in the replaced ones.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP WHERE CodigoAplicacao = '") + app("OLD") + QStringLiteral("'")),
             kept ? QStringLiteral("1") : QStringLiteral("0"));
    // The new row is 100 × 100% in every case, whatever happened to the stored one.
    QCOMPARE(Money::fromDbText(
                 tdb.scalar(QStringLiteral("SELECT Valor FROM APLICACAORATP WHERE CodigoAplicacao = '") + app("COM") + QStringLiteral("'")))
                 .toString(2),
             QStringLiteral("100.00"));
    // The table is emptied only on SQLite, and only when the stored row falls inside the scope.
    // PostgreSQL always deletes by condition.
    QCOMPARE(emptied, backend == QLatin1String("sqlite") && !kept);
}

GTR_TEST_MAIN(TestAllocationSetBased)
#include "tst_allocationsetbased.moc"
