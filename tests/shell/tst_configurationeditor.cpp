// The connection configuration editor, offscreen, on temporary folders.
#include "startup/ConnectionConfig.h"
#include "common/Cp1252.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "startup/Scrambler.h"
#include "shell/ui/ServiceScreens.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/ConfigurationWindow.h"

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
// Gives an empty array if the file cannot be opened, which never equals the four-line m_original.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; WriteOnly empties the file first.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One record as the configuration file stores it: the key, '=', the scrambled value, encoded by
// toCp1252, and a CRLF ending.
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

// The editor's controls, by name.
struct Controls {
    // Looks up every control by object name when built. A control that is not found is null, so
    // later calls on it fail. controls() builds a fresh set on every call.
    explicit Controls(QWidget &w)
        : txtServidor(w.findChild<QLineEdit *>(QStringLiteral("txtServidor"))),
          txtConexao(w.findChild<QLineEdit *>(QStringLiteral("txtConexão"))),
          txtIndicativo(w.findChild<QLineEdit *>(QStringLiteral("txtIndicativo"))),
          txtRotEsp(w.findChild<QLineEdit *>(QStringLiteral("txtRotEsp"))),
          chkChamadaSemSenha(w.findChild<QCheckBox *>(QStringLiteral("chkChamadaSemSenha"))),
          DriveLocal(w.findChild<QComboBox *>(QStringLiteral("DriveLocal"))),
          DirLocal(w.findChild<QListWidget *>(QStringLiteral("DirLocal"))),
          FileLocal(w.findChild<QListWidget *>(QStringLiteral("FileLocal"))),
          cmdAltera(w.findChild<QPushButton *>(QStringLiteral("cmdAltera"))), cmdFim(w.findChild<QPushButton *>(QStringLiteral("cmdFim")))
    {
    }
    QLineEdit *txtServidor;
    QLineEdit *txtConexao;
    QLineEdit *txtIndicativo;
    QLineEdit *txtRotEsp;
    QCheckBox *chkChamadaSemSenha;
    QComboBox *DriveLocal;
    QListWidget *DirLocal;
    QListWidget *FileLocal;
    QPushButton *cmdAltera;
    QPushButton *cmdFim;
};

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
    std::unique_ptr<ConfigurationWindow> m_window;
    QString m_file;
    QByteArray m_original;
    ConfigurationWindow &window() { return *m_window; }
    Controls controls() { return Controls(*m_window); }
    std::unique_ptr<TestSession> m_session;
};

void TestConfigurationEditor::init()
{
    // Each test gets its own session and temporary folder. GTR_HOME is set before the window is
    // built, so the window's lists start in that folder.
    m_session = std::make_unique<TestSession>(QStringLiteral("sqlite"), false);
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("GTR_HOME", m_home->path().toLocal8Bit());
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("sub")));
    m_file = m_home->filePath(QStringLiteral("BASE.INI"));
    // Trailing blanks in a value survive as padding.
    ConnectionConfig config;
    config.serverType = QStringLiteral("SQLITE");
    config.connectString = QStringLiteral("DSN=base;UID=ana;PWD=x1  ");
    config.decimalSeparator = QStringLiteral(",");
    // An empty result means the write succeeded. The four CRLFs checked below are the four records
    // WriteConnectionConfig writes.
    QCOMPARE(WriteConnectionConfig(m_file, config), QString());
    m_original = readAll(m_file);
    QCOMPARE(m_original.count("\r\n"), 4);
    // outra.ini is a second configuration file holding a single record. leia.txt does not match
    // "*.ini" and must not be listed.
    QVERIFY(writeBytes(m_home->filePath(QStringLiteral("outra.ini")), record(ConfigKeys::conexao, QStringLiteral("KORA"))));
    QVERIFY(writeBytes(m_home->filePath(QStringLiteral("leia.txt")), "x"));
    m_window = std::make_unique<ConfigurationWindow>(*m_session);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void TestConfigurationEditor::cleanup()
{
    // The window is destroyed before the session it was built on, and GTR_HOME is cleared before
    // its folder is removed.
    m_window.reset();
    m_session.reset();
    qunsetenv("GTR_HOME");
    m_home.reset();
}

