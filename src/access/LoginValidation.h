#pragma once

#include "data/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace gtr {

class Session;

// Typed texts as the login keeps them: apostrophes blanked, padded and cut to the column width;
// the password also upper-cased; the company left-padded with zeros to two characters.
QString normalisedName(const QString &typed);
QString normalisedPassword(const QString &typed);
QString normalisedCompany(const QString &typed);

// True when the password is refused, after telling the user why (through the session's
// prompter): blank, or holding anything but capital letters and digits before its trailing
// blanks. Sends no statement.
bool CheckPasswordFormat(Session &session, const QString &password);

// Whether a password renewed on `renewal` ("YYYYMMDD") has expired by `today`: it lasts three
// calendar months, the last day included. "00000000" and texts that are no date are expired.
bool PasswordExpired(const QString &renewal, const QDate &today);

// The statements of the login, for a name of 15 and a company of 2 characters.
QString companyListSql(const QString &name);
QString loginUserSql(const QString &name);
QString loginCompanySql(const QString &company, const QString &name);

// The hint for a typed code with small letters whose capitals name a user: "as matrículas são
// em maiúsculas, tente " followed by `suggestionPrefix` and the code in capitals. Empty when the
// code has no small letters or no user has the capitalised code. Codes are still compared as
// typed; this only tells the user why a lower-case code found nothing.
QString CapitalCodesHint(Session &session, const QString &typedName, const QString &suggestionPrefix = QString());

// How long a refused password holds the answer back, so that guessing costs time.
inline constexpr std::chrono::milliseconds refusedPasswordDelay{1500};
// Waits while the event loop keeps running (the window paints, timers fire).
void PauseWithEvents(std::chrono::milliseconds delay);
// The line an administrator reads for a refused password, without the password itself; the
// user and company texts are cut and stripped of control characters.
QString refusedPasswordLogLine(const QString &name, const QString &company, const QString &station, const QString &configuration);
// Writes the line to the system log (authentication facility, warning level).
void WriteSecurityLog(const QString &line);

// The companies the user may act for, in code order. A list found marks the session as called
// from the login (chamada "ChamadaModulo"). A database error is returned, not shown.
QStringList LoadCompanyList(Session &session, const QString &name, DbError *error);


// The credential check of the login window and its failed-attempt counter, which is never reset
// while the program runs. Messages go through the prompter; the window clears its fields after
// the outcome and ends the run when endsRun is set.
class LoginValidation {
public:
    enum class Outcome {
        Accepted,
        BlankName,
        BlankCompany,
        UnknownUser,
        WrongPassword,
        PasswordExpired,
        UnknownCompany,
        AttemptsExceeded,
        DatabaseError,
    };
    struct Result {
        Outcome outcome = Outcome::DatabaseError;
        bool endsRun = false;
        QString name;        // normalised as stored
        QString password;    // normalised
        QString company;     // normalised, once the company step was reached
        QString companyName; // Empresa.Nome of an accepted company
    };
    // Failures allowed before the run ends.
    static constexpr int maxAttempts = 3;

    using Wait = std::function<void(std::chrono::milliseconds)>;
    using Record = std::function<void(const QString &line)>;

    // Validates against the session's database and fills its context. today's date comes from
    // clock(); by default the session's desktop services' clock (the server's).
    explicit LoginValidation(Session &session, std::function<QDateTime()> clock = {});

    // A refused password first waits (by default PauseWithEvents for refusedPasswordDelay),
    // then leaves a line for the administrator (by default in the system log), and only then
    // answers. Empty functions restore the defaults.
    void setRefusalWait(Wait wait);
    void setRefusalRecord(Record record);

    // Checks user, password, expiry and company, and on success fills the session's context,
    // loads the screen parameters and registers the module version.
    Result validate(const QString &typedName, const QString &typedPassword, const QString &typedCompany);

    // Off: an accepted login leaves the version registration to the caller (gtr-cli, which
    // registers only a command that passed its own checks too).
    void setRegistersVersion(bool on) { m_registersVersion = on; }

    int failedAttempts() const { return m_failed; }
    // Replaces the clock; the counter is kept.
    void setClock(std::function<QDateTime()> clock);

private:
    Result failed(Result result, const QString &message);

    void passwordRefused(const Result &result, const QString &typedCompany);

    Session *m_session;
    std::function<QDateTime()> m_clock;
    Wait m_wait;
    Record m_record;
    int m_failed = 0;
    bool m_registersVersion = true;
};

} // namespace gtr
