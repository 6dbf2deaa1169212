/*
 * Runs the gtr-cli executable as a separate process against a freshly built test database and
 * checks the calcular command's exit codes, messages, progress output and the rows it leaves in
 * the result tables. smallData fills the database with users, companies, permissions, a 60/40 rule
 * and one payable split. writeTestConfig then writes a configuration file for that database. Each
 * slot builds an argument list, runs the program through runCli, a pseudo-terminal or QProcess,
 * and compares whole output lines. snapshot captures the four result tables so that a test can
 * prove a refused, locked, killed or previewed run left them as they were.
 */
#include "AllocationFixture.h"
#include "CliRun.h"
#include "startup/ConnectionConfig.h"
#include "access/PasswordCipher.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <tuple>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace gtr;
using namespace gtr::test;

namespace {

// The password smallData stores for TESTE and that runCli sends when a test passes none.
const QString kPassword = QStringLiteral("TESTE26");

// Runs gtr-cli with the password in GTR_SENHA ("-": the variable unset).
CliRun runCli(const QStringList &arguments, const QString &password = kPassword)
{
    // GTR_CLI_PATH is a build-time string macro holding the path of the executable under test.
    return runCliProgram(QStringLiteral(GTR_CLI_PATH), arguments, password);
}

// The registration as stored in the tables, padded to 15 characters like every user code here.
const QString kUser = padCode(QStringLiteral("TESTE"), 15);

// Companies 01 and 02; TESTE acts for 01 only; LIMITADO for 01 with grants that leave out
// the expense calculation; VENCIDO never renewed the password. One payable split of 100.03
// spread 60/40.
bool smallData(TestDatabase &tdb)
{
    // All inserts go through one fixture transaction: begin first, commit at the end. A failed
    // begin stops the build before any row is written.
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    // Today's date as the renewal date keeps TESTE and LIMITADO valid. VENCIDO's "00000000"
    // produces the expired-password refusal in commandLineOutcomes.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (const auto &[user, password, renewal] : {std::tuple{"TESTE", "TESTE26", today}, std::tuple{"LIMITADO", "LIMIT26", today},
                                                  std::tuple{"VENCIDO", "VENC26", QStringLiteral("00000000")}})
        f.exec(
            QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '%3')")
                .arg(padCode(QString::fromLatin1(user), 15), CipherPassword(QString::fromLatin1(password), QStringLiteral("1")), renewal));
    // VENCIDO is granted company 01, so its run gets as far as the password check and fails there,
    // not on the company.
    f.permission(QStringLiteral("01"), padCode(QStringLiteral("VENCIDO"), 15));
    f.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Ltda', 'ALFA')"));
    f.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta Ltda', 'BETA')"));
    f.permission(QStringLiteral("01"), kUser);
    f.permission(QStringLiteral("01"), padCode(QStringLiteral("LIMITADO"), 15));
    // LIMITADO receives only these two function codes, each padded to 8. That is why its runs end
    // with "Função não autorizada".
    for (const char *function : {"F2", "F22"})
        f.exec(QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', '%2')")
                   .arg(padCode(QStringLiteral("LIMITADO"), 15), padCode(QString::fromLatin1(function), 8)));
    const QString adm = padCode(QStringLiteral("ADM"), 15);
    // Two rules send source ADM, category 10, to COM at 60 and PROD at 40. Applied to 100.03, 60%
    // is 60.018 → 60.02 and 40% is 40.012 → 40.01, the values runListsOccurrences expects.
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), adm, QStringLiteral("10"), padCode(QStringLiteral("COM"), 15),
           QStringLiteral("60"));
    f.rule(QStringLiteral("RATEIODESPESA"), QStringLiteral("01"), adm, QStringLiteral("10"), padCode(QStringLiteral("PROD"), 15),
           QStringLiteral("40"));
    const AllocationFixture::Document d{QStringLiteral("01"),
                                        padCode(QStringLiteral("0001"), 8),
                                        QStringLiteral("F"),
                                        padCode(QStringLiteral("X"), 14),
                                        padCode(QStringLiteral("NF"), 10),
                                        QStringLiteral("1  "),
                                        padCode(QStringLiteral("1"), 10)};
    f.payableDocument(d);
    f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), QStringLiteral("100.03"));
    // The dates fall before the 15/06/2026 base date used by the tests, so the split is included.
    // The last three values are value, discount and addition. An addition of 0.02 gives 0.012 →
    // 0.01 and 0.008 → 0.01 to the two rules.
    f.payableSplit(d, QStringLiteral("001"), adm, QStringLiteral("10"), QStringLiteral("2026-05-01 00:00:00"),
                   QStringLiteral("2026-05-30 00:00:00"), QStringLiteral("2026-06-01 00:00:00"), QStringLiteral("100.03"),
                   QStringLiteral("0"), QStringLiteral("0.02"));
    return f.commit();
}

