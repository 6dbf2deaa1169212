/*
 * Maps a configured server type to one shared, unchanging dialect object and supplies the base
 * behaviour every dialect inherits. forServerType walks a fixed registry of static instances
 * comparing trimmed names, and falls back to a nameless dialect whose base methods give empty
 * literals. all() and knownServerTypes() filter that same registry to the dialects that name a
 * server, so their order follows the registry. Static helpers build zero-padded date and time
 * pieces and the accent fold that subclasses combine into their literals. The free SqlDate,
 * SqlDateTime and SqlToday check the suite's digit texts, build the date and hand it to a dialect,
 * by default the current session's.
 */
#include "data/Dialect.h"

#include "data/AccessDialect.h"
#include "data/OracleDialect.h"
#include "data/PostgreSqlDialect.h"
#include "common/SessionContext.h"
#include "data/SqlBaseDialect.h"
#include "data/SqlServerDialect.h"
#include "data/SqlText.h"
#include "data/SqliteDialect.h"
#include "data/SybaseAnyDialect.h"
#include "data/SybaseSrvDialect.h"

#include <string_view>

namespace gtr {

namespace {
// What an unknown serverType finds: no server, no literals, the plain forms elsewhere.
class UnknownDialect : public Dialect {
public:
    QString name() const override { return {}; }
    // Returning false makes isKnownServerType answer false for any unmatched name, and the empty
    // name lists nothing if this dialect is ever listed.
    bool namesServer() const override { return false; }
};

// Every dialect, the servers in the order of knownServerTypes(). A new dialect is one class
// and its line here.
const QList<const Dialect *> &registered()
{
    // Function-local statics are built on the first call, thread-safely under C++11, and live
    // until exit, so the returned pointers stay valid for the whole run.
    static const SqlServerDialect sqlServer;
    static const SybaseSrvDialect sybaseSrv;
    static const SybaseAnyDialect sybaseAny;
    static const OracleDialect oracle;
    static const SqlBaseDialect sqlBase;
    static const AccessDialect access;
    static const PostgreSqlDialect postgreSql;
    static const SqliteDialect sqlite;
    // This order is the order of all() and knownServerTypes(), and if two dialects shared a name
    // the earlier one would be found.
    static const QList<const Dialect *> all = {&sqlServer, &sybaseSrv, &sybaseAny, &oracle, &sqlBase, &access, &postgreSql, &sqlite};
    return all;
}

// Needs exactly length characters, each an ASCII digit: "01022024" with length 8 passes,
// "1/2/2024" fails.
bool allDigits(const QString &t, int length)
{
    if (t.size() != length)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The accented small letters of Portuguese text and their capitals, position by position.
constexpr std::u16string_view kAccentedSmall = u"áàâãäéèêëíìîïóòôõöúùûüçñ";
constexpr std::u16string_view kAccentedCapital = u"ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ";
// The two views are indexed in step by both accent folds, so their lengths must match.
static_assert(kAccentedSmall.size() == kAccentedCapital.size());
} // namespace

const Dialect &Dialect::forServerType(const QString &serverType)
{
    static const UnknownDialect unknown;
    // Blanks around the text are ignored but case is not, since the comparison is exact: "oracle"
    // finds no dialect.
    const QString wanted = serverType.trimmed();
    for (const Dialect *dialect : registered())
        if (dialect->name() == wanted)
            return *dialect;
    // The fallback is a real object, never null, so callers can always use the reference.
    return unknown;
}

QList<const Dialect *> Dialect::all()
{
    QList<const Dialect *> servers;
    for (const Dialect *dialect : registered())
        if (dialect->namesServer())
            servers << dialect;
    return servers;
}

QStringList Dialect::knownServerTypes()
{
    QStringList names;
    for (const Dialect *dialect : all())
        names << dialect->name();
    return names;
}

bool Dialect::isKnownServerType(const QString &serverType) { return forServerType(serverType).namesServer(); }

// rightJustified pads on the left without truncating: 7 gives "07", 123 stays "123", and
// fourDigits(999) gives "0999".
QString Dialect::twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }
QString Dialect::fourDigits(int value) { return QString::number(value).rightJustified(4, QLatin1Char('0')); }

QString Dialect::slashedYmd(const QDate &d)
{
    return fourDigits(d.year()) + QLatin1Char('/') + twoDigits(d.month()) + QLatin1Char('/') + twoDigits(d.day());
}

QString Dialect::slashedMdy(const QDate &d)
{
    return twoDigits(d.month()) + QLatin1Char('/') + twoDigits(d.day()) + QLatin1Char('/') + fourDigits(d.year());
}

QString Dialect::isoDate(const QDate &d)
{
    return fourDigits(d.year()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day());
}

QString Dialect::clockTime(const QTime &t)
{
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':') + twoDigits(t.second());
}

