/*
 * Builds and runs the statements of the mail compose screen. findSender and senderRefusal decide
 * whether the user may send, and checkMailDraft pads and checks the typed fields. mailRowFor
 * assembles the row, and sendMail inserts it with DATAEFE null, so the consult lists it as
 * waiting. The folder parameters and the address book are read here as well.
 */
#include "mail/MailStatements.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

// Strips any trailing whitespace, not just blanks.
QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString blanks(int count) { return QString(count, QLatin1Char(' ')); }

// " '<value>', ": one value of the INSERT's list.
QString value(const QString &text) { return QStringLiteral(" '") + text + QStringLiteral("', "); }

// When the dialect escapes backslashes, the padded path has them doubled and is padded again.
QString attachmentValue(const QString &path, const Dialect &dialect)
{
    QString text = padCode(path, MailAttachmentWidth);
    if (dialect.escapesBackslashes())
        text = padCode(DoubleBackslashes(text), MailAttachmentWidth);
    // Typed paths may hold apostrophes: doubled, they are stored as typed.
    return SqlQuoted(text);
}

} // namespace

QString senderSql(const QString &matricula)
{
    return QStringLiteral("SELECT * FROM GRLAMATR WHERE AMATR_MATRICULA = '") + SqlQuoted(padCode(matricula, 15))
        + QStringLiteral("' ORDER BY AMATR_MATRICULA ");
}

// A failed query sets error; no row leaves found false with no error. The name is right-trimmed,
// then padded to MailNameWidth.
MailSender findSender(Session &session, const QString &matricula)
{
    MailSender sender;
    RecordSet rs = session.db().query(senderSql(matricula));
    if (!rs.ok()) {
        sender.error = rs.error();
        return sender;
    }
    if (rs.eof())
        return sender;
    sender.found = true;
    sender.name = padCode(trimmedRight(rs.text(QStringLiteral("AMATR_NOME"))), MailNameWidth);
    sender.email = rs.text(QStringLiteral("AMATR_EMAIL"));
    return sender;
}

// An empty answer means the sender may send.
QString senderRefusal(const MailSender &sender)
{
    if (!sender.found)
        return QStringLiteral("Usuário não esta cadastrado no sistema.");
    if (!sender.hasAddress())
        return QStringLiteral("Usuário não possui e-mail cadastrado no sistema.");
    return {};
}

// Every field is padded or cut to its column before checking. The checks run in order: some
// recipient, subject, message. Fields that are refused are cleared before refuse copies the check,
// so the form shows them empty.
MailDraftCheck checkMailDraft(const MailDraft &input, const QString &senderEmail)
{
    MailDraftCheck check;
    MailDraft &d = check.draft;
    d = input;
    d.para = padCode(SqlSafeText(input.para), MailListWidth);
    d.cc = padCode(SqlSafeText(input.cc), MailListWidth);
    d.cco = padCode(SqlSafeText(input.cco), MailListWidth);
    d.assunto = padCode(SqlSafeText(input.assunto), MailSubjectWidth);
    d.mensagem = SqlSafeText(input.mensagem).left(MailTextWidth);
    d.anexo1 = padCode(input.anexo1, MailAttachmentWidth);
    d.anexo2 = padCode(input.anexo2, MailAttachmentWidth);

    auto refuse = [&check](MailField focus, const QString &message) {
        check.ok = false;
        check.focus = focus;
        check.message = message;
        return check;
    };
    if (d.para.trimmed().isEmpty() && d.cc.trimmed().isEmpty() && d.cco.trimmed().isEmpty()) {
        d.para.clear();
        d.cc.clear();
        d.cco.clear();
        return refuse(MailField::Para,
                      QStringLiteral("E-mail para envio inválido, favor informar alguma das opções (Para,Cc,Copia Oculta)"));
    }
    if (d.assunto.trimmed().isEmpty()) {
        d.assunto.clear();
        return refuse(MailField::Assunto, QStringLiteral("Assunto inválido."));
    }
    if (d.mensagem.trimmed().isEmpty()) {
        d.mensagem.clear();
        return refuse(MailField::Mensagem, QStringLiteral("Mensagem inválida"));
    }
    // Appends the sender's trimmed address to Cc: "a@x" and "b@y" give "a@x;b@y". The result is
    // refused when it is longer than MailListWidth.
    if (d.comCopia) {
        const QString own = senderEmail.trimmed();
        const QString cc = d.cc.trimmed();
        const QString combined = cc.isEmpty() ? own : cc + QLatin1Char(';') + own;
        // Cut to the column, the sender's address would be stored incomplete.
        if (combined.size() > MailListWidth)
            return refuse(MailField::CC,
                          QStringLiteral("Com Copia: o seu e-mail não cabe na lista Cc (até 250 caracteres). "
                                         "Reduza a lista Cc ou desmarque Com Copia."));
        d.cc = padCode(combined, MailListWidth);
    }
    return check;
}

MailRow mailRowFor(const MailDraft &checked, const MailSender &sender, const QDateTime &serverNow)
{
    MailRow row;
    row.de = sender.email;
    row.deNome = sender.name;
    row.para = checked.para;
    row.copiaEsc = checked.cco;
    row.copia = checked.cc;
    row.assunto = checked.assunto;
    row.mensagem = checked.mensagem;
    row.anexo1 = checked.anexo1;
    row.anexo2 = checked.anexo2;
    // Seconds are dropped: 14:37:52 becomes 14:37:00, matching the "00" seconds the insert writes.
    row.sentAt = QDateTime(serverNow.date(), QTime(serverNow.time().hour(), serverNow.time().minute(), 0));
    return row;
}

