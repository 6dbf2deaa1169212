#include "Dialect.h"

#include "SessionContext.h"
#include "SqlText.h"

#include <array>
#include <string_view>

namespace gtr {

namespace {
const std::array<std::pair<Dialect::Kind, const char *>, 8> kNames = {{
    {Dialect::Kind::SqlServer, "SQLSERVER"},
    {Dialect::Kind::SybaseSrv, "SYBASESRV"},
    {Dialect::Kind::SybaseAny, "SYBASEANY"},
    {Dialect::Kind::Oracle, "ORACLE"},
    {Dialect::Kind::SqlBase, "SQLBASE"},
    {Dialect::Kind::Access, "ACCESS"},
    {Dialect::Kind::PostgreSql, "POSTGRESQL"},
    {Dialect::Kind::Sqlite, "SQLITE"},
}};

QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }
QString four(int v) { return QString::number(v).rightJustified(4, QLatin1Char('0')); }

bool allDigits(const QString &t, int length)
{
    if (t.size() != length)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

const Dialect &Dialect::forKind(Kind kind)
{
    static const std::array<Dialect, 9> all = {
        Dialect(Kind::SqlServer, QStringLiteral("SQLSERVER")),
        Dialect(Kind::SybaseSrv, QStringLiteral("SYBASESRV")),
        Dialect(Kind::SybaseAny, QStringLiteral("SYBASEANY")),
        Dialect(Kind::Oracle, QStringLiteral("ORACLE")),
        Dialect(Kind::SqlBase, QStringLiteral("SQLBASE")),
        Dialect(Kind::Access, QStringLiteral("ACCESS")),
        Dialect(Kind::PostgreSql, QStringLiteral("POSTGRESQL")),
        Dialect(Kind::Sqlite, QStringLiteral("SQLITE")),
        Dialect(Kind::Unknown, QString()),
    };
    return all[static_cast<std::size_t>(kind)];
}

const Dialect &Dialect::forServerType(const QString &serverType)
{
    const QString wanted = serverType.trimmed();
    for (const auto &[kind, name] : kNames)
        if (wanted == QLatin1String(name))
            return forKind(kind);
    return forKind(Kind::Unknown);
}

QStringList Dialect::knownServerTypes()
{
    QStringList names;
    for (const auto &[kind, name] : kNames)
        if (kind != Kind::Access)
            names << QLatin1String(name);
    return names;
}

bool Dialect::isKnownServerType(const QString &serverType)
{
    const Kind kind = forServerType(serverType).kind();
    return kind != Kind::Unknown && kind != Kind::Access;
}

namespace {
// The accented small letters of Portuguese text and their capitals, position by position.
constexpr std::u16string_view kAccentedSmall = u"áàâãäéèêëíìîïóòôõöúùûüçñ";
constexpr std::u16string_view kAccentedCapital = u"ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ";
static_assert(kAccentedSmall.size() == kAccentedCapital.size());
} // namespace

QString Dialect::upperExpression(const QString &expression) const
{
    if (m_kind != Kind::Sqlite && m_kind != Kind::PostgreSql)
        return upperFunction() + QLatin1Char('(') + expression + QLatin1Char(')');
    QString folded = expression;
    for (std::size_t i = 0; i < kAccentedSmall.size(); ++i)
        folded = QStringLiteral("REPLACE(") + folded + QStringLiteral(",'") + QChar(kAccentedSmall[i]) + QStringLiteral("','")
            + QChar(kAccentedCapital[i]) + QStringLiteral("')");
    return QStringLiteral("UPPER(") + folded + QLatin1Char(')');
}

QString Dialect::upperText(const QString &text) const
{
    if (m_kind != Kind::Sqlite)
        return text.toUpper();
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        else if (const auto at = kAccentedSmall.find(c.unicode()); at != std::u16string_view::npos)
            c = QChar(kAccentedCapital[at]);
    }
    return folded;
}

QString Dialect::serverNowExpression() const
{
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::SybaseSrv: return QStringLiteral(" DISTINCT GETDATE() as Agora ");
    case Kind::SybaseAny: return QStringLiteral(" DISTINCT NOW(*) as Agora ");
    case Kind::Oracle: return QStringLiteral(" DISTINCT SYSDATE as Agora ");
    case Kind::PostgreSql: return QStringLiteral(" DISTINCT LOCALTIMESTAMP(0) as Agora ");
    case Kind::Sqlite: return QStringLiteral(" DISTINCT DATETIME('now','localtime') as Agora ");
    default: return {};
    }
}

