/*
 * Checks the filters of the sent and received mail consult, builds the statement that lists a
 * user's messages from GRLAEVML, runs it and turns each result row into a grid row.
 * checkMailConsultField normalises and checks one field, and checkMailConsult runs every check in
 * a fixed order. runMailConsult reads the user's address, builds the statement with mailConsultSql
 * and fills the rows with mailGridRow. Cells 11 to 21 of a grid row keep the stored key values,
 * and cell 22 keeps the delivery stamp or fourteen zeros; messageBodySql matches them to fetch one
 * message's body.
 */
#include "mail/MailConsult.h"

#include "mail/MailStatements.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

#include <QDate>

namespace gtr {

namespace {

// An empty text counts as not digits.
bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// Only eight digits reach QDate; anything else gives an invalid date, as does a day that does not
// exist, such as "31022024".
QDate dateOf(const QString &ddmmyyyy)
{
    if (ddmmyyyy.size() != 8 || !isDigits(ddmmyyyy))
        return {};
    return QDate::fromString(ddmmyyyy, QStringLiteral("ddMMyyyy"));
}

// Reorders "DDMMYYYY" into "YYYYMMDD" so that plain string comparison follows the calendar:
// "05012024" becomes "20240105".
QString sortable(const QString &ddmmyyyy) { return ddmmyyyy.mid(4, 4) + ddmmyyyy.mid(2, 2) + ddmmyyyy.left(2); }

// A typed time without its separator and blanks, left-padded with zeros to four digits.
QString timeDigits(const QString &typed)
{
    QString t = typed;
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return t;
    // "9:05" becomes "905" and then "0905". An empty entry stays empty, so "not given" survives.
    return t.rightJustified(4, QLatin1Char('0'));
}

// "2400" is refused because 24 > 23, and "0960" because 60 > 59.
bool validTime(const QString &hhmm)
{
    if (hhmm.size() != 4 || !isDigits(hhmm))
        return false;
    return hhmm.left(2).toInt() <= 23 && hhmm.mid(2).toInt() <= 59;
}

QString dateDigits(const QString &typed)
{
    QString t = typed;
    t.remove(QLatin1Char('/'));
    t.remove(QLatin1Char(' '));
    // Strips the separators and blanks; ExpandYear handles the year expansion the filters
    // describe.
    return ExpandYear(t);
}

// Takes the check by value, so the normalised filters already in it go back to the caller with the
// refusal.
MailConsultCheck refuse(MailConsultCheck check, MailConsultField field, const QString &message)
{
    check.ok = false;
    check.focus = field;
    check.message = message;
    return check;
}

// These messages are shared by both date fields and both time fields.
const QString kInvalidDate = QStringLiteral("Data inválida, formato incorreto");
const QString kInvalidTime = QStringLiteral("Hora inválida. Corrija e tente novamente.");
const QString kTimeWithoutDate = QStringLiteral("Para informar a hora deverá ser informada a data. Corrija e tente novamente.");

} // namespace

// Works on a copy of the filters. The checked field is written back normalised even when it is
// refused, so the form can show what was understood.
MailConsultCheck checkMailConsultField(const MailConsultFilters &filters, MailConsultField field)
{
    MailConsultCheck check;
    check.filters = filters;
    MailConsultFilters &f = check.filters;
    switch (field) {
    case MailConsultField::Inicial:
    case MailConsultField::Final: {
        QString &date = field == MailConsultField::Inicial ? f.inicial : f.final;
        date = dateDigits(date);
        // An empty date means "not given" and passes.
        if (date.isEmpty())
            return check;
        if (!dateOf(date).isValid())
            return refuse(check, field, kInvalidDate);
        // The final date is compared only when the initial date is also valid. The initial date is
        // normalised again here because Enter may not have run on it. For example, 10/05/2024 to
        // 09/05/2024 gives "20240509" < "20240510" and is refused.
        if (field == MailConsultField::Final && dateOf(dateDigits(f.inicial)).isValid() && sortable(date) < sortable(dateDigits(f.inicial)))
            return refuse(check, field, QStringLiteral("Data final deve ser maior ou igual a data inicial"));
        return check;
    }
    case MailConsultField::HoraInicio:
    case MailConsultField::HoraFinal: {
        const bool start = field == MailConsultField::HoraInicio;
        QString &time = start ? f.horaInicio : f.horaFinal;
        time = timeDigits(time);
        if (time.isEmpty())
            return check;
        if (!validTime(time))
            return refuse(check, field, kInvalidTime);
        // A start time needs the initial date, and an end time needs the final date.
        if (dateDigits(start ? f.inicial : f.final).isEmpty())
            return refuse(check, field, kTimeWithoutDate);
        const QString other = timeDigits(start ? f.horaFinal : f.horaInicio);
        // Only the end time is compared with the start time, and only when both dates fall on the
        // same day. Both values are four digits, so string order is time order, and equal times
        // pass.
        if (!start && validTime(other) && dateDigits(f.inicial) == dateDigits(f.final) && other > time)
            return refuse(check, field, QStringLiteral("Hora inicial maior que hora final. Corrija e tente novamente."));
        return check;
    }
    case MailConsultField::Kinds:
        if (!f.enviadas && !f.recebidas)
            return refuse(check, field, QStringLiteral("Pelo menos um status de email deverá ser escolhido"));
        return check;
    // None changes nothing and answers ok.
    case MailConsultField::None: break;
    }
    return check;
}

// Makes the four text patterns SQL-safe once. It then chains the field checks, each on the filters
// the previous one normalised, and stops at the first refusal, so focus goes to the earliest bad
// field in this order.
MailConsultCheck checkMailConsult(const MailConsultFilters &filters)
{
    MailConsultFilters f = filters;
    f.assunto = SqlSafeText(f.assunto);
    f.mensagem = SqlSafeText(f.mensagem);
    f.de = SqlSafeText(f.de);
    f.para = SqlSafeText(f.para);
    MailConsultCheck check;
    check.filters = f;
    for (MailConsultField field : {MailConsultField::Inicial, MailConsultField::Final, MailConsultField::HoraInicio,
                                   MailConsultField::HoraFinal, MailConsultField::Kinds}) {
        check = checkMailConsultField(check.filters, field);
        if (!check.ok)
            return check;
    }
    return check;
}

// The registration is padded to 15 characters before quoting.
QString userAddressSql(const QString &matricula)
{
    return QStringLiteral("SELECT AMATR_EMAIL FROM GRLAMATR WHERE AMATR_MATRICULA = '") + SqlQuoted(padCode(matricula, 15))
        + QStringLiteral("' ORDER BY AMATR_MATRICULA ");
}

QString noUserAddressText() { return QStringLiteral("Não existe e-mail cadastrado para o usuário"); }

// Sent mail is found by an exact match of DE against the padded address e. Received mail is found
// by LIKE patterns on the trimmed address t.
QString mailConsultSql(const MailConsultFilters &f, const QString &userEmail, const Dialect &dialect)
{
    // Both sides of every comparison take the dialect's one fold, so accented letters meet.
    auto upper = [&dialect](const QString &column) { return dialect.upperExpression(column); };
    // The typed text goes into LIKE as typed, so any wildcards are the user's own; without them
    // the match is exact.
    auto pattern = [&dialect](const QString &typed) { return dialect.upperText(SqlSafeText(typed)); };
    const QString e = SqlQuoted(padCode(dialect.upperText(userEmail), MailAddressWidth));
    const QString t = SqlQuoted(dialect.upperText(userEmail).trimmed());

    // Absent times widen the period to whole days. With final "10052024" and end time "1730", the
    // end bound is "10052024173059"; without a time it is "10052024235959". Both bounds are
    // inclusive.
    const QString start = f.inicial.isEmpty()
        ? QString()
        : SqlDateTime(f.inicial + (f.horaInicio.isEmpty() ? QStringLiteral("000000") : f.horaInicio + QStringLiteral("00")), dialect);
    const QString end = f.final.isEmpty()
        ? QString()
        : SqlDateTime(f.final + (f.horaFinal.isEmpty() ? QStringLiteral("235959") : f.horaFinal + QStringLiteral("59")), dialect);
    auto period = [&](const QString &column) {
        QString s;
        if (!start.isEmpty())
            s += QStringLiteral("  AND  ") + column + QStringLiteral(" >= ") + start + QStringLiteral(" ");
        if (!end.isEmpty())
            s += QStringLiteral("  AND  ") + column + QStringLiteral(" <= ") + end + QStringLiteral(" ");
        return s;
    };
    // Our own dialects keep the written values blank-padded in VARCHAR columns, where LIKE sees
    // the blanks: a pattern without a wildcard would never match. The suite's dialects keep
    // their texts.
    const bool padded = dialect.likeSeesTrailingBlanks();
    auto matched = [padded](const QString &column) { return padded ? QStringLiteral("RTRIM(") + column + QLatin1Char(')') : column; };
    auto like = [&](const QString &column, const QString &typed) {
        if (typed.isEmpty())
            return QString();
        return QStringLiteral(" AND  ") + upper(matched(column)) + QStringLiteral("  LIKE '") + pattern(typed) + QStringLiteral("' ");
    };
    const QString subjectAndText = like(QStringLiteral("ASSUNTO"), f.assunto) + like(QStringLiteral("MENSAGEM"), f.mensagem);
    // Sent rows are those whose folded DE equals the padded, folded user address.
    const QString fromUser = QStringLiteral(" WHERE  ") + upper(QStringLiteral("DE")) + QStringLiteral("  = '") + e + QStringLiteral("' ");

    QString sql;
    // The sent part has two selects. Delivered messages have DATAEFE set and are dated by it, with
    // the Para filter applied to PARA only. Waiting messages have DATAEFE null and are dated by
    // DATAENVIO, with the Para filter applied to PARA, COPIA or COPIAESC. chave4 marks each one
    // 'EFE' or 'ENV'.
    if (f.enviadas) {
        sql += QStringLiteral(" SELECT ") + QStringLiteral(" 'EN'      AS PARAM,") + QStringLiteral(" PARA      AS PARAM1,")
            + QStringLiteral(" ASSUNTO   AS ASSUNTO,") + QStringLiteral(" DATAEFE   AS DATA,") + QStringLiteral(" DOCUMENTO AS DOCUMENTO,")
            + QStringLiteral(" NUMERO    AS NUMERO,") + QStringLiteral(" COPIAESC  AS PARAM2, ") + QStringLiteral(" COPIA     AS COPIA, ")
            + QStringLiteral(" ANEXO1    AS ANEXO1, ") + QStringLiteral(" ANEXO2    AS ANEXO2, ") + QStringLiteral(" DE        AS chave1,")
            + QStringLiteral(" DENOME    AS chave2,") + QStringLiteral(" PARANOME  AS chave3,") + QStringLiteral(" 'EFE'     AS chave4, ")
            + QStringLiteral(" DATAENVIO AS chave5 ") + QStringLiteral(" FROM GRLAEVML ") + fromUser
            + QStringLiteral("  AND   DATAEFE IS NOT NULL ") + period(QStringLiteral("DATAEFE")) + like(QStringLiteral("PARA"), f.para)
            + subjectAndText;
        // Later selects take the first select's column names by position, so each must keep its
        // column order.
        sql += QStringLiteral(" UNION ALL ");
        sql += QStringLiteral(" SELECT ") + QStringLiteral(" 'EN',") + QStringLiteral(" PARA,") + QStringLiteral(" ASSUNTO,")
            + QStringLiteral(" DATAENVIO,") + QStringLiteral(" DOCUMENTO AS DOCUMENTO,") + QStringLiteral(" NUMERO    AS NUMERO,")
            + QStringLiteral(" COPIAESC, ") + QStringLiteral(" COPIA, ") + QStringLiteral(" ANEXO1, ") + QStringLiteral(" ANEXO2, ")
            + QStringLiteral(" DE        AS chave1,") + QStringLiteral(" DENOME    AS chave2,") + QStringLiteral(" PARANOME  AS chave3,")
            + QStringLiteral(" 'ENV'     AS chave4, ") + QStringLiteral(" DATAEFE   AS chave5 ") + QStringLiteral(" FROM GRLAEVML ")
            + fromUser + QStringLiteral("  AND   DATAEFE IS NULL ") + period(QStringLiteral("DATAENVIO"));
        if (!f.para.isEmpty()) {
            const QString p = pattern(f.para);
            sql += QStringLiteral(" AND ( ") + upper(matched(QStringLiteral("PARA"))) + QStringLiteral("     LIKE '") + p
                + QStringLiteral("' ") + QStringLiteral("  OR   ") + upper(matched(QStringLiteral("COPIA"))) + QStringLiteral("    LIKE '")
                + p + QStringLiteral("' ") + QStringLiteral("  OR   ") + upper(matched(QStringLiteral("COPIAESC")))
                + QStringLiteral(" LIKE '") + p + QStringLiteral("') ");
        }
        sql += subjectAndText;
    }
    if (f.recebidas) {
        // Validated filters always have at least one kind ticked, because the Kinds check refuses
        // otherwise; each UNION ALL therefore stands between two selects.
        if (f.enviadas)
            sql += QStringLiteral(" UNION ALL ");
        // Received rows place DE in PARAM1, PARA in PARAM2 and COPIAESC in chave1. This differs
        // from the sent rows, and mailGridRow swaps the columns back.
        sql += QStringLiteral(" SELECT ") + QStringLiteral(" 'RE' AS PARAM,") + QStringLiteral(" DE AS PARAM1,")
            + QStringLiteral(" ASSUNTO AS ASSUNTO,") + QStringLiteral(" DATAEFE AS DATA,") + QStringLiteral(" DOCUMENTO AS DOCUMENTO,")
            + QStringLiteral(" NUMERO    AS NUMERO,") + QStringLiteral(" PARA AS PARAM2, ") + QStringLiteral(" COPIA AS COPIA, ")
            + QStringLiteral(" ANEXO1 AS ANEXO1, ") + QStringLiteral(" ANEXO2 AS ANEXO2, ") + QStringLiteral(" COPIAESC  AS chave1,")
            + QStringLiteral(" DENOME    AS chave2,") + QStringLiteral(" PARANOME  AS chave3,") + QStringLiteral(" 'EFE'     AS chave4,")
            + QStringLiteral(" DATAENVIO AS chave5 ") + QStringLiteral(" FROM GRLAEVML ");
        // The address may appear in PARA, COPIA or COPIAESC, matched as a prefix, anywhere, or as
        // a suffix. Only delivered messages are listed as received.
        sql += QStringLiteral(" WHERE (") + upper(QStringLiteral("PARA")) + QStringLiteral("  LIKE '") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("PARA")) + QStringLiteral("  LIKE '%") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("PARA")) + QStringLiteral("  LIKE '%") + t + QStringLiteral("' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIA")) + QStringLiteral("  LIKE '") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIA")) + QStringLiteral(" LIKE '%") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIA")) + QStringLiteral(" LIKE '%") + t + QStringLiteral("' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIAESC")) + QStringLiteral("  LIKE '") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIAESC")) + QStringLiteral(" LIKE '%") + t + QStringLiteral("%' ");
        sql += QStringLiteral("  OR    ") + upper(QStringLiteral("COPIAESC")) + QStringLiteral(" LIKE '%") + t + QStringLiteral("') ");
        sql += QStringLiteral("  AND   DATAEFE IS NOT NULL ") + period(QStringLiteral("DATAEFE")) + like(QStringLiteral("DE"), f.de)
            + subjectAndText;
    }
    // Column 4 is DATA, so the newest messages come first across all the selects.
    sql += QStringLiteral(" ORDER BY 4 DESC ");
    return sql;
}

