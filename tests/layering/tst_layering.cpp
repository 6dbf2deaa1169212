// The libraries of src/ are layers: a file may include headers of its own folder and of the layers
// below it, never of a layer above nor of a sibling feature; logic files include no widget code.
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Lowest first; the features share one level and may not include each other.
const QStringList kLayers = {
    QStringLiteral("common"), QStringLiteral("data"),  QStringLiteral("services"), QStringLiteral("startup"),
    QStringLiteral("access"), QStringLiteral("shell"), QStringLiteral("lookups"),
};
// Every feature folder gets the level just above the last entry of kLayers. Two features therefore
// compare equal, and an include between them is reported as a sibling, not as a higher layer.
const QStringList kFeatures = {QStringLiteral("rules"), QStringLiteral("allocation"), QStringLiteral("results"), QStringLiteral("mail")};
// Reports across features, above them: they read what the features decide.
const QStringList kReports = {QStringLiteral("coverage")};
// Qt modules a logic file must not use.
const QStringList kWidgetModules = {QStringLiteral("QtWidgets"), QStringLiteral("QtGui"), QStringLiteral("QtPrintSupport"),
                                    QStringLiteral("QtCharts")};

// Maps a folder to its level: its index in kLayers, kLayers.size() for any feature, one more for a
// report, and -1 otherwise. With seven layers, "data" gives 1, "rules" gives 7, "coverage" gives
// 8, and an empty or unknown folder gives -1.
int levelOf(const QString &folder)
{
    const int layer = kLayers.indexOf(folder);
    if (layer >= 0)
        return layer;
    if (kFeatures.contains(folder))
        return int(kLayers.size());
    return kReports.contains(folder) ? int(kLayers.size()) + 1 : -1;
}

// The same rule as src/CMakeLists.txt: a folder's ui/ builds into its _ui library.
bool isWidgetFile(const QString &, bool inUi) { return inUi; }

// Where a file of the tree belongs: its layer folder (the first folder under the root) and
// whether it sits in that folder's ui/.
struct Place {
    // The first segment of the path; empty for a file lying directly under the root.
    QString folder;
    bool inUi = false;
};

// Splits a root-relative path on '/'. "results/ui/Chart.h" gives folder results with inUi true,
// "results/Query.h" gives results with inUi false, and a bare "Query.h" gives an empty folder. It
// never checks that the path exists, so it also places include names such as "shell/ui/Screen.h".
Place placeOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    Place p;
    p.folder = parts.size() > 1 ? parts.first() : QString();
    p.inUi = parts.size() > 2 && parts.at(1) == QLatin1String("ui");
    return p;
}

// Looks the header up in each widget module's folder under qtHeaders and returns the first module
// holding a file of that name. For example, QWidget is found under QtWidgets, while a header of
// any other module, such as QString, gives an empty string.
QString qtModuleOf(const QString &header, const QString &qtHeaders)
{
    for (const QString &module : kWidgetModules)
        if (QFile::exists(qtHeaders + QLatin1Char('/') + module + QLatin1Char('/') + header))
            return module;
    return {};
}

