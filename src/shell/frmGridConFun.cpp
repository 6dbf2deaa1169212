/*
 * Searches the suite's functions by a piece of their description and lists them in a four-column
 * table: description, module, and two unlabelled columns holding the function and the menu name.
 * Rows returned as headings are underlined, and rows of this module are red. Double-clicking an
 * underlined row pops up the main window's matching menu. The table names for the query come from
 * the product line and are kept in two hidden line edits that consultar and f2Pressed read back.
 * F2 in the search field calls a static look-up opener installed through setLookupOpener.
 */
#include "frmGridConFun.h"

#include "DbSession.h"
#include "DesktopServices.h"
#include "FunctionsConsult.h"
#include "GridHelpers.h"
#include "MenuTable.h"
#include "Prompter.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetReportWriter.h"
#include "frmSobre.h"
#include "mdiMain.h"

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
#include <QTableWidget>

namespace gtr {

namespace {
// A function-local static, so one opener is shared by every instance and is built on first use; it
// stays empty until setLookupOpener is called.
frmGridConFun::LookupOpener &lookupOpener()
{
    static frmGridConFun::LookupOpener opener;
    return opener;
}

// The order must match the texts array in addGridRow and the header labels in prepareGrid.
// addGridRow's `c <= ColModulo` test also relies on module coming right after description.
enum Column { ColDescricao, ColModulo, ColFuncao, ColNome, ColumnCount };
// Both widths pass through PixelsFromTwips before use.
constexpr int DescricaoWidth = 5750;
constexpr int ModuloWidth = 2750;
// Used both for the legend swatch and for the text of this module's rows.
const QColor kOwnModuleColour(255, 0, 0);

// Answers an empty string for a cell that has no item.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

void frmGridConFun::setLookupOpener(LookupOpener opener) { lookupOpener() = std::move(opener); }

frmGridConFun::frmGridConFun(QWidget *parent) : Screen(QStringLiteral("frmGridConFun"), parent)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpTopic(QStringLiteral("frmGridConFun"));
    const SessionContext &s = session();
    setWindowTitle(QStringLiteral("Consulta Funções - ") + s.matricula.trimmed() + QStringLiteral(" (") + s.empresaNome.trimmed()
                   + QStringLiteral(") - ") + ServerNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    resize(760, 500);

    auto *lblFuncao = new QLabel(QStringLiteral("Descrição da Função"), this);
    lblFuncao->setObjectName(QStringLiteral("lblFuncaoInicial"));
    lblFuncao->setGeometry(12, 10, 300, 20);
    txtFuncaoInicial = new QLineEdit(this);
    txtFuncaoInicial->setObjectName(QStringLiteral("txtFuncaoInicial"));
    // The search is limited to 80 characters.
    txtFuncaoInicial->setMaxLength(80);
    txtFuncaoInicial->setGeometry(12, 30, 736, 24);

    // The product line supplies the two table names, stored in hidden edits so later queries and
    // the F2 look-up use them.
    const FunctionsConsult::ProductLine &line = FunctionsConsult::productLine(productCode());
    txtArqMatr = new QLineEdit(line.authorizationTable, this);
    txtArqMatr->setObjectName(QStringLiteral("txtArqMatr"));
    txtArqMatr->hide();
    txtArqMenu = new QLineEdit(line.catalogueTable, this);
    txtArqMenu->setObjectName(QStringLiteral("txtArqMenu"));
    txtArqMenu->hide();

    chkTodos = new QCheckBox(QStringLiteral("Mostar os menus independente da pesquisa"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    chkTodos->setGeometry(12, 62, 360, 22);
    // Checked by default; limpar restores this same state.
    chkTodos->setChecked(true);
    chkModuloAtual = new QCheckBox(QStringLiteral("Mostar só as opções do módulo atual"), this);
    chkModuloAtual->setObjectName(QStringLiteral("chkModuloAtual"));
    chkModuloAtual->setGeometry(12, 86, 360, 22);

    // A small red box used as the legend for red rows.
    lblCorAtual = new QLabel(this);
    lblCorAtual->setObjectName(QStringLiteral("lblCorAtual"));
    lblCorAtual->setAutoFillBackground(true);
    QPalette red = lblCorAtual->palette();
    red.setColor(QPalette::Window, kOwnModuleColour);
    lblCorAtual->setPalette(red);
    lblCorAtual->setFrameShape(QFrame::Box);
    lblCorAtual->setGeometry(520, 90, 24, 14);
    lblAtual = new QLabel(QStringLiteral("Opções do Módulo Atual"), this);
    lblAtual->setObjectName(QStringLiteral("lblAtual"));
    lblAtual->setGeometry(550, 86, 198, 22);

    grdconsulta = NewConsultGrid(this);
    grdconsulta->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdconsulta->setGeometry(12, 116, 736, 300);
    grdconsulta->setEnabled(false);
    grdconsulta->hide();

    // Each button sits at y 426 with width 96; callers space them 100 pixels apart.
    auto button = [this](const char *caption, const char *name, int x) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(x, 426, 96, 30);
        return b;
    };
    cmdImprimir = button("&Imprimir", "cmdImprimir", 346);
    cmdConsultar = button("&Consultar", "cmdConsultar", 446);
    cmdLimpar = button("&Limpar", "cmdLimpar", 546);
    cmdFim = button("&Fim", "cmdFim", 646);

    // Kept in m_fieldHints so fieldEntered can show or blank each hint later.
    m_fieldHints.insert(txtFuncaoInicial, QStringLiteral("Informe a descrição da função que deseja consultar. Use % ou _ para "
                                                         "definir filtros. F2 - Consulta Funções"));
    m_fieldHints.insert(chkTodos, QStringLiteral("Selecione caso deseje consultar os menus independente da pesquisa."));
    m_fieldHints.insert(chkModuloAtual, QStringLiteral("Selecione caso deseje consultar só as opções do módulo em uso."));
    // Enter accepts the search and goes on to "&Consultar", or to "&Fim" while it is disabled.
    addField(txtFuncaoInicial, m_fieldHints.value(txtFuncaoInicial), nullptr,
             [this] {
                 // Rewrites the field through SqlSafeText, so the query, the look-up and the
                 // report all see the sanitised text. Returning true always accepts the field.
                 txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
                 return true;
             },
             {cmdConsultar, cmdFim});
    // Enter on a box acts as a click.
    for (QCheckBox *box : {chkTodos, chkModuloAtual})
        addField(box, m_fieldHints.value(box), nullptr, [box] {
            // click() toggles the box and emits clicked, so checkBoxClicked runs just as it does
            // for a mouse click.
            box->click();
            return true;
        });
    addControl(grdconsulta, QStringLiteral("Consultando conforme parâmetros solicitados. Selecione a opção de menu para abrir um "
                                           "programa. F2-Copia seleção"));
    addControl(cmdImprimir, QString());
    addControl(cmdConsultar, QStringLiteral("Iniciar a consulta conforme os parâmetros informados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    setTabOrder(txtFuncaoInicial, chkTodos);
    setTabOrder(chkTodos, chkModuloAtual);
    setTabOrder(chkModuloAtual, grdconsulta);
    setTabOrder(grdconsulta, cmdImprimir);
    setTabOrder(cmdImprimir, cmdConsultar);
    setTabOrder(cmdConsultar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);

    // Bound to clicked rather than toggled, so the setChecked calls in limpar do not rerun the
    // query.
    connect(chkTodos, &QCheckBox::clicked, this, &frmGridConFun::checkBoxClicked);
    connect(chkModuloAtual, &QCheckBox::clicked, this, &frmGridConFun::checkBoxClicked);
    // Bound to toggled, so the legend hides while the module-only filter is on and reappears when
    // limpar unchecks it.
    connect(chkModuloAtual, &QCheckBox::toggled, this, [this](bool on) {
        lblCorAtual->setVisible(!on);
        lblAtual->setVisible(!on);
    });
    // The column is ignored; the menu pops up at the mouse position.
    connect(grdconsulta, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRowMenu(row, QCursor::pos()); });
    connect(cmdImprimir, &QPushButton::clicked, this, &frmGridConFun::imprimir);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmGridConFun::consultar);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmGridConFun::limpar);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);
    cmdImprimir->setEnabled(false);
    QGuiApplication::restoreOverrideCursor();
}

void frmGridConFun::fieldEntered(QWidget *control)
{
    // The fields' hints show only while a query can be started.
    if (m_fieldHints.contains(control))
        setHint(control, cmdConsultar->isEnabled() ? m_fieldHints.value(control) : QString());
}

void frmGridConFun::fieldLeft(QWidget *control)
{
    // Sanitises the search text again on leaving the field, so text typed and then tabbed away
    // from is cleaned too.
    if (control == txtFuncaoInicial)
        txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
}

bool frmGridConFun::event(QEvent *event)
{
    const bool handled = Screen::event(event);
    // A fixed window with a title and a close button only: no window menu, no minimise or maximise.
    if (event->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setSystemMenu(nullptr);
        }
    return handled;
}

void frmGridConFun::f2Pressed(QWidget *field)
{
    if (field == grdconsulta) {
        CopyGridToClipboard(grdconsulta);
    } else if (field == txtFuncaoInicial && lookupOpener()) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Função");
        // The look-up query is built on the catalogue table name held in txtArqMenu.
        handOff().lookupSql = FunctionsConsult::lookupSql(txtArqMenu->text());
        // The caption and SQL are handed over through handOff() before the opener is called with
        // this screen.
        lookupOpener()(this);
    }
}

