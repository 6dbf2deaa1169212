#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace gtr {

// Fixed-point amount with four decimals, held as a count of ten-thousandths, like the
// suite's currency values. Money never passes through double.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths)
    {
        Money m;
        m.m_units = tenThousandths;
        return m;
    }
    static constexpr Money fromInt(std::int64_t whole) { return fromUnits(whole * Scale); }

    // Reads a plain decimal text as databases print it ("-1234.5", "12", "1e2" is refused).
    // Digits beyond the fourth decimal are rounded half away from zero.
    static std::optional<Money> parse(const QString &text, QChar decimalPoint = QLatin1Char('.'));
    // As parse(), but an empty or unreadable text gives zero (a null column reads as zero).
    static Money fromDbText(const QString &text);

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounds half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;
    // Multiplies by a percentage and divides by 100, rounding the result to four decimals.
    Money percentOf(const Money &percentage) const;

    // Plain text with the given decimals and separator, no thousands grouping ("-1234.50").
    QString toString(int decimals = 2, QChar decimalPoint = QLatin1Char('.')) const;

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};

} // namespace gtr
