/*
 * Checks the schema that schemaStatements produces, first as text and then against live backends.
 * A small regex parser turns the statements into SchemaDef records holding ordered columns,
 * normalised definitions, the primary key clause and indexes. This lets the SQLite and PostgreSQL
 * dialects be compared item by item, and lets chosen tables be checked against a fixed column
 * order. The row-driven tests open a TestDatabase per backend row and use the SQLite parse as the
 * reference table list. Against each backend they check that every parsed column can be selected,
 * that padded codes and dates read back as written, that positional inserts fit, and that a
 * duplicate BANCORATP row is refused.
 */
#include "Schema.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QRegularExpression>

using namespace gtr;
using namespace gtr::test;

namespace {

// One parsed CREATE TABLE. The columns and definitions lists run in parallel. primaryKey holds the
// table-level clause upper-cased with every space removed, so "primary key (a, b)" becomes
// "PRIMARYKEY(A,B)"; it stays empty when no such item exists.
struct TableDef {
    QStringList columns;     // names in order
    QStringList definitions; // "NAME TYPE CONSTRAINTS", upper case, blanks simplified
    QString primaryKey;
};

struct SchemaDef {
    QMap<QString, TableDef> tables; // by upper-case name
    // Statement order of the tables. It also receives "UNPARSED: " entries for statements neither
    // regex matched, so bothDialectsDefineTheSameTables can report them.
    QStringList tableOrder;
    // The value has the columns with all spaces removed, e.g. "CREATE INDEX ix ON t (a, b)" gives
    // key "IX" and value "T (A,B)".
    QMap<QString, QString> indexes; // name -> "TABLE (COLUMNS)"
};

// Collapses whitespace runs and upper-cases, so the two dialects' texts compare equal despite
// spacing or case.
QString normalised(const QString &text) { return text.simplified().toUpper(); }

// Splits at the commas that are not inside parentheses.
QStringList topLevelItems(const QString &body)
{
    QStringList items;
    // depth counts open parentheses, so "A INT, B NUMERIC(15,2), PRIMARY KEY (A)" yields three
    // items and the comma inside NUMERIC stays put.
    int depth = 0;
    QString current;
    for (QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        // The separating comma itself is dropped. An empty item between two commas is still
        // appended.
        if (c == QLatin1Char(',') && depth == 0) {
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // Only a blank tail is skipped, so an empty body or a trailing comma adds no empty item.
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

// Each statement is simplified before matching, so both anchored regexes see single spaces and no
// newlines. When a table name repeats, the later map entry replaces the earlier one, but
// tableOrder lists the name twice.
SchemaDef parse(const QStringList &statements)
{
    SchemaDef schema;
    // The greedy body capture runs to the last ")" so nested parentheses stay inside it. A
    // statement that does not end in ")", for instance one with a trailing semicolon, falls
    // through as UNPARSED.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+) \\((.*)\\)$"),
                                                QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX (\\w+) ON (\\w+) \\((.*)\\)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString &raw : statements) {
        const QString statement = raw.simplified();
        if (const auto m = createTable.match(statement); m.hasMatch()) {
            TableDef table;
            for (const QString &item : topLevelItems(m.captured(2))) {
                // This is checked before the column split; otherwise the constraint would be taken
                // as a column named PRIMARY.
                if (normalised(item).startsWith(QLatin1String("PRIMARY KEY"))) {
                    table.primaryKey = normalised(item).remove(QLatin1Char(' '));
                    continue;
                }
                // The column name is the first space-separated word of the item, which works
                // because the statement was already simplified.
                table.columns << normalised(item.section(QLatin1Char(' '), 0, 0));
                table.definitions << normalised(item);
            }
            const QString name = normalised(m.captured(1));
            schema.tables.insert(name, table);
            schema.tableOrder << name;
        } else if (const auto i = createIndex.match(statement); i.hasMatch()) {
            schema.indexes.insert(normalised(i.captured(1)),
                                  normalised(i.captured(2)) + QLatin1Char(' ') + normalised(i.captured(3)).remove(QLatin1Char(' ')));
        } else {
            // Only the first 60 characters are kept, enough to identify the statement in a failure
            // message.
            schema.tableOrder << QStringLiteral("UNPARSED: ") + statement.left(60);
        }
    }
    return schema;
}

// The reference schema for the live tests; it is parsed afresh on every call.
SchemaDef sqliteSchema() { return parse(schemaStatements(Dialect::forServerType(QStringLiteral("SQLITE")))); }

} // namespace

// The *_data slots that call backends() get one row per backend from addBackendRows, and their
// tests each fetch it as "backend".
class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothDialectsDefineTheSameTables();
    void moduleAndSuiteTablesPresent_data();
    void moduleAndSuiteTablesPresent();
    void createsEveryTableAndColumn_data() { backends(); }
    void createsEveryTableAndColumn();
    void codesKeepTrailingBlanks_data() { backends(); }
    void codesKeepTrailingBlanks();
    void codesAndDatesReadBackAsWritten_data() { backends(); }
    void codesAndDatesReadBackAsWritten();
    void tablesInsertedWithoutColumnList_data() { backends(); }
    void tablesInsertedWithoutColumnList();
    void resultIdentityIsUnique_data() { backends(); }
    void resultIdentityIsUnique();

private:
    static void backends() { addBackendRows(); }
};

// A table missing from the PostgreSQL parse already fails the tableOrder comparison. value() would
// otherwise return an empty TableDef.
void TestSchema::bothDialectsDefineTheSameTables()
{
    const SchemaDef lite = sqliteSchema();
    const SchemaDef pg = parse(schemaStatements(Dialect::forServerType(QStringLiteral("POSTGRESQL"))));
    // Guards against an empty parse, which would let every loop below pass vacuously.
    QVERIFY(!lite.tables.isEmpty());
    for (const QString &name : lite.tableOrder)
        QVERIFY2(!name.startsWith(QLatin1String("UNPARSED")), qPrintable(name));
    QCOMPARE(pg.tableOrder, lite.tableOrder);
    for (auto it = lite.tables.cbegin(); it != lite.tables.cend(); ++it) {
        const TableDef other = pg.tables.value(it.key());
        QVERIFY2(!it->columns.isEmpty(), qPrintable(it.key()));
        QCOMPARE(other.columns, it->columns);
        QCOMPARE(other.definitions, it->definitions);
        QCOMPARE(other.primaryKey, it->primaryKey);
    }
    QCOMPARE(pg.indexes, lite.indexes);
}

// The table values are upper-case because parse keys tables by the upper-cased name; only the row
// tags keep mixed case. Each column list is compared in order.
void TestSchema::moduleAndSuiteTablesPresent_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    // Tables whose statements name their columns in a fixed order, and a few others.
    QTest::newRow("RATEIODESPESA") << "RATEIODESPESA"
                                   << "CODIGOEMP,APLICACAOORI,CATEGORIAORI,APLICACAODEST,PERCRATEIO,DATAATUAL,MATRATUAL";
    QTest::newRow("RATEIORECEITA") << "RATEIORECEITA"
                                   << "CODIGOEMP,APLICACAOORI,CATEGORIAORI,APLICACAODEST,PERCRATEIO,DATAATUAL,MATRATUAL";
    QTest::newRow("LOGRATEIOGTR") << "LOGRATEIOGTR"
                                  << "CODIGOEMP,APLICACAOORI,CATEGORIAORI,APLICACAODEST,TIPO,DATALOG,SEQUENCIA,OPERACAO,ORIGINAL,NOVO,"
                                     "CODIGOMATRICULA";
    QTest::newRow("CATEGORIAGTR") << "CATEGORIAGTR"
                                  << "CODIGOEMP,CODIGOUNIDADE,CATEGORIA,DATAATUAL,MATRATUAL";
    QTest::newRow("DocNumero") << "DOCNUMERO"
                               << "CODIGOEMP,CODIGO,NUMERO";
    QTest::newRow("APLICACAORATP")
        << "APLICACAORATP"
        << "CODIGOEMP,CODIGOUNIDADE,TIPOEMPRESA,CODIGOEMPRESA,CODIGODOCUMENTO,SERIE,NUMERO,PARCELA,CODIGOAPLICACAO,CODIGOCATEGORIA,"
           "EMISSAO,VENCIMENTO,RECEBIMENTO,VALOR,VALORDESCONTO,VALORACRESCIMO";
    QTest::newRow("APLICACAORATR") << "APLICACAORATR"
                                   << "CODIGOEMP,CODIGOUNIDADE,CODIGODOCUMENTO,SERIE,NUMERO,PARCELA,CODIGOAPLICACAO,CODIGOCATEGORIA,"
                                      "EMISSAO,VENCIMENTO,RECEBIMENTO,VALOR,VALORDESCONTO,VALORACRESCIMO";
    // The two bank tables are expected to share one column list.
    const QString bank =
        QStringLiteral("CODIGOEMP,CODIGOBANCO,CODIGOAGENCIA,CODIGOCONTA,CODIGODOCUMENTO,NUMERO,DATA,HORA,APLICACAO,CATEGORIA,"
                       "VALOR,CODIGOUNIDADE,TIPOEMPRESA,CODIGOEMPRESA,HISTORICO,COMPENSACAO,CONTABILIZADO,TRANSFERENCIA,"
                       "ADIANTAMENTO,CREDITOCHEQUE,MATRCAD,DATACAD,MATRALT,DATAALT,MATRCOMP,DATACOMP");
    QTest::newRow("BANCORATP") << "BANCORATP" << bank;
    QTest::newRow("BANCORATR") << "BANCORATR" << bank;
    QTest::newRow("GRLAEVML") << "GRLAEVML"
                              << "DE,DENOME,PARA,PARANOME,DATAENVIO,COPIAESC,COPIA,ASSUNTO,MENSAGEM,ANEXO1,ANEXO2,DOCUMENTO,NUMERO,DATAEFE";
    QTest::newRow("Empresa") << "EMPRESA"
                             << "CODIGO,NOME,NOMEABREV,MOEDAPADRAO,ENDCOBRANCA,ENDPAGAMENTO,USAZAV,TIPOEMPRESA,CODIGOEMPRESA";
}

