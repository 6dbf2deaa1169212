/*
 * The window that writes a consult grid to a text, delimited or spreadsheet file. The grid arrives
 * as a GridSource function, either one given by the caller or one that reads a QTableView through
 * a QPointer, and it is evaluated only when the file is written. openFor reuses the window already
 * open for the same caller, or creates one in the caller's MDI area, then places it with
 * placeInVisibleArea. Double-clicking the read-only name field picks the path and enables the
 * generate button. geraArquivo checks the delimiter, saves the folder for next time and writes the
 * file.
 */
#include "shell/ui/GridExportWindow.h"

#include "common/Conversions.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "services/UserFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace gtr {

GridExportWindow::GridSource GridExportWindow::readingView(const QTableView *grid, bool withHeadings)
{
    // The export reads the view's model (and its column widths) when it writes, for as long as
    // the view lasts.
    return [view = QPointer<const QTableView>(grid), withHeadings] { return view ? ExportGridOf(view, withHeadings) : ExportGrid(); };
}

GridExportWindow::GridExportWindow(Session &session, const QTableView *grid, bool withHeadings, KindSource kind, QWidget *parent)
    : GridExportWindow(session, readingView(grid, withHeadings), std::move(kind), parent)
{
}

GridExportWindow::GridExportWindow(Session &session, GridSource grid, KindSource kind, QWidget *parent)
    : Screen(session, QStringLiteral("frmTabExpGrid"), parent), m_grid(std::move(grid)), m_kind(std::move(kind))
{
    auto *lblArq = new QLabel(QStringLiteral("Nome do Arquivo"), this);
    lblArq->setObjectName(QStringLiteral("lblArqLog"));
    txtArqLog = new QLineEdit(this);
    txtArqLog->setObjectName(QStringLiteral("txtArqLog"));
    // The field is read-only: only chooseFile fills it, through the double-click the event filter
    // catches.
    txtArqLog->setReadOnly(true);
    txtArqLog->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    // Room for about thirty wide characters of path.
    txtArqLog->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    txtArqLog->installEventFilter(this);
    chkSemAcento = new QCheckBox(QStringLiteral("Texto sem acentos"), this);
    chkSemAcento->setObjectName(QStringLiteral("chkSemAcento"));
    chkDelimitar = new QCheckBox(QStringLiteral("Campos delimitados"), this);
    chkDelimitar->setObjectName(QStringLiteral("chkDelimitar"));
    auto *lblDel = new QLabel(QStringLiteral("Delimitador"), this);
    lblDel->setObjectName(QStringLiteral("lblDelimitador"));
    txtDelimitador = new QLineEdit(this);
    txtDelimitador->setObjectName(QStringLiteral("txtDelimitador"));
    // The delimiter is one character at most.
    txtDelimitador->setMaxLength(1);
    cmdIncluir = new QPushButton(QStringLiteral("&Gera Arquivo"), this);
    cmdIncluir->setObjectName(QStringLiteral("cmdIncluir"));
    cmdLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    cmdLimpar->setObjectName(QStringLiteral("cmdLimpar"));
    cmdFim = new QPushButton(QStringLiteral("&Fim"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));

    FormBuilder form(this);
    // The grid is filled by hand with explicit cells. The name spans columns 1 to 3, and the
    // delimiter's label and box sit beside the second check box.
    QGridLayout *fields = form.grid();
    fields->addWidget(lblArq, 0, 0);
    fields->addWidget(txtArqLog, 0, 1, 1, 3);
    fields->addWidget(chkSemAcento, 1, 1);
    fields->addWidget(chkDelimitar, 2, 1);
    fields->addWidget(lblDel, 2, 2);
    fields->addWidget(txtDelimitador, 2, 3);
    form.buttons({cmdIncluir, cmdLimpar, cmdFim});
    // The status line runs along the bottom edge: room for the longest hint.
    setMinimumWidth(fontMetrics().horizontalAdvance(
                        QStringLiteral("Clique duas vezes informar nome e local do arquivo onde deverá ser gerada a informação."))
                    + 48);

    addControl(txtArqLog, QStringLiteral("Clique duas vezes informar nome e local do arquivo onde deverá ser gerada a informação."));
    addField(txtDelimitador, QStringLiteral("Informe o simbolo delimitador ser usado."), nullptr, [this] {
        // With delimiting off, the delimiter is cleared and Enter is accepted.
        if (!chkDelimitar->isChecked()) {
            txtDelimitador->clear();
            return true;
        }
        // checkDelimiter answers an empty string when the delimiter is acceptable, and a message
        // otherwise.
        const QString problem = checkDelimiter(true, txtDelimitador->text());
        if (!problem.isEmpty()) {
            m_session.prompter().message(problem);
            txtDelimitador->setFocus(Qt::OtherFocusReason);
            return false;
        }
        (cmdIncluir->isEnabled() ? static_cast<QWidget *>(cmdIncluir) : txtArqLog)->setFocus(Qt::OtherFocusReason);
        return true;
    });
    addControl(cmdIncluir, QStringLiteral("Gera Arquivo da Consulta conforme parâmetro informado"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    connect(cmdIncluir, &QPushButton::clicked, this, &GridExportWindow::geraArquivo);
    connect(cmdLimpar, &QPushButton::clicked, this, &GridExportWindow::limpar);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);

    setStandardCaption(QStringLiteral("Gera Arquivo da Consulta"));
    setFixedFrame();
    setHelpTopic(QStringLiteral("ExpGrid"));
    // The last export folder, when it still exists.
    const QString folder = GetUserFolder(m_session.context().matricula, exportFolderOption()).trimmed();
    if (folder.startsWith(QLatin1Char('/'))) {
        if (FolderExists(folder)) {
            m_startFolder = folder;
            // The trailing slash shows a folder rather than a file. Generating stays disabled
            // until chooseFile picks a file.
            txtArqLog->setText(folder + QLatin1Char('/'));
        } else {
            txtArqLog->clear();
        }
    }
    cmdIncluir->setEnabled(false);
}

namespace {

// The export windows open now, so a consult finds the one it already has.
QList<QPointer<GridExportWindow>> &openExportWindows()
{
    static QList<QPointer<GridExportWindow>> windows;
    // Closed windows are deleted (WA_DeleteOnClose), so their QPointers read null and are pruned
    // on every access.
    windows.removeAll(QPointer<GridExportWindow>());
    return windows;
}

} // namespace

GridExportWindow *GridExportWindow::openFor(Session &session, QWidget *caller, const QTableView *grid, bool withHeadings, KindSource kind)
{
    return openFor(session, caller, readingView(grid, withHeadings), std::move(kind));
}

GridExportWindow *GridExportWindow::openFor(Session &session, QWidget *caller, GridSource grid, KindSource kind)
{
    for (const QPointer<GridExportWindow> &open : openExportWindows()) {
        // Windows match on the caller pointer, so windows opened with no caller also match one
        // another.
        if (!open || open->m_caller != caller)
            continue;
        // Inside an MDI area, the subwindow is restored, activated and raised. A top-level window
        // is restored, raised and activated itself.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
            if (sub->isMinimized())
                sub->showNormal();
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            sub->raise();
        } else {
            if (open->isMinimized())
                open->showNormal();
            open->raise();
            open->activateWindow();
        }
        return open;
    }
    // Created with no parent. When shown inside an MDI area, the area wraps it in a subwindow.
    auto *window = new GridExportWindow(session, std::move(grid), std::move(kind));
    window->m_caller = caller;
    window->setAttribute(Qt::WA_DeleteOnClose);
    openExportWindows() << window;
    // When the caller sits in an MDI subwindow, the export joins the same area; otherwise it opens
    // as a top-level window.
    auto *callerSub = caller ? qobject_cast<QMdiSubWindow *>(caller->parentWidget()) : nullptr;
    if (callerSub && callerSub->mdiArea())
        callerSub->mdiArea()->addSubWindow(window)->show();
    else
        window->show();
    // The window is placed after it is shown, so its frame sizes are known.
    window->placeInVisibleArea();
    return window;
}

