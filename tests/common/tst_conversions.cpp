/*
 * Drives the string, date, file and currency helpers from common/Conversions.h through Qt Test
 * data tables. Each *_data slot adds named rows of inputs and expected outputs, and the matching
 * slot fetches one row at a time and compares the helper's result. Several helpers read session
 * settings such as the decimal separator and the account mask. init() and cleanupTestCase()
 * therefore reset the shared session, and the tests that edit it rely on that reset to start from
 * defaults. Money values enter the tables through amount(), and currency results are compared by
 * their unit counts.
 */
#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace gtr;

// Registers Money with Qt's meta-type system so that addColumn<Money> and QFETCH can carry it in
// data rows.
Q_DECLARE_METATYPE(gtr::Money)

namespace {
// Builds an expected Money from a literal written with a point decimal, such as amount("1234.56"),
// whatever separator the row itself tests.
Money amount(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
} // namespace

class TestConversions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so a session edit made by one test, such as the decimal
    // separator or the account mask, does not carry into the next.
    void init() { resetSession(); }
    // Leaves the shared session at its defaults once the whole class has run.
    void cleanupTestCase() { resetSession(); }

    void findText_data();
    void findText();
    void removeAmpersands_data();
    void removeAmpersands();
    void blankControlChars_data();
    void blankControlChars();
    void rTrim_data();
    void rTrim();
    void removeAccents_data();
    void removeAccents();
    void getMonthName_data();
    void getMonthName();
    void lastDayOfMonth_data();
    void lastDayOfMonth();
    void expandYear_data();
    void expandYear();
    void folderExists();
    void parseCurrency_data();
    void parseCurrency();
    void parseCurrencyReadsSessionSeparator();
    void formatRegional_data();
    void formatRegional();
    void formatContaContabil_data();
    void formatContaContabil();
    void formatContaContabilReadsSessionMask();
    void moduleCaption_data();
    void moduleCaption();
};

// The rows pin FindText to the one-based position of the first match, with 0 for no match:
// "Despesas" starts at the twelfth character of "Receitas e Despesas". Matching is case-sensitive,
// and an empty needle reports 1 even in empty text.
void TestConversions::findText_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<int>("expected");
    QTest::newRow("found") << "Despesas"
                           << "Receitas e Despesas" << 12;
    QTest::newRow("at start") << "R"
                              << "Receitas" << 1;
    QTest::newRow("first of several") << "-"
                                      << "10.3.1- a - b" << 7;
    QTest::newRow("absent") << "x"
                            << "Receitas" << 0;
    QTest::newRow("case-sensitive") << "receitas"
                                    << "Receitas" << 0;
    QTest::newRow("longer than text") << "Receitas!"
                                      << "Receitas" << 0;
    QTest::newRow("empty needle") << ""
                                  << "Receitas" << 1;
    QTest::newRow("empty needle, empty text") << ""
                                              << "" << 1;
    QTest::newRow("empty text") << "a"
                                << "" << 0;
}

void TestConversions::findText()
{
    QFETCH(QString, needle);
    QFETCH(QString, haystack);
    QFETCH(int, expected);
    QCOMPARE(FindText(needle, haystack), expected);
}

// Every ampersand is dropped, with no escape for a doubled one: "A && B &C" loses three characters
// and becomes "A  B C".
void TestConversions::removeAmpersands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("menu accelerator") << "&Sair"
                                      << "Sair";
    QTest::newRow("several") << "A && B &C"
                             << "A  B C";
    QTest::newRow("none") << "Consulta"
                          << "Consulta";
    QTest::newRow("only ampersands") << "&&"
                                     << "";
}

void TestConversions::removeAmpersands()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RemoveAmpersands(text), expected);
}

// Each character with code 0 to 31 becomes one blank, so CR LF yields two blanks and the length
// never changes. Blank, DEL (127) and accented letters stay as they are.
void TestConversions::blankControlChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF") << "linha 1\r\nlinha 2"
                           << "linha 1  linha 2";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("NUL and code 31") << QString(QChar(0)) + QStringLiteral("x") + QChar(31) << " x ";
    QTest::newRow("blank and DEL kept") << QStringLiteral(" x") + QChar(127) << QStringLiteral(" x") + QChar(127);
    QTest::newRow("accents kept") << "Observação\n"
                                  << "Observação ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestConversions::blankControlChars()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BlankControlChars(text), expected);
}

