/*
 * Tests the reference look-ups, which build SQL for codes such as aplicação, categoria, empresa,
 * unidade, banco, conta contábil and moeda, run it on a session, and return a description, a flag,
 * a quotation or a converted amount. Data-driven cases run once per available backend on a fresh
 * TestSession held in m_session and filled by fillReferences or fillQuotations. Both the result
 * and the prompter are checked. A missing row gives a blank-padded or default value with no
 * message. A database error, forced by dropping a table, gives the same value plus one critical
 * box. cleanup fails any case that ended the run through m_session's desktop services.
 */
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "services/ReferenceLookups.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QEventLoop>
#include <QTimer>
#include <limits>

// Lets Money serve as a QTest data column in cotacao and convertCurrency.
Q_DECLARE_METATYPE(gtr::Money)

using namespace gtr;
using namespace gtr::test;

namespace {

// Body of the _data slots that need nothing but the backend column.
void backendRows() { addBackendRows(); }

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Parses decimal text with a point, such as '4.95' or '-100', into a Money.
Money money(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Codes stored padded, as every writer of the suite stores them.
bool fillReferences(TestDatabase &tdb)
{
    // The rows fit the cases below. APL01 is closed with a date and allowed only in company 01,
    // while APL02 is open and allowed in 02. Categoria 01 is disregarded for unit UN02 of company
    // 01. UN02 has a blank name and a null short name. Banks 001 and 002 belong to companies 01
    // and 02. GRLAMOED knows R$ and USD but not EUR.
    return tdb.exec(QStringList{
        "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_ENCERRADA, AAPLC_DATA_ENC) "
        "VALUES ('APL01          ', 'Aplicação Um', 'Apl Um', 'S', '20231231')",
        "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_DESCRICAO, AAPLC_ABREVIADA, AAPLC_ENCERRADA) "
        "VALUES ('APL02          ', 'Aplicação Dois', 'Apl Dois', 'N')",
        "INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE) VALUES ('01', 'APL01          ', 'UN01    ')",
        "INSERT INTO GRLAAPDT (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE) VALUES ('02', 'APL02          ', 'UN01    ')",
        "INSERT INTO Categoria (Codigo, Nome, Grupo, Inativa) VALUES ('01', 'Despesas Gerais', 'D', 'N')",
        "INSERT INTO Categoria (Codigo, Nome, Grupo, Inativa) VALUES ('02', 'Receitas', NULL, 'S')",
        "INSERT INTO Categoria (Codigo, Nome, Grupo, Inativa) VALUES ('03', 'Outras', 'R', '')",
        "INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria) VALUES ('01', 'UN02    ', '01')",
        "INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Indústria Ltda', 'Alfa')",
        "INSERT INTO Unidade (CodigoEmp, Codigo, Nome, NomeAbrev) VALUES ('01', 'UN01    ', 'Unidade Centro', 'Centro')",
        "INSERT INTO Unidade (CodigoEmp, Codigo, Nome, NomeAbrev) VALUES ('01', 'UN02    ', '   ', NULL)",
        "INSERT INTO Banco (CodigoEmp, Codigo, Nome, MOEDA) VALUES ('01', '001', 'Banco Um', 'USD  ')",
        "INSERT INTO Banco (CodigoEmp, Codigo, Nome, MOEDA) VALUES ('02', '002', 'Banco Dois', 'EUR  ')",
        "INSERT INTO PARAMContaBIL (CodigoEmp, PLANOATUAL) VALUES ('01', 'P01')",
        "INSERT INTO PlanoDetalhe (CodigoEmp, CodigoPlano, CodigoConta, Descricao) "
        "VALUES ('01', 'P01', '1101      ', 'Caixa Geral')",
        "INSERT INTO GRLAMOED (AMOED_CODIGO) VALUES ('R$   ')",
        "INSERT INTO GRLAMOED (AMOED_CODIGO) VALUES ('USD  ')",
    });
}

// USD: a single quotation, two on one date, one later; EUR: one; R$: none; ZER: zero.
bool fillQuotations(TestDatabase &tdb)
{
    // Values go in unquoted as numbers, and currency codes are padded to five.
    const QString insert =
        QStringLiteral("INSERT INTO GRLACOTA (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA) VALUES ('%1', '%2', %3)");
    return tdb.exec(QStringList{
        insert.arg("USD  ", "20240110", "5"),
        insert.arg("USD  ", "20240115", "4.95"),
        insert.arg("USD  ", "20240115", "4.9"),
        insert.arg("USD  ", "20240120", "6"),
        insert.arg("EUR  ", "20240112", "5.5"),
        insert.arg("ZER  ", "20240101", "0"),
    });
}

// One entry point for every look-up, so one table drives them all; true/false as text.
QString callLookup(Session &session, const QString &op, const QStringList &a)
{
    // Boolean results become 'true' or 'false' text, so they compare in the same QString column as
    // descriptions.
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    if (op == QLatin1String("GetAplicacaoDesc"))
        return GetAplicacaoDesc(session, a[0], a[1]);
    if (op == QLatin1String("GetCategoriaDesc"))
        return GetCategoriaDesc(session, a[0]);
    if (op == QLatin1String("GetEmpresaDesc"))
        return GetEmpresaDesc(session, a[0], a[1]);
    if (op == QLatin1String("GetUnidadeDesc"))
        return GetUnidadeDesc(session, a[0], a[1], a[2]);
    if (op == QLatin1String("GetBancoDesc"))
        return GetBancoDesc(session, a[0], a[1], a[2]);
    if (op == QLatin1String("GetContaContabilDesc"))
        return GetContaContabilDesc(session, a[0], a[1], a[2]);
    if (op == QLatin1String("MoedaExists"))
        return flag(MoedaExists(session, a[0]));
    if (op == QLatin1String("UnidadeExists"))
        return flag(UnidadeExists(session, a[0], a[1]));
    if (op == QLatin1String("AplicacaoExists"))
        return flag(AplicacaoExists(session, a[0], a[1], a[2], a[3]));
    if (op == QLatin1String("IsCategoriaDesconsiderada"))
        return flag(IsCategoriaDesconsiderada(session, a[0], a[1], a[2]));
    if (op == QLatin1String("GetAplicacaoEncerrada"))
        return GetAplicacaoEncerrada(session, a[0]);
    // a.value(1) gives an empty string when the case passes no extra clause.
    if (op == QLatin1String("GetCategoriaFlags"))
        return GetCategoriaFlags(session, a[0], a.value(1));
    // An operation name missing from this chain aborts the whole run, so a misspelt case cannot
    // pass unnoticed.
    qFatal("unknown look-up %s", qPrintable(op));
    return {};
}

// The last line of the error box holds the operation's own text.
bool boxEndsWith(const RecordingPrompter &recorder, const QString &extra)
{
    // Passes only for exactly one critical box whose text ends with two blanks, the operation's
    // text, a blank and a carriage return.
    return recorder.entries.size() == 1 && recorder.entries.first().icon == Prompter::Icon::Critical
        && recorder.entries.first().text.endsWith(QStringLiteral("  ") + extra + QStringLiteral(" \r"));
}

// Joins every recorded text for the failure message of QVERIFY2.
QString describe(const RecordingPrompter &recorder) { return recorder.texts().join(QStringLiteral(" | ")); }

} // namespace

class TestReferenceLookups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void statementTexts_data();
    void statementTexts();
    void lookups_data();
    void lookups();
    void databaseErrorGivesAbsentValue_data();
    void databaseErrorGivesAbsentValue();
    void aplicacaoExistsSkipsSecondStatement_data() { backendRows(); }
    void aplicacaoExistsSkipsSecondStatement();
    void planoAtual_data();
    void planoAtual();
    void cotacao_data();
    void cotacao();
    void convertCurrency_data();
    void convertCurrency();
    void sameCurrencyNeedsNoQuery_data();
    void sameCurrencyNeedsNoQuery();
    void quotationErrors_data() { backendRows(); }
    void quotationErrors();
    void conversionOverflowIsReported();
    void handedSessionAndAdapter();
    // Leaves the thread's event loops unusable (QCoreApplication::exit): keep it last.
    void defaultEndRunLeavesEventLoop();

private:
    // The case's session on a fresh database of the backend.
    TestSession &sessionOn(const QString &backend);
    // Owned per case: init and cleanup reset it and sessionOn replaces it, so no database outlives
    // its case.
    std::unique_ptr<TestSession> m_session;
};