void TestSchema::moduleAndSuiteTablesPresent()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    const SchemaDef schema = sqliteSchema();
    // Checking membership first reports the missing table by name instead of as a mismatch against
    // an empty list.
    QVERIFY2(schema.tables.contains(table), qPrintable(table));
    QCOMPARE(schema.tables.value(table).columns, columns.split(QLatin1Char(',')));
}

void TestSchema::createsEveryTableAndColumn()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const SchemaDef schema = sqliteSchema();
    for (const QString &table : schema.tableOrder) {
        // "WHERE 1 = 0" makes the backend resolve every listed column yet return no rows. The
        // columns come from the SQLite parse, so each backend must hold them all.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(schema.tables.value(table).columns.join(QStringLiteral(", ")), table);
        RecordSet rs = tdb.session().query(sql);
        QVERIFY2(rs.ok(), qPrintable(table + QStringLiteral(": ") + rs.error().description));
        QVERIFY(rs.eof());
    }
}

void TestSchema::codesKeepTrailingBlanks()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The two RATEIODESPESA rows differ at the second character of APLICACAOORI. 'A' plus 14
    // blanks concatenated with '10' sorts below 'A0' plus 13 blanks and '10', because a blank
    // sorts before '0'. The A0 row concatenates to exactly the bound, so only the A row passes
    // "<".
    QVERIFY(tdb.exec({QStringLiteral("INSERT INTO GRLAMOED (AMOED_CODIGO, AMOED_DESCRICAO) VALUES ('R$   ', 'Real')"),
                      // Codes that differ only by trailing blanks are different keys.
                      QStringLiteral("INSERT INTO Unidade (CodigoEmp, Codigo, Nome) VALUES ('01', '1       ', 'Padded')"),
                      QStringLiteral("INSERT INTO Unidade (CodigoEmp, Codigo, Nome) VALUES ('01', '1', 'Bare')"),
                      QStringLiteral("INSERT INTO RATEIODESPESA (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO) "
                                     "VALUES ('01', 'A              ', '10', 'X              ', 50)"),
                      QStringLiteral("INSERT INTO RATEIODESPESA (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO) "
                                     "VALUES ('01', 'A0             ', '10', 'X              ', 50)")}));
    // The test expects the unpadded literal to match nothing, so comparisons must not ignore
    // trailing blanks.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAMOED WHERE AMOED_CODIGO = 'R$'")), QStringLiteral("0"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAMOED WHERE AMOED_CODIGO = 'R$   '")), QStringLiteral("1"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AMOED_CODIGO FROM GRLAMOED")), QStringLiteral("R$   "));
    // Both Unidade inserts succeeded, so '1' padded to eight characters and bare '1' are separate
    // keys; the padded one must find its own row.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Nome FROM Unidade WHERE CodigoEmp = '01' AND Codigo = '1       '")),
             QStringLiteral("Padded"));
    // Browsing backwards compares the concatenated key: it only finds the earlier set when
    // the blanks of the application code survive the concatenation.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT APLICACAOORI FROM RATEIODESPESA WHERE CODIGOEMP = '01' "
                                       "AND APLICACAOORI||CATEGORIAORI < 'A0             10' ORDER BY APLICACAOORI DESC")),
             QStringLiteral("A              "));
}

