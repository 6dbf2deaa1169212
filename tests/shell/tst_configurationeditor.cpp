// The connection configuration editor, offscreen, on temporary folders.
#include "ConnectionConfig.h"
#include "Cp1252.h"
#include "DesktopServices.h"
#include "Prompter.h"
#include "Relayout.h"
#include "Scrambler.h"
#include "ServiceScreens.h"
#include "ScreenChecks.h"
#include "SessionContext.h"
#include "TestMain.h"
#include "frmConfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace gtr;
using namespace gtr::test;

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray record(const QString &key, const QString &value)
{
    return toCp1252(key + QLatin1Char('=') + ScrambleText(value, int(value.size()), 1)) + "\r\n";
}

QList<QListWidgetItem *> itemsOf(QListWidget *list)
{
    QList<QListWidgetItem *> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i);
    return out;
}

QStringList textsOf(QListWidget *list)
{
    QStringList out;
    for (QListWidgetItem *item : itemsOf(list))
        out << item->text();
    return out;
}
} // namespace

class TestConfigurationEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void cleanup();
    void listsStartAtTheProgramFolder();
    void writeBackUnchangedGivesTheSameLines();
    void extraKeysAreDropped();
    void blankFieldsAreRefused_data();
    void blankFieldsAreRefused();
    void failedWriteKeepsTheOldFile();
    void unknownServerTypeIsRefused_data();
    void unknownServerTypeIsRefused();
    void trustedHandOffIsShownAndWritten();
    void rewriteKeepsTheFileMode();
    void unusableFilesAreNotLoaded_data();
    void unusableFilesAreNotLoaded();
    void unreadableFolderKeepsTheLists();
    void enterRules();
    void emptyFileCanBeFilledIn();
    void f1OpensItsPage();
    void desktopOpensItModal();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<frmConfiguracao> m_window;
    std::unique_ptr<ScopedRecordingPrompter> m_recorder;
    QString m_file;
    QByteArray m_original;
    frmConfiguracao &window() { return *m_window; }
};

void TestConfigurationEditor::init()
{
    resetSession();
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("sub")));
    m_file = m_home->filePath(QStringLiteral("BASE.INI"));
    // Trailing blanks in a value survive as padding.
    ConnectionConfig config;
    config.serverType = QStringLiteral("SQLITE");
    config.connectString = QStringLiteral("DSN=base;UID=ana;PWD=x1  ");
    config.decimalSeparator = QStringLiteral(",");
    QCOMPARE(WriteConnectionConfig(m_file, config), QString());
    m_original = readAll(m_file);
    QCOMPARE(m_original.count("\r\n"), 4);
    QVERIFY(writeBytes(m_home->filePath(QStringLiteral("outra.ini")), record(ConfigKeys::conexao, QStringLiteral("KORA"))));
    QVERIFY(writeBytes(m_home->filePath(QStringLiteral("leia.txt")), "x"));
    m_recorder = std::make_unique<ScopedRecordingPrompter>();
    m_window = std::make_unique<frmConfiguracao>();
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void TestConfigurationEditor::cleanup()
{
    m_window.reset();
    m_recorder.reset();
    qunsetenv("GTR_HOME");
    m_home.reset();
}

void TestConfigurationEditor::listsStartAtTheProgramFolder()
{
    QCOMPARE(window().objectName(), QStringLiteral("frmConfiguração"));
    QCOMPARE(window().windowTitle(), QStringLiteral("Configurações"));
    QCOMPARE(QDir(window().folder()).canonicalPath(), QDir(m_home->path()).canonicalPath());
    // "*.ini" matched without regard to case; other files are not listed.
    QCOMPARE(textsOf(window().FileLocal), (QStringList{"BASE.INI", "outra.ini"}));
    QCOMPARE(textsOf(window().DirLocal), (QStringList{"..", "sub"}));
    QVERIFY(window().DriveLocal->count() > 0);
    QCOMPARE(window().DriveLocal->currentText(), QStringLiteral("/"));
    // Nothing loaded: nothing to write.
    QVERIFY(!window().cmdAltera->isEnabled());
    QVERIFY(window().cmdFim->isEnabled());

    // Into the sub-folder (no files) and back up.
    emit window().DirLocal->itemActivated(window().DirLocal->item(1));
    QCOMPARE(QFileInfo(window().folder()).fileName(), QStringLiteral("sub"));
    QCOMPARE(window().FileLocal->count(), 0);
    emit window().DirLocal->itemActivated(window().DirLocal->item(0));
    QCOMPARE(window().FileLocal->count(), 2);

    QCOMPARE(cutTexts(&window()), QStringList());
    saveScreenshot(&window(), QStringLiteral("frmConfiguracao"));
    QVERIFY((*m_recorder)->entries.isEmpty());
}

