/*
 * Edits allocation rules for one side, expense or revenue, fixed at construction. Each rule sends
 * a percentage of an origin application's amounts in one category to a destination application,
 * and the rules for one origin and category form a set meant to total 100%. Fields are checked in
 * the order origin, category, destination, percent; the destination check looks the rule up in
 * m_store and sets the edit buttons. The grid and total label show the current set. Leaving an
 * origin or category, clearing or closing warns when the set left behind does not total 100.
 */
#include "frmTabGtrRat.h"
#include "ScreenConventions.h"

#include "Conversions.h"
#include "GridHelpers.h"
#include "PercentInput.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "frmGridAplCat.h"
#include "frmGridAplicacao.h"
#include "frmGridCategoria.h"
#include "frmGridLogGTP.h"
#include "SqlText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

namespace gtr {

namespace {

// Messages and the 100% limit shared by the write handling and the set-completeness checks below.
const QString kLocked = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
const QString kSetIncomplete = QStringLiteral("Valor total do percentual inválido, verifique e corrija.");
const Money kHundred = Money::fromInt(100);

// Names a control and places it at fixed pixel geometry, returning it so creation and placement
// fit in one expression.
template <class T> T *placed(T *control, const QString &name, const QRect &geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel *descriptionBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *label = placed(new QLabel(parent), name, geometry);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

// Grid cells sort as text, as the screen's header click asks.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void warn(const QString &text) { Prompter::current().message(text, Prompter::Icon::Warning); }

} // namespace

frmTabGtrRat::frmTabGtrRat(RuleSide side, QWidget *parent)
    : Screen(ruleSideInfo(side).screenName, parent), m_side(side), m_store(side)
{
    WaitCursor busy;
    buildControls();
    setStandardCaption(ruleSideInfo(side).title, CompanyName::Full);
    m_rememberedOrigin.clear();
    m_rememberedCategory.clear();
    // m_loadPercent starts true, so the first rule lookup fills the percent field from the store.
    m_loadPercent = true;
    setEditButtons(false, false);
}

frmTabGtrRat::~frmTabGtrRat() = default;

void frmTabGtrRat::buildControls()
{
    const RuleSideInfo &info = ruleSideInfo(m_side);
    // All controls use absolute geometry inside a 790 by 470 window, so moving one means adjusting
    // its neighbours by hand.
    resize(790, 470);

    lblAplicacao = placed(new QLabel(QStringLiteral("Aplicação a Ratear"), this), "lblAplicação", {12, 12, 128, 22});
    txtAplicacao = placed(new QLineEdit(this), "txtAplicação", {142, 12, 130, 22});
    txtAplicacao->setMaxLength(15);
    txtDescricaoAplicacao = descriptionBox(this, "txtDescriçãoAplicação", {278, 12, 500, 22});

    lblCategoria = placed(new QLabel(QStringLiteral("Categoria a Ratear"), this), "lblCategoria", {12, 42, 128, 22});
    txtCategoria = placed(new QLineEdit(this), "txtCategoria", {142, 42, 40, 22});
    txtCategoria->setMaxLength(2);
    txtDescricaoCategoria = descriptionBox(this, "txtDescriçãoCategoria", {278, 42, 500, 22});

    lblAplicacaoDest = placed(new QLabel(QStringLiteral("Aplicação"), this), "lblAplicaçãoDest", {12, 84, 128, 22});
    txtAplicacaoDest = placed(new QLineEdit(this), "txtAplicaçãoDest", {142, 84, 130, 22});
    txtAplicacaoDest->setMaxLength(15);
    txtDescricaoAplicacaoDest = descriptionBox(this, "txtDescriçãoAplicaçãoDest", {278, 84, 500, 22});

    lblPercentualMultaP = placed(new QLabel(QStringLiteral("%Rateio"), this), "lblPercentualMultaP", {12, 114, 128, 22});
    txtPercRateio = placed(new QLineEdit(QStringLiteral("0"), this), "txtPercRateio", {142, 114, 90, 22});
    txtPercRateio->setMaxLength(13);
    txtPercRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grdconsulta = placed(NewConsultGrid(this, 7), mainGridName(), {12, 146, 766, 200});
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->horizontalHeader()->setSectionsClickable(true);
    grdconsulta->horizontalHeader()->setStretchLastSection(false);
    grdconsulta->setHorizontalHeaderLabels({QStringLiteral("Aplicação"), QString(), QStringLiteral("% Rateio"),
                                            QStringLiteral("Ult. Atualização"), QString(), QString(), QString()});
    connect(grdconsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmTabGtrRat::sortGrid);
    connect(grdconsulta, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickFromGrid(row); });

