/*
 * Runs a consult of monthly revenue and expense per application, for the months up to a base date,
 * into the database view held by m_view. It shows the result in a main grid whose first
 * m_grid.headingRows rows are headings, a totals grid that follows its horizontal scroll, and
 * footer totals. runConsult checks and normalises the filters into m_check; runMonthlyQuery fills
 * m_result and builds m_grid; fillGrids turns m_grid into the two models. Drill-down into
 * DocumentListWindow, the position chart, the export and the print all read m_check, m_grid and
 * the models, not the fields, so edits made after a consult do not change them. The view is
 * dropped on Fim and again in closeEvent.
 */
#include "results/ui/MonthlyResultsScreen.h"

#include "results/DrillDown.h"
#include "results/MonthlyReport.h"
#include "results/ui/DocumentListWindow.h"
#include "results/ui/PositionChart.h"
#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "services/ui/WidgetReportWriter.h"
#include "lookups/ui/CodeLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"
#include "shell/CalendarDates.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/CalendarWindow.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace gtr {

namespace {

// Any code other than the three right or centre codes, including AlignLeftCentre, gives left and
// vertically centred.
Qt::Alignment qtAlignment(int code)
{
    switch (code) {
    case AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCentre: return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCentre: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The reverse of qtAlignment, used by the export. Horizontal centre wins over right, and right
// with top gives AlignRightTop; for example, qtAlignment(AlignRightCentre) maps back to
// AlignRightCentre.
int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return AlignCentre;
    if (a & Qt::AlignRight)
        return (a & Qt::AlignTop) ? AlignRightTop : AlignRightCentre;
    return AlignLeftCentre;
}

// The grid's rows: the texts of ResultGrid, the amounts of data rows sorting by their Money.
QList<GridRow> gridRows(const QList<QVector<ExportCell>> &texts, int headingRows, const QList<ResultLine> &lines)
{
    QList<GridRow> rows;
    for (int r = 0; r < texts.size(); ++r) {
        const ResultLine *line = r >= headingRows && r - headingRows < lines.size() ? &lines.at(r - headingRows) : nullptr;
        GridRow row;
        for (int c = 0; c < texts.at(r).size(); ++c) {
            const ExportCell &t = texts.at(r).at(c);
            // Column 0 stays text. Column c of a data row sorts by amounts[c - 1], with value()
            // giving a default amount past the end. The totals grid passes no lines, so all of its
            // cells are text.
            GridCell cell = line && c > 0 ? GridCell::money(line->amounts.value(c - 1), t.text) : GridCell(t.text);
            cell.alignment = qtAlignment(t.alignment);
            row << cell;
        }
        rows << row;
    }
    return rows;
}

QTableView *newGrid(QWidget *parent, GridModel *model, const QString &name)
{
    QTableView *grid = NewGridView(parent, model, name);
    // The column headings are rows of the model, so the header is hidden.
    grid->horizontalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return grid;
}

// As the suite widens a grid column for a text: the text and a blank on each side.
void fitColumns(QTableView *grid, const GridModel *model)
{
    // A column whose texts are all empty gets width 0. The sortable check in fillGrids and
    // alignGridWidths both treat width 0 as a column not shown.
    const QFontMetrics metrics(grid->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        int width = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->text(r, c);
            if (!text.isEmpty())
                width = std::max(width, metrics.horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' ')));
        }
        grid->setColumnWidth(c, width);
    }
}

const QString kCurrencyLookupSql =
    QStringLiteral("SELECT AMOED_CODIGO as Codigo, AMOED_DESCRICAO as Nome FROM GRLAMOED ORDER BY AMOED_CODIGO ");

} // namespace

// The result buttons and both grids stay disabled until a consult succeeds.
MonthlyResultsScreen::MonthlyResultsScreen(Session &session, QWidget *parent)
    : Screen(session, QStringLiteral("frmConGtrAno"), parent), m_view(session.db())
{
    buildControls();
    registerFields();
    setStandardCaption(QStringLiteral("Receitas e Despesas Mensais por Aplicação"));
    setFixedFrame();
    setHelpTopic(HelpTopicForContext(1031));
    m_moedaPadrao = m_session.context().moedaPadrao;
    txtMoeda->setText(m_moedaPadrao);
    setResultButtons(false);
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    // Views an earlier version left behind go before this screen makes its own.
    if (m_session.db().isOpen())
        sweepLeftoverResultViews(m_session.db(), m_session.dialect());
}

MonthlyResultsScreen::~MonthlyResultsScreen() = default;

