/*
 * Builds the SQL texts of three bulk rule operations and runs them for one side. The operations
 * are copying an origin's category set onto a range of applications, loading one rule into each
 * active category, and deleting every rule between two applications. Each BulkRules operation
 * first takes a single stamp from the clock, truncated to the minute. It then reads the list it
 * works on (target applications or active categories) and stops with an empty-list message when
 * that list is empty. Copy and delete hand their statements, log rows included, to runBulkSteps as
 * steps of one transaction. Load opens its own transaction, because each category must be probed
 * for an existing rule and the set's total before it writes. reportBulkOutcome then turns the
 * resulting BulkOutcome into the message the user sees.
 */
#include "rules/BulkRules.h"

#include "common/Conversions.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "data/SqlText.h"

namespace gtr {

namespace {

QString table(RuleSide side) { return ruleSideInfo(side).table; }

// The dialect spells the stamp, so rule rows and their log rows carry the same literal for the
// run's one time.
QString stampLiteral(const QDateTime &stamp, const Dialect &dialect) { return dialect.sqlDateTime(stamp); }

// A column compared with a value; the column as the statement spells it, its padding included.
struct Match {
    // The padding decides the spacing before "=": "CODIGOEMP     " yields "CODIGOEMP     = '…'".
    const char *column;
    QString value;
};

// "WHERE a = 'x'  AND  b = 'y' …" in the layout of the suite's statements.
QString where(std::initializer_list<Match> matches)
{
    // The first match opens with "WHERE " and each later one with " AND  ". Two matches {"A ",
    // "x"} and {"B ", "y"} give "WHERE A = 'x'  AND  B = 'y' ". An empty list gives an empty
    // string, which leaves a statement with no condition.
    QString text;
    for (const Match &m : matches)
        text += (text.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral(" AND  ")) + QLatin1String(m.column) + QStringLiteral("= '")
            + m.value + QStringLiteral("' ");
    return text;
}

// The head of an insert into the side's rule table.
QString ruleInsert(RuleSide side)
{
    // Column order is company, origin application, origin category, destination, percent, date,
    // user; copyInsert's SELECT list and loadInsert's VALUES list both follow it.
    return QStringLiteral("INSERT INTO ") + table(side) + QStringLiteral(" ( ") + QStringLiteral("CODIGOEMP, ")
        + QStringLiteral("APLICACAOORI, ") + QStringLiteral("CATEGORIAORI, ") + QStringLiteral("APLICACAODEST, ")
        + QStringLiteral("PERCRATEIO, ") + QStringLiteral("DATAATUAL, ") + QStringLiteral("MATRATUAL ) ");
}

// The log values every bulk operation writes after the rule's key: side, stamp, sequence,
// operation, blank old and new values, and the user.
QString logValues(RuleSide side, const QDateTime &stamp, const QString &sequence, const QString &operation, const QString &matricula,
                  const Dialect &dialect)
{
    // Thirty spaces stand in both the old-value and the new-value columns of a bulk log row.
    const QString blanks(30, QLatin1Char(' '));
    // These values follow the four key values in both logSelect and loadLog. The operation name is
    // padded to 30 characters, and the user code goes through SqlQuoted.
    return QStringLiteral("'") + ruleSideInfo(side).tipo + QStringLiteral("', ") + QStringLiteral(" ") + stampLiteral(stamp, dialect)
        + QStringLiteral(", ") + QStringLiteral("'") + sequence + QStringLiteral("', ") + QStringLiteral("'") + padCode(operation, 30)
        + QStringLiteral("', ") + QStringLiteral("'") + blanks + QStringLiteral("', ") + QStringLiteral("'") + blanks
        + QStringLiteral("', ") + QStringLiteral(" '") + SqlQuoted(matricula) + QStringLiteral("'");
}

// The log rows of a bulk operation, selected from the rule table by condition.
QString logSelect(RuleSide side, const QDateTime &stamp, const QString &sequence, const QString &operation, const QString &matricula,
                  const Dialect &dialect, const QString &condition)
{
    // Copies the four key columns of whatever rule rows the condition matches when it runs.
    // Callers therefore place it before a delete to log the rows removed, or after an insert to
    // log the rows added.
    return RuleStatements::logInsertHead() + QStringLiteral(" SELECT CODIGOEMP, ") + QStringLiteral("        APLICACAOORI, ")
        + QStringLiteral("        CATEGORIAORI, ") + QStringLiteral("        APLICACAODEST, ")
        + logValues(side, stamp, sequence, operation, matricula, dialect) + QStringLiteral(" ") + QStringLiteral(" FROM ") + table(side)
        + QStringLiteral(" ") + condition + QStringLiteral(" ORDER BY 1, 2, 3, 4 ");
}

} // namespace

namespace BulkStatements {

QString originRules(RuleSide side, const QString &company, const QString &origin)
{
    // Orders by the first two columns of the rule table.
    return QStringLiteral("SELECT * FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP     ", sqlCompany(company)}, {"APLICACAOORI  ", sqlApplication(origin)}}) + QStringLiteral(" ORDER BY 1,2 ");
}

