/*
 * Tests the allocation calculation preview against real engine runs on each available backend, and
 * tests its printed report layout. The helpers build a random fixture, which can be calculated
 * once and then altered so stored results go stale. `snapshot` captures what a preview must not
 * change, and `figures` sums stored results per company, application and month. The main test runs
 * a preview, checks nothing changed, then runs the engine on a second connection and holds each
 * preview row to the figures from before and after. Further tests cover a held lock, the
 * caller-transaction requirement and pagination of the printed preview.
 */
#include "allocation/AllocationEngine.h"
#include "allocation/Preview.h"
#include "AllocationFixture.h"
#include "common/Conversions.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"
#include "TestDb.h"
#include "TestMain.h"

using namespace gtr;
using namespace gtr::test;

// Registers the enum with Qt's meta-type system so `QTest::addColumn` and `QFETCH` can carry it in
// data rows.
Q_DECLARE_METATYPE(gtr::AllocationSide)

namespace {

// One user code is passed to both `buildRandomFixture` and `fixtureParameters`, so the parameters
// name the user the fixture was built for.
const QString kUser = padCode(QStringLiteral("TESTE"), 15);
// Compared row by row in `snapshot`, so any insert, delete or change in a result table fails the
// comparison.
const QStringList kResultTables = {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"),
                                   QStringLiteral("BANCORATR")};
// Only the row counts of these tables enter `snapshot`, not their contents.
const QStringList kSourceTables = {QStringLiteral("APLICACAOP"),     QStringLiteral("PARCELAP"),      QStringLiteral("DOCUMENTOP"),
                                   QStringLiteral("APLICACAOR"),     QStringLiteral("PARCELAR"),      QStringLiteral("DOCUMENTOR"),
                                   QStringLiteral("MOVIMENTOBANCO"), QStringLiteral("RATEIODESPESA"), QStringLiteral("RATEIORECEITA"),
                                   QStringLiteral("CATEGORIAGTR"),   QStringLiteral("PERMISSAO"),     QStringLiteral("CONTA")};

// Keeps every test on the same user; an empty `initialDate` is passed on unchanged.
AllocationParameters parameters(const QString &serverType, AllocationSide side, const QString &initialDate = {})
{
    return fixtureParameters(serverType, kUser, side, initialDate);
}

// Everything a preview must leave as it was: the result rows themselves, and the row count
// of every table the calculation reads.
QMap<QString, QStringList> snapshot(TestDatabase &tdb)
{
    // All result rows plus one extra "counts" entry go into one map, so a single `QCOMPARE` checks
    // everything.
    QMap<QString, QStringList> out;
    for (const QString &t : kResultTables)
        out.insert(t, resultRows(tdb.session(), t));
    QStringList counts;
    // Each entry reads like "CONTA=12", so a mismatch names the table whose count moved.
    for (const QString &t : kSourceTables)
        counts << t + QLatin1Char('=') + tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t);
    out.insert(QStringLiteral("counts"), counts);
    return out;
}

