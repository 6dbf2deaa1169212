/*
 * Checks the bulk rule operations of BulkRules and DisregardedCategories in two ways. First it
 * compares the exact SQL text of each BulkStatements and CategoryStatements builder, for both rule
 * sides and for the SQLSERVER, POSTGRESQL and SQLITE dialects. Then it runs whole operations
 * against each available backend: open() loads the rule and company fixtures, the test adds rows
 * with ruleRow, fixes the clock with setClock, runs one operation and compares the BulkOutcome and
 * the rows read back by rules(), logRows() and snapshot(). The last tests check that a run's steps
 * share one transaction, so a failing step or a row lock held by another connection leaves every
 * table as it was, and that reportBulkOutcome shows the expected text and icon.
 */
#include "BulkFixture.h"
#include "rules/BulkRules.h"
#include "rules/DisregardedCategories.h"
#include "common/Prompter.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"

#include <QtTest>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Lets a RuleSide value be held in a QVariant, which is how QTest data columns and QFETCH carry
// typed values.
Q_DECLARE_METATYPE(gtr::RuleSide)

namespace {

// Pads to width 15, the width every application code has in the expected statements, so "A1" is
// compared as p15("A1").
QString p15(const QString &code) { return padCode(code, 15); }
// Width of the log's Operacao, Original and Novo fields; p30("") is the blank value that bulk log
// rows must hold in Original and Novo.
QString p30(const QString &text) { return padCode(text, 30); }
// User code as every builder and run must write it into MatrAtual and CodigoMatricula, already
// padded to 15.
const QString kUser = padCode(QStringLiteral("DEMO"), 15);
// The minute every fixed clock is measured from; clocks returning up to 59 seconds past it must
// still produce this stamp, because stamp() drops seconds.
const QDateTime kStamp(QDate(2026, 3, 9), QTime(14, 5, 0));

} // namespace

// Qt Test class: each private slot is a test function, and a slot named X_data fills a table whose
// rows QTest feeds one by one to slot X.
class TestBulkRules : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and does nothing, since each test opens a fresh session and
    // seeds its own rows.
    void init();

    void statementTexts_data();
    void statementTexts();
    void stampIsToTheMinute();

    // Each backend test gets one data row per available backend through addBackendRows, read back
    // with QFETCH(QString, backend).
    void copyOntoTargets_data() { addBackendRows(); }
    void copyOntoTargets();
    void copyTwiceInOneMinute_data() { addBackendRows(); }
    void copyTwiceInOneMinute();
    void copyWithoutTargets_data() { addBackendRows(); }
    void copyWithoutTargets();
    void load_data() { addBackendRows(); }
    void load();
    void loadHundredOnlyIntoEmptySets_data() { addBackendRows(); }
    void loadHundredOnlyIntoEmptySets();
    void deletePair_data() { addBackendRows(); }
    void deletePair();
    void copyToCompanies_data() { addBackendRows(); }
    void copyToCompanies();
    void copyToCompaniesOutsidePermissions_data() { addBackendRows(); }
    void copyToCompaniesOutsidePermissions();
    // Has no data slot: it runs on sqlite only, because it relies on an SQLite trigger with
    // RAISE(ABORT).
    void failureInTheMiddleLeavesNothing();
    void stepsAllOrNothing_data();
    void stepsAllOrNothing();
    void lockLeavesEveryTableAsBefore_data();
    void lockLeavesEveryTableAsBefore();

private:
    // Returns null when the session or a fixture fails, so the caller's QVERIFY(database) ends the
    // test at once.
    std::unique_ptr<TestSession> open(const QString &backend);
    // Every row of the module's tables, for before/after comparisons.
    QStringList snapshot(TestDatabase &database);
    // Lists one table's rules as "ori/cat>dest pct", sorted by origin, category and destination;
    // defaults to the expense table.
    QStringList rules(TestDatabase &database, const QString &table = QStringLiteral("RATEIODESPESA"));
    QStringList logRows(TestDatabase &database);
};

void TestBulkRules::init() {}

std::unique_ptr<TestSession> TestBulkRules::open(const QString &backend)
{
    // A session whose connection failed reports ok() false, and the test then gets null rather
    // than a half-opened database.
    auto ts = std::make_unique<TestSession>(backend);
    if (!ts->ok())
        return nullptr;
    setUpRuleSession(ts->context());
    // Both fixture sets must succeed; the short-circuit means the company fixtures are not run
    // when the rule fixtures fail.
    if (!ts->database().exec(ruleFixtureStatements()) || !ts->database().exec(companyFixtureStatements()))
        return nullptr;
    return ts;
}

QStringList TestBulkRules::rules(TestDatabase &database, const QString &table)
{
    QStringList rows;
    // Ordering by the first three columns makes the list stable across backends, so it can be
    // compared with a literal list.
    RecordSet rs =
        database.session().query("SELECT APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO FROM " + table + " ORDER BY 1, 2, 3");
    // A failed query ends the loop at once, giving an empty list that then fails the comparison
    // instead of aborting the test.
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        rows << rs.text("APLICACAOORI").trimmed() + "/" + rs.text("CATEGORIAORI") + ">" + rs.text("APLICACAODEST").trimmed() + " "
                + rs.money("PERCRATEIO").rounded(2).toString(2);
    return rows;
}

