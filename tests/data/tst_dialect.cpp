#include "Dialect.h"
#include "TestMain.h"

using namespace gtr;

class TestDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dates_data();
    void dates();
};

void TestDialect::dates_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("expectedDate");
    QTest::addColumn<QString>("expectedDateTime");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("nowExpression");

    const QString d = QStringLiteral("01022024");
    const QString dt = QStringLiteral("01022024134506");
    QTest::newRow("SQLSERVER") << "SQLSERVER" << d << dt << "'2024/02/01'" << "'2024/02/01 13:45:06'" << "GETDATE()"
                               << " DISTINCT GETDATE() as Agora ";
    QTest::newRow("SYBASESRV") << "SYBASESRV" << d << dt << "'2024/02/01'" << "'2024/02/01 13:45:06'" << "GETDATE()"
                               << " DISTINCT GETDATE() as Agora ";
    QTest::newRow("SYBASEANY") << "SYBASEANY" << d << dt << "DATE ('2024/02/01')" << "DATETIME ('2024/02/01 13:45:06')"
                               << "NOW(*)" << " DISTINCT NOW(*) as Agora ";
    QTest::newRow("ORACLE") << "ORACLE" << d << dt << "TO_DATE('01022024','DDMMYYYY')"
                            << "TO_DATE('01022024 134506','DDMMYYYY HH24MISS')" << "SYSDATE" << " DISTINCT SYSDATE as Agora ";
    const QDate today = QDate::currentDate();
    QTest::newRow("SQLBASE") << "SQLBASE" << d << dt << "02/01/2024" << "" << today.toString(QStringLiteral("MM/dd/yyyy"))
                             << "";
    QTest::newRow("ACCESS") << "ACCESS" << d << dt << "#02/01/2024#" << "" << "" << "";
    QTest::newRow("POSTGRESQL") << "POSTGRESQL" << d << dt << "DATE '2024-02-01'" << "TIMESTAMP '2024-02-01 13:45:06'"
                                << "CURRENT_DATE" << " DISTINCT LOCALTIMESTAMP(0) as Agora ";
    QTest::newRow("SQLITE") << "SQLITE" << d << dt << "'2024-02-01 00:00:00'" << "'2024-02-01 13:45:06'"
                            << "DATETIME('now','localtime','start of day')"
                            << " DISTINCT DATETIME('now','localtime') as Agora ";
    QTest::newRow("unknown") << "DB2" << d << dt << "" << "" << "" << "";
    QTest::newRow("not digits") << "SQLSERVER" << "1/2/2024" << "x" << "" << "" << "GETDATE()"
                                << " DISTINCT GETDATE() as Agora ";
}

void TestDialect::dates()
{
    QFETCH(QString, serverType);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, expectedDate);
    QFETCH(QString, expectedDateTime);
    QFETCH(QString, today);
    QFETCH(QString, nowExpression);
    QCOMPARE(SqlDate(date, serverType), expectedDate);
    QCOMPARE(SqlDateTime(dateTime, serverType), expectedDateTime);
    QCOMPARE(SqlToday(serverType), today);
    QCOMPARE(Dialect::forServerType(serverType).serverNowExpression(), nowExpression);
}

GTR_TEST_MAIN(TestDialect)
#include "tst_dialect.moc"
