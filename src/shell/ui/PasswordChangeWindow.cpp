/*
 * Changes the password of the user typed in the login window in three steps: the current password
 * is checked, which enables the new-password field; the new one is checked against the rules and
 * against the current one, which enables "&Confirma"; and "&Confirma" writes it. The two checks
 * are registered with the Screen field machinery through addField, and m_oldRejected and
 * m_newRejected keep their last outcome for changePassword to read after it re-runs them. Every
 * way out passes through closeEvent, which gives the login window either the written new password
 * or the password it already held.
 */
#include "shell/ui/PasswordChangeWindow.h"
#include "shell/ui/ScreenConventions.h"

#include "common/DesktopServices.h"
#include "access/LoginValidation.h"
#include "shell/ui/LoginWindow.h"
#include "access/PasswordChange.h"
#include "common/Prompter.h"
#include "shell/ui/FormBuilder.h"
#include "data/Session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace gtr {

namespace {
// Both password fields take at most 8 characters and are masked.
QLineEdit *passwordField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setMaxLength(8);
    field->setEchoMode(QLineEdit::Password);
    return field;
}
} // namespace


PasswordChangeWindow::PasswordChangeWindow(Session &session, LoginWindow *login, const QString &current)
    : Screen(session, QStringLiteral("frmAltSen")), m_login(login)
{
    // A window of its own: the login window is disabled while this one is open, and a disabled
    // parent would disable it too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setHelpTopic(QStringLiteral("frmAltSen"));
    // Without a login window m_name stays empty.
    if (login)
        m_name = normalisedName(login->typedName());

    FormBuilder form(this);
    auto *lblAnterior = form.label(QStringLiteral("Senha Atual"), QStringLiteral("lblSenhaAnterior"));
    txtSenhaAnterior = passwordField(this, "txtSenhaAnterior");
    auto *lblAtual = form.label(QStringLiteral("Nova Senha"), QStringLiteral("lblSenhaAtual"));
    txtSenhaAtual = passwordField(this, "txtSenhaAtual");
    cmdVerSN = new QToolButton(this);
    cmdVerSN->setObjectName(QStringLiteral("cmdVerSN"));
    cmdVerSN->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdVerSN->setToolTip(QStringLiteral("Mostra ou esconde a nova senha"));
    cmdConfirma = form.button(QStringLiteral("&Confirma"), QStringLiteral("cmdConfirma"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    // The two fields on the left, the buttons beside them on the right, the rules under both.
    auto *fields = new QGridLayout;
    fields->addWidget(lblAnterior, 0, 0);
    fields->addWidget(txtSenhaAnterior, 0, 1);
    fields->addWidget(lblAtual, 1, 0);
    fields->addWidget(txtSenhaAtual, 1, 1);
    fields->addWidget(cmdVerSN, 1, 2);
    // The empty fourth column takes the extra width, so the fields and the eye button keep their
    // size.
    fields->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdConfirma);
    buttons->addWidget(cmdFim);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(24);
    top->addLayout(buttons);
    form.wide(top);

    const char *rules[] = {"A senha deverá:", "- Ter o mínimo de oito posições", "- Possuir caráteres alfabéticos e numéricos"};
    int number = 1;
    for (const char *rule : rules) {
        auto *label = form.label(QString::fromUtf8(rule), QStringLiteral("lblRegra%1").arg(number++));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        label->setPalette(p);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        form.span(label);
    }
    form.stretch();

    // currentEntered and newEntered are the checks the Screen runs for these two fields.
    addField(txtSenhaAnterior, QStringLiteral("Informe a Senha atual do Usuário "), lblAnterior, [this] { return currentEntered(); },
             {txtSenhaAtual});
    addField(txtSenhaAtual, QStringLiteral("Informe a nova senha"), lblAtual, [this] { return newEntered(); }, {cmdConfirma});
    addControl(cmdConfirma, QStringLiteral("Alterar senha do usuário"));
    addControl(cmdFim, QString());

    // Only the new password can be revealed; focus goes back to it when it is usable.
    connect(cmdVerSN, &QToolButton::clicked, this, [this] {
        txtSenhaAtual->setEchoMode(txtSenhaAtual->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
        if (txtSenhaAtual->isEnabled())
            txtSenhaAtual->setFocus();
    });
    connect(cmdConfirma, &QPushButton::clicked, this, &PasswordChangeWindow::changePassword);
    connect(cmdFim, &QPushButton::clicked, this, &PasswordChangeWindow::finish);

    // The current-password field starts with what the login window held; the new field and
    // "&Confirma" stay disabled until the current password is accepted.
    txtSenhaAnterior->setText(current);
    txtSenhaAtual->setEnabled(false);
    cmdConfirma->setEnabled(false);
}

PasswordChangeWindow::~PasswordChangeWindow() = default;

void PasswordChangeWindow::fieldEntered(QWidget *control)
{
    // Returning to the current password disables the new field until the current one is accepted
    // again.
    if (control == txtSenhaAnterior)
        txtSenhaAtual->setEnabled(false);
}

bool PasswordChangeWindow::currentEntered()
{
    m_oldRejected = false;
    // The field is replaced by its normalised text, so the check and the later comparison in
    // newEntered see what the field shows.
    txtSenhaAnterior->setText(normalisedPassword(txtSenhaAnterior->text()));
    DbError error;
    const auto check = PasswordChange::checkCurrent(m_session, m_name, txtSenhaAnterior->text(), &error);
    // A database error closes the window after its box; m_oldRejected is set and the window is no
    // longer visible, so changePassword stops before writing.
    if (check == PasswordChange::CurrentCheck::DatabaseError) {
        m_oldRejected = true;
        ShowErrorBox(m_session, error);
        finish();
        return false;
    }
    // Any other refusal is told to the user and focus goes back to the field; the new field stays
    // disabled.
    if (check != PasswordChange::CurrentCheck::Accepted) {
        PasswordChange::tellCurrentRejected(m_session, check);
        m_oldRejected = true;
        txtSenhaAnterior->setFocus();
        return false;
    }
    txtSenhaAtual->setEnabled(true);
    return true;
}

void PasswordChangeWindow::newRejected(bool clear)
{
    // The field is cleared only when the new password equals the current one; other refusals keep
    // the text for editing.
    if (clear)
        txtSenhaAtual->clear();
    txtSenhaAtual->setFocus();
    cmdConfirma->setEnabled(false);
    m_newRejected = true;
}

bool PasswordChangeWindow::newEntered()
{
    m_newRejected = false;
    txtSenhaAtual->setText(normalisedPassword(txtSenhaAtual->text()));
    const auto check = PasswordChange::checkNew(m_session, txtSenhaAtual->text(), txtSenhaAnterior->text());
    if (check != PasswordChange::NewCheck::Accepted) {
        newRejected(check == PasswordChange::NewCheck::SameAsCurrent);
        return false;
    }
    cmdConfirma->setEnabled(true);
    return true;
}

bool PasswordChangeWindow::changePassword()
{
    // Both checks run again, so text edited after an earlier check cannot be written unchecked.
    validateField(txtSenhaAnterior, false);
    if (m_oldRejected || !isVisible())
        return false;
    validateField(txtSenhaAtual, false);
    if (m_newRejected)
        return false;
    {
        WaitCursor busy(Qt::BusyCursor);
        const DbError error = PasswordChange::write(m_session, m_name, txtSenhaAtual->text(), m_session.desktop().now().date());
        // A locked record gets its own warning, any other error the error box, and only a
        // successful write sets m_written; the window closes in all three cases.
        if (error.number == ErrRecordLocked) {
            m_session.prompter().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                         Prompter::Icon::Warning);
        } else if (error) {
            ShowErrorBox(m_session, error);
        } else {
            m_written = true;
        }
    }
    finish();
    return m_written;
}

void PasswordChangeWindow::finish() { close(); }

void PasswordChangeWindow::closeEvent(QCloseEvent *event)
{
    // The login window works again on every way out; it takes the new password only when the
    // change was written, so a cancelled change cannot spend a login attempt.
    if (!m_handedBack && m_login) {
        m_handedBack = true;
        // Without a write the login window gets its own typed password back, so its field keeps
        // what it had.
        m_login->passwordChangeClosed(m_written ? txtSenhaAtual->text() : m_login->typedPassword());
    }
    Screen::closeEvent(event);
}

} // namespace gtr