void MonthlyResultsScreen::buildControls()
{
    FormBuilder form(this);
    txtInicial = form.codeField(QStringLiteral("txtInicial"), 10);
    txtInicial->setInputMask(QStringLiteral("99/99/9999"));
    txtMoeda = form.codeField(QStringLiteral("txtMoeda"), 5);
    txtAplicacaoInicial = form.codeField(QStringLiteral("txtAplicaçãoInicial"), 15);
    // The final application and final category start at the same all-Z bounds that clearScreen
    // restores.
    txtAplicacaoFinal = form.codeField(QStringLiteral("txtAplicaçãoFinal"), 15, QStringLiteral("ZZZZZZZZZZZZZZZ"));
    txtCategoriaInicial = form.codeField(QStringLiteral("txtCategoriaInicial"), 2);
    txtCategoriaFinal = form.codeField(QStringLiteral("txtCategoriaFinal"), 2, QStringLiteral("ZZ"));

    // Three label-and-field columns side by side: the builder's rows hold one label each.
    auto *fields = new QGridLayout;
    fields->addWidget(form.label(QStringLiteral("Data"), QStringLiteral("lblData")), 0, 0);
    fields->addWidget(txtInicial, 0, 1);
    fields->addWidget(form.label(QStringLiteral("Moeda"), QStringLiteral("lblMoeda")), 1, 0);
    fields->addWidget(txtMoeda, 1, 1);
    fields->addWidget(form.label(QStringLiteral("Aplicação"), QStringLiteral("lblAplicação")), 0, 2);
    fields->addWidget(txtAplicacaoInicial, 0, 3);
    fields->addWidget(txtAplicacaoFinal, 1, 3);
    fields->addWidget(form.label(QStringLiteral("Categoria"), QStringLiteral("lblCategoria")), 0, 4);
    fields->addWidget(txtCategoriaInicial, 0, 5);
    fields->addWidget(txtCategoriaFinal, 1, 5);
    fields->setColumnStretch(6, 1);
    form.wide(fields);

    // Groups are named with UTF-8 names, since several of the names carry accented letters.
    auto group = [this](const QString &title, const char *name) {
        auto *g = new QGroupBox(title, this);
        g->setObjectName(QString::fromUtf8(name));
        return g;
    };
    // The out array needs room for texts.size() buttons. Buttons are named "name(i)" by index, and
    // every click goes to applyOption.
    auto radios = [this](QGroupBox *g, QRadioButton **out, const char *name, const QStringList &texts) {
        auto *l = new QVBoxLayout(g);
        for (int i = 0; i < texts.size(); ++i) {
            out[i] = new QRadioButton(texts.at(i), g);
            out[i]->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i));
            l->addWidget(out[i]);
            connect(out[i], &QRadioButton::clicked, this, &MonthlyResultsScreen::applyOption);
        }
    };
    QGroupBox *fraTipo = group(QStringLiteral("Tipo"), "fraTipo");
    radios(fraTipo, optTipo, "optTipo",
           {QStringLiteral("Despesa"), QStringLiteral("Receita"), QStringLiteral("Saldo"), QStringLiteral("Detalhado")});
    QGroupBox *fraPosicao = group(QStringLiteral("Posição"), "fraPosição");
    radios(fraPosicao, optOpcaoEmp, "optOpçãoEmp", {QStringLiteral("Grupo"), QStringLiteral("Empresa")});
    QGroupBox *fraLancamentos = group(QString(), "fraLançamentos");
    radios(
        fraLancamentos, optLancamentos, "optLançamentos",
        {QStringLiteral("Todos os Lançamentos"), QStringLiteral("Sem Lançamentos Bancários"), QStringLiteral("Só Lançamentos Bancários")});
    QGroupBox *fraValor = group(QStringLiteral("Valor"), "fraValor");
    radios(fraValor, optValor, "optValor", {QStringLiteral("Líquido"), QStringLiteral("Bruto")});
    chkMil = new QCheckBox(QStringLiteral("Valor expresso em milhares"), this);
    chkMil->setObjectName(QStringLiteral("chkMil"));
    connect(chkMil, &QCheckBox::clicked, this, &MonthlyResultsScreen::applyOption);
    // The defaults are Despesa, Empresa, all entries, the net value and amounts in thousands.
    optTipo[0]->setChecked(true);
    optOpcaoEmp[1]->setChecked(true);
    optLancamentos[0]->setChecked(true);
    optValor[0]->setChecked(true);
    chkMil->setChecked(true);

    auto *options = new QHBoxLayout;
    options->addWidget(fraTipo);
    options->addWidget(fraPosicao);
    options->addWidget(fraLancamentos);
    auto *valueColumn = new QVBoxLayout;
    valueColumn->addWidget(fraValor);
    valueColumn->addWidget(chkMil);
    options->addLayout(valueColumn);
    options->addStretch();
    form.wide(options);

    m_main = new GridModel(this);
    m_totals = new GridModel(this);
    grdconsulta = newGrid(this, m_main, QStringLiteral("grdconsulta"));
    grdConsultaT = newGrid(this, m_totals, QStringLiteral("grdConsultaT"));
    // The totals grid scrolls only through the main grid, which pushes its horizontal value to it.
    grdConsultaT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdConsultaT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(grdconsulta->horizontalScrollBar(), &QScrollBar::valueChanged, grdConsultaT->horizontalScrollBar(), &QScrollBar::setValue);
    // A single click can only sort from a heading row; a double click opens a chart or a document
    // list.
    connect(grdconsulta, &QTableView::clicked, this, &MonthlyResultsScreen::sortByHeading);
    connect(grdconsulta, &QTableView::doubleClicked, this, &MonthlyResultsScreen::openCell);
    form.wide(grdconsulta, 1);
    form.wide(grdConsultaT);

    auto *footer = new QHBoxLayout;
    footer->addStretch();
    auto pair = [&](QLabel *&lbl, QLineEdit *&txt, const QString &lname, const QString &tname, const QString &caption) {
        lbl = form.label(caption, lname);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txt = form.textField(tname, 20);
        txt->setReadOnly(true);
        txt->setAlignment(Qt::AlignRight);
        txt->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999,99")) + 16);
        footer->addWidget(lbl);
        footer->addWidget(txt);
    };
    pair(lblTotal1a2, txtTotal1a2, QStringLiteral("lblTotal1a2"), QStringLiteral("txtTotal1a2"), QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal3a4, txtTotal3a4, QStringLiteral("lblTotal3a4"), QStringLiteral("txtTotal3a4"), QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal5a6, txtTotal5a6, QStringLiteral("lblTotal5a6"), QStringLiteral("txtTotal5a6"), QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal, txtTotal, QStringLiteral("lblTotal"), QStringLiteral("txtTotal"), QStringLiteral("Total Geral"));
    // The three period captions start empty; runMonthlyQuery sets them from m_grid.footerCaptions.
    for (QLabel *l : {lblTotal1a2, lblTotal3a4, lblTotal5a6})
        l->clear();
    form.wide(footer);
    // The chart's request as the suite hands it over: kept, never shown.
    txtTipoRel = form.textField(QStringLiteral("txtTipoRel"), 40);
    txtTipoRel2 = form.textField(QStringLiteral("txtTipoRel2"), 10);
    txtTipoRel->hide();
    txtTipoRel2->hide();

    cmdGrafPos = form.button(QString(), QStringLiteral("cmdGrafPos"));
    cmdGrafPos->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdGrafPos->setToolTip(QStringLiteral("Gráfico de todas as aplicações"));
    cmdGeraArq = form.button(QStringLiteral("&Gera Arq."), QStringLiteral("cmdGeraArq"));
    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdGrafPos, cmdGeraArq, cmdImprimir, cmdConsultar, cmdLimpar, cmdFim});
    connect(cmdGrafPos, &QPushButton::clicked, this, &MonthlyResultsScreen::showChart);
    connect(cmdGeraArq, &QPushButton::clicked, this, &MonthlyResultsScreen::exportResults);
    connect(cmdImprimir, &QPushButton::clicked, this, &MonthlyResultsScreen::printResults);
    connect(cmdConsultar, &QPushButton::clicked, this, &MonthlyResultsScreen::runConsult);
    connect(cmdLimpar, &QPushButton::clicked, this, &MonthlyResultsScreen::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, &MonthlyResultsScreen::closeConsult);
    resize(900, 600);
}

