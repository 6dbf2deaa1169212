/*
 * Shows a modal list of the documents read by the request's statement: a grid, four read-only
 * totals, and buttons for observations, attachments, printing and going back. The constructor only
 * builds the controls. showEvent lays the window out once and queues load on a zero timer. load
 * reads m_list through loadDocumentList and fills the totals, and fillGrid builds the model rows
 * and column widths from m_list. After each header sort, keepSortedOrder rebuilds m_list in the
 * grid's order, so currentCells, the look-ups and reportData all read rows as they are shown. The
 * event filter records whether the mouse was last over the heading, and handles F1 and F2.
 */
#include "results/ui/DocumentListWindow.h"

#include "results/ResultGrid.h"
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "services/ui/WidgetReportWriter.h"
#include "lookups/ui/HistoryViewer.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/HelpService.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/ScreenConventions.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace gtr {

namespace {

// Columns hidden when their heading is blank.
const int kHideableColumns[] = {2, 3, 4, 8, 10, 13, 14, 15, 16, 17, 18, 19, 20};

// Builds a read-only, right-aligned amount box that never takes focus. Its minimum width fits the
// text -999.999.999,99 plus 16 pixels.
QLineEdit *totalField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999,99")) + 16);
    return e;
}

// With auto-default off, a button that gets focus does not become the dialog's default for Enter.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Runs the dialog modally on the stack and returns once it is accepted or rejected. The parent is
// the caller's top-level window, or none when caller is null.
void DocumentListWindow::open(Session &session, QWidget *caller, const DocumentListRequest &request)
{
    DocumentListWindow window(session, request, caller ? caller->window() : nullptr);
    window.exec();
}