QString Dialect::sqlToday(const QDate &workstationToday) const
{
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::SybaseSrv: return QStringLiteral("GETDATE()");
    case Kind::SybaseAny: return QStringLiteral("NOW(*)");
    case Kind::Oracle: return QStringLiteral("SYSDATE");
    case Kind::SqlBase:
        return two(workstationToday.month()) + QLatin1Char('/') + two(workstationToday.day()) + QLatin1Char('/')
            + four(workstationToday.year());
    case Kind::PostgreSql: return QStringLiteral("CURRENT_DATE");
    case Kind::Sqlite: return QStringLiteral("DATETIME('now','localtime','start of day')");
    default: return {};
    }
}

QString Dialect::sqlDate(const QDate &d) const
{
    const QString ymd = four(d.year()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + two(d.day());
    const QString mdy = two(d.month()) + QLatin1Char('/') + two(d.day()) + QLatin1Char('/') + four(d.year());
    const QString iso = four(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day());
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::SybaseSrv: return QLatin1Char('\'') + ymd + QLatin1Char('\'');
    case Kind::SybaseAny: return QStringLiteral("DATE ('") + ymd + QStringLiteral("')");
    case Kind::Oracle:
        return QStringLiteral("TO_DATE('") + two(d.day()) + two(d.month()) + four(d.year()) + QStringLiteral("','DDMMYYYY')");
    case Kind::SqlBase: return mdy;
    case Kind::Access: return QLatin1Char('#') + mdy + QLatin1Char('#');
    case Kind::PostgreSql: return QStringLiteral("DATE '") + iso + QLatin1Char('\'');
    case Kind::Sqlite: return QLatin1Char('\'') + iso + QStringLiteral(" 00:00:00'");
    default: return {};
    }
}

QString Dialect::sqlDateTime(const QDateTime &dt) const
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString hms = two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
    const QString ymd = four(d.year()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + two(d.day());
    const QString iso = four(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day());
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::SybaseSrv: return QLatin1Char('\'') + ymd + QLatin1Char(' ') + hms + QLatin1Char('\'');
    case Kind::SybaseAny: return QStringLiteral("DATETIME ('") + ymd + QLatin1Char(' ') + hms + QStringLiteral("')");
    case Kind::Oracle:
        return QStringLiteral("TO_DATE('") + two(d.day()) + two(d.month()) + four(d.year()) + QLatin1Char(' ')
            + two(t.hour()) + two(t.minute()) + two(t.second()) + QStringLiteral("','DDMMYYYY HH24MISS')");
    case Kind::PostgreSql: return QStringLiteral("TIMESTAMP '") + iso + QLatin1Char(' ') + hms + QLatin1Char('\'');
    case Kind::Sqlite: return QLatin1Char('\'') + iso + QLatin1Char(' ') + hms + QLatin1Char('\'');
    default: return {};
    }
}

QString Dialect::concatOperator() const
{
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::SybaseSrv:
    case Kind::SybaseAny: return QStringLiteral("+");
    case Kind::Access: return QStringLiteral("&");
    default: return QStringLiteral("||");
    }
}

QString Dialect::numericLiteral(const Money &value, QChar configuredSeparator) const
{
    const bool pointOnly = m_kind == Kind::Sqlite || m_kind == Kind::PostgreSql;
    return NumericOrZero(value, pointOnly ? QLatin1Char('.') : configuredSeparator);
}

QString Dialect::savepointSql(const QString &name) const
{
    if (m_kind == Kind::SqlServer || m_kind == Kind::SybaseSrv)
        return QStringLiteral("SAVE TRANSACTION ") + name;
    return QStringLiteral("SAVEPOINT ") + name;
}

QString Dialect::rollbackToSavepointSql(const QString &name) const
{
    if (m_kind == Kind::SqlServer || m_kind == Kind::SybaseSrv)
        return QStringLiteral("ROLLBACK TRANSACTION ") + name;
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

QString Dialect::releaseSavepointSql(const QString &name) const
{
    if (m_kind == Kind::SqlServer || m_kind == Kind::SybaseSrv || m_kind == Kind::Oracle)
        return {};
    return QStringLiteral("RELEASE SAVEPOINT ") + name;
}

bool Dialect::multiRowInsert() const
{
    return m_kind == Kind::Sqlite || m_kind == Kind::PostgreSql || m_kind == Kind::SqlServer;
}

Dialect::Streaming Dialect::sourceStreaming() const
{
    switch (m_kind) {
    case Kind::Sqlite: return Streaming::ParkedTable;
    case Kind::PostgreSql: return Streaming::ScrollCursor;
    default: return Streaming::ReadTwice;
    }
}

QString Dialect::parkSourceSql(const QString &name, const QString &selectSql) const
{
    switch (sourceStreaming()) {
    case Streaming::ParkedTable: return QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" AS ") + selectSql;
    case Streaming::ScrollCursor: return QStringLiteral("DECLARE ") + name + QStringLiteral(" SCROLL CURSOR FOR ") + selectSql;
    case Streaming::ReadTwice: break;
    }
    return selectSql;
}

