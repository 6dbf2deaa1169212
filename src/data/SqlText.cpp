#include "data/SqlText.h"

#include "common/SessionContext.h"
#include "data/Session.h"

#include <algorithm>

namespace gtr {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The configured separator: a point when the configuration says so; anything else is a comma.
QChar outputSeparator(QChar decimalSeparator) { return decimalSeparator == QLatin1Char('.') ? QLatin1Char('.') : QLatin1Char(','); }

QString zeroAmount(QChar decimalSeparator) { return QStringLiteral("0") + outputSeparator(decimalSeparator) + QStringLiteral("00"); }

qsizetype lastSeparatorIndex(const QString &text)
{
    return std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
}

} // namespace

QString SqlSafeText(const QString &text)
{
    QString safe = text;
    safe.replace(QLatin1Char('\''), QLatin1Char(' '));
    return safe;
}

QString SqlSafeText(QString &text)
{
    text.replace(QLatin1Char('\''), QLatin1Char(' '));
    return text;
}

QString SqlQuoted(const QString &valueFromDatabase)
{
    if (!valueFromDatabase.contains(QLatin1Char('\'')))
        return valueFromDatabase;
    QString out = valueFromDatabase;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString padCode(const QString &value, int width)
{
    if (width <= 0)
        return {};
    return value.leftJustified(width, QLatin1Char(' '), true);
}

QString NumericOrZero(const QString &text, QChar decimalSeparator)
{
    const QString s = text.trimmed();
    const bool plainAmount =
        std::all_of(s.cbegin(), s.cend(), [](QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.') || c == QLatin1Char(','); });
    if (s.isEmpty() || !plainAmount)
        return zeroAmount(decimalSeparator);

    // The last "." or "," is the decimal separator and the other kind before it is grouping;
    // the same kind repeated ("1.234.567") leaves the value unknown, so it gives zero.
    QString whole = s;
    QString fraction;
    const qsizetype last = lastSeparatorIndex(s);
    if (last >= 0) {
        const QChar decimal = s[last];
        whole = s.left(last);
        whole.remove(decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        if (whole.contains(decimal))
            return zeroAmount(decimalSeparator);
        // Four digits decide the rounding to two without rounding twice.
        fraction = s.mid(last + 1).left(4);
    }
    const std::optional<Money> value = Money::parse(whole + QLatin1Char('.') + fraction, QLatin1Char('.'));
    if (!value)
        return zeroAmount(decimalSeparator);
    // More than two decimals are rounded, half away from zero.
    return NumericOrZero(*value, decimalSeparator);
}

QString NumericOrZero(const Session &session, const QString &text) { return NumericOrZero(text, session.context().decimalChar()); }

// The adapter for the suite's callers.
QString NumericOrZero(const QString &text) { return NumericOrZero(Session::current(), text); }

QString NumericOrZero(const Money &value, QChar decimalSeparator)
{
    if (value.isNegative())
        return zeroAmount(decimalSeparator);
    return value.toString(2, outputSeparator(decimalSeparator));
}

QString NumericOrZero(const Session &session, const Money &value) { return NumericOrZero(value, session.context().decimalChar()); }

// The adapter for the suite's callers.
QString NumericOrZero(const Money &value) { return NumericOrZero(Session::current(), value); }

QString SqlNumber(const Money &value, const Dialect &dialect, QChar configuredSeparator)
{
    return dialect.numericLiteral(value, configuredSeparator);
}

QString SqlNumber(const Session &session, const Money &value)
{
    return SqlNumber(value, session.dialect(), session.context().decimalChar());
}

// Adapters over the current session.
QString SqlNumber(const Money &value, const Dialect &dialect)
{
    return SqlNumber(value, dialect, Session::current().context().decimalChar());
}

QString SqlNumber(const Money &value) { return SqlNumber(Session::current(), value); }

QString SqlDate(const Session &session, const QString &ddmmyyyy) { return SqlDate(ddmmyyyy, session.dialect()); }

QString SqlDateTime(const Session &session, const QString &ddmmyyyyhhmmss) { return SqlDateTime(ddmmyyyyhhmmss, session.dialect()); }

QString SqlToday(const Session &session) { return SqlToday(session.dialect()); }

} // namespace gtr
