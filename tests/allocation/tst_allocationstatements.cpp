/*
 * Checks the SQL text and values that the allocation statement builders return, by comparing them
 * with literal expected strings for fixed parameters. The params helper builds one
 * AllocationParameters for a server type, side and optional initial date, always with companies '
 * ' to 'ZZ', a padded user holding an apostrophe and base date 15/06/2026. Each test then changes
 * only the fields it looks at. Data-driven slots fill their rows in the matching _data function,
 * which QtTest pairs with the slot by name. Other checks count how often a fragment occurs, which
 * fixes how many selects of a UNION carry it.
 */
#include "allocation/AllocationStatements.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestMain.h"

using namespace gtr;

namespace {

// Builds the parameters every test here starts from. Dates are ddMMyyyy text, so "15062026"
// reaches the SQL as 2026-06-15 and "01052026" as 2026-05-01. An empty initial date leaves the
// statements without a lower date bound, as sourceDates checks.
AllocationParameters params(const QString &serverType, AllocationSide side = AllocationSide::Expense, const QString &initial = {})
{
    AllocationParameters p;
    p.side = side;
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    // Pads the six-character user to 15, so 9 trailing blanks follow it. The apostrophe shows that
    // the builders double it inside quoted literals.
    p.user = padCode(QStringLiteral("O'NEIL"), 15);
    p.sessionCompany = QStringLiteral("01");
    p.initialDate = initial;
    p.baseDate = QStringLiteral("15062026");
    // Stores a pointer to the dialect, which decides how literals are written: PostgreSQL dates
    // carry a TIMESTAMP prefix and SQLite dates do not, as the rows below show.
    p.dialect = &Dialect::forServerType(serverType);
    return p;
}

} // namespace

// Registers AllocationSide with Qt's meta-type system so that it can travel in a QVariant, as
// QTest data columns need.
Q_DECLARE_METATYPE(gtr::AllocationSide)

class TestAllocationStatements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deleteStatements_data();
    void deleteStatements();
    void sourceDivisionIsReal_data();
    void sourceDivisionIsReal();
    void sourceDates();
    void accountAttributes_data();
    void accountAttributes();
    void bankSelects();
    void rowStatements();
    void shareAmount_data();
    void shareAmount();
};

void TestAllocationStatements::deleteStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The user as the SQL must contain it: the apostrophe doubled and the 15-wide padding kept.
    // That is 7 characters followed by 9 blanks.
    const QString user = QStringLiteral("O''NEIL") + QString(9, QLatin1Char(' '));
    // With no initial date, the delete covers every date in the company range. It is limited only
    // to companies for which the user has a PERMISSAO row.
    QTest::newRow("payables")
        << deleteInstalmentResultsSql(params(QStringLiteral("POSTGRESQL")))
        << QStringLiteral("DELETE FROM APLICACAORATP WHERE APLICACAORATP.CODIGOEMP >= '  '  AND  APLICACAORATP.CODIGOEMP <= 'ZZ' "
                          " AND EXISTS ( SELECT * FROM PERMISSAO WHERE APLICACAORATP.CODIGOEMP  =  PERMISSAO.CODIGOEMP "
                          " AND  PERMISSAO.MATRICULA      = '")
            + user + QStringLiteral("') ");
    // The Revenue side switches the table to APLICACAORATR. An initial date adds a lower bound on
    // RECEBIMENTO that starts at midnight of that day.
    QTest::newRow("receivables from an initial date")
        << deleteInstalmentResultsSql(params(QStringLiteral("POSTGRESQL"), AllocationSide::Revenue, QStringLiteral("01052026")))
        << QStringLiteral("DELETE FROM APLICACAORATR WHERE APLICACAORATR.CODIGOEMP >= '  '  AND  APLICACAORATR.CODIGOEMP <= 'ZZ' "
                          " AND  APLICACAORATR.RECEBIMENTO >=  TIMESTAMP '2026-05-01 00:00:00'  AND EXISTS ( SELECT * FROM PERMISSAO "
                          "WHERE APLICACAORATR.CODIGOEMP  =  PERMISSAO.CODIGOEMP  AND  PERMISSAO.MATRICULA      = '")
            + user + QStringLiteral("') ");
    // Bank results are filtered on DATA instead. On SQLite the same date is written without the
    // TIMESTAMP prefix.
    QTest::newRow("bank movements from an initial date")
        << deleteBankResultsSql(params(QStringLiteral("SQLITE"), AllocationSide::Expense, QStringLiteral("01052026")))
        << QStringLiteral("DELETE FROM BANCORATP WHERE BANCORATP.CODIGOEMP >= '  '  AND  BANCORATP.CODIGOEMP <= 'ZZ' "
                          " AND  BANCORATP.DATA >=  '2026-05-01 00:00:00'  AND EXISTS ( SELECT * FROM PERMISSAO "
                          "WHERE BANCORATP.CODIGOEMP  =  PERMISSAO.CODIGOEMP  AND  PERMISSAO.MATRICULA  = '")
            + user + QStringLiteral("') ");
}

