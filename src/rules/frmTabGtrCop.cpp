/*
 * Builds the copy screen for one side, fixed at construction: an origin application and category
 * that must already hold rules, and a range of destination application codes that a BulkRules
 * copySet fills from that set. The side picks the object name, caption, button hint and help
 * context through copySide, and the same side goes to every statement and lookup. Origin and
 * category are checked by their validators and again by checkBeforeCopy, which also pads and
 * orders the range; copia() runs only after that check passes and reports the BulkOutcome it gets
 * back.
 */
#include "frmTabGtrCop.h"

#include "HelpService.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetRuleParts.h"
#include "frmGridAll.h"
#include "frmGridAplicacao.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace gtr {

using namespace ruleparts;

namespace {

// Per-side texts: the object name for the screen, the window title, the hint of the copy button
// and the help context.
struct CopySide {
    const char *name;
    const char *title;
    const char *hint;
    int helpContext;
};

// Function-local statics are built once on first call, so the returned reference stays valid; any
// side other than Expense gets the revenue texts.
const CopySide &copySide(RuleSide side)
{
    static const CopySide expense{"frmTabGtrCopD", "Copia de Rateio por Aplicação/Categoria de Despesas",
                                  "Copia rateio de despesa de uma Aplicação/Categoria para outras Aplicações.", 1012};
    static const CopySide revenue{"frmTabGtrCopR", "Copia de Rateio por Aplicação/Categoria de Receitas",
                                  "Copia rateio de receita de uma Aplicação/Categoria para outras Aplicações.", 1014};
    return side == RuleSide::Expense ? expense : revenue;
}

} // namespace