// "ori/cat>dest seq operation time", ordered by the log's key.
QStringList TestBulkRules::logRows(TestDatabase &database)
{
    QStringList rows;
    // Sorting by DataLog then Sequencia puts the '01' removal rows of a stamp before its '02'
    // insertion rows, which is the order copyOntoTargets expects.
    RecordSet rs = database.session().query("SELECT AplicacaoOri, CategoriaOri, AplicacaoDest, Tipo, DataLog, Sequencia, Operacao, "
                                            "Original, Novo, CodigoMatricula FROM LOGRATEIOGTR ORDER BY DataLog, Sequencia, 1, 2, 3");
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // Tipo and Sequencia are joined, e.g. "D01", and only HH:mm:ss of DataLog is shown, so the
        // seconds reveal whether the stamp was cut to the minute.
        rows << rs.text("AplicacaoOri").trimmed() + "/" + rs.text("CategoriaOri") + ">" + rs.text("AplicacaoDest").trimmed() + " "
                + rs.text("Tipo") + rs.text("Sequencia") + " " + rs.text("Operacao").trimmed() + " "
                + rs.dateTime("DataLog").toString("HH:mm:ss");
        // Every bulk log row has blank values and the user.
        if (rs.text("Original") != p30("") || rs.text("Novo") != p30("") || rs.text("CodigoMatricula") != kUser)
            rows << "bad values";
    }
    return rows;
}

QStringList TestBulkRules::snapshot(TestDatabase &database)
{
    // Expense rules, revenue rules, the log and CATEGORIAGTR rows together cover every table a
    // bulk run writes, so one equality check proves nothing changed.
    QStringList all = rules(database) + rules(database, "RATEIORECEITA") + logRows(database);
    RecordSet rs = database.session().query("SELECT CodigoEmp, CodigoUnidade, Categoria FROM CATEGORIAGTR ORDER BY 1, 2, 3");
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        all << rs.text("CodigoEmp") + rs.text("CodigoUnidade") + rs.text("Categoria");
    return all;
}