    Label1 = placed(new QLabel(QStringLiteral("Total em % de Rateio"), this), "Label1", {500, 352, 180, 22});
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalRateio = descriptionBox(this, "lblTotalRateio", {686, 352, 92, 22});
    lblTotalRateio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalRateio->setText(QStringLiteral("0,00"));

    struct ButtonPlace { QPushButton **button; const char *text; const char *name; int width; };
    const ButtonPlace buttons[] = {{&cmdAnterior, "A&nterior", "cmdAnterior", 86},  {&cmdProximo, "&Próximo", "cmdPróximo", 86},
                                   {&cmdLog, "&Reg. de Alteração", "cmdLog", 136},   {&cmdIncluir, "&Incluir", "cmdIncluir", 80},
                                   {&cmdExcluir, "&Excluir", "cmdExcluir", 80},      {&cmdAlterar, "&Alterar", "cmdAlterar", 80},
                                   {&cmdLimpar, "&Limpar", "cmdLimpar", 80},         {&cmdFim, "&Fim", "cmdFim", 80}};
    // Buttons are laid out left to right with an 8-pixel gap: Anterior at x 12, Próximo at 106,
    // Reg. de Alteração at 200 and Incluir at 344.
    int x = 12;
    for (const ButtonPlace &b : buttons) {
        *b.button = placed(new QPushButton(QString::fromUtf8(b.text), this), QString::fromUtf8(b.name), {x, 384, b.width, 30});
        x += b.width + 8;
    }

    connect(cmdAnterior, &QPushButton::clicked, this, [this] { browse(false); });
    connect(cmdProximo, &QPushButton::clicked, this, [this] { browse(true); });
    connect(cmdLog, &QPushButton::clicked, this, &frmTabGtrRat::openLog);
    connect(cmdIncluir, &QPushButton::clicked, this, &frmTabGtrRat::includeRule);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmTabGtrRat::changeRule);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmTabGtrRat::deleteRule);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmTabGtrRat::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    // textChanged fires on every change of the text, whether typed or set in code, which is why
    // lookUpRule and clearScreen raise m_filling around their own writes.
    connect(txtAplicacao, &QLineEdit::textChanged, this, &frmTabGtrRat::originChanged);
    connect(txtCategoria, &QLineEdit::textChanged, this, &frmTabGtrRat::categoryChanged);

    // The chain runs origin, category, destination, percent; the destination check builds its
    // lookup key from all three code fields, so it must come after them.
    addField(txtAplicacao,
             QStringLiteral("Informe o código da Aplicação a ratear. F2 - Consulta Aplicações. F3 - Consulta "
                            "Aplicação/Categoria cadastradas para rateio"),
             lblAplicacao, [this] { return validateOrigin(); }, {txtCategoria});
    addField(txtCategoria,
             QStringLiteral("Informe o código da Categoria a ratear. F2 - Consulta Categorias. F3 - Consulta "
                            "Aplicação/Categoria cadastradas para rateio"),
             lblCategoria, [this] { return validateCategory(); }, {txtAplicacaoDest});
    addField(txtAplicacaoDest, QStringLiteral("Informe o código da Aplicação. F2 - Consulta Aplicações"), lblAplicacaoDest,
             [this] { return validateDestination(); }, {txtPercRateio});
    // The percent field has no caption label, so nullptr is passed in its place.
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
    setTabOrder(txtAplicacao, txtCategoria);
    setTabOrder(txtCategoria, txtAplicacaoDest);
    setTabOrder(txtAplicacaoDest, txtPercRateio);
    setTabOrder(txtPercRateio, grdconsulta);
    setTabOrder(grdconsulta, cmdAnterior);
}