void frmGridConFun::checkBoxClicked()
{
    // An enabled "&Imprimir" means a result is on show, so the query reruns at once with the new
    // filter. Otherwise focus moves to "&Consultar" when a query can be started.
    if (cmdImprimir->isEnabled())
        consultar();
    else if (cmdConsultar->isEnabled())
        cmdConsultar->setFocus(Qt::OtherFocusReason);
}

void frmGridConFun::prepareGrid()
{
    // clear() drops header items as well as cells, so the header labels and their alignment are
    // set again below.
    grdconsulta->clear();
    grdconsulta->setRowCount(0);
    grdconsulta->setColumnCount(ColumnCount);
    HideGridColumns(grdconsulta, ColumnCount);
    grdconsulta->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Módulo"), QString(), QString()});
    for (int c = 0; c < ColumnCount; ++c)
        grdconsulta->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdconsulta->setColumnWidth(ColDescricao, PixelsFromTwips(DescricaoWidth));
    grdconsulta->setColumnWidth(ColModulo, PixelsFromTwips(ModuloWidth));
}

void frmGridConFun::addGridRow(const QString &text, const QString &modulo, const QString &funcao, const QString &nome,
                               bool heading, bool red)
{
    // Rows are always appended at the end, in the order the caller passes them.
    const int row = grdconsulta->rowCount();
    grdconsulta->insertRow(row);
    const QString texts[ColumnCount] = {text, modulo, funcao, nome};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Only the description cell is underlined; openRowMenu and imprimir later read heading
        // status back from that underline.
        if (c == ColDescricao && heading) {
            QFont f = grdconsulta->font();
            f.setUnderline(true);
            item->setFont(f);
        }
        // Red covers the description and module cells only.
        if (red && c <= ColModulo)
            item->setForeground(kOwnModuleColour);
        grdconsulta->setItem(row, c, item);
    }
    // The fixed widths hold whatever the texts: the description and module scroll inside them.
    grdconsulta->setColumnWidth(ColDescricao, PixelsFromTwips(DescricaoWidth));
    grdconsulta->setColumnWidth(ColModulo, PixelsFromTwips(ModuloWidth));
}

