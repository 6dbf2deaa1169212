/*
 * Builds the SQL text for the expense and revenue allocation rules and for their change log, and
 * runs it through RuleStore. Every statement is assembled as a literal string, each value passing
 * through the sql helpers, while ruleSideInfo picks the table, permission clause, group and log
 * type of the side. RuleStore binds one side to a session's connection. find and total read one
 * rule or a set's sum, and rules loads a set for the grid. insert, change and remove go through
 * writeWithLog, which puts the statement and its log row in one transaction. browse steps from set
 * to set and wraps at either end.
 */
#include "rules/RuleStatements.h"

#include "common/Conversions.h"
#include "data/SqlText.h"

#include <QThread>

namespace gtr {

namespace {

// lead carries the WHERE and the company column up to its opening quote, and and_ carries the
// joiner, so each caller keeps its own spacing; every value written here closes its own quote.
QString keyCondition(const RuleKey &key, const QString &lead, const QString &and_)
{
    return lead + sqlCompany(key.company) + QStringLiteral("' ") + and_ + QStringLiteral("APLICACAOORI  = '") + sqlApplication(key.origin)
        + QStringLiteral("' ") + and_ + QStringLiteral("CATEGORIAORI  = '") + sqlCategory(key.category) + QStringLiteral("' ") + and_
        + QStringLiteral("APLICACAODEST = '") + sqlApplication(key.destination) + QStringLiteral("' ");
}

} // namespace

// The two descriptions are function-local statics, built once on first use and returned by
// reference for the life of the program.
const RuleSideInfo &ruleSideInfo(RuleSide side)
{
    static const RuleSideInfo expense{QStringLiteral("RATEIODESPESA"),
                                      QStringLiteral(" AND AAPDT_PERMITE_CPG = 'S' "),
                                      QStringLiteral("D"),
                                      QStringLiteral("Categoria a ratear especifica para Receita, verifique e corrija."),
                                      QStringLiteral("D"),
                                      QStringLiteral("Cadastro de Informações para Rateio de Despesas"),
                                      QStringLiteral("Rateio de Despesas"),
                                      QStringLiteral("frmTabGtrRatD"),
                                      QStringLiteral("mnuTabGtrRatD"),
                                      1,
                                      1};
    static const RuleSideInfo revenue{QStringLiteral("RATEIORECEITA"),
                                      QStringLiteral(" AND AAPDT_PERMITE_CRB = 'S' "),
                                      QStringLiteral("R"),
                                      QStringLiteral("Categoria a ratear especifica para Despesa, verifique e corrija."),
                                      QStringLiteral("R"),
                                      QStringLiteral("Cadastro de Informações para Rateio de Receitas"),
                                      QStringLiteral("Rateio de Receitas"),
                                      QStringLiteral("frmTabGtrRatR"),
                                      QStringLiteral("mnuTabGtrRatR"),
                                      2,
                                      2};
    // Any side other than Expense gets the revenue description.
    return side == RuleSide::Expense ? expense : revenue;
}

namespace RuleStatements {

QString lookup(RuleSide side, const RuleKey &key)
{
    // Selects every column of the single rule that matches all four key columns: company, origin,
    // category and destination.
    return QStringLiteral("SELECT * FROM ") + ruleSideInfo(side).table + QStringLiteral(" ")
        + keyCondition(key, QStringLiteral("WHERE CODIGOEMP     = '"), QStringLiteral(" AND  "));
}

QString total(RuleSide side, const QString &company, const QString &origin, const QString &category)
{
    // Sums the percentages of one set (company, origin, category) over all its destinations; a set
    // with no rows yields NULL rather than zero, which RuleStore::total tells apart.
    return QStringLiteral("SELECT SUM(PERCRATEIO) AS TOTAL FROM ") + ruleSideInfo(side).table + QStringLiteral(" ")
        + QStringLiteral("WHERE CODIGOEMP    = '") + sqlCompany(company) + QStringLiteral("' ") + QStringLiteral(" AND  APLICACAOORI = '")
        + sqlApplication(origin) + QStringLiteral("' ") + QStringLiteral(" AND  CATEGORIAORI = '") + sqlCategory(category)
        + QStringLiteral("' ");
}

QString insert(RuleSide side, const RuleKey &key, const Money &percent, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect)
{
    // The percentage is rounded to two decimals and written as a number in the dialect's form, and
    // the date in the dialect's date form; the codes and matricula go in quoted.
    return QStringLiteral("INSERT INTO ") + ruleSideInfo(side).table + QStringLiteral(" ( ") + QStringLiteral("CODIGOEMP, ")
        + QStringLiteral("APLICACAOORI, ") + QStringLiteral("CATEGORIAORI, ") + QStringLiteral("APLICACAODEST, ")
        + QStringLiteral("PERCRATEIO, ") + QStringLiteral("DATAATUAL, ") + QStringLiteral("MATRATUAL ) ") + QStringLiteral("VALUES ( ")
        + QStringLiteral("'") + sqlCompany(key.company) + QStringLiteral("', ") + QStringLiteral("'") + sqlApplication(key.origin)
        + QStringLiteral("', ") + QStringLiteral("'") + sqlCategory(key.category) + QStringLiteral("', ") + QStringLiteral("'")
        + sqlApplication(key.destination) + QStringLiteral("', ") + QStringLiteral(" ") + SqlNumber(percent.rounded(2), dialect)
        + QStringLiteral(", ") + QStringLiteral(" ") + dialect.sqlDate(serverDate) + QStringLiteral(", ") + QStringLiteral("'")
        + SqlQuoted(matricula) + QStringLiteral("') ");
}

QString update(RuleSide side, const RuleKey &key, const Money &percent, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect)
{
    // Sets the percentage, date and matricula of the one row matching the full key; the key
    // columns themselves are never changed.
    return QStringLiteral("UPDATE ") + ruleSideInfo(side).table + QStringLiteral(" SET PercRateio = ")
        + SqlNumber(percent.rounded(2), dialect) + QStringLiteral(", ") + QStringLiteral("                         DataAtual =  ")
        + dialect.sqlDate(serverDate) + QStringLiteral(", ") + QStringLiteral("                         MatrAtual = '")
        + SqlQuoted(matricula) + QStringLiteral("' ")
        + keyCondition(key, QStringLiteral("WHERE  CODIGOEMP     = '"), QStringLiteral(" AND   "));
}

QString remove(RuleSide side, const RuleKey &key)
{
    return QStringLiteral("DELETE FROM ") + ruleSideInfo(side).table + QStringLiteral(" ")
        + keyCondition(key, QStringLiteral("WHERE CODIGOEMP     = '"), QStringLiteral(" AND  "));
}

QString gridLoad(RuleSide side, const QString &company, const QString &origin, const QString &category, const Dialect &dialect)
{
    const QString t = ruleSideInfo(side).table;
    // SQLite hands a NUMERIC column the type of its first value: 39.99 after a whole 60 would read as 39.
    const QString percent = dialect.castsNumericForReading() ? QStringLiteral("CAST(") + t + QStringLiteral(".PERCRATEIO AS REAL)")
                                                             : t + QStringLiteral(".PERCRATEIO   ");
    // Each column is aliased so RuleStore::rules can read it by the same name whichever percentage
    // form the dialect needs; there is no ORDER BY, so rows come in the server's order.
    return QStringLiteral("SELECT ") + t + QStringLiteral(".APLICACAODEST as APLICACAODEST, ") + QStringLiteral("       ") + percent
        + QStringLiteral(" as PercRateio, ") + QStringLiteral("       ") + t + QStringLiteral(".DATAATUAL     as DATAATUAL, ")
        + QStringLiteral("       ") + t + QStringLiteral(".MATRATUAL     as MATRATUAL ") + QStringLiteral(" FROM ") + t
        + QStringLiteral(" ") + QStringLiteral("WHERE  CODIGOEMP    = '") + sqlCompany(company) + QStringLiteral("' ")
        + QStringLiteral(" AND   APLICACAOORI = '") + sqlApplication(origin) + QStringLiteral("' ")
        + QStringLiteral(" AND   CATEGORIAORI = '") + sqlCategory(category) + QStringLiteral("' ");
}

QString browse(RuleSide side, const QString &company, const QString &origin, const QString &category, bool next, const Dialect &dialect)
{
    // The concatenation operator comes from the dialect; when it is "||" the columns are joined
    // without spaces, and any other operator gets spaces around it.
    const QString op = dialect.concatOperator();
    const QString joined = op == QLatin1String("||") ? QStringLiteral("APLICACAOORI||CATEGORIAORI")
                                                     : QStringLiteral("APLICACAOORI ") + op + QStringLiteral(" CATEGORIAORI");
    // Origin and category are compared as one concatenated string against the caller's padded
    // pair, so the set after (or before) the current one is found in a single comparison; next
    // sorts ascending and previous descending by origin and category, with destinations ascending
    // both ways.
    return QStringLiteral("SELECT * FROM ") + ruleSideInfo(side).table + QStringLiteral(" ") + QStringLiteral("WHERE CODIGOEMP = '")
        + sqlCompany(company) + QStringLiteral("'") + QStringLiteral(" AND ") + joined
        + (next ? QStringLiteral(" > '") : QStringLiteral(" < '")) + sqlApplication(origin) + sqlCategory(category) + QStringLiteral("' ")
        + (next ? QStringLiteral(" ORDER BY APLICACAOORI, CATEGORIAORI, APLICACAODEST ")
                : QStringLiteral(" ORDER BY APLICACAOORI DESC, CATEGORIAORI DESC, APLICACAODEST "));
}

// Tells whether the log already holds a row for this key at this exact second and sequence;
// freeLogTime uses it to pick a time no other log row of the rule has.
QString logExists(const RuleKey &key, const QDateTime &time, const QString &sequence, const Dialect &dialect)
{
    return QStringLiteral(" SELECT * FROM LOGRATEIOGTR ") + QStringLiteral(" WHERE CODIGOEMP = '") + sqlCompany(key.company)
        + QStringLiteral("' ") + QStringLiteral("  AND  APLICACAOORI  = '") + sqlApplication(key.origin) + QStringLiteral("' ")
        + QStringLiteral("  AND  CATEGORIAORI  = '") + sqlCategory(key.category) + QStringLiteral("' ")
        + QStringLiteral("  AND  APLICACAODEST = '") + sqlApplication(key.destination) + QStringLiteral("' ")
        + QStringLiteral("  AND  DATALOG   = ") + dialect.sqlDateTime(time) + QStringLiteral(" ") + QStringLiteral("  AND  SEQUENCIA = '")
        + sqlCode(sequence, 2) + QStringLiteral("' ");
}

// The column list shared by every log insert, in the order logInsert writes its values.
QString logInsertHead()
{
    return QStringLiteral(" INSERT INTO LOGRATEIOGTR (") + QStringLiteral(" CodigoEmp,") + QStringLiteral(" AplicacaoOri, ")
        + QStringLiteral(" CategoriaOri, ") + QStringLiteral(" AplicacaoDest, ") + QStringLiteral(" Tipo, ") + QStringLiteral(" DataLog,")
        + QStringLiteral(" Sequencia,") + QStringLiteral(" Operacao,") + QStringLiteral(" Original,") + QStringLiteral(" Novo,")
        + QStringLiteral(" CodigoMatricula)");
}

// Sequence is fitted to 2 characters and operation, original and new values to 30 each before
// quoting; the log type comes from the side.
QString logInsert(RuleSide side, const RuleKey &key, const QDateTime &time, const QString &sequence, const QString &operation,
                  const QString &original, const QString &novo, const QString &matricula, const Dialect &dialect)
{
    return logInsertHead() + QStringLiteral(" VALUES ( ") + QStringLiteral("'") + sqlCompany(key.company) + QStringLiteral("', ")
        + QStringLiteral("'") + sqlApplication(key.origin) + QStringLiteral("', ") + QStringLiteral("'") + sqlCategory(key.category)
        + QStringLiteral("', ") + QStringLiteral("'") + sqlApplication(key.destination) + QStringLiteral("', ") + QStringLiteral("'")
        + ruleSideInfo(side).tipo + QStringLiteral("', ") + QStringLiteral(" ") + dialect.sqlDateTime(time) + QStringLiteral(", ")
        + QStringLiteral("'") + sqlCode(sequence, 2) + QStringLiteral("', ") + QStringLiteral("'") + sqlCode(operation, 30)
        + QStringLiteral("', ") + QStringLiteral("'") + sqlCode(original, 30) + QStringLiteral("', ") + QStringLiteral("'")
        + sqlCode(novo, 30) + QStringLiteral("', ") + QStringLiteral(" '") + SqlQuoted(matricula) + QStringLiteral("') ");
}

QString pairLookup(RuleSide side, const QString &company)
{
    const QString t = ruleSideInfo(side).table;
    // The distinct origin and category pairs that have rules in the company, joined to GRLAAPLC
    // and CATEGORIA for their descriptions; a pair whose application or category has no row there
    // is dropped by the join, and ORDER BY 1, 3 sorts by origin, then category.
    return QStringLiteral("SELECT DISTINCT ") + t
        + QStringLiteral(".APLICACAOORI as Aplicacao, GRLAAPLC.AAPLC_DESCRICAO as "
                         "DescAplicacao, ")
        + t + QStringLiteral(".CATEGORIAORI AS Categoria, CATEGORIA.Nome AS DescCategoria ") + QStringLiteral(" FROM ") + t
        + QStringLiteral(", GRLAAPLC, CATEGORIA ") + QStringLiteral(" WHERE ") + t + QStringLiteral(".CODIGOEMP    = '")
        + sqlCompany(company) + QStringLiteral("' ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".APLICACAOORI = GRLAAPLC.AAPLC_CODIGO ") + QStringLiteral("  AND  ") + t
        + QStringLiteral(".CATEGORIAORI = CATEGORIA.CODIGO ") + QStringLiteral(" ORDER BY 1, 3");
}

QString changeLog(const QString &company, const QString &origin, const QString &category)
{
    // The log rows of one set across all its destinations; no ORDER BY is given, so the order is
    // the server's.
    return QStringLiteral("SELECT Datalog, Sequencia, AplicacaoDest, Tipo, Operacao, Original, Novo, CodigoMatricula FROM "
                          "LOGRATEIOGTR WHERE CodigoEmp = '")
        + sqlCompany(company) + QStringLiteral("' and AplicacaoOri = '") + sqlApplication(origin) + QStringLiteral("' and CategoriaOri = '")
        + sqlCategory(category) + QStringLiteral("'  ");
}

} // namespace RuleStatements

// The code is padded or fitted to width before it is quoted.
QString sqlCode(const QString &code, int width) { return SqlQuoted(padCode(code, width)); }

// Runs the statement at most twice: when the first query finds nothing, wrap moves the position to
// the other end and the statement is rebuilt from it; false after a second empty answer means
// there is nothing to browse.
bool browseWrapping(DbSession &db, const std::function<QString()> &statement, const std::function<void(RecordSet &rs)> &read,
                    const std::function<void()> &wrap, DbError &error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        RecordSet rs = db.query(statement());
        if (!rs.ok()) {
            // A failed query returns false; its error is reported unless it is ErrNoCurrentRecord,
            // which counts as finding nothing.
            if (rs.error().number != ErrNoCurrentRecord)
                error = rs.error();
            return false;
        }
        if (!rs.eof()) {
            read(rs);
            return true;
        }
        wrap();
    }
    return false;
}

// Log values use the regional format, while formatPercent always writes two decimals with a comma,
// so 12.5 becomes "12,50".
QString formatLogPercent(const Money &value) { return FormatRegional(value); }

QString formatPercent(const Money &value) { return value.rounded(2).toString(2, QLatin1Char(',')); }

// RuleStore -----------------------------------------------------------------------------------

RuleStore::RuleStore(RuleSide side, Session &session)
    : m_side(side), m_session(session), m_db(session.db()), m_clock([this] { return m_db.serverNow(m_session.dialect()); })
{
}

// Every statement is built with the session's dialect, read at each call rather than kept.
const Dialect &RuleStore::dialect() const { return m_session.dialect(); }

// Returns exists false, with no error, both when nothing matches and when the query fails with
// ErrNoCurrentRecord; any other failure is kept in error.
RuleStore::Found RuleStore::find(const RuleKey &key)
{
    Found found;
    RecordSet rs = m_db.query(RuleStatements::lookup(m_side, key));
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            found.error = rs.error();
        return found;
    }
    if (rs.eof())
        return found;
    found.exists = true;
    // The codes are read back from the row, so they come back as stored; only the company is taken
    // from the key passed in.
    found.key = {key.company, rs.text(QStringLiteral("APLICACAOORI")), rs.text(QStringLiteral("CATEGORIAORI")),
                 rs.text(QStringLiteral("APLICACAODEST"))};
    // Percentages are rounded to two decimals wherever they are read, so comparisons with typed
    // values work on the same scale.
    found.percent = rs.money(QStringLiteral("PERCRATEIO")).rounded(2);
    return found;
}