QString originCategoryRules(RuleSide side, const QString &company, const QString &origin, const QString &category)
{
    // Unlike its siblings, this text has no ORDER BY.
    return QStringLiteral("SELECT * FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP     ", sqlCompany(company)},
                 {"APLICACAOORI  ", sqlApplication(origin)},
                 {"CATEGORIAORI  ", sqlCategory(category)}});
}

QString pairRules(RuleSide side, const QString &company, const QString &origin, const QString &destination)
{
    return QStringLiteral("SELECT * FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP     ", sqlCompany(company)},
                 {"APLICACAOORI  ", sqlApplication(origin)},
                 {"APLICACAODEST ", sqlApplication(destination)}})
        + QStringLiteral(" ORDER BY 1,2 ");
}

QString copyTargets(RuleSide side, const QString &company, const QString &origin, const QString &initial, const QString &final_)
{
    // Expense checks the CPG permission flag and the other side checks CRB. Both strings also
    // close the EXISTS parenthesis opened below.
    const QString permission = side == RuleSide::Expense ? QStringLiteral("  AND  AAPDT_PERMITE_CPG = 'S') ")
                                                         : QStringLiteral("  AND  AAPDT_PERMITE_CRB = 'S' ) ");
    // Targets lie between initial and final by string order on the padded codes. They exclude the
    // origin and the all-blank 15-character code, and the company must have a GRLAAPDT row
    // permitting this side.
    return QStringLiteral("SELECT AAPLC_CODIGO as NOVAAPLICACAO ") + QStringLiteral(" FROM GRLAAPLC ")
        + QStringLiteral("WHERE AAPLC_CODIGO <> '") + sqlApplication(origin) + QStringLiteral("' ")
        + QStringLiteral(" AND  AAPLC_CODIGO <> '") + QString(15, QLatin1Char(' ')) + QStringLiteral("' ")
        + QStringLiteral(" AND  AAPLC_CODIGO >= '") + sqlApplication(initial) + QStringLiteral("' ")
        + QStringLiteral(" AND  AAPLC_CODIGO <= '") + sqlApplication(final_) + QStringLiteral("' ")
        + QStringLiteral(" AND  EXISTS (SELECT * FROM GRLAAPDT ") + QStringLiteral(" WHERE AAPDT_EMPRESA   = '") + sqlCompany(company)
        + QStringLiteral("' ") + QStringLiteral("  AND  AAPDT_APLICACAO = AAPLC_CODIGO ") + permission + QStringLiteral(" ORDER BY 1 ");
}

QString copyRemovalLog(RuleSide side, const QString &company, const QString &target, const QString &category, const QDateTime &stamp,
                       const QString &matricula, const Dialect &dialect)
{
    // Sequence "01": logs the target's current rows of the category, with the same condition
    // copyDelete uses, so it must run before that delete.
    return logSelect(side, stamp, QStringLiteral("01"), QStringLiteral("EXCLUSAO POR COPIA"), matricula, dialect,
                     where({{"CODIGOEMP     ", sqlCompany(company)},
                            {"APLICACAOORI  ", sqlApplication(target)},
                            {"CATEGORIAORI  ", sqlCategory(category)}}));
}