void TestAllocationStatements::deleteStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // The comparison is exact, spacing included, so a change of whitespace in a builder fails this
    // test.
    QCOMPARE(sql, expected);
}

void TestAllocationStatements::sourceDivisionIsReal_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("hundred");
    QTest::addColumn<QString>("splitShare");
    // Adds one row per dialect returned by Dialect::all(), so any dialect in that list is checked.
    // Only SQLITE expects the real-valued forms.
    for (const Dialect *dialect : Dialect::all()) {
        if (dialect->name() == QLatin1String("SQLITE"))
            QTest::newRow("SQLITE") << dialect->name() << QStringLiteral("/ 100.0)")
                                    << QStringLiteral("(APLICACAOR.VALOR * 1.0/PARCELAR.VALOR)");
        else
            QTest::newRow(qPrintable(dialect->name()))
                << dialect->name() << QStringLiteral("/ 100)") << QStringLiteral("(APLICACAOR.VALOR/PARCELAR.VALOR)");
    }
}

// SQLite keeps 600.00 as the integer 600 and a 50 % rule as 50: the statements make it
// divide as reals there, and are sent as written elsewhere.
void TestAllocationStatements::sourceDivisionIsReal()
{
    QFETCH(QString, serverType);
    QFETCH(QString, hundred);
    QFETCH(QString, splitShare);
    const QString expense = instalmentSourceSql(params(serverType));
    // In the expense instalment source, the rule percentage divided by a hundred appears three
    // times.
    QCOMPARE(expense.count(QStringLiteral(" ( RATEIODESPESA.PERCRATEIO) ") + hundred), 3);
    const QString revenue = instalmentSourceSql(params(serverType, AllocationSide::Revenue));
    // On the revenue side, the split's share of the instalment appears four times. One of them
    // sits inside the net value expression checked next.
    QCOMPARE(revenue.count(splitShare), 4);
    // With taxes removed, the net value is the instalment minus its seven tax columns, multiplied
    // by the split's share.
    QVERIFY(revenue.contains(QStringLiteral(" (((PARCELAR.VALOR - PARCELAR.VALORIRRF - PARCELAR.VALORINSS - PARCELAR.VALORCSLL- "
                                            "PARCELAR.VALORCOFINS - PARCELAR.VALORPIS - PARCELAR.VALORISS) * ")
                             + splitShare + QStringLiteral(")) AS ValorLiq, ")));
    AllocationParameters kept = params(serverType, AllocationSide::Revenue);
    // With removeTaxes off, every tax column is dropped and the split value itself becomes
    // ValorLiq.
    kept.removeTaxes = false;
    const QString withTaxes = instalmentSourceSql(kept);
    QVERIFY(!withTaxes.contains(QStringLiteral("VALORIRRF")));
    QVERIFY(withTaxes.contains(QStringLiteral(" (APLICACAOR.VALOR)  AS ValorLiq, ")));
    // The bank source scales the movement value by the same percentage-over-a-hundred expression,
    // so it needs the same real division on SQLite.
    QVERIFY(
        bankSourceSql(params(serverType)).contains(QStringLiteral(" ((MOVIMENTOBANCO.VALOR) * ( RATEIODESPESA.PERCRATEIO) ") + hundred));
}

