/*
 * The MDI screen for monthly revenue and expense by application: the user enters a base date,
 * currency, application and category ranges and options; consultar validates them and runs the
 * consult through a ResultView held for the screen's lifetime, and buildResultGrid turns the
 * result into the main grid, the totals grid and the footer. A heading click sorts the data rows,
 * a double click opens a chart or the documents behind an amount, and the buttons chart, export or
 * print what was found. m_check, m_result and m_grid hold the last successful consult, which every
 * later action reads instead of the fields as edited since; the view is dropped on Fim and on
 * every close.
 */
#include "frmConGtrAno.h"
#include "ScreenConventions.h"

#include "Conversions.h"
#include "DbSession.h"
#include "DrillDown.h"
#include "GridHelpers.h"
#include "HelpService.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "frmCalendar.h"
#include "frmGridAplicacao.h"
#include "frmGridCategoria.h"
#include "MonthlyReport.h"
#include "WidgetReportWriter.h"
#include "frmGridAll.h"
#include "frmConsTitulos.h"
#include "frmGrafPosicao.h"
#include "frmTabExpGrid.h"
#include "mdiMain.h"
#include "SqlText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gtr {

namespace {

// Removes the mask's slashes and trims: "05/03/2024" gives "05032024", and an untouched field
// gives an empty text, which f2Pressed tests for.
QString digitsOf(const QLineEdit *field)
{
    QString text = field->text();
    text.remove(QLatin1Char('/'));
    return text.trimmed();
}

// The inverse of alignmentCode for the four codes; any other code becomes left and vertically
// centred.
Qt::Alignment qtAlignment(int code)
{
    switch (code) {
    case AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCentre: return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCentre: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Horizontal centre is tested first, then right with top or centre, so each of the four codes
// survives a round trip through qtAlignment.
int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return AlignCentre;
    if (a & Qt::AlignRight)
        return (a & Qt::AlignTop) ? AlignRightTop : AlignRightCentre;
    return AlignLeftCentre;
}

// The column header is hidden because the headings are data rows of m_grid; clicks on them arrive
// as cellClicked with a row below headingRows.
QTableWidget *newGrid(const QString &name, QWidget *parent)
{
    auto *grid = NewConsultGrid(parent, 0, name);
    grid->horizontalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return grid;
}

// The F2 currency list, code and name ordered by code.
const QString kCurrencyLookupSql =
    QStringLiteral("SELECT AMOED_CODIGO as Codigo, AMOED_DESCRICAO as Nome FROM GRLAMOED ORDER BY AMOED_CODIGO ");

} // namespace

// m_view is bound to the screen's session here and lives as long as the screen.
frmConGtrAno::frmConGtrAno(QWidget *parent) : Screen(QStringLiteral("frmConGtrAno"), parent), m_view(db())
{
    buildControls();
    registerFields();
    setStandardCaption(QStringLiteral("Receitas e Despesas Mensais por Aplicação"));
    setFixedFrame();
    setHelpTopic(HelpTopicForContext(1031));
    m_moedaPadrao = session().moedaPadrao;
    txtMoeda->setText(m_moedaPadrao);
    // The result buttons and both grids stay off until a consult succeeds.
    setResultButtons(false);
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    // Views an earlier version left behind go before this screen makes its own.
    if (db().isOpen())
        sweepLeftoverResultViews(db(), currentDialect());
}

frmConGtrAno::~frmConGtrAno() = default;

void frmConGtrAno::buildControls()
{
    auto *form = new QGridLayout;
    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    auto edit = [this](const char *name, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(length);
        return e;
    };
    txtInicial = edit("txtInicial", 10);
    txtInicial->setInputMask(QStringLiteral("99/99/9999"));
    txtMoeda = edit("txtMoeda", 5);
    txtAplicacaoInicial = edit("txtAplicaçãoInicial", 15);
    txtAplicacaoFinal = edit("txtAplicaçãoFinal", 15);
    // The final fields start filled with Z to their full length, so an untouched range runs from
    // blank to "ZZZZZZZZZZZZZZZ" and "ZZ".
    txtAplicacaoFinal->setText(QStringLiteral("ZZZZZZZZZZZZZZZ"));
    txtCategoriaInicial = edit("txtCategoriaInicial", 2);
    txtCategoriaFinal = edit("txtCategoriaFinal", 2);
    txtCategoriaFinal->setText(QStringLiteral("ZZ"));
    const int codeWidth = fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWWWW"));
    for (QLineEdit *e : {txtAplicacaoInicial, txtAplicacaoFinal})
        e->setMinimumWidth(codeWidth);

    form->addWidget(label(QStringLiteral("Data"), "lblData"), 0, 0);
    form->addWidget(txtInicial, 0, 1);
    form->addWidget(label(QStringLiteral("Moeda"), "lblMoeda"), 1, 0);
    form->addWidget(txtMoeda, 1, 1);
    form->addWidget(label(QStringLiteral("Aplicação"), "lblAplicação"), 0, 2);
    form->addWidget(txtAplicacaoInicial, 0, 3);
    form->addWidget(txtAplicacaoFinal, 1, 3);
    form->addWidget(label(QStringLiteral("Categoria"), "lblCategoria"), 0, 4);
    form->addWidget(txtCategoriaInicial, 0, 5);
    form->addWidget(txtCategoriaFinal, 1, 5);

    auto group = [this](const QString &title, const char *name) {
        auto *g = new QGroupBox(title, this);
        g->setObjectName(QString::fromUtf8(name));
        return g;
    };
    // Each button is named "name(i)" and its click goes to optionClicked; filtersFromFields
    // converts the index of the checked button, so the order of the texts is the order of
    // ResultKind and EntrySelection (optTipo 3 is Detalhado).
    auto radios = [this](QGroupBox *g, QRadioButton **out, const char *name, const QStringList &texts, bool vertical) {
        QBoxLayout *l = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(g)) : new QHBoxLayout(g);
        for (int i = 0; i < texts.size(); ++i) {
            out[i] = new QRadioButton(texts.at(i), g);
            out[i]->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i));
            l->addWidget(out[i]);
            connect(out[i], &QRadioButton::clicked, this, &frmConGtrAno::optionClicked);
        }
    };
    QGroupBox *fraTipo = group(QStringLiteral("Tipo"), "fraTipo");
    radios(fraTipo, optTipo, "optTipo", {QStringLiteral("Despesa"), QStringLiteral("Receita"), QStringLiteral("Saldo"), QStringLiteral("Detalhado")}, true);
    QGroupBox *fraPosicao = group(QStringLiteral("Posição"), "fraPosição");
    radios(fraPosicao, optOpcaoEmp, "optOpçãoEmp", {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, true);
    QGroupBox *fraLancamentos = group(QString(), "fraLançamentos");
    radios(fraLancamentos, optLancamentos, "optLançamentos",
           {QStringLiteral("Todos os Lançamentos"), QStringLiteral("Sem Lançamentos Bancários"), QStringLiteral("Só Lançamentos Bancários")}, true);
    QGroupBox *fraValor = group(QStringLiteral("Valor"), "fraValor");
    radios(fraValor, optValor, "optValor", {QStringLiteral("Líquido"), QStringLiteral("Bruto")}, true);
    chkMil = new QCheckBox(QStringLiteral("Valor expresso em milhares"), this);
    chkMil->setObjectName(QStringLiteral("chkMil"));
    connect(chkMil, &QCheckBox::clicked, this, &frmConGtrAno::optionClicked);
    // The defaults: Despesa, Empresa, all entries, Líquido and amounts in thousands.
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

    grdconsulta = newGrid(QStringLiteral("grdconsulta"), this);
    grdConsultaT = newGrid(QStringLiteral("grdConsultaT"), this);
    // The totals grid has no horizontal bar of its own; the main grid's bar drives it so their
    // columns stay aligned.
    grdConsultaT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(grdconsulta->horizontalScrollBar(), &QScrollBar::valueChanged, grdConsultaT->horizontalScrollBar(), &QScrollBar::setValue);
    connect(grdconsulta, &QTableWidget::cellClicked, this, &frmConGtrAno::headingOrDataClicked);
    connect(grdconsulta, &QTableWidget::cellDoubleClicked, this, &frmConGtrAno::cellDoubleClicked);

    auto *footer = new QHBoxLayout;
    footer->addStretch();
    auto pair = [&](QLabel *&lbl, QLineEdit *&txt, const char *lname, const char *tname, const QString &caption) {
        lbl = label(caption, lname);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txt = edit(tname, 20);
        txt->setReadOnly(true);
        txt->setAlignment(Qt::AlignRight);
        // Wide enough for "-999.999.999,99" plus 16 pixels.
        txt->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999,99")) + 16);
        footer->addWidget(lbl);
        footer->addWidget(txt);
    };
    // Placeholder captions for the layout, cleared below and written after each consult from the
    // month names.
    pair(lblTotal1a2, txtTotal1a2, "lblTotal1a2", "txtTotal1a2", QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal3a4, txtTotal3a4, "lblTotal3a4", "txtTotal3a4", QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal5a6, txtTotal5a6, "lblTotal5a6", "txtTotal5a6", QStringLiteral("Setembro/Dezembro"));
    pair(lblTotal, txtTotal, "lblTotal", "txtTotal", QStringLiteral("Total Geral"));
    for (QLabel *l : {lblTotal1a2, lblTotal3a4, lblTotal5a6})
        l->clear();
    // The hidden fields carry the chart's mode and side; openChart fills them and builds its
    // request from them.
    txtTipoRel = edit("txtTipoRel", 40);
    txtTipoRel2 = edit("txtTipoRel2", 10);
    txtTipoRel->hide();
    txtTipoRel2->hide();

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    cmdGrafPos = button(QString(), "cmdGrafPos");
    cmdGrafPos->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdGrafPos->setToolTip(QStringLiteral("Gráfico de todas as aplicações"));
    cmdGeraArq = button(QStringLiteral("&Gera Arq."), "cmdGeraArq");
    cmdImprimir = button(QStringLiteral("&Imprimir"), "cmdImprimir");
    cmdConsultar = button(QStringLiteral("&Consultar"), "cmdConsultar");
    cmdLimpar = button(QStringLiteral("&Limpar"), "cmdLimpar");
    cmdFim = button(QStringLiteral("&Fim"), "cmdFim");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdGrafPos, cmdGeraArq, cmdImprimir, cmdConsultar, cmdLimpar, cmdFim})
        buttons->addWidget(b);
    connect(cmdGrafPos, &QPushButton::clicked, this, &frmConGtrAno::grafPos);
    connect(cmdGeraArq, &QPushButton::clicked, this, &frmConGtrAno::geraArq);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmConGtrAno::imprimir);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmConGtrAno::consultar);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmConGtrAno::limpar);
    connect(cmdFim, &QPushButton::clicked, this, &frmConGtrAno::fim);

    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(options);
    main->addWidget(grdconsulta, 1);
    main->addWidget(grdConsultaT);
    main->addLayout(footer);
    main->addLayout(buttons);
    // Room for the status line the base keeps along the bottom edge.
    main->addSpacing(fontMetrics().height() + 8);
    resize(900, 600);
}