// Only builds the controls; no rows are read here. The title set now is set again in load with the
// server time of that moment.
DocumentListWindow::DocumentListWindow(Session &session, const DocumentListRequest &request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session), m_request(request)
{
    setObjectName(QStringLiteral("frmConsTitulos"));
    setModal(true);
    setWindowTitle(ScreenCaption(m_session.context(), m_request.caption, CompanyName::Short, ServerNow(m_session)));

    m_model = new GridModel(this);
    grdconsulta = NewGridView(this, m_model, QStringLiteral("grdconsulta"));
    // The filters on the grid, the header viewport and the cell viewport let eventFilter see the
    // key presses and tell heading clicks from cell clicks.
    grdconsulta->installEventFilter(this);
    grdconsulta->horizontalHeader()->viewport()->installEventFilter(this);
    grdconsulta->viewport()->installEventFilter(this);
    HeaderSort::Options sorting;
    // Only the shown columns can sort; the columns from DocumentShownColumns up are always hidden
    // by fillGrid.
    sorting.sortable = [](int column) { return column < DocumentShownColumns; };
    sorting.minimumRows = 2;
    m_sort = new HeaderSort(grdconsulta, m_model, sorting);
    // After every sort, m_list is put in the grid's order so the row actions keep matching what is
    // on screen.
    connect(m_sort, &HeaderSort::sorted, this, &DocumentListWindow::keepSortedOrder);
    // A double click closes the dialog by accepting it, while Voltar rejects it.
    connect(grdconsulta, &QTableView::doubleClicked, this, [this] { accept(); });

    lblTotal = new QLabel(QStringLiteral("Totais"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *moedaCaption = new QLabel(QStringLiteral("Moeda"), this);
    lblMoeda = new QLabel(m_request.moeda, this);
    lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
    lblMoeda->setFrameShape(QFrame::Panel);
    lblMoeda->setFrameShadow(QFrame::Sunken);
    // The currency box fits five W characters plus 8 pixels.
    lblMoeda->setMinimumWidth(lblMoeda->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 8);
    txtTotalB = totalField(this, "txtTotalB");
    txtTotalAbatimento = totalField(this, "txtTotalAbatimento");
    // Deductions are drawn in dark red; the other totals keep the default text colour.
    QPalette darkRed = txtTotalAbatimento->palette();
    darkRed.setColor(QPalette::Text, QColor(0x80, 0, 0));
    txtTotalAbatimento->setPalette(darkRed);
    txtTotalAcrescimo = totalField(this, "txtTotalAcrescimo");
    txtTotalL = totalField(this, "txtTotalL");

    // Row 0 holds the captions and row 1 the values; "Totais" stands alone in column 0 of row 1,
    // so captions start at column 1.
    auto *totals = new QGridLayout;
    totals->addWidget(lblTotal, 1, 0);
    const QList<std::pair<QString, QWidget *>> fields = {{QStringLiteral("Moeda"), lblMoeda},
                                                         {QStringLiteral("Bruto"), txtTotalB},
                                                         {QStringLiteral("Abatimentos"), txtTotalAbatimento},
                                                         {QStringLiteral("Acréscimos"), txtTotalAcrescimo},
                                                         {QStringLiteral("Líquido"), txtTotalL}};
    for (int i = 0; i < fields.size(); ++i) {
        // The Moeda caption was created earlier and is reused for i == 0. It is left-aligned,
        // while each amount caption is right-aligned over its number.
        QLabel *caption = i == 0 ? moedaCaption : new QLabel(fields.at(i).first, this);
        caption->setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        totals->addWidget(caption, 0, i + 1);
        totals->addWidget(fields.at(i).second, 1, i + 1);
    }
    // With five fields, column 6 takes the spare width, which keeps the totals packed to the left.
    totals->setColumnStretch(fields.size() + 1, 1);

    cmdObservacao = button(this, "cmdObservacao", QStringLiteral("&Observação"));
    cmdAnexo = button(this, "cmdAnexo", QStringLiteral("Ane&xos"));
    cmdImprimir = button(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdFim = button(this, "cmdFim", QStringLiteral("&Voltar"));
    connect(cmdObservacao, &QPushButton::clicked, this, &DocumentListWindow::showObservations);
    connect(cmdAnexo, &QPushButton::clicked, this, &DocumentListWindow::showAttachments);
    connect(cmdImprimir, &QPushButton::clicked, this, &DocumentListWindow::printList);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *b : {cmdObservacao, cmdAnexo, cmdImprimir, cmdFim})
        b->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(totals, 1);
    for (QPushButton *b : {cmdObservacao, cmdAnexo, cmdImprimir, cmdFim})
        bottom->addWidget(b, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdconsulta, 1);
    layout->addLayout(bottom);
    resize(980, 480);
}

// The resolution adjustment and placement repeat on later shows until AdjustFormToResolution
// returns true. Both coordinates derive from the spare height. For example, an available height of
// 1040 with a window of 480 gives spare 560 and a move to (35, 280); a negative spare clamps to 0.
void DocumentListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_relaidOut) {
        m_relaidOut = AdjustFormToResolution(this);
        if (QScreen *screen = this->screen()) {
            const int spare = screen->availableGeometry().height() - height();
            move(std::max(0, spare / 16), std::max(0, spare / 2));
        }
    }
    // Voltar takes focus on every show. fillGrid later moves focus to the grid when rows arrive.
    cmdFim->setFocus(Qt::OtherFocusReason);
    // The zero timer runs load after the show has been handled. The second check stops a double
    // load when load already ran, or when two shows queued two timers.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                load();
        });
}

void DocumentListWindow::load()
{
    // The wait cursor's scope covers the query and the fill, so the error box below appears with
    // the normal cursor back.
    DocumentLoad out;
    {
        WaitCursor wait;
        setWindowTitle(ScreenCaption(m_session.context(), m_request.caption, CompanyName::Short, ServerNow(m_session)));
        // The currency passed is the label's text, which was set from the request in the
        // constructor.
        out = loadDocumentList(m_session.db(), m_request.sql, m_request.heading, lblMoeda->text(), quotationCachingConverter(m_session),
                               m_list);
        // The flag clears before fillGrid and even on failure, so a later show never reloads the
        // list.
        m_loadPending = false;
        fillGrid();
        const DocumentTotals &t = m_list.totals;
        txtTotalB->setText(formatAmount(t.bruto));
        txtTotalAbatimento->setText(formatAmount(t.abatimentos));
        txtTotalAcrescimo->setText(formatAmount(t.acrescimos));
        // The net total comes from liquido() on the totals, not from the fields.
        txtTotalL->setText(formatAmount(t.liquido()));
    }
    // The rows read before a failure stay; the window stays open.
    if (!out.ok)
        ShowErrorBox(m_session, out.error);
}

