/*
 * Tests the help window: how a topic maps to a page file under the source tree's HELP folder, how
 * ShowHelp brings that page up in a single reused HelpWindow, the notice and index fallback, back
 * and forward history, handing pages and outside links to the document viewer, and static checks
 * over every HELP page. init builds a fresh Session around HelpServices, which records each call
 * and also opens the real window. The window therefore reaches the same recorder when it asks for
 * the viewer. GTR_HOME points at the source tree so the window finds HELP, except in noHelpFolder.
 * cleanup deletes the window and fails the test if any message box text was recorded.
 */
#include "WindowControls.h"
#include "common/DesktopServices.h"
#include "shell/HelpService.h"
#include "shell/ui/HelpWindow.h"
#include "common/Prompter.h"
#include "ScreenChecks.h"
#include "data/Session.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using namespace gtr;
using namespace gtr::test;

namespace {
// The source tree, whose HELP/ is what the build copies beside the program.
QString sourceTree() { return QStringLiteral(GTR_SOURCE_DIR); }

// Records as the recording services do, and shows help in the program's own window.
struct HelpServices : RecordingDesktopServices {
    // Records the call first so callsOf("showHelp") still sees it, then opens the topic with these
    // same services, which is why openInViewer can read the window's openDocument calls from
    // m_services.
    void showHelp(const QString &topic) override
    {
        RecordingDesktopServices::showHelp(topic);
        HelpWindow::showTopic(*this, topic);
    }
};

// Compares by file name only, taken from the browser's local source path, so the checks do not
// depend on where the source tree sits.
QString pageName(HelpWindow *help) { return QFileInfo(helpControls(help).txtPagina->source().toLocalFile()).fileName(); }
} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pageFor_data();
    void pageFor();
    void topicShowsItsPage();
    void missingTopicOpensTheIndex();
    void noHelpFolder();
    void backForwardAndOneWindow();
    void openInViewer_data();
    void openInViewer();
    void linkOutsideTheFolderGoesToTheViewer();
    void everyLinkResolves();
    void everyPageTakesTheStyleSheet();

private:
    // A session of the help's own services, current for ShowHelp (the suite's helper).
    std::unique_ptr<HelpServices> m_services;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<Session> m_session;
    // Makes m_session the current session for as long as it lives; it is reset before m_session in
    // cleanup so it never outlives the session it points at.
    std::unique_ptr<ScopedSession> m_current;
};

void TestHelpWindow::init()
{
    // Set before the window is built so that it looks for HELP in the source tree, where the pages
    // the build copies live.
    qputenv("GTR_HOME", sourceTree().toLocal8Bit());
    m_services = std::make_unique<HelpServices>();
    m_prompter = std::make_unique<RecordingPrompter>();
    // No database or context: help needs only the prompter and the services.
    m_session = std::make_unique<Session>(nullptr, nullptr, m_prompter.get(), m_services.get());
    m_current = std::make_unique<ScopedSession>(*m_session);
}

void TestHelpWindow::cleanup()
{
    // The window is reused across ShowHelp calls, so deleting it here makes each test start
    // without one.
    delete HelpWindow::existing();
    // Help never answers with a message box.
    const QStringList said = m_prompter->texts();
    m_current.reset();
    m_session.reset();
    m_prompter.reset();
    m_services.reset();
    qunsetenv("GTR_HOME");
    QCOMPARE(said, QStringList());
}

void TestHelpWindow::pageFor_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page"); // file name; empty: none
    QTest::newRow("topic") << "F21"
                           << "F21.html";
    QTest::newRow("trimmed") << " KoraGtr "
                             << "KoraGtr.html";
    QTest::newRow("case of the name does not matter") << "f22"
                                                      << "F22.html";
    // A numeric help context id also resolves, e.g. "1018" gives F18.html, the same pairing
    // F18/1018 that the main window's menu gives.
    QTest::newRow("help context number") << "1018"
                                         << "F18.html";
    QTest::newRow("no page") << "F99"
                             << "";
    // Each name that could leave the folder or match more than one file gets no page, with forward
    // or back slashes alike.
    QTest::newRow("a path leaves the folder") << "../HELP/F21"
                                              << "";
    QTest::newRow("backslash") << "..\\HELP\\F21"
                               << "";
    QTest::newRow("wildcard") << "F2*"
                              << "";
    QTest::newRow("hidden or relative name") << ".F21"
                                             << "";
    // After trimming nothing is left, so there is no page; falling back to the index is the
    // window's job, not pageFor's.
    QTest::newRow("blank") << "  "
                           << "";
}

