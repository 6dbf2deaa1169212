/*
 * Provides a search-and-pick window for applications and a read-only window that lists an
 * application's units. Nothing loads on opening: query() gathers the typed filters and ticked
 * options into an ApplicationFilter, runs applicationPickerSql on "&Processar" and refills the
 * grid. The choice comes back through choose() and open(), as in the other pickers.
 * "&Aplicação/Unidades" opens frmGridAplicacaoDet for the current row, and that window loads from
 * a zero-delay timer once its own exec() is running.
 */
#include "lookups/frmGridAplicacao.h"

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
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

namespace {

// "YYYYMMDD" shown by cutting the text; an empty date shows as 10 blanks.
QString shownDate(const QString &stored)
{
    // A blank date becomes ten spaces, the width of a shown date, so the column keeps its width.
    if (stored.trimmed().isEmpty())
        return QString(10, QLatin1Char(' '));
    // Cuts the stored text into DD/MM/YYYY, so "12345678" shows as "78/56/1234". Shorter text
    // gives empty pieces: "1234" shows as "//1234".
    return stored.mid(6, 2) + QLatin1Char('/') + stored.mid(4, 2) + QLatin1Char('/') + stored.left(4);
}

QLineEdit *filterField(QWidget *parent, const QString &name, int maxLength)
{
    // The maximum length limits what the user can type into each filter.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

std::optional<QString> frmGridAplicacao::choose(Session &session, QWidget *parent, const QList<int> &uses)
{
    frmGridAplicacao window(session, uses, parent);
    // A blank or all-space code counts as no choice.
    if (window.exec() != QDialog::Accepted || window.chosenCode().trimmed().isEmpty())
        return std::nullopt;
    return window.chosenCode();
}

void frmGridAplicacao::open(QWidget *caller, const QList<int> &uses)
{
    // Captured before the modal window takes the focus, and guarded in case the field is destroyed
    // while the picker is open.
    QPointer<QWidget> field = askingField(caller);
    if (const std::optional<QString> code = choose(Session::current(), caller, uses))
        handBack(field, *code);
}

frmGridAplicacao::frmGridAplicacao(Session &session, const QList<int> &uses, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplicação"), parent)
{
    setWindowTitle(QStringLiteral("Selecione uma Aplicação"));
    // Only an initial size; unlike the generic look-up, this window can be resized.
    resize(860, 520);

    txtCodigo = filterField(this, QStringLiteral("txtCódigo"), 15);
    txtNome = filterField(this, QStringLiteral("txtNome"), 20);
    txtStatus = filterField(this, QStringLiteral("txtStatus"), 1);
    txtRazao = filterField(this, QStringLiteral("txtRazão"), 55);
    txtCentroCustos = filterField(this, QStringLiteral("txtCentroCustos"), 15);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    auto *fields = new QGridLayout;
    fields->addWidget(label("lblCódigo", QStringLiteral("Código")), 0, 0);
    fields->addWidget(txtCodigo, 0, 1);
    fields->addWidget(label("lblNome", QStringLiteral("Descrição Abreviada")), 0, 2);
    fields->addWidget(txtNome, 0, 3);
    fields->addWidget(label("lblCGC", QStringLiteral("Status")), 0, 4);
    fields->addWidget(txtStatus, 0, 5);
    fields->addWidget(label("lblRazão", QStringLiteral("Descrição")), 1, 0);
    fields->addWidget(txtRazao, 1, 1, 1, 3);
    fields->addWidget(label("Label1", QStringLiteral("Centro Contábil")), 1, 4);
    fields->addWidget(txtCentroCustos, 1, 5);
    // The status filter holds a single character.
    txtStatus->setMaximumWidth(40);

    auto *frameSelecionar = new QGroupBox(QStringLiteral("Selecionar por"), this);
    frameSelecionar->setObjectName(QStringLiteral("frameSelecionar"));
    auto *situation = new QVBoxLayout(frameSelecionar);
    // These options are read in query() as the open and closed flags; "Abertas" is ticked below by
    // default.
    const QString situations[2] = {QStringLiteral("Abertas"), QStringLiteral("Encerradas")};
    for (int i = 0; i < 2; ++i) {
        chkSituacao[i] = new QCheckBox(situations[i], frameSelecionar);
        chkSituacao[i]->setObjectName(QStringLiteral("chkSituacao(%1)").arg(i));
        situation->addWidget(chkSituacao[i]);
        addHint(chkSituacao[i], QStringLiteral("Escolha a situação da Aplicação que deseja consultar"));
    }
    chkSituacao[0]->setChecked(true);

    auto *frameTipo = new QGroupBox(QStringLiteral("Permite"), this);
    frameTipo->setObjectName(QStringLiteral("frameTipo"));
    auto *types = new QGridLayout(frameTipo);
    // Index 0 is left empty so each CheckTipo index equals its use number, 1 to 6.
    const QString useNames[7] = {QString(),
                                 QStringLiteral("Contas a Pagar"),
                                 QStringLiteral("Contas a Receber"),
                                 QStringLiteral("Contabilidade"),
                                 QStringLiteral("Orçamento"),
                                 QStringLiteral("Ativo Fixo"),
                                 QStringLiteral("Contratos/Projetos")};
    for (int i = 1; i <= 6; ++i) {
        CheckTipo[i] = new QCheckBox(useNames[i], frameTipo);
        CheckTipo[i]->setObjectName(QStringLiteral("CheckTipo(%1)").arg(i));
        // The six options form two rows of three: option 4, for example, goes to row 1, column 0.
        types->addWidget(CheckTipo[i], (i - 1) / 3, (i - 1) % 3);
        addHint(CheckTipo[i], QStringLiteral("Escolha o tipo de Aplicação que deseja consultar"));
    }

    // Fifteen columns: eleven shown, then four untitled ones that query() fills with the dates as
    // stored.
    createGrid({QStringLiteral("<Código"), QStringLiteral("<Descrição"), QStringLiteral("^Cadastro"), QStringLiteral("^Início"),
                QStringLiteral("^Ult.Atual."), QStringLiteral("^Encerramento"), QStringLiteral("<Matr. Enc."), QStringLiteral("^Status"),
                QStringLiteral("^Tipo"), QStringLiteral("<Código"), QStringLiteral("<Razão Social"), QString(), QString(), QString(),
                QString()});
    setSortableColumns(0, 10);
    // Columns 2 to 5 (the shown dates) get columns 11 to 14 as sort keys. Column 2, for example,
    // uses column 11, whose raw YYYYMMDD text sorts in date order, whereas DD/MM/YYYY text would
    // sort by day first.
    for (int c = 2; c <= 5; ++c)
        setSortKey(c, c + 9);
    resetGrid({11, 12, 13, 14});
    grid()->setEnabled(false);

    cmdConsultar = new QPushButton(QStringLiteral("&Processar"), this);
    cmdConsultar->setObjectName(QStringLiteral("cmdConsultar"));
    cmdFim = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdDetUnidade = new QPushButton(QStringLiteral("&Aplicação/Unidades"), this);
    cmdDetUnidade->setObjectName(QStringLiteral("cmdDetUnidade"));
    cmdDetUnidade->setEnabled(false);
    // With auto-default off, Enter in a filter field presses no button; the Enter chain below
    // moves through the fields and ends on "&Processar".
    for (QPushButton *b : {cmdConsultar, cmdFim, cmdDetUnidade})
        b->setAutoDefault(false);
    connect(cmdConsultar, &QPushButton::clicked, this, &frmGridAplicacao::query);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDetUnidade, &QPushButton::clicked, this, &frmGridAplicacao::showUnits);

    addHint(txtCodigo, QStringLiteral("Escolha o código que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtNome, QStringLiteral("Escolha a descrição abreviada que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtRazao, QStringLiteral("Escolha a descrição que deseja consultar. Use % ou _ para definir filtros"));
    addHint(txtStatus, QStringLiteral("Escolha o status que deseja consultar."));
    addHint(txtCentroCustos, QStringLiteral("Escolha o Centro Contábil que deseja consultar. Use % ou _ para definir filtros"));
    chainEnter(txtCodigo, txtNome);
    chainEnter(txtNome, txtStatus);
    chainEnter(txtStatus, txtRazao);
    chainEnter(txtRazao, txtCentroCustos);
    chainEnter(txtCentroCustos, cmdConsultar);

    layOutSearch(fields, frameSelecionar, frameTipo, {cmdDetUnidade, cmdConsultar, cmdFim});
    // Uses outside the Payables-to-Contracts range are ignored, so only existing options are
    // ticked.
    for (int use : uses)
        if (use >= UsePayables && use <= UseContracts)
            CheckTipo[use]->setChecked(true);
    txtCodigo->setFocus();
}

bool frmGridAplicacao::query()
{
    // Disabled while the search runs; it is enabled again only when rows come back or a partial
    // load ends.
    cmdDetUnidade->setEnabled(false);
    ApplicationFilter filter;
    for (int i = UsePayables; i <= UseContracts; ++i)
        filter.uses[i] = CheckTipo[i]->isChecked();
    // Refused before anything runs when no "Permite" option is ticked; the grid keeps its previous
    // rows.
    if (!filter.anyUse()) {
        m_session.prompter().message(QStringLiteral("Pelo menos uma opção deverá ser selecionada."), Prompter::Icon::Warning);
        return false;
    }
    WaitCursor wait;
    // The company always comes from the session, not from the window.
    filter.company = m_session.context().codigoEmp;
    filter.code = txtCodigo->text();
    filter.abbreviated = txtNome->text();
    filter.status = txtStatus->text();
    filter.description = txtRazao->text();
    filter.centre = txtCentroCustos->text();
    filter.open = chkSituacao[0]->isChecked();
    filter.closed = chkSituacao[1]->isChecked();

    RecordSet rs = m_session.db().query(applicationPickerSql(filter));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        // The override cursor from WaitCursor is lifted so the error box shows a normal cursor,
        // then pushed again so that WaitCursor's own restore stays balanced.
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(rs.error());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    // The grid is cleared only after the query succeeded.
    resetGrid({11, 12, 13, 14});
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString cad = rs.text(QStringLiteral("DATA_CAD"));
            const QString ini = rs.text(QStringLiteral("DATA_INI"));
            const QString atu = rs.text(QStringLiteral("DATA_ATU"));
            const QString enc = rs.text(QStringLiteral("DATA_ENC"));
            // The four dates are added twice: shown as DD/MM/YYYY in columns 2 to 5 and as stored
            // in columns 11 to 14, the sort keys set in the constructor.
            addRow({rs.text(QStringLiteral("CODIGO")), rs.text(QStringLiteral("DESCRICAO")).trimmed(), shownDate(cad), shownDate(ini),
                    shownDate(atu), shownDate(enc), rs.text(QStringLiteral("MATR_ENC")).trimmed(), rs.text(QStringLiteral("STATUS")),
                    rs.text(QStringLiteral("TIPO_EMPR")), rs.text(QStringLiteral("COD_EMPR")),
                    rs.text(QStringLiteral("RAZAO_SOCIAL")).trimmed(), cad, ini, atu, enc});
        }
    } catch (const std::bad_alloc &) {
        // On running out of memory, the rows already loaded stay choosable and their units can
        // still be opened.
        cmdDetUnidade->setEnabled(true);
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros"));
    }
    rs.close();
    if (grid()->rowCount() > 0)
        cmdDetUnidade->setEnabled(true);
    finishGrid();
    // Fixed columns are set only when data rows came back.
    if (dataRows() > 0)
        SetFixedColumns(grid(), 1);
    return true;
}

void frmGridAplicacao::showUnits()
{
    // With no current row, or a blank code in column 0, nothing opens.
    const int row = grid()->currentRow();
    const QTableWidgetItem *code = row >= 0 ? grid()->item(row, 0) : nullptr;
    if (!code || code->text().trimmed().isEmpty())
        return;
    frmGridAplicacaoDet detail(m_session, code->text(), this);
    // Queued before exec(), so load() runs from the detail window's own event loop, after it has
    // appeared.
    QTimer::singleShot(0, &detail, &frmGridAplicacaoDet::load);
    detail.exec();
}

frmGridAplicacaoDet::frmGridAplicacaoDet(Session &session, const QString &application, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplicaçãoDet"), parent), m_application(application)
{
    // The application code appears in the caption.
    setWindowTitle(QStringLiteral("Aplicação ") + application + QStringLiteral(" nas Unidades"));
    resize(720, 320);
    createGrid({QStringLiteral("<Unidade"), QStringLiteral("<Centro Contábil"), QStringLiteral("^Contas a Pagar"),
                QStringLiteral("^Contas a Receber"), QStringLiteral("^Contabilidade"), QStringLiteral("^Orçamento"),
                QStringLiteral("^Ativo Fixo")});
    addHint(grid(),
            QStringLiteral("Consultando informações da Aplicação por Unidade. Para ordenar selecione a coluna. F2-Copia "
                           "seleção "));
    resetGrid({});
    auto *mensagem = new QLabel(QStringLiteral("Para ordenar selecione a coluna desejada."), this);
    mensagem->setObjectName(QStringLiteral("lblMensagem"));
    auto *cmdFim = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mensagem, 1);
    bottom->addWidget(cmdFim);
    // The detail builds its own layout: grid, message with Cancelar, then the status line.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
    layout->addLayout(bottom);
    layout->addWidget(statusLine());
}

void frmGridAplicacaoDet::load()
{
    WaitCursor wait;
    // Units are looked up for the session's company and the application from the current row.
    RecordSet rs = m_session.db().query(applicationUnitsSql(m_session.context().codigoEmp, m_application));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        ShowErrorBox(rs.error());
        return;
    }
    // Cleared only after a successful query; a failure keeps whatever was shown.
    resetGrid({});
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            addRow({rs.text(QStringLiteral("UNIDADE")), rs.text(QStringLiteral("CENTRO")).trimmed(), rs.text(QStringLiteral("PERMITE_CPG")),
                    rs.text(QStringLiteral("PERMITE_CRB")), rs.text(QStringLiteral("PERMITE_CTB")), rs.text(QStringLiteral("PERMITE_ORC")),
                    rs.text(QStringLiteral("PERMITE_ATV"))});
    } catch (const std::bad_alloc &) {
        // Running out of memory keeps the rows added so far and warns that not everything is
        // shown.
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();
    finishGrid();
}

} // namespace gtr
