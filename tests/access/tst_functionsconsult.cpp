// The functions consult's statements, per dialect, and their rows on SQLite and PostgreSQL.
#include "access/FunctionsConsult.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "services/ReportLayout.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;
using namespace gtr::FunctionsConsult;

namespace {
// The user code padded to 15 characters, the width the restricted statements compare against.
const QString kUser = QStringLiteral("ANA            ");

// The catalogue of the fixture: this module's headings and entries, another module's, and
// one description that begins with the searched text.
struct Function {
    // One catalogue row: function code, menu caption (an ampersand marks a heading), menu entry
    // name and module name.
    const char *code, *description, *name, *module;
};
const Function kCatalogue[] = {
    {"F1", "10.1- &Tabelas", "mnuTabGtr", "Gestão de Resultados"},
    {"F11", "10.1.1- Rateio de Despesas", "mnuTabGtrRatD", "Gestão de Resultados"},
    {"F13", "10.1.3- Rateio de Receitas", "mnuTabGtrRatR", "Gestão de Resultados"},
    {"F2", "10.2- &Movimento", "mnuMovGtr", "Gestão de Resultados"},
    {"F21", "10.2.1- Calcula Rateio de Despesas", "mnuMovGtrRatD", "Gestão de Resultados"},
    {"A1", "9.1- &Cadastros", "mnuCadCpg", "Contas a Pagar"},
    {"A11", "9.1.1- Fornecedores", "mnuCadCpgFor", "Contas a Pagar"},
    {"G11", "Rateio avulso", "mnuOutRat", "Outro Módulo"},
    // A one-character code, as the suite keeps for functions without a menu.
    {"0", "Sem menu", "", "Outro Módulo"},
};

// Writes every code padded to 8 characters and every text padded to 80, and returns false at the
// first statement that fails.
bool buildCatalogue(TestDatabase &tdb)
{
    for (const Function &f : kCatalogue)
        if (!tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('%1', '%2', '%3', '%4')")
                          .arg(padCode(QString::fromLatin1(f.code), 8), padCode(QString::fromUtf8(f.description), 80),
                               padCode(QString::fromLatin1(f.name), 80), padCode(QString::fromUtf8(f.module), 80))))
            return false;
    // ANA is restricted in company 01 only: the two headings, one of their entries, and one
    // entry of another module without its heading.
    for (const char *g : {"F1", "F11", "F2", "A11"})
        if (!tdb.exec(QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', '%2')")
                          .arg(kUser, padCode(QString::fromLatin1(g), 8))))
            return false;
    return true;
}

// A consult for kUser in company 01 on the given dialect; the table names use the case the
// expected statements show.
Query query(const QString &serverType, const QString &search, bool todos)
{
    Query q;
    q.authorizationTable = QStringLiteral("AutorizaMatr");
    q.catalogueTable = QStringLiteral("KoraMenuSel");
    q.codigoEmp = QStringLiteral("01");
    q.matricula = kUser;
    // checks() passes an empty server type; forServerType still hands back a dialect for it.
    q.dialect = &Dialect::forServerType(serverType);
    q.search = search;
    q.todos = todos;
    return q;
}

// The select list that starts every listing statement, with the columns renamed DescricaoF, MODULO
// and NOME.
const QString S = QStringLiteral("SELECT  KoraMenuSel.Funcao AS Funcao, KoraMenuSel.Descricao AS DescricaoF, "
                                 "KoraMenuSel.Modulo AS MODULO,  KoraMenuSel.Nome   AS NOME ");
// Restricted FROM and WHERE: only catalogue rows that kUser holds a grant for in company 01.
const QString kRestricted = QStringLiteral(" FROM AutorizaMatr, KoraMenuSel  WHERE AutorizaMatr.CodigoEmp = '01'   AND  "
                                           "AutorizaMatr.Matricula = 'ANA            '   AND  AutorizaMatr.Funcao    = "
                                           "KoraMenuSel.Funcao ");
