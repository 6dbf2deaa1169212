/*
 * Builds the SQL texts for the per-unit list of categories to disregard (table CategoriaGTR) and
 * runs them through DisregardedCategories, which holds a session, its database and a clock that
 * supplies the server date. exists(), insert() and remove() each work on one company/unit/category
 * key. rows() lists one unit joined to the category names, and browse() steps from a unit to the
 * nearest other unit that has rows. copyToCompanies() first checks the user's permitted companies
 * in a range and reads the source company's default unit. It then queues one insert-select per
 * other company, into that company's default unit, and hands the queue to runBulkSteps.
 */
#include "rules/DisregardedCategories.h"

#include "data/SqlText.h"

namespace gtr {

namespace {

// find, insert, remove, grid and copyToCompany pass unit codes through here with UnitWidth, so the
// text that is written and the text that is compared have the same width.
QString unit(const QString &c) { return sqlCode(c, UnitWidth); }

} // namespace

namespace CategoryStatements {

// Matches the full three-part key, so any row returned means the category is already disregarded
// for that unit.
QString find(const QString &company, const QString &unitCode, const QString &category)
{
    return QStringLiteral("SELECT * FROM CategoriaGTR ") + QStringLiteral("WHERE CodigoEmp     = '") + sqlCompany(company)
        + QStringLiteral("'") + QStringLiteral(" AND  CodigoUnidade = '") + unit(unitCode) + QStringLiteral("'")
        + QStringLiteral(" AND  Categoria     = '") + sqlCategory(category) + QStringLiteral("'");
}

// The date is placed without quotes, so the text from the dialect's sqlDate stands as the whole
// literal. The user's code is stored in MatrAtual.
QString insert(const QString &company, const QString &unitCode, const QString &category, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect)
{
    return QStringLiteral("INSERT INTO CategoriaGTR (") + QStringLiteral("  CodigoEmp,") + QStringLiteral("  CodigoUnidade,")
        + QStringLiteral("  Categoria,") + QStringLiteral("  DataAtual,") + QStringLiteral("  MatrAtual )") + QStringLiteral("  VALUES ")
        + QStringLiteral("( '") + sqlCompany(company) + QStringLiteral("', ") + QStringLiteral("  '") + unit(unitCode)
        + QStringLiteral("', ") + QStringLiteral("  '") + sqlCategory(category) + QStringLiteral("', ") + QStringLiteral("   ")
        + dialect.sqlDate(serverDate) + QStringLiteral(", ") + QStringLiteral("  '") + SqlQuoted(matricula) + QStringLiteral("' )");
}

// Uses the same key text as find, so the row that exists() reports is the row this deletes.
QString remove(const QString &company, const QString &unitCode, const QString &category)
{
    return QStringLiteral("DELETE FROM CategoriaGTR ") + QStringLiteral("WHERE CodigoEmp     = '") + sqlCompany(company)
        + QStringLiteral("'") + QStringLiteral(" AND  CodigoUnidade = '") + unit(unitCode) + QStringLiteral("'")
        + QStringLiteral(" AND  Categoria     = '") + sqlCategory(category) + QStringLiteral("'");
}

// The inner join on Categoria.Codigo leaves out any stored category that has no Categoria row.
// ORDER BY 1 sorts by category code, and the aliases are the names rows() reads.
QString grid(const QString &company, const QString &unitCode)
{
    return QStringLiteral("SELECT CategoriaGTR.Categoria AS Categoria, ") + QStringLiteral("       Categoria.Nome AS DESCCATEGORIA,  ")
        + QStringLiteral("       Categoria.Grupo AS TIPOCATEGORIA,  ") + QStringLiteral("       CategoriaGTR.DataAtual AS DATAATUAL, ")
        + QStringLiteral("       CategoriaGTR.MatrAtual AS MatrAtual ") + QStringLiteral(" FROM CategoriaGTR,Categoria ")
        + QStringLiteral(" WHERE CategoriaGTR.CodigoEmp       = '") + sqlCompany(company) + QStringLiteral("'")
        + QStringLiteral("  AND  CategoriaGTR.CodigoUnidade   = '") + unit(unitCode) + QStringLiteral("'")
        + QStringLiteral("  AND  CategoriaGTR.Categoria = Categoria.Codigo ") + QStringLiteral(" ORDER BY 1 ");
}

// The comparison is strict, so the starting unit itself is never returned. For "previous",
// descending order puts the nearest lower unit first. The unit is only quoted here, not padded, so
// the caller pads it before calling.
QString browse(const QString &company, const QString &unitCode, bool next)
{
    return QStringLiteral("SELECT * FROM CategoriaGTR ") + QStringLiteral("WHERE CodigoEmp       = '") + sqlCompany(company)
        + QStringLiteral("'")
        + (next ? QStringLiteral(" AND  CodigoUnidade > '") + SqlQuoted(unitCode) + QStringLiteral("' ORDER BY CodigoUnidade ")
                : QStringLiteral(" AND  CodigoUnidade < '") + SqlQuoted(unitCode) + QStringLiteral("' ORDER BY CodigoUnidade DESC"));
}

// Lists all units of the company for a lookup.
QString unitLookup(const QString &company)
{
    return QStringLiteral("SELECT Codigo, Nome FROM Unidade WHERE CodigoEmp = '") + sqlCompany(company)
        + QStringLiteral("' ORDER BY Codigo");
}

// Lists only units that have rows. The row count per unit is placed in the column aliased NOME, so
// the lookup shows a code beside its count.
QString usedUnitLookup(const QString &company)
{
    return QStringLiteral("SELECT CodigoUnidade AS Codigo, COUNT(*) AS NOME FROM CategoriaGTR WHERE CodigoEmp = '") + sqlCompany(company)
        + QStringLiteral("' GROUP BY CodigoUnidade ORDER BY CodigoUnidade ");
}

// Uses the same order as unitLookup. The caller reads only the first row, which is the lowest
// code.
QString defaultUnit(const QString &company)
{
    return QStringLiteral("SELECT Codigo FROM Unidade WHERE CodigoEmp = '") + sqlCompany(company) + QStringLiteral("' ORDER BY Codigo");
}

// Finds the companies in the range, other than the current one, where the matricula holds a
// permission that also matches a GRLAMATR row and an Empresa row. The result is used only to tell
// whether any such company exists.
QString permittedCompanies(const QString &company, const QString &initial, const QString &final_, const QString &matricula)
{
    return QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO ") + QStringLiteral(" FROM Permissao,GRLAMATR,Empresa ")
        + QStringLiteral(" WHERE Permissao.CodigoEmp <> '") + sqlCompany(company) + QStringLiteral("' ")
        + QStringLiteral("  AND Permissao.CodigoEmp  >= '") + sqlCompany(initial) + QStringLiteral("' ")
        + QStringLiteral("  AND Permissao.CodigoEmp  <= '") + sqlCompany(final_) + QStringLiteral("' ")
        + QStringLiteral("  AND Permissao.Matricula   = '") + SqlQuoted(matricula) + QStringLiteral("' ")
        + QStringLiteral("  AND Permissao.Matricula   = GRLAMATR.AMATR_MATRICULA ")
        + QStringLiteral("  AND Permissao.CodigoEmp   = Empresa.Codigo ") + QStringLiteral(" ORDER BY 1 ");
}

// Finds the companies to copy to, with the same range and the same exclusion of the current
// company, joining each Permissao row of the matricula to Empresa.
QString targetCompanies(const QString &company, const QString &initial, const QString &final_, const QString &matricula)
{
    return QStringLiteral("SELECT Empresa.Codigo AS CODIGO ") + QStringLiteral(" FROM Empresa, Permissao ")
        + QStringLiteral(" WHERE Empresa.Codigo <> '") + sqlCompany(company) + QStringLiteral("' ")
        + QStringLiteral("  AND  Empresa.Codigo >= '") + sqlCompany(initial) + QStringLiteral("' ")
        + QStringLiteral("  AND  Empresa.Codigo <= '") + sqlCompany(final_) + QStringLiteral("' ")
        + QStringLiteral("  AND  Permissao.CodigoEmp = Empresa.Codigo ") + QStringLiteral("  AND  Permissao.Matricula = '")
        + SqlQuoted(matricula) + QStringLiteral("' ") + QStringLiteral(" ORDER BY 1 ");
}

// The insert-select copies every category of the source company/unit into the target company/unit,
// stamped with the server date and the matricula. NOT EXISTS over the alias NOVODOC skips
// categories the target unit already holds, so repeating the copy adds nothing twice.
QString copyToCompany(const QString &target, const QString &targetUnit, const QDate &serverDate, const QString &matricula,
                      const QString &company, const QString &sourceUnit, const Dialect &dialect)
{
    return QStringLiteral("INSERT INTO CATEGORIAGTR ") + QStringLiteral(" SELECT '") + sqlCompany(target) + QStringLiteral("','")
        + unit(targetUnit) + QStringLiteral("',") + QStringLiteral("  CATEGORIA, ") + QStringLiteral("  ") + dialect.sqlDate(serverDate)
        + QStringLiteral(", ") + QStringLiteral(" '") + SqlQuoted(matricula) + QStringLiteral("' ") + QStringLiteral(" FROM CATEGORIAGTR ")
        + QStringLiteral(" WHERE CodigoEmp = '") + sqlCompany(company) + QStringLiteral("' ") + QStringLiteral("  AND  CodigoUnidade = '")
        + unit(sourceUnit) + QStringLiteral("' ") + QStringLiteral("  AND NOT EXISTS (SELECT * FROM CATEGORIAGTR NOVODOC ")
        + QStringLiteral(" WHERE NOVODOC.CodigoEmp     = '") + sqlCompany(target) + QStringLiteral("' ")
        + QStringLiteral("  AND  NOVODOC.CodigoUnidade = '") + unit(targetUnit) + QStringLiteral("' ")
        + QStringLiteral("  AND  NOVODOC.CATEGORIA     = CATEGORIAGTR.CATEGORIA) ");
}

QString companyLookup(const QString &matricula)
{
    return QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO, Empresa.NomeAbrev AS NOME ")
        + QStringLiteral("FROM Permissao,Empresa WHERE Permissao.Matricula = '") + SqlQuoted(matricula) + QStringLiteral("' ")
        + QStringLiteral(" AND Permissao.CodigoEmp = Empresa.Codigo ORDER BY 1 ");
}

} // namespace CategoryStatements

// The default clock asks the database for the server time, in the session's dialect, on each call.
// setClock replaces it.
DisregardedCategories::DisregardedCategories(Session &session)
    : m_session(session), m_db(session.db()), m_clock([this] { return m_db.serverNow(m_session.dialect()); })
{
}

const Dialect &DisregardedCategories::dialect() const { return m_session.dialect(); }

// Any row of the find statement counts as present. A query failure is reported through error when
// one is given.
bool DisregardedCategories::exists(const QString &company, const QString &unitCode, const QString &category, DbError *error)
{
    return hasRows(m_db, CategoryStatements::find(company, unitCode, category), error);
}

// The clock is read on each insert, so the stored date is the server date at that moment.
DbError DisregardedCategories::insert(const QString &company, const QString &unitCode, const QString &category, const QString &matricula)
{
    return m_db.execute(CategoryStatements::insert(company, unitCode, category, m_clock().date(), matricula, dialect()));
}

DbError DisregardedCategories::remove(const QString &company, const QString &unitCode, const QString &category)
{
    return m_db.execute(CategoryStatements::remove(company, unitCode, category));
}

// A failure numbered ErrNoCurrentRecord is treated as an empty grid and is not reported. Any other
// failure goes to error, and an empty list is returned.
QList<DisregardedCategories::Row> DisregardedCategories::rows(const QString &company, const QString &unitCode, DbError *error)
{
    QList<Row> rows;
    RecordSet rs = m_db.query(CategoryStatements::grid(company, unitCode));
    if (!rs.ok()) {
        if (error && rs.error().number != ErrNoCurrentRecord)
            *error = rs.error();
        return rows;
    }
    // Columns are read by the aliases that grid() gives, in the order of Row's fields.
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.text(QStringLiteral("Categoria")), rs.text(QStringLiteral("DESCCATEGORIA")),
                     rs.text(QStringLiteral("TIPOCATEGORIA")), rs.date(QStringLiteral("DATAATUAL")), rs.text(QStringLiteral("MatrAtual"))});
    return rows;
}

