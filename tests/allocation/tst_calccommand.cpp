#include "AllocationFixture.h"
#include "ConnectionConfig.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(GTR_CLI_PATH), arguments);
    CliRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("<timeout>");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString writeConfig(const QTemporaryDir &dir, const TestDatabase &tdb, const QString &decimalSeparator = QStringLiteral("."))
{
    ConnectionConfig config;
    config.serverType = tdb.serverType();
    config.connectString = tdb.connectString();
    config.decimalSeparator = decimalSeparator;
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    return WriteConnectionConfig(path, config).isEmpty() ? path : QString();
}

const QString kUser = padCode(QStringLiteral("TESTE"), 15);

// Companies 01 and 02; TESTE acts for 01 only; LIMITADO for 01 with grants that leave out
// the expense calculation. One payable split of 100.03 spread 60/40.
bool smallData(TestDatabase &tdb)
{
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    f.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Ltda', 'ALFA')"));
    f.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta Ltda', 'BETA')"));
    f.permission(QStringLiteral("01"), kUser);
    f.permission(QStringLiteral("01"), padCode(QStringLiteral("LIMITADO"), 15));
    for (const char *function : {"F2", "F22"})
        f.exec(QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', '%2')")
                   .arg(padCode(QStringLiteral("LIMITADO"), 15), padCode(QString::fromLatin1(function), 8)));
    const QString adm = padCode(QStringLiteral("ADM"), 15);
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), adm, QStringLiteral("10"), padCode(QStringLiteral("COM"), 15), QStringLiteral("60"));
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), adm, QStringLiteral("10"), padCode(QStringLiteral("PROD"), 15), QStringLiteral("40"));
    const AllocationFixture::Document d{QStringLiteral("01"), padCode(QStringLiteral("0001"), 8), QStringLiteral("F"),
                                        padCode(QStringLiteral("X"), 14), padCode(QStringLiteral("NF"), 10), QStringLiteral("1  "),
                                        padCode(QStringLiteral("1"), 10)};
    f.payableDocument(d);
    f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("100.03"));
    f.payableSplit(d, QStringLiteral("001"), adm, QStringLiteral("10"), QStringLiteral("2026-05-01 00:00:00"), QStringLiteral("2026-05-30 00:00:00"),
                   QStringLiteral("2026-06-01 00:00:00"), QStringLiteral("100.03"), QStringLiteral("0"), QStringLiteral("0.02"));
    return f.commit();
}

QMap<QString, QStringList> snapshot(DbSession &session)
{
    QMap<QString, QStringList> out;
    for (const QString &t : {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"),
                             QStringLiteral("BANCORATR")})
        out.insert(t, resultRows(session, t));
    return out;
}

} // namespace

class TestCalcCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSession(); }
    void helpDocumentsTheCommand();
    void refusedInputs_data();
    void refusedInputs();
    void runListsOccurrences_data();
    void runListsOccurrences();
    void killedRunKeepsPreviousResults_data();
    void killedRunKeepsPreviousResults();
};

