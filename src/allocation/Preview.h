#pragma once

#include "allocation/AllocationRun.h"
#include "common/Money.h"
#include "data/DbSession.h"

#include <QDateTime>

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

namespace gtr {

class ListReport;

// One line of a preview: what a company's destination application holds for one month in the
// result tables of the side (instalments net of discount plus surcharge, and bank movements),
// now and after the calculation.
struct PreviewRow {
    QString company;     // CodigoEmp
    QString application; // as stored, blank-padded
    QDate month;         // its first day; invalid for rows without a date
    Money stored;
    Money calculated;
    Money difference() const { return calculated - stored; }
};

struct PreviewResult {
    // The run's outcome. Not completed: the preview failed (error says why; with
    // otherCalculationRunning another calculation of the side held its lock).
    AllocationOutcome outcome;
    // Every company, application and month of the range that holds a figure before or after,
    // in that order. With an initial date only the months from its month on: the run leaves
    // the earlier ones as they are.
    QList<PreviewRow> rows;
    // The lines the run would list, full stops included, and the warnings it would show.
    QStringList occurrences;
    QStringList warnings;

    bool completed() const { return outcome.completed; }
    // Rows whose figure would change.
    int changedRows() const;
};

// The calculation run inside one transaction that is rolled back: the side's lock is taken
// first (a second calculation waits as it does for a real run), the stored figures are read,
// the run does its work, the figures it stored are read, and everything is rolled back, the
// lock with it. Nothing is written and no lock outlives the call.
//
// callbacks.progress and callbacks.pumpEvents are called as in a run; occurrences and warnings
// are gathered into the result (and passed on when those callbacks are set too).
class CalculationPreview {
public:
    explicit CalculationPreview(DbSession &session, AllocationCallbacks callbacks = {});

    // How long the run waits for locks (another calculation of the side, a locked row), as
    // AllocationEngine::setLockWait; 30 seconds unless set.
    void setLockWait(int milliseconds) { m_lockWaitMs = qMax(1, milliseconds); }

    PreviewResult run(const AllocationParameters &parameters);

private:
    // Takes the side's lock as a pass does, so the figures read before the run are the ones
    // it replaces.
    DbError takeSideLock(const AllocationParameters &parameters, bool *otherCalculation);
    // The figures of the side per company, application and month, added into rows.
    DbError readFigures(const AllocationParameters &parameters, bool after, QMap<QString, PreviewRow> *rows);

    DbSession &m_session;
    AllocationCallbacks m_callbacks;
    int m_lockWaitMs = 30000;
};

// The statement reading the figures of one result table of the side: company (EMP),
// application (APL), date (DIA) and the summed amount (VALOR), for the range and the user's
// permitted companies, from the initial date's month on when one is given.
QString previewFiguresSql(const AllocationParameters &parameters, bool bank);

// What a printed preview shows besides its rows.
struct PreviewReportData {
    QString caption; // the module caption and the company, as page headings begin
    QString title;   // "SIMULAÇÃO DO RATEIO DE DESPESAS - EMPRESA DE: 01 ATE 03"
    QString period;  // the dates of the run
    QDateTime printedAt;
    QList<PreviewRow> rows;
    QStringList occurrences; // the lines the run would list, warnings after them
};

// The printed preview in the common list layout: the page heading, one line per row, the
// totals, then the occurrences.
int printPreviewHeading(ListReport &report, const PreviewReportData &data);
void layoutPreviewReport(ListReport &report, const PreviewReportData &data);

// The dates of a run as headings name them: "ATÉ 30/11/2026" or "DE 01/10/2026 ATÉ 30/11/2026".
QString previewPeriodText(const AllocationParameters &parameters);
// "MM/AAAA" of a row's month; empty when it has none.
QString previewMonthText(const QDate &month);

} // namespace gtr