// The grid stays hidden while the model and widths change. Every at() on m_list.headings needs the
// headings to cover DocumentShownColumns and every index in kHideableColumns.
void DocumentListWindow::fillGrid()
{
    grdconsulta->hide();
    QStringList labels;
    for (const HeadingCell &h : m_list.headings)
        labels << h.text;
    // Missing headings are padded with blanks up to DocumentColumns, so the model always has that
    // many columns.
    while (labels.size() < DocumentColumns)
        labels << QString();
    m_model->setHeaders(labels);
    QList<GridRow> rows;
    QList<QVariant> order;
    for (const QStringList &cells : std::as_const(m_list.rows)) {
        // Each row's data is its index in m_list.rows; keepSortedOrder reads this back after a
        // sort to find the matching list row.
        order << int(order.size());
        GridRow row;
        for (int c = 0; c < DocumentColumns; ++c) {
            GridCell cell(cells.at(c));
            // Only the shown columns get a sort key, taken from documentSortValue.
            if (c < DocumentShownColumns)
                cell.sortKey = documentSortValue(cells, c);
            cell.alignment = (c < DocumentShownColumns ? m_list.headings.at(c).alignment : Qt::AlignLeft) | Qt::AlignVCenter;
            row << cell;
        }
        rows << row;
    }
    // One blank row when the query found nothing.
    if (rows.isEmpty())
        rows << GridRow(DocumentColumns);
    m_model->setRows(rows, order);
    const QFontMetrics metrics(grdconsulta->font());
    for (int c = 0; c < DocumentShownColumns; ++c) {
        m_model->setHeaderAlignment(c, m_list.headings.at(c).alignment | Qt::AlignVCenter);
        // The heading, and each text with a blank on either side (a date's mask for "Baixa").
        int width = metrics.horizontalAdvance(m_list.headings.at(c).text) + 16;
        for (const QStringList &cells : std::as_const(m_list.rows)) {
            const QString text = c == 9 ? QStringLiteral("99/99/9999") : cells.at(c).trimmed();
            if (!text.isEmpty())
                width = std::max(width, metrics.horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' ')));
        }
        grdconsulta->setColumnWidth(c, width);
    }
    for (int c = DocumentShownColumns; c < DocumentColumns; ++c)
        grdconsulta->setColumnHidden(c, true);
    // Each listed column is hidden exactly when its heading is empty, so a heading that gains text
    // shows its column again.
    for (int c : kHideableColumns)
        grdconsulta->setColumnHidden(c, m_list.headings.at(c).text.isEmpty());
    // The style's cell margins are wider than the blank on each side.
    for (int c = 0; c < DocumentShownColumns; ++c)
        if (!grdconsulta->isColumnHidden(c)) {
            // The column never gets narrower than the measured width, even when
            // resizeColumnToContents gives less.
            const int width = grdconsulta->columnWidth(c);
            grdconsulta->resizeColumnToContents(c);
            grdconsulta->setColumnWidth(c, std::max(width, grdconsulta->columnWidth(c)));
        }
    // The three amounts share the widest of their widths.
    int amountWidth = 0;
    // Columns 12 to 14 are the amounts. Hidden ones neither set the common width nor receive it.
    for (int c = 12; c <= 14; ++c)
        if (!grdconsulta->isColumnHidden(c))
            amountWidth = std::max(amountWidth, grdconsulta->columnWidth(c));
    for (int c = 12; c <= 14; ++c)
        if (!grdconsulta->isColumnHidden(c))
            grdconsulta->setColumnWidth(c, amountWidth);
    grdconsulta->show();
    grdconsulta->setEnabled(true);
    // The current cell is row 0 even when that row is the blank one. Focus only moves to the grid
    // when rows were read.
    grdconsulta->setCurrentIndex(m_model->index(0, 0));
    if (!m_list.rows.isEmpty())
        grdconsulta->setFocus(Qt::OtherFocusReason);
}

// The list follows the grid's order, so the current row, the look-ups and the print read it.
void DocumentListWindow::keepSortedOrder()
{
    // The model's row data maps each shown row to its old list index. For example, rows A, B, C
    // sorted descending show C, B, A with data 2, 1, 0; the list becomes C, B, A. With only the
    // blank row, the bound on m_list.rows keeps the list empty.
    QList<QStringList> rows;
    for (int r = 0; r < m_model->rowCount() && r < m_list.rows.size(); ++r)
        rows << m_list.rows.at(m_model->rowData(r).toInt());
    m_list.rows = rows;
    // The row data is reset to 0..n-1 so the next sort's indices refer to the list just rebuilt.
    QList<QVariant> order;
    for (int r = 0; r < m_model->rowCount(); ++r)
        order << r;
    QList<GridRow> cells;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        GridRow row;
        for (int c = 0; c < m_model->columnCount(); ++c)
            row << m_model->cell(r, c);
        cells << row;
    }
    m_model->setRows(cells, order);
}

