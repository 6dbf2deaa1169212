/*
 * Shows the about window: labels for the product, version and module title, and the active form's
 * caption and name in read-only borderless fields. A button loads the main window's menu entries
 * into the function catalogue. The constructor builds everything under a busy cursor and centres
 * the window on the primary screen. The resolution adjustment waits for the first show. A
 * catalogue load that fails shows the error box and closes the window.
 */
#include "shell/ui/AboutWindow.h"

#include "data/DbError.h"
#include "shell/MenuTable.h"
#include "shell/ui/FormBuilder.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/ScreenConventions.h"
#include "access/ScreenParameters.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace gtr {

namespace {
// A read-only, frameless line edit that never takes focus, so it reads like a label.
QLineEdit *plainText(QWidget *parent, const char *name)
{
    auto *text = new QLineEdit(parent);
    text->setObjectName(QString::fromUtf8(name));
    text->setFrame(false);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    return text;
}
} // namespace


AboutWindow::AboutWindow(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    setObjectName(QStringLiteral("frmSobre"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(204, 230, 255));
    setPalette(background);

    FormBuilder form(this);
    lblProduto = form.label(productName(), QStringLiteral("lblProduto"));
    lblVersao = form.label(QStringLiteral("Versão ") + versionText(), QStringLiteral("lblVersao"));
    const QString title = FunctionCatalogue::moduleTitle();
    // The module line stays blank when the module title equals the product name, so the name is
    // not shown twice.
    lblModulo = form.label(title == productName() ? QString() : title, QStringLiteral("lblModulo"));
    for (QLabel *label : {lblProduto, lblVersao, lblModulo}) {
        QFont f(QStringLiteral("Arial"), 12);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(p);
        label->setMinimumWidth(448);
        form.span(label);
    }
    txtDescricao = plainText(this, "txtDescrição");
    txtDescricao->setText(m_session.activeForm().caption);
    form.span(txtDescricao);
    txtPrograma = plainText(this, "txtPrograma");
    txtPrograma->setText(m_session.activeForm().name);
    form.span(txtPrograma);
    // The read-only fields take the window's light blue as their base so they blend into the
    // background.
    for (QLineEdit *text : {txtDescricao, txtPrograma}) {
        QPalette p = text->palette();
        p.setColor(QPalette::Base, background.color(QPalette::Window));
        text->setPalette(p);
    }
    form.stretch();

    cmdCarga = form.button(QStringLiteral("Incluir/Atualizar &Funções"), QStringLiteral("cmdCarga"));
    cmdok = form.button(QStringLiteral("&OK"), QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    form.buttons({cmdok}, {cmdCarga});
    connect(cmdok, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCarga, &QPushButton::clicked, this, &AboutWindow::loadCatalogue);

    // The title includes the server's current time, read through the session's database while the
    // busy cursor is still up.
    setWindowTitle(ScreenCaption(m_session.context(), productName(), CompanyName::Short, m_session.db().serverNow(m_session.dialect())));
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QGuiApplication::restoreOverrideCursor();
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_laidOut limits the adjustment to the first show that succeeds, so a false result lets a
    // later show try again. The third argument is true unless the context's resAjustada is "N".
    if (!m_laidOut)
        m_laidOut = AdjustFormToResolution(this, LayoutScreenSize(), m_session.context().resAjustada != QLatin1String("N"));
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<CatalogueEntry> AboutWindow::menuEntries(const MainWindow *window)
{
    QList<CatalogueEntry> entries;
    // Entries keep the menu table's order. When a main window exists and has an action of that
    // name, the action's text and its helpContextId property replace the table's caption and help
    // context.
    for (const MenuEntry &e : menuTable()) {
        CatalogueEntry entry{e.name, e.caption, e.helpContext};
        if (window) {
            if (const QAction *action = window->menuEntry(e.name)) {
                entry.caption = action->text();
                entry.helpContext = action->property("helpContextId").toInt();
            }
        }
        entries << entry;
    }
    return entries;
}

bool AboutWindow::loadCatalogue()
{
    // The callback only warns, each time FunctionCatalogue::load calls it. Any error that load
    // returns ends in the error box and the window closing.
    const DbError error = FunctionCatalogue::load(m_session, menuEntries(MainWindow::current()), [this] {
        m_session.prompter().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                     Prompter::Icon::Warning);
    });
    if (error) {
        ShowErrorBox(m_session, error);
        close();
        return false;
    }
    // On success the focus returns to OK, the default button.
    cmdok->setFocus();
    return true;
}

} // namespace gtr
