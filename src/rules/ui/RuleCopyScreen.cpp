/*
 * Builds the copy screen for one rule side and copies one origin application's rules for one
 * category onto each destination application in a typed code range. The origin, category, range
 * start and range end fields are registered through addField, each with its own check and next
 * focus targets. The origin must have rules. The category must have rules for that origin, and it
 * only warns when the category is disregarded. The "&Copia" button runs checkBeforeCopy, which
 * re-runs those checks and normalizes the range, and only then calls runBulk(&BulkRules::copySet).
 * F2 opens a lookup that depends on the focused field, and the category lookup is narrowed to the
 * typed origin.
 */
#include "rules/ui/RuleCopyScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CodeLookup.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gtr {

namespace {

// Per-side constants: the screen's object name, its window title, the hint of the run button and
// the help context number handed to finish.
struct CopySide {
    const char *name;
    const char *title;
    const char *hint;
    int helpContext;
};

// Returns the expense constants for RuleSide::Expense and the revenue constants for any other
// side. They are function statics, so the returned reference stays valid after the call.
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
    // A two-pixel horizontal frame whose colour comes from its style sheet. It is returned
    // unparented to any layout, and the caller places it with form.span.
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color: red;"));
    return line;
}

} // namespace

// The base gets the side's object name and an empty heading prefix. The order is: rows built,
// checks and focus targets registered, tab order chained, request fields named, then finish with
// the side's title and help context.
RuleCopyScreen::RuleCopyScreen(Session &session, RuleSide side, QWidget *parent)
    : BulkRuleScreen(session, QString::fromUtf8(copySide(side).name), side, QString(), parent)
{
    WaitCursor busy;
    FormBuilder form(this);
    m_origin = addOriginRow(form);
    // The category code is two characters wide. The description label beside it shows the name
    // found by the category check.
    m_category = codeRow(form, QStringLiteral("Categoria Origem"), QStringLiteral("lblCategoriaOrigem"),
                         QStringLiteral("txtCategoriaOrigem"), QStringLiteral("lblDescCategoriaOrigem"), 2);
    // The category code sits in the application's column, as wide as an application code.
    m_category.field->setMinimumWidth(m_origin.field->minimumWidth());
    form.row(m_category.label, {m_category.field, m_category.description});
    QLabel *lblAplicacaoDestino = form.label(QStringLiteral("Aplicação"), QStringLiteral("lblAplicaçãoDestino"));
    txtAplicacaoDestinoInicial = form.codeField(QStringLiteral("txtAplicaçãoDestinoInicial"), 15);
    // The final destination starts as fifteen 'Z' characters. Left untouched, the range's end lies
    // above any code of digits and capital letters.
    txtAplicacaoDestinoFinal = form.codeField(QStringLiteral("txtAplicaçãoDestinoFinal"), 15, QString(15, QLatin1Char('Z')));
    // Spanned before the destination row, so the red line separates the origin rows from the
    // target range.
    form.span(redLine(this));
    form.row(lblAplicacaoDestino, {txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal}, false);
    addButtons(form, QStringLiteral("&Copia"), QString::fromUtf8(copySide(side).hint), [this] { copyRules(); });

    // An accepted origin moves the focus to the category. An accepted category moves it on to the
    // run buttons.
    addField(m_origin.field, QStringLiteral("Informe código da aplicação, F2 para Consultar."), m_origin.label,
             [this] { return validateOrigin(); }, {m_category.field});
    addField(
        m_category.field, QStringLiteral("Informe código da categoria, F2 para Consultar."), m_category.label,
        [this] { return validateCategory(); }, buttonTargets());
    // The range fields get no check of their own ({}). The range is only checked, and normalized,
    // when the copy starts.
    addField(txtAplicacaoDestinoInicial, QStringLiteral("Informe a Aplicação destino Inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoDestinoFinal});
    addField(txtAplicacaoDestinoFinal, QStringLiteral("Informe a Aplicação destino Final. F2 - Consulta Aplicações"), nullptr, {},
             buttonTargets());
    chainTabOrder({m_origin.field, m_category.field, txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal});
    // Other bulk screens fill these six slots as origin, category, destination, range start, range
    // end and percentage. The copy screen has no single destination and no percentage.
    setRequestFields(m_origin.field, m_category.field, nullptr, txtAplicacaoDestinoInicial, txtAplicacaoDestinoFinal, nullptr);
    finish(QString::fromUtf8(copySide(side).title), copySide(side).helpContext);
}

// An empty origin only clears its description and returns false, without a refusal message.
// checkBeforeCopy tells that case apart through wasRefused.
bool RuleCopyScreen::validateOrigin()
{
    // An empty origin is neither accepted nor refused: the category check will refuse it.
    if (m_origin.field->text().trimmed().isEmpty()) {
        m_origin.description->clear();
        return false;
    }
    return checkOriginHasRules(m_origin);
}

bool RuleCopyScreen::validateCategory()
{
    // The description is cleared first, so a refused category never shows the name of an earlier
    // one.
    m_category.description->clear();
    if (m_category.field->text().trimmed().isEmpty())
        return refuse(m_category.field, QStringLiteral("Código de Categoria inválido. Corrija e tente novamente."));
    // The side, company and padded origin are captured before the statement lambda is built. The
    // lambda takes them by reference and is only used inside checkHasRules.
    const RuleSide s = side();
    const QString company = m_session.context().codigoEmp;
    // The typed origin is made safe for SQL text and padded to the 15-character application width
    // before it goes into the statement.
    const QString origin = padCode(SqlSafeText(m_origin.field->text()), 15);
    if (!checkHasRules(
            m_category, 2, RuleField::Category,
            QStringLiteral("Código de Categoria não possui rateio cadastrado para a aplicação informada. Verifique e corrija"),
            [&](const QString &category) { return BulkStatements::originCategoryRules(s, company, origin, category); },
            [this](const QString &category) { return GetCategoriaDesc(m_session, category); }))
        return false;
    // A disregarded category only warns. The method still returns true and the copy may go on.
    if (IsCategoriaDesconsiderada(m_session, company, QString(), m_category.field->text()))
        m_session.prompter().message(QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas."),
                                     Prompter::Icon::Warning);
    return true;
}

bool RuleCopyScreen::checkBeforeCopy()
{
    // The range is normalized and written back into both fields before any other check. The user
    // sees the normalized codes even when the copy is then stopped.
    const RangeCheck range =
        checkCodeRange(txtAplicacaoDestinoInicial->text(), txtAplicacaoDestinoFinal->text(), 15, destinationRangeRefusal());
    txtAplicacaoDestinoInicial->setText(range.initial);
    txtAplicacaoDestinoFinal->setText(range.final_);
    // The result is ignored on purpose. An empty origin returns false without being refused, so
    // only an actual refusal stops here, and the category check below then refuses the empty
    // origin's pair.
    validateField(m_origin.field, false);
    if (wasRefused(m_origin.field))
        return false;
    if (!validateField(m_category.field, false))
        return false;
    // The range is refused last, so a bad origin or category takes the focus before a bad range
    // does.
    if (!range.ok())
        return refuse(txtAplicacaoDestinoFinal, range.message);
    return true;
}

void RuleCopyScreen::copyRules()
{
    // Nothing runs unless all three checks pass. The bulk run itself is BulkRules::copySet.
    if (checkBeforeCopy())
        runBulk(&BulkRules::copySet);
}

void RuleCopyScreen::f2Pressed(QWidget *field)
{
    const QString company = m_session.context().codigoEmp;
    // F2 on the origin lists only the applications that have rules on this side for the session's
    // company.
    if (field == m_origin.field) {
        acceptLookup(field,
                     CodeLookup::choose(m_session, this,
                                        {QStringLiteral("Selecione uma Aplicação"), BulkStatements::originLookup(side(), company), {}}));
    } else if (field == m_category.field) {
        // The category lookup depends on the typed origin, padded like the category check pads it,
        // so it lists only categories with rules for that origin.
        const QString origin = padCode(SqlSafeText(m_origin.field->text()), 15);
        acceptLookup(
            field,
            CodeLookup::choose(m_session, this,
                               {QStringLiteral("Selecione uma Categoria"), BulkStatements::categoryLookup(side(), company, origin), {}}));
    } else if (field == txtAplicacaoDestinoInicial || field == txtAplicacaoDestinoFinal) {
        // Both range fields use the general application lookup, filtered by the side's application
        // option.
        acceptLookup(field, ApplicationLookup::choose(m_session, this, {ruleSideInfo(side()).applicationOption}));
    }
}

void RuleCopyScreen::fieldEntered(QWidget *control)
{
    // While a copy runs the range fields give the focus back.
    if (!runButton()->isEnabled() && (control == txtAplicacaoDestinoInicial || control == txtAplicacaoDestinoFinal))
        setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
