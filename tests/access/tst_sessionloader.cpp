#include "Prompter.h"
#include "SessionContext.h"
#include "SessionLoader.h"
#include "TestDb.h"
#include "TestMain.h"

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = QStringLiteral("ANA            ");

void backendRows()
{
    addBackendRows();
}

// Two companies, the user allowed on "01" only.
bool fillCompanies(TestDatabase &tdb)
{
    return tdb.exec({
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao, EndCobranca, EndPagamento, UsaZav, TipoEmpresa, CodigoEmpresa) "
                       "VALUES ('01', 'Alfa Indústria Ltda', '  ALFA  ', 'R$   ', 'Rua A', 'Rua B', 'N', 'M', '12345678000199')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta S.A.', 'BETA')"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', '5')").arg(kUser),
    });
}
} // namespace

class TestSessionLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSession(); }
    void statementTexts();
    void loadsCompanyAndDefaults_data() { backendRows(); }
    void loadsCompanyAndDefaults();
    void loadsStoredParameters_data() { backendRows(); }
    void loadsStoredParameters();
    void refusesCompanyWithoutPermission_data();
    void refusesCompanyWithoutPermission();
    void databaseErrorIsShown();
};

void TestSessionLoader::statementTexts()
{
    QCOMPARE(companyPermissionSql(QStringLiteral("01"), kUser),
             QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO, '0' AS NIVEL , Empresa.Nome AS NOME, Empresa.NomeAbrev AS NOMEABREV, "
                            "Empresa.MOEDAPADRAO AS MOEDAPADRAO,  Empresa.ENDCOBRANCA AS ENDCOBRANCA, Empresa.ENDPAGAMENTO AS ENDPAGAMENTO,  "
                            "Empresa.USAZAV AS USAZAV, Empresa.TipoEmpresa AS TipoEmpresa, Empresa.CodigoEmpresa AS CodigoEmpresa  "
                            "FROM Permissao, Empresa  WHERE Permissao.CodigoEmp = '01'  AND  Permissao.Matricula = 'ANA            '  "
                            "AND  Permissao.CodigoEmp = Empresa.Codigo "));
    QCOMPARE(attachmentFolderSql(), QStringLiteral("SELECT LOCALANEXO FROM PARAMIMP "));
    QCOMPARE(functionAuthorizationSql(QStringLiteral("01"), kUser),
             QStringLiteral("SELECT Matricula FROM AutorizaMatr WHERE CodigoEmp = '01' AND Matricula = 'ANA            ' "));
    QCOMPARE(windowArrangementSql(kUser), QStringLiteral("SELECT AMBTELAS FROM PARAMAMB WHERE USUARIO = 'ANA            ' "));
    QCOMPARE(screenAdjustmentSql(kUser),
             QStringLiteral("SELECT RESAJUSTADA FROM PARAMAMBMR WHERE USUARIO = 'ANA            ' AND MODULO = 'KORAGTR        ' "));
}

void TestSessionLoader::loadsCompanyAndDefaults()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillCompanies(tdb));
    session().matricula = kUser;
    session().codigoEmp = QStringLiteral("01");
    ScopedRecordingPrompter recorder;
    QCOMPARE(LoadSessionContext(), SessionLoadResult::Loaded);
    QVERIFY(recorder->entries.isEmpty());
    const SessionContext &s = session();
    QCOMPARE(s.empresaNome, QStringLiteral("Alfa Indústria Ltda"));
    QCOMPARE(s.empresaNomeAbrev, QStringLiteral("ALFA"));
    QCOMPARE(s.moedaPadrao, QStringLiteral("R$   "));
    QCOMPARE(s.endCobranca, QStringLiteral("Rua A"));
    QCOMPARE(s.endPagamento, QStringLiteral("Rua B"));
    QCOMPARE(s.usaZav, QStringLiteral("N"));
    QCOMPARE(s.tipoEmpresa, QStringLiteral("M"));
    QCOMPARE(s.codigoEmpresa, QStringLiteral("12345678000199"));
    // The hand-off path does not read the permission level.
    QCOMPARE(s.nivel, QStringLiteral("0"));
    QCOMPARE(s.attachmentFolder, QString());
    QVERIFY(!s.restrictedByFunction);
    QCOMPARE(s.ambTelas, QStringLiteral("S"));
    QCOMPARE(s.resAjustada, QStringLiteral("S"));
}

void TestSessionLoader::loadsStoredParameters()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillCompanies(tdb));
    QVERIFY(tdb.exec({
        QStringLiteral("INSERT INTO PARAMIMP (LocalAnexo) VALUES ('  \\\\\\\\servidor\\\\anexos\\\\  ')"),
        QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', 'F1      ')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'N')").arg(kUser),
        // Another module's row must not be taken for this one.
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAFIN        ', 'X')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'N')").arg(kUser),
    }));
    session().matricula = kUser;
    session().codigoEmp = QStringLiteral("01");
    QCOMPARE(LoadSessionContext(), SessionLoadResult::Loaded);
    QCOMPARE(session().attachmentFolder, QStringLiteral("\\\\servidor\\anexos\\"));
    QVERIFY(session().restrictedByFunction);
    QCOMPARE(session().ambTelas, QStringLiteral("N"));
    QCOMPARE(session().resAjustada, QStringLiteral("N"));
}

void TestSessionLoader::refusesCompanyWithoutPermission_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("other company")))) << b << "02" << kUser;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("unknown user")))) << b << "01" << "JOSE           ";
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("user without padding")))) << b << "01" << "ANA";
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("apostrophe in user")))) << b << "01" << "A' OR '1'='1   ";
    }
}

void TestSessionLoader::refusesCompanyWithoutPermission()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QFETCH(QString, user);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillCompanies(tdb));
    session().matricula = user;
    session().codigoEmp = company;
    ScopedRecordingPrompter recorder;
    QCOMPARE(LoadSessionContext(), SessionLoadResult::NoPermission);
    QCOMPARE(recorder->texts(), QStringList{QStringLiteral("Verifique parâmetros de conexão e permissão de acesso.")});
    QVERIFY(session().empresaNome.isEmpty());
}

void TestSessionLoader::databaseErrorIsShown()
{
    TestDatabase tdb(QStringLiteral("sqlite"));
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(fillCompanies(tdb));
    QVERIFY(tdb.exec(QStringLiteral("DROP TABLE PARAMAMB")));
    session().matricula = kUser;
    session().codigoEmp = QStringLiteral("01");
    ScopedRecordingPrompter recorder;
    QCOMPARE(LoadSessionContext(), SessionLoadResult::DatabaseError);
    QCOMPARE(recorder->entries.size(), 1);
    QVERIFY(recorder->entries.first().text.startsWith(QStringLiteral("Error #  3146\r")));
}

GTR_TEST_MAIN(TestSessionLoader)
#include "tst_sessionloader.moc"