void MonthlyResultsScreen::registerFields()
{
    addField(txtInicial, QStringLiteral("Informe a data base para o calculo dos ultimos 6 meses. F2 - Consulta Calendário."), nullptr,
             [this] {
                 // The date is checked on its digits alone. On success the field is rewritten with
                 // the normalised date, and on failure refuse keeps the field as typed.
                 const ConsultCheck c = checkConsultDate(DateFieldDigits(txtInicial->text()));
                 if (!c.ok)
                     return refuse(txtInicial, c.message);
                 txtInicial->setText(c.filters.inicial);
                 return true;
             },
             {txtMoeda});
    addField(txtMoeda, QStringLiteral("Informe o código da moeda para consulta. F2 - Consulta Moedas."), nullptr,
             [this] {
                 const ConsultCheck c = checkConsultCurrency(txtMoeda->text(), MoedaExists);
                 // The currency field is rewritten with the checked value even when the check
                 // fails.
                 txtMoeda->setText(c.filters.moeda);
                 return c.ok || refuse(txtMoeda, c.message);
             },
             {txtAplicacaoInicial});
    addField(txtAplicacaoInicial, QStringLiteral("Informe a Aplicação inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoFinal});
    addField(txtAplicacaoFinal, QStringLiteral("Informe a Aplicação final. F2 - Consulta Aplicações"), nullptr, {}, {txtCategoriaInicial});
    addField(txtCategoriaInicial, QStringLiteral("Informe o Categoria inicial. F2 - Consulta Categorias"), nullptr, {},
             {txtCategoriaFinal});
    addField(txtCategoriaFinal, QStringLiteral("Informe o Categoria final. F2 - Consulta Categorias"), nullptr, {}, {optTipo[0]});
    for (QRadioButton *o : optTipo)
        addControl(o, QStringLiteral("Informe o tipo de consulta"));
    for (QRadioButton *o : optOpcaoEmp)
        addControl(o, QStringLiteral("Selecione a opção desejada"));
    for (QRadioButton *o : optValor)
        addControl(o, QString());
    // Enter on an option or on "Valor expresso em milhares" acts as a click.
    for (QRadioButton *o : optTipo)
        clickOnEnter({o});
    for (QRadioButton *o : optOpcaoEmp)
        clickOnEnter({o});
    for (QRadioButton *o : optLancamentos)
        clickOnEnter({o});
    for (QRadioButton *o : optValor)
        clickOnEnter({o});
    clickOnEnter({chkMil});
    addControl(grdconsulta,
               QStringLiteral("Selecione o registro para ver o grafico, valores para consultar os documentos associados e "
                              "coluna para ordenação."));
    addControl(cmdConsultar, QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
}

// These are the raw field values; validateConsultFilters normalises them. The kind is the index of
// the checked option, 0 to 3 as ResultKind. The entry selection stays None unless one of its three
// options is checked.
ConsultFilters MonthlyResultsScreen::filtersFromFields() const
{
    ConsultFilters f;
    f.inicial = DateFieldDigits(txtInicial->text());
    f.moeda = txtMoeda->text();
    f.aplicacaoInicial = txtAplicacaoInicial->text();
    f.aplicacaoFinal = txtAplicacaoFinal->text();
    f.categoriaInicial = txtCategoriaInicial->text();
    f.categoriaFinal = txtCategoriaFinal->text();
    for (int i = 0; i < 4; ++i)
        if (optTipo[i]->isChecked())
            f.tipo = ResultKind(i);
    f.grupo = optOpcaoEmp[0]->isChecked();
    f.lancamentos = EntrySelection::None;
    for (int i = 0; i < 3; ++i)
        if (optLancamentos[i]->isChecked())
            f.lancamentos = EntrySelection(i);
    f.bruto = optValor[1]->isChecked();
    f.milhares = chkMil->isChecked();
    return f;
}

// Maps the field a failed check names to its widget. Any field not listed, including the two
// initial codes, falls back to the date.
QWidget *MonthlyResultsScreen::fieldFor(ConsultField field) const
{
    switch (field) {
    case ConsultField::Inicial: return txtInicial;
    case ConsultField::Moeda: return txtMoeda;
    case ConsultField::AplicacaoFinal: return txtAplicacaoFinal;
    case ConsultField::CategoriaFinal: return txtCategoriaFinal;
    case ConsultField::Lancamentos: return optLancamentos[0];
    default: return txtInicial;
    }
}

bool MonthlyResultsScreen::runConsult()
{
    // Limpar and Fim stay disabled during the check and the query, and are enabled again on either
    // outcome.
    cmdLimpar->setEnabled(false);
    cmdFim->setEnabled(false);
    const ConsultCheck check = validateConsultFilters(filtersFromFields(), MoedaExists);
    // The fields show their normalised values, as the checks rewrite them.
    txtAplicacaoInicial->setText(check.filters.aplicacaoInicial);
    txtAplicacaoFinal->setText(check.filters.aplicacaoFinal);
    txtCategoriaInicial->setText(check.filters.categoriaInicial);
    txtCategoriaFinal->setText(check.filters.categoriaFinal);
    // The result reflects the checks only. A query that fails afterwards still returns true.
    bool ok = check.ok;
    if (!ok) {
        refuse(fieldFor(check.focus), check.message);
    } else {
        // Only a passing check replaces m_check, so a refused consult leaves the earlier result
        // and its drill-downs on the old filters.
        txtInicial->setText(check.filters.inicial);
        txtMoeda->setText(check.filters.moeda);
        m_check = check;
        runMonthlyQuery();
    }
    cmdLimpar->setEnabled(true);
    cmdFim->setEnabled(true);
    return ok;
}

void MonthlyResultsScreen::runMonthlyQuery()
{
    // The old result's buttons and totals go before the query. On failure they stay off, while
    // Consultar is enabled again.
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        t->clear();
    WaitCursor busy;
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    const ResultView::Outcome out =
        runMonthlyConsult(m_view, consultContext(m_session.context(), m_check), m_result, quotationCachingConverter(m_session));
    if (!out.ok) {
        cmdConsultar->setEnabled(true);
        // A locked row only gets a warning and does not end the run; any other failure shows the
        // error box and calls EndRun.
        if (out.locked) {
            m_session.prompter().message(lockedRowMessage(), Prompter::Icon::Warning);
            return;
        }
        ShowErrorBox(m_session, out.error, out.boxText);
        EndRun(m_session);
        return;
    }
    m_grid = buildResultGrid(m_result, m_check.filters, m_check.baseDate);
    fillGrids();
    grdconsulta->setEnabled(true);
    grdConsultaT->setEnabled(true);
    grdconsulta->setFocus(Qt::OtherFocusReason);
    // The footer needs at least three captions and four values; at() would fail on fewer.
    lblTotal1a2->setText(m_grid.footerCaptions.at(0));
    lblTotal3a4->setText(m_grid.footerCaptions.at(1));
    lblTotal5a6->setText(m_grid.footerCaptions.at(2));
    txtTotal1a2->setText(m_grid.footerValues.at(0));
    txtTotal3a4->setText(m_grid.footerValues.at(1));
    txtTotal5a6->setText(m_grid.footerValues.at(2));
    txtTotal->setText(m_grid.footerValues.at(3));
    // Graph, export and print open only when the consult produced data.
    setResultButtons(m_result.producedData);
    cmdConsultar->setEnabled(true);
    // The footer captions changed length: lay them out now, not on the next event pass.
    layout()->activate();
}

void MonthlyResultsScreen::fillGrids()
{
    // Spans belong to the old row layout, so they go before the new rows arrive.
    grdconsulta->clearSpans();
    grdConsultaT->clearSpans();
    m_main->setRows(gridRows(m_grid.main, m_grid.headingRows, m_result.rows));
    m_main->setPinnedRows(m_grid.headingRows, 0);
    m_totals->setRows(gridRows(m_grid.totals, m_grid.headingRows, {}));
    // A new consult sorts ascending on its first click again.
    delete m_sort;
    HeaderSort::Options sorting;
    // A column can sort only when there is data, it lies among the shown columns, and fitColumns
    // gave it a width.
    sorting.sortable = [this](int column) {
        return !m_grid.noData && column < m_grid.shownColumns && grdconsulta->columnWidth(column) > 0;
    };
    m_sort = new HeaderSort(grdconsulta, m_main, sorting);
    fitColumns(grdconsulta, m_main);
    fitColumns(grdConsultaT, m_totals);
    // The totals grid's first column copies the main grid's width, so the amount columns start at
    // the same place even before alignGridWidths runs.
    grdConsultaT->setColumnWidth(0, grdconsulta->columnWidth(0));
    // The totals grid shows all of its rows without a scroll bar of its own.
    grdConsultaT->resizeRowsToContents();
    // The height is both frames plus every row. For example, a frame of 1 and three rows of 20
    // give 62.
    int height = 2 * grdConsultaT->frameWidth();
    for (int r = 0; r < m_totals->rowCount(); ++r)
        height += grdConsultaT->rowHeight(r);
    grdConsultaT->setFixedHeight(height);
    const bool detailed = m_grid.tipo == ResultKind::Detalhado;
    // The detailed kind needs at least three rows, other kinds at least two, before spans and
    // shared widths are applied.
    if (m_main->rowCount() >= (detailed ? 3 : 2)) {
        if (detailed)
            for (int m = 0; m < 7; ++m) {
                // In the detailed kind, row 0 joins each group of three columns from column 1, for
                // seven groups: columns 1-3, then 4-6, and so on up to 19-21.
                grdconsulta->setSpan(0, 1 + 3 * m, 1, 3);
                grdConsultaT->setSpan(0, 1 + 3 * m, 1, 3);
            }
        alignGridWidths();
    }
    // The current cell is the first data row, or row 0 when there are only headings.
    grdconsulta->setCurrentIndex(m_main->index(m_grid.headingRows < m_main->rowCount() ? m_grid.headingRows : 0, 0));
    // The heading rows stay in view after the fill.
    grdconsulta->scrollToTop();
}

void MonthlyResultsScreen::alignGridWidths()
{
    // The cell's own padding, which the width of a text and two blanks leaves out.
    const int padding = 2 * (grdconsulta->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdconsulta) + 1);
    for (int c = 0; c < m_grid.shownColumns; ++c) {
        int w = std::max(grdconsulta->columnWidth(c), grdConsultaT->columnWidth(c));
        // Columns of width 0 stay 0, so they remain out of view and out of sorting.
        if (w > 0)
            w += padding;
        grdconsulta->setColumnWidth(c, w);
        grdConsultaT->setColumnWidth(c, w);
    }
}

void MonthlyResultsScreen::setResultButtons(bool enabled)
{
    cmdGrafPos->setEnabled(enabled);
    cmdGeraArq->setEnabled(enabled);
    cmdImprimir->setEnabled(enabled);
}

void MonthlyResultsScreen::applyOption()
{
    // The Grupo notice appears on each click of that option, but not while m_optionsSilent is
    // raised.
    QObject *from = sender();
    if (from == optOpcaoEmp[0] && !m_optionsSilent)
        m_session.prompter().message(QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"));
    if (m_optionsSilent)
        return;
    // With a result on screen (Imprimir enabled), every option change runs the consult again with
    // the new choice.
    if (cmdImprimir->isEnabled()) {
        runConsult();
        return;
    }
    // With no result, a kind moves focus to Posição, and a value choice moves focus to Consultar
    // when that is enabled.
    for (QRadioButton *o : optTipo)
        if (from == o)
            optOpcaoEmp[1]->setFocus(Qt::OtherFocusReason);
    for (QRadioButton *o : optValor)
        if (from == o && cmdConsultar->isEnabled())
            cmdConsultar->setFocus(Qt::OtherFocusReason);
}

// A click on a heading row sorts by that column; the headings are rows of the grid.
void MonthlyResultsScreen::sortByHeading(const QModelIndex &index)
{
    // m_sort is null until the first consult fills the grids.
    if (m_sort && index.row() < m_grid.headingRows)
        m_sort->sortBy(index.column());
}

void MonthlyResultsScreen::openCell(const QModelIndex &index)
{
    const int row = index.row();
    const int column = index.column();
    // Heading rows, results without data, and a view that no longer exists open nothing.
    if (row < m_grid.headingRows || m_grid.noData || !m_view.exists())
        return;
    // The application code is taken untrimmed from column 0; only the chart caption trims it.
    const QString aplicacao = m_main->text(row, 0);
    // Column 0 opens the chart of that single application; any amount column lists its documents.
    if (column == 0) {
        openChart(QStringLiteral("GridsPos"), aplicacao,
                  QStringLiteral("Evolução da Aplicação no Período ") + aplicacao.trimmed() + QStringLiteral(" (em milhares)"));
        return;
    }
    ResultStatementContext context = consultContext(m_session.context(), m_check);
    // The drill-down statement reads the view this screen built, named by m_view.
    context.viewName = m_view.viewName();
    DocumentListWindow::open(
        m_session, this,
        {drillDownCaption(aplicacao), drillDownSql(context, column, aplicacao), drillDownHeading(), m_check.filters.moeda});
    // Focus returns to the grid once the modal list closes.
    grdconsulta->setFocus(Qt::OtherFocusReason);
}

void MonthlyResultsScreen::showChart()
{
    if (!m_view.exists())
        return;
    openChart(QStringLiteral("BotaoPos"), QString(), QStringLiteral("Evolução das Aplicações no Período (em milhares)"));
}

QString MonthlyResultsScreen::chartSide() const
{
    const ResultKind t = m_check.filters.tipo;
    // Saldo and Detalhado both chart the balance; Despesa charts expenses, and Receita is used for
    // any other kind.
    return (t == ResultKind::Saldo || t == ResultKind::Detalhado) ? QStringLiteral("Saldo")
        : t == ResultKind::Despesa                                ? QStringLiteral("Despesa")
                                                                  : QStringLiteral("Receita");
}

void MonthlyResultsScreen::openChart(const QString &mode, const QString &aplicacao, const QString &caption)
{
    // The chart request is the mode followed by the view name, for example "GridsPos" and then the
    // name. Both parts are also kept in the hidden fields.
    txtTipoRel->setText(mode + m_view.viewName());
    txtTipoRel2->setText(chartSide());
    // The chart reads the consult it was asked from (its currency and base date), not fields
    // edited since.
    ChartRequest request;
    request.tipoRel = txtTipoRel->text();
    request.side = txtTipoRel2->text();
    request.moeda = m_check.filters.moeda;
    request.baseDate = m_check.baseDate;
    request.aplicacao = aplicacao;
    // While the chart is open, the screen and its menu entry are disabled. After
    // PositionChart::open returns, the entry gets back the enabled state it had before.
    auto *main = qobject_cast<MainWindow *>(window());
    QAction *entry = main ? main->menuEntry(QStringLiteral("mnuConGtrAno")) : nullptr;
    const bool entryWasEnabled = entry && entry->isEnabled();
    setEnabled(false);
    if (entry)
        entry->setEnabled(false);
    PositionChart::open(m_session, this, request, caption);
    setEnabled(true);
    if (entry)
        entry->setEnabled(entryWasEnabled);
}

ExportSource MonthlyResultsScreen::exportSource() const
{
    // The choice follows the Detalhado option as currently checked.
    return optTipo[3]->isChecked() ? ExportSource::MonthlyResultsDetailed : ExportSource::MonthlyResults;
}

ExportGrid MonthlyResultsScreen::exportGrid() const
{
    ExportGrid grid;
    for (int c = 0; c < m_main->columnCount(); ++c)
        grid.widthsTwips << grdconsulta->columnWidth(c) * TwipsPerPixel;
    for (int r = 0; r < m_main->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < m_main->columnCount(); ++c) {
            const QModelIndex index = m_main->index(r, c);
            // Each cell's alignment goes out as its code through alignmentCode.
            row << ExportCell{m_main->text(r, c), alignmentCode(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()))};
        }
        grid.rows << row;
    }
    return grid;
}

void MonthlyResultsScreen::exportResults()
{
    // Fewer than two rows leave too little to export; a message is shown instead.
    if (m_main->rowCount() < 2) {
        m_session.prompter().message(QStringLiteral("Dados insuficientes para gerar arquivo"));
        return;
    }
    // The export keeps reading this screen's grid while it stays open; a second click brings
    // it forward instead of opening another.
    QPointer<MonthlyResultsScreen> self(this);
    GridExportWindow *window = GridExportWindow::openFor(
        m_session, this, [self] { return self ? self->exportGrid() : ExportGrid(); },
        [self] { return self ? self->exportSource() : ExportSource::Other; });
    // A spreadsheet holds both grids: the consult and its totals.
    window->setSheets([self]() -> QList<XlsxSheet> { return self ? self->spreadsheetSheets() : QList<XlsxSheet>(); });
}

QList<XlsxSheet> MonthlyResultsScreen::spreadsheetSheets() const
{
    // The sheets are the main grid and the totals grid, each with the same number of heading rows.
    return {XlsxSheet{QStringLiteral("Consulta"), exportGrid(), m_grid.headingRows, 0},
            XlsxSheet{QStringLiteral("Totais"), ExportGridOf(grdConsultaT, false), m_grid.headingRows, 1}};
}

MonthlyReportData MonthlyResultsScreen::reportData() const
{
    MonthlyReportData d;
    d.filters = m_check.filters;
    d.baseDate = m_check.baseDate;
    const QStringList ends = monthEnds(m_check.baseDate);
    for (int k = 1; k <= 6; ++k)
        d.monthHeadings << monthHeading(ends, m_check.baseDate, k);
    // The rows in the order the grid shows them, amounts from the cells' sort keys.
    const int amounts = m_grid.shownColumns - 1;
    // A result without data gives a report with no rows, but with its totals and footer.
    for (int r = m_grid.headingRows; r < m_main->rowCount() && !m_grid.noData; ++r) {
        MonthlyReportData::Row row;
        row.aplicacao = m_main->text(r, 0);
        for (int a = 0; a < amounts; ++a)
            row.amounts << Money::fromUnits(m_main->cell(r, 1 + a).sortKey.toLongLong());
        d.rows << row;
    }
    // The totals come from m_result, not from the totals grid.
    d.hasTotals = m_result.hasTotals;
    d.totals.aplicacao = m_result.totals.aplicacao;
    d.totals.amounts = m_result.totals.amounts;
    for (QLabel *l : {lblTotal1a2, lblTotal3a4, lblTotal5a6, lblTotal})
        d.footerCaptions << l->text();
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        d.footerValues << t->text();
    d.empresaNome = m_session.context().empresaNome;
    d.printedAt = QDateTime::currentDateTime();
    return d;
}

bool MonthlyResultsScreen::printResults()
{
    const MonthlyReportData data = reportData();
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printMonthlyReportHeader(report, data); };
    job.body = [data](ListReport &report) { layoutMonthlyReport(report, data); };
    bool printed = false;
    {
        // All six buttons stay busy while the print runs.
        BusyButtons busy({cmdLimpar, cmdFim, cmdConsultar, cmdGrafPos, cmdGeraArq, cmdImprimir});
        printed = printListReport(m_session.prompter(), job);
    }
    // Fim takes focus only after something was printed.
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

void MonthlyResultsScreen::clearScreen()
{
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    // Spans, rows and totals all go, and the grids and result buttons are disabled until the next
    // consult.
    grdconsulta->clearSpans();
    grdConsultaT->clearSpans();
    m_main->clear();
    m_totals->clear();
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        t->clear();
    txtInicial->clear();
    txtMoeda->setText(m_moedaPadrao);
    txtAplicacaoInicial->clear();
    txtAplicacaoFinal->setText(QStringLiteral("ZZZZZZZZZZZZZZZ"));
    txtCategoriaInicial->clear();
    txtCategoriaFinal->setText(QStringLiteral("ZZ"));
    // While m_optionsSilent is raised, applyOption shows no message and runs no consult, so the
    // option resets cannot start a consult.
    m_optionsSilent = true;
    optTipo[0]->setChecked(true);
    optOpcaoEmp[1]->setChecked(true);
    optLancamentos[0]->setChecked(true);
    chkMil->setChecked(true);
    optValor[1]->setChecked(true);
    m_optionsSilent = false;
    resetLabels();
    cmdConsultar->setEnabled(true);
    txtInicial->setFocus(Qt::OtherFocusReason);
}

void MonthlyResultsScreen::closeConsult()
{
    const ResultView::Outcome out = m_view.drop();
    // A locked drop closes without a message. Any other failure shows the error and calls EndRun
    // before the screen closes.
    if (!out.ok && !out.locked) {
        ShowErrorBox(m_session, out.error, out.boxText);
        EndRun(m_session);
    }
    closeScreen();
}

void MonthlyResultsScreen::closeEvent(QCloseEvent *event)
{
    // However the screen closes, its view goes with it.
    m_view.drop();
    Screen::closeEvent(event);
}

void MonthlyResultsScreen::f2Pressed(QWidget *field)
{
    if (field == txtMoeda) {
        acceptLookup(txtMoeda, CodeLookup::choose(m_session, this, {QStringLiteral("Selecione uma Moeda"), kCurrencyLookupSql, {}}));
    } else if (field == txtInicial) {
        // An empty date field first takes the server's date, so the calendar always has a valid
        // day to start from.
        if (DateFieldDigits(txtInicial->text()).isEmpty())
            txtInicial->setText(ServerNow(m_session).date().toString(QStringLiteral("ddMMyyyy")));
        // The calendar opens only for a valid date, and the field changes only when a day is
        // chosen.
        QDate date = QDate::fromString(ExpandYear(DateFieldDigits(txtInicial->text())), QStringLiteral("ddMMyyyy"));
        if (date.isValid() && CalendarWindow::GetDate(m_session, date, QString(), txtInicial))
            txtInicial->setText(date.toString(QStringLiteral("ddMMyyyy")));
        txtInicial->setFocus(Qt::OtherFocusReason);
    } else if (field == txtAplicacaoInicial || field == txtAplicacaoFinal) {
        // "Contas a Pagar" and "Contas a Receber": the applications the results can hold.
        acceptLookup(field, ApplicationLookup::choose(m_session, this, {1, 2}));
    } else if (field == txtCategoriaInicial || field == txtCategoriaFinal) {
        // The category look-up takes the same two values as the application look-up.
        acceptLookup(field, CategoryLookup::choose(m_session, this, {1, 2}));
    }
}

} // namespace gtr