void TestBulkRules::statementTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The builders take bare codes but must pad them: a1 is "A1" padded to 15, zz is the highest
    // 15-character code and b15 the blank one.
    const QString a1 = p15("A1"), a2 = p15("A2"), a3 = p15("A3"), zz = QString(15, 'Z'), b15 = QString(15, ' '), b30 = p30("");
    const QString logHead = " INSERT INTO LOGRATEIOGTR ( CodigoEmp, AplicacaoOri,  CategoriaOri,  AplicacaoDest,  Tipo,  DataLog,"
                            " Sequencia, Operacao, Original, Novo, CodigoMatricula)";
    // The same instant as each dialect must write it: slashes for SQLSERVER, the TIMESTAMP keyword
    // for POSTGRESQL, plain dashes for SQLITE.
    const QString stamps[][2] = {
        {"SQLSERVER", "'2026/03/09 14:05:00'"}, {"POSTGRESQL", "TIMESTAMP '2026-03-09 14:05:00'"}, {"SQLITE", "'2026-03-09 14:05:00'"}};
    // The two sides differ only in table name, the Tipo letter and, for copy targets, the
    // permission column: AAPDT_PERMITE_CPG for expense, AAPDT_PERMITE_CRB for revenue.
    for (RuleSide side : {RuleSide::Expense, RuleSide::Revenue}) {
        const bool d = side == RuleSide::Expense;
        const QString t = d ? "RATEIODESPESA" : "RATEIORECEITA";
        // Row names carry the side prefix, so that each data row name stays distinct within the
        // table.
        const QString s = d ? "D " : "R ";
        const QString tipo = d ? "D" : "R";
        QTest::newRow(qPrintable(s + "origin check"))
            << BulkStatements::originRules(side, "01", "A1")
            << "SELECT * FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1 + "'  ORDER BY 1,2 ";
        QTest::newRow(qPrintable(s + "origin category check"))
            << BulkStatements::originCategoryRules(side, "01", "A1", "10")
            << "SELECT * FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1 + "'  AND  CATEGORIAORI  = '10' ";
        QTest::newRow(qPrintable(s + "pair check")) << BulkStatements::pairRules(side, "01", "A1", "A2")
                                                    << "SELECT * FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1
                + "'  AND  APLICACAODEST = '" + a2 + "'  ORDER BY 1,2 ";
        // An empty lower bound must become 15 blanks, and the blank code and the origin itself are
        // always excluded, so a copy never targets its own origin.
        QTest::newRow(qPrintable(s + "copy targets")) << BulkStatements::copyTargets(side, "01", "A1", "", zz)
                                                      << "SELECT AAPLC_CODIGO as NOVAAPLICACAO  FROM GRLAAPLC WHERE AAPLC_CODIGO <> '" + a1
                + "'  AND  AAPLC_CODIGO <> '" + b15 + "'  AND  AAPLC_CODIGO >= '" + b15 + "'  AND  AAPLC_CODIGO <= '" + zz
                + "'  AND  EXISTS (SELECT * FROM GRLAAPDT  WHERE AAPDT_EMPRESA   = '01'   AND  AAPDT_APLICACAO = AAPLC_CODIGO "
                + (d ? "  AND  AAPDT_PERMITE_CPG = 'S') " : "  AND  AAPDT_PERMITE_CRB = 'S' ) ") + " ORDER BY 1 ";
        // The target's existing set for the category is deleted before the copy, so the copy
        // replaces the set instead of adding to it.
        QTest::newRow(qPrintable(s + "copy delete"))
            << BulkStatements::copyDelete(side, "01", "A3", "10")
            << "DELETE FROM " + t + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = '" + a3 + "'  AND  CATEGORIAORI = '10' ";
        // Takes no company or application: the categories come from the side alone, active ones
        // ('0') of group D or R.
        QTest::newRow(qPrintable(s + "load categories"))
            << BulkStatements::activeCategories(side)
            << "SELECT CODIGO AS CODCATEGORIA  FROM CATEGORIA WHERE INATIVA = '0'  AND GRUPO = '" + tipo + "'  ORDER BY 1 ";
        // Per-category check used by load: an existing origin/category/destination rule makes load
        // skip that category.
        QTest::newRow(qPrintable(s + "load exists")) << BulkStatements::loadExists(side, "01", "A1", "10", "A2")
                                                     << "SELECT * FROM " + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1
                + "'  AND  CATEGORIAORI  = '10' "
                  " AND  APLICACAODEST = '"
                + a2 + "' ";
        // Sum of the category's percentages, which load uses to keep a set from passing 100.
        QTest::newRow(qPrintable(s + "load total")) << BulkStatements::loadTotal(side, "01", "A1", "10")
                                                    << " SELECT SUM(PERCRATEIO) AS TOTAL FROM " + t
                + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = '" + a1 + "'  AND  CATEGORIAORI = '10' ";
        QTest::newRow(qPrintable(s + "delete pair"))
            << BulkStatements::deletePair(side, "01", "A1", "A2")
            << "DELETE FROM " + t + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI  = '" + a1 + "'  AND  APLICACAODEST = '" + a2 + "' ";
        // The three F2 look-ups list distinct codes present in the rule table, joined to their
        // names, for picking an origin, a category and a destination.
        QTest::newRow(qPrintable(s + "F2 origin"))
            << BulkStatements::originLookup(side, "01")
            << "SELECT DISTINCT " + t + ".APLICACAOORI as Codigo, GRLAAPLC.AAPLC_DESCRICAO as Nome FROM " + t + ", GRLAAPLC WHERE " + t
                + ".CODIGOEMP = '01' AND " + t + ".APLICACAOORI = GRLAAPLC.AAPLC_CODIGO ORDER BY 1";
        QTest::newRow(qPrintable(s + "F2 category"))
            << BulkStatements::categoryLookup(side, "01", "A1")
            << "SELECT DISTINCT " + t + ".CATEGORIAORI as Codigo, CATEGORIA.Nome as Nome FROM " + t + ", CATEGORIA WHERE " + t
                + ".CODIGOEMP = '01' AND " + t + ".APLICACAOORI = '" + a1 + "' AND " + t + ".CATEGORIAORI = CATEGORIA.CODIGO ORDER BY 1";
        QTest::newRow(qPrintable(s + "F2 destination"))
            << BulkStatements::destinationLookup(side, "01", "A1")
            << "SELECT DISTINCT " + t + ".APLICACAODEST as Codigo, GRLAAPLC.AAPLC_DESCRICAO as Nome FROM " + t + ", GRLAAPLC WHERE " + t
                + ".CODIGOEMP = '01' AND " + t + ".APLICACAODEST = GRLAAPLC.AAPLC_CODIGO AND " + t + ".APLICACAOORI = '" + a1
                + "' ORDER BY 1";
        // Builders that embed the stamp are checked once per dialect, since only the date-time
        // literal differs between rows.
        for (const auto &[dialect, lit] : stamps) {
            const QString n = s + dialect + " ";
            // Shared middle of the INSERT ... SELECT log statements: key columns come from the
            // rule rows themselves, then the side letter and the stamp.
            const QString logSelect =
                " SELECT CODIGOEMP,         APLICACAOORI,         CATEGORIAORI,         APLICACAODEST, '" + tipo + "',  " + lit + ", ";
            // The removal log selects the target's current rows, so it must run before copyDelete
            // removes them; its Sequencia is '01'.
            QTest::newRow(qPrintable(n + "copy removal log"))
                << BulkStatements::copyRemovalLog(side, "01", "A3", "10", kStamp, kUser, Dialect::forServerType(dialect))
                << logHead + logSelect + "'01', '" + p30("EXCLUSAO POR COPIA") + "', '" + b30 + "', '" + b30 + "',  '" + kUser + "'  FROM "
                    + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a3 + "'  AND  CATEGORIAORI  = '10'  ORDER BY 1, 2, 3, 4 ";
            // Copies the origin's rows for the category with APLICACAOORI replaced by the target
            // A3, the run's stamp and the user.
            QTest::newRow(qPrintable(n + "copy insert"))
                << BulkStatements::copyInsert(side, "01", "A1", "A3", "10", kStamp, kUser, Dialect::forServerType(dialect))
                << "INSERT INTO " + t
                    + " ( CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, DATAATUAL, MATRATUAL ) "
                      "SELECT CODIGOEMP, '"
                    + a3 + "',       CATEGORIAORI,       APLICACAODEST,       PERCRATEIO,  " + lit + ",  '" + kUser + "'  FROM " + t
                    + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = '" + a1 + "'  AND  CATEGORIAORI = '10'  ORDER BY 1 ";
            // The insertion log selects the target's rows after the insert, with Sequencia '02',
            // one log row per copied rule.
            QTest::newRow(qPrintable(n + "copy insertion log"))
                << BulkStatements::copyInsertionLog(side, "01", "A3", "10", kStamp, kUser, Dialect::forServerType(dialect))
                << logHead + logSelect + "'02', '" + p30("INCLUSAO POR COPIA") + "', '" + b30 + "', '" + b30 + "',  '" + kUser + "'  FROM "
                    + t + " WHERE CODIGOEMP    = '01'  AND  APLICACAOORI = '" + a3 + "'  AND  CATEGORIAORI = '10'  ORDER BY 1, 2, 3, 4 ";
            // Money::fromUnits(333333) is 33.3333, written with two decimals: a comma for
            // SQLSERVER, a point elsewhere, matching the 12.50 that 125000 units gives in load().
            const QString percent = dialect == QLatin1String("SQLSERVER") ? "33,33" : "33.33";
            QTest::newRow(qPrintable(n + "load insert")) << BulkStatements::loadInsert(
                side, "01", "A1", "10", "A2", Money::fromUnits(333333), kStamp, kUser, Dialect::forServerType(dialect))
                                                         << "INSERT INTO " + t
                    + " ( CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, DATAATUAL, MATRATUAL )"
                      " VALUES (  '01', '"
                    + a1 + "', '10', '" + a2 + "',  " + percent + ",  " + lit + ",  '" + kUser + "') ";
            // Unlike the copy logs, the load log is a single VALUES row with Sequencia '01',
            // written once per rule load inserts.
            QTest::newRow(qPrintable(n + "load log"))
                << BulkStatements::loadLog(side, "01", "A1", "10", "A2", kStamp, kUser, Dialect::forServerType(dialect))
                << logHead + " VALUES ( '01', '" + a1 + "', '10', '" + a2 + "','" + tipo + "',  " + lit + ", '01', '"
                    + p30("INCLUSAO POR CARGA") + "', '" + b30 + "', '" + b30 + "',  '" + kUser + "') ";
            // One log row per rule of the pair across all categories, selected before deletePair
            // removes them.
            QTest::newRow(qPrintable(n + "delete log"))
                << BulkStatements::deleteLog(side, "01", "A1", "A2", kStamp, kUser, Dialect::forServerType(dialect))
                << logHead + logSelect + "'01', '" + p30("EXCLUSAO EM LOTE") + "', '" + b30 + "', '" + b30 + "',  '" + kUser + "'  FROM "
                    + t + " WHERE CODIGOEMP     = '01'  AND  APLICACAOORI  = '" + a1 + "'  AND  APLICACAODEST = '" + a2
                    + "'  ORDER BY 1, 2, 3, 4 ";
        }
    }
    // Unit codes are padded to 8, not 15.
    const QString u1 = padCode("U1", 8);
    QTest::newRow("categories find") << CategoryStatements::find("01", "U1", "10")
                                     << "SELECT * FROM CategoriaGTR WHERE CodigoEmp     = '01' AND  CodigoUnidade = '" + u1
            + "' AND  Categoria     = '10'";
    // insert takes only a date, so the SQLITE literal is midnight of that day.
    QTest::newRow("categories insert SQLITE")
        << CategoryStatements::insert("01", "U1", "10", kStamp.date(), kUser, Dialect::forServerType("SQLITE"))
        << "INSERT INTO CategoriaGTR (  CodigoEmp,  CodigoUnidade,  Categoria,  DataAtual,  MatrAtual )  VALUES ( '01',   '" + u1
            + "',   '10',    '2026-03-09 00:00:00',   '" + kUser + "' )";
    QTest::newRow("categories delete") << CategoryStatements::remove("01", "U1", "10")
                                       << "DELETE FROM CategoriaGTR WHERE CodigoEmp     = '01' AND  CodigoUnidade = '" + u1
            + "' AND  Categoria     = '10'";
    QTest::newRow("categories grid")
        << CategoryStatements::grid("01", "U1")
        << "SELECT CategoriaGTR.Categoria AS Categoria,        Categoria.Nome AS DESCCATEGORIA,         Categoria.Grupo AS "
           "TIPOCATEGORIA,         CategoriaGTR.DataAtual AS DATAATUAL,        CategoriaGTR.MatrAtual AS MatrAtual  FROM "
           "CategoriaGTR,Categoria  WHERE CategoriaGTR.CodigoEmp       = '01'  AND  CategoriaGTR.CodigoUnidade   = '"
            + u1 + "'  AND  CategoriaGTR.Categoria = Categoria.Codigo  ORDER BY 1 ";
    // browse with true steps to the next unit (greater, ascending) and with false to the previous
    // one (less, descending); the code is passed already padded and used as is.
    QTest::newRow("categories next") << CategoryStatements::browse("01", u1, true)
                                     << "SELECT * FROM CategoriaGTR WHERE CodigoEmp       = '01' AND  CodigoUnidade > '" + u1
            + "' ORDER BY CodigoUnidade ";
    QTest::newRow("categories previous") << CategoryStatements::browse("01", u1, false)
                                         << "SELECT * FROM CategoriaGTR WHERE CodigoEmp       = '01' AND  CodigoUnidade < '" + u1
            + "' ORDER BY CodigoUnidade DESC";
    QTest::newRow("default unit") << CategoryStatements::defaultUnit("02")
                                  << "SELECT Codigo FROM Unidade WHERE CodigoEmp = '02' ORDER BY Codigo";
    // permittedCompanies starts from Permissao and requires the user in GRLAMATR; targetCompanies
    // below starts from Empresa; both exclude the session's company '01'.
    QTest::newRow("permitted companies")
        << CategoryStatements::permittedCompanies("01", "00", "99", kUser)
        << "SELECT Permissao.CodigoEmp AS CODIGO  FROM Permissao,GRLAMATR,Empresa  WHERE Permissao.CodigoEmp <> '01'   AND "
           "Permissao.CodigoEmp  >= '00'   AND Permissao.CodigoEmp  <= '99'   AND Permissao.Matricula   = '"
            + kUser + "'   AND Permissao.Matricula   = GRLAMATR.AMATR_MATRICULA   AND Permissao.CodigoEmp   = Empresa.Codigo  ORDER BY 1 ";
    QTest::newRow("target companies")
        << CategoryStatements::targetCompanies("01", "00", "99", kUser)
        << "SELECT Empresa.Codigo AS CODIGO  FROM Empresa, Permissao  WHERE Empresa.Codigo <> '01'   AND  Empresa.Codigo >= '00'   "
           "AND  Empresa.Codigo <= '99'   AND  Permissao.CodigoEmp = Empresa.Codigo   AND  Permissao.Matricula = '"
            + kUser + "'  ORDER BY 1 ";
    // The NOT EXISTS clause skips categories the target unit already has, which is why a repeated
    // copyToCompanies run adds nothing; POSTGRESQL receives a DATE literal.
    QTest::newRow("copy to company POSTGRESQL")
        << CategoryStatements::copyToCompany("02", "X1", kStamp.date(), kUser, "01", "U1", Dialect::forServerType("POSTGRESQL"))
        << "INSERT INTO CATEGORIAGTR  SELECT '02','" + padCode("X1", 8) + "',  CATEGORIA,   DATE '2026-03-09',  '" + kUser
            + "'  FROM CATEGORIAGTR  WHERE CodigoEmp = '01'   AND  CodigoUnidade = '" + u1
            + "'   AND NOT EXISTS (SELECT * FROM CATEGORIAGTR NOVODOC  WHERE NOVODOC.CodigoEmp     = '02'   AND  "
              "NOVODOC.CodigoUnidade = '"
            + padCode("X1", 8) + "'   AND  NOVODOC.CATEGORIA     = CATEGORIAGTR.CATEGORIA) ";
    QTest::newRow("company look-up")
        << CategoryStatements::companyLookup(kUser)
        << "SELECT Permissao.CodigoEmp AS CODIGO, Empresa.NomeAbrev AS NOME FROM Permissao,Empresa WHERE Permissao.Matricula = '" + kUser
            + "'  AND Permissao.CodigoEmp = Empresa.Codigo ORDER BY 1 ";
}