// The figures of a side per company, application and month ("01|<application>|2026-05"),
// summed row by row here from every stored result: the reference the preview is held to.
QMap<QString, Money> figures(DbSession &session, AllocationSide side)
{
    QMap<QString, Money> out;
    // Instalment results and bank results of the chosen side are both folded into one map.
    const bool expense = side == AllocationSide::Expense;
    const QString instalments = expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR");
    const QString bank = expense ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR");
    RecordSet rs = session.query(
        QStringLiteral("SELECT CodigoEmp, CodigoAplicacao, Recebimento, Valor, ValorDesconto, ValorAcrescimo FROM ") + instalments);
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // The month is reduced to "yyyy-MM", so every day of a month adds to one key, matching
        // `rowKey`.
        const QString key = rs.text(QStringLiteral("CodigoEmp")) + QLatin1Char('|') + rs.text(QStringLiteral("CodigoAplicacao"))
            + QLatin1Char('|') + rs.date(QStringLiteral("Recebimento")).toString(QStringLiteral("yyyy-MM"));
        // Net amount of an instalment: Valor 100, ValorDesconto 5, ValorAcrescimo 2 adds 97 to its
        // key.
        out[key] +=
            rs.money(QStringLiteral("Valor")) - rs.money(QStringLiteral("ValorDesconto")) + rs.money(QStringLiteral("ValorAcrescimo"));
    }
    // A failed query is only logged; its rows are then missing from the map, and the comparisons
    // against the preview fail.
    if (!rs.ok())
        qWarning() << rs.error().description;
    // Bank movements add to the same keys, so a key's figure combines instalments and movements of
    // that month.
    RecordSet movements = session.query(QStringLiteral("SELECT CODIGOEMP, APLICACAO, DATA, VALOR FROM ") + bank);
    for (; movements.ok() && !movements.eof(); movements.moveNext()) {
        const QString key = movements.text(QStringLiteral("CODIGOEMP")) + QLatin1Char('|') + movements.text(QStringLiteral("APLICACAO"))
            + QLatin1Char('|') + movements.date(QStringLiteral("DATA")).toString(QStringLiteral("yyyy-MM"));
        out[key] += movements.money(QStringLiteral("VALOR"));
    }
    return out;
}

QString rowKey(const PreviewRow &row)
{
    // Same "company|application|yyyy-MM" form as the keys built in `figures`, so preview rows can
    // be looked up there.
    return row.company + QLatin1Char('|') + row.application + QLatin1Char('|') + row.month.toString(QStringLiteral("yyyy-MM"));
}

// The random data set; with prior, calculated once and then changed, so the preview has
// stored figures to replace.
bool fixture(TestDatabase &tdb, quint64 seed, AllocationSide side, bool prior)
{
    // Returns false if the fixture cannot be opened or committed, or if the prior run or the
    // updates fail.
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    // A fixed seed per test makes the random data set repeatable.
    buildRandomFixture(f, seed, kUser);
    if (!f.commit())
        return false;
    if (!prior)
        return true;
    // The prior calculation stores results, and the updates below then shift every source value so
    // those results no longer match their sources.
    if (!AllocationEngine(tdb.session()).run(parameters(tdb.serverType(), side)).completed)
        return false;
    return tdb.exec(QStringList{QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1"),
                                QStringLiteral("UPDATE APLICACAOR SET VALOR = VALOR + 2"),
                                QStringLiteral("UPDATE MOVIMENTOBANCO SET VALOR = VALOR + 3")});
}

} // namespace

// Each slot uses its own fixture on a fresh `TestDatabase`; `printedReport` needs no database.
class TestAllocationPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewShowsWhatTheRunChanges_data();
    void previewShowsWhatTheRunChanges();
    // One data row per available backend; the test takes only the backend.
    void lockedPreviewFails_data() { addBackendRows(); }
    void lockedPreviewFails();
    void callerTransactionIsRequired_data() { addBackendRows(); }
    void callerTransactionIsRequired();
    void printedReport_data();
    void printedReport();
};

void TestAllocationPreview::previewShowsWhatTheRunChanges_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<AllocationSide>("side");
    QTest::addColumn<QString>("initialDate");
    QTest::addColumn<bool>("sourcePass");
    QTest::addColumn<bool>("prior");
    struct Row {
        const char *name;
        AllocationSide side;
        const char *initialDate;
        bool sourcePass;
        bool prior;
    };
    // Each case runs once per backend; `sourcePass` is false only in the last case.
    const Row rows[] = {
        {"expenses, first calculation", AllocationSide::Expense, "", true, false},
        {"expenses, recalculated", AllocationSide::Expense, "", true, true},
        // From the middle of April: the month's stored days before it stay, and some shares
        // meet results paid earlier (occurrence lines).
        {"expenses from an initial date", AllocationSide::Expense, "21042026", true, true},
        {"revenues, recalculated", AllocationSide::Revenue, "", true, true},
        {"revenues without the receivables", AllocationSide::Revenue, "", false, true},
    };
    for (const QString &backend : availableBackends())
        for (const Row &r : rows)
            QTest::newRow(qPrintable(backendRowName(backend, QString::fromLatin1(r.name))))
                << backend << r.side << QString::fromLatin1(r.initialDate) << r.sourcePass << r.prior;
}

