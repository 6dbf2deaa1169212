/*
 * Reads a typed percentage into a reading state and a Money value. The rule-percent range check
 * and the text a field keeps after editing are both built on that reading.
 */
#include "rules/PercentInput.h"

#include "common/Conversions.h"

namespace gtr {

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

TypedPercent readPercent(const QString &typed, QChar configuredSeparator)
{
    TypedPercent result;
    QString t = typed.trimmed();
    // Only one leading sign is removed; a second sign fails the character scan below.
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    bool digit = false;
    for (const QChar c : t) {
        if (isAsciiDigit(c))
            digit = true;
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            return result;
    }
    if (!digit)
        return result;
    QString whole = t;
    QString fraction;
    // A comma fixes the decimal point. For example, "1.234,5" keeps the whole part "1.234", drops
    // its dots to get "1234", and reads 1234.5. Any "," or "." after the comma makes the text
    // unreadable.
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (t.indexOf(QLatin1Char(','), comma + 1) >= 0 || t.indexOf(QLatin1Char('.'), comma + 1) >= 0)
            return result;
        whole = t.left(comma);
        whole.remove(QLatin1Char('.'));
        fraction = t.mid(comma + 1);
    } else if (configuredSeparator == QLatin1Char('.') && t.count(QLatin1Char('.')) == 1) {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        whole = t.left(point);
        fraction = t.mid(point + 1);
    } else {
        // With no decimal point, every dot groups thousands, so with "," configured, "12.5" reads
        // as 125.
        whole.remove(QLatin1Char('.'));
    }
    // Trailing zeros are dropped first. "25,500" passes with the fraction "5", while "100,001"
    // keeps three digits and is refused.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > 2) {
        result.reading = PercentReading::TooManyDecimals;
        return result;
    }
    // ",5" leaves an empty whole part, so it reads as 0.5.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString number = whole;
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    const std::optional<Money> value = Money::parse(number);
    if (!value)
        return result;
    result.reading = PercentReading::Ok;
    result.value = negative ? -*value : *value;
    return result;
}

QString tooManyDecimalsText() { return QStringLiteral("Percentual com mais de duas casas decimais. Verifique e corrija"); }

PercentCheck checkRulePercent(const QString &typed, QChar configuredSeparator)
{
    PercentCheck check;
    const TypedPercent p = readPercent(typed, configuredSeparator);
    check.value = p.value;
    // The tests run in this order: too many decimals, then unreadable text, then the range. Each
    // gets its own message.
    if (p.reading == PercentReading::TooManyDecimals)
        check.message = tooManyDecimalsText();
    else if (!p.ok())
        check.message = QStringLiteral("Valor do percentual inválido.");
    else if (p.value <= Money() || p.value > Money::fromInt(100))
        check.message = QStringLiteral("Percentual da rateio inválido. Verifique e corrija");
    return check;
}

QString percentOnScreen(const Money &value) { return FormatRegional(value.rounded(2), 2); }

QString percentFieldText(const QString &typed, QChar configuredSeparator)
{
    const TypedPercent p = readPercent(typed, configuredSeparator);
    if (p.reading == PercentReading::TooManyDecimals)
        return typed;
    // A negative value falls to zero here as well.
    return percentOnScreen(p.ok() && !p.value.isNegative() ? p.value : Money());
}

} // namespace gtr