void TestSchema::codesAndDatesReadBackAsWritten()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    // The date and date-time literals must come from the dialect of the backend under test.
    const Dialect &dialect = Dialect::forServerType(tdb.serverType());
    // Builds an APLICACAORATP insert where only Parcela and Recebimento vary. %2 is the dialect's
    // date literal, placed without quotes.
    auto result = [&](const char *parcela, const QDate &paid) {
        return QStringLiteral(
                   "INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                   "Parcela, CodigoAplicacao, CodigoCategoria, Recebimento, Valor) VALUES ('01', '0001    ', 'F', '123', 'NF        ', "
                   "'1  ', '10', '%1', 'ADM            ', '10', %2, 600.00)")
            .arg(QLatin1String(parcela), dialect.sqlDate(paid));
    };
    // The two rows are paid on 31 October and 1 November.
    QVERIFY(tdb.exec({QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_RENOVA) VALUES ('DEMO           ', '20260715')"),
                      result("001", QDate(2026, 10, 31)), result("002", QDate(2026, 11, 1))}));
    // Leading zeros of codes and of date digits held as text survive.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT CodigoEmp FROM APLICACAORATP WHERE Parcela = '001'")), QStringLiteral("01"));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT AMATR_RENOVA FROM GRLAMATR")), QStringLiteral("20260715"));
    // A date written as a date literal falls inside the day's upper bound written as a date-time.
    const QString upper = dialect.sqlDateTime(QDateTime(QDate(2026, 10, 31), QTime(23, 59, 59)));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP WHERE Recebimento <= ") + upper), QStringLiteral("1"));
    const QString lower = dialect.sqlDateTime(QDateTime(QDate(2026, 10, 31), QTime(0, 0, 0)));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM APLICACAORATP WHERE Recebimento >= ") + lower), QStringLiteral("2"));
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT Recebimento, Valor FROM APLICACAORATP WHERE Parcela = '001'"));
    QVERIFY(rs.ok() && !rs.eof());
    // A value written as a date reads back as a date-time at midnight.
    QCOMPARE(rs.dateTime(QStringLiteral("Recebimento")), QDateTime(QDate(2026, 10, 31), QTime(0, 0)));
    QCOMPARE(rs.money(QStringLiteral("Valor")), Money::fromInt(600));
}

