/*
 * Holds the process prompter the same way the desktop services are held. There is an owned
 * installed prompter that starts as, and falls back to, the console one, and a borrowed pointer
 * that a session lends over it, which current() prefers. The base choice methods cancel
 * everything. The console prompter prints to standard error and says No. The recording prompter
 * logs every text and choice and takes scripted answers from the front of each list.
 */
#include "common/Prompter.h"

#include <cstdio>

namespace gtr {

namespace {
std::unique_ptr<Prompter> &slot()
{
    static std::unique_ptr<Prompter> installed = std::make_unique<ConsolePrompter>();
    return installed;
}
} // namespace

// Not owned. lend() returns the previous pointer so the caller can put it back.
static Prompter *&lentSlot()
{
    static Prompter *lent = nullptr;
    return lent;
}

Prompter &Prompter::current() { return lentSlot() ? *lentSlot() : *slot(); }

Prompter *Prompter::lend(Prompter *prompter)
{
    Prompter *previous = lentSlot();
    lentSlot() = prompter;
    return previous;
}

void Prompter::install(std::unique_ptr<Prompter> prompter)
{
    slot() = prompter ? std::move(prompter) : std::make_unique<ConsolePrompter>();
}

void ConsolePrompter::message(const QString &text, Icon, const QString &)
{
    QString flat = text;
    // Carriage returns become newlines so multi-line texts print as separate lines.
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", flat.toLocal8Bit().constData());
}

bool ConsolePrompter::question(const QString &text, const QString &title, Icon icon)
{
    // The appended " (Não)" shows the automatic No in the printed log.
    message(text + QStringLiteral(" (Não)"), icon, title);
    return false;
}

FileChoice Prompter::chooseOpenFile(const FileRequest &) { return {}; }
FileChoice Prompter::chooseSaveFile(const FileRequest &) { return {}; }
QString Prompter::chooseFolder(const QString &, const QString &) { return {}; }
PrintChoice Prompter::choosePrinter(const PrintRequest &) { return {}; }

FileChoice RecordingPrompter::chooseOpenFile(const FileRequest &request)
{
    entries.append({QStringLiteral("<arquivo>"), Icon::None, request.caption, false});
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? FileChoice{} : fileAnswers.takeFirst();
}

// Save requests are recorded and answered exactly like open requests, sharing fileAnswers and
// fileRequests.
FileChoice RecordingPrompter::chooseSaveFile(const FileRequest &request) { return chooseOpenFile(request); }

QString RecordingPrompter::chooseFolder(const QString &caption, const QString &)
{
    entries.append({QStringLiteral("<pasta>"), Icon::None, caption, false});
    // Runs out to an empty string, which callers read as a cancelled choice.
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

PrintChoice RecordingPrompter::choosePrinter(const PrintRequest &request)
{
    entries.append({QStringLiteral("<impressora>"), Icon::None, request.caption, false});
    printRequests.append(request);
    return printAnswers.isEmpty() ? PrintChoice{} : printAnswers.takeFirst();
}

void RecordingPrompter::message(const QString &text, Icon icon, const QString &title) { entries.append({text, icon, title, false}); }

bool RecordingPrompter::question(const QString &text, const QString &title, Icon icon)
{
    entries.append({text, icon, title, true});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QStringList RecordingPrompter::texts() const
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.text;
    return out;
}

// Swaps only the installed slot, so a lent prompter still answers current() while the scope lives.
// The raw pointer stays valid because the slot owns the recorder until the destructor.
ScopedRecordingPrompter::ScopedRecordingPrompter()
{
    auto recorder = std::make_unique<RecordingPrompter>();
    m_recorder = recorder.get();
    m_previous = std::move(slot());
    slot() = std::move(recorder);
}

// Moving the previous prompter back destroys the recorder, along with anything else installed
// during the scope.
ScopedRecordingPrompter::~ScopedRecordingPrompter() { slot() = std::move(m_previous); }

} // namespace gtr
