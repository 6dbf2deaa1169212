/*
 * Exercises LoadSessionContext, which reads the company, permission and stored parameters for the
 * session's matricula and codigoEmp and fills its context. The statement texts are checked word
 * for word, and the load is run on each available backend with and without stored parameter rows,
 * so both the defaults and the read values are covered. Refusals are expected to show one message
 * and leave the context empty, a failing statement to come back as DatabaseError with one message,
 * and the load to touch only the session it is handed even while another one is current.
 */
#include "access/SessionLoader.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

namespace {
// Padded to 15 characters, the width in which Permissao and the parameter tables hold the user.
const QString kUser = QStringLiteral("ANA            ");

void backendRows() { addBackendRows(); }

// Two companies, the user allowed on "01" only.
bool fillCompanies(TestDatabase &tdb)
{
    // NomeAbrev is stored with surrounding blanks and Prioridade as text; the load is expected to
    // trim the short name to "ALFA".
    return tdb.exec({
        QStringLiteral(
            "INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao, EndCobranca, EndPagamento, UsaZav, TipoEmpresa, CodigoEmpresa) "
            "VALUES ('01', 'Alfa Indústria Ltda', '  ALFA  ', 'R$   ', 'Rua A', 'Rua B', 'N', 'M', '12345678000199')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('02', 'Beta S.A.', 'BETA')"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', '5')").arg(kUser),
    });
}
} // namespace

class TestSessionLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementTexts();
    void loadsCompanyAndDefaults_data() { backendRows(); }
    void loadsCompanyAndDefaults();
    void loadsStoredParameters_data() { backendRows(); }
    void loadsStoredParameters();
    void refusesCompanyWithoutPermission_data();
    void refusesCompanyWithoutPermission();
    void databaseErrorIsShown();
    void loadsIntoTheHandedSession();
};

void TestSessionLoader::statementTexts()
{
    // The expected texts keep their doubled blanks and trailing blank, so any change to a
    // statement's spacing must be made here as well.
    QCOMPARE(
        companyPermissionSql(QStringLiteral("01"), kUser),
        QStringLiteral("SELECT Permissao.CodigoEmp AS CODIGO, '0' AS NIVEL , Empresa.Nome AS NOME, Empresa.NomeAbrev AS NOMEABREV, "
                       "Empresa.MOEDAPADRAO AS MOEDAPADRAO,  Empresa.ENDCOBRANCA AS ENDCOBRANCA, Empresa.ENDPAGAMENTO AS ENDPAGAMENTO,  "
                       "Empresa.USAZAV AS USAZAV, Empresa.TipoEmpresa AS TipoEmpresa, Empresa.CodigoEmpresa AS CodigoEmpresa  "
                       "FROM Permissao, Empresa  WHERE Permissao.CodigoEmp = '01'  AND  Permissao.Matricula = 'ANA            '  "
                       "AND  Permissao.CodigoEmp = Empresa.Codigo "));
    QCOMPARE(attachmentFolderSql(), QStringLiteral("SELECT LOCALANEXO FROM PARAMIMP "));
    QCOMPARE(functionAuthorizationSql(QStringLiteral("01"), kUser),
             QStringLiteral("SELECT Matricula FROM AutorizaMatr WHERE CodigoEmp = '01' AND Matricula = 'ANA            ' "));
    QCOMPARE(windowArrangementSql(kUser), QStringLiteral("SELECT AMBTELAS FROM PARAMAMB WHERE USUARIO = 'ANA            ' "));
    // The module value is fixed in the statement, padded to 15, so only this program's row is
    // read.
    QCOMPARE(screenAdjustmentSql(kUser),
             QStringLiteral("SELECT RESAJUSTADA FROM PARAMAMBMR WHERE USUARIO = 'ANA            ' AND MODULO = 'KORAGTR        ' "));
}

void TestSessionLoader::loadsCompanyAndDefaults()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillCompanies(ts.database()));
    ts.context().matricula = kUser;
    ts.context().codigoEmp = QStringLiteral("01");
    // A successful load is expected to show no message at all.
    QCOMPARE(LoadSessionContext(ts), SessionLoadResult::Loaded);
    QVERIFY(ts.prompter().entries.isEmpty());
    const SessionContext &s = ts.context();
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
    // With no PARAMIMP, AutorizaMatr, PARAMAMB or PARAMAMBMR rows the load falls back to an empty
    // folder, no restriction, and "S" for both screen settings.
    QCOMPARE(s.attachmentFolder, QString());
    QVERIFY(!s.restrictedByFunction);
    QCOMPARE(s.ambTelas, QStringLiteral("S"));
    QCOMPARE(s.resAjustada, QStringLiteral("S"));
}