void TestConfigurationEditor::writeBackUnchangedGivesTheSameLines()
{
    emit window().FileLocal->itemActivated(window().FileLocal->item(0));
    QCOMPARE(window().txtServidor->text(), QStringLiteral("SQLITE"));
    QCOMPARE(window().txtConexao->text(), QStringLiteral("DSN=base;UID=ana;PWD=x1  "));
    QCOMPARE(window().txtIndicativo->text(), QStringLiteral(","));
    QCOMPARE(window().txtRotEsp->text(), QString());
    QVERIFY(window().cmdAltera->isEnabled());
    QCOMPARE(QApplication::focusWidget(), window().cmdAltera);

    // A file written over since the load: writing puts the window's values back.
    QVERIFY(writeBytes(m_file, "x=y\r\n"));
    QTest::mouseClick(window().cmdAltera, Qt::LeftButton);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(!window().cmdAltera->isEnabled());
    QVERIFY((*m_recorder)->entries.isEmpty());
    saveScreenshot(&window(), QStringLiteral("frmConfiguracao-carregado"));
}

void TestConfigurationEditor::extraKeysAreDropped()
{
    QVERIFY(writeBytes(m_file, record(QStringLiteral("Outra Chave"), QStringLiteral("abc")) + m_original
                                   + record(QStringLiteral("servidor de dados sql"), QStringLiteral("ORACLE"))));
    window().loadFile(QStringLiteral("BASE.INI"));
    QCOMPARE(window().txtServidor->text(), QStringLiteral("SQLITE"));
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original);
}

void TestConfigurationEditor::blankFieldsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("server") << "txtServidor" << "Informe o Nome Comercial do Banco de Dados.";
    QTest::newRow("connect string, blanks only") << "txtConexão" << "Informe o string de conexão para o Banco de Dados";
    QTest::newRow("decimal separator") << "txtIndicativo" << "Informe o símbolo de separação decimal do Banco de Dados.";
}

void TestConfigurationEditor::blankFieldsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    window().loadFile(QStringLiteral("BASE.INI"));
    auto *edit = window().findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setText(QStringLiteral("   "));
    QVERIFY(!window().writeFile());
    QCOMPARE((*m_recorder)->texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(window().cmdAltera->isEnabled());

    // The specific routines may stay blank.
    (*m_recorder)->entries.clear();
    edit->setText(field == QLatin1String("txtServidor") ? QStringLiteral("ORACLE") : QStringLiteral("X"));
    window().txtRotEsp->clear();
    QVERIFY(window().writeFile());
    QVERIFY((*m_recorder)->entries.isEmpty());
}

void TestConfigurationEditor::failedWriteKeepsTheOldFile()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    // A character the file's code page cannot hold: nothing may be written.
    window().txtRotEsp->setText(QStringLiteral("Ωmega"));
    QVERIFY(!window().writeFile());
    QCOMPARE((*m_recorder)->entries.size(), 1);
    QVERIFY((*m_recorder)->entries.first().text.contains(QStringLiteral("caracteres que o arquivo não comporta")));
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(window().cmdAltera->isEnabled());
    // Only the configuration files are in the folder: no temporary file left behind.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files).size(), 3);
}

void TestConfigurationEditor::unknownServerTypeIsRefused_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::newRow("hostile text") << "XYZ'; --";
    QTest::newRow("lower case") << "sqlite";
    QTest::newRow("date literals only") << "ACCESS";
}

void TestConfigurationEditor::unknownServerTypeIsRefused()
{
    QFETCH(QString, serverType);
    emit window().FileLocal->itemActivated(window().FileLocal->item(0));
    window().txtServidor->setText(serverType);
    QTest::mouseClick(window().cmdAltera, Qt::LeftButton);
    QCOMPARE((*m_recorder)->texts(),
             QStringList{QStringLiteral("Servidor de Dados SQL desconhecido: \"%1\". Informe um destes: SQLSERVER, SYBASESRV, "
                                        "SYBASEANY, ORACLE, SQLBASE, POSTGRESQL, SQLITE.")
                             .arg(serverType)});
    QCOMPARE(QApplication::focusWidget(), window().txtServidor);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(window().cmdAltera->isEnabled());
}

// The site's switch of the trusted hand-off: shown, written as a fifth record only when on.
void TestConfigurationEditor::trustedHandOffIsShownAndWritten()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    QVERIFY(!window().chkChamadaSemSenha->isChecked());
    window().chkChamadaSemSenha->setChecked(true);
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original + record(ConfigKeys::chamadaSemSenha, QStringLiteral("S")));
    ConnectionConfig read;
    QCOMPARE(parseConnectionConfig(m_file, &read), ConfigReadStatus::Ok);
    QVERIFY(read.trustedHandOff);

    window().chkChamadaSemSenha->setChecked(false);
    window().loadFile(QStringLiteral("BASE.INI"));
    QVERIFY(window().chkChamadaSemSenha->isChecked());
    window().chkChamadaSemSenha->setChecked(false);
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original);
    QCOMPARE(cutTexts(&window()), QStringList());
    QVERIFY((*m_recorder)->entries.isEmpty());
}

