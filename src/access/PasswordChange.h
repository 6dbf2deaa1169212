#pragma once

#include "data/DbError.h"

#include <QDate>
#include <QString>

namespace gtr {

class Session;

// The checks and the statement of the password change, apart from its window. Messages go
// through the prompter.
namespace PasswordChange {

enum class CurrentCheck { Accepted, UnknownUser, Mismatch, DatabaseError };
enum class NewCheck { Accepted, TooShort, NoDigit, NoLetter, BadFormat, SameAsCurrent };

QString currentPasswordSql(const QString &name);
QString updateSql(const QString &name, const QString &cipheredPassword, const QDate &today);

// The user's stored password, deciphered, against the typed one (both normalised: upper case,
// 8 positions). A database error is returned in *error, not shown.
CurrentCheck checkCurrent(Session &session, const QString &name, const QString &current, DbError *error);
// The rules of the new password; shows the message of the first rule broken.
NewCheck checkNew(Session &session, const QString &newPassword, const QString &current);
// The message of a rejected current password (none for a database error).
void tellCurrentRejected(Session &session, CurrentCheck check);

// Writes the enciphered password and today's date as the renewal, in one statement.
DbError write(Session &session, const QString &name, const QString &newPassword, const QDate &today);


// The text shown when the new password holds a character the cipher cannot keep.
QString alphabetMessage();

} // namespace PasswordChange

} // namespace gtr
