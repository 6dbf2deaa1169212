/*
 * Builds the SQL text for the application and category pickers from the filter structs the windows
 * fill in. Each picker has a condition builder and a full statement builder. The condition builder
 * starts with the join of its two tables and appends one AND term per filter that counts. The full
 * builder puts the column list in front of that condition and the ordering after it. Typed texts
 * reach the statement through like() and pickerFilterText, so a one-character entry adds nothing.
 * Nothing is run here: callers execute the returned strings.
 */
#include "services/PickerStatements.h"

#include "data/SqlText.h"

namespace gtr {

namespace {

// The company code as it is spliced between quotes in every company condition of this file:
// widened by padCode to 2, then passed through SqlQuoted.
QString company(const QString &code) { return SqlQuoted(padCode(code, 2)); }

// " AND <column> LIKE '<text>' " for a filter that counts, nothing otherwise.
QString like(const QString &lead, const QString &typed)
{
    const QString text = pickerFilterText(typed);
    return text.isEmpty() ? QString() : lead + text + QStringLiteral("' ");
}

} // namespace

QString pickerFilterText(const QString &typed)
{
    // The length is measured before SqlSafeText: "" and "A" return empty and add no condition,
    // while "AB" is spliced with no "%" added around it.
    if (typed.size() <= 1)
        return {};
    return SqlSafeText(typed);
}

bool ApplicationFilter::anyUse() const
{
    // Scans indices 1 to 6 inclusive, so UseContracts counts as a use here, although the condition
    // builder handles it apart from the Permite columns; index 0 is never read.
    for (int i = UsePayables; i <= UseContracts; ++i)
        if (uses[i])
            return true;
    return false;
}

QString applicationPickerCondition(const ApplicationFilter &f)
{
    // This is the join of GRLAAPLC with SUPAEMPR on company type and code. Every later term begins
    // with AND and relies on this WHERE.
    QString sql = QStringLiteral(" WHERE AAPLC_TIPO_EMPR = AEMPR_TIPO  ") + QStringLiteral(" AND AAPLC_COD_EMPR  = AEMPR_CODIGO ");
    sql += like(QStringLiteral(" AND AAPLC_CODIGO LIKE '"), f.code);
    sql += like(QStringLiteral("AND AAPLC_ABREVIADA LIKE '"), f.abbreviated);
    sql += like(QStringLiteral("AND AAPLC_DESCRICAO LIKE '"), f.description);
    // Both boxes ticked, or both clear, add no term and let every application through; only one
    // box on its own filters AAPLC_ENCERRADA.
    if (f.open && !f.closed)
        sql += QStringLiteral(" AND AAPLC_ENCERRADA = 'N' ");
    else if (!f.open && f.closed)
        sql += QStringLiteral(" AND AAPLC_ENCERRADA = 'S' ");
    // The status box holds one character: it filters by equality.
    const QString status = SqlSafeText(f.status.trimmed());
    // The text is trimmed first, so " S " counts. An empty box, or one holding two or more
    // characters, adds no term.
    if (status.size() == 1)
        sql += QStringLiteral(" AND AAPLC_STATUS = '") + status + QStringLiteral("' ");
    // Opens an EXISTS over GRLAAPDT that stays open, so the centre and application terms below
    // land inside it; its parenthesis is closed only at the terms step.
    sql += QStringLiteral(" AND EXISTS (SELECT * FROM GRLAAPDT ") + QStringLiteral(" WHERE AAPDT_EMPRESA = '") + company(f.company)
        + QStringLiteral("' ");
    sql += like(QStringLiteral("AND AAPDT_CENTRO LIKE '"), f.centre);
    sql += QStringLiteral(" AND  AAPDT_APLICACAO = AAPLC_CODIGO ");
    // Indexed like ApplicationUse, so columns[i] is the Permite column of use i. Slot 0 is null
    // because index 0 is unused, and UseContracts (6) has no column and lies past the loop.
    static const char *const columns[] = {
        nullptr, "AAPDT_PERMITE_CPG", "AAPDT_PERMITE_CRB", "AAPDT_PERMITE_CTB", "AAPDT_PERMITE_ORC", "AAPDT_PERMITE_ATV"};
    QString terms;
    // Ticked uses are joined with OR: a detail row passes when any one of them is 'S'.
    for (int i = UsePayables; i <= UseFixedAssets; ++i) {
        if (!f.uses[i])
            continue;
        terms +=
            (terms.isEmpty() ? QStringLiteral("     ") : QStringLiteral(" OR  ")) + QLatin1String(columns[i]) + QStringLiteral(" = 'S' ");
    }
    // Closes the EXISTS. With uses 1 and 3 ticked this appends " AND (     AAPDT_PERMITE_CPG = 'S'
    // OR  AAPDT_PERMITE_CTB = 'S'  )) ", where the first parenthesis ends the OR group and the
    // second ends the subquery. With none ticked, only " ) " is added.
    sql += terms.isEmpty() ? QStringLiteral(" ) ") : QStringLiteral(" AND (") + terms + QStringLiteral(" )) ");
    // Contracts are a separate EXISTS over INFOCONTR for the same company. It is ANDed with the
    // GRLAAPDT test, not ORed with the other uses.
    if (f.uses[UseContracts])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM INFOCONTR ") + QStringLiteral(" WHERE INFOCONTR.CodigoEmp = '")
            + company(f.company) + QStringLiteral("' ") + QStringLiteral(" AND   INFOCONTR.Aplicacao = AAPLC_CODIGO ) ");
    return sql;
}

QString applicationPickerSql(const ApplicationFilter &filter)
{
    return QStringLiteral("SELECT AAPLC_CODIGO        AS CODIGO     ,") + QStringLiteral("       AAPLC_DESCRICAO     AS DESCRICAO  ,")
        + QStringLiteral("       AAPLC_ABREVIADA     AS ABREVIADA  ,") + QStringLiteral("       AAPLC_DATA_CAD      AS DATA_CAD   ,")
        + QStringLiteral("       AAPLC_DATA_INI      AS DATA_INI   ,") + QStringLiteral("       AAPLC_DATA_ATU      AS DATA_ATU   ,")
        + QStringLiteral("       AAPLC_DATA_ENC      AS DATA_ENC   ,") + QStringLiteral("       AAPLC_MATR_ENC      AS MATR_ENC   ,")
        + QStringLiteral("       AAPLC_STATUS        AS STATUS     ,") + QStringLiteral("       AAPLC_ENCERRADA     AS ENCERRADA  ,")
        + QStringLiteral("       AAPLC_TIPO_EMPR     AS TIPO_EMPR  ,") + QStringLiteral("       AAPLC_COD_EMPR      AS COD_EMPR   ,")
        + QStringLiteral("       AEMPR_RAZAO_SOCIAL  AS RAZAO_SOCIAL ") + QStringLiteral(" FROM GRLAAPLC,SUPAEMPR ")
        + applicationPickerCondition(filter) + QStringLiteral(" ORDER BY AAPLC_CODIGO");
}

QString applicationUnitsSql(const QString &companyCode, const QString &application)
{
    // Returns one row per unit of the company in which the application appears, with its centre
    // and its five Permite flags. The application code is padded to 15, and ORDER BY 1 sorts on
    // the unit.
    return QStringLiteral("SELECT AAPDT_UNIDADE       AS UNIDADE,") + QStringLiteral("       AAPDT_CENTRO        AS CENTRO,")
        + QStringLiteral("       AAPDT_PERMITE_CPG   AS PERMITE_CPG,") + QStringLiteral("       AAPDT_PERMITE_CRB   AS PERMITE_CRB,")
        + QStringLiteral("       AAPDT_PERMITE_CTB   AS PERMITE_CTB,") + QStringLiteral("       AAPDT_PERMITE_ORC   AS PERMITE_ORC,")
        + QStringLiteral("       AAPDT_PERMITE_ATV   AS PERMITE_ATV ") + QStringLiteral(" FROM GRLAAPDT ")
        + QStringLiteral("WHERE AAPDT_EMPRESA   = '") + company(companyCode) + QStringLiteral("' ")
        + QStringLiteral(" AND  AAPDT_APLICACAO = '") + SqlQuoted(padCode(application, 15)) + QStringLiteral("' ")
        + QStringLiteral(" ORDER BY 1 ");
}

QString categoryPickerCondition(const CategoryFilter &f)
{
    const QString emp = company(f.company);
    QString sql = QStringLiteral(" WHERE Categoria.Classe = ClasseCategoria.Codigo ");
    const bool expense = f.attributes[AttrExpense];
    const bool revenue = f.attributes[AttrRevenue];
    // Follows the same rule as the open/closed boxes: expense alone keeps Grupo 'D', revenue alone
    // keeps 'R', and both or neither leave Grupo free.
    if (expense && !revenue)
        sql += QStringLiteral(" AND Categoria.Grupo = 'D' ");
    else if (revenue && !expense)
        sql += QStringLiteral(" AND Categoria.Grupo = 'R' ");
    sql += like(QStringLiteral(" AND Categoria.Codigo LIKE '"), f.code);
    sql += like(QStringLiteral(" AND Categoria.CodigoAlt LIKE '"), f.alternative);
    sql += like(QStringLiteral("AND Categoria.Nome LIKE '"), f.abbreviated);
    sql += like(QStringLiteral("AND Categoria.Descricao LIKE '"), f.description);
    sql += like(QStringLiteral("AND Categoria.ContaContabil LIKE '"), f.account);
    sql += like(QStringLiteral("AND Categoria.Classe LIKE '"), f.classe);
    // Inativa '0' selects active categories and '1' inactive ones; both boxes or neither add
    // nothing.
    if (f.open && !f.closed)
        sql += QStringLiteral(" AND Categoria.Inativa = '0' ");
    else if (!f.open && f.closed)
        sql += QStringLiteral(" AND Categoria.Inativa = '1' ");
    if (f.advance)
        sql += QStringLiteral(" AND Categoria.PermAdiant = 'S' ");
    if (f.transfer)
        sql += QStringLiteral(" AND Categoria.PermTransf = 'S' ");
    // Each attribute box below adds its own AND EXISTS, so a category must meet every ticked
    // attribute. Within one attribute, the alternative tables are ORed.
    if (f.attributes[AttrAccounting])
        sql += QStringLiteral(" AND EXISTS (SELECT * FROM CCategoriaAplicacao ")
            + QStringLiteral(" WHERE CCategoriaAplicacao.CodigoEmp = '") + emp + QStringLiteral("' ")
            + QStringLiteral("  AND  CCategoriaAplicacao.Categoria = Categoria.Codigo) ");
    if (f.attributes[AttrBudget])
        sql += QStringLiteral(" AND (EXISTS (SELECT * FROM CatEmpOrcamento ") + QStringLiteral(" WHERE CatEmpOrcamento.CodigoEmp = '") + emp
            + QStringLiteral("' ") + QStringLiteral("  AND  CatEmpOrcamento.Codigo = Categoria.Codigo) ")
            + QStringLiteral(" OR EXISTS (SELECT * FROM CategoriaOrcamento ") + QStringLiteral(" WHERE CategoriaOrcamento.CodigoEmp = '")
            + emp + QStringLiteral("' ") + QStringLiteral("  AND  CategoriaOrcamento.Codigo = Categoria.Codigo)) ");
    if (f.attributes[AttrResults])
        sql += QStringLiteral(" AND (EXISTS (SELECT * FROM RateioDespesa ") + QStringLiteral(" WHERE RateioDespesa.CodigoEmp = '") + emp
            + QStringLiteral("' ") + QStringLiteral("  AND  RateioDespesa.CategoriaOri = Categoria.Codigo) ")
            + QStringLiteral(" OR EXISTS (SELECT * FROM RateioReceita ") + QStringLiteral(" WHERE RateioReceita.CodigoEmp = '") + emp
            + QStringLiteral("' ") + QStringLiteral("  AND  RateioReceita.CategoriaOri = Categoria.Codigo) ")
            + QStringLiteral(" OR EXISTS (SELECT * FROM CategoriaGTR ") + QStringLiteral(" WHERE CategoriaGTR.CodigoEmp = '") + emp
            + QStringLiteral("' ") + QStringLiteral("  AND  CategoriaGTR.Categoria = Categoria.Codigo)) ");
    // Unlike the other attribute subqueries, this one carries no company condition.
    if (f.attributes[AttrServices])
        sql += QStringLiteral(" AND EXISTS (SELECT * FROM CodNFSE WHERE CodNFSE.Categoria = Categoria.Codigo) ");
    return sql;
}

QString categoryPickerSql(const CategoryFilter &filter)
{
    return QStringLiteral("SELECT Categoria.CODIGO        AS CODIGO,") + QStringLiteral("       Categoria.CODIGOALT     AS CODIGOALT,")
        + QStringLiteral("       Categoria.DESCRICAO     AS DESCRICAO,") + QStringLiteral("       Categoria.Nome          AS ABREVIADA,")
        + QStringLiteral("       Categoria.Grupo         AS GRUPO,") + QStringLiteral("       Categoria.Inativa       AS STATUS,")
        + QStringLiteral("       Categoria.PermAdiant    AS ADT,") + QStringLiteral("       Categoria.PermTransf    AS TRANSF,")
        + QStringLiteral("       Categoria.ContaContabil AS ContaContabil,") + QStringLiteral("       Categoria.Classe        AS Classe,")
        + QStringLiteral("       ClasseCategoria.Nome    AS DescClasse ") + QStringLiteral(" FROM Categoria, ClasseCategoria ")
        + categoryPickerCondition(filter) + QStringLiteral(" ORDER BY Categoria.Codigo");
}

} // namespace gtr