// Field checks ------------------------------------------------------------------------------

bool frmTabGtrRat::validateApplication(QLineEdit *field, QLabel *description)
{
    // Shared by origin and destination: a blank code is refused, the code is padded to 15 and
    // written back, and then it must exist with this side's permission. The description is shown
    // before the closed check, so a closed application is refused with its name visible.
    description->clear();
    if (field->text().trimmed().isEmpty())
        return refuse(field, QStringLiteral("Aplicação inválida. Verifique e corrija"));
    const QString code = padCode(SqlSafeText(field->text()), 15);
    field->setText(code);
    if (!AplicacaoExists(code, QString(), session().codigoEmp, ruleSideInfo(m_side).permission))
        return refuse(field, QStringLiteral("Aplicação não cadastrada ou sem permissão. Verifique e corrija"));
    description->setText(GetAplicacaoDesc(code, QStringLiteral("N")).trimmed());
    if (GetAplicacaoEncerrada(code) != QLatin1String("FALSE"))
        return refuse(field, QStringLiteral("Aplicação já encerrada. Verifique e corrija"));
    return true;
}

bool frmTabGtrRat::validateOrigin()
{
    WaitCursor busy;
    return validateApplication(txtAplicacao, txtDescricaoAplicacao);
}

bool frmTabGtrRat::validateCategory()
{
    WaitCursor busy;
    txtDescricaoCategoria->clear();
    if (txtCategoria->text().trimmed().isEmpty())
        return refuse(txtCategoria, QStringLiteral("Categoria a ratear inválida. Verifique e corrija"));
    const QString code = padCode(SqlSafeText(txtCategoria->text()), 2);
    txtCategoria->setText(code);
    const QString flags = GetCategoriaFlags(code);
    if (flags == QLatin1String("FALSE"))
        return refuse(txtCategoria, QStringLiteral("Categoria a ratear não cadastrada. Verifique e corrija."));
    txtDescricaoCategoria->setText(GetCategoriaDesc(code).trimmed());
    // A disregarded or inactive category only warns and still passes; the category is refused only
    // when its group differs from this side's group.
    if (IsCategoriaDesconsiderada(session().codigoEmp, QString(), code))
        warn(QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas."));
    if (flags.at(0) == QLatin1Char('1'))
        warn(QStringLiteral("Categoria a ratear inativa. Verifique e corrija."));
    if (flags.mid(1, 1) != ruleSideInfo(m_side).group)
        return refuse(txtCategoria, ruleSideInfo(m_side).otherGroupMessage);
    return true;
}

bool frmTabGtrRat::validateDestination()
{
    WaitCursor busy;
    if (!validateApplication(txtAplicacaoDest, txtDescricaoAplicacaoDest))
        return false;
    // The lookup is reached only with a valid destination: an existing rule enables Alterar and
    // Excluir, and a missing one enables Incluir.
    const bool exists = lookUpRule();
    setEditButtons(!exists, exists);
    return true;
}

bool frmTabGtrRat::lookUpRule()
{
    const RuleStore::Found found = m_store.find(currentKey());
    EndRunAfterError(found.error);
    // m_loadPercent is one-shot. It is read and reset to true on every call, so a false set by
    // checkRule protects the typed percent for exactly one lookup.
    const bool load = m_loadPercent;
    m_loadPercent = true;
    if (found.exists) {
        // m_filling keeps the rewrites of the three codes from reaching originChanged and
        // categoryChanged as if they were user edits.
        m_filling = true;
        txtAplicacao->setText(found.key.origin);
        txtCategoria->setText(found.key.category);
        txtAplicacaoDest->setText(found.key.destination);
        m_filling = false;
        const QString text = percentOnScreen(found.percent);
        if (load)
            txtPercRateio->setText(text);
        // m_storedPercent always records what the store holds for this key, or "0" when there is
        // no rule, even when the field keeps the typed value. Change, delete and the 100% check
        // use it as the old percent.
        m_storedPercent = text;
        return true;
    }
    if (load)
        txtPercRateio->setText(QStringLiteral("0"));
    m_storedPercent = QStringLiteral("0");
    return false;
}

bool frmTabGtrRat::validatePercent()
{
    // checkRulePercent supplies both the verdict and the refusal message; on success the field is
    // rewritten in screen format from the parsed value.
    const PercentCheck check = checkRulePercent(txtPercRateio->text());
    if (!check.ok())
        return refuse(txtPercRateio, check.message);
    txtPercRateio->setText(percentOnScreen(check.value));
    return true;
}

bool frmTabGtrRat::checkRule()
{
    if (!validateField(txtAplicacao, false))
        return false;
    if (!validateField(txtCategoria, false))
        return false;
    // Lowered just before the destination check so that check's rule lookup does not overwrite the
    // percent the user typed.
    m_loadPercent = false;
    if (!validateField(txtAplicacaoDest, false))
        return false;
    if (!validateField(txtPercRateio, false))
        return false;
    // The set total is read fresh from the store. newSetTotal is given the typed percent, this
    // rule's stored percent and that total, and a result above 100 is refused with focus back on
    // the percent field.
    const RuleStore::Total current = setTotal(txtAplicacao->text(), txtCategoria->text());
    const Money typed = readPercent(txtPercRateio->text()).value;
    if (newSetTotal(typed, ParseCurrency(m_storedPercent), current.total) > kHundred) {
        warn(QStringLiteral("Valor do percentual inválido, excedeu 100% para o rateio desta Aplicação/Categoria."));
        txtPercRateio->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Rule sets ---------------------------------------------------------------------------------

RuleKey frmTabGtrRat::currentKey() const
{
    // Every code in the key goes through SqlSafeText, and the company comes from the session.
    return {session().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text()),
            SqlSafeText(txtAplicacaoDest->text())};
}

RuleStore::Total frmTabGtrRat::setTotal(const QString &origin, const QString &category)
{
    const RuleStore::Total t = m_store.total(session().codigoEmp, SqlSafeText(origin), SqlSafeText(category));
    EndRunAfterError(t.error);
    // Every total read also refreshes m_rulesExist as a side effect.
    m_rulesExist = t.hasRules;
    return t;
}

bool frmTabGtrRat::setIsIncomplete()
{
    const RuleStore::Total t = setTotal(txtAplicacao->text(), txtCategoria->text());
    // Incomplete means the set has rules and does not total exactly 100: rules of 60 and 30 give
    // 90 and count as incomplete, while a set with no rules never does.
    return t.hasRules && t.total != kHundred;
}

void frmTabGtrRat::originChanged()
{
    if (m_filling)
        return;
    const QString current = txtAplicacao->text();
    // The warning concerns the origin being left: the set for the remembered origin and the
    // current category is checked before the new text becomes the remembered origin.
    if (!m_rememberedOrigin.isEmpty()) {
        const RuleStore::Total t = setTotal(m_rememberedOrigin, txtCategoria->text());
        if (t.hasRules && t.total != kHundred)
            warn(QStringLiteral("Valor total do percentual inválido para Aplicação: ") + trimmedRight(m_rememberedOrigin)
                 + QStringLiteral(" na Categoria: ") + txtCategoria->text() + QStringLiteral(", verifique e corrija."));
        if (m_rememberedOrigin != current)
            m_rememberedOrigin = current;
    } else {
        // The first origin after a clear has no set to check; it is only remembered.
        m_rememberedOrigin = current;
    }
    // The grid follows the new text only while this screen is the active one.
    if (ActiveScreen() == this)
        reloadGrid();
}

void frmTabGtrRat::categoryChanged()
{
    if (m_filling)
        return;
    const QString current = txtCategoria->text();
    if (!m_rememberedCategory.isEmpty()) {
        // Mirrors originChanged: the set checked pairs the current origin with the category being
        // left.
        const RuleStore::Total t = setTotal(txtAplicacao->text(), m_rememberedCategory);
        if (t.hasRules && t.total != kHundred)
            warn(QStringLiteral("Valor total do percentual inválido para Categoria: ") + m_rememberedCategory
                 + QStringLiteral(" na Aplicação: ") + trimmedRight(txtAplicacao->text())
                 + QStringLiteral(", verifique e corrija."));
        if (m_rememberedCategory != current)
            m_rememberedCategory = current;
    } else {
        m_rememberedCategory = current;
    }
    if (ActiveScreen() == this)
        reloadGrid();
}

void frmTabGtrRat::reloadGrid()
{
    WaitCursor busy;
    grdconsulta->setEnabled(false);
    // The grid is hidden and unsorted while it is rebuilt. All seven widths are zeroed first, then
    // the five visible columns are sized to their header hints plus 8 pixels.
    grdconsulta->hide();
    grdconsulta->setSortingEnabled(false);
    grdconsulta->setRowCount(0);
    grdconsulta->setColumnCount(7);
    for (int c = 0; c < 7; ++c)
        grdconsulta->setColumnWidth(c, 0);
    for (int c = 0; c < 5; ++c)
        grdconsulta->setColumnWidth(c, grdconsulta->horizontalHeader()->sectionSizeHint(c) + 8);

    // The total label shows the set total read from the store, not a sum of the grid rows.
    const RuleStore::Total t = setTotal(txtAplicacao->text(), txtCategoria->text());
    lblTotalRateio->setText(formatPercent(t.total));

    DbError error;
    const QList<RuleStore::GridRow> rows =
        m_store.rules(session().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text()), &error);
    EndRunAfterError(error);
    if (rows.isEmpty()) {
        grdconsulta->setRowCount(1);
        for (int c = 0; c < 7; ++c)
            grdconsulta->setItem(0, c, cell(QString(), Qt::AlignLeft));
    }
    for (const RuleStore::GridRow &r : rows) {
        const int row = grdconsulta->rowCount();
        grdconsulta->insertRow(row);
        // Columns 5 and 6 keep the percent with two decimals and the date as yyyyMMdd; both are
        // set to zero width below.
        const QString texts[7] = {r.destination,
                                  GetAplicacaoDesc(r.destination, QStringLiteral("N")).trimmed(),
                                  formatPercent(r.percent),
                                  r.user,
                                  r.date.isValid() ? r.date.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                  r.percent.toString(2),
                                  r.date.isValid() ? r.date.toString(QStringLiteral("yyyyMMdd")) : QString()};
        const Qt::Alignment align[7] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter,
                                        Qt::AlignLeft, Qt::AlignLeft};
        for (int c = 0; c < 7; ++c) {
            grdconsulta->setItem(row, c, cell(texts[c], align[c]));
            if (c < 5)
                PutGridCell(grdconsulta, row, c, align[c], texts[c]);
        }
    }
    grdconsulta->setColumnWidth(5, 0);
    grdconsulta->setColumnWidth(6, 0);
    if (!rows.isEmpty()) {
        int used = 0;
        for (int c = 0; c < 5; ++c)
            used += grdconsulta->columnWidth(c);
        // Column 1, the description, takes any width left over: with 600 pixels used and 700
        // available after the 400-twip margin, it grows by 100. The current cell is set only when
        // real rows exist.
        const int available = grdconsulta->width() - PixelsFromTwips(400);
        if (used < available)
            grdconsulta->setColumnWidth(1, grdconsulta->columnWidth(1) + available - used);
        grdconsulta->setCurrentCell(0, 0);
    }
    grdconsulta->setEnabled(true);
    grdconsulta->show();
}

