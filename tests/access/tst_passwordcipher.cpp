/*
 * Checks CipherPassword in both directions, the default alphabet and key, and how a settings file
 * in the folder named by GTR_HOME replaces them. Enciphering works one position at a time: the key
 * letter's place in the alphabet shifts the text character that many places, wrapping at the end,
 * and the result is always eight characters wide, with a blank wherever the character or the key
 * letter is not in the alphabet. Mode "1" enciphers and any other mode deciphers, which the
 * round-trip rows check with the default alphabet and key. init clears GTR_HOME before every case,
 * so settings written for one case never reach the next.
 */
#include "access/PasswordCipher.h"
#include "TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

using namespace gtr;

namespace {
// The alphabet in plain order makes every expected value easy to work out by hand: the key
// letter at alphabet position k shifts the character k places, wrapping after "9".
const QString kPlain = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// Points the program folder at home, holding a settings file with the given text.
bool useSettings(const QTemporaryDir &home, const QByteArray &text)
{
    // Written into the temporary folder, which QTemporaryDir deletes when the calling case ends.
    QFile settings(home.filePath(QStringLiteral("gtr-settings.conf")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(text) != text.size())
        return false;
    settings.close();
    // Set only after the file is complete, so the cipher never reads a partly written file.
    qputenv("GTR_HOME", home.path().toLocal8Bit());
    return true;
}
} // namespace

class TestPasswordCipher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every case, so only the cases that call useSettings read a settings file.
    void init() { qunsetenv("GTR_HOME"); }
    void encipher_data();
    void encipher();
    void decipherInvertsEncipher_data();
    void decipherInvertsEncipher();
    void defaultsAreUsable();
    void siteSettingsReplaceDefaults();
    void invalidAlphabetSettingFallsBack();
};

void TestPasswordCipher::encipher_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shift by one") << "ABC12345"
                                  << "BBBBBBBB"
                                  << "BCD23456";
    // "Z" is the 26th letter, so one place on gives "0"; "9" is the last character and wraps to
    // "A"; the six unused positions are blank.
    QTest::newRow("wraps past the last character") << "Z9"
                                                   << "BBBBBBBB"
                                                   << "0A      ";
    QTest::newRow("key letter A leaves the text") << "DEMO2026"
                                                  << "AAAAAAAA"
                                                  << "DEMO2026";
    QTest::newRow("each position has its own key letter") << "AAAAAAAA"
                                                          << "ABCDEFGH"
                                                          << "ABCDEFGH";
    // Lower-case letters are found at their upper-case place and the output is upper case: 'd'
    // becomes 'E', and '2' becomes '3'.
    QTest::newRow("lower case located as upper case") << "demo2026"
                                                      << "BBBBBBBB"
                                                      << "EFNP3137";
    QTest::newRow("character outside the alphabet gives a blank") << "AB-D"
                                                                  << "BBBBBBBB"
                                                                  << "BC E    ";
    // 'Ã' is not in the alphabet and becomes a blank; the characters after it are enciphered as
    // usual.
    QTest::newRow("accented letter gives a blank") << "JOÃO1234"
                                                   << "BBBBBBBB"
                                                   << "KP P2345";
    QTest::newRow("blank inside gives a blank") << "AB D"
                                                << "BBBBBBBB"
                                                << "BC E    ";
    QTest::newRow("blank in the key gives a blank") << "ABCDEFGH"
                                                    << "BBB BBBB"
                                                    << "BCD FGHI";
    QTest::newRow("short key leaves the rest blank") << "ABCDEFGH"
                                                     << "BBBB"
                                                     << "BCDE    ";
    // The working key is as long as the trimmed text, so a leading blank shortens it.
    QTest::newRow("leading blank shortens the working key") << " ABC"
                                                            << "BBBBBBBB"
                                                            << " BC     ";
    // Characters past the eighth are dropped.
    QTest::newRow("only eight positions") << "ABCDEFGHIJ"
                                          << "BBBBBBBB"
                                          << "BCDEFGHI";
    QTest::newRow("empty text") << ""
                                << "BBBBBBBB"
                                << "        ";
}

