#include "allocation/ui/CalculationScreen.h"

#include "allocation/AllocationEngine.h"
#include "allocation/Preview.h"
#include "allocation/ui/PreviewWindow.h"
#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "lookups/ui/CodeLookup.h"
#include "shell/CalendarDates.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/CalendarWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QPushButton>
#include <QWindow>

#include <climits>

namespace gtr {

namespace {

const QString kNoBrowse = QStringLiteral("N");
const QString kDateMask = QStringLiteral("99/99/9999");

void setDigits(QLineEdit *field, const QString &digits)
{
    if (DateFieldDigits(field->text()) != digits)
        field->setText(digits);
}

QDate serverToday() { return ServerNow().date(); }

// While a run goes on the window is painted between batches, but what the user types or
// clicks is dropped, as it would be by a busy window: nothing may start, close or change the
// screen under the run. A modal box the run opens itself (a warning) still takes its input.
class RunInputBlock : public QObject {
public:
    RunInputBlock() { qApp->installEventFilter(this); }
    ~RunInputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return !insideModal(watched);
        case QEvent::Close:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() && !insideModal(watched)) {
                event->ignore();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    static bool insideModal(QObject *watched)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        for (QObject *o = watched; o; o = o->parent())
            if (o == modal || o == static_cast<QObject *>(modal->windowHandle()))
                return true;
        return false;
    }
};

template <class T> T *named(T *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// The engine counts in 64 bits; a bar holds an int.
void showProgress(QProgressBar *bar, qint64 value, qint64 maximum)
{
    int shift = 0;
    while ((maximum >> shift) > INT_MAX)
        ++shift;
    bar->setMaximum(int(qMax<qint64>(maximum >> shift, 1)));
    bar->setValue(int(qBound<qint64>(0, value >> shift, maximum >> shift)));
}

} // namespace

CalculationScreen::CalculationScreen(Session &session, AllocationSide side, QWidget *parent)
    : Screen(session, side == AllocationSide::Expense ? QStringLiteral("frmMovGtrRatD") : QStringLiteral("frmMovGtrRatR"), parent),
      m_side(side)
{
    WaitCursor busy;
    buildControls();
    registerFields();
    setStandardCaption(side == AllocationSide::Expense ? QStringLiteral("Calculo de Rateio de Despesas")
                                                       : QStringLiteral("Calculo de Rateio de Receitas"));
    setRunEnabled(false);
}

CalculationScreen::~CalculationScreen() = default;

void CalculationScreen::buildControls()
{
    const bool expense = m_side == AllocationSide::Expense;
    FormBuilder form(this);

    lblDataBase = form.label(QStringLiteral("Datas Base para Calculo"), QStringLiteral("lblDataBase"));
    QFont heading = lblDataBase->font();
    heading.setBold(true);
    lblDataBase->setFont(heading);
    form.span(lblDataBase);
    lblDataInicial = form.label(QStringLiteral("Inicial (opcional)"), QStringLiteral("lblDataInicial"));
    txtInicial = form.codeField(QStringLiteral("txtInicial"), 10);
    lblDataFinal = form.label(QStringLiteral("Final"), QStringLiteral("Label1"));
    txtDataBase = form.codeField(QStringLiteral("txtDataBase"), 10);
    for (QLineEdit *date : {txtInicial, txtDataBase})
        date->setInputMask(kDateMask);
    form.row(lblDataInicial, {txtInicial, lblDataFinal, txtDataBase}, false);

    lblEmpresa = form.label(QStringLiteral("Empresa"), QStringLiteral("Label3"));
    txtEmpresaInicial = form.codeField(QStringLiteral("txtEmpresaInicial"), 2);
    txtEmpresaFinal = form.codeField(QStringLiteral("txtEmpresaFinal"), 2, QStringLiteral("ZZ"));
    // Two-character codes: as narrow as the builder makes them, not as wide as the dates above.
    for (QLineEdit *company : {txtEmpresaInicial, txtEmpresaFinal})
        company->setMaximumWidth(company->minimumWidth());
    form.row(lblEmpresa, {txtEmpresaInicial, txtEmpresaFinal}, false);
    form.grid()->setColumnStretch(4, 1);

    chkSource = named(new QCheckBox(expense ? QStringLiteral("Compromissos Pagos") : QStringLiteral("Títulos Recebidos"), this),
                      expense ? QStringLiteral("chkCpa") : QStringLiteral("chkCrb"));
    chkBanco = named(new QCheckBox(QStringLiteral("Lançamentos Bancários"), this), QStringLiteral("chkBanco"));
    frmAtributo = named(new QGroupBox(QStringLiteral("Conta Corrente"), this), QStringLiteral("frmAtributo"));
    auto *attributeGrid = new QGridLayout(frmAtributo);
    const char *attributes[] = {"Ativas", "Internas", "Inativas", "Externas"};
    for (int i = 0; i < 4; ++i) {
        OptAtributo[i] = named(new QCheckBox(QString::fromLatin1(attributes[i]), frmAtributo), QStringLiteral("OptAtributo(%1)").arg(i));
        attributeGrid->addWidget(OptAtributo[i], i / 2, i % 2);
    }
    auto *sources = new QVBoxLayout;
    sources->addWidget(chkSource);
    sources->addWidget(chkBanco);
    auto *options = new QHBoxLayout;
    options->addLayout(sources);
    options->addWidget(frmAtributo);
    if (!expense) {
        frmImpostos = named(new QGroupBox(this), QStringLiteral("Frame1"));
        OptCRB = named(new QCheckBox(QStringLiteral("Retirar os impostos dos Títulos"), frmImpostos), QStringLiteral("OptCRB"));
        auto *taxes = new QVBoxLayout(frmImpostos);
        taxes->addWidget(OptCRB);
        options->addWidget(frmImpostos);
    }
    options->addStretch();
    form.wide(options);
    for (QCheckBox *box : checkBoxes())
        box->setChecked(true);

    barOrigem = named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    barBanco = named(new QProgressBar(this), QStringLiteral("ProgressBar2"));
    for (QProgressBar *bar : {barOrigem, barBanco}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(16);
        form.wide(bar);
    }

    lblOcorrencias = form.label(QStringLiteral("Ocorrências de Processamento"), QStringLiteral("lblOcorrências"));
    form.wide(lblOcorrencias);
    lstOcorrencias = named(new QListWidget(this), QStringLiteral("lstOcorrências"));
    lstOcorrencias->setUniformItemSizes(true);
    form.wide(lstOcorrencias, 1);

    cmdCalcular = form.button(QStringLiteral("&Calcular"), QStringLiteral("cmdCalcular"));
    cmdSimular = form.button(QStringLiteral("&Simular"), QStringLiteral("cmdSimular"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    for (QPushButton *button : {cmdCalcular, cmdSimular, cmdLimpar, cmdFim}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(106);
    }
    form.buttons({cmdCalcular, cmdSimular, cmdLimpar, cmdFim});

    connect(chkBanco, &QCheckBox::clicked, this, [this] { bankClicked(); });
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { calculate(); });
    connect(cmdSimular, &QPushButton::clicked, this, [this] { simulate(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clearScreen(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    // Enter on "Lançamentos Bancários" acts as a click on it.
    clickOnEnter({chkBanco});

    // The designed size, or what the texts need in the fonts at hand, is the only size: the
    // child window cannot be resized.
    setFixedSize(QSize(624, 438).expandedTo(layout()->minimumSize()));
}

void CalculationScreen::registerFields()
{
    addField(txtInicial, QStringLiteral("Informe a data inicial de base para calculo (opcional). F2 - Consulta Calendário."),
             lblDataInicial, [this] { return checkInitialField(); }, {txtDataBase});
    addField(txtDataBase, QStringLiteral("Informe a data final de base para calculo. F2 - Consulta Calendario."), lblDataFinal,
             [this] { return checkBaseField(); }, {txtEmpresaInicial});
    addField(txtEmpresaInicial, QStringLiteral("Informe o Código da Empresa Inicial. F2 - Consulta Empresas."), lblEmpresa, {},
             {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas."), lblEmpresa, {}, {chkSource});
    for (QCheckBox *box : OptAtributo)
        addField(box, QStringLiteral("Selecione o atributo das Contas."), nullptr, {}, {cmdCalcular, txtInicial});
    addControl(cmdCalcular, QStringLiteral("Calcular rateio até a data informada"));
    addControl(cmdSimular, QStringLiteral("Simular o cálculo sem gravar nada"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
}

QList<QCheckBox *> CalculationScreen::checkBoxes() const
{
    QList<QCheckBox *> boxes{chkSource, chkBanco, OptAtributo[0], OptAtributo[1], OptAtributo[2], OptAtributo[3]};
    if (OptCRB)
        boxes << OptCRB;
    return boxes;
}

QWidget *CalculationScreen::fieldFor(CalculationField field) const
{
    switch (field) {
    case CalculationField::Inicial: return txtInicial;
    case CalculationField::DataBase: return txtDataBase;
    case CalculationField::EmpresaInicial: return txtEmpresaInicial;
    case CalculationField::SourceBox: return chkSource;
    case CalculationField::FirstAttribute: return OptAtributo[0];
    case CalculationField::None: break;
    }
    return nullptr;
}

CalculationFields CalculationScreen::fieldsOfScreen() const
{
    CalculationFields f;
    f.inicial = DateFieldDigits(txtInicial->text());
    f.dataBase = DateFieldDigits(txtDataBase->text());
    f.empresaInicial = txtEmpresaInicial->text();
    f.empresaFinal = txtEmpresaFinal->text();
    f.sourceChecked = chkSource->isChecked();
    f.bankChecked = chkBanco->isChecked();
    f.accounts.ativas = OptAtributo[0]->isChecked();
    f.accounts.internas = OptAtributo[1]->isChecked();
    f.accounts.inativas = OptAtributo[2]->isChecked();
    f.accounts.externas = OptAtributo[3]->isChecked();
    f.removeTaxes = OptCRB && OptCRB->isChecked();
    return f;
}

// Enter in txtInicial: an empty date is valid; a given one must be a date before today.
bool CalculationScreen::checkInitialField()
{
    const FieldCheck check = checkInitialDate(DateFieldDigits(txtInicial->text()), serverToday());
    if (!check.value.isEmpty())
        setDigits(txtInicial, check.value);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    return true;
}

// Enter in txtDataBase: the one way "&Calcular" becomes enabled.
bool CalculationScreen::checkBaseField()
{
    setDigits(txtDataBase, ExpandYear(DateFieldDigits(txtDataBase->text())));
    // With an initial date its own check runs first, without moving the focus.
    if (!DateFieldDigits(txtInicial->text()).isEmpty() && !validateField(txtInicial, false))
        return false;
    const FieldCheck check = checkBaseDate(DateFieldDigits(txtDataBase->text()), DateFieldDigits(txtInicial->text()), serverToday());
    if (!check.value.isEmpty())
        setDigits(txtDataBase, check.value);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    if (!m_running)
        setRunEnabled(true);
    return true;
}

bool CalculationScreen::ValidateCalculationInput()
{
    const InputCheck check = validateCalculationInput(fieldsOfScreen(), serverToday());
    txtEmpresaInicial->setText(check.fields.empresaInicial);
    txtEmpresaFinal->setText(check.fields.empresaFinal);
    setDigits(txtInicial, check.fields.inicial);
    setDigits(txtDataBase, check.fields.dataBase);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    m_validated = check.fields;
    return true;
}

// A range without a company the user may act on is refused before anything is deleted.
bool CalculationScreen::checkCompanyRange()
{
    const SessionContext &s = m_session.context();
    DbError error;
    const FieldCheck check = checkPermittedCompanies(
        m_session.db(), allocationParameters(m_side, m_validated, s.matricula, s.codigoEmp, m_session.dialect(), s.decimalChar()), &error);
    if (error) {
        ShowErrorBox(error);
        EndRun();
        return false;
    }
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    return true;
}

void CalculationScreen::AddOccurrence(const QString &line)
{
    if (lstOcorrencias->count() >= occurrenceCapacity)
        lstOcorrencias->clear();
    lstOcorrencias->addItem(line);
}

void CalculationScreen::bankClicked()
{
    const bool on = chkBanco->isChecked();
    for (QCheckBox *box : OptAtributo) {
        if (!on)
            box->setChecked(false);
        box->setEnabled(on);
    }
    if (cmdCalcular->isEnabled())
        cmdCalcular->setFocus(Qt::OtherFocusReason);
    else
        txtInicial->setFocus(Qt::OtherFocusReason);
}

// The checks of "&Calcular" with the exit buttons held, then the run when they pass; the focus
// goes where the run leaves it, or stays on the field to correct after a refusal.
bool CalculationScreen::checkThenRun(void (CalculationScreen::*run)())
{
    if (m_running)
        return false;
    QPointer<CalculationScreen> self(this);
    DisableExitButtons(this, kNoBrowse);
    const bool valid = ValidateCalculationInput() && checkCompanyRange();
    if (!self)
        return false;
    if (valid)
        (this->*run)();
    if (!self)
        return false;
    EnableExitButtons(this, kNoBrowse);
    return valid;
}

void CalculationScreen::calculate()
{
    if (checkThenRun(&CalculationScreen::runCalculation))
        cmdFim->setFocus(Qt::OtherFocusReason);
}

// Progress on the screen's bars and a painting window, for the calculation and its preview.
AllocationCallbacks CalculationScreen::runCallbacks()
{
    AllocationCallbacks callbacks;
    callbacks.progress = [this](AllocationPass pass, qint64 value, qint64 maximum) {
        showProgress(pass == AllocationPass::Source ? barOrigem : barBanco, value, maximum);
    };
    callbacks.pumpEvents = [] { QCoreApplication::processEvents(); };
    return callbacks;
}

AllocationParameters CalculationScreen::runParameters() const
{
    const SessionContext &s = m_session.context();
    return allocationParameters(m_side, m_validated, s.matricula, s.codigoEmp, m_session.dialect(), s.decimalChar());
}

// The run with the input blocked and the hourglass up; the status line is cleared after it.
void CalculationScreen::whileRunning(const std::function<void()> &run)
{
    m_running = true;
    {
        RunInputBlock block;
        WaitCursor busy;
        QCoreApplication::processEvents();
        run();
        statusLine()->clear();
    }
    m_running = false;
    QCoreApplication::processEvents();
}

void CalculationScreen::runCalculation()
{
    setRunEnabled(false);
    lstOcorrencias->setEnabled(false);
    statusLine()->setText(QStringLiteral("Calculando"));

    AllocationCallbacks callbacks = runCallbacks();
    callbacks.occurrence = [this](const QString &line) { AddOccurrence(line); };
    callbacks.warning = [this](const QString &text, const DbError &) {
        // The box is answered with the normal pointer; the hourglass comes back after it.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_session.prompter().message(text, Prompter::Icon::Warning);
        QGuiApplication::restoreOverrideCursor();
    };
    AllocationOutcome outcome;
    whileRunning([&] {
        AllocationEngine engine(m_session.db(), callbacks);
        engine.setLockWait(m_lockWaitMs);
        outcome = engine.run(runParameters());
    });
    lstOcorrencias->setEnabled(true);
    lstOcorrencias->scrollToBottom();
    if (outcome.otherCalculationRunning) {
        // Nothing was changed and nothing is wrong with the session: the user tries again.
        m_session.prompter().message(outcome.error.description, Prompter::Icon::Warning);
    } else if (!outcome.completed) {
        // As for any database error of a calculation: the box, then the end of the program.
        ShowErrorBox(m_session, outcome.error);
        EndRun(m_session);
    }
}

void CalculationScreen::setRunEnabled(bool on)
{
    cmdCalcular->setEnabled(on);
    cmdSimular->setEnabled(on);
}

// "&Simular": the checks of "&Calcular", then the run rolled back and its result in a window of
// its own. Nothing is written, so the confirmed base date stays confirmed.
void CalculationScreen::simulate()
{
    if (checkThenRun(&CalculationScreen::runPreview) && cmdSimular->isEnabled())
        cmdSimular->setFocus(Qt::OtherFocusReason);
}

void CalculationScreen::runPreview()
{
    const bool wasEnabled = cmdCalcular->isEnabled();
    setRunEnabled(false);
    statusLine()->setText(QStringLiteral("Simulando"));
    const AllocationParameters parameters = runParameters();
    PreviewResult result;
    whileRunning([&] {
        CalculationPreview preview(m_session.db(), runCallbacks());
        preview.setLockWait(m_lockWaitMs);
        result = preview.run(parameters);
    });
    setRunEnabled(wasEnabled);
    if (!result.completed()) {
        // Nothing was written: the session goes on whatever stopped the preview.
        if (result.outcome.otherCalculationRunning || result.outcome.error.number == ErrRecordLocked)
            m_session.prompter().message(QStringLiteral("Simulação não concluída: ") + result.outcome.error.description,
                                         Prompter::Icon::Warning);
        else
            ShowErrorBox(m_session, result.outcome.error);
        return;
    }
    PreviewWindow::open(m_session, this, m_side, parameters, result);
}

void CalculationScreen::clearScreen()
{
    WaitCursor busy;
    setRunEnabled(false);
    lstOcorrencias->clear();
    txtInicial->clear();
    txtDataBase->clear();
    txtEmpresaInicial->clear();
    txtEmpresaFinal->setText(QStringLiteral("ZZ"));
    chkSource->setChecked(true);
    chkBanco->setChecked(true);
    for (QCheckBox *box : OptAtributo) {
        box->setEnabled(true);
        box->setChecked(true);
    }
    if (OptCRB)
        OptCRB->setChecked(true);
    resetLabels();
    txtInicial->setFocus(Qt::OtherFocusReason);
}

void CalculationScreen::f2Pressed(QWidget *field)
{
    if (field == txtEmpresaInicial || field == txtEmpresaFinal) {
        acceptLookup(field,
                     CodeLookup::choose(m_session, this,
                                        {QStringLiteral("Selecione uma Empresa"), companyLookupSql(m_session.context().matricula), {}}));
    } else if (field == txtInicial || field == txtDataBase) {
        CalendarWindow::PickForField(m_session, static_cast<QLineEdit *>(field));
    }
}

void CalculationScreen::fieldLeft(QWidget *control)
{
    if (control == txtInicial || control == txtDataBase) {
        auto *field = static_cast<QLineEdit *>(control);
        setDigits(field, ExpandYear(DateFieldDigits(field->text())));
    }
}

void CalculationScreen::activated(bool first)
{
    // Re-laid out for the screen, the type may have grown more than the designed height: the
    // fixed size grows to what the layout needs, and the child window with it.
    if (layout()) {
        // The status line keeps a line of its (scaled) type while it is empty, so a hint shown
        // later is not drawn in less.
        QLabel *status = statusLine();
        status->setMinimumHeight(status->fontMetrics().height() + 2 * status->frameWidth() + 2);
        layout()->activate();
        const QSize needed = size().expandedTo(layout()->minimumSize());
        if (needed != size()) {
            const QSize delta = needed - size();
            setFixedSize(needed);
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                sub->resize(sub->size() + delta);
        }
    }
    // Check boxes scaled to the screen are drawn again at their new size.
    if (first && m_session.context().resAjustada == QLatin1String("S"))
        for (QCheckBox *box : checkBoxes())
            box->update();
}

bool CalculationScreen::event(QEvent *event)
{
    const bool handled = Screen::event(event);
    if (event->type() == QEvent::ParentChange)
        fixSubWindowFrame();
    return handled;
}

// A fixed window with a title and a close button only: no window menu, no minimise or maximise.
void CalculationScreen::fixSubWindowFrame()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setSystemMenu(nullptr);
}

void CalculationScreen::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

} // namespace gtr