void frmConGtrAno::registerFields()
{
    // The date check normalises the typed digits and writes the result back; a failure goes
    // through refuse with the check's message. The last argument names the field that follows.
    addField(txtInicial, QStringLiteral("Informe a data base para o calculo dos ultimos 6 meses. F2 - Consulta Calendário."), nullptr,
             [this] {
                 const ConsultCheck c = checkConsultDate(digitsOf(txtInicial));
                 if (!c.ok)
                     return refuse(txtInicial, c.message);
                 txtInicial->setText(c.filters.inicial);
                 return true;
             },
             {txtMoeda});
    addField(txtMoeda, QStringLiteral("Informe o código da moeda para consulta. F2 - Consulta Moedas."), nullptr,
             [this] {
                 if (txtMoeda->text().trimmed().isEmpty())
                     return refuse(txtMoeda, QStringLiteral("Moeda inválida, não pode estar em branco"));
                 // The code is passed through SqlSafeText and brought to five characters by
                 // padCode before MoedaExists reads it, and the field keeps that form.
                 txtMoeda->setText(padCode(SqlSafeText(txtMoeda->text()), 5));
                 if (!MoedaExists(txtMoeda->text()))
                     return refuse(txtMoeda, QStringLiteral("Moeda não cadastrada. Verifique e corrija"));
                 return true;
             },
             {txtAplicacaoInicial});
    // The range fields have no check of their own; validateConsultFilters checks and normalises
    // them when the consult starts.
    addField(txtAplicacaoInicial, QStringLiteral("Informe a Aplicação inicial. F2 - Consulta Aplicações"), nullptr, {}, {txtAplicacaoFinal});
    addField(txtAplicacaoFinal, QStringLiteral("Informe a Aplicação final. F2 - Consulta Aplicações"), nullptr, {}, {txtCategoriaInicial});
    addField(txtCategoriaInicial, QStringLiteral("Informe o Categoria inicial. F2 - Consulta Categorias"), nullptr, {}, {txtCategoriaFinal});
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
    addControl(grdconsulta, QStringLiteral("Selecione o registro para ver o grafico, valores para consultar os documentos associados e "
                                           "coluna para ordenação."));
    addControl(cmdConsultar, QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
}

// Raw field texts only; validation happens in validateConsultFilters. The kind and entry selection
// come from the index of the checked radio, and with no entry radio checked the selection stays
// None.
ConsultFilters frmConGtrAno::filtersFromFields() const
{
    ConsultFilters f;
    f.inicial = digitsOf(txtInicial);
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

// Maps the check's failing field to the widget that takes focus; any field not listed falls back
// to the date.
QWidget *frmConGtrAno::fieldFor(ConsultField field) const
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

// Limpar and Fim are off while the consult runs and come back whatever its outcome.
bool frmConGtrAno::consultar()
{
    cmdLimpar->setEnabled(false);
    cmdFim->setEnabled(false);
    const ConsultCheck check = validateConsultFilters(filtersFromFields(), MoedaExists);
    // The fields show their normalised values, as the checks rewrite them.
    txtAplicacaoInicial->setText(check.filters.aplicacaoInicial);
    txtAplicacaoFinal->setText(check.filters.aplicacaoFinal);
    txtCategoriaInicial->setText(check.filters.categoriaInicial);
    txtCategoriaFinal->setText(check.filters.categoriaFinal);
    // The range fields were rewritten even when the check failed; the date and currency, and
    // m_check, only change on success, so a refused consult leaves the earlier result's state in
    // place.
    bool ok = check.ok;
    if (!ok) {
        refuse(fieldFor(check.focus), check.message);
    } else {
        txtInicial->setText(check.filters.inicial);
        txtMoeda->setText(check.filters.moeda);
        m_check = check;
        runMonthlyQuery();
    }
    cmdLimpar->setEnabled(true);
    cmdFim->setEnabled(true);
    return ok;
}

// Clears the footer values and disables the grids before running; on success it builds the grid
// texts, fills both grids and footer and enables the result buttons only when the result produced
// data.
void frmConGtrAno::runMonthlyQuery()
{
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        t->clear();
    WaitCursor busy;
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    // A new converter for each consult, so quotations are cached only within it.
    const ResultView::Outcome out = runMonthlyConsult(m_view, consultContext(m_check), m_result, quotationCachingConverter());
    if (!out.ok) {
        cmdConsultar->setEnabled(true);
        // A locked row gives only the warning: Consultar is back, but the grids stay disabled and
        // the result buttons off.
        if (out.locked) {
            Prompter::current().message(lockedRowMessage(), Prompter::Icon::Warning);
            return;
        }
        // Any other failure shows the error box and then calls EndRun.
        ShowErrorBox(out.error, out.boxText);
        EndRun();
        return;
    }
    m_grid = buildResultGrid(m_result, m_check.filters, m_check.baseDate);
    // Each consult starts sorting ascending on the first heading click.
    m_sortDescending = false;
    fillGrids();
    grdconsulta->setEnabled(true);
    grdConsultaT->setEnabled(true);
    grdconsulta->setFocus(Qt::OtherFocusReason);
    lblTotal1a2->setText(m_grid.footerCaptions.at(0));
    lblTotal3a4->setText(m_grid.footerCaptions.at(1));
    lblTotal5a6->setText(m_grid.footerCaptions.at(2));
    txtTotal1a2->setText(m_grid.footerValues.at(0));
    txtTotal3a4->setText(m_grid.footerValues.at(1));
    txtTotal5a6->setText(m_grid.footerValues.at(2));
    txtTotal->setText(m_grid.footerValues.at(3));
    setResultButtons(m_result.producedData);
    cmdConsultar->setEnabled(true);
    // The footer captions changed length: lay them out now, not on the next event pass.
    layout()->activate();
}

// Rebuilds a grid from its row texts: spans and items are cleared, column and row counts set from
// the texts, and each cell gets an item with its alignment.
void frmConGtrAno::fillGrids()
{
    auto fill = [](QTableWidget *grid, const QList<QVector<ExportCell>> &rows, int columns, int shown) {
        grid->clearSpans();
        grid->clear();
        grid->setColumnCount(columns);
        grid->setRowCount(int(rows.size()));
        HideGridColumns(grid, columns);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns && c < rows.at(r).size(); ++c) {
                const ExportCell &cell = rows.at(r).at(c);
                auto *item = new QTableWidgetItem(cell.text);
                item->setTextAlignment(qtAlignment(cell.alignment));
                // The sort copies never widen their columns: they stay hidden.
                if (c < shown && !cell.text.isEmpty())
                    PutGridCell(grid, r, c, qtAlignment(cell.alignment), cell.text);
                grid->setItem(r, c, item);
            }
    };
    fill(grdconsulta, m_grid.main, m_grid.columnCount(), m_grid.shownColumns);
    fill(grdConsultaT, m_grid.totals, m_grid.shownColumns, m_grid.shownColumns);
    // The totals grid takes the main grid's name column width so the amount columns line up below
    // it.
    grdConsultaT->setColumnWidth(0, grdconsulta->columnWidth(0));
    // The totals grid shows all of its rows without a scroll bar of its own.
    int height = 2 * grdConsultaT->frameWidth();
    for (int r = 0; r < grdConsultaT->rowCount(); ++r)
        height += grdConsultaT->rowHeight(r);
    grdConsultaT->setFixedHeight(height);
    grdConsultaT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool detailed = m_grid.tipo == ResultKind::Detalhado;
    // Spans and width alignment need a row under the headings: 2 for the other kinds and 3 for
    // Detalhado's two heading rows; the "Sem movimento" row counts.
    if (grdconsulta->rowCount() >= (detailed ? 3 : 2)) {
        if (detailed)
            for (int m = 0; m < 7; ++m) {
                // Each month heading spans its three kind columns at 1 + 3 * m: month 0 covers 1
                // to 3, the total 19 to 21.
                grdconsulta->setSpan(0, 1 + 3 * m, 1, 3);
                grdConsultaT->setSpan(0, 1 + 3 * m, 1, 3);
            }
        alignGridWidths();
    }
    // The first data row when there is one, otherwise row 0.
    grdconsulta->setCurrentCell(m_grid.headingRows < grdconsulta->rowCount() ? m_grid.headingRows : 0, 0);
    // The heading rows stay in view after the fill.
    grdconsulta->scrollToTop();
}

// Both grids take the wider of their two widths per column, so a column sized by a long total also
// widens above it.
void frmConGtrAno::alignGridWidths()
{
    // The cell's own padding, which the width of a text and two blanks leaves out.
    const int padding = 2 * (grdconsulta->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdconsulta) + 1);
    for (int c = 0; c < m_grid.shownColumns; ++c) {
        int w = std::max(grdconsulta->columnWidth(c), grdConsultaT->columnWidth(c));
        // Padding is added only to columns with a width, so columns at 0 stay hidden.
        if (w > 0)
            w += padding;
        grdconsulta->setColumnWidth(c, w);
        grdConsultaT->setColumnWidth(c, w);
    }
}

