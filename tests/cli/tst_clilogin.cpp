/*
 * Runs gtr-cli calcular against a seeded test database on each available backend and checks what a
 * refused login prints. users() seeds a company, one user with a ciphered password and two
 * permission rows, writeConfig() points a configuration file at that database, and calculation()
 * builds the command line that runCli() runs with the given password. Each case checks exit code
 * 1, the exact refusal line, a pause of at least a second after a wrong password, and that no line
 * of Qt's SQL layer reaches stderr. damagedDatabase does the same against an SQLite file filled
 * with bytes that are no database.
 */
#include "access/PasswordCipher.h"
#include "CliRun.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "startup/ConnectionConfig.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {


// Delegates to runCliProgram with the CLI path; the elapsed milliseconds in its result are what
// the pause check reads.
CliRun runCli(const QStringList &arguments, const QString &password)
{
    return runCliProgram(QStringLiteral(GTR_CLI_PATH), arguments, password);
}

// A complete calcular invocation with fixed company and base date, so only the user and the
// password vary between cases.
QStringList calculation(const QString &config, const QString &user)
{
    return {QStringLiteral("calcular"),
            QStringLiteral("--config"),
            config,
            QStringLiteral("--usuario"),
            user,
            QStringLiteral("--empresa"),
            QStringLiteral("01"),
            QStringLiteral("--data-base"),
            QStringLiteral("15/06/2026"),
            QStringLiteral("--sem-bancos")};
}

// Returns the written file's path, or an empty string when WriteConnectionConfig returns an error
// text; callers check for empty.
QString writeConfig(const QTemporaryDir &dir, const QString &serverType, const QString &connectString)
{
    ConnectionConfig config;
    config.serverType = serverType;
    config.connectString = connectString;
    config.decimalSeparator = QStringLiteral(".");
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    return WriteConnectionConfig(path, config).isEmpty() ? path : QString();
}

// TESTE may act for company 01; NINGUEM has a permission but no user row.
bool users(TestDatabase &tdb)
{
    // Today's date, formatted yyyyMMdd, goes into AMATR_RENOVA, so the fixture does not rest on a
    // fixed calendar day.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The user codes are stored padded to 15 characters by padCode; a false return fails the
    // fixture in the caller.
    return tdb.exec({
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Ltda', 'ALFA')"),
        QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '%3')")
            .arg(padCode(QStringLiteral("TESTE"), 15), CipherPassword(QStringLiteral("TESTE26"), QStringLiteral("1")), today),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', 1)")
            .arg(padCode(QStringLiteral("TESTE"), 15)),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', 1)")
            .arg(padCode(QStringLiteral("NINGUEM"), 15)),
    });
}

// Lines of Qt's SQL layer that would have reached the terminal.
QStringList driverLines(const QString &err)
{
    // Keeps lines mentioning QODBC anywhere or starting with QSql; an empty result means nothing
    // of the driver reached stderr.
    QStringList out;
    for (const QString &line : err.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("QODBC")) || line.startsWith(QLatin1String("QSql")))
            out << line;
    return out;
}

} // namespace

// What gtr-cli answers a refused login, on each database; the terminal gets the refusal and
// nothing of the driver.
class TestCliLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per case per backend; heldBack marks the wrong-password case, whose answer must take
    // at least a second.
    void refusals_data();
    void refusals();
    void damagedDatabase();
};

void TestCliLogin::refusals_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("heldBack");
    // Only the backends availableBackends() reports are exercised, so the row count follows the
    // test environment.
    for (const QString &backend : availableBackends()) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(backend, QString::fromLatin1(name))));
        };
        // Guessing costs time: a refused password is answered after a pause.
        row("wrong password") << backend << "TESTE"
                              << "ERRADA1"
                              << "gtr-cli: Senha inválida do usuário (--usuario TESTE: senha de GTR_SENHA ou digitada)" << true;
        // The hint comes only when the capitals name a user.
        row("lower-case code of a user")
            << backend << "teste"
            << "TESTE26"
            << "gtr-cli: Usuário não cadastrado (--usuario teste: as matrículas são em maiúsculas, tente --usuario TESTE)" << false;
        // NINGUEM has a permission row but no user row, so even the upper-case code names nobody
        // and no hint may follow.
        row("lower-case code of nobody") << backend << "ninguem"
                                         << "TESTE26"
                                         << "gtr-cli: Usuário não cadastrado (--usuario ninguem)" << false;
    }
}

void TestCliLogin::refusals()
{
    QFETCH(QString, backend);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, line);
    QFETCH(bool, heldBack);
    // The temporary folder holds the configuration file and must live until the run is over.
    QTemporaryDir dir;
    // This session only seeds the database; the CLI opens its own connection from the written
    // configuration.
    DbSession session(QStringLiteral("fixture"));
    TestDatabase tdb(backend, &session);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(users(tdb));
    const QString config = writeConfig(dir, tdb.serverType(), tdb.connectString());
    QVERIFY(!config.isEmpty());
    const CliRun run = runCli(calculation(config, user), password);
    QCOMPARE(run.exitCode, 1);
    // Splitting on newlines and then using contains() requires the refusal to be a whole line of
    // stderr, not part of one.
    QVERIFY2(run.err.split(QLatin1Char('\n')).contains(line), qPrintable(run.err));
    if (heldBack)
        QVERIFY2(run.elapsed >= 1000, qPrintable(QString::number(run.elapsed)));
    QCOMPARE(driverLines(run.err), QStringList());
}

// Garbage in the SQLite file: refused at the open as a damaged database, not as a lost
// connection, and with nothing of the driver on the terminal.
void TestCliLogin::damagedDatabase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray garbage;
        // 16384 bytes from a fixed formula, identical on every run, written where the
        // configuration expects the database.
        for (int i = 0; i < 16384; ++i)
            garbage.append(char((i * 131 + 7) % 253));
        f.write(garbage);
    }
    // No users are seeded here, so the refusal must come from opening the file, before any login
    // check.
    const QString config = writeConfig(dir, QStringLiteral("SQLITE"), QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(file));
    const CliRun run = runCli(calculation(config, QStringLiteral("TESTE")), QStringLiteral("TESTE26"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Banco de dados danificado: %1").arg(file)), qPrintable(run.err));
    // The word "perdida" must be absent, ruling out the lost-connection wording for a damaged
    // file.
    QVERIFY2(!run.err.contains(QStringLiteral("perdida")), qPrintable(run.err));
    QCOMPARE(driverLines(run.err), QStringList());
}

GTR_TEST_MAIN(TestCliLogin)
#include "tst_clilogin.moc"