// Notes what the prompter had said when the run was ended.
struct EndWatchingServices : RecordingDesktopServices {
    // Holds a reference, so the prompter must outlive this object; in planoAtual it belongs to the
    // case's TestSession, which does.
    explicit EndWatchingServices(const RecordingPrompter &prompter) : prompter(prompter) {}
    const RecordingPrompter &prompter;
    QStringList seenAtEnd;
    void endRunAfterError() override
    {
        RecordingDesktopServices::endRunAfterError();
        // The snapshot is taken after the base call records the end; comparing it with the
        // prompter's final texts shows the box came first.
        seenAtEnd = prompter.texts();
    }
};

void TestReferenceLookups::init() { m_session.reset(); }

void TestReferenceLookups::cleanup()
{
    // Read before reset, because the desktop recorder goes away with the session. Cases that
    // expect an end of run use their own services or clear the recorded calls.
    const int ends = m_session ? m_session->desktop().count(QStringLiteral("endRunAfterError")) : 0;
    m_session.reset();
    QCOMPARE(ends, 0); // the run must not end here
}

TestSession &TestReferenceLookups::sessionOn(const QString &backend)
{
    m_session = std::make_unique<TestSession>(backend);
    return *m_session;
}

void TestReferenceLookups::statementTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // Aplicação codes are padded to 15 characters; kind 'N' picks the full description column and
    // 'A' the abbreviated one.
    QTest::newRow("aplicação, full description, code padded")
        << aplicacaoDescSql("APL01", "N")
        << "SELECT AAPLC_DESCRICAO AS DescAplicacao  FROM GRLAAPLC WHERE AAPLC_CODIGO = 'APL01          ' "
           "ORDER BY AAPLC_CODIGO ";
    // An apostrophe in the code becomes a blank, keeping the length.
    QTest::newRow("aplicação, abbreviated, padded code kept, apostrophe blanked")
        << aplicacaoDescSql("AP'L01         ", "A")
        << "SELECT AAPLC_ABREVIADA AS DescAplicacao  FROM GRLAAPLC WHERE AAPLC_CODIGO = 'AP L01         ' "
           "ORDER BY AAPLC_CODIGO ";
    // A code longer than 15 characters is passed through whole.
    QTest::newRow("aplicação, a longer code is not cut")
        << aplicacaoDescSql("APL0123456789012X", "A")
        << "SELECT AAPLC_ABREVIADA AS DescAplicacao  FROM GRLAAPLC WHERE AAPLC_CODIGO = 'APL0123456789012X' "
           "ORDER BY AAPLC_CODIGO ";
    // Categoria codes are padded to two, so '1' becomes '1 '.
    QTest::newRow("categoria") << categoriaDescSql("1")
                               << "SELECT Nome AS DescCategoria FROM Categoria WHERE Codigo = '1 ' ORDER BY Codigo ";
    QTest::newRow("empresa, full") << empresaDescSql("01", "N") << "SELECT Nome AS DESCEMP FROM Empresa WHERE Codigo  = '01' ";
    QTest::newRow("empresa, short") << empresaDescSql("01", "A") << "SELECT NomeAbrev AS DESCEMP FROM Empresa WHERE Codigo  = '01' ";
    QTest::newRow("unidade, short") << unidadeDescSql("01", "UN01", "A")
                                    << "SELECT NomeAbrev AS Descricao FROM Unidade WHERE CodigoEmp = '01'  AND  Codigo    = 'UN01    ' ";
    QTest::newRow("unidade, full") << unidadeDescSql("01", "UN01", "N")
                                   << "SELECT Nome AS Descricao FROM Unidade WHERE CodigoEmp = '01'  AND  Codigo    = 'UN01    ' ";
    QTest::newRow("banco, currency") << bancoDescSql("01", "001", "M")
                                     << "SELECT MOEDA AS Descricao  FROM Banco WHERE  CodigoEmp = '01' AND  Codigo = '001' ";
    // Bank codes are padded to three, so '1' becomes '1  '.
    QTest::newRow("banco, name") << bancoDescSql("01", "1", "N")
                                 << "SELECT Nome AS Descricao  FROM Banco WHERE  CodigoEmp = '01' AND  Codigo = '1  ' ";
    // The company value 'SEM EMPRESA' drops the company filter, so the bank is found by code
    // alone.
    QTest::newRow("banco, sem empresa") << bancoDescSql("SEM EMPRESA", "002", "N")
                                        << "SELECT Nome AS Descricao  FROM Banco WHERE  Codigo = '002' ";
    QTest::newRow("plano atual") << planoAtualSql("01") << "SELECT PLANOATUAL FROM PARAMContaBIL WHERE CodigoEmp =  '01' ";
    // Account codes are padded or cut to exactly ten characters.
    QTest::newRow("conta contábil, account padded to 10")
        << contaContabilDescSql("01", "P01", "1101")
        << "SELECT Descricao FROM PlanoDetalhe WHERE CodigoEmp   = '01'  AND  CodigoPlano = 'P01'  "
           "AND  CodigoConta = '1101      ' ";
    QTest::newRow("conta contábil, account cut to 10")
        << contaContabilDescSql("01", "P01", "11010203040506")
        << "SELECT Descricao FROM PlanoDetalhe WHERE CodigoEmp   = '01'  AND  CodigoPlano = 'P01'  "
           "AND  CodigoConta = '1101020304' ";
    // Moeda codes are padded or cut to five: 'USDOLAR' becomes 'USDOL'.
    QTest::newRow("moeda") << moedaExistsSql("USD") << "SELECT AMOED_CODIGO FROM GRLAMOED WHERE AMOED_CODIGO = 'USD  '";
    QTest::newRow("moeda, cut to 5") << moedaExistsSql("USDOLAR") << "SELECT AMOED_CODIGO FROM GRLAMOED WHERE AMOED_CODIGO = 'USDOL'";
    QTest::newRow("unidade exists") << unidadeExistsSql("1", "UN01")
                                    << "SELECT Codigo FROM Unidade WHERE CodigoEmp = '1 ' AND Codigo = 'UN01    ' ";
    // The caller's extra clause is appended as given, after the code filter.
    QTest::newRow("aplicação exists, first statement")
        << aplicacaoExistsSql("APL01", " AND AAPLC_ENCERRADA <> 'S'")
        << "SELECT AAPLC_CODIGO FROM GRLAAPLC  WHERE AAPLC_CODIGO = 'APL01          '  AND AAPLC_ENCERRADA <> 'S'";
    QTest::newRow("aplicação exists, company given")
        << aplicacaoEmpresaSql("01", "APL01", "")
        << "SELECT AAPDT_APLICACAO FROM GRLAAPDT  WHERE AAPDT_EMPRESA   = '01'   AND  AAPDT_APLICACAO = "
           "'APL01          ' ";
    // A blank company drops the company condition, so the aplicação is looked up in any company.
    QTest::newRow("aplicação exists, blank company")
        << aplicacaoEmpresaSql("  ", "APL01", " AND AAPDT_UNIDADE = 'UN01    '")
        << "SELECT AAPDT_APLICACAO FROM GRLAAPDT  WHERE AAPDT_APLICACAO = 'APL01          '  AND AAPDT_UNIDADE = "
           "'UN01    '";
    QTest::newRow("aplicação encerrada") << aplicacaoEncerradaSql("APL01")
                                         << "SELECT AAPLC_ENCERRADA AS ENCERRADA, AAPLC_DATA_ENC AS DATA_ENCERRADA FROM GRLAAPLC  "
                                            "WHERE AAPLC_CODIGO    = 'APL01          '   AND  AAPLC_ENCERRADA = 'S' ";
    // An extra clause of only blanks adds nothing beyond the statement's own trailing blank.
    QTest::newRow("categoria flags") << categoriaFlagsSql("1", "   ") << "SELECT * FROM Categoria WHERE Codigo = '1 ' ";
    QTest::newRow("categoria flags, extra clause")
        << categoriaFlagsSql("01", " AND Inativa = 'N'") << "SELECT * FROM Categoria WHERE Codigo = '01'  AND Inativa = 'N'";
    QTest::newRow("categoria desconsiderada, unit given")
        << categoriaDesconsideradaSql("01", "UN01", "1")
        << "SELECT * FROM CATEGORIAGTR WHERE CodigoEmp = '01'  AND CodigoUnidade = 'UN01    '  AND Categoria = '1 ' ";
    // A blank unit drops the unit condition.
    QTest::newRow("categoria desconsiderada, blank unit")
        << categoriaDesconsideradaSql("01", "        ", "01") << "SELECT * FROM CATEGORIAGTR WHERE CodigoEmp = '01'  AND Categoria = '01' ";
    // Takes the highest value among the quotations on the latest date not after the given one.
    QTest::newRow("cotação on a date")
        << cotacaoSql("USD", "20240115")
        << "SELECT ACOTA_MOEDA_COTA,MAX(ACOTA_VALOR_COTA) AS COTACAO FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = 'USD  ' "
           "AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM  GRLACOTA WHERE ACOTA_MOEDA_COTA = 'USD  ' "
           "AND ACOTA_DATA_COTA <= '20240115')  GROUP BY ACOTA_MOEDA_COTA  ORDER BY ACOTA_MOEDA_COTA ";
    // The date is trimmed and read as a whole number, so ' 020240115 ' loses its leading zero and
    // becomes 20240115.
    QTest::newRow("cotação, date as a whole number")
        << cotacaoSql("EUR  ", " 020240115 ")
        << "SELECT ACOTA_MOEDA_COTA,MAX(ACOTA_VALOR_COTA) AS COTACAO FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = 'EUR  ' "
           "AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM  GRLACOTA WHERE ACOTA_MOEDA_COTA = 'EUR  ' "
           "AND ACOTA_DATA_COTA <= '20240115')  GROUP BY ACOTA_MOEDA_COTA  ORDER BY ACOTA_MOEDA_COTA ";
    // Without a date the subquery has no upper bound and picks the latest date of all.
    QTest::newRow("cotação without a date")
        << cotacaoSql("USD", "")
        << "SELECT ACOTA_MOEDA_COTA,MAX(ACOTA_VALOR_COTA) AS COTACAO FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = 'USD  ' "
           "AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM  GRLACOTA WHERE ACOTA_MOEDA_COTA = 'USD  ')  "
           "GROUP BY ACOTA_MOEDA_COTA  ORDER BY ACOTA_MOEDA_COTA ";
    // A date that is not a number gives an empty statement rather than one carrying that text.
    QTest::newRow("cotação, a date that is not a number is never spliced") << cotacaoSql("USD", "2024' OR '1'='1") << QString();
}

