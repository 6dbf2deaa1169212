/*
 * Builds a screen that copies the table named by setTable from the session company to each company
 * in a two-character code range, through the DisregardedCategories store it owns. The code and
 * name fields are display only and filled by setTable; the opener passed there is held through a
 * QPointer and re-enabled on destruction for one table code. incluir() pads and orders the range,
 * locks the exit buttons while copyToCompanies runs, reports the outcome and returns whether it
 * committed; limpar() restores the full default range.
 */
#include "frmTabGtrCopT.h"

#include "Prompter.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "WidgetRuleParts.h"
#include "frmGridAll.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace gtr {

using namespace ruleparts;

frmTabGtrCopT::frmTabGtrCopT(QWidget *parent) : Screen(QStringLiteral("frmTabGtrCopT"), parent)
{
    auto *lblCodigo = caption(this, QStringLiteral("Tabela"), "lblCódigo");
    txtCodigo = codeEdit(this, "txtCódigo", 30);
    txtNome = codeEdit(this, "txtNome", 50);
    // The name field is given at least the width of 44 N characters, so a long table name stays
    // readable while disabled.
    txtNome->setMinimumWidth(txtNome->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('N'))));
    for (QLineEdit *e : {txtCodigo, txtNome}) {
        // Disabled and read-only: these only show what setTable wrote and are never edited here.
        e->setEnabled(false);
        e->setReadOnly(true);
    }
    auto *lblEmpresa = caption(this, QStringLiteral("Empresa"), "lblEmpresa");
    auto *lbl1 = caption(this, QStringLiteral("Inicial"), "lbl1");
    auto *lbl2 = caption(this, QStringLiteral("Final"), "lbl2");
    // The defaults 00 and 99 span every two-digit company code; limpar restores them.
    txtEmpresaInicial = codeEdit(this, "txtEmpresaInicial", 2, QStringLiteral("00"));
    txtEmpresaFinal = codeEdit(this, "txtEmpresaFinal", 2, QStringLiteral("99"));
    cmdIncluir = button(this, QStringLiteral("&Incluir"), "cmdIncluir");
    cmdLimpar = button(this, QStringLiteral("&Limpar"), "cmdLimpar");
    cmdFim = button(this, QStringLiteral("&Fim"), "cmdFim");

    auto *form = new QGridLayout;
    form->addWidget(lblCodigo, 0, 0);
    form->addWidget(txtCodigo, 0, 1, 1, 4);
    form->addWidget(txtNome, 1, 1, 1, 4);
    form->addWidget(lbl1, 2, 1);
    form->addWidget(lbl2, 2, 2);
    form->addWidget(lblEmpresa, 3, 0);
    form->addWidget(txtEmpresaInicial, 3, 1);
    form->addWidget(txtEmpresaFinal, 3, 2);
    form->setColumnStretch(4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdIncluir, cmdLimpar, cmdFim})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch();
    main->addLayout(buttons);
    main->addSpacing(26);

    // Neither company field has a validator; incluir does its own padding and ordering check.
    addField(txtEmpresaInicial, QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta códigos de Empresas."), nullptr,
             {}, {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o código da empresa Final. F2 - Consulta códigos de Empresas."), nullptr, {},
             {cmdIncluir, cmdFim});
    addControl(cmdIncluir, QStringLiteral("Copiar Informações para outras Empresas."));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    setTabOrder(txtEmpresaInicial, txtEmpresaFinal);
    setTabOrder(txtEmpresaFinal, cmdIncluir);
    setTabOrder(cmdIncluir, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
    connect(cmdIncluir, &QPushButton::clicked, this, [this] { incluir(); });
    connect(cmdLimpar, &QPushButton::clicked, this, &frmTabGtrCopT::limpar);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setWindowTitle(QStringLiteral("Copiar Informações para outras Empresas"));
    setHelpTopic(QStringLiteral("frmTabGtrCopT"));
}

frmTabGtrCopT::~frmTabGtrCopT()
{
    // The QPointer is null if the opener was destroyed first, so only a live opener is touched,
    // and only for the UNIDADECATEGORIA table.
    if (m_opener && txtCodigo->text() == QLatin1String("UNIDADECATEGORIA"))
        m_opener->setEnabled(true);
}

void frmTabGtrCopT::setTable(const QString &code, const QString &name, QWidget *opener)
{
    txtCodigo->setText(code);
    txtNome->setText(name);
    m_opener = opener;
}

void frmTabGtrCopT::setExitButtons(bool enabled)
{
    cmdLimpar->setEnabled(enabled);
    cmdFim->setEnabled(enabled);
}

bool frmTabGtrCopT::incluir()
{
    // The exit buttons go off before any check; both return paths below enable them again.
    setExitButtons(false);
    txtEmpresaInicial->setText(padCode(SqlSafeText(txtEmpresaInicial->text()), 2));
    txtEmpresaFinal->setText(padCode(SqlSafeText(txtEmpresaFinal->text()), 2));
    // Codes are compared as padded two-character strings, so 05 against 12 orders the same way the
    // numbers do.
    if (txtEmpresaInicial->text() > txtEmpresaFinal->text()) {
        // The refusal is a warning message, not a field refusal, and focus then moves to Fim.
        Prompter::current().message(
            QStringLiteral("O Código da Empresa inicial deverá ser menor ou igual a final. Verifique e corrija."),
            Prompter::Icon::Warning);
        setExitButtons(true);
        cmdFim->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Incluir is disabled only after the range passes; limpar enables it as well.
    cmdIncluir->setEnabled(false);
    BulkOutcome out;
    {
        WaitCursor busy;
        out = m_store.copyToCompanies(session().codigoEmp, txtEmpresaInicial->text(), txtEmpresaFinal->text(),
                                      session().matricula);
    }
    reportBulkOutcome(out);
    cmdIncluir->setEnabled(true);
    setExitButtons(true);
    cmdFim->setFocus(Qt::OtherFocusReason);
    return out.committed;
}

void frmTabGtrCopT::limpar()
{
    // Restores the full 00 to 99 range and re-enables Incluir, leaving the table fields set by
    // setTable untouched.
    txtEmpresaInicial->setText(QStringLiteral("00"));
    txtEmpresaFinal->setText(QStringLiteral("99"));
    cmdIncluir->setEnabled(true);
    txtEmpresaInicial->setFocus(Qt::OtherFocusReason);
}

void frmTabGtrCopT::f2Pressed(QWidget *field)
{
    if (field != txtEmpresaInicial && field != txtEmpresaFinal)
        return;
    handOff().lookupCaption = QStringLiteral("Selecione uma Empresa");
    // The company lookup SQL is built from session().matricula, not from the session company code.
    handOff().lookupSql = CategoryStatements::companyLookup(session().matricula);
    frmGridAll::open(this);
}

bool frmTabGtrCopT::event(QEvent *event)
{
    // The base handles the event first, then fixSubWindow runs, and the base's answer is returned.
    const bool handled = Screen::event(event);
    fixSubWindow(this, event);
    return handled;
}

} // namespace gtr