// Ten headings for the ten visible cells. The first, blank heading sits over the kind cell.
QString mailGridHeading(bool enviadas, bool recebidas)
{
    if (enviadas && recebidas)
        return QStringLiteral("<|<De/Para|<Assunto|^Enviado/Recebido em|<Documento|<Número|<Copia Oculta/Para|<Copia|<Anexo|<Anexo");
    if (recebidas)
        return QStringLiteral("<|<De|<Assunto|^Recebido em|<Documento|<Número|<Para|<Copia|<Anexo|<Anexo");
    return QStringLiteral("<|<Para|<Assunto|^Enviado em|<Documento|<Número|<Copia Oculta|<Copia|<Anexo|<Anexo");
}

namespace {

// Strips trailing blanks only, leaving other whitespace in place.
QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

// Cells 0 to 9 are the visible, right-trimmed values and cell 10 is the sort key. Cells 11 to 21
// are the untrimmed stored values in the order messageBodySql compares them: DE, DENOME, ASSUNTO,
// DOCUMENTO, NUMERO, PARA, PARANOME, COPIA, COPIAESC, ANEXO1, ANEXO2.
QStringList mailGridRow(const RecordSet &rs)
{
    QStringList cells(MailGridColumns);
    const QString kind = rs.textAt(0).trimmed();
    const bool sent = kind == QLatin1String("EN");
    // chave4 is 'ENV' only for sent messages that have not been delivered.
    const bool waiting = rs.textAt(13).trimmed() == QLatin1String("ENV");
    // Column 3: the delivery, or the sending of a message still waiting.
    const QDateTime shown = rs.dateTime(QStringLiteral("DATA"));
    // A waiting message has no delivery, so cell 22 gets fourteen zeros and the body statement
    // asks for DATAEFE IS NULL.
    const QDateTime delivered = waiting ? QDateTime() : shown;
    cells[0] = kind;
    for (int c : {1, 2, 4, 5, 6, 7, 8, 9})
        cells[c] = trimmedRight(rs.textAt(c));
    cells[3] = shown.isValid() ? shown.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    cells[10] = shown.isValid() ? shown.toString(QStringLiteral("yyyyMMddHHmm")) : QString();
    // The keys as stored, for the message body statement.
    cells[11] = sent ? rs.textAt(10) : rs.textAt(1);
    cells[12] = rs.textAt(11);
    cells[13] = rs.textAt(2);
    cells[14] = rs.textAt(4);
    cells[15] = rs.textAt(5);
    cells[16] = sent ? rs.textAt(1) : rs.textAt(6);
    cells[17] = rs.textAt(12);
    cells[18] = rs.textAt(7);
    cells[19] = sent ? rs.textAt(6) : rs.textAt(10);
    cells[20] = rs.textAt(8);
    cells[21] = rs.textAt(9);
    // This format is the same date-and-time digit form that mailConsultSql passes to SqlDateTime.
    cells[22] = delivered.isValid() ? delivered.toString(QStringLiteral("ddMMyyyyHHmmss")) : QStringLiteral("00000000000000");
    return cells;
}

// The address is read first because the statement needs it. result.sql keeps the statement that
// ran. On any error the rows stay empty.
MailConsultResult runMailConsult(Session &session, const MailConsultFilters &validated, const QString &matricula)
{
    MailConsultResult result;
    RecordSet address = session.db().query(userAddressSql(matricula));
    if (!address.ok()) {
        result.error = address.error();
        return result;
    }
    // A blank address would match every list below: such a user has no mail to see.
    const QString email = address.eof() ? QString() : address.text(QStringLiteral("AMATR_EMAIL"));
    if (email.trimmed().isEmpty()) {
        result.noAddress = true;
        return result;
    }
    result.sql = mailConsultSql(validated, email, session.dialect());
    RecordSet rs = session.db().query(result.sql);
    if (!rs.ok()) {
        result.error = rs.error();
        return result;
    }
    for (; !rs.eof(); rs.moveNext())
        result.rows.append(mailGridRow(rs));
    return result;
}

QString messageBodyCaption() { return QStringLiteral("Consulte o corpo da mensagem"); }

// Each key is compared for equality with its stored, untrimmed value. row.value gives an empty
// string for a missing cell.
QString messageBodySql(const QStringList &row, const Dialect &dialect)
{
    auto key = [&row](int column) { return SqlQuoted(row.value(column)); };
    QString sql = QStringLiteral("SELECT MENSAGEM AS OBSERVACAO FROM GRLAEVML ");
    sql += QStringLiteral(" WHERE DE        = '") + key(11) + QStringLiteral("'");
    sql += QStringLiteral("  AND  DENOME    = '") + key(12) + QStringLiteral("'");
    sql += QStringLiteral("  AND  ASSUNTO   = '") + key(13) + QStringLiteral("'");
    sql += QStringLiteral("  AND  DOCUMENTO = '") + key(14) + QStringLiteral("'");
    sql += QStringLiteral("  AND  NUMERO    = '") + key(15) + QStringLiteral("'");
    const QString delivered = row.value(MailDeliveredColumn);
    // Fourteen zeros is what mailGridRow writes for an undelivered message; an empty value comes
    // from a short row.
    if (delivered == QLatin1String("00000000000000") || delivered.isEmpty())
        sql += QStringLiteral("  AND  DATAEFE IS NULL");
    else
        sql += QStringLiteral("  AND  DATAEFE   =  ") + SqlDateTime(delivered, dialect) + QStringLiteral(" ");
    sql += QStringLiteral("  AND  PARA      = '") + key(16) + QStringLiteral("'");
    sql += QStringLiteral("  AND  PARANOME  = '") + key(17) + QStringLiteral("'");
    sql += QStringLiteral("  AND  COPIA     = '") + key(18) + QStringLiteral("'");
    sql += QStringLiteral("  AND  COPIAESC  = '") + key(19) + QStringLiteral("'");
    sql += QStringLiteral("  AND  ANEXO1    = '") + key(20) + QStringLiteral("'");
    sql += QStringLiteral("  AND  ANEXO2    = '") + key(21) + QStringLiteral("'");
    return sql;
}

// Removes one pair of enclosing double quotes, as quotedAttachment writes them. ` "C:\a b.txt" `
// becomes `C:\a b.txt`, and a lone `"` is kept.
QString attachmentCellPath(const QString &cell)
{
    QString path = cell.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2).trimmed();
    return path;
}

QString invalidAttachmentText() { return QStringLiteral("Anexo do email se encontra em local inválido, verifique e corrija."); }

} // namespace gtr
