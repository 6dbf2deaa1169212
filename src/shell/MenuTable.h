#pragma once

#include <QList>
#include <QString>

namespace gtr {

// One entry of the main window's menu tree. Entries are listed in menu order; an entry whose
// parent is empty sits on the menu bar.
struct MenuEntry {
    enum class Kind { SubMenu, Item, Separator };

    QString name; // objectName of the menu or action, e.g. "mnuMovGtrRatD"
    QString caption;
    QString parent; // name of the sub-menu holding the entry, empty on the menu bar
    Kind kind = Kind::Item;
    QString functionCode; // governed entries only: the grant that shows and enables them
    int helpContext = 0;  // governed items only; its help topic is HelpTopicForContext()
    QString screen;       // Name of the screen the entry opens, empty when it opens none
};

// The whole tree, in menu order.
const QList<MenuEntry> &menuTable();
// The entry of that name; nullptr when the table has none.
const MenuEntry *findMenuEntry(const QString &name);

} // namespace gtr