// The base date takes its day to 23:59:59 and the initial date from 00:00:00, in both selects.
void TestAllocationStatements::sourceDates()
{
    // Expense with an initial date: the lower and upper bounds on APLICACAOP.RECEBIMENTO each
    // appear twice, one per select.
    const QString sql = instalmentSourceSql(params(QStringLiteral("POSTGRESQL"), AllocationSide::Expense, QStringLiteral("01052026")));
    QCOMPARE(sql.count(QStringLiteral(" AND  APLICACAOP.RECEBIMENTO >=  TIMESTAMP '2026-05-01 00:00:00' ")), 2);
    QCOMPARE(sql.count(QStringLiteral(" AND  APLICACAOP.RECEBIMENTO  <=  TIMESTAMP '2026-06-15 23:59:59' ")), 2);
    // The expense source sorts on nine columns and ends with no trailing blank after the last one.
    QVERIFY(sql.endsWith(QStringLiteral(" AND  APLICACAOP.CODIGOCATEGORIA = RATEIODESPESA.CATEGORIAORI)ORDER BY 1,2,3,4,5,6,7,8,9")));
    // Revenue with no initial date has no lower bound, the upper bound in both selects, and seven
    // sort columns followed by a blank.
    const QString revenue = instalmentSourceSql(params(QStringLiteral("SQLITE"), AllocationSide::Revenue));
    QVERIFY(!revenue.contains(QStringLiteral("RECEBIMENTO >=")));
    QCOMPARE(revenue.count(QStringLiteral("'2026-06-15 23:59:59'")), 2);
    QVERIFY(revenue.endsWith(QStringLiteral("ORDER BY 1,2,3,4,5,6,7 ")));
    // The revenue selects leave out one document code and require one document status. Both are
    // compared as padded literals, so the blanks inside the quotes matter.
    QVERIFY(revenue.contains(QStringLiteral(" AND  PARCELAR.DoctoRecebimento <> 'RECPARCAN '  ")));
    QVERIFY(revenue.contains(QStringLiteral(" AND  DOCUMENTOR.Status          = 'C ')")));
}

void TestAllocationStatements::accountAttributes_data()
{
    QTest::addColumn<bool>("ativas");
    QTest::addColumn<bool>("internas");
    QTest::addColumn<bool>("inativas");
    QTest::addColumn<bool>("externas");
    QTest::addColumn<QString>("pieces");
    // Selecting all four account kinds and selecting none both leave out any account filter.
    QTest::newRow("every account") << true << true << true << true << QString();
    QTest::newRow("none") << false << false << false << false << QString();
    QTest::newRow("active") << true << false << false << false << QStringLiteral("  AND  CONTA.INATIVA = '0' ");
    QTest::newRow("inactive") << false << false << true << false << QStringLiteral("  AND  CONTA.INATIVA = '1' ");
    QTest::newRow("internal") << false << true << false << false << QStringLiteral("  AND  CONTA.INTERNA = '1' ");
    // Two kinds give two pieces: the active/inactive piece first, then the internal/external one.
    QTest::newRow("active external") << true << false << false << true
                                     << QStringLiteral("  AND  CONTA.INATIVA = '0'   AND  CONTA.INTERNA = '0' ");
}

void TestAllocationStatements::accountAttributes()
{
    QFETCH(bool, ativas);
    QFETCH(bool, internas);
    QFETCH(bool, inativas);
    QFETCH(bool, externas);
    QFETCH(QString, pieces);
    AllocationParameters p = params(QStringLiteral("SQLITE"));
    // Brace initialization fills members in declaration order, so this list has to follow the
    // order of the accounts members for each flag to land where its name says.
    p.accounts = {ativas, internas, inativas, externas};
    const QString sql = bankSourceSql(p);
    // The account subquery ends with the pieces and a closing parenthesis. An empty pieces string
    // therefore still matches a filter on the account code alone.
    const QString account = QStringLiteral("  AND  CODIGO        = MOVIMENTOBANCO.CODIGOCONTA ") + pieces + QStringLiteral(" ) ");
    // The account filter closes every one of the four selects.
    QCOMPARE(sql.count(account), 4);
    // CONTA.INATIVA appears only inside the pieces, so its total is the pieces' count times four
    // selects. For example, "active" gives 1 × 4 = 4 and "internal" gives 0.
    QCOMPARE(sql.count(QStringLiteral("CONTA.INATIVA")), pieces.count(QStringLiteral("INATIVA")) * 4);
}

