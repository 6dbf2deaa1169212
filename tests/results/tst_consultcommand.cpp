/*
 * Runs the gtr-cli "consultar" command as a child process and checks its exit code, standard error
 * and standard output line by line. Argument refusals run with no database at all, because their
 * configuration file is never written. Real consults first build the results fixture, then write a
 * connection configuration into a temporary folder with writeConfig and pass it with --config.
 * Every consult must leave no persistent view behind. killedLeavesNoView kills the process in
 * mid-run to show that its VEGTR view goes away with its connection on both backends.
 */
#include "startup/ConnectionConfig.h"
#include "CliRun.h"
#include "common/Cp1252.h"
#include "ResultsFixture.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {

// Environment for the QProcess runs that do not go through runCli. It is the whole system
// environment, plus the fixture's password in GTR_SENHA and a UTF-8 locale, so the killed runs log
// in exactly as runCli's runs do.
QProcessEnvironment cliEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GTR_SENHA"), fixturePassword());
    // A UTF-8 terminal, as most are.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// Puts the "consultar" subcommand in front of the row's arguments. It hands runCliProgram the
// fixture password and an environment whose only entry is LC_ALL=C.UTF-8, so the output bytes
// checked in consult() are UTF-8.
CliRun runCli(const QStringList &arguments)
{
    QProcessEnvironment utf8;
    utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return runCliProgram(QStringLiteral(GTR_CLI_PATH), QStringList{QStringLiteral("consultar")} + arguments, fixturePassword(), utf8);
}


// The VEGTR views any session of the database has: SQLite's own file (a temporary view lives
// in its connection and is gone with it), PostgreSQL's every schema, temporary ones included.
int leftViews(TestDatabase &tdb)
{
    // UPPER makes the match independent of case, since PostgreSQL keeps unquoted names in lower
    // case and SQLite keeps them as written. The SQLite query reads only sqlite_master, so a
    // temporary view held by another connection is never counted there.
    return tdb
        .scalar(tdb.backend() == QStringLiteral("sqlite")
                    ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' AND UPPER(name) LIKE 'VEGTR%'")
                    : QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE UPPER(viewname) LIKE 'VEGTR%'"))
        .toInt();
}

QString writeConfig(const QTemporaryDir &dir, const TestDatabase &tdb)
{
    ConnectionConfig config;
    config.serverType = tdb.serverType();
    config.connectString = tdb.connectString();
    config.decimalSeparator = QStringLiteral(".");
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    // A non-empty result from WriteConnectionConfig is treated as failure and becomes an empty
    // path. consult and killedLeavesNoView reject that path with QVERIFY before starting the
    // command.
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
    void killedLeavesNoView_data() { addBackendRows(); }
    void killedLeavesNoView();
};

void TestConsultCommand::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Holds every option a consult needs. Each refused row adds one faulty option to it, so the
    // message names that option alone. X.INI is never written, so these rows also show that the
    // option checks refuse before the configuration is read.
    const QStringList base{"--config", "X.INI", "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024"};
    QTest::newRow("no date") << QStringList{"--config", "X.INI", "--usuario", "TESTE", "--empresa", "01"}
                             << "gtr-cli: consultar precisa de --data-base (veja gtr-cli consultar --help)";
    QTest::newRow("bad kind") << base + QStringList{"--tipo", "lucro"}
                              << "gtr-cli: --tipo deve ser despesa, receita, saldo ou detalhado (--tipo lucro)";
    QTest::newRow("bad entries") << base + QStringList{"--lancamentos", "alguns"}
                                 << "gtr-cli: --lancamentos deve ser todos, sem-bancos ou so-bancos (--lancamentos alguns)";
    QTest::newRow("bad value") << base + QStringList{"--valor", "medio"} << "gtr-cli: --valor deve ser liquido ou bruto (--valor medio)";
    QTest::newRow("bad format") << base + QStringList{"--formato", "xml"}
                                << "gtr-cli: --formato deve ser delimitado, fixo ou xlsx (--formato xml)";
    // Carries the same text as the export window's blank-delimiter refusal, followed by the option
    // as typed, in quotes.
    QTest::newRow("blank separator") << base + QStringList{"--separador", " "}
                                     << "gtr-cli: Simbolo delimitador deverá ser informado (--separador \" \")";
    // The amounts hold "," and "." ("1.234,56"): as separators their cells would run together.
    QTest::newRow("comma separator")
        << base + QStringList{"--separador", ","}
        << "gtr-cli: --separador não pode ser vírgula nem ponto, que estão nos valores (1.234,56) (--separador \",\")";
    QTest::newRow("point separator")
        << base + QStringList{"--separador", "."}
        << "gtr-cli: --separador não pode ser vírgula nem ponto, que estão nos valores (1.234,56) (--separador \".\")";
    QTest::newRow("two characters") << base + QStringList{"--separador", ";;"}
                                    << "gtr-cli: --separador deve ser um único caractere (--separador \";;\")";
    // The fixed-width form has no delimiter, so any --separador given with it is a usage error
    // rather than an option that is silently ignored.
    QTest::newRow("separator with fixed") << base + QStringList{"--formato", "fixo", "--separador", "|"}
                                          << "gtr-cli: --separador não se aplica com --formato fixo (veja gtr-cli consultar --help)";
    QTest::newRow("unknown option") << base + QStringList{"--cor"} << "gtr-cli: opção desconhecida: --cor (veja gtr-cli consultar --help)";
    // --sem-bancos belongs to another command. consultar selects bank entries through
    // --lancamentos instead, so the flag is refused by name.
    QTest::newRow("option of another command") << base + QStringList{"--sem-bancos"}
                                               << "gtr-cli: --sem-bancos não se aplica a consultar (veja gtr-cli consultar --help)";
}

