/*
 * A search dialog for categories. Text filters, four situation boxes and six "Atributos" boxes
 * feed a CategoryFilter. query refuses the search unless "Despesa" or "Receita" is ticked, then
 * fills twelve columns from categoryPickerSql. In those rows the accounting account is formatted
 * with the session's mask and its description is looked up per row against the current plan.
 * choose returns whatever chooseCode yields after the dialog runs.
 */
#include "lookups/ui/CategoryLookup.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/ScreenConventions.h"
#include "services/PickerStatements.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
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

std::optional<QString> CategoryLookup::choose(Session &session, QWidget *parent, const QList<int> &attributes)
{
    CategoryLookup window(session, attributes, parent);
    return window.chooseCode();
}

CategoryLookup::CategoryLookup(Session &session, const QList<int> &attributes, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridCategoria"), parent)
{
    setWindowTitle(QStringLiteral("Selecione uma Categoria"));
    resize(880, 540);

    txtCodigo = filterField(QStringLiteral("txtCódigo"), 2);
    txtCodigoAlt = filterField(QStringLiteral("txtCódigoAlt"), 10);
    txtNome = filterField(QStringLiteral("txtNome"), 30);
    txtRazao = filterField(QStringLiteral("txtRazão"), 55);
    txtContaContabil = filterField(QStringLiteral("txtContaContabil"), 10);
    txtGrupo = filterField(QStringLiteral("txtGrupo"), 2);
    // The code and group filters hold two characters each, so both fields are narrowed.
    txtCodigo->setMaximumWidth(40);
    txtGrupo->setMaximumWidth(40);
    auto *fields = new QGridLayout;
    fields->addWidget(filterLabel(QStringLiteral("lblCGC"), QStringLiteral("Código")), 0, 0);
    fields->addWidget(txtCodigo, 0, 1);
    fields->addWidget(filterLabel(QStringLiteral("lblCódigo"), QStringLiteral("Código Alternativo")), 0, 2);
    fields->addWidget(txtCodigoAlt, 0, 3);
    fields->addWidget(filterLabel(QStringLiteral("lblNome"), QStringLiteral("Descrição Abreviada")), 0, 4);
    fields->addWidget(txtNome, 0, 5);
    fields->addWidget(filterLabel(QStringLiteral("lblRazão"), QStringLiteral("Descrição")), 1, 0);
    fields->addWidget(txtRazao, 1, 1, 1, 3);
    fields->addWidget(filterLabel(QStringLiteral("Label1"), QStringLiteral("Conta Contábil")), 1, 4);
    fields->addWidget(txtContaContabil, 1, 5);
    fields->addWidget(filterLabel(QStringLiteral("Label2"), QStringLiteral("Grupo")), 2, 0);
    fields->addWidget(txtGrupo, 2, 1);

    QGroupBox *frameSelecionar = optionFrame(
        QStringLiteral("Selecionar por"), QStringLiteral("frameSelecionar"), QStringLiteral("chkSituacao"), 0,
        {QStringLiteral("Abertas"), QStringLiteral("Encerradas"), QStringLiteral("Adiantamento"), QStringLiteral("Transferência")}, 2,
        QStringLiteral("Escolha a situação da Categoria que deseja consultar"), chkSituacao);
    // Only "Abertas" starts ticked. Adiantamento and Transferência go into the filter as separate
    // flags.
    chkSituacao[0]->setChecked(true);
    QGroupBox *frameTipo =
        optionFrame(QStringLiteral("Atributos"), QStringLiteral("frameTipo"), QStringLiteral("CheckTipo"), AttrExpense,
                    {QStringLiteral("Despesa"), QStringLiteral("Receita"), QStringLiteral("Em Contabilidade"),
                     QStringLiteral("Em Orçamento"), QStringLiteral("Em Gestão de Result."), QStringLiteral("Em Serviços de RPS")},
                    3, QStringLiteral("Escolha o tipo de Categoria que deseja consultar"), CheckTipo);

    setDescendingFirst(true);
    createGrid({QStringLiteral("<Código"), QStringLiteral("<Alternativo"), QStringLiteral("<Desc. Abrev."), QStringLiteral("<Descrição"),
                QStringLiteral("^Classificação"), QStringLiteral("^Ativa"), QStringLiteral("^Adt."), QStringLiteral("^Trans."),
                QStringLiteral("<Conta Contábil"), QStringLiteral("<"), QStringLiteral("<Grupo"), QStringLiteral("<")});
    resetGrid();
    grid()->setEnabled(false);

    cmdConsultar = searchButton(QStringLiteral("&Processar"), QStringLiteral("cmdConsultar"));
    cmdFim = searchButton(QStringLiteral("&Cancelar"), QStringLiteral("cmdFim"));
    connect(cmdConsultar, &QPushButton::clicked, this, &CategoryLookup::query);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);

    chainFilters({{txtCodigo, QStringLiteral("Escolha o código que deseja consultar. Use % ou _ para definir filtros")},
                  {txtCodigoAlt, QStringLiteral("Escolha o código alternativo que deseja consultar. Use % ou _ para definir filtros")},
                  {txtNome, QStringLiteral("Escolha a descrição abreviada que deseja consultar. Use % ou _ para definir filtros")},
                  {txtRazao, QStringLiteral("Escolha a descrição que deseja consultar. Use % ou _ para definir filtros")},
                  {txtContaContabil, QStringLiteral("Escolha a Conta Contábil que deseja consultar. Use % ou _ para definir filtros")},
                  {txtGrupo, QStringLiteral("Escolha o grupo que deseja consultar.")}},
                 cmdConsultar);

    layOutSearch(fields, frameSelecionar, frameTipo, {cmdConsultar, cmdFim});
    // Values outside AttrExpense..AttrServices are ignored, keeping CheckTipo indexing within the
    // boxes that exist.
    for (int a : attributes)
        if (a >= AttrExpense && a <= AttrServices)
            CheckTipo[a]->setChecked(true);
    txtCodigo->setFocus();
}

