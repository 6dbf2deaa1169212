/*
 * A Qt child screen that collects a date range, a company range and source options, checks them,
 * and runs the allocation engine on the database for the expense or revenue side fixed at
 * construction. Values read from the controls go through fieldsOfScreen to the validation helpers,
 * and their corrected values are written back to the fields. The last set that passes is kept in
 * m_validated, and allocationParameters turns it into engine parameters for the permitted-company
 * check and for the run. "&Calcular" starts disabled; a passing check of the final date enables
 * it, and calculate checks all input again before running. During a run m_running is set and an
 * application-wide filter drops user input, while engine callbacks fill the occurrence list and
 * the two progress bars.
 */
#include "frmMovGtrRat.h"
#include "ScreenConventions.h"

#include "AllocationEngine.h"
#include "Conversions.h"
#include "DbSession.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "frmCalendar.h"
#include "frmGridAll.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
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

// Builds the F2 company lookup query: companies joined to the permission rows of the given
// registration, ordered by code, with the registration passed through SqlQuoted before it goes
// between the quotes.
QString companyLookupSql(const QString &matricula)
{
    return QStringLiteral("SELECT Codigo, NomeAbrev as Nome FROM EMPRESA, PERMISSAO WHERE EMPRESA.Codigo =  "
                          "PERMISSAO.CODIGOEMP AND PERMISSAO.MATRICULA  = '")
        + SqlQuoted(matricula) + QStringLiteral("' ORDER BY CODIGO");
}

