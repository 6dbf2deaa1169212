/*
 * Conversion helpers shared by screens and reports: searching, cleaning and trimming text, month
 * names and dates, amounts read in either decimal convention and shown in regional format, and
 * backslash doubling for paths sent through SQL. The two overloads that take no separator or mask
 * read the current session's settings and delegate to the explicit forms. Amounts that cannot be
 * read fall back to a zero Money instead of an error.
 */
#include "common/Conversions.h"

#include "common/SessionContext.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace gtr {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Brazilian regional reading: "," is the decimal separator and every "." is grouping.
Money readRegional(const QString &text)
{
    // Every point is dropped before parsing, so "1.234,56" is read as "1234,56".
    QString t = text;
    t.remove(QLatin1Char('.'));
    return Money::parse(t, QLatin1Char(',')).value_or(Money{});
}

// Point as decimal separator; reading stops at the first character that cannot continue the
// number, so "1,234.5" gives 1. Exponents are not read.
Money readLeadingNumber(const QString &text)
{
    // Only one sign and one point are accepted; "-12.5abc" is read as "-12.5" and "1.2.3" as
    // "1.2". When Money::parse yields nothing, the result is zero.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    bool seenPoint = false;
    for (; end < t.size(); ++end) {
        const QChar c = t[end];
        if (c == QLatin1Char('.') && !seenPoint)
            seenPoint = true;
        else if (!isAsciiDigit(c))
            break;
    }
    return Money::parse(t.left(end), QLatin1Char('.')).value_or(Money{});
}

qsizetype lastSeparatorIndex(const QString &text)
{
    // Either index is -1 when that character is absent, so the result is -1 only when the text has
    // neither separator.
    return std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
}

} // namespace

int FindText(const QString &needle, const QString &haystack)
{
    // QString::indexOf gives -1 when the needle is absent, so adding 1 turns that into 0 and
    // 0-based positions into 1-based ones.
    return static_cast<int>(haystack.indexOf(needle, 0, Qt::CaseSensitive)) + 1;
}

QString RemoveAmpersands(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return plain;
}

QString BlankControlChars(const QString &text)
{
    QString blanked = text;
    for (QChar &c : blanked) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return blanked;
}

QString RTrim(const QString &text)
{
    qsizetype end = text.size();
    // Only U+0020 is stripped; a trailing tab or other control character stops the trim.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString RemoveAccents(const QString &text)
{
    static constexpr std::u16string_view accented = u"~´^`¨ãáâàäÃÁÂÀÄéêèëÉÊÈËíîìïÍÎÌÏõóôòöÕÓÔÒÖúûùüÚÛÙÜñÑçÇ";
    static constexpr std::u16string_view plain = u"     aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUnNcC";
    // The two tables pair up by index, so the position found in accented is also the replacement's
    // position in plain. Characters not in the table pass through unchanged.
    static_assert(accented.size() == plain.size());

    QString result = text;
    for (QChar &c : result) {
        const auto at = accented.find(c.unicode());
        if (at != std::u16string_view::npos)
            c = QChar(plain[at]);
    }
    return result;
}

QString GetMonthName(const QDate &date)
{
    static constexpr const char16_t *names[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                                u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    if (!date.isValid())
        return {};
    // A valid QDate has a month from 1 to 12, which month() - 1 maps onto the array.
    return QString::fromUtf16(names[date.month() - 1]);
}

QDate LastDayOfMonth(const QDate &date)
{
    // An invalid input gives a null QDate instead of asserting inside the QDate constructor.
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString ExpandYear(const QString &dateText)
{
    if (dateText.size() != 6)
        return dateText;
    const QString yy = dateText.mid(4, 2);
    // Compared as text, as the year digits were typed.
    const QString century = QString::compare(yy, QLatin1String("90")) < 0 ? QStringLiteral("20") : QStringLiteral("19");
    return dateText.left(4) + century + yy;
}

bool FolderExists(const QString &path)
{
    // An empty path names nothing, even though a directory listing of it would find entries.
    if (path.isEmpty())
        return false;
    // QFileInfo::exists is also true for a plain file, not only a folder.
    return QFileInfo::exists(path);
}

Money ParseCurrency(const QString &text, QChar decimalSeparator)
{
    // Any separator other than '.' always means the regional reading. With '.', text whose last
    // separator is a comma, such as "1.234,56", is still read the regional way, while "12.50" is
    // read from its leading number.
    if (decimalSeparator != QLatin1Char('.'))
        return readRegional(text);
    const qsizetype last = lastSeparatorIndex(text);
    if (last >= 0 && text[last] == QLatin1Char(','))
        return readRegional(text);
    return readLeadingNumber(text);
}

Money ParseCurrency(const QString &text) { return ParseCurrency(text, session().decimalChar()); }

QString FormatRegional(const Money &value, int decimals)
{
    QString plain = value.toString(decimals, QLatin1Char(','));
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    // Points are inserted from right to left, so each earlier index stays valid. For "1234567,50",
    // a point goes at 4 and then at 1, giving "1.234.567,50"; the sign was removed first so it is
    // never counted as a digit.
    for (qsizetype i = (comma < 0 ? plain.size() : comma) - 3; i > 0; i -= 3)
        plain.insert(i, QLatin1Char('.'));
    if (negative)
        plain.prepend(QLatin1Char('-'));
    return plain;
}

QString FormatContaContabil(const QString &code, const QString &accountMask)
{
    const QString digits = code.trimmed();
    QString laidOut;
    qsizetype k = 0;
    // Only a '9' consumes a code digit. Once the code runs out, every mask position becomes a
    // blank. Mask "99.99" with code "123" gives "12.3 " before padding to 15.
    for (const QChar m : accountMask) {
        const bool withinCode = k < digits.size();
        if (m == QLatin1Char('9')) {
            laidOut += withinCode ? digits[k] : QLatin1Char(' ');
            ++k;
        } else {
            laidOut += withinCode ? m : QLatin1Char(' ');
        }
    }
    // A mask longer than 15 characters is kept whole.
    return laidOut.leftJustified(15, QLatin1Char(' '));
}

QString FormatContaContabil(const QString &code) { return FormatContaContabil(code, session().accountMask); }

QString ModuleCaption(const QString &caption, const QString &code)
{
    // code.mid(4, 3) supplies the first part. For the caption "10.2.1- Calcula Rateio de
    // Despesas", the part up to and including the first dash, "10.2.1-", follows " -". A caption
    // without a dash adds nothing after " -".
    QString heading = code.mid(4, 3) + QStringLiteral(" -");
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        heading += caption.left(dash + 1);
    return heading + QLatin1Char(' ');
}

QString ModuleCaption(const QString &caption) { return ModuleCaption(caption, productCode()); }

QString DoubleBackslashes(const QString &path)
{
    QString out;
    out.reserve(path.size() * 2);
    for (QChar c : path) {
        out += c;
        if (c == QLatin1Char('\\'))
            out += c;
    }
    return out;
}

QString UndoubleBackslashes(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        out += path.at(i);
        // A pair of backslashes collapses to one, and the loop skips the second; a run of three
        // gives two.
        if (path.at(i) == QLatin1Char('\\') && i + 1 < path.size() && path.at(i + 1) == QLatin1Char('\\'))
            ++i;
    }
    return out;
}

} // namespace gtr
