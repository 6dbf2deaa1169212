/*
 * Pins down Money, a fixed-point amount whose units() are ten-thousandths held in a qint64, so
 * 1234.5 is 12345000 units. Money::parse reads user text strictly with a given decimal point and
 * returns an empty optional when it refuses the text. fromDbText reads database text more loosely
 * and gives zero units when it cannot. rounded, percentOf and toString round half away from zero,
 * and the large rows sit near the qint64 limit to check that none of them overflows.
 */
#include "common/Money.h"
#include "TestMain.h"

#include <cstdint>
#include <limits>

using namespace gtr;

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void fromDbText_data();
    void fromDbText();
    void rounded_data();
    void rounded();
    void percentOf_data();
    void percentOf();
    void toString_data();
    void toString();
};

// Digits beyond four decimals are rounded by the fifth: "0.00005" gives 1 unit, "0.000049999"
// gives 0, and "0.99995" carries into a whole 10000. Only plain digits with one optional sign and
// one decimal point are accepted, so exponents, grouping, inner blanks and non-ASCII digits are
// refused.
void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalPoint");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");

    const QChar point(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    QTest::newRow("decimals") << "1234.5" << point << true << qint64(12345000);
    QTest::newRow("negative") << "-1234.5" << point << true << qint64(-12345000);
    QTest::newRow("plus sign") << "+7" << point << true << qint64(70000);
    QTest::newRow("whole") << "12" << point << true << qint64(120000);
    QTest::newRow("blanks around") << "  3.25  " << point << true << qint64(32500);
    QTest::newRow("no whole part") << ".5" << point << true << qint64(5000);
    QTest::newRow("four decimals exact") << "0.0001" << point << true << qint64(1);
    QTest::newRow("fifth decimal 5 rounds up") << "0.00005" << point << true << qint64(1);
    QTest::newRow("fifth decimal 4 rounds down") << "0.000049999" << point << true << qint64(0);
    QTest::newRow("negative half away from zero") << "-0.00005" << point << true << qint64(-1);
    QTest::newRow("rounding carries into whole") << "0.99995" << point << true << qint64(10000);
    QTest::newRow("many decimals") << "1.23456789" << point << true << qint64(12346);
    QTest::newRow("comma as decimal point") << "1,5" << comma << true << qint64(15000);
    // This value sits just under the qint64 maximum of 9223372036854775807 units; twenty nines
    // exceed it and are refused.
    QTest::newRow("large") << "900000000000000.9999" << point << true << qint64(9000000000000009999);
    QTest::newRow("beyond range refused") << "99999999999999999999" << point << false << qint64(0);
    QTest::newRow("point when comma expected") << "1.5" << comma << false << qint64(0);
    QTest::newRow("empty") << "" << point << false << qint64(0);
    QTest::newRow("blanks only") << "   " << point << false << qint64(0);
    QTest::newRow("letters") << "abc" << point << false << qint64(0);
    QTest::newRow("exponent") << "1e2" << point << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << point << false << qint64(0);
    QTest::newRow("sign alone") << "-" << point << false << qint64(0);
    QTest::newRow("point alone") << "." << point << false << qint64(0);
    QTest::newRow("inner blank") << "1 000" << point << false << qint64(0);
    QTest::newRow("grouping") << "1,000.5" << point << false << qint64(0);
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0663)) << point << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalPoint);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    // Units are compared only when parsing succeeded, since a refused text carries no value.
    const std::optional<Money> m = Money::parse(text, decimalPoint);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->units(), units);
}

// Database text may use exponent form: "1.5E-3" is 0.0015, or 15 units, and "-2.5e1" is -25. Null,
// unreadable and not-a-number text comes back as zero units.
void TestMoney::fromDbText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("plain") << "-1234.5000" << qint64(-12345000);
    QTest::newRow("null") << QString() << qint64(0);
    QTest::newRow("unreadable") << "abc" << qint64(0);
    QTest::newRow("exponent") << "1e2" << qint64(1000000);
    QTest::newRow("small exponent") << "1.5E-3" << qint64(15);
    QTest::newRow("negative exponent form") << "-2.5e1" << qint64(-250000);
    QTest::newRow("exponent beyond range") << "1e300" << qint64(0);
    QTest::newRow("digits beyond range") << "99999999999999999999" << qint64(0);
    QTest::newRow("not a number") << "nan" << qint64(0);
}

void TestMoney::fromDbText()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    // Values beyond the range read as zero rather than as an overflowed amount.
    QCOMPARE(Money::fromDbText(text).units(), units);
}

