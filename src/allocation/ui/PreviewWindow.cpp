/*
 * Shows the read-only result of a simulated allocation run in a window of its own. The constructor
 * copies the side, parameters and result, builds the controls, then fills the grid and the
 * occurrence list once; nothing is reloaded afterwards. The grid model gets one row per PreviewRow
 * and a bold total row at the end. Occurrences come first in the list, then warnings prefixed
 * "Aviso: ". Printing and export read the copied parameters and result, or the grid itself, so
 * they match what is on screen.
 */
#include "allocation/ui/PreviewWindow.h"

#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "services/ReportLayout.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace gtr {

namespace {

// ColumnCount is not a column; it sizes every GridRow, so a new column goes before it and needs a
// matching header in buildControls.
enum Column { Empresa, Aplicacao, Mes, Gravado, Simulado, Diferenca, ColumnCount };

const QColor kIncrease(0, 0, 160);
const QColor kDecrease(192, 0, 0);

// A zero difference stays plain; any other is bold, in kDecrease when negative and kIncrease when
// positive, so changed rows stand out when the grid is scanned.
GridCell differenceCell(const Money &difference)
{
    GridCell cell = GridCell::money(difference, FormatRegional(difference));
    if (difference != Money()) {
        cell.bold = true;
        cell.foreground = difference.isNegative() ? kDecrease : kIncrease;
    }
    return cell;
}

} // namespace

// m_result and m_parameters are value members, so the window keeps its own copy and does not
// depend on the caller's objects after construction.
PreviewWindow::PreviewWindow(Session &session, AllocationSide side, const AllocationParameters &parameters, const PreviewResult &result,
                             QWidget *parent)
    : Screen(session, QStringLiteral("frmSimGtrRat"), parent), m_side(side), m_parameters(parameters), m_result(result)
{
    buildControls();
    fillGrid();
    // The caption is set after the controls exist; it picks the expense or revenue wording from
    // side.
    setStandardCaption(side == AllocationSide::Expense ? QStringLiteral("Simulação do Rateio de Despesas")
                                                       : QStringLiteral("Simulação do Rateio de Receitas"));
}

PreviewWindow::~PreviewWindow() = default;

// The window is created without a parent. When caller is null or is not inside a MainWindow, it
// shows as a top-level window. Otherwise it is wrapped in a sub-window of the work area, and that
// sub-window is what gets shown.
PreviewWindow *PreviewWindow::open(Session &session, QWidget *caller, AllocationSide side, const AllocationParameters &parameters,
                                   const PreviewResult &result)
{
    auto *window = new PreviewWindow(session, side, parameters, result);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *main = caller ? qobject_cast<MainWindow *>(caller->window()) : nullptr)
        main->workArea()->addSubWindow(window)->show();
    else
        window->show();
    return window;
}

// Also used as the printed title; with initialCompany "001" and finalCompany "050" the text ends "
// - EMPRESA DE: 001 ATE 050".
QString PreviewWindow::titleText() const
{
    return (m_side == AllocationSide::Expense ? QStringLiteral("SIMULAÇÃO DO RATEIO DE DESPESAS")
                                              : QStringLiteral("SIMULAÇÃO DO RATEIO DE RECEITAS"))
        + QStringLiteral(" - EMPRESA DE: ") + m_parameters.initialCompany + QStringLiteral(" ATE ") + m_parameters.finalCompany;
}