void TestCalcCommand::helpDocumentsTheCommand()
{
    const CliRun run = runCli({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *text : {"calcular", "--data-base", "--data-inicial", "--tipo", "--contas", "--manter-impostos", "--usuario"})
        QVERIFY2(run.out.contains(QLatin1String(text)), text);
}

void TestCalcCommand::refusedInputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QTest::newRow("no base date") << QStringList{} << 2 << "calcular precisa de --data-base";
    QTest::newRow("unknown side") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--tipo"),
                                                 QStringLiteral("lucros")}
                                  << 2 << "--tipo deve ser despesas ou receitas";
    QTest::newRow("invalid base date") << QStringList{QStringLiteral("--data-base"), QStringLiteral("32/01/2026")} << 1
                                       << "Data Base inválida. Verifique e corrija";
    QTest::newRow("initial date not before today")
        << QStringList{QStringLiteral("--data-base"), today, QStringLiteral("--data-inicial"), today} << 1
        << "Data deverá ser menor a hoje. Verifique e corrija.";
    QTest::newRow("companies reversed") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"),
                                                       QStringLiteral("--empresa-inicial"), QStringLiteral("03"),
                                                       QStringLiteral("--empresa-final"), QStringLiteral("01")}
                                        << 1 << "Código Empresa inicial deve ser menor ou igual a final.";
    QTest::newRow("no source") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--sem-titulos"),
                                              QStringLiteral("--sem-bancos")}
                               << 1 << "Pelo menos uma das opções deverá ser selecionada";
    QTest::newRow("no account kind") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--contas"),
                                                    QStringLiteral(",")}
                                     << 1 << "Pelo menos um dos tipos de contas deverá ser selecionado";
    QTest::newRow("no permission in the company")
        << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--empresa"), QStringLiteral("02")} << 1
        << "Verifique parâmetros de conexão e permissão de acesso.";
    QTest::newRow("function not granted")
        << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--usuario"), QStringLiteral("LIMITADO")}
        << 1 << "Função não autorizada para o usuário: 10.2.1- Calcula Rateio de Despesas";
}

// Refused inputs end the command with the screen's message and leave the data alone.
void TestCalcCommand::refusedInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(QStringLiteral("sqlite"), &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    QStringList args = {QStringLiteral("calcular"), QStringLiteral("--config"), config};
    if (!arguments.contains(QStringLiteral("--usuario")))
        args << QStringLiteral("--usuario") << QStringLiteral("TESTE");
    if (!arguments.contains(QStringLiteral("--empresa")))
        args << QStringLiteral("--empresa") << QStringLiteral("01");
    const CliRun run = runCli(args + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")), QStringLiteral("0"));
}

void TestCalcCommand::runListsOccurrences_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("separator");
    // The configuration's separator must not change what SQLite and PostgreSQL store.
    for (const QString &b : availableBackends())
        for (const char *separator : {".", ","})
            QTest::addRow("%s, \"%s\"", qPrintable(b), separator) << b << QString::fromLatin1(separator);
}