// Rounds to the given number of decimals, half away from zero, and keeps the result in units:
// 10050 is 1.0050, which becomes 1.01, or 10100 units. Negative decimals act as 0, so 1.5 rounds
// to 2, and 4 or more decimals leave the value unchanged.
void TestMoney::rounded_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half up to 2") << qint64(10050) << 2 << qint64(10100);
    QTest::newRow("negative half away to 2") << qint64(-10050) << 2 << qint64(-10100);
    QTest::newRow("below half to 2") << qint64(10049) << 2 << qint64(10000);
    QTest::newRow("negative below half to 2") << qint64(-10049) << 2 << qint64(-10000);
    QTest::newRow("half up to 0") << qint64(25000) << 0 << qint64(30000);
    QTest::newRow("negative half away to 0") << qint64(-25000) << 0 << qint64(-30000);
    QTest::newRow("to 3") << qint64(12345) << 3 << qint64(12350);
    QTest::newRow("4 keeps") << qint64(12345) << 4 << qint64(12345);
    QTest::newRow("below zero decimals is 0") << qint64(15000) << -1 << qint64(20000);
    // Rounding up here ends near the qint64 limit without overflowing.
    QTest::newRow("large") << qint64(9000000000000009950) << 2 << qint64(9000000000000010000);
}

void TestMoney::rounded()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromUnits(units).rounded(decimals).units(), expected);
}

// The result is the amount times the percentage over 100, rounded to four decimals half away from
// zero. 0.01 at 33.33 gives 0.003333 and so 0.0033, while 0.0003 at 50 gives 0.00015 and so
// 0.0002.
void TestMoney::percentOf_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole numbers") << "600"
                                   << "50"
                                   << "300";
    QTest::newRow("fractional percentage") << "100"
                                           << "12.5"
                                           << "12.5";
    QTest::newRow("hundred percent") << "1234.5678"
                                     << "100"
                                     << "1234.5678";
    QTest::newRow("third") << "100"
                           << "33.33"
                           << "33.33";
    QTest::newRow("result rounded to four") << "0.01"
                                            << "33.33"
                                            << "0.0033";
    QTest::newRow("half rounds up") << "0.0003"
                                    << "50"
                                    << "0.0002";
    QTest::newRow("negative half away from zero") << "-0.0003"
                                                  << "50"
                                                  << "-0.0002";
    QTest::newRow("zero percentage") << "1234"
                                     << "0"
                                     << "0";
    QTest::newRow("large amount exact") << "900000000000.0001"
                                        << "100"
                                        << "900000000000.0001";
    // Multiplying the two unit counts here, 9000000000000000 by 123400, would exceed qint64, so
    // this row checks that the share still comes out exactly 111060000000.
    QTest::newRow("large amount share") << "900000000000.0000"
                                        << "12.34"
                                        << "111060000000";
}

void TestMoney::percentOf()
{
    QFETCH(QString, amount);
    QFETCH(QString, percentage);
    QFETCH(QString, expected);
    // Both operands and the expectation come from point-decimal literals, so the comparison is
    // made in units.
    const Money result = Money::parse(amount)->percentOf(*Money::parse(percentage));
    QCOMPARE(result.units(), Money::parse(expected)->units());
}

// toString rounds half away from zero to the requested decimals, clamped to four, and writes the
// chosen decimal point: 50 units, or 0.005, prints as "0.01". A negative value that rounds to zero
// prints without a minus sign. The qint64 maximum prints exactly as 922337203685477.5807.
void TestMoney::toString_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QChar>("decimalPoint");
    QTest::addColumn<QString>("expected");
    const QChar point(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    QTest::newRow("two decimals") << qint64(12345000) << 2 << point << "1234.50";
    QTest::newRow("negative") << qint64(-12345000) << 2 << point << "-1234.50";
    QTest::newRow("comma") << qint64(12345000) << 2 << comma << "1234,50";
    QTest::newRow("below one") << qint64(500) << 2 << point << "0.05";
    QTest::newRow("negative below one") << qint64(-500) << 2 << point << "-0.05";
    QTest::newRow("rounded half up") << qint64(50) << 2 << point << "0.01";
    QTest::newRow("negative rounded away") << qint64(-50) << 2 << point << "-0.01";
    QTest::newRow("negative rounding to zero has no sign") << qint64(-49) << 2 << point << "0.00";
    QTest::newRow("no decimals") << qint64(25000) << 0 << point << "3";
    QTest::newRow("four decimals") << qint64(-1) << 4 << point << "-0.0001";
    QTest::newRow("decimals clamped") << qint64(12345) << 6 << point << "1.2345";
    QTest::newRow("zero") << qint64(0) << 2 << comma << "0,00";
    QTest::newRow("largest value") << std::numeric_limits<qint64>::max() << 4 << point << "922337203685477.5807";
    QTest::newRow("large negative") << qint64(-9000000000000009999) << 2 << point << "-900000000000001.00";
}

void TestMoney::toString()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(QChar, decimalPoint);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromUnits(units).toString(decimals, decimalPoint), expected);
}

GTR_TEST_MAIN(TestMoney)
#include "tst_money.moc"
