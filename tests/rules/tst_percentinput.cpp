/*
 * Table-driven QtTest cases pin down how typed percent text is read, checked, redisplayed and used
 * as a consult range. Each *_data slot fills a table, and QtTest feeds its rows one at a time to
 * the slot of the same name. That slot calls one function, or normaliseConsultFilters followed by
 * checkFinalPercent, and compares what it returns. Across these rows a comma is read as the
 * decimal mark. A point is a decimal mark only where it is the configured separator and no comma
 * follows it; otherwise it is dropped as grouping.
 */
#include "rules/PercentInput.h"
#include "rules/RuleConsult.h"
#include "TestMain.h"

using namespace gtr;

// Registering PercentReading with the meta-type system lets it serve as a QTest column type and
// pass through QFETCH.
Q_DECLARE_METATYPE(gtr::PercentReading)

class TestPercentInput : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void ruleCheck_data();
    void ruleCheck();
    void fieldText_data();
    void fieldText();
    void consultRange_data();
    void consultRange();
};

void TestPercentInput::reading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("separator"); // the configuration's
    QTest::addColumn<PercentReading>("reading");
    QTest::addColumn<QString>("value"); // four decimals, point
    const auto ok = PercentReading::Ok;
    const auto many = PercentReading::TooManyDecimals;
    const auto bad = PercentReading::Unreadable;
    QTest::newRow("whole") << "25"
                           << "," << ok << "25.0000";
    QTest::newRow("comma decimals") << "33,33"
                                    << "," << ok << "33.3300";
    QTest::newRow("one decimal") << "12,5"
                                 << "." << ok << "12.5000";
    QTest::newRow("comma before nothing") << "25,"
                                          << "," << ok << "25.0000";
    QTest::newRow("leading comma") << ",5"
                                   << "," << ok << "0.5000";
    QTest::newRow("blanks and sign") << "  -7,25 "
                                     << "," << ok << "-7.2500";
    // Even with the point configured, a point followed by a comma counts as grouping and the comma
    // as the decimal mark, so 1.000,50 gives 1000.5.
    QTest::newRow("grouping with comma decimals") << "1.000,50"
                                                  << "." << ok << "1000.5000";
    // With the comma configured, the point is dropped as a grouping mark, so 25.5 reads as 255.
    QTest::newRow("point is grouping where the comma is configured") << "25.5"
                                                                     << "," << ok << "255.0000";
    QTest::newRow("point is the decimal where it is configured") << "25.5"
                                                                 << "." << ok << "25.5000";
    // A non-zero third decimal is refused as TooManyDecimals, and a refused reading carries a zero
    // value.
    QTest::newRow("three decimals") << "100,001"
                                    << "," << many << "0.0000";
    QTest::newRow("three decimals after a configured point") << "100.001"
                                                             << "." << many << "0.0000";
    // Zeros past the second decimal are accepted: 40,000 is exactly 40,00, so it reads Ok.
    QTest::newRow("three decimals, last one zero") << "40,000"
                                                   << "," << ok << "40.0000";
    QTest::newRow("four decimals") << "33,3333"
                                   << "," << many << "0.0000";
    // Empty text is Unreadable rather than zero.
    QTest::newRow("empty") << ""
                           << "," << bad << "0.0000";
    QTest::newRow("letters") << "abc"
                             << "," << bad << "0.0000";
    QTest::newRow("two commas") << "1,2,3"
                                << "," << bad << "0.0000";
    QTest::newRow("point after the comma") << "1,2.3"
                                           << "," << bad << "0.0000";
    QTest::newRow("percent sign") << "25%"
                                  << "," << bad << "0.0000";
}

void TestPercentInput::reading()
{
    QFETCH(QString, typed);
    QFETCH(QString, separator);
    QFETCH(PercentReading, reading);
    QFETCH(QString, value);
    // Only the first character of the separator column is passed on. The value is compared as
    // four-decimal text, so 12,5 must give 12.5000 with a point, whatever the separator.
    const TypedPercent p = readPercent(typed, separator.at(0));
    QCOMPARE(p.reading, reading);
    QCOMPARE(p.value.toString(4), value);
}