void frmConGtrAno::setResultButtons(bool enabled)
{
    cmdGrafPos->setEnabled(enabled);
    cmdGeraArq->setEnabled(enabled);
    cmdImprimir->setEnabled(enabled);
}

// m_optionsSilent is set by limpar while it resets the radios, so that reset neither shows the
// Grupo message nor reruns the consult.
void frmConGtrAno::optionClicked()
{
    QObject *from = sender();
    if (from == optOpcaoEmp[0] && !m_optionsSilent)
        Prompter::current().message(QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"));
    if (m_optionsSilent)
        return;
    // With results shown (Imprimir on), changing an option reruns the consult so the grid matches
    // the options.
    if (cmdImprimir->isEnabled()) {
        consultar();
        return;
    }
    // Without results, focus moves on: from a kind to the Empresa option, from a value option to
    // Consultar when it is enabled.
    for (QRadioButton *o : optTipo)
        if (from == o)
            optOpcaoEmp[1]->setFocus(Qt::OtherFocusReason);
    for (QRadioButton *o : optValor)
        if (from == o && cmdConsultar->isEnabled())
            cmdConsultar->setFocus(Qt::OtherFocusReason);
}

// Only a click on a heading row of a visible column sorts.
void frmConGtrAno::headingOrDataClicked(int row, int column)
{
    if (row < m_grid.headingRows && column < m_grid.shownColumns && grdconsulta->columnWidth(column) > 0)
        sortBy(column);
}

// Each data row's items are taken out whole and put back in sorted order, so a row's cells never
// separate. Column 0 sorts by the name text; any other column by the Money parsed from the item at
// column + shownColumns - 1, zero when that item is missing.
void frmConGtrAno::sortBy(int column)
{
    const int first = m_grid.headingRows;
    const int rows = grdconsulta->rowCount();
    const int columns = grdconsulta->columnCount();
    if (m_grid.noData || rows - first < 1)
        return;
    struct Row {
        QList<QTableWidgetItem *> items;
        QString text;
        Money amount;
    };
    const int copy = column == 0 ? -1 : column + m_grid.shownColumns - 1;
    QList<Row> data;
    for (int r = first; r < rows; ++r) {
        Row row;
        for (int c = 0; c < columns; ++c)
            row.items << grdconsulta->takeItem(r, c);
        row.text = row.items.at(0) ? row.items.at(0)->text() : QString();
        if (copy >= 0 && row.items.at(copy))
            row.amount = parseSortCopy(row.items.at(copy)->text());
        data << row;
    }
    const bool descending = m_sortDescending;
    // stable_sort keeps rows with equal keys in their current order, so sorting by one column
    // after another keeps the earlier order among ties.
    std::stable_sort(data.begin(), data.end(), [&](const Row &a, const Row &b) {
        if (copy < 0)
            return descending ? QString::compare(b.text, a.text) < 0 : QString::compare(a.text, b.text) < 0;
        return descending ? b.amount < a.amount : a.amount < b.amount;
    });
    for (int i = 0; i < data.size(); ++i)
        for (int c = 0; c < columns; ++c)
            grdconsulta->setItem(first + i, c, data.at(i).items.at(c));
    // The direction alternates on every sort, whichever column is clicked.
    m_sortDescending = !m_sortDescending;
}

// Headings, an empty result or a missing view give nothing. Column 0 opens the application's
// chart; an amount column opens the documents behind it, with the statement built from m_check and
// the live view's name and handed over through handOff before the list opens in the consult's
// currency.
void frmConGtrAno::cellDoubleClicked(int row, int column)
{
    if (row < m_grid.headingRows || m_grid.noData || !m_view.exists())
        return;
    const QTableWidgetItem *code = grdconsulta->item(row, 0);
    const QString aplicacao = code ? code->text() : QString();
    if (column == 0) {
        openChart(QStringLiteral("GridsPos"), aplicacao,
                  QStringLiteral("Evolução da Aplicação no Período ") + aplicacao.trimmed() + QStringLiteral(" (em milhares)"));
        return;
    }
    ResultStatementContext context = consultContext(m_check);
    context.viewName = m_view.viewName();
    handOff().lookupCaption = drillDownCaption(aplicacao);
    handOff().lookupSql = drillDownSql(context, column, aplicacao);
    frmConsTitulos::open(this, drillDownHeading(), m_check.filters.moeda);
    grdconsulta->setFocus(Qt::OtherFocusReason);
}

void frmConGtrAno::grafPos()
{
    if (!m_view.exists())
        return;
    openChart(QStringLiteral("BotaoPos"), QString(), QStringLiteral("Evolução das Aplicações no Período (em milhares)"));
}

// Saldo and Detalhado both chart the balance side.
QString frmConGtrAno::chartSide() const
{
    const ResultKind t = m_check.filters.tipo;
    return (t == ResultKind::Saldo || t == ResultKind::Detalhado) ? QStringLiteral("Saldo")
        : t == ResultKind::Despesa                               ? QStringLiteral("Despesa")
                                                                 : QStringLiteral("Receita");
}

void frmConGtrAno::openChart(const QString &mode, const QString &aplicacao, const QString &caption)
{
    // The mode and the view's name form one text, as "GridsPos" or "BotaoPos" followed by the
    // name.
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
    auto *main = qobject_cast<mdiMain *>(window());
    QAction *entry = main ? main->menuEntry(QStringLiteral("mnuConGtrAno")) : nullptr;
    // The screen and its menu entry are off while frmGrafPosicao::open runs; the entry then gets
    // back the state it had, not simply enabled.
    const bool entryWasEnabled = entry && entry->isEnabled();
    setEnabled(false);
    if (entry)
        entry->setEnabled(false);
    frmGrafPosicao::open(this, request, caption);
    setEnabled(true);
    if (entry)
        entry->setEnabled(entryWasEnabled);
}

// Read from the radio as it is now, not from m_check.
ExportSource frmConGtrAno::exportSource() const
{
    return optTipo[3]->isChecked() ? ExportSource::MonthlyResultsDetailed : ExportSource::MonthlyResults;
}

// The grid as shown: widths converted from pixels to twips (hidden columns give 0), a missing item
// as an empty cell, and alignments mapped back to their codes.
ExportGrid frmConGtrAno::exportGrid() const
{
    ExportGrid grid;
    for (int c = 0; c < grdconsulta->columnCount(); ++c)
        grid.widthsTwips << grdconsulta->columnWidth(c) * TwipsPerPixel;
    for (int r = 0; r < grdconsulta->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < grdconsulta->columnCount(); ++c) {
            const QTableWidgetItem *item = grdconsulta->item(r, c);
            row << (item ? ExportCell{item->text(), alignmentCode(Qt::Alignment(item->textAlignment()))} : ExportCell{});
        }
        grid.rows << row;
    }
    return grid;
}

