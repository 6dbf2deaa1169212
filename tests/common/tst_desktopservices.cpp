#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/QtTranslations.h"
#include "TestMain.h"

#include <QLibraryInfo>

using namespace gtr;

class TestDesktopServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordingPrompterAnswersChoices();
    void recordingServicesAnswerFromScripts();
    void scopesRestoreWhatWasInstalled();
    void consoleServices();
    void qtTextsInPortuguese();
};

// File, folder and print choices answered from scripts, each request recorded; cancelled once
// a script runs out.
void TestDesktopServices::recordingPrompterAnswersChoices()
{
    // Installs the recorder as Prompter::current() for this scope; the -> operator reaches the
    // recorder to script answers and read its log.
    ScopedRecordingPrompter recorder;
    // Open and save requests share one file script, so the second entry answers chooseSaveFile
    // below.
    recorder->fileAnswers = {{QStringLiteral("/tmp/entrada.txt"), QStringLiteral("Arquivo Texto (*.txt)")},
                             {QStringLiteral("/tmp/saida.csv"), QStringLiteral("Planilha (*.csv)")}};
    recorder->folderAnswers = {QStringLiteral("/tmp/relatorios")};
    PrintChoice pdf;
    pdf.accepted = true;
    pdf.pdfFile = QStringLiteral("/tmp/relatorio.pdf");
    recorder->printAnswers = {pdf};

    Prompter &prompter = Prompter::current();
    const FileRequest open{QStringLiteral("Abrir"), QStringLiteral("/tmp"), {QStringLiteral("Arquivo Texto (*.txt)")}};
    const FileChoice opened = prompter.chooseOpenFile(open);
    QCOMPARE(opened.path, QStringLiteral("/tmp/entrada.txt"));
    QCOMPARE(opened.filter, QStringLiteral("Arquivo Texto (*.txt)"));
    QVERIFY(opened.accepted());
    const FileChoice saved = prompter.chooseSaveFile({QStringLiteral("Exportar"), QString(), {QStringLiteral("Planilha (*.csv)")}});
    QCOMPARE(saved.path, QStringLiteral("/tmp/saida.csv"));
    QCOMPARE(prompter.chooseFolder(QStringLiteral("Pasta"), QStringLiteral("/tmp")), QStringLiteral("/tmp/relatorios"));
    int rendered = 0;
    // The request is landscape and carries a render callback that only counts calls; both are read
    // back from printRequests below.
    const PrintChoice printed = prompter.choosePrinter({QStringLiteral("Imprimir"), true, [&rendered](QPrinter *) { ++rendered; }});
    QVERIFY(printed.accepted);
    QCOMPARE(printed.pdfFile, QStringLiteral("/tmp/relatorio.pdf"));
    // The scripted choice sets only pdfFile, so printerName stays empty.
    QCOMPARE(printed.printerName, QString());

    // Scripts run out: everything is cancelled.
    QVERIFY(!prompter.chooseOpenFile(open).accepted());
    QCOMPARE(prompter.chooseFolder(QStringLiteral("Pasta"), QString()), QString());
    QVERIFY(!prompter.choosePrinter({QStringLiteral("Imprimir"), false, {}}).accepted);

    // Every request, answered or cancelled, leaves one entry in call order. Open and save share
    // the file placeholder, giving three file entries, two folder entries and two printer entries.
    QCOMPARE(recorder->texts(), (QStringList{"<arquivo>", "<arquivo>", "<pasta>", "<impressora>", "<arquivo>", "<pasta>", "<impressora>"}));
    QCOMPARE(recorder->entries.first().title, QStringLiteral("Abrir"));
    QCOMPARE(recorder->fileRequests.size(), 3);
    QCOMPARE(recorder->fileRequests.at(1).filters, QStringList{QStringLiteral("Planilha (*.csv)")});
    QCOMPARE(recorder->printRequests.size(), 2);
    QVERIFY(recorder->printRequests.first().landscape);
    // The recorder hands the request back; it paints nothing itself.
    QVERIFY(recorder->printRequests.first().render);
    QCOMPARE(rendered, 0);
}