bool frmGridConFun::consultar()
{
    DisableExitButtons(this, QString());
    // Sanitised before the query is built, so the query never uses raw typed text.
    txtFuncaoInicial->setText(SqlSafeText(txtFuncaoInicial->text()));
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the disabled state and the wait cursor paint before the database call blocks.
    QApplication::processEvents();
    grdconsulta->setEnabled(false);
    grdconsulta->hide();

    // Built inside a lambda that runs at once so the result can be const. The hidden edits' table
    // names overwrite those set by sessionQuery.
    const FunctionsConsult::Query query = [this] {
        FunctionsConsult::Query q = FunctionsConsult::sessionQuery(txtFuncaoInicial->text(), chkTodos->isChecked());
        q.authorizationTable = txtArqMatr->text();
        q.catalogueTable = txtArqMenu->text();
        return q;
    }();
    FunctionsConsult::Result result;
    // On a database error the cursor is restored, the error box is shown and the run ends, leaving
    // the buttons disabled.
    if (const DbError error = FunctionsConsult::run(query, &result)) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(error);
        DesktopServices::current().endRunAfterError();
        return false;
    }
    // No match: "&Consultar" comes back, "&Imprimir" stays off and focus returns to the search
    // text.
    if (!result.found) {
        cmdConsultar->setEnabled(true);
        cmdImprimir->setEnabled(false);
        EnableExitButtons(this, QString());
        QGuiApplication::restoreOverrideCursor();
        Prompter::current().message(QStringLiteral("Não existe informação para os parâmetros informados."), Prompter::Icon::Warning);
        txtFuncaoInicial->setFocus(Qt::OtherFocusReason);
        return true;
    }

    const FunctionsConsult::ProductLine &line = FunctionsConsult::productLine(productCode());
    // Own rows are marked against the menu entries, which carry the live main window's captions
    // when one exists.
    FunctionsConsult::markOwnRows(result.rows, frmSobre::menuEntries(mdiMain::current()), line);
    // Stays true unless the module-only filter is on and keepOwnRowsOnly reports that none are
    // left.
    bool anyLeft = true;
    if (chkModuloAtual->isChecked())
        anyLeft = FunctionsConsult::keepOwnRowsOnly(result.rows);
    prepareGrid();
    if (!anyLeft) {
        // Nothing of this module is left: the list is emptied, headings included.
        grdconsulta->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    } else if (result.rows.isEmpty()) {
        // A placeholder row with empty hidden columns, so openRowMenu ignores it.
        addGridRow(QStringLiteral("Sem movimento"), QString(), QString(), QString(), false, false);
    } else {
        for (const FunctionsConsult::Row &r : std::as_const(result.rows))
            addGridRow(r.text, r.modulo, r.funcao, r.nome, r.heading, r.ownModule);
    }
    // The grid is shown only when rows exist; in the headings-emptied case it stays hidden.
    if (grdconsulta->rowCount() > 0) {
        grdconsulta->setCurrentCell(0, 0);
        grdconsulta->setEnabled(true);
        grdconsulta->show();
        grdconsulta->setFocus(Qt::OtherFocusReason);
    }
    cmdConsultar->setEnabled(true);
    // Enabled after every result that was found, including the emptied case, so checkBoxClicked
    // will rerun the query on the next box change.
    cmdImprimir->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    EnableExitButtons(this, QString());
    return true;
}

