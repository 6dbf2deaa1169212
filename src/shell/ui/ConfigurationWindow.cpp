/*
 * Edits a connection configuration file. The window lists the drives and the current folder's
 * subfolders and configuration files. A chosen file's values load into four text fields and a
 * check box, and Altera writes them back. ConfigurationEditor does the listing, reading and
 * saving; this code turns its results into error boxes, messages and focus moves. m_folder is the
 * folder shown and m_path the file loaded. Altera is off until a load succeeds and is switched off
 * again after a write or a refused read.
 */
#include "shell/ui/ConfigurationWindow.h"

#include "startup/ConfigurationEditor.h"
#include "data/DbError.h"
#include "common/ProgramFolder.h"
#include "shell/ui/FormBuilder.h"
#include "common/Prompter.h"
#include "data/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace gtr {

namespace {
// Prefix of the error detail for a folder or file that cannot be read; the native path follows it.
const QString kNotReady = QStringLiteral("Dispositivo não esta pronto: ");
// The file-system error of a folder that cannot be read ("Path not found").
constexpr int kPathNotFound = 76;
// A file that could not be written ("Path/File access error").
constexpr int kFileAccess = 75;

// A field holding only spaces counts as empty.
bool filled(QLineEdit *field) { return !field->text().trimmed().isEmpty(); }
} // namespace


ConfigurationWindow::ConfigurationWindow(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmConfiguração"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Configurações"));
    setHelpTopic(QStringLiteral("frmConfiguracao"));

    FormBuilder form(this);
    auto *heading = form.label(QStringLiteral("Configuração "), QStringLiteral("lblConfiguracao"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);
    form.span(heading);

    // One entry per text field: the member to fill, its object name, its label and its status-bar
    // hint. Each label's object name is "lbl" plus the field's name after its first three letters,
    // so "txtServidor" gets "lblServidor".
    struct FieldSpec {
        QLineEdit **field;
        const char *name;
        const char *label;
        const char *hint;
    };
    // The order matters: addField below reads the hints and labels by index 0 to 3.
    const FieldSpec specs[] = {
        {&txtServidor, "txtServidor", "Servidor de Dados SQL", "Informe o Nome Comercial do Banco de Dados."},
        {&txtConexao, "txtConexão", "String de Conexão", "Informe o string de conexão para o Banco de Dados."},
        {&txtIndicativo, "txtIndicativo", "Separador Decimal", "Informe o símbolo de separação decimal do Banco de Dados."},
        {&txtRotEsp, "txtRotEsp", "Rotinas Específicas", "Informe o nome da Rotina específica, se usada."},
    };
    QList<QLabel *> labels;
    for (const FieldSpec &s : specs) {
        auto *label = form.label(QString::fromUtf8(s.label), QStringLiteral("lbl") + QString::fromUtf8(s.name).mid(3));
        *s.field = form.textField(QString::fromUtf8(s.name));
        (*s.field)->setMinimumWidth(440);
        form.row(label, {*s.field});
        labels << label;
    }

    chkChamadaSemSenha = new QCheckBox(QStringLiteral("Chamada pelo menu da suíte sem senha"), this);
    chkChamadaSemSenha->setObjectName(QStringLiteral("chkChamadaSemSenha"));
    form.row(nullptr, {chkChamadaSemSenha});

    auto *lblLocal = form.label(QStringLiteral("Localização do Arquivo de Configurações:"), QStringLiteral("lblLocal"));
    form.span(lblLocal);
    DriveLocal = new QComboBox(this);
    DriveLocal->setObjectName(QStringLiteral("DriveLocal"));
    // One entry per file-system root reported by QDir::drives, shown with native separators;
    // setFolder matches m_folder against these entries.
    for (const QFileInfo &root : QDir::drives())
        DriveLocal->addItem(QDir::toNativeSeparators(root.absoluteFilePath()));
    DirLocal = new QListWidget(this);
    DirLocal->setObjectName(QStringLiteral("DirLocal"));
    DirLocal->setMinimumSize(290, 100);
    FileLocal = new QListWidget(this);
    FileLocal->setObjectName(QStringLiteral("FileLocal"));
    FileLocal->setMinimumSize(290, 130);
    // Drive and folders on the left, the folder's files on the right.
    auto *folders = new QVBoxLayout;
    folders->addWidget(DriveLocal);
    folders->addWidget(DirLocal, 1);
    auto *location = new QHBoxLayout;
    location->addLayout(folders, 1);
    location->addWidget(FileLocal, 1);
    form.wide(location, 1);

    cmdAltera = form.button(QStringLiteral("&Altera"), QStringLiteral("cmdAltera"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdAltera, cmdFim});

    // Enter keeps the focus in a blank required field and moves on otherwise.
    addField(txtServidor, QString::fromUtf8(specs[0].hint), labels[0], [this] { return filled(txtServidor); }, {txtConexao});
    addField(txtConexao, QString::fromUtf8(specs[1].hint), labels[1], [this] { return filled(txtConexao); }, {txtIndicativo});
    addField(txtIndicativo, QString::fromUtf8(specs[2].hint), labels[2], [this] { return filled(txtIndicativo); }, {txtRotEsp});
    // txtRotEsp has no check, so it may stay blank, and Enter moves straight to Altera.
    addField(txtRotEsp, QString::fromUtf8(specs[3].hint), labels[3], {}, {cmdAltera});
    addControl(chkChamadaSemSenha,
               QStringLiteral("Marque para o menu da suíte abrir o módulo como o usuário indicado, sem pedir a senha."));
    addControl(DriveLocal, QStringLiteral("Selecione o volume onde se encontra o arquivo de configurações."));
    addControl(DirLocal, QStringLiteral("Selecione o caminho onde se encontra o arquivo de configurações."));
    addControl(FileLocal, QStringLiteral("Clique dua vezes para selecionar o arquivo de configurações."));
    addControl(cmdAltera, QString());
    addControl(cmdFim, QString());

    // Choosing a drive opens its root. If the root cannot be read, the old folder stays and the
    // focus returns to the drive list.
    connect(DriveLocal, &QComboBox::activated, this, [this](int index) {
        if (!setFolder(QDir::fromNativeSeparators(DriveLocal->itemText(index))))
            DriveLocal->setFocus();
    });
    // Activating a subfolder descends into it; activating a file loads it.
    connect(DirLocal, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { folderChosen(item->text()); });
    connect(FileLocal, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { loadFile(item->text()); });
    connect(cmdAltera, &QPushButton::clicked, this, &ConfigurationWindow::writeFile);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);

    // Nothing is loaded yet, so Altera has nothing to write.
    cmdAltera->setEnabled(false);
    cmdFim->setEnabled(true);
    // If the program's folder cannot be read, the error box shows and both lists stay empty.
    setFolder(programFolder());
}

