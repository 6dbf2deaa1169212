// Every F1 topic the program can look up has its page in HELP/, and the pages hold together:
// each link and anchor resolves inside the folder and nothing is fetched from outside. The
// topics are read from the menu table, from the screens registered for the menu entries (opened
// for real, so a screen added later is checked too) and from the topics the sources name.
#include "allocation/ui/AllocationScreens.h"
#include "coverage/ui/CoverageScreens.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "shell/HelpService.h"
#include "shell/ui/HelpWindow.h"
#include "mail/ui/MailScreens.h"
#include "shell/MenuTable.h"
#include "common/Prompter.h"
#include "results/ui/ResultsScreens.h"
#include "rules/ui/RulesScreens.h"
#include "shell/ui/Screen.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/MainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMdiArea>
#include <QRegularExpression>
#include <QSet>

using namespace gtr;
using namespace gtr::test;

namespace {
QString sourceTree() { return QStringLiteral(GTR_SOURCE_DIR); }
QDir helpFolder() { return QDir(QDir(sourceTree()).filePath(QStringLiteral("HELP"))); }

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "where: topic" for each topic without a page.
QStringList withoutPage(const QList<QPair<QString, QString>> &topics)
{
    QStringList missing;
    for (const auto &[where, topic] : topics)
        if (HelpWindow::pageFor(topic).isEmpty())
            missing << QStringLiteral("%1: \"%2\"").arg(where, topic);
    return missing;
}

QString missingMessage(const QStringList &missing)
{
    return QStringLiteral("%1 topic(s) without a page in HELP/:\n  ").arg(missing.size()) + missing.join(QStringLiteral("\n  "));
}
} // namespace

class TestHelpTopics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void menuEntriesHavePages();
    void registeredScreensHavePages();
    void topicsNamedInTheSourcesHavePages();
    void linksStayInsideTheFolder();

private:
    std::unique_ptr<TestSession> m_session;
    TestDatabase *m_db = nullptr;
};

void TestHelpTopics::initTestCase()
{
    qputenv("GTR_HOME", sourceTree().toLocal8Bit());
    QVERIFY(helpFolder().exists());
    registerAllocationScreens();
    registerRulesScreens();
    registerServiceScreens();
    registerResultsScreens();
    registerMailScreens();
    registerCoverageScreens();
    // The screens read the session's user and company as they open.
    m_session = std::make_unique<TestSession>();
    QVERIFY2(m_session->ok(), qPrintable(m_session->error()));
    m_db = &m_session->database();
    QVERIFY(!generateDemoData(m_db->session(), Dialect::forServerType(m_db->serverType())));
    m_session->context().matricula = padCode(QStringLiteral("DEMO"), 15);
    m_session->context().codigoEmp = QStringLiteral("01");
    m_session->context().empresaNome = m_db->scalar(QStringLiteral("SELECT Nome FROM Empresa WHERE Codigo = '01'"));
    m_session->context().moedaPadrao = m_db->scalar(QStringLiteral("SELECT MoedaPadrao FROM Empresa WHERE Codigo = '01'"));
}

void TestHelpTopics::cleanupTestCase()
{
    m_db = nullptr;
    m_session.reset();
    qunsetenv("GTR_HOME");
}

// The help context of each governed entry, and the general page of the main window.
void TestHelpTopics::menuEntriesHavePages()
{
    QList<QPair<QString, QString>> topics{{QStringLiteral("mdiMain (F1, \"Ajuda\")"), MainWindow::generalHelpTopic}};
    for (const MenuEntry &e : menuTable())
        if (e.helpContext)
            topics.append({QStringLiteral("%1 \"%2\" (%3)").arg(e.name, e.caption).arg(e.helpContext), HelpTopicForContext(e.helpContext)});
    QVERIFY(topics.size() > 1);
    const QStringList missing = withoutPage(topics);
    QVERIFY2(missing.isEmpty(), qPrintable(missingMessage(missing)));
}

