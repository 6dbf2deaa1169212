/*
 * A search dialog for applications. The user fills text filters, ticks "Selecionar por" situations
 * and "Permite" uses, then "&Processar" runs query, which builds an ApplicationFilter, fills the
 * grid from applicationPickerSql and turns on the units button only when rows came back. showUnits
 * opens ApplicationUnitsViewer for the code in the current row; that viewer lists each unit's use
 * flags from applicationUnitsSql and chooses nothing. Dates arrive as YYYYMMDD text and show as
 * DD/MM/YYYY, while sorting still uses the stored text.
 */
#include "lookups/ui/ApplicationLookup.h"

#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/ScreenConventions.h"
#include "services/PickerStatements.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace gtr {

namespace {

// "YYYYMMDD" shown by cutting the text, sorted by the stored text; an empty date shows as 10
// blanks.
GridCell dateCell(const QString &stored)
{
    // The blank test trims first, so a date made only of spaces also shows as 10 blanks. Its sort
    // key stays the raw stored text.
    if (stored.trimmed().isEmpty())
        return GridCell::keyed(QString(10, QLatin1Char(' ')), stored);
    // Cuts the text by position: "12345678" shows as "78/56/1234" and is keyed by "12345678".
    // Fixed-width digit text therefore sorts in stored order, not in the day-first shown order.
    return GridCell::keyed(stored.mid(6, 2) + QLatin1Char('/') + stored.mid(4, 2) + QLatin1Char('/') + stored.left(4), stored);
}

} // namespace

std::optional<QString> ApplicationLookup::choose(Session &session, QWidget *parent, const QList<int> &uses)
{
    // The dialog lives on the stack and is destroyed when choose returns, so chooseCode must yield
    // the code before then.
    ApplicationLookup window(session, uses, parent);
    return window.chooseCode();
}

