#pragma once

#include "access/LoginValidation.h"
#include "shell/ui/Screen.h"

#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

namespace gtr {

// The index of the connection file a typed character selects: the first name beginning with it
// (letters without regard to case), else with the next character code, and so on; the last
// name once "Z" (or "z") was tried in vain. -1 for an empty list.
int ConnectionFileForKey(const QStringList &names, int characterCode);

// The login window of a run started without a hand-off: picks a connection file of the program's
// folder, opens the database, checks user, password and company, fills the session context and
// opens the main window, staying loaded but hidden so that the main window's "&Voltar" can bring
// it back. Three failed validations end the program.
class LoginWindow : public Screen {
    Q_OBJECT
public:
    // hasParameterText: the process was given a hand-off text, whose configuration file the
    // start-up has already read. An untrusted hand-off lands here: the window opens that
    // connection at once, shows the handed-over user and company and asks for the password.
    LoginWindow(Session &session, bool hasParameterText = false, QWidget *parent = nullptr);
    ~LoginWindow() override;

    // The loaded login window, nullptr when none.
    static LoginWindow *current();

    // A successful validation opens the main window, "&Configurar" the configuration editor and
    // "Alterar Senha" the password change window, all through the desktop services.

    // Called by the password change window as it closes: the login window works again and the
    // password field takes the new password.
    void passwordChangeClosed(const QString &newPassword);

    // The connection step (double-click or a key in the file list).
    void OpenChosenConnection();
    // The company list of the typed user (Enter in the password).
    bool loadCompanies();
    // Validation of name, password and company; opens the main window on success.
    bool ValidateLogin();

    int failedAttempts() const { return m_validation.failedAttempts(); }
    // The pause before a refused password is answered (by default PauseWithEvents); the window
    // takes no input meanwhile. Tests put a recorder here.
    void setRefusalPause(LoginValidation::Wait pause);
    // Where a refused password is recorded (by default the system log).
    void setRefusalRecord(LoginValidation::Record record) { m_validation.setRefusalRecord(std::move(record)); }
    bool isConnected() const { return m_connected; }
    // What the name and password fields hold (the password change window starts from them).
    QString typedName() const;
    QString typedPassword() const;

protected:
    void activated(bool first) override;
    void fieldEntered(QWidget *control) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void fileListEntered();
    void refreshFileList();
    void fileListKey(int characterCode);
    bool nameEntered();
    bool passwordEntered();
    void showCompanyName();
    void nextCompany();
    void clearFields(bool name, bool password, bool company);
    void changePassword();
    void warn(const QString &text);
    void unload(int exitCode);
    void centre();

    bool m_hasParameterText;
    // The handed-over company, chosen in the company list once it is filled.
    QString m_handOffCompany;
    bool m_handOffOpened = false;
    bool m_openedHere = false;
    bool m_mainWindowShown = false;
    bool m_connected = false;
    bool m_listHeldFocus = false;
    bool m_listEntryPending = false;
    bool m_unloading = false;
    LoginValidation m_validation;
    LoginValidation::Wait m_refusalPause;
    QMenuBar *m_menuBar = nullptr;
    QListWidget *flConexao = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtSenha = nullptr;
    QComboBox *cboEmpresa = nullptr;
    QPushButton *cmdAlterarSenha = nullptr;
    QLabel *lblNomeEmpresa = nullptr;
    QAction *mnuConfig = nullptr;
    QAction *mnuSai = nullptr;
    QLabel *lblConexao = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblSenha = nullptr;
    QLabel *lblEmpresa = nullptr;
};

} // namespace gtr
