/*
 * Implements Money's text reading, rounding, percentages and formatting, all on the integer count
 * of ten-thousandths. parse() reads the digits straight into whole and fraction parts, and
 * fromDbText() goes through double only when parse() refuses. rounded() and percentOf() both round
 * half away from zero by looking at the integer remainder. toString() rounds first and then splits
 * the units into whole and fraction digits.
 */
#include "common/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gtr {

namespace {
constexpr std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// C++ division truncates toward zero, and the remainder takes the dividend's sign. A remainder at
// least half the divisor moves the quotient away from zero: -125/10 gives q=-12, r=-5, 10>=10, so
// -13.
std::int64_t divideRounded(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    if (2 * std::llabs(r) >= divisor)
        q += (value < 0) ? -1 : 1;
    return q;
}
} // namespace

std::optional<Money> Money::parse(const QString &text, QChar decimalPoint)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool roundUp = false;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only the first decimal point is accepted; a second one falls through to the digit check
        // and is refused.
        if (c == decimalPoint && !inFraction) {
            inFraction = true;
            continue;
        }
        // isDigit() also accepts non-ASCII digits, so the range check keeps only '0' to '9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - '0';
        if (!inFraction) {
            // Keeps the new whole part at most INT64_MAX / Scale, so that whole * Scale cannot
            // overflow.
            if (whole > (INT64_MAX / Scale - 9) / 10)
                return std::nullopt;
            whole = whole * 10 + d;
        } else if (fractionDigits < 4) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (fractionDigits == 4) {
            roundUp = d >= 5;
            ++fractionDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads the fraction to four digits: "1.5" has fraction 5 with one digit, 5*1000 = 5000, so the
    // result is 10000 + 5000 = 15000 units.
    std::int64_t units = whole * Scale + fraction * pow10(4 - std::min(fractionDigits, 4));
    // The increment is applied to the magnitude before the sign, which is what makes rounding go
    // away from zero.
    if (roundUp)
        ++units;
    return fromUnits(negative ? -units : units);
}

Money Money::fromDbText(const QString &text)
{
    if (auto m = parse(text))
        return *m;
    // Some drivers print floats in exponent form; read those through the double only as a
    // last resort and round straight back to four decimals.
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // Outside Money's range (or not finite) the cast below would be undefined.
    if (!ok || !std::isfinite(d) || std::fabs(d) >= static_cast<double>(INT64_MAX / Scale))
        return {};
    // Adding ±0.5 before the truncating cast rounds half away from zero.
    return fromUnits(static_cast<std::int64_t>(d * Scale + (d < 0 ? -0.5 : 0.5)));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // decimals 2 gives step 100: 12345 units (1.2345) becomes divideRounded(12345,100)=123, times
    // 100 = 12300 (1.23). Negative decimals act as 0.
    const std::int64_t step = pow10(4 - std::max(decimals, 0));
    return fromUnits(divideRounded(m_units, step) * step);
}

// Example: 200.00 at 12.5% is 2000000 * 125000 / 1000000 = 250000 units, which is 25.0000.
Money Money::percentOf(const Money &percentage) const
{
    // units * pct.units / (100 * Scale); 128-bit keeps large amounts exact.
    const __int128 product = static_cast<__int128>(m_units) * percentage.m_units;
    const __int128 divisor = static_cast<__int128>(100) * Scale;
    __int128 q = product / divisor;
    __int128 r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += (product < 0) ? -1 : 1;
    return fromUnits(static_cast<std::int64_t>(q));
}

QString Money::toString(int decimals, QChar decimalPoint) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Money r = rounded(decimals);
    const std::int64_t abs = std::llabs(r.m_units);
    QString s = QString::number(abs / Scale);
    if (decimals > 0) {
        // -1234.5 at 2 decimals: abs 12345000 gives whole 1234 and fraction 5000/100 = 50, so
        // "1234.50", then the sign.
        const std::int64_t frac = (abs % Scale) / pow10(4 - decimals);
        s += decimalPoint;
        s += QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    // The sign is tested on the rounded value, so -0.004 at 2 decimals rounds to 0 and prints
    // "0.00" with no minus.
    if (r.m_units < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace gtr