// Only trailing spaces are removed and leading blanks are kept. A line break does not count as a
// blank, so "fim" followed by a newline and a space keeps its newline.
void TestConversions::rTrim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded code") << "ADM            "
                                 << "ADM";
    QTest::newRow("leading blanks kept") << "  10  "
                                         << "  10";
    QTest::newRow("line break is not a blank") << "fim\n "
                                               << "fim\n";
    QTest::newRow("all blanks") << "   "
                                << "";
}

void TestConversions::rTrim()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RTrim(text), expected);
}

// Accented vowels, ñ and ç map to their base letter in either case, and each bare mark ~ ´ ^ ` ¨
// becomes a blank. Letters outside that set, such as ý, ß or Ø, pass through untouched.
void TestConversions::removeAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("marks alone") << "~´^`¨"
                                 << "     ";
    QTest::newRow("a") << "ãáâàä ÃÁÂÀÄ"
                       << "aaaaa AAAAA";
    QTest::newRow("e") << "éêèë ÉÊÈË"
                       << "eeee EEEE";
    QTest::newRow("i") << "íîìï ÍÎÌÏ"
                       << "iiii IIII";
    QTest::newRow("o") << "õóôòö ÕÓÔÒÖ"
                       << "ooooo OOOOO";
    QTest::newRow("u") << "úûùü ÚÛÙÜ"
                       << "uuuu UUUU";
    QTest::newRow("n") << "ñÑ"
                       << "nN";
    QTest::newRow("c") << "çÇ"
                       << "cC";
    QTest::newRow("words") << "Aplicação Orçamentária São Paulo"
                           << "Aplicacao Orcamentaria Sao Paulo";
    QTest::newRow("letters outside the table kept") << "ýÿß Øå"
                                                    << "ýÿß Øå";
    QTest::newRow("plain text") << "ABC 123"
                                << "ABC 123";
}

void TestConversions::removeAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RemoveAccents(text), expected);
}

// There is one row per month, named by the expected Portuguese name. Day 28 exists in every month,
// so each date is valid. An invalid QDate yields an empty name.
void TestConversions::getMonthName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    const QStringList names = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int month = 1; month <= 12; ++month)
        QTest::newRow(qPrintable(names[month - 1])) << QDate(2023, month, 28) << names[month - 1];
    QTest::newRow("invalid date") << QDate() << "";
}

void TestConversions::getMonthName()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(GetMonthName(date), expected);
}

// The rows cover 28-, 29-, 30- and 31-day months, first and last days, and two century rows
// confirming that a century year is leap only when divisible by 400. An invalid date maps to an
// invalid date.
void TestConversions::lastDayOfMonth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("February leap year, first") << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("February leap year, last") << QDate(2024, 2, 29) << QDate(2024, 2, 29);
    QTest::newRow("February common year") << QDate(2023, 2, 15) << QDate(2023, 2, 28);
    QTest::newRow("February 1900, not leap") << QDate(1900, 2, 10) << QDate(1900, 2, 28);
    QTest::newRow("February 2000, leap") << QDate(2000, 2, 10) << QDate(2000, 2, 29);
    QTest::newRow("January") << QDate(2023, 1, 1) << QDate(2023, 1, 31);
    QTest::newRow("April") << QDate(2023, 4, 30) << QDate(2023, 4, 30);
    QTest::newRow("September") << QDate(2023, 9, 2) << QDate(2023, 9, 30);
    QTest::newRow("November") << QDate(2023, 11, 2) << QDate(2023, 11, 30);
    QTest::newRow("December") << QDate(2023, 12, 31) << QDate(2023, 12, 31);
    QTest::newRow("invalid date") << QDate() << QDate();
}

void TestConversions::lastDayOfMonth()
{
    QFETCH(QDate, date);
    QFETCH(QDate, expected);
    QCOMPARE(LastDayOfMonth(date), expected);
}