// Reads the rows of the four result tables with resultRows, keyed by table name. Comparing two
// snapshots shows whether a run changed any result at all.
QMap<QString, QStringList> snapshot(DbSession &session)
{
    QMap<QString, QStringList> out;
    for (const QString &t :
         {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"), QStringLiteral("BANCORATR")})
        out.insert(t, resultRows(session, t));
    return out;
}

} // namespace

class TestCalcCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpDocumentsTheCommand();
    void commandHelpHasAnExample();
    void commandLineOutcomes_data();
    void commandLineOutcomes();
    void terminalAsksPasswordAndRedrawsProgress();
    void refusedInputs_data();
    void refusedInputs();
    void runListsOccurrences_data();
    void runListsOccurrences();
    void killedRunKeepsPreviousResults_data();
    void killedRunKeepsPreviousResults();
    void refusedRunLeavesNoTrace_data();
    void refusedRunLeavesNoTrace();
    void negativeSharesEndIncomplete_data();
    void negativeSharesEndIncomplete();
    void previewWritesNothing_data();
    void previewWritesNothing();
};

void TestCalcCommand::helpDocumentsTheCommand()
{
    // The global help has to name the command, its options, the password variable and the whole
    // table of exit codes 0 to 3.
    const CliRun run = runCli({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *text :
         {"calcular", "--data-base", "--data-inicial", "--tipo", "--contas", "--manter-impostos", "--usuario", "GTR_SENHA",
          "Códigos de saída", "  0  concluído", "  1  recusado", "  2  uso incorreto", "  3  concluído, mas incompleto"})
        QVERIFY2(run.out.contains(QString::fromUtf8(text)), text);
}

void TestCalcCommand::commandHelpHasAnExample()
{
    // Command help starts with its usage line, includes an example with the password variable, and
    // lists the exit codes.
    const CliRun run = runCli({QStringLiteral("calcular"), QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("Uso: gtr-cli calcular --config")), qPrintable(run.out));
    for (const char *text : {"Exemplo", "gtr-cli calcular --config DEMO.INI --usuario DEMO", "GTR_SENHA", "--manter-impostos",
                             "Códigos de saída", "  3  concluído, mas incompleto"})
        QVERIFY2(run.out.contains(QString::fromUtf8(text)), text);
    // Only the command's own options.
    QVERIFY(!run.out.contains(QStringLiteral("--demo")));
}

void TestCalcCommand::commandLineOutcomes_data()
{
    // "@config": the fixture's configuration; "@other": a database file it does not name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password"); // "-": GTR_SENHA unset
    QTest::addColumn<bool>("writeLock");   // another connection holds a write transaction
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // a whole line of the output or of the errors
    // Base arguments for each row. --sem-bancos skips the bank pass, so only the payables results
    // are counted.
    const QStringList calc = {QStringLiteral("calcular"),  QStringLiteral("--config"),    QStringLiteral("@config"),
                              QStringLiteral("--usuario"), QStringLiteral("TESTE"),       QStringLiteral("--empresa"),
                              QStringLiteral("01"),        QStringLiteral("--sem-bancos")};
    const QStringList base = {QStringLiteral("--data-base"), QStringLiteral("15/06/2026")};
    // Returns a copy of the list with the first occurrence of one argument replaced, so a row can
    // change just the user or the company.
    auto with = [&](const QStringList &list, const QString &from, const QString &to) {
        QStringList out = list;
        out[out.indexOf(from)] = to;
        return out;
    };
    const QString finished = QStringLiteral("Rateio finalizado para parâmetros informados.");
    QTest::newRow("done") << calc + base << kPassword << false << 0 << finished;
    // The password is accepted when typed in lower case.
    QTest::newRow("done: password typed in lower case, as the login takes it") << calc + base << "teste26" << false << 0 << finished;
    QTest::newRow("refused: date in another form")
        << calc + QStringList{QStringLiteral("--data-base"), QStringLiteral("2026-06-15")} << kPassword << false << 1
        << "gtr-cli: Data Base inválida. Verifique e corrija (--data-base 2026-06-15: a data é DD/MM/AAAA)";
    QTest::newRow("refused: unknown user") << with(calc, QStringLiteral("TESTE"), QStringLiteral("NINGUEM")) + base << kPassword << false
                                           << 1 << "gtr-cli: Usuário não cadastrado (--usuario NINGUEM)";
    // A user in lower case is not found. The message suggests the upper-case form.
    QTest::newRow("refused: user in lower case")
        << with(calc, QStringLiteral("TESTE"), QStringLiteral("teste")) + base << kPassword << false << 1
        << "gtr-cli: Usuário não cadastrado (--usuario teste: as matrículas são em maiúsculas, tente --usuario TESTE)";
    QTest::newRow("refused: company without permission") << with(calc, QStringLiteral("01"), QStringLiteral("02"))
            + base << kPassword << false << 1 << "gtr-cli: Empresa não cadastrada (--empresa 02: o usuário TESTE atua em 01)";
    QTest::newRow("refused: wrong password") << calc + base << "ERRADA1" << false << 1
                                             << "gtr-cli: Senha inválida do usuário (--usuario TESTE: senha de GTR_SENHA ou digitada)";
    // A password containing a sign is refused with its own message, before the check against the
    // stored password.
    QTest::newRow("refused: password with a sign")
        << calc + base << "TES-TE" << false << 1 << "gtr-cli: Verifique a senha digitada. (--usuario TESTE)";
    // "-" makes runCli leave GTR_SENHA unset. Without a terminal the run cannot ask for the
    // password, so it is refused.
    QTest::newRow("refused: no password") << calc + base << "-" << false << 1
                                          << "gtr-cli: Senha não informada (--usuario TESTE: defina GTR_SENHA ou rode num terminal)";
    QTest::newRow("refused: expired password")
        << with(calc, QStringLiteral("TESTE"), QStringLiteral("VENCIDO")) + base << "VENC26" << false << 1
        << "gtr-cli: Senha expirou e deverá ser alterada (--usuario VENCIDO: altere a senha em \"Alterar Senha\" na janela de entrada)";
    // Rows from here on are command-line mistakes, and each ends with exit 2 and a pointer to the
    // relevant help.
    QTest::newRow("usage: unknown option") << calc + base + QStringList{QStringLiteral("--nada")} << kPassword << false << 2
                                           << "gtr-cli: opção desconhecida: --nada (veja gtr-cli --help)";
    QTest::newRow("usage: stray argument") << calc + base + QStringList{QStringLiteral("extra")} << kPassword << false << 2
                                           << "gtr-cli: argumento a mais: extra (veja gtr-cli calcular --help)";
    QTest::newRow("usage: option of the other side")
        << calc + base + QStringList{QStringLiteral("--manter-impostos")} << kPassword << false << 2
        << "gtr-cli: --manter-impostos não se aplica a --tipo despesas (veja gtr-cli calcular --help)";
    QTest::newRow("usage: accounts without the bank pass")
        << calc + base + QStringList{QStringLiteral("--contas"), QStringLiteral("ativas")} << kPassword << false << 2
        << "gtr-cli: --contas não se aplica com --sem-bancos (veja gtr-cli calcular --help)";
    QTest::newRow("usage: option of another command") << calc + base + QStringList{QStringLiteral("--demo")} << kPassword << false << 2
                                                      << "gtr-cli: --demo não se aplica a calcular (veja gtr-cli calcular --help)";
    QTest::newRow("usage: no command") << QStringList{} << kPassword << false << 2 << "gtr-cli: informe um comando (veja gtr-cli --help)";
    QTest::newRow("usage: lock wait out of range")
        << calc + base + QStringList{QStringLiteral("--espera-bloqueio"), QStringLiteral("0")} << kPassword << false << 2
        << "gtr-cli: --espera-bloqueio aceita de 1 a 3600 segundos (--espera-bloqueio 0)";
    // With another connection holding a write transaction and a one-second lock wait, the run ends
    // with exit 3 and its results stay as before.
    QTest::newRow("incomplete: pass left unchanged by a write lock")
        << calc + base + QStringList{QStringLiteral("--espera-bloqueio"), QStringLiteral("1")} << kPassword << true << 3
        << "gtr-cli: Impossível gravar dados, Registro está bloqueado por outro usuário";
    // init-db refuses a --database or --connect that differs from what the configuration already
    // names. @db is replaced below with the SQLite file from the fixture's connect string.
    QTest::newRow("refused: init-db naming another database")
        << QStringList{QStringLiteral("init-db"), QStringLiteral("--config"), QStringLiteral("@config"), QStringLiteral("--database"),
                       QStringLiteral("@other")}
        << kPassword << false << 1
        << "gtr-cli: @config já indica outro banco (@db); --database @other não foi usado. Tire --database ou use outro arquivo de "
           "configuração";
    QTest::newRow("refused: init-db naming another connection")
        << QStringList{QStringLiteral("init-db"), QStringLiteral("--config"), QStringLiteral("@config"), QStringLiteral("--connect"),
                       QStringLiteral("DRIVER=SQLite3;Database=@other;")}
        << kPassword << false << 1
        << "gtr-cli: @config já indica outra conexão; --connect não foi usado. Tire --connect ou use outro arquivo de configuração";
}

// Each way a run ends, with its exit code and the line that tells a user or a script why.
// Refused and wrong command lines change no result; a locked database leaves the results
// of the run before as they were.
void TestCalcCommand::commandLineOutcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(bool, writeLock);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(QStringLiteral("sqlite"), &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeTestConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    // A file name no configuration uses. The final check proves no command created it.
    const QString other = dir.filePath(QStringLiteral("outro.db"));
    // Replaces the placeholders in every argument and in the expected line with this run's actual
    // paths.
    for (QString &a : arguments)
        a.replace(QStringLiteral("@config"), config).replace(QStringLiteral("@other"), other);
    line.replace(QStringLiteral("@config"), config)
        .replace(QStringLiteral("@other"), other)
        .replace(QStringLiteral("@db"), sqliteDatabaseFile(tdb.connectString()));

    QMap<QString, QStringList> before;
    if (writeLock) {
        QCOMPARE(runCli(arguments).exitCode, 0);
        before = snapshot(session);
        // After a successful first run, the payables change, so a second run that completed would
        // produce different results. Matching the earlier snapshot therefore proves nothing was
        // written.
        QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = 200")));
        // Opens a write transaction on the fixture connection. An UPDATE that changes no value
        // still takes the write lock the run will wait on.
        QVERIFY(!session.beginBatch());
        QVERIFY(!session.executeInBatch(QStringLiteral("UPDATE Empresa SET Nome = Nome WHERE Codigo = '01'")));
    }
    const CliRun run = runCli(arguments, password);
    // The lock is released right after the run, before the result tables are read again.
    if (writeLock)
        session.rollbackBatch();
    QCOMPARE(run.exitCode, exitCode);
    // Output and errors are joined and split into lines, so the expected text has to match one
    // whole line of either stream.
    const QStringList lines = (run.out + run.err).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(line), qPrintable(run.out + run.err));
    if (writeLock)
        QCOMPARE(snapshot(session), before);
    else
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")),
                 exitCode == 0 ? QStringLiteral("2") : QStringLiteral("0"));
    QVERIFY(!QFileInfo::exists(other));
}

