/*
 * Lays out and runs the shared parts of the bulk rule screens. A derived screen builds its rows
 * with codeRow, addOriginRow, addDestinationRow and addSideRow, adds the run button with
 * addButtons, registers the fields a request reads with setRequestFields, and calls runBulk from
 * the run handler. The side is read on each call, from the optional choice or else the fixed side.
 * It picks one of two BulkRules objects built on the same session. checkHasRules ties a code field
 * to a probe statement, and a failed read ends the run before any refusal is shown.
 */
#include "rules/ui/BulkRuleScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "rules/PercentInput.h"
#include "rules/ui/RuleSideChoice.h"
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

namespace {
// Tolerates null, so an unregistered field reads as empty text and a screen without that row can
// still build a request.
QString text(const QLineEdit *field) { return field ? field->text() : QString(); }
} // namespace

BulkRuleScreen::BulkRuleScreen(Session &session, const QString &name, RuleSide side, const QString &sideTitle, QWidget *parent)
    : Screen(session, name, parent), m_expense(RuleSide::Expense, session), m_revenue(RuleSide::Revenue, session), m_fixedSide(side)
{
    // A choice exists only for a non-empty sideTitle; without one, side() returns the
    // constructor's side for the screen's lifetime.
    if (!sideTitle.isEmpty())
        m_choice = std::make_unique<RuleSideChoice>(this, sideTitle);
}

BulkRuleScreen::~BulkRuleScreen() = default;

// Asked on every call and never cached, so changing the option between runs changes which rule set
// runBulk uses.
RuleSide BulkRuleScreen::side() const { return m_choice ? m_choice->side() : m_fixedSide; }

// Both sides get the clock because the side is picked only when a run starts.
void BulkRuleScreen::setClock(const std::function<QDateTime()> &clock)
{
    m_expense.setClock(clock);
    m_revenue.setClock(clock);
}

BulkRuleScreen::CodeRow BulkRuleScreen::codeRow(FormBuilder &form, const QString &text, const QString &labelName, const QString &fieldName,
                                                const QString &descriptionName, int width)
{
    CodeRow row;
    row.label = form.label(text, labelName);
    row.field = form.codeField(fieldName, width);
    // With an empty descriptionName the description stays null, and checkHasRules then neither
    // clears nor fills it.
    if (!descriptionName.isEmpty())
        row.description = form.description(descriptionName);
    return row;
}

BulkRuleScreen::CodeRow BulkRuleScreen::addOriginRow(FormBuilder &form)
{
    const CodeRow row = codeRow(form, QStringLiteral("Aplicação Origem"), QStringLiteral("lblAplicaçãoOrigem"),
                                QStringLiteral("txtAplicaçãoOrigem"), QStringLiteral("lblDescAplicaçãoOrigem"));
    form.row(row.label, {row.field, row.description});
    return row;
}

BulkRuleScreen::CodeRow BulkRuleScreen::addDestinationRow(FormBuilder &form)
{
    const CodeRow row = codeRow(form, QStringLiteral("Aplicação Destino"), QStringLiteral("lblAplicaçãoDestino"),
                                QStringLiteral("txtAplicaçãoDestino"), QStringLiteral("lblDescAplicaçãoDestino"));
    form.row(row.label, {row.field, row.description});
    return row;
}

void BulkRuleScreen::addSideRow(FormBuilder &form)
{
    // Fixed-side screens get no side row and register no option controls.
    if (!m_choice)
        return;
    form.row(nullptr, {m_choice->frame()}, false);
    addControl(m_choice->option(0), QString());
    addControl(m_choice->option(1), QString());
}

void BulkRuleScreen::addButtons(FormBuilder &form, const QString &runText, const QString &runHint, const std::function<void()> &run)
{
    m_run = form.button(runText, QStringLiteral("cmdCopia"));
    m_end = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.stretch();
    form.buttons({m_run, m_end});
    addControl(m_run, runHint);
    addControl(m_end, QString(), false);
    connect(m_run, &QPushButton::clicked, this, run);
    connect(m_end, &QPushButton::clicked, this, [this] { closeScreen(); });
}

