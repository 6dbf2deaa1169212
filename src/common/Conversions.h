#pragma once

#include "common/Money.h"

#include <QChar>
#include <QDate>
#include <QString>

namespace gtr {

// 1-based position of the first exact occurrence of needle in haystack, 0 when absent;
// an empty needle is found at position 1.
int FindText(const QString &needle, const QString &haystack);

QString RemoveAmpersands(const QString &text);
// Every character below code 32 (line breaks, tabs) becomes one blank; the length is kept.
QString BlankControlChars(const QString &text);
// Without its trailing blanks (values of fixed-width columns come padded).
QString RTrim(const QString &text);
// Accented Portuguese letters lose their accent; the accent marks standing alone become blanks.
QString RemoveAccents(const QString &text);

// "Janeiro" ... "Dezembro"; empty for an invalid date.
QString GetMonthName(const QDate &date);
QDate LastDayOfMonth(const QDate &date);
// "DDMMYY" becomes "DDMMYYYY" (years below 90 in the 2000s); any other length is returned as is.
QString ExpandYear(const QString &dateText);

// True when the path names an existing folder or file.
bool FolderExists(const QString &path);

// Reads a typed amount; unreadable text gives zero. Callers pass the separator of their
// session's configuration (Session::context().decimalChar()).
Money ParseCurrency(const QString &text, QChar decimalSeparator);
// The suite's helper: the adapter that reads the separator of the current session.
Money ParseCurrency(const QString &text);

// An amount or percentage as screens show it, in the module's regional format: "." between
// thousands and "," before the decimals ("-1.234,50"), whatever the configured SQL separator.
QString FormatRegional(const Money &value, int decimals = 2);

// The account code laid out over the account mask ("9" takes a digit), at least 15 characters.
QString FormatContaContabil(const QString &code, const QString &accountMask);
// The suite's helper: the adapter that reads the current session's account mask.
QString FormatContaContabil(const QString &code);

// Heading prefix of printed reports: "GTR -10.3.1- " for "10.3.1- Receitas ...".
QString ModuleCaption(const QString &caption, const QString &productCode);
QString ModuleCaption(const QString &caption);

// Every backslash doubled, before a path goes through SQL; and back.
QString DoubleBackslashes(const QString &path);
QString UndoubleBackslashes(const QString &path);

} // namespace gtr