void TestConfigurationEditor::listsStartAtTheProgramFolder()
{
    QCOMPARE(window().objectName(), QStringLiteral("frmConfiguração"));
    QCOMPARE(window().windowTitle(), QStringLiteral("Configurações"));
    // Canonical paths are compared because the temporary folder's path may reach it through a
    // link.
    QCOMPARE(QDir(window().folder()).canonicalPath(), QDir(m_home->path()).canonicalPath());
    // "*.ini" matched without regard to case; other files are not listed.
    QCOMPARE(textsOf(controls().FileLocal), (QStringList{"BASE.INI", "outra.ini"}));
    QCOMPARE(textsOf(controls().DirLocal), (QStringList{"..", "sub"}));
    QVERIFY(controls().DriveLocal->count() > 0);
    QCOMPARE(controls().DriveLocal->currentText(), QStringLiteral("/"));
    // Nothing loaded: nothing to write.
    QVERIFY(!controls().cmdAltera->isEnabled());
    QVERIFY(controls().cmdFim->isEnabled());

    // Into the sub-folder (no files) and back up.
    emit controls().DirLocal->itemActivated(controls().DirLocal->item(1));
    QCOMPARE(QFileInfo(window().folder()).fileName(), QStringLiteral("sub"));
    QCOMPARE(controls().FileLocal->count(), 0);
    emit controls().DirLocal->itemActivated(controls().DirLocal->item(0));
    QCOMPARE(controls().FileLocal->count(), 2);

    QCOMPARE(cutTexts(&window()), QStringList());
    saveScreenshot(&window(), QStringLiteral("frmConfiguracao"));
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestConfigurationEditor::writeBackUnchangedGivesTheSameLines()
{
    // Item 0 is BASE.INI. Loading it enables "&Altera" and moves the focus there.
    emit controls().FileLocal->itemActivated(controls().FileLocal->item(0));
    QCOMPARE(controls().txtServidor->text(), QStringLiteral("SQLITE"));
    QCOMPARE(controls().txtConexao->text(), QStringLiteral("DSN=base;UID=ana;PWD=x1  "));
    QCOMPARE(controls().txtIndicativo->text(), QStringLiteral(","));
    QCOMPARE(controls().txtRotEsp->text(), QString());
    QVERIFY(controls().cmdAltera->isEnabled());
    QCOMPARE(QApplication::focusWidget(), controls().cmdAltera);

    // A file written over since the load: writing puts the window's values back.
    QVERIFY(writeBytes(m_file, "x=y\r\n"));
    QTest::mouseClick(controls().cmdAltera, Qt::LeftButton);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(!controls().cmdAltera->isEnabled());
    QVERIFY(m_session->prompter().entries.isEmpty());
    saveScreenshot(&window(), QStringLiteral("frmConfiguracao-carregado"));
}

void TestConfigurationEditor::extraKeysAreDropped()
{
    // An unknown key comes before the records, and a lower-case form of a key follows them. The
    // server still reads SQLITE, so the lower-case key was not applied, and the rewrite keeps only
    // the original four records.
    QVERIFY(writeBytes(m_file,
                       record(QStringLiteral("Outra Chave"), QStringLiteral("abc")) + m_original
                           + record(QStringLiteral("servidor de dados sql"), QStringLiteral("ORACLE"))));
    window().loadFile(QStringLiteral("BASE.INI"));
    QCOMPARE(controls().txtServidor->text(), QStringLiteral("SQLITE"));
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original);
}

void TestConfigurationEditor::blankFieldsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("server") << "txtServidor"
                            << "Informe o Nome Comercial do Banco de Dados.";
    QTest::newRow("connect string, blanks only") << "txtConexão"
                                                 << "Informe o string de conexão para o Banco de Dados";
    QTest::newRow("decimal separator") << "txtIndicativo"
                                       << "Informe o símbolo de separação decimal do Banco de Dados.";
}

void TestConfigurationEditor::blankFieldsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    window().loadFile(QStringLiteral("BASE.INI"));
    auto *edit = window().findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // Blanks alone count as empty. The refusal prompts once, gives the field the focus, leaves the
    // file unchanged and keeps the button enabled.
    edit->setText(QStringLiteral("   "));
    QVERIFY(!window().writeFile());
    QCOMPARE(m_session->prompter().texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(controls().cmdAltera->isEnabled());

    // The specific routines may stay blank.
    m_session->prompter().entries.clear();
    // After the field is filled again, a write with the specific routines left empty goes through
    // with no prompt.
    edit->setText(field == QLatin1String("txtServidor") ? QStringLiteral("ORACLE") : QStringLiteral("X"));
    controls().txtRotEsp->clear();
    QVERIFY(window().writeFile());
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestConfigurationEditor::failedWriteKeepsTheOldFile()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    // A character the file's code page cannot hold: nothing may be written.
    controls().txtRotEsp->setText(QStringLiteral("Ωmega"));
    QVERIFY(!window().writeFile());
    QCOMPARE(m_session->prompter().entries.size(), 1);
    QVERIFY(m_session->prompter().entries.first().text.contains(QStringLiteral("caracteres que o arquivo não comporta")));
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(controls().cmdAltera->isEnabled());
    // Only the configuration files are in the folder: no temporary file left behind.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files).size(), 3);
}