void PreviewWindow::buildControls()
{
    FormBuilder form(this);
    lblResumo = form.label(QString(), QStringLiteral("lblResumo"));
    form.wide(lblResumo);

    m_model = new GridModel(this);
    m_model->setHeaders({QStringLiteral("Empresa"), QStringLiteral("Aplicação"), QStringLiteral("Mês"), QStringLiteral("Gravado"),
                         QStringLiteral("Simulado"), QStringLiteral("Diferença")});
    // Only the three amount columns are right-aligned, in both cells and headings, so the digits
    // line up.
    for (int c : {Gravado, Simulado, Diferenca}) {
        m_model->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        m_model->setHeaderAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    grdconsulta = NewGridView(this, m_model, QStringLiteral("grdconsulta"));
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A line of text per row: the months of many applications fit in one view.
    grdconsulta->verticalHeader()->setDefaultSectionSize(grdconsulta->fontMetrics().height() + 6);
    HeaderSort::Options options;
    options.showIndicator = true;
    // HeaderSort works on m_model, so any sorting reorders the model's rows; the instance is kept
    // in m_sort.
    m_sort = new HeaderSort(grdconsulta, m_model, options);
    form.wide(grdconsulta, 3);

    form.wide(form.label(QStringLiteral("Ocorrências de Processamento"), QStringLiteral("lblOcorrências")));
    lstOcorrencias = new QListWidget(this);
    lstOcorrencias->setObjectName(QStringLiteral("lstOcorrências"));
    lstOcorrencias->setUniformItemSizes(true);
    form.wide(lstOcorrencias, 1);

    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdGeraArq = form.button(QStringLiteral("&Gera Arq."), QStringLiteral("cmdGeraArq"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    // With auto-default off, none of these buttons becomes the default button when it takes focus,
    // so Enter pressed in the grid or list presses no button.
    for (QPushButton *button : {cmdImprimir, cmdGeraArq, cmdFim})
        button->setAutoDefault(false);
    form.buttons({cmdImprimir, cmdGeraArq, cmdFim});
    addControl(cmdImprimir, QStringLiteral("Imprimir a simulação"));
    addControl(cmdGeraArq, QStringLiteral("Gerar arquivo da simulação"));
    addControl(cmdFim, QStringLiteral("Fechar a simulação"));

    connect(cmdImprimir, &QPushButton::clicked, this, [this] { printPreview(); });
    connect(cmdGeraArq, &QPushButton::clicked, this, [this] { exportGrid(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    // The window opens at least 760 by 520, grown to whatever the layout needs at minimum.
    resize(QSize(760, 520).expandedTo(layout()->minimumSize()));
}

// Runs once, from the constructor. It builds every data row while summing stored and calculated
// amounts, then appends the total row. For example, rows stored 100 and 200 with calculated 120
// and 150 give totals 300 and 270 and a difference of -30, shown bold in kDecrease.
void PreviewWindow::fillGrid()
{
    QList<GridRow> rows;
    Money stored, calculated;
    for (const PreviewRow &r : std::as_const(m_result.rows)) {
        GridRow row(ColumnCount);
        row[Empresa] = r.company;
        // Applications are trimmed before display, so trailing padding from fixed-width values
        // does not widen the column.
        row[Aplicacao] = r.application.trimmed();
        row[Mes] = GridCell::date(r.month, previewMonthText(r.month));
        row[Gravado] = GridCell::money(r.stored, FormatRegional(r.stored));
        row[Simulado] = GridCell::money(r.calculated, FormatRegional(r.calculated));
        row[Diferenca] = differenceCell(r.difference());
        rows << row;
        stored += r.stored;
        calculated += r.calculated;
    }
    // The total row leaves Aplicacao and Mes empty. Its difference is computed from the two sums,
    // not taken from any row.
    GridRow total(ColumnCount);
    total[Empresa] = QStringLiteral("Total Geral");
    total[Gravado] = GridCell::money(stored, FormatRegional(stored));
    total[Simulado] = GridCell::money(calculated, FormatRegional(calculated));
    total[Diferenca] = differenceCell(calculated - stored);
    for (GridCell &cell : total)
        cell.bold = true;
    rows << total;
    m_model->setRows(rows);
    // The single total row is passed to the model as pinned, separate from the data rows.
    m_model->setPinnedRows(0, 1);
    grdconsulta->resizeColumnsToContents();
    grdconsulta->horizontalHeader()->setStretchLastSection(true);

    for (const QString &line : std::as_const(m_result.occurrences))
        lstOcorrencias->addItem(line);
    for (const QString &warning : std::as_const(m_result.warnings))
        lstOcorrencias->addItem(QStringLiteral("Aviso: ") + warning);

    // The wording depends on the count: 0 gives "Nenhum valor mudaria.", 1 the singular, and any
    // other number the plural with the count.
    const int changed = m_result.changedRows();
    QString summary = QStringLiteral("Nada foi gravado: o cálculo foi desfeito ao fim. ");
    summary += changed == 0 ? QStringLiteral("Nenhum valor mudaria.")
        : changed == 1      ? QStringLiteral("1 linha mudaria.")
                            : QStringLiteral("%1 linhas mudariam.").arg(changed);
    // An incomplete outcome adds a pointer to the warnings, which fillGrid already placed at the
    // end of the list.
    if (m_result.outcome.incomplete())
        summary += QStringLiteral(" Simulação incompleta: veja os avisos.");
    lblResumo->setText(summary);
}

// Builds a PreviewReportData from the copied parameters and result, not from the grid, so the
// printed rows follow m_result's order. The BusyButtons object lives until the method returns.
void PreviewWindow::printPreview()
{
    BusyButtons busy({cmdImprimir, cmdGeraArq, cmdFim});
    PreviewReportData data;
    // ModuleCaption takes the "10.2.x-" prefix from this text, and the session's company name is
    // appended.
    data.caption = ModuleCaption(m_side == AllocationSide::Expense ? QStringLiteral("10.2.1- Calcula Rateio de Despesas")
                                                                   : QStringLiteral("10.2.2- Calcula Rateio de Receitas"))
        + m_session.context().empresaNome;
    data.title = titleText();
    data.period = previewPeriodText(m_parameters);
    data.printedAt = QDateTime::currentDateTime();
    data.rows = m_result.rows;
    data.occurrences = m_result.occurrences;
    // Warnings get the same "Aviso: " prefix they have on screen, added after the occurrences.
    for (const QString &warning : std::as_const(m_result.warnings))
        data.occurrences << QStringLiteral("Aviso: ") + warning;
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // Both lambdas capture data by value, so each holds its own copy for the report job to use.
    job.heading = [data](ListReport &report) { return printPreviewHeading(report, data); };
    job.body = [data](ListReport &report) { layoutPreviewReport(report, data); };
    printListReport(m_session.prompter(), job);
}

void PreviewWindow::exportGrid()
{
    // The export reads the grid view itself, so it follows the grid's current contents and order.
    GridExportWindow::openFor(m_session, this, grdconsulta, true, [] { return ExportSource::Other; });
}

} // namespace gtr
