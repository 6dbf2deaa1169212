/*
 * The "Consulta Funções" screen, built on ConsultGridScreen. The constructor lays out a search
 * field, two check boxes with a red colour key, the hidden grid and the button bar. It also adds
 * two hidden line edits holding the product line's table names, which consult() hands to the
 * query. consult() runs FunctionsConsult::run, marks the rows belonging to this module from the
 * main window's menu entries, optionally keeps only those, and fills a four-column model. A
 * double-click on an underlined row pops up the matching main-window menu. print() rebuilds report
 * data from the model.
 */
#include "shell/ui/FunctionsConsultScreen.h"

#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "access/FunctionsConsult.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/MenuTable.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>
#include <QTableView>

namespace gtr {

namespace {
// The function-local static is shared by every instance and stays empty until setLookupChooser
// installs one.
FunctionsConsultScreen::LookupChooser &lookupChooser()
{
    static FunctionsConsultScreen::LookupChooser chooser;
    return chooser;
}

// ColFuncao and ColNome carry data that is not shown. openRowMenu reads ColNome to find the menu
// entry.
enum Column { ColDescricao, ColModulo, ColFuncao, ColNome, ColumnCount };
// These widths are in twips; prepareGrid converts them through PixelsFromTwips.
constexpr int DescricaoWidth = 5750;
constexpr int ModuloWidth = 2750;
// The same red fills the colour key and the text of this module's rows.
const QColor kOwnModuleColour(255, 0, 0);
} // namespace

void FunctionsConsultScreen::setLookupChooser(LookupChooser chooser) { lookupChooser() = std::move(chooser); }


FunctionsConsultScreen::FunctionsConsultScreen(Session &session, QWidget *parent)
    : ConsultGridScreen(session, QStringLiteral("frmGridConFun"), QStringLiteral("Consulta Funções"), 0, parent)
{
    // The wait cursor covers the whole construction and is restored on the last line, so the two
    // must stay paired.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    FormBuilder form(this);
    auto *lblFuncao = form.label(QStringLiteral("Descrição da Função"), QStringLiteral("lblFuncaoInicial"));
    form.span(lblFuncao);
    txtFuncaoInicial = form.textField(QStringLiteral("txtFuncaoInicial"), 80);
    // This matches the 736-pixel minimum width given to the grid below.
    txtFuncaoInicial->setMinimumWidth(736);
    form.span(txtFuncaoInicial);

    // productCode() picks the product line. Its table names sit in hidden, named edits, and
    // consult() reads them back from there.
    const FunctionsConsult::ProductLine &line = FunctionsConsult::productLine(productCode());
    txtArqMatr = new QLineEdit(line.authorizationTable, this);
    txtArqMatr->setObjectName(QStringLiteral("txtArqMatr"));
    txtArqMatr->hide();
    txtArqMenu = new QLineEdit(line.catalogueTable, this);
    txtArqMenu->setObjectName(QStringLiteral("txtArqMenu"));
    txtArqMenu->hide();

    chkTodos = new QCheckBox(QStringLiteral("Mostar os menus independente da pesquisa"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    // It starts checked, and clear() puts it back that way.
    chkTodos->setChecked(true);
    // As wide as its text: a click beside it is no click on it.
    chkTodos->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    form.span(chkTodos);
    chkModuloAtual = new QCheckBox(QStringLiteral("Mostar só as opções do módulo atual"), this);
    chkModuloAtual->setObjectName(QStringLiteral("chkModuloAtual"));

    lblCorAtual = new QLabel(this);
    lblCorAtual->setObjectName(QStringLiteral("lblCorAtual"));
    lblCorAtual->setAutoFillBackground(true);
    QPalette red = lblCorAtual->palette();
    red.setColor(QPalette::Window, kOwnModuleColour);
    lblCorAtual->setPalette(red);
    lblCorAtual->setFrameShape(QFrame::Box);
    // A fixed 24 by 14 swatch filled with the red window colour of its palette.
    lblCorAtual->setFixedSize(24, 14);
    lblAtual = new QLabel(QStringLiteral("Opções do Módulo Atual"), this);
    lblAtual->setObjectName(QStringLiteral("lblAtual"));
    // The colour key at the right of the second box; it keeps its room while hidden.
    auto *moduleRow = new QHBoxLayout;
    moduleRow->addWidget(chkModuloAtual);
    moduleRow->addStretch();
    moduleRow->addWidget(lblCorAtual);
    moduleRow->addWidget(lblAtual);
    // Keeping the room while hidden stops the check box row from shifting when the toggle hides
    // the key.
    for (QWidget *key : {static_cast<QWidget *>(lblCorAtual), static_cast<QWidget *>(lblAtual)}) {
        QSizePolicy keepRoom = key->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        key->setSizePolicy(keepRoom);
    }
    // wide closes the field grid, so the grid added next sits between this row and the button bar.
    form.wide(moduleRow);

    addGrid(form, QSize(736, 300),
            QStringLiteral("Consultando conforme parâmetros solicitados. Selecione a opção de menu para abrir um "
                           "programa. F2-Copia seleção"));
    addButtons(form);

    // The hints are kept in a map so fieldEntered can blank them while a consult holds the
    // buttons.
    m_fieldHints.insert(txtFuncaoInicial,
                        QStringLiteral("Informe a descrição da função que deseja consultar. Use % ou _ para "
                                       "definir filtros. F2 - Consulta Funções"));
    m_fieldHints.insert(chkTodos, QStringLiteral("Selecione caso deseje consultar os menus independente da pesquisa."));
    m_fieldHints.insert(chkModuloAtual, QStringLiteral("Selecione caso deseje consultar só as opções do módulo em uso."));
    // Enter accepts the search and goes on to "&Consultar", or to "&Fim" while it is disabled.
    addField(txtFuncaoInicial, m_fieldHints.value(txtFuncaoInicial), nullptr,
             [this] {
                 // The search text passes through SqlSafeText on Enter, on leaving the field and
                 // at the start of consult(), so every query uses the rewritten text.
                 txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
                 return true;
             },
             {cmdConsultar, cmdFim});
    // Enter on a box acts as a click.
    for (QCheckBox *box : {chkTodos, chkModuloAtual})
        addField(box, m_fieldHints.value(box), nullptr, [box] {
            // click() emits clicked and toggled, so checkBoxClicked and the colour key react just
            // as they do to the mouse.
            box->click();
            return true;
        });
    // The tab order runs from the search field through the boxes and the grid to the bar, in the
    // bar's own order.
    setTabOrder(txtFuncaoInicial, chkTodos);
    setTabOrder(chkTodos, chkModuloAtual);
    setTabOrder(chkModuloAtual, m_grid);
    setTabOrder(m_grid, cmdImprimir);
    setTabOrder(cmdImprimir, cmdConsultar);
    setTabOrder(cmdConsultar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);

    // Connecting clicked rather than toggled means the setChecked calls in clear() never start a
    // consult.
    connect(chkTodos, &QCheckBox::clicked, this, &FunctionsConsultScreen::checkBoxClicked);
    connect(chkModuloAtual, &QCheckBox::clicked, this, &FunctionsConsultScreen::checkBoxClicked);
    // toggled also follows programmatic changes, so the key shows again after clear() unchecks the
    // box.
    connect(chkModuloAtual, &QCheckBox::toggled, this, [this](bool on) {
        lblCorAtual->setVisible(!on);
        lblAtual->setVisible(!on);
    });
    // The menu opens at the mouse cursor, not at the cell that was double-clicked.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { openRowMenu(index.row(), QCursor::pos()); });
    QGuiApplication::restoreOverrideCursor();
}

void FunctionsConsultScreen::fieldEntered(QWidget *control)
{
    // The fields' hints show only while a query can be started.
    if (m_fieldHints.contains(control))
        setHint(control, cmdConsultar->isEnabled() ? m_fieldHints.value(control) : QString());
}

void FunctionsConsultScreen::fieldLeft(QWidget *control)
{
    if (control == txtFuncaoInicial)
        txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
}

void FunctionsConsultScreen::f2Pressed(QWidget *field)
{
    // The chooser's answer goes straight to acceptLookup. Its SQL is built on the catalogue table
    // name held in txtArqMenu.
    if (field == txtFuncaoInicial && lookupChooser()) {
        acceptLookup(
            txtFuncaoInicial,
            lookupChooser()(m_session, this, QStringLiteral("Selecione uma Função"), FunctionsConsult::lookupSql(txtArqMenu->text())));
    } else {
        ConsultGridScreen::f2Pressed(field);
    }
}

void FunctionsConsultScreen::checkBoxClicked()
{
    // When results are shown, the print button is enabled, so a box change re-runs the consult at
    // once. Otherwise the focus moves to the consult button. While a consult runs, neither button
    // is enabled and nothing happens.
    if (cmdImprimir->isEnabled())
        consult();
    else if (cmdConsultar->isEnabled())
        cmdConsultar->setFocus(Qt::OtherFocusReason);
}

void FunctionsConsultScreen::prepareGrid()
{
    // The model is emptied before each fill, so rows never pile up across consults.
    m_model->clear();
    m_model->setHeaders({QStringLiteral("Descrição"), QStringLiteral("Módulo"), QString(), QString()});
    HideGridColumns(m_grid, ColumnCount);
    // The fixed widths hold whatever the texts: the description and module scroll inside them.
    m_grid->setColumnWidth(ColDescricao, PixelsFromTwips(DescricaoWidth));
    m_grid->setColumnWidth(ColModulo, PixelsFromTwips(ModuloWidth));
}

void FunctionsConsultScreen::addGridRow(const QString &text, const QString &modulo, const QString &funcao, const QString &nome,
                                        bool heading, bool red)
{
    GridRow row;
    // The texts are listed in the Column order, so index c matches the column constant.
    const QString texts[ColumnCount] = {text, modulo, funcao, nome};
    for (int c = 0; c < ColumnCount; ++c) {
        GridCell cell(texts[c]);
        cell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The underline marks a menu heading, and openRowMenu later reads it as "a menu option was
        // chosen".
        cell.underline = c == ColDescricao && heading;
        // Only the visible description and module cells take the red.
        if (red && c <= ColModulo)
            cell.foreground = kOwnModuleColour;
        row << cell;
    }
    m_model->appendRow(row);
}

bool FunctionsConsultScreen::consult()
{
    txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
    beginConsult();

    // sessionQuery builds the query from the session and the search. The table names are then
    // replaced with those in the hidden edits.
    const FunctionsConsult::Query query = [this] {
        FunctionsConsult::Query q = FunctionsConsult::sessionQuery(m_session, txtFuncaoInicial->text(), chkTodos->isChecked());
        q.authorizationTable = txtArqMatr->text();
        q.catalogueTable = txtArqMenu->text();
        return q;
    }();
    FunctionsConsult::Result result;
    // A DbError that tests true means the query failed. consultFailed then returns false from this
    // consult.
    if (const DbError error = FunctionsConsult::run(m_session.db(), query, &result))
        return consultFailed(error);
    // With nothing found, the print button stays disabled and the focus goes back to the search.
    if (!result.found) {
        endConsult(false);
        m_session.prompter().message(QStringLiteral("Não existe informação para os parâmetros informados."), Prompter::Icon::Warning);
        txtFuncaoInicial->setFocus(Qt::OtherFocusReason);
        return true;
    }

    const FunctionsConsult::ProductLine &line = FunctionsConsult::productLine(productCode());
    // A row is this module's own when it appears among the main window's menu entries for this
    // product line.
    FunctionsConsult::markOwnRows(result.rows, AboutWindow::menuEntries(MainWindow::current()), line);
    bool anyLeft = true;
    // keepOwnRowsOnly answers whether any of this module's rows remain.
    if (chkModuloAtual->isChecked())
        anyLeft = FunctionsConsult::keepOwnRowsOnly(result.rows);
    prepareGrid();
    if (!anyLeft) {
        // Nothing of this module is left: the list is emptied, headings included.
        m_model->setHeaders({QString(), QString(), QString(), QString()});
    } else if (result.rows.isEmpty()) {
        // A single placeholder row with no name, so openRowMenu ignores a double-click on it.
        addGridRow(QStringLiteral("Sem movimento"), QString(), QString(), QString(), false, false);
    } else {
        for (const FunctionsConsult::Row &r : std::as_const(result.rows))
            addGridRow(r.text, r.modulo, r.funcao, r.nome, r.heading, r.ownModule);
    }
    // showGrid sets row 0 as current, so it needs at least one row.
    if (m_model->rowCount() > 0)
        showGrid();
    // Printing is allowed whenever the query succeeded and found data, the placeholder row
    // included.
    endConsult(true);
    return true;
}

void FunctionsConsultScreen::clear()
{
    ConsultGridScreen::clear();
    // setChecked emits toggled but not clicked, so the colour key reappears without a new consult.
    chkModuloAtual->setChecked(false);
    chkTodos->setChecked(true);
    txtFuncaoInicial->clear();
    txtFuncaoInicial->setFocus(Qt::OtherFocusReason);
}

QMenu *FunctionsConsultScreen::openRowMenu(int row, const QPoint &globalPos)
{
    // The row range is checked because openRowMenu is public and callers may pass any row.
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    const QString nome = m_model->text(row, ColNome);
    // Rows without a menu name, such as the placeholder, do nothing and show no message.
    if (nome.isEmpty())
        return nullptr;
    if (!m_model->cell(row, ColDescricao).underline) {
        m_session.prompter().message(QStringLiteral("Selecione uma opção de menu (opção sublinhada)"));
        return nullptr;
    }
    QAction *entry = nullptr;
    // The menu table is searched ignoring case, and the action is fetched by the table's own
    // spelling of the name. With no main window, the entry stays null and the module message
    // follows.
    if (MainWindow *window = MainWindow::current())
        for (const MenuEntry &e : menuTable())
            if (e.name.toUpper() == nome.toUpper()) {
                entry = window->menuEntry(e.name);
                break;
            }
    if (!entry) {
        m_session.prompter().message(QStringLiteral("Opção selecionada pertence ao módulo: ") + m_model->text(row, ColModulo));
        return nullptr;
    }
    // A hidden or disabled action is taken to mean the user has no permission.
    if (!entry->isVisible() || !entry->isEnabled()) {
        m_session.prompter().message(QStringLiteral("Não tem permissão para a opção selecionada"));
        return nullptr;
    }
    // A heading that has a submenu pops up that submenu. Otherwise a one-item menu is built and
    // deleted when it closes.
    QMenu *menu = entry->menu();
    if (!menu) {
        // A single entry: a menu of its own, so the user still chooses it.
        menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(entry);
    }
    menu->popup(globalPos);
    return menu;
}

bool FunctionsConsultScreen::print()
{
    FunctionsConsult::ReportData data;
    // The report takes the menu table's caption, or nothing when the entry is not found.
    const MenuEntry *entry = findMenuEntry(QStringLiteral("mnuGridConFun"));
    data.menuCaption = entry ? entry->caption : QString();
    data.empresaNome = m_session.context().empresaNome;
    data.productCode = productCode();
    data.search = txtFuncaoInicial->text();
    data.todos = chkTodos->isChecked();
    data.moduloAtual = chkModuloAtual->isChecked();
    data.printedAt = QDateTime::currentDateTime();
    // Only the description, the module and the heading flag are copied. The hidden function and
    // name columns are not printed.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        FunctionsConsult::Row row;
        row.text = m_model->text(r, ColDescricao);
        row.modulo = m_model->text(r, ColModulo);
        row.heading = m_model->cell(r, ColDescricao).underline;
        data.rows << row;
    }
    ListReportJob job;
    job.caption = windowTitle();
    // The report must be printed in landscape.
    job.requiredOrientation = OrientationLandscape;
    // The lambdas capture data by value, so the report no longer depends on the model once this
    // method returns.
    job.heading = [data](ListReport &report) { return FunctionsConsult::reportHeading(report, data); };
    job.body = [data](ListReport &report) { FunctionsConsult::layoutReport(report, data); };
    return printJob(job);
}

} // namespace gtr
