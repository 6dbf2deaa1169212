#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <functional>
#include <memory>

class QPrinter;

namespace gtr {

// A file to open or save: the dialog's caption, the folder it starts in and its filters
// ("Arquivo Texto (*.txt)"), the first being the default.
struct FileRequest {
    QString caption;
    QString folder;
    QStringList filters;
};

// The chosen file (empty when cancelled) and the filter it was chosen under.
struct FileChoice {
    QString path;
    QString filter;
    bool accepted() const { return !path.isEmpty(); }
};

// Where a report goes: a printer of the system, or a PDF file when pdfFile is set.
struct PrintRequest {
    QString caption;
    bool landscape = false;
    // Paints the whole document on the printer. When set, the desktop shows a preview after the
    // choice, and accepting the preview sends the document (the choice then says printed).
    std::function<void(QPrinter *printer)> render;
};

struct PrintChoice {
    bool accepted = false;
    bool printed = false; // the preview has sent the document already
    QString printerName;  // empty with pdfFile set: print to that file
    QString pdfFile;
    int copies = 1;
    bool landscape = false;
};

// Every blocking interaction with the user goes through the installed prompter, so screens
// and engines never call message boxes themselves and tests can record what was said.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompter() = default;
    // A message with an OK button only.
    virtual void message(const QString &text, Icon icon = Icon::None, const QString &title = {}) = 0;
    // A Yes/No question with No as the default; true means Yes. Confirmations of something that
    // cannot be undone carry the warning icon.
    virtual bool question(const QString &text, const QString &title = {}, Icon icon = Icon::Question) = 0;
    // File, folder and printer choices; without a window system every choice is cancelled.
    virtual FileChoice chooseOpenFile(const FileRequest &request);
    virtual FileChoice chooseSaveFile(const FileRequest &request);
    // The chosen folder, empty when cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &startFolder);
    virtual PrintChoice choosePrinter(const PrintRequest &request);

    // The prompter of the current session: the one lent by it, or the one installed.
    static Prompter &current();
    // A session's own prompter answers current() until lent back (the previous one returned).
    static Prompter *lend(Prompter *prompter);
    // Takes ownership; passing nullptr restores the console prompter.
    static void install(std::unique_ptr<Prompter> prompter);
};

// Writes messages to standard error and answers every question with No; used by the
// headless commands and until a window system prompter is installed.
class ConsolePrompter : public Prompter {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title, Icon icon) override;
};

// Records each text and answers questions and choices from scripts (No, or cancelled, once a
// script runs out). File, folder and print requests are recorded as entries too, with the
// caption as title and the text "<arquivo>", "<pasta>" or "<impressora>".
class RecordingPrompter : public Prompter {
public:
    struct Entry {
        QString text;
        Icon icon;
        QString title;
        bool isQuestion;
    };
    QList<Entry> entries;
    QList<bool> answers;
    QList<FileChoice> fileAnswers;
    QList<QString> folderAnswers;
    QList<PrintChoice> printAnswers;
    QList<FileRequest> fileRequests;
    QList<PrintRequest> printRequests;

    void message(const QString &text, Icon icon, const QString &title) override;
    bool question(const QString &text, const QString &title, Icon icon) override;
    FileChoice chooseOpenFile(const FileRequest &request) override;
    FileChoice chooseSaveFile(const FileRequest &request) override;
    QString chooseFolder(const QString &caption, const QString &startFolder) override;
    PrintChoice choosePrinter(const PrintRequest &request) override;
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
