#include "rules/ui/RuleLoadScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "lookups/frmGridAplicacao.h"
#include "rules/PercentInput.h"
#include "rules/RuleFacts.h"
#include "shell/ui/FormBuilder.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace gtr {

RuleLoadScreen::RuleLoadScreen(Session &session, QWidget *parent)
    : Screen(session, QStringLiteral("frmTabGtrCar"), parent), m_expense(RuleSide::Expense, session), m_revenue(RuleSide::Revenue, session),
      m_side(this, QStringLiteral("Categorias de"))
{
    WaitCursor busy;
    FormBuilder form(this);
    QLabel *lblOrigem = form.label(QStringLiteral("Aplicação Origem"), QStringLiteral("lblAplicaçãoOrigem"));
    txtAplicacaoOrigem = form.codeField(QStringLiteral("txtAplicaçãoOrigem"), 15);
    lblDescAplicacaoOrigem = form.description(QStringLiteral("lblDescAplicaçãoOrigem"));
    QLabel *lblDestino = form.label(QStringLiteral("Aplicação Destino"), QStringLiteral("lblAplicaçãoDestino"));
    txtAplicacaoDestino = form.codeField(QStringLiteral("txtAplicaçãoDestino"), 15);
    lblDescAplicacaoDestino = form.description(QStringLiteral("lblDescAplicaçãoDestino"));
    QLabel *lblPercentual = form.label(QStringLiteral("%Rateio"), QStringLiteral("lblPercentualMultaP"));
    txtPercRateio = form.codeField(QStringLiteral("txtPercRateio"), 13);
    txtPercRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdCopia = form.button(QStringLiteral("&Incluir"), QStringLiteral("cmdCopia"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    form.row(nullptr, {m_side.frame()}, false);
    form.row(lblOrigem, {txtAplicacaoOrigem, lblDescAplicacaoOrigem});
    form.row(lblDestino, {txtAplicacaoDestino, lblDescAplicacaoDestino});
    form.row(lblPercentual, {txtPercRateio}, false);
    form.stretch();
    form.buttons({cmdCopia, cmdFim});

    addControl(m_side.option(0), QString());
    addControl(m_side.option(1), QString());
    addField(txtAplicacaoOrigem, QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. "), lblOrigem,
             [this] { return validateApplication(txtAplicacaoOrigem, lblDescAplicacaoOrigem); }, {txtAplicacaoDestino});
    addField(txtAplicacaoDestino, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações. "), lblDestino,
             [this] { return validateApplication(txtAplicacaoDestino, lblDescAplicacaoDestino); }, {txtPercRateio});
    addField(txtPercRateio, QStringLiteral("Informe o percentual de rateio."), nullptr, [this] { return validatePercent(); },
             {cmdCopia, cmdFim});
    addControl(cmdCopia, QStringLiteral("Incluir rateio por Aplicação."));
    addControl(cmdFim, QString(), false);
    setTabOrder(m_side.option(0), m_side.option(1));
    setTabOrder(m_side.option(1), txtAplicacaoOrigem);
    setTabOrder(txtAplicacaoOrigem, txtAplicacaoDestino);
    setTabOrder(txtAplicacaoDestino, txtPercRateio);
    setTabOrder(txtPercRateio, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, &RuleLoadScreen::loadRules);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QStringLiteral("Carga de Rateio por Aplicação"));
    setHelpTopic(HelpTopicForContext(1015));
    setFixedFrame();
}

void RuleLoadScreen::setClock(std::function<QDateTime()> clock)
{
    m_expense.setClock(clock);
    m_revenue.setClock(std::move(clock));
}

bool RuleLoadScreen::refuseCheck(QWidget *field, const RuleCheck &check)
{
    for (const QString &warning : check.warnings)
        m_session.prompter().message(warning, Prompter::Icon::Warning);
    return !check.ok() && !refuse(field, check.message);
}

bool RuleLoadScreen::validateApplication(QLineEdit *field, QLabel *description)
{
    description->clear();
    const RuleSide side = m_side.side();
    const RuleCheck check = checkRuleApplication(field->text(), RuleField::Origin,
                                                 [this, side](const QString &code) { return ruleApplicationFacts(m_session, side, code); });
    field->setText(check.value);
    description->setText(check.description);
    return !refuseCheck(field, check);
}

bool RuleLoadScreen::validatePercent()
{
    const RuleCheck check = checkRulePercentText(txtPercRateio->text(), m_session.context().decimalChar());
    if (refuseCheck(txtPercRateio, check))
        return false;
    txtPercRateio->setText(check.value);
    return true;
}

void RuleLoadScreen::loadRules()
{
    for (QWidget *field :
         {static_cast<QWidget *>(txtAplicacaoOrigem), static_cast<QWidget *>(txtAplicacaoDestino), static_cast<QWidget *>(txtPercRateio)})
        if (!validateField(field, false))
            return;
    BulkOutcome out;
    {
        BusyButtons running({cmdCopia});
        WaitCursor busy;
        BulkRules &bulk = m_side.side() == RuleSide::Expense ? m_expense : m_revenue;
        out = bulk.load(m_session.context().codigoEmp, txtAplicacaoOrigem->text(), txtAplicacaoDestino->text(),
                        readPercent(txtPercRateio->text(), m_session.context().decimalChar()).value, m_session.context().matricula);
    }
    reportBulkOutcome(m_session, out);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
}

void RuleLoadScreen::f2Pressed(QWidget *field)
{
    if (field != txtAplicacaoOrigem && field != txtAplicacaoDestino)
        return;
    // Transitional: the picker still hands its code back to the focused field itself.
    frmGridAplicacao::open(this, {ruleSideInfo(m_side.side()).applicationOption});
}

} // namespace gtr