// The size is clamped to the area, but never below minimum. Then the window is offset by a sixth
// of the spare height on both axes and pulled back inside the area. Example: area 0,0 1000x600,
// window 700x500 and minimum 400x300 give edge (600-500)/6 = 16 and a rectangle at 16,16 of size
// 700x500. When the minimum is wider than the area, the left edge is used and the window runs past
// the right.
QRect GridExportWindow::placement(const QRect &area, const QSize &window, const QSize &minimum)
{
    QSize size = window;
    size.setWidth(qMax(qMin(size.width(), area.width()), minimum.width()));
    size.setHeight(qMax(qMin(size.height(), area.height()), minimum.height()));
    const int edge = qMax(0, (area.height() - size.height()) / 6);
    QPoint at(area.left() + edge, area.top() + edge);
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
    return QRect(at, size);
}

void GridExportWindow::placeInVisibleArea()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Inside MDI, the subwindow is what gets positioned, so its screen is used.
    QWidget *frame = sub ? static_cast<QWidget *>(sub) : this;
    const QScreen *screen = frame->screen();
    // With no screen, the rectangle is invalid and only the MDI branch can place the window.
    QRect visible = screen ? screen->availableGeometry() : QRect();
    QRect area;
    QSize minimum;
    if (sub && sub->mdiArea()) {
        // The work area's coordinates; where the main window runs past the screen, only the
        // part on the screen counts.
        QWidget *viewport = sub->mdiArea()->viewport();
        area = viewport->rect();
        if (visible.isValid())
            area &= QRect(viewport->mapFromGlobal(visible.topLeft()), visible.size());
        if (area.isEmpty())
            area = viewport->rect();
        // The child window's own hint knows nothing of the layout inside it.
        minimum = sub->minimumSizeHint().expandedTo(minimumSizeHint() + (sub->size() - size()));
        const QRect g = placement(area, sub->size(), minimum);
        sub->setGeometry(g);
        return;
    }
    if (!visible.isValid())
        return;
    // frameGeometry includes the title bar and borders. Placement works on that outer size, and
    // resize gets the client size back by removing the margins.
    const QSize margins = frameGeometry().size() - size();
    const QRect g = placement(visible, frameGeometry().size(), minimumSizeHint() + margins);
    resize(g.size() - margins);
    move(g.topLeft());
}