// The correlated test that the outer row x is a parent of KORAMENUSEL1: x's trimmed code equals
// the inner code with its last one or last two characters cut off. F11 finds F1 on the
// one-character cut, and a code F111 would find F1 on the two-character cut.
QString parentText(const QString &opening, const QString &x, const QString &serverType)
{
    // SQL Server counts with LEN and RTRIM. PostgreSQL clamps the length at 0 with GREATEST, since
    // its SUBSTR rejects a negative length; for the one-character code 0 the two-character cut is
    // then 1 - 2 = -1, which becomes 0. Other dialects use plain SUBSTR.
    const QString f = serverType == QLatin1String("SQLSERVER")
        ? QStringLiteral(".Funcao) = SUBSTRING(KORAMENUSEL1.Funcao, 1, LEN(RTRIM(KORAMENUSEL1.Funcao)) - %1")
        : serverType == QLatin1String("POSTGRESQL")
        ? QStringLiteral(".Funcao) = SUBSTR(KORAMENUSEL1.Funcao, 1, GREATEST(LENGTH(TRIM(KORAMENUSEL1.Funcao)) - %1, 0)")
        : QStringLiteral(".Funcao) = SUBSTR(KORAMENUSEL1.Funcao, 1, LENGTH(TRIM(KORAMENUSEL1.Funcao)) - %1");
    // %1 becomes 1 and then 2, and the two cuts are joined by OR.
    return opening + x + f.arg(1) + QStringLiteral(")) ") + QStringLiteral("  OR   (RTRIM(") + x + f.arg(2) + QStringLiteral("))) ");
}
} // namespace

class TestFunctionsConsult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void likeValue_data();
    void likeValue();
    void checks();
    void listStatement_data();
    void listStatement();
    void listedRows_data();
    void listedRows();
    void rowTexts();
    void ownMenuRows_data();
    void ownMenuRows();
    void moduleOnly();
    void reportLines();
};

void TestFunctionsConsult::likeValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("like");
    // An empty search becomes %%, which matches every description.
    QTest::newRow("empty matches everything") << ""
                                              << "%%";
    // Text without % is trimmed and wrapped in %.
    QTest::newRow("plain text trimmed and wrapped") << "  Rateio "
                                                    << "%Rateio%";
    // Text containing % is kept exactly as typed, leading blank included, and is not wrapped.
    QTest::newRow("percent: as typed, not trimmed") << " Rat%"
                                                    << " Rat%";
    // An underscore also makes the text a pattern, kept as typed.
    QTest::newRow("underscore: as typed") << "10._.1"
                                          << "10._.1";
}

void TestFunctionsConsult::likeValue()
{
    QFETCH(QString, typed);
    QTEST(FunctionsConsult::likeValue(typed), "like");
}

void TestFunctionsConsult::checks()
{
    const Query q = query(QStringLiteral("POSTGRESQL"), QStringLiteral("Rateio"), true);
    // Selects the company when kUser holds any grant in it; listedRows shows that a row here makes
    // the consult restricted.
    QCOMPARE(restrictionSql(q),
             QStringLiteral("SELECT DISTINCT CodigoEmp AS EMPRESA FROM AutorizaMatr  WHERE CodigoEmp = '01'   AND  "
                            "Matricula = 'ANA            ' "));
    // The true argument joins the grants to the catalogue, so only granted functions count as
    // found.
    QCOMPARE(existenceSql(q, true),
             QStringLiteral("SELECT DISTINCT CodigoEmp AS EMPRESA FROM AutorizaMatr, KoraMenuSel  WHERE AutorizaMatr.CodigoEmp = '01'   "
                            "AND  AutorizaMatr.Matricula = 'ANA            '   AND  AutorizaMatr.Funcao    = KoraMenuSel.Funcao   "
                            "AND  KoraMenuSel.Descricao LIKE '%Rateio%'  ORDER BY 1 "));
    // Without the grants only the catalogue is searched; Rat% stays as typed and the column keeps
    // the name EMPRESA.
    QCOMPARE(existenceSql(query(QString(), QStringLiteral("Rat%"), true), false),
             QStringLiteral("SELECT DISTINCT Funcao AS EMPRESA FROM KoraMenuSel  WHERE KoraMenuSel.Descricao LIKE 'Rat%'  ORDER BY 1 "));
    // A typed apostrophe cannot end the literal.
    QVERIFY(existenceSql(query(QString(), QStringLiteral("D'AVILA"), true), false).contains(QStringLiteral("LIKE '%D AVILA%'")));
    // Every description with its module, from the catalogue table whose name is passed in.
    QCOMPARE(lookupSql(QStringLiteral("KoraMenuSel")),
             QStringLiteral("SELECT DISTINCT Descricao AS CODIGO, Modulo AS NOME FROM KoraMenuSel ORDER BY 1 "));
}

