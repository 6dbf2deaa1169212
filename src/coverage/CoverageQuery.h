#pragma once

#include "allocation/AllocationStatements.h"
#include "allocation/CalculationInput.h"
#include "common/Money.h"
#include "data/DbError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace gtr {

class DbSession;
class Dialect;
class ListReport;

// What the rules do with an origin application and category that has movements.
enum class CoverageState {
    NoRules,     // no rule: the calculation keeps the whole amount on the origin
    Incomplete,  // rules below 100 %: the rest never reaches a result
    Complete,    // rules at 100 %
    Exceeding,   // rules above 100 %: more than the amount is allocated
    Disregarded, // the category is disregarded for the unit: the calculation leaves it out
};

struct CoverageRow {
    AllocationSide side = AllocationSide::Expense;
    QString company;     // CodigoEmp
    QString unit;        // CodigoUnidade
    QString application; // the origin application
    QString category;
    Money amount;      // what the calculation reads for the origin in the period
    Money rulePercent; // the total of the rule set
    CoverageState state = CoverageState::NoRules;
    // What is missing to 100 % (incomplete sets; negative above 100 %), else zero.
    Money missingPercent() const;
    // The part of the amount no rule allocates: all of it without rules, the missing share of
    // an incomplete set; nothing for a complete set or a disregarded category (left out on purpose).
    Money unallocated() const;
};

// The period and companies of a coverage, in calcular's terms: the calculation's fields (dates
// as digits, company range), checked by the calculation's own checks.
struct CoverageRequest {
    CalculationFields fields; // validated
    QString user;             // matricula
    QString sessionCompany;
};

struct CoverageResult {
    QList<CoverageRow> rows; // sorted: largest amount left unallocated first
    DbError error;
    bool ok() const { return !error.isError(); }
};

// The total of every rule set of the side in the company range: CODIGOEMP, APLICACAOORI,
// CATEGORIAORI, TOTAL.
QString ruleSetTotalsSql(AllocationSide side, const QString &initialCompany, const QString &finalCompany, const Dialect &dialect);
// The categories disregarded per unit in the company range: CODIGOEMP, CODIGOUNIDADE, CATEGORIA.
QString disregardedCategoriesSql(const QString &initialCompany, const QString &finalCompany, const Dialect &dialect);

// Every origin application × category (per company and unit) that a calculation of either side
// reads in the period, with its amount and the state of its rule set. The movements are chosen
// by the calculation's own statements.
CoverageResult runCoverage(DbSession &db, const Dialect &dialect, const CoverageRequest &request);

// Largest unallocated amount first; then side, company, unit, application, category.
void sortCoverage(QList<CoverageRow> &rows);

QString coverageSideText(AllocationSide side);
QString coverageStateText(CoverageState state);

// The grid's columns and the texts of a row, as the screen, the export, the print and
// gtr-cli show them.
QStringList coverageHeadings();
QStringList coverageCells(const CoverageRow &row);
// The columns that hold amounts or percentages (right-aligned).
bool coverageColumnIsAmount(int column);

// The printed list.
struct CoverageReport {
    QString menuCaption = QStringLiteral("10.3.2- Cobertura de Rateio");
    QString empresaNome;
    QDateTime printedAt;
    CalculationFields fields;
    QList<QStringList> rows; // the grid's cells, in the grid's order
};
int printCoverageHeading(ListReport &report, const CoverageReport &data);
void layoutCoverageReport(ListReport &report, const CoverageReport &data);

} // namespace gtr
