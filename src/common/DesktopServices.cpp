/*
 * Keeps the process-wide desktop services in two slots: an owned installed object, and a borrowed
 * pointer that a session can lend over it. The installed object starts as the console services,
 * and install() or exchangeDesktopServices() put the console services back whenever they are given
 * nullptr. current() prefers the lent pointer, so lending shadows the installed services without
 * destroying them. The base methods behave headlessly: they leave the event loop, start detached
 * programs and read the server clock, and offer no viewer or windows. The recording subclass logs
 * each call by name with its arguments as text, and takes scripted answers from the front of each
 * list.
 */
#include "common/DesktopServices.h"

#include "common/SessionContext.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace gtr {

namespace {
std::unique_ptr<DesktopServices> &slot()
{
    // Created on first use, and never left empty, because every assignment replaces nullptr with
    // console services.
    static std::unique_ptr<DesktopServices> installed = std::make_unique<ConsoleDesktopServices>();
    return installed;
}
} // namespace

static DesktopServices *&lentSlot()
{
    // Not owned. lend() returns the previous pointer so the caller can restore it, and nullptr
    // hands current() back to the installed services.
    static DesktopServices *lent = nullptr;
    return lent;
}

DesktopServices &DesktopServices::current() { return lentSlot() ? *lentSlot() : *slot(); }

DesktopServices *DesktopServices::lend(DesktopServices *services)
{
    DesktopServices *previous = lentSlot();
    lentSlot() = services;
    return previous;
}

void DesktopServices::install(std::unique_ptr<DesktopServices> services)
{
    slot() = services ? std::move(services) : std::make_unique<ConsoleDesktopServices>();
}

// Unlike install(), this hands back the owned object it replaces, so a scope can restore it later.
// The lent pointer is left alone, so a lent object still answers current().
std::unique_ptr<DesktopServices> exchangeDesktopServices(std::unique_ptr<DesktopServices> next)
{
    std::unique_ptr<DesktopServices> previous = std::move(slot());
    slot() = next ? std::move(next) : std::make_unique<ConsoleDesktopServices>();
    return previous;
}

void DesktopServices::endProgram(int exitCode)
{
    // Leaves the event loop now, or as soon as it starts when the run ends before it.
    QCoreApplication::exit(exitCode);
    // The first exit only takes effect once a loop is running, so a zero-delay timer posts a
    // second exit that fires when the loop starts. Without an application object there is no loop
    // to post to.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); });
}

void DesktopServices::endRunAfterError() { endProgram(1); }

bool DesktopServices::startProgram(const QString &program, const QStringList &arguments)
{
    // An empty program name gives false without calling QProcess.
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

bool DesktopServices::hasDocumentViewer() { return false; }
bool DesktopServices::openDocument(const QUrl &) { return false; }
void DesktopServices::showHelp(const QString &) {}
void DesktopServices::showNotifications() {}
// serverClock() falls back to the workstation clock until a session installs its clock.
QDateTime DesktopServices::now() { return serverClock(); }
void DesktopServices::openMainWindow() {}
void DesktopServices::editConfiguration(QWidget *) {}
bool DesktopServices::changePassword(QWidget *, const QString &) { return false; }

// Nothing is ended; the exit code is kept as text, so endProgram(1) records "endProgram" with
// {"1"}.
void RecordingDesktopServices::endProgram(int exitCode) { calls.append({QStringLiteral("endProgram"), {QString::number(exitCode)}}); }

void RecordingDesktopServices::endRunAfterError() { calls.append({QStringLiteral("endRunAfterError"), {}}); }

bool RecordingDesktopServices::startProgram(const QString &program, const QStringList &arguments)
{
    calls.append({QStringLiteral("startProgram"), QStringList{program} + arguments});
    // Answers are used in order. With {true} scripted, the first call gets true and every later
    // call gets false.
    return programAnswers.isEmpty() ? false : programAnswers.takeFirst();
}

bool RecordingDesktopServices::hasDocumentViewer() { return documentViewer; }

bool RecordingDesktopServices::openDocument(const QUrl &document)
{
    calls.append({QStringLiteral("openDocument"), {document.toString()}});
    return documentAnswers.isEmpty() ? false : documentAnswers.takeFirst();
}

void RecordingDesktopServices::showHelp(const QString &topic) { calls.append({QStringLiteral("showHelp"), {topic}}); }

void RecordingDesktopServices::showNotifications() { calls.append({QStringLiteral("showNotifications"), {}}); }

// An invalid (default) clock means no clock was scripted, so the base clock answers.
QDateTime RecordingDesktopServices::now() { return clock.isValid() ? clock : DesktopServices::now(); }

void RecordingDesktopServices::openMainWindow() { calls.append({QStringLiteral("openMainWindow"), {}}); }

void RecordingDesktopServices::editConfiguration(QWidget *) { calls.append({QStringLiteral("editConfiguration"), {}}); }

bool RecordingDesktopServices::changePassword(QWidget *, const QString &currentPassword)
{
    calls.append({QStringLiteral("changePassword"), {currentPassword}});
    return passwordWindowAnswers.isEmpty() ? false : passwordWindowAnswers.takeFirst();
}

// Linear scan that keeps call order, so the first element is the earliest call of that name.
QList<QStringList> RecordingDesktopServices::callsOf(const QString &name) const
{
    QList<QStringList> out;
    for (const Call &c : calls)
        if (c.name == name)
            out << c.arguments;
    return out;
}

} // namespace gtr