void TestConfigurationEditor::rewriteKeepsTheFileMode()
{
    const QByteArray file = QFile::encodeName(m_file);
    QCOMPARE(::chmod(file.constData(), 0640), 0);
    window().loadFile(QStringLiteral("BASE.INI"));
    window().txtRotEsp->setText(QStringLiteral("R9"));
    QVERIFY(window().writeFile());
    struct stat st {};
    QCOMPARE(::stat(file.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

void TestConfigurationEditor::unusableFilesAreNotLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("link to an endless device") << "device" << "não é um arquivo comum";
    QTest::newRow("too large") << "large" << "tem mais de 256 KiB";
}

void TestConfigurationEditor::unusableFilesAreNotLoaded()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_home->filePath(QStringLiteral("RUIM.INI"));
    if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(writeBytes(path, QByteArray(300 * 1024, 'x')));
    window().loadFile(QStringLiteral("BASE.INI"));
    window().loadFile(QStringLiteral("RUIM.INI"));
    QCOMPARE((*m_recorder)->entries.size(), 1);
    const QString said = (*m_recorder)->entries.first().text;
    QVERIFY2(said.contains(path) && said.contains(message), qPrintable(said));
    // Nothing to write over it with.
    QVERIFY(!window().cmdAltera->isEnabled());
    QVERIFY(window().loadedPath().isEmpty());
}

void TestConfigurationEditor::unreadableFolderKeepsTheLists()
{
    const QString before = window().folder();
    const QString missing = m_home->filePath(QStringLiteral("nao-existe"));
    QVERIFY(!window().setFolder(missing));
    QCOMPARE((*m_recorder)->entries.size(), 1);
    QVERIFY((*m_recorder)->entries.first().text.contains(QStringLiteral("Dispositivo não esta pronto: ") + missing));
    QCOMPARE(window().folder(), before);
    QCOMPARE(window().FileLocal->count(), 2);
}

void TestConfigurationEditor::enterRules()
{
    window().txtServidor->setFocus();
    QTest::keyClick(window().txtServidor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().txtServidor);
    QTest::keyClicks(window().txtServidor, QStringLiteral("SQLITE"));
    QTest::keyClick(window().txtServidor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().txtConexao);
    QTest::keyClick(window().txtConexao, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().txtConexao);
    QTest::keyClicks(window().txtConexao, QStringLiteral("DSN=x"));
    QTest::keyClick(window().txtConexao, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().txtIndicativo);
    QTest::keyClicks(window().txtIndicativo, QStringLiteral(","));
    QTest::keyClick(window().txtIndicativo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().txtRotEsp);
    // After a load the last field leads to "&Altera".
    window().loadFile(QStringLiteral("outra.ini"));
    window().txtRotEsp->setFocus();
    QTest::keyClick(window().txtRotEsp, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window().cmdAltera);
    QVERIFY((*m_recorder)->entries.isEmpty());
}

void TestConfigurationEditor::emptyFileCanBeFilledIn()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    const QString empty = m_home->filePath(QStringLiteral("VAZIO.INI"));
    QVERIFY(writeBytes(empty, QByteArray()));
    window().loadFile(QStringLiteral("VAZIO.INI"));
    QCOMPARE((*m_recorder)->texts(), QStringList{"Arquivo inválido"});
    // Nothing of the file loaded before is kept.
    QCOMPARE(window().txtServidor->text(), QString());
    QCOMPARE(window().txtConexao->text(), QString());
    QCOMPARE(window().loadedPath(), empty);
    window().txtServidor->setText(QStringLiteral("SQLITE"));
    window().txtConexao->setText(QStringLiteral("DSN=base;UID=ana;PWD=x1  "));
    window().txtIndicativo->setText(QStringLiteral(","));
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(empty), m_original);
}

void TestConfigurationEditor::f1OpensItsPage()
{
    ScopedRecordingDesktopServices services;
    window().txtServidor->setFocus();
    QTest::keyClick(window().txtServidor, Qt::Key_F1);
    QCOMPARE(services->callsOf(QStringLiteral("showHelp")), QList<QStringList>{QStringList{"frmConfiguracao"}});
}

void TestConfigurationEditor::desktopOpensItModal()
{
    ScopedDesktopServices<ServiceDesktopServices> services;
    QWidget login;
    login.show();
    services->editConfiguration(&login);
    frmConfiguracao *editor = login.findChild<frmConfiguracao *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isWindow());
    QCOMPARE(editor->windowModality(), Qt::ApplicationModal);
    QPointer<frmConfiguracao> guard(editor);
    QTest::mouseClick(editor->cmdFim, Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

GTR_TEST_MAIN(TestConfigurationEditor)
#include "tst_configurationeditor.moc"
