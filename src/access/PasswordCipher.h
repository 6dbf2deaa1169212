#pragma once

#include <QString>

namespace gtr {

// The suite's password cipher: a table cipher over a 36-character alphabet (the capital
// letters and digits in the suite's order) with an 8-letter key. Mode "1" enciphers, any
// other mode deciphers. The result always has 8 characters; a position where the text or
// the working key holds a blank or a character outside the alphabet comes out blank.
// Alphabet and key are the site settings "Cipher/Alphabet" and "Cipher/Key", so that a
// site can match the passwords the rest of its suite stored in GRLAMATR.
QString CipherPassword(const QString &text, const QString &mode);

// The same with an explicit alphabet and key (both located without regard to case).
QString CipherPassword(const QString &text, const QString &mode, const QString &alphabet, const QString &key);

// The alphabet and key in effect: the site settings, or the defaults. An alphabet setting
// that is not 36 distinct letters and digits is ignored, since no password could be read
// back with it.
QString CipherAlphabet();
QString CipherKey();

QString defaultCipherAlphabet();
QString defaultCipherKey();

} // namespace gtr
