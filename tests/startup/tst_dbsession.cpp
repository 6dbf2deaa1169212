/*
 * Checks on each available backend that RecordSet::text finds columns by name regardless of case:
 * the inserted row reads back through "NOME", a column the insert left unset through "nomeabrev"
 * gives an empty string, and one moveNext reaches the end.
 */
#include "DbSession.h"
#include "TestDb.h"
#include "TestMain.h"

using namespace gtr;
using namespace gtr::test;

class TestDbSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsByName_data() { addBackendColumn(); for (auto b : availableBackends()) QTest::newRow(qPrintable(b)) << b; }
    void readsByName();
};

void TestDbSession::readsByName()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa')")));
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT Codigo, Nome, NomeAbrev FROM Empresa"));
    QVERIFY(rs.ok());
    QVERIFY(!rs.eof());
    QCOMPARE(rs.text(QStringLiteral("NOME")), QStringLiteral("Alfa"));
    QCOMPARE(rs.text(QStringLiteral("nomeabrev")), QString());
    rs.moveNext();
    QVERIFY(rs.eof());
}

GTR_TEST_MAIN(TestDbSession)
#include "tst_dbsession.moc"
