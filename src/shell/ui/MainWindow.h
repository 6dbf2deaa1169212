#pragma once

#include "data/DbError.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstddef>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;

namespace gtr {

class Session;
struct SessionContext;

// The module's multiple-document main window: the menu tree, one child window per screen, the
// activation work (connection registration, caption, function authorizations, notifications)
// and the end of the run. Programs, help and notifications go through the desktop services.
//
// Screens plug into their menu entry with one line, before or after the window exists:
//
//   MainWindow::registerScreen(QStringLiteral("mnuMovGtrRatD"), [](Session &session, QWidget *parent) -> QWidget * {
//       return new ExpenseCalculationScreen(session, parent);
//   });
//
// The factory gets the main window's session and the window as parent and returns the screen (a Screen or any widget);
// the main window puts it into a child window of its work area, ticks the entry while it is
// open and brings the open one forward instead of opening a second. A Screen without a help
// topic gets the topic of its entry's help context (F1 opens "F21" in 10.2.1). Entries without
// a factory open nothing. An entry that shows something other than a child window (the modal
// about window) registers an action instead with registerAction().
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using ScreenFactory = std::function<QWidget *(Session &session, QWidget *parent)>;
    using MenuAction = std::function<void(MainWindow *window)>;

    explicit MainWindow(Session &session, QWidget *parent = nullptr);
    Session &workSession() const { return m_session; }
    ~MainWindow() override;

    static void registerScreen(const QString &menuName, ScreenFactory factory);
    // Takes the entry's screen away again (registerScreen(name, {}), as tests do).
    static void registerScreen(const QString &menuName, std::nullptr_t) { registerScreen(menuName, ScreenFactory()); }
    static void registerAction(const QString &menuName, MenuAction action);
    // The menu entries that open a screen or run an action, as registered so far.
    static QStringList registeredScreens();
    static QStringList registeredActions();
    // The loaded main window, nullptr when none.
    static MainWindow *current();
    // The general help page, for F1 on the window and "?" › "Ajuda".
    static inline const QString generalHelpTopic = QStringLiteral("KoraGtr");
    // The calculator's program and arguments: the site setting "Programs/Calculator", else the
    // first of knownCalculators() found on the path; empty when there is none.
    static QStringList calculatorCommand();
    static QStringList knownCalculators();
    // The extra text of the error box of an error during the activation work.
    static QString activationErrorText();

    // "<description> - Versão M.m Rev.r - <company>", as set on every activation.
    static QString activeCaption(const SessionContext &context);
    static QString loadCaption();

    QMdiArea *workArea() const { return m_area; }
    // The menu entry (action) of that name; nullptr when none.
    QAction *menuEntry(const QString &name) const { return m_entries.value(name); }
    // The open screen of an entry; nullptr when none is open.
    QWidget *openedScreen(const QString &menuName) const;
    // What choosing the entry does: opens its screen, or brings the open one forward.
    QWidget *openScreen(const QString &menuName);

    // Activation steps: connection registration, regional formats, caption, authorizations,
    // "&Voltar", notifications on the first activation. Runs on every activation of the window.
    // An error of the connection registration ends the run; an error reading the grants shows
    // activationErrorText() and ends the activation work only: the window stays open with the
    // governed entries hidden for the rest of the run (the box closing activates the window
    // again, so a retry would show it for ever).
    void activationWork();
    // Hides the governed entries and shows those the user's grants allow; an error is shown
    // with activationErrorText().
    DbError applyAuthorizations();
    // Ends the run after an error: closes the window with exit code 1.
    void endAfterError();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Session &m_session;
    void buildMenus();
    void entryChosen(const QString &name);
    void startCalculator();
    void back();
    void listWindows();

    QMdiArea *m_area;
    QHash<QString, QAction *> m_entries;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QPointer<QWidget>> m_open;
    QList<QAction *> m_windowList;
    bool m_firstActivation = true;
    bool m_activating = false;
    bool m_grantsFailed = false;
    bool m_closing = false;
    int m_exitCode = 0;
};

} // namespace gtr
