#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QWidget;

namespace gtr {

// What the module asks of the desktop around it: ending the run, starting programs and
// documents, help, the clock of today's date and the windows a lower layer opens without
// knowing them. Installed once at start, like the prompter; the console one answers until then.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Ends the program with all its windows.
    virtual void endProgram(int exitCode);
    // Ends the run after an error the module cannot go on from (exit code 1); the desktop
    // closes its main window first.
    virtual void endRunAfterError();
    // Starts a program detached, without a shell; false when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments);
    // Whether documents can be handed to a viewer of the desktop, and doing so.
    virtual bool hasDocumentViewer();
    virtual bool openDocument(const QUrl &document);
    // Shows the help page of a topic (never blank here).
    virtual void showHelp(const QString &topic);
    // The user's notifications, on the main window's first activation.
    virtual void showNotifications();
    // The clock of today's date and of the password expiry: the server's once the session exists.
    virtual QDateTime now();
    // After a successful login: shows (and activates) the main window.
    virtual void openMainWindow();
    // "&Configurar" on a configuration-only file: the configuration editor, modal over parent.
    virtual void editConfiguration(QWidget *parent);
    // Opens the password change window over the login window; false when there is none. The
    // window calls the login window's passwordChangeClosed() as it closes.
    virtual bool changePassword(QWidget *login, const QString &currentPassword);

    // The services of the current session: the ones lent by it, or the ones installed.
    static DesktopServices &current();
    // A session's own services answer current() until lent back (the previous ones returned).
    static DesktopServices *lend(DesktopServices *services);
    // Takes ownership; nullptr restores the console services.
    static void install(std::unique_ptr<DesktopServices> services);
};

// The headless programs' services: leave the event loop, start programs, the server's clock;
// no viewer, no windows.
class ConsoleDesktopServices : public DesktopServices {};

// Records each call as "name" plus its arguments and answers from scripts (false once a script
// runs out); the clock answers `clock` when it is set.
class RecordingDesktopServices : public DesktopServices {
public:
    struct Call {
        QString name;
        QStringList arguments;
    };
    QList<Call> calls;
    QList<bool> programAnswers;
    QList<bool> documentAnswers;
    QList<bool> passwordWindowAnswers;
    bool documentViewer = false;
    QDateTime clock;

    void endProgram(int exitCode) override;
    void endRunAfterError() override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool hasDocumentViewer() override;
    bool openDocument(const QUrl &document) override;
    void showHelp(const QString &topic) override;
    void showNotifications() override;
    QDateTime now() override;
    void openMainWindow() override;
    void editConfiguration(QWidget *parent) override;
    bool changePassword(QWidget *login, const QString &currentPassword) override;

    // The calls of that name, each as its arguments.
    QList<QStringList> callsOf(const QString &name) const;
    int count(const QString &name) const { return int(callsOf(name).size()); }
};

// Installs services for the lifetime of the object and restores the previous ones.
template <class Services = RecordingDesktopServices> class ScopedDesktopServices {
public:
    ScopedDesktopServices() : m_services(new Services) { m_previous = swap(std::unique_ptr<DesktopServices>(m_services)); }
    ~ScopedDesktopServices() { swap(std::move(m_previous)); }
    ScopedDesktopServices(const ScopedDesktopServices &) = delete;
    ScopedDesktopServices &operator=(const ScopedDesktopServices &) = delete;
    Services &operator*() { return *m_services; }
    Services *operator->() { return m_services; }

private:
    static std::unique_ptr<DesktopServices> swap(std::unique_ptr<DesktopServices> next);
    Services *m_services;
    std::unique_ptr<DesktopServices> m_previous;
};

// Puts next in place and returns what was installed (the console services when none was).
std::unique_ptr<DesktopServices> exchangeDesktopServices(std::unique_ptr<DesktopServices> next);

template <class Services> std::unique_ptr<DesktopServices> ScopedDesktopServices<Services>::swap(std::unique_ptr<DesktopServices> next)
{
    return exchangeDesktopServices(std::move(next));
}

using ScopedRecordingDesktopServices = ScopedDesktopServices<RecordingDesktopServices>;

} // namespace gtr
