/*
 * Shared base for the list-consult screens. The constructor fixes the caption. addGrid and
 * addButtons then build the grid and the bar through a FormBuilder, and they must run before
 * clear, hideGrid, showGrid, beginConsult or printJob, since those use m_grid and the buttons. A
 * derived consult() brackets its query with beginConsult and then endConsult, or consultFailed on
 * a database error, and calls showGrid only when the model has rows. printJob holds the same
 * buttons around printListReport. The event override reshapes the MDI frame once the screen sits
 * in one.
 */
#include "shell/ui/ConsultGridScreen.h"

#include "common/DesktopServices.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/ScreenConventions.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace gtr {

// Both the registration and the company name are trimmed, and a companyChars of zero or less keeps
// the whole name. Example: title "Consulta Funções", matricula " 123 ", company "ABCDEF" and
// companyChars 3 give "Consulta Funções - 123 (ABC) - " followed by the server time as
// day/month/year hours:minutes:seconds.
QString ConsultGridScreen::consultCaption(const SessionContext &context, const QString &title, int companyChars,
                                          const QDateTime &serverTime)
{
    const QString company = context.empresaNome.trimmed();
    // QString::left with a count above the length returns the whole string, so a large
    // companyChars keeps the full name.
    return title + QStringLiteral(" - ") + context.matricula.trimmed() + QStringLiteral(" (")
        + (companyChars > 0 ? company.left(companyChars) : company) + QStringLiteral(") - ")
        + serverTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

ConsultGridScreen::ConsultGridScreen(Session &session, const QString &name, const QString &title, int companyChars, QWidget *parent)
    : Screen(session, name, parent)
{
    // CustomizeWindowHint makes only the hints named here show. The fixed-size dialog hint asks
    // Windows for a frame the user cannot resize.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpTopic(name);
    // The server time is read once, here, so the caption shows when the screen was opened, not
    // when the last consult ran.
    setWindowTitle(consultCaption(m_session.context(), title, companyChars, m_session.db().serverNow(m_session.dialect())));
    // The model belongs to the screen and must exist before addGrid hands it to the view.
    m_model = new GridModel(this);
}

void ConsultGridScreen::addGrid(FormBuilder &form, const QSize &minimum, const QString &hint)
{
    m_grid = NewGridView(this, m_model, mainGridName());
    // Extended selection lets several rows be marked for the F2 copy in f2Pressed.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setMinimumSize(minimum);
    // The grid stays disabled and hidden until showGrid runs after a consult that found rows.
    m_grid->setEnabled(false);
    // The grid keeps its room while hidden, so the buttons stay where they are.
    QSizePolicy keepRoom = m_grid->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(keepRoom);
    m_grid->hide();
    // Stretch 1 gives the grid any extra height when the window grows. Going through wide also
    // closes the form's current field grid, so later rows start below it.
    form.wide(m_grid, 1);
    addControl(m_grid, hint);
}

void ConsultGridScreen::addButtons(FormBuilder &form)
{
    cmdImprimir = form.button(QStringLiteral("&Imprimir"), QStringLiteral("cmdImprimir"));
    cmdConsultar = form.button(QStringLiteral("&Consultar"), QStringLiteral("cmdConsultar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdImprimir, cmdConsultar, cmdLimpar, cmdFim});
    // No hint for the print button.
    addControl(cmdImprimir, QString());
    addControl(cmdConsultar, QStringLiteral("Iniciar a consulta conforme os parâmetros informados"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Termina o programa"));
    // The lambdas call the virtual consult and print, so the derived overrides run. Their bool
    // results are dropped here.
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { consult(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clear(); });
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);
    // Nothing can be printed before a consult. endConsult(true) or printJob enables the button.
    cmdImprimir->setEnabled(false);
}

void ConsultGridScreen::clear()
{
    // Derived screens call this first and then reset their own fields.
    cmdImprimir->setEnabled(false);
    hideGrid();
    cmdConsultar->setFocus(Qt::OtherFocusReason);
}

void ConsultGridScreen::beginConsult()
{
    // The buttons stay held until endConsult or printJob gives them back.
    DisableExitButtons(this, QString());
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Processing events paints the wait cursor and the disabled buttons before the query blocks
    // the event loop.
    QApplication::processEvents();
    hideGrid();
}

void ConsultGridScreen::endConsult(bool printable)
{
    cmdConsultar->setEnabled(true);
    // Pass false when nothing was found, so there is nothing to print.
    cmdImprimir->setEnabled(printable);
    EnableExitButtons(this, QString());
    // This balances the single override cursor pushed by beginConsult.
    QGuiApplication::restoreOverrideCursor();
}

bool ConsultGridScreen::consultFailed(const DbError &error)
{
    // Only the cursor is restored here. endConsult is not called, so the buttons stay as
    // beginConsult left them while the desktop ends the run.
    QGuiApplication::restoreOverrideCursor();
    ShowErrorBox(m_session, error);
    m_session.desktop().endRunAfterError();
    // Returning false lets a consult write "return consultFailed(error);".
    return false;
}

void ConsultGridScreen::showGrid()
{
    // On an empty model index(0, 0) is invalid, which is why callers show the grid only when
    // rowCount is above zero.
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setEnabled(true);
    m_grid->show();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void ConsultGridScreen::hideGrid()
{
    m_grid->setEnabled(false);
    m_grid->hide();
}

bool ConsultGridScreen::printJob(const ListReportJob &job)
{
    DisableExitButtons(this, QString());
    cmdConsultar->setEnabled(false);
    cmdImprimir->setEnabled(false);
    // The print buttons are held only for the length of printListReport.
    const bool printed = printListReport(m_session.prompter(), job);
    cmdConsultar->setEnabled(true);
    // The print button comes back enabled unconditionally, because a print starts only from that
    // button when it was enabled.
    cmdImprimir->setEnabled(true);
    EnableExitButtons(this, QString());
    if (printed)
        cmdFim->setFocus(Qt::OtherFocusReason);
    return printed;
}

bool ConsultGridScreen::event(QEvent *event)
{
    // The base class handles the event first, and its result is returned unchanged.
    const bool handled = Screen::event(event);
    // A fixed window with a title and a close button only: no window menu, no minimise or maximise.
    if (event->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            // ParentChange fires when the MDI area wraps the screen in a subwindow. That subwindow
            // draws the frame, so its flags are set, and removing the system menu drops the menu
            // on its icon.
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub->setSystemMenu(nullptr);
        }
    return handled;
}

void ConsultGridScreen::f2Pressed(QWidget *field)
{
    // Only the grid answers F2 here; derived screens handle their own fields before calling this.
    if (field == m_grid)
        CopyGridToClipboard(m_grid);
}

} // namespace gtr
