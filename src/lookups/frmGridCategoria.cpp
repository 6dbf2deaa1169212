/*
 * Provides a search-and-pick window for categories, built like the application picker. Nothing
 * loads on opening: query() gathers six text filters, four situation ticks and the attribute ticks
 * into a CategoryFilter, runs categoryPickerSql on "&Processar" and refills a 13-column grid. Each
 * row also gets the description of its accounting account for the current plan. The chosen code
 * comes back through choose() and open().
 */
#include "lookups/frmGridCategoria.h"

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
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <new>

namespace gtr {

std::optional<QString> frmGridCategoria::choose(Session &session, QWidget *parent, const QList<int> &attributes)
{
    frmGridCategoria window(session, attributes, parent);
    // A blank or all-space code counts as no choice.
    if (window.exec() != QDialog::Accepted || window.chosenCode().trimmed().isEmpty())
        return std::nullopt;
    return window.chosenCode();
}

void frmGridCategoria::open(QWidget *caller, const QList<int> &attributes)
{
    // Captured before the modal window takes the focus, and guarded in case the field is destroyed
    // meanwhile.
    QPointer<QWidget> field = askingField(caller);
    if (const std::optional<QString> code = choose(Session::current(), caller, attributes))
        handBack(field, *code);
}

frmGridCategoria::frmGridCategoria(Session &session, const QList<int> &attributes, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridCategoria"), parent)
{
    setWindowTitle(QStringLiteral("Selecione uma Categoria"));
    resize(880, 540);

    auto field = [this](const QString &name, int maxLength) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        return edit;
    };
    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    // The code and the group take two characters each, which is why both fields are kept narrow
    // below.
    txtCodigo = field(QStringLiteral("txtCódigo"), 2);
    txtCodigoAlt = field(QStringLiteral("txtCódigoAlt"), 10);
    txtNome = field(QStringLiteral("txtNome"), 30);
    txtRazao = field(QStringLiteral("txtRazão"), 55);
    txtContaContabil = field(QStringLiteral("txtContaContabil"), 10);
    txtGrupo = field(QStringLiteral("txtGrupo"), 2);
    txtCodigo->setMaximumWidth(40);
    txtGrupo->setMaximumWidth(40);
    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("lblCGC"), QStringLiteral("Código")), 0, 0);
    fields->addWidget(txtCodigo, 0, 1);
    fields->addWidget(label(QStringLiteral("lblCódigo"), QStringLiteral("Código Alternativo")), 0, 2);
    fields->addWidget(txtCodigoAlt, 0, 3);
    fields->addWidget(label(QStringLiteral("lblNome"), QStringLiteral("Descrição Abreviada")), 0, 4);
    fields->addWidget(txtNome, 0, 5);
    fields->addWidget(label(QStringLiteral("lblRazão"), QStringLiteral("Descrição")), 1, 0);
    fields->addWidget(txtRazao, 1, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Conta Contábil")), 1, 4);
    fields->addWidget(txtContaContabil, 1, 5);
    fields->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Grupo")), 2, 0);
    fields->addWidget(txtGrupo, 2, 1);

    auto *frameSelecionar = new QGroupBox(QStringLiteral("Selecionar por"), this);
    frameSelecionar->setObjectName(QStringLiteral("frameSelecionar"));
    auto *situation = new QGridLayout(frameSelecionar);
    const QString situations[4] = {QStringLiteral("Abertas"), QStringLiteral("Encerradas"), QStringLiteral("Adiantamento"),
                                   QStringLiteral("Transferência")};
    // The four situations form a two-by-two grid: Abertas and Encerradas on the first row,
    // Adiantamento and Transferência on the second.
    for (int i = 0; i < 4; ++i) {
        chkSituacao[i] = new QCheckBox(situations[i], frameSelecionar);
        chkSituacao[i]->setObjectName(QStringLiteral("chkSituacao(%1)").arg(i));
        situation->addWidget(chkSituacao[i], i / 2, i % 2);
        addHint(chkSituacao[i], QStringLiteral("Escolha a situação da Categoria que deseja consultar"));
    }
    // Only "Abertas" is ticked when the window opens.
    chkSituacao[0]->setChecked(true);

    auto *frameTipo = new QGroupBox(QStringLiteral("Atributos"), this);
    frameTipo->setObjectName(QStringLiteral("frameTipo"));
    auto *types = new QGridLayout(frameTipo);
    // Index 0 is left empty so each CheckTipo index equals its attribute number, 1 to 6.
    const QString attributeNames[7] = {QString(),
                                       QStringLiteral("Despesa"),
                                       QStringLiteral("Receita"),
                                       QStringLiteral("Em Contabilidade"),
                                       QStringLiteral("Em Orçamento"),
                                       QStringLiteral("Em Gestão de Result."),
                                       QStringLiteral("Em Serviços de RPS")};
    for (int i = 1; i <= 6; ++i) {
        CheckTipo[i] = new QCheckBox(attributeNames[i], frameTipo);
        CheckTipo[i]->setObjectName(QStringLiteral("CheckTipo(%1)").arg(i));
        types->addWidget(CheckTipo[i], (i - 1) / 3, (i - 1) % 3);
        addHint(CheckTipo[i], QStringLiteral("Escolha o tipo de Categoria que deseja consultar"));
    }

    // Column 8 shows the formatted account and column 9 its description; the untitled column 12
    // holds the account as read.
    createGrid({QStringLiteral("<Código"), QStringLiteral("<Alternativo"), QStringLiteral("<Desc. Abrev."), QStringLiteral("<Descrição"),
                QStringLiteral("^Classificação"), QStringLiteral("^Ativa"), QStringLiteral("^Adt."), QStringLiteral("^Trans."),
                QStringLiteral("<Conta Contábil"), QStringLiteral("<"), QStringLiteral("<Grupo"), QStringLiteral("<"), QString()});
    setSortableColumns(0, 11);
    // Column 8, the formatted account, uses column 12, the account as read, as its sort key.
    setSortKey(8, 12);
    setDescendingFirst(true);
    resetGrid({12});
    grid()->setEnabled(false);

    cmdConsultar = new QPushButton(QStringLiteral("&Processar"), this);
    cmdConsultar->setObjectName(QStringLiteral("cmdConsultar"));
    cmdFim = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    // With auto-default off, Enter in a filter presses no button; the chain below moves through
    // the fields to "&Processar".
    for (QPushButton *b : {cmdConsultar, cmdFim})
        b->setAutoDefault(false);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmGridCategoria::query);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);

    addHint(txtCodigo, QStringLiteral("Escolha o código que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtCodigoAlt, QStringLiteral("Escolha o código alternativo que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtNome, QStringLiteral("Escolha a descrição abreviada que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtRazao, QStringLiteral("Escolha a descrição que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtContaContabil, QStringLiteral("Escolha a Conta Contábil que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtGrupo, QStringLiteral("Escolha o grupo que deseja consultar."));
    chainEnter(txtCodigo, txtCodigoAlt);
    chainEnter(txtCodigoAlt, txtNome);
    chainEnter(txtNome, txtRazao);
    chainEnter(txtRazao, txtContaContabil);
    chainEnter(txtContaContabil, txtGrupo);
    chainEnter(txtGrupo, cmdConsultar);

    layOutSearch(fields, frameSelecionar, frameTipo, {cmdConsultar, cmdFim});
    // Attributes outside the Expense-to-Services range are ignored.
    for (int a : attributes)
        if (a >= AttrExpense && a <= AttrServices)
            CheckTipo[a]->setChecked(true);
    txtCodigo->setFocus();
}

bool frmGridCategoria::query()
{
    CategoryFilter filter;
    for (int i = AttrExpense; i <= AttrServices; ++i)
        filter.attributes[i] = CheckTipo[i]->isChecked();
    // Only Despesa and Receita count here: with only the four "Em ..." options ticked, the search
    // is refused and the grid keeps its rows.
    if (!filter.attributes[AttrExpense] && !filter.attributes[AttrRevenue]) {
        m_session.prompter().message(QStringLiteral("Pelo menos uma opção deverá ser selecionada."), Prompter::Icon::Warning);
        return false;
    }
    WaitCursor wait;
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

    RecordSet rs = m_session.db().query(categoryPickerSql(filter));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error());
        return false;
    }
    // Cleared only after the query succeeded.
    resetGrid({12});
    try {
        // The current plan is read once, and only when at least one row came back; every row's
        // account description then uses it.
        const QString plan = rs.ok() && !rs.eof() ? GetPlanoAtual() : QString();
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString account = rs.text(QStringLiteral("ContaContabil"));
            const QString status = rs.text(QStringLiteral("STATUS")).trimmed();
            // A trimmed status of "0" shows as "S" in the Ativa column and anything else as "N",
            // so " 0 " gives "S" and "1" gives "N". The account description costs one lookup per
            // row.
            addRow({rs.text(QStringLiteral("CODIGO")), RTrim(rs.text(QStringLiteral("CODIGOALT"))),
                    RTrim(rs.text(QStringLiteral("ABREVIADA"))), RTrim(rs.text(QStringLiteral("DESCRICAO"))),
                    rs.text(QStringLiteral("GRUPO")), status == QLatin1String("0") ? QStringLiteral("S") : QStringLiteral("N"),
                    rs.text(QStringLiteral("ADT")), rs.text(QStringLiteral("TRANSF")), FormatContaContabil(account),
                    RTrim(GetContaContabilDesc(m_session.context().codigoEmp, plan, account)), RTrim(rs.text(QStringLiteral("Classe"))),
                    RTrim(rs.text(QStringLiteral("DescClasse"))), account});
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory keeps the rows added so far and asks the user to narrow the
        // filters.
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros"));
    }
    rs.close();
    finishGrid();
    // Fixed columns are applied only when data rows came back.
    if (dataRows() > 0)
        SetFixedColumns(grid(), 1);
    return true;
}

} // namespace gtr
