#pragma once

#include "data/DbError.h"

#include <QList>
#include <QString>
#include <functional>

namespace gtr {

class Session;

// The user's two screen preferences: cascading child windows (PARAMAMB, shared by every module)
// and re-laying screens out for the resolution (PARAMAMBMR, per module).
struct ScreenParameters {
    bool ambTelas = true;
    bool resAjustada = true;

    // Reads both for the session's user, inserting a missing row with "S".
    static DbError load(Session &session, ScreenParameters *out);
    // Updates both rows and the session context's values. A failed first update leaves the
    // second unsent.
    DbError save(Session &session) const;

    static QString productKey();
    static QString selectAmbSql(const QString &matricula);
    static QString insertAmbSql(const QString &matricula);
    static QString selectResSql(const QString &matricula);
    static QString insertResSql(const QString &matricula);
    static QString updateAmbSql(const QString &matricula, bool cascade);
    static QString updateResSql(const QString &matricula, bool adjust);
};

// One menu entry as the catalogue load sees it, in the main window's order.
struct CatalogueEntry {
    QString name;
    QString caption;
    int helpContext = 0;
};

// Registers the module's menu functions in KoraMenuSel: one row per function code, inserted or
// updated. A locked row is reported through `locked` and the load goes on; any other error
// stops it and is returned.
namespace FunctionCatalogue {
// The code of an entry that is registered ("F" + help context from its third digit, padded
// to 8), empty for one that is not.
QString functionCode(const CatalogueEntry &entry);
QString moduleTitle();
QString selectSql(const QString &code);
QString updateSql(const CatalogueEntry &entry, const QString &code);
QString insertSql(const CatalogueEntry &entry, const QString &code);
DbError load(Session &session, const QList<CatalogueEntry> &entries, const std::function<void()> &locked);
} // namespace FunctionCatalogue

} // namespace gtr
