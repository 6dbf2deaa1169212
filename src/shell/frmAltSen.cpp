/*
 * Password-change window opened from the login window. The current password is checked against the
 * database before the new-password field is enabled, and the new password is checked before
 * Confirm is enabled. Confirm re-runs both checks through validateField, writes the password with
 * today's date and closes the window. Every close hands the login window either the new password
 * or its own unchanged one. The m_oldRejected and m_newRejected flags carry each check's verdict
 * from the field callbacks to confirm.
 */
#include "frmAltSen.h"
#include "ScreenConventions.h"

#include "DesktopServices.h"
#include "LoginValidation.h"
#include "MDIMainLog.h"
#include "PasswordChange.h"
#include "Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace gtr {

namespace {
QLineEdit *passwordField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    // Input is capped at eight characters, while the rule labels below ask for at least eight.
    field->setMaxLength(8);
    field->setEchoMode(QLineEdit::Password);
    return field;
}
} // namespace

frmAltSen::frmAltSen(MDIMainLog *login, const QString &current)
    : Screen(QStringLiteral("frmAltSen")), m_login(login)
{
    // A window of its own: the login window is disabled while this one is open, and a disabled
    // parent would disable it too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setHelpTopic(QStringLiteral("frmAltSen"));
    resize(420, 236);
    // The user name is read once from the login window; without a login window it stays empty.
    if (login)
        m_name = normalisedName(login->txtNome->text());

    auto *lblAnterior = new QLabel(QStringLiteral("Senha Atual"), this);
    lblAnterior->setObjectName(QStringLiteral("lblSenhaAnterior"));
    lblAnterior->setGeometry(16, 18, 110, 22);
    txtSenhaAnterior = passwordField(this, "txtSenhaAnterior");
    txtSenhaAnterior->setGeometry(130, 16, 110, 24);
    auto *lblAtual = new QLabel(QStringLiteral("Nova Senha"), this);
    lblAtual->setObjectName(QStringLiteral("lblSenhaAtual"));
    lblAtual->setGeometry(16, 50, 110, 22);
    txtSenhaAtual = passwordField(this, "txtSenhaAtual");
    txtSenhaAtual->setGeometry(130, 48, 110, 24);
    cmdVerSN = new QToolButton(this);
    cmdVerSN->setObjectName(QStringLiteral("cmdVerSN"));
    cmdVerSN->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdVerSN->setToolTip(QStringLiteral("Mostra ou esconde a nova senha"));
    cmdVerSN->setGeometry(246, 47, 26, 26);

    const char *rules[] = {"A senha deverá:", "- Ter o mínimo de oito posições", "- Possuir caráteres alfabéticos e numéricos"};
    int y = 86;
    for (const char *rule : rules) {
        auto *label = new QLabel(QString::fromUtf8(rule), this);
        // Labels are numbered from their y position, so y values of 86, 108 and 130 give
        // lblRegra1, lblRegra2 and lblRegra3.
        label->setObjectName(QStringLiteral("lblRegra%1").arg((y - 86) / 22 + 1));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        label->setPalette(p);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setGeometry(16, y, 390, 22);
        y += 22;
    }

    cmdConfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    cmdConfirma->setObjectName(QStringLiteral("cmdConfirma"));
    cmdConfirma->setGeometry(300, 14, 104, 28);
    cmdFim = new QPushButton(QStringLiteral("&Fim"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setGeometry(300, 46, 104, 28);

    addField(txtSenhaAnterior, QStringLiteral("Informe a Senha atual do Usuário "), lblAnterior,
             [this] { return currentEntered(); }, {txtSenhaAtual});
    addField(txtSenhaAtual, QStringLiteral("Informe a nova senha"), lblAtual, [this] { return newEntered(); },
             {cmdConfirma});
    addControl(cmdConfirma, QStringLiteral("Alterar senha do usuário"));
    addControl(cmdFim, QString());

    // Toggles the echo of the new password only. Focus goes back to that field only when it is
    // enabled, since a disabled field cannot take focus.
    connect(cmdVerSN, &QToolButton::clicked, this, [this] {
        txtSenhaAtual->setEchoMode(txtSenhaAtual->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                                    : QLineEdit::Password);
        if (txtSenhaAtual->isEnabled())
            txtSenhaAtual->setFocus();
    });
    connect(cmdConfirma, &QPushButton::clicked, this, &frmAltSen::confirm);
    connect(cmdFim, &QPushButton::clicked, this, &frmAltSen::finish);

    // Prefilled with the login window's password. The new-password field and Confirm start
    // disabled until the current password passes its check.
    txtSenhaAnterior->setText(current);
    txtSenhaAtual->setEnabled(false);
    cmdConfirma->setEnabled(false);
}

frmAltSen::~frmAltSen() = default;

void frmAltSen::fieldEntered(QWidget *control)
{
    // Going back to the current password locks the new one again until the current password is
    // checked once more.
    if (control == txtSenhaAnterior)
        txtSenhaAtual->setEnabled(false);
}

bool frmAltSen::currentEntered()
{
    m_oldRejected = false;
    txtSenhaAnterior->setText(normalisedPassword(txtSenhaAnterior->text()));
    DbError error;
    const auto check = PasswordChange::checkCurrent(m_name, txtSenhaAnterior->text(), &error);
    // A database failure shows the error and closes the window at once. Marking the current
    // password rejected makes a confirm already under way stop.
    if (check == PasswordChange::CurrentCheck::DatabaseError) {
        m_oldRejected = true;
        ShowErrorBox(error);
        finish();
        return false;
    }
    if (check != PasswordChange::CurrentCheck::Accepted) {
        PasswordChange::tellCurrentRejected(check);
        m_oldRejected = true;
        txtSenhaAnterior->setFocus();
        return false;
    }
    txtSenhaAtual->setEnabled(true);
    return true;
}

void frmAltSen::newRejected(bool clear)
{
    if (clear)
        txtSenhaAtual->clear();
    txtSenhaAtual->setFocus();
    cmdConfirma->setEnabled(false);
    m_newRejected = true;
}

bool frmAltSen::newEntered()
{
    m_newRejected = false;
    txtSenhaAtual->setText(normalisedPassword(txtSenhaAtual->text()));
    const auto check = PasswordChange::checkNew(txtSenhaAtual->text(), txtSenhaAnterior->text());
    if (check != PasswordChange::NewCheck::Accepted) {
        // Only a new password equal to the current one is cleared; after any other rejection the
        // text is kept so the user can correct it.
        newRejected(check == PasswordChange::NewCheck::SameAsCurrent);
        return false;
    }
    cmdConfirma->setEnabled(true);
    return true;
}

bool frmAltSen::confirm()
{
    // Rechecks the fields in order. The isVisible test catches a database error that has already
    // closed the window through finish.
    validateField(txtSenhaAnterior, false);
    if (m_oldRejected || !isVisible())
        return false;
    validateField(txtSenhaAtual, false);
    if (m_newRejected)
        return false;
    {
        WaitCursor busy(Qt::BusyCursor);
        // The block limits the WaitCursor to the write and its messages, and it ends before finish
        // closes the window.
        const DbError error = PasswordChange::write(m_name, txtSenhaAtual->text(), DesktopServices::current().now().date());
        // A locked record gets its own warning and any other error goes to the generic error box.
        // In both cases the window closes and confirm returns false.
        if (error.number == ErrRecordLocked) {
            Prompter::current().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                        Prompter::Icon::Warning);
        } else if (error) {
            ShowErrorBox(error);
        } else {
            m_written = true;
        }
    }
    finish();
    return m_written;
}

// Every way out, including cancel and errors, goes through close so that closeEvent runs.
void frmAltSen::finish() { close(); }

void frmAltSen::closeEvent(QCloseEvent *event)
{
    // The login window works again on every way out; it takes the new password only when the
    // change was written, so a cancelled change cannot spend a login attempt.
    if (!m_handedBack && m_login) {
        // Set before the callback, so a repeated close does not hand the password back a second
        // time.
        m_handedBack = true;
        m_login->passwordChangeClosed(m_written ? txtSenhaAtual->text() : m_login->txtSenha->text());
    }
    Screen::closeEvent(event);
}

} // namespace gtr
