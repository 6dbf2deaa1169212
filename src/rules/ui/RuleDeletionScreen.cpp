#include "rules/ui/RuleDeletionScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/frmGridAll.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace gtr {

RuleDeletionScreen::RuleDeletionScreen(Session &session, QWidget *parent)
    : Screen(session, QStringLiteral("frmTabGtrExc"), parent), m_expense(RuleSide::Expense, session), m_revenue(RuleSide::Revenue, session),
      m_side(this, QStringLiteral("Registros de"))
{
    WaitCursor busy;
    FormBuilder form(this);
    QLabel *lblOrigem = form.label(QStringLiteral("Aplicação Origem"), QStringLiteral("lblAplicaçãoOrigem"));
    txtAplicacaoOrigem = form.codeField(QStringLiteral("txtAplicaçãoOrigem"), 15);
    lblDescAplicacaoOrigem = form.description(QStringLiteral("lblDescAplicaçãoOrigem"));
    QLabel *lblDestino = form.label(QStringLiteral("Aplicação Destino"), QStringLiteral("lblAplicaçãoDestino"));
    txtAplicacaoDestino = form.codeField(QStringLiteral("txtAplicaçãoDestino"), 15);
    lblDescAplicacaoDestino = form.description(QStringLiteral("lblDescAplicaçãoDestino"));
    cmdCopia = form.button(QStringLiteral("&Excluir"), QStringLiteral("cmdCopia"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    form.row(nullptr, {m_side.frame()}, false);
    form.row(lblOrigem, {txtAplicacaoOrigem, lblDescAplicacaoOrigem});
    form.row(lblDestino, {txtAplicacaoDestino, lblDescAplicacaoDestino});
    form.stretch();
    form.buttons({cmdCopia, cmdFim});

    addControl(m_side.option(0), QString());
    addControl(m_side.option(1), QString());
    addField(txtAplicacaoOrigem, QStringLiteral("Informe o código da Aplicação origem. F2 - Consulta Aplicações. "), lblOrigem,
             [this] { return validateOrigin(); }, {txtAplicacaoDestino});
    addField(txtAplicacaoDestino, QStringLiteral("Informe o código da Aplicação destino. F2 - Consulta Aplicações. "), lblDestino,
             [this] { return validateDestination(); }, {cmdCopia, cmdFim});
    addControl(cmdCopia, QStringLiteral("Exluir registros de rateio por Aplicação."));
    addControl(cmdFim, QString(), false);
    setTabOrder(m_side.option(0), m_side.option(1));
    setTabOrder(m_side.option(1), txtAplicacaoOrigem);
    setTabOrder(txtAplicacaoOrigem, txtAplicacaoDestino);
    setTabOrder(txtAplicacaoDestino, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, &RuleDeletionScreen::deleteRules);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QStringLiteral("Exclusão de Rateio por Aplicação"));
    setHelpTopic(HelpTopicForContext(1016));
    setFixedFrame();
}

void RuleDeletionScreen::setClock(std::function<QDateTime()> clock)
{
    m_expense.setClock(clock);
    m_revenue.setClock(std::move(clock));
}

bool RuleDeletionScreen::validateOrigin()
{
    lblDescAplicacaoOrigem->clear();
    const RuleSide side = m_side.side();
    const QString company = m_session.context().codigoEmp;
    DbError error;
    const RuleCheck check =
        checkCodeWithRules(txtAplicacaoOrigem->text(), 15, RuleField::Origin, originWithoutRulesRefusal(), [&](const QString &origin) {
            return hasRows(m_session.db(), BulkStatements::originRules(side, company, origin), &error);
        });
    txtAplicacaoOrigem->setText(check.value);
    if (EndRunAfterError(error))
        return false;
    if (!check.ok())
        return refuse(txtAplicacaoOrigem, check.message);
    lblDescAplicacaoOrigem->setText(GetAplicacaoDesc(check.value, QStringLiteral("N")).trimmed());
    return true;
}

bool RuleDeletionScreen::validateDestination()
{
    lblDescAplicacaoDestino->clear();
    const RuleSide side = m_side.side();
    const QString company = m_session.context().codigoEmp;
    const QString origin = padCode(txtAplicacaoOrigem->text(), 15);
    DbError error;
    const RuleCheck check =
        checkCodeWithRules(txtAplicacaoDestino->text(), 15, RuleField::Destination,
                           QStringLiteral("Aplicação não possui rateio cadastrado para a aplicação origem. Verifique e corrija"),
                           [&](const QString &destination) {
                               return hasRows(m_session.db(), BulkStatements::pairRules(side, company, origin, destination), &error);
                           });
    txtAplicacaoDestino->setText(check.value);
    if (EndRunAfterError(error))
        return false;
    if (!check.ok())
        return refuse(txtAplicacaoDestino, check.message);
    lblDescAplicacaoDestino->setText(GetAplicacaoDesc(check.value, QStringLiteral("N")).trimmed());
    return true;
}

void RuleDeletionScreen::deleteRules()
{
    if (!validateField(txtAplicacaoOrigem, false) || !validateField(txtAplicacaoDestino, false))
        return;
    if (!m_session.prompter().question(QStringLiteral("Todos os registros serão excluídos para os parâmetros informados.\n\r"
                                                      "Deseja prosseguir?"),
                                       QStringLiteral("ATENÇÃO!"), Prompter::Icon::Warning))
        return;
    BulkOutcome out;
    {
        BusyButtons running({cmdCopia});
        WaitCursor busy;
        BulkRules &bulk = m_side.side() == RuleSide::Expense ? m_expense : m_revenue;
        out = bulk.deletePair(m_session.context().codigoEmp, txtAplicacaoOrigem->text(), txtAplicacaoDestino->text(),
                              m_session.context().matricula);
    }
    reportBulkOutcome(m_session, out);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
}

void RuleDeletionScreen::f2Pressed(QWidget *field)
{
    if (field != txtAplicacaoOrigem && field != txtAplicacaoDestino)
        return;
    const QString company = m_session.context().codigoEmp;
    const LookupRequest request{
        QStringLiteral("Selecione uma Aplicação"),
        field == txtAplicacaoOrigem
            ? BulkStatements::originLookup(m_side.side(), company)
            : BulkStatements::destinationLookup(m_side.side(), company, padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15)),
        {}};
    acceptLookup(field, frmGridAll::choose(m_session, this, request));
}

} // namespace gtr
