// init-db makes database, tables, demo data and configuration all or none, so that a failed
// run never blocks the next; what it makes is the owner's alone, whatever the umask.
#include "data/DbSession.h"
#include "startup/ConnectionConfig.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace gtr;
using namespace gtr::test;

class TestInitDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every slot runs under umask 022, so the 0600 checks show that the tool narrows the modes
    // itself.
    void initTestCase() { ::umask(022); }
    void sqliteFailureLeavesNothing_data();
    void sqliteFailureLeavesNothing();
    void postgresFailureLeavesNothing();
    void createdFilesArePrivate();
};

namespace {
struct Run {
    int exitCode;
    QString errors;
};

// Waits up to 120 seconds, since init-db creates and fills a database; a timeout returns -1 with a
// fixed note.
Run initDb(const QStringList &options)
{
    QProcess process;
    process.start(QStringLiteral(GTR_CLI_PATH), QStringList{QStringLiteral("init-db")} + options);
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("gtr-cli did not finish")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// The permission bits as stat gives them.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    // A failed stat gives mode_t(-1), which never equals kPrivate, so a missing file fails the
    // mode comparison.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}
constexpr mode_t kPrivate = 0600;

QStringList filesIn(const QString &folder)
{
    // Lists files, folders, hidden and system entries sorted by name, so a leftover journal,
    // hidden file or created folder changes the list.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}
} // namespace

void TestInitDb::sqliteFailureLeavesNothing_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The database path lies under falta/, a folder that does not exist, so it cannot be created.
    QTest::newRow("database in a missing folder") << "missing folder" << 1 << "não foi possível criar o banco";
    // Found only at the end, after the database was filled: that database goes too.
    QTest::newRow("configuration in a missing folder") << "configuration folder" << 1 << "Não foi possível gravar o arquivo";
    // An empty message matches any stderr, so only the exit code and the untouched file are
    // checked for this row.
    QTest::newRow("a file that is no database") << "not a database" << 1 << "";
    // An unknown server type is a usage mistake and expects exit 2, unlike the other failures.
    QTest::newRow("unknown server type") << "server type" << 2 << "Servidor de Dados SQL desconhecido";
}

void TestInitDb::sqliteFailureLeavesNothing()
{
    QFETCH(QString, obstacle);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir home;
    // Only the configuration-folder row puts the configuration under falta/; its database stays
    // directly in the home folder.
    const QString ini =
        home.filePath(obstacle == QLatin1String("configuration folder") ? QStringLiteral("falta/NOVO.INI") : QStringLiteral("NOVO.INI"));
    QString database = home.filePath(QStringLiteral("novo.db"));
    QStringList options{QStringLiteral("--config"), ini, QStringLiteral("--demo")};
    // 4096 bytes of 'x', compared after the run to show the file found there was kept.
    const QByteArray notADatabase(4096, 'x');
    if (obstacle == QLatin1String("missing folder")) {
        database = home.filePath(QStringLiteral("falta/novo.db"));
        options << QStringLiteral("--database") << database;
    } else if (obstacle == QLatin1String("configuration folder")) {
        options << QStringLiteral("--database") << database;
    } else if (obstacle == QLatin1String("not a database")) {
        QFile f(database);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(notADatabase);
        f.close();
        options << QStringLiteral("--database") << database;
    } else {
        options << QStringLiteral("--connect") << QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(database)
                << QStringLiteral("--server-type") << QStringLiteral("XYZ'; --");
    }
    // Snapshot before the run; an equal list afterwards means nothing was added, not even a folder
    // or journal.
    const QStringList before = filesIn(home.path());
    const Run failed = initDb(options);
    QCOMPARE(failed.exitCode, exitCode);
    QVERIFY2(failed.errors.contains(message), qPrintable(failed.errors));
    // Nothing made: no configuration, no database, no journal; a file found there is kept.
    QCOMPARE(filesIn(home.path()), before);
    if (obstacle == QLatin1String("not a database")) {
        QFile f(database);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), notADatabase);
        return;
    }
    // Only the two folder rows go on to a retry, because creating falta removes their obstacle.
    if (!obstacle.endsWith(QLatin1String("folder")))
        return;
    // The cause put right, the same command works.
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("falta")));
    const Run retried = initDb(options);
    QVERIFY2(retried.exitCode == 0, qPrintable(retried.errors));
    ConnectionConfig read;
    QCOMPARE(parseConnectionConfig(ini, &read), ConfigReadStatus::Ok);
    // sqliteDatabaseFile takes the path out of the written connect string; it must be the database
    // that was asked for.
    QCOMPARE(sqliteDatabaseFile(read.connectString), database);
    QVERIFY(QFileInfo(database).size() > 0);
}

// On a server the tables are made in one transaction: a table in the way leaves neither
// tables nor configuration, and once it is gone the retry works.
void TestInitDb::postgresFailureLeavesNothing()
{
    if (!availableBackends().contains(QStringLiteral("postgresql")))
        QSKIP("needs GTR_TEST_PG (scripts/test sets it)");
    DbSession fixture(QStringLiteral("fixture"));
    TestDatabase tdb(QStringLiteral("postgresql"), &fixture, false);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // A table named APLICACAORATP already present makes the CLI's own table creation fail partway.
    QVERIFY(tdb.exec(QStringLiteral("CREATE TABLE APLICACAORATP (X INTEGER)")));
    QTemporaryDir home;
    const QString ini = home.filePath(QStringLiteral("PG.INI"));
    const QStringList options{QStringLiteral("--config"),      ini,
                              QStringLiteral("--connect"),     tdb.connectString(),
                              QStringLiteral("--server-type"), QStringLiteral("POSTGRESQL"),
                              QStringLiteral("--demo")};
    const Run failed = initDb(options);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.errors.contains(QStringLiteral("criação das tabelas falhou")), qPrintable(failed.errors));
    // No configuration file may be left after the failed run.
    QVERIFY(!QFileInfo::exists(ini));
    // One table in the public schema, the one made above, shows that the transaction left none of
    // its own tables.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public'")),
             QStringLiteral("1"));

    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE APLICACAORATP")));
    const Run retried = initDb(options);
    QVERIFY2(retried.exitCode == 0, qPrintable(retried.errors));
    QCOMPARE(modeOf(ini), kPrivate);
    // Rows in Empresa show that the retry loaded the demo data.
    QVERIFY(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")).toInt() > 0);
}

// Configuration and database hold the company's figures and secrets: 0600 under umask 022.
void TestInitDb::createdFilesArePrivate()
{
    QTemporaryDir home;
    const QString ini = home.filePath(QStringLiteral("DEMO.INI"));
    const QString database = home.filePath(QStringLiteral("demo.db"));
    const Run run = initDb({QStringLiteral("--config"), ini, QStringLiteral("--database"), database, QStringLiteral("--demo")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(modeOf(ini), kPrivate);
    QCOMPARE(modeOf(database), kPrivate);
    // Exactly two entries in the folder: no journal or temporary file remains next to them.
    QCOMPARE(filesIn(home.path()), (QStringList{"DEMO.INI", "demo.db"}));
}

GTR_TEST_MAIN(TestInitDb)
#include "tst_initdb.moc"