// Each registered screen opened from its entry as the main window opens it, and each window an
// entry's action shows: the topic F1 looks up there.
void TestHelpTopics::registeredScreensHavePages()
{
    QList<QPair<QString, QString>> topics;
    QStringList withoutTopic;
    MainWindow window(*m_session);
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList screens = MainWindow::registeredScreens();
    QVERIFY(!screens.isEmpty());
    for (const QString &entry : screens) {
        QWidget *opened = window.openScreen(entry);
        QVERIFY2(opened, qPrintable(entry));
        if (auto *screen = qobject_cast<Screen *>(opened)) {
            if (screen->helpTopic().trimmed().isEmpty())
                withoutTopic << entry;
            else
                topics.append({QStringLiteral("%1 (%2)").arg(entry, screen->objectName()), screen->helpTopic()});
        }
        window.workArea()->closeAllSubWindows();
        QTRY_VERIFY(!window.openedScreen(entry));
    }
    for (const QString &entry : MainWindow::registeredActions()) {
        const QWidgetList shown = QApplication::topLevelWidgets();
        const QSet<QWidget *> before(shown.cbegin(), shown.cend());
        window.menuEntry(entry)->trigger();
        const QWidgetList after = QApplication::topLevelWidgets();
        for (QWidget *w : after) {
            if (before.contains(w))
                continue;
            if (auto *screen = qobject_cast<Screen *>(w); screen && !screen->helpTopic().trimmed().isEmpty())
                topics.append({QStringLiteral("%1 (%2)").arg(entry, w->objectName()), screen->helpTopic()});
            w->close();
        }
    }
    if (!withoutTopic.isEmpty())
        qInfo("screens without an F1 topic (F1 opens nothing there): %s", qPrintable(withoutTopic.join(QStringLiteral(", "))));
    const QStringList missing = withoutPage(topics);
    QVERIFY2(missing.isEmpty(), qPrintable(missingMessage(missing)));
}

// Windows that no menu entry opens (the login window's, the export's) name their topics in the
// sources: as a text or as a help context number.
void TestHelpTopics::topicsNamedInTheSourcesHavePages()
{
    static const QRegularExpression named(QStringLiteral("(?:setHelpTopic|ShowHelp)\\s*\\(\\s*QStringLiteral\\(\\s*\"([^\"]+)\"\\s*\\)"));
    static const QRegularExpression numbered(QStringLiteral("HelpTopicForContext\\s*\\(\\s*(\\d+)\\s*\\)"));
    QList<QPair<QString, QString>> topics;
    QDirIterator files(QDir(sourceTree()).filePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = readText(path);
        const QString where = QDir(sourceTree()).relativeFilePath(path);
        for (auto m = named.globalMatch(text); m.hasNext();)
            topics.append({where, m.next().captured(1)});
        for (auto m = numbered.globalMatch(text); m.hasNext();)
            topics.append({where, HelpTopicForContext(m.next().captured(1).toInt())});
    }
    QVERIFY(!topics.isEmpty());
    const QStringList missing = withoutPage(topics);
    QVERIFY2(missing.isEmpty(), qPrintable(missingMessage(missing)));
}

// Links go to pages of the folder, and to their anchors; pictures and style sheets are files of
// the folder too, never fetched from elsewhere. Links to other sites stay for the viewer.
void TestHelpTopics::linksStayInsideTheFolder()
{
    const QDir help = helpFolder();
    static const QRegularExpression reference(QStringLiteral("\\b(href|src)\\s*=\\s*[\"']([^\"']*)[\"']"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cssUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*[\"']([^\"']+)[\"']"),
                                           QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QSet<QString>> anchors;
    const QStringList files = help.entryList(QDir::Files);
    for (const QString &file : files) {
        QSet<QString> ids;
        for (auto m = anchor.globalMatch(readText(help.filePath(file))); m.hasNext();)
            ids.insert(m.next().captured(1));
        anchors.insert(file, ids);
    }
    QStringList broken;
    for (const QString &file : files) {
        const bool isPage = file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
        const bool isStyle = file.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
        if (!isPage && !isStyle)
            continue;
        const QString text = readText(help.filePath(file));
        QList<QPair<bool, QString>> links; // (a resource the page loads, the link)
        if (isPage)
            for (auto m = reference.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch match = m.next();
                // A style sheet's href is loaded with the page, as a picture's src is.
                const int tagStart = int(text.lastIndexOf(QLatin1Char('<'), match.capturedStart()));
                const bool loaded = match.captured(1).compare(QLatin1String("src"), Qt::CaseInsensitive) == 0
                    || text.mid(tagStart, 5).compare(QLatin1String("<link"), Qt::CaseInsensitive) == 0;
                links.append({loaded, match.captured(2)});
            }
        for (auto m = cssUrl.globalMatch(text); m.hasNext();)
            links.append({true, m.next().captured(1)});
        for (const auto &[loaded, target] : links) {
            const QUrl url(target);
            if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) {
                if (loaded)
                    broken << QStringLiteral("%1: loads %2 from outside").arg(file, target);
                continue; // a page of another site, for the viewer
            }
            if (url.scheme() == QLatin1String("file") || target.startsWith(QLatin1Char('/')) || url.path().contains(QLatin1String(".."))) {
                broken << QStringLiteral("%1: %2 is not relative to the folder").arg(file, target);
                continue;
            }
            const QString page = url.path().isEmpty() ? file : url.path();
            if (!QFileInfo(help.filePath(page)).isFile()) {
                broken << QStringLiteral("%1: %2 does not exist").arg(file, target);
                continue;
            }
            if (url.hasFragment() && !anchors.value(page).contains(url.fragment()))
                broken << QStringLiteral("%1: no anchor \"%2\" in %3").arg(file, url.fragment(), page);
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
}

GTR_TEST_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
