#include "allocation/SetBasedStatements.h"

namespace gtr::setbased {

namespace {

const QString kParts = QStringLiteral("GTR_RATEIO_PARTES");

bool sqlite(const Dialect &d) { return d.setBasedForm() == Dialect::SetBasedForm::Sqlite; }

QString n(qint64 v) { return QString::number(v); }

// The expressions that turn a parked value into what the streaming pass writes for it.
struct Forms {
    const Dialect &d;

    // A share as the streaming pass reads it and writes it: rounded to two decimals half up, a
    // negative one as zero. SQLite: in whole cents, from the decimal the share's text holds
    // (the form the driver hands the streaming pass; at most 15 significant digits). Decimals of
    // up to 15 digits map one to one and in order onto binary values, and a correctly rounded
    // division gives the binary value of the half cent, so comparing the text's value with it
    // decides the rounding exactly; the count of cents is an integer.
    //
    // Taking the text apart costs more than the rest of the share, so it is done only near a half
    // cent: the text differs from the binary value by less than 1e-14 of it, and where the
    // binary value lies further than 1e-11 of it (plus a constant for tiny ones) from a half
    // cent, both round alike and the binary value is rounded directly.
    QString share(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("(CASE WHEN %1 > 0 THEN ROUND(%1, 2) ELSE 0 END)").arg(c);
        const QString decimal = QStringLiteral("CAST(CAST(%1 AS TEXT) AS REAL)").arg(c);
        const QString cents = QStringLiteral("CAST(%1 * 100 AS INTEGER)").arg(decimal);
        const QString nearHalf = QStringLiteral("abs(%1 * 100 - CAST(%1 * 100 AS INTEGER) - 0.5) <= %1 * 1e-9 + 1e-9").arg(c);
        return QStringLiteral("(CASE WHEN %1 > 0 THEN (CASE WHEN %2 THEN %3 + (%4 >= (%3 + 0.5) / 100.0)"
                              " ELSE CAST(%1 * 100 + 0.5 AS INTEGER) END) ELSE 0 END)")
            .arg(c, nearHalf, cents, decimal);
    }
    // A sum of shares as the amount written.
    QString amount(const QString &sum) const { return sqlite(d) ? QStringLiteral("(%1) / 100.0").arg(sum) : sum; }
    // A negative share as the tally counts it (four decimals rounded, then two), or NULL.
    // SQLite: in cents.
    QString negative(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("(CASE WHEN ROUND(ROUND(%1, 4), 2) < 0 THEN ROUND(ROUND(%1, 4), 2) END)").arg(c);
        const QString t = QStringLiteral("CAST(%1 AS TEXT)").arg(c);
        const QString m = QStringLiteral("substr(%1, 2)").arg(t);
        const QString point = QStringLiteral("instr(%1 || '.', '.')").arg(m);
        const QString fraction = QStringLiteral("substr(%1, %2 + 1)").arg(m, point);
        const QString units = QStringLiteral("(CAST(substr(%1, 1, %2 - 1) AS INTEGER) * 10000 + CAST(substr(%3 || '0000', 1, 4) AS INTEGER)"
                                             " + (substr(%3 || '00000', 5, 1) >= '5'))")
                                  .arg(m, point, fraction);
        return QStringLiteral("(CASE WHEN %1 GLOB '-[0-9]*' AND NOT %2 GLOB '*[^0-9.]*' THEN -((%3 + 50) / 100)"
                              " WHEN %1 GLOB '-*' THEN -((CAST(ROUND(-%4 * 10000) AS INTEGER) + 50) / 100) END)")
            .arg(t, m, units, c);
    }
    // The day of a date text ("YYYY-MM-DD"), checked as the date literals check it.
    QString dayPart(const QString &c) const
    {
        return QStringLiteral("substr(%1, 1, 4) || '-' || substr(%1, 6, 2) || '-' || substr(%1, 9, 2)").arg(c);
    }
    QString dayValid(const QString &c) const
    {
        return QStringLiteral(
                   "substr(%1, 1, 10) GLOB '[0-9][0-9][0-9][0-9]?[0-9][0-9]?[0-9][0-9]' AND substr(%1, 1, 4) <> '0000' AND date(%2) = %2")
            .arg(c, dayPart(c));
    }
    // A text already in the stored form ("YYYY-MM-DD", day 28 at most) needs no date() to be
    // found valid: the checks above are for the rest.
    QString plainDay(const QString &c, const QString &rest) const
    {
        return QStringLiteral("%1 GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-2][0-9]%2' AND substr(%1, 6, 2) BETWEEN '01' AND '12'"
                              " AND substr(%1, 9, 2) BETWEEN '01' AND '28' AND substr(%1, 1, 4) <> '0000'")
            .arg(c, rest);
    }
    // The value a date column is written as: its day (NULL when it holds none).
    QString day(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("date_trunc('day', %1)").arg(c);
        return QStringLiteral(
                   "(CASE WHEN %2 IS NULL THEN NULL WHEN %1 THEN substr(%2, 1, 10) || ' 00:00:00' WHEN %3 THEN %4 || ' 00:00:00' END)")
            .arg(plainDay(c, QStringLiteral("*")), c, dayValid(c), dayPart(c));
    }
    QString hmsDigits(const QString &c) const { return QStringLiteral("substr(%1, 12, 8) GLOB '[0-9][0-9]?[0-9][0-9]?[0-9][0-9]'").arg(c); }
    // A date and time to the second (midnight when the text has no time).
    QString moment(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("date_trunc('second', %1)").arg(c);
        return QStringLiteral("(CASE WHEN %4 IS NULL THEN NULL WHEN %5 AND substr(%4, 12, 2) < '24' THEN substr(%4, 1, 19)"
                              " WHEN %1 THEN %2 || ' ' || (CASE WHEN %3 THEN (CASE WHEN substr(%4, 12, 2) < '24'"
                              " AND substr(%4, 15, 2) < '60' AND substr(%4, 18, 2) < '60'"
                              " THEN substr(%4, 12, 2) || ':' || substr(%4, 15, 2) || ':' || substr(%4, 18, 2) END)"
                              " ELSE '00:00:00' END) END)")
            .arg(dayValid(c), dayPart(c), hmsDigits(c), c, plainDay(c, QStringLiteral(" [0-2][0-9]:[0-5][0-9]:[0-5][0-9]*")));
    }
    // What the streaming pass compares: the digits of the day, or of the day and time.
    QString dayKey(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("COALESCE(to_char(%1, 'YYYYMMDD'), '')").arg(c);
        return QStringLiteral("(CASE WHEN substr(%1, 1, 10) GLOB '[0-9][0-9][0-9][0-9]?[0-9][0-9]?[0-9][0-9]'"
                              " THEN substr(%1, 1, 4) || substr(%1, 6, 2) || substr(%1, 9, 2) ELSE '' END)")
            .arg(c);
    }
    // Equal for the same digits of the day and time, whatever the separators: the stored form
    // is taken as it stands, the rest is rebuilt in it.
    QString momentKey(const QString &c) const
    {
        if (!sqlite(d))
            return QStringLiteral("date_trunc('second', %1)").arg(c);
        return QStringLiteral("(CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]*'"
                              " THEN substr(%1, 1, 19) WHEN substr(%1, 1, 10) GLOB '[0-9][0-9][0-9][0-9]?[0-9][0-9]?[0-9][0-9]' THEN %3"
                              " || ' ' || (CASE WHEN %2 THEN substr(%1, 12, 2) || ':' || substr(%1, 15, 2) || ':' || substr(%1, 18, 2)"
                              " ELSE '00:00:00' END) ELSE '' END)")
            .arg(c, hmsDigits(c), dayPart(c));
    }
    QString text(const QString &c) const { return QStringLiteral("COALESCE(%1, '')").arg(c); }
};

QString ord(const Dialect &d, const QString &alias) { return alias + QLatin1Char('.') + ordinal(d); }

QString range(const Dialect &d, const QString &alias, qint64 first, qint64 last)
{
    return ord(d, alias) + QStringLiteral(" BETWEEN ") + n(first) + QStringLiteral(" AND ") + n(last);
}

// The parked row `alias` that is the first share of group `group` in a range: the range is
// repeated so that the row is sought within it, not from the park's first row.
QString firstRowJoin(const Dialect &d, const QString &alias, const QString &group, qint64 first, qint64 last)
{
    return ord(d, alias) + QStringLiteral(" = ") + group + QStringLiteral(".F AND ") + range(d, alias, first, last);
}

QStringList prefixed(const QString &alias, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << alias + QLatin1Char('.') + c;
    return out;
}

QString equal(const QString &a, const QString &b, const QStringList &columns)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << a + QLatin1Char('.') + c + QStringLiteral(" = ") + b + QLatin1Char('.') + c;
    return parts.join(QStringLiteral(" AND "));
}

// "INSERT INTO <table> (<columns>) " from the batch writer's head.
QString insertInto(const QString &batchHead)
{
    QString head = batchHead;
    head.chop(QStringLiteral("VALUES ").size());
    return head;
}

QStringList instalmentIdentity(AllocationSide side) { return instalmentSourceColumns(side).mid(0, InstalmentColumns(side).category() + 1); }

QStringList instalmentResultIdentity(AllocationSide side)
{
    QStringList columns = {QStringLiteral("CodigoEmp"), QStringLiteral("CodigoUnidade")};
    if (side == AllocationSide::Expense)
        columns << QStringLiteral("TipoEmpresa") << QStringLiteral("CodigoEmpresa");
    return columns << QStringLiteral("CodigoDocumento") << QStringLiteral("Serie") << QStringLiteral("Numero") << QStringLiteral("Parcela")
                   << QStringLiteral("CodigoAplicacao") << QStringLiteral("CodigoCategoria");
}

// The stored result (alias S) of the identity of the share in alias T.
QString storedOf(const AllocationParameters &p, const QString &t)
{
    const QStringList source = instalmentIdentity(p.side);
    const QStringList result = instalmentResultIdentity(p.side);
    QStringList parts;
    for (int i = 0; i < source.size(); ++i)
        parts << QStringLiteral("S.") + result.at(i) + QStringLiteral(" = ") + t + QLatin1Char('.') + source.at(i);
    return parts.join(QStringLiteral(" AND "));
}

// The first share of each identity (F) over the parked rows, or a range of them.
QString firstShares(const Dialect &d, const QStringList &identity, const QString &where)
{
    return QStringLiteral("SELECT MIN(") + ord(d, QStringLiteral("T")) + QStringLiteral(") AS F, ")
        + prefixed(QStringLiteral("T"), identity).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + partsTable(d)
        + QStringLiteral(" T") + where + QStringLiteral(" GROUP BY ") + prefixed(QStringLiteral("T"), identity).join(QStringLiteral(", "));
}

// The shares of a range that the instalment pass writes (alias T): with an initial date,
// those of identities without a stored result paid on their first share's day.
QString instalmentShares(const Dialect &d, const AllocationParameters &p, qint64 first, qint64 last, const QString &select)
{
    const QString table = partsTable(d);
    if (!p.hasInitialDate())
        return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + table + QStringLiteral(" T WHERE ")
            + range(d, QStringLiteral("T"), first, last);
    const Forms f{d};
    const QStringList identity = instalmentIdentity(p.side);
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + table + QStringLiteral(" T JOIN (")
        + firstShares(d, identity, QStringLiteral(" WHERE ") + range(d, QStringLiteral("T"), first, last)) + QStringLiteral(") G0 ON ")
        + equal(QStringLiteral("T"), QStringLiteral("G0"), identity) + QStringLiteral(" JOIN ") + table + QStringLiteral(" F0 ON ")
        + firstRowJoin(d, QStringLiteral("F0"), QStringLiteral("G0"), first, last) + QStringLiteral(" WHERE ")
        + range(d, QStringLiteral("T"), first, last) + QStringLiteral(" AND ") + f.dayKey(QStringLiteral("T.RECEBIMENTO"))
        + QStringLiteral(" = ") + f.dayKey(QStringLiteral("F0.RECEBIMENTO")) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ")
        + instalmentResultTable(p.side) + QStringLiteral(" S WHERE ") + storedOf(p, QStringLiteral("T")) + QLatin1Char(')');
}

QString negativesOf(const Dialect &, const QString &unionOfShares)
{
    return QStringLiteral("SELECT COUNT(*) AS N, SUM(X) AS S FROM (") + unionOfShares + QStringLiteral(") Z WHERE X < 0");
}

} // namespace

