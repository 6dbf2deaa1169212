/*
 * Maintains, per business unit of the current company, a list of categories to leave out,
 * inserting or deleting one unit/category pair at a time through m_store. Leaving the unit field
 * checks it and refills the grid with that unit's categories. Leaving the category field checks it
 * and enables Incluir when the pair is absent or Excluir when it is present. Every write disables
 * the edit buttons and ends by refilling the grid. Anterior and Próximo step through stored pairs,
 * F2 and F3 open lookups through handOff(), and Copiar opens a copy window beside the screen.
 */
#include "frmTabGtrPerCat.h"

#include "GridHelpers.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetRuleParts.h"
#include "frmGridAll.h"
#include "frmGridCategoria.h"
#include "frmTabGtrCopT.h"
#include "mdiMain.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gtr {

using namespace ruleparts;

namespace {

// Builds a grid item that combines the given horizontal alignment with vertical centring; items
// made from plain text compare by that text when the grid sorts.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// Removes only trailing spaces and keeps leading ones: "AB  " becomes "AB", while " AB" stays as
// it is.
QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Any group code other than "R", including an empty one, is shown as Despesa.
QString groupName(const QString &group) { return group == QLatin1String("R") ? QStringLiteral("Receita") : QStringLiteral("Despesa"); }

} // namespace

frmTabGtrPerCat::frmTabGtrPerCat(QWidget *parent) : Screen(QStringLiteral("frmTabGtrPerCat"), parent)
{
    WaitCursor busy;
    lblUnidade = caption(this, QStringLiteral("Unidade"), "lblUnidade");
    txtUnidade = codeEdit(this, "txtUnidade", UnitWidth);
    lblNomeUnidade = descriptionBox(this, "lblNomeUnidade");
    lblCat = caption(this, QStringLiteral("Categoria"), "lblCat");
    txtCategoria = codeEdit(this, "txtCategoria", 2);
    lblCategoria = descriptionBox(this, "lblCategoria");
    lblTipoCat = descriptionBox(this, "lblTipoCat", 80);
    grdconsulta = NewConsultGrid(this, 6);
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->setTextElideMode(Qt::ElideNone);
    grdconsulta->setMinimumHeight(200);
    grdconsulta->setHorizontalHeaderLabels({QStringLiteral("Categoria"), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                                            QStringLiteral("Ult. Atual."), QStringLiteral("Matrícula"), QString()});
    // Header clicks sort through sortGrid, and double-clicks load the row into the fields through
    // pickFromGrid.
    connect(grdconsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmTabGtrPerCat::sortGrid);
    connect(grdconsulta, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickFromGrid(row); });
    cmdAnterior = button(this, QStringLiteral("A&nterior"), "cmdAnterior");
    cmdProximo = button(this, QStringLiteral("&Próximo"), "cmdPróximo");
    cmdCopia = button(this, QStringLiteral("&Copiar"), "cmdCopia");
    cmdIncluir = button(this, QStringLiteral("&Incluir"), "cmdIncluir");
    cmdExcluir = button(this, QStringLiteral("&Excluir"), "cmdExcluir");
    cmdLimpar = button(this, QStringLiteral("&Limpar"), "cmdLimpar");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");

    auto *form = new QGridLayout;
    form->addWidget(lblUnidade, 0, 0);
    form->addWidget(txtUnidade, 0, 1);
    form->addWidget(lblNomeUnidade, 0, 2, 1, 2);
    form->addWidget(lblCat, 1, 0);
    form->addWidget(txtCategoria, 1, 1, Qt::AlignLeft);
    form->addWidget(lblCategoria, 1, 2);
    form->addWidget(lblTipoCat, 1, 3);
    form->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAnterior, cmdProximo, cmdCopia})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {cmdIncluir, cmdExcluir, cmdLimpar, cmdFim})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(grdconsulta, 1);
    main->addLayout(buttons);
    main->addSpacing(26);
    resize(720, 440);

    // The unit must pass before the category, because the category check looks the pair up using
    // the unit text and the grid is filled from that unit.
    addField(txtUnidade,
             QStringLiteral("Informe o Código da Unidade da Empresa. F2- Consulta Unidades. F3 - Consulta Unidades previamente "
                            "cadastradas"),
             lblUnidade, [this] { return validateUnit(); }, {txtCategoria});
    addField(txtCategoria, QStringLiteral("Informe uma categoria. F2 - Consulta Categorias"), lblCat,
             [this] { return validateCategory(); }, {cmdIncluir, cmdFim});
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
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { browse(false); });
    connect(cmdProximo, &QPushButton::clicked, this, [this] { browse(true); });
    connect(cmdCopia, &QPushButton::clicked, this, [this] { copiar(); });
    connect(cmdIncluir, &QPushButton::clicked, this, &frmTabGtrPerCat::incluir);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmTabGtrPerCat::excluir);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmTabGtrPerCat::limpar);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // Both edit buttons start disabled; only a category check that passes enables one of them.
    setEditButtons(false, false);
    setStandardCaption(QStringLiteral("Categorias a desconsiderar"));
    // This screen's topic is its menu's help context number written out in full.
    setHelpTopic(QStringLiteral("1018"));
}