// On a terminal: the password is asked without echo, and each pass is one line redrawn in
// place, from "Lendo …" to its count, percentage and elapsed time.
void TestCalcCommand::terminalAsksPasswordAndRedrawsProgress()
{
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(QStringLiteral("sqlite"), &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeTestConfig(dir, tdb);
    QList<QByteArray> args;
    for (const QString &a : {QStringLiteral(GTR_CLI_PATH), QStringLiteral("calcular"), QStringLiteral("--config"), config,
                             QStringLiteral("--usuario"), QStringLiteral("TESTE"), QStringLiteral("--empresa"), QStringLiteral("01"),
                             QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--sem-bancos")})
        args << a.toLocal8Bit();
    // argv points into the QByteArrays in args, which stay alive until execv, and ends with the
    // null entry execv needs.
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int master = -1;
    // forkpty gives the child a terminal, so the program takes the interactive path. master is the
    // parent's end of that terminal.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    if (child == 0) {
        // With no GTR_SENHA the program has to ask for the password. _exit(127) ends the child
        // only if execv fails.
        unsetenv("GTR_SENHA");
        execv(argv[0], argv.data());
        _exit(127);
    }
    QByteArray output;
    // Adds to output across calls, waiting up to one second per poll and 60 seconds in all. A read
    // of zero or less ends the wait, which happens once the child's side of the terminal is
    // closed.
    auto readUntil = [&](const QByteArray &wanted) {
        QElapsedTimer timer;
        timer.start();
        char buffer[4096];
        while (!output.contains(wanted) && timer.elapsed() < 60000) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0)
                continue;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            output.append(buffer, n);
        }
        return output.contains(wanted);
    };
    QVERIFY2(readUntil(QByteArray("Senha do usuário TESTE: ")), output.constData());
    const QByteArray typed = kPassword.toLatin1() + '\n';
    // Waits until the program has turned echo off before typing. Otherwise the terminal could echo
    // the password, and the check that output does not contain it would be meaningless.
    QTRY_VERIFY([&] {
        termios t;
        return tcgetattr(master, &t) == 0 && !(t.c_lflag & ECHO);
    }());
    QCOMPARE(write(master, typed.constData(), typed.size()), qsizetype(typed.size()));
    const bool finished = readUntil(QByteArray("Rateio finalizado"));
    int status = 0;
    // The child is reaped before the master is closed, and its exit status is checked afterwards.
    waitpid(child, &status, 0);
    close(master);
    QVERIFY2(finished, output.constData());
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY2(!output.contains(kPassword.toLatin1()), output.constData());
    const QString text = QString::fromUtf8(output);
    // Progress starts with a carriage return and "Lendo…", then one or more redraws of the count,
    // percentage and minutes:seconds. Each ends with ESC [K, which clears the rest of the line,
    // and a newline follows the last one.
    static const QRegularExpression pass(QStringLiteral("\rLendo Compromissos Pagos…\\x1b\\[K(\rCompromissos Pagos: \\d+ de 2 \\(\\d+%\\) "
                                                        "\\d+:\\d\\d\\x1b\\[K)+\r?\n"));
    QVERIFY2(text.contains(pass), qPrintable(text));
    // The last redraw reaches 2 of 2 at 100% within the first minute of elapsed time.
    QVERIFY2(text.contains(QStringLiteral("\rCompromissos Pagos: 2 de 2 (100%) 0:")), qPrintable(text));
}