void frmTabGtrRat::sortGrid(int column)
{
    // Only the five visible columns sort, as text; every accepted click flips the direction,
    // starting with ascending.
    if (column < 0 || column > 4)
        return;
    const Qt::SortOrder order = m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortDescending = !m_sortDescending;
    grdconsulta->sortItems(column, order);
}

void frmTabGtrRat::pickFromGrid(int row)
{
    const QTableWidgetItem *code = grdconsulta->item(row, 0);
    if (!code || code->text().trimmed().isEmpty())
        return;
    txtAplicacaoDest->setText(code->text());
    // The grid shows the percent with a comma as decimal separator, so it is parsed with ','
    // before being put back in screen format. It also becomes the stored percent for a later
    // change or delete.
    const QString percent = percentOnScreen(ParseCurrency(grdconsulta->item(row, 2)->text(), QLatin1Char(',')));
    txtPercRateio->setText(percent);
    m_storedPercent = percent;
    // Checking origin and category, then destination, refreshes the descriptions and edit buttons
    // for the picked rule; focus then returns to the grid.
    if (validateField(txtAplicacao, false) && validateField(txtCategoria, false))
        validateField(txtAplicacaoDest, false);
    grdconsulta->setFocus(Qt::OtherFocusReason);
}

// Writes ------------------------------------------------------------------------------------