QString copyDelete(RuleSide side, const QString &company, const QString &target, const QString &category)
{
    // Clears the target's set of the category so the copied rows do not meet the old ones.
    return QStringLiteral("DELETE FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP    ", sqlCompany(company)},
                 {"APLICACAOORI ", sqlApplication(target)},
                 {"CATEGORIAORI ", sqlCategory(category)}});
}

QString copyInsert(RuleSide side, const QString &company, const QString &origin, const QString &target, const QString &category,
                   const QDateTime &stamp, const QString &matricula, const Dialect &dialect)
{
    // Reads the origin's rows of the category and writes them back with the target code as a
    // literal origin. Category, destination and percent are kept, and the run's stamp and user
    // replace the originals.
    return ruleInsert(side) + QStringLiteral("SELECT CODIGOEMP,") + QStringLiteral(" '") + sqlApplication(target) + QStringLiteral("',")
        + QStringLiteral("       CATEGORIAORI,") + QStringLiteral("       APLICACAODEST,") + QStringLiteral("       PERCRATEIO,")
        + QStringLiteral("  ") + stampLiteral(stamp, dialect) + QStringLiteral(", ") + QStringLiteral(" '") + SqlQuoted(matricula)
        + QStringLiteral("' ") + QStringLiteral(" FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP    ", sqlCompany(company)},
                 {"APLICACAOORI ", sqlApplication(origin)},
                 {"CATEGORIAORI ", sqlCategory(category)}})
        + QStringLiteral(" ORDER BY 1 ");
}

QString copyInsertionLog(RuleSide side, const QString &company, const QString &target, const QString &category, const QDateTime &stamp,
                         const QString &matricula, const Dialect &dialect)
{
    // Sequence "02": reads the target's rows back after copyInsert, so it logs the freshly copied
    // set.
    return logSelect(
        side, stamp, QStringLiteral("02"), QStringLiteral("INCLUSAO POR COPIA"), matricula, dialect,
        where(
            {{"CODIGOEMP    ", sqlCompany(company)}, {"APLICACAOORI ", sqlApplication(target)}, {"CATEGORIAORI ", sqlCategory(category)}}));
}

QString activeCategories(RuleSide side)
{
    // Only categories whose INATIVA is '0' count, from group 'D' for Expense and 'R' otherwise.
    return QStringLiteral("SELECT CODIGO AS CODCATEGORIA ") + QStringLiteral(" FROM CATEGORIA ") + QStringLiteral("WHERE INATIVA = '0' ")
        + (side == RuleSide::Expense ? QStringLiteral(" AND GRUPO = 'D' ") : QStringLiteral(" AND GRUPO = 'R' "))
        + QStringLiteral(" ORDER BY 1 ");
}

QString loadExists(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination)
{
    // The key goes to RuleStatements::lookup in the order company, origin, category, destination.
    return RuleStatements::lookup(side, {company, origin, category, destination});
}

QString loadTotal(RuleSide side, const QString &company, const QString &origin, const QString &category)
{
    // load reads the result's TOTAL column as the category's current percent sum.
    return QStringLiteral(" ") + RuleStatements::total(side, company, origin, category);
}

QString loadInsert(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination,
                   const Money &percent, const QDateTime &stamp, const QString &matricula, const Dialect &dialect)
{
    // Rounds the percent to two places. load already passes a rounded value, so the inserted
    // number equals the one it checked against 100.
    return ruleInsert(side) + QStringLiteral("VALUES ( ") + QStringLiteral(" '") + sqlCompany(company) + QStringLiteral("',")
        + QStringLiteral(" '") + sqlApplication(origin) + QStringLiteral("',") + QStringLiteral(" '") + sqlCategory(category)
        + QStringLiteral("',") + QStringLiteral(" '") + sqlApplication(destination) + QStringLiteral("',") + QStringLiteral("  ")
        + SqlNumber(percent.rounded(2), dialect) + QStringLiteral(",") + QStringLiteral("  ") + stampLiteral(stamp, dialect)
        + QStringLiteral(", ") + QStringLiteral(" '") + SqlQuoted(matricula) + QStringLiteral("') ");
}

