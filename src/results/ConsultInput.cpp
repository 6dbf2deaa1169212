/*
 * Checks the monthly results consult filters in a fixed order: base date, currency, application
 * range, category range, entry selection. It stops at the first failure, which carries its
 * message, the field to focus and the filters normalised so far. The date and currency checks can
 * also be called alone and are reused by the full check.
 */
#include "results/ConsultInput.h"

#include "common/Conversions.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

ConsultCheck refused(const QString &message, ConsultField focus, const ConsultFilters &filters)
{
    ConsultCheck c;
    c.ok = false;
    c.message = message;
    c.focus = focus;
    c.filters = filters;
    return c;
}

} // namespace

// Example: "15062024" gives 15/06/2024; a day the month lacks, such as "31022024", gives an
// invalid date.
QDate consultDateOfDigits(const QString &digits)
{
    if (digits.size() != 8)
        return {};
    for (QChar c : digits)
        if (!c.isDigit())
            return {};
    return QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
}

ConsultCheck checkConsultDate(const QString &text)
{
    ConsultCheck check;
    const QString trimmed = text.trimmed();
    // Refusals here carry default filters; validateConsultFilters substitutes its own.
    if (trimmed.isEmpty())
        return refused(QStringLiteral("Data inválida, não pode estar em branco"), ConsultField::Inicial, {});
    // Slashes are dropped, so "15/06/2024" and "15062024" reach the digit check alike.
    QString digits;
    for (QChar ch : trimmed)
        if (ch != QLatin1Char('/'))
            digits += ch;
    digits = ExpandYear(digits);
    const QDate date = consultDateOfDigits(digits);
    if (!date.isValid())
        return refused(QStringLiteral("Data inválida, formato incorreto"), ConsultField::Inicial, {});
    // The six months before a date of the first centuries reach years the servers' date
    // literals cannot write (year zero and before): refused here instead of by the server.
    if (date.year() < kFirstConsultYear)
        return refused(firstConsultYearMessage(), ConsultField::Inicial, {});
    check.baseDate = date;
    check.filters.inicial = digits;
    return check;
}

ConsultCheck checkConsultCurrency(const QString &text, const std::function<bool(const QString &)> &moedaExists)
{
    ConsultFilters f;
    f.moeda = text;
    if (text.trimmed().isEmpty())
        return refused(QStringLiteral("Moeda inválida, não pode estar em branco"), ConsultField::Moeda, f);
    // The code is made SQL-safe and padded to 5 before the existence check, which therefore sees
    // that form; a blank refusal keeps the text as typed.
    f.moeda = padCode(SqlSafeText(text), 5);
    if (!moedaExists(f.moeda))
        return refused(QStringLiteral("Moeda não cadastrada. Verifique e corrija"), ConsultField::Moeda, f);
    ConsultCheck ok;
    ok.filters = f;
    return ok;
}

ConsultCheck validateConsultFilters(const ConsultFilters &input, const std::function<bool(const QString &)> &moedaExists)
{
    // Codes are normalised before any check, so every refusal also returns them SQL-safe and
    // padded.
    ConsultFilters f = input;
    f.aplicacaoInicial = padCode(SqlSafeText(f.aplicacaoInicial), 15);
    f.aplicacaoFinal = padCode(SqlSafeText(f.aplicacaoFinal), 15);
    f.categoriaInicial = padCode(SqlSafeText(f.categoriaInicial), 2);
    f.categoriaFinal = padCode(SqlSafeText(f.categoriaFinal), 2);

    const ConsultCheck date = checkConsultDate(f.inicial);
    if (!date.ok)
        return refused(date.message, date.focus, f);
    f.inicial = date.filters.inicial;

    const ConsultCheck moeda = checkConsultCurrency(f.moeda, moedaExists);
    // Copied before the ok test, so a refusal still returns the currency as far as it was
    // normalised.
    f.moeda = moeda.filters.moeda;
    if (!moeda.ok)
        return refused(moeda.message, moeda.focus, f);

    // Both ranges compare the padded codes by code unit; equal bounds are accepted.
    if (QString::compare(f.aplicacaoInicial, f.aplicacaoFinal) > 0)
        return refused(QStringLiteral("Aplicação final deve ser maior ou igual a Aplicação inicial"), ConsultField::AplicacaoFinal, f);
    if (QString::compare(f.categoriaInicial, f.categoriaFinal) > 0)
        return refused(QStringLiteral("Categoria final deve ser maior ou igual a Categoria inicial"), ConsultField::CategoriaFinal, f);
    if (f.lancamentos == EntrySelection::None)
        return refused(QStringLiteral("Pelo menos uma opção deverá ser selecionada"), ConsultField::Lancamentos, f);

    ConsultCheck ok;
    ok.filters = f;
    ok.baseDate = date.baseDate;
    return ok;
}

} // namespace gtr
