/*
 * Validates the fields of the calculation screen and turns them into run parameters.
 * validateCalculationInput runs its checks in a fixed order and stops at the first refusal. It
 * returns the message, the field to focus, and the fields with dates as normalised digits and
 * company codes of two characters. The date checks can also run alone; the base check reruns the
 * initial one before it compares the dates. After validation, checkPermittedCompanies asks the
 * database whether the range holds a permitted company, and allocationParameters copies the fields
 * into the run's parameters.
 */
#include "allocation/CalculationInput.h"

#include "common/Conversions.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

// The date of "DDMMYYYY" digits (six digits get their century first); invalid otherwise.
QDate dateOfDigits(const QString &digits)
{
    // Exactly eight ASCII digits are required; anything else, and impossible days such as
    // "31022026", give an invalid date.
    if (digits.size() != 8)
        return {};
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    // Day, month, year: "05112026" is 5 November 2026.
    return QDate(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
}

FieldCheck refused(const QString &message, CalculationField focus)
{
    FieldCheck c;
    c.ok = false;
    c.message = message;
    c.focus = focus;
    return c;
}

} // namespace

FieldCheck checkInitialDate(const QString &text, const QDate &today)
{
    FieldCheck check;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return check;
    const QString digits = ExpandYear(trimmed);
    const QDate date = dateOfDigits(digits);
    if (!date.isValid())
        return refused(QStringLiteral("Data Inválida. Verifique e corrija."), CalculationField::Inicial);
    check.value = digits;
    // A date equal to today is refused too; the refusal still carries the digits for the caller to
    // write back.
    if (date >= today) {
        FieldCheck late = refused(QStringLiteral("Data deverá ser menor a hoje. Verifique e corrija."), CalculationField::Inicial);
        late.value = digits;
        return late;
    }
    return check;
}

FieldCheck checkBaseDate(const QString &baseText, const QString &initialText, const QDate &today)
{
    const QString trimmed = baseText.trimmed();
    const QString digits = ExpandYear(trimmed);
    const QDate base = dateOfDigits(digits);
    // Unlike the initial date, an empty base date is refused.
    if (trimmed.isEmpty() || !base.isValid())
        return refused(QStringLiteral("Data Base inválida. Verifique e corrija"), CalculationField::DataBase);
    FieldCheck check;
    check.value = digits;
    if (initialText.trimmed().isEmpty())
        return check;
    // Rechecking the initial date keeps the comparison below off invalid digits; its refusal keeps
    // its message and focus but carries the base digits.
    const FieldCheck initial = checkInitialDate(initialText, today);
    if (!initial.ok) {
        FieldCheck c = initial;
        c.value = digits;
        return c;
    }
    if (base >= dateOfDigits(initial.value))
        return check;
    FieldCheck c = refused(QStringLiteral("Data final deve ser maior ou igual a data inicial"), CalculationField::DataBase);
    c.value = digits;
    return c;
}

InputCheck validateCalculationInput(const CalculationFields &fields, const QDate &today)
{
    InputCheck out;
    out.fields = fields;
    // Codes are padded with two blanks and cut to two characters: "1" becomes "1 ", "123" becomes
    // "12".
    out.fields.empresaInicial = (SqlSafeText(fields.empresaInicial) + QStringLiteral("  ")).left(2);
    out.fields.empresaFinal = (SqlSafeText(fields.empresaFinal) + QStringLiteral("  ")).left(2);
    const auto refuse = [&out](const QString &message, CalculationField focus) {
        out.ok = false;
        out.message = message;
        out.focus = focus;
        return out;
    };

    const FieldCheck initial = checkInitialDate(fields.inicial, today);
    if (!initial.value.isEmpty())
        out.fields.inicial = initial.value;
    if (!initial.ok)
        return refuse(initial.message, initial.focus);
    const FieldCheck base = checkBaseDate(fields.dataBase, out.fields.inicial, today);
    if (!base.value.isEmpty())
        out.fields.dataBase = base.value;
    if (!base.ok)
        return refuse(base.message, base.focus);
    // The comparison is of text, not numbers: "9 " is greater than "10", so that range is refused.
    if (QString::compare(out.fields.empresaInicial, out.fields.empresaFinal, Qt::CaseSensitive) > 0)
        return refuse(QStringLiteral("Código Empresa inicial deve ser menor ou igual a final."), CalculationField::EmpresaInicial);
    if (!fields.sourceChecked && !fields.bankChecked)
        return refuse(QStringLiteral("Pelo menos uma das opções deverá ser selecionada"), CalculationField::SourceBox);
    if (fields.bankChecked && !fields.accounts.any())
        return refuse(QStringLiteral("Pelo menos um dos tipos de contas deverá ser selecionado"), CalculationField::FirstAttribute);
    // An empty initial date kept its typed blanks; they are trimmed to an empty string here.
    out.fields.inicial = out.fields.inicial.trimmed();
    return out;
}

FieldCheck checkPermittedCompanies(DbSession &session, const AllocationParameters &parameters, DbError *error)
{
    *error = {};
    RecordSet rs = session.query(permittedCompaniesSql(parameters));
    if (!rs.ok()) {
        *error = rs.error();
        FieldCheck failed;
        failed.ok = false;
        return failed;
    }
    // No row, or a count N of zero or less, means the range holds no company the user is
    // permitted.
    if (rs.eof() || rs.text(QStringLiteral("N")).toLongLong() <= 0)
        return refused(noPermittedCompanyText(), CalculationField::EmpresaInicial);
    return {};
}

AllocationParameters allocationParameters(AllocationSide side, const CalculationFields &validated, const QString &matricula,
                                          const QString &codigoEmp, const Dialect &dialect, QChar decimalSeparator)
{
    AllocationParameters p;
    p.side = side;
    p.initialCompany = validated.empresaInicial;
    p.finalCompany = validated.empresaFinal;
    p.user = matricula;
    p.sessionCompany = codigoEmp;
    p.initialDate = validated.inicial.trimmed();
    p.baseDate = validated.dataBase.trimmed();
    p.sourcePass = validated.sourceChecked;
    p.bankPass = validated.bankChecked;
    p.accounts = validated.accounts;
    p.removeTaxes = validated.removeTaxes;
    // Only the dialect's address is kept, so it must outlive the parameters.
    p.dialect = &dialect;
    p.decimalSeparator = decimalSeparator;
    return p;
}

QString companyLookupSql(const QString &matricula)
{
    return QStringLiteral("SELECT Codigo, NomeAbrev as Nome FROM EMPRESA, PERMISSAO WHERE EMPRESA.Codigo =  "
                          "PERMISSAO.CODIGOEMP AND PERMISSAO.MATRICULA  = '")
        + SqlQuoted(matricula) + QStringLiteral("' ORDER BY CODIGO");
}

} // namespace gtr
