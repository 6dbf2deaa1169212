#pragma once

#include <QString>

namespace gtr {

// Statements of the application and category pickers. Filter texts are typed by the user:
// they count only when longer than one character, and go through SqlSafeText (apostrophes
// become blanks) before they are spliced; "%" and "_" stay wildcards of LIKE.

// The "Permite" options of the application picker, by their index on the window.
enum ApplicationUse { UsePayables = 1, UseReceivables = 2, UseAccounting = 3, UseBudget = 4, UseFixedAssets = 5, UseContracts = 6 };

struct ApplicationFilter {
    QString company;
    QString code;
    QString abbreviated;
    QString status; // one character: equality on AAPLC_STATUS
    QString description;
    QString centre;
    bool open = true;    // "Abertas"
    bool closed = false; // "Encerradas"
    bool uses[7] = {};   // indexed by ApplicationUse; [0] unused

    bool anyUse() const;
};

QString applicationPickerCondition(const ApplicationFilter &filter);
QString applicationPickerSql(const ApplicationFilter &filter);
// "&Aplicação/Unidades": the units of the company in which the application is enabled.
QString applicationUnitsSql(const QString &company, const QString &application);

// The "Atributos" options of the category picker, by their index on the window.
enum CategoryAttribute { AttrExpense = 1, AttrRevenue = 2, AttrAccounting = 3, AttrBudget = 4, AttrResults = 5, AttrServices = 6 };

struct CategoryFilter {
    QString company;
    QString code;
    QString alternative;
    QString abbreviated;
    QString description;
    QString account;
    QString classe;
    bool open = true;        // "Abertas": active
    bool closed = false;     // "Encerradas": inactive
    bool advance = false;    // "Adiantamento"
    bool transfer = false;   // "Transferência"
    bool attributes[7] = {}; // indexed by CategoryAttribute; [0] unused
};

QString categoryPickerCondition(const CategoryFilter &filter);
QString categoryPickerSql(const CategoryFilter &filter);

// A typed filter text as it is spliced, or empty when it does not count (one character or none).
QString pickerFilterText(const QString &typed);

} // namespace gtr