bool frmTabGtrRat::handleWriteError(const DbError &error)
{
    // Returns true when there was an error, so callers refill the grid only after a successful
    // write.
    if (!error)
        return false;
    if (error.number == ErrRecordLocked)
        warn(kLocked);
    else
        EndRunAfterError(error);
    return true;
}

void frmTabGtrRat::includeRule()
{
    // Exit and navigation buttons stay off during the write, so the key cannot change and the
    // screen cannot close part-way through.
    setExitButtons(false);
    if (checkRule()) {
        setEditButtons(false, false);
        WaitCursor busy;
        const Money value = readPercent(txtPercRateio->text()).value;
        // Insert writes the typed percent; change also passes the stored percent as the old value,
        // and delete passes only that stored value.
        if (!handleWriteError(m_store.insert(currentKey(), value, session().matricula)))
            reloadGrid();
    }
    setExitButtons(true);
}

void frmTabGtrRat::changeRule()
{
    setExitButtons(false);
    if (checkRule()) {
        setEditButtons(false, false);
        WaitCursor busy;
        const Money value = readPercent(txtPercRateio->text()).value;
        if (!handleWriteError(m_store.change(currentKey(), ParseCurrency(m_storedPercent), value, session().matricula)))
            reloadGrid();
    }
    setExitButtons(true);
}

