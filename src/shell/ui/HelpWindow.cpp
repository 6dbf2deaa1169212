/*
 * Keeps a single help window alive across requests and maps a topic to an HTML file in the
 * program's HELP folder. showTopic creates the window on first use and passes the topic to
 * showPage, which resolves it through pageFor. When no page is found, a notice is set and the
 * index is shown instead; if the index is missing too, the browser is cleared and the notice says
 * where pages were looked for. The browser does not follow links itself, so every click comes
 * through linkChosen. pageChanged runs on each new source and updates the caption and the browser
 * button.
 */
#include "shell/ui/HelpWindow.h"

#include "common/DesktopServices.h"
#include "shell/HelpService.h"
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace gtr {

namespace {
// QPointer clears itself when the window, deleted on close, is destroyed, so showTopic then builds
// a new one.
QPointer<HelpWindow> &theWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

QString helpFolder() { return programFile(QStringLiteral("HELP")); }

// Both paths are canonicalised so that ".." parts and symbolic links are resolved before the
// prefix test. canonicalFilePath is empty for a path that does not exist, so a missing help folder
// rejects every file. The added '/' stops a sibling folder such as HELP2 from matching HELP.
bool insideHelpFolder(const QString &file)
{
    const QString folder = QFileInfo(helpFolder()).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}
} // namespace

QString HelpWindow::pageFor(const QString &topic)
{
    QString name = topic.trimmed();
    // A help context number (1018) stands for its menu entry's page (F18).
    bool isNumber = false;
    // "1018" gives 1018 with isNumber set, and its size of 4 sends it through HelpTopicForContext.
    // A one- or two-digit topic such as "12" stays a page name.
    const int context = name.toInt(&isNumber);
    if (isNumber && name.size() > 2)
        name = HelpTopicForContext(context);
    // A topic names a page of the folder, nothing else.
    static const QString forbidden = QStringLiteral("/\\*?[]");
    // A name starting with a dot is refused, so "../x" never leaves the folder. An empty name is
    // also refused, including one left empty by a context number. The forbidden characters keep
    // the name from naming a subfolder or acting as a wildcard in entryList.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    for (QChar c : name)
        if (forbidden.contains(c))
            return {};
    const QDir help(helpFolder());
    // The filter has no QDir::CaseSensitive flag, so "koragtr" finds "KoraGtr.html". When several
    // files match, the first listed is used.
    const QStringList found = help.entryList({name + QStringLiteral(".html")}, QDir::Files | QDir::Readable);
    return found.isEmpty() ? QString() : help.filePath(found.first());
}

HelpWindow *HelpWindow::existing() { return theWindow(); }


HelpWindow *HelpWindow::showTopic(DesktopServices &desktop, const QString &topic)
{
    if (!theWindow()) {
        theWindow() = new HelpWindow(desktop);
        // Closing deletes the window; the guarded pointer then reads null and the next request
        // builds a fresh window.
        theWindow()->setAttribute(Qt::WA_DeleteOnClose);
    }
    HelpWindow *window = theWindow();
    window->showPage(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow(DesktopServices &desktop, QWidget *parent) : QWidget(parent, Qt::Window), m_desktop(desktop)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    resize(760, 560);

    cmdVoltar = new QPushButton(QStringLiteral("< &Voltar"), this);
    cmdVoltar->setObjectName(QStringLiteral("cmdVoltar"));
    cmdAvancar = new QPushButton(QStringLiteral("&Avançar >"), this);
    cmdAvancar->setObjectName(QStringLiteral("cmdAvancar"));
    cmdIndice = new QPushButton(QStringLiteral("Í&ndice"), this);
    cmdIndice->setObjectName(QStringLiteral("cmdIndice"));
    cmdNavegador = new QPushButton(QStringLiteral("Abrir no &navegador"), this);
    cmdNavegador->setObjectName(QStringLiteral("cmdNavegador"));
    // With autoDefault off, pressing Return in the window does not press one of these buttons.
    for (QPushButton *b : {cmdVoltar, cmdAvancar, cmdIndice, cmdNavegador})
        b->setAutoDefault(false);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("lblAviso"));
    m_notice->setWordWrap(true);
    m_notice->hide();

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtPagina"));
    // Links are followed here, so that one outside the folder never loads into the window.
    m_browser->setOpenLinks(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdVoltar);
    buttons->addWidget(cmdAvancar);
    buttons->addWidget(cmdIndice);
    buttons->addStretch();
    buttons->addWidget(cmdNavegador);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_notice);
    layout->addWidget(m_browser, 1);

    // Back and forward follow the browser's history, and the buttons are enabled from its
    // availability signals. They start disabled because no such signal has fired yet.
    connect(cmdVoltar, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(cmdAvancar, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, cmdVoltar, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, cmdAvancar, &QWidget::setEnabled);
    connect(cmdIndice, &QPushButton::clicked, this, [this] {
        setNotice({});
        showIndex();
    });
    connect(cmdNavegador, &QPushButton::clicked, this, &HelpWindow::openInViewer);
    // anchorClicked fires only because openLinks is off; linkChosen decides where each link goes.
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkChosen);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);
    cmdVoltar->setEnabled(false);
    cmdAvancar->setEnabled(false);
    // Stays disabled until pageChanged sees a local page and a desktop viewer.
    cmdNavegador->setEnabled(false);
}

