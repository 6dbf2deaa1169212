/*
 * A query screen over the rule rows of both sides. The user narrows the rows by origin boxes and
 * by ranges of origin application, category, destination application, percentage and company.
 * consultar normalises and checks these filters, runs runRuleConsult and fills a 13-column grid.
 * The grid can be sorted by a heading click, exported through frmTabExpGrid or printed, both from
 * what the grid currently shows. The print heading uses m_queried, the filters of the last
 * successful query. The result buttons stay disabled until a query returns rows.
 */
#include "frmConGtrRat.h"

#include "Conversions.h"
#include "GridHelpers.h"
#include "HelpService.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "ReportLayout.h"
#include "RuleStatements.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetReportWriter.h"
#include "WidgetRuleParts.h"
#include "frmGridAll.h"
#include "frmGridAplicacao.h"
#include "frmGridCategoria.h"
#include "frmTabExpGrid.h"
#include "mdiMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace gtr {

using namespace ruleparts;

namespace {

// Twelve shown columns plus a last, zero-width one that holds the update date as yyyyMMdd, the key
// sortGrid uses for the date column 10.
constexpr int Columns = 13;
// Background of the category cell (column 5) of a row flagged as disregarded.
const QColor kDisregarded(255, 0, 0);
// Colour of the legend swatch beside its caption.
const QColor kLegend(255, 128, 128);

// Every cell is vertically centred whatever horizontal alignment the caller asks for; the grid
// owns the item once setItem stores it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// Export counterpart of columnAlignment: percentage column 9 right, date column 10 centred, all
// others left, so the file matches the screen.
int exportAlignment(int column)
{
    return column == 9 ? AlignRightCentre : column == 10 ? AlignCentre : AlignLeftCentre;
}

// Must stay in step with exportAlignment, or exported cells would align differently from the grid.
Qt::Alignment columnAlignment(int column)
{
    return column == 9 ? Qt::AlignRight : column == 10 ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

// Defaults give the widest ranges: applications blank to fifteen Z's, categories blank to ZZ,
// percentage 0 to 100, companies 00 to 99, and both origins ticked.
frmConGtrRat::frmConGtrRat(QWidget *parent) : Screen(QStringLiteral("frmConGtrRat"), parent)
{
    WaitCursor busy;
    auto *fraOrigem = named(new QGroupBox(this), "Frame1");
    auto *origins = new QVBoxLayout(fraOrigem);
    const char *origemTexts[2] = {"Despesas", "Receitas"};
    for (int i = 0; i < 2; ++i) {
        chkTipoRec[i] = new QCheckBox(QString::fromUtf8(origemTexts[i]), fraOrigem);
        chkTipoRec[i]->setObjectName(QStringLiteral("chkTipoRec(%1)").arg(i));
        chkTipoRec[i]->setChecked(true);
        origins->addWidget(chkTipoRec[i]);
        // Bound to clicked rather than toggled, so the setChecked calls in the constructor and in
        // limpar never trigger originClicked.
        connect(chkTipoRec[i], &QCheckBox::clicked, this, [this] { originClicked(); });
    }
    // The final application defaults to Z in all fifteen positions the field allows, so the range
    // ends above typed codes.
    const QString z15(15, QLatin1Char('Z'));
    txtAplicacaoaRInicial = codeEdit(this, "txtAplicaçãoaRInicial", 15);
    txtAplicacaoaRFinal = codeEdit(this, "txtAplicaçãoaRFinal", 15, z15);
    txtCategoriaInicial = codeEdit(this, "txtCategoriaInicial", 2);
    txtCategoriaFinal = codeEdit(this, "txtCategoriaFinal", 2, QStringLiteral("ZZ"));
    txtAplicacaoInicial = codeEdit(this, "txtAplicaçãoInicial", 15);
    txtAplicacaoFinal = codeEdit(this, "txtAplicaçãoFinal", 15, z15);
    // Percentage fields take six characters, defaulting to the full 0 to 100 range.
    txtPercInicial = codeEdit(this, "txtPercInicial", 6, QStringLiteral("0"));
    txtPercFinal = codeEdit(this, "txtPercFinal", 6, QStringLiteral("100"));
    for (QLineEdit *e : {txtPercInicial, txtPercFinal})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtEmpresaInicial = codeEdit(this, "txtEmpresaInicial", 2, QStringLiteral("00"));
    txtEmpresaFinal = codeEdit(this, "txtEmpresaFinal", 2, QStringLiteral("99"));

    auto *filters = new QGridLayout;
    // The origin frame spans rows 0 to 2 of column 0; each range then takes one column, caption
    // above the initial and final fields.
    filters->addWidget(fraOrigem, 0, 0, 3, 1);
    const struct { const char *heading; const char *name; QLineEdit *first; QLineEdit *second; } pairs[] = {
        {"Aplicação a Ratear", "lblAplicaçãoaR", txtAplicacaoaRInicial, txtAplicacaoaRFinal},
        {"Categoria", "lblCategoria", txtCategoriaInicial, txtCategoriaFinal},
        {"Aplicação", "lblAplicação", txtAplicacaoInicial, txtAplicacaoFinal},
        {"Perc. (%)", "lblPerc", txtPercInicial, txtPercFinal},
        {"Empresa", "lblEmpresa", txtEmpresaInicial, txtEmpresaFinal}};
    int column = 1;
    for (const auto &p : pairs) {
        filters->addWidget(caption(this, QString::fromUtf8(p.heading), p.name), 0, column);
        filters->addWidget(p.first, 1, column);
        filters->addWidget(p.second, 2, column);
        ++column;
    }
    // The stretch after the last range keeps the filter columns packed to the left.
    filters->setColumnStretch(column, 1);

    grdconsulta = NewConsultGrid(this, Columns);
    // Codes keep their trailing blanks in the cells: clip them rather than show an ellipsis.
    grdconsulta->setTextElideMode(Qt::ElideNone);
    grdconsulta->setMinimumSize(760, 220);
    // Code columns carry no heading; the name beside each code has it.
    grdconsulta->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Empresa"), QString(),
                                            QStringLiteral("Aplicação a Ratear"), QString(), QStringLiteral("Categoria"), QString(),
                                            QStringLiteral("Aplicação"), QStringLiteral("Perc. Rateio"),
                                            QStringLiteral("Ult. Atual."), QString(), QString()});
    grdconsulta->horizontalHeader()->setSectionsClickable(true);
    // A heading click sorts the rows through sortGrid.
    connect(grdconsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmConGtrRat::sortGrid);
    // The grid stays hidden until the first query fills it.
    grdconsulta->hide();