void TestSessionLoader::loadsStoredParameters()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillCompanies(ts.database()));
    QVERIFY(ts.database().exec({
        QStringLiteral("INSERT INTO PARAMIMP (LocalAnexo) VALUES ('  \\\\\\\\servidor\\\\anexos\\\\  ')"),
        QStringLiteral("INSERT INTO AutorizaMatr (CodigoEmp, Matricula, Funcao) VALUES ('01', '%1', 'F1      ')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMB (USUARIO, AmbTelas) VALUES ('%1', 'N')").arg(kUser),
        // Another module's row must not be taken for this one.
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAFIN        ', 'X')").arg(kUser),
        QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO, MODULO, ResAjustada) VALUES ('%1', 'KORAGTR        ', 'N')").arg(kUser),
    }));
    ts.context().matricula = kUser;
    ts.context().codigoEmp = QStringLiteral("01");
    QCOMPARE(LoadSessionContext(ts), SessionLoadResult::Loaded);
    // The stored folder has blanks on both sides; the loaded value is expected without them.
    QCOMPARE(ts.context().attachmentFolder, QStringLiteral("\\\\servidor\\anexos\\"));
    // Any AutorizaMatr row for the company and user marks the session as restricted.
    QVERIFY(ts.context().restrictedByFunction);
    QCOMPARE(ts.context().ambTelas, QStringLiteral("N"));
    QCOMPARE(ts.context().resAjustada, QStringLiteral("N"));
}

void TestSessionLoader::refusesCompanyWithoutPermission_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("other company")))) << b << "02" << kUser;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("unknown user")))) << b << "01"
                                                                                     << "JOSE           ";
        // "ANA" without padding does not equal the padded stored code, so no Permissao row
        // matches.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("user without padding")))) << b << "01"
                                                                                             << "ANA";
        // The apostrophe is expected not to widen the match: the load still finds no permission.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("apostrophe in user")))) << b << "01"
                                                                                           << "A' OR '1'='1   ";
    }
}

void TestSessionLoader::refusesCompanyWithoutPermission()
{
    QFETCH(QString, backend);
    QFETCH(QString, company);
    QFETCH(QString, user);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillCompanies(ts.database()));
    ts.context().matricula = user;
    ts.context().codigoEmp = company;
    QCOMPARE(LoadSessionContext(ts), SessionLoadResult::NoPermission);
    QCOMPARE(ts.prompter().texts(), QStringList{QStringLiteral("Verifique parâmetros de conexão e permissão de acesso.")});
    // A refused load leaves the company fields as they were, here empty.
    QVERIFY(ts.context().empresaNome.isEmpty());
}

void TestSessionLoader::databaseErrorIsShown()
{
    TestSession ts(QStringLiteral("sqlite"));
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillCompanies(ts.database()));
    // The company and permission still read, so the failure comes from the PARAMAMB read that the
    // load makes afterwards.
    QVERIFY(ts.database().exec(QStringLiteral("DROP TABLE PARAMAMB")));
    ts.context().matricula = kUser;
    ts.context().codigoEmp = QStringLiteral("01");
    QCOMPARE(LoadSessionContext(ts), SessionLoadResult::DatabaseError);
    QCOMPARE(ts.prompter().entries.size(), 1);
    // The shown message is expected to start with the error number and a carriage return.
    QVERIFY(ts.prompter().entries.first().text.startsWith(QStringLiteral("Error #  3146\r")));
}

// The load reads and fills the session it is handed, even when another one is current.
void TestSessionLoader::loadsIntoTheHandedSession()
{
    TestSession handed(QStringLiteral("sqlite"));
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    QVERIFY(fillCompanies(handed.database()));
    TestSession current(QStringLiteral("sqlite"));
    QVERIFY2(current.ok(), qPrintable(current.error()));
    // The session created last is the current one, so the handed session is not the one
    // Session::current() returns.
    QVERIFY(&Session::current() == &current.session());
    handed.context().matricula = kUser;
    handed.context().codigoEmp = QStringLiteral("01");
    current.context().matricula = kUser;
    // The current session names company "02", for which the user has no permission, so filling it
    // would also mean a refusal.
    current.context().codigoEmp = QStringLiteral("02");
    QCOMPARE(LoadSessionContext(handed), SessionLoadResult::Loaded);
    QCOMPARE(handed.context().empresaNome, QStringLiteral("Alfa Indústria Ltda"));
    QVERIFY(current.context().empresaNome.isEmpty());
    QVERIFY(current.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestSessionLoader)
#include "tst_sessionloader.moc"
