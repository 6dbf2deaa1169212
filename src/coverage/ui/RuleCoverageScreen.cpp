/*
 * Builds the coverage screen's form and grid, and runs a query from the typed period and company
 * range through to the grid, the export file and the printed list. runCoverage validates the
 * fields with the calculation's own checks, then checks the company range against the companies
 * the user may use, then calls gtr::runCoverage and keeps the returned rows in m_rows and the
 * validated fields in m_queried. fillGrid turns m_rows into grid cells and stores each row's index
 * into m_rows as that grid row's data, which is how a double-click finds its CoverageRow. Export
 * and print read the grid's own texts rather than m_rows, and the print heading uses m_queried,
 * the fields of the last successful query.
 */
#include "coverage/ui/RuleCoverageScreen.h"

#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/CalendarDates.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace gtr {

namespace {

// Splits eight digits 2+2+4 with slashes, so DDMMAAAA becomes DD/MM/AAAA; a value of any other
// length, such as an empty optional start date, is returned unchanged.
QString shownDate(const QString &digits)
{
    return digits.size() == 8 ? digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4) : digits;
}

// Amount and percentage columns are right-aligned and the rest left-aligned, all vertically
// centred; the constructor uses this for both the cells and the headings.
Qt::Alignment columnAlignment(int column)
{
    return coverageColumnIsAmount(column) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

// The rows whose amount is not all allocated stand out.
QColor stateColour(CoverageState state)
{
    switch (state) {
    case CoverageState::NoRules:
    case CoverageState::Incomplete:
    case CoverageState::Exceeding: return QColor(0xB0, 0x00, 0x00);
    case CoverageState::Disregarded: return QColor(0x60, 0x60, 0x60);
    case CoverageState::Complete: break;
    }
    // Complete rows fall through to an invalid QColor, which gives the cell no colour of its own;
    // the three states that leave part of the amount unallocated or over-allocated share one red,
    // and disregarded categories are grey.
    return {};
}

} // namespace