void frmTabGtrPerCat::setEditButtons(bool include, bool remove)
{
    cmdIncluir->setEnabled(include);
    cmdExcluir->setEnabled(remove);
}

// Disables the ways of leaving or moving off the current pair while a write runs, so the fields
// cannot change under it.
void frmTabGtrPerCat::setExitButtons(bool enabled)
{
    for (QPushButton *b : {cmdLimpar, cmdFim, cmdAnterior, cmdProximo})
        b->setEnabled(enabled);
}

bool frmTabGtrPerCat::validateUnit()
{
    lblNomeUnidade->clear();
    // A blank unit is refused before any database lookup.
    if (txtUnidade->text().trimmed().isEmpty())
        return refuse(txtUnidade, QStringLiteral("Unidade inválida, Unidade não pode ser brancos"));
    const QString unit = padCode(SqlSafeText(txtUnidade->text()), UnitWidth);
    txtUnidade->setText(unit);
    if (!UnidadeExists(session().codigoEmp, unit))
        return refuse(txtUnidade, QStringLiteral("Unidade não cadastrada. Verifique e corrija"));
    lblNomeUnidade->setText(GetUnidadeDesc(session().codigoEmp, unit, QStringLiteral("E")).trimmed());
    // The grid is refilled only outside silent mode; a check run in silent mode leaves the grid as
    // it is.
    if (!inSilentMode())
        reloadGrid();
    return true;
}

bool frmTabGtrPerCat::validateCategory()
{
    lblCategoria->clear();
    lblTipoCat->clear();
    if (txtCategoria->text().trimmed().isEmpty())
        return refuse(txtCategoria, QStringLiteral("Código de categoria inválido, não pode estar em branco."));
    const QString category = padCode(SqlSafeText(txtCategoria->text()), 2);
    txtCategoria->setText(category);
    // GetCategoriaFlags returns the text FALSE for an unknown category; otherwise its first
    // character marks an inactive category with '1' and its second holds the group code shown in
    // lblTipoCat.
    const QString flags = GetCategoriaFlags(category);
    if (flags == QLatin1String("FALSE"))
        return refuse(txtCategoria, QStringLiteral("Categoria não cadastrada. Verifique e corrija."));
    // Description and group are filled in before the inactive check, so an inactive category is
    // refused with its name still visible.
    lblCategoria->setText(GetCategoriaDesc(category).trimmed());
    lblTipoCat->setText(groupName(flags.mid(1, 1)));
    if (flags.at(0) == QLatin1Char('1'))
        return refuse(txtCategoria, QStringLiteral("Categoria inativa. Verifique e corrija."));
    DbError error;
    const bool found = m_store.exists(session().codigoEmp, txtUnidade->text(), category, &error);
    if (EndRunAfterError(error))
        return false;
    // Exactly one edit button ends up enabled: Incluir when the unit/category pair is not stored
    // yet, Excluir when it is.
    setEditButtons(!found, found);
    return true;
}

void frmTabGtrPerCat::incluir()
{
    setExitButtons(false);
    // Both fields are validated again before the insert. If either is refused, nothing is written
    // and the grid is not refilled, but the exit buttons still come back.
    if (validateField(txtUnidade, false) && validateField(txtCategoria, false)) {
        setEditButtons(false, false);
        DbError error;
        {
            WaitCursor busy;
            error = m_store.insert(session().codigoEmp, txtUnidade->text(), txtCategoria->text(), session().matricula);
        }
        // A locked record gets its own warning; any other error goes to EndRunAfterError.
        if (error.number == ErrRecordLocked)
            Prompter::current().message(lockedRunMessage(), Prompter::Icon::Warning);
        else
            EndRunAfterError(error);
        txtUnidade->setFocus(Qt::OtherFocusReason);
        reloadGrid();
    }
    setExitButtons(true);
}