// The comparison is exact, so any change in spacing inside a builder fails the row.
void TestBulkRules::statementTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestBulkRules::stampIsToTheMinute()
{
    TestSession ts(QStringLiteral("sqlite"), false);
    BulkRules bulk(RuleSide::Expense, ts);
    // 47 seconds and 300 ms past the minute: stamp() must drop both and return 14:05:00.
    bulk.setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 47, 300)); });
    QCOMPARE(bulk.stamp(), kStamp);
}

void TestBulkRules::copyOntoTargets()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    // The origin set; A2 has a set of its own for the category, A3 none; A1 sits inside the range.
    QVERIFY(
        database->database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "60"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "40"),
                                   ruleRow("RATEIODESPESA", "A2", "10", "A1", "100"), ruleRow("RATEIODESPESA", "A2", "20", "A1", "100")}));
    BulkRules bulk(RuleSide::Expense, *database);
    // 33 seconds past the minute; the log rows and DATAATUAL still show 14:05:00 because the stamp
    // is cut to the minute.
    bulk.setClock([] { return kStamp.addSecs(33); });
    // The range A1..A3 includes the origin A1, which is excluded, so only A2 and A3 are handled.
    const BulkOutcome out = bulk.copySet("01", p15("A1"), "10", p15("A1"), p15("A3"), kUser);
    QVERIFY2(out.committed, qPrintable(out.error.description));
    QCOMPARE(out.handled, (QStringList{p15("A2"), p15("A3")}));
    // A2's category 10 set (A2/10>A1 100) is replaced by copies of A1's two rules; A2/20 is
    // untouched because only category 10 is copied.
    QCOMPARE(rules(database->database()),
             (QStringList{"A1/10>A2 60.00", "A1/10>A3 40.00", "A2/10>A2 60.00", "A2/10>A3 40.00", "A2/20>A1 100.00", "A3/10>A2 60.00",
                          "A3/10>A3 40.00"}));
    // One removal row for A2's single former rule, none for A3, which had no set, and one
    // insertion row per copied rule, four in all.
    QCOMPARE(logRows(database->database()),
             (QStringList{"A2/10>A1 D01 EXCLUSAO POR COPIA 14:05:00", "A2/10>A2 D02 INCLUSAO POR COPIA 14:05:00",
                          "A2/10>A3 D02 INCLUSAO POR COPIA 14:05:00", "A3/10>A2 D02 INCLUSAO POR COPIA 14:05:00",
                          "A3/10>A3 D02 INCLUSAO POR COPIA 14:05:00"}));
    // The copies carry the run's stamp as their date.
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM RATEIODESPESA WHERE DATAATUAL = "
                                         + Dialect::forServerType(database->database().serverType()).sqlDateTime(kStamp)),
             QStringLiteral("4"));
}