HelpWindow::~HelpWindow() = default;

// A hidden notice reads as empty whatever text it still holds.
QString HelpWindow::notice() const { return m_notice->isHidden() ? QString() : m_notice->text(); }

void HelpWindow::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void HelpWindow::showPage(const QString &topic)
{
    const QString page = pageFor(topic);
    if (!page.isEmpty()) {
        setNotice({});
        m_browser->setSource(QUrl::fromLocalFile(page));
        return;
    }
    // The notice quotes the trimmed topic, so "abc " shows as "abc".
    setNotice(QStringLiteral("Não há página de ajuda para \"%1\"; segue o índice.").arg(topic.trimmed()));
    showIndex();
}

void HelpWindow::showIndex()
{
    const QString index = pageFor(indexTopic);
    if (index.isEmpty()) {
        // Nothing to browse: say where the pages were looked for, in the window itself.
        setNotice(QStringLiteral("Páginas de ajuda não encontradas em %1.").arg(QDir::toNativeSeparators(helpFolder())));
        m_browser->clear();
        // Passing an empty URL resets the caption to "Ajuda" and disables the browser button,
        // since the URL is not a local file.
        pageChanged({});
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(index));
}

void HelpWindow::linkChosen(const QUrl &link)
{
    // The link is resolved against the current page, so a relative "other.html#part" becomes a
    // file URL in the same folder. toLocalFile ignores the fragment, so the folder test sees only
    // the file.
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() && insideHelpFolder(target.toLocalFile())) {
        m_browser->setSource(target);
        return;
    }
    // Anything else (a web address, a file elsewhere) is for the desktop's viewer.
    m_desktop.openDocument(target);
}

// The browser announces the new page before source() gives it: use the page announced.
void HelpWindow::pageChanged(const QUrl &page)
{
    // The caption comes from the page's title, or "Ajuda" when the page has none.
    const QString title = m_browser->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Ajuda") : title);
    cmdNavegador->setEnabled(page.isLocalFile() && m_desktop.hasDocumentViewer());
}

void HelpWindow::openInViewer()
{
    const QUrl page = m_browser->source();
    if (page.isEmpty())
        return;
    QUrl document = page;
    // The fragment is dropped so that the desktop viewer gets the plain file; a failed open is
    // reported in the notice line.
    document.setFragment({});
    if (!m_desktop.openDocument(document))
        setNotice(QStringLiteral("Não foi possível abrir a página no navegador."));
}

} // namespace gtr