// The version registration and the copy to other companies insert without naming columns,
// so these tables must keep exactly their columns, in order.
void TestSchema::tablesInsertedWithoutColumnList()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const Dialect &dialect = Dialect::forServerType(tdb.serverType());
    // The three positional values require DocNumero to have exactly CODIGOEMP, CODIGO, NUMERO in
    // that order.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO DocNumero  VALUES ( '01', 'KORAGTR   ', '1.0 Rev. 0') ")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Numero FROM DocNumero WHERE CodigoEmp = '01' AND Codigo = 'KORAGTR   '")),
             QStringLiteral("1.0 Rev. 0"));
    // Seeds one category for company 01 so the copy below has a source row.
    QVERIFY(tdb.exec(
        QStringLiteral(
            "INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, DataAtual, MatrAtual) VALUES ('01', '0001    ', '14', ")
        + dialect.sqlDate(QDate(2026, 4, 25)) + QStringLiteral(", 'DEMO           ')")));
    // The five selected values fill CATEGORIAGTR's five columns by position. NOT EXISTS skips
    // categories company 02 already has, so running the copy again adds nothing.
    QVERIFY(tdb.exec(QStringLiteral("INSERT INTO CATEGORIAGTR  SELECT '02','0001    ',  CATEGORIA,   ")
                     + dialect.sqlDate(QDate(2026, 11, 30))
                     + QStringLiteral(",  'DEMO           '  FROM CATEGORIAGTR  WHERE CodigoEmp = '01'   AND  CodigoUnidade = '0001    ' "
                                      "  AND NOT EXISTS (SELECT * FROM CATEGORIAGTR NOVODOC  WHERE NOVODOC.CodigoEmp     = '02'   "
                                      "AND  NOVODOC.CodigoUnidade = '0001    '   AND  NOVODOC.CATEGORIA     = CATEGORIAGTR.CATEGORIA) ")));
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT Categoria FROM CATEGORIAGTR WHERE CodigoEmp = '02'")), QStringLiteral("14"));
}

// The calculation adds a second share to the stored row of the same identity; a second row
// would be counted twice by the consults.
void TestSchema::resultIdentityIsUnique()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    const Dialect &dialect = Dialect::forServerType(tdb.serverType());
    // The same date-time literal fills both DATA and HORA.
    const QString when = dialect.sqlDateTime(QDateTime(QDate(2026, 10, 5), QTime(14, 35, 0)));
    const QString insert =
        QStringLiteral("INSERT INTO BANCORATP (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, "
                       "APLICACAO, CATEGORIA, VALOR) VALUES ('01', '001', '1234-5', '12345-6        ', 'CPMF      ', '000001    ', ")
        + when + QStringLiteral(", ") + when + QStringLiteral(", 'ADM            ', '17', 10)");
    QVERIFY(tdb.exec(insert));
    // The identical second insert must come back as an error, leaving one row. It goes through
    // session().execute so the error is returned to the test.
    QVERIFY(tdb.session().execute(insert).isError());
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM BANCORATP")), QStringLiteral("1"));
}

GTR_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