void TestConfigurationEditor::unknownServerTypeIsRefused_data()
{
    QTest::addColumn<QString>("serverType");
    // The server type is matched case-sensitively against the seven names in the message, so
    // "sqlite" and "ACCESS" are refused. The text is quoted back unchanged.
    QTest::newRow("hostile text") << "XYZ'; --";
    QTest::newRow("lower case") << "sqlite";
    QTest::newRow("date literals only") << "ACCESS";
}

void TestConfigurationEditor::unknownServerTypeIsRefused()
{
    QFETCH(QString, serverType);
    emit controls().FileLocal->itemActivated(controls().FileLocal->item(0));
    controls().txtServidor->setText(serverType);
    QTest::mouseClick(controls().cmdAltera, Qt::LeftButton);
    QCOMPARE(m_session->prompter().texts(),
             QStringList{QStringLiteral("Servidor de Dados SQL desconhecido: \"%1\". Informe um destes: SQLSERVER, SYBASESRV, "
                                        "SYBASEANY, ORACLE, SQLBASE, POSTGRESQL, SQLITE.")
                             .arg(serverType)});
    QCOMPARE(QApplication::focusWidget(), controls().txtServidor);
    QCOMPARE(readAll(m_file), m_original);
    QVERIFY(controls().cmdAltera->isEnabled());
}

// The site's switch of the trusted hand-off: shown, written as a fifth record only when on.
void TestConfigurationEditor::trustedHandOffIsShownAndWritten()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    QVERIFY(!controls().chkChamadaSemSenha->isChecked());
    controls().chkChamadaSemSenha->setChecked(true);
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original + record(ConfigKeys::chamadaSemSenha, QStringLiteral("S")));
    ConnectionConfig read;
    QCOMPARE(parseConnectionConfig(m_file, &read), ConfigReadStatus::Ok);
    QVERIFY(read.trustedHandOff);

    // Unchecking before the reload has no effect on the result: the reload reads the fifth record
    // and checks the box again. Writing with the box cleared then drops that record.
    controls().chkChamadaSemSenha->setChecked(false);
    window().loadFile(QStringLiteral("BASE.INI"));
    QVERIFY(controls().chkChamadaSemSenha->isChecked());
    controls().chkChamadaSemSenha->setChecked(false);
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(m_file), m_original);
    QCOMPARE(cutTexts(&window()), QStringList());
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestConfigurationEditor::rewriteKeepsTheFileMode()
{
    const QByteArray file = QFile::encodeName(m_file);
    QCOMPARE(::chmod(file.constData(), 0640), 0);
    window().loadFile(QStringLiteral("BASE.INI"));
    controls().txtRotEsp->setText(QStringLiteral("R9"));
    QVERIFY(window().writeFile());
    struct stat st {};
    QCOMPARE(::stat(file.constData(), &st), 0);
    // The mask 07777 keeps only the permission bits, dropping the file-type bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

void TestConfigurationEditor::unusableFilesAreNotLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("link to an endless device") << "device"
                                               << "não é um arquivo comum";
    QTest::newRow("too large") << "large"
                               << "tem mais de 256 KiB";
}

void TestConfigurationEditor::unusableFilesAreNotLoaded()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_home->filePath(QStringLiteral("RUIM.INI"));
    // A link to /dev/zero is not a regular file. 300 KiB exceeds the 256 KiB limit.
    if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(writeBytes(path, QByteArray(300 * 1024, 'x')));
    // BASE.INI is loaded first. The failed load must then clear the loaded path, so nothing can be
    // written over either file.
    window().loadFile(QStringLiteral("BASE.INI"));
    window().loadFile(QStringLiteral("RUIM.INI"));
    QCOMPARE(m_session->prompter().entries.size(), 1);
    const QString said = m_session->prompter().entries.first().text;
    QVERIFY2(said.contains(path) && said.contains(message), qPrintable(said));
    // Nothing to write over it with.
    QVERIFY(!controls().cmdAltera->isEnabled());
    QVERIFY(window().loadedPath().isEmpty());
}

