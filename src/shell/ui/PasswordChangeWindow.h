#pragma once

#include "shell/ui/Screen.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gtr {

class LoginWindow;

// The password change over the login window: checks the current password, the rules of the
// new one, and writes it enciphered with a new renewal date.
class PasswordChangeWindow : public Screen {
    Q_OBJECT
public:
    // The user is the one typed in the login window's name field; current is the password the
    // login window had, normalised.
    PasswordChangeWindow(Session &session, LoginWindow *login, const QString &current);
    ~PasswordChangeWindow() override;

    // Whether "&Confirma" wrote the new password.
    bool written() const { return m_written; }

protected:
    void fieldEntered(QWidget *control) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // "&Confirma": both checks again, then the change. True when it was written.
    bool changePassword();
    QLineEdit *txtSenhaAnterior = nullptr;
    QLineEdit *txtSenhaAtual = nullptr;
    QToolButton *cmdVerSN = nullptr;
    QPushButton *cmdConfirma = nullptr;
    QPushButton *cmdFim = nullptr;

    bool currentEntered();
    bool newEntered();
    void newRejected(bool clear);
    void finish();

    QPointer<LoginWindow> m_login;
    QString m_name;
    bool m_oldRejected = false;
    bool m_newRejected = false;
    bool m_written = false;
    bool m_handedBack = false;
};

} // namespace gtr