ApplicationLookup::ApplicationLookup(Session &session, const QList<int> &uses, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplicação"), parent)
{
    setWindowTitle(QStringLiteral("Selecione uma Aplicação"));
    resize(860, 520);

    txtCodigo = filterField(QStringLiteral("txtCódigo"), 15);
    txtNome = filterField(QStringLiteral("txtNome"), 20);
    txtStatus = filterField(QStringLiteral("txtStatus"), 1);
    txtRazao = filterField(QStringLiteral("txtRazão"), 55);
    txtCentroCustos = filterField(QStringLiteral("txtCentroCustos"), 15);
    auto *fields = new QGridLayout;
    fields->addWidget(filterLabel(QStringLiteral("lblCódigo"), QStringLiteral("Código")), 0, 0);
    fields->addWidget(txtCodigo, 0, 1);
    fields->addWidget(filterLabel(QStringLiteral("lblNome"), QStringLiteral("Descrição Abreviada")), 0, 2);
    fields->addWidget(txtNome, 0, 3);
    fields->addWidget(filterLabel(QStringLiteral("lblCGC"), QStringLiteral("Status")), 0, 4);
    fields->addWidget(txtStatus, 0, 5);
    fields->addWidget(filterLabel(QStringLiteral("lblRazão"), QStringLiteral("Descrição")), 1, 0);
    fields->addWidget(txtRazao, 1, 1, 1, 3);
    fields->addWidget(filterLabel(QStringLiteral("Label1"), QStringLiteral("Centro Contábil")), 1, 4);
    fields->addWidget(txtCentroCustos, 1, 5);
    // Status is a one-character filter, so its field is kept narrow.
    txtStatus->setMaximumWidth(40);

    // The situation boxes are stored from index 0, giving chkSituacao[0] for "Abertas" and
    // chkSituacao[1] for "Encerradas". The use boxes are stored at the use constants' own values,
    // so loops from UsePayables to UseContracts index CheckTipo directly.
    QGroupBox *frameSelecionar = optionFrame(QStringLiteral("Selecionar por"), QStringLiteral("frameSelecionar"),
                                             QStringLiteral("chkSituacao"), 0, {QStringLiteral("Abertas"), QStringLiteral("Encerradas")}, 1,
                                             QStringLiteral("Escolha a situação da Aplicação que deseja consultar"), chkSituacao);
    // Only "Abertas" starts ticked, so a first query run without changes searches open
    // applications.
    chkSituacao[0]->setChecked(true);
    QGroupBox *frameTipo =
        optionFrame(QStringLiteral("Permite"), QStringLiteral("frameTipo"), QStringLiteral("CheckTipo"), UsePayables,
                    {QStringLiteral("Contas a Pagar"), QStringLiteral("Contas a Receber"), QStringLiteral("Contabilidade"),
                     QStringLiteral("Orçamento"), QStringLiteral("Ativo Fixo"), QStringLiteral("Contratos/Projetos")},
                    3, QStringLiteral("Escolha o tipo de Aplicação que deseja consultar"), CheckTipo);

    createGrid({QStringLiteral("<Código"), QStringLiteral("<Descrição"), QStringLiteral("^Cadastro"), QStringLiteral("^Início"),
                QStringLiteral("^Ult.Atual."), QStringLiteral("^Encerramento"), QStringLiteral("<Matr. Enc."), QStringLiteral("^Status"),
                QStringLiteral("^Tipo"), QStringLiteral("<Código"), QStringLiteral("<Razão Social")});
    resetGrid();
    grid()->setEnabled(false);

    cmdConsultar = searchButton(QStringLiteral("&Processar"), QStringLiteral("cmdConsultar"));
    cmdFim = searchButton(QStringLiteral("&Cancelar"), QStringLiteral("cmdFim"));
    cmdDetUnidade = searchButton(QStringLiteral("&Aplicação/Unidades"), QStringLiteral("cmdDetUnidade"));
    // Stays off until a query returns rows, because showUnits reads its code from the current grid
    // row.
    cmdDetUnidade->setEnabled(false);
    connect(cmdConsultar, &QPushButton::clicked, this, &ApplicationLookup::query);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDetUnidade, &QPushButton::clicked, this, &ApplicationLookup::showUnits);

    chainFilters({{txtCodigo, QStringLiteral("Escolha o código que deseja consultar. Use % ou _ para definir filtros")},
                  {txtNome, QStringLiteral("Escolha a descrição abreviada que deseja consultar. Use % ou _ para definir filtros")},
                  {txtStatus, QStringLiteral("Escolha o status que deseja consultar.")},
                  {txtRazao, QStringLiteral("Escolha a descrição que deseja consultar. Use % ou _ para definir filtros")},
                  {txtCentroCustos, QStringLiteral("Escolha o Centro Contábil que deseja consultar. Use % ou _ para definir filtros")}},
                 cmdConsultar);

    layOutSearch(fields, frameSelecionar, frameTipo, {cmdDetUnidade, cmdConsultar, cmdFim});
    // Values outside UsePayables..UseContracts are ignored, so CheckTipo is never indexed past the
    // boxes that exist. A repeated value just ticks the same box again.
    for (int use : uses)
        if (use >= UsePayables && use <= UseContracts)
            CheckTipo[use]->setChecked(true);
    txtCodigo->setFocus();
}

