#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

namespace gtr {

// Every blocking interaction with the user goes through the installed prompter, so screens
// and engines never call message boxes themselves and tests can record what was said.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompter() = default;
    // A message with an OK button only.
    virtual void message(const QString &text, Icon icon = Icon::None, const QString &title = {}) = 0;
    // A Yes/No question; true means Yes.
    virtual bool question(const QString &text, const QString &title = {}) = 0;

    static Prompter &current();
    // Takes ownership; passing nullptr restores the console prompter.
    static void install(std::unique_ptr<Prompter> prompter);
};

// Writes messages to standard error and answers every question with No; used by the
// headless commands and until a window system prompter is installed.
class ConsolePrompter : public Prompter {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title) override;
};

// Records each text and answers questions from a script (No once the script runs out).
class RecordingPrompter : public Prompter {
public:
    struct Entry { QString text; Icon icon; QString title; bool isQuestion; };
    QList<Entry> entries;
    QList<bool> answers;

    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title) override;
    QStringList texts() const;
};

// Installs a RecordingPrompter for the lifetime of the object and restores the previous one.
class ScopedRecordingPrompter {
public:
    ScopedRecordingPrompter();
    ~ScopedRecordingPrompter();
    RecordingPrompter &operator*() { return *m_recorder; }
    RecordingPrompter *operator->() { return m_recorder; }
private:
    RecordingPrompter *m_recorder;
    std::unique_ptr<Prompter> m_previous;
};

} // namespace gtr
