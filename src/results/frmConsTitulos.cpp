/*
 * Shows, in a modal dialog, the documents for the heading and currency it is opened with, then
 * sorts, prints and drills into them. The caption and query come from handOff(). After the first
 * show, load() runs the query into m_list and fillGrid() copies it to the grid and the total
 * fields. m_list is shared by the grid, sorting, the row actions and the report, and its row order
 * changes with each sort. Observations and attachments for the current row are passed to the next
 * window by rewriting handOff(). Mouse tracking on the header turns those row actions off.
 */
#include "frmConsTitulos.h"

#include "DbSession.h"
#include "GridHelpers.h"
#include "HelpService.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "Relayout.h"
#include "ResultGrid.h"
#include "ScreenConventions.h"
#include "SessionContext.h"
#include "frmConsHist.h"
#include "WidgetReportWriter.h"

#include <QApplication>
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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gtr {

namespace {

// Columns hidden when their heading is blank.
const int kHideableColumns[] = {2, 3, 4, 8, 10, 13, 14, 15, 16, 17, 18, 19, 20};

// Builds a read-only, right-aligned, unfocusable total field wide enough for "-999.999.999,99"
// plus 16 pixels of margin.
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

// With autoDefault off, a button that has focus does not become the dialog's default, so Enter
// does not press it.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Runs the dialog modally as a local object parented to the caller's top-level window, and returns
// only when it closes.
void frmConsTitulos::open(QWidget *caller, const QString &heading, const QString &moeda)
{
    frmConsTitulos window(heading, moeda, caller ? caller->window() : nullptr);
    window.exec();
}

frmConsTitulos::frmConsTitulos(const QString &heading, const QString &moeda, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_heading(heading)
{
    setObjectName(QStringLiteral("frmConsTitulos"));
    setModal(true);
    // Keeps a copy of the caption because showLookup rewrites handOff().lookupCaption before it
    // opens a child window.
    m_caption = handOff().lookupCaption;
    setWindowTitle(ScreenCaption(m_caption, CompanyName::Short, ServerNow()));

    grdconsulta = NewConsultGrid(this);
    // The filters on the grid, its header viewport, its data viewport and the buttons let
    // eventFilter follow the mouse and catch F1/F2.
    grdconsulta->installEventFilter(this);
    grdconsulta->horizontalHeader()->viewport()->installEventFilter(this);
    grdconsulta->viewport()->installEventFilter(this);
    grdconsulta->horizontalHeader()->setSectionsClickable(true);
    connect(grdconsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmConsTitulos::sortBy);
    connect(grdconsulta, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    lblTotal = new QLabel(QStringLiteral("Totais"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto *moedaCaption = new QLabel(QStringLiteral("Moeda"), this);
    lblMoeda = new QLabel(moeda, this);
    lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
    lblMoeda->setFrameShape(QFrame::Panel);
    lblMoeda->setFrameShadow(QFrame::Sunken);
    lblMoeda->setMinimumWidth(lblMoeda->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 8);
    txtTotalB = totalField(this, "txtTotalB");
    txtTotalAbatimento = totalField(this, "txtTotalAbatimento");
    // Only the abatimentos total is drawn in dark red.
    QPalette darkRed = txtTotalAbatimento->palette();
    darkRed.setColor(QPalette::Text, QColor(0x80, 0, 0));
    txtTotalAbatimento->setPalette(darkRed);
    txtTotalAcrescimo = totalField(this, "txtTotalAcrescimo");
    txtTotalL = totalField(this, "txtTotalL");

    auto *totals = new QGridLayout;
    totals->addWidget(lblTotal, 1, 0);
    const QList<std::pair<QString, QWidget *>> fields = {{QStringLiteral("Moeda"), lblMoeda},
                                                         {QStringLiteral("Bruto"), txtTotalB},
                                                         {QStringLiteral("Abatimentos"), txtTotalAbatimento},
                                                         {QStringLiteral("Acréscimos"), txtTotalAcrescimo},
                                                         {QStringLiteral("Líquido"), txtTotalL}};
    // Captions go on row 0 and fields on row 1, one column right of "Totais". The currency caption
    // is left-aligned and the amount captions right-aligned.
    for (int i = 0; i < fields.size(); ++i) {
        QLabel *caption = i == 0 ? moedaCaption : new QLabel(fields.at(i).first, this);
        caption->setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        totals->addWidget(caption, 0, i + 1);
        totals->addWidget(fields.at(i).second, 1, i + 1);
    }
    // The stretch after the last field keeps the totals packed to the left.
    totals->setColumnStretch(fields.size() + 1, 1);

    cmdObservacao = button(this, "cmdObservacao", QStringLiteral("&Observação"));
    cmdAnexo = button(this, "cmdAnexo", QStringLiteral("Ane&xos"));
    cmdImprimir = button(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdFim = button(this, "cmdFim", QStringLiteral("&Voltar"));
    connect(cmdObservacao, &QPushButton::clicked, this, &frmConsTitulos::observacao);
    connect(cmdAnexo, &QPushButton::clicked, this, &frmConsTitulos::anexos);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmConsTitulos::imprimir);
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

void frmConsTitulos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Adjusts the layout and places the window only on the first show. With an available height of
    // 1040 and a dialog height of 480, spare is 560, so the window moves to (35, 280).
    if (!m_relaidOut) {
        m_relaidOut = AdjustFormToResolution(this);
        if (QScreen *screen = this->screen()) {
            const int spare = screen->availableGeometry().height() - height();
            move(std::max(0, spare / 16), std::max(0, spare / 2));
        }
    }
    cmdFim->setFocus(Qt::OtherFocusReason);
    // The zero-delay timer lets the window paint before the query runs. The flag is checked again
    // in case a later show queued a second timer.
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                load();
        });
}

// m_loadPending is cleared before the grid is filled, even on failure, so a later show does not
// run the query again.
void frmConsTitulos::load()
{
    DocumentLoad out;
    {
        WaitCursor wait;
        setWindowTitle(ScreenCaption(m_caption, CompanyName::Short, ServerNow()));
        // Fills m_list with headings, rows and totals. Amounts go through the quotation converter
        // for the currency shown in lblMoeda.
        out = loadDocumentList(db(), handOff().lookupSql, m_heading, lblMoeda->text(), quotationCachingConverter(), m_list);
        m_loadPending = false;
        fillGrid();
        const DocumentTotals &t = m_list.totals;
        txtTotalB->setText(formatAmount(t.bruto));
        txtTotalAbatimento->setText(formatAmount(t.abatimentos));
        txtTotalAcrescimo->setText(formatAmount(t.acrescimos));
        // Líquido is not stored; it is computed by the totals object.
        txtTotalL->setText(formatAmount(t.liquido()));
    }
    // The rows read before a failure stay; the window stays open.
    if (!out.ok)
        ShowErrorBox(out.error);
}

void frmConsTitulos::fillGrid()
{
    // The grid is hidden while it is rebuilt and shown again at the end.
    grdconsulta->hide();
    grdconsulta->clear();
    grdconsulta->setColumnCount(DocumentColumns);
    QStringList labels;
    for (const HeadingCell &h : m_list.headings)
        labels << h.text;
    grdconsulta->setHorizontalHeaderLabels(labels);
    for (int c = 0; c < DocumentShownColumns; ++c) {
        grdconsulta->horizontalHeaderItem(c)->setTextAlignment(m_list.headings.at(c).alignment | Qt::AlignVCenter);
        // Starts each shown column at its heading width plus 16 pixels.
        grdconsulta->setColumnWidth(c, grdconsulta->fontMetrics().horizontalAdvance(m_list.headings.at(c).text) + 16);
    }
    // At least one row is kept, so an empty result still shows a blank row and setCurrentCell(0,
    // 0) has a target.
    grdconsulta->setRowCount(std::max<int>(1, int(m_list.rows.size())));
    for (int r = 0; r < m_list.rows.size(); ++r) {
        const QStringList &cells = m_list.rows.at(r);
        for (int c = 0; c < DocumentColumns; ++c) {
            const Qt::Alignment align = (c < DocumentShownColumns ? m_list.headings.at(c).alignment : Qt::AlignLeft) | Qt::AlignVCenter;
            if (c < DocumentShownColumns)
                PutGridCell(grdconsulta, r, c, align, c == 9 ? QStringLiteral("99/99/9999") : cells.at(c).trimmed());
            // Every cell, shown or hidden, ends up holding the untrimmed text from m_list.rows.
            // sortBy later rewrites that text in place.
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(align);
            grdconsulta->setItem(r, c, item);
        }
    }
    // Columns past DocumentShownColumns carry data for the row actions and are never shown. Listed
    // columns hide when their heading is blank.
    for (int c = DocumentShownColumns; c < DocumentColumns; ++c)
        grdconsulta->setColumnHidden(c, true);
    for (int c : kHideableColumns)
        grdconsulta->setColumnHidden(c, m_list.headings.at(c).text.isEmpty());
    // The style's cell margins are wider than the blank PutGridCell allows on each side.
    for (int c = 0; c < DocumentShownColumns; ++c)
        if (!grdconsulta->isColumnHidden(c)) {
            const int width = grdconsulta->columnWidth(c);
            grdconsulta->resizeColumnToContents(c);
            // A column never shrinks below its heading-based width.
            grdconsulta->setColumnWidth(c, std::max(width, grdconsulta->columnWidth(c)));
        }
    // The three amounts share the widest of their widths.
    int amountWidth = 0;
    // For example, amount widths 90, 110 and 100 all become 110. Hidden amount columns take no
    // part.
    for (int c = 12; c <= 14; ++c)
        if (!grdconsulta->isColumnHidden(c))
            amountWidth = std::max(amountWidth, grdconsulta->columnWidth(c));
    for (int c = 12; c <= 14; ++c)
        if (!grdconsulta->isColumnHidden(c))
            grdconsulta->setColumnWidth(c, amountWidth);
    grdconsulta->show();
    grdconsulta->setEnabled(true);
    grdconsulta->setCurrentCell(0, 0);
    if (!m_list.rows.isEmpty())
        grdconsulta->setFocus(Qt::OtherFocusReason);
}

void frmConsTitulos::sortBy(int column)
{
    // Clicks on hidden columns, and lists of fewer than two rows, are ignored. With two or more
    // rows each row has an item, so the rewrite below finds them.
    if (column < 0 || column >= DocumentShownColumns || m_list.rows.size() < 2)
        return;
    sortDocumentRows(m_list.rows, column, m_descending);
    // The direction flips after every sort whatever the column, so clicking a new column continues
    // the alternation.
    m_descending = !m_descending;
    for (int r = 0; r < m_list.rows.size(); ++r)
        for (int c = 0; c < DocumentColumns; ++c)
            grdconsulta->item(r, c)->setText(m_list.rows.at(r).at(c));
}

QStringList frmConsTitulos::currentCells() const
{
    const int row = grdconsulta->currentRow();
    // Returns an empty list when there is no current row, or when the only row is the blank
    // placeholder of an empty result.
    return row >= 0 && row < m_list.rows.size() ? m_list.rows.at(row) : QStringList();
}

bool frmConsTitulos::rowActionAllowed() const
{
    if (m_mouseOnHeading)
        return false;
    const QStringList cells = currentCells();
    // Row actions are refused when the last mouse press or move was over the header, when there is
    // no row, or when column 12 is blank.
    return !cells.isEmpty() && !cells.value(12).trimmed().isEmpty();
}

// An error shows a box. An empty SQL shows the lookup's message and returns focus to the window or
// the grid. Otherwise the caption and SQL are written to handOff() and the history or attachments
// window is opened.
bool frmConsTitulos::showLookup(const ViewerLookup &lookup, bool attachments)
{
    if (!lookup.ok) {
        ShowErrorBox(lookup.error);
        return false;
    }
    if (lookup.sql.isEmpty()) {
        Prompter::current().message(lookup.emptyMessage, Prompter::Icon::Information);
        // Attachments, or a column 8 headed "Parc.", send focus back to the window instead of the
        // grid.
        if (attachments || m_list.headings.value(8).text == QLatin1String("Parc."))
            activateWindow();
        else
            grdconsulta->setFocus(Qt::OtherFocusReason);
        return false;
    }
    handOff().lookupCaption = lookup.caption;
    handOff().lookupSql = lookup.sql;
    if (attachments)
        frmConsAnexos::open(this);
    else
        frmConsHist::open(this);
    return true;
}

bool frmConsTitulos::anexos()
{
    if (!rowActionAllowed())
        return false;
    return showLookup(findAttachments(db(), currentCells()), true);
}

bool frmConsTitulos::observacao()
{
    if (!rowActionAllowed())
        return false;
    // The column 8 heading is passed along because observations are looked up differently
    // depending on it.
    return showLookup(findObservations(db(), currentCells(), m_list.headings.value(8).text), false);
}

DocumentReportData frmConsTitulos::reportData() const
{
    DocumentReportData d;
    d.headings = m_list.headings;
    d.rows = m_list.rows;
    // The totals are taken as the formatted text the fields show. printedAt below uses the local
    // clock, not ServerNow().
    d.totals = {txtTotalB->text(), txtTotalAbatimento->text(), txtTotalAcrescimo->text(), txtTotalL->text()};
    d.moeda = lblMoeda->text();
    d.empresaNome = session().empresaNome;
    d.printedAt = QDateTime::currentDateTime();
    return d;
}

bool frmConsTitulos::imprimir()
{
    const DocumentReportData data = reportData();
    ListReportJob job;
    job.caption = windowTitle();
    job.requiredOrientation = OrientationLandscape;
    // The data is captured by value, so the report callbacks do not read the dialog while
    // printing.
    job.heading = [data](ListReport &report) { return printDocumentListHeader(report, data); };
    job.body = [data](ListReport &report) { layoutDocumentList(report, data); };
    // Printing and closing are blocked while the job runs, and both buttons come back whether or
    // not it printed.
    cmdImprimir->setEnabled(false);
    cmdFim->setEnabled(false);
    const bool printed = printListReport(job);
    cmdImprimir->setEnabled(true);
    cmdFim->setEnabled(true);
    cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

bool frmConsTitulos::eventFilter(QObject *watched, QEvent *event)
{
    // Presses and moves over the header viewport set the flag and those over the data viewport
    // clear it. Events on other widgets leave it as it was.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        if (watched == grdconsulta->horizontalHeader()->viewport())
            m_mouseOnHeading = true;
        else if (watched == grdconsulta->viewport())
            m_mouseOnHeading = false;
    }
    // F1 on any filtered widget opens this screen's help and the key is consumed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        ShowHelp(QStringLiteral("frmConsTitulos"));
        return true;
    }
    // F2 copies the grid only when the grid itself has the key event.
    if (watched == grdconsulta && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        CopyGridToClipboard(grdconsulta);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
