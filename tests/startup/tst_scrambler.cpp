/*
 * Checks ScrambleText against the default ScramblerTables. Mode 1 scrambles a text, and mode 2
 * must turn that result back into the input. The cases cover round trips over printable ASCII,
 * blanks and accented text. They also cover padding with blanks or cutting to the requested
 * length, and the switch from table s1 to s2 once some character has been seen twice. Finally they
 * check that characters absent from table a pass through unchanged, and that isValid rejects
 * damaged tables.
 */
#include "startup/Scrambler.h"
#include "TestMain.h"

using namespace gtr;

class TestScrambler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultTablesAreInvertible();
    void roundTrip_data();
    void roundTrip();
    void everyPrintableCharacterRoundTrips();
    void paddingAndCutting_data();
    void paddingAndCutting();
    void toggleInvertsAtSecondOccurrence();
    void charactersOutsideTablePassThrough();
    void invalidTablesAreDetected_data();
    void invalidTablesAreDetected();
};

// Every other case takes its tables from defaults(), so those tables must pass their own check.
void TestScrambler::defaultTablesAreInvertible() { QVERIFY(ScramblerTables::defaults().isValid()); }

void TestScrambler::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("connect string") << "DRIVER=SQLite3;Database=/dados/gtr.db;UID=gtr;PWD=s3nh@;";
    QTest::newRow("server type") << "SQLSERVER";
    QTest::newRow("separator") << ",";
    QTest::newRow("inner blanks") << "a  b   c";
    QTest::newRow("leading blanks") << "   x";
    QTest::newRow("trailing blanks kept") << "valor   ";
    QTest::newRow("blanks only") << "    ";
    QTest::newRow("empty") << "";
    QTest::newRow("repeated characters") << "aaaaaaaaaabbbbbbbbbb";
    QTest::newRow("accents outside table") << "Específicas ção";
}

void TestScrambler::roundTrip()
{
    QFETCH(QString, plain);
    // Passing the input's own length asks for neither padding nor cutting. The scrambled text must
    // therefore keep that size, and mode 2 must give back the input exactly, trailing blanks
    // included.
    const QString scrambled = ScrambleText(plain, plain.size(), 1, ScramblerTables::defaults());
    QCOMPARE(scrambled.size(), plain.size());
    QCOMPARE(ScrambleText(scrambled, scrambled.size(), 2, ScramblerTables::defaults()), plain);
}

void TestScrambler::everyPrintableCharacterRoundTrips()
{
    const ScramblerTables t = ScramblerTables::defaults();
    QString all;
    // Codes 33 to 126 are the printable ASCII characters without the blank; the per-character loop
    // below starts at 32 so that the blank is covered too.
    for (int c = 33; c <= 126; ++c)
        all += QChar(c);
    // Each character alone, twice in a row, and all of them in both orders with a blank inside.
    for (int c = 32; c <= 126; ++c) {
        // Doubling the character between x and y makes it occur a second time, which flips the
        // toggle before y is looked up.
        const QString text = QStringLiteral("x") + QChar(c) + QChar(c) + QStringLiteral("y");
        QCOMPARE(ScrambleText(ScrambleText(text, text.size(), 1, t), text.size(), 2, t), text);
    }
    QString reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    for (const QString &text : {all, reversed, all + QStringLiteral(" ") + reversed + all}) {
        const QString s = ScrambleText(text, text.size(), 1, t);
        // With 94 distinct characters in the input, the scrambled text must differ from it.
        QVERIFY(s != text);
        QCOMPARE(ScrambleText(s, s.size(), 2, t), text);
    }
}

void TestScrambler::paddingAndCutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    const ScramblerTables t = ScramblerTables::defaults();
    // Three blanks with length 3: the first comes out as s1 at index 0, and the other two return
    // as blanks.
    QTest::newRow("blanks only scramble to first substitute and blanks") << "   " << 3 << 1 << QString(t.s1.at(0)) + QStringLiteral("  ");
    QTest::newRow("empty stays empty") << "" << 0 << 1 << "";
    // An empty input still yields length characters, here 4 blanks.
    QTest::newRow("empty padded") << "" << 4 << 2 << "    ";
    QTest::newRow("trailing blanks come back as padding")
        << "A  " << 3 << 1 << QString(t.s1.at(t.a.indexOf(QLatin1Char('A')))) + QStringLiteral("  ");
    // The expectation is the first two characters of the full six-character result, so cutting to
    // length must not change how the kept prefix is scrambled.
    QTest::newRow("cut to length") << "ABCDEF" << 2 << 1 << ScrambleText(QStringLiteral("ABCDEF"), 6, 1, t).left(2);
}

void TestScrambler::paddingAndCutting()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(ScrambleText(text, length, mode, ScramblerTables::defaults()), expected);
}

void TestScrambler::toggleInvertsAtSecondOccurrence()
{
    const ScramblerTables t = ScramblerTables::defaults();
    const int p = t.a.indexOf(QLatin1Char('k'));
    // First and second "k" use S1 (the toggle flips after the second), the third uses S2.
    const QString s = ScrambleText(QStringLiteral("kkk"), 3, 1, t);
    QCOMPARE(s.at(0), t.s1.at(p));
    QCOMPARE(s.at(1), t.s1.at(p));
    QCOMPARE(s.at(2), t.s2.at(p));
    // Another character after two k's is looked up in S2 as well.
    const int q = t.a.indexOf(QLatin1Char('m'));
    QCOMPARE(ScrambleText(QStringLiteral("kkm"), 3, 1, t).at(2), t.s2.at(q));
    // In kmm no character has occurred twice before the last m, so that m still uses s1.
    QCOMPARE(ScrambleText(QStringLiteral("kmm"), 3, 1, t).at(2), t.s1.at(q));
}

void TestScrambler::charactersOutsideTablePassThrough()
{
    const ScramblerTables t = ScramblerTables::defaults();
    const QString text = QStringLiteral("ç\tão");
    const QString s = ScrambleText(text, text.size(), 1, t);
    QCOMPARE(s.at(0), QChar(u'ç'));
    QCOMPARE(s.at(1), QLatin1Char('\t'));
    QCOMPARE(s.at(2), QChar(u'ã'));
    QCOMPARE(ScrambleText(s, s.size(), 2, t), text);
    // They move no counter: "kçk" flips the toggle after the second k just like "kk".
    QCOMPARE(ScrambleText(QStringLiteral("kçkk"), 4, 1, t).at(3), t.s2.at(t.a.indexOf(QLatin1Char('k'))));
}

void TestScrambler::invalidTablesAreDetected_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("short A") << 0;
    QTest::newRow("S1 with a repeated substitute") << 1;
    QTest::newRow("A missing a printable character") << 2;
}

void TestScrambler::invalidTablesAreDetected()
{
    QFETCH(int, which);
    ScramblerTables t = ScramblerTables::defaults();
    // Each branch breaks one rule: a is one character short, or s1 at index 10 copies index 5, or
    // a at index 40 copies index 41 so that the character it held is gone.
    if (which == 0)
        t.a.chop(1);
    else if (which == 1)
        t.s1[10] = t.s1[5];
    else
        t.a[40] = t.a[41];
    QVERIFY(!t.isValid());
}

GTR_TEST_MAIN(TestScrambler)
#include "tst_scrambler.moc"