void TestReferenceLookups::statementTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(sql, expected);
}

void TestReferenceLookups::lookups_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // args are passed to the look-up in order, the way callLookup unpacks them for each operation.
    struct Case {
        const char *name;
        const char *op;
        QStringList args;
        QString expected;
    };
    // Absent rows give blanks whose count depends on the look-up: 80 or 20 for aplicação by kind,
    // 30 for categoria and bank name, 50 or 20 for unidade, 50 for conta and one for empresa. A
    // null or blank unidade name gives the same blanks. Any aplicação kind other than 'N', here
    // 'X', gives the abbreviated text. A missing bank's currency falls back to moedaPadrao. A
    // blank or empty company makes AplicacaoExists accept any company, and an empty unit makes
    // IsCategoriaDesconsiderada match any unit.
    const QList<Case> cases{
        {"aplicação full, typed code", "GetAplicacaoDesc", {"APL01", "N"}, "Aplicação Um"},
        {"aplicação abbreviated, padded code", "GetAplicacaoDesc", {"APL01          ", "A"}, "Apl Um"},
        {"aplicação, other kind is abbreviated", "GetAplicacaoDesc", {"APL02", "X"}, "Apl Dois"},
        {"aplicação full absent", "GetAplicacaoDesc", {"APL99", "N"}, blanks(80)},
        {"aplicação abbreviated absent", "GetAplicacaoDesc", {"APL99", "A"}, blanks(20)},
        {"categoria", "GetCategoriaDesc", {"01"}, "Despesas Gerais"},
        {"categoria absent", "GetCategoriaDesc", {"99"}, blanks(30)},
        {"empresa full", "GetEmpresaDesc", {"01", "N"}, "Alfa Indústria Ltda"},
        {"empresa short", "GetEmpresaDesc", {"01", "A"}, "Alfa"},
        {"empresa absent", "GetEmpresaDesc", {"09", "N"}, " "},
        {"unidade short", "GetUnidadeDesc", {"01", "UN01", "A"}, "Centro"},
        {"unidade full", "GetUnidadeDesc", {"01", "UN01    ", "N"}, "Unidade Centro"},
        {"unidade short, null name", "GetUnidadeDesc", {"01", "UN02", "A"}, blanks(20)},
        {"unidade full, blank name", "GetUnidadeDesc", {"01", "UN02", "N"}, blanks(50)},
        {"unidade absent", "GetUnidadeDesc", {"02", "UN01", "N"}, blanks(50)},
        {"banco name", "GetBancoDesc", {"01", "001", "N"}, "Banco Um"},
        {"banco currency", "GetBancoDesc", {"01", "001", "M"}, "USD  "},
        {"banco currency absent is the default currency", "GetBancoDesc", {"01", "002", "M"}, "R$   "},
        {"banco name absent", "GetBancoDesc", {"01", "002", "N"}, blanks(30)},
        {"banco sem empresa by code alone", "GetBancoDesc", {"SEM EMPRESA", "002", "N"}, "Banco Dois"},
        {"conta contábil", "GetContaContabilDesc", {"01", "P01", "1101"}, "Caixa Geral"},
        {"conta contábil, other plan", "GetContaContabilDesc", {"01", "P02", "1101"}, blanks(50)},
        {"moeda", "MoedaExists", {"USD"}, "true"},
        {"moeda absent", "MoedaExists", {"EUR"}, "false"},
        {"unidade exists", "UnidadeExists", {"01", "UN01"}, "true"},
        {"unidade of another company", "UnidadeExists", {"02", "UN01"}, "false"},
        {"aplicação permitted in the company", "AplicacaoExists", {"APL01", "", "01", ""}, "true"},
        {"aplicação not permitted in the company", "AplicacaoExists", {"APL01", "", "02", ""}, "false"},
        {"aplicação, blank company means any", "AplicacaoExists", {"APL02", "", " ", ""}, "true"},
        {"aplicação absent", "AplicacaoExists", {"APL99", "", "", ""}, "false"},
        {"aplicação, first clause refuses", "AplicacaoExists", {"APL01", " AND AAPLC_ENCERRADA <> 'S'", "01", ""}, "false"},
        {"aplicação, second clause refuses", "AplicacaoExists", {"APL01", "", "01", " AND AAPDT_UNIDADE = 'UN09    '"}, "false"},
        {"categoria disregarded in the unit", "IsCategoriaDesconsiderada", {"01", "UN02", "01"}, "true"},
        {"categoria disregarded in some unit", "IsCategoriaDesconsiderada", {"01", "", "01"}, "true"},
        {"categoria kept in another unit", "IsCategoriaDesconsiderada", {"01", "UN01", "01"}, "false"},
        {"categoria kept in another company", "IsCategoriaDesconsiderada", {"02", "", "01"}, "false"},
        {"aplicação closed", "GetAplicacaoEncerrada", {"APL01"}, "20231231"},
        {"aplicação open", "GetAplicacaoEncerrada", {"APL02"}, "FALSE"},
        {"aplicação encerrada absent", "GetAplicacaoEncerrada", {"APL99"}, "FALSE"},
        {"categoria flags", "GetCategoriaFlags", {"01"}, "ND"},
        {"categoria flags, empty group", "GetCategoriaFlags", {"02"}, "S "},
        {"categoria flags, empty inativa", "GetCategoriaFlags", {"03"}, " R"},
        {"categoria flags, extra clause refuses", "GetCategoriaFlags", {"01", " AND Grupo = 'R'"}, "FALSE"},
        {"categoria flags absent", "GetCategoriaFlags", {"99"}, "FALSE"},
    };
    // Every case runs on every available backend; backendRowName keeps the row names distinct.
    for (const QString &b : availableBackends())
        for (const Case &c : cases)
            QTest::newRow(qPrintable(backendRowName(b, QString::fromUtf8(c.name))))
                << b << QString::fromLatin1(c.op) << c.args << c.expected;
}