QString loadLog(RuleSide side, const QString &company, const QString &origin, const QString &category, const QString &destination,
                const QDateTime &stamp, const QString &matricula, const Dialect &dialect)
{
    // Writes one log row from literal key values, unlike the other logs, which select theirs from
    // the rule table.
    return RuleStatements::logInsertHead() + QStringLiteral(" VALUES (") + QStringLiteral(" '") + sqlCompany(company) + QStringLiteral("',")
        + QStringLiteral(" '") + sqlApplication(origin) + QStringLiteral("',") + QStringLiteral(" '") + sqlCategory(category)
        + QStringLiteral("',") + QStringLiteral(" '") + sqlApplication(destination) + QStringLiteral("',")
        + logValues(side, stamp, QStringLiteral("01"), QStringLiteral("INCLUSAO POR CARGA"), matricula, dialect) + QStringLiteral(") ");
}

QString deleteLog(RuleSide side, const QString &company, const QString &origin, const QString &destination, const QDateTime &stamp,
                  const QString &matricula, const Dialect &dialect)
{
    // Logs every category's rule between the pair; deletePair places it before the delete in the
    // same step.
    return logSelect(side, stamp, QStringLiteral("01"), QStringLiteral("EXCLUSAO EM LOTE"), matricula, dialect,
                     where({{"CODIGOEMP     ", sqlCompany(company)},
                            {"APLICACAOORI  ", sqlApplication(origin)},
                            {"APLICACAODEST ", sqlApplication(destination)}}));
}

QString deletePair(RuleSide side, const QString &company, const QString &origin, const QString &destination)
{
    // Removes the pair's rules in all categories, since no category condition is included.
    return QStringLiteral("DELETE FROM ") + table(side) + QStringLiteral(" ")
        + where({{"CODIGOEMP    ", sqlCompany(company)},
                 {"APLICACAOORI  ", sqlApplication(origin)},
                 {"APLICACAODEST ", sqlApplication(destination)}});
}

QString originLookup(RuleSide side, const QString &company)
{
    const QString t = table(side);
    // Lists distinct origins that have rules for the company, named through GRLAAPLC.
    return QStringLiteral("SELECT DISTINCT ") + t + QStringLiteral(".APLICACAOORI as Codigo, GRLAAPLC.AAPLC_DESCRICAO as Nome FROM ") + t
        + QStringLiteral(", GRLAAPLC WHERE ") + t + QStringLiteral(".CODIGOEMP = '") + sqlCompany(company) + QStringLiteral("' AND ") + t
        + QStringLiteral(".APLICACAOORI = GRLAAPLC.AAPLC_CODIGO ORDER BY 1");
}

QString categoryLookup(RuleSide side, const QString &company, const QString &origin)
{
    const QString t = table(side);
    // Lists distinct categories the origin has rules in, named through CATEGORIA.
    return QStringLiteral("SELECT DISTINCT ") + t + QStringLiteral(".CATEGORIAORI as Codigo, CATEGORIA.Nome as Nome FROM ") + t
        + QStringLiteral(", CATEGORIA WHERE ") + t + QStringLiteral(".CODIGOEMP = '") + sqlCompany(company) + QStringLiteral("' AND ") + t
        + QStringLiteral(".APLICACAOORI = '") + sqlApplication(origin) + QStringLiteral("' AND ") + t
        + QStringLiteral(".CATEGORIAORI = CATEGORIA.CODIGO ORDER BY 1");
}

QString destinationLookup(RuleSide side, const QString &company, const QString &origin)
{
    const QString t = table(side);
    // Lists distinct destinations the origin sends to, named through GRLAAPLC.
    return QStringLiteral("SELECT DISTINCT ") + t + QStringLiteral(".APLICACAODEST as Codigo, GRLAAPLC.AAPLC_DESCRICAO as Nome FROM ") + t
        + QStringLiteral(", GRLAAPLC WHERE ") + t + QStringLiteral(".CODIGOEMP = '") + sqlCompany(company) + QStringLiteral("' AND ") + t
        + QStringLiteral(".APLICACAODEST = GRLAAPLC.AAPLC_CODIGO AND ") + t + QStringLiteral(".APLICACAOORI = '") + sqlApplication(origin)
        + QStringLiteral("' ORDER BY 1");
}

} // namespace BulkStatements

