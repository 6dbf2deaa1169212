/*
 * Checks a login's typed name, password and company against the user and permission tables, and on
 * success fills the session's context. validate runs fixed steps: blank checks, the user row, the
 * enciphered typed password against the stored one, expiry by the clock, and then the permission
 * row for the company. Each refusal goes through failed, which warns and counts toward
 * maxAttempts. A wrong password also waits and records a line, through replaceable functions,
 * before the answer. Free helpers normalise typed text to column widths, build the statements,
 * load the user's company list and offer a hint for lower-case codes.
 */
#include "access/LoginValidation.h"

#include "access/PasswordCipher.h"
#include "access/SessionLoader.h"
#include "common/Conversions.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "startup/AccessRegistration.h"

#include <QEventLoop>
#include <QTimer>

#include <syslog.h>

namespace gtr {

namespace {
// Column widths that padCode pads or cuts to: the user column holds 15 characters and the password
// 8.
constexpr int kNameWidth = 15;
constexpr int kPasswordWidth = 8;

// Shared by failed and by validate's early refusal, so the limit reads the same whether it is
// reached or already passed.
const QString kAttemptsExceeded = QStringLiteral("Usuário não autorizado, número de tentativas excedido.");

void warn(Session &session, const QString &text) { session.prompter().message(text, Prompter::Icon::Warning); }

// Plain ASCII only, so accented capitals or other Unicode letters refuse a password.
bool isCapitalOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

// The text is made SQL-safe before padding, so the 15-character width applies to the text that is
// actually sent.
QString normalisedName(const QString &typed) { return padCode(SqlSafeText(typed), kNameWidth); }

// Upper-casing after padding leaves the blank padding unchanged.
QString normalisedPassword(const QString &typed) { return padCode(SqlSafeText(typed), kPasswordWidth).toUpper(); }

// Pads with two zeros and then keeps the last two characters: "7" becomes "07", "123" becomes
// "23", and an empty text becomes "00".
QString normalisedCompany(const QString &typed) { return (QStringLiteral("00") + SqlSafeText(typed)).right(2); }

// Returns true to refuse and false to accept, which is the reverse of what the name suggests.
bool CheckPasswordFormat(Session &session, const QString &password)
{
    // Only trailing blanks are dropped, so the padding from normalisedPassword passes, while a
    // leading blank still fails isCapitalOrDigit.
    const QString significant = RTrim(password);
    if (significant.trimmed().isEmpty()) {
        warn(session, QStringLiteral("Senha não cadastrada. Favor cadastrar a sua senha."));
        return true;
    }
    for (QChar c : significant) {
        if (!isCapitalOrDigit(c)) {
            warn(session, QStringLiteral("Verifique a senha digitada."));
            return true;
        }
    }
    return false;
}

bool PasswordExpired(const QString &renewal, const QDate &today)
{
    // This literal is compared before trimming, so a padded form of it reaches the date parse and
    // is refused there.
    if (renewal == QLatin1String("00000000"))
        return true;
    const QDate renewed = QDate::fromString(renewal.trimmed(), QStringLiteral("yyyyMMdd"));
    // A renewal date nobody can read gives no validity: the user is sent to change the password.
    if (!renewed.isValid() || renewal.trimmed().size() != 8)
        return true;
    // The password is expired only when today is strictly after the renewal date plus three
    // months, so the limit day itself still passes. QDate::addMonths clamps to the month's last
    // day, so a renewal on a 31st whose third month has 30 days ends on that 30th.
    return today > renewed.addMonths(3);
}

QString companyListSql(const QString &name)
{
    // The name is put in as given, so callers pass the normalised name.
    return QStringLiteral("SELECT CodigoEmp ") + QStringLiteral("FROM Permissao ") + QStringLiteral("WHERE Matricula = '") + name
        + QStringLiteral("' ") + QStringLiteral("ORDER BY CodigoEmp ");
}

QString loginUserSql(const QString &name)
{
    // The aliases NOME, SENHA and DATARENOVA are the names that validate and CapitalCodesHint
    // read.
    return QStringLiteral("SELECT AMATR_MATRICULA AS NOME, ") + QStringLiteral("AMATR_SENHA  AS SENHA, ")
        + QStringLiteral("AMATR_RENOVA AS DATARENOVA ") + QStringLiteral("FROM GRLAMATR ") + QStringLiteral("WHERE AMATR_MATRICULA = '")
        + name + QStringLiteral("' ");
}

QString loginCompanySql(const QString &company, const QString &name)
{
    // The CODIGO alias is checked by validate, and the whole row is then handed to TakeCompanyRow.
    return QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO, Permissao.Prioridade AS NIVEL ,")
        + QStringLiteral(" Empresa.Nome AS NOME, Empresa.NomeAbrev AS NOMEABREV, Empresa.MOEDAPADRAO AS MOEDAPADRAO,  ")
        + QStringLiteral(" Empresa.ENDCOBRANCA AS ENDCOBRANCA, Empresa.ENDPAGAMENTO AS ENDPAGAMENTO, ")
        + QStringLiteral(" Empresa.USAZAV AS USAZAV, Empresa.TipoEmpresa AS TipoEmpresa, Empresa.CodigoEmpresa AS CodigoEmpresa ")
        + QStringLiteral("FROM Permissao, Empresa ") + QStringLiteral("WHERE Permissao.CodigoEmp = '") + company + QStringLiteral("' ")
        + QStringLiteral(" AND  Permissao.Matricula = '") + name + QStringLiteral("' ")
        + QStringLiteral(" AND  Permissao.CodigoEmp = Empresa.Codigo ");
}

QString CapitalCodesHint(Session &session, const QString &typedName, const QString &suggestionPrefix)
{
    const QString capitals = typedName.toUpper();
    // An equal upper-case text means there are no small letters, and that includes codes with no
    // letters at all.
    if (capitals == typedName)
        return {};
    const QString name = normalisedName(capitals);
    RecordSet rs = session.db().query(loginUserSql(name));
    // The returned NOME must match the padded capitals exactly, so a looser match on the server
    // gives no hint.
    if (!rs.ok() || rs.eof() || rs.text(QStringLiteral("NOME")) != name)
        return {};
    // The suggestion uses the trimmed capitals, so the padding is not shown to the user.
    return QStringLiteral("as matrículas são em maiúsculas, tente ") + suggestionPrefix + capitals.trimmed();
}

void PauseWithEvents(std::chrono::milliseconds delay)
{
    QEventLoop loop;
    // The timer quits the local loop, so exec returns after the delay while events keep being
    // handled.
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
// Typed text goes into the log: no line breaks or other control characters of its own.
QString loggable(const QString &text, int width)
{
    // The text is cut before control and format characters become '?', so one typed entry always
    // yields one log line of bounded length.
    QString out = text.trimmed().left(width);
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    return out;
}
} // namespace

QString refusedPasswordLogLine(const QString &name, const QString &company, const QString &station, const QString &configuration)
{
    // Widths are 15 for the name, 2 for the company, 45 for the station and 260 for the
    // configuration; an empty station or configuration shows as "-".
    return QStringLiteral("senha recusada: usuário \"%1\", empresa \"%2\", estação %3, configuração %4")
        .arg(loggable(name, kNameWidth), loggable(company, 2), station.isEmpty() ? QStringLiteral("-") : loggable(station, 45),
             configuration.isEmpty() ? QStringLiteral("-") : loggable(configuration, 260));
}

// The "%s" format keeps any percent sign in the typed text from being read as a conversion.
void WriteSecurityLog(const QString &line) { syslog(LOG_AUTHPRIV | LOG_WARNING, "%s", line.toUtf8().constData()); }

QStringList LoadCompanyList(Session &session, const QString &name, DbError *error)
{
    QStringList codes;
    RecordSet rs = session.db().query(companyListSql(normalisedName(name)));
    // A no-current-record error is treated as an empty result, not a failure.
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        if (error)
            *error = rs.error();
        return codes;
    }
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        codes << rs.text(QStringLiteral("CodigoEmp"));
    rs.close();
    codes.sort();
    // The session is marked only when at least one company was found.
    if (!codes.isEmpty())
        session.context().chamada = QStringLiteral("ChamadaModulo");
    return codes;
}

// m_session is set in the initialiser list before setClock runs, because the default clock
// captures it.
LoginValidation::LoginValidation(Session &session, std::function<QDateTime()> clock) : m_session(&session)
{
    setClock(std::move(clock));
    setRefusalWait({});
    setRefusalRecord({});
}

void LoginValidation::setRefusalWait(Wait wait) { m_wait = wait ? std::move(wait) : Wait(&PauseWithEvents); }

void LoginValidation::setRefusalRecord(Record record) { m_record = record ? std::move(record) : Record(&WriteSecurityLog); }

void LoginValidation::passwordRefused(const Result &result, const QString &typedCompany)
{
    // The wait comes first, so neither the log line nor failed's message appears before the delay.
    m_wait(refusedPasswordDelay);
    m_record(refusedPasswordLogLine(result.name, SqlSafeText(typedCompany), GetWorkstationIp(), m_session->context().configFileName));
}

void LoginValidation::setClock(std::function<QDateTime()> clock)
{
    // The session, not this object: a copied validation keeps a working clock.
    m_clock = clock ? std::move(clock) : std::function<QDateTime()>([s = m_session] { return s->desktop().now(); });
}

LoginValidation::Result LoginValidation::failed(Result result, const QString &message)
{
    warn(*m_session, message);
    ++m_failed;
    // The third failure brings m_failed to 3, which equals maxAttempts, so that same answer
    // already ends the run.
    if (m_failed >= maxAttempts) {
        m_session->prompter().message(kAttemptsExceeded, Prompter::Icon::Critical, QStringLiteral("Sinto muito!!!"));
        result.endsRun = true;
    }
    return result;
}

LoginValidation::Result LoginValidation::validate(const QString &typedName, const QString &typedPassword, const QString &typedCompany)
{
    Result r;
    // This check runs before any query, so after the limit nothing reaches the database and the
    // counter stays as it is.
    if (m_failed >= maxAttempts) {
        m_session->prompter().message(kAttemptsExceeded, Prompter::Icon::Critical, QStringLiteral("Sinto muito!!!"));
        r.outcome = Outcome::AttemptsExceeded;
        r.endsRun = true;
        return r;
    }
    // The blank checks run on the raw text and count as failures, just like a wrong password.
    if (typedName.trimmed().isEmpty()) {
        r.outcome = Outcome::BlankName;
        return failed(r, QStringLiteral("Nome não pode estar em branco"));
    }
    if (typedCompany.trimmed().isEmpty()) {
        r.outcome = Outcome::BlankCompany;
        return failed(r, QStringLiteral("Código da empresa inválido, deve ser > 0 e < 100"));
    }
    r.name = normalisedName(typedName);
    r.password = normalisedPassword(typedPassword);

    Session &current = *m_session;
    // A database error ends the run without counting as a failed attempt; the lambda returns a
    // copy of r.
    auto databaseFailure = [&r, &current](const DbError &error) {
        ShowErrorBox(current, error);
        r.outcome = Outcome::DatabaseError;
        r.endsRun = true;
        return r;
    };

    RecordSet user = current.db().query(loginUserSql(r.name));
    if (!user.ok() && user.error().number != ErrNoCurrentRecord)
        return databaseFailure(user.error());
    // A missing row, no current record and a row whose NOME is not the exact padded name all count
    // as an unknown user.
    if (!user.ok() || user.eof() || user.text(QStringLiteral("NOME")) != r.name) {
        r.outcome = Outcome::UnknownUser;
        return failed(r, QStringLiteral("Usuário não cadastrado"));
    }
    const QString stored = user.text(QStringLiteral("SENHA")).trimmed();
    const QString renewal = user.text(QStringLiteral("DATARENOVA"));
    const QString userName = user.text(QStringLiteral("NOME"));
    user.close();

    // The typed password is enciphered in mode "1", padded to 8 and trimmed, so both sides compare
    // without trailing blanks.
    const QString enciphered = padCode(CipherPassword(r.password, QStringLiteral("1")), 8).trimmed();
    // A blank typed password is refused even if the stored value is blank too.
    if (r.password.trimmed().isEmpty() || stored != enciphered) {
        r.outcome = Outcome::WrongPassword;
        passwordRefused(r, typedCompany);
        return failed(r, QStringLiteral("Senha inválida do usuário "));
    }
    // Expiry is checked only after the password matched, so only someone who knew the password
    // learns that it expired.
    if (PasswordExpired(renewal, m_clock().date())) {
        r.outcome = Outcome::PasswordExpired;
        return failed(r, QStringLiteral("Senha expirou e deverá ser alterada "));
    }

    // The company is normalised only here, so r.company stays empty for every earlier outcome.
    r.company = normalisedCompany(typedCompany);
    RecordSet company = current.db().query(loginCompanySql(r.company, r.name));
    if (!company.ok() && company.error().number != ErrNoCurrentRecord)
        return databaseFailure(company.error());
    if (!company.ok() || company.eof() || company.text(QStringLiteral("CODIGO")) != r.company) {
        r.outcome = Outcome::UnknownCompany;
        return failed(r, QStringLiteral("Empresa não cadastrada"));
    }

    SessionContext &s = current.context();
    // The company code is set before the row is taken, and companyName is read only after
    // TakeCompanyRow has filled the context.
    s.codigoEmp = r.company;
    TakeCompanyRow(s, company);
    s.matricula = userName;
    r.companyName = s.empresaNome;
    company.close();

    // A parameter load failure ends the run without counting as an attempt.
    if (!LoadSessionParameters(current)) {
        r.outcome = Outcome::DatabaseError;
        r.endsRun = true;
        return r;
    }
    // A failed version registration has been shown; the login goes on.
    if (m_registersVersion)
        RegisterModuleVersion(current, productCode());
    r.outcome = Outcome::Accepted;
    return r;
}

} // namespace gtr
