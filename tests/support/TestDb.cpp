/*
 * Gives each test case a fresh database, a temporary SQLite file or a new PostgreSQL database over
 * ODBC. The constructor opens it on a session, copies its settings into the process-wide session
 * when that is the one used, and creates the schema. Failures are stored as text for ok() and
 * error() rather than thrown. The destructor closes the session and drops a PostgreSQL database.
 * The free functions build data-driven rows per backend, and exec and scalar run fixture SQL and
 * log failures.
 */
#include "TestDb.h"

#include "Schema.h"
#include "common/SessionContext.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>

namespace gtr::test {

namespace {
// Shared counter that keeps admin connection names and PostgreSQL database names unique within the
// process.
std::atomic<int> g_counter{0};

// The value is extended by appending "DATABASE=...;", so it has to end where a new key can start.
QString pgServer() { return qEnvironmentVariable("GTR_TEST_PG"); }

// Runs one statement on a throw-away connection outside any transaction (CREATE DATABASE).
QString adminExec(const QString &connectString, const QString &sql)
{
    const QString name = QStringLiteral("gtr-admin-%1").arg(++g_counter);
    QString error;
    {
        // The handle lives in its own block so it is destroyed before removeDatabase, which Qt
        // expects.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        admin.setDatabaseName(connectString);
        if (!admin.open()) {
            error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            if (!q.exec(sql))
                error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}
} // namespace

QStringList availableBackends()
{
    // SQLite is always listed; PostgreSQL only when the server variable is set.
    QStringList out{QStringLiteral("sqlite")};
    if (!pgServer().isEmpty())
        out << QStringLiteral("postgresql");
    return out;
}

void addBackendColumn() { QTest::addColumn<QString>("backend"); }

void addBackendRows()
{
    addBackendColumn();
    for (const QString &b : availableBackends())
        QTest::newRow(qPrintable(b)) << b;
}

// e.g. ("sqlite", "empty") gives "sqlite: empty".
QString backendRowName(const QString &backend, const QString &row) { return backend + QLatin1String(": ") + row; }

TestDatabase::TestDatabase(const QString &backend, DbSession *session, bool withSchema)
    : m_backend(backend), m_session(session ? session : &DbSession::instance())
{
    if (backend == QLatin1String("sqlite")) {
        // The temporary folder and its file are deleted along with the object.
        m_dir = std::make_unique<QTemporaryDir>();
        const QString file = m_dir->filePath(QStringLiteral("test.db"));
        m_connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;FKSupport=1;Timeout=2000;").arg(file);
    } else if (backend == QLatin1String("postgresql")) {
        if (pgServer().isEmpty()) {
            m_error = QStringLiteral("GTR_TEST_PG not set");
            return;
        }
        m_pgAdminConnect = pgServer() + QStringLiteral("DATABASE=postgres;");
        // Process id plus counter, e.g. gtrtest_4242_3, keep parallel test processes and cases
        // apart.
        m_pgDatabase = QStringLiteral("gtrtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
        m_error = adminExec(m_pgAdminConnect, QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
        if (!m_error.isEmpty())
            return;
        m_connectString = pgServer() + QStringLiteral("DATABASE=%1;").arg(m_pgDatabase);
    } else {
        m_error = QStringLiteral("unknown backend ") + backend;
        return;
    }
    // When opening fails, the global session and schema steps are skipped and ok() reports false.
    if (DbError e = m_session->open(m_connectString, DbSession::MissingFile::Create)) {
        m_error = e.description;
        return;
    }
    // Only the process-wide session's settings are updated; a separate session leaves them alone.
    if (m_session == &DbSession::instance()) {
        gtr::session().connectString = m_connectString;
        gtr::session().serverType = serverType();
        gtr::session().decimalSeparator = QStringLiteral(".");
    }
    if (withSchema)
        if (DbError e = createSchema(*m_session, Dialect::forServerType(serverType())))
            m_error = e.description + QStringLiteral(" [") + e.operation + QLatin1Char(']');
}

TestDatabase::~TestDatabase()
{
    // The connection is closed first; FORCE ends any other connection so the drop does not wait.
    // SQLite has no database name and skips this.
    m_session->close();
    if (!m_pgDatabase.isEmpty())
        adminExec(m_pgAdminConnect, QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase + QStringLiteral(" WITH (FORCE)"));
}

QString TestDatabase::serverType() const
{
    // Any backend other than "postgresql" reports SQLITE.
    return m_backend == QLatin1String("postgresql") ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE");
}

bool TestDatabase::exec(const QString &sql)
{
    // Logs the failing statement and returns false; the caller decides whether the test fails.
    if (DbError e = m_session->execute(sql)) {
        qWarning().noquote() << "fixture statement failed:" << e.description << "\n" << sql;
        return false;
    }
    return true;
}

bool TestDatabase::exec(const QStringList &statements)
{
    // Stops at the first failure, and statements already run stay applied.
    for (const QString &s : statements)
        if (!exec(s))
            return false;
    return true;
}

QString TestDatabase::scalar(const QString &sql)
{
    RecordSet rs = m_session->query(sql);
    if (!rs.ok()) {
        qWarning().noquote() << "fixture query failed:" << rs.error().description << "\n" << sql;
        return {};
    }
    // No row and a failed query both give an empty string.
    return rs.eof() ? QString() : rs.textAt(0);
}

} // namespace gtr::test