// PARANOME, Documento and NUMERO are stored as blanks of their widths. DATAEFE is NULL, so the new
// row is a waiting message. The date is written without value()'s quotes.
QString insertMailSql(const MailRow &row, const Dialect &dialect)
{
    QString sql = QStringLiteral("INSERT INTO GRLAEVML( ") + QStringLiteral(" DE,") + QStringLiteral(" DENOME,") + QStringLiteral(" PARA,")
        + QStringLiteral(" PARANOME,") + QStringLiteral(" DATAENVIO,") + QStringLiteral(" COPIAESC,") + QStringLiteral(" COPIA,")
        + QStringLiteral(" ASSUNTO,") + QStringLiteral(" MENSAGEM,") + QStringLiteral(" ANEXO1,") + QStringLiteral(" ANEXO2,")
        + QStringLiteral(" Documento,") + QStringLiteral(" NUMERO,") + QStringLiteral(" DATAEFE)") + QStringLiteral(" VALUES ( ");
    sql += value(SqlQuoted(padCode(row.de, MailAddressWidth)));
    sql += value(SqlQuoted(padCode(row.deNome, MailNameWidth)));
    sql += value(SqlSafeText(padCode(row.para, MailListWidth)));
    sql += value(blanks(MailNameWidth));
    sql += QStringLiteral("  ") + SqlDateTime(row.sentAt.toString(QStringLiteral("ddMMyyyyHHmm")) + QStringLiteral("00"), dialect)
        + QStringLiteral(", ");
    sql += value(SqlSafeText(padCode(row.copiaEsc, MailListWidth)));
    sql += value(SqlSafeText(padCode(row.copia, MailListWidth)));
    sql += value(SqlSafeText(padCode(row.assunto, MailSubjectWidth)));
    sql += value(SqlSafeText(row.mensagem.left(MailTextWidth)));
    sql += value(attachmentValue(row.anexo1, dialect));
    sql += value(attachmentValue(row.anexo2, dialect));
    sql += value(blanks(MailDocumentWidth));
    sql += value(blanks(MailDocumentWidth));
    sql += QStringLiteral(" NULL )");
    return sql;
}

DbError sendMail(Session &session, const MailRow &row) { return session.db().execute(insertMailSql(row, session.dialect())); }

QString mailLockedText() { return QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"); }

QString mailFolderSql() { return QStringLiteral("SELECT LocalEmail, LocalAnexo FROM PARAMIMPEMAIL "); }

MailFolder GetMailFolder(Session &session, const QString &kind)
{
    MailFolder folder;
    RecordSet rs = session.db().query(mailFolderSql());
    if (!rs.ok()) {
        // ErrNoCurrentRecord is not reported; the folder then comes back empty with noRow false.
        if (rs.error().number != ErrNoCurrentRecord)
            folder.error = rs.error();
        return folder;
    }
    if (rs.eof()) {
        folder.noRow = true;
        return folder;
    }
    // Kind "1" picks the mail folder, and any other kind picks the attachment folder. Stored
    // backslashes are undoubled.
    const QString column = kind == QLatin1String("1") ? QStringLiteral("LocalEmail") : QStringLiteral("LocalAnexo");
    folder.folder = UndoubleBackslashes(rs.text(column)).trimmed();
    return folder;
}

QString mailFolderMissingRowText() { return QStringLiteral("Verifique os parâmetros de anexos de Email. Corrija e tente novamente."); }

QString invalidAttachmentFolderText() { return QStringLiteral("Diretório de anexo inválido. Verifique e corrija"); }

// This is the form that attachmentCellPath undoes.
QString quotedAttachment(const QString &path) { return QLatin1Char('"') + path.trimmed() + QLatin1Char('"'); }

// Excludes addresses stored as full-width blanks.
QString addressBookSql()
{
    return QStringLiteral(" SELECT AMATR_NOME, AMATR_EMAIL FROM GRLAMATR ") + QStringLiteral(" WHERE  AMATR_EMAIL  <> '")
        + blanks(MailAddressWidth) + QStringLiteral("' ");
}

QList<AddressEntry> readAddressBook(Session &session, DbError *error)
{
    QList<AddressEntry> entries;
    RecordSet rs = session.db().query(addressBookSql());
    if (!rs.ok()) {
        // The error is written only when a pointer is given, and ErrNoCurrentRecord never counts
        // as one.
        if (error && rs.error().number != ErrNoCurrentRecord)
            *error = rs.error();
        return entries;
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QString email = rs.text(QStringLiteral("AMATR_EMAIL"));
        // An address of blanks stored shorter than the column is blank too.
        if (email.trimmed().isEmpty())
            continue;
        entries.append({rs.text(QStringLiteral("AMATR_NOME")), email});
    }
    return entries;
}

// An empty field takes just the chosen address; otherwise a ';' joins them, as in "a@x;b@y". The
// field itself is not trimmed.
QString appendAddress(const QString &field, const QString &address)
{
    const QString chosen = address.trimmed();
    if (field.trimmed().isEmpty())
        return chosen;
    return field + QLatin1Char(';') + chosen;
}

} // namespace gtr