bool supported(const Dialect &dialect) { return dialect.setBasedForm() != Dialect::SetBasedForm::None; }

// Named with its schema, so that a table of the same name elsewhere is never the one read or dropped.
QString partsTable(const Dialect &dialect) { return (sqlite(dialect) ? QStringLiteral("temp.") : QStringLiteral("pg_temp.")) + kParts; }

QString ordinal(const Dialect &dialect) { return sqlite(dialect) ? QStringLiteral("ROWID") : QStringLiteral("GTR_N"); }

QString parkSql(const Dialect &dialect, const QString &sourceSql)
{
    if (sqlite(dialect))
        return QStringLiteral("CREATE TEMP TABLE ") + kParts + QStringLiteral(" AS ") + sourceSql;
    // Numbered as the ordered statement gives them.
    return QStringLiteral("CREATE TEMP TABLE ") + kParts + QStringLiteral(" AS SELECT ROW_NUMBER() OVER () AS GTR_N, S.* FROM (")
        + sourceSql + QStringLiteral(") S");
}

QStringList afterParkSql(const Dialect &dialect)
{
    if (sqlite(dialect))
        return {};
    // The ranges and the first shares are found through the number; a temporary table has
    // no statistics until it is analysed, and without them a chunk reads the whole park. The
    // number's are enough for those plans, and far cheaper than every column's; its values run
    // evenly from 1, so the smallest sample tells their spread as well as a large one.
    return {QStringLiteral("CREATE INDEX ") + kParts + QStringLiteral("_N ON ") + partsTable(dialect) + QStringLiteral(" (GTR_N)"),
            QStringLiteral("ALTER TABLE ") + partsTable(dialect) + QStringLiteral(" ALTER COLUMN GTR_N SET STATISTICS 1"),
            QStringLiteral("ANALYZE ") + partsTable(dialect) + QStringLiteral(" (GTR_N)")};
}