// No field checks run before deleting; Excluir is enabled only after validateDestination has found
// the rule for the key on screen.
void frmTabGtrRat::deleteRule()
{
    setExitButtons(false);
    setEditButtons(false, false);
    {
        WaitCursor busy;
        if (!handleWriteError(m_store.remove(currentKey(), ParseCurrency(m_storedPercent), session().matricula)))
            reloadGrid();
    }
    setExitButtons(true);
}

void frmTabGtrRat::setEditButtons(bool include, bool changeOrDelete)
{
    cmdIncluir->setEnabled(include);
    cmdAlterar->setEnabled(changeOrDelete);
    cmdExcluir->setEnabled(changeOrDelete);
}

void frmTabGtrRat::setExitButtons(bool enabled)
{
    for (QPushButton *b : {cmdLimpar, cmdFim, cmdAnterior, cmdProximo})
        b->setEnabled(enabled);
}

void frmTabGtrRat::clearScreen()
{
    // The screen will not clear while the set is incomplete; focus goes to the destination so a
    // rule can be added or adjusted.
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
    // Forgetting the remembered codes means the next origin and category entered are not checked
    // as sets being left.
    m_rememberedOrigin.clear();
    m_rememberedCategory.clear();
    for (QLabel *description : {txtDescricaoAplicacao, txtDescricaoCategoria, txtDescricaoAplicacaoDest})
        description->clear();
    txtPercRateio->setText(QStringLiteral("0"));
    m_storedPercent = QStringLiteral("0");
    txtAplicacao->setFocus(Qt::OtherFocusReason);
}

