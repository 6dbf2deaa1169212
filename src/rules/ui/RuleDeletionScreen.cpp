/*
 * Deletes every rule from one origin application to one destination application, on the side the
 * user picks in the side row. The origin must have rules, and the destination must have rules from
 * that origin. "&Excluir" re-checks both fields through validateAll and asks for confirmation
 * before calling runBulk(&BulkRules::deletePair). F2 lists origins that have rules, or
 * destinations of the typed origin.
 */
#include "rules/ui/RuleDeletionScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/ui/CodeLookup.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"

#include <QLineEdit>

namespace gtr {

RuleDeletionScreen::RuleDeletionScreen(Session &session, QWidget *parent)
    : BulkRuleScreen(session, QStringLiteral("frmTabGtrExc"), RuleSide::Expense, QStringLiteral("Registros de"), parent)
{
    WaitCursor busy;
    FormBuilder form(this);
    addSideRow(form);
    m_origin = addOriginRow(form);
    m_destination = addDestinationRow(form);
    addButtons(form, QStringLiteral("&Excluir"), QStringLiteral("Exluir registros de rateio por Aplicação."), [this] { deleteRules(); });

    addField(m_origin.field, QStringLiteral("Informe o código da Aplicação origem. F2 - Consulta Aplicações. "), m_origin.label,
             [this] { return checkOriginHasRules(m_origin); }, {m_destination.field});
    addField(
        m_destination.field, QStringLiteral("Informe o código da Aplicação destino. F2 - Consulta Aplicações. "), m_destination.label,
        [this] { return validateDestination(); }, buttonTargets());
    chainTabOrder({m_origin.field, m_destination.field});
    // Only the origin and destination slots are filled. A deletion has no category, range or
    // percentage.
    setRequestFields(m_origin.field, nullptr, m_destination.field, nullptr, nullptr, nullptr);
    finish(QStringLiteral("Exclusão de Rateio por Aplicação"), 1016);
}

bool RuleDeletionScreen::validateDestination()
{
    const RuleSide s = side();
    const QString company = m_session.context().codigoEmp;
    // The origin is padded to the 15-character code width so the statement compares it like stored
    // codes.
    const QString origin = padCode(m_origin.field->text(), 15);
    // The destination is checked at width 15 and described with the application's name. It is
    // refused when no rule links this origin to it.
    return checkHasRules(
        m_destination, 15, RuleField::Destination,
        QStringLiteral("Aplicação não possui rateio cadastrado para a aplicação origem. Verifique e corrija"),
        [&](const QString &destination) { return BulkStatements::pairRules(s, company, origin, destination); },
        [this](const QString &code) { return GetAplicacaoDesc(m_session, code, QStringLiteral("N")); });
}

void RuleDeletionScreen::deleteRules()
{
    // Both fields are checked again in order, so values changed since Enter are caught before
    // anything is deleted.
    if (!validateAll({m_origin.field, m_destination.field}))
        return;
    // Answering no returns without deleting anything.
    if (!m_session.prompter().question(QStringLiteral("Todos os registros serão excluídos para os parâmetros informados.\n\r"
                                                      "Deseja prosseguir?"),
                                       QStringLiteral("ATENÇÃO!"), Prompter::Icon::Warning))
        return;
    runBulk(&BulkRules::deletePair);
}

void RuleDeletionScreen::f2Pressed(QWidget *field)
{
    // F2 on any other control does nothing.
    if (field != m_origin.field && field != m_destination.field)
        return;
    const QString company = m_session.context().codigoEmp;
    // The origin lookup lists origins with rules. The destination lookup is narrowed to the typed
    // origin, made safe for SQL and padded to 15 characters.
    const LookupRequest request{QStringLiteral("Selecione uma Aplicação"),
                                field == m_origin.field
                                    ? BulkStatements::originLookup(side(), company)
                                    : BulkStatements::destinationLookup(side(), company, padCode(SqlSafeText(m_origin.field->text()), 15)),
                                {}};
    acceptLookup(field, CodeLookup::choose(m_session, this, request));
}

} // namespace gtr
