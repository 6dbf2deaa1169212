#include "allocation/AllocationEngine.h"
#include "AllocationFixture.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <thread>

using namespace gtr;
using namespace gtr::test;

namespace {

const QString kUser = padCode(QStringLiteral("TESTE"), 15);
const QStringList kResultTables = {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"),
                                   QStringLiteral("BANCORATR")};

AllocationParameters parameters(const QString &serverType, AllocationSide side = AllocationSide::Expense)
{
    AllocationParameters p;
    p.side = side;
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = kUser;
    p.sessionCompany = QStringLiteral("01");
    p.baseDate = QStringLiteral("15062026");
    p.dialect = &Dialect::forServerType(serverType);
    return p;
}

QMap<QString, QStringList> snapshot(DbSession &session)
{
    QMap<QString, QStringList> out;
    for (const QString &t : kResultTables)
        out.insert(t, resultRows(session, t));
    return out;
}

// A random data set, calculated once; then the sources change, so that a pass which did
// recalculate would change the stored rows.
bool calculatedFixture(TestDatabase &tdb, quint64 seed, QMap<QString, QStringList> *before)
{
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    buildRandomFixture(f, seed, kUser);
    if (!f.commit())
        return false;
    if (!AllocationEngine(tdb.session()).run(parameters(tdb.serverType())).completed)
        return false;
    *before = snapshot(tdb.session());
    return !(*before)[QStringLiteral("APLICACAORATP")].isEmpty() && !(*before)[QStringLiteral("BANCORATP")].isEmpty()
        && tdb.exec(QStringList{QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1"),
                                QStringLiteral("UPDATE MOVIMENTOBANCO SET VALOR = VALOR + 1")});
}

} // namespace

class TestAllocationRefusals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedResultsLeavePassesUnchanged_data() { addBackendRows(); }
    void lockedResultsLeavePassesUnchanged();
    void databaseRefusalStopsTheRun_data() { addBackendRows(); }
    void databaseRefusalStopsTheRun();
    void twoCalculationsOfOneSide_data() { addBackendRows(); }
    void twoCalculationsOfOneSide();
    void lockWaitBoundsThePass_data() { addBackendRows(); }
    void lockWaitBoundsThePass();
};