void TestFunctionsConsult::listStatement_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("todos");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected");
    const QString rateio = QStringLiteral("%Rateio%");
    // Each dialect gets four rows: restricted or not, with headings ticked or not.
    for (const Dialect *dialect : Dialect::all()) {
        const QString t = dialect->name();
        const QByteArray type = t.toLatin1();
        // Only SQL Server keeps a blank between WHERE and the parentheses in the unrestricted
        // parent test.
        const bool ss = t == QLatin1String("SQLSERVER");
        // The first part of a ticked listing: headings (captions with &) that match the search, or
        // that are the parent of a matching function which is not a heading and which the same
        // user holds in the same company.
        const QString restrictedPart1 = S + kRestricted + QStringLiteral("  AND  ((KoraMenuSel.Descricao LIKE '%Rateio%') ")
            + QStringLiteral(" OR (EXISTS (SELECT '1' FROM AutorizaMatr AUTORIZAMATR1, KoraMenuSel KORAMENUSEL1 ")
            + QStringLiteral(" WHERE AUTORIZAMATR1.CodigoEmp = AutorizaMatr.CodigoEmp ")
            + QStringLiteral("  AND  AUTORIZAMATR1.Matricula = AutorizaMatr.Matricula ")
            + parentText(QStringLiteral("  AND ((RTRIM("), QStringLiteral("AutorizaMatr"), t)
            + QStringLiteral("  AND  AUTORIZAMATR1.Funcao    = KORAMENUSEL1.Funcao ")
            + QStringLiteral("  AND  KORAMENUSEL1.Descricao LIKE '%Rateio%' ")
            + QStringLiteral("  AND  KORAMENUSEL1.Descricao NOT LIKE '%&%'))) ")
            + QStringLiteral("  AND  KoraMenuSel.Descricao LIKE '%&%' ");
        // Granted rows whose caption matches, headings included.
        const QString restrictedPart2 = S + kRestricted + QStringLiteral("  AND  KoraMenuSel.Descricao LIKE '%Rateio%' ");
        // The unrestricted first part: headings that match the pattern as typed, or that are the
        // parent of a matching function.
        const QString plainPart1 = S + QStringLiteral(" FROM KoraMenuSel  WHERE ((KoraMenuSel.Descricao LIKE 'Rat%') ")
            + QStringLiteral(" OR (EXISTS (SELECT '1' FROM KoraMenuSel KORAMENUSEL1 ")
            + parentText(ss ? QStringLiteral(" WHERE ((RTRIM(") : QStringLiteral(" WHERE((RTRIM("), QStringLiteral("KoraMenuSel"), t)
            + QStringLiteral("  AND  KORAMENUSEL1.Descricao LIKE 'Rat%' ")
            + QStringLiteral("  AND  KORAMENUSEL1.Descricao NOT LIKE '%&%'))) ")
            + QStringLiteral("  AND  KoraMenuSel.Descricao LIKE '%&%' ");
        const QString plainPart2 = S + QStringLiteral(" FROM KoraMenuSel  WHERE KoraMenuSel.Descricao LIKE 'Rat%' ");
        // Added after the second part only when ticked, so a heading the first part already listed
        // is not listed twice.
        const QString notHeading = QStringLiteral("  AND  KoraMenuSel.Descricao NOT LIKE '%&%' ");
        // Ticked: headings, then functions, joined by UNION ALL and ordered by code, then module.
        QTest::addRow("%s restricted, ticked", type.constData())
            << t << true << true << "Rateio"
            << restrictedPart1 + QStringLiteral(" UNION ALL ") + restrictedPart2 + notHeading + QStringLiteral(" ORDER BY 1,3");
        // Unticked: only the second part, with " Rateio " trimmed to %Rateio% and no heading
        // filter.
        QTest::addRow("%s restricted, unticked", type.constData())
            << t << true << false << " Rateio " << restrictedPart2 + QStringLiteral(" ORDER BY 1,3");
        QTest::addRow("%s not restricted, ticked, pattern", type.constData())
            << t << false << true << "Rat%"
            << plainPart1 + QStringLiteral(" UNION ALL ") + plainPart2 + notHeading + QStringLiteral(" ORDER BY 1,3");
        QTest::addRow("%s not restricted, unticked, pattern", type.constData())
            << t << false << false << "Rat%" << plainPart2 + QStringLiteral(" ORDER BY 1,3");
    }
}

