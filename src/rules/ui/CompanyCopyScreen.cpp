/*
 * Copies the information of the table on screen from the session's company to a range of
 * companies. setTable fills the read-only code and name fields and remembers the screen that
 * opened this one. "&Incluir" checks and fits the two-digit range, then runs the store's copy
 * while every button is held, and reports the outcome. "&Limpar" resets the range to 00–99. F2 on
 * either company field opens a company lookup. On destruction the opener is enabled again, but
 * only for the table "UNIDADECATEGORIA".
 */
#include "rules/ui/CompanyCopyScreen.h"

#include "common/Prompter.h"
#include "data/Session.h"
#include "lookups/ui/CodeLookup.h"
#include "rules/RuleInput.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gtr {

CompanyCopyScreen::CompanyCopyScreen(Session &session, QWidget *parent)
    : Screen(session, QStringLiteral("frmTabGtrCopT"), parent), m_store(session)
{
    FormBuilder form(this);
    QLabel *lblCodigo = form.label(QStringLiteral("Tabela"), QStringLiteral("lblCódigo"));
    txtCodigo = form.codeField(QStringLiteral("txtCódigo"), 30);
    txtNome = form.codeField(QStringLiteral("txtNome"), 50);
    // The name field is at least as wide as 44 'N' characters, so long table names stay visible.
    txtNome->setMinimumWidth(txtNome->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('N'))));
    // Display only: both fields are filled by setTable and are never edited.
    for (QLineEdit *e : {txtCodigo, txtNome}) {
        e->setEnabled(false);
        e->setReadOnly(true);
    }
    QLabel *lblEmpresa = form.label(QStringLiteral("Empresa"), QStringLiteral("lblEmpresa"));
    QLabel *lbl1 = form.label(QStringLiteral("Inicial"), QStringLiteral("lbl1"));
    QLabel *lbl2 = form.label(QStringLiteral("Final"), QStringLiteral("lbl2"));
    // The defaults 00 and 99 span every two-digit company code.
    txtEmpresaInicial = form.codeField(QStringLiteral("txtEmpresaInicial"), 2, QStringLiteral("00"));
    txtEmpresaFinal = form.codeField(QStringLiteral("txtEmpresaFinal"), 2, QStringLiteral("99"));
    cmdIncluir = form.button(QStringLiteral("&Incluir"), QStringLiteral("cmdIncluir"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    form.row(lblCodigo, {txtCodigo});
    form.row(nullptr, {txtNome});
    form.row(nullptr, {lbl1, lbl2}, false);
    form.row(lblEmpresa, {txtEmpresaInicial, txtEmpresaFinal}, false);
    // Column 3 takes the spare width, so the code fields keep their fitted size.
    form.grid()->setColumnStretch(3, 1);
    form.stretch();
    form.buttons({cmdIncluir, cmdLimpar, cmdFim});

    addField(txtEmpresaInicial, QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta códigos de Empresas."), nullptr, {},
             {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o código da empresa Final. F2 - Consulta códigos de Empresas."), nullptr, {},
             {cmdIncluir, cmdFim});
    addControl(cmdIncluir, QStringLiteral("Copiar Informações para outras Empresas."));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    setTabOrder(txtEmpresaInicial, txtEmpresaFinal);
    setTabOrder(txtEmpresaFinal, cmdIncluir);
    setTabOrder(cmdIncluir, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
    connect(cmdIncluir, &QPushButton::clicked, this, &CompanyCopyScreen::copyToCompanies);
    connect(cmdLimpar, &QPushButton::clicked, this, &CompanyCopyScreen::clearRange);
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    setWindowTitle(QStringLiteral("Copiar Informações para outras Empresas"));
    setHelpTopic(QStringLiteral("frmTabGtrCopT"));
    setFixedFrame();
}

CompanyCopyScreen::~CompanyCopyScreen()
{
    // Only this table code re-enables the opener; for any other code, or with no opener, nothing
    // changes.
    if (m_opener && txtCodigo->text() == QLatin1String("UNIDADECATEGORIA"))
        m_opener->setEnabled(true);
}

void CompanyCopyScreen::setTable(const QString &code, const QString &name, QWidget *opener)
{
    txtCodigo->setText(code);
    txtNome->setText(name);
    m_opener = opener;
}

void CompanyCopyScreen::copyToCompanies()
{
    // The range is fitted to two characters and written back before its result is looked at, so
    // the fields show what was checked.
    const RangeCheck range = checkCodeRange(txtEmpresaInicial->text(), txtEmpresaFinal->text(), 2, companyRangeRefusal());
    txtEmpresaInicial->setText(range.initial);
    txtEmpresaFinal->setText(range.final_);
    // On a refusal the warning is shown, focus moves to Fim and nothing is copied.
    if (!range.ok()) {
        m_session.prompter().message(range.message, Prompter::Icon::Warning);
        cmdFim->setFocus(Qt::OtherFocusReason);
        return;
    }
    BulkOutcome out;
    {
        // All three buttons are held so that no second copy, clear or close can start while the
        // copy runs; the guards are released at the brace, before the report.
        BusyButtons running({cmdIncluir, cmdLimpar, cmdFim});
        WaitCursor busy;
        // The source is always the session's own company, and the session's user goes with the
        // copy.
        out = m_store.copyToCompanies(m_session.context().codigoEmp, range.initial, range.final_, m_session.context().matricula);
    }
    reportBulkOutcome(m_session, out);
    // Focus lands on Fim whatever the outcome.
    cmdFim->setFocus(Qt::OtherFocusReason);
}

void CompanyCopyScreen::clearRange()
{
    txtEmpresaInicial->setText(QStringLiteral("00"));
    txtEmpresaFinal->setText(QStringLiteral("99"));
    // Re-enabling Incluir lets a new copy start after a clear.
    cmdIncluir->setEnabled(true);
    txtEmpresaInicial->setFocus(Qt::OtherFocusReason);
}

void CompanyCopyScreen::f2Pressed(QWidget *field)
{
    // F2 on any other control does nothing.
    if (field != txtEmpresaInicial && field != txtEmpresaFinal)
        return;
    // The lookup statement is built from the session user's matricula, and the chosen code goes
    // into the field that had the focus.
    acceptLookup(field,
                 CodeLookup::choose(
                     m_session, this,
                     {QStringLiteral("Selecione uma Empresa"), CategoryStatements::companyLookup(m_session.context().matricula), {}}));
}

} // namespace gtr
