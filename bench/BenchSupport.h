#pragma once

// What both benches share: output, one generator statement, the build's ODBC driver list and
// the exit codes the suite's run of them (CTest, label "bench") reads.

#include "data/DbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace gtr::bench {

// A measurement failed or its methods disagree.
constexpr int kFailed = 1;
// Every backend asked for is missing here (PostgreSQL without a server): CTest's "skipped".
constexpr int kNothingRun = 77;

inline void say(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

inline bool run(DbSession &s, const QString &sql)
{
    if (DbError e = s.executeInBatch(sql)) {
        say(QStringLiteral("falhou: ") + e.description + QStringLiteral("\n") + sql.left(400));
        return false;
    }
    return true;
}

// The benches live in build/bench; the project's driver list (without the PostgreSQL driver's
// communication log) is build/odbc.
inline void useBuildOdbcConfig()
{
    if (qEnvironmentVariableIsSet("ODBCSYSINI"))
        return;
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../odbc"));
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("odbcinst.ini"))))
        qputenv("ODBCSYSINI", QFile::encodeName(QDir(folder).absolutePath()));
}

// The PostgreSQL server of the run: GTR_BENCH_PG, or the one the test script started.
inline QString pgServer()
{
    const QString bench = qEnvironmentVariable("GTR_BENCH_PG");
    return bench.isEmpty() ? qEnvironmentVariable("GTR_TEST_PG") : bench;
}

} // namespace gtr::bench