void frmConGtrAno::geraArq()
{
    // Fewer than two rows means at most the heading row, with no data to write.
    if (grdconsulta->rowCount() < 2) {
        Prompter::current().message(QStringLiteral("Dados insuficientes para gerar arquivo"));
        return;
    }
    // The export keeps reading this screen's grid while it stays open; a second click brings
    // it forward instead of opening another.
    QPointer<frmConGtrAno> self(this);
    // The QPointer lets the export outlive the screen: once it is gone the callbacks give an empty
    // grid and ExportSource::Other.
    frmTabExpGrid::openFor(this, [self] { return self ? self->exportGrid() : ExportGrid(); },
                           [self] { return self ? self->exportSource() : ExportSource::Other; });
}

// Filters, base date and month headings come from m_check, so the report follows the consult and
// not fields edited since; footer captions and values are read from the screen's labels.
MonthlyReportData frmConGtrAno::reportData() const
{
    MonthlyReportData d;
    d.filters = m_check.filters;
    d.baseDate = m_check.baseDate;
    const QStringList ends = monthEnds(m_check.baseDate);
    for (int k = 1; k <= 6; ++k)
        d.monthHeadings << monthHeading(ends, m_check.baseDate, k);
    // The rows in the order the grid shows them, amounts from the hidden copies.
    const int amounts = m_grid.shownColumns - 1;
    // Rows follow the grid's current, possibly sorted, order; with no data no row is added.
    for (int r = m_grid.headingRows; r < grdconsulta->rowCount() && !m_grid.noData; ++r) {
        MonthlyReportData::Row row;
        row.aplicacao = grdconsulta->item(r, 0) ? grdconsulta->item(r, 0)->text() : QString();
        for (int a = 0; a < amounts; ++a) {
            const QTableWidgetItem *copy = grdconsulta->item(r, m_grid.shownColumns + a);
            row.amounts << (copy ? parseSortCopy(copy->text()) : Money());
        }
        d.rows << row;
    }
    // Totals come from m_result, not from the totals grid.
    d.hasTotals = m_result.hasTotals;
    d.totals.aplicacao = m_result.totals.aplicacao;
    d.totals.amounts = m_result.totals.amounts;
    for (QLabel *l : {lblTotal1a2, lblTotal3a4, lblTotal5a6, lblTotal})
        d.footerCaptions << l->text();
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        d.footerValues << t->text();
    d.empresaNome = session().empresaNome;
    d.printedAt = QDateTime::currentDateTime();
    return d;
}