// The preview's figures are the stored ones and those a real run then stores, per company,
// application and month; its lines are the run's; it changes nothing and keeps no lock: a
// run on another connection right after it waits for nothing.
void TestAllocationPreview::previewShowsWhatTheRunChanges()
{
    QFETCH(QString, backend);
    QFETCH(AllocationSide, side);
    QFETCH(QString, initialDate);
    QFETCH(bool, sourcePass);
    QFETCH(bool, prior);
    // The preview and, later, the figures are read on this session; the real run uses a separate
    // one.
    DbSession session(QStringLiteral("preview"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fixture(tdb, 31, side, prior));
    AllocationParameters p = parameters(tdb.serverType(), side, initialDate);
    p.sourcePass = sourcePass;

    // Both are taken before the preview, so they describe the stored state the preview starts
    // from.
    const QMap<QString, QStringList> untouched = snapshot(tdb);
    const QMap<QString, Money> before = figures(session, side);
    CalculationPreview preview(session);
    preview.setLockWait(2000);
    const PreviewResult result = preview.run(p);
    QVERIFY2(result.completed(), qPrintable(result.outcome.error.description));
    QVERIFY(!result.outcome.incomplete());
    // An equal snapshot shows the preview left results and source row counts as they were.
    QCOMPARE(snapshot(tdb), untouched);

    DbSession other(QStringLiteral("real run"));
    // `open` returns a false value on success, hence the negation.
    QVERIFY(!other.open(tdb.connectString()));
    RunRecord record;
    AllocationEngine engine(other, record.callbacks());
    // A short lock wait makes a lock still held after the preview fail the run instead of delaying
    // it.
    engine.setLockWait(500);
    const AllocationOutcome outcome = engine.run(p);
    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    QCOMPARE(outcome.passesUnchanged, 0);
    other.close();
    // Read after the run committed and its connection closed, these are the figures each preview
    // row must have calculated.
    const QMap<QString, Money> after = figures(session, side);

    // `RunRecord` collects the occurrences and warnings through the engine callbacks, so the
    // preview must produce exactly the run's lines.
    QCOMPARE(result.occurrences, record.occurrences);
    QCOMPARE(result.warnings, record.warnings);
    QSet<QString> shown;
    QString previous;
    for (const PreviewRow &row : result.rows) {
        const QString key = rowKey(row);
        // Strictly rising keys mean rows come sorted with no duplicates; `previous` starts empty,
        // so any first key passes.
        QVERIFY2(key > previous, qPrintable(key));
        previous = key;
        shown.insert(key);
        // `value()` on a missing key gives a default-constructed `Money`, so a key that exists
        // only after the run is held to that default as its stored amount.
        QVERIFY2(row.stored == before.value(key) && row.calculated == after.value(key),
                 qPrintable(QStringLiteral("%1: %2 -> %3, expected %4 -> %5")
                                .arg(key, row.stored.toString(), row.calculated.toString(), before.value(key).toString(),
                                     after.value(key).toString())));
        QVERIFY2(row.company != QLatin1String("03"), "a company the user holds no permission for");
        // With an initial date of 21/04/2026, no row may fall in a month before April 2026; April
        // itself may appear.
        if (!initialDate.isEmpty())
            QVERIFY2(row.month >= QDate(2026, 4, 1), qPrintable(key));
    }
    int changed = 0;
    // The union counts keys present only before or only after the run; each differing key must
    // appear among the preview rows.
    QSet<QString> keys(before.keyBegin(), before.keyEnd());
    keys.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    for (const QString &key : keys)
        if (before.value(key) != after.value(key)) {
            ++changed;
            QVERIFY2(shown.contains(key), qPrintable(key));
        }
    QVERIFY(changed > 0);
    // `changedRows` must equal exactly the number of keys whose figures moved.
    QCOMPARE(result.changedRows(), changed);
}

// Another calculation of the side holds its lock: the preview waits for it up to the lock
// wait and then fails saying so, without rows and without a change.
void TestAllocationPreview::lockedPreviewFails()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("preview"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fixture(tdb, 37, AllocationSide::Expense, true));
    const AllocationParameters p = parameters(tdb.serverType(), AllocationSide::Expense);
    const QMap<QString, QStringList> untouched = snapshot(tdb);

    DbSession holder(QStringLiteral("holder"));
    QVERIFY(!holder.open(tdb.connectString()));
    QVERIFY(!holder.beginBatch());
    // On SQLite, the holder keeps a write lock open in its batch; elsewhere it takes the side's
    // transaction lock and the query's GOT column reads "1" when it got it.
    const bool sqlite = backend == QLatin1String("sqlite");
    if (sqlite) {
        QVERIFY(!holder.executeInBatch(sideWriteLockSql(p)));
    } else {
        RecordSet rs = holder.query(p.dialect->tryTransactionLockSql(sideLockKey(p.side)));
        QCOMPARE(rs.text(QStringLiteral("GOT")), QStringLiteral("1"));
    }

    CalculationPreview preview(session);
    preview.setLockWait(300);
    const PreviewResult result = preview.run(p);
    // The lock is released only after the preview has returned, so the preview meets it for its
    // whole lock wait.
    holder.rollbackBatch();
    holder.close();

    QVERIFY(!result.completed());
    QCOMPARE(result.rows.size(), 0);
    // Only the transaction lock reports another calculation; SQLite reports a generic locked
    // record with its own message.
    QCOMPARE(result.outcome.otherCalculationRunning, !sqlite);
    QCOMPARE(result.outcome.error.number, int(ErrRecordLocked));
    QCOMPARE(result.outcome.error.description,
             sqlite ? QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário") : otherCalculationText());
    QCOMPARE(snapshot(tdb), untouched);
    // The lock released, a preview goes through.
    QVERIFY(preview.run(p).completed());
}

// An engine told that its caller owns the transaction refuses to run outside one: its passes
// would otherwise commit what a preview means to roll back.
void TestAllocationPreview::callerTransactionIsRequired()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("engine"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fixture(tdb, 43, AllocationSide::Expense, false));
    const QMap<QString, QStringList> untouched = snapshot(tdb);
    AllocationEngine engine(session);
    // No batch has been started on the session, so the engine has no open transaction to run in.
    engine.setCallerTransaction(true);
    const AllocationOutcome outcome = engine.run(parameters(tdb.serverType(), AllocationSide::Expense));
    QVERIFY(!outcome.completed);
    QCOMPARE(outcome.error.description, QStringLiteral("O cálculo simulado precisa de uma transação aberta."));
    // The refusal comes before anything is written.
    QCOMPARE(snapshot(tdb), untouched);
}