QString dropSql(const Dialect &dialect) { return QStringLiteral("DROP TABLE IF EXISTS ") + partsTable(dialect); }

QString keptRowSql(const ResultScope &scope)
{
    // A condition that is not true keeps the row, NULL as much as false.
    return QStringLiteral("SELECT 1 AS K FROM ") + scope.table + QStringLiteral(" WHERE NOT COALESCE((") + scope.condition
        + QStringLiteral("), 0) LIMIT 1");
}

QString emptyingDeleteSql(const ResultScope &scope) { return QStringLiteral("DELETE FROM ") + scope.table; }

QString countSql(const Dialect &dialect, const QStringList &amountColumns)
{
    QStringList negative;
    for (const QString &c : amountColumns)
        negative << c + QStringLiteral(" < 0");
    return QStringLiteral("SELECT COUNT(*) AS N, SUM(CASE WHEN ") + negative.join(QStringLiteral(" OR "))
        + QStringLiteral(" THEN 1 ELSE 0 END) AS NEG FROM ") + partsTable(dialect);
}

QString keyChangesSql(const Dialect &dialect, const QStringList &keyColumns, const QList<qint64> &points)
{
    const QString differs = sqlite(dialect) ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS DISTINCT FROM ");
    QStringList parts;
    for (const QString &c : keyColumns)
        parts << QStringLiteral("T.") + c + differs + QStringLiteral("B.") + c;
    QStringList numbers;
    for (qint64 p : points)
        numbers << n(p);
    const QString table = partsTable(dialect);
    return QStringLiteral("SELECT (SELECT ") + ord(dialect, QStringLiteral("T")) + QStringLiteral(" FROM ") + table
        + QStringLiteral(" T WHERE ") + ord(dialect, QStringLiteral("T")) + QStringLiteral(" > ") + ord(dialect, QStringLiteral("B"))
        + QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY ") + ord(dialect, QStringLiteral("T"))
        + QStringLiteral(" LIMIT 1) AS E FROM ") + table + QStringLiteral(" B WHERE ") + ord(dialect, QStringLiteral("B"))
        + QStringLiteral(" IN (") + numbers.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY ") + ord(dialect, QStringLiteral("B"));
}