RuleCoverageScreen::RuleCoverageScreen(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmConGtrCob"), parent)
{
    WaitCursor busy;
    FormBuilder form(this);
    txtInicial = form.codeField(QStringLiteral("txtInicial"), 10);
    txtDataBase = form.codeField(QStringLiteral("txtDataBase"), 10);
    txtEmpresaInicial = form.codeField(QStringLiteral("txtEmpresaInicial"), 2);
    // The final company starts at "ZZ", the same value clearScreen puts back.
    txtEmpresaFinal = form.codeField(QStringLiteral("txtEmpresaFinal"), 2, QStringLiteral("ZZ"));
    QLabel *lblInicial = form.label(QStringLiteral("Data Inicial"), QStringLiteral("lblInicial"));
    QLabel *lblDataBase = form.label(QStringLiteral("Data Base"), QStringLiteral("lblDataBase"));
    QLabel *lblEmpresa = form.label(QStringLiteral("Empresa"), QStringLiteral("lblEmpresa"));
    QLabel *lblAte = form.label(QStringLiteral("até"), QStringLiteral("lblAté"));
    // Each row's fields at their own width, the room left after them.
    auto line = [this](const QList<QWidget *> &fields) {
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *field : fields)
            h->addWidget(field);
        h->addStretch(1);
        return box;
    };
    form.row(lblInicial, {line({txtInicial})});
    form.row(lblDataBase, {line({txtDataBase})});
    form.row(lblEmpresa, {line({txtEmpresaInicial, lblAte, txtEmpresaFinal})});

    m_grid = new GridModel(this);
    m_grid->setHeaders(coverageHeadings());
    // Headings and cells share column indices, so one alignment rule serves both.
    for (int c = 0; c < int(coverageHeadings().size()); ++c) {
        m_grid->setColumnAlignment(c, columnAlignment(c));
        m_grid->setHeaderAlignment(c, columnAlignment(c));
    }
    grdconsulta = NewGridView(this, m_grid, QStringLiteral("grdconsulta"));
    grdconsulta->setMinimumSize(860, 260);
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    HeaderSort::Options sorting;
    sorting.minimumRows = 2;
    new HeaderSort(grdconsulta, m_grid, sorting);
    form.wide(grdconsulta, 1);

    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdGeraArq = form.button(QStringLiteral("&Gera Arq."), QStringLiteral("cmdGeraArq"));
    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdConsultar, cmdGeraArq, cmdImprimir, cmdLimpar, cmdFim});

    addField(txtInicial, QStringLiteral("Data inicial do período (DD/MM/AAAA), opcional"), lblInicial);
    addField(txtDataBase, QStringLiteral("Data base (final) do período (DD/MM/AAAA)"), lblDataBase);
    addField(txtEmpresaInicial, QStringLiteral("Empresa inicial"), lblEmpresa);
    addField(txtEmpresaFinal, QStringLiteral("Empresa final"), lblEmpresa);
    addControl(grdconsulta, QStringLiteral("Duplo clique abre as regras de rateio da aplicação e categoria"));
    addControl(cmdConsultar, QStringLiteral("Consulta a cobertura das regras no período"));
    addControl(cmdGeraArq, QStringLiteral("Grava a grade num arquivo"));
    addControl(cmdImprimir, QStringLiteral("Imprime a grade"));
    addControl(cmdLimpar, QStringLiteral("Limpa a tela"));
    addControl(cmdFim, QStringLiteral("Fecha a tela"));

    connect(cmdConsultar, &QPushButton::clicked, this, &RuleCoverageScreen::runCoverage);
    connect(cmdGeraArq, &QPushButton::clicked, this, &RuleCoverageScreen::exportCoverage);
    connect(cmdImprimir, &QPushButton::clicked, this, &RuleCoverageScreen::printCoverage);
    connect(cmdLimpar, &QPushButton::clicked, this, &RuleCoverageScreen::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    // The index is looked up through the row's stored data, the position in m_rows that fillGrid
    // put there, not through the view's row number.
    connect(grdconsulta, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            openRules(m_grid->rowData(index.row()).toInt());
    });

    // Export and print stay disabled until a query fills the grid with at least one row.
    setResultButtons(false);
    setStandardCaption(QStringLiteral("Cobertura de Rateio"));
    setHelpTopic(HelpTopicForContext(1032));
}

// Dates are reduced to digits by DateFieldDigits before validation, the form CalculationFields
// carries them in; the company codes are taken as typed.
CalculationFields RuleCoverageScreen::typedFields() const
{
    CalculationFields f;
    f.inicial = DateFieldDigits(txtInicial->text());
    f.dataBase = DateFieldDigits(txtDataBase->text());
    f.empresaInicial = txtEmpresaInicial->text();
    f.empresaFinal = txtEmpresaFinal->text();
    return f;
}

// Picks the widget to focus for the field the validation blames; any field not matched here, the
// final company included, focuses the base date.
QWidget *RuleCoverageScreen::fieldFor(CalculationField field) const
{
    switch (field) {
    case CalculationField::Inicial: return txtInicial;
    case CalculationField::DataBase: return txtDataBase;
    case CalculationField::EmpresaInicial: return txtEmpresaInicial;
    default: break;
    }
    return txtDataBase;
}

void RuleCoverageScreen::setResultButtons(bool enabled)
{
    cmdGeraArq->setEnabled(enabled);
    cmdImprimir->setEnabled(enabled);
}

