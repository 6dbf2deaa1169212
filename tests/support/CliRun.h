#pragma once

#include "TestDb.h"
#include "startup/ConnectionConfig.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace gtr {

// One run of gtr-cli from a test: its exit code, what it wrote and how long it took.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray bytes; // standard output as written
    qint64 elapsed = 0;
};

// Runs the program with the password in GTR_SENHA ("-": the variable unset; standard input is no
// terminal, so nothing is asked) and the extra variables given. A run that hangs is killed.
inline CliRun runCliProgram(const QString &program, const QStringList &arguments, const QString &password,
                            const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTR_SENHA"));
    if (password != QLatin1String("-"))
        env.insert(QStringLiteral("GTR_SENHA"), password);
    for (const QString &name : extra.keys())
        env.insert(name, extra.value(name));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("<timeout>");
        return run;
    }
    run.elapsed = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.bytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.bytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A configuration file in dir naming the test database, as init-db or the editor would write it.
inline QString writeTestConfig(const QTemporaryDir &dir, const test::TestDatabase &tdb,
                               const QString &decimalSeparator = QStringLiteral("."))
{
    ConnectionConfig config;
    config.serverType = tdb.serverType();
    config.connectString = tdb.connectString();
    config.decimalSeparator = decimalSeparator;
    const QString path = dir.filePath(QStringLiteral("TESTE.INI"));
    return WriteConnectionConfig(path, config).isEmpty() ? path : QString();
}

} // namespace gtr