void TestPasswordCipher::encipher()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(CipherPassword(text, QStringLiteral("1"), kPlain, key), expected);
}

void TestPasswordCipher::decipherInvertsEncipher_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("mode");
    const QStringList passwords = {QStringLiteral("DEMO2026"), QStringLiteral("A1B2C3D4"), QStringLiteral("ZZZZ9999"),
                                   QStringLiteral("SENHA1")};
    for (const QString &p : passwords) {
        QTest::newRow(qPrintable(p + QStringLiteral(" mode 2"))) << p << "2";
        // Every mode other than "1" deciphers.
        QTest::newRow(qPrintable(p + QStringLiteral(" mode X"))) << p << "X";
    }
}

void TestPasswordCipher::decipherInvertsEncipher()
{
    QFETCH(QString, password);
    QFETCH(QString, mode);
    const QString alphabet = defaultCipherAlphabet();
    const QString key = defaultCipherKey();
    const QString stored = CipherPassword(password, QStringLiteral("1"), alphabet, key);
    QCOMPARE(stored.size(), 8);
    // The stored form must differ from the password, so a default key that left it unchanged would
    // fail.
    QVERIFY(stored.trimmed() != password);
    QCOMPARE(CipherPassword(stored, mode, alphabet, key).trimmed(), password);
}

void TestPasswordCipher::defaultsAreUsable()
{
    QString alphabet = defaultCipherAlphabet();
    // Sorting shows the default alphabet holds each of the 36 letters and digits exactly once, in
    // any order.
    std::sort(alphabet.begin(), alphabet.end());
    QCOMPARE(alphabet, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const QString key = defaultCipherKey();
    QCOMPARE(key.size(), 8);
    for (QChar c : key)
        QVERIFY(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    // Without a settings file the defaults are in effect.
    QCOMPARE(CipherAlphabet(), defaultCipherAlphabet());
    QCOMPARE(CipherPassword(QStringLiteral("DEMO2026"), QStringLiteral("1")),
             CipherPassword(QStringLiteral("DEMO2026"), QStringLiteral("1"), defaultCipherAlphabet(), defaultCipherKey()));
}

void TestPasswordCipher::siteSettingsReplaceDefaults()
{
    QTemporaryDir home;
    // The alphabet is given in lower case yet is expected to read back equal to kPlain, so the
    // setting is taken as upper case.
    QVERIFY(useSettings(home, "[Cipher]\nAlphabet=abcdefghijklmnopqrstuvwxyz0123456789\nKey=BBBBBBBB\n"));
    QCOMPARE(CipherAlphabet(), kPlain);
    QCOMPARE(CipherKey(), QStringLiteral("BBBBBBBB"));
    // With the plain alphabet and a key of all 'B', each character moves one place forward, and
    // mode "2" moves it back.
    QCOMPARE(CipherPassword(QStringLiteral("ABC12345"), QStringLiteral("1")), QStringLiteral("BCD23456"));
    QCOMPARE(CipherPassword(QStringLiteral("BCD23456"), QStringLiteral("2")), QStringLiteral("ABC12345"));
}

void TestPasswordCipher::invalidAlphabetSettingFallsBack()
{
    QTemporaryDir home;
    // "A" twice: a password could not be read back with this table.
    QVERIFY(useSettings(home, "[Cipher]\nAlphabet=AACDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"));
    // The rejected setting must emit a warning naming Cipher/Alphabet; ignoreMessage makes the
    // case fail if that warning is missing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cipher/Alphabet")));
    QCOMPARE(CipherAlphabet(), defaultCipherAlphabet());
}

GTR_TEST_MAIN(TestPasswordCipher)
#include "tst_passwordcipher.moc"