DisregardedCategories::Browsed DisregardedCategories::browse(const QString &company, const QString &unitCode, bool next)
{
    Browsed b;
    // The typed unit is padded to UnitWidth before the strict comparison, so it has the width that
    // stored codes are written with.
    b.unit = padCode(unitCode, UnitWidth);
    // The statement lambda reads b.unit by reference. A statement built after the wrap step has
    // run therefore uses the wrap value, not the typed unit.
    b.found = browseWrapping(
        m_db, [&] { return CategoryStatements::browse(company, b.unit, next); },
        [&](RecordSet &rs) {
            // Each row that is read overwrites b.unit and b.category with that row's unit and
            // category.
            b.unit = rs.text(QStringLiteral("CodigoUnidade"));
            b.category = rs.text(QStringLiteral("CATEGORIA"));
        },
        // Past the last unit: start again from the other end, once.
        [&] { b.unit = next ? QString(15, QLatin1Char(' ')) : QString(15, QLatin1Char('Z')); }, b.error);
    return b;
}

// Errors other than ErrNoCurrentRecord are shown to the user here. Callers get UnitWidth blanks
// both on an error and for a company without units, so they test the result with trimmed().
QString DisregardedCategories::defaultUnit(const QString &company)
{
    RecordSet rs = m_db.query(CategoryStatements::defaultUnit(company));
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            ShowErrorBox(m_session, rs.error(), QStringLiteral("Erro obtendo Unidade padrão da Empresa: ") + company);
        return QString(UnitWidth, QLatin1Char(' '));
    }
    return rs.eof() ? QString(UnitWidth, QLatin1Char(' ')) : rs.text(QStringLiteral("Codigo"));
}

