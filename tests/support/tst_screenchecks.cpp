/*
 * Checks the screenshot helpers: GTR_SCREENSHOT_DIR decides where window pictures and kept printed
 * files land, and a folder that cannot be written yields an empty path plus an info line instead
 * of a failure. A source scan also makes sure no test asserts on a picture. The keep helper sends
 * both kinds through the same folder so that each data row checks one kind. cleanup unsets the
 * variable after each test so no folder carries over into the next.
 */
#include "ScreenChecks.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace gtr::test;

class TestScreenChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void picturesGoWhereTheRunSays_data();
    void picturesGoWhereTheRunSays();
    void unwritableFolderFailsNothing_data();
    void unwritableFolderFailsNothing();
    void noTestDependsOnAPicture();
};

namespace {
enum class Kind { Window, File };

// Saves one thing of the kind into the current picture folder; the path, or empty.
QString keep(Kind kind, const QString &name)
{
    if (kind == Kind::Window) {
        QLabel label(QStringLiteral("Gestão de Resultados"));
        label.resize(200, 40);
        return saveScreenshot(&label, name);
    }
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("relatorio.pdf")));
    // Returns a non-empty marker on fixture failure, so the unwritable-folder test, which expects
    // empty, fails instead of passing by accident.
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write("%PDF-1.4\n") <= 0)
        return QStringLiteral("fixture not written");
    pdf.close();
    keepBesideScreenshots(pdf.fileName(), name + QStringLiteral(".pdf"));
    // The result of keepBesideScreenshots is not used; success is judged by the copy appearing
    // under screenshotFolder().
    const QString kept = QDir(screenshotFolder()).filePath(name + QStringLiteral(".pdf"));
    return QFile::exists(kept) ? kept : QString();
}
} // namespace

void TestScreenChecks::cleanup() { qunsetenv("GTR_SCREENSHOT_DIR"); }

void TestScreenChecks::picturesGoWhereTheRunSays_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("window picture") << Kind::Window;
    QTest::newRow("printed file kept beside") << Kind::File;
}

// GTR_SCREENSHOT_DIR sends the pictures elsewhere (its folders made on the way).
void TestScreenChecks::picturesGoWhereTheRunSays()
{
    QFETCH(Kind, kind);
    QTemporaryDir dir;
    // Two levels that do not exist yet, so a pass shows the missing folders are created.
    const QString folder = dir.filePath(QStringLiteral("fotos/novas"));
    qputenv("GTR_SCREENSHOT_DIR", folder.toLocal8Bit());
    QCOMPARE(screenshotFolder(), folder);
    const QString path = keep(kind, QStringLiteral("amostra"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestScreenChecks::unwritableFolderFailsNothing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("underAFile");
    QTest::newRow("window picture, folder under a file") << Kind::Window << true;
    QTest::newRow("printed file, folder under a file") << Kind::File << true;
    QTest::newRow("window picture, read-only folder") << Kind::Window << false;
    QTest::newRow("printed file, read-only folder") << Kind::File << false;
}

// A folder that cannot take the picture costs the picture, with a line saying so; the caller
// goes on (a folder under a regular file stays unwritable even for root).
void TestScreenChecks::unwritableFolderFailsNothing()
{
    QFETCH(Kind, kind);
    QFETCH(bool, underAFile);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("fotos"));
    // Creates a regular file at fotos, so nothing can ever be made at fotos/novas.
    if (underAFile) {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder += QStringLiteral("/novas");
    } else {
        QVERIFY(QDir().mkpath(folder));
        // The owner can list the folder but cannot create entries in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        // If the probe still opens, permissions are not enforced for this user, and the case is
        // skipped.
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("running as a user whom permissions do not stop (root)");
    }
    qputenv("GTR_SCREENSHOT_DIR", folder.toLocal8Bit());
    // ignoreMessage both silences and requires the line: a case that never logs it fails.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^picture .* not kept: ")));
    QCOMPARE(keep(kind, QStringLiteral("amostra")), QString());
    // Restores write permission so QTemporaryDir can remove the folder when it goes out of scope;
    // in the under-a-file case this call just fails harmlessly.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Tests never assert on a picture nor derive a working folder from one: whether it could be
// written is not what they test. A picture's path may still be printed.
void TestScreenChecks::noTestDependsOnAPicture()
{
    // call matches a helper call on the line itself, assigned captures variables set from a
    // helper, and check marks lines with an assertion or a QFileInfo or QDir construction.
    const QRegularExpression call(QStringLiteral(R"(\b(saveScreenshot|saveScreenScreenshot|shootScreen)\s*\()"));
    const QRegularExpression assigned(
        QStringLiteral(R"(\b(\w+)\s*=\s*(?:gtr::test::)?(?:saveScreenshot|saveScreenScreenshot|shootScreen)\s*\()"));
    const QRegularExpression check(QStringLiteral(R"(\b(QVERIFY2?|QCOMPARE|QTRY_VERIFY2?|QTRY_COMPARE|QFileInfo|QDir)\s*\()"));
    QStringList found;
    QDirIterator it(QStringLiteral(GTR_SOURCE_DIR "/tests"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The helpers' own source and this file name the helpers on purpose, so they are skipped.
        if (path.endsWith(QLatin1String("/support/ScreenChecks.cpp")) || path.endsWith(QLatin1String("/support/tst_screenchecks.cpp")))
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Variables are collected from the whole file first and without regard to scope, so a
        // check made before or after the assignment is caught either way.
        QStringList pictures;
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = assigned.match(line);
            if (m.hasMatch())
                pictures << m.captured(1);
        }
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (!check.match(line).hasMatch())
                continue;
            bool uses = call.match(line).hasMatch();
            for (const QString &name : std::as_const(pictures))
                uses = uses || line.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)));
            if (uses)
                found << QStringLiteral("%1:%2: %3")
                             .arg(QDir(QStringLiteral(GTR_SOURCE_DIR)).relativeFilePath(path))
                             .arg(i + 1)
                             .arg(line.trimmed());
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

GTR_TEST_MAIN(TestScreenChecks)
#include "tst_screenchecks.moc"
