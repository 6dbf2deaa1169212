#pragma once

#include "data/DbError.h"
#include "data/Dialect.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace gtr {

class Session;

// Widths of the shared mail table's columns; every value is blank-padded or cut to them.
inline constexpr int MailAddressWidth = 50;
inline constexpr int MailNameWidth = 40;
inline constexpr int MailListWidth = 250;
inline constexpr int MailSubjectWidth = 80;
inline constexpr int MailTextWidth = 2000;
inline constexpr int MailAttachmentWidth = 150;
inline constexpr int MailDocumentWidth = 10;

// The sender: the user's row of GRLAMATR.
QString senderSql(const QString &matricula);
struct MailSender {
    bool found = false;
    QString name;  // trailing blanks removed, then padded or cut to 40
    QString email; // as stored
    DbError error;
    bool hasAddress() const { return found && !email.trimmed().isEmpty(); }
};
MailSender findSender(Session &session, const QString &matricula);
// The warning of a failed look-up; empty when the sender may send.
QString senderRefusal(const MailSender &sender);

// What the sending screen holds when "&Enviar" is pressed.
struct MailDraft {
    QString para, cc, cco, assunto, mensagem, anexo1, anexo2;
    bool comCopia = false;
};
enum class MailField { None, Para, CC, CCo, Assunto, Mensagem };
struct MailDraftCheck {
    bool ok = true;
    QString message;
    MailField focus = MailField::None;
    // The fields as the screen shows them afterwards: SQL-safe and padded or cut to their widths
    // (a refused blank field emptied); with "Com Copia" the sender is added to Cc.
    MailDraft draft;
};
// The checks of "&Enviar", in their order.
MailDraftCheck checkMailDraft(const MailDraft &draft, const QString &senderEmail);

// One row of GRLAEVML as this module writes it.
struct MailRow {
    QString de, deNome, para, copiaEsc, copia, assunto, mensagem, anexo1, anexo2;
    QDateTime sentAt; // to the minute
};
MailRow mailRowFor(const MailDraft &checked, const MailSender &sender, const QDateTime &serverNow);
// The INSERT with DATAEFE NULL; the delivery side fills it.
QString insertMailSql(const MailRow &row, const Dialect &dialect);
// Writes the row in a transaction of its own.
DbError sendMail(Session &session, const MailRow &row);
QString mailLockedText();

// The start folder of an attachment dialog: PARAMIMPEMAIL's LocalEmail for kind "1", LocalAnexo
// for any other kind.
QString mailFolderSql();
struct MailFolder {
    QString folder;
    bool noRow = false;
    DbError error;
};
MailFolder GetMailFolder(Session &session, const QString &kind);
QString mailFolderMissingRowText();
QString invalidAttachmentFolderText();
// A chosen file as the field holds it: the trimmed path in double quotes.
QString quotedAttachment(const QString &path);

// The address book: every user with a non-blank address.
QString addressBookSql();
struct AddressEntry {
    QString name, email;
};
QList<AddressEntry> readAddressBook(Session &session, DbError *error);
// field + ";" + address, or the address alone in a blank field.
QString appendAddress(const QString &field, const QString &address);

} // namespace gtr