// Every include line of srcRoot that breaks a rule, as "file:line: reason".
QStringList layeringViolations(const QString &srcRoot, const QString &qtHeaders)
{
    // Header basename -> its place, for includes that name no folder; an include that names its
    // folder ("results/MonthlyQuery.h", "results/ui/MonthlyResultsScreen.h") says where it is.
    const QDir root(srcRoot);
    // QHash::insert replaces an existing key, so a basename shared by two folders resolves to only
    // one of them.
    QHash<QString, Place> owner;
    QDirIterator headers(srcRoot, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        const QFileInfo fi(headers.next());
        owner.insert(fi.fileName(), placeOf(root.relativeFilePath(fi.filePath())));
    }
    // Quoted includes are checked against the layers. Angled includes count only when they name a
    // Q-prefixed header, and only in logic files.
    static const QRegularExpression quoted(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    static const QRegularExpression angled(QStringLiteral("^\\s*#\\s*include\\s+<(Q\\w+)>"));
    QStringList out;
    QDirIterator files(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo fi(files.next());
        const QString relative = root.relativeFilePath(fi.filePath());
        const Place place = placeOf(relative);
        const QString folder = place.folder;
        // A file at the root itself or in an unlisted folder gets level -1 and is reported without
        // being read.
        const int level = levelOf(folder);
        const QString where = relative;
        if (level < 0) {
            out << where + QStringLiteral(":0: folder without a layer");
            continue;
        }
        // Whether a file is a window file is decided by the ui/ segment alone; the folder argument
        // takes no part in it.
        const bool widgetFile = isWidgetFile(folder, place.inUi);
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out << where + QStringLiteral(":0: unreadable");
            continue;
        }
        int lineNo = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            ++lineNo;
            const QString at = where + QLatin1Char(':') + QString::number(lineNo) + QStringLiteral(": ");
            // The angled pattern is tried only when the line is not a quoted include.
            if (const auto m = quoted.match(line); m.hasMatch()) {
                const QString named = m.captured(1);
                const QString header = QFileInfo(named).fileName();
                // A name with a folder is placed by its own text. A bare name is looked up in
                // owner, and an unknown bare name gets a default Place whose empty folder lets it
                // pass at the next check.
                const Place targetPlace = named.contains(QLatin1Char('/')) ? placeOf(named) : owner.value(header);
                const QString target = targetPlace.folder;
                // A bare name matching a header of the tree is reported even within its own
                // folder, so every project include must carry its folder.
                if (!named.contains(QLatin1Char('/')) && owner.contains(header)) {
                    out << at + QStringLiteral("includes ") + header + QStringLiteral(" without its folder");
                    continue;
                }
                // A same-folder include never breaks the level rules. The only check left is logic
                // including its own ui/ header, as results/Query.cpp including results/ui/Chart.h.
                if (target.isEmpty() || target == folder) {
                    if (!widgetFile && target == folder && isWidgetFile(target, targetPlace.inUi))
                        out << at + QStringLiteral("logic includes the window header ") + header;
                    continue;
                }
                // Only features share a level, so the equal case arises between features. An
                // unlisted target gets -1 and falls to the window check. The higher-layer test
                // comes first, so data/Low.cpp including shell/ui/Screen.h is reported as a higher
                // layer, printed as shell/Screen.h because only the folder and basename are kept.
                const int targetLevel = levelOf(target);
                if (targetLevel > level)
                    out << at + QStringLiteral("includes ") + target + QLatin1Char('/') + header + QStringLiteral(" of a higher layer");
                else if (targetLevel == level)
                    out << at + QStringLiteral("includes ") + target + QLatin1Char('/') + header + QStringLiteral(" of a sibling feature");
                else if (!widgetFile && isWidgetFile(target, targetPlace.inUi))
                    out << at + QStringLiteral("logic includes the window header ") + target + QLatin1Char('/') + header;
            } else if (const auto a = angled.match(line); a.hasMatch() && !widgetFile) {
                // The capture is the bare Q-prefixed name, e.g. QWidget from <QWidget>.
                const QString module = qtModuleOf(a.captured(1), qtHeaders);
                if (!module.isEmpty())
                    out << at + QStringLiteral("logic includes <") + a.captured(1) + QStringLiteral("> of ") + module;
            }
        }
    }
    // Sorting fixes the order whatever way the directory iterators walked, so the joined list
    // compares as one string.
    out.sort();
    return out;
}

// Creates the parent folders first so a row can write into data/, results/ui/ and the like. A
// failed open fails the test but returns only from this helper; the caller goes on.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sourceTreeKeepsItsLayers();
    void violationsAreFound_data();
    void violationsAreFound();
    void commandLineNeedsNoDisplay();
};

void TestLayering::sourceTreeKeepsItsLayers()
{
    // Scans the real src folder against the installed Qt headers. Joining with newlines puts every
    // violation into the single failure message.
    const QStringList violations = layeringViolations(QStringLiteral(GTR_SOURCE_DIR "/src"), QLibraryInfo::path(QLibraryInfo::HeadersPath));
    QCOMPARE(violations.join(QLatin1Char('\n')), QString());
}