bool CategoryLookup::query()
{
    CategoryFilter filter;
    for (int i = AttrExpense; i <= AttrServices; ++i)
        filter.attributes[i] = CheckTipo[i]->isChecked();
    // Only the first two attributes count here: ticking only "Em Contabilidade", for example,
    // still gives the warning and returns false without touching the grid.
    if (!filter.attributes[AttrExpense] && !filter.attributes[AttrRevenue]) {
        m_session.prompter().message(QStringLiteral("Pelo menos uma opção deverá ser selecionada."), Prompter::Icon::Warning);
        return false;
    }
    filter.company = m_session.context().codigoEmp;
    filter.code = txtCodigo->text();
    filter.alternative = txtCodigoAlt->text();
    filter.abbreviated = txtNome->text();
    filter.description = txtRazao->text();
    filter.account = txtContaContabil->text();
    filter.classe = txtGrupo->text();
    filter.open = chkSituacao[0]->isChecked();
    filter.closed = chkSituacao[1]->isChecked();
    filter.advance = chkSituacao[2]->isChecked();
    filter.transfer = chkSituacao[3]->isChecked();

    // The current plan is read lazily on the first row and reused for every later row of the same
    // query. A query that returns no rows never reads it.
    QString plan;
    bool planRead = false;
    const bool filled = fillGrid(
        categoryPickerSql(filter),
        [this, &plan, &planRead](const RecordSet &rs) {
            if (!planRead) {
                plan = GetPlanoAtual(m_session);
                planRead = true;
            }
            const QString account = rs.text(QStringLiteral("ContaContabil"));
            // Trimmed so that padded text compares correctly. The "Ativa" column shows "S" only
            // when the trimmed status is "0"; anything else, blank included, shows "N".
            const QString status = rs.text(QStringLiteral("STATUS")).trimmed();
            // RTrim strips trailing padding only, so leading spaces in codes and descriptions stay
            // visible.
            return GridRow{rs.text(QStringLiteral("CODIGO")), RTrim(rs.text(QStringLiteral("CODIGOALT"))),
                           RTrim(rs.text(QStringLiteral("ABREVIADA"))), RTrim(rs.text(QStringLiteral("DESCRICAO"))),
                           rs.text(QStringLiteral("GRUPO")), status == QLatin1String("0") ? QStringLiteral("S") : QStringLiteral("N"),
                           rs.text(QStringLiteral("ADT")), rs.text(QStringLiteral("TRANSF")),
                           // The formatted account sorts by the stored digits.
                           GridCell::keyed(FormatContaContabil(account, m_session.context().accountMask), account),
                           RTrim(GetContaContabilDesc(m_session, m_session.context().codigoEmp, plan, account)),
                           RTrim(rs.text(QStringLiteral("Classe"))), RTrim(rs.text(QStringLiteral("DescClasse")))};
        },
        narrowSearchText());
    // A failed fill returns before finishGrid, leaving the grid as fillGrid left it.
    if (!filled)
        return false;
    finishGrid();
    // The fixed column is applied only when dataRows reports rows.
    if (dataRows() > 0)
        SetFixedColumns(grid(), 1);
    return true;
}

} // namespace gtr