void TestAllocationStatements::bankSelects()
{
    const QString expense = bankSourceSql(params(QStringLiteral("SQLITE")));
    // The expense bank source is four selects joined by three UNION ALLs. Two of them filter CPMF
    // movements, and all four take sign '2'.
    QCOMPARE(expense.count(QStringLiteral("UNION ALL SELECT ")), 3);
    QCOMPARE(expense.count(QStringLiteral(" AND  MOVIMENTOBANCO.CODIGODOCUMENTO = 'CPMF      ' ")), 2);
    QCOMPARE(expense.count(QStringLiteral(" AND  MOVIMENTOBANCO.SINAL = '2' ")), 4);
    QVERIFY(expense.endsWith(QStringLiteral("ORDER BY 1,2,3,4,5,6,7,8,9,10 ")));
    // The revenue bank source has two selects, both with sign '1'. It has no CPMF filter, no
    // MANUAL = 'N' filter and no expense rules.
    const QString revenue = bankSourceSql(params(QStringLiteral("SQLITE"), AllocationSide::Revenue));
    QCOMPARE(revenue.count(QStringLiteral("UNION ALL SELECT ")), 1);
    QVERIFY(!revenue.contains(QStringLiteral("CPMF")));
    QVERIFY(!revenue.contains(QStringLiteral("MANUAL = 'N'")));
    QCOMPARE(revenue.count(QStringLiteral(" AND  MOVIMENTOBANCO.SINAL = '1' ")), 2);
    QVERIFY(!revenue.contains(QStringLiteral("RATEIODESPESA")));
}

// Values of a source row spliced into the row statements: apostrophes doubled, trailing
// blanks kept, dates as days, a negative amount as 0.00, an empty date as NULL.
void TestAllocationStatements::rowStatements()
{
    AllocationParameters p = params(QStringLiteral("SQLITE"));
    // Sixteen values in the INSERT's column order: ten key columns, then the emission, due and
    // payment dates, then value, discount and addition. The empty due date and the -3.5 discount
    // drive the NULL and negative cases.
    const SourceRow row = {QStringLiteral("01"),
                           QStringLiteral("0001    "),
                           QStringLiteral("F"),
                           QStringLiteral("D'ARC LTDA    "),
                           QStringLiteral("NF        "),
                           QStringLiteral("A' "),
                           QStringLiteral("000042    "),
                           QStringLiteral("001"),
                           QStringLiteral("COM            "),
                           QStringLiteral("10"),
                           QStringLiteral("2026-06-01 10:20:30"),
                           QString(),
                           QStringLiteral("2026-06-10 23:59:59"),
                           QStringLiteral("599.995"),
                           QStringLiteral("-3.5"),
                           QStringLiteral("0.004")};
    // 599.995 rounds half up to 600.00, -3.5 becomes 0.00 and 0.004 rounds down to 0.00. The time
    // of day is dropped, so 10:20:30 becomes midnight.
    QCOMPARE(
        instalmentInsertSql(p, row),
        QStringLiteral("INSERT INTO APLICACAORATP (  CodigoEmp,  CodigoUnidade,  TipoEmpresa,  CodigoEmpresa,  CodigoDocumento,  "
                       "Serie,  Numero,  Parcela,  CodigoAplicacao,  CodigoCategoria,  Emissao,  Vencimento,  Recebimento,  Valor,  "
                       "ValorDesconto,  ValorAcrescimo )  VALUES ( '01', '0001    ', 'F', 'D''ARC LTDA    ', 'NF        ', 'A'' ', "
                       "'000042    ', '001', 'COM            ', '10',  '2026-06-01 00:00:00',  NULL,  '2026-06-10 00:00:00',  600.00,  "
                       "0.00,  0.00) "));
    // The lookup matches on the ten key columns only, not on dates or amounts, and doubles the
    // apostrophes the same way the insert does.
    QCOMPARE(
        instalmentLookupSql(p, row),
        QStringLiteral("SELECT * FROM APLICACAORATP WHERE CODIGOEMP       = '01'  AND  CODIGOUNIDADE   = '0001    '  AND  TIPOEMPRESA     "
                       "= 'F'  AND  CODIGOEMPRESA   = 'D''ARC LTDA    '  AND  CODIGODOCUMENTO = 'NF        '  AND  SERIE           = "
                       "'A'' '  AND  NUMERO          = '000042    '  AND  PARCELA         = '001'  AND  CODIGOAPLICACAO = "
                       "'COM            '  AND  CODIGOCATEGORIA = '10' "));
    // With "," configured SQLite still reads a point; the suite's dialects take the comma.
    p.decimalSeparator = QLatin1Char(',');
    // The add statement increments the stored totals rather than replacing them, so later source
    // rows with the same key add into one result row.
    QVERIFY(instalmentAddSql(p, row).startsWith(
        QStringLiteral("UPDATE APLICACAORATP SET VALOR = VALOR + 600.00,             VALORDESCONTO = VALORDESCONTO + 0.00, ")));
    // The copy keeps the comma separator and changes only the dialect, which isolates the dialect
    // as the cause of the different output.
    AllocationParameters suite = p;
    suite.dialect = &Dialect::forServerType(QStringLiteral("SQLSERVER"));
    QVERIFY(instalmentAddSql(suite, row)
                .startsWith(
                    QStringLiteral("UPDATE APLICACAORATP SET VALOR = VALOR + 600,00,             VALORDESCONTO = VALORDESCONTO + 0,00, ")));
    // The message trims each key, joins them with '-', keeps the apostrophe single because this is
    // not SQL, and shows the payment date as dd/MM/yyyy.
    QCOMPARE(earlierPaymentText(p, row, QStringLiteral("2026-04-10 00:00:00")),
             QStringLiteral("Registro de rateio: 01-0001-F-D'ARC LTDA-NF-A'-000042-001-COM-10 Efetuado em data anterior (10/04/2026) a "
                            "data inicial informada. Verifique e corrija"));

    // A bank row sized to BankColumn::Count, with only the date columns and the value filled in.
    // The other columns stay empty strings.
    SourceRow movement(BankColumn::Count);
    movement[BankColumn::Data] = QStringLiteral("2026-06-01 00:00:00");
    movement[BankColumn::Hora] = QStringLiteral("2026-06-01 10:11:12");
    movement[BankColumn::ValorLiq] = QStringLiteral("5");
    movement[BankColumn::DataCad] = QStringLiteral("2026-06-01 00:00:00");
    movement[BankColumn::DataComp] = QStringLiteral("2026-06-02 00:00:00");
    p = params(QStringLiteral("POSTGRESQL"));
    const QString insert = bankInsertSql(p, movement);
    // On PostgreSQL the insert leaves out COMPENSACAO and DataAlt. It writes Data and Hora as
    // TIMESTAMP literals and DataComp as a DATE literal without a time.
    QVERIFY(!insert.contains(QStringLiteral("COMPENSACAO")));
    QVERIFY(!insert.contains(QStringLiteral("DataAlt")));
    QVERIFY(insert.contains(QStringLiteral("  MatrComp,   DataComp)  VALUES ( ")));
    QVERIFY(insert.contains(QStringLiteral(" TIMESTAMP '2026-06-01 00:00:00',  TIMESTAMP '2026-06-01 10:11:12', ")));
    QVERIFY(insert.endsWith(QStringLiteral("'',  DATE '2026-06-02') ")));
    // The add statement finds the existing movement by its full HORA timestamp, seconds included.
    QVERIFY(bankAddSql(p, movement).contains(QStringLiteral(" AND  HORA            =  TIMESTAMP '2026-06-01 10:11:12'  AND ")));
}

