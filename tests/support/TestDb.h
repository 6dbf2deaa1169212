#pragma once

#include "data/DbSession.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace gtr::test {

// The database a test case runs on: "sqlite" always, "postgresql" when GTR_TEST_PG names
// a server (a connect string without DATABASE=, e.g. set by the test script).
QStringList availableBackends();
// Adds the column "backend" and one row per available backend, prefixing the row names.
void addBackendColumn();
// The column "backend" with one row named after each available backend.
void addBackendRows();
// For data-driven tests: one row per backend for each base row name.
QString backendRowName(const QString &backend, const QString &row);

// A fresh, empty database with the module's schema, opened on the given session (the
// process-wide one by default) with session().serverType set to its dialect. Dropped at
// destruction.
class TestDatabase {
public:
    explicit TestDatabase(const QString &backend = QStringLiteral("sqlite"), DbSession *session = nullptr, bool withSchema = true);
    ~TestDatabase();

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString backend() const { return m_backend; }
    QString connectString() const { return m_connectString; }
    QString serverType() const;
    DbSession &session() { return *m_session; }

    // Runs statements, failing the test on error (for fixtures).
    bool exec(const QString &sql);
    bool exec(const QStringList &statements);
    // First column of the first row as text ("" when none).
    QString scalar(const QString &sql);

private:
    QString m_backend;
    QString m_error;
    QString m_connectString;
    QString m_pgDatabase;
    QString m_pgAdminConnect;
    std::unique_ptr<QTemporaryDir> m_dir;
    DbSession *m_session;
};

} // namespace gtr::test