void TestCalcCommand::refusedInputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Today in the command's dd/MM/yyyy form, so that an initial date equal to today is refused.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Missing or unknown options end with exit 2. Values the calculation screen would reject end
    // with exit 1.
    QTest::newRow("no base date") << QStringList{} << 2 << "calcular precisa de --data-base";
    QTest::newRow("unknown side") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--tipo"),
                                                 QStringLiteral("lucros")}
                                  << 2 << "--tipo deve ser despesas ou receitas";
    QTest::newRow("invalid base date") << QStringList{QStringLiteral("--data-base"), QStringLiteral("32/01/2026")} << 1
                                       << "Data Base inválida. Verifique e corrija";
    QTest::newRow("initial date not before today")
        << QStringList{QStringLiteral("--data-base"), today, QStringLiteral("--data-inicial"), today} << 1
        << "Data deverá ser menor a hoje. Verifique e corrija.";
    QTest::newRow("companies reversed") << QStringList{QStringLiteral("--data-base"),       QStringLiteral("15/06/2026"),
                                                       QStringLiteral("--empresa-inicial"), QStringLiteral("03"),
                                                       QStringLiteral("--empresa-final"),   QStringLiteral("01")}
                                        << 1 << "Código Empresa inicial deve ser menor ou igual a final.";
    QTest::newRow("no source") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--sem-titulos"),
                                              QStringLiteral("--sem-bancos")}
                               << 1 << "Pelo menos uma das opções deverá ser selecionada";
    // "," gives an empty list of account kinds.
    QTest::newRow("no account kind") << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--contas"),
                                                    QStringLiteral(",")}
                                     << 1 << "Pelo menos um dos tipos de contas deverá ser selecionado";
    QTest::newRow("no permission in the company")
        << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--empresa"), QStringLiteral("02")} << 1
        << "gtr-cli: Empresa não cadastrada (--empresa 02: o usuário TESTE atua em 01)";
    QTest::newRow("function not granted")
        << QStringList{QStringLiteral("--data-base"), QStringLiteral("15/06/2026"), QStringLiteral("--usuario"), QStringLiteral("LIMITADO")}
        << 1 << "gtr-cli: Função não autorizada para o usuário: 10.2.1- Calcula Rateio de Despesas (--usuario LIMITADO, --empresa 01)";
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
    const QString config = writeTestConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    QStringList args = {QStringLiteral("calcular"), QStringLiteral("--config"), config};
    // The default user and company are added only when the row does not give its own.
    if (!arguments.contains(QStringLiteral("--usuario")))
        args << QStringLiteral("--usuario") << QStringLiteral("TESTE");
    if (!arguments.contains(QStringLiteral("--empresa")))
        args << QStringLiteral("--empresa") << QStringLiteral("01");
    // Rows that name LIMITADO need its own password. Every other row uses TESTE's.
    const CliRun run = runCli(args + arguments, arguments.contains(QStringLiteral("LIMITADO")) ? QStringLiteral("LIMIT26") : kPassword);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refusal writes only to the error stream.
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
    const QString config = writeTestConfig(dir, tdb, separator);
    // The base date is given as 150626, a six-digit date, which the command also accepts.
    const CliRun run = runCli({QStringLiteral("calcular"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                               QStringLiteral("TESTE"), QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"),
                               QStringLiteral("150626"), QStringLiteral("--sem-bancos")});
    if (run.exitCode != 0)
        qWarning().noquote() << run.err;
    QCOMPARE(run.exitCode, 0);
    // Standard output holds only the two status lines. Progress goes to the error stream.
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
    // Without a terminal: what is being read first, then a line per tenth.
    QVERIFY2(run.err.startsWith(QStringLiteral("Lendo Compromissos Pagos…\n")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("\nCompromissos Pagos: 2 de 2 (100%)\n")), qPrintable(run.err));
    QStringList amounts;
    RecordSet rs = session.query(QStringLiteral("SELECT CodigoAplicacao, Valor, ValorDesconto, ValorAcrescimo FROM APLICACAORATP "
                                                "ORDER BY CodigoAplicacao"));
    // Each amount is read through Money::fromDbText and printed with two decimals, so the numeric
    // text of each backend compares the same.
    for (; !rs.eof(); rs.moveNext())
        amounts << rs.textAt(0).trimmed() + QLatin1Char('=') + Money::fromDbText(rs.textAt(1)).toString(2) + QLatin1Char('/')
                + Money::fromDbText(rs.textAt(2)).toString(2) + QLatin1Char('/') + Money::fromDbText(rs.textAt(3)).toString(2);
    // Worked amounts: 100.03 split 60/40 gives 60.02 and 40.01, and the 0.02 addition gives 0.01
    // to each.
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
// committed, that the run must insert too. The demo data is large enough for the payables
// pass to take more than one chunk, and that row sorts last: a chunk is written before the
// run is held.
void TestCalcCommand::killedRunKeepsPreviousResults()
{
    QFETCH(QString, backend);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session, false);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const QString config = dir.filePath(QStringLiteral("KILL.INI"));
    // Builds a new database with demo data at scale 40 through the program's own init-db.
    const CliRun init = runCli({QStringLiteral("init-db"), QStringLiteral("--config"), config, QStringLiteral("--connect"),
                                tdb.connectString(), QStringLiteral("--server-type"), tdb.serverType(), QStringLiteral("--demo"),
                                QStringLiteral("--scale"), QStringLiteral("40")});
    if (init.exitCode != 0)
        qWarning().noquote() << init.err;
    QCOMPARE(init.exitCode, 0);
    const QStringList calculation = {
        QStringLiteral("calcular"),  QStringLiteral("--config"),    config,
        QStringLiteral("--usuario"), QStringLiteral("DEMO"),        QStringLiteral("--empresa"),
        QStringLiteral("01"),        QStringLiteral("--data-base"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))};
    const CliRun first = runCli(calculation, QStringLiteral("DEMO2026"));
    if (first.exitCode != 0)
        qWarning().noquote() << first.err;
    QCOMPARE(first.exitCode, 0);
    const QMap<QString, QStringList> before = snapshot(session);
    // Guards the size this test depends on: over a thousand results from the first run.
    QVERIFY(before.value(QStringLiteral("APLICACAORATP")).size() > 1000);
    // Every payable changes after the first run, so any result written by the killed run would
    // differ from the snapshot.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = VALOR + 1")));

    const bool sqlite = backend == QLatin1String("sqlite");
    const QString paid = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // A key made of '03' and Z-filled values, so it sorts after every demo row.
    const QString key = QStringLiteral("'03', 'ZZZZ    ', 'Z', 'ZZZ           ', 'ZZ        ', 'ZZ ', 'ZZZZZZ    ', '001'");
    if (!sqlite) {
        // key.left(lastIndexOf(',')) drops the final '001' instalment value, because DOCUMENTOP
        // has no instalment column.
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
                                        "Serie, Numero, Status) VALUES (")
                         + key.left(key.lastIndexOf(QLatin1Char(','))) + QStringLiteral(", 'Q ')")));
        QVERIFY(
            tdb.exec(QStringLiteral("INSERT INTO PARCELAP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                                    "Numero, Parcela, DoctoRecebimento, VALOR) VALUES (")
                     + key + QStringLiteral(", 'PAGTO     ', 10)")));
        // A split paid yesterday falls under today's base date, so the run will try to write its
        // result.
        QVERIFY(
            tdb.exec(QStringLiteral("INSERT INTO APLICACAOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
                                    "Serie, Numero, Parcela, CODIGOAPLICACAO, CODIGOCATEGORIA, EMISSAO, VENCIMENTO, RECEBIMENTO, VALOR, "
                                    "VALORDESCONTO, VALORACRESCIMO) VALUES (")
                     + key + QStringLiteral(", 'FINANCEIRO     ', '21', '") + paid + QStringLiteral("', '") + paid + QStringLiteral("', '")
                     + paid + QStringLiteral("', 10, 0, 0)")));
    }
    // The fixture connection opens the transaction the run is held by until the kill.
    QVERIFY(!session.beginBatch());
    if (sqlite)
        QVERIFY(session.query(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")).ok());
    else
        QVERIFY(!session.executeInBatch(
            QStringLiteral("INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, "
                           "CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria, Valor) VALUES (")
            + key + QStringLiteral(", 'FINANCEIRO     ', '21', 1)")));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GTR_SENHA"), QStringLiteral("DEMO2026"));
    process.setProcessEnvironment(env);
    // Progress is written to the error stream, so that is the channel read here.
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(GTR_CLI_PATH), calculation);
    QVERIFY(process.waitForStarted());
    // A count of at least 1 means at least one chunk of the payables pass has already been
    // processed.
    const QRegularExpression midway(QStringLiteral("Compromissos Pagos: [1-9][0-9]* de "));
    QString err;
    QElapsedTimer elapsed;
    elapsed.start();
    // Keeps reading until the progress line appears, the process ends, or 60 seconds pass.
    while (!err.contains(midway) && process.state() == QProcess::Running && elapsed.elapsed() < 60000)
        if (process.waitForReadyRead(1000))
            err += QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(midway), qPrintable(err));
    if (!sqlite) {
        // Until the run waits for the row of the test.
        DbSession watcher(QStringLiteral("watcher"));
        QVERIFY(!watcher.open(tdb.connectString()));
        // Counts server sessions waiting on a lock while running an INSERT INTO APLICACAORATP.
        const auto waiting = [&] {
            return watcher
                       .query(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                             "AND query LIKE '%INSERT INTO APLICACAORATP%'"))
                       .text(QStringLiteral("N"))
                != QLatin1String("0");
        };
        // Waits up to 15 seconds for the lock wait or for the process to end, then requires that
        // the wait was reached.
        QTRY_VERIFY_WITH_TIMEOUT(waiting() || process.state() != QProcess::Running, 15000);
        QVERIFY(waiting());
    }
    // If the run ended on its own, its error output is printed before the state check fails.
    if (process.state() != QProcess::Running)
        qWarning().noquote() << err + QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.state(), QProcess::Running);
    // kill() stops the process without giving it a chance to clean up, which QProcess reports as a
    // crash exit.
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Releases the held transaction. On PostgreSQL this also discards the test's own result row.
    session.rollbackBatch();

    QVERIFY(!session.open(tdb.connectString()));
    // The results left are exactly those of the first run, so nothing the killed run did was kept.
    QCOMPARE(snapshot(session), before);
}