QString rangeSourceSql(const Dialect &dialect, const QStringList &columns, qint64 first, qint64 last)
{
    return QStringLiteral("SELECT ") + prefixed(QStringLiteral("T"), columns).join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + partsTable(dialect) + QStringLiteral(" T WHERE ") + range(dialect, QStringLiteral("T"), first, last)
        + QStringLiteral(" ORDER BY ") + ord(dialect, QStringLiteral("T"));
}

QString instalmentChunkSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last)
{
    const Forms f{dialect};
    const InstalmentColumns c(p.side);
    const QStringList columns = instalmentSourceColumns(p.side);
    const QStringList identity = instalmentIdentity(p.side);
    const QString sums = QStringLiteral("MIN(") + ord(dialect, QStringLiteral("T")) + QStringLiteral(") AS F, SUM(")
        + f.share(QStringLiteral("T.") + columns.at(c.valor())) + QStringLiteral(") AS V, SUM(")
        + f.share(QStringLiteral("T.") + columns.at(c.desconto())) + QStringLiteral(") AS D, SUM(")
        + f.share(QStringLiteral("T.") + columns.at(c.acrescimo())) + QStringLiteral(") AS A");
    const QString grouped = instalmentShares(dialect, p, first, last, sums) + QStringLiteral(" GROUP BY ")
        + prefixed(QStringLiteral("T"), identity).join(QStringLiteral(", "));
    QStringList values;
    for (int i = 0; i <= c.category(); ++i)
        values << f.text(QStringLiteral("FR.") + columns.at(i));
    for (int i : {c.emissao(), c.vencimento(), c.recebimento()})
        values << f.day(QStringLiteral("FR.") + columns.at(i));
    values << f.amount(QStringLiteral("G.V")) << f.amount(QStringLiteral("G.D")) << f.amount(QStringLiteral("G.A"));
    return insertInto(instalmentBatchInsertHead(p)) + QStringLiteral("SELECT ") + values.join(QStringLiteral(", "))
        + QStringLiteral(" FROM (") + grouped + QStringLiteral(") G JOIN ") + partsTable(dialect) + QStringLiteral(" FR ON ")
        + firstRowJoin(dialect, QStringLiteral("FR"), QStringLiteral("G"), first, last);
}