void TestBulkRules::copyTwiceInOneMinute()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    QVERIFY(database->database().exec({ruleRow("RATEIORECEITA", "A1", "20", "A2", "100")}));
    BulkRules bulk(RuleSide::Revenue, *database);
    // Both runs share one stamp, so the second run's log rows have the same DataLog as the first
    // run's and must still be written.
    bulk.setClock([] { return kStamp; });
    // The default range: every application permitted for receivables, A3 (payables only) and A5 never.
    const BulkOutcome first = bulk.copySet("01", p15("A1"), "20", QString(), QString(15, 'Z'), kUser);
    QVERIFY(first.committed);
    QCOMPARE(first.handled, (QStringList{p15("1"), p15("A2"), p15("A4"), p15("A6")}));
    const BulkOutcome second = bulk.copySet("01", p15("A1"), "20", QString(), QString(15, 'Z'), kUser);
    QVERIFY2(second.committed, qPrintable(second.error.description));
    // Five rows: the origin's rule plus one copy per target; the second run replaced the copies
    // instead of doubling them.
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM RATEIORECEITA"), QStringLiteral("5"));
    // Second run: one removal and one insertion per target, on the same minute as the first.
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR WHERE Tipo = 'R' AND Sequencia = '01'"), QStringLiteral("4"));
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR WHERE Tipo = 'R' AND Sequencia = '02'"), QStringLiteral("8"));
}