    auto *xDescritivo = named(new QLabel(this), "xDescritivo");
    xDescritivo->setFixedSize(24, 12);
    xDescritivo->setAutoFillBackground(true);
    QPalette legend = xDescritivo->palette();
    legend.setColor(QPalette::Window, kLegend);
    xDescritivo->setPalette(legend);
    auto *lblLegenda = caption(this, QStringLiteral("Categorias a desconsiderar nos calculos de resultados"), "lblLegenda");

    cmdConsultar = button(this, QStringLiteral("&Consultar"), "cmdConsultar");
    cmdGeraArq = button(this, QStringLiteral("&Gera Arq."), "cmdGeraArq");
    cmdImprimir = button(this, QStringLiteral("&Imprimir"), "cmdImprimir");
    cmdLimpar = button(this, QStringLiteral("&Limpar"), "cmdLimpar");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(xDescritivo);
    buttons->addWidget(lblLegenda);
    buttons->addStretch();
    for (QPushButton *b : {cmdConsultar, cmdGeraArq, cmdImprimir, cmdLimpar, cmdFim})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(filters);
    main->addWidget(grdconsulta, 1);
    main->addStretch();
    main->addLayout(buttons);
    main->addSpacing(26);
    resize(980, 560);

    addControl(chkTipoRec[0], QStringLiteral("Informe a origem da informação a consultar"));
    addControl(chkTipoRec[1], QStringLiteral("Informe a origem da informação a consultar"));
    addField(txtAplicacaoaRInicial, QStringLiteral("Informe a Aplicação a Ratear Inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoaRFinal});
    addField(txtAplicacaoaRFinal, QStringLiteral("Informe a Aplicação a Ratear Final. F2 - Consulta Aplicações"), nullptr, {},
             {txtCategoriaInicial});
    addField(txtCategoriaInicial, QStringLiteral("Informe o Categoria inicial. F2 - Consulta Categorias"), nullptr, {},
             {txtCategoriaFinal});
    addField(txtCategoriaFinal, QStringLiteral("Informe o Categoria final. F2 - Consulta Categorias"), nullptr, {},
             {txtAplicacaoInicial});
    addField(txtAplicacaoInicial, QStringLiteral("Informe a Aplicação inicial. F2 - Consulta Aplicações"), nullptr, {},
             {txtAplicacaoFinal});
    addField(txtAplicacaoFinal, QStringLiteral("Informe a Aplicação final. F2 - Consulta Aplicações"), nullptr, {},
             {txtPercInicial});
    // Only the two percentage fields get a check, percentEntered; the other fields pass no check
    // here and are validated together by consultar.
    addField(txtPercInicial, QStringLiteral("Informe o percentual de rateio inicial"), nullptr,
             [this] { return percentEntered(true); }, {txtPercFinal});
    addField(txtPercFinal, QStringLiteral("Informe o percentual de rateio final"), nullptr, [this] { return percentEntered(false); },
             {txtEmpresaInicial});
    addField(txtEmpresaInicial, QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta códigos de Empresas."), nullptr,
             {}, {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o código da empresa Final. F2 - Consulta códigos de Empresas."), nullptr, {},
             {cmdConsultar});
    addControl(grdconsulta,
               QStringLiteral("Consultando informações conforme parâmetros solicitados. Selecione o campo para ordenação"));
    addControl(cmdConsultar, QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
    addControl(cmdGeraArq, QString());
    addControl(cmdImprimir, QString());
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    // The grid sits in the tab order right after Consultar, where consultar puts the focus once it
    // is filled.
    QWidget *order[] = {chkTipoRec[0], chkTipoRec[1], txtAplicacaoaRInicial, txtAplicacaoaRFinal, txtCategoriaInicial,
                        txtCategoriaFinal, txtAplicacaoInicial, txtAplicacaoFinal, txtPercInicial, txtPercFinal,
                        txtEmpresaInicial, txtEmpresaFinal, cmdConsultar, grdconsulta, cmdGeraArq, cmdImprimir, cmdLimpar, cmdFim};
    // Starting at 1 chains each widget to the one before it, so the array fixes the whole tab
    // order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { consultar(); });
    connect(cmdGeraArq, &QPushButton::clicked, this, &frmConGtrRat::geraArq);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(cmdLimpar, &QPushButton::clicked, this, &frmConGtrRat::limpar);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // Nothing to export or print before a query has returned rows.
    setResultButtons(false);
    setStandardCaption(QStringLiteral("Consulta informações de Rateio"));
    setHelpTopic(HelpTopicForContext(1017));
}

// Raw texts as typed; callers pass them through normaliseConsultFilters before any check or query.
RuleConsultFilters frmConGtrRat::typedFilters() const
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
    return f;
}

// Writes back the ten text fields only; the origin boxes are left as they are, and limpar sets
// them itself.
void frmConGtrRat::showFilters(const RuleConsultFilters &f)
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

// Maps the field a failed check names to the widget that gets the focus; None gives null, and
// consultar then moves the focus nowhere.
QWidget *frmConGtrRat::fieldFor(ConsultField field) const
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

// Refuses a state with neither origin ticked: it warns, focuses the first box and returns false.
// While m_validating is set it stops after that test. Otherwise, when Imprimir is enabled (the
// last query returned rows), it reruns the query with the new origins; for example unticking
// Receitas then shows only expense rows. Without results it moves on to the first origin field.
bool frmConGtrRat::originClicked()
{
    if (!chkTipoRec[0]->isChecked() && !chkTipoRec[1]->isChecked()) {
        Prompter::current().message(QStringLiteral("Pelo menos uma origem deverá ser escolhida"), Prompter::Icon::Warning);
        chkTipoRec[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_validating)
        return true;
    if (cmdImprimir->isEnabled())
        consultar();
    else
        txtAplicacaoaRInicial->setFocus(Qt::OtherFocusReason);
    return true;
}

// Normalises every filter but writes back only the field being checked, then applies the check for
// that end of the range; a failure goes through refuse with the check's message.
bool frmConGtrRat::percentEntered(bool initial)
{
    RuleConsultFilters f = typedFilters();
    QLineEdit *field = initial ? txtPercInicial : txtPercFinal;
    const RuleConsultFilters n = normaliseConsultFilters(f);
    field->setText(initial ? n.percInicial : n.percFinal);
    const ConsultCheck check = initial ? checkInitialPercent(n) : checkFinalPercent(n);
    if (!check.ok())
        return refuse(field, check.message);
    return true;
}

void frmConGtrRat::setResultButtons(bool enabled)
{
    cmdGeraArq->setEnabled(enabled);
    cmdImprimir->setEnabled(enabled);
}

// Limpar and Fim are switched off while a query or a print runs, so the screen cannot be cleared
// or closed mid-run.
void frmConGtrRat::setExitButtons(bool enabled)
{
    cmdLimpar->setEnabled(enabled);
    cmdFim->setEnabled(enabled);
}

// Order matters: exit buttons off, filters normalised and shown, then checked. Only a passing
// check leads to the query.
bool frmConGtrRat::consultar()
{
    setExitButtons(false);
    const RuleConsultFilters f = normaliseConsultFilters(typedFilters());
    showFilters(f);
    // m_validating is set only around checkConsult, so an originClicked reached meanwhile checks
    // the boxes without starting a second query.
    m_validating = true;
    const ConsultCheck check = checkConsult(f);
    m_validating = false;
    // On a failed check the result buttons keep their previous state; only the exit buttons come
    // back.
    if (!check.ok()) {
        Prompter::current().message(check.message, Prompter::Icon::Warning);
        if (QWidget *w = fieldFor(check.field))
            w->setFocus(Qt::OtherFocusReason);
        setExitButtons(true);
        return false;
    }
    // A disabled Consultar is also the signal fieldEntered uses to keep the focus out of the text
    // fields during the run.
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    DbError error;
    QList<RuleConsultRow> rows;
    {
        WaitCursor busy;
        grdconsulta->hide();
        grdconsulta->setEnabled(false);
        rows = runRuleConsult(f, &error);
    }
    // On a failure the grid stays hidden and disabled, and m_queried keeps the filters of the last
    // successful query.
    if (error) {
        ShowErrorBox(error);
        EndRun();
        cmdConsultar->setEnabled(true);
        setExitButtons(true);
        return false;
    }
    // Recorded only after success, so the printed heading always matches the rows on screen.
    m_queried = f;
    fillGrid(rows);
    // A query without rows still shows the placeholder row, but it does not enable export or
    // print.
    setResultButtons(!rows.isEmpty());
    cmdConsultar->setEnabled(true);
    setExitButtons(true);
    grdconsulta->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmConGtrRat::fillGrid(const QList<RuleConsultRow> &rows)
{
    // Sorting is off while rows are added, so rows keep the query's order.
    grdconsulta->setSortingEnabled(false);
    grdconsulta->clearContents();
    grdconsulta->setRowCount(0);
    grdconsulta->setColumnCount(Columns);
    HideGridColumns(grdconsulta, Columns);
    // Starting widths come from the header size hints, the sort-key column excepted.
    for (int c = 0; c < Columns - 1; ++c)
        grdconsulta->setColumnWidth(c, grdconsulta->horizontalHeader()->sectionSizeHint(c));
    // No rows gives one placeholder row: blank cells with "Sem movimento" in the category column
    // 5.
    if (rows.isEmpty()) {
        grdconsulta->setRowCount(1);
        for (int c = 0; c < Columns; ++c)
            grdconsulta->setItem(0, c, cell(c == 5 ? QStringLiteral("Sem movimento") : QString(), Qt::AlignLeft));
        PutGridCell(grdconsulta, 0, 5, Qt::AlignLeft, QStringLiteral("Sem movimento"));
    }
    for (const RuleConsultRow &r : rows) {
        const int row = grdconsulta->rowCount();
        grdconsulta->insertRow(row);
        // An invalid update date leaves both the shown date and its sort key empty.
        const QString texts[Columns] = {r.origem,
                                        r.codigoEmp,
                                        r.nomeEmp,
                                        r.aplicacaoOri,
                                        r.nomeAplicacaoOri,
                                        r.categoria,
                                        r.nomeCategoria,
                                        r.aplicacaoDest,
                                        r.nomeAplicacaoDest,
                                        formatPercent(r.percent),
                                        r.dataAtual.isValid() ? r.dataAtual.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                        r.matrAtual,
                                        r.dataAtual.isValid() ? r.dataAtual.toString(QStringLiteral("yyyyMMdd")) : QString()};
        for (int c = 0; c < Columns; ++c) {
            // PutGridCell gets the trimmed text, or for the date column the fixed mask 99/99/9999,
            // for every column but the sort key; setItem then stores the untrimmed text with the
            // column's alignment.
            if (c < Columns - 1)
                PutGridCell(grdconsulta, row, c, columnAlignment(c),
                            c == 10 ? QStringLiteral("99/99/9999") : texts[c].trimmed());
            QTableWidgetItem *item = cell(texts[c], columnAlignment(c));
            if (c == 5 && r.disregarded)
                item->setBackground(kDisregarded);
            grdconsulta->setItem(row, c, item);
        }
    }
    // Zero width keeps the sort-key column out of sight.
    grdconsulta->setColumnWidth(Columns - 1, 0);
    // The cell's own margins, which the width of a text and two blanks leaves out.
    const int padding = 2 * (grdconsulta->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdconsulta) + 1);
    // Only columns still wider than zero get the padding. For example, with a focus margin of 1
    // the padding is 4, so a 60-pixel column becomes 64.
    for (int c = 0; c < Columns - 1; ++c)
        if (grdconsulta->columnWidth(c) > 0)
            grdconsulta->setColumnWidth(c, grdconsulta->columnWidth(c) + padding);
    // Shown here so the viewport has a laid-out width for the measurement below.
    grdconsulta->show();
    // Column 0 takes up the slack: with available 870, the other columns 700 and column 0 at 100,
    // 800 < 870 makes column 0 170 wide. Otherwise nothing changes.
    int used = 0;
    for (int c = 1; c < Columns - 1; ++c)
        used += grdconsulta->columnWidth(c);
    const int available = grdconsulta->viewport()->width() - PixelsFromTwips(400);
    if (used + grdconsulta->columnWidth(0) < available)
        grdconsulta->setColumnWidth(0, available - used);
    grdconsulta->setCurrentCell(0, 0);
    grdconsulta->setEnabled(true);
    grdconsulta->show();
}

// Clicks on the sort-key column, and grids of fewer than two rows (the placeholder included), are
// ignored. The direction flips on every accepted click whichever column it is on, so a new column
// sorts opposite to the previous sort.
void frmConGtrRat::sortGrid(int column)
{
    if (column < 0 || column >= Columns - 1 || grdconsulta->rowCount() < 2)
        return;
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_sortAscending = !m_sortAscending;
    // Rows move whole: take every row's items, order them, put them back.
    QList<QList<QTableWidgetItem *>> rows;
    // takeItem removes each item from the grid, so the items live only in rows until setItem puts
    // them back.
    for (int r = 0; r < grdconsulta->rowCount(); ++r) {
        QList<QTableWidgetItem *> items;
        for (int c = 0; c < Columns; ++c)
            items << grdconsulta->takeItem(r, c);
        rows << items;
    }
    // The date column sorts by the hidden yyyyMMdd key, because day-first text orders by day
    // before month and year.
    const int key = column == 10 ? 12 : column;
    // Percentages and the date key compare as numbers; the eight digits of yyyyMMdd order by date
    // when parsed.
    const bool numeric = column == 9 || column == 10;
    auto text = [key](const QList<QTableWidgetItem *> &row) { return row.at(key) ? row.at(key)->text() : QString(); };
    // The stable sort keeps rows with equal keys in their previous order, so sorting one column
    // after another nests the orders.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        // Percentages show with the Brazilian comma whatever the configured separator.
        auto number = [](const QString &t) { return ParseCurrency(t, QLatin1Char(',')); };
        const bool less = numeric ? number(text(a)) < number(text(b)) : text(a) < text(b);
        const bool greater = numeric ? number(text(b)) < number(text(a)) : text(b) < text(a);
        return order == Qt::AscendingOrder ? less : greater;
    });
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < Columns; ++c)
            grdconsulta->setItem(r, c, rows.at(r).at(c));
}

// Every column is exported, hidden and zero-width ones included, with widths converted from pixels
// to twips. The heading row comes first, blank where a column has no heading.
ExportGrid frmConGtrRat::exportGrid() const
{
    ExportGrid grid;
    QVector<ExportCell> heading;
    for (int c = 0; c < grdconsulta->columnCount(); ++c) {
        grid.widthsTwips << grdconsulta->columnWidth(c) * TwipsPerPixel;
        const QTableWidgetItem *h = grdconsulta->horizontalHeaderItem(c);
        heading << ExportCell{h ? h->text() : QString(), AlignLeftCentre};
    }
    grid.rows << heading;
    for (int r = 0; r < grdconsulta->rowCount(); ++r) {
        QVector<ExportCell> row;
        for (int c = 0; c < grdconsulta->columnCount(); ++c) {
            const QTableWidgetItem *item = grdconsulta->item(r, c);
            row << ExportCell{item ? item->text() : QString(), exportAlignment(c)};
        }
        grid.rows << row;
    }
    return grid;
}

void frmConGtrRat::geraArq()
{
    // The heading row counts: a grid without data rows has nothing to write.
    if (grdconsulta->rowCount() + 1 < 2 || !cmdImprimir->isEnabled()) {
        Prompter::current().message(QStringLiteral("Dados insuficientes para gerar arquivo"), Prompter::Icon::Information);
        return;
    }
    // The export window can outlive this screen, so it asks for the grid through a guarded pointer
    // and gets an empty grid once the screen is gone.
    QPointer<frmConGtrRat> self(this);
    auto *window = new frmTabExpGrid([self] { return self ? self->exportGrid() : ExportGrid(); },
                                     [] { return ExportSource::Other; });
    // The window deletes itself on close, and its destroyed signal re-enables this screen.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // This screen waits, disabled, while the export window is open.
    setEnabled(false);
    connect(window, &QObject::destroyed, this, [self] {
        if (self)
            self->setEnabled(true);
    });
    // Opens inside the main window's work area when hosted there, else as its own window.
    if (auto *main = qobject_cast<mdiMain *>(this->window()))
        main->workArea()->addSubWindow(window)->show();
    else
        window->show();
}

// The report takes columns 0 to 9 (origin through percentage) of every grid row, in the current
// sorted order, with m_queried for its heading. The data is copied into both callbacks. All
// buttons come back whatever the print returns.
bool frmConGtrRat::imprimir()
{
    setExitButtons(false);
    RuleConsultReport data;
    data.empresaNome = session().empresaNome;
    data.printedAt = QDateTime::currentDateTime();
    data.filters = m_queried;
    for (int r = 0; r < grdconsulta->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << (grdconsulta->item(r, c) ? grdconsulta->item(r, c)->text() : QString());
        data.rows << cells;
    }
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printRuleConsultHeading(report, data); };
    job.body = [data](ListReport &report) { layoutRuleConsultReport(report, data); };
    cmdConsultar->setEnabled(false);
    setResultButtons(false);
    const bool printed = printListReport(job);
    cmdConsultar->setEnabled(true);
    setResultButtons(true);
    setExitButtons(true);
    return printed;
}

