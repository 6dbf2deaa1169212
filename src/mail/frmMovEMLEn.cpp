/*
 * Runs the "Envio de E-mails" screen. Entering the Para field looks up the logged-in user as
 * sender, and sending is enabled only for a sender with an address. "&Enviar" passes the fields
 * through checkMailDraft, writes the checked values back and stores the mail row with sendMail.
 * The three address buttons open a single frmMovEMLCx and disable this screen until
 * addressBookClosed hands back the three lists; the destructor detaches an open book so it cannot
 * call back. Clicking an attachment field opens a file dialog in the configured folder, and after
 * a send Limpar empties the form and looks up the sender again.
 */
#include "frmMovEMLEn.h"

#include "Conversions.h"
#include "DbSession.h"
#include "DesktopServices.h"
#include "Prompter.h"
#include "SqlText.h"
#include "frmMovEMLCx.h"

#include <QCheckBox>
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

const QString kNoBrowse = QStringLiteral("N");
const QString kRecipientHint = QStringLiteral("Informe um ou mais e-mails separados por ; (ponto e virgula) ");
const QString kAttachmentHint = QStringLiteral("Selecione ou informe um arquivo a anexar no email");

// Names and positions a control on the fixed-size frame and returns it, so creating, naming and
// placing a control fit on one line.
template <class T> T *placed(T *control, const QString &name, const QRect &geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

void warn(const QString &text) { Prompter::current().message(text, Prompter::Icon::Warning); }

} // namespace

frmMovEMLEn::frmMovEMLEn(QWidget *parent) : Screen(QStringLiteral("frmMovEMLEn"), parent)
{
    buildControls();
    registerFields();
    setStandardCaption(QStringLiteral("Envio de E-mails"), CompanyName::Full);
    setFixedFrame();
    setHelpTopic(QStringLiteral("frmMovEMLEn"));
    // Sending and address-book buttons start disabled; identifySender enables them once the sender
    // has been found with an address.
    setSendingButtons(false);
}

frmMovEMLEn::~frmMovEMLEn()
{
    // An open address book would otherwise write its lists back into this screen from its
    // closeEvent after the screen is gone.
    if (m_book)
        m_book->detachSender();
}

void frmMovEMLEn::buildControls()
{
    resize(640, 470);
    cmdPara = placed(new QPushButton(QStringLiteral("&Para"), this), "cmdPara", {12, 12, 84, 26});
    txtPara = placed(new QLineEdit(this), "txtPara", {104, 13, 524, 24});
    cmdCC = placed(new QPushButton(QStringLiteral("&Cc"), this), "cmdCC", {12, 44, 84, 26});
    txtCC = placed(new QLineEdit(this), "txtCC", {104, 45, 524, 24});
    cmdCCo = placed(new QPushButton(QStringLiteral("Cc&o"), this), "cmdCCo", {12, 76, 84, 26});
    txtCCo = placed(new QLineEdit(this), "txtCCo", {104, 77, 524, 24});
    // The line fields stop typing at the column widths; checkMailDraft still pads or cuts whatever
    // reaches it.
    for (QLineEdit *list : {txtPara, txtCC, txtCCo})
        list->setMaxLength(MailListWidth);

    lblAssunto = placed(new QLabel(QStringLiteral("Assunto"), this), "lblAssunto", {12, 110, 88, 24});
    txtAssunto = placed(new QLineEdit(this), "txtAssunto", {104, 110, 524, 24});
    txtAssunto->setMaxLength(MailSubjectWidth);

    lblMensagem = placed(new QLabel(QStringLiteral("Mensagem"), this), "lblMensagem", {12, 142, 88, 24});
    txtMensagem = placed(new QPlainTextEdit(this), "txtMensagem", {104, 142, 524, 160});
    txtMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMensagem->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length, so longer text, typed or pasted, is cut here. The
    // setPlainText call re-emits textChanged, but the text is then within the limit and the second
    // pass changes nothing.
    connect(txtMensagem, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 2000 characters.
        const QString text = txtMensagem->toPlainText();
        if (text.size() > MailTextWidth) {
            txtMensagem->setPlainText(text.left(MailTextWidth));
            txtMensagem->moveCursor(QTextCursor::End);
        }
    });

    chkComCopia = placed(new QCheckBox(QStringLiteral("Com Copia"), this), "chkComCopia", {104, 308, 160, 24});

    lblAnexo = placed(new QLabel(QStringLiteral("Anexo"), this), "lblAnexo", {12, 340, 88, 24});
    txtAnexo = placed(new QLineEdit(this), "txtAnexo", {104, 340, 524, 24});
    lblAnexo1 = placed(new QLabel(QStringLiteral("Anexo"), this), "lblAnexo1", {12, 372, 88, 24});
    txtAnexo1 = placed(new QLineEdit(this), "txtAnexo1", {104, 372, 524, 24});
    for (QLineEdit *attachment : {txtAnexo, txtAnexo1})
        attachment->setMaxLength(MailAttachmentWidth);

    // Hidden and never focused, xUsuario holds the sender's address, which Enviar passes to
    // checkMailDraft for "Com Copia" and senderAddress hands to the address book.
    xUsuario = placed(new QLineEdit(this), "xUsuario", {0, 0, 10, 10});
    xUsuario->setMaxLength(80);
    xUsuario->setVisible(false);
    xUsuario->setFocusPolicy(Qt::NoFocus);

    cmdAlterar = placed(new QPushButton(QStringLiteral("&Enviar"), this), "cmdAlterar", {292, 408, 106, 28});
    cmdLimpar = placed(new QPushButton(QStringLiteral("&Limpar"), this), "cmdLimpar", {406, 408, 106, 28});
    cmdFim = placed(new QPushButton(QStringLiteral("&Fim"), this), "cmdFim", {520, 408, 106, 28});
    // With auto-default off, Enter in a field never presses one of these buttons.
    for (QPushButton *button : {cmdPara, cmdCC, cmdCCo, cmdAlterar, cmdLimpar, cmdFim})
        button->setAutoDefault(false);

    // The chain goes through the fields and the bottom buttons, and the three address buttons come
    // after cmdFim, so Tab from txtPara moves straight through the fields.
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

    // The filter turns a left click on an attachment field into the file dialog and Enter in the
    // message into a line feed.
    for (QLineEdit *attachment : {txtAnexo, txtAnexo1})
        attachment->installEventFilter(this);
    txtMensagem->installEventFilter(this);

    for (QPushButton *book : {cmdPara, cmdCC, cmdCCo})
        connect(book, &QPushButton::clicked, this, [this] { openAddressBook(); });
    connect(cmdAlterar, &QPushButton::clicked, this, [this] { Enviar(); });
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { Limpar(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });
    setFixedSize(size());
}