void TestConsultCommand::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = runCli(arguments);
    // Exit code 2 marks a usage error. Standard error must be exactly the one message plus a
    // newline, and standard output must be empty, so nothing is printed before the check refuses.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, message + QLatin1Char('\n'));
    QCOMPARE(run.out, QString());
}

void TestConsultCommand::consult_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    // The six months ending in the base date's month (Outubro/23 to Março/24 for 31/03/2024), then
    // Total. Every cell, the last one included, ends with ';'.
    const QStringList heading{"Aplicação;Outubro/23;Novembro/23;Dezembro/23;Janeiro/24;Fevereiro/24;Março/24;Total;"};
    // In the despesa row, the footer adds the Total Geral months in pairs: 50,00+0,00=50,00,
    // 0,00+40,00=40,00 and 9,00+105,00=114,00. Its last value repeats the Total column,
    // 197,00+9,00=206,00.
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b;
        };
        // The grid, then the screen's footer: the three pairs of months and "Total Geral".
        row("despesa") << QStringList{} << 0 << heading + QStringList{"A1             ;50,00;0,00;0,00;40,00;0,00;105,00;197,00;",
                                                                      "A2             ;0,00;0,00;0,00;0,00;9,00;0,00;9,00;",
                                                                      "Total Geral;50,00;0,00;0,00;40,00;9,00;105,00;206,00;",
                                                                      "",
                                                                      "Outubro/Novembro;Dezembro/Janeiro;Fevereiro/Março;Total Geral;",
                                                                      "50,00;40,00;114,00;206,00;"}
                       << "";
        // A base date before every fixture entry moves the months to Outubro/19 through Março/20.
        // The output is a single "Sem movimento" row with seven empty cells and an all-zero
        // footer, and the exit code is still 0.
        row("no rows") << QStringList{"--data-base", "31/03/2020"} << 0
                       << QStringList{"Aplicação;Outubro/19;Novembro/19;Dezembro/19;Janeiro/20;Fevereiro/20;Março/20;Total;",
                                      "Sem movimento;;;;;;;;", "", "Outubro/Novembro;Dezembro/Janeiro;Fevereiro/Março;Total Geral;",
                                      "0,00;0,00;0,00;0,00;"}
                       << "";
        // A date the servers cannot go six months back from is the date check's refusal, not an SQL error.
        row("year one") << QStringList{"--data-base", "01/01/0001"} << 1 << QStringList{}
                        << "gtr-cli: Data inválida, o ano deve ser de 1900 a 9999 (--data-base 01/01/0001)";
        // A currency code with no register entry is a data refusal, exit code 1, with the same
        // message the screen shows.
        row("refused currency") << QStringList{"--moeda", "EUR"} << 1 << QStringList{} << "Moeda não cadastrada. Verifique e corrija";
        // The same login checks as the calculation: an unknown user sees nothing.
        row("unknown user") << QStringList{"--usuario", "NINGUEM"} << 1 << QStringList{} << "Usuário não cadastrado";
        // The bounds are checked after the arguments are accepted: 09 above 01 is a data check and
        // so gives exit code 1, not the usage code 2.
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
    // One session per backend row. Its database receives the fixture rows before the command
    // connects to it through the written configuration.
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    QStringList args{"--config", config, "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024"};
    // A later --data-base wins over the default one.
    const CliRun run = runCli(args + arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Only containment is checked, because the database refusals in the rows carry no "gtr-cli: "
    // prefix while the command may add one.
    if (!error.isEmpty())
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // Output must end with a newline, which leaves an empty last item after the split. For a
    // refused run the empty output splits into one empty item, so taking it off leaves the empty
    // list the row expects.
    QStringList got = run.out.split(QLatin1Char('\n'));
    QCOMPARE(got.takeLast(), QString());
    // Lines are compared whole, so column order, decimal commas and each trailing ';' are all part
    // of the check.
    QCOMPARE(got, lines);
    // In the terminal's encoding (UTF-8 here), not the export file's Windows-1252.
    if (!lines.isEmpty())
        QVERIFY(run.bytes.startsWith("Aplica\xc3\xa7\xc3\xa3o;"));
    // No view is left behind by the command.
    QCOMPARE(tdb.scalar(tdb.backend() == QStringLiteral("sqlite")
                            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'")
                            : QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE schemaname = 'public'")),
             QStringLiteral("0"));
}

void TestConsultCommand::fixedWidth()
{
    TestSession ts;
    TestDatabase &tdb = ts.database();
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    const CliRun run = runCli({"--config", config, "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024", "--tipo",
                               "receita", "--formato", "fixo", "--aplicacao-final", "A1", "--sem-acentos"});
    QCOMPARE(run.exitCode, 0);
    QStringList lines = run.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 6);
    // The footer: captions and values right-aligned in 30 each, as on the printed report.
    QCOMPARE(lines.at(4),
             QStringLiteral("Outubro/Novembro").rightJustified(30) + QStringLiteral("Dezembro/Janeiro").rightJustified(30)
                 + QStringLiteral("Fevereiro/Marco").rightJustified(30) + QStringLiteral("Total Geral").rightJustified(30));
    // Four footer values of 30 characters each make 120.
    QCOMPARE(lines.at(5).size(), 120);
    // Fields side by side without separators, each as wide as its column.
    QCOMPARE(lines.at(1).size(), lines.at(0).size());
    QCOMPARE(lines.at(2).size(), lines.at(0).size());
    // Under --sem-acentos the left-aligned caption loses its accent and is padded with blanks to
    // its column's width.
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Aplicacao ")));
    // Month headings are right-aligned headings: they keep their accents.
    QVERIFY(lines.at(0).contains(QStringLiteral(" Março/24 ")));
    QVERIFY(lines.at(0).endsWith(QStringLiteral(" Total")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("A1 ")));
    // A1's receita total over the six months, right-aligned at the end of the line.
    QVERIFY(lines.at(1).endsWith(QStringLiteral(" 30,00")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("Total Geral ")));
    // No ';' appears anywhere: the fixed form writes no delimiter, not even in the footer.
    QVERIFY(!run.out.contains(QLatin1Char(';')));
}