void TestBulkRules::copyWithoutTargets()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    QVERIFY(database->database().exec(ruleRow("RATEIODESPESA", "A1", "10", "A2", "100")));
    BulkRules bulk(RuleSide::Expense, *database);
    // Only the origin and an application not enabled in the company (A5) are in range.
    RecordingPrompter &recorder = database->prompter();
    // Lower and upper bounds are both A5, so the range leaves no permitted target.
    const BulkOutcome out = bulk.copySet("01", p15("A1"), "10", p15("A5"), p15("A5"), kUser);
    // Having no targets is neither a commit nor an error, yet reportBulkOutcome still returns true
    // and shows a message with no icon.
    QVERIFY(!out.committed);
    QVERIFY(!out.error);
    QVERIFY(reportBulkOutcome(*database, out));
    QCOMPARE(recorder.texts(), QStringList{"Naõ existem aplicações com permissão no intervalo informado, verifique e corrija"});
    QCOMPARE(recorder.entries.first().icon, Prompter::Icon::None);
    // Nothing was logged, so the run wrote nothing.
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("0"));
}

void TestBulkRules::load()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    // Category 12's set is at 80 %: 30 % more would pass 100.
    QVERIFY(database->database().exec(ruleRow("RATEIODESPESA", "A1", "12", "A3", "80")));
    BulkRules bulk(RuleSide::Expense, *database);
    bulk.setClock([] { return kStamp; });
    // Loads A1>A2 at 30 into every active expense category: 10 is empty (30), 12 would reach 80 +
    // 30 = 110 and is skipped, 13 is empty (30).
    const BulkOutcome first = bulk.load("01", p15("A1"), p15("A2"), Money::fromInt(30), kUser);
    QVERIFY2(first.committed, qPrintable(first.error.description));
    // 11 is inactive, 20 a revenue category.
    QCOMPARE(first.handled, (QStringList{"10", "13"}));
    QCOMPARE(first.skipped, 1);
    QCOMPARE(rules(database->database()), (QStringList{"A1/10>A2 30.00", "A1/12>A3 80.00", "A1/13>A2 30.00"}));
    QCOMPARE(logRows(database->database()),
             (QStringList{"A1/10>A2 D01 INCLUSAO POR CARGA 14:05:00", "A1/13>A2 D01 INCLUSAO POR CARGA 14:05:00"}));
    // Second run: 10 and 13 already hold an A1>A2 rule and 12 is still over 100, so all three are
    // skipped and no log row is added.
    const BulkOutcome second = bulk.load("01", p15("A1"), p15("A2"), Money::fromInt(30), kUser);
    QVERIFY(second.committed);
    QCOMPARE(second.handled, QStringList());
    QCOMPARE(second.skipped, 3);
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM LOGRATEIOGTR"), QStringLiteral("2"));
    // The revenue side loads revenue categories only, origin equal to destination included.
    BulkRules revenue(RuleSide::Revenue, *database);
    // 125000 units is 12.50; the only active revenue category is 20.
    const BulkOutcome r = revenue.load("01", p15("A1"), p15("A1"), Money::fromUnits(125000), kUser);
    QCOMPARE(r.handled, QStringList{"20"});
    QCOMPARE(rules(database->database(), "RATEIORECEITA"), QStringList{"A1/20>A1 12.50"});
}

void TestBulkRules::loadHundredOnlyIntoEmptySets()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    // Category 13 holds 0.01, so 100 more would give 100.01; only the empty categories 10 and 12
    // take the load.
    QVERIFY(database->database().exec(ruleRow("RATEIODESPESA", "A1", "13", "A3", "0.01")));
    BulkRules bulk(RuleSide::Expense, *database);
    // A load of exactly 100 is accepted where the set is empty, so the bound is 100 inclusive.
    const BulkOutcome out = bulk.load("01", p15("A1"), p15("A2"), Money::fromInt(100), kUser);
    QVERIFY(out.committed);
    QCOMPARE(out.handled, (QStringList{"10", "12"}));
}

