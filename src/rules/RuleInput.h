#pragma once

#include "rules/RuleStatements.h"
#include "services/ReferenceLookups.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace gtr {

// The fields of the rule screens a refusal puts the focus back on.
enum class RuleField { None, Origin, Category, Destination, Percent, RangeFinal, Unit };

// The answer of a rule screen's check: the refusal (empty when accepted), the warnings shown on
// the way (they refuse nothing), the field to focus, the value to write back into the field and,
// where there is one, the description shown beside it.
struct RuleCheck {
    QString message;
    QStringList warnings;
    RuleField field = RuleField::None;
    QString value;
    QString description;
    bool ok() const { return message.isEmpty(); }
};

// What the tables say of an application code.
struct ApplicationFacts {
    bool permitted = false; // it exists and the company permits it for the side
    QString description;
    bool closed = false;
};
using ApplicationLookUp = std::function<ApplicationFacts(const QString &code)>;

// An application of a rule (origin or destination): blank refused; the code made SQL-safe and
// padded to 15 before it is looked up; unknown or not permitted refused; a closed one refused
// with its description already shown.
RuleCheck checkRuleApplication(const QString &typed, RuleField field, const ApplicationLookUp &lookUp);

// What the tables say of a category code.
struct CategoryFacts {
    std::optional<CategoryFlags> flags; // nothing when the category does not exist
    QString description;
    bool disregarded = false; // in some unit of the company
};
using CategoryLookUp = std::function<CategoryFacts(const QString &code)>;

// The category of a rule: blank and unknown refused; a disregarded or inactive category warned
// of; a category of the other side's group refused.
RuleCheck checkRuleCategory(const QString &typed, RuleSide side, const CategoryLookUp &lookUp);

// "%Rateio": above zero, at most 100, at most two decimals; the value as the screen shows it.
RuleCheck checkRulePercentText(const QString &typed, QChar configuredSeparator);

// The 100 % ceiling of a set: the rule's stored percentage replaced by the typed one must leave
// the set's total at or under 100.
RuleCheck checkSetCeiling(const Money &typed, const Money &stored, const Money &currentTotal);

// Whether a set's total is neither empty nor 100 (the warnings on leaving a set and on "&Limpar").
bool setIsIncomplete(bool hasRules, const Money &total);

// Bulk screens -------------------------------------------------------------------------------

// A code whose rules a bulk screen works on: made SQL-safe and padded to width; refused with
// refusal when hasRules answers false for it.
RuleCheck checkCodeWithRules(const QString &typed, int width, RuleField field, const QString &refusal,
                             const std::function<bool(const QString &code)> &hasRules);

// The refusal of an origin application without rules (copy and delete screens).
QString originWithoutRulesRefusal();

// A range of codes (destination applications, companies): both made SQL-safe and padded to
// width; refused with refusal when the initial one sorts after the final one.
struct RangeCheck {
    QString message;
    QString initial;
    QString final_;
    bool ok() const { return message.isEmpty(); }
};
RangeCheck checkCodeRange(const QString &initial, const QString &final_, int width, const QString &refusal);
// The refusals of the two ranges the bulk screens take.
QString destinationRangeRefusal();
QString companyRangeRefusal();

// The category of "Categorias a desconsiderar": blank, unknown and inactive refused.
RuleCheck checkDisregardedCategory(const QString &typed, const CategoryLookUp &lookUp);
// The unit of "Categorias a desconsiderar": blank and unknown refused.
RuleCheck checkDisregardedUnit(const QString &typed, const std::function<bool(const QString &unit)> &exists);

} // namespace gtr