BulkOutcome DisregardedCategories::copyToCompanies(const QString &company, const QString &initial, const QString &final_,
                                                   const QString &matricula)
{
    BulkOutcome out;
    // The day is read once, so every company copied to gets the same date, even if the copy runs
    // past midnight.
    const QDate day = m_clock().date();
    // Having no permitted company, with no error, is a warning for the user rather than an error.
    // A failed query leaves its error in out.error and sets no message.
    if (!hasRows(m_db, CategoryStatements::permittedCompanies(company, initial, final_, matricula), &out.error)) {
        if (!out.error) {
            out.emptyMessage = QStringLiteral("Não existe(m) Empresa(s) onde o usuário possua permissão de acesso ao sistema "
                                              "no intervalo informado.");
            out.emptyWarning = true;
        }
        return out;
    }
    // The copied rows come from the current company's default unit, which is its lowest unit code.
    const QString source = defaultUnit(company);
    QStringList targets;
    {
        RecordSet rs = m_db.query(CategoryStatements::targetCompanies(company, initial, final_, matricula));
        // ErrNoCurrentRecord here means there are no targets: rs.ok() is false, so the loop below
        // stops at once and the list stays empty.
        if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
            out.error = rs.error();
            return out;
        }
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            targets << rs.text(QStringLiteral("CODIGO"));
    }
    QList<BulkStep> steps;
    for (const QString &target : targets) {
        // A target without units reads as a blank default unit and gets no step.
        const QString targetUnit = defaultUnit(target);
        if (!targetUnit.trimmed().isEmpty())
            steps.append({target, {CategoryStatements::copyToCompany(target, targetUnit, day, matricula, company, source, dialect())}});
    }
    // Each step carries its target company code and its single insert statement.
    runBulkSteps(m_db, steps, out);
    return out;
}

} // namespace gtr