void TestReferenceLookups::lookups()
{
    QFETCH(QString, backend);
    QFETCH(QString, operation);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // Each case gets a fresh database for its backend.
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillReferences(tdb));
    // moedaPadrao is the fallback that the banco currency case expects.
    ts.context().codigoEmp = QStringLiteral("01");
    ts.context().moedaPadrao = QStringLiteral("R$   ");
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    // GetCategoriaFlags returns Inativa then Grupo, one character each, with a blank for null or
    // empty. Categoria 01 gives 'ND', 02 (Grupo NULL) gives 'S ' and 03 (Inativa '') gives ' R'. A
    // refused or absent categoria gives 'FALSE', like an open aplicação in GetAplicacaoEncerrada.
    QCOMPARE(callLookup(m_session->session(), operation, args), expected);
    // A found or absent row must raise no message at all.
    QVERIFY2(recorder.entries.isEmpty(), qPrintable(describe(recorder)));
}

void TestReferenceLookups::databaseErrorGivesAbsentValue_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("extra");
    struct Case {
        const char *table;
        const char *op;
        QStringList args;
        QString expected;
        const char *extra;
    };
    // Each row names the table to drop so the look-up's statement fails. expected is the same
    // absent value as in lookups, and extra is the text that must close the box. The banco
    // currency still falls back to moedaPadrao on an error.
    const QList<Case> cases{
        {"GRLAAPLC", "GetAplicacaoDesc", {"APL01", "N"}, blanks(80), "Erro na obtenção da aplicação: APL01"},
        {"GRLAAPLC", "GetAplicacaoDesc", {"APL01", "A"}, blanks(20), "Erro na obtenção da aplicação: APL01"},
        {"Categoria", "GetCategoriaDesc", {"01"}, blanks(30), "Erro na obtenção da Categoria: 01"},
        {"Empresa", "GetEmpresaDesc", {"01", "N"}, " ", "Erro na obtenção da Empresa: 01"},
        {"Unidade", "GetUnidadeDesc", {"01", "UN01", "A"}, blanks(20), "Erro na obtenção da Empresa/Unidade: 01/UN01"},
        {"Banco", "GetBancoDesc", {"01", "001", "M"}, "R$   ", "Erro na obtenção do Banco: 001"},
        {"Banco", "GetBancoDesc", {"01", "001", "N"}, blanks(30), "Erro na obtenção do Banco: 001"},
        {"PlanoDetalhe",
         "GetContaContabilDesc",
         {"01", "P01", "1101"},
         blanks(50),
         "Erro na obtenção da Empresa/Plano/Conta Contábil: 01/P01/1101"},
        {"GRLAMOED", "MoedaExists", {"USD"}, "false", "Erro na verificação da Moeda: USD"},
        {"Unidade", "UnidadeExists", {"01", "UN01"}, "false", "Erro na verificação da Empresa/Unidade: 01/UN01"},
        {"GRLAAPLC", "AplicacaoExists", {"APL01", "", "01", ""}, "false", "Erro na verificação da Empresa/Aplicação: 01/APL01"},
        {"GRLAAPDT", "AplicacaoExists", {"APL01", "", "01", ""}, "false", "Erro na verificação da Empresa/Aplicação: 01/APL01"},
        {"CATEGORIAGTR",
         "IsCategoriaDesconsiderada",
         {"01", "UN02", "01"},
         "false",
         "Erro na verificação da Empresa/Unidade/Categoria a desconsiderar: 01/UN02/01"},
        {"GRLAAPLC", "GetAplicacaoEncerrada", {"APL01"}, "FALSE", "Erro na verificação do encerramento da Aplicação: APL01"},
        {"Categoria", "GetCategoriaFlags", {"01"}, "FALSE", "Erro na verificação da Categoria: 01"},
    };
    // Row names join the operation, its arguments and the dropped table, so the two
    // AplicacaoExists rows stay distinct.
    for (const QString &b : availableBackends())
        for (const Case &c : cases)
            QTest::newRow(qPrintable(backendRowName(b,
                                                    QString::fromLatin1(c.op) + QLatin1Char(' ') + c.args.join(QLatin1Char('/'))
                                                        + QStringLiteral(" without ") + QString::fromLatin1(c.table))))
                << b << QString::fromLatin1(c.table) << QString::fromLatin1(c.op) << c.args << c.expected << QString::fromUtf8(c.extra);
}

