/*
 * Turns what a rule screen's field holds into a RuleCheck. Codes are made SQL-safe and fitted to
 * width, then looked up through a function the caller passes in, so these checks read no tables
 * themselves. The shared template refuses a blank before any look-up and keeps the fitted code as
 * the value even when it refuses, so the screen can write it back. Application and category checks
 * then add refusals or warnings from the facts found. Ranges, percentages and set totals are
 * compared without any look-up.
 */
#include "rules/RuleInput.h"

#include "data/SqlText.h"
#include "rules/DisregardedCategories.h"
#include "rules/PercentInput.h"

#include <functional>

namespace gtr {

namespace {

// The text is made SQL-safe before it is padded, so the width applies to the text that will
// actually go into the statement.
QString fitted(const QString &typed, int width) { return padCode(SqlSafeText(typed), width); }

// A refusal carries the typed text unchanged as its value, so the field keeps what the user
// entered.
RuleCheck refused(RuleField field, const QString &message, const QString &value = QString())
{
    RuleCheck check;
    check.field = field;
    check.message = message;
    check.value = value;
    return check;
}

// A code a check looks up: blank refused with blank; the code made SQL-safe and fitted to width
// before it is looked up; refused with unknown when known says so of what the look-up found
// (kept in facts for the caller's further checks).
template <typename Facts, typename LookUp, typename Known> RuleCheck checkKnownCode(const QString &typed, int width, RuleField field,
                                                                                    const QString &blank, const QString &unknown,
                                                                                    const LookUp &lookUp, Known known, Facts &facts)
{
    // Blankness is judged on the trimmed text, so spaces alone are refused, but the value handed
    // back is the untrimmed text as typed.
    if (typed.trimmed().isEmpty())
        return refused(field, blank, typed);
    RuleCheck check;
    check.field = field;
    check.value = fitted(typed, width);
    // facts is filled before the known test, so the caller can read it for its further checks even
    // when the code is refused as unknown.
    facts = lookUp(check.value);
    // std::invoke lets known be a lambda or a data-member pointer such as
    // &ApplicationFacts::permitted, read from facts.
    if (!std::invoke(known, facts))
        check.message = unknown;
    return check;
}

// A category code: blank and unknown refused; its description when it exists.
RuleCheck checkCategoryCode(const QString &typed, const QString &blank, const QString &unknown, const CategoryLookUp &lookUp,
                            CategoryFacts &facts)
{
    RuleCheck check = checkKnownCode(
        typed, 2, RuleField::Category, blank, unknown, lookUp, [](const CategoryFacts &f) { return f.flags.has_value(); }, facts);
    // The description is only filled in when the category exists, so a refused code leaves the
    // field beside it empty.
    if (check.ok())
        check.description = facts.description.trimmed();
    return check;
}

} // namespace

RuleCheck checkRuleApplication(const QString &typed, RuleField field, const ApplicationLookUp &lookUp)
{
    ApplicationFacts facts;
    RuleCheck check = checkKnownCode(typed, 15, field, QStringLiteral("Aplicação inválida. Verifique e corrija"),
                                     QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija"), lookUp,
                                     &ApplicationFacts::permitted, facts);
    // An unknown or unpermitted code returns with no description; a closed one goes on, so it is
    // refused only after its description is set and the screen can show the name beside the
    // refusal.
    if (!check.ok())
        return check;
    check.description = facts.description.trimmed();
    if (facts.closed)
        check.message = QStringLiteral("Aplicação já encerrada. Verifique e corrija");
    return check;
}

RuleCheck checkRuleCategory(const QString &typed, RuleSide side, const CategoryLookUp &lookUp)
{
    CategoryFacts facts;
    RuleCheck check = checkCategoryCode(typed, QStringLiteral("Categoria a ratear inválida. Verifique e corrija"),
                                        QStringLiteral("Categoria a ratear não cadastrada. Verifique e corrija."), lookUp, facts);
    if (!check.ok())
        return check;
    // Warnings come before the group test, so a category of the wrong group is refused while still
    // carrying its disregard and inactive warnings.
    if (facts.disregarded)
        check.warnings << QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas.");
    // flags is known to hold a value here, because checkCategoryCode refuses any code whose
    // look-up left it empty.
    if (facts.flags->inactive)
        check.warnings << QStringLiteral("Categoria a ratear inativa. Verifique e corrija.");
    // The group character is compared as text with the side's group, and the refusal is the side's
    // own message naming the other side.
    if (QString(facts.flags->group) != ruleSideInfo(side).group)
        check.message = ruleSideInfo(side).otherGroupMessage;
    return check;
}

RuleCheck checkRulePercentText(const QString &typed, QChar configuredSeparator)
{
    const PercentCheck percent = checkRulePercent(typed, configuredSeparator);
    // A refused percentage keeps the typed text; an accepted one is written back in the screen's
    // format from percentOnScreen.
    if (!percent.ok())
        return refused(RuleField::Percent, percent.message, typed);
    RuleCheck check;
    check.field = RuleField::Percent;
    check.value = percentOnScreen(percent.value);
    return check;
}

RuleCheck checkSetCeiling(const Money &typed, const Money &stored, const Money &currentTotal)
{
    // Only a total above 100 is refused; a new total of exactly 100 passes, and the accepted
    // answer names no field.
    if (newSetTotal(typed, stored, currentTotal) > Money::fromInt(100))
        return refused(RuleField::Percent,
                       QStringLiteral("Valor do percentual inválido, excedeu 100% para o rateio desta Aplicação/Categoria."));
    return {};
}

// A set with no rules is never incomplete, whatever its total; one with rules summing to 99.99 or
// 100.01 is.
bool setIsIncomplete(bool hasRules, const Money &total) { return hasRules && total != Money::fromInt(100); }

RuleCheck checkCodeWithRules(const QString &typed, int width, RuleField field, const QString &refusal,
                             const std::function<bool(const QString &code)> &hasRules)
{
    RuleCheck check;
    check.field = field;
    check.value = fitted(typed, width);
    // Unlike checkKnownCode, a blank code is not refused up front; hasRules alone decides, on the
    // fitted value.
    if (!hasRules(check.value))
        check.message = refusal;
    return check;
}

QString originWithoutRulesRefusal() { return QStringLiteral("Aplicação não possui rateio cadastrado. Verifique e corrija"); }

RangeCheck checkCodeRange(const QString &initial, const QString &final_, int width, const QString &refusal)
{
    RangeCheck check;
    check.initial = fitted(initial, width);
    check.final_ = fitted(final_, width);
    // Both codes are fitted to the same width first, so the QString comparison runs character by
    // character; equal codes pass.
    if (check.initial > check.final_)
        check.message = refusal;
    return check;
}

QString destinationRangeRefusal() { return QStringLiteral("Aplicação destino Final deve ser maior ou igual a Aplicação destino inicial"); }

QString companyRangeRefusal()
{
    return QStringLiteral("O Código da Empresa inicial deverá ser menor ou igual a final. Verifique e corrija.");
}

RuleCheck checkDisregardedCategory(const QString &typed, const CategoryLookUp &lookUp)
{
    CategoryFacts facts;
    RuleCheck check = checkCategoryCode(typed, QStringLiteral("Código de categoria inválido, não pode estar em branco."),
                                        QStringLiteral("Categoria não cadastrada. Verifique e corrija."), lookUp, facts);
    if (!check.ok())
        return check;
    // Here an inactive category is refused, whereas checkRuleCategory only warns of one.
    if (facts.flags->inactive)
        check.message = QStringLiteral("Categoria inativa. Verifique e corrija.");
    return check;
}

RuleCheck checkDisregardedUnit(const QString &typed, const std::function<bool(const QString &unit)> &exists)
{
    // The look-up answers a plain bool, which the known test passes through; known is only the
    // slot checkKnownCode writes it to.
    bool known = false;
    return checkKnownCode(
        typed, UnitWidth, RuleField::Unit, QStringLiteral("Unidade inválida, Unidade não pode ser brancos"),
        QStringLiteral("Unidade não cadastrada. Verifique e corrija"), exists, [](bool found) { return found; }, known);
}

} // namespace gtr