// A consult killed (SIGKILL) while its view exists leaves no VEGTR view: on both servers the
// view is temporary and dies with the connection.
void TestConsultCommand::killedLeavesNoView()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildResultsFixture(tdb));
    QTemporaryDir dir;
    const QString config = writeConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    // The process is started directly, so "consultar" leads the list here, where runCli would
    // otherwise add it.
    const QStringList args{"consultar", "--config", config, "--usuario", "TESTE", "--empresa", "01", "--data-base", "31/03/2024"};
    // Any backend other than sqlite takes the PostgreSQL path.
    const bool pg = tdb.backend() != QStringLiteral("sqlite");
    if (pg) {
        // The quotations are read after the view was made, to convert the US$ rows: holding
        // them locked stops the run right there, its view made.
        QVERIFY(!tdb.session().beginBatch().isError());
        // The lock is taken inside the open batch, so it holds until rollbackBatch. ACCESS
        // EXCLUSIVE blocks even the command's plain reads of GRLACOTA.
        QVERIFY(!tdb.session().executeInBatch(QStringLiteral("LOCK TABLE GRLACOTA IN ACCESS EXCLUSIVE MODE")).isError());
        QProcess process;
        process.setProcessEnvironment(cliEnvironment());
        process.start(QStringLiteral(GTR_CLI_PATH), args);
        QVERIFY(process.waitForStarted());
        // Polls for up to 30 s until pg_locks shows one ungranted request on grlacota, the
        // lower-case name the server stores. That request means the command is waiting after it
        // has made its view.
        QTRY_COMPARE_WITH_TIMEOUT(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                                            "WHERE c.relname = 'grlacota' AND NOT l.granted")),
                                  QStringLiteral("1"), 30000);
        // leftViews reads pg_views across all schemas, so the other session's temporary view is
        // seen here, exactly once.
        QCOMPARE(leftViews(tdb), 1);
        process.kill();
        QVERIFY(process.waitForFinished());
        // kill() sends SIGKILL, so Qt reports a crash exit rather than a normal one.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        // The rollback ends the test's batch and drops its lock, which is the only thing the
        // killed run's statement was waiting on.
        tdb.session().rollbackBatch();
        // The server ends the killed run's session once its statement is free to go on.
        QTRY_COMPARE_WITH_TIMEOUT(leftViews(tdb), 0, 20000);
        return;
    }
    // SQLite: killed at a range of moments of its run, the view among them.
    for (int delay = 0; delay <= 400; delay += 40) {
        // Eleven runs, killed after 0, 40, … 400 ms. A run that has already finished is not
        // killed, and after every run the database file must hold no VEGTR view.
        QProcess process;
        process.setProcessEnvironment(cliEnvironment());
        process.start(QStringLiteral(GTR_CLI_PATH), args);
        QVERIFY(process.waitForStarted());
        QTest::qWait(delay);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            QVERIFY(process.waitForFinished());
        }
        QCOMPARE(leftViews(tdb), 0);
    }
}

GTR_TEST_MAIN(TestConsultCommand)
#include "tst_consultcommand.moc"