void TestDesktopServices::recordingServicesAnswerFromScripts()
{
    ScopedRecordingDesktopServices services;
    // There is one true answer each, so the first startProgram and openDocument succeed and the
    // repeats fail once the scripts are empty.
    services->programAnswers = {true};
    services->documentAnswers = {true};
    // Fixes the value that now() returns.
    services->clock = QDateTime(QDate(2026, 3, 31), QTime(9, 0));
    DesktopServices &desktop = DesktopServices::current();

    QVERIFY(desktop.startProgram(QStringLiteral("calc"), {QStringLiteral("--modo"), QStringLiteral("basico")}));
    QVERIFY(!desktop.startProgram(QStringLiteral("calc"), {}));
    QVERIFY(desktop.openDocument(QUrl::fromLocalFile(QStringLiteral("/tmp/F21.html"))));
    QVERIFY(!desktop.openDocument(QUrl::fromLocalFile(QStringLiteral("/tmp/F22.html"))));
    QVERIFY(!desktop.hasDocumentViewer());
    QVERIFY(!desktop.changePassword(nullptr, QStringLiteral("SENHA123")));
    desktop.showHelp(QStringLiteral("F21"));
    desktop.endRunAfterError();
    desktop.endProgram(3);
    QCOMPARE(desktop.now(), QDateTime(QDate(2026, 3, 31), QTime(9, 0)));

    // Each call is logged as a list of its arguments with the program first; openDocument logs the
    // URL in its string form.
    QCOMPARE(services->callsOf(QStringLiteral("startProgram")), (QList<QStringList>{{"calc", "--modo", "basico"}, {"calc"}}));
    QCOMPARE(services->callsOf(QStringLiteral("openDocument")), (QList<QStringList>{{"file:///tmp/F21.html"}, {"file:///tmp/F22.html"}}));
    QCOMPARE(services->callsOf(QStringLiteral("showHelp")), QList<QStringList>{{"F21"}});
    QCOMPARE(services->callsOf(QStringLiteral("endProgram")), QList<QStringList>{{"3"}});
    QCOMPARE(services->count(QStringLiteral("endRunAfterError")), 1);
    QCOMPARE(services->count(QStringLiteral("changePassword")), 1);
}

void TestDesktopServices::scopesRestoreWhatWasInstalled()
{
    // Holds the instance in place before either scope; it must be current again once both scopes
    // end.
    DesktopServices *console = &DesktopServices::current();
    {
        ScopedRecordingDesktopServices outer;
        QCOMPARE(&DesktopServices::current(), static_cast<DesktopServices *>(&*outer));
        {
            ScopedRecordingDesktopServices inner;
            QCOMPARE(&DesktopServices::current(), static_cast<DesktopServices *>(&*inner));
            // The call reaches only the inner recorder, and the outer one logs nothing while it is
            // shadowed.
            DesktopServices::current().showNotifications();
            QCOMPARE(outer->count(QStringLiteral("showNotifications")), 0);
        }
        QCOMPARE(&DesktopServices::current(), static_cast<DesktopServices *>(&*outer));
    }
    QCOMPARE(&DesktopServices::current(), console);
    // Installing nothing puts console services back.
    DesktopServices::install(nullptr);
    QVERIFY(dynamic_cast<ConsoleDesktopServices *>(&DesktopServices::current()));
}

void TestDesktopServices::consoleServices()
{
    // A program path that does not exist, or an empty one, fails to start. The console offers no
    // document viewer and no password change, but now() still returns a valid time.
    ConsoleDesktopServices console;
    QVERIFY(!console.startProgram(QStringLiteral("/nao/existe/calculadora"), {}));
    QVERIFY(!console.startProgram(QString(), {}));
    QVERIFY(!console.hasDocumentViewer());
    QVERIFY(!console.openDocument(QUrl::fromLocalFile(QStringLiteral("/tmp/F21.html"))));
    QVERIFY(!console.changePassword(nullptr, QString()));
    QVERIFY(console.now().isValid());
}

void TestDesktopServices::qtTextsInPortuguese()
{
    // The test depends on Qt's Brazilian Portuguese translation file being present in Qt's
    // translations folder and skips otherwise. The first comparison needs no Qt translator to have
    // been installed earlier in the process. installQtTranslations() must report success before
    // the translated texts appear.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_pt_BR.qm")))
        QSKIP("qt6-translations-l10n is not installed (scripts/setup installs it)");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QVERIFY(installQtTranslations());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Displays version information."),
             QStringLiteral("Mostra informações sobre a versão."));
}

GTR_TEST_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
