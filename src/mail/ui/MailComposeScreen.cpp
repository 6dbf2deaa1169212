/*
 * Runs the "Envio de E-mails" screen on a FormBuilder grid, with every database and prompt call
 * going through the session it was built with. Entering Para looks up the session's user as
 * sender; only a sender with an address enables "&Enviar" and the three address buttons.
 * sendMessage checks the fields with checkMailDraft, shows the checked values, stores the row with
 * sendMail and clears the form. An AddressBookWindow opened from the address buttons edits copies
 * of the lists, and addressBookClosed takes them back; the destructor detaches a book still open.
 */
#include "mail/ui/MailComposeScreen.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "shell/ui/FormBuilder.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "mail/ui/AddressBookWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gtr {

namespace {

const QString kRecipientHint = QStringLiteral("Informe um ou mais e-mails separados por ; (ponto e virgula) ");
const QString kAttachmentHint = QStringLiteral("Selecione ou informe um arquivo a anexar no email");

} // namespace

MailComposeScreen::MailComposeScreen(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmMovEMLEn"), parent)
{
    buildControls();
    registerFields();
    setStandardCaption(QStringLiteral("Envio de E-mails"), CompanyName::Full);
    setFixedFrame();
    setHelpTopic(QStringLiteral("frmMovEMLEn"));
    // The buttons stay disabled until identifySender finds a sender with an address.
    setSendingButtons(false);
}

MailComposeScreen::~MailComposeScreen()
{
    // Without detaching, the book's closeEvent would call addressBookClosed on a destroyed screen.
    if (m_book)
        m_book->detachSender();
}

void MailComposeScreen::buildControls()
{
    FormBuilder form(this);
    cmdPara = form.button(QStringLiteral("&Para"), QStringLiteral("cmdPara"));
    txtPara = form.textField(QStringLiteral("txtPara"), MailListWidth);
    cmdCC = form.button(QStringLiteral("&Cc"), QStringLiteral("cmdCC"));
    txtCC = form.textField(QStringLiteral("txtCC"), MailListWidth);
    cmdCCo = form.button(QStringLiteral("Cc&o"), QStringLiteral("cmdCCo"));
    txtCCo = form.textField(QStringLiteral("txtCCo"), MailListWidth);
    lblAssunto = form.label(QStringLiteral("Assunto"), QStringLiteral("lblAssunto"));
    txtAssunto = form.textField(QStringLiteral("txtAssunto"), MailSubjectWidth);
    lblMensagem = form.label(QStringLiteral("Mensagem"), QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtMensagem = new QPlainTextEdit(this);
    txtMensagem->setObjectName(QStringLiteral("txtMensagem"));
    txtMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMensagem->setTabChangesFocus(true);
    txtMensagem->setMinimumHeight(160);
    // QPlainTextEdit has no length limit, so text past 2000 characters, typed or pasted, is cut
    // here. The setPlainText call re-emits textChanged once, with text already within the limit.
    connect(txtMensagem, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 2000 characters.
        const QString text = txtMensagem->toPlainText();
        if (text.size() > MailTextWidth) {
            txtMensagem->setPlainText(text.left(MailTextWidth));
            txtMensagem->moveCursor(QTextCursor::End);
        }
    });
    chkComCopia = new QCheckBox(QStringLiteral("Com Copia"), this);
    chkComCopia->setObjectName(QStringLiteral("chkComCopia"));
    lblAnexo = form.label(QStringLiteral("Anexo"), QStringLiteral("lblAnexo"));
    txtAnexo = form.textField(QStringLiteral("txtAnexo"), MailAttachmentWidth);
    lblAnexo1 = form.label(QStringLiteral("Anexo"), QStringLiteral("lblAnexo1"));
    txtAnexo1 = form.textField(QStringLiteral("txtAnexo1"), MailAttachmentWidth);

    // The sender's address, kept out of sight and out of the layout.
    xUsuario = form.textField(QStringLiteral("xUsuario"), 80);
    xUsuario->setVisible(false);
    xUsuario->setFocusPolicy(Qt::NoFocus);

    cmdAlterar = form.button(QStringLiteral("&Enviar"), QStringLiteral("cmdAlterar"));
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));

    form.rowLedBy(cmdPara, {txtPara});
    form.rowLedBy(cmdCC, {txtCC});
    form.rowLedBy(cmdCCo, {txtCCo});
    form.row(lblAssunto, {txtAssunto});
    // The message row gets stretch 1, so extra window height goes only to the text.
    form.grid()->setRowStretch(form.row(lblMensagem, {txtMensagem}), 1);
    form.row(nullptr, {chkComCopia});
    form.row(lblAnexo, {txtAnexo});
    form.row(lblAnexo1, {txtAnexo1});
    form.buttons({cmdAlterar, cmdLimpar, cmdFim});
    // The room the compose window was designed with; the layout keeps what the fonts need.
    txtPara->setMinimumWidth(524);
    // Auto-default off keeps Enter in a field from pressing any of these buttons.
    for (QPushButton *button : {cmdPara, cmdCC, cmdCCo, cmdAlterar, cmdLimpar, cmdFim})
        button->setAutoDefault(false);

    // The three address buttons follow cmdFim in the chain, so Tab from txtPara moves through the
    // fields first.
    setTabOrder(txtPara, txtCC);
    setTabOrder(txtCC, txtCCo);
    setTabOrder(txtCCo, txtAssunto);
    setTabOrder(txtAssunto, txtMensagem);
    setTabOrder(txtMensagem, chkComCopia);
    setTabOrder(chkComCopia, txtAnexo);
    setTabOrder(txtAnexo, txtAnexo1);
    setTabOrder(txtAnexo1, cmdAlterar);
    setTabOrder(cmdAlterar, cmdLimpar);
    setTabOrder(cmdLimpar, cmdFim);
    setTabOrder(cmdFim, cmdPara);
    setTabOrder(cmdPara, cmdCC);
    setTabOrder(cmdCC, cmdCCo);

    // The filter handles a left click on an attachment (file dialog) and Enter in the message
    // (line feed at the end).
    for (QLineEdit *attachment : {txtAnexo, txtAnexo1})
        attachment->installEventFilter(this);
    txtMensagem->installEventFilter(this);

    for (QPushButton *book : {cmdPara, cmdCC, cmdCCo})
        connect(book, &QPushButton::clicked, this, [this] { openAddressBook(); });
    connect(cmdAlterar, &QPushButton::clicked, this, [this] { sendMessage(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clearMessage(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
}

void MailComposeScreen::registerFields()
{
    addField(txtPara, kRecipientHint, nullptr, {}, {txtCC});
    addField(txtCC, kRecipientHint, nullptr, {}, {txtCCo});
    addField(txtCCo, kRecipientHint, nullptr, {}, {txtAssunto});
    addField(txtAssunto, QStringLiteral("Informe o assunto"), lblAssunto, {}, {txtMensagem});
    // Enter in the text adds a line instead of moving on (see eventFilter).
    addControl(txtMensagem, QStringLiteral("Corpo do e-mail"), false);
    addControl(txtAnexo, kAttachmentHint, false);
    addControl(txtAnexo1, kAttachmentHint, false);
    addControl(cmdAlterar, QStringLiteral("Envia o e-mail"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
}

// Maps a refused field to its control; None, and any unlisted value, falls back to txtPara.
QWidget *MailComposeScreen::fieldFor(MailField field) const
{
    switch (field) {
    case MailField::Para: return txtPara;
    case MailField::CC: return txtCC;
    case MailField::CCo: return txtCCo;
    case MailField::Assunto: return txtAssunto;
    case MailField::Mensagem: return txtMensagem;
    case MailField::None: break;
    }
    return txtPara;
}

AddressBookWindow *MailComposeScreen::addressBook() const { return m_book; }

QString MailComposeScreen::senderAddress() const { return xUsuario->text(); }

QStringList MailComposeScreen::recipients() const { return {txtPara->text(), txtCC->text(), txtCCo->text()}; }

// Warnings go through the session's prompter, so they belong to this session.
void MailComposeScreen::warn(const QString &text) { m_session.prompter().message(text, Prompter::Icon::Warning); }

void MailComposeScreen::setSendingButtons(bool enabled)
{
    for (QPushButton *button : {cmdAlterar, cmdPara, cmdCC, cmdCCo})
        button->setEnabled(enabled);
}

void MailComposeScreen::fieldEntered(QWidget *control)
{
    // Each entry into txtPara repeats the sender look-up.
    if (control == txtPara)
        identifySender();
}

void MailComposeScreen::identifySender()
{
    m_sender = findSender(m_session, m_session.context().matricula);
    // A missing user row (ErrNoCurrentRecord) continues to senderRefusal, which produces the
    // warning. Any other error disables sending, is shown, and ends the run.
    if (m_sender.error && m_sender.error.number != ErrNoCurrentRecord) {
        setSendingButtons(false);
        ShowErrorBox(m_session, m_sender.error);
        m_session.desktop().endRunAfterError();
        return;
    }
    xUsuario->setText(m_sender.email);
    const QString refusal = senderRefusal(m_sender);
    // An empty refusal enables sending; any refusal text disables it and is shown as a warning.
    setSendingButtons(refusal.isEmpty());
    if (!refusal.isEmpty())
        warn(refusal);
}

void MailComposeScreen::fieldLeft(QWidget *control)
{
    // Only the recipient lists, the subject and the message are made SQL-safe on leaving. Writing
    // back only on a change keeps the caret and undo history of an unchanged field.
    if (auto *line = qobject_cast<QLineEdit *>(control);
        line && (line == txtPara || line == txtCC || line == txtCCo || line == txtAssunto)) {
        const QString safe = SqlSafeText(line->text());
        if (safe != line->text())
            line->setText(safe);
    } else if (control == txtMensagem) {
        const QString safe = SqlSafeText(txtMensagem->toPlainText());
        if (safe != txtMensagem->toPlainText())
            txtMensagem->setPlainText(safe);
    }
}

bool MailComposeScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMensagem && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The line feed goes to the end of the text, wherever the caret was.
            txtMensagem->moveCursor(QTextCursor::End);
            txtMensagem->insertPlainText(QStringLiteral("\n"));
            txtMensagem->moveCursor(QTextCursor::End);
            // Consuming the key keeps Enter from the text edit and from Screen, so it never moves
            // focus out of the message.
            return true;
        }
    }
    if ((watched == txtAnexo || watched == txtAnexo1) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *field = static_cast<QLineEdit *>(watched);
        // Kind "1" selects PARAMIMPEMAIL's LocalEmail and "2" falls to LocalAnexo. The release is
        // consumed after the dialog.
        chooseAttachment(field, field == txtAnexo ? QStringLiteral("1") : QStringLiteral("2"));
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void MailComposeScreen::chooseAttachment(QLineEdit *field, const QString &kind)
{
    // An error or a missing row is reported, yet the dialog still opens from whatever
    // folder.folder holds.
    const MailFolder folder = GetMailFolder(m_session, kind);
    if (folder.error)
        ShowErrorBox(m_session, folder.error);
    else if (folder.noRow)
        warn(mailFolderMissingRowText());
    QString start = folder.folder;
    // A folder that does not exist is warned about and cleared, so the dialog starts with no
    // folder.
    if (!start.isEmpty() && !FolderExists(start)) {
        warn(invalidAttachmentFolderText());
        start.clear();
    }
    FileRequest request;
    request.caption = QStringLiteral("Anexo");
    request.folder = start;
    // Text files are offered first, as the default choice.
    request.filters = {QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Todos os Arquivos (*.*)")};
    const FileChoice choice = m_session.prompter().chooseOpenFile(request);
    // Cancelling leaves the field unchanged. An accepted path is trimmed and put in double quotes.
    if (choice.accepted())
        field->setText(quotedAttachment(choice.path));
}

bool MailComposeScreen::sendMessage()
{
    // Returns false at once for a sender without an address, and true only when the row is
    // written.
    if (!m_sender.hasAddress())
        return false;
    // The guard lives for the whole method, so it ends on every return path, including the refusal
    // and the fatal error.
    const BusyButtons busy({cmdLimpar, cmdFim});
    MailDraft draft;
    draft.para = txtPara->text();
    draft.cc = txtCC->text();
    draft.cco = txtCCo->text();
    draft.assunto = txtAssunto->text();
    draft.mensagem = txtMensagem->toPlainText();
    draft.anexo1 = txtAnexo->text();
    draft.anexo2 = txtAnexo1->text();
    draft.comCopia = chkComCopia->isChecked();
    // Para, Cco and Assunto show the checked values at once, padded or cut to width. For example,
    // a 30-character Para returns with 220 blanks to fill 250 columns.
    const MailDraftCheck check = checkMailDraft(draft, xUsuario->text());
    txtPara->setText(check.draft.para);
    txtCCo->setText(check.draft.cco);
    txtAssunto->setText(check.draft.assunto);
    // Comparing first keeps the message's undo history and avoids a textChanged when nothing
    // changed.
    if (txtMensagem->toPlainText() != check.draft.mensagem)
        txtMensagem->setPlainText(check.draft.mensagem);
    if (!check.ok) {
        // When Cc is refused, the text the user typed is restored rather than the checked one,
        // which may carry padding or the sender added by "Com Copia".
        txtCC->setText(check.focus == MailField::CC ? draft.cc : check.draft.cc);
        return refuse(fieldFor(check.focus), check.message);
    }
    txtCC->setText(check.draft.cc);
    // Disabled before writing so a second press cannot send twice; clearMessage re-enables them
    // through identifySender.
    setSendingButtons(false);
    DbError error;
    {
        WaitCursor wait;
        error = sendMail(m_session, mailRowFor(check.draft, m_sender, ServerNow(m_session)));
    }
    // ErrRecordLocked is only warned about, after which the form is cleared and false returned.
    // Any other error ends the run.
    if (error && error.number != ErrRecordLocked) {
        ShowErrorBox(m_session, error);
        m_session.desktop().endRunAfterError();
        return false;
    }
    if (error)
        warn(mailLockedText());
    clearMessage();
    return !error;
}

void MailComposeScreen::clearMessage()
{
    {
        WaitCursor busy;
        setSendingButtons(false);
        for (QLineEdit *field : {txtPara, txtCC, txtCCo, txtAssunto, txtAnexo, txtAnexo1})
            field->clear();
        txtMensagem->clear();
        resetLabels();
    }
    // Entering txtPara identifies the sender again; when it has the focus already, do it here.
    const bool hadFocus = txtPara->hasFocus();
    txtPara->setFocus(Qt::OtherFocusReason);
    // setFocus causes no entry when txtPara already had the focus or when the focus could not move
    // there. In both cases the look-up is called here, so it happens once.
    if (hadFocus || !txtPara->hasFocus())
        identifySender();
}

void MailComposeScreen::openAddressBook()
{
    // A single book at a time: further clicks are ignored while m_book is set.
    if (m_book)
        return;
    m_book = new AddressBookWindow(m_session, this);
    m_book->setAttribute(Qt::WA_DeleteOnClose);
    // The screen stays disabled until addressBookClosed, so its lists cannot change while the book
    // holds copies.
    setEnabled(false);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (QMdiArea *area = sub ? sub->mdiArea() : nullptr) {
        QMdiSubWindow *bookWindow = area->addSubWindow(m_book);
        bookWindow->show();
        const QSize room = area->viewport()->size();
        // Offsets are a quarter of the viewport minus a quarter of the window, clamped at 0. For
        // example, a 1000×600 viewport and a 640×480 window give (90, 30).
        bookWindow->move(qMax(0, room.width() / 4 - bookWindow->width() / 4), qMax(0, room.height() / 4 - bookWindow->height() / 4));
        area->setActiveSubWindow(bookWindow);
    } else {
        m_book->show();
        m_book->activateWindow();
    }
}

void MailComposeScreen::addressBookClosed(const QStringList &recipients)
{
    // value() yields empty text for a missing entry. The three fields are replaced outright, and
    // the focus then goes to "&Enviar".
    txtPara->setText(recipients.value(0).trimmed());
    txtCC->setText(recipients.value(1).trimmed());
    txtCCo->setText(recipients.value(2).trimmed());
    setEnabled(true);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        activateWindow();
    cmdAlterar->setFocus(Qt::OtherFocusReason);
}

} // namespace gtr
