/*
 * Keeps, for the session's company and a typed business unit, the list of categories to leave out.
 * Entering a unit validates it and reloads the grid, which is the only view of what m_store holds.
 * Validating a category asks the store whether the company, unit and category triple exists, and
 * that enables either Incluir or Excluir. Insert and delete go through m_store and then reload the
 * grid. Anterior and Próximo step through stored units, Copiar opens CompanyCopyScreen, and F2 and
 * F3 fill the fields from lookups. Entering a field or finishing an action disables both edit
 * buttons, so each change needs a fresh category validation.
 */
#include "rules/ui/DisregardedCategoriesScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "lookups/ui/CategoryLookup.h"
#include "lookups/ui/CodeLookup.h"
#include "rules/ui/GridWidths.h"
#include "rules/RuleFacts.h"
#include "rules/RuleInput.h"
#include "rules/ui/CompanyCopyScreen.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace gtr {

namespace {

// Drops only trailing spaces and keeps leading ones, where trimmed() would drop both. For example
// "ABC  " becomes "ABC", while " ABC" is returned unchanged.
QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Only "R" gives Receita; any other group code gives Despesa, and so does an empty one.
QString groupName(const QString &group) { return group == QLatin1String("R") ? QStringLiteral("Receita") : QStringLiteral("Despesa"); }

} // namespace

