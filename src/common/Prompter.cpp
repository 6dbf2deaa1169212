#include "Prompter.h"

#include <cstdio>

namespace gtr {

namespace {
std::unique_ptr<Prompter> &slot()
{
    static std::unique_ptr<Prompter> installed = std::make_unique<ConsolePrompter>();
    return installed;
}
} // namespace

Prompter &Prompter::current() { return *slot(); }

void Prompter::install(std::unique_ptr<Prompter> prompter)
{
    slot() = prompter ? std::move(prompter) : std::make_unique<ConsolePrompter>();
}

void ConsolePrompter::message(const QString &text, Icon, const QString &)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", flat.toLocal8Bit().constData());
}

bool ConsolePrompter::question(const QString &text, const QString &title)
{
    message(text + QStringLiteral(" (Não)"), Icon::Question, title);
    return false;
}

void RecordingPrompter::message(const QString &text, Icon icon, const QString &title)
{
    entries.append({text, icon, title, false});
}

bool RecordingPrompter::question(const QString &text, const QString &title)
{
    entries.append({text, Icon::Question, title, true});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QStringList RecordingPrompter::texts() const
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.text;
    return out;
}

ScopedRecordingPrompter::ScopedRecordingPrompter()
{
    auto recorder = std::make_unique<RecordingPrompter>();
    m_recorder = recorder.get();
    m_previous = std::move(slot());
    slot() = std::move(recorder);
}

ScopedRecordingPrompter::~ScopedRecordingPrompter()
{
    slot() = std::move(m_previous);
}

} // namespace gtr