// hasRules is set only when the sum is not NULL; a set with one rule of 60 gives total 60 and
// hasRules true, while a set with no rows leaves both at their defaults.
RuleStore::Total RuleStore::total(const QString &company, const QString &origin, const QString &category)
{
    Total t;
    RecordSet rs = m_db.query(RuleStatements::total(m_side, company, origin, category));
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            t.error = rs.error();
        return t;
    }
    if (rs.eof() || rs.isNull(QStringLiteral("TOTAL")))
        return t;
    t.total = rs.money(QStringLiteral("TOTAL")).rounded(2);
    t.hasRules = true;
    return t;
}

// Loops until it finds a second at which the log has no row for this key and sequence; on a failed
// query it returns the second it was trying, setting error only when error is not null and the
// failure is not ErrNoCurrentRecord.
QDateTime RuleStore::freeLogTime(const RuleKey &key, const QString &sequence, DbError *error)
{
    for (;;) {
        const QDateTime now = m_clock();
        // The milliseconds are dropped because the log compares times to the second: 10:15:30.750
        // becomes 10:15:30.
        const QDateTime second(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        RecordSet rs = m_db.query(RuleStatements::logExists(key, second, sequence, dialect()));
        if (!rs.ok()) {
            if (error && rs.error().number != ErrNoCurrentRecord)
                *error = rs.error();
            return second;
        }
        if (rs.eof())
            return second;
        // That second is taken for this rule: let the server clock move on.
        QThread::msleep(50);
    }
}

// Order of steps: log time, begin, statement, log row, commit; the first error found is returned
// at once, and nothing after it is committed.
DbError RuleStore::writeWithLog(const QString &statement, const RuleKey &key, const QString &operation, const QString &original,
                                const QString &novo, const QString &matricula, bool withLog)
{
    // The log time is found before the transaction: some servers keep their clock still inside one.
    DbError error;
    QDateTime logTime;
    if (withLog) {
        logTime = freeLogTime(key, QStringLiteral("01"), &error);
        if (error)
            return error;
    }
    DbTransaction transaction(m_db);
    // DbError tests true when it holds an error, so each assignment both keeps the error and
    // decides whether to return.
    if ((error = transaction.begin()))
        return error;
    if ((error = m_db.executeInBatch(statement)))
        return error;
    if (withLog) {
        const QString log =
            RuleStatements::logInsert(m_side, key, logTime, QStringLiteral("01"), operation, original, novo, matricula, dialect());
        if ((error = m_db.executeInBatch(log)))
            return error;
    }
    return transaction.commit();
}

DbError RuleStore::insert(const RuleKey &key, const Money &percent, const QString &matricula)
{
    // The percentage is rounded once, so the statement and the log record the same value.
    const Money value = percent.rounded(2);
    // The rule's date is the server clock's date, not the workstation's.
    const QString sql = RuleStatements::insert(m_side, key, value, m_clock().date(), matricula, dialect());
    return writeWithLog(sql, key, QStringLiteral("INCLUSÃO"), QString(), formatLogPercent(value), matricula, true);
}

DbError RuleStore::change(const RuleKey &key, const Money &oldPercent, const Money &newPercent, const QString &matricula)
{
    const Money before = oldPercent.rounded(2);
    // Both values are rounded before they are compared, so 12.349 against 12.35 counts as no
    // change: the update still runs, but no log row is written.
    const Money after = newPercent.rounded(2);
    const QString sql = RuleStatements::update(m_side, key, after, m_clock().date(), matricula, dialect());
    return writeWithLog(sql, key, QStringLiteral("ALTERACAO"), formatLogPercent(before), formatLogPercent(after), matricula,
                        before != after);
}

DbError RuleStore::remove(const RuleKey &key, const Money &oldPercent, const QString &matricula)
{
    // The log keeps the removed percentage as the original value and leaves the new value empty.
    return writeWithLog(RuleStatements::remove(m_side, key), key, QStringLiteral("EXCLUSÃO"), formatLogPercent(oldPercent.rounded(2)),
                        QString(), matricula, true);
}

// An error is reported only when error is not null and the failure is not ErrNoCurrentRecord;
// either way a failed query yields an empty list.
QList<RuleStore::GridRow> RuleStore::rules(const QString &company, const QString &origin, const QString &category, DbError *error)
{
    QList<GridRow> rows;
    RecordSet rs = m_db.query(RuleStatements::gridLoad(m_side, company, origin, category, dialect()));
    if (!rs.ok()) {
        if (error && rs.error().number != ErrNoCurrentRecord)
            *error = rs.error();
        return rows;
    }
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.text(QStringLiteral("APLICACAODEST")), rs.money(QStringLiteral("PercRateio")).rounded(2),
                     rs.text(QStringLiteral("MATRATUAL")), rs.date(QStringLiteral("DATAATUAL"))});
    return rows;
}