QString lockedRunMessage() { return QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"); }

bool reportBulkOutcome(Session &session, const BulkOutcome &outcome)
{
    // The lock check comes first because a lock is also an error. Checking in this order shows the
    // warning instead of reaching EndRunAfterError.
    if (outcome.locked()) {
        session.prompter().message(lockedRunMessage(), Prompter::Icon::Warning);
        return true;
    }
    // Anything EndRunAfterError reports as handled counts as shown.
    if (EndRunAfterError(session, outcome.error))
        return true;
    if (!outcome.emptyMessage.isEmpty()) {
        // emptyWarning chooses the warning icon; both bulk operations leave it false, giving a
        // plain box.
        session.prompter().message(outcome.emptyMessage, outcome.emptyWarning ? Prompter::Icon::Warning : Prompter::Icon::None);
        return true;
    }
    // No lock, no error and no empty list: nothing was shown and the caller goes on with its own
    // message.
    return false;
}

void runBulkSteps(DbSession &db, const QList<BulkStep> &steps, BulkOutcome &out)
{
    // Every early return below leaves without a commit, so out.committed stays false and
    // out.handled stays empty.
    DbTransaction transaction(db);
    // A DbError tests true when it holds a failure, so each assignment both records the error and
    // ends the run.
    if ((out.error = transaction.begin()))
        return;
    QStringList handled;
    for (const BulkStep &step : steps) {
        // The first failing statement stops everything, and later statements and steps never run.
        for (const QString &sql : step.statements)
            if ((out.error = db.executeInBatch(sql)))
                return;
        // Names gather in step order in a local list. A step with an empty name, such as the one
        // deletePair uses, adds nothing.
        if (!step.handled.isEmpty())
            handled << step.handled;
    }
    if ((out.error = transaction.commit()))
        return;
    // Only a committed run handled anything: a rolled-back one names no target.
    out.handled = handled;
    out.committed = true;
}

bool hasRows(DbSession &session, const QString &sql, DbError *error)
{
    // A no-current-row error counts as "no rows" and is never reported. error may be null when the
    // caller only wants the answer.
    RecordSet rs = session.query(sql);
    if (!rs.ok()) {
        if (error && rs.error().number != ErrNoCurrentRecord)
            *error = rs.error();
        return false;
    }
    return !rs.eof();
}

BulkRules::BulkRules(RuleSide side, Session &session)
    : m_side(side), m_session(session), m_db(session.db()), m_clock([this] { return m_db.serverNow(m_session.dialect()); })
{
}

const Dialect &BulkRules::dialect() const { return m_session.dialect(); }

QDateTime BulkRules::stamp() const
{
    const QDateTime now = m_clock();
    // Drops seconds and milliseconds: 14:37:52.300 becomes 14:37:00.000, and the date is kept.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), 0));
}

namespace {

// Reads the first column of every row; false on a read error (kept in error).
bool readCodes(DbSession &session, const QString &sql, const QString &column, QStringList &codes, DbError &error)
{
    RecordSet rs = session.query(sql);
    // A no-current-row error means an empty result: it answers true with codes untouched, and only
    // other errors answer false.
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            error = rs.error();
        return rs.error().number == ErrNoCurrentRecord;
    }
    // Appends to codes without clearing it first.
    for (; !rs.eof(); rs.moveNext())
        codes << rs.text(column);
    return true;
}

} // namespace

