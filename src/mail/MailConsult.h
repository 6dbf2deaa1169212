#pragma once

#include "data/DbError.h"
#include "data/Dialect.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace gtr {

class RecordSet;
class Session;

// The filters of the sent and received mail consult. Dates are "DDMMYYYY" digits (six digits
// are expanded), times "HHMM" digits; empty means not given.
struct MailConsultFilters {
    QString inicial, final, horaInicio, horaFinal;
    bool enviadas = true;
    bool recebidas = true;
    QString assunto, mensagem, de, para;
};

enum class MailConsultField { None, Inicial, Final, HoraInicio, HoraFinal, Kinds };

struct MailConsultCheck {
    bool ok = true;
    QString message;
    MailConsultField focus = MailConsultField::None;
    MailConsultFilters filters; // dates expanded, times padded to four digits
};

// The check Enter runs in one field (with the other fields as they are).
MailConsultCheck checkMailConsultField(const MailConsultFilters &filters, MailConsultField field);
// Every check, in the order "&Consultar" runs them; patterns made SQL-safe.
MailConsultCheck checkMailConsult(const MailConsultFilters &filters);

// The user's address; no row, or a blank address, means the user cannot consult.
QString userAddressSql(const QString &matricula);
QString noUserAddressText();

// The consult statement for a validated set of filters and the user's address.
QString mailConsultSql(const MailConsultFilters &filters, const QString &userEmail, const Dialect &dialect);

// Columns of the consult's grid.
inline constexpr int MailGridColumns = 23;
inline constexpr int MailVisibleColumns = 10;
inline constexpr int MailSortKeyColumn = 10;
inline constexpr int MailDeliveredColumn = 22;
// The heading of the grid for the ticked kinds ("<" left, "^" centred).
QString mailGridHeading(bool enviadas, bool recebidas);
// One grid row (23 cells) of the current result row.
QStringList mailGridRow(const RecordSet &rs);

// Reads the user's address and runs the consult: the grid rows in the statement's order.
struct MailConsultResult {
    bool noAddress = false;
    DbError error;
    QString sql;
    QList<QStringList> rows;
};
MailConsultResult runMailConsult(Session &session, const MailConsultFilters &validated, const QString &matricula);

// The body of the message of a grid row, for the text viewer.
QString messageBodyCaption();
QString messageBodySql(const QStringList &gridRow, const Dialect &dialect);

// A path as the attachment cell holds it (the compose screen puts it in double quotes).
QString attachmentCellPath(const QString &cell);
QString invalidAttachmentText();

} // namespace gtr
