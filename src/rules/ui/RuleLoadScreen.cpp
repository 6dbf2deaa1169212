/*
 * Adds one rule, origin to destination at one percentage, through BulkRules::load. The two
 * application fields are checked by checkRuleApplication, and the percentage by
 * checkRulePercentText with the session's decimal character. All three checks run again through
 * validateAll before "&Incluir" starts the run. refuseCheck shows a check's warnings before it
 * decides whether the field is refused.
 */
#include "rules/ui/RuleLoadScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "lookups/ui/ApplicationLookup.h"
#include "rules/RuleFacts.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"

#include <QLabel>
#include <QLineEdit>

namespace gtr {

RuleLoadScreen::RuleLoadScreen(Session &session, QWidget *parent)
    : BulkRuleScreen(session, QStringLiteral("frmTabGtrCar"), RuleSide::Expense, QStringLiteral("Categorias de"), parent)
{
    WaitCursor busy;
    FormBuilder form(this);
    addSideRow(form);
    m_origin = addOriginRow(form);
    m_destination = addDestinationRow(form);
    // The percentage field is 13 characters wide and right-aligned like a number. It has no
    // description label.
    m_percent =
        codeRow(form, QStringLiteral("%Rateio"), QStringLiteral("lblPercentualMultaP"), QStringLiteral("txtPercRateio"), QString(), 13);
    m_percent.field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form.row(m_percent.label, {m_percent.field}, false);
    addButtons(form, QStringLiteral("&Incluir"), QStringLiteral("Incluir rateio por Aplicação."), [this] { loadRules(); });

    addField(m_origin.field, QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. "), m_origin.label,
             [this] { return validateApplication(m_origin); }, {m_destination.field});
    addField(m_destination.field, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações. "), m_destination.label,
             [this] { return validateApplication(m_destination); }, {m_percent.field});
    addField(
        m_percent.field, QStringLiteral("Informe o percentual de rateio."), nullptr, [this] { return validatePercent(); }, buttonTargets());
    chainTabOrder({m_origin.field, m_destination.field, m_percent.field});
    setRequestFields(m_origin.field, nullptr, m_destination.field, nullptr, nullptr, m_percent.field);
    finish(QStringLiteral("Carga de Rateio por Aplicação"), 1015);
}

// The result is the negation of refuse's result and is returned only for a failed check. Callers
// read true as "refused" and return its negation as the field's check result.
bool RuleLoadScreen::refuseCheck(QWidget *field, const RuleCheck &check)
{
    // Warnings are shown whether the check passes or fails.
    for (const QString &warning : check.warnings)
        m_session.prompter().message(warning, Prompter::Icon::Warning);
    return !check.ok() && !refuse(field, check.message);
}

bool RuleLoadScreen::validateApplication(const CodeRow &row)
{
    row.description->clear();
    const RuleSide s = side();
    // The check fetches the application's facts for the current side through the lambda, looked up
    // by code.
    const RuleCheck check = checkRuleApplication(row.field->text(), RuleField::Origin,
                                                 [this, s](const QString &code) { return ruleApplicationFacts(m_session, s, code); });
    // The normalized code and its description are written back before the refusal decision, so a
    // refused field still shows them.
    row.field->setText(check.value);
    row.description->setText(check.description);
    return !refuseCheck(row.field, check);
}

bool RuleLoadScreen::validatePercent()
{
    const RuleCheck check = checkRulePercentText(m_percent.field->text(), m_session.context().decimalChar());
    // On refusal the typed text stays. Only an accepted percentage is replaced by its normalized
    // form.
    if (refuseCheck(m_percent.field, check))
        return false;
    m_percent.field->setText(check.value);
    return true;
}

void RuleLoadScreen::loadRules()
{
    // The three fields are checked in screen order. The bulk load runs only if every one passes.
    if (validateAll({m_origin.field, m_destination.field, m_percent.field}))
        runBulk(&BulkRules::load);
}

void RuleLoadScreen::f2Pressed(QWidget *field)
{
    // Only the two application fields answer F2, and both use the same side-filtered application
    // lookup.
    if (field != m_origin.field && field != m_destination.field)
        return;
    acceptLookup(field, ApplicationLookup::choose(m_session, this, {ruleSideInfo(side()).applicationOption}));
}

} // namespace gtr