BulkOutcome BulkRules::copySet(const QString &company, const QString &origin, const QString &category, const QString &initial,
                               const QString &final_, const QString &matricula)
{
    BulkOutcome out;
    // The stamp is read before the transaction: some servers keep their clock still inside one.
    const QDateTime t = stamp();
    QStringList targets;
    // On a read error, out.error already holds it and out returns with committed false.
    if (!readCodes(m_db, BulkStatements::copyTargets(m_side, company, origin, initial, final_), QStringLiteral("NOVAAPLICACAO"), targets,
                   out.error))
        return out;
    if (targets.isEmpty()) {
        // emptyWarning stays false, so reportBulkOutcome shows this without the warning icon.
        out.emptyMessage = QStringLiteral("Naõ existem aplicações com permissão no intervalo informado, verifique e corrija");
        return out;
    }
    const Dialect &d = dialect();
    QList<BulkStep> steps;
    // Each target's step runs in this order: log the old rows, delete them, copy the origin's rows
    // in, then log the new rows. Swapping the first two would log nothing; swapping the last two
    // would log the old set.
    for (const QString &target : targets)
        steps.append({target,
                      {BulkStatements::copyRemovalLog(m_side, company, target, category, t, matricula, d),
                       BulkStatements::copyDelete(m_side, company, target, category),
                       BulkStatements::copyInsert(m_side, company, origin, target, category, t, matricula, d),
                       BulkStatements::copyInsertionLog(m_side, company, target, category, t, matricula, d)}});
    runBulkSteps(m_db, steps, out);
    return out;
}

BulkOutcome BulkRules::load(const QString &company, const QString &origin, const QString &destination, const Money &percent,
                            const QString &matricula)
{
    BulkOutcome out;
    const QDateTime t = stamp();
    // Rounded once, so the 100 % test and the inserted value use the same number.
    const Money value = percent.rounded(2);
    QStringList categories;
    if (!readCodes(m_db, BulkStatements::activeCategories(m_side), QStringLiteral("CODCATEGORIA"), categories, out.error))
        return out;
    if (categories.isEmpty()) {
        out.emptyMessage = QStringLiteral("Naõ existem categorias ativas cadastradas para a opção selecionada, verifique e corrija");
        return out;
    }
    // Load needs its own transaction because each category's probes must see the writes made for
    // earlier categories in the same run.
    DbTransaction transaction(m_db);
    if ((out.error = transaction.begin()))
        return out;
    const Dialect &d = dialect();
    for (const QString &category : categories) {
        // A probe error lands in out.error and ends the run before any write for this category.
        const bool exists = hasRows(m_db, BulkStatements::loadExists(m_side, company, origin, category, destination), &out.error);
        if (out.error)
            return out;
        // A no-current-row error or an empty result leaves the total at a zero Money.
        RecordSet rs = m_db.query(BulkStatements::loadTotal(m_side, company, origin, category));
        if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
            out.error = rs.error();
            return out;
        }
        const Money total = rs.ok() && !rs.eof() ? rs.money(QStringLiteral("TOTAL")).rounded(2) : Money();
        // The set may reach exactly 100: a total of 60.00 plus 40.00 gives 100 and is written,
        // while 60.00 plus 40.01 is skipped. An existing rule is skipped whatever the total.
        if (exists || total + value > Money::fromInt(100)) {
            ++out.skipped;
            continue;
        }
        // The insert comes first and its log row second, both inside the open transaction.
        for (const QString &sql : {BulkStatements::loadInsert(m_side, company, origin, category, destination, value, t, matricula, d),
                                   BulkStatements::loadLog(m_side, company, origin, category, destination, t, matricula, d)}) {
            if ((out.error = m_db.executeInBatch(sql)))
                return out;
        }
        out.handled << category;
    }
    // handled and skipped grow as the loop goes. After an early return they therefore describe
    // uncommitted work, and only committed says whether it stands.
    if ((out.error = transaction.commit()))
        return out;
    out.committed = true;
    return out;
}

BulkOutcome BulkRules::deletePair(const QString &company, const QString &origin, const QString &destination, const QString &matricula)
{
    BulkOutcome out;
    // Taken before runBulkSteps opens its transaction, as in copySet.
    const QDateTime t = stamp();
    // The log rows and the delete stand or fall together: no log of a delete that never happened.
    runBulkSteps(m_db,
                 {{QString(),
                   {BulkStatements::deleteLog(m_side, company, origin, destination, t, matricula, dialect()),
                    BulkStatements::deletePair(m_side, company, origin, destination)}}},
                 out);
    return out;
}

} // namespace gtr
