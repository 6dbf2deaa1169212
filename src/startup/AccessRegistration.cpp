/*
 * Keeps two kinds of registration rows through the session's database: a DocNumero row with the
 * running version per company and code, and an InfoConex row with the workstation address and a
 * minute-cut stamp per user and module. The statement builders only assemble text, so they can be
 * checked without a database. Each registration selects its row, closes the record set, then
 * updates when a row came back and inserts otherwise. Errors are shown with ShowErrorBox and
 * returned; the connection functions treat ErrNoCurrentRecord as no error.
 */
#include "startup/AccessRegistration.h"

#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Dialect.h"
#include "data/Session.h"
#include "data/SqlText.h"

#include <QNetworkInterface>
#include <algorithm>

namespace gtr {

QString moduleVersionSelectSql(const QString &codigoEmp, const QString &code)
{
    // The company text is spliced in as given; RegisterModuleVersion passes it through SqlSafeText
    // first. Code and version go through padCode with width 10 here and in the update and insert,
    // so all three statements use the same key text.
    return QStringLiteral("SELECT * FROM DocNumero ") + QStringLiteral(" WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral("  AND  Codigo    = '") + padCode(code, 10) + QStringLiteral("'");
}

QString moduleVersionUpdateSql(const QString &codigoEmp, const QString &code, const QString &version)
{
    return QStringLiteral("UPDATE DocNumero SET Numero = '") + padCode(version, 10) + QStringLiteral("' ")
        + QStringLiteral(" WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ") + QStringLiteral("  AND  Codigo    = '")
        + padCode(code, 10) + QStringLiteral("'");
}

QString moduleVersionInsertSql(const QString &codigoEmp, const QString &code, const QString &version)
{
    // No column list is given, so the three values follow the table's column order: company, code,
    // version.
    return QStringLiteral("INSERT INTO DocNumero ") + QStringLiteral(" VALUES ( ") + QStringLiteral("'") + codigoEmp + QStringLiteral("', ")
        + QStringLiteral("'") + padCode(code, 10) + QStringLiteral("', ") + QStringLiteral("'") + padCode(version, 10)
        + QStringLiteral("') ");
}

DbError RegisterModuleVersion(Session &session, const QString &code)
{
    const QString company = SqlSafeText(session.context().codigoEmp);
    const QString version = versionText();
    // A failed select skips the write entirely; the error from either step is then shown once.
    RecordSet rs = session.db().query(moduleVersionSelectSql(company, code));
    DbError error = rs.error();
    if (!error) {
        const bool exists = !rs.eof();
        // The record set is closed before the update or insert is run.
        rs.close();
        error =
            session.db().execute(exists ? moduleVersionUpdateSql(company, code, version) : moduleVersionInsertSql(company, code, version));
    }
    if (error)
        ShowErrorBox(session, error);
    return error;
}

QString ChooseWorkstationIp(const QList<QHostAddress> &addresses)
{
    QList<quint32> ipv4;
    for (const QHostAddress &a : addresses) {
        bool ok = false;
        const quint32 value = a.toIPv4Address(&ok);
        // toIPv4Address also succeeds for IPv4-mapped IPv6 addresses, so the protocol test keeps
        // only plain IPv4 entries.
        if (ok && a.protocol() == QAbstractSocket::IPv4Protocol)
            ipv4.append(value);
    }
    std::sort(ipv4.begin(), ipv4.end());
    for (quint32 value : std::as_const(ipv4)) {
        const QString dotted = QHostAddress(value).toString();
        if (dotted != QLatin1String("127.0.0.1"))
            return dotted;
    }
    // Empty for an empty list or one holding only loopback or IPv6 addresses.
    return {};
}

QString GetWorkstationIp() { return ChooseWorkstationIp(QNetworkInterface::allAddresses()); }

namespace {
// The shared WHERE clause of the select and the delete. The update builds the same condition
// inline, with the code at width 15, so the two must be kept alike.
QString userAndModule(const QString &matricula, const QString &code)
{
    return QStringLiteral(" WHERE CodigoMatricula = '") + matricula + QStringLiteral("' AND Aplicacao = '") + padCode(code, 15)
        + QStringLiteral("' ");
}

// The user code comes from the command line or the user table: it must not end the literal.
QString sessionUser(const Session &session) { return SqlSafeText(padCode(session.context().matricula, 15)); }

// Turns ErrNoCurrentRecord into no error without showing it; any other error is shown and
// returned.
DbError shown(Session &session, const DbError &error)
{
    if (!error || error.number == ErrNoCurrentRecord)
        return {};
    ShowErrorBox(session, error);
    return error;
}
} // namespace

QString connectionSelectSql(const QString &matricula, const QString &code)
{
    return QStringLiteral("SELECT * FROM InfoConex") + userAndModule(matricula, code);
}

QString connectionUpdateSql(const QString &matricula, const QString &code, const QString &address, const QString &dateTimeLiteral)
{
    return QStringLiteral("UPDATE InfoConex SET Conexao  = '") + padCode(address, 15) + QStringLiteral("', ")
        + QStringLiteral("        DataAtual =  ") + dateTimeLiteral + QStringLiteral(" ") + QStringLiteral(" WHERE CodigoMatricula = '")
        + matricula + QStringLiteral("' AND Aplicacao = '") + padCode(code, 15) + QStringLiteral("' ");
}

QString connectionInsertSql(const QString &matricula, const QString &code, const QString &address, const QString &dateTimeLiteral)
{
    return QStringLiteral("INSERT INTO InfoConex (") + QStringLiteral(" CodigoMatricula, ") + QStringLiteral(" Aplicacao, ")
        + QStringLiteral(" Conexao, ") + QStringLiteral(" DataAtual) ") + QStringLiteral("VALUES ( ") + QStringLiteral(" '") + matricula
        + QStringLiteral("',") + QStringLiteral(" '") + padCode(code, 15) + QStringLiteral("', ") + QStringLiteral(" '")
        + padCode(address, 15) + QStringLiteral("', ") + QStringLiteral("  ") + dateTimeLiteral + QStringLiteral(")");
}

QString connectionDeleteSql(const QString &matricula, const QString &code)
{
    return QStringLiteral("DELETE FROM InfoConex") + userAndModule(matricula, code);
}

// Takes the stamp from ServerNow; the three-argument form lets a caller supply the time.
DbError RegisterConnection(Session &session, const QString &address) { return RegisterConnection(session, address, ServerNow(session)); }

DbError RegisterConnection(Session &session, const QString &address, const QDateTime &now)
{
    // Seconds are always written as zero: activations within one minute leave the same stamp.
    const QString stamp = SqlDateTime(session, now.toString(QStringLiteral("ddMMyyyyHHmm")) + QStringLiteral("00"));
    // The padded user code is made SQL-safe once and reused in every statement below.
    const QString user = sessionUser(session);
    const QString safeAddress = SqlSafeText(address);
    DbSession &database = session.db();
    RecordSet rs = database.query(connectionSelectSql(user, productCode()));
    // A failed look-up ends the registration here, before anything is written.
    if (!rs.ok())
        return shown(session, rs.error());
    const bool exists = !rs.eof();
    rs.close();
    // Built before the branch because the insert path may fall back to the same update.
    const QString update = connectionUpdateSql(user, productCode(), safeAddress, stamp);
    if (exists)
        return shown(session, database.execute(update));
    DbError error = database.execute(connectionInsertSql(user, productCode(), safeAddress, stamp));
    // Another start of the same user wrote the row between the look-up and the insert: that
    // row is the one to replace, not a reason to end the program.
    if (databaseCause(error) == DatabaseCause::KeyConflict)
        error = database.execute(update);
    return shown(session, error);
}

DbError DeleteConnection(Session &session)
{
    // Uses the same user and module key as the registration, so it removes exactly the row written
    // there.
    return shown(session, session.db().execute(connectionDeleteSql(sessionUser(session), productCode())));
}


} // namespace gtr
