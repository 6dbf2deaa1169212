/*
 * Runs gtr-cli init-db --so-configuracao in a temporary folder and checks what lands on disk.
 * writesOnlyTheFile reads the written file back with parseConnectionConfig, compares its fields,
 * checks whether isConfigurationOnly holds for its connect string and that its mode is 0600 under
 * the umask 022 that initTestCase sets. refusals expects exit 2 and a given message, and checks
 * that a file already there keeps its bytes and that otherwise no file appears.
 */
#include "startup/ConnectionConfig.h"
#include "TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace gtr;

// init-db --so-configuracao: how a site gets a configuration file (or the configuration-only
// file that opens the editor) without touching any database.
class TestInitConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The usual umask, under which files would be readable by every local user.
    void initTestCase() { ::umask(022); }
    void writesOnlyTheFile_data();
    void writesOnlyTheFile();
    void refusals_data();
    void refusals();
};

namespace {
struct Run {
    int exitCode;
    QString errors;
};

// Keeps only the exit code and stderr, decoded in the local 8-bit encoding; on a 60-second timeout
// it returns -1 with a fixed note instead.
Run runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(GTR_CLI_PATH), arguments);
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("gtr-cli did not finish")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}
} // namespace

void TestInitConfig::writesOnlyTheFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("connectString");
    // The first row's bare connect string is the one isConfigurationOnly must accept; the second
    // names a server the test cannot reach, and the file must still be written because nothing
    // connects.
    QTest::newRow("configuration-only file") << QStringList{"--connect", "KORA", "--server-type", "POSTGRESQL"} << "POSTGRESQL"
                                             << "KORA";
    QTest::newRow("a site's server, unreachable here")
        << QStringList{"--connect", "DRIVER=PostgreSQL Unicode;SERVER=10.255.255.1;PORT=5432;DATABASE=kora;UID=x;", "--server-type",
                       "POSTGRESQL"}
        << "POSTGRESQL"
        << "DRIVER=PostgreSQL Unicode;SERVER=10.255.255.1;PORT=5432;DATABASE=kora;UID=x;";
}

void TestInitConfig::writesOnlyTheFile()
{
    QFETCH(QStringList, options);
    QFETCH(QString, serverType);
    QFETCH(QString, connectString);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("SITE.INI"));
    // The row's options follow --so-configuracao, so each row adds only the connection details.
    const Run run = runCli(QStringList{"init-db", "--config", path, "--so-configuracao"} + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    ConnectionConfig read;
    QCOMPARE(parseConnectionConfig(path, &read), ConfigReadStatus::Ok);
    // Values are compared trimmed, so padding in the stored fields does not matter.
    QCOMPARE(read.serverType.trimmed(), serverType);
    QCOMPARE(read.connectString.trimmed(), connectString);
    QCOMPARE(read.decimalSeparator.trimmed(), QStringLiteral("."));
    // True only for the configuration-only row and false for the server row, so the written string
    // must keep that distinction.
    QCOMPARE(isConfigurationOnly(read.connectString), connectString == QLatin1String("KORA"));
    // It holds the connect string: the owner's alone, though the umask would let all read it.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 07777 drops the file-type bits and keeps permissions plus setuid, setgid and
    // sticky, so any extra bit fails.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

void TestInitConfig::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("message");
    // Valid options, so the only reason left to refuse is the file already present.
    QTest::newRow("existing file kept") << QStringList{"--connect", "KORA", "--server-type", "POSTGRESQL"} << true << "já existe";
    QTest::newRow("nothing to write") << QStringList{} << false << "precisa de --connect";
    QTest::newRow("unknown server type")
        << QStringList{"--connect", "DSN=x;", "--server-type", "XYZ'; --"} << false
        << "Servidor de Dados SQL desconhecido: \"XYZ'; --\". Informe um destes: SQLSERVER, SYBASESRV, SYBASEANY, ORACLE, "
           "SQLBASE, POSTGRESQL, SQLITE.";
    // Lower case is refused, so the type names are matched case by case as written.
    QTest::newRow("server type in lower case") << QStringList{"--connect", "DSN=x;", "--server-type", "postgresql"} << false
                                               << "Informe um destes: SQLSERVER";
    QTest::newRow("connect string without server type")
        << QStringList{"--connect", "DSN=x;"} << false << "--connect precisa de --server-type TIPO, um destes: SQLSERVER";
    QTest::newRow("no demo data without a database")
        << QStringList{"--connect", "KORA", "--server-type", "POSTGRESQL", "--demo"} << false << "tire --demo";
}

void TestInitConfig::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(bool, fileExists);
    QFETCH(QString, message);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("SITE.INI"));
    // Content with a CRLF ending, compared byte for byte after the run to show the file was left
    // alone.
    const QByteArray before = "conteudo anterior\r\n";
    if (fileExists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    const Run run = runCli(QStringList{"init-db", "--config", path, "--so-configuracao"} + options);
    // Every refusal here expects exit code 2.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    if (fileExists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    } else {
        // On a refusal with no file present beforehand, none may be created.
        QVERIFY(!QFileInfo::exists(path));
    }
}

GTR_TEST_MAIN(TestInitConfig)
#include "tst_initconfig.moc"
