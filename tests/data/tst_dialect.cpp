/*
 * Table-driven Qt tests check how Dialect::forServerType maps a configuration text to a dialect
 * object, and how SqlDate, SqlDateTime, SqlToday and serverNowExpression write literals through
 * it. dates feeds one compact date and one compact date-time to every dialect and compares the
 * text each one writes. serverTypes checks which class is picked, that isKnownServerType agrees
 * with namesServer, and what the nameless fallback writes. knownServers fixes the order of the
 * known server list and of Dialect::all.
 */
#include "data/AccessDialect.h"
#include "data/Dialect.h"
#include "data/OracleDialect.h"
#include "data/PostgreSqlDialect.h"
#include "data/SqlBaseDialect.h"
#include "data/SqlServerDialect.h"
#include "data/SqliteDialect.h"
#include "data/SybaseAnyDialect.h"
#include "data/SybaseSrvDialect.h"
#include "TestMain.h"

#include <typeinfo>

using namespace gtr;

class TestDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dates_data();
    void dates();
    void serverTypes_data();
    void serverTypes();
    void knownServers();
};

// Every row shares the same two inputs, so the rows differ only in how each dialect writes the
// result; an empty expected string means that dialect writes nothing for that column.
void TestDialect::dates_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("expectedDate");
    QTest::addColumn<QString>("expectedDateTime");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("nowExpression");

    // Read as DDMMYYYY, d is day 01, month 02, year 2024, so SQLSERVER gives '2024/02/01'; dt
    // appends HHMMSS 134506, giving 13:45:06.
    const QString d = QStringLiteral("01022024");
    const QString dt = QStringLiteral("01022024134506");
    QTest::newRow("SQLSERVER") << "SQLSERVER" << d << dt << "'2024/02/01'"
                               << "'2024/02/01 13:45:06'"
                               << "GETDATE()"
                               << " DISTINCT GETDATE() as Agora ";
    QTest::newRow("SYBASESRV") << "SYBASESRV" << d << dt << "'2024/02/01'"
                               << "'2024/02/01 13:45:06'"
                               << "GETDATE()"
                               << " DISTINCT GETDATE() as Agora ";
    QTest::newRow("SYBASEANY") << "SYBASEANY" << d << dt << "DATE ('2024/02/01')"
                               << "DATETIME ('2024/02/01 13:45:06')"
                               << "NOW(*)"
                               << " DISTINCT NOW(*) as Agora ";
    // ORACLE keeps the digits as typed and passes a matching format mask instead of reordering
    // them.
    QTest::newRow("ORACLE") << "ORACLE" << d << dt << "TO_DATE('01022024','DDMMYYYY')"
                            << "TO_DATE('01022024 134506','DDMMYYYY HH24MISS')"
                            << "SYSDATE"
                            << " DISTINCT SYSDATE as Agora ";
    // SQLBASE's today literal depends on the run date, so it is built from the clock in MM/dd/yyyy
    // rather than written as a constant.
    const QDate today = QDate::currentDate();
    QTest::newRow("SQLBASE") << "SQLBASE" << d << dt << "02/01/2024"
                             << "" << today.toString(QStringLiteral("MM/dd/yyyy")) << "";
    QTest::newRow("ACCESS") << "ACCESS" << d << dt << "#02/01/2024#"
                            << ""
                            << ""
                            << "";
    QTest::newRow("POSTGRESQL") << "POSTGRESQL" << d << dt << "DATE '2024-02-01'"
                                << "TIMESTAMP '2024-02-01 13:45:06'"
                                << "CURRENT_DATE"
                                << " DISTINCT LOCALTIMESTAMP(0) as Agora ";
    // SQLITE writes even a plain date with a 00:00:00 time part.
    QTest::newRow("SQLITE") << "SQLITE" << d << dt << "'2024-02-01 00:00:00'"
                            << "'2024-02-01 13:45:06'"
                            << "DATETIME('now','localtime','start of day')"
                            << " DISTINCT DATETIME('now','localtime') as Agora ";
    // DB2 is not a known type, so it gets the fallback dialect, which writes empty text for all
    // four columns.
    QTest::newRow("unknown") << "DB2" << d << dt << ""
                             << ""
                             << ""
                             << "";
    // Inputs not in pure digit form give empty date and date-time literals, while today and now
    // still come from SQLSERVER because they ignore the input.
    QTest::newRow("not digits") << "SQLSERVER"
                                << "1/2/2024"
                                << "x"
                                << ""
                                << ""
                                << "GETDATE()"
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
    // forServerType returns a reference, so even unknown text must yield an object: the nameless
    // fallback dialect.
    const Dialect &dialect = Dialect::forServerType(serverType);
    QCOMPARE(SqlDate(date, dialect), expectedDate);
    QCOMPARE(SqlDateTime(dateTime, dialect), expectedDateTime);
    QCOMPARE(SqlToday(dialect), today);
    QCOMPARE(Dialect::forServerType(serverType).serverNowExpression(), nowExpression);
}

