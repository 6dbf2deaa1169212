#pragma once

#include "data/DbSession.h"
#include "common/Money.h"
#include "data/Session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace gtr {

// Which rule table a screen or statement works on.
enum class RuleSide { Expense, Revenue };

// Everything that differs between the expense and the revenue rules.
struct RuleSideInfo {
    QString table;             // RATEIODESPESA / RATEIORECEITA
    QString permission;        // condition on GRLAAPDT for both applications
    QString group;             // category group accepted: "D" / "R"
    QString otherGroupMessage; // refusal of a category of the other group
    QString tipo;              // Tipo written to the change log
    QString title;             // screen caption
    QString hintEnding;        // ending of the edit buttons' hints
    QString screenName;
    QString menuName;
    int applicationOption; // option ticked in the application picker
    int categoryAttribute; // attribute ticked in the category picker
};
const RuleSideInfo &ruleSideInfo(RuleSide side);

// The four codes that address one rule; codes are padded to their widths by the builders.
struct RuleKey {
    QString company;
    QString origin;
    QString category;
    QString destination;
};

// The statement texts of the rule tables and their change log. Codes are padded and quoted
// (apostrophes doubled) here; typed codes reach these builders through SqlSafeText already.
namespace RuleStatements {
QString lookup(RuleSide side, const RuleKey &key);
QString total(RuleSide side, const QString &company, const QString &origin, const QString &category);
QString insert(RuleSide side, const RuleKey &key, const Money &percent, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect);
QString update(RuleSide side, const RuleKey &key, const Money &percent, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect);
QString remove(RuleSide side, const RuleKey &key);
QString gridLoad(RuleSide side, const QString &company, const QString &origin, const QString &category, const Dialect &dialect);
// The next (or previous) rule sets after origin + category, in key order.
QString browse(RuleSide side, const QString &company, const QString &origin, const QString &category, bool next, const Dialect &dialect);
QString logExists(const RuleKey &key, const QDateTime &time, const QString &sequence, const Dialect &dialect);
// The head of an insert into the change log, up to its column list.
QString logInsertHead();
QString logInsert(RuleSide side, const RuleKey &key, const QDateTime &time, const QString &sequence, const QString &operation,
                  const QString &original, const QString &novo, const QString &matricula, const Dialect &dialect);
// F3 on the origin fields: the pairs that have rules in the company.
QString pairLookup(RuleSide side, const QString &company);
// "&Reg. de Alteração": the log of one rule set, both sides together.
QString changeLog(const QString &company, const QString &origin, const QString &category);
} // namespace RuleStatements

// A code padded to its column's width and quoted, as every rule statement writes it: company
// and category 2, application 15.
QString sqlCode(const QString &code, int width);
inline QString sqlCompany(const QString &code) { return sqlCode(code, 2); }
inline QString sqlApplication(const QString &code) { return sqlCode(code, 15); }
inline QString sqlCategory(const QString &code) { return sqlCode(code, 2); }

// The browse of a store ("<" and ">"): read takes the row statement() finds from the current
// key; past the last key wrap() moves the key to the other end and the statement runs once more.
// False when no row was found; a read error other than no current row in error.
bool browseWrapping(DbSession &db, const std::function<QString()> &statement, const std::function<void(RecordSet &rs)> &read,
                    const std::function<void()> &wrap, DbError &error);

// A percentage in the log's "###,##0.00" form (Brazilian separators).
QString formatLogPercent(const Money &value);
// A percentage in the "##0.00" form of the total and the grid.
QString formatPercent(const Money &value);

// Reads and writes the rules of one side. Every change is committed together with its log row,
// so a change is never stored without it.
class RuleStore {
public:
    RuleStore(RuleSide side, Session &session);

    RuleSide side() const { return m_side; }

    struct Found {
        bool exists = false;
        RuleKey key; // as stored when it exists
        Money percent;
        DbError error;
    };
    Found find(const RuleKey &key);

    struct Total {
        Money total;
        bool hasRules = false;
        DbError error;
    };
    Total total(const QString &company, const QString &origin, const QString &category);

    // Percentages rounded to two decimals. change() writes a log row only when the value changed.
    DbError insert(const RuleKey &key, const Money &percent, const QString &matricula);
    DbError change(const RuleKey &key, const Money &oldPercent, const Money &newPercent, const QString &matricula);
    DbError remove(const RuleKey &key, const Money &oldPercent, const QString &matricula);

    struct GridRow {
        QString destination;
        Money percent;
        QString user;
        QDate date;
    };
    QList<GridRow> rules(const QString &company, const QString &origin, const QString &category, DbError *error = nullptr);

    struct Browsed {
        bool found = false;
        QString origin; // the key fields after the browse (blanks or "Z"s when the table is empty)
        QString category;
        QString destination;
        Money percent;
        DbError error;
    };
    Browsed browse(const QString &company, const QString &origin, const QString &category, bool next);

    // The server time of a new log row of key: a second in which no row of that key and sequence
    // exists yet, waiting for the clock to move on when needed.
    QDateTime freeLogTime(const RuleKey &key, const QString &sequence, DbError *error = nullptr);

    // Where the time comes from (the session's server clock by default); tests replace it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    DbError writeWithLog(const QString &statement, const RuleKey &key, const QString &operation, const QString &original,
                         const QString &novo, const QString &matricula, bool withLog);
    const Dialect &dialect() const;

    RuleSide m_side;
    Session &m_session;
    DbSession &m_db;
    std::function<QDateTime()> m_clock;
};

// The total a set would reach when a rule's stored percentage is replaced by the typed one.
inline Money newSetTotal(const Money &typed, const Money &stored, const Money &currentTotal) { return typed - stored + currentTotal; }

} // namespace gtr