// Another connection holds a write transaction over the result rows: each pass warns as the
// suite does, keeps its results, and says so before the closing line.
void TestAllocationRefusals::lockedResultsLeavePassesUnchanged()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("calculation"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QMap<QString, QStringList> before;
    QVERIFY(calculatedFixture(tdb, 17, &before));

    DbSession holder(QStringLiteral("holder"));
    QVERIFY(!holder.open(tdb.connectString()));
    QVERIFY(!holder.beginBatch());
    QVERIFY(!holder.executeInBatch(QStringLiteral("UPDATE APLICACAORATP SET VALOR = VALOR")));
    QVERIFY(!holder.executeInBatch(QStringLiteral("UPDATE BANCORATP SET VALOR = VALOR")));

    RunRecord record;
    AllocationEngine engine(session, record.callbacks());
    engine.setLockWait(300);
    const AllocationOutcome outcome = engine.run(parameters(tdb.serverType()));
    holder.rollbackBatch();

    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    QCOMPARE(outcome.passesUnchanged, 2);
    QVERIFY(outcome.incomplete());
    const QString locked = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
    QCOMPARE(record.warnings, (QStringList{locked, locked}));
    QCOMPARE(outcome.warnings, 2);
    QCOMPARE(record.occurrences,
             (QStringList{QStringLiteral("Compromissos Pagos não recalculados: registros bloqueados por outro usuário."),
                          QStringLiteral("Lançamentos Bancários não recalculados: registros bloqueados por outro usuário."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
    QCOMPARE(snapshot(session), before);
}

// A database that refuses every write (here made read-only for the calculation's connection)
// stops the run with the cause, as a lost connection does, and nothing changes.
void TestAllocationRefusals::databaseRefusalStopsTheRun()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("calculation"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QMap<QString, QStringList> before;
    QVERIFY(calculatedFixture(tdb, 23, &before));
    const bool sqlite = backend == QLatin1String("sqlite");
    QVERIFY(!session.execute(sqlite ? QStringLiteral("PRAGMA query_only = ON")
                                    : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")));

    RunRecord record;
    AllocationEngine engine(session, record.callbacks());
    const AllocationOutcome outcome = engine.run(parameters(tdb.serverType()));
    QVERIFY(!outcome.completed);
    QCOMPARE(databaseCause(outcome.error), DatabaseCause::ReadOnly);
    QVERIFY2(outcome.error.description.startsWith(QStringLiteral("O banco de dados não aceita gravações (somente leitura).")),
             qPrintable(outcome.error.description));
    QCOMPARE(record.warnings, QStringList());
    QCOMPARE(record.occurrences, QStringList());

    QVERIFY(!session.execute(sqlite ? QStringLiteral("PRAGMA query_only = OFF")
                                    : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE")));
    QCOMPARE(snapshot(session), before);
}

// Two calculations of the expense side started together, each on its own connection: the
// second waits for the first and recalculates over its rows, so the tables are those of a
// single run and nobody meets a refused row.
void TestAllocationRefusals::twoCalculationsOfOneSide()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("single"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    AllocationFixture f(session);
    QVERIFY(f.begin());
    buildRandomFixture(f, 41, kUser);
    QVERIFY(f.commit());
    const AllocationParameters p = parameters(tdb.serverType());
    QVERIFY(AllocationEngine(session).run(p).completed);
    const QMap<QString, QStringList> single = snapshot(session);

    struct Run {
        AllocationOutcome outcome;
        RunRecord record;
        QString openError;
    } runs[2];
    QSemaphore ready, go;
    const QString connect = tdb.connectString();
    const auto calculate = [&](int i) {
        DbSession own(QStringLiteral("concurrent%1").arg(i));
        if (DbError e = own.open(connect))
            runs[i].openError = e.description;
        ready.release();
        go.acquire();
        if (runs[i].openError.isEmpty()) {
            AllocationEngine engine(own, runs[i].record.callbacks());
            engine.setBatchRows(7);
            runs[i].outcome = engine.run(p);
        }
        own.close();
    };
    std::thread first(calculate, 0), second(calculate, 1);
    ready.acquire(2);
    go.release(2);
    first.join();
    second.join();

    for (const Run &run : runs) {
        QCOMPARE(run.openError, QString());
        QVERIFY2(run.outcome.completed, qPrintable(run.outcome.error.description));
        QCOMPARE(run.record.warnings, QStringList());
        QCOMPARE(run.outcome.passesUnchanged, 0);
        QCOMPARE(run.record.occurrences.value(run.record.occurrences.size() - 1),
                 QStringLiteral("Rateio finalizado para parâmetros informados."));
    }
    QCOMPARE(snapshot(session), single);
}

// The lock wait bounds a pass as a whole. Another connection holds what the payables pass
// must write: on SQLite the database's write lock; on PostgreSQL four result rows of its own,
// not yet committed, that the pass must insert too, each in a statement of its own. Each
// statement waiting the whole wait on its own made the pass last four waits there.
void TestAllocationRefusals::lockWaitBoundsThePass()
{
    QFETCH(QString, backend);
    DbSession session(QStringLiteral("calculation"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QMap<QString, QStringList> before;
    QVERIFY(calculatedFixture(tdb, 29, &before));
    const bool sqlite = backend == QLatin1String("sqlite");
    const int held = sqlite ? 0 : 4;
    if (!sqlite)
        QVERIFY(tdb.exec(QStringList{
            QStringLiteral("CREATE TABLE GTR_TESTE_GUARDA AS SELECT * FROM APLICACAORATP WHERE CodigoEmp IN ('01', '02') ORDER BY "
                           "CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, "
                           "CodigoAplicacao, CodigoCategoria LIMIT 4"),
            QStringLiteral("DELETE FROM APLICACAORATP WHERE CodigoEmp IN ('01', '02')")}));

    DbSession holder(QStringLiteral("holder"));
    QVERIFY(!holder.open(tdb.connectString()));
    QVERIFY(!holder.beginBatch());
    QVERIFY(!holder.executeInBatch(sqlite ? QStringLiteral("UPDATE APLICACAORATP SET VALOR = VALOR")
                                          : QStringLiteral("INSERT INTO APLICACAORATP SELECT * FROM GTR_TESTE_GUARDA")));

    constexpr int wait = 1500;
    RunRecord record;
    AllocationEngine engine(session, record.callbacks());
    engine.setLockWait(wait);
    engine.setBatchRows(1);
    QElapsedTimer clock;
    clock.start();
    const AllocationOutcome outcome = engine.runSourcePass(parameters(tdb.serverType()));
    const qint64 elapsed = clock.elapsed();
    holder.rollbackBatch();

    QVERIFY2(outcome.completed, qPrintable(outcome.error.description));
    // The margin covers the SQLite driver's own retries of a busy statement (its Timeout).
    QVERIFY2(elapsed < wait + 2500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    const QString locked = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
    if (sqlite) {
        // Reported as before: the pass keeps its results and says so.
        QCOMPARE(record.warnings, QStringList{locked});
        QCOMPARE(outcome.passesUnchanged, 1);
        QCOMPARE(record.occurrences,
                 QStringList{QStringLiteral("Compromissos Pagos não recalculados: registros bloqueados por outro usuário.")});
        QCOMPARE(snapshot(session), before);
    } else {
        // Each row held by the other connection is refused with the warning and left out.
        QCOMPARE(record.warnings, QStringList(held, locked));
        QCOMPARE(outcome.warnings, held);
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")),
                 QString::number(before.value(QStringLiteral("APLICACAORATP")).size() - held));
    }
}

GTR_TEST_MAIN(TestAllocationRefusals)
#include "tst_allocationrefusals.moc"