void frmMovEMLEn::registerFields()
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

// Maps a refused field to its control; None, and any value not listed, falls back to txtPara.
QWidget *frmMovEMLEn::fieldFor(MailField field) const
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

frmMovEMLCx *frmMovEMLEn::addressBook() const { return m_book; }

QString frmMovEMLEn::senderAddress() const { return xUsuario->text(); }

QStringList frmMovEMLEn::recipients() const { return {txtPara->text(), txtCC->text(), txtCCo->text()}; }

void frmMovEMLEn::setSendingButtons(bool enabled)
{
    for (QPushButton *button : {cmdAlterar, cmdPara, cmdCC, cmdCCo})
        button->setEnabled(enabled);
}

void frmMovEMLEn::fieldEntered(QWidget *control)
{
    // Only entering txtPara triggers the look-up, so the sender is read again each time the user
    // starts a mail there.
    if (control == txtPara)
        identifySender();
}

void frmMovEMLEn::identifySender()
{
    m_sender = findSender(session().matricula);
    // A missing user row (ErrNoCurrentRecord) is not fatal: senderRefusal then supplies the
    // warning. Any other database error disables sending, shows the error and ends the run.
    if (m_sender.error && m_sender.error.number != ErrNoCurrentRecord) {
        setSendingButtons(false);
        ShowErrorBox(m_sender.error);
        DesktopServices::current().endRunAfterError();
        return;
    }
    xUsuario->setText(m_sender.email);
    const QString refusal = senderRefusal(m_sender);
    // The buttons follow the refusal: an empty one enables sending, and any text disables it and
    // is shown as a warning.
    setSendingButtons(refusal.isEmpty());
    if (!refusal.isEmpty())
        warn(refusal);
}

void frmMovEMLEn::fieldLeft(QWidget *control)
{
    // On leaving a recipient, subject or message field its text is made SQL-safe. Writing back
    // only on a change keeps an unchanged field's caret and undo history.
    if (auto *line = qobject_cast<QLineEdit *>(control); line && (line == txtPara || line == txtCC || line == txtCCo || line == txtAssunto)) {
        const QString safe = SqlSafeText(line->text());
        if (safe != line->text())
            line->setText(safe);
    } else if (control == txtMensagem) {
        const QString safe = SqlSafeText(txtMensagem->toPlainText());
        if (safe != txtMensagem->toPlainText())
            txtMensagem->setPlainText(safe);
    }
}