void TestFunctionsConsult::listStatement()
{
    QFETCH(QString, serverType);
    QFETCH(bool, restricted);
    QFETCH(bool, todos);
    QFETCH(QString, search);
    QTEST(listSql(query(serverType, search, todos), restricted), "expected");
}

void TestFunctionsConsult::listedRows_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("todos");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QStringList>("codes"); // "" for the "Sem movimento" case; empty: nothing found
    for (const QString &b : availableBackends()) {
        // Puts the backend into the row's name and into its first column.
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromUtf8(name)))) << b;
        };
        // Company 02 has no grants, so these rows list from the whole catalogue.
        row("empty search lists all, each heading once")
            << "02"
            << "" << true << false << QStringList{"0", "A1", "A11", "F1", "F11", "F13", "F2", "F21", "G11"};
        // Rateio matches F11, F13, F21 and G11; F1 and F2 come in as their parents, and G11 has no
        // heading G1 in the catalogue.
        row("headings above matching functions") << "02"
                                                 << "Rateio" << true << false << QStringList{"F1", "F11", "F13", "F2", "F21", "G11"};
        row("unticked: functions only") << "02"
                                        << "Rateio" << false << false << QStringList{"F11", "F13", "F21", "G11"};
        // As typed, Rat% matches only captions beginning with "Rat", which is G11's alone.
        row("pattern lists only prefixes") << "02"
                                           << "Rat%" << false << false << QStringList{"G11"};
        // F1's own caption matches, so the first part lists it and the second part's heading
        // filter keeps it from appearing again.
        row("heading matching itself, listed once") << "02"
                                                    << "Tabelas" << true << false << QStringList{"F1"};
        row("unticked: heading matching itself") << "02"
                                                 << "Tabelas" << false << false << QStringList{"F1"};
        // 10._.1-% matches "10.1.1-" and "10.2.1-" but not "10.1.3-" or "10.1-".
        row("underscore is a pattern") << "02"
                                       << "10._.1-%" << false << false << QStringList{"F11", "F21"};
        // Code 0 has one character, so the parent test's two-character cut goes below zero; the
        // listing must still succeed and return 0.
        row("one-character code under the headings' test") << "02"
                                                           << "Sem menu" << true << false << QStringList{"0"};
        row("nothing found") << "02"
                             << "Inexistente" << true << false << QStringList{};
        // The apostrophe becomes a blank, and nothing matches "Rateio d e".
        row("apostrophe becomes a blank") << "02"
                                          << "Rateio d'e" << true << false << QStringList{};
        // Company 01 restricts ANA. Of the Rateio functions only F11 is granted, and so is its
        // heading F1; F2 is granted, but its matching child F21 is not, so F2 stays out.
        row("restricted: granted functions and their granted headings") << "01"
                                                                        << "Rateio" << true << true << QStringList{"F1", "F11"};
        row("restricted, unticked") << "01"
                                    << "Rateio" << false << true << QStringList{"F11"};
        // A11 is granted but its heading A1 is not, so only A11 is listed.
        row("restricted: heading not granted is left out") << "01"
                                                           << "Fornecedores" << true << true << QStringList{"A11"};
        // An empty search lists every granted code, sorted by code.
        row("restricted: empty search") << "01"
                                        << "" << true << true << QStringList{"A11", "F1", "F11", "F2"};
    }
}