// Only six-digit text gains a century, inserted before its last two digits. The rows put the cut
// between 89 and 90, so "311289" becomes "31122089" while "150695" becomes "15061995". Seven- or
// eight-character text, masked text and empty text come back unchanged.
void TestConversions::expandYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("89 is 2089") << "311289"
                                << "31122089";
    QTest::newRow("05 is 2005") << "010105"
                                << "01012005";
    QTest::newRow("95 is 1995") << "150695"
                                << "15061995";
    QTest::newRow("99 is 1999") << "311299"
                                << "31121999";
    QTest::newRow("90 is 1990") << "010190"
                                << "01011990";
    QTest::newRow("00 is 2000") << "010100"
                                << "01012000";
    QTest::newRow("eight digits unchanged") << "31121999"
                                            << "31121999";
    QTest::newRow("seven digits unchanged") << "3112999"
                                            << "3112999";
    QTest::newRow("masked text unchanged") << "31/12/99"
                                           << "31/12/99";
    QTest::newRow("empty unchanged") << ""
                                     << "";
}

void TestConversions::expandYear()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ExpandYear(text), expected);
}

// A real file is created inside a temporary folder so that both an existing folder and an existing
// file path can be checked, and QTemporaryDir removes everything when it goes out of scope. The
// checks expect true for the folder with or without a trailing slash and for the file itself. They
// expect false for absent paths and for an empty string.
void TestConversions::folderExists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("rel.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    QVERIFY(FolderExists(dir.path()));
    QVERIFY(FolderExists(dir.path() + QLatin1Char('/')));
    QVERIFY(FolderExists(file));
    QVERIFY(!FolderExists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!FolderExists(dir.filePath(QStringLiteral("missing/rel.txt"))));
    QVERIFY(!FolderExists(QString()));
}

// With a comma separator the reading is strict. Points are grouping and are dropped, so "10.5"
// reads as 105. Any stray character, a second comma, empty text or a value beyond range yields the
// default Money. A fifth decimal rounds the fourth: "1,23455" gives 1.2346.
void TestConversions::parseCurrency_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Money>("expected");

    const QChar comma(QLatin1Char(','));
    QTest::newRow(", thousands and decimals") << comma << "1.234,56" << amount("1234.56");
    QTest::newRow(", decimals") << comma << "10,5" << amount("10.5");
    QTest::newRow(", point is grouping") << comma << "10.5" << amount("105");
    QTest::newRow(", negative") << comma << "-1.234,5" << amount("-1234.5");
    QTest::newRow(", blanks around") << comma << " 7,25 " << amount("7.25");
    QTest::newRow(", five decimals rounded") << comma << "1,23455" << amount("1.2346");
    QTest::newRow(", large") << comma << "123.456.789.012,3456" << amount("123456789012.3456");
    QTest::newRow(", two decimal commas") << comma << "1,2,3" << Money();
    QTest::newRow(", trailing letters") << comma << "12abc" << Money();
    QTest::newRow(", letters") << comma << "abc" << Money();
    QTest::newRow(", empty") << comma << "" << Money();
    QTest::newRow(", too large") << comma << "99999999999999999999" << Money();

    // With a point separator, text whose last separator is a comma is read as in comma mode, so
    // "1.234,5" gives 1234.5. Otherwise the leading number is read and the rest ignored: "1,234.5"
    // stops at the comma and gives 1, and "12.5abc" gives 12.5. Text with no leading digits still
    // yields the default Money.
    const QChar point(QLatin1Char('.'));
    QTest::newRow(". last separator a comma") << point << "1.234,5" << amount("1234.5");
    QTest::newRow(". comma decimals") << point << "10,5" << amount("10.5");
    QTest::newRow(". comma before last point") << point << "1,234.5" << amount("1");
    QTest::newRow(". point decimals") << point << "10.5" << amount("10.5");
    QTest::newRow(". whole") << point << "12" << amount("12");
    QTest::newRow(". negative") << point << "-3.25" << amount("-3.25");
    QTest::newRow(". stops at letters") << point << "12.5abc" << amount("12.5");
    QTest::newRow(". stops at second point") << point << "1.2.3" << amount("1.2");
    QTest::newRow(". stops at exponent") << point << "1e2" << amount("1");
    QTest::newRow(". blanks around") << point << " 7.5 " << amount("7.5");
    QTest::newRow(". five decimals rounded") << point << "-0.00005" << amount("-0.0001");
    QTest::newRow(". letters") << point << "abc" << Money();
    QTest::newRow(". sign alone") << point << "-" << Money();
    QTest::newRow(". empty") << point << "" << Money();
}

void TestConversions::parseCurrency()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(Money, expected);
    // Compares unit counts rather than Money objects.
    QCOMPARE(ParseCurrency(text, separator).units(), expected.units());
}

