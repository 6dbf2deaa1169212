/*
 * Holds the main window's menu tree as a static list built on the first call. Small builders for
 * sub-menus, items and separators let each row read as name, caption, parent, screen, function
 * code and help number. Entries name their parent instead of being nested. findMenuEntry searches
 * the list in order and returns a pointer into the static list, which stays valid for the
 * program's life.
 */
#include "shell/MenuTable.h"

namespace gtr {

namespace {
using K = MenuEntry::Kind;

// Sub-menus open no screen and take no help number; the function code, when one is given, is the
// grant named for them.
MenuEntry sub(const char *name, const char *caption, const char *parent = "", const char *function = "")
{
    return {QString::fromUtf8(name),
            QString::fromUtf8(caption),
            QString::fromUtf8(parent),
            K::SubMenu,
            QString::fromUtf8(function),
            0,
            QString()};
}

// The argument order differs from MenuEntry's field order: here the screen comes before the
// function code, but it is the struct's last field.
MenuEntry item(const char *name, const char *caption, const char *parent, const char *screen = "", const char *function = "", int help = 0)
{
    return {QString::fromUtf8(name),  QString::fromUtf8(caption), QString::fromUtf8(parent), K::Item, QString::fromUtf8(function), help,
            QString::fromUtf8(screen)};
}

// Separators have only a name, with no caption, parent or function code.
MenuEntry separator(const char *name) { return {QString::fromUtf8(name), QString(), QString(), K::Separator, QString(), 0, QString()}; }
} // namespace

const QList<MenuEntry> &menuTable()
{
    // Built once, on the first call, as a function-local static. Each numbered item's help number
    // maps through HelpTopicForContext to its own function code, so 1021 gives F21. The
    // calculator, e-mail, window, help, back and exit entries carry no function code.
    static const QList<MenuEntry> table = {
        sub("mnuTabGtr", "10.1- &Tabelas", "", "F1"),
        item("mnuTabGtrRatD", "10.1.1- Rateio de Despesas", "mnuTabGtr", "frmTabGtrRatD", "F11", 1011),
        item("mnuTabGtrCopD", "10.1.2- Copia de Rateio de Despesas", "mnuTabGtr", "frmTabGtrCopD", "F12", 1012),
        item("mnuTabGtrRatR", "10.1.3- Rateio de Receitas", "mnuTabGtr", "frmTabGtrRatR", "F13", 1013),
        item("mnuTabGtrCopR", "10.1.4- Copia de Rateio de Receitas", "mnuTabGtr", "frmTabGtrCopR", "F14", 1014),
        item("mnuTabGtrCar", "10.1.5- Carga de Rateio por Aplicação", "mnuTabGtr", "frmTabGtrCar", "F15", 1015),
        item("mnuTabGtrExc", "10.1.6- Exclusão de Rateio por Aplicação", "mnuTabGtr", "frmTabGtrExc", "F16", 1016),
        item("mnuConGtrRat", "10.1.7- Consulta informações de Rateio", "mnuTabGtr", "frmConGtrRat", "F17", 1017),
        item("mnuTabGtrPerCat", "10.1.8- Categorias a desconsiderar", "mnuTabGtr", "frmTabGtrPerCat", "F18", 1018),
        separator("mnu101"),
        sub("mnuMovGtr", "10.2- &Movimento", "", "F2"),
        item("mnuMovGtrRatD", "10.2.1- Calcula Rateio de Despesas", "mnuMovGtr", "frmMovGtrRatD", "F21", 1021),
        item("mnuMovGtrRatR", "10.2.2- Calcula Rateio de Receitas", "mnuMovGtr", "frmMovGtrRatR", "F22", 1022),
        separator("mnu102"),
        sub("mnuConGtr", "10.3- &Consulta", "", "F3"),
        item("mnuConGtrAno", "10.3.1- Receitas e Despesas por Aplicação", "mnuConGtr", "frmConGtrAno", "F31", 1031),
        item("mnuConGtrCob", "10.3.2- Cobertura de Rateio", "mnuConGtr", "frmConGtrCob", "F32", 1032),
        separator("mnu103"),
        item("mnuCalculadora", "C&alculadora", ""),
        sub("mnuEml", "&EMail"),
        item("mnuMovEmlEn", "Novo", "mnuEml", "frmMovEMLEn"),
        item("mnuConEMLGer", "Consulta", "mnuEml", "frmConEMLGer"),
        sub("mnuJan", "&Janela"),
        item("mnuJanCas", "&Cascata", "mnuJan"),
        item("mnuTabAmb", "Parâmetros de Telas", "mnuJan", "frmTabAmb"),
        sub("mnuAjuda", "&?"),
        item("mnuAjudaAjuda", "Ajuda", "mnuAjuda"),
        item("mnuAjudaSobre", "Sobre", "mnuAjuda", "frmSobre"),
        item("mnuGridConFun", "Consulta Funções", "mnuAjuda", "frmGridConFun"),
        item("mnuGridCNoti", "Notificações", "mnuAjuda", "frmGridCNoti"),
        item("mnuVolta", "&Voltar", ""),
        item("mnuSai", "&Sair", ""),
    };
    return table;
}

const MenuEntry *findMenuEntry(const QString &name)
{
    // Linear search in which the first entry with that name wins; the pointer stays valid because
    // the table is static.
    for (const MenuEntry &e : menuTable())
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace gtr
