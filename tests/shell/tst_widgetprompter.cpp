/*
 * Drives the widget prompter's modal dialogs from code. Each test first arms whenModalOpen with a
 * callback that inspects the dialog of the given type and closes it. It then calls the prompter
 * method, which blocks in the dialog's modal loop until that callback accepts, rejects or clicks a
 * button. The test then compares what the callback recorded and what the method returned. The file
 * dialogs are filled by typing into their name box and accepting, so the dialog's own path and
 * filter handling produces the result.
 */
#include "ScreenChecks.h"
#include "TestMain.h"
#include "shell/ui/WidgetPrompter.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace gtr;
using namespace gtr::test;

class TestWidgetPrompter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveFile_data();
    void saveFile();
    void openFileCancelled();
    void folder();
    void questionIcon_data();
    void questionIcon();
};

void TestWidgetPrompter::questionIcon_data()
{
    QTest::addColumn<bool>("warning");
    // One row uses the prompter's defaults; the other passes the warning icon explicitly.
    QTest::newRow("question by default") << false;
    QTest::newRow("confirmation with the warning icon") << true;
}

// The box shows the icon asked for, Yes and No with No as the default, and answers the button.
void TestWidgetPrompter::questionIcon()
{
    QFETCH(bool, warning);
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString title;
    bool noIsDefault = false;
    // The callback must be armed before question() is called, because question() blocks until the
    // box closes; clicking Yes makes it return true.
    whenModalOpen<QMessageBox>([&](QMessageBox *box) {
        shown = box->icon();
        title = box->windowTitle();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    WidgetPrompter widgets;
    // Default arguments bind by static type, so the two-argument call below takes the Prompter
    // defaults, which must give the question icon.
    Prompter &prompter = widgets; // the defaults are the interface's
    const bool yes = warning ? prompter.question(QStringLiteral("Deseja prosseguir?"), QStringLiteral("ATENÇÃO!"), Prompter::Icon::Warning)
                             : prompter.question(QStringLiteral("Deseja prosseguir?"), QStringLiteral("ATENÇÃO!"));
    QVERIFY(yes);
    QCOMPARE(shown, warning ? QMessageBox::Warning : QMessageBox::Question);
    QCOMPARE(title, QStringLiteral("ATENÇÃO!"));
    QVERIFY(noIsDefault);
}

void TestWidgetPrompter::saveFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");   // chosen in the dialog
    QTest::addColumn<QString>("expected"); // file name chosen
    // Rows: a bare name gets the chosen filter's extension, choosing the second filter gives its
    // extension, and a typed extension stays single, not doubled.
    QTest::newRow("name without extension takes the filter's") << "relatorio"
                                                               << "Arquivo Texto (*.txt)"
                                                               << "relatorio.txt";
    QTest::newRow("second filter chosen") << "planilha"
                                          << "Planilha (*.csv)"
                                          << "planilha.csv";
    QTest::newRow("extension typed is kept") << "dados.txt"
                                             << "Arquivo Texto (*.txt)"
                                             << "dados.txt";
}

void TestWidgetPrompter::saveFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QString caption;
    whenModalOpen<QFileDialog>([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        // Skips the overwrite confirmation box, which no callback would answer.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectNameFilter(filter);
        // selectNameFilter only changes the selection, so the signal is emitted by hand for code
        // that follows the user's choice of filter.
        emit dialog->filterSelected(filter);
        // selectFile() leaves the name box alone while it has the focus, which it may get at any
        // moment on a loaded machine: type into it instead.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own checks run
    });
    WidgetPrompter prompter;
    // Filters are offered in this order; the expected path joins the folder with the name, for
    // example the folder plus relatorio.txt.
    const FileChoice choice = prompter.chooseSaveFile(
        {QStringLiteral("Exportar"), folder.path(), {QStringLiteral("Arquivo Texto (*.txt)"), QStringLiteral("Planilha (*.csv)")}});
    QCOMPARE(caption, QStringLiteral("Exportar"));
    QCOMPARE(choice.path, QDir(folder.path()).filePath(expected));
    QCOMPARE(choice.filter, filter);
}

void TestWidgetPrompter::openFileCancelled()
{
    // Rejecting must give a choice that is not accepted and an empty path.
    whenModalOpen<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    WidgetPrompter prompter;
    const FileChoice choice = prompter.chooseOpenFile({QStringLiteral("Abrir"), QDir::tempPath(), {}});
    QVERIFY(!choice.accepted());
    QCOMPARE(choice.path, QString());
}

void TestWidgetPrompter::folder()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("saida")));
    whenModalOpen<QFileDialog>([&](QFileDialog *dialog) {
        // The folder chooser must open in directory mode; the folder typed is the one created
        // above.
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QDir(folder.path()).filePath(QStringLiteral("saida")));
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own checks run
    });
    WidgetPrompter prompter;
    QCOMPARE(prompter.chooseFolder(QStringLiteral("Pasta"), folder.path()), QDir(folder.path()).filePath(QStringLiteral("saida")));
}

GTR_TEST_MAIN(TestWidgetPrompter)
#include "tst_widgetprompter.moc"