QString bankChunkSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last)
{
    using namespace BankColumn;
    const Forms f{dialect};
    const QStringList columns = bankSourceColumns();
    QStringList groupBy;
    for (int i = 0; i <= Categoria; ++i) {
        const QString column = QStringLiteral("T.") + columns.at(i);
        groupBy << (i == Data || i == Hora ? f.momentKey(column) : column);
    }
    QStringList values;
    for (int i = 0; i < Count; ++i) {
        const QString column = QStringLiteral("FR.") + columns.at(i);
        switch (i) {
        case Data:
        case Hora: values << f.moment(column); break;
        case ValorLiq: values << f.amount(QStringLiteral("G.V")); break;
        case Compensacao:
        case DataCad:
        case DataAlt:
        case DataComp: values << f.day(column); break;
        default: values << f.text(column); break;
        }
    }
    const QString table = partsTable(dialect);
    return insertInto(bankBatchInsertHead(p)) + QStringLiteral("SELECT ") + values.join(QStringLiteral(", "))
        + QStringLiteral(" FROM (SELECT MIN(") + ord(dialect, QStringLiteral("T")) + QStringLiteral(") AS F, SUM(")
        + f.share(QStringLiteral("T.") + columns.at(ValorLiq)) + QStringLiteral(") AS V FROM ") + table + QStringLiteral(" T WHERE ")
        + range(dialect, QStringLiteral("T"), first, last) + QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", "))
        + QStringLiteral(") G JOIN ") + table + QStringLiteral(" FR ON ")
        + firstRowJoin(dialect, QStringLiteral("FR"), QStringLiteral("G"), first, last);
}