QString Dialect::sourceBlockSql(const QString &name, qint64 from, int rows) const
{
    switch (sourceStreaming()) {
    case Streaming::ParkedTable:
        return QStringLiteral("SELECT ROWID, * FROM %1 WHERE ROWID > %2 AND ROWID <= %3 ORDER BY ROWID")
            .arg(parkedTableName(name))
            .arg(from)
            .arg(from + rows);
    case Streaming::ScrollCursor: return QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(name);
    case Streaming::ReadTwice: break;
    }
    return {};
}

QString Dialect::releaseSourceSql(const QString &name) const
{
    switch (sourceStreaming()) {
    case Streaming::ParkedTable: return QStringLiteral("DROP TABLE IF EXISTS ") + parkedTableName(name);
    case Streaming::ScrollCursor: return QStringLiteral("CLOSE ") + name;
    case Streaming::ReadTwice: break;
    }
    return {};
}

QString Dialect::parkedTableName(const QString &name) const
{
    return sourceStreaming() == Streaming::ParkedTable ? QStringLiteral("temp.") + name : QString();
}

QString Dialect::lockWaitSql(int ms) const
{
    switch (m_kind) {
    case Kind::PostgreSql: return QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax(1, ms));
    case Kind::Sqlite: return QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(1, ms));
    default: return {};
    }
}

QString Dialect::tryTransactionLockSql(qint64 key) const
{
    if (m_kind == Kind::PostgreSql)
        return QStringLiteral("SELECT CASE WHEN pg_try_advisory_xact_lock(%1) THEN 1 ELSE 0 END AS GOT").arg(key);
    return {};
}

QString Dialect::viewQualifier(const QString &dbUser) const
{
    switch (m_kind) {
    case Kind::SqlServer:
    case Kind::PostgreSql:
    case Kind::Sqlite: return {};
    default: return dbUser + QLatin1Char('.');
    }
}

QString Dialect::createViewStart() const
{
    return temporaryViews() ? QStringLiteral(" CREATE TEMPORARY VIEW ") : QStringLiteral(" CREATE VIEW ");
}

QString Dialect::listViewsSql(const QString &prefix) const
{
    // The prefix is the program's own constant, never typed input.
    switch (m_kind) {
    case Kind::Sqlite:
        return QStringLiteral("SELECT name AS NAME FROM sqlite_master WHERE type = 'view' AND UPPER(name) LIKE '%1%'").arg(prefix.toUpper());
    case Kind::PostgreSql:
        return QStringLiteral("SELECT viewname AS NAME FROM pg_views WHERE schemaname = current_schema() AND UPPER(viewname) LIKE '%1%'")
            .arg(prefix.toUpper());
    default: return {};
    }
}

QString Dialect::unionArm(const QString &parenthesisedSelect) const
{
    if (m_kind == Kind::Sqlite)
        return QStringLiteral(" SELECT * FROM") + parenthesisedSelect;
    return parenthesisedSelect;
}

const Dialect &currentDialect() { return Dialect::forServerType(session().serverType); }

QString SqlDate(const QString &t, const QString &serverType)
{
    if (!allDigits(t, 8))
        return {};
    if (Dialect::forServerType(serverType).kind() == Dialect::Kind::Oracle)
        return QStringLiteral("TO_DATE('") + t + QStringLiteral("','DDMMYYYY')");
    const QDate d(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
    if (!d.isValid())
        return {};
    return Dialect::forServerType(serverType).sqlDate(d);
}

QString SqlDateTime(const QString &t, const QString &serverType)
{
    if (!allDigits(t, 14))
        return {};
    const QDate d(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
    const QTime tm(t.mid(8, 2).toInt(), t.mid(10, 2).toInt(), t.mid(12, 2).toInt());
    if (!d.isValid() || !tm.isValid())
        return {};
    const Dialect &dialect = Dialect::forServerType(serverType);
    // The suite has no date-time literal for these two.
    if (dialect.kind() == Dialect::Kind::SqlBase || dialect.kind() == Dialect::Kind::Access)
        return {};
    return dialect.sqlDateTime(QDateTime(d, tm));
}

QString SqlToday(const QString &serverType)
{
    const Dialect &dialect = Dialect::forServerType(serverType);
    if (dialect.kind() == Dialect::Kind::Access)
        return {};
    return dialect.sqlToday();
}

QString SqlDate(const QString &t) { return SqlDate(t, session().serverType); }
QString SqlDateTime(const QString &t) { return SqlDateTime(t, session().serverType); }
QString SqlToday() { return SqlToday(session().serverType); }

} // namespace gtr