frmTabGtrCop::frmTabGtrCop(RuleSide side, QWidget *parent)
    : Screen(QString::fromUtf8(copySide(side).name), parent), m_side(side), m_bulk(side)
{
    WaitCursor busy;
    lblAplicacaoOrigem = caption(this, QStringLiteral("Aplicação Origem"), "lblAplicaçãoOrigem");
    txtAplicacaoOrigem = codeEdit(this, "txtAplicaçãoOrigem", 15);
    lblDescAplicacaoOrigem = descriptionBox(this, "lblDescAplicaçãoOrigem");
    lblCategoriaOrigem = caption(this, QStringLiteral("Categoria Origem"), "lblCategoriaOrigem");
    txtCategoriaOrigem = codeEdit(this, "txtCategoriaOrigem", 2);
    lblDescCategoriaOrigem = descriptionBox(this, "lblDescCategoriaOrigem");
    auto *lblAplicacaoDestino = caption(this, QStringLiteral("Aplicação"), "lblAplicaçãoDestino");
    txtAplicacaoDestinoInicial = codeEdit(this, "txtAplicaçãoDestinoInicial", 15);
    // The final destination starts as fifteen Z characters, so by default the range runs up to
    // that code under string comparison.
    txtAplicacaoDestinoFinal = codeEdit(this, "txtAplicaçãoDestinoFinal", 15, QString(15, QLatin1Char('Z')));
    cmdCopia = button(this, QStringLiteral("&Copia"), "cmdCopia");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");

    auto *form = new QGridLayout;
    form->addWidget(lblAplicacaoOrigem, 0, 0);
    form->addWidget(txtAplicacaoOrigem, 0, 1);
    form->addWidget(lblDescAplicacaoOrigem, 0, 2, 1, 2);
    form->addWidget(lblCategoriaOrigem, 1, 0);
    form->addWidget(txtCategoriaOrigem, 1, 1, Qt::AlignLeft);
    form->addWidget(lblDescCategoriaOrigem, 1, 2, 1, 2);
    form->addWidget(redLine(this), 2, 0, 1, 4);
    form->addWidget(lblAplicacaoDestino, 3, 0);
    form->addWidget(txtAplicacaoDestinoInicial, 3, 1);
    form->addWidget(txtAplicacaoDestinoFinal, 3, 2, Qt::AlignLeft);
    form->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCopia);
    buttons->addWidget(cmdFim);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch();
    main->addLayout(buttons);
    // Room for the status line the base keeps along the bottom edge.
    main->addSpacing(26);

    addField(txtAplicacaoOrigem, QStringLiteral("Informe código da aplicação, F2 para Consultar."), lblAplicacaoOrigem,
             [this] { return validateOrigin(); }, {txtCategoriaOrigem});
    addField(txtCategoriaOrigem, QStringLiteral("Informe código da categoria, F2 para Consultar."), lblCategoriaOrigem,
             [this] { return validateCategory(); }, {cmdCopia, cmdFim});
    // The destination range fields get no validator; their only check is the ordering in
    // checkBeforeCopy.
    addField(txtAplicacaoDestinoInicial, QStringLiteral("Informe a Aplicação destino Inicial. F2 - Consulta Aplicações"), nullptr,
             {}, {txtAplicacaoDestinoFinal});
    addField(txtAplicacaoDestinoFinal, QStringLiteral("Informe a Aplicação destino Final. F2 - Consulta Aplicações"), nullptr, {},
             {cmdCopia, cmdFim});
    addControl(cmdCopia, QString::fromUtf8(copySide(side).hint));
    addControl(cmdFim, QString(), false);
    setTabOrder(txtAplicacaoOrigem, txtCategoriaOrigem);
    setTabOrder(txtCategoriaOrigem, txtAplicacaoDestinoInicial);
    setTabOrder(txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal);
    setTabOrder(txtAplicacaoDestinoFinal, cmdCopia);
    setTabOrder(cmdCopia, cmdFim);
    connect(cmdCopia, &QPushButton::clicked, this, [this] { copia(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setStandardCaption(QString::fromUtf8(copySide(side).title));
    setHelpTopic(HelpTopicForContext(copySide(side).helpContext));
}

bool frmTabGtrCop::validateOrigin()
{
    lblDescAplicacaoOrigem->clear();
    // An empty origin is neither accepted nor refused: the category check will refuse it.
    if (txtAplicacaoOrigem->text().trimmed().isEmpty())
        return false;
    // The padded origin is written back, so validateCategory, the lookups and copia all see the
    // same 15-character code.
    const QString origin = padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15);
    txtAplicacaoOrigem->setText(origin);
    DbError error;
    // The origin must already hold rules for this side and the session company; when
    // EndRunAfterError reports a database error the method returns false without refusing the
    // field.
    const bool found = hasRows(db(), BulkStatements::originRules(m_side, session().codigoEmp, origin), &error);
    if (EndRunAfterError(error))
        return false;
    if (!found)
        return refuse(txtAplicacaoOrigem, QStringLiteral("Aplicação não possui rateio cadastrado. Verifique e corrija"));
    lblDescAplicacaoOrigem->setText(GetAplicacaoDesc(origin, QStringLiteral("N")).trimmed());
    return true;
}

bool frmTabGtrCop::validateCategory()
{
    lblDescCategoriaOrigem->clear();
    if (txtCategoriaOrigem->text().trimmed().isEmpty())
        return refuse(txtCategoriaOrigem, QStringLiteral("Código de Categoria inválido. Corrija e tente novamente."));
    // The category is padded to two characters, and the origin is re-derived from its field the
    // same way, so this check does not depend on validateOrigin having run.
    const QString category = padCode(SqlSafeText(txtCategoriaOrigem->text()), 2);
    txtCategoriaOrigem->setText(category);
    const QString origin = padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15);
    DbError error;
    const bool found = hasRows(db(), BulkStatements::originCategoryRules(m_side, session().codigoEmp, origin, category), &error);
    if (EndRunAfterError(error))
        return false;
    if (!found)
        return refuse(txtCategoriaOrigem, QStringLiteral("Código de Categoria não possui rateio cadastrado para a aplicação "
                                                         "informada. Verifique e corrija"));
    lblDescCategoriaOrigem->setText(GetCategoriaDesc(category).trimmed());
    // A disregarded category only warns: the method still returns true and the copy may go ahead.
    if (IsCategoriaDesconsiderada(session().codigoEmp, QString(), category))
        Prompter::current().message(QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas."),
                                    Prompter::Icon::Warning);
    return true;
}