QStringList DocumentListWindow::currentCells() const
{
    // The result is empty when there is no current row, and on the blank row shown for an empty
    // result, since m_list.rows is then empty.
    const int row = grdconsulta->currentIndex().row();
    return row >= 0 && row < m_list.rows.size() ? m_list.rows.at(row) : QStringList();
}

bool DocumentListWindow::rowActionAllowed() const
{
    // A heading click must not act on the row that happens to be current.
    if (m_mouseOnHeading)
        return false;
    const QStringList cells = currentCells();
    // A row whose column 12 (the first amount) is blank allows neither look-up.
    return !cells.isEmpty() && !cells.value(12).trimmed().isEmpty();
}

bool DocumentListWindow::showLookup(const ViewerLookup &lookup, bool attachments)
{
    // A failed look-up shows its error and opens nothing.
    if (!lookup.ok) {
        ShowErrorBox(m_session, lookup.error);
        return false;
    }
    // An empty statement means nothing was found: only the look-up's message is shown.
    if (lookup.sql.isEmpty()) {
        m_session.prompter().message(lookup.emptyMessage, Prompter::Icon::Information);
        // Focus returns to the window for attachments, or when heading 8 reads "Parc."; otherwise
        // it returns to the grid.
        if (attachments || m_list.headings.value(8).text == QLatin1String("Parc."))
            activateWindow();
        else
            grdconsulta->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The third member of the request is left empty.
    const LookupRequest request{lookup.caption, lookup.sql, {}};
    if (attachments)
        AttachmentViewer::view(m_session, this, request);
    else
        HistoryViewer::view(m_session, this, request);
    return true;
}

bool DocumentListWindow::showAttachments()
{
    if (!rowActionAllowed())
        return false;
    return showLookup(findAttachments(m_session.db(), currentCells()), true);
}

bool DocumentListWindow::showObservations()
{
    if (!rowActionAllowed())
        return false;
    // Observations also pass heading 8's text; attachments use only the row.
    return showLookup(findObservations(m_session.db(), currentCells(), m_list.headings.value(8).text), false);
}

DocumentReportData DocumentListWindow::reportData() const
{
    DocumentReportData d;
    d.headings = m_list.headings;
    d.rows = m_list.rows;
    // The totals go to the report as the formatted texts in the boxes, not as numbers.
    d.totals = {txtTotalB->text(), txtTotalAbatimento->text(), txtTotalAcrescimo->text(), txtTotalL->text()};
    d.moeda = lblMoeda->text();
    d.empresaNome = m_session.context().empresaNome;
    // The print time is the local clock, while the window title uses the server time.
    d.printedAt = QDateTime::currentDateTime();
    return d;
}

bool DocumentListWindow::printList()
{
    // The lambdas hold a copy of the data, so the print does not read the window while it runs.
    const DocumentReportData data = reportData();
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    job.heading = [data](ListReport &report) { return printDocumentListHeader(report, data); };
    job.body = [data](ListReport &report) { layoutDocumentList(report, data); };
    bool printed = false;
    {
        // Imprimir and Voltar are busy only while printListReport runs; BusyButtons ends with the
        // inner scope.
        BusyButtons busy({cmdImprimir, cmdFim});
        printed = printListReport(m_session.prompter(), job);
    }
    // Voltar takes focus whether or not anything was printed.
    cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

bool DocumentListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses and moves change the flag. A move over the heading sets it, so a row action
    // right after hovering the heading does nothing until the mouse passes over the cells.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        if (watched == grdconsulta->horizontalHeader()->viewport())
            m_mouseOnHeading = true;
        else if (watched == grdconsulta->viewport())
            m_mouseOnHeading = false;
    }
    // F1 shows help from any filtered widget, meaning the grid, the header, the viewport or any of
    // the four buttons, and the key goes no further.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        ShowHelp(QStringLiteral("frmConsTitulos"));
        return true;
    }
    // F2 copies the grid only when the grid itself receives the key.
    if (watched == grdconsulta && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        CopyGridToClipboard(grdconsulta);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