void TestReferenceLookups::databaseErrorGivesAbsentValue()
{
    QFETCH(QString, backend);
    QFETCH(QString, table);
    QFETCH(QString, operation);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(QString, extra);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillReferences(tdb));
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE ") + table));
    ts.context().moedaPadrao = QStringLiteral("R$   ");
    // The active form's name must appear in the box as the program name.
    ts.session().activeForm().name = QStringLiteral("frmTabGtrRatD");
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    QCOMPARE(callLookup(m_session->session(), operation, args), expected);
    QVERIFY2(boxEndsWith(recorder, extra), qPrintable(describe(recorder)));
    // The box opens with an error number followed by a carriage return.
    QVERIFY(recorder.entries.first().text.startsWith(QStringLiteral("Error #  3146\r")));
    QVERIFY(recorder.entries.first().text.contains(QStringLiteral("(Programa : frmTabGtrRatD)")));
}

void TestReferenceLookups::aplicacaoExistsSkipsSecondStatement()
{
    QFETCH(QString, backend);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillReferences(tdb));
    // Without the permission table the second statement can only fail.
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE GRLAAPDT")));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    // APL99 is not in GRLAAPLC, so the first statement already answers false and no box appears;
    // the dropped GRLAAPDT is never read.
    QVERIFY(!AplicacaoExists(ts, QStringLiteral("APL99"), QString(), QStringLiteral("01"), QString()));
    QVERIFY2(recorder.entries.isEmpty(), qPrintable(describe(recorder)));
    // APL01 passes the first statement, so the second one runs on the dropped table and reports
    // one error.
    QVERIFY(!AplicacaoExists(ts, QStringLiteral("APL01"), QString(), QStringLiteral("01"), QString()));
    QCOMPARE(recorder.entries.size(), 1);
}

