/*
 * Edits one side's rules one at a time. A rule is keyed by company, origin application, category
 * and destination application, and its value is a percentage. The fields are checked in order:
 * origin, category, destination, percentage. The destination check looks the rule up and enables
 * "&Incluir" or "&Alterar"/"&Excluir". The grid shows the current origin/category set with its
 * total. Leaving a set by editing the origin or category warns when the set left behind is
 * incomplete. m_storedPercent keeps the stored percentage as comma-decimal text, the old value for
 * changes, deletions and the ceiling check. m_filling silences leaveSet while code is filling
 * fields, and m_loadPercent lets checkRule keep the typed percentage over the stored one.
 */
#include "rules/ui/RuleScreen.h"

#include "common/Conversions.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/ui/ApplicationCategoryLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"
#include "rules/ui/GridWidths.h"
#include "rules/PercentInput.h"
#include "rules/RuleFacts.h"
#include "rules/ui/RuleLogWindow.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/ScreenConventions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace gtr {

namespace {

// Shown when a write fails with ErrRecordLocked. That error only warns and does not end the run as
// other write errors do.
const QString kLocked = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
// Room for a whole description, and with it for the longest hint on the status line.
constexpr int kDescriptionWidth = 500;
const QString kSetIncomplete = QStringLiteral("Valor total do percentual inválido, verifique e corrija.");

// Drops trailing spaces only, so padded codes read cleanly in messages while leading spaces stay.
// An all-space code becomes empty.
QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

RuleScreen::RuleScreen(Session &session, RuleSide side, QWidget *parent)
    : Screen(session, ruleSideInfo(side).screenName, parent), m_side(side), m_store(side, session)
{
    WaitCursor busy;
    buildControls();
    setStandardCaption(ruleSideInfo(side).title, CompanyName::Full);
    // A fixed child window without a control box: "&Fim" is the way out, so the set check runs.
    setFixedFrame();
    // No edit button is usable until a destination check finds out whether the rule exists.
    setEditButtons(false, false);
}

RuleScreen::~RuleScreen() = default;

void RuleScreen::buildControls()
{
    const RuleSideInfo &info = ruleSideInfo(m_side);
    FormBuilder form(this);
    lblAplicacao = form.label(QStringLiteral("Aplicação a Ratear"), QStringLiteral("lblAplicação"));
    txtAplicacao = form.codeField(QStringLiteral("txtAplicação"), 15);
    txtDescricaoAplicacao = form.description(QStringLiteral("txtDescriçãoAplicação"), kDescriptionWidth);
    lblCategoria = form.label(QStringLiteral("Categoria a Ratear"), QStringLiteral("lblCategoria"));
    txtCategoria = form.codeField(QStringLiteral("txtCategoria"), 2);
    txtDescricaoCategoria = form.description(QStringLiteral("txtDescriçãoCategoria"), kDescriptionWidth);
    lblAplicacaoDest = form.label(QStringLiteral("Aplicação"), QStringLiteral("lblAplicaçãoDest"));
    txtAplicacaoDest = form.codeField(QStringLiteral("txtAplicaçãoDest"), 15);
    txtDescricaoAplicacaoDest = form.description(QStringLiteral("txtDescriçãoAplicaçãoDest"), kDescriptionWidth);
    QLabel *lblPercentual = form.label(QStringLiteral("%Rateio"), QStringLiteral("lblPercentualMultaP"));
    // The percentage starts as "0", the same text clearScreen and a missing rule put back.
    txtPercRateio = form.codeField(QStringLiteral("txtPercRateio"), 13, QStringLiteral("0"));
    txtPercRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The code column is as wide as the longest code, so every description starts at one place.
    txtCategoria->setMinimumWidth(txtAplicacao->minimumWidth());
    txtPercRateio->setMinimumWidth(txtAplicacao->minimumWidth());
    form.row(lblAplicacao, {txtAplicacao, txtDescricaoAplicacao});
    form.row(lblCategoria, {txtCategoria, txtDescricaoCategoria});
    form.row(lblAplicacaoDest, {txtAplicacaoDest, txtDescricaoAplicacaoDest});
    form.row(lblPercentual, {txtPercRateio}, false);

    m_rules = new GridModel(this);
    // Five columns: destination code, its description, the percentage, the user and the date. Only
    // the first, third and fourth have headings.
    m_rules->setHeaders(
        {QStringLiteral("Aplicação"), QString(), QStringLiteral("% Rateio"), QStringLiteral("Ult. Atualização"), QString()});
    m_rules->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_rules->setColumnAlignment(4, Qt::AlignHCenter | Qt::AlignVCenter);
    grdconsulta = NewGridView(this, m_rules, QStringLiteral("grdconsulta"));
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->setMinimumHeight(200);
    HeaderSort::Options sorting;
    // The first click on a column heading sorts it descending.
    sorting.firstDescending = true;
    m_sort = new HeaderSort(grdconsulta, m_rules, sorting);
    // A double click loads that row's rule into the fields.
    connect(grdconsulta, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { pickRule(index.row()); });
    form.wide(grdconsulta, 1);

    auto *Label1 = form.label(QStringLiteral("Total em % de Rateio"), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalRateio = form.description(QStringLiteral("lblTotalRateio"), 92);
    lblTotalRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalRateio->setText(QStringLiteral("0,00"));
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(Label1);
    total->addWidget(lblTotalRateio);
    form.wide(total);

    cmdAnterior = form.button(QStringLiteral("A&nterior"), QStringLiteral("cmdAnterior"));
    cmdProximo = form.button(QStringLiteral("&Próximo"), QStringLiteral("cmdPróximo"));
    cmdLog = form.button(QStringLiteral("&Reg. de Alteração"), QStringLiteral("cmdLog"));
    cmdIncluir = form.button(QStringLiteral("&Incluir"), QStringLiteral("cmdIncluir"));
    cmdExcluir = form.button(QStringLiteral("&Excluir"), QStringLiteral("cmdExcluir"));
    cmdAlterar = form.button(QStringLiteral("&Alterar"), QStringLiteral("cmdAlterar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdIncluir, cmdExcluir, cmdAlterar, cmdLimpar, cmdFim}, {cmdAnterior, cmdProximo, cmdLog});

    connect(cmdAnterior, &QPushButton::clicked, this, [this] { browseRules(false); });
    connect(cmdProximo, &QPushButton::clicked, this, [this] { browseRules(true); });
    connect(cmdLog, &QPushButton::clicked, this, &RuleScreen::showLog);
    connect(cmdIncluir, &QPushButton::clicked, this, &RuleScreen::includeRule);
    connect(cmdAlterar, &QPushButton::clicked, this, &RuleScreen::changeRule);
    connect(cmdExcluir, &QPushButton::clicked, this, &RuleScreen::deleteRule);
    connect(cmdLimpar, &QPushButton::clicked, this, &RuleScreen::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    // textChanged fires on every edit, including each keystroke. leaveSet therefore checks the set
    // left behind after each change of origin or category, unless m_filling is set.
    connect(txtAplicacao, &QLineEdit::textChanged, this, [this] { leaveSet(true); });
    connect(txtCategoria, &QLineEdit::textChanged, this, [this] { leaveSet(false); });

    addField(txtAplicacao,
             QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. F3 - Consulta "
                            "Aplicação/Categoria cadastradas para rateio"),
             lblAplicacao, [this] { return validateApplication(txtAplicacao, txtDescricaoAplicacao); }, {txtCategoria});
    addField(txtCategoria,
             QStringLiteral("Informe o código da Categoria a ratear. F2 - Consulta Categorias. F3 - Consulta "
                            "Aplicação/Categoria cadastradas para rateio"),
             lblCategoria, [this] { return validateCategory(); }, {txtAplicacaoDest});
    addField(txtAplicacaoDest, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações"), lblAplicacaoDest,
             [this] { return validateDestination(); }, {txtPercRateio});
    // An accepted percentage moves the focus to the include, change or exit button.
    addField(txtPercRateio, QStringLiteral("Informe o percentual de rateio."), nullptr, [this] { return validatePercent(); },
             {cmdIncluir, cmdAlterar, cmdFim});
    addControl(grdconsulta, QStringLiteral("Selecione o registro para alteração, selecione a coluna para ordenação."));
    addControl(cmdAnterior, QStringLiteral("Exibir o registro anterior"));
    addControl(cmdProximo, QStringLiteral("Exibir o próximo registro"));
    addControl(cmdLog, QStringLiteral("Exibir alterações efetuadas no cadastramento de rateio para a Aplicação/Categoria"));
    addControl(cmdIncluir, QStringLiteral("Incluir um novo registro de ") + info.hintEnding);
    addControl(cmdExcluir, QStringLiteral("Excluir um registro de ") + info.hintEnding, false);
    addControl(cmdAlterar, QStringLiteral("Alterar um registro de ") + info.hintEnding);
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    // Thirteen controls chained pair by pair in screen order.
    QWidget *order[] = {txtAplicacao, txtCategoria, txtAplicacaoDest, txtPercRateio, grdconsulta, cmdAnterior, cmdProximo,
                        cmdLog,       cmdIncluir,   cmdExcluir,       cmdAlterar,    cmdLimpar,   cmdFim};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Field checks ------------------------------------------------------------------------------

QChar RuleScreen::decimalSeparator() const { return m_session.context().decimalChar(); }

void RuleScreen::warn(const QString &text) { m_session.prompter().message(text, Prompter::Icon::Warning); }

// Maps a check's field to its control. An unknown field gives nullptr.
QWidget *RuleScreen::fieldFor(RuleField field) const
{
    switch (field) {
    case RuleField::Origin: return txtAplicacao;
    case RuleField::Category: return txtCategoria;
    case RuleField::Destination: return txtAplicacaoDest;
    case RuleField::Percent: return txtPercRateio;
    default: return nullptr;
    }
}

// Shows the check's warnings; a refusal keeps the focus in its field.
bool RuleScreen::refuseCheck(const RuleCheck &check)
{
    for (const QString &warning : check.warnings)
        warn(warning);
    // A passing check is never refused. Its warnings were still shown above.
    if (check.ok())
        return false;
    // Returns true only for a failed check, negating refuse's result as the validators expect.
    return !refuse(fieldFor(check.field), check.message);
}

bool RuleScreen::validateApplication(QLineEdit *field, QLabel *description)
{
    WaitCursor busy;
    description->clear();
    // The same method serves the origin and the destination, and the field pointer decides which
    // rules the check applies.
    const RuleField which = field == txtAplicacao ? RuleField::Origin : RuleField::Destination;
    const RuleCheck check =
        checkRuleApplication(field->text(), which, [this](const QString &code) { return ruleApplicationFacts(m_session, m_side, code); });
    // The normalized code and description are written back before the refusal, so a refused field
    // still shows them.
    field->setText(check.value);
    description->setText(check.description);
    return !refuseCheck(check);
}

bool RuleScreen::validateCategory()
{
    WaitCursor busy;
    txtDescricaoCategoria->clear();
    const RuleCheck check =
        checkRuleCategory(txtCategoria->text(), m_side, [this](const QString &code) { return categoryFacts(m_session, code); });
    txtCategoria->setText(check.value);
    txtDescricaoCategoria->setText(check.description);
    return !refuseCheck(check);
}

bool RuleScreen::validateDestination()
{
    // A missing rule is not an error. It only switches the edit buttons, so the method returns
    // true either way.
    if (!validateApplication(txtAplicacaoDest, txtDescricaoAplicacaoDest))
        return false;
    WaitCursor busy;
    const bool exists = lookUpRule();
    setEditButtons(!exists, exists);
    return true;
}

bool RuleScreen::lookUpRule()
{
    // A database error in the lookup ends the run through EndRunAfterError before the result is
    // used.
    const RuleStore::Found found = m_store.find(currentKey());
    EndRunAfterError(m_session, found.error);
    // The flag is read and reset to true at once, so checkRule's false holds for this one lookup
    // only.
    const bool load = m_loadPercent;
    m_loadPercent = true;
    if (found.exists) {
        // The key fields are rewritten from the stored key under m_filling. Without it, each
        // setText would fire leaveSet and could warn about the set that is being shown.
        m_filling = true;
        txtAplicacao->setText(found.key.origin);
        txtCategoria->setText(found.key.category);
        txtAplicacaoDest->setText(found.key.destination);
        m_filling = false;
        const QString text = percentOnScreen(found.percent);
        // During checkRule the typed percentage stays in the field. The stored one is only
        // remembered for the ceiling check and the write.
        if (load)
            txtPercRateio->setText(text);
        m_storedPercent = text;
        return true;
    }
    // No rule found: the stored percentage is "0", which makes an insert's old value zero in the
    // ceiling check.
    if (load)
        txtPercRateio->setText(QStringLiteral("0"));
    m_storedPercent = QStringLiteral("0");
    return false;
}

bool RuleScreen::validatePercent()
{
    const RuleCheck check = checkRulePercentText(txtPercRateio->text(), decimalSeparator());
    // On refusal the typed text stays. Only an accepted value is replaced by its normalized form.
    if (refuseCheck(check))
        return false;
    txtPercRateio->setText(check.value);
    return true;
}

// The rule check before a write, as "&Incluir" and "&Alterar" run it.
bool RuleScreen::checkRule()
{
    if (!validateField(txtAplicacao, false))
        return false;
    if (!validateField(txtCategoria, false))
        return false;
    // Keeps the user's percentage in the field while the destination check reloads the stored
    // rule.
    m_loadPercent = false;
    if (!validateField(txtAplicacaoDest, false))
        return false;
    if (!validateField(txtPercRateio, false))
        return false;
    // The ceiling weighs the new percentage against the stored one and the set's current total.
    // The stored text is parsed with a comma decimal mark, the form it is kept in.
    const RuleStore::Total current = setTotal(txtAplicacao->text(), txtCategoria->text());
    const RuleCheck ceiling = checkSetCeiling(readPercent(txtPercRateio->text(), decimalSeparator()).value,
                                              ParseCurrency(m_storedPercent, QLatin1Char(',')), current.total);
    if (!ceiling.ok()) {
        warn(ceiling.message);
        // An excess warns and puts the focus back on the percentage. No write happens.
        txtPercRateio->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Rule sets ---------------------------------------------------------------------------------

RuleKey RuleScreen::currentKey() const
{
    // The key uses the session's company and the three typed codes, each made safe for SQL text.
    return {m_session.context().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text()),
            SqlSafeText(txtAplicacaoDest->text())};
}

RuleStore::Total RuleScreen::setTotal(const QString &origin, const QString &category)
{
    const RuleStore::Total t = m_store.total(m_session.context().codigoEmp, SqlSafeText(origin), SqlSafeText(category));
    // A read error ends the run. Callers use the total only after this.
    EndRunAfterError(m_session, t.error);
    return t;
}

bool RuleScreen::setIsIncomplete()
{
    const RuleStore::Total t = setTotal(txtAplicacao->text(), txtCategoria->text());
    // The gtr:: prefix calls the free function. The unqualified name would mean this member.
    return gtr::setIsIncomplete(t.hasRules, t.total);
}

void RuleScreen::leaveSet(bool origin)
{
    if (m_filling)
        return;
    // remembered is the code the field held before this edit. It is empty after clearScreen or
    // before the first entry.
    QString &remembered = origin ? m_rememberedOrigin : m_rememberedCategory;
    if (!remembered.isEmpty()) {
        // The set left behind is the remembered code with the other field's current value. For
        // example, origin "A" changed to "B" under category "01" checks the set "A"/"01".
        const QString application = origin ? remembered : txtAplicacao->text();
        const QString category = origin ? txtCategoria->text() : remembered;
        const RuleStore::Total t = setTotal(application, category);
        // Only a warning. The edit goes on, and the user may return to the incomplete set later.
        if (gtr::setIsIncomplete(t.hasRules, t.total))
            warn(origin ? QStringLiteral("Valor total do percentual inválido para Aplicação: ") + trimmedRight(application)
                         + QStringLiteral(" na Categoria: ") + category + QStringLiteral(", verifique e corrija.")
                        : QStringLiteral("Valor total do percentual inválido para Categoria: ") + category
                         + QStringLiteral(" na Aplicação: ") + trimmedRight(application) + QStringLiteral(", verifique e corrija."));
    }
    // The new code is remembered for the next edit, even when nothing was checked.
    remembered = (origin ? txtAplicacao : txtCategoria)->text();
    // The grid reloads only while this screen is active, so a change made from elsewhere does not
    // query for a hidden screen.
    if (ActiveScreen() == this)
        reloadGrid();
}

void RuleScreen::reloadGrid()
{
    WaitCursor busy;
    // The grid stays disabled until the reload ends, so no double click can pick a stale row.
    grdconsulta->setEnabled(false);
    const RuleStore::Total t = setTotal(txtAplicacao->text(), txtCategoria->text());
    // The total label shows the set's current total, read before the rows.
    lblTotalRateio->setText(formatPercent(t.total));

    DbError error;
    const QList<RuleStore::GridRow> rules =
        m_store.rules(m_session.context().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text()), &error);
    EndRunAfterError(m_session, error);
    QList<GridRow> rows;
    QList<QVariant> percents;
    for (const RuleStore::GridRow &r : rules) {
        // Each row looks up its destination's description. The percentage cell keeps the number
        // with its formatted text.
        rows << GridRow{r.destination, GetAplicacaoDesc(m_session, r.destination, QStringLiteral("N")).trimmed(),
                        GridCell::money(r.percent, formatPercent(r.percent)), r.user, dateCell(r.date)};
        // The on-screen text of each percentage becomes the row data, which pickRule later reads
        // back.
        percents << percentOnScreen(r.percent);
    }
    // The description takes the room left.
    showRows(grdconsulta, m_rules, rows, 1, percents);
    // The first row becomes current when the set has rules. An empty set leaves no current row.
    if (!rules.isEmpty())
        grdconsulta->setCurrentIndex(m_rules->index(0, 0));
    grdconsulta->setEnabled(true);
}

void RuleScreen::pickRule(int row)
{
    // Negative rows and rows with a blank destination are ignored.
    if (row < 0 || m_rules->text(row, 0).trimmed().isEmpty())
        return;
    txtAplicacaoDest->setText(m_rules->text(row, 0));
    const QString percent = m_rules->rowData(row).toString();
    txtPercRateio->setText(percent);
    // The picked percentage becomes the stored one, the old value for a change or deletion.
    m_storedPercent = percent;
    // The origin, category and destination are checked in order. The destination check is skipped
    // when an earlier one fails, and it looks the rule up again, which sets the edit buttons.
    if (validateField(txtAplicacao, false) && validateField(txtCategoria, false))
        validateField(txtAplicacaoDest, false);
    // The focus goes back to the grid, so the user can keep picking rows.
    grdconsulta->setFocus(Qt::OtherFocusReason);
}

// Writes ------------------------------------------------------------------------------------

bool RuleScreen::handleWriteError(const DbError &error)
{
    // No error returns false, and the caller then reloads the grid.
    if (!error)
        return false;
    if (error.number == ErrRecordLocked)
        warn(kLocked);
    else
        EndRunAfterError(m_session, error);
    // Any error returns true, so a locked record, which only warns, leaves the grid as it was.
    return true;
}

void RuleScreen::includeRule() { writeRule(false); }

void RuleScreen::changeRule() { writeRule(true); }

void RuleScreen::writeRule(bool change)
{
    // BusyButtons covers clear, exit and browse for the whole write.
    BusyButtons busy({cmdLimpar, cmdFim, cmdAnterior, cmdProximo});
    // A failed check leaves the edit buttons as they were.
    if (!checkRule())
        return;
    // The edit buttons stay disabled after the write. Only the next destination check enables them
    // again.
    setEditButtons(false, false);
    WaitCursor wait;
    const Money value = readPercent(txtPercRateio->text(), decimalSeparator()).value;
    const QString &matricula = m_session.context().matricula;
    // A change passes the stored percentage as the old value and the typed one as the new. An
    // insert needs only the new value. Both record the session's matricula.
    const DbError error = change ? m_store.change(currentKey(), ParseCurrency(m_storedPercent, QLatin1Char(',')), value, matricula)
                                 : m_store.insert(currentKey(), value, matricula);
    if (!handleWriteError(error))
        reloadGrid();
}

void RuleScreen::deleteRule()
{
    BusyButtons busy({cmdLimpar, cmdFim, cmdAnterior, cmdProximo});
    // Deletion runs no checkRule and asks no question. It removes the current key, with the stored
    // percentage as the old value.
    setEditButtons(false, false);
    WaitCursor wait;
    if (!handleWriteError(m_store.remove(currentKey(), ParseCurrency(m_storedPercent, QLatin1Char(',')), m_session.context().matricula)))
        reloadGrid();
}

void RuleScreen::setEditButtons(bool include, bool changeOrDelete)
{
    cmdIncluir->setEnabled(include);
    cmdAlterar->setEnabled(changeOrDelete);
    cmdExcluir->setEnabled(changeOrDelete);
}

void RuleScreen::clearScreen()
{
    // The screen is not cleared while the shown set is incomplete. The focus goes to the
    // destination, where the user can fix a rule.
    if (setIsIncomplete()) {
        warn(kSetIncomplete);
        txtAplicacaoDest->setFocus(Qt::OtherFocusReason);
        return;
    }
    WaitCursor busy;
    setEditButtons(false, false);
    resetLabels();
    // Emptying the codes is not leaving a set: the set was just found complete.
    m_filling = true;
    for (QLineEdit *field : {txtAplicacao, txtCategoria, txtAplicacaoDest})
        field->clear();
    m_filling = false;
    // With nothing remembered, the next origin or category edit checks no set.
    m_rememberedOrigin.clear();
    m_rememberedCategory.clear();
    for (QLabel *description : {txtDescricaoAplicacao, txtDescricaoCategoria, txtDescricaoAplicacaoDest})
        description->clear();
    // The percentage field and the stored value both return to "0".
    txtPercRateio->setText(QStringLiteral("0"));
    m_storedPercent = QStringLiteral("0");
    txtAplicacao->setFocus(Qt::OtherFocusReason);
}

void RuleScreen::closeEvent(QCloseEvent *event)
{
    // Only a warning: the close goes on through the base either way.
    if (setIsIncomplete())
        warn(kSetIncomplete);
    Screen::closeEvent(event);
}

void RuleScreen::browseRules(bool next)
{
    WaitCursor busy;
    const RuleStore::Browsed b =
        m_store.browse(m_session.context().codigoEmp, SqlSafeText(txtAplicacao->text()), txtCategoria->text(), next);
    // A read error ends the run and leaves the fields untouched.
    if (EndRunAfterError(m_session, b.error))
        return;
    // Setting the origin and category fires leaveSet, which checks the set being left and reloads
    // the grid.
    txtAplicacao->setText(b.origin);
    txtCategoria->setText(b.category);
    // When nothing is found, the destination and percentage keep their earlier text.
    if (b.found) {
        txtAplicacaoDest->setText(b.destination);
        txtPercRateio->setText(percentOnScreen(b.percent));
    }
    // A browsed rule is not yet checked, so the edit buttons stay disabled until its destination
    // is checked.
    setEditButtons(false, false);
    txtAplicacao->setFocus(Qt::OtherFocusReason);
}

void RuleScreen::showLog()
{
    // The log covers the typed origin and category for the session's company.
    const LookupRequest request{
        QStringLiteral("Log de Alterações no Cadastro da Empresa"),
        RuleStatements::changeLog(m_session.context().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text())),
        {}};
    // The log window receives "N" as its hidden company parameter.
    RuleLogWindow::show(m_session, request, this, QStringLiteral("N"));
}

// Keys and focus ----------------------------------------------------------------------------

void RuleScreen::f2Pressed(QWidget *field)
{
    // The category uses the side's category attribute. Both application fields use the side's
    // application option.
    if (field == txtCategoria)
        acceptLookup(field, CategoryLookup::choose(m_session, this, {ruleSideInfo(m_side).categoryAttribute}));
    else if (field == txtAplicacao || field == txtAplicacaoDest)
        acceptLookup(field, ApplicationLookup::choose(m_session, this, {ruleSideInfo(m_side).applicationOption}));
}

void RuleScreen::f3Pressed(QWidget *field)
{
    // F3 is answered only in the origin and category fields.
    if (field != txtAplicacao && field != txtCategoria)
        return;
    const std::optional<ApplicationCategory> pair =
        ApplicationCategoryLookup::choose(m_session, this,
                                          {QStringLiteral("Aplicação/Categoria cadastrada para rateio"),
                                           RuleStatements::pairLookup(m_side, m_session.context().codigoEmp),
                                           {}});
    // A cancelled lookup leaves both fields as they were.
    if (!pair)
        return;
    // Both fields take the pair; the field asked from checks it as Enter does.
    txtAplicacao->setText(pair->application);
    // Each setText fires leaveSet, so choosing a pair may warn about the set left behind.
    txtCategoria->setText(pair->category);
    acceptLookup(field, field == txtAplicacao ? pair->application : pair->category);
}

void RuleScreen::fieldEntered(QWidget *control)
{
    // Entering a code field refreshes the grid and the total for the current origin and category.
    if (control == txtAplicacao || control == txtCategoria || control == txtAplicacaoDest)
        reloadGrid();
}

void RuleScreen::fieldLeft(QWidget *control)
{
    // Leaving the percentage reformats its text with the session's decimal separator. The value is
    // checked by validatePercent, not here.
    if (control == txtPercRateio)
        txtPercRateio->setText(percentFieldText(txtPercRateio->text(), decimalSeparator()));
}

} // namespace gtr
