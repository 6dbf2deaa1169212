/*
 * Builds and runs the statements that keep the user's two screen preferences and register the
 * module's menu functions. ScreenParameters reads its PARAMAMB and PARAMAMBMR rows with load,
 * which creates a missing row set to "S", and writes them back with save, which also copies the
 * flags into the session context as "S"/"N". FunctionCatalogue turns each menu entry into a
 * function code and then updates or inserts its KoraMenuSel row.
 */
#include "access/ScreenParameters.h"

#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

namespace gtr {

namespace {
QString flag(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }
// Trimmed, then padded to 80 by padCode and quoted for splicing. It is used for every text column
// of KoraMenuSel except Funcao.
QString pad80(const QString &text) { return SqlQuoted(padCode(text.trimmed(), 80)); }
} // namespace

// The MODULO value of PARAMAMBMR rows. SessionLoader's screenAdjustmentSql builds the same
// padCode(productCode(), 15) key, so both read the same row.
QString ScreenParameters::productKey() { return padCode(productCode(), 15); }

QString ScreenParameters::selectAmbSql(const QString &matricula)
{
    return QStringLiteral("SELECT * FROM PARAMAMB WHERE USUARIO = '") + SqlQuoted(matricula) + QStringLiteral("' ");
}

QString ScreenParameters::insertAmbSql(const QString &matricula)
{
    return QStringLiteral("INSERT INTO PARAMAMB ( Usuario, AmbTelas ) VALUES ( '") + SqlQuoted(matricula) + QStringLiteral("', 'S' )");
}

QString ScreenParameters::selectResSql(const QString &matricula)
{
    return QStringLiteral("SELECT * FROM PARAMAMBMR WHERE USUARIO = '") + SqlQuoted(matricula) + QStringLiteral("' AND  MODULO = '")
        + productKey() + QStringLiteral("' ");
}

QString ScreenParameters::insertResSql(const QString &matricula)
{
    return QStringLiteral("INSERT INTO PARAMAMBMR ( Usuario, Modulo, ResAjustada ) VALUES ( '") + SqlQuoted(matricula)
        + QStringLiteral("', '") + productKey() + QStringLiteral("', 'S' )");
}

QString ScreenParameters::updateAmbSql(const QString &matricula, bool cascade)
{
    return QStringLiteral("UPDATE PARAMAMB SET  AMBTELAS  = '") + flag(cascade) + QStringLiteral("'  WHERE USUARIO = '")
        + SqlQuoted(matricula) + QStringLiteral("' ");
}

QString ScreenParameters::updateResSql(const QString &matricula, bool adjust)
{
    return QStringLiteral("UPDATE PARAMAMBMR SET  RESAJUSTADA  = '") + flag(adjust) + QStringLiteral("'  WHERE USUARIO = '")
        + SqlQuoted(matricula) + QStringLiteral("'   AND  MODULO  = '") + productKey() + QStringLiteral("' ");
}

// Both tables are handled alike: a missing row is inserted with 'S' and taken as true, and an
// existing row is true only when its text is exactly "S". The first error returns at once, so the
// values already set in `out` may be left without the rest.
DbError ScreenParameters::load(Session &session, ScreenParameters *out)
{
    const QString user = session.context().matricula;
    DbSession &database = session.db();
    {
        RecordSet rs = database.query(selectAmbSql(user));
        if (!rs.ok())
            return rs.error();
        if (rs.eof()) {
            if (DbError e = database.execute(insertAmbSql(user)))
                return e;
            out->ambTelas = true;
        } else {
            out->ambTelas = rs.text(QStringLiteral("AmbTelas")) == QLatin1String("S");
        }
    }
    RecordSet rs = database.query(selectResSql(user));
    if (!rs.ok())
        return rs.error();
    if (rs.eof()) {
        if (DbError e = database.execute(insertResSql(user)))
            return e;
        out->resAjustada = true;
    } else {
        out->resAjustada = rs.text(QStringLiteral("ResAjustada")) == QLatin1String("S");
    }
    return {};
}

// Only UPDATE statements are sent, so the rows are expected to exist already, as load leaves them.
// Each context value changes only after its own update succeeds.
DbError ScreenParameters::save(Session &session) const
{
    SessionContext &context = session.context();
    const QString user = context.matricula;
    if (DbError e = session.db().execute(updateAmbSql(user, ambTelas)))
        return e;
    context.ambTelas = flag(ambTelas);
    if (DbError e = session.db().execute(updateResSql(user, resAjustada)))
        return e;
    context.resAjustada = flag(resAjustada);
    return {};
}


namespace FunctionCatalogue {

// A code is made only for an entry whose name starts with "MNU" in any case, whose help context is
// not 0 and whose trimmed caption starts with "10.". For example, help context 10234 gives
// "10234".mid(2) = "234", so the code is "F234", padded to 8.
QString functionCode(const CatalogueEntry &entry)
{
    if (!entry.name.toUpper().startsWith(QLatin1String("MNU")) || entry.helpContext == 0)
        return {};
    if (!entry.caption.trimmed().startsWith(QLatin1String("10.")))
        return {};
    return padCode(QStringLiteral("F") + QString::number(entry.helpContext).mid(2), 8);
}

QString moduleTitle() { return productName(); }

QString selectSql(const QString &code)
{
    return QStringLiteral(" SELECT * FROM KoraMenuSel WHERE Funcao = '") + SqlQuoted(code) + QStringLiteral("' ");
}

QString updateSql(const CatalogueEntry &entry, const QString &code)
{
    return QStringLiteral(" UPDATE KoraMenuSel SET Nome      = '") + pad80(entry.name) + QStringLiteral("', ")
        + QStringLiteral("                        Descricao = '") + pad80(entry.caption) + QStringLiteral("', ")
        + QStringLiteral("                        Modulo    = '") + pad80(moduleTitle()) + QStringLiteral("' ")
        + QStringLiteral(" WHERE Funcao = '") + SqlQuoted(code) + QStringLiteral("' ");
}

QString insertSql(const CatalogueEntry &entry, const QString &code)
{
    return QStringLiteral(" INSERT INTO KoraMenuSel (Funcao,Descricao,Nome,Modulo ) VALUES (  '") + SqlQuoted(code)
        + QStringLiteral("',  '") + pad80(entry.caption) + QStringLiteral("',  '") + pad80(entry.name) + QStringLiteral("',  '")
        + pad80(moduleTitle()) + QStringLiteral("') ");
}

// Entries without a code are skipped. For the others, a select decides between update and insert.
DbError load(Session &session, const QList<CatalogueEntry> &entries, const std::function<void()> &locked)
{
    DbSession &database = session.db();
    for (const CatalogueEntry &entry : entries) {
        const QString code = functionCode(entry);
        if (code.isEmpty())
            continue;
        RecordSet rs = database.query(selectSql(code));
        // ErrNoCurrentRecord from the select counts as "no row", not as a failure.
        if (!rs.ok() && rs.error().number != ErrNoCurrentRecord)
            return rs.error();
        const bool exists = rs.ok() && !rs.eof();
        // The record set is closed before the write on the same session.
        rs.close();
        const DbError e = database.execute(exists ? updateSql(entry, code) : insertSql(entry, code));
        if (e.number == ErrRecordLocked) {
            if (locked)
                locked();
            continue;
        }
        // ErrNoCurrentRecord from the write is also let through, and the loop goes on.
        if (e && e.number != ErrNoCurrentRecord)
            return e;
    }
    return {};
}

} // namespace FunctionCatalogue

} // namespace gtr