// Deletes the pair on screen without re-checking the fields; the Excluir button is enabled only by
// a category check that found the pair.
void frmTabGtrPerCat::excluir()
{
    setEditButtons(false, false);
    DbError error;
    {
        WaitCursor busy;
        error = m_store.remove(session().codigoEmp, txtUnidade->text(), txtCategoria->text());
    }
    // No current record and not connected end silently. A server failure or a refused delete is
    // reported as the pair having associated records, and a lock as the locked-run message.
    switch (error.number) {
    case ErrNone:
    case ErrNoCurrentRecord:
    case ErrNotConnected: break;
    case ErrServerFailed:
    case ErrDeleteRefused:
        Prompter::current().message(QStringLiteral("Informações não podem ser excluídas, há registros associados a elas."));
        break;
    case ErrRecordLocked:
        Prompter::current().message(lockedRunMessage() + QLatin1Char('.'), Prompter::Icon::Warning);
        break;
    default: EndRunAfterError(error);
    }
    txtUnidade->setFocus(Qt::OtherFocusReason);
    reloadGrid();
}

void frmTabGtrPerCat::reloadGrid()
{
    WaitCursor busy;
    grdconsulta->setEnabled(false);
    // Sorting is switched off while rows are added, so each inserted row stays where it is put.
    grdconsulta->setSortingEnabled(false);
    grdconsulta->setRowCount(0);
    HideGridColumns(grdconsulta, 6);
    for (int c = 0; c < 5; ++c)
        grdconsulta->setColumnWidth(c, grdconsulta->horizontalHeader()->sectionSizeHint(c) + 8);
    DbError error;
    const QList<DisregardedCategories::Row> rows = m_store.rows(session().codigoEmp, txtUnidade->text(), &error);
    EndRunAfterError(error);
    // With no rows, one blank row is added so setCurrentCell(0, 0) has a target; pickFromGrid
    // ignores that row because its code is empty.
    if (rows.isEmpty()) {
        grdconsulta->setRowCount(1);
        for (int c = 0; c < 6; ++c)
            grdconsulta->setItem(0, c, cell(QString(), Qt::AlignLeft));
    }
    const Qt::Alignment align[6] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft};
    for (const DisregardedCategories::Row &r : rows) {
        const int row = grdconsulta->rowCount();
        grdconsulta->insertRow(row);
        // Column 5 repeats the date as yyyyMMdd, which sorts in date order as text; it is kept at
        // zero width and used by sortGrid for the date header.
        const QString texts[6] = {r.category,
                                  trimmedRight(r.name),
                                  groupName(r.group),
                                  r.date.isValid() ? r.date.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                  trimmedRight(r.user),
                                  r.date.isValid() ? r.date.toString(QStringLiteral("yyyyMMdd")) : QString()};
        for (int c = 0; c < 6; ++c) {
            if (c < 5)
                PutGridCell(grdconsulta, row, c, align[c], texts[c]);
            grdconsulta->setItem(row, c, cell(texts[c], align[c]));
        }
    }
    grdconsulta->setColumnWidth(5, 0);
    if (!rows.isEmpty()) {
        int used = 0;
        for (int c = 0; c < 5; ++c)
            used += grdconsulta->columnWidth(c);
        // Column 2 takes any width left over. For example, if the first five columns use 500
        // pixels and the viewport minus 400 twips leaves 620, column 2 grows by 120.
        const int available = grdconsulta->viewport()->width() - PixelsFromTwips(400);
        if (used < available)
            grdconsulta->setColumnWidth(2, grdconsulta->columnWidth(2) + available - used);
    }
    grdconsulta->setCurrentCell(0, 0);
    grdconsulta->setEnabled(true);
}