void TestConfigurationEditor::unreadableFolderKeepsTheLists()
{
    const QString before = window().folder();
    const QString missing = m_home->filePath(QStringLiteral("nao-existe"));
    // setFolder reports false with one prompt naming the path, and keeps both the old folder and
    // its file list.
    QVERIFY(!window().setFolder(missing));
    QCOMPARE(m_session->prompter().entries.size(), 1);
    QVERIFY(m_session->prompter().entries.first().text.contains(QStringLiteral("Dispositivo não esta pronto: ") + missing));
    QCOMPARE(window().folder(), before);
    QCOMPARE(controls().FileLocal->count(), 2);
}

void TestConfigurationEditor::enterRules()
{
    // Enter on an empty field keeps the focus there. Once the field has text, Enter moves on to
    // the next field.
    controls().txtServidor->setFocus();
    QTest::keyClick(controls().txtServidor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().txtServidor);
    QTest::keyClicks(controls().txtServidor, QStringLiteral("SQLITE"));
    QTest::keyClick(controls().txtServidor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().txtConexao);
    QTest::keyClick(controls().txtConexao, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().txtConexao);
    QTest::keyClicks(controls().txtConexao, QStringLiteral("DSN=x"));
    QTest::keyClick(controls().txtConexao, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().txtIndicativo);
    QTest::keyClicks(controls().txtIndicativo, QStringLiteral(","));
    QTest::keyClick(controls().txtIndicativo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().txtRotEsp);
    // After a load the last field leads to "&Altera".
    window().loadFile(QStringLiteral("outra.ini"));
    controls().txtRotEsp->setFocus();
    QTest::keyClick(controls().txtRotEsp, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), controls().cmdAltera);
    QVERIFY(m_session->prompter().entries.isEmpty());
}

void TestConfigurationEditor::emptyFileCanBeFilledIn()
{
    window().loadFile(QStringLiteral("BASE.INI"));
    const QString empty = m_home->filePath(QStringLiteral("VAZIO.INI"));
    QVERIFY(writeBytes(empty, QByteArray()));
    // A zero-byte file is reported as invalid but still becomes the loaded path. The fields of
    // BASE.INI are cleared, and the values typed in afterwards write bytes identical to
    // m_original.
    window().loadFile(QStringLiteral("VAZIO.INI"));
    QCOMPARE(m_session->prompter().texts(), QStringList{"Arquivo inválido"});
    // Nothing of the file loaded before is kept.
    QCOMPARE(controls().txtServidor->text(), QString());
    QCOMPARE(controls().txtConexao->text(), QString());
    QCOMPARE(window().loadedPath(), empty);
    controls().txtServidor->setText(QStringLiteral("SQLITE"));
    controls().txtConexao->setText(QStringLiteral("DSN=base;UID=ana;PWD=x1  "));
    controls().txtIndicativo->setText(QStringLiteral(","));
    QVERIFY(window().writeFile());
    QCOMPARE(readAll(empty), m_original);
}

void TestConfigurationEditor::f1OpensItsPage()
{
    controls().txtServidor->setFocus();
    QTest::keyClick(controls().txtServidor, Qt::Key_F1);
    // The help page name is "frmConfiguracao", with no cedilla, unlike the window's object name.
    QCOMPARE(m_session->desktop().callsOf(QStringLiteral("showHelp")), QList<QStringList>{QStringList{"frmConfiguracao"}});
}

void TestConfigurationEditor::desktopOpensItModal()
{
    ServiceDesktopServices services;
    services.setSession(*m_session);
    QWidget login;
    login.show();
    // editConfiguration returns while the editor is still open: a visible, application-modal
    // top-level window parented to login. "&Fim" closes and deletes it.
    services.editConfiguration(&login);
    ConfigurationWindow *editor = login.findChild<ConfigurationWindow *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isWindow());
    QCOMPARE(editor->windowModality(), Qt::ApplicationModal);
    QPointer<ConfigurationWindow> guard(editor);
    QTest::mouseClick(Controls(*editor).cmdFim, Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

GTR_TEST_MAIN(TestConfigurationEditor)
#include "tst_configurationeditor.moc"
