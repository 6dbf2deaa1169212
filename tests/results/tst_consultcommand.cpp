#include "ConnectionConfig.h"
#include "Cp1252.h"
#include "ResultsFixture.h"
#include "SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QProcess>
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GTR_SENHA"), fixturePassword());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GTR_CLI_PATH), QStringList{QStringLiteral("consultar")} + arguments);
    CliRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = fromCp1252(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString writeConfig(const QTemporaryDir &dir, const TestDatabase &tdb)
{
    ConnectionConfig config;
    config.serverType = tdb.serverType();
    config.connectString = tdb.connectString();
    config.decimalSeparator = QStringLiteral(".");
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    return WriteConnectionConfig(path, config).isEmpty() ? path : QString();
}

} // namespace

class TestConsultCommand : public QObject {
    Q_OBJECT
private slots:
    void usage_data();
    void usage();
    void consult_data();
    void consult();
    void fixedWidth();
};

void TestConsultCommand::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList base{"--config", "X.INI", "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024"};
    QTest::newRow("no date") << QStringList{"--config", "X.INI", "--usuario", "TESTE", "--empresa", "01"} << "--data-base";
    QTest::newRow("bad kind") << base + QStringList{"--tipo", "lucro"} << "--tipo";
    QTest::newRow("bad entries") << base + QStringList{"--lancamentos", "alguns"} << "--lancamentos";
    QTest::newRow("bad value") << base + QStringList{"--valor", "medio"} << "--valor";
    QTest::newRow("bad format") << base + QStringList{"--formato", "xml"} << "--formato";
    QTest::newRow("blank separator") << base + QStringList{"--separador", " "} << "Simbolo delimitador deverá ser informado";
    QTest::newRow("unknown option") << base + QStringList{"--cor"} << "cor";
}

void TestConsultCommand::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void TestConsultCommand::consult_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    const QStringList heading{"Aplicação;Outubro/23;Novembro/23;Dezembro/23;Janeiro/24;Fevereiro/24;Março/24;Total;"};
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b; };
        row("despesa") << QStringList{} << 0
                       << heading + QStringList{"A1             ;50,00;0,00;0,00;40,00;0,00;105,00;197,00;",
                                                "A2             ;0,00;0,00;0,00;0,00;9,00;0,00;9,00;",
                                                "Total Geral;50,00;0,00;0,00;40,00;9,00;105,00;206,00;"}
                       << "";
        row("no rows") << QStringList{"--data-base", "31/03/2020"} << 0 << QStringList{
            "Aplicação;Outubro/19;Novembro/19;Dezembro/19;Janeiro/20;Fevereiro/20;Março/20;Total;", "Sem movimento;;;;;;;;"} << "";
        row("refused currency") << QStringList{"--moeda", "EUR"} << 1 << QStringList{} << "Moeda não cadastrada. Verifique e corrija";
        // The same login checks as the calculation: an unknown user sees nothing.
        row("unknown user") << QStringList{"--usuario", "NINGUEM"} << 1 << QStringList{} << "Usuário não cadastrado";
        row("refused range") << QStringList{"--categoria-inicial", "09", "--categoria-final", "01"} << 1 << QStringList{}
                             << "Categoria final deve ser maior ou igual a Categoria inicial";
    }
}

void TestConsultCommand::consult()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    QStringList args{"--config", config, "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024"};
    // A later --data-base wins over the default one.
    const CliRun run = runCli(args + arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (!error.isEmpty())
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QStringList got = run.out.split(QStringLiteral("\r\n"));
    QCOMPARE(got.takeLast(), QString());
    QCOMPARE(got, lines);
    // No view is left behind by the command.
    QCOMPARE(tdb.scalar(tdb.backend() == QStringLiteral("sqlite") ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'")
                                                                  : QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE schemaname = 'public'")),
             QStringLiteral("0"));
}

void TestConsultCommand::fixedWidth()
{
    TestDatabase tdb;
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    const CliRun run = runCli({"--config", config, "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024", "--tipo", "receita",
                               "--formato", "fixo", "--aplicacao-final", "A1", "--sem-acentos"});
    QCOMPARE(run.exitCode, 0);
    QStringList lines = run.out.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 3);
    // Fields side by side without separators, each as wide as its column.
    QCOMPARE(lines.at(1).size(), lines.at(0).size());
    QCOMPARE(lines.at(2).size(), lines.at(0).size());
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Aplicacao ")));
    // Month headings are right-aligned headings: they keep their accents.
    QVERIFY(lines.at(0).contains(QStringLiteral(" Março/24 ")));
    QVERIFY(lines.at(0).endsWith(QStringLiteral(" Total")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("A1 ")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral(" 30,00")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("Total Geral ")));
    QVERIFY(!run.out.contains(QLatin1Char(';')));
}

GTR_TEST_MAIN(TestConsultCommand)
#include "tst_consultcommand.moc"
