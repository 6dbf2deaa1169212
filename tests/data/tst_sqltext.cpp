/*
 * Tests the helpers that turn typed text and Money values into SQL fragments: blanking or doubling
 * apostrophes, padding codes, writing non-negative two-decimal numbers and dialect-specific dates.
 * Several helpers have forms that read the current session's decimalSeparator and serverType when
 * they are called, and forms that take a Session and read its context instead. Because tests
 * change the current session, init resets it before every test function and cleanupTestCase resets
 * it at the end. Each data function supplies the rows that its same-named test fetches.
 */
#include "data/Dialect.h"
#include "data/Session.h"
#include "data/SqlText.h"

#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "TestMain.h"

using namespace gtr;

// Registers Money with Qt's metatype system so it can be a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(gtr::Money)

namespace {
// The parse result is dereferenced without a check, so every literal passed here must be a valid
// amount.
Money amount(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
} // namespace

class TestSqlText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function, so a separator or server type set by one test
    // never reaches the next.
    void init() { resetSession(); }
    void cleanupTestCase() { resetSession(); }

    void sqlSafeText_data();
    void sqlSafeText();
    void sqlSafeTextChangesCallersVariable();
    void sqlQuoted_data();
    void sqlQuoted();
    void padCode_data();
    void padCode();
    void numericOrZero_data();
    void numericOrZero();
    void numericOrZeroOfMoney_data();
    void numericOrZeroOfMoney();
    void numericOrZeroReadsSessionSeparator();
    void sqlNumber_data();
    void sqlNumber();
    void sqlNumberReadsSessionDialect();
    void sessionFormsReadTheHandedSession();
};

// Each apostrophe becomes exactly one blank, so length is kept: a doubled apostrophe turns into
// two blanks, and trailing blanks remain.
void TestSqlText::sqlSafeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name with apostrophe") << "D'Ávila"
                                          << "D Ávila";
    QTest::newRow("injection attempt") << "x' OR '1'='1"
                                       << "x  OR  1 = 1";
    QTest::newRow("doubled apostrophes") << "a''b"
                                         << "a  b";
    QTest::newRow("no apostrophe") << "Receitas"
                                   << "Receitas";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("trailing blanks kept") << "AB'  "
                                          << "AB   ";
}

// Passing a const copy exercises the form that cannot write back; the final check confirms the
// input is unchanged and the result is the same length.
void TestSqlText::sqlSafeText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString constText = text;
    const QString safe = SqlSafeText(constText);
    QCOMPARE(safe, expected);
    QCOMPARE(safe.size(), text.size());
    QCOMPARE(constText, text);
}

// With a non-const variable, SqlSafeText rewrites the caller's string in place and returns the
// same text.
void TestSqlText::sqlSafeTextChangesCallersVariable()
{
    QString typed = QStringLiteral("O'Neil");
    const QString returned = SqlSafeText(typed);
    QCOMPARE(typed, QStringLiteral("O Neil"));
    QCOMPARE(returned, typed);
}