void TestCalcCommand::refusedRunLeavesNoTrace_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    const QStringList user = {QStringLiteral("--usuario"), QStringLiteral("TESTE")};
    const QStringList base = {QStringLiteral("--data-base"), QStringLiteral("15/06/2026")};
    for (const QString &b : availableBackends()) {
        // The range 02 to ZZ leaves out 01, the only company TESTE acts for.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("range without a company of the user"))))
            << b
            << user + base
                + QStringList{QStringLiteral("--empresa-inicial"), QStringLiteral("02"), QStringLiteral("--empresa-final"),
                              QStringLiteral("ZZ")}
            << kPassword << 1
            << "gtr-cli: Usuário não possui permissão para nenhuma empresa do intervalo informado. (--empresa-inicial 02, "
               "--empresa-final ZZ)";
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("invalid base date"))))
            << b << user + QStringList{QStringLiteral("--data-base"), QStringLiteral("32/01/2026")} << kPassword << 1
            << "gtr-cli: Data Base inválida. Verifique e corrija (--data-base 32/01/2026)";
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("function not granted"))))
            << b << QStringList{QStringLiteral("--usuario"), QStringLiteral("LIMITADO")} + base << QStringLiteral("LIMIT26") << 1
            << "gtr-cli: Função não autorizada para o usuário: 10.2.1- Calcula Rateio de Despesas (--usuario LIMITADO, --empresa 01)";
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("done"))))
            << b << user + base << kPassword << 0 << "Rateio finalizado para parâmetros informados.";
    }
}