// The origin boxes are re-ticked with setChecked, which does not emit clicked, so no query starts.
// m_queried is left as it was.
void frmConGtrRat::limpar()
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

// Company codes use the generic lookup, fed through handOff with its caption and statement, and
// list companies by name.
void frmConGtrRat::f2Pressed(QWidget *field)
{
    if (field == txtAplicacaoaRInicial || field == txtAplicacaoaRFinal || field == txtAplicacaoInicial || field == txtAplicacaoFinal) {
        frmGridAplicacao::open(this, {1, 2});
    } else if (field == txtCategoriaInicial || field == txtCategoriaFinal) {
        frmGridCategoria::open(this, {1, 2});
    } else if (field == txtEmpresaInicial || field == txtEmpresaFinal) {
        handOff().lookupCaption = QStringLiteral("Selecione uma Empresa");
        handOff().lookupSql = QStringLiteral("SELECT CODIGO AS CODIGO, NOME AS NOME FROM EMPRESA ORDER BY NOME ");
        frmGridAll::open(this);
    }
}

// Entering a text field while Consultar is disabled sends the focus back to the screen itself.
void frmConGtrRat::fieldEntered(QWidget *control)
{
    // While a query runs the fields give the focus back.
    if (!cmdConsultar->isEnabled() && control != cmdConsultar && qobject_cast<QLineEdit *>(control))
        setFocus(Qt::OtherFocusReason);
}

// The base class handles the event first; a ParentChange then strips the MDI subwindow's control
// box, leaving Fim as the way out.
bool frmConGtrRat::event(QEvent *event)
{
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

// Enter on an origin box acts as its click.
bool frmConGtrRat::eventFilter(QObject *watched, QEvent *event)
{
    // Return or Enter on an origin box clicks it, which toggles the box and runs originClicked;
    // the key is consumed, and every other event goes to the base class.
    if (event->type() == QEvent::KeyPress && (watched == chkTipoRec[0] || watched == chkTipoRec[1])) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QCheckBox *>(watched)->click();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

} // namespace gtr