QString Dialect::accentFoldedUpper(const QString &expression)
{
    QString folded = expression;
    // Each accented letter wraps the text in one more REPLACE, innermost first: X becomes
    // REPLACE(X,'á','Á'), then that is wrapped for 'à', and so on, with UPPER outermost for the
    // ASCII letters. The expression is inserted as is, so it must already be SQL.
    for (std::size_t i = 0; i < kAccentedSmall.size(); ++i)
        folded = QStringLiteral("REPLACE(") + folded + QStringLiteral(",'") + QChar(kAccentedSmall[i]) + QStringLiteral("','")
            + QChar(kAccentedCapital[i]) + QStringLiteral("')");
    return QStringLiteral("UPPER(") + folded + QLatin1Char(')');
}

QString Dialect::asciiAndAccentUpper(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        // Only a-z and the listed accented letters change; any other character stays as it is, so
        // typed text is folded just as far as the REPLACE chain plus an ASCII UPPER.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        else if (const auto at = kAccentedSmall.find(c.unicode()); at != std::u16string_view::npos)
            c = QChar(kAccentedCapital[at]);
    }
    return folded;
}

// The base literals are empty, and the free helpers pass that empty text on; a dialect writes
// literals only by overriding these.
QString Dialect::sqlToday(const QDate &) const { return {}; }
QString Dialect::sqlDate(const QDate &) const { return {}; }
QString Dialect::sqlDateTime(const QDateTime &) const { return {}; }

QString Dialect::sqlDateFromDigits(const QString &t) const
{
    // Digits are read as DDMMYYYY: "31012024" gives day 31, month 1, year 2024. An impossible date
    // such as "31022024" fails isValid and gives empty text without calling sqlDate.
    const QDate d(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
    return d.isValid() ? sqlDate(d) : QString();
}

QString Dialect::createViewStart() const
{
    return temporaryViews() ? QStringLiteral(" CREATE TEMPORARY VIEW ") : QStringLiteral(" CREATE VIEW ");
}

QString Dialect::listViewsSql(const QString &) const { return {}; }

QString Dialect::upperExpression(const QString &expression) const
{
    return upperFunction() + QLatin1Char('(') + expression + QLatin1Char(')');
}

QString Dialect::trimmedCodePrefix(const QString &column, int dropped) const
{
    // For a trimmed code "1234" with dropped 2, LENGTH gives 4, so SUBSTR keeps 2 characters,
    // "12". The column text appears twice in the statement.
    return QStringLiteral("SUBSTR(") + column + QStringLiteral(", 1, LENGTH(TRIM(") + column + QStringLiteral(")) - ")
        + QString::number(dropped) + QLatin1Char(')');
}

QString Dialect::numericLiteral(const Money &value, QChar configuredSeparator) const { return NumericOrZero(value, configuredSeparator); }

// Without parking, the select itself is what runs, in step with the ReadTwice default; the block,
// release and table-name texts below are empty.
QString Dialect::parkSourceSql(const QString &, const QString &selectSql) const { return selectSql; }
QString Dialect::sourceBlockSql(const QString &, qint64, int) const { return {}; }
QString Dialect::releaseSourceSql(const QString &) const { return {}; }
QString Dialect::parkedTableName(const QString &) const { return {}; }
QString Dialect::lockWaitSql(int) const { return {}; }
QString Dialect::tryTransactionLockSql(qint64) const { return {}; }

// The dialect is looked up again on every call, so it follows the current session's serverType.
const Dialect &currentDialect() { return Dialect::forServerType(session().serverType); }

QString SqlDate(const QString &t, const Dialect &dialect) { return allDigits(t, 8) ? dialect.sqlDateFromDigits(t) : QString(); }

QString SqlDateTime(const QString &t, const Dialect &dialect)
{
    if (!allDigits(t, 14))
        return {};
    // Fourteen digits read as DDMMYYYYhhmmss: "31012024235959" gives 31 January 2024 at 23:59:59,
    // while hour 24 or second 60 fails isValid and gives empty text.
    const QDate d(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
    const QTime tm(t.mid(8, 2).toInt(), t.mid(10, 2).toInt(), t.mid(12, 2).toInt());
    if (!d.isValid() || !tm.isValid())
        return {};
    return dialect.sqlDateTime(QDateTime(d, tm));
}

QString SqlToday(const Dialect &dialect) { return dialect.sqlToday(); }

// These forms just use the current session's dialect.
QString SqlDate(const QString &t) { return SqlDate(t, currentDialect()); }
QString SqlDateTime(const QString &t) { return SqlDateTime(t, currentDialect()); }
QString SqlToday() { return SqlToday(currentDialect()); }

} // namespace gtr