void GridExportWindow::activated(bool first)
{
    // The first activation rescales the window for the screen: place it again at its new size.
    if (first)
        placeInVisibleArea();
}

bool GridExportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtArqLog && event->type() == QEvent::MouseButtonDblClick) {
        chooseFile();
        // The double-click is consumed, so the read-only edit does not also react to it by
        // selecting a word.
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void GridExportWindow::chooseFile()
{
    FileRequest request;
    request.caption = QStringLiteral("Gera Arquivo da Consulta");
    // The dialog opens in the remembered folder, or in the default folder when none was found.
    request.folder = m_startFolder;
    request.filters = {QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Arquivos de Troca de Dados (*.csv)"),
                       QStringLiteral("Planilhas (*.xlsx)"), QStringLiteral("Todos os Arquivos (*.*)")};
    const FileChoice choice = m_session.prompter().chooseSaveFile(request);
    // A cancelled dialog changes nothing.
    if (!choice.accepted())
        return;
    // The extension of the chosen path decides the format later, through isSpreadsheetPath.
    txtArqLog->setText(choice.path);
    cmdIncluir->setEnabled(true);
    cmdIncluir->setFocus(Qt::OtherFocusReason);
}

bool GridExportWindow::geraArquivo()
{
    // Clear and exit are held during the write and given back at the end, except after a failed
    // write, when the window closes.
    cmdLimpar->setEnabled(false);
    cmdFim->setEnabled(false);
    bool ok = false;
    const QString path = txtArqLog->text();
    // A spreadsheet has cells of its own: the delimiter does not apply.
    const bool spreadsheet = isSpreadsheetPath(path);
    // The check box state goes to checkDelimiter, and a spreadsheet skips the check altogether.
    const QString problem = spreadsheet ? QString() : checkDelimiter(chkDelimitar->isChecked(), txtDelimitador->text());
    if (!chkDelimitar->isChecked())
        txtDelimitador->clear();
    if (!problem.isEmpty()) {
        m_session.prompter().message(problem);
        txtDelimitador->setFocus(Qt::OtherFocusReason);
    } else {
        // The folder is saved before the check below, so it is stored even when that check then
        // rejects the path.
        SaveUserFolder(m_session.context().matricula, exportFolderOption(), FolderOfPath(path));
        if (IsFolderMissing(path)) {
            m_session.prompter().message(QStringLiteral("Diretório ou Arquivo inválido"));
        } else {
            // After a write, the generate button stays disabled until chooseFile picks a file
            // again.
            cmdIncluir->setEnabled(false);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            ExportOptions options;
            options.delimited = chkDelimitar->isChecked();
            options.delimiter = txtDelimitador->text();
            options.removeAccents = chkSemAcento->isChecked();
            // With no kind function, the source is reported as Other.
            options.source = m_kind ? m_kind() : ExportSource::Other;
            // A spreadsheet writes the sheets. Any other path reads m_grid() now and formats its
            // lines with the delimiter and accent options.
            const ExportWrite written = spreadsheet ? writeXlsxFile(path, spreadsheetSheets(), options.removeAccents)
                                                    : writeExportFile(path, exportLines(m_grid(), options, path));
            QGuiApplication::restoreOverrideCursor();
            // On a failed write, the message is shown and the window closes, returning false.
            if (!written.ok) {
                m_session.prompter().message(written.message);
                closeScreen();
                return false;
            }
            ok = true;
        }
    }
    cmdLimpar->setEnabled(true);
    cmdFim->setEnabled(true);
    cmdFim->setFocus(Qt::OtherFocusReason);
    return ok;
}

QList<XlsxSheet> GridExportWindow::spreadsheetSheets() const
{
    // A sheet function, when set, takes precedence. Otherwise a single sheet is named after the
    // caller's window title.
    if (m_sheets)
        return m_sheets();
    return {XlsxSheet{m_caller ? m_caller->windowTitle() : QString(), m_grid(), 1, 0}};
}

void GridExportWindow::limpar()
{
    // Clearing leaves m_startFolder as it was, so the next file dialog still opens in the
    // remembered folder.
    cmdIncluir->setEnabled(false);
    txtArqLog->clear();
    chkSemAcento->setChecked(false);
    chkDelimitar->setChecked(false);
    txtDelimitador->clear();
    txtArqLog->setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