// Each configuration text finds its own class; ACCESS is found for its date literals but names
// no server; anything else finds the dialect that names none and writes no literal.
void TestDialect::serverTypes_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("known");
    // typeid names are implementation-defined text, so they are compared only against other typeid
    // names from the same build.
    QTest::newRow("SQLSERVER") << "SQLSERVER" << typeid(SqlServerDialect).name() << true;
    QTest::newRow("SYBASESRV") << "SYBASESRV" << typeid(SybaseSrvDialect).name() << true;
    QTest::newRow("SYBASEANY") << "SYBASEANY" << typeid(SybaseAnyDialect).name() << true;
    QTest::newRow("ORACLE") << "ORACLE" << typeid(OracleDialect).name() << true;
    QTest::newRow("SQLBASE") << "SQLBASE" << typeid(SqlBaseDialect).name() << true;
    QTest::newRow("POSTGRESQL") << "POSTGRESQL" << typeid(PostgreSqlDialect).name() << true;
    QTest::newRow("SQLITE") << "SQLITE" << typeid(SqliteDialect).name() << true;
    // Blanks around the text are trimmed before matching, and the stored name is the trimmed text.
    QTest::newRow("blanks around") << "  SQLITE " << typeid(SqliteDialect).name() << true;
    QTest::newRow("ACCESS") << "ACCESS" << typeid(AccessDialect).name() << false;
    QTest::newRow("unknown") << "DB2" << QString() << false;
    // Matching is case-sensitive: lowercase text finds the fallback.
    QTest::newRow("small letters") << "sqlite" << QString() << false;
    QTest::newRow("empty") << "" << QString() << false;
}

void TestDialect::serverTypes()
{
    QFETCH(QString, serverType);
    QFETCH(QString, className);
    QFETCH(bool, known);
    const Dialect &dialect = Dialect::forServerType(serverType);
    QCOMPARE(Dialect::isKnownServerType(serverType), known);
    QCOMPARE(dialect.namesServer(), known);
    // An empty className marks the fallback rows; there the dialect has an empty name and writes
    // empty date and now text.
    if (className.isEmpty()) {
        QVERIFY(dialect.name().isEmpty());
        QCOMPARE(dialect.sqlDate(QDate(2024, 2, 1)), QString());
        QCOMPARE(dialect.serverNowExpression(), QString());
        return;
    }
    // typeid on the reference gives the dynamic class, so this checks which subclass forServerType
    // returned.
    QCOMPARE(QString::fromLatin1(typeid(dialect).name()), className);
    QCOMPARE(dialect.name(), serverType.trimmed());
    // One object per server: asking again finds the same one.
    QCOMPARE(&Dialect::forServerType(dialect.name()), &dialect);
}

// The known list and Dialect::all must hold the same seven names in the same order; ACCESS and the
// fallback appear in neither.
void TestDialect::knownServers()
{
    const QStringList names = {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "SQLBASE", "POSTGRESQL", "SQLITE"};
    QCOMPARE(Dialect::knownServerTypes(), names);
    QStringList listed;
    for (const Dialect *dialect : Dialect::all())
        listed << dialect->name();
    QCOMPARE(listed, names);
}

GTR_TEST_MAIN(TestDialect)
#include "tst_dialect.moc"