void frmTabGtrPerCat::sortGrid(int column)
{
    // Only the category, description, type and date headers sort; clicks on the user column and
    // the hidden key column are ignored.
    if (column < 0 || column > 3)
        return;
    // The date header sorts on hidden column 5, in the opposite direction from the other columns
    // for the same toggle value, and every accepted click flips the toggle.
    if (column == 3)
        grdconsulta->sortItems(5, m_sortToggle ? Qt::DescendingOrder : Qt::AscendingOrder);
    else
        grdconsulta->sortItems(column, m_sortToggle ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortToggle = !m_sortToggle;
}

void frmTabGtrPerCat::pickFromGrid(int row)
{
    const QTableWidgetItem *code = grdconsulta->item(row, 0);
    // The blank placeholder row, or a click outside any item, has no code and changes nothing.
    if (!code || code->text().trimmed().isEmpty())
        return;
    txtCategoria->setText(code->text());
    lblCategoria->setText(grdconsulta->item(row, 1)->text());
    lblTipoCat->setText(grdconsulta->item(row, 2)->text());
    // Validation runs only while the category field is enabled, and the category is checked only
    // after the unit passes; that check also sets the edit buttons.
    if (txtCategoria->isEnabled() && validateField(txtUnidade, false))
        validateField(txtCategoria, false);
}

void frmTabGtrPerCat::browse(bool next)
{
    DisregardedCategories::Browsed b;
    {
        WaitCursor busy;
        // The store steps from the unit on screen to the previous or next stored pair. The unit is
        // written back even when nothing was found, while category and descriptions change only on
        // a hit.
        b = m_store.browse(session().codigoEmp, SqlSafeText(txtUnidade->text()), next);
    }
    if (EndRunAfterError(b.error))
        return;
    txtUnidade->setText(b.unit);
    if (b.found) {
        txtCategoria->setText(b.category);
        lblNomeUnidade->setText(GetUnidadeDesc(session().codigoEmp, b.unit, QStringLiteral("E")).trimmed());
        lblCategoria->setText(GetCategoriaDesc(b.category).trimmed());
    }
    // Edit buttons go off after browsing, so the pair shown must be validated before it can be
    // inserted or deleted.
    setEditButtons(false, false);
    txtUnidade->setFocus(Qt::OtherFocusReason);
}

// The grid is not refilled here; it keeps showing the last unit's rows.
void frmTabGtrPerCat::limpar()
{
    setEditButtons(false, false);
    resetLabels();
    for (QLineEdit *e : {txtUnidade, txtCategoria})
        e->clear();
    for (QLabel *l : {lblNomeUnidade, lblCategoria, lblTipoCat})
        l->clear();
    txtUnidade->setFocus(Qt::OtherFocusReason);
}

frmTabGtrCopT *frmTabGtrPerCat::copiar()
{
    if (!Prompter::current().question(QStringLiteral("A copia esta limitada a registros na Unidade padrão da Empresa atual \n\r"
                                                     "para a Unidade padrão da Empresa destino. \n\r"
                                                     "Deseja prosseguir com a copia? "),
                                      QStringLiteral("ATENÇÃO!!!"), Prompter::Icon::Warning))
        return nullptr;
    WaitCursor busy;
    // The whole screen is disabled before the copy window opens, and setTable receives this screen
    // as its third argument.
    setEnabled(false);
    auto *window = new frmTabGtrCopT;
    window->setTable(QStringLiteral("UNIDADECATEGORIA"), QStringLiteral("TABELA DE PERMISSÃO PARA UNIDADE/CATEGORIA"), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Inside the main MDI window, the copy opens 200 by 300 twips from the position of the
    // screen's parent widget. Elsewhere it opens at that offset from the screen's own top-left, in
    // global coordinates.
    QWidget *anchor = parentWidget() ? parentWidget() : this;
    const QPoint corner = anchor->pos() + QPoint(PixelsFromTwips(200), PixelsFromTwips(300));
    if (auto *main = qobject_cast<mdiMain *>(this->window())) {
        QMdiSubWindow *sub = main->workArea()->addSubWindow(window);
        sub->move(corner);
        sub->show();
    } else {
        window->move(mapToGlobal(QPoint(PixelsFromTwips(200), PixelsFromTwips(300))));
        window->show();
    }
    return window;
}

void frmTabGtrPerCat::f2Pressed(QWidget *field)
{
    if (field == txtUnidade) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Unidade");
        handOff().lookupSql = CategoryStatements::unitLookup(session().codigoEmp);
        frmGridAll::open(this);
    } else if (field == txtCategoria) {
        frmGridCategoria::open(this, {1, 2});
    } else if (field == grdconsulta) {
        // F2 on the grid copies its contents to the clipboard instead of opening a lookup.
        CopyGridToClipboard(grdconsulta);
    }
}

void frmTabGtrPerCat::f3Pressed(QWidget *field)
{
    if (field != txtUnidade)
        return;
    handOff().lookupCaption = QStringLiteral("Selecione uma Unidade");
    // F3 uses the query from usedUnitLookup instead of unitLookup; everything else matches F2 on
    // the unit field.
    handOff().lookupSql = CategoryStatements::usedUnitLookup(session().codigoEmp);
    frmGridAll::open(this);
}

void frmTabGtrPerCat::fieldEntered(QWidget *control)
{
    // Entering either field disables both edit buttons, so a pair must be re-checked after any
    // edit; entering the unit also refills the grid.
    if (control == txtUnidade) {
        setEditButtons(false, false);
        reloadGrid();
    } else if (control == txtCategoria) {
        setEditButtons(false, false);
    }
}

bool frmTabGtrPerCat::event(QEvent *event)
{
    // The base handler runs first and its result is returned as is; fixSubWindow then adds its own
    // handling.
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

} // namespace gtr