bool frmTabGtrCop::checkBeforeCopy()
{
    // Both range ends are padded first so the later lexical QString comparison is between codes of
    // equal width.
    txtAplicacaoDestinoInicial->setText(padCode(SqlSafeText(txtAplicacaoDestinoInicial->text()), 15));
    txtAplicacaoDestinoFinal->setText(padCode(SqlSafeText(txtAplicacaoDestinoFinal->text()), 15));
    // The origin's return value is ignored and only an explicit refusal stops here, so an empty
    // origin falls through to the category check.
    validateField(txtAplicacaoOrigem, false);
    if (wasRefused(txtAplicacaoOrigem))
        return false;
    if (!validateField(txtCategoriaOrigem, false))
        return false;
    // Equal ends pass, which copies onto a single application code.
    if (txtAplicacaoDestinoInicial->text() > txtAplicacaoDestinoFinal->text())
        return refuse(txtAplicacaoDestinoFinal,
                      QStringLiteral("Aplicação destino Final deve ser maior ou igual a Aplicação destino inicial"));
    return true;
}

bool frmTabGtrCop::copia()
{
    if (!checkBeforeCopy())
        return false;
    // Copy stays disabled for the run; fieldEntered reads this state to keep focus off the range
    // fields until it is enabled again.
    cmdCopia->setEnabled(false);
    BulkOutcome out;
    {
        WaitCursor busy;
        // Every field was padded and written back by checkBeforeCopy, so copySet receives exactly
        // the values that were checked.
        out = m_bulk.copySet(session().codigoEmp, txtAplicacaoOrigem->text(), txtCategoriaOrigem->text(),
                             txtAplicacaoDestinoInicial->text(), txtAplicacaoDestinoFinal->text(), session().matricula);
    }
    reportBulkOutcome(out);
    cmdCopia->setEnabled(true);
    txtAplicacaoOrigem->setFocus(Qt::OtherFocusReason);
    return out.committed;
}

void frmTabGtrCop::f2Pressed(QWidget *field)
{
    if (field == txtAplicacaoOrigem) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Aplicação");
        // The origin lookup SQL is built from this side and the session company and shown in the
        // generic grid.
        handOff().lookupSql = BulkStatements::originLookup(m_side, session().codigoEmp);
        frmGridAll::open(this);
    } else if (field == txtCategoriaOrigem) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Categoria");
        // The category lookup is scoped to the origin currently typed, padded as the validators
        // pad it, so it works even before the origin has been checked.
        handOff().lookupSql = BulkStatements::categoryLookup(m_side, session().codigoEmp,
                                                             padCode(SqlSafeText(txtAplicacaoOrigem->text()), 15));
        frmGridAll::open(this);
    } else if (field == txtAplicacaoDestinoInicial || field == txtAplicacaoDestinoFinal) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Aplicação");
        // Both range ends share the application grid with the side's option; no SQL is handed over
        // for it.
        frmGridAplicacao::open(this, {ruleSideInfo(m_side).applicationOption});
    }
}

void frmTabGtrCop::fieldEntered(QWidget *control)
{
    // While a copy runs the range fields give the focus back.
    if (!cmdCopia->isEnabled() && (control == txtAplicacaoDestinoInicial || control == txtAplicacaoDestinoFinal))
        setFocus(Qt::OtherFocusReason);
}

bool frmTabGtrCop::event(QEvent *event)
{
    // The base handles the event first, then fixSubWindow runs, and the base's result is returned.
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

} // namespace gtr