void TestBulkRules::deletePair()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    QVERIFY(database->database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "50"), ruleRow("RATEIODESPESA", "A1", "12", "A2", "50"),
                                       ruleRow("RATEIODESPESA", "A1", "13", "A2", "100"), ruleRow("RATEIODESPESA", "A1", "10", "A3", "50"),
                                       ruleRow("RATEIORECEITA", "A1", "20", "A2", "100")}));
    BulkRules bulk(RuleSide::Expense, *database);
    bulk.setClock([] { return kStamp.addSecs(59); });
    // Deletes every A1>A2 expense rule whatever its category; A1>A3 and the revenue rule A1>A2
    // remain.
    const BulkOutcome out = bulk.deletePair("01", p15("A1"), p15("A2"), kUser);
    QVERIFY2(out.committed, qPrintable(out.error.description));
    QCOMPARE(rules(database->database()), QStringList{"A1/10>A3 50.00"});
    QCOMPARE(rules(database->database(), "RATEIORECEITA"), QStringList{"A1/20>A2 100.00"});
    // One log row per deleted rule; 59 seconds past the minute still stamps 14:05:00.
    QCOMPARE(logRows(database->database()),
             (QStringList{"A1/10>A2 D01 EXCLUSAO EM LOTE 14:05:00", "A1/12>A2 D01 EXCLUSAO EM LOTE 14:05:00",
                          "A1/13>A2 D01 EXCLUSAO EM LOTE 14:05:00"}));
}

void TestBulkRules::copyToCompanies()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    DisregardedCategories categories(*database);
    categories.setClock([] { return kStamp; });
    // Copies the session company's disregarded categories to every permitted company from 00 to
    // 99.
    const BulkOutcome first = categories.copyToCompanies("01", "00", "99", kUser);
    QVERIFY2(first.committed, qPrintable(first.error.description));
    // 03 has no unit; 04 is not permitted; 01 is the session's own.
    QCOMPARE(first.handled, QStringList{"02"});
    // Company 02's unit X1 receives categories 10 and 12; company 01's rows are unchanged.
    const QStringList expected{"01U1      10", "01U1      12", "01U2      20", "02X1      10", "02X1      12"};
    QCOMPARE(snapshot(database->database()), expected);
    QCOMPARE(database->database().scalar("SELECT MatrAtual FROM CATEGORIAGTR WHERE CodigoEmp = '02' AND Categoria = '10'"), kUser);
    // A second run changes nothing, since existing categories are skipped.
    const BulkOutcome second = categories.copyToCompanies("01", "00", "99", kUser);
    QVERIFY(second.committed);
    QCOMPARE(snapshot(database->database()), expected);
}

void TestBulkRules::copyToCompaniesOutsidePermissions()
{
    QFETCH(QString, backend);
    auto database = open(backend);
    QVERIFY(database);
    DisregardedCategories categories(*database);
    RecordingPrompter &recorder = database->prompter();
    const QStringList before = snapshot(database->database());
    // The range 04..99 contains no company the user may access, so the run stops before writing.
    const BulkOutcome out = categories.copyToCompanies("01", "04", "99", kUser);
    QVERIFY(!out.committed);
    QVERIFY(reportBulkOutcome(*database, out));
    QCOMPARE(recorder.texts(),
             QStringList{"Não existe(m) Empresa(s) onde o usuário possua permissão de acesso ao sistema no "
                         "intervalo informado."});
    // Unlike the empty copy range, this message carries the warning icon.
    QCOMPARE(recorder.entries.first().icon, Prompter::Icon::Warning);
    QCOMPARE(snapshot(database->database()), before);
}

// A failure that is not a lock, at the second target: the first target's copy goes too.
void TestBulkRules::failureInTheMiddleLeavesNothing()
{
    auto database = open(QStringLiteral("sqlite"));
    QVERIFY(database);
    // The trigger aborts any insert whose origin is A3; the range A2..A3 copies A2 first, so the
    // failure comes after a write already made in the run.
    QVERIFY(database->database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "100"), ruleRow("RATEIODESPESA", "A2", "10", "A1", "100"),
                                       ruleRow("RATEIODESPESA", "A3", "10", "A1", "100"),
                                       "CREATE TRIGGER refuse_a3 BEFORE INSERT ON RATEIODESPESA WHEN NEW.APLICACAOORI = '" + p15("A3")
                                           + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    // Taken after the trigger exists, so the comparison covers only data rows.
    const QStringList before = snapshot(database->database());
    BulkRules bulk(RuleSide::Expense, *database);
    const BulkOutcome out = bulk.copySet("01", p15("A1"), "10", p15("A2"), p15("A3"), kUser);
    QVERIFY(!out.committed);
    QVERIFY(out.error);
    // An abort raised by the trigger is an ordinary error, not a lock, which decides the message
    // shown.
    QVERIFY(!out.locked());
    QCOMPARE(snapshot(database->database()), before);
    // A2 was copied inside the rolled-back run: it is not reported as handled.
    QCOMPARE(out.handled, QStringList());
}

void TestBulkRules::stepsAllOrNothing_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("secondStep");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QStringList>("handled");
    QTest::addColumn<QString>("written");
    // The second step inserts category 13 for unit U2, so two category 13 rows exist only if both
    // steps commit.
    const QString second =
        "INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, MatrAtual) VALUES ('01', 'U2      ', '13', 'DEMO')";
    for (const QString &backend : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(backend, "every step runs")))
            << backend << second << true << QStringList{"first", "second"} << "2";
        // The missing table makes the second step fail, and the first step's row must be rolled
        // back too, leaving 0.
        QTest::newRow(qPrintable(backendRowName(backend, "the second step fails")))
            << backend << QString("INSERT INTO NO_SUCH_TABLE (X) VALUES (1)") << false << QStringList() << "0";
    }
}

