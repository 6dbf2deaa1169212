#pragma once

#include "allocation/AllocationStatements.h"
#include "data/DbSession.h"

#include <QDate>
#include <QString>

namespace gtr {

// The fields of a calculation screen as typed ("DDMMYYYY" digits in the date fields).
struct CalculationFields {
    QString inicial;            // txtInicial, optional
    QString dataBase;           // txtDataBase
    QString empresaInicial;     // txtEmpresaInicial
    QString empresaFinal;       // txtEmpresaFinal
    bool sourceChecked = true;  // chkCpa / chkCrb
    bool bankChecked = true;    // chkBanco
    AccountAttributes accounts; // OptAtributo(0) to (3)
    bool removeTaxes = true;    // OptCRB (revenue)
};

// Where the focus goes after a refusal.
enum class CalculationField { None, Inicial, DataBase, EmpresaInicial, SourceBox, FirstAttribute };

struct FieldCheck {
    bool ok = true;
    QString message; // the warning shown, empty when ok
    CalculationField focus = CalculationField::None;
    QString value; // the date's digits written back into the field ("DDMMYYYY")
};

// Check of the initial date (Enter in txtInicial): empty is valid; otherwise a valid date,
// earlier than the server's today.
FieldCheck checkInitialDate(const QString &text, const QDate &today);
// Check of the base date (Enter in txtDataBase): a valid date, and, with an initial date,
// the initial date's own check and the base date on or after it. The base date is not
// compared with today.
FieldCheck checkBaseDate(const QString &baseText, const QString &initialText, const QDate &today);

struct InputCheck {
    bool ok = true;
    QString message;
    CalculationField focus = CalculationField::None;
    CalculationFields fields; // normalised: company codes of two characters, dates as digits
};

// ValidateCalculationInput: the checks run by "&Calcular", in their order.
InputCheck validateCalculationInput(const CalculationFields &fields, const QDate &today);

// After ValidateCalculationInput: the company range must hold a company the user holds a
// permission for, or the run would delete and read nothing and still end "finalizado".
// A database error is returned in *error (the check is then neither ok nor refused).
FieldCheck checkPermittedCompanies(DbSession &session, const AllocationParameters &parameters, DbError *error);

// The statements' values from validated fields and the session's user and configuration.
AllocationParameters allocationParameters(AllocationSide side, const CalculationFields &validated, const QString &matricula,
                                          const QString &codigoEmp, const Dialect &dialect, QChar decimalSeparator);

// F2 on the company range: the companies the user holds a permission for.
QString companyLookupSql(const QString &matricula);

} // namespace gtr