// A calculation refused before it runs ends with exit 1 and its reason, and leaves nothing
// behind: no result and no module version in DocNumero. One that runs registers the version.
void TestCalcCommand::refusedRunLeavesNoTrace()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeTestConfig(dir, tdb);
    QVERIFY(!config.isEmpty());
    const CliRun run = runCli(QStringList{QStringLiteral("calcular"), QStringLiteral("--config"), config, QStringLiteral("--empresa"),
                                          QStringLiteral("01"), QStringLiteral("--sem-bancos")}
                                  + arguments,
                              password);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((run.out + run.err).split(QLatin1Char('\n')).contains(line), qPrintable(run.out + run.err));
    // DocNumero gains one row only when the calculation runs. A refusal leaves it empty.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")), exitCode == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP")), exitCode == 0 ? QStringLiteral("2") : QStringLiteral("0"));
}

void TestCalcCommand::negativeSharesEndIncomplete_data()
{
    addBackendColumn();
    for (const QString &b : availableBackends())
        QTest::newRow(qPrintable(b)) << b;
}

// A reversal in the source is written as 0,00 as the screens write it, said in an occurrence
// line, and the run ends with exit 3 so that a scheduled run sees it.
void TestCalcCommand::negativeSharesEndIncomplete()
{
    QFETCH(QString, backend);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    // Every split value becomes negative, so both rule shares of -100.03 are negative.
    QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = -100.03")));
    const QString config = writeTestConfig(dir, tdb);
    const CliRun run = runCli({QStringLiteral("calcular"), QStringLiteral("--config"), config, QStringLiteral("--usuario"),
                               QStringLiteral("TESTE"), QStringLiteral("--empresa"), QStringLiteral("01"), QStringLiteral("--data-base"),
                               QStringLiteral("15/06/2026"), QStringLiteral("--sem-bancos")});
    QCOMPARE(run.exitCode, 3);
    // The occurrence line counts the two shares and their sum, -100,03, written with a comma.
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Compromissos Pagos: 2 valores negativos gravados como 0,00 (soma -100,03)."),
                          QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")}));
    QVERIFY2(run.err.contains(QStringLiteral("gtr-cli: cálculo concluído com 2 valor(es) negativo(s) gravado(s) como 0,00: veja as "
                                             "ocorrências acima")),
             qPrintable(run.err));
    // Both results are stored as zero rather than as their negative shares.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP WHERE Valor = 0")), QStringLiteral("2"));
}