void TestFunctionsConsult::listedRows()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QFETCH(QString, search);
    QFETCH(bool, todos);
    QFETCH(QStringList, codes);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(buildCatalogue(ts.database()));
    ts.context().matricula = kUser;
    ts.context().codigoEmp = company;
    Result result;
    // The DbError converts to true on failure and then carries a description.
    const DbError error = run(ts.db(), sessionQuery(ts, search, todos), &result);
    QVERIFY2(!error, qPrintable(error.description));
    // restricted follows whether kUser has grants in the session's company: true for 01, false for
    // 02.
    QTEST(result.restricted, "restricted");
    // found is true exactly when rows came back.
    QCOMPARE(result.found, !codes.isEmpty());
    QStringList listed;
    for (const Row &r : std::as_const(result.rows))
        listed << r.funcao;
    QCOMPARE(listed, codes);
}

void TestFunctionsConsult::rowTexts()
{
    // rowFrom trims each field, and a caption containing & marks the row as a heading.
    const Row heading =
        rowFrom(QStringLiteral("F1      "), QStringLiteral("10.1- &Tabelas   "), QStringLiteral("Gestão  "), QStringLiteral("mnuTabGtr  "));
    // A heading's text drops the & and gets two leading dashes; a function's text gets three.
    QCOMPARE(heading.text, QStringLiteral("--10.1- Tabelas"));
    QVERIFY(heading.heading);
    QCOMPARE(heading.modulo, QStringLiteral("Gestão"));
    QCOMPARE(heading.funcao, QStringLiteral("F1"));
    QCOMPARE(heading.nome, QStringLiteral("mnuTabGtr"));
    const Row leaf = rowFrom(QStringLiteral("F11     "), QStringLiteral("10.1.1- Rateio de Despesas"), QString(), QString());
    QCOMPARE(leaf.text, QStringLiteral("---10.1.1- Rateio de Despesas"));
    QVERIFY(!leaf.heading);
}

void TestFunctionsConsult::ownMenuRows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("own");
    QTest::newRow("leaf of this module") << "F11"
                                         << "10.1.1- Rateio de Despesas" << true;
    QTest::newRow("leaf F31") << "F31"
                              << "10.3.1- Receitas" << true;
    QTest::newRow("heading of this module") << "F1"
                                            << "10.1- &Tabelas" << false;
    QTest::newRow("code of this module not in the menu") << "F19"
                                                         << "10.1.9- Outra" << false;
    QTest::newRow("another module's function") << "A11"
                                               << "9.1.1- Fornecedores" << false;
    QTest::newRow("numeric code: by help context and caption") << "2001"
                                                               << "Ajuda geral" << true;
    QTest::newRow("numeric code with another caption") << "2001"
                                                       << "Outra" << false;
    QTest::newRow("code 0") << "0"
                            << "Nada" << false;
    QTest::newRow("only entries named mnu") << "F41"
                                            << "10.4.1- Botão" << false;
    QTest::newRow("help context of an entry whose caption is not numbered") << "F51"
                                                                            << "Sobre" << false;
}

void TestFunctionsConsult::ownMenuRows()
{
    QFETCH(QString, code);
    QFETCH(QString, description);
    // Menu entries with caption and help context number; the F31 entry differs from the row only
    // in the case of its mnu prefix, and the 2001 entry only in its surrounding blanks.
    const QList<CatalogueEntry> menu = {
        {QStringLiteral("mnuTabGtr"), QStringLiteral("10.1- &Tabelas"), 0},
        {QStringLiteral("mnuTabGtrRatD"), QStringLiteral("10.1.1- Rateio de Despesas"), 1011},
        {QStringLiteral("MNUConGtrAno"), QStringLiteral("10.3.1- Receitas"), 1031},
        {QStringLiteral("cmdBotao"), QStringLiteral("10.4.1- Botão"), 1041},
        {QStringLiteral("mnuSobre"), QStringLiteral("Sobre"), 1051},
        {QStringLiteral("mnuAjudaGeral"), QStringLiteral(" Ajuda geral "), 2001},
    };
    const Row row = rowFrom(code, description, QString(), QString());
    // Per the rows: a lettered code belongs to the menu when an entry named mnu, in any case,
    // carries its numbered caption. Headings, code 0, codes not on the menu, entries with another
    // name and unnumbered captions do not count. A numeric code matches on help context and
    // trimmed caption.
    QTEST(belongsToMenu(row, menu, productLine(QStringLiteral("KORAGTR"))), "own");
}

