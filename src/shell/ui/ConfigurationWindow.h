#pragma once

#include "shell/ui/Screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gtr {

// The connection configuration editor: browses to a configuration file, loads its four values
// unscrambled and writes them back scrambled. Needs no database.
class ConfigurationWindow : public Screen {
    Q_OBJECT
public:
    explicit ConfigurationWindow(Session &session, QWidget *parent = nullptr);

    // The folder the lists show; an unreadable one gives the error box and keeps the old one.
    bool setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The double-click on a file of the list.
    void loadFile(const QString &fileName);
    // "&Altera".
    bool writeFile();
    QString loadedPath() const { return m_path; }

private:
    void folderChosen(const QString &entry);

    QLineEdit *txtServidor = nullptr;
    QLineEdit *txtConexao = nullptr;
    QLineEdit *txtIndicativo = nullptr;
    QLineEdit *txtRotEsp = nullptr;
    // The trusted hand-off of the suite's menu program (off unless the file turns it on).
    QCheckBox *chkChamadaSemSenha = nullptr;
    QComboBox *DriveLocal = nullptr;
    QListWidget *DirLocal = nullptr;
    QListWidget *FileLocal = nullptr;
    QPushButton *cmdAltera = nullptr;
    QPushButton *cmdFim = nullptr;

    QString m_folder;
    QString m_path;
};

} // namespace gtr