void TestReferenceLookups::planoAtual_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("codigoEmp");
    QTest::addColumn<bool>("dropTable");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("endsRun");
    for (const QString &b : availableBackends()) {
        // Company 02 has no PARAMContaBIL row. Absence and a database error both give three
        // blanks, but only the error ends the run.
        QTest::newRow(qPrintable(backendRowName(b, "found"))) << b << "01" << false << "P01" << false;
        QTest::newRow(qPrintable(backendRowName(b, "absent"))) << b << "02" << false << "   " << false;
        QTest::newRow(qPrintable(backendRowName(b, "database error ends the run"))) << b << "01" << true << "   " << true;
    }
}

void TestReferenceLookups::planoAtual()
{
    QFETCH(QString, backend);
    QFETCH(QString, codigoEmp);
    QFETCH(bool, dropTable);
    QFETCH(QString, expected);
    QFETCH(bool, endsRun);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillReferences(tdb));
    if (dropTable)
        QVERIFY(tdb.exec(QStringLiteral("DROP TABLE PARAMContaBIL")));
    ts.context().codigoEmp = codigoEmp;
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();
    // The box is already up when the run ends.
    EndWatchingServices services(recorder);
    // Runs over the test session's database and context but with local services, so the end of run
    // is counted here and not by cleanup's check on m_session.
    Session watched(&ts.db(), &ts.context(), &recorder, &services);
    QCOMPARE(GetPlanoAtual(watched), expected);
    QCOMPARE(services.count(QStringLiteral("endRunAfterError")), endsRun ? 1 : 0);
    const QStringList seenAtEnd = services.seenAtEnd;
    if (endsRun) {
        QVERIFY2(boxEndsWith(recorder, QStringLiteral("Erro na obtenção do Plano de Contas padrão")), qPrintable(describe(recorder)));
        // The texts seen at the end equal the final texts, so nothing was shown after the run was
        // ended.
        QCOMPARE(seenAtEnd, recorder.texts());
    } else {
        QVERIFY2(recorder.entries.isEmpty(), qPrintable(describe(recorder)));
    }
}

