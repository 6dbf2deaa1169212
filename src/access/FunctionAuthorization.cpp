#include "FunctionAuthorization.h"

#include "Conversions.h"
#include "DbSession.h"
#include "SessionContext.h"

#include <QAction>

namespace gtr {

namespace {
void setAllowed(QAction *entry, bool allowed)
{
    if (!entry)
        return;
    entry->setVisible(allowed);
    entry->setEnabled(allowed);
}

void hideAll(const QList<GovernedEntry> &entries)
{
    for (const GovernedEntry &e : entries) {
        setAllowed(e.entry, false);
        hideAll(e.children);
    }
}

DbError applyInOrder(const QList<GovernedEntry> &entries)
{
    for (const GovernedEntry &e : entries) {
        if (DbError error = ApplyFunctionAuthorization(e.functionCode, e.entry))
            return error;
        if (e.entry && e.entry->isVisible() && !e.children.isEmpty())
            if (DbError error = applyInOrder(e.children))
                return error;
    }
    return {};
}
} // namespace

QString functionGrantSql(const QString &codigoEmp, const QString &matricula, const QString &code)
{
    return QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '") + codigoEmp + QStringLiteral("' ")
        + QStringLiteral(" AND Matricula = '") + padCode(matricula, 15) + QStringLiteral("'")
        + QStringLiteral(" AND Funcao = '") + padCode(code, 8) + QStringLiteral("'");
}

DbError ApplyFunctionAuthorization(const QString &code, QAction *entry)
{
    const SessionContext &s = session();
    if (!s.restrictedByFunction) {
        setAllowed(entry, true);
        return {};
    }
    // Company and user come from the command line or the user table.
    RecordSet rs = db().query(functionGrantSql(SqlSafeText(s.codigoEmp), SqlSafeText(s.matricula), code));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        setAllowed(entry, false);
        ShowErrorBox(rs.error());
        return rs.error();
    }
    setAllowed(entry, rs.ok() && !rs.eof());
    return {};
}

DbError ApplyMenuAuthorizations(const QList<GovernedEntry> &tree)
{
    hideAll(tree);
    return applyInOrder(tree);
}

} // namespace gtr
