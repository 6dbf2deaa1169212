/*
 * Shows a form where the user picks expense or revenue records, an origin application and a
 * destination application, then deletes, in one bulk run, every rule from that origin to that
 * destination. Each code field is checked against the database when it is left. The origin must
 * have rules on the chosen side, and the destination must have rules paired with that origin.
 * exclui re-runs both checks, asks for confirmation and hands the delete to one of two BulkRules
 * members, chosen by the radio option; both share a clock set through setClock. F2 on either code
 * field fills handOff() with a lookup query and opens a grid picker.
 */
#include "frmTabGtrExc.h"

#include "HelpService.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetRuleParts.h"
#include "frmGridAll.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace gtr {

using namespace ruleparts;

frmTabGtrExc::frmTabGtrExc(QWidget *parent)
    : Screen(QStringLiteral("frmTabGtrExc"), parent), m_expense(RuleSide::Expense), m_revenue(RuleSide::Revenue)
{
    WaitCursor busy;
    auto *Frame1 = sideOptions(this, QStringLiteral("Registros de"), optTipo);
    auto *lblOrigem = caption(this, QStringLiteral("Aplicação Origem"), "lblAplicaçãoOrigem");
    txtAplicacaoOrigem = codeEdit(this, "txtAplicaçãoOrigem", 15);
    lblDescAplicacaoOrigem = descriptionBox(this, "lblDescAplicaçãoOrigem");
    auto *lblDestino = caption(this, QStringLiteral("Aplicação Destino"), "lblAplicaçãoDestino");
    txtAplicacaoDestino = codeEdit(this, "txtAplicaçãoDestino", 15);
    lblDescAplicacaoDestino = descriptionBox(this, "lblDescAplicaçãoDestino");
    cmdCopia = button(this, QStringLiteral("&Excluir"), "cmdCopia");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");

    auto *form = new QGridLayout;
    form->addWidget(Frame1, 0, 0, 1, 2, Qt::AlignLeft);
    form->addWidget(lblOrigem, 1, 0);
    form->addWidget(txtAplicacaoOrigem, 1, 1);
    form->addWidget(lblDescAplicacaoOrigem, 1, 2);
    form->addWidget(lblDestino, 2, 0);
    form->addWidget(txtAplicacaoDestino, 2, 1);
    form->addWidget(lblDescAplicacaoDestino, 2, 2);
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

    // Order matters here: the destination check and its F2 lookup both read the origin field, so
    // the origin is registered first and lists the destination as where focus goes once it passes.
    addControl(optTipo[0], QString());
    addControl(optTipo[1], QString());
    addField(txtAplicacaoOrigem, QStringLiteral("Informe o código da Aplicação origem. F2 - Consulta Aplicações. "), lblOrigem,
             [this] { return validateOrigin(); }, {txtAplicacaoDestino});
    addField(txtAplicacaoDestino, QStringLiteral("Informe o código da Aplicação destino. F2 - Consulta Aplicações. "), lblDestino,
             [this] { return validateDestination(); }, {cmdCopia, cmdFim});
    addControl(cmdCopia, QStringLiteral("Exluir registros de rateio por Aplicação."));
    addControl(cmdFim, QString(), false);
    setTabOrder(optTipo[0], optTipo[1]);
    setTabOrder(optTipo[1], txtAplicacaoOrigem);
    setTabOrder(txtAplicacaoOrigem, txtAplicacaoDestino);
    setTabOrder(txtAplicacaoDestino, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, [this] { exclui(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QStringLiteral("Exclusão de Rateio por Aplicação"));
    setHelpTopic(HelpTopicForContext(1016));
}

// The first radio option means expense; any other state, including neither option checked, counts
// as revenue.
RuleSide frmTabGtrExc::side() const { return optTipo[0]->isChecked() ? RuleSide::Expense : RuleSide::Revenue; }

void frmTabGtrExc::setClock(std::function<QDateTime()> clock)
{
    // The first side gets a copy and the second takes the original by move, so the move must stay
    // last or m_expense would receive a moved-from function.
    m_expense.setClock(clock);
    m_revenue.setClock(std::move(clock));
}

bool frmTabGtrExc::validateOrigin()
{
    lblDescAplicacaoOrigem->clear();
    // The cleaned code is padded to 15 characters and written back, so the field, the existence
    // query and the description lookup all use the same padded form.
    const QString origin = padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15);
    txtAplicacaoOrigem->setText(origin);
    DbError error;
    // The query is built for the side currently selected, so switching the radio option changes
    // which rules count as present.
    const bool found = hasRows(db(), BulkStatements::originRules(side(), session().codigoEmp, origin), &error);
    if (EndRunAfterError(error))
        return false;
    if (!found)
        return refuse(txtAplicacaoOrigem, QStringLiteral("Aplicação não possui rateio cadastrado. Verifique e corrija"));
    lblDescAplicacaoOrigem->setText(GetAplicacaoDesc(origin, QStringLiteral("N")).trimmed());
    return true;
}

bool frmTabGtrExc::validateDestination()
{
    lblDescAplicacaoDestino->clear();
    const QString destination = padCode(SqlSafeText(txtAplicacaoDestino->text()), 15);
    txtAplicacaoDestino->setText(destination);
    DbError error;
    // The pair query takes the origin as it stands on screen, padded again here, so a destination
    // passes only when rules from that exact origin exist on this side.
    const bool found = hasRows(
        db(), BulkStatements::pairRules(side(), session().codigoEmp, padCode(txtAplicacaoOrigem->text(), 15), destination),
        &error);
    if (EndRunAfterError(error))
        return false;
    if (!found)
        return refuse(txtAplicacaoDestino,
                      QStringLiteral("Aplicação não possui rateio cadastrado para a aplicação origem. Verifique e corrija"));
    lblDescAplicacaoDestino->setText(GetAplicacaoDesc(destination, QStringLiteral("N")).trimmed());
    return true;
}

bool frmTabGtrExc::exclui()
{
    // Both checks run again before deleting because either field may have changed since it was
    // last left; a refusal stops the run before the question is asked.
    if (!validateField(txtAplicacaoOrigem, false) || !validateField(txtAplicacaoDestino, false))
        return false;
    if (!Prompter::current().question(QStringLiteral("Todos os registros serão excluídos para os parâmetros informados.\n\r"
                                                     "Deseja prosseguir?"),
                                      QStringLiteral("ATENÇÃO!"), Prompter::Icon::Warning))
        return false;
    // The button stays disabled while the bulk run works and is enabled again after the outcome is
    // reported, whether or not the run committed.
    cmdCopia->setEnabled(false);
    BulkOutcome out;
    {
        WaitCursor busy;
        // The side is read again at run time, so the target store follows the option checked when
        // the user confirmed.
        BulkRules &bulk = side() == RuleSide::Expense ? m_expense : m_revenue;
        out = bulk.deletePair(session().codigoEmp, txtAplicacaoOrigem->text(), txtAplicacaoDestino->text(),
                              session().matricula);
    }
    reportBulkOutcome(out);
    cmdCopia->setEnabled(true);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
    return out.committed;
}

void frmTabGtrExc::f2Pressed(QWidget *field)
{
    if (field != txtAplicacaoOrigem && field != txtAplicacaoDestino)
        return;
    handOff().lookupCaption = QStringLiteral("Selecione uma Aplicação");
    // The destination lookup query takes the current origin code, padded to 15, as an argument;
    // the origin lookup takes only side and company.
    handOff().lookupSql = field == txtAplicacaoOrigem
        ? BulkStatements::originLookup(side(), session().codigoEmp)
        : BulkStatements::destinationLookup(side(), session().codigoEmp, padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15));
    frmGridAll::open(this);
}

bool frmTabGtrExc::event(QEvent *event)
{
    // The base handler runs first and its result is returned unchanged; fixSubWindow only adds its
    // own handling afterwards.
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

} // namespace gtr