// Each row runs twice, once per separator; the expected text is written with a point, and the
// point is swapped for the separator, so "10,5" under ',' expects "10,50".
void TestSqlText::numericOrZero_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    struct Row {
        const char *name;
        const char *text;
        const char *expected; // written with a point
    };
    // Either mark is accepted as the decimal point when it appears once; when both appear, the
    // last one is the decimal point and the other is grouping. Repeating only one mark, negatives,
    // letters and overflow all give zero. Rounding is half up, done once on the full value:
    // 1.00499 gives 1.00, not 1.01.
    const Row rows[] = {
        {"negative", "-5", "0.00"},
        {"letters", "abc", "0.00"},
        {"digits and letters", "12a", "0.00"},
        {"empty", "", "0.00"},
        {"blanks", "   ", "0.00"},
        {"whole", "12", "12.00"},
        {"zero", "0", "0.00"},
        {"point, one decimal", "10.5", "10.50"},
        {"comma, one decimal", "10,5", "10.50"},
        {"point, two decimals", "10.55", "10.55"},
        {"blanks around", " 10,5 ", "10.50"},
        {"point, three decimals rounded", "1.234", "1.23"},
        {"point, half rounded up", "1.235", "1.24"},
        {"comma, three decimals rounded", "1,235", "1.24"},
        {"no double rounding", "1.00499", "1.00"},
        {"regional grouping", "1.234.567,89", "1234567.89"},
        {"regional grouping, one decimal", "1.234,5", "1234.50"},
        {"comma grouping", "1,234.56", "1234.56"},
        {"repeated points", "1.234.567", "0.00"},
        {"repeated commas", "1,2,3", "0.00"},
        {"point alone", ".", "0.00"},
        {"leading comma", ",5", "0.50"},
        {"trailing point", "5.", "5.00"},
        {"beyond 13 characters", "12345678901234.5", "12345678901234.50"},
        {"too large", "99999999999999999999", "0.00"},
    };
    for (const QChar separator : {QChar(QLatin1Char('.')), QChar(QLatin1Char(','))}) {
        for (const Row &row : rows) {
            QString expected = QString::fromLatin1(row.expected);
            expected.replace(QLatin1Char('.'), separator);
            // Row names start with the separator, as in ". whole" and ", whole", so the two passes
            // stay distinct.
            QTest::addRow("%s %s", qPrintable(QString(separator)), row.name) << separator << QString::fromLatin1(row.text) << expected;
        }
    }
}

void TestSqlText::numericOrZero()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NumericOrZero(text, separator), expected);
}

// The Money form rounds half up to two decimals, turns negatives into zero and writes no grouping;
// any separator other than '.' produces a comma, as ';' with 2.5 gives "2,50".
void TestSqlText::numericOrZeroOfMoney_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("expected");
    const QChar point(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    QTest::newRow("negative, point") << point << amount("-5") << "0.00";
    QTest::newRow("negative, comma") << comma << amount("-0.01") << "0,00";
    QTest::newRow("rounded half up") << comma << amount("1234.125") << "1234,13";
    QTest::newRow("rounded down") << point << amount("0.0049") << "0.00";
    QTest::newRow("no grouping") << point << amount("1234567890123.4") << "1234567890123.40";
    QTest::newRow("other separator means comma") << QChar(QLatin1Char(';')) << amount("2.5") << "2,50";
}

void TestSqlText::numericOrZeroOfMoney()
{
    QFETCH(QChar, separator);
    QFETCH(Money, value);
    QFETCH(QString, expected);
    QCOMPARE(NumericOrZero(value, separator), expected);
}

// The forms without a separator argument read session().decimalSeparator on each call, so changing
// it between calls changes the output. ParseCurrency reads "1.234,567" as 1234.567, which rounds
// to "1234,57".
void TestSqlText::numericOrZeroReadsSessionSeparator()
{
    session().decimalSeparator = QStringLiteral(".");
    QCOMPARE(NumericOrZero(QStringLiteral("10,5")), QStringLiteral("10.50"));
    QCOMPARE(NumericOrZero(amount("-1")), QStringLiteral("0.00"));
    session().decimalSeparator = QStringLiteral(",");
    QCOMPARE(NumericOrZero(QStringLiteral("10.5")), QStringLiteral("10,50"));
    QCOMPARE(NumericOrZero(ParseCurrency(QStringLiteral("1.234,567"))), QStringLiteral("1234,57"));
}

// SqlQuoted doubles each apostrophe, keeps blanks and adds no surrounding quotes.
void TestSqlText::sqlQuoted_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe doubled") << "D'ARC LTDA"
                                        << "D''ARC LTDA";
    QTest::newRow("two apostrophes") << "A' '"
                                     << "A'' ''";
    QTest::newRow("blanks kept") << "NF        "
                                 << "NF        ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSqlText::sqlQuoted()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(SqlQuoted(value), expected);
}

// padCode pads with blanks on the right up to width or cuts to width; a width of zero gives empty
// text.
void TestSqlText::padCode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << "NF" << 5 << "NF   ";
    QTest::newRow("exact") << "ABCDE" << 5 << "ABCDE";
    QTest::newRow("cut") << "ABCDEFG" << 5 << "ABCDE";
    QTest::newRow("empty") << "" << 3 << "   ";
    QTest::newRow("no width") << "AB" << 0 << "";
}

