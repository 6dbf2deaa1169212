/*
 * Fills the session's database with the demo data and points its context at user DEMO in company
 * 01, with currency and names read back from Empresa. It then runs the allocation engine for
 * expenses and then revenues at the demo date. The first step that fails writes its reason to
 * error and returns false.
 */
#include "DemoResults.h"

#include "DemoData.h"
#include "allocation/AllocationEngine.h"
#include "allocation/CalculationInput.h"
#include "data/SqlText.h"

namespace gtr::test {

bool allocateDemoData(TestSession &ts, QString *error)
{
    TestDatabase &tdb = ts.database();
    // A DbError that tests true means generation failed.
    if (DbError e = generateDemoData(ts.db(), ts.session().dialect())) {
        *error = e.description;
        return false;
    }
    SessionContext &context = ts.context();
    context.matricula = padCode(QStringLiteral("DEMO"), 15);
    context.codigoEmp = QStringLiteral("01");
    context.moedaPadrao = tdb.scalar(QStringLiteral("SELECT MoedaPadrao FROM Empresa WHERE Codigo = '01'"));
    context.empresaNome = tdb.scalar(QStringLiteral("SELECT Nome FROM Empresa WHERE Codigo = '01'"));
    context.empresaNomeAbrev = tdb.scalar(QStringLiteral("SELECT NomeAbrev FROM Empresa WHERE Codigo = '01'"));
    const QDate today = demoToday();
    CalculationFields fields;
    fields.dataBase = today.toString(QStringLiteral("ddMMyyyy"));
    fields.empresaFinal = QStringLiteral("ZZ");
    // The base date is the demo day written as ddMMyyyy, validated against the following day.
    const InputCheck input = validateCalculationInput(fields, today.addDays(1));
    if (!input.ok) {
        *error = input.message;
        return false;
    }
    for (AllocationSide side : {AllocationSide::Expense, AllocationSide::Revenue}) {
        // Each side gets a fresh engine; the revenue side never runs if the expense side did not
        // complete.
        AllocationEngine engine(ts.db());
        const AllocationOutcome outcome = engine.run(
            allocationParameters(side, input.fields, context.matricula, context.codigoEmp, ts.session().dialect(), context.decimalChar()));
        if (!outcome.completed) {
            *error = QStringLiteral("the allocation did not complete: ") + outcome.error.description;
            return false;
        }
    }
    return true;
}

} // namespace gtr::test