bool frmConGtrAno::imprimir()
{
    cmdLimpar->setEnabled(false);
    cmdFim->setEnabled(false);
    // The data is built once and copied into both callbacks, so heading and body print the same
    // snapshot.
    const MonthlyReportData data = reportData();
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printMonthlyReportHeader(report, data); };
    job.body = [data](ListReport &report) { layoutMonthlyReport(report, data); };
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    const bool printed = printListReport(job);
    cmdConsultar->setEnabled(true);
    // After printing the result buttons come back on whether or not anything printed; only a
    // printed report moves focus to Fim.
    setResultButtons(true);
    cmdLimpar->setEnabled(true);
    cmdFim->setEnabled(true);
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

// Empties both grids and the footer and resets the fields to their defaults, except the value
// option, which is set to Bruto here. The view, m_check and m_result are left as they were.
void frmConGtrAno::limpar()
{
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    grdconsulta->setEnabled(false);
    grdConsultaT->setEnabled(false);
    grdconsulta->clear();
    grdconsulta->setRowCount(0);
    grdConsultaT->clear();
    grdConsultaT->setRowCount(0);
    for (QLineEdit *t : {txtTotal1a2, txtTotal3a4, txtTotal5a6, txtTotal})
        t->clear();
    txtInicial->clear();
    txtMoeda->setText(m_moedaPadrao);
    txtAplicacaoInicial->clear();
    txtAplicacaoFinal->setText(QStringLiteral("ZZZZZZZZZZZZZZZ"));
    txtCategoriaInicial->clear();
    txtCategoriaFinal->setText(QStringLiteral("ZZ"));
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

void frmConGtrAno::fim()
{
    const ResultView::Outcome out = m_view.drop();
    // A drop that failed on a locked row is passed over silently; any other failure shows its box
    // and calls EndRun; the screen closes in every case.
    if (!out.ok && !out.locked) {
        ShowErrorBox(out.error, out.boxText);
        EndRun();
    }
    closeScreen();
}

void frmConGtrAno::closeEvent(QCloseEvent *event)
{
    // However the screen closes, its view goes with it.
    m_view.drop();
    Screen::closeEvent(event);
}

// F2 opens the lookup that suits the field. For the date, an empty field is first filled with the
// server's today; the calendar opens only when the text, with its year expanded by ExpandYear,
// makes a valid date, and a chosen date is written back as ddMMyyyy.
void frmConGtrAno::f2Pressed(QWidget *field)
{
    if (field == txtMoeda) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Moeda");
        handOff().lookupSql = kCurrencyLookupSql;
        frmGridAll::open(this);
    } else if (field == txtInicial) {
        if (digitsOf(txtInicial).isEmpty())
            txtInicial->setText(ServerNow().date().toString(QStringLiteral("ddMMyyyy")));
        QDate date = QDate::fromString(ExpandYear(digitsOf(txtInicial)), QStringLiteral("ddMMyyyy"));
        if (date.isValid() && frmCalendar::GetDate(date, QString(), txtInicial))
            txtInicial->setText(date.toString(QStringLiteral("ddMMyyyy")));
        txtInicial->setFocus(Qt::OtherFocusReason);
    } else if (field == txtAplicacaoInicial || field == txtAplicacaoFinal) {
        // "Contas a Pagar" and "Contas a Receber": the applications the results can hold.
        frmGridAplicacao::open(this, {1, 2});
    } else if (field == txtCategoriaInicial || field == txtCategoriaFinal) {
        // The same two kinds, 1 and 2, limit the category list as they limit the applications.
        frmGridCategoria::open(this, {1, 2});
    }
}

} // namespace gtr
