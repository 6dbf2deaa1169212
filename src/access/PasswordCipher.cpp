#include "access/PasswordCipher.h"

#include "common/ProgramFolder.h"

#include <QDebug>
#include <QSet>

namespace gtr {

namespace {

constexpr int kPositions = 8;
constexpr int kAlphabetSize = 36;

bool isValidAlphabet(const QString &alphabet)
{
    if (alphabet.size() != kAlphabetSize)
        return false;
    QSet<QChar> seen;
    for (QChar c : alphabet) {
        const bool letterOrDigit = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!letterOrDigit || seen.contains(c))
            return false;
        seen.insert(c);
    }
    return true;
}

// Length without leading and trailing blanks (only blanks, as the suite trims).
int trimmedLength(const QString &text)
{
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return last - first;
}

// Column of the character in the alphabet, -1 for a blank or a character outside it.
int locate(const QString &alphabet, QChar c)
{
    if (c == QLatin1Char(' '))
        return -1;
    return alphabet.indexOf(c.toUpper());
}

} // namespace

QString defaultCipherAlphabet() { return QStringLiteral("6OQ54SRNYL91PBEMKH8GAJFZU2307XCTWVDI"); }
QString defaultCipherKey() { return QStringLiteral("MARACUJA"); }

QString CipherAlphabet()
{
    const QString configured = siteSetting(QStringLiteral("Cipher/Alphabet"), defaultCipherAlphabet()).toString().trimmed().toUpper();
    if (isValidAlphabet(configured))
        return configured;
    qWarning("Cipher/Alphabet setting is not 36 distinct letters and digits; the default alphabet is used");
    return defaultCipherAlphabet();
}

QString CipherKey() { return siteSetting(QStringLiteral("Cipher/Key"), defaultCipherKey()).toString().toUpper(); }

QString CipherPassword(const QString &text, const QString &mode) { return CipherPassword(text, mode, CipherAlphabet(), CipherKey()); }

QString CipherPassword(const QString &text, const QString &mode, const QString &alphabet, const QString &key)
{
    const QString table = alphabet.toUpper();
    const int size = table.size();
    if (size == 0)
        return QString(kPositions, QLatin1Char(' '));
    // The key only covers as many positions as the text has characters once trimmed.
    const int used = qMin(trimmedLength(text), kPositions);
    const QString workingKey = key.left(used).leftJustified(kPositions, QLatin1Char(' '), true);
    const bool encipher = mode == QLatin1String("1");

    QString out;
    out.reserve(kPositions);
    for (int i = 0; i < kPositions; ++i) {
        const int column = i < text.size() ? locate(table, text.at(i)) : -1;
        const int row = locate(table, workingKey.at(i));
        if (column < 0 || row < 0) {
            out += QLatin1Char(' ');
            continue;
        }
        // Row r, column c of the table holds the character at (r + c) modulo the alphabet size.
        const int position = encipher ? (row + column) % size : (column - row + size) % size;
        out += table.at(position);
    }
    return out;
}

} // namespace gtr