// The steps of a bulk run share one transaction: a failing step takes the earlier ones back.
void TestBulkRules::stepsAllOrNothing()
{
    QFETCH(QString, backend);
    QFETCH(QString, secondStep);
    QFETCH(bool, committed);
    QFETCH(QStringList, handled);
    QFETCH(QString, written);
    auto database = open(backend);
    QVERIFY(database);
    BulkOutcome out;
    // Steps are named lists of statements; out.handled lists the names of finished steps only when
    // the whole run commits.
    runBulkSteps(
        database->db(),
        {{"first", {"INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, MatrAtual) VALUES ('01', 'U1      ', '13', 'DEMO')"}},
         {"second", {secondStep}}},
        out);
    QCOMPARE(out.committed, committed);
    QCOMPARE(bool(out.error), !committed);
    QCOMPARE(out.handled, handled);
    QCOMPARE(database->database().scalar("SELECT COUNT(*) FROM CATEGORIAGTR WHERE Categoria = '13'"), written);
}

void TestBulkRules::lockLeavesEveryTableAsBefore_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("holderSql");
    // Locks the A3 rows that a copy over A2..A3 must delete and replace.
    const QString lockA3 = "UPDATE RATEIODESPESA SET MATRATUAL = 'OUTRO' WHERE APLICACAOORI = '" + p15("A3") + "'";
    QTest::newRow("copy") << "copy" << lockA3;
    // Another user's uncommitted rule for category 13: the load's insert waits for it.
    QTest::newRow("load") << "load"
                          << "INSERT INTO RATEIODESPESA (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO) VALUES ('01', '"
            + p15("A1") + "', '13', '" + p15("A2") + "', 10)";
    // Locks the A1/12 row, which deletePair over A1>A2 must delete.
    QTest::newRow("delete") << "delete"
                            << "UPDATE RATEIODESPESA SET MATRATUAL = 'OUTRO' WHERE APLICACAOORI = '" + p15("A1")
            + "' AND CATEGORIAORI = '12'";
    // A pending insert of category 12 for 02/X1, which copyToCompanies must also insert.
    QTest::newRow("companies") << "companies"
                               << "INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria) VALUES ('02', '" + padCode("X1", 8)
            + "', '12')";
}

// Another connection holds a lock on one row the run must write: the run waits briefly, gives
// up, and leaves every table as before, with the lock message shown.
void TestBulkRules::lockLeavesEveryTableAsBefore()
{
    // Lock waits need a second real connection, which only the PostgreSQL backend provides here.
    if (!availableBackends().contains(QStringLiteral("postgresql")))
        QSKIP("needs the PostgreSQL server of the test script");
    QFETCH(QString, run);
    QFETCH(QString, holderSql);
    auto database = open(QStringLiteral("postgresql"));
    QVERIFY(database);
    QVERIFY(
        database->database().exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "50"), ruleRow("RATEIODESPESA", "A1", "12", "A2", "50"),
                                   ruleRow("RATEIODESPESA", "A2", "10", "A1", "100"), ruleRow("RATEIODESPESA", "A3", "10", "A1", "100")}));
    // With a 300 ms lock timeout a blocked statement fails quickly instead of waiting for the
    // holder; a falsy return means success.
    QVERIFY(!database->db().execute("SET lock_timeout = '300ms'"));
    const QStringList before = snapshot(database->database());

    // A second connection opens a batch and holds its row lock until rollbackBatch, after the run
    // has finished.
    DbSession other(QStringLiteral("bulk-lock-holder"));
    QVERIFY(!other.open(database->database().connectString()));
    QVERIFY(!other.beginBatch());
    QVERIFY(!other.executeInBatch(holderSql));

    BulkOutcome out;
    if (run == QLatin1String("companies")) {
        out = DisregardedCategories(*database).copyToCompanies("01", "00", "99", kUser);
    } else {
        BulkRules bulk(RuleSide::Expense, *database);
        if (run == QLatin1String("copy"))
            out = bulk.copySet("01", p15("A1"), "10", p15("A2"), p15("A3"), kUser);
        else if (run == QLatin1String("load"))
            out = bulk.load("01", p15("A1"), p15("A2"), Money::fromInt(10), kUser);
        else
            out = bulk.deletePair("01", p15("A1"), p15("A2"), kUser);
    }
    // Rolling back drops the holder's change too, so snapshot equality proves the run itself wrote
    // nothing.
    other.rollbackBatch();
    other.close();

    QVERIFY(!out.committed);
    // Every blocked run must report ErrRecordLocked rather than a general failure.
    QCOMPARE(out.error.number, int(ErrRecordLocked));
    RecordingPrompter &recorder = database->prompter();
    // Earlier prompts are cleared so the check sees only the message for this outcome.
    recorder.entries.clear();
    QVERIFY(reportBulkOutcome(*database, out));
    QCOMPARE(recorder.texts(), QStringList{"Impossível gravar dados, Registro está bloqueado por outro usuário"});
    QCOMPARE(recorder.entries.first().icon, Prompter::Icon::Warning);
    QCOMPARE(snapshot(database->database()), before);
}

GTR_TEST_MAIN(TestBulkRules)
#include "tst_bulkrules.moc"