bool frmMovEMLEn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMensagem && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The line feed goes to the end of the text, wherever the caret was.
            txtMensagem->moveCursor(QTextCursor::End);
            txtMensagem->insertPlainText(QStringLiteral("\n"));
            txtMensagem->moveCursor(QTextCursor::End);
            // Returning true keeps the key from the text edit and from Screen, so Enter never
            // moves focus out of the message.
            return true;
        }
    }
    if ((watched == txtAnexo || watched == txtAnexo1) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *field = static_cast<QLineEdit *>(watched);
        // txtAnexo asks for kind "1" (the LocalEmail folder) and txtAnexo1 for "2", which falls to
        // LocalAnexo. The click is consumed, so the field does not also handle it.
        chooseAttachment(field, field == txtAnexo ? QStringLiteral("1") : QStringLiteral("2"));
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void frmMovEMLEn::chooseAttachment(QLineEdit *field, const QString &kind)
{
    // A database error or a missing PARAMIMPEMAIL row is reported but does not stop the dialog,
    // which still opens from folder.folder.
    const MailFolder folder = GetMailFolder(kind);
    if (folder.error)
        ShowErrorBox(folder.error);
    else if (folder.noRow)
        warn(mailFolderMissingRowText());
    QString start = folder.folder;
    // A configured folder that does not exist is warned about and dropped, so the dialog gets no
    // start folder.
    if (!start.isEmpty() && !FolderExists(start)) {
        warn(invalidAttachmentFolderText());
        start.clear();
    }
    FileRequest request;
    request.caption = QStringLiteral("Anexo");
    request.folder = start;
    // Text files are offered first, as the default choice.
    request.filters = {QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Todos os Arquivos (*.*)")};
    const FileChoice choice = Prompter::current().chooseOpenFile(request);
    // A cancelled dialog leaves the field unchanged. An accepted path is trimmed and quoted, e.g.
    // C:\x\a.txt becomes "C:\x\a.txt".
    if (choice.accepted())
        field->setText(quotedAttachment(choice.path));
}

bool frmMovEMLEn::Enviar()
{
    // Returns true only when the row is written; a sender without an address returns false before
    // anything changes.
    if (!m_sender.hasAddress())
        return false;
    DisableExitButtons(this, kNoBrowse);
    MailDraft draft;
    draft.para = txtPara->text();
    draft.cc = txtCC->text();
    draft.cco = txtCCo->text();
    draft.assunto = txtAssunto->text();
    draft.mensagem = txtMensagem->toPlainText();
    draft.anexo1 = txtAnexo->text();
    draft.anexo2 = txtAnexo1->text();
    draft.comCopia = chkComCopia->isChecked();
    // The checked values replace Para, Cco and Assunto at once, padded or cut to width. For
    // example, a 10-character subject comes back with 70 trailing blanks to fill its 80 columns.
    const MailDraftCheck check = checkMailDraft(draft, xUsuario->text());
    txtPara->setText(check.draft.para);
    txtCCo->setText(check.draft.cco);
    txtAssunto->setText(check.draft.assunto);
    // Comparing first avoids re-emitting textChanged and clearing the message's undo history when
    // nothing changed.
    if (txtMensagem->toPlainText() != check.draft.mensagem)
        txtMensagem->setPlainText(check.draft.mensagem);
    if (!check.ok) {
        // When Cc is the refused field the user's own text is shown again, not the checked one
        // with its padding or the sender added by "Com Copia".
        txtCC->setText(check.focus == MailField::CC ? draft.cc : check.draft.cc);
        EnableExitButtons(this, kNoBrowse);
        return refuse(fieldFor(check.focus), check.message);
    }
    txtCC->setText(check.draft.cc);
    // Disabled before the write so a second press cannot send twice; Limpar re-enables them
    // through identifySender.
    setSendingButtons(false);
    DbError error;
    {
        WaitCursor busy;
        error = sendMail(mailRowFor(check.draft, m_sender, ServerNow()));
    }
    // A locked record is the one failure the screen survives: it warns, clears the form and
    // returns false. Any other error ends the run.
    if (error && error.number != ErrRecordLocked) {
        ShowErrorBox(error);
        DesktopServices::current().endRunAfterError();
        return false;
    }
    if (error)
        warn(mailLockedText());
    EnableExitButtons(this, kNoBrowse);
    Limpar();
    return !error;
}

void frmMovEMLEn::Limpar()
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
    // If txtPara already had the focus, setFocus enters nothing. If the focus could not move
    // there, no entry follows either. Both cases call identifySender here, so the look-up runs
    // once.
    if (hadFocus || !txtPara->hasFocus())
        identifySender();
}

void frmMovEMLEn::openAddressBook()
{
    // Only one address book at a time: further clicks do nothing while m_book is set.
    if (m_book)
        return;
    m_book = new frmMovEMLCx(this);
    m_book->setAttribute(Qt::WA_DeleteOnClose);
    // This screen stays disabled until addressBookClosed, so its lists cannot change while the
    // book edits copies of them.
    setEnabled(false);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (QMdiArea *area = sub ? sub->mdiArea() : nullptr) {
        QMdiSubWindow *bookWindow = area->addSubWindow(m_book);
        bookWindow->show();
        const QSize room = area->viewport()->size();
        // The book is placed a quarter of the way into the viewport, less a quarter of its own
        // size, clamped at 0. For example, a 1200×800 viewport and a 600×400 window give (150,
        // 100).
        bookWindow->move(qMax(0, room.width() / 4 - bookWindow->width() / 4), qMax(0, room.height() / 4 - bookWindow->height() / 4));
        area->setActiveSubWindow(bookWindow);
    } else {
        m_book->show();
        m_book->activateWindow();
    }
}

void frmMovEMLEn::addressBookClosed(const QStringList &recipients)
{
    // value() turns a missing entry into empty text. All three fields are replaced, not appended
    // to, and the focus then goes to "&Enviar".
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