// The single-argument ParseCurrency takes its separator from session().decimalSeparator. The same
// text "10.5" reads as 10.5 under a point and as 105 under a comma.
void TestConversions::parseCurrencyReadsSessionSeparator()
{
    session().decimalSeparator = QStringLiteral(".");
    QCOMPARE(ParseCurrency(QStringLiteral("10.5")).units(), amount("10.5").units());
    session().decimalSeparator = QStringLiteral(",");
    QCOMPARE(ParseCurrency(QStringLiteral("10.5")).units(), amount("105").units());
}

void TestConversions::formatRegional_data()
{
    QTest::addColumn<qint64>("units"); // ten-thousandths
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << 2 << "0,00";
    QTest::newRow("percentage") << qint64(250000) << 2 << "25,00";
    QTest::newRow("hundreds") << qint64(2000000) << 2 << "200,00";
    // 12345678 units is 1234.5678. Rounded to two places and written with point grouping and a
    // comma decimal, it reads "1.234,57".
    QTest::newRow("thousands") << qint64(12345678) << 2 << "1.234,57";
    QTest::newRow("millions, negative") << qint64(-12345678900) << 2 << "-1.234.567,89";
    QTest::newRow("no decimals") << qint64(10000000) << 0 << "1.000";
}

void TestConversions::formatRegional()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    // The configured SQL separator does not reach the screen.
    session().decimalSeparator = QStringLiteral(".");
    QCOMPARE(FormatRegional(Money::fromUnits(units), decimals), text);
}

void TestConversions::formatContaContabil_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    const QString mask = QStringLiteral("9.9.99.999");
    QTest::newRow("full code") << "101010001" << mask << "1.0.10.100     ";
    QTest::newRow("code longer than mask") << "1010100019" << mask << "1.0.10.100     ";
    QTest::newRow("short code") << "1010" << mask << "1.0.10         ";
    QTest::newRow("trailing blanks ignored") << "1010     " << mask << "1.0.10         ";
    QTest::newRow("empty code") << "" << mask << "               ";
    QTest::newRow("empty mask") << "101010001"
                                << ""
                                << "               ";
    // Fifteen is only a minimum width: this seventeen-character mask produces seventeen characters
    // with no padding.
    QTest::newRow("mask beyond 15") << "123456789012"
                                    << "99.99.99.99.99.99"
                                    << "12.34.56.78.90.12";
}

void TestConversions::formatContaContabil()
{
    QFETCH(QString, code);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(FormatContaContabil(code, mask), expected);
}

// After init() resets the session, the mask it holds turns "1010" into fifteen blanks, as the
// empty-mask row does. Once accountMask is set, the single-argument form applies it.
void TestConversions::formatContaContabilReadsSessionMask()
{
    QCOMPARE(FormatContaContabil(QStringLiteral("1010")), QString(15, QLatin1Char(' ')));
    session().accountMask = QStringLiteral("9.9");
    QCOMPARE(FormatContaContabil(QStringLiteral("12")), QStringLiteral("1.2            "));
}

// The expected caption is a product prefix, then " -", then the caption up to and including its
// first dash, then a blank: "a-b-c" gives "GTR -a- ". With no dash, or an empty caption, nothing
// of the caption remains. The last row passes a different product to show that the prefix follows
// the product argument.
void TestConversions::moduleCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with dash") << "10.3.1- Receitas e Despesas por Aplicação" << productCode() << "GTR -10.3.1- ";
    QTest::newRow("without dash") << "Informações de Rateio" << productCode() << "GTR - ";
    QTest::newRow("first dash only") << "a-b-c" << productCode() << "GTR -a- ";
    QTest::newRow("empty caption") << "" << productCode() << "GTR - ";
    QTest::newRow("other product") << "9- X"
                                   << "KORAFIN"
                                   << "FIN -9- ";
}

void TestConversions::moduleCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, product);
    QFETCH(QString, expected);
    QCOMPARE(ModuleCaption(caption, product), expected);
    // The single-argument form is checked only on rows built with productCode(), since the
    // expectation is written for that product.
    if (product == productCode())
        QCOMPARE(ModuleCaption(caption), expected);
}

GTR_TEST_MAIN(TestConversions)
#include "tst_conversions.moc"
