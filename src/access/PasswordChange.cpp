/*
 * Checks the current and new passwords of a password change and writes the new one. A caller runs
 * checkCurrent, calls tellCurrentRejected for a non-accepted result, then runs checkNew, and
 * finally calls write. Mode "1" of CipherPassword enciphers and mode "2" deciphers.
 */
#include "access/PasswordChange.h"

#include "access/LoginValidation.h"
#include "access/PasswordCipher.h"
#include "common/Prompter.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

namespace gtr::PasswordChange {

namespace {
void say(Session &session, const QString &text, Prompter::Icon icon = Prompter::Icon::None) { session.prompter().message(text, icon); }
bool isAsciiCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

QString currentPasswordSql(const QString &name)
{
    return QStringLiteral("SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = '") + SqlQuoted(padCode(name, 15))
        + QStringLiteral("' ORDER BY AMATR_MATRICULA");
}

QString updateSql(const QString &name, const QString &cipheredPassword, const QDate &today)
{
    // The renewal is written as yyyyMMdd, the format that PasswordExpired reads.
    return QStringLiteral("UPDATE GRLAMATR SET AMATR_SENHA  = '") + SqlQuoted(cipheredPassword) + QStringLiteral("', ")
        + QStringLiteral("       AMATR_RENOVA = '") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("' ")
        + QStringLiteral(" WHERE AMATR_MATRICULA = '") + SqlQuoted(padCode(name, 15)) + QStringLiteral("'");
}

CurrentCheck checkCurrent(Session &session, const QString &name, const QString &current, DbError *error)
{
    *error = {};
    // The error is cleared first, so every outcome other than DatabaseError leaves it empty.
    RecordSet rs = session.db().query(currentPasswordSql(name));
    if (!rs.ok()) {
        *error = rs.error();
        return CurrentCheck::DatabaseError;
    }
    if (rs.eof())
        return CurrentCheck::UnknownUser;
    // The stored value is deciphered in mode "2" and padded to 8, then compared with the typed
    // text padded the same way, with no change of case here.
    const QString stored = padCode(CipherPassword(rs.text(QStringLiteral("AMATR_SENHA")), QStringLiteral("2")), 8);
    return stored == padCode(current, 8) ? CurrentCheck::Accepted : CurrentCheck::Mismatch;
}

void tellCurrentRejected(Session &session, CurrentCheck check)
{
    if (check == CurrentCheck::UnknownUser)
        say(session, QStringLiteral("Matrícula não cadastrada, verifique e corrija."), Prompter::Icon::Warning);
    else if (check == CurrentCheck::Mismatch)
        say(session, QStringLiteral("Senha atual não confere"), Prompter::Icon::Warning);
}

QString alphabetMessage()
{
    return QStringLiteral("Senha inválida, favor informe a senha de oito(8) posições usando (") + CipherAlphabet() + QStringLiteral(")");
}

NewCheck checkNew(Session &session, const QString &newPassword, const QString &current)
{
    const QString password = padCode(newPassword, 8);
    // Length counts after trimming, so "ABC1" has 4 characters and is too short, and blanks cannot
    // fill the 8 positions.
    if (password.trimmed().size() < 8) {
        say(session, QStringLiteral("A senha deverá ser de 8 posições."));
        return NewCheck::TooShort;
    }
    bool letter = false;
    bool digit = false;
    for (QChar c : password) {
        // Small letters count as letters here, so "abcdefg1" passes the letter and digit rules and
        // is refused later by CheckPasswordFormat.
        letter = letter || isAsciiCapital(c.toUpper());
        digit = digit || isAsciiDigit(c);
    }
    if (!digit) {
        say(session, QStringLiteral("A senha deverá pelo menos um caráter numérico."));
        return NewCheck::NoDigit;
    }
    if (!letter) {
        say(session, QStringLiteral("A senha deverá pelo menos um caráter alfabético."));
        return NewCheck::NoLetter;
    }
    // CheckPasswordFormat shows its own warning first, so a refusal here shows two messages.
    if (CheckPasswordFormat(session, password)) {
        say(session, alphabetMessage(), Prompter::Icon::Warning);
        return NewCheck::BadFormat;
    }
    // Both values are padded to 8 before comparing.
    if (password == padCode(current, 8)) {
        say(session, QStringLiteral("A nova senha deverá ser diferente a atual, verifique e corrija"));
        return NewCheck::SameAsCurrent;
    }
    return NewCheck::Accepted;
}

DbError write(Session &session, const QString &name, const QString &newPassword, const QDate &today)
{
    // The new password is padded to 8 and enciphered in mode "1", the same form that validate
    // compares at login.
    return session.db().execute(updateSql(name, CipherPassword(padCode(newPassword, 8), QStringLiteral("1")), today));
}


} // namespace gtr::PasswordChange