namespace {

const QString kNoBrowse = QStringLiteral("N");
// Each 9 takes an optional digit, so a date field may be left partly or wholly empty while its
// slashes stay in the text.
const QString kDateMask = QStringLiteral("99/99/9999");

// The date field's digits: its text without the mask's slashes and blanks.
QString digitsOf(const QLineEdit *field)
{
    QString text = field->text();
    text.remove(QLatin1Char('/'));
    // For example "01/02/2024" gives "01022024"; this digit form is what the checks and ExpandYear
    // take and what setDigits compares against.
    return text.trimmed();
}

void setDigits(QLineEdit *field, const QString &digits)
{
    // Writing only on a difference leaves the text and cursor alone when the corrected value is
    // the one already shown.
    if (digitsOf(field) != digits)
        field->setText(digits);
}

// "Today" for every date check comes from ServerNow rather than from QDate::currentDate.
QDate serverToday() { return ServerNow().date(); }

// While a run goes on the window is painted between batches, but what the user types or
// clicks is dropped, as it would be by a busy window: nothing may start, close or change the
// screen under the run. A modal box the run opens itself (a warning) still takes its input.
class RunInputBlock : public QObject {
public:
    // Installed on the application object, the filter sees the events of every object before
    // delivery; the destructor removes it, so the block lasts exactly as long as the object's
    // scope.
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
        case QEvent::TouchEnd:
            // Returning true consumes the event; input aimed at the active modal widget or its
            // children passes through.
            return !insideModal(watched);
        case QEvent::Close:
            // Only top-level window closes outside the modal are ignored and consumed, so a
            // warning box opened by the run can still be closed.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() && !insideModal(watched)) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool insideModal(QObject *watched)
    {
        // With no modal widget open, nothing counts as inside one, so all listed input is dropped.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        // Walks the parent chain and also matches the modal's QWindow, because some events go to
        // the window handle instead of the widget.
        for (QObject *o = watched; o; o = o->parent())
            if (o == modal || o == static_cast<QObject *>(modal->windowHandle()))
                return true;
        return false;
    }
};

// Returns the same pointer, so creating, naming and placing a control fit in one expression.
template <class T> T *placed(T *control, const QString &name, const QRect &geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// The engine counts in 64 bits; a bar holds an int.
void showProgress(QProgressBar *bar, qint64 value, qint64 maximum)
{
    int shift = 0;
    // Both numbers are shifted by the same count until the maximum fits an int: a maximum of
    // 6,000,000,000 needs shift 2 (1,500,000,000), and a value of 3,000,000,000 then shows as
    // 750,000,000, half the bar.
    while ((maximum >> shift) > INT_MAX)
        ++shift;
    // A zero maximum becomes 1 so the bar keeps a non-empty range.
    bar->setMaximum(int(qMax<qint64>(maximum >> shift, 1)));
    // The scaled value is clamped to 0..maximum, so a value past the maximum shows a full bar
    // rather than an out-of-range one.
    bar->setValue(int(qBound<qint64>(0, value >> shift, maximum >> shift)));
}

} // namespace

// The object name depends on the side: "frmMovGtrRatD" for expenses, "frmMovGtrRatR" for revenues.
frmMovGtrRat::frmMovGtrRat(AllocationSide side, QWidget *parent)
    : Screen(side == AllocationSide::Expense ? QStringLiteral("frmMovGtrRatD") : QStringLiteral("frmMovGtrRatR"), parent),
      m_side(side)
{
    WaitCursor busy;
    buildControls();
    registerFields();
    setStandardCaption(side == AllocationSide::Expense ? QStringLiteral("Calculo de Rateio de Despesas")
                                                       : QStringLiteral("Calculo de Rateio de Receitas"));
    // Stays disabled until checkBaseField passes.
    cmdCalcular->setEnabled(false);
}

frmMovGtrRat::~frmMovGtrRat() = default;

void frmMovGtrRat::buildControls()
{
    const bool expense = m_side == AllocationSide::Expense;
    // All controls below use fixed pixel geometry inside this designed 624 by 438 area.
    resize(624, 438);

    lblDataBase = placed(new QLabel(QStringLiteral("Datas Base para Calculo"), this), "lblDataBase", {12, 8, 300, 20});
    QFont heading = lblDataBase->font();
    heading.setBold(true);
    lblDataBase->setFont(heading);
    lblDataInicial = placed(new QLabel(QStringLiteral("Inicial (opcional)"), this), "lblDataInicial", {12, 34, 110, 22});
    txtInicial = placed(new QLineEdit(this), "txtInicial", {124, 34, 90, 22});
    lblDataFinal = placed(new QLabel(QStringLiteral("Final"), this), "Label1", {236, 34, 40, 22});
    txtDataBase = placed(new QLineEdit(this), "txtDataBase", {278, 34, 90, 22});
    for (QLineEdit *date : {txtInicial, txtDataBase})
        date->setInputMask(kDateMask);

    lblEmpresa = placed(new QLabel(QStringLiteral("Empresa"), this), "Label3", {12, 66, 110, 22});
    txtEmpresaInicial = placed(new QLineEdit(this), "txtEmpresaInicial", {124, 66, 36, 22});
    // The final company starts as "ZZ", which clearScreen restores.
    txtEmpresaFinal = placed(new QLineEdit(QStringLiteral("ZZ"), this), "txtEmpresaFinal", {168, 66, 36, 22});
    for (QLineEdit *company : {txtEmpresaInicial, txtEmpresaFinal})
        company->setMaxLength(2);

    // The first source box's caption and object name depend on the side.
    chkSource = placed(new QCheckBox(expense ? QStringLiteral("Compromissos Pagos") : QStringLiteral("Títulos Recebidos"), this),
                       expense ? "chkCpa" : "chkCrb", {12, 104, 176, 22});
    chkBanco = placed(new QCheckBox(QStringLiteral("Lançamentos Bancários"), this), "chkBanco", {12, 130, 176, 22});
    frmAtributo = placed(new QGroupBox(QStringLiteral("Conta Corrente"), this), "frmAtributo", {196, 96, 196, 66});
    const char *attributes[] = {"Ativas", "Internas", "Inativas", "Externas"};
    // The four attribute boxes form a 2 by 2 grid, with i % 2 as column and i / 2 as row: i = 3
    // lands at x 102, y 40.
    for (int i = 0; i < 4; ++i) {
        OptAtributo[i] = placed(new QCheckBox(QString::fromLatin1(attributes[i]), frmAtributo), QStringLiteral("OptAtributo(%1)").arg(i),
                                {10 + (i % 2) * 92, 18 + (i / 2) * 22, 88, 20});
    }
    // Only the revenue side has frmImpostos and OptCRB; on the expense side they stay null, and
    // every later use checks for that.
    if (!expense) {
        frmImpostos = placed(new QGroupBox(this), "Frame1", {400, 96, 212, 66});
        OptCRB = new QCheckBox(QStringLiteral("Retirar os impostos dos Títulos"), frmImpostos);
        OptCRB->setObjectName(QStringLiteral("OptCRB"));
        // The box's layout gives the check box the room its text needs in the fonts at hand.
        auto *taxes = new QVBoxLayout(frmImpostos);
        taxes->setContentsMargins(10, 12, 6, 8);
        taxes->addWidget(OptCRB);
    }
    for (QCheckBox *box : checkBoxes())
        box->setChecked(true);

    barOrigem = placed(new QProgressBar(this), "ProgressBar1", {12, 172, 600, 16});
    barBanco = placed(new QProgressBar(this), "ProgressBar2", {12, 194, 600, 16});
    for (QProgressBar *bar : {barOrigem, barBanco}) {
        // A range of 0..1 at value 0 shows an empty bar until the first progress callback.
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
    }

    lblOcorrencias = placed(new QLabel(QStringLiteral("Ocorrências de Processamento"), this), "lblOcorrências", {12, 218, 300, 20});
    lstOcorrencias = placed(new QListWidget(this), "lstOcorrências", {12, 240, 600, 124});
    lstOcorrencias->setUniformItemSizes(true);

    cmdCalcular = placed(new QPushButton(QStringLiteral("&Calcular"), this), "cmdCalcular", {282, 374, 106, 28});
    cmdLimpar = placed(new QPushButton(QStringLiteral("&Limpar"), this), "cmdLimpar", {394, 374, 106, 28});
    cmdFim = placed(new QPushButton(QStringLiteral("&Fim"), this), "cmdFim", {506, 374, 106, 28});
    for (QPushButton *button : {cmdCalcular, cmdLimpar, cmdFim})
        button->setAutoDefault(false);

    // Connected to clicked rather than toggled, so user clicks and chkBanco->click() reach
    // bankClicked, while setChecked in clearScreen does not.
    connect(chkBanco, &QCheckBox::clicked, this, [this] { bankClicked(); });
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { calculate(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clearScreen(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // A box wider than designed widens the window, and the full-width rows with it.
    if (frmImpostos) {
        // For example, a hint of 240 against the designed 212 gives extra 28: the bars and list
        // grow by 28, the buttons move 28 to the right, and the window widens to match.
        const int extra = qMax(0, frmImpostos->sizeHint().width() - frmImpostos->width());
        frmImpostos->resize(frmImpostos->width() + extra, frmImpostos->height());
        for (QWidget *row : {static_cast<QWidget *>(barOrigem), static_cast<QWidget *>(barBanco),
                             static_cast<QWidget *>(lstOcorrencias)})
            row->resize(row->width() + extra, row->height());
        for (QWidget *button : {cmdCalcular, cmdLimpar, cmdFim})
            button->move(button->x() + extra, button->y());
        resize(width() + extra, height());
    }

    // The designed size is the only size: the child window cannot be resized.
    setFixedSize(size());
}

// The two date fields get their own checks here; the company fields and attribute boxes get none
// and are checked together in ValidateCalculationInput.
void frmMovGtrRat::registerFields()
{
    addField(txtInicial, QStringLiteral("Informe a data inicial de base para calculo (opcional). F2 - Consulta Calendário."),
             lblDataInicial, [this] { return checkInitialField(); }, {txtDataBase});
    addField(txtDataBase, QStringLiteral("Informe a data final de base para calculo. F2 - Consulta Calendario."), lblDataFinal,
             [this] { return checkBaseField(); }, {txtEmpresaInicial});
    addField(txtEmpresaInicial, QStringLiteral("Informe o Código da Empresa Inicial. F2 - Consulta Empresas."), lblEmpresa, {},
             {txtEmpresaFinal});
    addField(txtEmpresaFinal, QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas."), lblEmpresa, {},
             {chkSource});
    for (QCheckBox *box : OptAtributo)
        addField(box, QStringLiteral("Selecione o atributo das Contas."), nullptr, {}, {cmdCalcular, txtInicial});
    addControl(cmdCalcular, QStringLiteral("Calcular rateio até a data informada"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
}

// Six boxes on the expense side and seven on the revenue side, where OptCRB is added.
QList<QCheckBox *> frmMovGtrRat::checkBoxes() const
{
    QList<QCheckBox *> boxes{chkSource, chkBanco, OptAtributo[0], OptAtributo[1], OptAtributo[2], OptAtributo[3]};
    if (OptCRB)
        boxes << OptCRB;
    return boxes;
}

// Maps a validator's focus code to its widget; None gives nullptr, which is passed on to refuse
// unchanged.
QWidget *frmMovGtrRat::fieldFor(CalculationField field) const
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

// Dates go in as digits only; removeTaxes is false on the expense side, where OptCRB is null.
CalculationFields frmMovGtrRat::fieldsOfScreen() const
{
    CalculationFields f;
    f.inicial = digitsOf(txtInicial);
    f.dataBase = digitsOf(txtDataBase);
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
bool frmMovGtrRat::checkInitialField()
{
    // A non-empty corrected value is written back before the verdict, so the field shows it even
    // when the date is refused.
    const FieldCheck check = checkInitialDate(digitsOf(txtInicial), serverToday());
    if (!check.value.isEmpty())
        setDigits(txtInicial, check.value);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    return true;
}

// Enter in txtDataBase: the one way "&Calcular" becomes enabled.
bool frmMovGtrRat::checkBaseField()
{
    // The year is expanded first, so the checks below see the full digits.
    setDigits(txtDataBase, ExpandYear(digitsOf(txtDataBase)));
    // With an initial date its own check runs first, without moving the focus.
    if (!digitsOf(txtInicial).isEmpty() && !validateField(txtInicial, false))
        return false;
    // The initial date goes in too, because the final date is judged against it as well as against
    // today.
    const FieldCheck check = checkBaseDate(digitsOf(txtDataBase), digitsOf(txtInicial), serverToday());
    if (!check.value.isEmpty())
        setDigits(txtDataBase, check.value);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    // During a run the button stays disabled, as runCalculation left it.
    if (!m_running)
        cmdCalcular->setEnabled(true);
    return true;
}

// The normalized companies and dates are written back whether or not the input passes; m_validated
// is replaced only on success, so the parameters always come from the last passing set.
bool frmMovGtrRat::ValidateCalculationInput()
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
bool frmMovGtrRat::checkCompanyRange()
{
    // On a database error the box is shown and EndRun is called; calculate checks its QPointer
    // afterwards in case the screen is gone.
    const SessionContext &s = session();
    DbError error;
    const FieldCheck check = checkPermittedCompanies(
        db(), allocationParameters(m_side, m_validated, s.matricula, s.codigoEmp, currentDialect(), s.decimalChar()), &error);
    if (error) {
        ShowErrorBox(error);
        EndRun();
        return false;
    }
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    return true;
}

void frmMovGtrRat::AddOccurrence(const QString &line)
{
    // Once the list holds occurrenceCapacity lines it is emptied before the next one is added, so
    // the line after a full list is left as the only item.
    if (lstOcorrencias->count() >= occurrenceCapacity)
        lstOcorrencias->clear();
    lstOcorrencias->addItem(line);
}

void frmMovGtrRat::bankClicked()
{
    // Turning bank entries off unchecks and disables the attribute boxes; turning them on enables
    // the boxes again but leaves them unchecked.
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

void frmMovGtrRat::calculate()
{
    // This guards against a second start while the run pumps events.
    if (m_running)
        return;
    // self is checked after each step, so nothing touches the screen once it has been destroyed
    // during validation or the run.
    QPointer<frmMovGtrRat> self(this);
    // Exit buttons stay disabled throughout and are enabled again only if the screen still exists.
    DisableExitButtons(this, kNoBrowse);
    const bool valid = ValidateCalculationInput() && checkCompanyRange();
    if (!self)
        return;
    if (valid)
        runCalculation();
    if (!self)
        return;
    EnableExitButtons(this, kNoBrowse);
    // After a refusal the focus stays on the field to correct.
    if (valid)
        cmdFim->setFocus(Qt::OtherFocusReason);
}

void frmMovGtrRat::runCalculation()
{
    cmdCalcular->setEnabled(false);
    // Disabled while lines are added during the run, then enabled again and scrolled to the newest
    // line.
    lstOcorrencias->setEnabled(false);
    statusLine()->setText(QStringLiteral("Calculando"));

    AllocationCallbacks callbacks;
    callbacks.occurrence = [this](const QString &line) { AddOccurrence(line); };
    callbacks.progress = [this](AllocationPass pass, qint64 value, qint64 maximum) {
        showProgress(pass == AllocationPass::Source ? barOrigem : barBanco, value, maximum);
    };
    callbacks.warning = [](const QString &text, const DbError &) {
        // The box is answered with the normal pointer; the hourglass comes back after it.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        Prompter::current().message(text, Prompter::Icon::Warning);
        QGuiApplication::restoreOverrideCursor();
    };
    // Lets the window repaint between engine batches while RunInputBlock drops user input.
    callbacks.pumpEvents = [] { QCoreApplication::processEvents(); };

    const SessionContext &s = session();
    const AllocationParameters parameters =
        allocationParameters(m_side, m_validated, s.matricula, s.codigoEmp, currentDialect(), s.decimalChar());
    AllocationOutcome outcome;
    {
        // Block and cursor are destroyed at the closing brace, so input and the normal pointer
        // come back before any outcome box is shown.
        m_running = true;
        RunInputBlock block;
        WaitCursor busy;
        // Paints "Calculando" and the disabled controls before the engine starts.
        QCoreApplication::processEvents();
        AllocationEngine engine(db(), callbacks);
        outcome = engine.run(parameters);
        statusLine()->clear();
        m_running = false;
    }
    // Handles the events that were pending once the block is gone.
    QCoreApplication::processEvents();
    lstOcorrencias->setEnabled(true);
    lstOcorrencias->scrollToBottom();
    if (outcome.otherCalculationRunning) {
        // Nothing was changed and nothing is wrong with the session: the user tries again.
        Prompter::current().message(outcome.error.description, Prompter::Icon::Warning);
    } else if (!outcome.completed) {
        // As for any database error of a calculation: the box, then the end of the program.
        ShowErrorBox(outcome.error);
        EndRun();
    }
}

// Restores the defaults from construction; "&Calcular" stays disabled until the final date passes
// its check again.
void frmMovGtrRat::clearScreen()
{
    WaitCursor busy;
    cmdCalcular->setEnabled(false);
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

void frmMovGtrRat::f2Pressed(QWidget *field)
{
    if (field == txtEmpresaInicial || field == txtEmpresaFinal) {
        // The caption and query are placed in handOff before frmGridAll::open is called for this
        // screen.
        handOff().lookupCaption = QStringLiteral("Selecione uma Empresa");
        handOff().lookupSql = companyLookupSql(session().matricula);
        frmGridAll::open(this);
    } else if (field == txtInicial || field == txtDataBase) {
        frmCalendar::PickForField(static_cast<QLineEdit *>(field));
    }
}

void frmMovGtrRat::fieldLeft(QWidget *control)
{
    // Leaving either date field expands its year, just as checkBaseField does on Enter.
    if (control == txtInicial || control == txtDataBase) {
        auto *field = static_cast<QLineEdit *>(control);
        setDigits(field, ExpandYear(digitsOf(field)));
    }
}

void frmMovGtrRat::activated(bool first)
{
    // Check boxes scaled to the screen are drawn again at their new size.
    if (first && session().resAjustada == QLatin1String("S"))
        for (QCheckBox *box : checkBoxes())
            box->update();
}

bool frmMovGtrRat::event(QEvent *event)
{
    // The base class handles the event first; a parent change, such as being put into an MDI
    // sub-window, then gets the frame fixed.
    const bool handled = Screen::event(event);
    if (event->type() == QEvent::ParentChange)
        fixSubWindowFrame();
    return handled;
}

// A fixed window with a title and a close button only: no window menu, no minimise or maximise.
void frmMovGtrRat::fixSubWindowFrame()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setSystemMenu(nullptr);
}

bool frmMovGtrRat::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on "Lançamentos Bancários" acts as a click on it.
    if (watched == chkBanco && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chkBanco->click();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void frmMovGtrRat::closeEvent(QCloseEvent *event)
{
    // While a run is active the close is refused, in addition to the closes RunInputBlock drops.
    if (m_running) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

} // namespace gtr