void TestCalcCommand::runListsOccurrences()
{
    QFETCH(QString, backend);
    QFETCH(QString, separator);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeConfig(dir, tdb, separator);
    const CliRun run = runCli({QStringLiteral("calcular"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                               QStringLiteral("TESTE"), QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"),
                               QStringLiteral("150626"), QStringLiteral("--sem-bancos")});
    if (run.exitCode != 0)
        qWarning().noquote() << run.err;
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
    QVERIFY2(run.err.contains(QStringLiteral("Compromissos Pagos: 2 de 2 (100%)")), qPrintable(run.err));
    QStringList amounts;
    RecordSet rs = session.query(QStringLiteral("SELECT CodigoAplicacao, Valor, ValorDesconto, ValorAcrescimo FROM APLICACAORATP "
                                                "ORDER BY CodigoAplicacao"));
    for (; !rs.eof(); rs.moveNext())
        amounts << rs.textAt(0).trimmed() + QLatin1Char('=') + Money::fromDbText(rs.textAt(1)).toString(2) + QLatin1Char('/')
                + Money::fromDbText(rs.textAt(2)).toString(2) + QLatin1Char('/') + Money::fromDbText(rs.textAt(3)).toString(2);
    QCOMPARE(amounts, (QStringList{QStringLiteral("COM=60.02/0.00/0.01"), QStringLiteral("PROD=40.01/0.00/0.01")}));
}

void TestCalcCommand::killedRunKeepsPreviousResults_data()
{
    addBackendColumn();
    for (const QString &b : availableBackends())
        QTest::newRow(qPrintable(b)) << b;
}

// A calculation killed in the middle of its payables pass, after its delete and writes and
// before its commit: the results of the run before are all there, though the payables
// changed since. The test holds the run there: on SQLite by a read transaction of its own,
// which keeps the run from committing; on PostgreSQL by a result row of its own, not yet
// committed, that the run must insert too.
void TestCalcCommand::killedRunKeepsPreviousResults()
{
    QFETCH(QString, backend);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session, false);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const QString config = dir.filePath(QStringLiteral("KILL.INI"));
    const CliRun init = runCli({QStringLiteral("init-db"), QStringLiteral("--config"), config, QStringLiteral("--connect"),
                                tdb.connectString(), QStringLiteral("--server-type"), tdb.serverType(), QStringLiteral("--demo"),
                                QStringLiteral("--scale"), QStringLiteral("20")});
    if (init.exitCode != 0)
        qWarning().noquote() << init.err;
    QCOMPARE(init.exitCode, 0);
    const QStringList calculation = {QStringLiteral("calcular"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                                     QStringLiteral("DEMO"), QStringLiteral("--empresa"), QStringLiteral("01"),
                                     QStringLiteral("--data-base"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))};
    const CliRun first = runCli(calculation);
    if (first.exitCode != 0)
        qWarning().noquote() << first.err;
    QCOMPARE(first.exitCode, 0);
    const QMap<QString, QStringList> before = snapshot(session);
    QVERIFY(before.value(QStringLiteral("APLICACAORATP")).size() > 1000);
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1")));

    const bool sqlite = backend == QLatin1String("sqlite");
    const QString paid = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString key = QStringLiteral("'01', '0002    ', 'Z', 'ZZZ           ', 'ZZ        ', 'ZZ ', 'ZZZZZZ    ', '001'");
    if (!sqlite) {
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
                                        "Serie, Numero, Status) VALUES (") + key.left(key.lastIndexOf(QLatin1Char(','))) + QStringLiteral(", 'Q ')")));
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO PARCELAP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                                        "Numero, Parcela, DoctoRecebimento, VALOR) VALUES (") + key + QStringLiteral(", 'PAGTO     ', 10)")));
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO APLICACAOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
                                        "Serie, Numero, Parcela, CODIGOAPLICACAO, CODIGOCATEGORIA, EMISSAO, VENCIMENTO, RECEBIMENTO, VALOR, "
                                        "VALORDESCONTO, VALORACRESCIMO) VALUES (") + key + QStringLiteral(", 'FINANCEIRO     ', '21', '") + paid
                         + QStringLiteral("', '") + paid + QStringLiteral("', '") + paid + QStringLiteral("', 10, 0, 0)")));
    }
    QVERIFY(!session.beginBatch());
    if (sqlite)
        QVERIFY(session.query(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")).ok());
    else
        QVERIFY(!session.executeInBatch(QStringLiteral("INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, "
                                                       "CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria, Valor) VALUES (")
                                        + key + QStringLiteral(", 'FINANCEIRO     ', '21', 1)")));

    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(GTR_CLI_PATH), calculation);
    QVERIFY(process.waitForStarted());
    const QRegularExpression midway(QStringLiteral("Compromissos Pagos: [1-9][0-9]* de "));
    QString err;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!err.contains(midway) && process.state() == QProcess::Running && elapsed.elapsed() < 60000)
        if (process.waitForReadyRead(1000))
            err += QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(midway), qPrintable(err));
    if (!sqlite) {
        // Until the run waits for the row of the test.
        DbSession watcher(QStringLiteral("watcher"));
        QVERIFY(!watcher.open(tdb.connectString()));
        const auto waiting = [&] {
            return watcher.query(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                                "AND query LIKE '%INSERT INTO APLICACAORATP%'"))
                       .text(QStringLiteral("N"))
                != QLatin1String("0");
        };
        QTRY_VERIFY_WITH_TIMEOUT(waiting() || process.state() != QProcess::Running, 15000);
        QVERIFY(waiting());
    }
    if (process.state() != QProcess::Running)
        qWarning().noquote() << err + QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    session.rollbackBatch();

    QVERIFY(!session.open(tdb.connectString()));
    QCOMPARE(snapshot(session), before);
}

GTR_TEST_MAIN(TestCalcCommand)
#include "tst_calccommand.moc"
