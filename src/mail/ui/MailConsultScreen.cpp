/*
 * Reads the period, the two kinds and the four text patterns from the fields, checks them through
 * checkMailConsultField or checkMailConsult, and passes the checked set to runMailConsult; the
 * rows that come back fill a grid, and each grid row also keeps the whole consult row as hidden
 * data. A check can rewrite the date and hour digits, so showFilters writes them back, and the set
 * that passes is kept in m_validated for the grid heading and the printed report. m_checking stops
 * kindClicked from starting a consult while validation or clearing is under way. m_printing and
 * m_closeRequested hold back a close asked during printing until the report has ended. A
 * double-click shows a message's text or opens an attachment, and F2 opens the calendar on a date
 * field or copies the grid.
 */
#include "mail/ui/MailConsultScreen.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "mail/MailReport.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/CalendarWindow.h"
#include "lookups/ui/VariableTextViewer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

namespace gtr {

namespace {

// A masked field's digits: its text without separators and blanks.
QString digitsOf(const QLineEdit *field)
{
    // Only '/', ':' and blanks are dropped, so an untouched masked field such as "  /  /    "
    // reads as "", and "09:30" reads as "0930".
    QString text = field->text();
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char(':'));
    return text.trimmed().remove(QLatin1Char(' '));
}

// Writes only when the digits differ, so a field that already holds the same digits keeps its text
// as it is.
void setDigits(QLineEdit *field, const QString &digits)
{
    if (digitsOf(field) != digits)
        field->setText(digits);
}

// The marker is the first character of a heading entry: '^' centres, '>' aligns right, and
// anything else aligns left, including the null QChar given for an empty entry.
Qt::Alignment alignmentOf(QChar marker)
{
    if (marker == QLatin1Char('^'))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (marker == QLatin1Char('>'))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// registerFields needs the widgets that buildControls creates, so buildControls must run first.
// Printing stays off until a consult returns rows.
MailConsultScreen::MailConsultScreen(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmConEMLGer"), parent)
{
    buildControls();
    registerFields();
    setStandardCaption(QStringLiteral("Consulta e-mails Enviados/Recebidos"), CompanyName::Full);
    setFixedFrame();
    setHelpTopic(QStringLiteral("frmConEMLGer"));
    cmdImprimir->setEnabled(false);
}

MailConsultScreen::~MailConsultScreen() = default;

void MailConsultScreen::buildControls()
{
    FormBuilder form(this);
    lblRegistro = form.label(QStringLiteral("Registro"), QStringLiteral("lblRegistro"));
    txtInicial = form.codeField(QStringLiteral("txtInicial"), 10);
    lblHora = form.label(QStringLiteral("Hora"), QStringLiteral("lblHora"));
    txtHoraInicio = form.codeField(QStringLiteral("txtHoraInicio"), 5);
    txtFinal = form.codeField(QStringLiteral("txtFinal"), 10);
    txtHoraFinal = form.codeField(QStringLiteral("txtHoraFinal"), 5);
    // The masks put in the separators; digitsOf strips them again before any check.
    for (QLineEdit *date : {txtInicial, txtFinal})
        date->setInputMask(QStringLiteral("99/99/9999"));
    for (QLineEdit *time : {txtHoraInicio, txtHoraFinal})
        time->setInputMask(QStringLiteral("99:99"));

    fraMensagens = new QGroupBox(QStringLiteral("Mensagens"), this);
    fraMensagens->setObjectName(QStringLiteral("fraMensagens"));
    auto *kinds = new QHBoxLayout(fraMensagens);
    // Index 0 is read as "enviadas" and index 1 as "recebidas" in filtersOfScreen. Both start
    // checked, and clearFilters checks both again.
    chkConcluido[0] = new QCheckBox(QStringLiteral("Enviadas "), fraMensagens);
    chkConcluido[0]->setObjectName(QStringLiteral("chkConcluido(0)"));
    chkConcluido[1] = new QCheckBox(QStringLiteral("Recebidas "), fraMensagens);
    chkConcluido[1]->setObjectName(QStringLiteral("chkConcluido(1)"));
    for (QCheckBox *box : chkConcluido) {
        kinds->addWidget(box);
        box->setChecked(true);
        // The slot is connected to clicked, so it runs only on a user click and not on setChecked
        // calls made in code.
        connect(box, &QCheckBox::clicked, this, [this] { kindClicked(); });
    }

    lblAssunto = form.label(QStringLiteral("Assunto"), QStringLiteral("lblAssunto"));
    txtAssunto = form.textField(QStringLiteral("txtAssunto"), 55);
    lblMensagem = form.label(QStringLiteral("Mensagem"), QStringLiteral("lblMensagem"));
    txtMensagem = form.textField(QStringLiteral("txtMensagem"), 250);
    lblDe = form.label(QStringLiteral("De"), QStringLiteral("lblDe"));
    txtDe = form.textField(QStringLiteral("txtDe"), 55);
    lblPara = form.label(QStringLiteral("Para/Cc/Cco"), QStringLiteral("lblPara"));
    txtPara = form.textField(QStringLiteral("txtPara"), 55);

    // Period and kinds on the left, the patterns on the right: more columns than the builder's
    // labelled rows, so a grid of its own.
    auto *filters = new QGridLayout;
    filters->addWidget(lblRegistro, 0, 0);
    filters->addWidget(txtInicial, 0, 1);
    filters->addWidget(lblHora, 0, 2);
    filters->addWidget(txtHoraInicio, 0, 3);
    filters->addWidget(txtFinal, 1, 1);
    filters->addWidget(txtHoraFinal, 1, 3);
    // The kinds frame spans both period rows in column 4, between the period fields and the
    // patterns.
    filters->addWidget(fraMensagens, 0, 4, 2, 1);
    filters->addWidget(lblAssunto, 0, 5);
    filters->addWidget(txtAssunto, 0, 6);
    filters->addWidget(lblMensagem, 1, 5);
    filters->addWidget(txtMensagem, 1, 6);
    filters->addWidget(lblDe, 2, 0);
    filters->addWidget(txtDe, 2, 1, 1, 4);
    filters->addWidget(lblPara, 2, 5);
    filters->addWidget(txtPara, 2, 6);
    filters->setColumnStretch(6, 1);
    form.wide(filters);

    // The grid stays disabled and hidden until a consult succeeds, and clearFilters hides it
    // again.
    m_rows = new GridModel(this);
    grdconsulta = NewGridView(this, m_rows, mainGridName());
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->horizontalHeader()->setStretchLastSection(false);
    grdconsulta->setMinimumSize(876, 368);
    grdconsulta->setEnabled(false);
    grdconsulta->setVisible(false);
    // The grid's room stays when it is hidden, so the window keeps its size between consults.
    QSizePolicy keepRoom = grdconsulta->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    grdconsulta->setSizePolicy(keepRoom);
    // The date sorts by its key, which reads year first (the cell's own sort key).
    HeaderSort::Options sorting;
    // Sorting is allowed only while m_hasRows is set, so the single blank row shown for an empty
    // result is never sorted.
    sorting.sortable = [this](int) { return m_hasRows; };
    new HeaderSort(grdconsulta, m_rows, sorting);
    connect(grdconsulta, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { openCell(index.row(), index.column()); });
    form.wide(grdconsulta, 1);

    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdImprimir, cmdConsultar, cmdLimpar, cmdFim});
    for (QPushButton *button : {cmdImprimir, cmdConsultar, cmdLimpar, cmdFim})
        button->setAutoDefault(false);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { printList(); });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { runConsult(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clearFilters(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    // Tab goes through both dates before both hours, which is not the visual order, where each
    // hour sits beside its date.
    setTabOrder(txtInicial, txtFinal);
    setTabOrder(txtFinal, txtHoraInicio);
    setTabOrder(txtHoraInicio, txtHoraFinal);
    setTabOrder(txtHoraFinal, chkConcluido[0]);
    setTabOrder(chkConcluido[0], chkConcluido[1]);
    setTabOrder(chkConcluido[1], txtAssunto);
    setTabOrder(txtAssunto, txtMensagem);
    setTabOrder(txtMensagem, txtDe);
    setTabOrder(txtDe, txtPara);
    setTabOrder(txtPara, cmdConsultar);
}

void MailConsultScreen::registerFields()
{
    // Each date and hour field is checked on leaving through checkField with its own
    // MailConsultField, and the braced list gives the control that comes next. The four pattern
    // fields have no check.
    addField(txtInicial, QStringLiteral("Informe a data inicial do registro (opcional). F2 - Consulta Calendário."), lblRegistro,
             [this] { return checkField(MailConsultField::Inicial); }, {txtFinal});
    addField(txtFinal, QStringLiteral("Informe a data final do registro (opcional). F2 - Consulta Calendário."), lblRegistro,
             [this] { return checkField(MailConsultField::Final); }, {txtHoraInicio});
    addField(txtHoraInicio, QStringLiteral("Informe a hora inicial (HH:MM, opcional)."), lblHora,
             [this] { return checkField(MailConsultField::HoraInicio); }, {txtHoraFinal});
    addField(txtHoraFinal, QStringLiteral("Informe a hora final (HH:MM, opcional)."), lblHora,
             [this] { return checkField(MailConsultField::HoraFinal); }, {chkConcluido[0]});
    addField(txtAssunto, QStringLiteral("Informe o assunto a pesquisar; use % como coringa."), lblAssunto, {}, {txtMensagem});
    addField(txtMensagem, QStringLiteral("Informe um texto da mensagem a pesquisar; use % como coringa."), lblMensagem, {}, {txtDe});
    addField(txtDe, QStringLiteral("Informe o remetente das mensagens recebidas; use % como coringa."), lblDe, {}, {txtPara});
    addField(txtPara, QStringLiteral("Informe o destinatário das mensagens enviadas; use % como coringa."), lblPara, {}, {cmdConsultar});
    // The kinds are registered without a check because kindClicked validates them when they are
    // clicked.
    for (QCheckBox *box : chkConcluido)
        addControl(box, QStringLiteral("Selecione as mensagens a consultar."));
    addControl(grdconsulta, QStringLiteral("Duplo clique mostra a mensagem ou abre o anexo. Clique no título ordena. F2 - Copia seleção"));
    addControl(cmdImprimir, QStringLiteral("Imprimir a consulta"));
    addControl(cmdConsultar, QStringLiteral("Consultar os e-mails"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
}

// Turns the focus a check reports into a widget. Kinds map to the first checkbox, and None falls
// back to txtInicial.
QWidget *MailConsultScreen::fieldFor(MailConsultField field) const
{
    switch (field) {
    case MailConsultField::Inicial: return txtInicial;
    case MailConsultField::Final: return txtFinal;
    case MailConsultField::HoraInicio: return txtHoraInicio;
    case MailConsultField::HoraFinal: return txtHoraFinal;
    case MailConsultField::Kinds: return chkConcluido[0];
    case MailConsultField::None: break;
    }
    return txtInicial;
}

// Dates and hours are taken as bare digits, and the patterns are taken as raw text.
MailConsultFilters MailConsultScreen::filtersOfScreen() const
{
    MailConsultFilters f;
    f.inicial = digitsOf(txtInicial);
    f.final = digitsOf(txtFinal);
    f.horaInicio = digitsOf(txtHoraInicio);
    f.horaFinal = digitsOf(txtHoraFinal);
    f.enviadas = chkConcluido[0]->isChecked();
    f.recebidas = chkConcluido[1]->isChecked();
    f.assunto = txtAssunto->text();
    f.mensagem = txtMensagem->text();
    f.de = txtDe->text();
    f.para = txtPara->text();
    return f;
}

// Only the four digit fields are written back, because the check result's patterns and kinds are
// not shown on the screen.
void MailConsultScreen::showFilters(const MailConsultFilters &f)
{
    setDigits(txtInicial, f.inicial);
    setDigits(txtFinal, f.final);
    setDigits(txtHoraInicio, f.horaInicio);
    setDigits(txtHoraFinal, f.horaFinal);
}

// The whole filter set is checked, focused on one field. On failure, refuse receives the widget
// the check chose, which can be a different field from the one just left.
bool MailConsultScreen::checkField(MailConsultField field)
{
    const MailConsultCheck check = checkMailConsultField(filtersOfScreen(), field);
    showFilters(check.filters);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    return true;
}

// While a consult is running, both cmdImprimir and cmdConsultar are disabled, so a click delivered
// during processEvents does not start a second consult. In that case the click only checks the
// kinds.
void MailConsultScreen::kindClicked()
{
    if (m_checking)
        return;
    const MailConsultCheck kinds = checkMailConsultField(filtersOfScreen(), MailConsultField::Kinds);
    if (!kinds.ok) {
        m_session.prompter().message(kinds.message, Prompter::Icon::Warning);
        fieldFor(kinds.focus)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (cmdImprimir->isEnabled() || cmdConsultar->isEnabled())
        runConsult();
}

// cmdLimpar and cmdFim are kept busy for the whole consult. The patterns are passed through
// SqlSafeText and written back, so the fields show the text that is actually searched.
bool MailConsultScreen::runConsult()
{
    const BusyButtons busy({cmdLimpar, cmdFim});
    for (QLineEdit *pattern : {txtAssunto, txtMensagem, txtDe, txtPara}) {
        const QString safe = SqlSafeText(pattern->text());
        if (safe != pattern->text())
            pattern->setText(safe);
    }
    m_checking = true;
    const MailConsultCheck check = checkMailConsult(filtersOfScreen());
    m_checking = false;
    showFilters(check.filters);
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);
    // m_validated changes only after a successful check, so a refused consult leaves the previous
    // filters in place for printing.
    m_validated = check.filters;
    grdconsulta->setEnabled(false);
    grdconsulta->setVisible(false);

    // Disabling both buttons here is what makes kindClicked skip re-running the consult while
    // events are processed below.
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    MailConsultResult result;
    {
        WaitCursor wait;
        // Lets the hidden grid and the wait cursor be painted before the query blocks.
        QCoreApplication::processEvents();
        result = runMailConsult(m_session, m_validated, m_session.context().matricula);
    }
    // ErrNoCurrentRecord is treated as an empty result. Any other error shows its box, ends the
    // run and returns with cmdConsultar still disabled.
    if (result.error && result.error.number != ErrNoCurrentRecord) {
        ShowErrorBox(m_session, result.error);
        m_session.desktop().endRunAfterError();
        return false;
    }
    // With no known user address, the grid stays hidden, printing stays off, and only cmdConsultar
    // is enabled again.
    if (result.noAddress) {
        m_session.prompter().message(noUserAddressText(), Prompter::Icon::Warning);
        cmdConsultar->setEnabled(true);
        return false;
    }

    // The first cell becomes current even when the only row is the blank placeholder, but focus
    // moves to the grid only when there are real rows.
    WaitCursor wait;
    showRows(result.rows);
    cmdImprimir->setEnabled(m_hasRows);
    grdconsulta->setCurrentIndex(m_rows->index(0, 0));
    grdconsulta->setEnabled(true);
    grdconsulta->setVisible(true);
    if (m_hasRows)
        grdconsulta->setFocus(Qt::OtherFocusReason);
    cmdConsultar->setEnabled(true);
    return true;
}

// Each '|'-separated heading entry holds an alignment marker followed by the title. For example,
// "^Data" gives a centred column titled "Data". Entries missing from the heading give left
// alignment and an empty title.
void MailConsultScreen::showRows(const QList<QStringList> &rows)
{
    // The visible cells make the grid; the whole row of the consult (the message's keys and
    // paths) stays with it as the row's value.
    const QStringList heading = mailGridHeading(m_validated.enviadas, m_validated.recebidas).split(QLatin1Char('|'));
    QStringList titles;
    QList<Qt::Alignment> alignments;
    for (int c = 0; c < MailVisibleColumns; ++c) {
        alignments << alignmentOf(heading.value(c).isEmpty() ? QChar() : heading.value(c).at(0));
        m_rows->setColumnAlignment(c, alignments.last());
        m_rows->setHeaderAlignment(c, alignments.last());
        titles << heading.value(c).mid(1);
    }
    QList<GridRow> cells;
    QList<QVariant> whole;
    for (const QStringList &row : rows) {
        GridRow shown;
        for (int c = 0; c < MailVisibleColumns; ++c)
            shown << GridCell(row.value(c));
        // Only the fourth visible cell gets a sort key. Its value comes from the hidden column
        // MailSortKeyColumn of the same consult row.
        shown[3].sortKey = row.value(MailSortKeyColumn);
        cells << shown;
        whole << row;
    }
    // An empty result still shows one blank row. With m_hasRows false, sorting, openCell and
    // printing ignore that row.
    m_hasRows = !rows.isEmpty();
    if (!m_hasRows)
        cells << GridRow(MailVisibleColumns);
    m_rows->setHeaders(titles);
    m_rows->setRows(cells, whole);

    // The selected row is selected whole, which draws every heading in bold.
    QFont headingFont = grdconsulta->horizontalHeader()->font();
    // Each column is sized to its bold title plus 16 pixels. For example, a title 40 pixels wide
    // gives a column 56 pixels wide. Cell contents do not widen a column.
    headingFont.setBold(true);
    const QFontMetrics headingMetrics(headingFont);
    for (int c = 0; c < MailVisibleColumns; ++c)
        grdconsulta->setColumnWidth(c, headingMetrics.horizontalAdvance(titles.at(c)) + 16);
    // PutGridCell writes each visible cell of the real rows with its column's alignment. The
    // placeholder row is never written.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < MailVisibleColumns; ++c)
            PutGridCell(grdconsulta, r, c, alignments.at(c), rows.at(r).value(c));
}

// With no real rows, MailGridColumns empty strings are returned, so callers can index any column
// and see blank text.
QStringList MailConsultScreen::rowCells(int row) const
{
    if (!m_hasRows)
        return QStringList(MailGridColumns);
    return m_rows->rowData(row).toStringList();
}

// Columns 8 and 9 with non-blank text open an attachment. Any other cell, or a blank attachment
// cell, shows the message text through SQL built from the row's hidden cells and the session's
// dialect.
void MailConsultScreen::openCell(int row, int column)
{
    if (!m_hasRows || row < 0 || row >= m_rows->rowCount())
        return;
    const QStringList cells = rowCells(row);
    if ((column == 8 || column == 9) && !cells.at(column).trimmed().isEmpty()) {
        openAttachment(cells.at(column));
        return;
    }
    VariableTextViewer::view(m_session, this, {messageBodyCaption(), messageBodySql(cells, m_session.dialect()), {}});
}

// The same message is shown whether the path is empty, the file is missing, or the desktop fails
// to open it.
void MailConsultScreen::openAttachment(const QString &cell)
{
    const QString path = attachmentCellPath(cell);
    // A path that is not there (or names no file) cannot be handed to a viewer.
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || !m_session.desktop().openDocument(QUrl::fromLocalFile(file.absoluteFilePath())))
        m_session.prompter().message(invalidAttachmentText());
}

// m_validated is left unchanged, but printing is disabled until the next consult. The kinds are
// checked under m_checking so that kindClicked stays inactive.
void MailConsultScreen::clearFilters()
{
    WaitCursor wait;
    cmdImprimir->setEnabled(false);
    cmdConsultar->setEnabled(true);
    grdconsulta->setEnabled(false);
    grdconsulta->setVisible(false);
    m_hasRows = false;
    for (QLineEdit *field : {txtInicial, txtFinal, txtHoraInicio, txtHoraFinal, txtAssunto, txtMensagem, txtDe, txtPara})
        field->clear();
    m_checking = true;
    for (QCheckBox *box : chkConcluido)
        box->setChecked(true);
    m_checking = false;
    resetLabels();
    txtInicial->setFocus(Qt::OtherFocusReason);
}

// The current fields must pass the checks, but the report's filters are m_validated and its rows
// are those already in the grid, so both come from the last successful consult.
bool MailConsultScreen::printList()
{
    m_checking = true;
    const MailConsultCheck check = checkMailConsult(filtersOfScreen());
    m_checking = false;
    if (!check.ok)
        return refuse(fieldFor(check.focus), check.message);

    MailReportData data;
    data.filters = m_validated;
    // The m_hasRows condition skips the placeholder row. Only the visible columns of each row are
    // printed.
    for (int r = 0; r < m_rows->rowCount() && m_hasRows; ++r)
        data.rows << rowCells(r).mid(0, MailVisibleColumns);
    data.empresaNome = m_session.context().empresaNome;
    data.printedAt = QDateTime::currentDateTime();

    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // The lambdas capture data by value, so the report works on its own copy of the filters and
    // rows.
    job.heading = [data](ListReport &report) { return printMailReportHeader(report, data); };
    // Between messages the window keeps painting; a close asked meanwhile ends the report.
    job.body = [data, this](ListReport &report) {
        layoutMailReport(report, data, [this] {
            QCoreApplication::processEvents();
            return !m_closeRequested;
        });
    };
    bool printed = false;
    {
        // All four buttons stay busy while the report runs. m_printing tells closeEvent to defer a
        // close.
        const BusyButtons busy({cmdImprimir, cmdConsultar, cmdLimpar, cmdFim});
        WaitCursor wait;
        m_printing = true;
        printed = printListReport(m_session.prompter(), job);
        m_printing = false;
    }
    // A close asked during printing is carried out here, after the report has stopped. The result
    // of the print is still returned.
    if (m_closeRequested) {
        closeScreen();
        return printed;
    }
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

// Only the two date fields open the calendar, and the grid copies its selection. F2 on any other
// control does nothing.
void MailConsultScreen::f2Pressed(QWidget *field)
{
    if (field == txtInicial || field == txtFinal)
        CalendarWindow::PickForField(m_session, static_cast<QLineEdit *>(field));
    else if (field == grdconsulta)
        CopyGridToClipboard(grdconsulta);
}

// A close that arrives while no report is printing is handled by Screen as usual.
void MailConsultScreen::closeEvent(QCloseEvent *event)
{
    // While printing, the report ends first with its interruption line; the screen closes after.
    if (m_printing) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

} // namespace gtr