RuleStore::Browsed RuleStore::browse(const QString &company, const QString &origin, const QString &category, bool next)
{
    Browsed b;
    // The codes are padded to 15 and 2 so the concatenated comparison lines up with the stored,
    // padded columns.
    b.origin = padCode(origin, 15);
    b.category = padCode(category, 2);
    b.found = browseWrapping(
        m_db, [&] { return RuleStatements::browse(m_side, company, b.origin, b.category, next, dialect()); },
        [&](RecordSet &rs) {
            // Only the first row found is read, and it replaces the position, so the next call
            // steps from the set just shown.
            b.origin = rs.text(QStringLiteral("APLICACAOORI"));
            b.category = rs.text(QStringLiteral("CATEGORIAORI"));
            b.destination = rs.text(QStringLiteral("APLICACAODEST"));
            b.percent = rs.money(QStringLiteral("PERCRATEIO")).rounded(2);
        },
        [&] {
            // Past the last set: start again from the other end.
            b.origin = next ? QString(15, QLatin1Char(' ')) : QString(15, QLatin1Char('Z'));
            // Blanks sort before every code and "ZZ" after them, so the second query starts from
            // the first set going forward or the last one going back.
            b.category = next ? QStringLiteral("  ") : QStringLiteral("ZZ");
        },
        b.error);
    return b;
}

} // namespace gtr