void frmTabGtrRat::closeEvent(QCloseEvent *event)
{
    // An incomplete set only produces a warning here; closing goes ahead either way.
    if (setIsIncomplete())
        warn(kSetIncomplete);
    Screen::closeEvent(event);
}

// A fixed child window without a control box: "&Fim" is the way out, so the set check runs.
bool frmTabGtrRat::event(QEvent *event)
{
    const bool handled = Screen::event(event);
    // Runs on every reparent, so whichever MDI subwindow hosts the screen gets the title-only
    // flags.
    if (event->type() == QEvent::ParentChange) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            sub->setSystemMenu(nullptr);
        }
    }
    return handled;
}

void frmTabGtrRat::browse(bool next)
{
    WaitCursor busy;
    // Steps from the origin and category on screen. Both are always rewritten from the result,
    // which fires the change handlers, while destination and percent change only on a hit.
    const RuleStore::Browsed b =
        m_store.browse(session().codigoEmp, SqlSafeText(txtAplicacao->text()), txtCategoria->text(), next);
    if (EndRunAfterError(b.error))
        return;
    txtAplicacao->setText(b.origin);
    txtCategoria->setText(b.category);
    if (b.found) {
        txtAplicacaoDest->setText(b.destination);
        txtPercRateio->setText(percentOnScreen(b.percent));
    }
    setEditButtons(false, false);
    txtAplicacao->setFocus(Qt::OtherFocusReason);
}

void frmTabGtrRat::openLog()
{
    handOff().lookupCaption = QStringLiteral("Log de Alterações no Cadastro da Empresa");
    // The log query is built from company, origin and category only; the destination field plays
    // no part.
    handOff().lookupSql =
        RuleStatements::changeLog(session().codigoEmp, SqlSafeText(txtAplicacao->text()), SqlSafeText(txtCategoria->text()));
    frmGridLogGTP::open(this, QStringLiteral("N"));
}

// Keys and focus ----------------------------------------------------------------------------

void frmTabGtrRat::f2Pressed(QWidget *field)
{
    // The pickers open with the category attribute or application option taken from this side's
    // info.
    if (field == txtCategoria)
        frmGridCategoria::open(this, {ruleSideInfo(m_side).categoryAttribute});
    else if (field == txtAplicacao || field == txtAplicacaoDest)
        frmGridAplicacao::open(this, {ruleSideInfo(m_side).applicationOption});
}

void frmTabGtrRat::f3Pressed(QWidget *field)
{
    // F3 on either origin or category opens the pair lookup built for this side and company.
    if (field != txtAplicacao && field != txtCategoria)
        return;
    handOff().lookupCaption = QStringLiteral("Aplicação/Categoria cadastrada para rateio");
    handOff().lookupSql = RuleStatements::pairLookup(m_side, session().codigoEmp);
    frmGridAplCat::open(this);
}

void frmTabGtrRat::fieldEntered(QWidget *control)
{
    // Entering any of the three code fields refills the grid, so it reflects edits made since the
    // last fill.
    if (control == txtAplicacao || control == txtCategoria || control == txtAplicacaoDest)
        reloadGrid();
}

void frmTabGtrRat::fieldLeft(QWidget *control)
{
    // Leaving the percent field rewrites it through percentFieldText without validating it.
    if (control == txtPercRateio)
        txtPercRateio->setText(percentFieldText(txtPercRateio->text()));
}

} // namespace gtr
