#pragma once

#include "mail/MailStatements.h"
#include "shell/ui/Screen.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gtr {

class Session;
class AddressBookWindow;

// "Envio de E-mails": writes a message into the shared mail table, where the delivery side of
// the suite picks it up. The sender is identified each time txtPara gets the focus; "&Enviar"
// and the three address-book buttons work only while the sender's address is known.
class MailComposeScreen : public Screen {
    Q_OBJECT
public:
    explicit MailComposeScreen(Session &session, QWidget *parent = nullptr);
    ~MailComposeScreen() override;

    // The sender's address as last identified (the hidden field xUsuario).
    QString senderAddress() const;
    // The recipients as the address book starts and leaves them.
    QStringList recipients() const;
    // Writes back the address book's fields, re-enables the screen and focuses "&Enviar".
    void addressBookClosed(const QStringList &recipients);
    // The open address book; nullptr when none is open.
    AddressBookWindow *addressBook() const;

    // "&Enviar" and "&Limpar", as their buttons do.
    bool sendMessage();
    void clearMessage();

protected:
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void registerFields();
    void identifySender();
    void setSendingButtons(bool enabled);
    void warn(const QString &text);
    void chooseAttachment(QLineEdit *field, const QString &kind);
    void openAddressBook();
    QWidget *fieldFor(MailField field) const;

    MailSender m_sender;
    QPointer<AddressBookWindow> m_book;

    QPushButton *cmdPara;
    QLineEdit *txtPara;
    QPushButton *cmdCC;
    QLineEdit *txtCC;
    QPushButton *cmdCCo;
    QLineEdit *txtCCo;
    QLabel *lblAssunto;
    QLineEdit *txtAssunto;
    QLabel *lblMensagem;
    QPlainTextEdit *txtMensagem;
    QCheckBox *chkComCopia;
    QLabel *lblAnexo;
    QLineEdit *txtAnexo;
    QLabel *lblAnexo1;
    QLineEdit *txtAnexo1;
    QLineEdit *xUsuario;
    QPushButton *cmdAlterar;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
