#pragma once

#include "rules/RuleStatements.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace gtr {

// The statement texts of the bulk rule operations: copy of a rule set onto a range of
// applications, load of one rule into every active category, delete by application pair.
// Codes are padded and quoted here; typed codes reach these builders through SqlSafeText.
// stamp is the run's one time, to the minute.
namespace BulkStatements {
// The origin's rules (checks of the copy and delete screens), optionally of one category or
// towards one destination.
QString originRules(RuleSide side, const QString &company, const QString &origin);
QString originCategoryRules(RuleSide side, const QString &company, const QString &origin, const QString &category);
QString pairRules(RuleSide side, const QString &company, const QString &origin, const QString &destination);

QString copyTargets(RuleSide side, const QString &company, const QString &origin, const QString &initial, const QString &final_);
QString copyRemovalLog(RuleSide side, const QString &company, const QString &target, const QString &category, const QDateTime &stamp,
                       const QString &matricula, const Dialect &dialect);
QString copyDelete(RuleSide side, const QString &company, const QString &target, const QString &category);
QString copyInsert(RuleSide side, const QString &company, const QString &origin, const QString &target, const QString &category,
                   const QDateTime &stamp, const QString &matricula, const Dialect &dialect);
QString copyInsertionLog(RuleSide side, const QString &company, const QString &target, const QString &category, const QDateTime &stamp,
                         const QString &matricula, const Dialect &dialect);

QString activeCategories(RuleSide side);
QString loadExists(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination);
QString loadTotal(RuleSide side, const QString &company, const QString &origin, const QString &category);
QString loadInsert(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination,
                   const Money &percent, const QDateTime &stamp, const QString &matricula, const Dialect &dialect);
QString loadLog(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination,
                const QDateTime &stamp, const QString &matricula, const Dialect &dialect);

QString deleteLog(RuleSide side, const QString &company, const QString &origin, const QString &destination, const QDateTime &stamp,
                  const QString &matricula, const Dialect &dialect);
QString deletePair(RuleSide side, const QString &company, const QString &origin, const QString &destination);

// F2 look-ups: origins with rules, their categories, and their destinations.
QString originLookup(RuleSide side, const QString &company);
QString categoryLookup(RuleSide side, const QString &company, const QString &origin);
QString destinationLookup(RuleSide side, const QString &company, const QString &origin);
} // namespace BulkStatements

// How a bulk run ended. A run is all or nothing: every statement of it shares one transaction,
// so a lock or a failure leaves the tables as they were before the run.
struct BulkOutcome {
    bool committed = false;
    DbError error;             // the failure that rolled the run back
    QString emptyMessage;      // nothing to do: the message to show
    bool emptyWarning = false; // with the warning icon rather than a plain box
    QStringList handled;       // targets copied, categories loaded
    int skipped = 0;           // categories the load left alone

    bool locked() const { return error.number == ErrRecordLocked; }
};

// What a bulk screen hands to its run: the codes as typed (the run pads them), the percent read.
struct BulkRequest {
    QString company;
    QString matricula;
    QString origin;
    QString category;
    QString destination;
    QString initial;
    QString final_;
    Money percent;
};

// The lock text every bulk run shows.
QString lockedRunMessage();

// Shows what the user must hear about a run: the empty-list message, the lock warning, or the
// error box followed by the end of the run. Answers whether anything was shown.
bool reportBulkOutcome(Session &session, const BulkOutcome &outcome);

// One step of a bulk run: its statements, and what it names among the handled once they ran
// (nothing when empty).
struct BulkStep {
    QString handled;
    QStringList statements;
};
// Runs the steps in one transaction, all or nothing, and says so in out: committed with what
// the steps handled, or the error that rolled the run back (and nothing handled).
void runBulkSteps(DbSession &db, const QList<BulkStep> &steps, BulkOutcome &out);

// Whether a probe statement returns a row; a read error other than no-current-row in error.
bool hasRows(DbSession &session, const QString &sql, DbError *error = nullptr);

// Runs the bulk operations of one side on the session.
class BulkRules {
public:
    BulkRules(RuleSide side, Session &session);

    // The run's stamp: the server clock by default; tests replace it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The clock to the minute, seconds 00.
    QDateTime stamp() const;

    // Copies the origin set of category onto every permitted application of the range other
    // than the origin and the blank code, replacing their sets of the category.
    BulkOutcome copySet(const QString &company, const QString &origin, const QString &category, const QString &initial,
                        const QString &final_, const QString &matricula);
    // Writes origin -> destination at percent for every active category of the side's group
    // where the rule does not exist and the set stays within 100 %.
    BulkOutcome load(const QString &company, const QString &origin, const QString &destination, const Money &percent,
                     const QString &matricula);
    // Deletes every rule from origin to destination, whatever the category, logging them first.
    BulkOutcome deletePair(const QString &company, const QString &origin, const QString &destination, const QString &matricula);

    // The same, over a screen's request.
    BulkOutcome copySet(const BulkRequest &r) { return copySet(r.company, r.origin, r.category, r.initial, r.final_, r.matricula); }
    BulkOutcome load(const BulkRequest &r) { return load(r.company, r.origin, r.destination, r.percent, r.matricula); }
    BulkOutcome deletePair(const BulkRequest &r) { return deletePair(r.company, r.origin, r.destination, r.matricula); }

private:
    const Dialect &dialect() const;

    RuleSide m_side;
    Session &m_session;
    DbSession &m_db;
    std::function<QDateTime()> m_clock;
};

} // namespace gtr
