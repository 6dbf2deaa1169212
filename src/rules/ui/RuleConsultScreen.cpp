/*
 * Queries allocation rules, filtered by origin (expenses, receipts or both) and by ranges of
 * origin application, category, destination application, percentage and company. Results appear in
 * a twelve-column grid where a disregarded category's cell is painted red. runConsult reads the
 * fields into RuleConsultFilters, normalises them and writes them back, checks them, runs
 * runRuleConsult and fills the grid. The filters of the last successful query are kept in
 * m_queried for the printed heading. Gera Arq. and Imprimir are enabled only when the last query
 * returned rows, and both work from the grid's current contents.
 */
#include "rules/ui/RuleConsultScreen.h"

#include "common/Conversions.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "lookups/ui/CodeLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"
#include "services/ReferenceLookups.h"
#include "services/ReportLayout.h"
#include "services/ui/WidgetReportWriter.h"
#include "rules/ui/GridWidths.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/HelpService.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/GridExportWindow.h"
#include "shell/ui/MainWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace gtr {

namespace {

// Positions in the row fillGrid builds: 5 is the category code, 9 the percentage and 10 the date
// of the last update, out of 12 columns.
constexpr int Columns = 12;
constexpr int PercentColumn = 9;
constexpr int DateColumn = 10;
constexpr int CategoryColumn = 5;
// kDisregarded fills the category cells of disregarded rows; kLegend fills the legend swatch next
// to its explanation.
const QColor kDisregarded(255, 0, 0);
const QColor kLegend(255, 128, 128);

// Export alignments match the on-screen ones: the percentage is right-aligned, the date centred,
// and every other column left-aligned.
int exportAlignment(int column)
{
    return column == PercentColumn ? AlignRightCentre : column == DateColumn ? AlignCentre : AlignLeftCentre;
}

Qt::Alignment columnAlignment(int column)
{
    return (column == PercentColumn ? Qt::AlignRight : column == DateColumn ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

// Builds the origin check boxes, the filter grid, the hidden result grid, the legend and the
// buttons. It then registers the fields in the tab order, which ends with the grid and the
// buttons. Only the two percentage fields get validators.
RuleConsultScreen::RuleConsultScreen(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmConGtrRat"), parent)
{
    WaitCursor busy;
    FormBuilder form(this);
    auto *fraOrigem = new QGroupBox(this);
    fraOrigem->setObjectName(QStringLiteral("Frame1"));
    auto *origins = new QVBoxLayout(fraOrigem);
    // Index 0 is Despesas and 1 is Receitas; typedFilters and fieldFor rely on this order. Both
    // boxes start checked, and a click on either runs checkOrigins.
    const QString origemTexts[2] = {QStringLiteral("Despesas"), QStringLiteral("Receitas")};
    for (int i = 0; i < 2; ++i) {
        chkTipoRec[i] = new QCheckBox(origemTexts[i], fraOrigem);
        chkTipoRec[i]->setObjectName(QStringLiteral("chkTipoRec(%1)").arg(i));
        chkTipoRec[i]->setChecked(true);
        origins->addWidget(chkTipoRec[i]);
        connect(chkTipoRec[i], &QCheckBox::clicked, this, [this] { checkOrigins(); });
    }
    // Final fields default to the top of their range: fifteen Zs for applications, ZZ for
    // categories, 100 for the percentage and 99 for companies. The initial ones default to blank,
    // 0 and 00.
    const QString z15(15, QLatin1Char('Z'));
    txtAplicacaoaRInicial = form.codeField(QStringLiteral("txtAplicaçãoaRInicial"), 15);
    txtAplicacaoaRFinal = form.codeField(QStringLiteral("txtAplicaçãoaRFinal"), 15, z15);
    txtCategoriaInicial = form.codeField(QStringLiteral("txtCategoriaInicial"), 2);
    txtCategoriaFinal = form.codeField(QStringLiteral("txtCategoriaFinal"), 2, QStringLiteral("ZZ"));
    txtAplicacaoInicial = form.codeField(QStringLiteral("txtAplicaçãoInicial"), 15);
    txtAplicacaoFinal = form.codeField(QStringLiteral("txtAplicaçãoFinal"), 15, z15);
    txtPercInicial = form.codeField(QStringLiteral("txtPercInicial"), 6, QStringLiteral("0"));
    txtPercFinal = form.codeField(QStringLiteral("txtPercFinal"), 6, QStringLiteral("100"));
    for (QLineEdit *e : {txtPercInicial, txtPercFinal})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtEmpresaInicial = form.codeField(QStringLiteral("txtEmpresaInicial"), 2, QStringLiteral("00"));
    txtEmpresaFinal = form.codeField(QStringLiteral("txtEmpresaFinal"), 2, QStringLiteral("99"));

    // The filters stand in columns: a heading over the initial and the final value of each.
    QGridLayout *filters = form.grid();
    // The origin frame spans the three rows of column 0, and each heading with its initial and
    // final fields fills one column from 1 to 5. Column 6 takes the spare width.
    filters->addWidget(fraOrigem, 0, 0, 3, 1);
    const struct {
        QString heading;
        QString name;
        QLineEdit *first;
        QLineEdit *second;
    } pairs[] = {{QStringLiteral("Aplicação a Ratear"), QStringLiteral("lblAplicaçãoaR"), txtAplicacaoaRInicial, txtAplicacaoaRFinal},
                 {QStringLiteral("Categoria"), QStringLiteral("lblCategoria"), txtCategoriaInicial, txtCategoriaFinal},
                 {QStringLiteral("Aplicação"), QStringLiteral("lblAplicação"), txtAplicacaoInicial, txtAplicacaoFinal},
                 {QStringLiteral("Perc. (%)"), QStringLiteral("lblPerc"), txtPercInicial, txtPercFinal},
                 {QStringLiteral("Empresa"), QStringLiteral("lblEmpresa"), txtEmpresaInicial, txtEmpresaFinal}};
    int column = 1;
    for (const auto &p : pairs) {
        filters->addWidget(form.label(p.heading, p.name), 0, column);
        filters->addWidget(p.first, 1, column);
        filters->addWidget(p.second, 2, column);
        ++column;
    }
    filters->setColumnStretch(column, 1);

    m_rules = new GridModel(this);
    m_rules->setHeaders({QString(), QString(), QStringLiteral("Empresa"), QString(), QStringLiteral("Aplicação a Ratear"), QString(),
                         QStringLiteral("Categoria"), QString(), QStringLiteral("Aplicação"), QStringLiteral("Perc. Rateio"),
                         QStringLiteral("Ult. Atual."), QString()});
    for (int c = 0; c < Columns; ++c)
        m_rules->setColumnAlignment(c, columnAlignment(c));
    grdconsulta = NewGridView(this, m_rules, QStringLiteral("grdconsulta"));
    // Codes keep their trailing blanks in the cells: clip them rather than show an ellipsis.
    grdconsulta->setTextElideMode(Qt::ElideNone);
    grdconsulta->setMinimumSize(760, 220);
    HeaderSort::Options sorting;
    sorting.minimumRows = 2;
    new HeaderSort(grdconsulta, m_rules, sorting);
    // The grid stays hidden until fillGrid shows it after a query.
    grdconsulta->hide();
    form.wide(grdconsulta, 1);
    form.stretch();

    // A small filled swatch in the legend colour, placed before the label that explains it.
    auto *xDescritivo = new QLabel(this);
    xDescritivo->setObjectName(QStringLiteral("xDescritivo"));
    xDescritivo->setFixedSize(24, 12);
    xDescritivo->setAutoFillBackground(true);
    QPalette legend = xDescritivo->palette();
    legend.setColor(QPalette::Window, kLegend);
    xDescritivo->setPalette(legend);
    QLabel *lblLegenda = form.label(QStringLiteral("Categorias a desconsiderar nos calculos de resultados"), QStringLiteral("lblLegenda"));

    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdGeraArq = form.button(QStringLiteral("&Gera Arq."), QStringLiteral("cmdGeraArq"));
    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdConsultar, cmdGeraArq, cmdImprimir, cmdLimpar, cmdFim}, {xDescritivo, lblLegenda});
    resize(980, 560);

    addControl(chkTipoRec[0], QStringLiteral("Informe a origem da informação a consultar"));
    addControl(chkTipoRec[1], QStringLiteral("Informe a origem da informação a consultar"));
    clickOnEnter({chkTipoRec[0], chkTipoRec[1]});
    addField(txtAplicacaoaRInicial, QStringLiteral("Informe a Aplicação a Ratear Inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoaRFinal});
    addField(txtAplicacaoaRFinal, QStringLiteral("Informe a Aplicação a Ratear Final. F2 - Consulta Aplicações"), nullptr, {},
             {txtCategoriaInicial});
    addField(txtCategoriaInicial, QStringLiteral("Informe o Categoria inicial. F2 - Consulta Categorias"), nullptr, {},
             {txtCategoriaFinal});
    addField(txtCategoriaFinal, QStringLiteral("Informe o Categoria final. F2 - Consulta Categorias"), nullptr, {}, {txtAplicacaoInicial});
    addField(txtAplicacaoInicial, QStringLiteral("Informe a Aplicação inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoFinal});
    addField(txtAplicacaoFinal, QStringLiteral("Informe a Aplicação final. F2 - Consulta Aplicações"), nullptr, {}, {txtPercInicial});
    addField(txtPercInicial, QStringLiteral("Informe o percentual de rateio inicial"), nullptr, [this] { return percentEntered(true); },
             {txtPercFinal});
    addField(txtPercFinal, QStringLiteral("Informe o percentual de rateio final"), nullptr, [this] { return percentEntered(false); },
             {txtEmpresaInicial});
    addField(txtEmpresaInicial, QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta códigos de Empresas."), nullptr, {},
             {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o código da empresa Final. F2 - Consulta códigos de Empresas."), nullptr, {},
             {cmdConsultar});
    addControl(grdconsulta, QStringLiteral("Consultando informações conforme parâmetros solicitados. Selecione o campo para ordenação"));
    addControl(cmdConsultar, QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
    addControl(cmdGeraArq, QString());
    addControl(cmdImprimir, QString());
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    QWidget *order[] = {chkTipoRec[0],       chkTipoRec[1],       txtAplicacaoaRInicial,
                        txtAplicacaoaRFinal, txtCategoriaInicial, txtCategoriaFinal,
                        txtAplicacaoInicial, txtAplicacaoFinal,   txtPercInicial,
                        txtPercFinal,        txtEmpresaInicial,   txtEmpresaFinal,
                        cmdConsultar,        grdconsulta,         cmdGeraArq,
                        cmdImprimir,         cmdLimpar,           cmdFim};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(cmdConsultar, &QPushButton::clicked, this, &RuleConsultScreen::runConsult);
    connect(cmdGeraArq, &QPushButton::clicked, this, &RuleConsultScreen::exportRules);
    connect(cmdImprimir, &QPushButton::clicked, this, &RuleConsultScreen::printRules);
    connect(cmdLimpar, &QPushButton::clicked, this, &RuleConsultScreen::clearScreen);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // The result buttons stay off until a query returns rows.
    setResultButtons(false);
    setStandardCaption(QStringLiteral("Consulta informações de Rateio"));
    setHelpTopic(HelpTopicForContext(1017));
    setFixedFrame();
}

// Raw field texts plus the session's decimal character; normaliseConsultFilters does the cleaning.
RuleConsultFilters RuleConsultScreen::typedFilters() const
{
    RuleConsultFilters f;
    f.despesas = chkTipoRec[0]->isChecked();
    f.receitas = chkTipoRec[1]->isChecked();
    f.origemInicial = txtAplicacaoaRInicial->text();
    f.origemFinal = txtAplicacaoaRFinal->text();
    f.categoriaInicial = txtCategoriaInicial->text();
    f.categoriaFinal = txtCategoriaFinal->text();
    f.destinoInicial = txtAplicacaoInicial->text();
    f.destinoFinal = txtAplicacaoFinal->text();
    f.percInicial = txtPercInicial->text();
    f.percFinal = txtPercFinal->text();
    f.empresaInicial = txtEmpresaInicial->text();
    f.empresaFinal = txtEmpresaFinal->text();
    f.decimalSeparator = m_session.context().decimalChar();
    return f;
}

void RuleConsultScreen::showFilters(const RuleConsultFilters &f)
{
    txtAplicacaoaRInicial->setText(f.origemInicial);
    txtAplicacaoaRFinal->setText(f.origemFinal);
    txtCategoriaInicial->setText(f.categoriaInicial);
    txtCategoriaFinal->setText(f.categoriaFinal);
    txtAplicacaoInicial->setText(f.destinoInicial);
    txtAplicacaoFinal->setText(f.destinoFinal);
    txtPercInicial->setText(f.percInicial);
    txtPercFinal->setText(f.percFinal);
    txtEmpresaInicial->setText(f.empresaInicial);
    txtEmpresaFinal->setText(f.empresaFinal);
}

// Maps the field named by a failed check to the widget that should take focus. ConsultField::None
// returns nullptr, and any value without a case does too, so the focus then stays where it is.
QWidget *RuleConsultScreen::fieldFor(ConsultField field) const
{
    switch (field) {
    case ConsultField::TipoRec: return chkTipoRec[0];
    case ConsultField::OrigemFinal: return txtAplicacaoaRFinal;
    case ConsultField::CategoriaFinal: return txtCategoriaFinal;
    case ConsultField::DestinoFinal: return txtAplicacaoFinal;
    case ConsultField::PercInicial: return txtPercInicial;
    case ConsultField::PercFinal: return txtPercFinal;
    case ConsultField::EmpresaInicial: return txtEmpresaInicial;
    case ConsultField::None: break;
    }
    return nullptr;
}

// At least one origin must stay checked. If both are unchecked, the method warns, focuses Despesas
// and returns false. While runConsult holds m_validating it stops after that test. Otherwise a
// click re-runs the query when results are showing (Imprimir enabled) and moves to the first
// application field when they are not. For example, unchecking Receitas after a query that found
// rows re-queries at once with Despesas only.
bool RuleConsultScreen::checkOrigins()
{
    if (!chkTipoRec[0]->isChecked() && !chkTipoRec[1]->isChecked()) {
        m_session.prompter().message(QStringLiteral("Pelo menos uma origem deverá ser escolhida"), Prompter::Icon::Warning);
        chkTipoRec[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_validating)
        return true;
    if (cmdImprimir->isEnabled())
        runConsult();
    else
        txtAplicacaoaRInicial->setFocus(Qt::OtherFocusReason);
    return true;
}

// All filters are normalised together because the checks compare both ends of the range, but only
// this field's text is written back. A refusal keeps the focus in the field.
bool RuleConsultScreen::percentEntered(bool initial)
{
    QLineEdit *field = initial ? txtPercInicial : txtPercFinal;
    const RuleConsultFilters n = normaliseConsultFilters(typedFilters());
    field->setText(initial ? n.percInicial : n.percFinal);
    const ConsultCheck check = initial ? checkInitialPercent(n) : checkFinalPercent(n);
    if (!check.ok())
        return refuse(field, check.message);
    return true;
}

void RuleConsultScreen::setResultButtons(bool enabled)
{
    cmdGeraArq->setEnabled(enabled);
    cmdImprimir->setEnabled(enabled);
}

// Filters are normalised and shown before they are checked, so the user sees the values that were
// actually checked. A failed check warns and focuses the field it names. On a database error the
// error box appears, EndRun is called and Consultar is enabled again; the grid stays hidden and
// m_queried keeps the previous filters.
void RuleConsultScreen::runConsult()
{
    BusyButtons exits({cmdLimpar, cmdFim});
    const RuleConsultFilters f = normaliseConsultFilters(typedFilters());
    showFilters(f);
    // m_validating is held only around checkConsult; checkOrigins reads it.
    m_validating = true;
    const ConsultCheck check = checkConsult(f);
    m_validating = false;
    if (!check.ok()) {
        m_session.prompter().message(check.message, Prompter::Icon::Warning);
        if (QWidget *w = fieldFor(check.field))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    DbError error;
    QList<RuleConsultRow> rows;
    {
        WaitCursor busy;
        // The grid is hidden and disabled while the query runs; fieldEntered also keeps the focus
        // out of the line edits while Consultar is off.
        grdconsulta->hide();
        grdconsulta->setEnabled(false);
        rows = runRuleConsult(m_session, f, &error);
    }
    if (error) {
        ShowErrorBox(m_session, error);
        EndRun(m_session);
        cmdConsultar->setEnabled(true);
        return;
    }
    m_queried = f;
    fillGrid(rows);
    setResultButtons(!rows.isEmpty());
    cmdConsultar->setEnabled(true);
    grdconsulta->setFocus(Qt::OtherFocusReason);
}

// Builds one row per result and paints the category cell red for disregarded ones. An empty result
// becomes a single row that shows "Sem movimento" in the category column. Column widths are then
// set by hand rather than by resizeColumnsToContents, and column 0 takes the room left.
void RuleConsultScreen::fillGrid(const QList<RuleConsultRow> &found)
{
    QList<GridRow> rows;
    for (const RuleConsultRow &r : found) {
        GridRow row{r.origem,
                    r.codigoEmp,
                    r.nomeEmp,
                    r.aplicacaoOri,
                    r.nomeAplicacaoOri,
                    r.categoria,
                    r.nomeCategoria,
                    r.aplicacaoDest,
                    r.nomeAplicacaoDest,
                    GridCell::money(r.percent, formatPercent(r.percent), columnAlignment(PercentColumn)),
                    GridCell::date(r.dataAtual, r.dataAtual.isValid() ? r.dataAtual.toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                    r.matrAtual};
        if (r.disregarded)
            row[CategoryColumn].background = kDisregarded;
        rows << row;
    }
    if (rows.isEmpty()) {
        GridRow empty;
        for (int c = 0; c < Columns; ++c)
            empty << (c == CategoryColumn ? GridCell(QStringLiteral("Sem movimento")) : GridCell());
        rows << empty;
    }
    m_rules->setRows(rows);

    // Each column as wide as its heading and its widest text without trailing blanks (a date
    // column as wide as any date), plus the cell's own margins.
    const QFontMetrics metrics(grdconsulta->font());
    const int padding = 2 * (grdconsulta->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdconsulta) + 1)
        + metrics.horizontalAdvance(QStringLiteral("  "));
    for (int c = 0; c < Columns; ++c) {
        int width = grdconsulta->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < m_rules->rowCount(); ++r) {
            const QString text = c == DateColumn ? QStringLiteral("99/99/9999") : m_rules->text(r, c).trimmed();
            width = qMax(width, metrics.horizontalAdvance(text) + padding);
        }
        grdconsulta->setColumnWidth(c, width);
    }
    grdconsulta->show();
    // Column 0 takes the viewport width the columns leave, less a margin of 400 twips.
    widenIntoRoomLeft(grdconsulta, 0, PixelsFromTwips(400));
    grdconsulta->setCurrentIndex(m_rules->index(0, 0));
    grdconsulta->setEnabled(true);
}

// Column widths are converted to twips with TwipsPerPixel. The heading row is left-aligned, and
// each cell then takes its column's export alignment.
ExportGrid RuleConsultScreen::exportGrid() const
{
    ExportGrid grid;
    QVector<ExportCell> heading;
    for (int c = 0; c < m_rules->columnCount(); ++c) {
        grid.widthsTwips << grdconsulta->columnWidth(c) * TwipsPerPixel;
        heading << ExportCell{m_rules->headers().value(c), AlignLeftCentre};
    }
    grid.rows << heading;
    for (int r = 0; r < m_rules->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < m_rules->columnCount(); ++c)
            row << ExportCell{m_rules->text(r, c), exportAlignment(c)};
        grid.rows << row;
    }
    return grid;
}

void RuleConsultScreen::exportRules()
{
    // The "Sem movimento" row keeps rowCount at 1, so an empty result is stopped by Imprimir being
    // disabled.
    if (m_rules->rowCount() < 1 || !cmdImprimir->isEnabled()) {
        m_session.prompter().message(QStringLiteral("Dados insuficientes para gerar arquivo"), Prompter::Icon::Information);
        return;
    }
    // The guarded pointer makes the grid provider return an empty ExportGrid, and the destroyed
    // handler do nothing, if this screen is gone before the export window. The grid is built when
    // the window asks for it, so it reflects the grid at that moment.
    QPointer<RuleConsultScreen> self(this);
    auto *window = new GridExportWindow(
        m_session, [self] { return self ? self->exportGrid() : ExportGrid(); }, [] { return ExportSource::Other; });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // This screen waits, disabled, while the export window is open.
    setEnabled(false);
    connect(window, &QObject::destroyed, this, [self] {
        if (self)
            self->setEnabled(true);
    });
    if (auto *main = qobject_cast<MainWindow *>(this->window()))
        main->workArea()->addSubWindow(window)->show();
    else
        window->show();
}

// Copies the company name, the current time, the filters of the last successful query and the grid
// texts into a report snapshot. The heading and body lambdas capture it by value, so they do not
// depend on the screen's state. The report is printed in landscape.
void RuleConsultScreen::printRules()
{
    BusyButtons busy({cmdLimpar, cmdFim, cmdConsultar, cmdGeraArq, cmdImprimir});
    RuleConsultReport data;
    data.empresaNome = m_session.context().empresaNome;
    data.printedAt = QDateTime::currentDateTime();
    data.filters = m_queried;
    for (int r = 0; r < m_rules->rowCount(); ++r)
        data.rows << m_rules->rowTexts(r).mid(0, 10);
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printRuleConsultHeading(report, data); };
    job.body = [data](ListReport &report) { layoutRuleConsultReport(report, data); };
    printListReport(m_session.prompter(), job);
}

// Hides the grid without clearing its model, turns both origins back on, and shows the values of a
// default RuleConsultFilters. Consultar is disabled for the duration, which makes fieldEntered
// hand focus back while the fields are filled.
void RuleConsultScreen::clearScreen()
{
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    grdconsulta->hide();
    for (QCheckBox *c : chkTipoRec)
        c->setChecked(true);
    showFilters(RuleConsultFilters());
    cmdConsultar->setEnabled(true);
    txtAplicacaoaRInicial->setFocus(Qt::OtherFocusReason);
}

// The four application fields share the application picker, and both category fields share the
// category picker. The company fields use an inline statement that lists every company by name.
void RuleConsultScreen::f2Pressed(QWidget *field)
{
    if (field == txtAplicacaoaRInicial || field == txtAplicacaoaRFinal || field == txtAplicacaoInicial || field == txtAplicacaoFinal) {
        acceptLookup(field, ApplicationLookup::choose(m_session, this, {1, 2}));
    } else if (field == txtCategoriaInicial || field == txtCategoriaFinal) {
        acceptLookup(field, CategoryLookup::choose(m_session, this, {1, 2}));
    } else if (field == txtEmpresaInicial || field == txtEmpresaFinal) {
        acceptLookup(field,
                     CodeLookup::choose(m_session, this,
                                        {QStringLiteral("Selecione uma Empresa"),
                                         QStringLiteral("SELECT CODIGO AS CODIGO, NOME AS NOME FROM EMPRESA ORDER BY NOME "),
                                         {}}));
    }
}

// Consultar is disabled only inside runConsult and clearScreen, so outside those this test never
// returns focus. Check boxes and buttons are not affected.
void RuleConsultScreen::fieldEntered(QWidget *control)
{
    // While a query runs the fields give the focus back.
    if (!cmdConsultar->isEnabled() && control != cmdConsultar && qobject_cast<QLineEdit *>(control))
        setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