void TestLayering::violationsAreFound_data()
{
    // Each row gives a file to add to the fixed tree of violationsAreFound, its text, and the one
    // expected violation, or an empty string when the file passes.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // The named ui/ folder is dropped from the message: shell (5) is above data (1), and the
    // message is built from folder and basename.
    QTest::newRow("lower includes higher") << "data/Low.cpp" << QByteArray("#include \"shell/ui/Screen.h\"\n")
                                           << "data/Low.cpp:1: includes shell/Screen.h of a higher layer";
    QTest::newRow("sibling feature") << "rules/Rule.cpp" << QByteArray("// x\n#include \"allocation/Engine.h\"\n")
                                     << "rules/Rule.cpp:2: includes allocation/Engine.h of a sibling feature";
    QTest::newRow("logic includes a window") << "allocation/Calc.cpp" << QByteArray("#include \"allocation/ui/CalcScreen.h\"\n")
                                             << "allocation/Calc.cpp:1: logic includes the window header CalcScreen.h";
    QTest::newRow("logic includes widgets") << "services/Report.cpp" << QByteArray("#include <QWidget>\n")
                                            << "services/Report.cpp:1: logic includes <QWidget> of QtWidgets";
    QTest::newRow("window may include widgets")
        << "services/ui/ReportWindow.cpp" << QByteArray("#include <QWidget>\n#include \"data/Low.h\"\n") << "";
    // The mirror of the first row: shell sits above data, so this include passes.
    QTest::newRow("higher includes lower") << "shell/Screen.cpp" << QByteArray("#include \"data/Low.h\"\n") << "";
    QTest::newRow("logic includes its ui") << "results/Query.cpp" << QByteArray("#include \"results/ui/Chart.h\"\n")
                                           << "results/Query.cpp:1: logic includes the window header Chart.h";
    QTest::newRow("ui includes its logic") << "results/ui/Chart.cpp" << QByteArray("#include <QWidget>\n#include \"results/Query.h\"\n")
                                           << "";
    // The first include passes because shell is above data. The second names only Low.h, which
    // data/Low.h of the fixed tree owns, so it is reported.
    QTest::newRow("include without its folder") << "shell/Screen.cpp" << QByteArray("#include \"data/Low.h\"\n#include \"Low.h\"\n")
                                                << "shell/Screen.cpp:2: includes Low.h without its folder";
    // A ui/ file of a feature is still held to the sibling rule; only the Qt-module check is
    // lifted for it.
    QTest::newRow("named folder of a sibling") << "rules/ui/RuleScreen.cpp" << QByteArray("#include \"allocation/Engine.h\"\n")
                                               << "rules/ui/RuleScreen.cpp:1: includes allocation/Engine.h of a sibling feature";
}

void TestLayering::violationsAreFound()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("data/Low.h")), "#pragma once\n");
    writeFile(root.filePath(QStringLiteral("shell/Screen.h")), "#pragma once\n");
    writeFile(root.filePath(QStringLiteral("allocation/Engine.h")), "#pragma once\n");
    writeFile(root.filePath(QStringLiteral("allocation/ui/CalcScreen.h")), "#pragma once\n");
    writeFile(root.filePath(QStringLiteral("results/ui/Chart.h")), "#pragma once\n");
    writeFile(root.filePath(QStringLiteral("results/Query.h")), "#pragma once\n");
    writeFile(root.filePath(file), text);
    const QStringList found = layeringViolations(root.path(), QLibraryInfo::path(QLibraryInfo::HeadersPath));
    QCOMPARE(found.join(QLatin1Char('\n')), expected);
}

void TestLayering::commandLineNeedsNoDisplay()
{
    // ldd lists the shared libraries the CLI binary loads. Core must appear, and none of the three
    // widget or GUI libraries may.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(GTR_CLI_PATH)});
    QVERIFY(ldd.waitForFinished());
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QLatin1String("libQt6Core")), qPrintable(libraries));
    for (const QString &module : {QStringLiteral("libQt6Widgets"), QStringLiteral("libQt6Gui"), QStringLiteral("libQt6PrintSupport")})
        QVERIFY2(!libraries.contains(module), qPrintable(module + QStringLiteral(" linked by gtr-cli")));

    QProcess cli;
    // Display variables and the platform override are removed, so the --help run must exit with
    // code 0 without any display settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(GTR_CLI_PATH), {QStringLiteral("--help")});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
}

GTR_TEST_MAIN(TestLayering)
#include "tst_layering.moc"