bool ApplicationLookup::query()
{
    // Disabled first, so a refused or failed query leaves the units button off even though the
    // previous rows stay in the grid.
    cmdDetUnidade->setEnabled(false);
    ApplicationFilter filter;
    for (int i = UsePayables; i <= UseContracts; ++i)
        filter.uses[i] = CheckTipo[i]->isChecked();
    // With no use ticked, the dialog warns and returns before touching the grid.
    if (!filter.anyUse()) {
        m_session.prompter().message(QStringLiteral("Pelo menos uma opção deverá ser selecionada."), Prompter::Icon::Warning);
        return false;
    }
    // The company comes from the session context, not from any field on this screen.
    filter.company = m_session.context().codigoEmp;
    filter.code = txtCodigo->text();
    filter.abbreviated = txtNome->text();
    filter.status = txtStatus->text();
    filter.description = txtRazao->text();
    filter.centre = txtCentroCustos->text();
    // Both situation flags pass through as ticked. Ticking neither is not refused here.
    filter.open = chkSituacao[0]->isChecked();
    filter.closed = chkSituacao[1]->isChecked();

    const bool filled = fillGrid(
        applicationPickerSql(filter),
        [](const RecordSet &rs) {
            // Descriptions, the closing registration and the company name are trimmed. Codes,
            // status and type stay as read, so their cells keep any padding.
            return GridRow{rs.text(QStringLiteral("CODIGO")),
                           rs.text(QStringLiteral("DESCRICAO")).trimmed(),
                           dateCell(rs.text(QStringLiteral("DATA_CAD"))),
                           dateCell(rs.text(QStringLiteral("DATA_INI"))),
                           dateCell(rs.text(QStringLiteral("DATA_ATU"))),
                           dateCell(rs.text(QStringLiteral("DATA_ENC"))),
                           rs.text(QStringLiteral("MATR_ENC")).trimmed(),
                           rs.text(QStringLiteral("STATUS")),
                           rs.text(QStringLiteral("TIPO_EMPR")),
                           rs.text(QStringLiteral("COD_EMPR")),
                           rs.text(QStringLiteral("RAZAO_SOCIAL")).trimmed()};
        },
        narrowSearchText());
    if (!filled)
        return false;
    // The button follows the model's row count, while the fixed column below depends on dataRows.
    // Both are checked only after a successful fill.
    if (rows()->rowCount() > 0)
        cmdDetUnidade->setEnabled(true);
    finishGrid();
    if (dataRows() > 0)
        SetFixedColumns(grid(), 1);
    return true;
}

void ApplicationLookup::showUnits()
{
    // The code comes from column 0 of the grid's current row. A blank code opens nothing.
    const QString code = cellText(grid()->currentIndex().row(), 0);
    if (code.trimmed().isEmpty())
        return;
    // The units detail opens modally over this picker and is destroyed when it closes.
    ApplicationUnitsViewer detail(m_session, code, this);
    detail.exec();
}

ApplicationUnitsViewer::ApplicationUnitsViewer(Session &session, const QString &application, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplicaçãoDet"), parent), m_application(application)
{
    setWindowTitle(QStringLiteral("Aplicação ") + application + QStringLiteral(" nas Unidades"));
    resize(720, 320);
    createGrid({QStringLiteral("<Unidade"), QStringLiteral("<Centro Contábil"), QStringLiteral("^Contas a Pagar"),
                QStringLiteral("^Contas a Receber"), QStringLiteral("^Contabilidade"), QStringLiteral("^Orçamento"),
                QStringLiteral("^Ativo Fixo")});
    // The hint tells the user that F2 copies the selection.
    addHint(grid(),
            QStringLiteral("Consultando informações da Aplicação por Unidade. Para ordenar selecione a coluna. F2-Copia "
                           "seleção "));
    resetGrid();
    // Unlike the search pickers, this viewer does not disable its grid and needs no search action;
    // its rows come from fill.
    loadAfterShow();
    layOutList(QStringLiteral("Para ordenar selecione a coluna desejada."));
}

void ApplicationUnitsViewer::fill()
{
    // The company from the session and the application code passed in select the units. finishGrid
    // runs only when fillGrid reports success.
    if (fillGrid(applicationUnitsSql(m_session.context().codigoEmp, m_application), [](const RecordSet &rs) {
            return GridRow{rs.text(QStringLiteral("UNIDADE")),     rs.text(QStringLiteral("CENTRO")).trimmed(),
                           rs.text(QStringLiteral("PERMITE_CPG")), rs.text(QStringLiteral("PERMITE_CRB")),
                           rs.text(QStringLiteral("PERMITE_CTB")), rs.text(QStringLiteral("PERMITE_ORC")),
                           rs.text(QStringLiteral("PERMITE_ATV"))};
        }))
        finishGrid();
}

} // namespace gtr
