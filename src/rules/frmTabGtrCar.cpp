/*
 * Builds a screen that takes an origin application, a destination application and a percentage for
 * the expense or revenue side picked by a radio pair, checks each against the session company, and
 * hands them to a BulkRules load. Two BulkRules objects are kept, one per side, and the radio
 * choice at click time picks which one runs. Each field gets its own validator through addField,
 * and carrega() runs all three again in screen order before loading, so a value that was never
 * checked is still caught.
 */
#include "frmTabGtrCar.h"

#include "HelpService.h"
#include "PercentInput.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetRuleParts.h"
#include "frmGridAplicacao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace gtr {

using namespace ruleparts;

// Both BulkRules are built here with fixed sides, so flipping the radio choice never rebuilds
// state; side() decides which one a run uses.
frmTabGtrCar::frmTabGtrCar(QWidget *parent)
    : Screen(QStringLiteral("frmTabGtrCar"), parent), m_expense(RuleSide::Expense), m_revenue(RuleSide::Revenue)
{
    WaitCursor busy;
    auto *Frame1 = sideOptions(this, QStringLiteral("Categorias de"), optTipo);
    auto *lblOrigem = caption(this, QStringLiteral("Aplicação Origem"), "lblAplicaçãoOrigem");
    txtAplicacaoOrigem = codeEdit(this, "txtAplicaçãoOrigem", 15);
    lblDescAplicacaoOrigem = descriptionBox(this, "lblDescAplicaçãoOrigem");
    auto *lblDestino = caption(this, QStringLiteral("Aplicação Destino"), "lblAplicaçãoDestino");
    txtAplicacaoDestino = codeEdit(this, "txtAplicaçãoDestino", 15);
    lblDescAplicacaoDestino = descriptionBox(this, "lblDescAplicaçãoDestino");
    auto *lblPercentual = caption(this, QStringLiteral("%Rateio"), "lblPercentualMultaP");
    txtPercRateio = codeEdit(this, "txtPercRateio", 13);
    txtPercRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdCopia = button(this, QStringLiteral("&Incluir"), "cmdCopia");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");

    auto *form = new QGridLayout;
    form->addWidget(Frame1, 0, 0, 1, 2, Qt::AlignLeft);
    form->addWidget(lblOrigem, 1, 0);
    form->addWidget(txtAplicacaoOrigem, 1, 1);
    form->addWidget(lblDescAplicacaoOrigem, 1, 2);
    form->addWidget(lblDestino, 2, 0);
    form->addWidget(txtAplicacaoDestino, 2, 1);
    form->addWidget(lblDescAplicacaoDestino, 2, 2);
    form->addWidget(lblPercentual, 3, 0);
    form->addWidget(txtPercRateio, 3, 1);
    form->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCopia);
    buttons->addWidget(cmdFim);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch();
    main->addLayout(buttons);
    main->addSpacing(26);

    addControl(optTipo[0], QString());
    addControl(optTipo[1], QString());
    // Origin and destination share validateApplication, each paired with its own description
    // label, so checking one never clears the other's description.
    addField(txtAplicacaoOrigem, QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. "), lblOrigem,
             [this] { return validateApplication(txtAplicacaoOrigem, lblDescAplicacaoOrigem); }, {txtAplicacaoDestino});
    addField(txtAplicacaoDestino, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações. "), lblDestino,
             [this] { return validateApplication(txtAplicacaoDestino, lblDescAplicacaoDestino); }, {txtPercRateio});
    addField(txtPercRateio, QStringLiteral("Informe o percentual de rateio."), nullptr, [this] { return validatePercent(); },
             {cmdCopia, cmdFim});
    addControl(cmdCopia, QStringLiteral("Incluir rateio por Aplicação."));
    addControl(cmdFim, QString(), false);
    setTabOrder(optTipo[0], optTipo[1]);
    setTabOrder(optTipo[1], txtAplicacaoOrigem);
    setTabOrder(txtAplicacaoOrigem, txtAplicacaoDestino);
    setTabOrder(txtAplicacaoDestino, txtPercRateio);
    setTabOrder(txtPercRateio, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, [this] { carrega(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QStringLiteral("Carga de Rateio por Aplicação"));
    setHelpTopic(HelpTopicForContext(1015));
}

// The first radio button means expense; any other state, including neither being checked, reads as
// revenue.
RuleSide frmTabGtrCar::side() const { return optTipo[0]->isChecked() ? RuleSide::Expense : RuleSide::Revenue; }

void frmTabGtrCar::setClock(std::function<QDateTime()> clock)
{
    // The clock is copied into the expense side and only then moved into the revenue side;
    // swapping these two lines could leave the second call with an emptied function.
    m_expense.setClock(clock);
    m_revenue.setClock(std::move(clock));
}

bool frmTabGtrCar::validateApplication(QLineEdit *field, QLabel *description)
{
    // The description is cleared before any check, so a refused code never keeps the text left by
    // an earlier valid one.
    description->clear();
    if (field->text().trimmed().isEmpty())
        return refuse(field, QStringLiteral("Aplicação inválida. Verifique e corrija"));
    // The code is made safe for SQL text and padded to 15 characters, then written back so the
    // field and every later call see the same padded value.
    const QString code = padCode(SqlSafeText(field->text()), 15);
    field->setText(code);
    // Existence is checked for the session company with the permission of the current side, so the
    // answer depends on which radio button is checked.
    if (!AplicacaoExists(code, QString(), session().codigoEmp, ruleSideInfo(side()).permission))
        return refuse(field, QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija"));
    // The description is set before the closed check, so a closed application still shows its name
    // while being refused.
    description->setText(GetAplicacaoDesc(code, QStringLiteral("N")).trimmed());
    // Only the exact text FALSE accepts; any other answer, an empty one included, refuses the code
    // as closed.
    if (GetAplicacaoEncerrada(code) != QLatin1String("FALSE"))
        return refuse(field, QStringLiteral("Aplicação já encerrada. Verifique e corrija"));
    return true;
}

bool frmTabGtrCar::validatePercent()
{
    // On success the field is rewritten in screen format, so carrega later parses the normalized
    // text rather than what was typed.
    const PercentCheck check = checkRulePercent(txtPercRateio->text());
    if (!check.ok())
        return refuse(txtPercRateio, check.message);
    txtPercRateio->setText(percentOnScreen(check.value));
    return true;
}

bool frmTabGtrCar::carrega()
{
    // The three fields are rechecked in screen order and the first failure stops the load, so
    // nothing runs with a value that was never checked.
    for (QWidget *field : {static_cast<QWidget *>(txtAplicacaoOrigem), static_cast<QWidget *>(txtAplicacaoDestino),
                           static_cast<QWidget *>(txtPercRateio)})
        if (!validateField(field, false))
            return false;
    // The button stays disabled for the whole run and is enabled again afterwards whatever the
    // outcome.
    cmdCopia->setEnabled(false);
    BulkOutcome out;
    {
        // The wait cursor lives only in this block, so it is gone before the outcome is reported.
        WaitCursor busy;
        // The side is read at click time and picks the BulkRules built for it.
        BulkRules &bulk = side() == RuleSide::Expense ? m_expense : m_revenue;
        out = bulk.load(session().codigoEmp, txtAplicacaoOrigem->text(), txtAplicacaoDestino->text(),
                        readPercent(txtPercRateio->text()).value, session().matricula);
    }
    reportBulkOutcome(out);
    cmdCopia->setEnabled(true);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
    return out.committed;
}

void frmTabGtrCar::f2Pressed(QWidget *field)
{
    // Only the two application fields have a lookup; F2 anywhere else, the percentage included,
    // does nothing.
    if (field != txtAplicacaoOrigem && field != txtAplicacaoDestino)
        return;
    handOff().lookupCaption = QStringLiteral("Selecione uma Aplicação");
    frmGridAplicacao::open(this, {ruleSideInfo(side()).applicationOption});
}

bool frmTabGtrCar::event(QEvent *event)
{
    // The base handles the event first; fixSubWindow runs after it and the base's answer is
    // returned unchanged.
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

} // namespace gtr
