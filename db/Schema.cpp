#include "Schema.h"

#include <QFile>

// Resources of a static library must be registered by hand, outside any namespace.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace gtr {

QStringList schemaStatements(const Dialect &dialect)
{
    initSchemaResources();
    // One text serves both servers this module creates databases on.
    if (!dialect.hasSchema())
        return {};
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString current;
    // Statements end with a semicolon at the end of a line; "--" lines are comments.
    for (const QString &rawLine : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += rawLine + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

DbError createSchema(DbSession &session, const Dialect &dialect)
{
    const QStringList statements = schemaStatements(dialect);
    if (statements.isEmpty()) {
        DbError e;
        e.number = ErrServerFailed;
        e.description = QStringLiteral("Não há esquema para o servidor ") + dialect.name();
        e.source = QStringLiteral("init-db");
        return e;
    }
    DbTransaction transaction(session);
    if (DbError e = transaction.begin())
        return e;
    for (const QString &statement : statements)
        if (DbError e = session.executeInBatch(statement)) {
            e.operation = statement.left(80);
            return e;
        }
    return transaction.commit();
}

} // namespace gtr