// An empty message means the rule's percent is accepted. 100 itself passes, while anything above
// 100, zero or a negative value gets the range message.
void TestPercentInput::ruleCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("inside the range") << "99,99"
                                      << "";
    QTest::newRow("a hundred") << "100"
                               << "";
    QTest::newRow("a hundred and a hundredth") << "100,01"
                                               << "Percentual da rateio inválido. Verifique e corrija";
    // The decimals check comes before the range check: 100,001 is above 100, yet it gets the
    // decimals message.
    QTest::newRow("a hundred and a thousandth") << "100,001"
                                                << "Percentual com mais de duas casas decimais. Verifique e corrija";
    QTest::newRow("zero") << "0"
                          << "Percentual da rateio inválido. Verifique e corrija";
    QTest::newRow("negative") << "-5"
                              << "Percentual da rateio inválido. Verifique e corrija";
    // Text that cannot be read at all gets its own message, separate from the range one.
    QTest::newRow("not a number") << "x"
                                  << "Valor do percentual inválido.";
}

void TestPercentInput::ruleCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Every row is typed with the comma as separator, and only the message of the result is
    // compared.
    QCOMPARE(checkRulePercent(typed, QLatin1Char(',')).message, message);
}

// Readable values come back with two decimals and a comma, e.g. 12,5 becomes 12,50.
void TestPercentInput::fieldText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "25"
                           << "25,00";
    QTest::newRow("one decimal") << "12,5"
                                 << "12,50";
    QTest::newRow("too many decimals stay for the check") << "100,001"
                                                          << "100,001";
    // Unreadable or negative text is replaced by 0,00 instead of being kept.
    QTest::newRow("unreadable") << "abc"
                                << "0,00";
    QTest::newRow("negative") << "-3"
                              << "0,00";
}

void TestPercentInput::fieldText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(percentFieldText(typed, QLatin1Char(',')), shown);
}

// Empty bounds become the full range 0,00 to 100,00, and an empty message means checkFinalPercent
// accepts the pair.
void TestPercentInput::consultRange_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("shownInicial");
    QTest::addColumn<QString>("shownFinal");
    QTest::addColumn<QString>("message");
    QTest::newRow("defaults") << ""
                              << ""
                              << "0,00"
                              << "100,00"
                              << "";
    QTest::newRow("typed") << "10"
                           << "50,5"
                           << "10,00"
                           << "50,50"
                           << "";
    // A final bound with three decimals is kept as typed, as in fieldText, so checkFinalPercent
    // still sees the third decimal.
    QTest::newRow("final with three decimals") << "0"
                                               << "99,999"
                                               << "0,00"
                                               << "99,999"
                                               << "Percentual com mais de duas casas decimais. Verifique e corrija";
}

// The rules consult shows its range the same way and refuses the same extra decimals.
void TestPercentInput::consultRange()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, shownInicial);
    QFETCH(QString, shownFinal);
    QFETCH(QString, message);
    RuleConsultFilters typed;
    // The filters' separator is a point, yet 50,5 still reads as 50.5, and the shown texts use a
    // comma either way.
    typed.decimalSeparator = QLatin1Char('.');
    typed.percInicial = inicial;
    typed.percFinal = final;
    // Normalising rewrites both percent bounds into display form, and the final-percent check then
    // runs on that normalised copy.
    const RuleConsultFilters f = normaliseConsultFilters(typed);
    QCOMPARE(f.percInicial, shownInicial);
    QCOMPARE(f.percFinal, shownFinal);
    QCOMPARE(checkFinalPercent(f).message, message);
}

GTR_TEST_MAIN(TestPercentInput)
#include "tst_percentinput.moc"
