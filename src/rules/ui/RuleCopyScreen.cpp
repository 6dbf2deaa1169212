#include "rules/ui/RuleCopyScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/frmGridAll.h"
#include "lookups/frmGridAplicacao.h"
#include "rules/RuleInput.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gtr {

namespace {

struct CopySide {
    const char *name;
    const char *title;
    const char *hint;
    int helpContext;
};

const CopySide &copySide(RuleSide side)
{
    static const CopySide expense{"frmTabGtrCopD", "Copia de Rateio por Aplicação/Categoria de Despesas",
                                  "Copia rateio de despesa de uma Aplicação/Categoria para outras Aplicações.", 1012};
    static const CopySide revenue{"frmTabGtrCopR", "Copia de Rateio por Aplicação/Categoria de Receitas",
                                  "Copia rateio de receita de uma Aplicação/Categoria para outras Aplicações.", 1014};
    return side == RuleSide::Expense ? expense : revenue;
}

// The red line between the origin and the target range.
QFrame *redLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color: red;"));
    return line;
}

} // namespace

RuleCopyScreen::RuleCopyScreen(Session &session, RuleSide side, QWidget *parent)
    : Screen(session, QString::fromUtf8(copySide(side).name), parent), m_side(side), m_bulk(side, session)
{
    WaitCursor busy;
    FormBuilder form(this);
    QLabel *lblAplicacaoOrigem = form.label(QStringLiteral("Aplicação Origem"), QStringLiteral("lblAplicaçãoOrigem"));
    txtAplicacaoOrigem = form.codeField(QStringLiteral("txtAplicaçãoOrigem"), 15);
    lblDescAplicacaoOrigem = form.description(QStringLiteral("lblDescAplicaçãoOrigem"));
    QLabel *lblCategoriaOrigem = form.label(QStringLiteral("Categoria Origem"), QStringLiteral("lblCategoriaOrigem"));
    txtCategoriaOrigem = form.codeField(QStringLiteral("txtCategoriaOrigem"), 2);
    lblDescCategoriaOrigem = form.description(QStringLiteral("lblDescCategoriaOrigem"));
    QLabel *lblAplicacaoDestino = form.label(QStringLiteral("Aplicação"), QStringLiteral("lblAplicaçãoDestino"));
    txtAplicacaoDestinoInicial = form.codeField(QStringLiteral("txtAplicaçãoDestinoInicial"), 15);
    txtAplicacaoDestinoFinal = form.codeField(QStringLiteral("txtAplicaçãoDestinoFinal"), 15, QString(15, QLatin1Char('Z')));
    cmdCopia = form.button(QStringLiteral("&Copia"), QStringLiteral("cmdCopia"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    // The category code sits in the application's column, as wide as an application code.
    txtCategoriaOrigem->setMinimumWidth(txtAplicacaoOrigem->minimumWidth());
    form.row(lblAplicacaoOrigem, {txtAplicacaoOrigem, lblDescAplicacaoOrigem});
    form.row(lblCategoriaOrigem, {txtCategoriaOrigem, lblDescCategoriaOrigem});
    form.span(redLine(this));
    form.row(lblAplicacaoDestino, {txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal}, false);
    form.stretch();
    form.buttons({cmdCopia, cmdFim});

    addField(txtAplicacaoOrigem, QStringLiteral("Informe código da aplicação, F2 para Consultar."), lblAplicacaoOrigem,
             [this] { return validateOrigin(); }, {txtCategoriaOrigem});
    addField(txtCategoriaOrigem, QStringLiteral("Informe código da categoria, F2 para Consultar."), lblCategoriaOrigem,
             [this] { return validateCategory(); }, {cmdCopia, cmdFim});
    addField(txtAplicacaoDestinoInicial, QStringLiteral("Informe a Aplicação destino Inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoDestinoFinal});
    addField(txtAplicacaoDestinoFinal, QStringLiteral("Informe a Aplicação destino Final. F2 - Consulta Aplicações"), nullptr, {},
             {cmdCopia, cmdFim});
    addControl(cmdCopia, QString::fromUtf8(copySide(side).hint));
    addControl(cmdFim, QString(), false);
    setTabOrder(txtAplicacaoOrigem, txtCategoriaOrigem);
    setTabOrder(txtCategoriaOrigem, txtAplicacaoDestinoInicial);
    setTabOrder(txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal);
    setTabOrder(txtAplicacaoDestinoFinal, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, &RuleCopyScreen::copyRules);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QString::fromUtf8(copySide(side).title));
    setHelpTopic(HelpTopicForContext(copySide(side).helpContext));
    setFixedFrame();
}

bool RuleCopyScreen::validateOrigin()
{
    lblDescAplicacaoOrigem->clear();
    // An empty origin is neither accepted nor refused: the category check will refuse it.
    if (txtAplicacaoOrigem->text().trimmed().isEmpty())
        return false;
    const QString company = m_session.context().codigoEmp;
    DbError error;
    const RuleCheck check =
        checkCodeWithRules(txtAplicacaoOrigem->text(), 15, RuleField::Origin, originWithoutRulesRefusal(), [&](const QString &origin) {
            return hasRows(m_session.db(), BulkStatements::originRules(m_side, company, origin), &error);
        });
    txtAplicacaoOrigem->setText(check.value);
    if (EndRunAfterError(error))
        return false;
    if (!check.ok())
        return refuse(txtAplicacaoOrigem, check.message);
    lblDescAplicacaoOrigem->setText(GetAplicacaoDesc(check.value, QStringLiteral("N")).trimmed());
    return true;
}

bool RuleCopyScreen::validateCategory()
{
    lblDescCategoriaOrigem->clear();
    if (txtCategoriaOrigem->text().trimmed().isEmpty())
        return refuse(txtCategoriaOrigem, QStringLiteral("Código de Categoria inválido. Corrija e tente novamente."));
    const QString company = m_session.context().codigoEmp;
    const QString origin = padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15);
    DbError error;
    const RuleCheck check = checkCodeWithRules(
        txtCategoriaOrigem->text(), 2, RuleField::Category,
        QStringLiteral("Código de Categoria não possui rateio cadastrado para a aplicação informada. Verifique e corrija"),
        [&](const QString &category) {
            return hasRows(m_session.db(), BulkStatements::originCategoryRules(m_side, company, origin, category), &error);
        });
    txtCategoriaOrigem->setText(check.value);
    if (EndRunAfterError(error))
        return false;
    if (!check.ok())
        return refuse(txtCategoriaOrigem, check.message);
    lblDescCategoriaOrigem->setText(GetCategoriaDesc(check.value).trimmed());
    if (IsCategoriaDesconsiderada(company, QString(), check.value))
        m_session.prompter().message(QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas."),
                                     Prompter::Icon::Warning);
    return true;
}

bool RuleCopyScreen::checkBeforeCopy()
{
    const RangeCheck range =
        checkCodeRange(txtAplicacaoDestinoInicial->text(), txtAplicacaoDestinoFinal->text(), 15, destinationRangeRefusal());
    txtAplicacaoDestinoInicial->setText(range.initial);
    txtAplicacaoDestinoFinal->setText(range.final_);
    validateField(txtAplicacaoOrigem, false);
    if (wasRefused(txtAplicacaoOrigem))
        return false;
    if (!validateField(txtCategoriaOrigem, false))
        return false;
    if (!range.ok())
        return refuse(txtAplicacaoDestinoFinal, range.message);
    return true;
}

void RuleCopyScreen::copyRules()
{
    if (!checkBeforeCopy())
        return;
    BulkOutcome out;
    {
        BusyButtons running({cmdCopia});
        WaitCursor busy;
        out = m_bulk.copySet(m_session.context().codigoEmp, txtAplicacaoOrigem->text(), txtCategoriaOrigem->text(),
                             txtAplicacaoDestinoInicial->text(), txtAplicacaoDestinoFinal->text(), m_session.context().matricula);
    }
    reportBulkOutcome(m_session, out);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
}

void RuleCopyScreen::f2Pressed(QWidget *field)
{
    const QString company = m_session.context().codigoEmp;
    if (field == txtAplicacaoOrigem) {
        acceptLookup(field,
                     frmGridAll::choose(m_session, this,
                                        {QStringLiteral("Selecione uma Aplicação"), BulkStatements::originLookup(m_side, company), {}}));
    } else if (field == txtCategoriaOrigem) {
        const QString origin = padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15);
        acceptLookup(
            field,
            frmGridAll::choose(m_session, this,
                               {QStringLiteral("Selecione uma Categoria"), BulkStatements::categoryLookup(m_side, company, origin), {}}));
    } else if (field == txtAplicacaoDestinoInicial || field == txtAplicacaoDestinoFinal) {
        // Transitional: the picker still hands its code back to the focused field itself.
        frmGridAplicacao::open(this, {ruleSideInfo(m_side).applicationOption});
    }
}

void RuleCopyScreen::fieldEntered(QWidget *control)
{
    // While a copy runs the range fields give the focus back.
    if (!cmdCopia->isEnabled() && (control == txtAplicacaoDestinoInicial || control == txtAplicacaoDestinoFinal))
        setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