void TestAllocationStatements::shareAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount");
    // Each text is a share as the database may return it. The expected value is rounded to cents,
    // and negative, empty and tiny values all become 0.00.
    QTest::newRow("integer") << "600"
                             << "600.00";
    QTest::newRow("database noise") << "585.0000000001"
                                    << "585.00";
    // 0.125 is exactly half a cent and goes up to 0.13, while 0.12499999 stays at 0.12. Together
    // they mark the half-up boundary.
    QTest::newRow("half a cent") << "0.125"
                                 << "0.13";
    QTest::newRow("below half a cent") << "0.12499999"
                                       << "0.12";
    QTest::newRow("numeric text") << "292.50000000000000000000"
                                  << "292.50";
    QTest::newRow("negative") << "-5.00"
                              << "0.00";
    // Exponent notation has to parse: 1.0e-05 is 0.00001, which rounds to 0.00.
    QTest::newRow("tiny float") << "1.0e-05"
                                << "0.00";
    QTest::newRow("null") << ""
                          << "0.00";
    // A value with no integer digit before the point still parses, and .5 becomes 0.50.
    QTest::newRow("point only") << ".5"
                                << "0.50";
}

void TestAllocationStatements::shareAmount()
{
    QFETCH(QString, text);
    QFETCH(QString, amount);
    // toString(4) shows two digits past the cents. Requiring them to be "00" proves the value was
    // rounded to cents and not merely printed with two decimals.
    QCOMPARE(gtr::shareAmount(text).toString(4), amount + QStringLiteral("00"));
}

GTR_TEST_MAIN(TestAllocationStatements)
#include "tst_allocationstatements.moc"