void TestReferenceLookups::cotacao_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("date");
    QTest::addColumn<Money>("expected");
    struct Case {
        const char *name;
        const char *currency;
        const char *date;
        const char *expected;
    };
    // From fillQuotations: on 20240115 USD has 4.95 and 4.9, and the higher wins. 20240117 falls
    // back to 20240115, and 20240112 uses 20240110's 5. Before 20240110 nothing is found and 1 is
    // used. With no date, 20240120's 6 is used. A zero quotation stays 0.
    const QList<Case> cases{
        {"highest of the date wins", "USD", "20240115", "4.95"},   {"padded code", "USD  ", "20240115", "4.95"},
        {"latest date before", "USD", "20240117", "4.95"},         {"later quotation ignored", "USD", "20240112", "5"},
        {"nothing on or before the date", "USD", "20240109", "1"}, {"no date: the latest of all", "USD", "", "6"},
        {"currency without quotations", "R$", "20240115", "1"},    {"zero quotation", "ZER", "20240115", "0"},
    };
    for (const QString &b : availableBackends())
        for (const Case &c : cases)
            QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(c.name))))
                << b << QString::fromLatin1(c.currency) << QString::fromLatin1(c.date) << money(c.expected);
}

void TestReferenceLookups::cotacao()
{
    QFETCH(QString, backend);
    QFETCH(QString, currency);
    QFETCH(QString, date);
    QFETCH(Money, expected);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillQuotations(tdb));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    const Money quotation = GetCotacao(ts, currency, date);
    // units() compares the exact stored amounts rather than a rounded text.
    QCOMPARE(quotation.units(), expected.units());
    QVERIFY2(recorder.entries.isEmpty(), qPrintable(describe(recorder)));
}

void TestReferenceLookups::convertCurrency_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<Money>("expected");
    struct Case {
        const char *name;
        const char *target;
        const char *source;
        const char *amount;
        const char *date;
        const char *expected;
    };
    // The rows fit amount × source quotation ÷ target quotation, unquoted currencies counting as
    // 1, rounded to four decimals. 100 × 5.5 ÷ 4.95 = 111.1111, and 3 × 1 ÷ 4.95 = 0.60606 gives
    // 0.6061. On 20240111 EUR has no quotation yet, so 100 × 1 ÷ 5 = 20. A zero target quotation
    // returns the amount unchanged; a zero source quotation gives 0.
    const QList<Case> cases{
        {"into the local currency", "R$", "USD", "100", "20240115", "495"},
        {"from the local currency", "USD", "R$", "495", "20240115", "100"},
        {"between two quoted currencies", "USD", "EUR", "100", "20240115", "111.1111"},
        {"negative amount rounds away from zero", "USD", "EUR", "-100", "20240115", "-111.1111"},
        {"quotation after the date ignored", "R$", "USD", "100", "20240112", "500"},
        {"source not yet quoted on the date", "USD", "EUR", "100", "20240111", "20"},
        {"rounded to four decimals", "USD", "R$", "3", "20240115", "0.6061"},
        {"neither quoted", "BRL", "R$", "100", "20240115", "100"},
        {"same quotation on both sides", "R$", "BRL", "123.4567", "20240115", "123.4567"},
        {"zero target quotation leaves the amount", "ZER", "USD", "100", "20240115", "100"},
        {"zero source quotation", "R$", "ZER", "100", "20240115", "0"},
        {"no date: latest quotations", "R$", "USD", "100", "", "600"},
    };
    for (const QString &b : availableBackends())
        for (const Case &c : cases)
            QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(c.name))))
                << b << QString::fromLatin1(c.target) << QString::fromLatin1(c.source) << money(c.amount) << QString::fromLatin1(c.date)
                << money(c.expected);
}

void TestReferenceLookups::convertCurrency()
{
    QFETCH(QString, backend);
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(Money, amount);
    QFETCH(QString, date);
    QFETCH(Money, expected);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillQuotations(tdb));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    const Money converted = ConvertCurrency(ts, target, source, amount, date);
    // Compared as four-decimal text, the precision the conversion rounds to.
    QCOMPARE(converted.toString(4), expected.toString(4));
    QVERIFY2(recorder.entries.isEmpty(), qPrintable(describe(recorder)));
}

void TestReferenceLookups::sameCurrencyNeedsNoQuery_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("errorBoxes");
    // Codes that match once trailing blanks are ignored, or once cut to five characters, are
    // treated as the same currency.
    QTest::newRow("same code") << "USD"
                               << "USD" << 0;
    QTest::newRow("trailing blanks differ") << "USD"
                                            << "USD  " << 0;
    QTest::newRow("cut to five characters") << "USDOLAR"
                                            << "USDOL" << 0;
    // The contrast: different codes do ask the (closed) database, once per side.
    QTest::newRow("different codes") << "USD"
                                     << "EUR" << 2;
}

void TestReferenceLookups::sameCurrencyNeedsNoQuery()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(int, errorBoxes);
    // One backend is enough, since the case only counts boxes after closing the connection.
    TestSession &ts = sessionOn(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillQuotations(tdb));
    // With the connection closed any query fails with a box, so the box count shows whether the
    // database was asked.
    ts.db().close();
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();

    // In every row the amount comes back unchanged as 123.45, even when both quotations fail.
    QCOMPARE(ConvertCurrency(ts, target, source, money("123.45"), QStringLiteral("20240115")).toString(4), QStringLiteral("123.4500"));
    QCOMPARE(recorder.entries.size(), errorBoxes);
}

