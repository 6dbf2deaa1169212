/*
 * Builds the module's main window from the menu table and routes each chosen entry to a built-in
 * handler, a registered action or a registered screen factory, keeping at most one child window
 * per entry in the work area. The two registries and the current-window pointer are function-local
 * statics, so registration works before any window exists. Each time the window becomes active,
 * activationWork registers the connection, sets the locale and caption, applies the function
 * grants and, once per activation cycle, shows the notifications. Closing closes the screens,
 * deletes the connection registration and ends the program with m_exitCode.
 */
#include "shell/ui/MainWindow.h"
#include "shell/ui/ScreenConventions.h"

#include "startup/AccessRegistration.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "access/FunctionAuthorization.h"
#include "shell/ui/MenuAuthorization.h"
#include "shell/HelpService.h"
#include "shell/ui/LoginWindow.h"
#include "shell/MenuTable.h"
#include "common/ProgramFolder.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/Screen.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>

namespace gtr {

namespace {
// One factory per menu name; a later registration under the same name replaces the earlier one,
// and an empty factory stays stored but opens nothing.
QHash<QString, MainWindow::ScreenFactory> &screenFactories()
{
    static QHash<QString, MainWindow::ScreenFactory> factories;
    return factories;
}

// entryChosen looks here before the screen factories, so a name registered both ways runs its
// action.
QHash<QString, MainWindow::MenuAction> &menuActions()
{
    static QHash<QString, MainWindow::MenuAction> actions;
    return actions;
}

// A QPointer, so current() yields nullptr once the window has been destroyed.
QPointer<MainWindow> &currentMainWindow()
{
    static QPointer<MainWindow> window;
    return window;
}

// A program or document that could not be started: the suite's "file not found".
void showInstallationError(Session &session, const QString &what)
{
    DbError e;
    e.number = 53;
    e.description = QStringLiteral("Arquivo não encontrado: ") + what;
    e.source = productCode();
    ShowErrorBox(session, e, QStringLiteral("Erro na Instalação do Aplicativo"));
}

// The mark shows only while the entry's screen is open; an unmarked entry draws no box.
void setMarked(QAction *entry, bool marked)
{
    // A name missing from the menu has no entry; it is skipped.
    if (!entry)
        return;
    entry->setCheckable(marked);
    entry->setChecked(marked);
}

QString versionNumbers()
{
    // With major 10, minor 2 and revision 1 this gives "10.2 Rev.1".
    return QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.') + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.")
        + QString::number(GTR_VERSION_REVISION);
}

// The governed entries, each parent with its children, in menu order.
QList<GovernedEntry> governedTree(const QHash<QString, QAction *> &entries)
{
    // Only entries with a function code take part; an entry whose name was never built gets a null
    // action, which the authorization code skips.
    QList<GovernedEntry> tree;
    QHash<QString, qsizetype> parents;
    for (const MenuEntry &e : menuTable()) {
        if (e.functionCode.isEmpty())
            continue;
        const GovernedEntry g{e.functionCode, entries.value(e.name), {}};
        // Only top-level governed entries go into parents, so the tree is at most two levels deep:
        // an entry under an ungoverned menu, or under a governed child, becomes a top-level entry
        // itself. A parent must come before its children in the table.
        const auto parent = parents.constFind(e.parent);
        if (parent != parents.cend()) {
            tree[*parent].children.append(g);
        } else {
            // The index is taken before the append, so it is the new entry's position in tree.
            parents.insert(e.name, tree.size());
            tree.append(g);
        }
    }
    return tree;
}
} // namespace

void MainWindow::registerScreen(const QString &menuName, ScreenFactory factory) { screenFactories().insert(menuName, std::move(factory)); }

void MainWindow::registerAction(const QString &menuName, MenuAction action) { menuActions().insert(menuName, std::move(action)); }

QStringList MainWindow::registeredScreens()
{
    QStringList names;
    // Empty factories are left out, so a name cleared with registerScreen(name, nullptr) no longer
    // appears; the sort makes the order independent of the hash.
    for (auto it = screenFactories().cbegin(); it != screenFactories().cend(); ++it)
        if (it.value())
            names << it.key();
    names.sort();
    return names;
}

QStringList MainWindow::registeredActions()
{
    QStringList names;
    for (auto it = menuActions().cbegin(); it != menuActions().cend(); ++it)
        if (it.value())
            names << it.key();
    names.sort();
    return names;
}

MainWindow *MainWindow::current() { return currentMainWindow(); }

QStringList MainWindow::calculatorCommand()
{
    // The setting is a whole command line split by QProcess::splitCommand, so "xcalc -rpn" gives
    // the program xcalc with the argument -rpn; a blank setting falls through to the search.
    const QString configured = siteSetting(QStringLiteral("Programs/Calculator"), QString()).toString().trimmed();
    if (!configured.isEmpty())
        return QProcess::splitCommand(configured);
    // The first program of knownCalculators() found on the path wins; when none is found the empty
    // list makes startCalculator report an installation error.
    for (const QString &program : knownCalculators())
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return {program};
    return {};
}

QStringList MainWindow::knownCalculators()
{
    // The desktops' own first; xcalc is the light one the set-up script installs.
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("galculator"),
            QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QString MainWindow::activationErrorText()
{
    return QStringLiteral("Parâmetros não cadastrados corretamente, verifique e corrija antes de prosseguir.");
}

QString MainWindow::loadCaption() { return productName() + QLatin1Char(' ') + versionNumbers(); }

QString MainWindow::activeCaption(const SessionContext &context)
{
    return productName() + QStringLiteral(" - Versão ") + versionNumbers() + QStringLiteral(" - ") + context.empresaNome;
}


MainWindow::MainWindow(Session &workSession, QWidget *parent) : QMainWindow(parent), m_session(workSession)
{
    WaitCursor busy(Qt::BusyCursor);
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(loadCaption());
    m_area = new QMdiArea(this);
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);
    buildMenus();
    // A screen that cannot go on after an error closes this window, which ends the run.
    currentMainWindow() = this;
    m_firstActivation = true;
    // With a non-blank chamada the activation work already runs during construction; changeEvent
    // runs it again on every later activation.
    if (!m_session.context().chamada.trimmed().isEmpty())
        activationWork();
}

MainWindow::~MainWindow()
{
    // The screens die with the work area, after this part of the object: they must not report back.
    for (const QPointer<QWidget> &screen : std::as_const(m_open))
        if (screen)
            disconnect(screen, nullptr, this, nullptr);
}

void MainWindow::buildMenus()
{
    // Table order matters: a parent submenu must have been built before its entries, or m_menus
    // returns null and the entry lands on the menu bar.
    for (const MenuEntry &e : menuTable()) {
        QMenu *parentMenu = m_menus.value(e.parent);
        switch (e.kind) {
        case MenuEntry::Kind::SubMenu: {
            QMenu *menu = parentMenu ? parentMenu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
            menu->setObjectName(e.name);
            menu->menuAction()->setObjectName(e.name);
            if (!e.functionCode.isEmpty())
                menu->menuAction()->setProperty("functionCode", e.functionCode);
            m_menus.insert(e.name, menu);
            // The submenu's own action is stored, so the grants and menuEntry() can hide or find
            // the whole submenu by its name.
            m_entries.insert(e.name, menu->menuAction());
            break;
        }
        case MenuEntry::Kind::Separator: {
            QAction *separator = parentMenu ? parentMenu->addSeparator() : menuBar()->addSeparator();
            separator->setObjectName(e.name);
            m_entries.insert(e.name, separator);
            break;
        }
        case MenuEntry::Kind::Item: {
            QAction *action = parentMenu ? parentMenu->addAction(e.caption) : menuBar()->addAction(e.caption);
            action->setObjectName(e.name);
            if (e.helpContext)
                action->setProperty("helpContextId", e.helpContext);
            if (!e.functionCode.isEmpty())
                action->setProperty("functionCode", e.functionCode);
            const QString name = e.name;
            // The name is captured by value; the connection is bound to this window, so it ends
            // when the window is destroyed.
            connect(action, &QAction::triggered, this, [this, name] { entryChosen(name); });
            m_entries.insert(e.name, action);
            break;
        }
        }
    }
    // The window list is rebuilt every time the "mnuJan" menu is about to open.
    connect(m_menus.value(QStringLiteral("mnuJan")), &QMenu::aboutToShow, this, &MainWindow::listWindows);
}

void MainWindow::entryChosen(const QString &name)
{
    // These fixed names are handled before the registries, so an action or screen registered under
    // one of them is never reached.
    if (name == QLatin1String("mnuSai")) {
        close();
    } else if (name == QLatin1String("mnuVolta")) {
        back();
    } else if (name == QLatin1String("mnuCalculadora")) {
        startCalculator();
    } else if (name == QLatin1String("mnuJanCas")) {
        m_area->cascadeSubWindows();
    } else if (name == QLatin1String("mnuAjudaAjuda")) {
        m_session.desktop().showHelp(generalHelpTopic);
    } else if (menuActions().contains(name)) {
        const MenuAction action = menuActions().value(name);
        action(this);
    } else {
        openScreen(name);
    }
}

QWidget *MainWindow::openedScreen(const QString &menuName) const { return m_open.value(menuName); }

QWidget *MainWindow::openScreen(const QString &menuName)
{
    QAction *entry = m_entries.value(menuName);
    // An already open screen is brought forward instead of opening a second; its parent widget is
    // the child window addSubWindow created.
    if (QWidget *open = m_open.value(menuName)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            m_area->setActiveSubWindow(sub);
        setMarked(entry, true);
        return open;
    }
    const ScreenFactory factory = screenFactories().value(menuName);
    // A missing or empty factory, or one that returns null, leaves the entry unticked and opens
    // nothing.
    QWidget *screen = factory ? factory(m_session, this) : nullptr;
    if (!screen) {
        setMarked(entry, false);
        return nullptr;
    }
    const MenuEntry *item = findMenuEntry(menuName);
    // The entry's help context is used only when the screen has no help topic of its own.
    if (auto *s = qobject_cast<Screen *>(screen); s && s->helpTopic().isEmpty() && item && item->helpContext)
        s->setHelpTopic(HelpTopicForContext(item->helpContext));
    // Closing the child window deletes the screen, and its destroyed signal then removes it from
    // m_open and unticks the entry.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_area->addSubWindow(screen);
    // A screen placed by a layout keeps the room its texts need: the child window grows with it
    // (fonts scaled to the resolution, totals filled in) instead of squeezing or cutting it.
    if (screen->layout() && sub->layout())
        sub->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    m_open.insert(menuName, screen);
    // Guarded, because the menu action could be gone by the time the screen is destroyed.
    QPointer<QAction> guardedEntry(entry);
    connect(screen, &QObject::destroyed, this, [this, menuName, guardedEntry] {
        m_open.remove(menuName);
        setMarked(guardedEntry, false);
    });
    setMarked(entry, true);
    sub->show();
    // With ambTelas "S" all child windows are cascaded; otherwise the new one goes to the work
    // area's top-left corner.
    if (m_session.context().ambTelas == QLatin1String("S"))
        m_area->cascadeSubWindows();
    else
        sub->move(0, 0);
    return screen;
}

void MainWindow::listWindows()
{
    QMenu *menu = m_menus.value(QStringLiteral("mnuJan"));
    // The entries of the previous listing are taken out first, so each opening shows only the
    // current windows.
    for (QAction *a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    // Numbers start at 1, e.g. "&1 Consulta Notificações", the ampersand making the digit the
    // shortcut; the active child window's entry is ticked.
    int number = 1;
    for (QMdiSubWindow *sub : windows) {
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        // Guarded, because the child window may close before its entry is chosen.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

void MainWindow::startCalculator()
{
    QStringList command = calculatorCommand();
    if (command.isEmpty()) {
        showInstallationError(m_session, knownCalculators().join(QStringLiteral(", ")));
        return;
    }
    // The first word is the program and the rest its arguments; a failed start reports the same
    // error naming just the program.
    const QString program = command.takeFirst();
    if (!m_session.desktop().startProgram(program, command))
        showInstallationError(m_session, program);
}

void MainWindow::back()
{
    // Reset so the next activation shows the notifications again. Only a run with chamada
    // "ChamadaModulo" brings the login window back; the main window itself stays as it is.
    m_firstActivation = true;
    if (m_session.context().chamada != QLatin1String("ChamadaModulo"))
        return;
    if (LoginWindow *login = LoginWindow::current()) {
        login->show();
        login->raise();
        login->activateWindow();
    }
}

DbError MainWindow::applyAuthorizations()
{
    // These two are shown and enabled before the grants; if they carry a function code the grants
    // can still hide them.
    for (const char *always : {"mnuEml", "mnuJan"}) {
        QAction *a = m_entries.value(QLatin1String(always));
        a->setVisible(true);
        a->setEnabled(true);
    }
    return ApplyMenuAuthorizations(m_session, governedTree(m_entries), activationErrorText());
}

void MainWindow::activationWork()
{
    // Error boxes shown during the work activate the window again; m_activating keeps that from
    // starting a nested run, and m_closing stops any run once closing has begun.
    if (m_activating || m_closing)
        return;
    m_activating = true;
    // A true result is treated as failure and ends the run with exit code 1.
    if (RegisterConnection(m_session, GetWorkstationIp())) {
        m_activating = false;
        endAfterError();
        return;
    }
    // The module's regional formats, whatever the machine's settings say.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setWindowTitle(activeCaption(m_session.context()));
    {
        WaitCursor busy(Qt::BusyCursor);
        // After one failed read of the grants they are not applied again for the rest of the run;
        // ErrNoCurrentRecord does not count as a failure.
        if (!m_grantsFailed) {
            const DbError error = applyAuthorizations();
            // On such an error the activation stops here, leaving "&Voltar" and the notifications
            // untouched.
            if (error && error.number != ErrNoCurrentRecord) {
                m_grantsFailed = true;
                m_activating = false;
                return;
            }
        }
        // "&Voltar" works only when the run has a non-blank chamada.
        m_entries.value(QStringLiteral("mnuVolta"))->setEnabled(!m_session.context().chamada.trimmed().isEmpty());
    }
    if (m_firstActivation) {
        // Cleared first: the notifications box re-activates the window when it closes.
        m_firstActivation = false;
        m_session.desktop().showNotifications();
    }
    m_activating = false;
}

void MainWindow::endAfterError()
{
    // Set before close() so closeEvent hands it to endProgram.
    m_exitCode = 1;
    close();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Screens answer F1 themselves; it reaches here from the window or its empty work area.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        m_session.desktop().showHelp(generalHelpTopic);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only becoming active starts the work, not losing activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activationWork();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Always accepted; m_closing makes a second close return at once.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    // The screens close first, then the connection registration is deleted, and only then is the
    // program ended with m_exitCode.
    m_area->closeAllSubWindows();
    {
        WaitCursor busy(Qt::BusyCursor);
        DeleteConnection(m_session);
    }
    hide();
    m_session.desktop().endProgram(m_exitCode);
}

} // namespace gtr
