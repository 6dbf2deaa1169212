#include "rules/RuleInput.h"

#include "data/SqlText.h"
#include "rules/DisregardedCategories.h"
#include "rules/PercentInput.h"

namespace gtr {

namespace {

QString fitted(const QString &typed, int width) { return padCode(SqlSafeText(typed), width); }

RuleCheck refused(RuleField field, const QString &message, const QString &value = QString())
{
    RuleCheck check;
    check.field = field;
    check.message = message;
    check.value = value;
    return check;
}

} // namespace

RuleCheck checkRuleApplication(const QString &typed, RuleField field, const ApplicationLookUp &lookUp)
{
    if (typed.trimmed().isEmpty())
        return refused(field, QStringLiteral("Aplicação inválida. Verifique e corrija"), typed);
    RuleCheck check;
    check.field = field;
    check.value = fitted(typed, 15);
    const ApplicationFacts facts = lookUp(check.value);
    if (!facts.permitted) {
        check.message = QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija");
        return check;
    }
    check.description = facts.description.trimmed();
    if (facts.closed)
        check.message = QStringLiteral("Aplicação já encerrada. Verifique e corrija");
    return check;
}

RuleCheck checkRuleCategory(const QString &typed, RuleSide side, const CategoryLookUp &lookUp)
{
    if (typed.trimmed().isEmpty())
        return refused(RuleField::Category, QStringLiteral("Categoria a ratear inválida. Verifique e corrija"), typed);
    RuleCheck check;
    check.field = RuleField::Category;
    check.value = fitted(typed, 2);
    const CategoryFacts facts = lookUp(check.value);
    if (!facts.flags) {
        check.message = QStringLiteral("Categoria a ratear não cadastrada. Verifique e corrija.");
        return check;
    }
    check.description = facts.description.trimmed();
    if (facts.disregarded)
        check.warnings << QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas.");
    if (facts.flags->inactive)
        check.warnings << QStringLiteral("Categoria a ratear inativa. Verifique e corrija.");
    if (QString(facts.flags->group) != ruleSideInfo(side).group)
        check.message = ruleSideInfo(side).otherGroupMessage;
    return check;
}

RuleCheck checkRulePercentText(const QString &typed, QChar configuredSeparator)
{
    const PercentCheck percent = checkRulePercent(typed, configuredSeparator);
    if (!percent.ok())
        return refused(RuleField::Percent, percent.message, typed);
    RuleCheck check;
    check.field = RuleField::Percent;
    check.value = percentOnScreen(percent.value);
    return check;
}

RuleCheck checkSetCeiling(const Money &typed, const Money &stored, const Money &currentTotal)
{
    if (newSetTotal(typed, stored, currentTotal) > Money::fromInt(100))
        return refused(RuleField::Percent,
                       QStringLiteral("Valor do percentual inválido, excedeu 100% para o rateio desta Aplicação/Categoria."));
    return {};
}

bool setIsIncomplete(bool hasRules, const Money &total) { return hasRules && total != Money::fromInt(100); }

RuleCheck checkCodeWithRules(const QString &typed, int width, RuleField field, const QString &refusal,
                             const std::function<bool(const QString &code)> &hasRules)
{
    RuleCheck check;
    check.field = field;
    check.value = fitted(typed, width);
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
    if (typed.trimmed().isEmpty())
        return refused(RuleField::Category, QStringLiteral("Código de categoria inválido, não pode estar em branco."), typed);
    RuleCheck check;
    check.field = RuleField::Category;
    check.value = fitted(typed, 2);
    const CategoryFacts facts = lookUp(check.value);
    if (!facts.flags) {
        check.message = QStringLiteral("Categoria não cadastrada. Verifique e corrija.");
        return check;
    }
    check.description = facts.description.trimmed();
    if (facts.flags->inactive)
        check.message = QStringLiteral("Categoria inativa. Verifique e corrija.");
    return check;
}

RuleCheck checkDisregardedUnit(const QString &typed, const std::function<bool(const QString &unit)> &exists)
{
    if (typed.trimmed().isEmpty())
        return refused(RuleField::Unit, QStringLiteral("Unidade inválida, Unidade não pode ser brancos"), typed);
    RuleCheck check;
    check.field = RuleField::Unit;
    check.value = fitted(typed, UnitWidth);
    if (!exists(check.value))
        check.message = QStringLiteral("Unidade não cadastrada. Verifique e corrija");
    return check;
}

} // namespace gtr
