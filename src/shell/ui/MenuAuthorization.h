#pragma once

#include "data/DbError.h"

#include <QList>
#include <QString>

class QAction;

namespace gtr {

class Session;

// Shows and enables the entry when the user may use the function, hides and disables it
// otherwise. A database error is shown (with the caller's extra text) and returned, and the
// entry stays hidden.
DbError ApplyFunctionAuthorization(Session &session, const QString &code, QAction *entry, const QString &extraText = QString());

// A governed menu entry and the governed entries under it.
struct GovernedEntry {
    QString functionCode;
    QAction *entry = nullptr;
    QList<GovernedEntry> children;
};

// Applies the grants to the menu in order: every governed entry is first hidden and disabled,
// then each parent is evaluated and, only when it turned out visible, its children in order.
// Stops at the first database error, which has been shown with the extra text.
DbError ApplyMenuAuthorizations(Session &session, const QList<GovernedEntry> &tree, const QString &extraText = QString());

} // namespace gtr