// Builds the unit and category rows, the five-column grid and the button bar. It then registers
// each field with its validator and the controls listed after it. The edit buttons start disabled.
DisregardedCategoriesScreen::DisregardedCategoriesScreen(Session &session, QWidget *parent)
    : Screen(session, QStringLiteral("frmTabGtrPerCat"), parent), m_store(session)
{
    WaitCursor busy;
    FormBuilder form(this);
    lblUnidade = form.label(QStringLiteral("Unidade"), QStringLiteral("lblUnidade"));
    txtUnidade = form.codeField(QStringLiteral("txtUnidade"), UnitWidth);
    lblNomeUnidade = form.description(QStringLiteral("lblNomeUnidade"));
    lblCat = form.label(QStringLiteral("Categoria"), QStringLiteral("lblCat"));
    txtCategoria = form.codeField(QStringLiteral("txtCategoria"), 2);
    lblCategoria = form.description(QStringLiteral("lblCategoria"));
    lblTipoCat = form.description(QStringLiteral("lblTipoCat"), 80);
    // The two-character category box takes the unit box's minimum width, so both code boxes start
    // equally wide.
    txtCategoria->setMinimumWidth(txtUnidade->minimumWidth());
    form.row(lblUnidade, {txtUnidade, lblNomeUnidade});
    form.row(lblCat, {txtCategoria, lblCategoria, lblTipoCat});

    m_categories = new GridModel(this);
    m_categories->setHeaders({QStringLiteral("Categoria"), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                              QStringLiteral("Ult. Atual."), QStringLiteral("Matrícula")});
    m_categories->setColumnAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
    m_categories->setColumnAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
    grdconsulta = NewGridView(this, m_categories, QStringLiteral("grdconsulta"));
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->setTextElideMode(Qt::ElideNone);
    grdconsulta->setMinimumHeight(200);
    HeaderSort::Options sorting;
    // Columns 0 to 3 (Categoria, Descrição, Tipo, Ult. Atual.) sort on a header click; Matrícula
    // (4) does not. The first click on a column sorts it descending.
    sorting.sortable = [](int column) { return column <= 3; };
    sorting.firstDescending = true;
    new HeaderSort(grdconsulta, m_categories, sorting);
    // A double-click copies that row into the fields and revalidates them through pickCategory.
    connect(grdconsulta, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { pickCategory(index.row()); });
    form.wide(grdconsulta, 1);

    cmdAnterior = form.button(QStringLiteral("A&nterior"), QStringLiteral("cmdAnterior"));
    cmdProximo = form.button(QStringLiteral("&Próximo"), QStringLiteral("cmdPróximo"));
    cmdCopia = form.button(QStringLiteral("&Copiar"), QStringLiteral("cmdCopia"));
    cmdIncluir = form.button(QStringLiteral("&Incluir"), QStringLiteral("cmdIncluir"));
    cmdExcluir = form.button(QStringLiteral("&Excluir"), QStringLiteral("cmdExcluir"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdIncluir, cmdExcluir, cmdLimpar, cmdFim}, {cmdAnterior, cmdProximo, cmdCopia});
    resize(720, 440);

    // validateUnit also reloads the grid, so a unit that passes here is also listed below.
    addField(txtUnidade,
             QStringLiteral("Informe o Código da Unidade da Empresa. F2- Consulta Unidades. F3 - Consulta Unidades previamente "
                            "cadastradas"),
             lblUnidade, [this] { return validateUnit(); }, {txtCategoria});
    addField(txtCategoria, QStringLiteral("Informe uma categoria. F2 - Consulta Categorias"), lblCat, [this] { return validateCategory(); },
             {cmdIncluir, cmdFim});
    addControl(grdconsulta, QStringLiteral("Selecione o registro para exclusão, a coluna para ordenação. F2-Copia seleção"));
    addControl(cmdAnterior, QStringLiteral("Exibir o registro anterior"));
    addControl(cmdProximo, QStringLiteral("Exibir o próximo registro"));
    addControl(cmdIncluir, QStringLiteral("Incluir registro"));
    addControl(cmdExcluir, QStringLiteral("Excluir o registro"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    setTabOrder(txtUnidade, txtCategoria);
    setTabOrder(txtCategoria, grdconsulta);
    setTabOrder(grdconsulta, cmdAnterior);
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { browseUnits(false); });
    connect(cmdProximo, &QPushButton::clicked, this, [this] { browseUnits(true); });
    connect(cmdCopia, &QPushButton::clicked, this, &DisregardedCategoriesScreen::openCompanyCopy);
    connect(cmdIncluir, &QPushButton::clicked, this, &DisregardedCategoriesScreen::includeCategory);
    connect(cmdExcluir, &QPushButton::clicked, this, &DisregardedCategoriesScreen::deleteCategory);
    connect(cmdLimpar, &QPushButton::clicked, this, &DisregardedCategoriesScreen::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // Neither Incluir nor Excluir can be used until validateCategory has checked a category
    // against the stored rows.
    setEditButtons(false, false);
    setStandardCaption(QStringLiteral("Categorias a desconsiderar"));
    // This screen's topic is its menu's help context number written out in full.
    setHelpTopic(QStringLiteral("1018"));
    setFixedFrame();
}

void DisregardedCategoriesScreen::setEditButtons(bool include, bool remove)
{
    cmdIncluir->setEnabled(include);
    cmdExcluir->setEnabled(remove);
}

// The unit name is cleared first, so a refused unit leaves no name from an earlier unit on screen.
// The checked value is written back even on refusal, so the field always shows the text
// checkDisregardedUnit returned. The unit must exist for the session's company, which the lambda
// checks with UnidadeExists.
bool DisregardedCategoriesScreen::validateUnit()
{
    lblNomeUnidade->clear();
    const QString company = m_session.context().codigoEmp;
    const RuleCheck check =
        checkDisregardedUnit(txtUnidade->text(), [this, &company](const QString &unit) { return UnidadeExists(m_session, company, unit); });
    txtUnidade->setText(check.value);
    if (!check.ok())
        return refuse(txtUnidade, check.message);
    // The description is read for the checked value, not the raw typed text, and is trimmed of
    // surrounding blanks.
    lblNomeUnidade->setText(GetUnidadeDesc(m_session, company, check.value, QStringLiteral("E")).trimmed());
    // In silent mode the grid keeps its current rows; otherwise it is reloaded for the unit just
    // accepted.
    if (!inSilentMode())
        reloadGrid();
    return true;
}

// The lookup lambda records the category's group as a side effect, so the Tipo label is filled
// even when the check then refuses the category. The description is shown before the result is
// tested, for the same reason.
bool DisregardedCategoriesScreen::validateCategory()
{
    lblCategoria->clear();
    lblTipoCat->clear();
    QString group;
    const RuleCheck check = checkDisregardedCategory(txtCategoria->text(), [this, &group](const QString &code) {
        CategoryFacts facts = categoryFacts(m_session, code, false);
        if (facts.flags)
            group = QString(facts.flags->group);
        return facts;
    });
    txtCategoria->setText(check.value);
    lblCategoria->setText(check.description);
    if (!group.isEmpty())
        lblTipoCat->setText(groupName(group));
    if (!check.ok())
        return refuse(txtCategoria, check.message);
    // The triple lookup picks the button. If "AB" is already stored for this unit, found is true
    // and only Excluir is enabled; if not, only Incluir is. On a database error the method returns
    // false and leaves both buttons as they were.
    DbError error;
    const bool found = m_store.exists(m_session.context().codigoEmp, txtUnidade->text(), check.value, &error);
    if (EndRunAfterError(m_session, error))
        return false;
    setEditButtons(!found, found);
    return true;
}

// Both fields are revalidated before writing, because their texts may have changed since Incluir
// was enabled; a refusal returns with nothing stored. A locked record only shows a warning, and
// any other error goes to EndRunAfterError. Focus always returns to the unit and the grid reloads,
// so it shows what the store now holds.
void DisregardedCategoriesScreen::includeCategory()
{
    BusyButtons exits({cmdLimpar, cmdFim, cmdAnterior, cmdProximo});
    if (!validateField(txtUnidade, false) || !validateField(txtCategoria, false))
        return;
    setEditButtons(false, false);
    DbError error;
    {
        WaitCursor busy;
        // The session's matricula is written with the row.
        error = m_store.insert(m_session.context().codigoEmp, txtUnidade->text(), txtCategoria->text(), m_session.context().matricula);
    }
    if (error.number == ErrRecordLocked)
        m_session.prompter().message(lockedRunMessage(), Prompter::Icon::Warning);
    else
        EndRunAfterError(m_session, error);
    txtUnidade->setFocus(Qt::OtherFocusReason);
    reloadGrid();
}

// Unlike includeCategory there is no revalidation: Excluir is enabled only by a successful
// validateCategory, and entering either field disables it again.
void DisregardedCategoriesScreen::deleteCategory()
{
    setEditButtons(false, false);
    DbError error;
    {
        WaitCursor busy;
        error = m_store.remove(m_session.context().codigoEmp, txtUnidade->text(), txtCategoria->text());
    }
    // ErrNone, ErrNoCurrentRecord and ErrNotConnected pass silently. ErrServerFailed and
    // ErrDeleteRefused both produce the message about associated records. A lock warns, and any
    // other error goes to EndRunAfterError.
    switch (error.number) {
    case ErrNone:
    case ErrNoCurrentRecord:
    case ErrNotConnected: break;
    case ErrServerFailed:
    case ErrDeleteRefused:
        m_session.prompter().message(QStringLiteral("Informações não podem ser excluídas, há registros associados a elas."));
        break;
    case ErrRecordLocked: m_session.prompter().message(lockedRunMessage() + QLatin1Char('.'), Prompter::Icon::Warning); break;
    default: EndRunAfterError(m_session, error);
    }
    txtUnidade->setFocus(Qt::OtherFocusReason);
    reloadGrid();
}

// The grid is disabled while it loads. Whatever rows the store returns are shown even when
// EndRunAfterError has reported an error. Names and users lose trailing blanks, the group becomes
// its Receita or Despesa text, and the date becomes a dd/MM/yyyy cell that sorts as a date.
void DisregardedCategoriesScreen::reloadGrid()
{
    WaitCursor busy;
    grdconsulta->setEnabled(false);
    DbError error;
    const QList<DisregardedCategories::Row> stored = m_store.rows(m_session.context().codigoEmp, txtUnidade->text(), &error);
    EndRunAfterError(m_session, error);
    QList<GridRow> rows;
    for (const DisregardedCategories::Row &r : stored)
        rows << GridRow{r.category, trimmedRight(r.name), groupName(r.group), dateCell(r.date), trimmedRight(r.user)};
    // The kind takes the room left.
    showRows(grdconsulta, m_categories, rows, 2);
    // Row 0 always exists, because showRows adds one blank row when the unit has none.
    grdconsulta->setCurrentIndex(m_categories->index(0, 0));
    grdconsulta->setEnabled(true);
}

// A negative row is ignored, and so is the blank placeholder row, whose first cell is empty. The
// code, description and kind are copied into the fields. If the category field is enabled, the
// unit is revalidated first, which reloads the grid, and then the category, which sets the edit
// buttons.
void DisregardedCategoriesScreen::pickCategory(int row)
{
    if (row < 0 || m_categories->text(row, 0).trimmed().isEmpty())
        return;
    txtCategoria->setText(m_categories->text(row, 0));
    lblCategoria->setText(m_categories->text(row, 1));
    lblTipoCat->setText(m_categories->text(row, 2));
    if (txtCategoria->isEnabled() && validateField(txtUnidade, false))
        validateField(txtCategoria, false);
}

// Moves from the typed unit to the previous or next stored one; the typed text passes through
// SqlSafeText before it reaches the store. On an error nothing on screen changes. The returned
// unit is written even when nothing was found, but the category and both descriptions change only
// when found is set. The grid is not reloaded here, and the edit buttons are disabled because the
// pair shown has not been validated.
void DisregardedCategoriesScreen::browseUnits(bool next)
{
    DisregardedCategories::Browsed b;
    {
        WaitCursor busy;
        b = m_store.browse(m_session.context().codigoEmp, SqlSafeText(txtUnidade->text()), next);
    }
    if (EndRunAfterError(m_session, b.error))
        return;
    txtUnidade->setText(b.unit);
    if (b.found) {
        txtCategoria->setText(b.category);
        lblNomeUnidade->setText(GetUnidadeDesc(m_session.context().codigoEmp, b.unit, QStringLiteral("E")).trimmed());
        lblCategoria->setText(GetCategoriaDesc(m_session, b.category).trimmed());
    }
    setEditButtons(false, false);
    txtUnidade->setFocus(Qt::OtherFocusReason);
}

// Empties both fields and the three description labels and disables the edit buttons. The grid
// keeps its rows.
void DisregardedCategoriesScreen::clearScreen()
{
    setEditButtons(false, false);
    resetLabels();
    for (QLineEdit *e : {txtUnidade, txtCategoria})
        e->clear();
    for (QLabel *l : {lblNomeUnidade, lblCategoria, lblTipoCat})
        l->clear();
    txtUnidade->setFocus(Qt::OtherFocusReason);
}

// Asks for confirmation first, because the copy covers only the current company's default unit.
// This screen is then disabled and passed to setTable as the opener; for "UNIDADECATEGORIA" the
// copy window enables it again when it closes. The copy window deletes itself on close.
void DisregardedCategoriesScreen::openCompanyCopy()
{
    if (!m_session.prompter().question(QStringLiteral("A copia esta limitada a registros na Unidade padrão da Empresa atual \n\r"
                                                      "para a Unidade padrão da Empresa destino. \n\r"
                                                      "Deseja prosseguir com a copia? "),
                                       QStringLiteral("ATENÇÃO!!!"), Prompter::Icon::Warning))
        return;
    WaitCursor busy;
    setEnabled(false);
    auto *window = new CompanyCopyScreen(m_session);
    window->setTable(QStringLiteral("UNIDADECATEGORIA"), QStringLiteral("TABELA DE PERMISSÃO PARA UNIDADE/CATEGORIA"), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The copy window opens over this one, a little below and to the right.
    const QPoint offset(PixelsFromTwips(200), PixelsFromTwips(300));
    // Inside the main window, the copy becomes an MDI subwindow offset from this screen's own
    // subwindow, or from this widget when it has no parent. Otherwise it is a top-level window at
    // the offset mapped to global coordinates.
    if (auto *main = qobject_cast<MainWindow *>(this->window())) {
        QWidget *anchor = parentWidget() ? parentWidget() : this;
        QMdiSubWindow *sub = main->workArea()->addSubWindow(window);
        sub->move(anchor->pos() + offset);
        sub->show();
    } else {
        window->move(mapToGlobal(offset));
        window->show();
    }
}

// In the unit field, F2 lists the company's units; in the category field it opens the category
// picker; on the grid it copies the grid to the clipboard.
void DisregardedCategoriesScreen::f2Pressed(QWidget *field)
{
    if (field == txtUnidade) {
        acceptLookup(field,
                     CodeLookup::choose(
                         m_session, this,
                         {QStringLiteral("Selecione uma Unidade"), CategoryStatements::unitLookup(m_session.context().codigoEmp), {}}));
    } else if (field == txtCategoria) {
        // Transitional: the picker still hands its code back to the focused field itself.
        acceptLookup(field, CategoryLookup::choose(m_session, this, {1, 2}));
    } else if (field == grdconsulta) {
        CopyGridToClipboard(grdconsulta);
    }
}

// Only the unit field reacts to F3. It is the same lookup as F2 but built from usedUnitLookup
// instead of unitLookup.
void DisregardedCategoriesScreen::f3Pressed(QWidget *field)
{
    if (field != txtUnidade)
        return;
    acceptLookup(field,
                 CodeLookup::choose(
                     m_session, this,
                     {QStringLiteral("Selecione uma Unidade"), CategoryStatements::usedUnitLookup(m_session.context().codigoEmp), {}}));
}

// Entering the unit disables the edit buttons and refreshes the grid for whatever unit text is
// there. Entering the category only disables the buttons, so they always reflect a validation made
// after the last edit.
void DisregardedCategoriesScreen::fieldEntered(QWidget *control)
{
    if (control == txtUnidade) {
        setEditButtons(false, false);
        reloadGrid();
    } else if (control == txtCategoria) {
        setEditButtons(false, false);
    }
}

} // namespace gtr