void TestReferenceLookups::quotationErrors()
{
    QFETCH(QString, backend);
    TestSession &ts = sessionOn(backend);
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillQuotations(tdb));

    {
        // A date that is not a number: refused before any statement, quotation 1.
        RecordingPrompter &recorder = ts.prompter();
        recorder.entries.clear();
        QCOMPARE(GetCotacao(ts, QStringLiteral("USD"), QStringLiteral("15/01/2024")).units(), Money::fromInt(1).units());
        QVERIFY2(boxEndsWith(recorder, QStringLiteral("Erro na obtenção da cotação da moeda: USD")), qPrintable(describe(recorder)));
        QVERIFY(recorder.entries.first().text.startsWith(QStringLiteral("Error #  13\r")));
    }

    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE GRLACOTA")));
    {
        RecordingPrompter &recorder = ts.prompter();
        recorder.entries.clear();
        // With GRLACOTA gone the statement fails and the quotation again falls back to 1.
        QCOMPARE(GetCotacao(ts, QStringLiteral("USD"), QStringLiteral("20240115")).units(), Money::fromInt(1).units());
        QVERIFY2(boxEndsWith(recorder, QStringLiteral("Erro na obtenção da cotação da moeda: USD")), qPrintable(describe(recorder)));
        QVERIFY(recorder.entries.first().text.startsWith(QStringLiteral("Error #  3146\r")));
    }
    {
        // Each side reports its own failure; the amount stays as it was.
        RecordingPrompter &recorder = ts.prompter();
        recorder.entries.clear();
        QCOMPARE(ConvertCurrency(ts, QStringLiteral("R$"), QStringLiteral("USD"), money("100"), QStringLiteral("20240115")).toString(4),
                 QStringLiteral("100.0000"));
        QCOMPARE(recorder.entries.size(), 2);
        // The target's box comes first, then the source's.
        QVERIFY(recorder.entries.at(0).text.endsWith(QStringLiteral("  Erro na obtenção da cotação da moeda: R$ \r")));
        QVERIFY(recorder.entries.at(1).text.endsWith(QStringLiteral("  Erro na obtenção da cotação da moeda: USD \r")));
    }
}

void TestReferenceLookups::conversionOverflowIsReported()
{
    TestSession &ts = sessionOn(QStringLiteral("sqlite"));
    TestDatabase &tdb = ts.database();
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillQuotations(tdb));
    RecordingPrompter &recorder = ts.prompter();
    recorder.entries.clear();
    // Half the largest 64-bit unit count; multiplied by EUR's 5.5 quotation it no longer fits in
    // 64 bits.
    const Money huge = Money::fromUnits(std::numeric_limits<std::int64_t>::max() / 2);

    // On overflow the amount comes back unchanged and one box names both currencies.
    QCOMPARE(ConvertCurrency(ts, QStringLiteral("R$"), QStringLiteral("EUR"), huge, QStringLiteral("20240115")).units(), huge.units());
    QVERIFY2(boxEndsWith(recorder, QStringLiteral("Erro na conversão de Moeda: EUR para R$")), qPrintable(describe(recorder)));
}

void TestReferenceLookups::handedSessionAndAdapter()
{
    TestSession &handed = sessionOn(QStringLiteral("sqlite"));
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    QVERIFY(fillReferences(handed.database()));
    handed.context().moedaPadrao = QStringLiteral("R$   ");
    // A second, default-constructed session with no reference rows, which the overloads without a
    // session use.
    TestSession current;
    QVERIFY2(current.ok(), qPrintable(current.error()));
    current.context().moedaPadrao = QStringLiteral("EUR  ");
    // The session handed in answers, whichever is current; the suite's adapter asks the current one.
    QCOMPARE(GetAplicacaoDesc(handed, QStringLiteral("APL01"), QStringLiteral("N")), QStringLiteral("Aplicação Um"));
    // The overload without a session searches the current session's empty tables and returns
    // blanks.
    QCOMPARE(GetAplicacaoDesc(QStringLiteral("APL01"), QStringLiteral("N")), blanks(80));
    QCOMPARE(GetBancoDesc(handed, QStringLiteral("01"), QStringLiteral("009"), QStringLiteral("M")), QStringLiteral("R$   "));
    // The missing bank's currency falls back to each session's own moedaPadrao, R$ for the handed
    // one and EUR for the current one.
    QCOMPARE(GetBancoDesc(QStringLiteral("01"), QStringLiteral("009"), QStringLiteral("M")), QStringLiteral("EUR  "));
    QVERIFY(MoedaExists(handed, QStringLiteral("USD")));
    QVERIFY(!MoedaExists(QStringLiteral("USD")));
    // Errors go to the handed session's prompter and end its run, not the current one's.
    QVERIFY(handed.database().exec(QStringLiteral("DROP TABLE PARAMContaBIL")));
    QCOMPARE(GetPlanoAtual(handed), QStringLiteral("   "));
    QCOMPARE(handed.prompter().entries.size(), 1);
    QCOMPARE(handed.desktop().count(QStringLiteral("endRunAfterError")), 1);
    QVERIFY(current.prompter().entries.isEmpty());
    QCOMPARE(current.desktop().count(QStringLiteral("endRunAfterError")), 0);
    // Clearing the recorded calls lets cleanup's no-end-of-run check pass for this case.
    handed.desktop().calls.clear();
}

void TestReferenceLookups::defaultEndRunLeavesEventLoop()
{
    ConsoleDesktopServices console;
    // EndRun is called with only the console desktop services set; database, context and prompter
    // are null.
    Session session(nullptr, nullptr, nullptr, &console);
    QEventLoop loop;
    // Queued so it runs once loop.exec() has started, giving EndRun a running loop to leave.
    QTimer::singleShot(0, [&session] { EndRun(session); });
    // A five-second guard exits with 99, so a failure shows as a wrong value rather than a hang.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(99); });
    // 1 is the code EndRun leaves the loop with; 99 would mean the guard fired.
    QCOMPARE(loop.exec(), 1);
}

GTR_TEST_MAIN(TestReferenceLookups)
#include "tst_referencelookups.moc"
