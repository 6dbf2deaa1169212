/*
 * Builds and runs the SQL of the function catalogue search, then shapes its rows for the grid and
 * the printed list. sessionQuery fills a Query from the session and this product line's tables.
 * run sends three statements in order: restrictionSql decides whether the user has grants in the
 * company, existenceSql checks that anything matches, and only then listSql fetches rows, which
 * rowFrom converts. markOwnRows and keepOwnRowsOnly filter those rows against the main window's
 * menu entries. reportHeading and layoutReport print them.
 */
#include "access/FunctionsConsult.h"

#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"

namespace gtr {

namespace FunctionsConsult {

namespace {
// Both halves of the UNION ALL use this list, so their columns line up, and run reads the rows
// back by these aliases.
QString selectList(const QString &m)
{
    return QStringLiteral("SELECT  ") + m + QStringLiteral(".Funcao AS Funcao,") + QLatin1Char(' ') + m
        + QStringLiteral(".Descricao AS DescricaoF,") + QLatin1Char(' ') + m + QStringLiteral(".Modulo AS MODULO, ") + QLatin1Char(' ') + m
        + QStringLiteral(".Nome   AS NOME ");
}

// The restricted user's FROM and the three conditions every restricted statement shares.
QString restrictedJoin(const Query &q)
{
    // Joins the authorization and catalogue tables on Funcao, limited to the query's company and
    // user, so only granted functions survive.
    const QString &a = q.authorizationTable;
    const QString &m = q.catalogueTable;
    return QStringLiteral(" FROM ") + a + QStringLiteral(", ") + m + QLatin1Char(' ') + QStringLiteral(" WHERE ") + a
        + QStringLiteral(".CodigoEmp = '") + SqlSafeText(q.codigoEmp) + QStringLiteral("' ") + QStringLiteral("  AND  ") + a
        + QStringLiteral(".Matricula = '") + SqlSafeText(q.matricula) + QStringLiteral("' ") + QStringLiteral("  AND  ") + a
        + QStringLiteral(".Funcao    = ") + m + QStringLiteral(".Funcao ");
}

// The list of the user, without the matching headings above them.
QString matchingFunctions(const Query &q, bool restricted)
{
    const QString &m = q.catalogueTable;
    // SqlSafeText runs before likeValue, so the pattern test sees the escaped text.
    const QString like = likeValue(SqlSafeText(q.search));
    QString sql = selectList(m);
    if (restricted)
        sql += restrictedJoin(q) + QStringLiteral("  AND  ") + m + QStringLiteral(".Descricao LIKE '") + like + QStringLiteral("' ");
    else
        sql += QStringLiteral(" FROM ") + m + QLatin1Char(' ') + QStringLiteral(" WHERE ") + m + QStringLiteral(".Descricao LIKE '") + like
            + QStringLiteral("' ");
    if (q.todos)
        sql += QStringLiteral("  AND  ") + m + QStringLiteral(".Descricao NOT LIKE '%&%' ");
    return sql;
}

// The headings that match the text themselves or sit above a matching (granted) function.
QString matchingHeadings(const Query &q, bool restricted)
{
    const QString &a = q.authorizationTable;
    const QString &m = q.catalogueTable;
    const QString like = likeValue(SqlSafeText(q.search));
    QString sql = selectList(m);
    // In the restricted case, a heading also qualifies through a child function granted to the
    // same company and user as the outer row.
    if (restricted) {
        sql += restrictedJoin(q) + QStringLiteral("  AND  ((") + m + QStringLiteral(".Descricao LIKE '") + like + QStringLiteral("') ")
            + QStringLiteral(" OR (EXISTS (SELECT '1' FROM ") + a + QStringLiteral(" AUTORIZAMATR1, ") + m
            + QStringLiteral(" KORAMENUSEL1 ") + QStringLiteral(" WHERE AUTORIZAMATR1.CodigoEmp = ") + a + QStringLiteral(".CodigoEmp ")
            + QStringLiteral("  AND  AUTORIZAMATR1.Matricula = ") + a + QStringLiteral(".Matricula ")
            + parentTest(QStringLiteral("  AND ((RTRIM("), a, *q.dialect)
            + QStringLiteral("  AND  AUTORIZAMATR1.Funcao    = KORAMENUSEL1.Funcao ");
    } else {
        // Only the spacing after WHERE depends on the dialect; the condition is the same.
        const QString opening = q.dialect->blankAfterWhere() ? QStringLiteral(" WHERE ((RTRIM(") : QStringLiteral(" WHERE((RTRIM(");
        sql += QStringLiteral(" FROM ") + m + QLatin1Char(' ') + QStringLiteral(" WHERE ((") + m + QStringLiteral(".Descricao LIKE '")
            + like + QStringLiteral("') ") + QStringLiteral(" OR (EXISTS (SELECT '1' FROM ") + m + QStringLiteral(" KORAMENUSEL1 ")
            + parentTest(opening, m, *q.dialect);
    }
    // The child must match the search and not be a heading itself. The closing parentheses end the
    // EXISTS and OR groups that both branches open.
    return sql + QStringLiteral("  AND  KORAMENUSEL1.Descricao LIKE '") + like + QStringLiteral("' ")
        + QStringLiteral("  AND  KORAMENUSEL1.Descricao NOT LIKE '%&%'))) ") + QStringLiteral("  AND  ") + m
        + QStringLiteral(".Descricao LIKE '%&%' ");
}

} // namespace

const ProductLine &productLine(const QString &productCode)
{
    // The suite's other product lines would add their rows here.
    static const QList<ProductLine> lines = {
        {QStringLiteral("KORAGTR"), QStringLiteral("F"), QStringLiteral("10"), QStringLiteral("AutorizaMatr"),
         QStringLiteral("KoraMenuSel")},
    };
    for (const ProductLine &l : lines)
        if (l.productCode == productCode)
            return l;
    // An unknown code falls back to the first entry, which is the only line listed.
    return lines.first();
}

Query sessionQuery(const Session &session, const QString &search, bool todos)
{
    const SessionContext &s = session.context();
    const ProductLine &line = productLine(productCode());
    Query q;
    q.authorizationTable = line.authorizationTable;
    q.catalogueTable = line.catalogueTable;
    q.codigoEmp = s.codigoEmp;
    q.matricula = s.matricula;
    q.dialect = &currentDialect();
    q.search = search;
    q.todos = todos;
    return q;
}


bool isPattern(const QString &safeText) { return safeText.contains(QLatin1Char('%')) || safeText.contains(QLatin1Char('_')); }

QString likeValue(const QString &safeText)
{
    // For example, "  conta " becomes "%conta%", while "co_ta" is used untouched, spaces included.
    return isPattern(safeText) ? safeText : QLatin1Char('%') + safeText.trimmed() + QLatin1Char('%');
}

QString restrictionSql(const Query &q)
{
    // Any grant row for the user in the company makes the user restricted, whatever the search.
    return QStringLiteral("SELECT DISTINCT CodigoEmp AS EMPRESA FROM ") + q.authorizationTable + QLatin1Char(' ')
        + QStringLiteral(" WHERE CodigoEmp = '") + SqlSafeText(q.codigoEmp) + QStringLiteral("' ") + QStringLiteral("  AND  Matricula = '")
        + SqlSafeText(q.matricula) + QStringLiteral("' ");
}

QString existenceSql(const Query &q, bool restricted)
{
    const QString &a = q.authorizationTable;
    const QString &m = q.catalogueTable;
    const QString like = likeValue(SqlSafeText(q.search));
    // Both variants name their single column EMPRESA, so run can apply the same null check to
    // column 0.
    if (restricted)
        return QStringLiteral("SELECT DISTINCT CodigoEmp AS EMPRESA FROM ") + a + QStringLiteral(", ") + m + QLatin1Char(' ')
            + QStringLiteral(" WHERE ") + a + QStringLiteral(".CodigoEmp = '") + SqlSafeText(q.codigoEmp) + QStringLiteral("' ")
            + QStringLiteral("  AND  ") + a + QStringLiteral(".Matricula = '") + SqlSafeText(q.matricula) + QStringLiteral("' ")
            + QStringLiteral("  AND  ") + a + QStringLiteral(".Funcao    = ") + m + QStringLiteral(".Funcao ") + QStringLiteral("  AND  ")
            + m + QStringLiteral(".Descricao LIKE '") + like + QStringLiteral("' ") + QStringLiteral(" ORDER BY 1 ");
    return QStringLiteral("SELECT DISTINCT Funcao AS EMPRESA FROM ") + m + QLatin1Char(' ') + QStringLiteral(" WHERE ") + m
        + QStringLiteral(".Descricao LIKE '") + like + QStringLiteral("' ") + QStringLiteral(" ORDER BY 1 ");
}

QString listSql(const Query &q, bool restricted)
{
    // Rows are ordered by code (column 1) and then by module (column 3).
    if (!q.todos)
        return matchingFunctions(q, restricted) + QStringLiteral(" ORDER BY 1,3");
    return matchingHeadings(q, restricted) + QStringLiteral(" UNION ALL ") + matchingFunctions(q, restricted)
        + QStringLiteral(" ORDER BY 1,3");
}

QString lookupSql(const QString &catalogueTable)
{
    return QStringLiteral("SELECT DISTINCT Descricao AS CODIGO, Modulo AS NOME FROM ") + catalogueTable + QStringLiteral(" ORDER BY 1 ");
}

QString parentTest(const QString &opening, const QString &table, const Dialect &dialect)
{
    const QString function = QStringLiteral("KORAMENUSEL1.Funcao");
    // trimmedCodePrefix cuts one or two characters from the child code. Heading "F10" therefore
    // matches the children "F101" and "F1011".
    return opening + table + QStringLiteral(".Funcao) = ") + dialect.trimmedCodePrefix(function, 1) + QStringLiteral(") ")
        + QStringLiteral("  OR   (RTRIM(") + table + QStringLiteral(".Funcao) = ") + dialect.trimmedCodePrefix(function, 2)
        + QStringLiteral(")) ");
}

Row rowFrom(const QString &funcao, const QString &descricao, const QString &modulo, const QString &nome)
{
    Row row;
    const QString description = RTrim(descricao);
    row.heading = description.contains(QLatin1Char('&'));
    // For example, code "F101" with "Contas" gives "----Contas". A heading's description also
    // passes through RemoveAmpersands.
    row.text = QString(funcao.trimmed().size(), QLatin1Char('-')) + (row.heading ? RemoveAmpersands(description) : description);
    row.modulo = RTrim(modulo);
    row.funcao = RTrim(funcao);
    row.nome = RTrim(nome);
    return row;
}

bool belongsToMenu(const Row &row, const QList<CatalogueEntry> &menu, const ProductLine &line)
{
    const QString code = row.funcao.trimmed();
    // Blank codes and "0" never belong to a menu.
    if (code.isEmpty() || code == QLatin1String("0"))
        return false;
    const bool ours = code.startsWith(line.letter);
    // Own codes swap the line letter for the menu prefix: with letter "F" and prefix "10", "F1234"
    // gives the key "101234". Other codes are compared as they are.
    const QString key = ours ? line.menuPrefix + code.mid(1, 7) : code;
    for (const CatalogueEntry &e : menu) {
        // Only entries whose name starts with "mnu" (in any case) and whose help context is
        // non-zero take part.
        if (!e.name.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive) || e.helpContext == 0)
            continue;
        if (QString::number(e.helpContext) != key)
            continue;
        // An own code needs a caption with "." as its third character. A foreign code needs the
        // caption, after the same dashes, to equal the row's text.
        if (ours ? e.caption.size() > 2 && e.caption.at(2) == QLatin1Char('.')
                 : QString(code.size(), QLatin1Char('-')) + e.caption.trimmed() == row.text.trimmed())
            return true;
    }
    return false;
}

void markOwnRows(QList<Row> &rows, const QList<CatalogueEntry> &menu, const ProductLine &line)
{
    for (Row &row : rows)
        row.ownModule = belongsToMenu(row, menu, line);
}

bool keepOwnRowsOnly(QList<Row> &rows)
{
    QList<Row> kept;
    for (const Row &row : std::as_const(rows))
        if (row.ownModule)
            kept << row;
    // Kept rows lose their mark, so they are drawn in the default colour.
    for (Row &row : kept)
        row.ownModule = false;
    rows = kept;
    return !rows.isEmpty();
}

DbError run(DbSession &database, const Query &q, Result *result)
{
    *result = Result();
    // "No current record" counts as an empty result, not an error.
    auto failed = [](const RecordSet &rs) { return !rs.ok() && rs.error().number != ErrNoCurrentRecord; };
    RecordSet rs = database.query(restrictionSql(q));
    if (failed(rs))
        return rs.error();
    // The restriction result is closed before rs is reused for the next statement.
    result->restricted = rs.ok() && !rs.eof();
    rs.close();

    rs = database.query(existenceSql(q, result->restricted));
    if (failed(rs))
        return rs.error();
    // A row whose first column is null still counts as nothing found.
    result->found = rs.ok() && !rs.eof() && !rs.isNull(rs.columnName(0));
    rs.close();
    // When nothing matches, the list statement is never sent and rows stay empty.
    if (!result->found)
        return {};

    rs = database.query(listSql(q, result->restricted));
    if (failed(rs))
        return rs.error();
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        result->rows << rowFrom(rs.text(QStringLiteral("Funcao")), rs.text(QStringLiteral("DescricaoF")), rs.text(QStringLiteral("MODULO")),
                                rs.text(QStringLiteral("NOME")));
    rs.close();
    return {};
}


QString reportTitle(const ReportData &data)
{
    QString title = QStringLiteral("RELAÇÃO DE FUNÇÕES");
    // moduloAtual selects between naming the product code and "all modules".
    title += data.moduloAtual ? QStringLiteral(" DO MÓDULO ") + data.productCode : QStringLiteral(" DE TODOS OS MÓDULOS");
    if (data.todos)
        title += QStringLiteral(" MOSTRANDO MENUS INDEPENDENTE DA PESQUISA");
    return title;
}

int reportHeading(ListReport &report, const ReportData &data)
{
    report.down();
    report.rule();
    report.line(
        {{1, ModuleCaption(data.menuCaption) + data.empresaNome}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line(
        {{1, reportTitle(data)}, {133, QStringLiteral("DATA :")}, {140, data.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line();
    report.line({{1, QStringLiteral("DESCRIÇÃO DA FUNÇÃO: ") + data.search}});
    report.line();
    report.line(
        {{1, ListReport::placed(QStringLiteral("DESCRIÇÃO"), 102, QStringLiteral("MÓDULO")).leftJustified(ListReport::BlockColumns)}});
    report.rule();
    // Nine lines were written: the step down, two rules, five text lines and the column heading.
    return 9;
}

void layoutReport(ListReport &report, const ReportData &data)
{
    for (const Row &row : data.rows) {
        // Each row reserves one line before it is written and is counted after.
        report.need(1);
        const QString text = (row.heading ? QStringLiteral("* ") : QStringLiteral("  ")) + row.text.trimmed();
        // Both columns are cut as well as padded, to 100 and 54 characters, so a long description
        // cannot run into the module column.
        report.line(
            {{1, text.leftJustified(100, QLatin1Char(' '), true)}, {102, row.modulo.trimmed().leftJustified(54, QLatin1Char(' '), true)}});
        report.count(1);
    }
}

} // namespace FunctionsConsult

} // namespace gtr