void TestAllocationPreview::printedReport_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("linesPerPage");
    // Two rows fit on one page; 50 rows at 24 lines per page run over three pages.
    QTest::newRow("one page") << 2 << 60;
    QTest::newRow("rows over three pages") << 50 << 24;
}

// The printed preview: the heading on every page, every row once with its amounts ending at
// their columns, the totals, then the occurrences; nothing wider than the block.
void TestAllocationPreview::printedReport()
{
    QFETCH(int, rows);
    QFETCH(int, linesPerPage);
    PreviewReportData data;
    data.caption = QStringLiteral("GESTÃO DE RESULTADOS - Alfa Indústria Ltda");
    data.title = QStringLiteral("SIMULAÇÃO DO RATEIO DE DESPESAS - EMPRESA DE:    ATE ZZ");
    data.period = QStringLiteral("ATÉ 30/11/2026");
    data.printedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
    Money stored, calculated;
    for (int i = 0; i < rows; ++i) {
        // Odd `i` gets month 1 + i % 12 of 2026, even `i` an invalid date so the month column
        // prints blank; for `i` = 1, stored is 1234567 units and calculated is 1230100.
        PreviewRow row{QStringLiteral("01"), padCode(QStringLiteral("APL%1").arg(i, 3, 10, QLatin1Char('0')), 15),
                       i % 2 ? QDate(2026, 1 + i % 12, 1) : QDate(), Money::fromUnits(1234567 * i), Money::fromUnits(1230000 * i + 100)};
        stored += row.stored;
        calculated += row.calculated;
        data.rows << row;
    }
    data.occurrences = {QStringLiteral("Rateio finalizado para parâmetros informados.")};
    // The heading callback is passed in so the report can print `data`'s heading on each page.
    ListReport report(linesPerPage, [&data](ListReport &r) { return printPreviewHeading(r, data); });
    layoutPreviewReport(report, data);

    QStringList body;
    // Pages count from zero here, while the heading shows `page + 1`.
    for (int page = 0; page < report.pageNumber(); ++page) {
        const QStringList lines = report.pageTexts(page);
        QVERIFY(lines.size() < linesPerPage);
        QVERIFY2(lines.value(0).startsWith(data.caption) && lines.value(0).endsWith(QStringLiteral("PÁGINA :        %1").arg(page + 1)),
                 qPrintable(lines.value(0)));
        QVERIFY2(lines.value(1).contains(QStringLiteral("DATA : 01/12/2026 09:30")), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(4).startsWith(QStringLiteral("EMPRESA  APLICAÇÃO")), qPrintable(lines.value(4)));
        for (const QString &line : lines)
            QVERIFY2(line.size() <= ListReport::BlockColumns, qPrintable(line));
        // The first five lines of each page are the heading; the remaining lines of all pages are
        // joined into one body.
        body << lines.mid(5);
    }
    // Body is one line per row, then the total, a blank line, the occurrences title and the single
    // occurrence.
    QCOMPARE(body.size(), rows + 4);
    for (int i = 0; i < rows; ++i) {
        const PreviewRow &row = data.rows.at(i);
        const QString &line = body.at(i);
        QVERIFY2(line.startsWith(QStringLiteral("01       ") + row.application.trimmed()), qPrintable(line));
        // The month sits at columns 29 to 35 as "MM/yyyy", or seven spaces when the date is
        // invalid.
        QCOMPARE(line.mid(29, 7), row.month.isValid() ? row.month.toString(QStringLiteral("MM/yyyy")) : QString(7, QLatin1Char(' ')));
        // Amounts are right-aligned: the last space-separated word before columns 60, 82 and 104
        // must be the formatted stored, calculated and difference amounts.
        QCOMPARE(line.left(60).section(QLatin1Char(' '), -1), FormatRegional(row.stored));
        QCOMPARE(line.left(82).section(QLatin1Char(' '), -1), FormatRegional(row.calculated));
        QCOMPARE(line.left(104).section(QLatin1Char(' '), -1), FormatRegional(row.difference()));
    }
    const QString &total = body.at(rows);
    QVERIFY2(total.startsWith(QStringLiteral("TOTAL GERAL")), qPrintable(total));
    // The grand total is checked only in the difference column: calculated minus stored over all
    // rows.
    QCOMPARE(total.left(104).section(QLatin1Char(' '), -1), FormatRegional(calculated - stored));
    QCOMPARE(body.at(rows + 1), QString());
    QCOMPARE(body.at(rows + 2), QStringLiteral("OCORRÊNCIAS DE PROCESSAMENTO"));
    QCOMPARE(body.at(rows + 3), data.occurrences.first());
}

GTR_TEST_MAIN(TestAllocationPreview)
#include "tst_allocationpreview.moc"