QList<QWidget *> BulkRuleScreen::buttonTargets() const { return {m_run, m_end}; }

void BulkRuleScreen::chainTabOrder(const QList<QWidget *> &controls)
{
    QList<QWidget *> chain;
    if (m_choice)
        chain << m_choice->option(0) << m_choice->option(1);
    chain << controls << m_run << m_end;
    // Each control is linked to the next one, in the order options, controls, run, end; a chain of
    // one item sets no order.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void BulkRuleScreen::finish(const QString &title, int helpContext)
{
    setStandardCaption(title);
    setHelpTopic(HelpTopicForContext(helpContext));
    setFixedFrame();
}

void BulkRuleScreen::setRequestFields(QLineEdit *origin, QLineEdit *category, QLineEdit *destination, QLineEdit *initial, QLineEdit *final_,
                                      QLineEdit *percent)
{
    m_origin = origin;
    m_category = category;
    m_destination = destination;
    m_initial = initial;
    m_final = final_;
    m_percent = percent;
}

BulkRequest BulkRuleScreen::request() const
{
    BulkRequest r;
    // Company and user are read from the session context each time a request is built.
    r.company = m_session.context().codigoEmp;
    r.matricula = m_session.context().matricula;
    r.origin = text(m_origin);
    r.category = text(m_category);
    r.destination = text(m_destination);
    r.initial = text(m_initial);
    r.final_ = text(m_final);
    // The text is parsed with the session's decimal character and only its value goes into the
    // request; without a percent field the request keeps BulkRequest's default.
    if (m_percent)
        r.percent = readPercent(m_percent->text(), m_session.context().decimalChar()).value;
    return r;
}

bool BulkRuleScreen::checkHasRules(const CodeRow &row, int width, RuleField field, const QString &refusal,
                                   const std::function<QString(const QString &code)> &probe,
                                   const std::function<QString(const QString &code)> &describe)
{
    // Cleared first so that a refused code never leaves the description of an earlier accepted
    // code on screen.
    if (row.description)
        row.description->clear();
    DbError error;
    const RuleCheck check = checkCodeWithRules(row.field->text(), width, field, refusal,
                                               [&](const QString &code) { return hasRows(m_session.db(), probe(code), &error); });
    // The fitted code is written back even when it is refused, so the field shows exactly what was
    // checked.
    row.field->setText(check.value);
    // The read error is tested before the refusal, so a failed query ends the run instead of
    // reporting that no rules exist.
    if (EndRunAfterError(m_session, error))
        return false;
    if (!check.ok())
        return refuse(row.field, check.message);
    if (row.description)
        row.description->setText(describe(check.value).trimmed());
    return true;
}

bool BulkRuleScreen::checkOriginHasRules(const CodeRow &row)
{
    // Side and company are captured by value when the check starts and are used by the probe for
    // this check only.
    const RuleSide s = side();
    const QString company = m_session.context().codigoEmp;
    return checkHasRules(
        row, 15, RuleField::Origin, originWithoutRulesRefusal(),
        [s, company](const QString &origin) { return BulkStatements::originRules(s, company, origin); },
        [this](const QString &code) { return GetAplicacaoDesc(m_session, code, QStringLiteral("N")); });
}

bool BulkRuleScreen::validateAll(const QList<QWidget *> &fields)
{
    // Stops at the first refusal; later fields are left unchecked.
    for (QWidget *field : fields)
        if (!validateField(field, false))
            return false;
    return true;
}

void BulkRuleScreen::runBulk(BulkOperation operation)
{
    BulkOutcome out;
    {
        // The guards live only inside this block, so the button and cursor are released before the
        // outcome is reported.
        BusyButtons running({m_run});
        WaitCursor busy;
        BulkRules &bulk = side() == RuleSide::Expense ? m_expense : m_revenue;
        // Calls the member-function pointer on the chosen side's rules with a fresh request built
        // from the current fields.
        out = (bulk.*operation)(request());
    }
    reportBulkOutcome(m_session, out);
    // Focus goes back only when an origin field was registered.
    if (m_origin)
        m_origin->setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