void TestHelpWindow::pageFor()
{
    QFETCH(QString, topic);
    QFETCH(QString, page);
    // An empty path has an empty file name, so the "no page" rows compare empty with empty.
    QCOMPARE(QFileInfo(HelpWindow::pageFor(topic)).fileName(), page);
}

void TestHelpWindow::topicShowsItsPage()
{
    ShowHelp(QStringLiteral("F21"));
    HelpWindow *help = HelpWindow::existing();
    QVERIFY(help);
    // The window must be shown and laid out before its texts are checked for clipping at the end.
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("10.2.1- Calcula Rateio de Despesas"));
    QCOMPARE(help->notice(), QString());
    QVERIFY(helpControls(help).txtPagina->toPlainText().contains(QStringLiteral("Calcula Rateio de Despesas")));
    QCOMPARE(cutTexts(help), QStringList());
}

void TestHelpWindow::missingTopicOpensTheIndex()
{
    ShowHelp(QStringLiteral("F99"));
    HelpWindow *help = HelpWindow::existing();
    QVERIFY(help);
    QCOMPARE(pageName(help), QStringLiteral("KoraGtr.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Gestão de Resultados — Ajuda"));
    QCOMPARE(help->notice(), QStringLiteral("Não há página de ajuda para \"F99\"; segue o índice."));
    // The notice must fit on one line.
    QVERIFY(!help->notice().contains(QLatin1Char('\n')));
    help->show();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(cutTexts(help), QStringList());
    // The next topic that has a page clears the notice.
    ShowHelp(QStringLiteral("F22"));
    QCOMPARE(help->notice(), QString());
    QCOMPARE(pageName(help), QStringLiteral("F22.html"));
}

void TestHelpWindow::noHelpFolder()
{
    QTemporaryDir home;
    // Overrides init's value with an empty temporary folder, so no HELP exists there; cleanup
    // unsets it.
    qputenv("GTR_HOME", home.path().toLocal8Bit());
    ShowHelp(QStringLiteral("F21"));
    HelpWindow *help = HelpWindow::existing();
    QVERIFY(help);
    QVERIFY(help->notice().startsWith(QStringLiteral("Páginas de ajuda não encontradas em ")));
    QCOMPARE(help->windowTitle(), QStringLiteral("Ajuda"));
    // With no page there is nothing to hand to the viewer, so the button stays off.
    QVERIFY(!helpControls(help).cmdNavegador->isEnabled());
}

void TestHelpWindow::backForwardAndOneWindow()
{
    ShowHelp(QStringLiteral("F21"));
    HelpWindow *help = HelpWindow::existing();
    // The first page has no history behind it.
    QVERIFY(!helpControls(help).cmdVoltar->isEnabled());
    // The link back to the general page, as a click on it gives it.
    emit helpControls(help).txtPagina->anchorClicked(QUrl(QStringLiteral("KoraGtr.html")));
    QCOMPARE(pageName(help), QStringLiteral("KoraGtr.html"));
    // The window is reused, and the history now runs F21 → KoraGtr → F31.
    ShowHelp(QStringLiteral("F31"));
    QCOMPARE(HelpWindow::existing(), help);
    QCOMPARE(help->windowTitle(), QStringLiteral("10.3.1- Receitas e Despesas por Aplicação"));

    QVERIFY(helpControls(help).cmdVoltar->isEnabled());
    helpControls(help).cmdVoltar->click();
    QCOMPARE(pageName(help), QStringLiteral("KoraGtr.html"));
    // Two steps back reach the start of the history: Voltar turns off and Avançar turns on.
    helpControls(help).cmdVoltar->click();
    QCOMPARE(pageName(help), QStringLiteral("F21.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("10.2.1- Calcula Rateio de Despesas"));
    QVERIFY(!helpControls(help).cmdVoltar->isEnabled());
    QVERIFY(helpControls(help).cmdAvancar->isEnabled());
    helpControls(help).cmdAvancar->click();
    QCOMPARE(pageName(help), QStringLiteral("KoraGtr.html"));
    // Already on the index, so the page stays KoraGtr.html.
    helpControls(help).cmdIndice->click();
    QCOMPARE(pageName(help), QStringLiteral("KoraGtr.html"));
}

void TestHelpWindow::openInViewer_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no viewer: button disabled") << false << false << "";
    QTest::newRow("viewer opens the page") << true << true << "";
    QTest::newRow("viewer fails: one-line notice") << true << false << "Não foi possível abrir a página no navegador.";
}

void TestHelpWindow::openInViewer()
{
    QFETCH(bool, viewer);
    QFETCH(bool, opens);
    QFETCH(QString, notice);
    // documentViewer decides whether the button is enabled, and documentAnswers gives the result
    // of the viewer call.
    m_services->documentViewer = viewer;
    m_services->documentAnswers = {opens};
    ShowHelp(QStringLiteral("F21"));
    HelpWindow *help = HelpWindow::existing();
    QCOMPARE(helpControls(help).cmdNavegador->isEnabled(), viewer);
    // Clicked in every row: clicking a disabled button does nothing, which the zero count then
    // shows.
    helpControls(help).cmdNavegador->click();
    if (!viewer) {
        QCOMPARE(m_services->count(QStringLiteral("openDocument")), 0);
        return;
    }
    // The viewer receives the file URL of the same page that pageFor resolves.
    QCOMPARE(m_services->callsOf(QStringLiteral("openDocument")),
             QList<QStringList>{{QUrl::fromLocalFile(HelpWindow::pageFor(QStringLiteral("F21"))).toString()}});
    QCOMPARE(help->notice(), notice);
    QCOMPARE(pageName(help), QStringLiteral("F21.html"));
}

void TestHelpWindow::linkOutsideTheFolderGoesToTheViewer()
{
    ShowHelp(QStringLiteral("F21"));
    HelpWindow *help = HelpWindow::existing();
    // One web address and one relative path that leaves HELP; neither may replace the page in the
    // browser.
    for (const QString &link : {QStringLiteral("https://exemplo.com.br/ajuda"), QStringLiteral("../README.md")})
        emit helpControls(help).txtPagina->anchorClicked(QUrl(link));
    QCOMPARE(pageName(help), QStringLiteral("F21.html"));
    const QList<QStringList> opened = m_services->callsOf(QStringLiteral("openDocument"));
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.first(), QStringList{"https://exemplo.com.br/ajuda"});
    // The relative link reaches the viewer resolved against the page's folder, so it ends in
    // /README.md.
    QVERIFY(opened.last().first().endsWith(QStringLiteral("/README.md")));
}