void TestCalcCommand::previewWritesNothing_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("state"); // of the database: "empty", "calculated" (then changed), "locked"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("table");
    const QString head = QStringLiteral("Empresa;Aplicação;Mês;Gravado;Simulado;Diferença");
    for (const QString &b : availableBackends()) {
        // With nothing stored, Gravado is 0,00 and Diferença equals Simulado. The total 100,05 is
        // 60,03 + 40,02.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("nothing stored yet"))))
            << b << "empty" << 0
            << QStringList{head, QStringLiteral("01;COM;06/2026;0,00;60,03;60,03"), QStringLiteral("01;PROD;06/2026;0,00;40,02;40,02"),
                           QStringLiteral("Total;;;0,00;100,05;100,05")};
        // After the first run the value becomes 200.06. Each Diferença is Simulado minus Gravado,
        // for example 120,05 − 60,03 = 60,02, and the totals give 200,08 − 100,05 = 100,03.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("payable changed since the run"))))
            << b << "calculated" << 0
            << QStringList{head, QStringLiteral("01;COM;06/2026;60,03;120,05;60,02"), QStringLiteral("01;PROD;06/2026;40,02;80,03;40,01"),
                           QStringLiteral("Total;;;100,05;200,08;100,03")};
        // While another calculation holds the side's lock, the preview fails and prints no table.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("another calculation running")))) << b << "locked" << 1 << QStringList();
    }
}