void frmGridConFun::limpar()
{
    cmdImprimir->setEnabled(false);
    grdconsulta->setEnabled(false);
    grdconsulta->hide();
    // setChecked does not emit clicked, so this resets the filters without starting a query.
    chkModuloAtual->setChecked(false);
    chkTodos->setChecked(true);
    txtFuncaoInicial->clear();
    txtFuncaoInicial->setFocus(Qt::OtherFocusReason);
}

QMenu *frmGridConFun::openRowMenu(int row, const QPoint &globalPos)
{
    // Checks run in this order: a valid row, a non-empty menu name, an underlined description, a
    // matching main-window action, and permission on that action. Each failure answers nullptr.
    if (row < 0 || row >= grdconsulta->rowCount())
        return nullptr;
    const QString nome = cellText(grdconsulta, row, ColNome);
    if (nome.isEmpty())
        return nullptr;
    const QTableWidgetItem *description = grdconsulta->item(row, ColDescricao);
    if (!description || !description->font().underline()) {
        Prompter::current().message(QStringLiteral("Selecione uma opção de menu (opção sublinhada)"));
        return nullptr;
    }
    QAction *entry = nullptr;
    if (mdiMain *window = mdiMain::current())
        for (const MenuEntry &e : menuTable())
            if (e.name.toUpper() == nome.toUpper()) {
                entry = window->menuEntry(e.name);
                break;
            }
    // Reached when there is no main window or no entry of this menu table has that name. The
    // message names the row's module instead.
    if (!entry) {
        Prompter::current().message(QStringLiteral("Opção selecionada pertence ao módulo: ")
                                    + cellText(grdconsulta, row, ColModulo));
        return nullptr;
    }
    if (!entry->isVisible() || !entry->isEnabled()) {
        Prompter::current().message(QStringLiteral("Não tem permissão para a opção selecionada"));
        return nullptr;
    }
    QMenu *menu = entry->menu();
    if (!menu) {
        // A single entry: a menu of its own, so the user still chooses it.
        menu = new QMenu(this);
        // This ad-hoc menu is freed when it closes; an action's own submenu is left as it is.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(entry);
    }
    // popup does not block, so the menu is answered while it is still open.
    menu->popup(globalPos);
    return menu;
}

bool frmGridConFun::imprimir()
{
    DisableExitButtons(this, QString());
    FunctionsConsult::ReportData data;
    const MenuEntry *entry = findMenuEntry(QStringLiteral("mnuGridConFun"));
    data.menuCaption = entry ? entry->caption : QString();
    data.empresaNome = session().empresaNome;
    data.productCode = productCode();
    data.search = txtFuncaoInicial->text();
    data.todos = chkTodos->isChecked();
    data.moduloAtual = chkModuloAtual->isChecked();
    data.printedAt = QDateTime::currentDateTime();
    // Rows are read back from the grid cells, heading status from the underline. The function and
    // menu-name columns are not copied.
    for (int r = 0; r < grdconsulta->rowCount(); ++r) {
        FunctionsConsult::Row row;
        row.text = cellText(grdconsulta, r, ColDescricao);
        row.modulo = cellText(grdconsulta, r, ColModulo);
        const QTableWidgetItem *item = grdconsulta->item(r, ColDescricao);
        row.heading = item && item->font().underline();
        data.rows << row;
    }
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // Captured by value, so the job holds its own copy of the report data.
    job.heading = [data](ListReport &report) { return FunctionsConsult::reportHeading(report, data); };
    job.body = [data](ListReport &report) { FunctionsConsult::layoutReport(report, data); };
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    const bool printed = printListReport(job);
    // Both buttons are re-enabled whether or not the print went ahead.
    cmdConsultar->setEnabled(true);
    cmdImprimir->setEnabled(true);
    EnableExitButtons(this, QString());
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

} // namespace gtr