void TestSqlText::padCode()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(gtr::padCode(value, width), expected);
}

// The separator is passed in explicitly, so these rows do not depend on the session; a negative
// amount still gives zero, and 13.333 rounds to 13.33.
void TestSqlText::sqlNumber_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QChar>("configured");
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("expected");
    const QChar point(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    // The two databases tested here read only a point: a comma would split the value in two.
    QTest::newRow("SQLITE, comma configured") << "SQLITE" << comma << amount("60.01") << "60.01";
    QTest::newRow("POSTGRESQL, comma configured") << "POSTGRESQL" << comma << amount("13.333") << "13.33";
    QTest::newRow("SQLITE, point configured") << "SQLITE" << point << amount("6.03") << "6.03";
    QTest::newRow("POSTGRESQL, negative") << "POSTGRESQL" << comma << amount("-0.02") << "0.00";
    // The suite's dialects keep the separator their configuration names.
    for (const char *suite : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "SQLBASE", "ACCESS"}) {
        // With a comma configured, 60.01 is written "60,01" for these dialects.
        QTest::addRow("%s, comma configured", suite) << suite << comma << amount("60.01") << "60,01";
        QTest::addRow("%s, point configured", suite) << suite << point << amount("60.01") << "60.01";
    }
}

void TestSqlText::sqlNumber()
{
    QFETCH(QString, serverType);
    QFETCH(QChar, configured);
    QFETCH(Money, value);
    QFETCH(QString, expected);
    QCOMPARE(SqlNumber(value, Dialect::forServerType(serverType), configured), expected);
}

// The forms taking a session read its configuration, not the current session's.
void TestSqlText::sessionFormsReadTheHandedSession()
{
    // The current session is set opposite to the handed context, so a result read from the wrong
    // session would differ from the expected one.
    session().decimalSeparator = QStringLiteral(",");
    session().serverType = QStringLiteral("SQLSERVER");
    SessionContext context;
    context.decimalSeparator = QStringLiteral(".");
    context.serverType = QStringLiteral("SQLITE");
    const Session handed(nullptr, &context);
    QCOMPARE(NumericOrZero(handed, QStringLiteral("10,5")), QStringLiteral("10.50"));
    QCOMPARE(NumericOrZero(handed, amount("-1")), QStringLiteral("0.00"));
    // 1234.5 comes out as "1234.50" because the handed context names SQLITE and a point.
    QCOMPARE(SqlNumber(handed, amount("1234.5")), QStringLiteral("1234.50"));
    QCOMPARE(SqlDate(handed, QStringLiteral("01022024")),
             SqlDate(QStringLiteral("01022024"), Dialect::forServerType(QStringLiteral("SQLITE"))));
    QCOMPARE(SqlDateTime(handed, QStringLiteral("01022024101500")),
             SqlDateTime(QStringLiteral("01022024101500"), Dialect::forServerType(QStringLiteral("SQLITE"))));
    QCOMPARE(SqlToday(handed), SqlToday(Dialect::forServerType(QStringLiteral("SQLITE"))));
    // Shows that the two sessions' dialects really write different dates; otherwise the equalities
    // above would not tell the sessions apart.
    QVERIFY(SqlDate(handed, QStringLiteral("01022024")) != SqlDate(QStringLiteral("01022024")));
    // The adapters still read the current session.
    QCOMPARE(NumericOrZero(QStringLiteral("10.5")), QStringLiteral("10,50"));
}

// With a comma in the session, SQLITE still writes a point, while SQLSERVER keeps the comma, so
// the server type read at call time decides the separator.
void TestSqlText::sqlNumberReadsSessionDialect()
{
    session().decimalSeparator = QStringLiteral(",");
    session().serverType = QStringLiteral("SQLITE");
    QCOMPARE(SqlNumber(amount("1234.5")), QStringLiteral("1234.50"));
    session().serverType = QStringLiteral("SQLSERVER");
    QCOMPARE(SqlNumber(amount("1234.5")), QStringLiteral("1234,50"));
}

GTR_TEST_MAIN(TestSqlText)
#include "tst_sqltext.moc"