void TestFunctionsConsult::moduleOnly()
{
    QList<Row> rows(3);
    rows[0].funcao = QStringLiteral("A11");
    rows[1].funcao = QStringLiteral("F11");
    rows[1].ownModule = true;
    rows[2].funcao = QStringLiteral("F21");
    rows[2].ownModule = true;
    // keepOwnRowsOnly drops rows not marked ownModule, clears the mark on those it keeps, and
    // returns whether any are left.
    QVERIFY(keepOwnRowsOnly(rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).funcao, QStringLiteral("F11"));
    QVERIFY(!rows.at(0).ownModule && !rows.at(1).ownModule);
    QList<Row> others(1);
    QVERIFY(!keepOwnRowsOnly(others));
    QVERIFY(others.isEmpty());
}

void TestFunctionsConsult::reportLines()
{
    ReportData data;
    data.menuCaption = QStringLiteral("Consulta Funções");
    data.empresaNome = QStringLiteral("EMPRESA ALFA");
    data.productCode = QStringLiteral("KORAGTR");
    data.search = QStringLiteral("Rateio");
    data.todos = true;
    data.moduloAtual = true;
    data.printedAt = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    data.rows << rowFrom(QStringLiteral("F1"), QStringLiteral("10.1- &Tabelas"), QStringLiteral("Gestão de Resultados"), QString())
              << rowFrom(QStringLiteral("F11"), QString(120, QLatin1Char('x')), QString(70, QLatin1Char('m')), QString());
    // The callback writes each page's heading from data.
    ListReport report(40, [&data](ListReport &r) { return reportHeading(r, data); });
    layoutReport(report, data);
    const QStringList lines = report.pageTexts(0);
    // Six heading lines, then the two rows.
    QCOMPARE(lines.size(), 6 + 2);
    // Ticked and own module only give this title, with the print time shown as 05/03/2024 14:07.
    QCOMPARE(lines.at(1),
             ListReport::placed(QStringLiteral("RELAÇÃO DE FUNÇÕES DO MÓDULO KORAGTR MOSTRANDO MENUS INDEPENDENTE DA "
                                               "PESQUISA"),
                                133, QStringLiteral("DATA : 05/03/2024 14:07")));
    QCOMPARE(lines.at(3), QStringLiteral("DESCRIÇÃO DA FUNÇÃO: Rateio"));
    QCOMPARE(lines.at(5), ListReport::placed(QStringLiteral("DESCRIÇÃO"), 102, QStringLiteral("MÓDULO")).leftJustified(155));
    // A heading row starts with "* " and shows its module in the second column; every line is
    // padded to 155.
    QCOMPARE(lines.at(6),
             ListReport::placed(QStringLiteral("* --10.1- Tabelas"), 102, QStringLiteral("Gestão de Resultados")).leftJustified(155));
    // Long fields are cut: the caption to 98 characters (three dashes and 95 x's) and the module
    // to 54, so the line fills exactly 155 columns.
    QCOMPARE(lines.at(7), (QStringLiteral("  ---") + QString(95, QLatin1Char('x'))) + QLatin1Char(' ') + QString(54, QLatin1Char('m')));
    data.todos = false;
    data.moduloAtual = false;
    // Unticked and all modules give the plain title.
    QCOMPARE(reportTitle(data), QStringLiteral("RELAÇÃO DE FUNÇÕES DE TODOS OS MÓDULOS"));
}

GTR_TEST_MAIN(TestFunctionsConsult)
#include "tst_functionsconsult.moc"
