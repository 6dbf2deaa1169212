// gtr-cli as one tool: every command's help laid out alike, the same refusal in the same words.
#include "TestMain.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Outcome of one gtr-cli run; exitCode stays -1 when the process times out or does not exit
// normally, so a comparison with 0, 1 or 2 then fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the binary at GTR_CLI_PATH with the given arguments, waits, and collects both streams
// decoded as UTF-8.
Run gtrCli(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing GTR_SENHA keeps a password set in the calling environment from reaching the child,
    // so the refusals are tested without one.
    env.remove(QStringLiteral("GTR_SENHA"));
    // Pins the child's locale to UTF-8, matching the fromUtf8 decoding below, so the accented
    // Portuguese texts compare exactly.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GTR_CLI_PATH), arguments);
    Run run;
    // After 60 seconds the child is killed and reaped; the returned Run keeps exitCode -1 and
    // empty streams.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -1 instead of whatever exitCode() holds for an abnormal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCliHelp : public QObject {
    Q_OBJECT
private slots:
    void topLevelListsEveryCommand();
    void commandHelp_data();
    void commandHelp();
    void sameRefusalSameWords_data();
    void sameRefusalSameWords();
};

// Top-level help must exit 0, list each command as an indented entry and point to that command's
// own --help.
void TestCliHelp::topLevelListsEveryCommand()
{
    const Run run = gtrCli({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *command : {"init-db", "calcular", "consultar"}) {
        // The pattern "\n  name " needs the command at the start of an indented line followed by a
        // space, not just anywhere in the text.
        QVERIFY2(run.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("gtr-cli %1 --help").arg(QLatin1String(command))), qPrintable(run.out));
    }
    QVERIFY(run.out.startsWith(QStringLiteral("Uso: gtr-cli <comando> [opções]\n")));
    QVERIFY(run.out.contains(QStringLiteral("Códigos de saída:\n")));
}

void TestCliHelp::commandHelp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    // Each row gives a command and options that must appear in its help; the lists are a minimum,
    // not the full set of options.
    QTest::newRow("init-db") << "init-db" << QStringList{"--config", "--database", "--demo"};
    QTest::newRow("calcular") << "calcular" << QStringList{"--usuario", "--data-base", "--espera-bloqueio"};
    QTest::newRow("consultar") << "consultar" << QStringList{"--usuario", "--data-base", "--aplicacao-inicial", "--separador"};
}

// Usage line, options in one aligned column, an example, the exit codes.
void TestCliHelp::commandHelp()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    const Run run = gtrCli({command, QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QString &help = run.out;
    // The space after the command keeps a usage line for some other command that merely starts
    // with the same letters from passing.
    QVERIFY2(help.startsWith(QStringLiteral("Uso: gtr-cli ") + command + QLatin1Char(' ')), qPrintable(help));
    // indexOf gives -1 for a missing heading, so the ordering check below also fails when any
    // section is absent.
    const int optionsAt = int(help.indexOf(QStringLiteral("\nOpções:\n")));
    const int exampleAt = int(help.indexOf(QStringLiteral("\nExemplo")));
    const int codesAt = int(help.indexOf(QStringLiteral("\nCódigos de saída:\n")));
    // optionsAt must be above 0 because the usage line comes first; then options, example and exit
    // codes must follow in that order.
    QVERIFY2(optionsAt > 0 && exampleAt > optionsAt && codesAt > exampleAt, qPrintable(help));
    for (const QString &option : options)
        QVERIFY2(help.contains(QStringLiteral("\n  ") + option + QLatin1Char(' ')), qPrintable(option));
    // Every description, and every continued line of one, starts in the same column.
    const QStringList rows = help.mid(optionsAt + 9, exampleAt - optionsAt - 9).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The slice starts 9 characters past optionsAt, the length of "\nOpções:\n", and ends before
    // the example heading; fewer than three rows would let the column check pass on almost
    // nothing.
    QVERIFY(rows.size() > 2);
    // The match length is the description's column: for "  --separador <C>  texto" it is 2 + 11 +
    // 4 + 2 = 19.
    static const QRegularExpression head(QStringLiteral("^  --\\S+( <[^>]+>)? +"));
    // -1 until the first row fixes the column that every later row must match.
    int column = -1;
    for (const QString &row : rows) {
        // For a continuation line the column is where its trimmed text starts, found by locating
        // that text within the row.
        const QRegularExpressionMatch m = head.match(row);
        // An option's row, or the continuation of its description.
        const int at = m.hasMatch() ? int(m.capturedLength()) : int(row.indexOf(row.trimmed()));
        if (column < 0)
            column = at;
        QVERIFY2(at == column, qPrintable(QStringLiteral("column %1, not %2: %3").arg(at).arg(column).arg(row)));
        // Each row of the options section is capped at 110 characters.
        QVERIFY2(row.size() <= 110, qPrintable(row));
    }
    // The example runs on the demo data, which has movements through 30/11/2026.
    if (command != QLatin1String("init-db"))
        QVERIFY2(help.mid(exampleAt).contains(QStringLiteral("--data-base 30/11/2026")), qPrintable(help.mid(exampleAt)));
    else
        QVERIFY(help.mid(exampleAt).contains(QStringLiteral("--demo")));
}

// One set of rows per command, for calcular and consultar alike; usage mistakes expect exit 2 and
// the missing configuration file expects exit 1.
void TestCliHelp::sameRefusalSameWords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // %1: the command
    // A complete invocation except that its configuration file does not exist; rows that add a
    // mistake to it still expect the argument error with exit 2, so arguments must be checked
    // before the file is looked for.
    const QStringList all{"--config", "NAO-EXISTE.INI", "--usuario", "DEMO", "--empresa", "01", "--data-base", "30/11/2026"};
    for (const QString &command : {QStringLiteral("calcular"), QStringLiteral("consultar")}) {
        // Names each row "command case" and puts the command in the first column, so callers
        // append only the rest.
        auto row = [&command](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(command + QLatin1Char(' ') + QLatin1String(name))) << command;
        };
        // X.INI does not exist either, yet the expected refusal is the missing --data-base, again
        // putting argument checks first.
        row("missing option") << QStringList{"--config", "X.INI", "--usuario", "DEMO", "--empresa", "01"} << 2
                              << "gtr-cli: %1 precisa de --data-base (veja gtr-cli %1 --help)";
        row("missing configuration") << all << 1 << "gtr-cli: arquivo de configuração não encontrado (--config NAO-EXISTE.INI)";
        row("another command's option") << all + QStringList{"--demo"} << 2
                                        << "gtr-cli: --demo não se aplica a %1 (veja gtr-cli %1 --help)";
        row("extra argument") << all + QStringList{"mais"} << 2 << "gtr-cli: argumento a mais: mais (veja gtr-cli %1 --help)";
        row("wrong kind") << all + QStringList{"--tipo", "lucro"} << 2
                          << (command == QLatin1String("calcular")
                                  ? "gtr-cli: --tipo deve ser despesas ou receitas (--tipo lucro)"
                                  : "gtr-cli: --tipo deve ser despesa, receita, saldo ou detalhado (--tipo lucro)");
    }
}

// message.arg(command) fills every %1; stderr must be exactly that one line plus a newline, and
// stdout must stay empty.
void TestCliHelp::sameRefusalSameWords()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = gtrCli(QStringList{command} + arguments);
    QCOMPARE(run.err, message.arg(command) + QLatin1Char('\n'));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
}

GTR_TEST_MAIN(TestCliHelp)
#include "tst_clihelp.moc"