// calcular --simular: the occurrences and the table of what the run would change, and a
// database left as it was (results, registration); a calculation holding the side's lock
// makes it fail with exit 1 and says why.
void TestCalcCommand::previewWritesNothing()
{
    QFETCH(QString, backend);
    QFETCH(QString, state);
    QFETCH(int, exitCode);
    QFETCH(QStringList, table);
    QTemporaryDir dir;
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(smallData(tdb));
    const QString config = writeTestConfig(dir, tdb, QStringLiteral(","));
    const QStringList arguments{QStringLiteral("calcular"),
                                QStringLiteral("--config"),
                                config,
                                QStringLiteral("--usuario"),
                                QStringLiteral("TESTE"),
                                QStringLiteral("--empresa"),
                                QStringLiteral("01"),
                                QStringLiteral("--data-base"),
                                QStringLiteral("15/06/2026"),
                                QStringLiteral("--sem-bancos"),
                                QStringLiteral("--espera-bloqueio"),
                                QStringLiteral("1")};
    if (state == QLatin1String("calculated")) {
        QCOMPARE(runCli(arguments).exitCode, 0);
        QVERIFY(tdb.exec(QStringLiteral("UPDATE APLICACAOP SET VALOR = 200.06")));
    }
    // A separate connection, opened only in the locked case, so that the lock belongs to another
    // session.
    DbSession holder(QStringLiteral("holder"));
    const bool sqlite = backend == QLatin1String("sqlite");
    if (state == QLatin1String("locked")) {
        QVERIFY(!holder.open(tdb.connectString()));
        QVERIFY(!holder.beginBatch());
        AllocationParameters p;
        p.dialect = &Dialect::forServerType(tdb.serverType());
        // On SQLite the holder runs the side's write-lock statement. Elsewhere it takes the
        // transaction lock for the side's key and requires GOT to be 1, meaning the lock was
        // acquired.
        if (sqlite)
            QVERIFY(!holder.executeInBatch(sideWriteLockSql(p)));
        else
            QCOMPARE(holder.query(p.dialect->tryTransactionLockSql(sideLockKey(p.side))).text(QStringLiteral("GOT")), QStringLiteral("1"));
    }
    // Captured after all setup, so the comparison covers only what the preview itself might have
    // done.
    const QMap<QString, QStringList> before = snapshot(session);
    const QString registrations = tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero"));

    const CliRun run = runCli(arguments + QStringList{QStringLiteral("--simular")});
    // The holder gives up its lock right after the preview and before the comparisons.
    holder.rollbackBatch();
    holder.close();
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(snapshot(session), before);
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")), registrations);
    if (exitCode != 0) {
        // SQLite reports the generic locked-record message. The other backends report that another
        // calculation is running.
        const QString why = sqlite ? QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário")
                                   : QStringLiteral("Outro cálculo de rateio está em andamento. Tente novamente em instantes.");
        QVERIFY2(run.err.split(QLatin1Char('\n')).contains(QStringLiteral("gtr-cli: simulação não concluída: ") + why),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
        return;
    }
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("Não existem registros em Lançamentos Bancários para parâmetros informados."),
                          QStringLiteral("Rateio finalizado para parâmetros informados.")})
                 + table);
    // The summary on the error stream gives how many rows would change and says nothing was
    // written.
    QVERIFY2(run.err.contains(QStringLiteral("simulação: 2 linha(s) mudariam; nada foi gravado\n")), qPrintable(run.err));
}

GTR_TEST_MAIN(TestCalcCommand)
#include "tst_calccommand.moc"