void RuleCoverageScreen::runCoverage()
{
    BusyButtons busy({cmdLimpar, cmdFim, cmdConsultar});
    // The period is checked against the server's date, not the workstation clock.
    const InputCheck check = validateCalculationInput(typedFields(), ServerNow(m_session).date());
    if (!check.ok) {
        refuse(fieldFor(check.focus), check.message);
        return;
    }
    const SessionContext &context = m_session.context();
    DbError error;
    // The range is checked with the expense side's allocation parameters; a database failure is
    // shown and stops the query before the range's verdict is looked at.
    const FieldCheck range = checkPermittedCompanies(m_session.db(),
                                                     allocationParameters(AllocationSide::Expense, check.fields, context.matricula,
                                                                          context.codigoEmp, m_session.dialect(), QLatin1Char('.')),
                                                     &error);
    if (error) {
        ShowErrorBox(m_session, error);
        return;
    }
    // A refused range puts focus on the initial company, whichever end of the range caused it.
    if (!range.ok) {
        refuse(txtEmpresaInicial, range.message);
        return;
    }
    // The validated dates are written back in DD/MM/AAAA form, so the fields show the period that
    // was actually queried.
    txtInicial->setText(shownDate(check.fields.inicial));
    txtDataBase->setText(shownDate(check.fields.dataBase));
    WaitCursor wait;
    CoverageRequest request;
    request.fields = check.fields;
    request.user = context.matricula;
    request.sessionCompany = context.codigoEmp;
    const CoverageResult result = gtr::runCoverage(m_session.db(), m_session.dialect(), request);
    if (!result.ok()) {
        ShowErrorBox(m_session, result.error);
        return;
    }
    // Only a successful query replaces m_queried and m_rows; on an error the previous grid and
    // results stay as they were.
    m_queried = check.fields;
    m_rows = result.rows;
    fillGrid();
    // An empty result still passes through fillGrid first, which empties the grid and disables
    // export and print before the message appears.
    if (m_rows.isEmpty())
        m_session.prompter().message(QStringLiteral("Não há movimentos no período"), Prompter::Icon::Information);
}

// Builds one grid row per CoverageRow with the texts from coverageCells. The column indices here
// follow coverageCells' order: 5 amount, 6 state, 7 rule percent, 8 missing percent, 9
// unallocated. If the headings are reordered, these numbers must change with them. Money columns
// keep the numeric value beside the shown text, and the state cell takes stateColour.
void RuleCoverageScreen::fillGrid()
{
    QList<GridRow> rows;
    QList<QVariant> data;
    for (int i = 0; i < m_rows.size(); ++i) {
        const CoverageRow &r = m_rows.at(i);
        const QStringList texts = coverageCells(r);
        GridRow row;
        for (int c = 0; c < texts.size(); ++c) {
            GridCell cell = texts.at(c);
            if (c == 5)
                cell = GridCell::money(r.amount, texts.at(c));
            else if (c == 7)
                cell = GridCell::money(r.rulePercent, texts.at(c));
            else if (c == 8)
                cell = GridCell::money(r.missingPercent(), texts.at(c));
            else if (c == 9)
                cell = GridCell::money(r.unallocated(), texts.at(c));
            if (c == 6)
                cell.foreground = stateColour(r.state);
            row << cell;
        }
        rows << row;
        data << i;
    }
    // Each grid row's data is its index i into m_rows, passed alongside the rows in the same
    // order.
    m_grid->setRows(rows, data);
    grdconsulta->resizeColumnsToContents();
    grdconsulta->resizeRowsToContents();
    // Export and print are enabled only when the query returned rows.
    setResultButtons(!m_rows.isEmpty());
}

// Builds the heading row first and then one row per grid row, all from the model's texts. Column
// widths come from the view's current pixel widths converted to twips, so a 100-pixel column is
// exported as 100 × TwipsPerPixel. Amount columns are right-aligned, as on screen.
ExportGrid RuleCoverageScreen::exportGrid() const
{
    ExportGrid grid;
    QVector<ExportCell> heading;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        grid.widthsTwips << grdconsulta->columnWidth(c) * TwipsPerPixel;
        heading << ExportCell{m_grid->headerData(c, Qt::Horizontal).toString(),
                              coverageColumnIsAmount(c) ? AlignRightCentre : AlignLeftCentre};
    }
    grid.rows << heading;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            row << ExportCell{m_grid->text(r, c), coverageColumnIsAmount(c) ? AlignRightCentre : AlignLeftCentre};
        grid.rows << row;
    }
    return grid;
}