void ConfigurationWindow::folderChosen(const QString &entry)
{
    // The entry is resolved against the current folder, and cleanPath folds an entry such as "..":
    // from /a/b it gives /a.
    const QString next = QDir::cleanPath(QDir(m_folder).filePath(entry));
    if (!setFolder(next))
        DirLocal->setFocus();
}

bool ConfigurationWindow::setFolder(const QString &folder)
{
    // readable starts false and each call reports through it. The files are listed only if the
    // folders could be read. Either failure leaves m_folder and both lists as they were.
    bool readable = false;
    const QStringList folders = ConfigurationEditor::subFolders(folder, &readable);
    const QStringList files = readable ? ConfigurationEditor::configFiles(folder, &readable) : QStringList();
    if (!readable) {
        ShowErrorBox(m_session, moduleError(kPathNotFound, QStringLiteral("Caminho não encontrado")),
                     kNotReady + QDir::toNativeSeparators(folder));
        return false;
    }
    // The folder is stored as an absolute path, so the drive match below and later filePath calls
    // start from the same form.
    m_folder = QDir(folder).absolutePath();
    DirLocal->clear();
    DirLocal->addItems(folders);
    DirLocal->setToolTip(QDir::toNativeSeparators(m_folder));
    FileLocal->clear();
    FileLocal->addItems(files);
    // The drive list follows the folder: the root it lies on.
    for (int i = 0; i < DriveLocal->count(); ++i)
        if (m_folder.startsWith(QDir::fromNativeSeparators(DriveLocal->itemText(i))))
            DriveLocal->setCurrentIndex(i);
    return true;
}

void ConfigurationWindow::loadFile(const QString &fileName)
{
    m_path = QDir(m_folder).filePath(fileName);
    ConnectionConfig config;
    // The status decides the path. Unreadable shows the error box and changes no field. NotRegular
    // and TooLarge show a critical message, clear m_path and turn Altera off. Empty shows a
    // message and then loads like a normal read.
    const ConfigReadStatus status = ConfigurationEditor::load(m_path, &config);
    if (status == ConfigReadStatus::Unreadable) {
        ShowErrorBox(m_session, moduleError(kPathNotFound, QStringLiteral("Arquivo não encontrado")), kNotReady + m_path);
        return;
    }
    // Never read, never written over: nothing of it is loaded.
    if (status == ConfigReadStatus::NotRegular || status == ConfigReadStatus::TooLarge) {
        m_session.prompter().message(configReadMessage(status, m_path), Prompter::Icon::Critical);
        m_path.clear();
        cmdAltera->setEnabled(false);
        return;
    }
    // An empty file is told as the login tells it; its blank values may then be filled in.
    if (status == ConfigReadStatus::Empty)
        m_session.prompter().message(QStringLiteral("Arquivo inválido"));
    // The fields are filled only here, after every refusing status has returned.
    txtServidor->setText(config.serverType);
    txtConexao->setText(config.connectString);
    txtIndicativo->setText(config.decimalSeparator);
    txtRotEsp->setText(config.rotinasEspecificas);
    chkChamadaSemSenha->setChecked(config.trustedHandOff);
    // Altera is turned on only by a load that reaches this point, and it takes the focus.
    cmdAltera->setEnabled(true);
    cmdAltera->setFocus();
}

bool ConfigurationWindow::writeFile()
{
    ConnectionConfig config;
    config.serverType = txtServidor->text();
    config.connectString = txtConexao->text();
    config.decimalSeparator = txtIndicativo->text();
    config.rotinasEspecificas = txtRotEsp->text();
    config.trustedHandOff = chkChamadaSemSenha->isChecked();
    QString error;
    // The result has three outcomes. A non-negative result is the index of the refused field, in
    // the order txtServidor, txtConexao, txtIndicativo, with the message in error. A negative
    // result with a non-empty error means the file could not be written. A negative result with an
    // empty error is success.
    const int refused = ConfigurationEditor::save(m_path, config, &error);
    if (refused >= 0) {
        m_session.prompter().message(error);
        QLineEdit *fields[] = {txtServidor, txtConexao, txtIndicativo};
        fields[refused]->setFocus();
        return false;
    }
    if (!error.isEmpty()) {
        ShowErrorBox(m_session, moduleError(kFileAccess, error));
        return false;
    }
    // After a successful write, Altera stays off until another file is loaded, and the focus moves
    // to Fim.
    cmdAltera->setEnabled(false);
    cmdFim->setFocus();
    return true;
}

} // namespace gtr