// Every page names a title, and every link and style sheet it names is a file of the folder.
void TestHelpWindow::everyLinkResolves()
{
    const QDir help(QDir(sourceTree()).filePath(QStringLiteral("HELP")));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(pages.contains(QStringLiteral("KoraGtr.html")));
    // Captures the double-quoted value of each href or src; values in single quotes or without
    // quotes are not seen.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList broken;
    for (const QString &page : pages) {
        QFile file(help.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(page));
        for (auto m = reference.globalMatch(html); m.hasNext();) {
            const QUrl link(m.next().captured(1));
            if (!link.scheme().isEmpty() && link.scheme() != QLatin1String("file"))
                continue; // for the viewer
            // A link with only a fragment, such as "#top", has an empty path and points at the
            // page itself.
            const QString target = link.path().isEmpty() ? page : link.path();
            // A ".." path counts as broken even when the file it names exists.
            if (!QFileInfo(help.filePath(target)).isFile() || target.contains(QLatin1String("..")))
                broken << page + QStringLiteral(" → ") + link.toString();
        }
        // Each page is reachable from the index.
        if (page != QLatin1String("KoraGtr.html")) {
            // A plain substring check of the index for href="<page>".
            QFile index(help.filePath(QStringLiteral("KoraGtr.html")));
            QVERIFY(index.open(QIODevice::ReadOnly));
            QVERIFY2(index.readAll().contains(("href=\"" + page + "\"").toUtf8()), qPrintable(page));
        }
    }
    // Broken links are collected so that one run lists all of them.
    QCOMPARE(broken, QStringList());
}

// The help window's browser applies a linked style sheet only when the link names its type:
// a page without it shows in the browser's plain default look.
void TestHelpWindow::everyPageTakesTheStyleSheet()
{
    const QDir help(QDir(sourceTree()).filePath(QStringLiteral("HELP")));
    QStringList plain;
    for (const QString &page : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        // A fresh browser for each page, so no style carries over from the previous one.
        QTextBrowser browser;
        browser.setSource(QUrl::fromLocalFile(help.filePath(page)));
        QColor heading;
        // Stops at the first level-one heading and takes the colour of its first fragment.
        for (QTextBlock b = browser.document()->begin(); b.isValid() && !heading.isValid(); b = b.next())
            if (b.blockFormat().headingLevel() == 1)
                heading = b.begin().fragment().charFormat().foreground().color();
        // A page with no such heading leaves the colour invalid, so it also counts as plain.
        if (heading != QColor(0x00, 0x00, 0x8b))
            plain << page;
    }
    QCOMPARE(plain, QStringList());
}

GTR_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