void RuleCoverageScreen::exportCoverage()
{
    // With no grid rows, a message is shown and the export window is not opened.
    if (m_grid->rowCount() < 1) {
        m_session.prompter().message(QStringLiteral("Dados insuficientes para gerar arquivo"), Prompter::Icon::Information);
        return;
    }
    // The export window calls the provider later; if this screen has been deleted by then, the
    // QPointer is null and an empty ExportGrid is handed over instead.
    QPointer<RuleCoverageScreen> self(this);
    GridExportWindow::openFor(
        m_session, this, [self] { return self ? self->exportGrid() : ExportGrid(); }, [] { return ExportSource::Other; });
}

// Everything the print needs is copied into data, and the lambdas capture it by value, so the job
// uses no member of the screen. The heading shows m_queried, the last successful query's fields,
// even if the fields have been edited since. printedAt uses the local clock, while the validation
// uses the server's date.
void RuleCoverageScreen::printCoverage()
{
    BusyButtons busy({cmdLimpar, cmdFim, cmdConsultar, cmdGeraArq, cmdImprimir});
    CoverageReport data;
    data.empresaNome = m_session.context().empresaNome;
    data.printedAt = QDateTime::currentDateTime();
    data.fields = m_queried;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        data.rows << m_grid->rowTexts(r);
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printCoverageHeading(report, data); };
    job.body = [data](ListReport &report) { layoutCoverageReport(report, data); };
    printListReport(m_session.prompter(), job);
}

// Returns the screen to its state after construction. m_queried is left as it was, and print stays
// disabled until the next query replaces it.
void RuleCoverageScreen::clearScreen()
{
    m_rows.clear();
    m_grid->setRows({});
    setResultButtons(false);
    txtInicial->clear();
    txtDataBase->clear();
    txtEmpresaInicial->clear();
    txtEmpresaFinal->setText(QStringLiteral("ZZ"));
    txtInicial->setFocus(Qt::OtherFocusReason);
}

// Opens the rule screen for the row's side on its application and category. The bounds check turns
// a stale or missing index into a no-op. Rows of another company are refused, because the rule
// screen works on the company in use. Permission is read from the menu entry itself, which must
// exist, be enabled and be visible.
void RuleCoverageScreen::openRules(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const CoverageRow &row = m_rows.at(index);
    // The rule screen keeps the rules of the company in use.
    if (row.company != m_session.context().codigoEmp) {
        m_session.prompter().message(
            QStringLiteral("As regras de rateio da empresa %1 são mantidas com a empresa %1 em uso").arg(row.company.trimmed()),
            Prompter::Icon::Information);
        return;
    }
    auto *main = qobject_cast<MainWindow *>(window());
    // Expense rows open the "mnuTabGtrRatD" entry; every other side opens "mnuTabGtrRatR".
    const QString entryName = row.side == AllocationSide::Expense ? QStringLiteral("mnuTabGtrRatD") : QStringLiteral("mnuTabGtrRatR");
    QAction *entry = main ? main->menuEntry(entryName) : nullptr;
    if (!entry || !entry->isEnabled() || !entry->isVisible()) {
        // The message names the entry by its menu text, or by its object name when no entry was
        // found.
        m_session.prompter().message(QStringLiteral("Função não autorizada para o usuário: ") + (entry ? entry->text() : entryName),
                                     Prompter::Icon::Information);
        return;
    }
    // If openScreen returns nothing, or something that is not a Screen, no codes are filled in.
    auto *rules = qobject_cast<Screen *>(main->openScreen(entryName));
    if (!rules)
        return;
    // The rule screen's own way in: each code as a look-up's answer, checked as Enter checks it.
    rules->acceptLookup(rules->findChild<QLineEdit *>(QStringLiteral("txtAplicação")), row.application.trimmed());
    rules->acceptLookup(rules->findChild<QLineEdit *>(QStringLiteral("txtCategoria")), row.category.trimmed());
}

} // namespace gtr