QString instalmentNegativesSql(const Dialect &dialect, const AllocationParameters &p, qint64 first, qint64 last)
{
    const Forms f{dialect};
    const InstalmentColumns c(p.side);
    const QStringList columns = instalmentSourceColumns(p.side);
    QStringList arms;
    for (int i : {c.valor(), c.desconto(), c.acrescimo()})
        arms << instalmentShares(dialect, p, first, last, f.negative(QStringLiteral("T.") + columns.at(i)) + QStringLiteral(" AS X"));
    return negativesOf(dialect, arms.join(QStringLiteral(" UNION ALL ")));
}

QString bankNegativesSql(const Dialect &dialect, qint64 first, qint64 last)
{
    const Forms f{dialect};
    return negativesOf(dialect,
                       QStringLiteral("SELECT ") + f.negative(QStringLiteral("T.") + bankSourceColumns().at(BankColumn::ValorLiq))
                           + QStringLiteral(" AS X FROM ") + partsTable(dialect) + QStringLiteral(" T WHERE ")
                           + range(dialect, QStringLiteral("T"), first, last));
}

QString conflictsSql(const Dialect &dialect, const AllocationParameters &p)
{
    const Forms f{dialect};
    const QStringList identity = instalmentIdentity(p.side);
    const QString table = partsTable(dialect);
    const QString stored = QStringLiteral("S.") + instalmentResultIdentity(p.side).first();
    const QString shareDay = f.dayKey(QStringLiteral("T.RECEBIMENTO"));
    return QStringLiteral("SELECT ") + ord(dialect, QStringLiteral("T")) + QStringLiteral(" AS GTR_N, ")
        + prefixed(QStringLiteral("T"), identity).join(QStringLiteral(", ")) + QStringLiteral(", CASE WHEN ") + stored
        + QStringLiteral(" IS NULL THEN 'F' ELSE 'S' END AS KIND, CASE WHEN ") + stored
        + QStringLiteral(" IS NULL THEN F0.RECEBIMENTO ELSE S.Recebimento END AS OTHER, CASE WHEN ") + stored
        + QStringLiteral(" IS NOT NULL AND ") + shareDay + QStringLiteral(" = ") + f.dayKey(QStringLiteral("S.Recebimento"))
        + QStringLiteral(" THEN 1 ELSE 0 END AS SAMEDAY FROM ") + table + QStringLiteral(" T JOIN (")
        + firstShares(dialect, identity, QString()) + QStringLiteral(") G0 ON ")
        + equal(QStringLiteral("T"), QStringLiteral("G0"), identity) + QStringLiteral(" JOIN ") + table + QStringLiteral(" F0 ON ")
        + ord(dialect, QStringLiteral("F0")) + QStringLiteral(" = G0.F LEFT JOIN ") + instalmentResultTable(p.side)
        + QStringLiteral(" S ON ") + storedOf(p, QStringLiteral("T")) + QStringLiteral(" WHERE ") + stored
        + QStringLiteral(" IS NOT NULL OR (") + ord(dialect, QStringLiteral("T")) + QStringLiteral(" <> G0.F AND ") + shareDay
        + QStringLiteral(" <> ") + f.dayKey(QStringLiteral("F0.RECEBIMENTO")) + QStringLiteral(") ORDER BY ")
        + ord(dialect, QStringLiteral("T"));
}

} // namespace gtr::setbased
