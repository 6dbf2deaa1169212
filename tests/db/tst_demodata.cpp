/*
 * Loads a generated demo database for each available backend and checks, through SQL counts and
 * column lists, the rows the generator wrote: companies and units, users and grants, rule sets,
 * disregarded categories, six months of movements, padding widths, SQLite date texts,
 * repeatability, scaling and rollback of a failed load. Most slots are data-driven with one row
 * per backend, and they share one loaded database per backend that fixture() builds on first use
 * and keeps in m_fixtures until cleanupTestCase. The LOADED macro checks that this database opened
 * and loaded, then binds it as tdb for the checks that follow. The repeatability and scaling tests
 * build their own databases, while the final slot reloads into the shared one and expects the load
 * to fail without changing it.
 */
#include "access/PasswordCipher.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "DemoData.h"
#include "TestDb.h"
#include "TestMain.h"

#include <map>
#include <memory>
#include <tuple>

using namespace gtr;
using namespace gtr::test;

namespace {

// Returns the first column of every row as text, in the order the query gives. A failed query logs
// a warning and returns an empty list, so the comparison against the expected list fails instead
// of the test crashing.
QStringList column(TestDatabase &tdb, const QString &sql)
{
    QStringList out;
    RecordSet rs = tdb.session().query(sql);
    if (!rs.ok())
        qWarning().noquote() << "query failed:" << rs.error().description << "\n" << sql;
    // ok() is tested on every pass, so reading stops if the record set turns bad part of the way
    // through.
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        out << rs.textAt(0);
    return out;
}

// A failed query counts -1, so that neither "none" nor "some" checks pass on it.
int count(TestDatabase &tdb, const QString &sql)
{
    RecordSet rs = tdb.session().query(sql);
    // A query that returns no row counts as failed too, because COUNT(*) always gives one row when
    // it works.
    if (!rs.ok() || rs.eof()) {
        qWarning().noquote() << "query failed:" << rs.error().description << "\n" << sql;
        return -1;
    }
    // QString::toInt yields 0 for text that is not a number, so only a failed or empty result
    // gives -1.
    return rs.textAt(0).toInt();
}

// "column >= first day 00:00:00 AND column <= last day 23:59:59" in the dialect's literals.
QString window(const Dialect &dialect, const QString &column, const QDate &from, const QDate &to)
{
    // A single %1 appears twice and both places get the column; %2 and %3 are the two limits in
    // the dialect's literal form. The end at 23:59:59 makes the last day count in full, so a row
    // stamped at noon on the last day still falls inside.
    return QStringLiteral(" %1 >= %2 AND %1 <= %3 ")
        .arg(column, dialect.sqlDateTime(QDateTime(from, QTime(0, 0))), dialect.sqlDateTime(QDateTime(to, QTime(23, 59, 59))));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and each *_data slot supplies the
// rows for the slot of the same name without the suffix.
class TestDemoData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Drops every shared database once all slots have run, so each one is destroyed before the
    // test binary exits.
    void cleanupTestCase() { m_fixtures.clear(); }

    // Each slot whose data function calls backends() gets one row per available backend and reads
    // it with QFETCH(QString, backend).
    void companiesUnitsAndApplications_data() { backends(); }
    void companiesUnitsAndApplications();
    // Supplies its own columns in place of backends(): four users for each backend, with the typed
    // password, the companies granted, and whether the user is restricted or past renewal.
    void demoUsers_data();
    void demoUsers();
    void restrictedUserGrants_data() { backends(); }
    void restrictedUserGrants();
    void ruleSets_data() { backends(); }
    void ruleSets();
    void disregardedCategories_data() { backends(); }
    void disregardedCategories();
    void sixMonthsOfMovements_data() { backends(); }
    void sixMonthsOfMovements();
    void casesTheCalculationLeavesOut_data() { backends(); }
    void casesTheCalculationLeavesOut();
    void splitsAddUpToTheirInstalments_data() { backends(); }
    void splitsAddUpToTheirInstalments();
    void bankMovementsAndAccounts_data() { backends(); }
    void bankMovementsAndAccounts();
    void currenciesAndQuotations_data() { backends(); }
    void currenciesAndQuotations();
    void notificationsAndMail_data() { backends(); }
    void notificationsAndMail();
    void codesArePaddedToTheirWidth_data();
    void codesArePaddedToTheirWidth();
    void sqliteDatesAreFullTexts();
    void sameDataEveryTime();
    void scaleMultipliesMovements();
    void loadingTwiceChangesNothing_data() { backends(); }
    void loadingTwiceChangesNothing();

private:
    // Members are destroyed in reverse order, so db, which is given a raw pointer to session, goes
    // before session does.
    struct Fixture {
        std::unique_ptr<DbSession> session;
        std::unique_ptr<TestDatabase> db;
        // problem() tests this value in a boolean context and reports its description and
        // operation; it keeps its default value when the database never opened.
        DbError loadError;
    };

    // Static, so each *_data slot can call it without a fixture.
    static void backends() { addBackendRows(); }

    // One loaded database per backend, shared by the read-only checks.
    Fixture &fixture(const QString &backend)
    {
        // operator[] default-constructs an empty Fixture the first time a backend is named.
        Fixture &f = m_fixtures[backend];
        // The database is built once per backend even if opening fails. A failed one stays in the
        // map and every later call reports the same error instead of trying to open it again.
        if (!f.db) {
            f.session = std::make_unique<DbSession>(QStringLiteral("demo-") + backend);
            f.db = std::make_unique<TestDatabase>(backend, f.session.get());
            // The demo data is loaded only into a database that opened; otherwise loadError stays
            // empty and problem() reports the open error.
            if (f.db->ok())
                f.loadError = generateDemoData(*f.session, Dialect::forServerType(f.db->serverType()));
        }
        return f;
    }

    // Returns an empty string when the shared database for the backend is ready, or otherwise the
    // reason it is not.
    QString problem(const QString &backend)
    {
        Fixture &f = fixture(backend);
        // The open error is checked first because no load was tried when the open failed.
        if (!f.db->ok())
            return f.db->error();
        if (f.loadError)
            return f.loadError.description + QStringLiteral(" [") + f.loadError.operation + QLatin1Char(']');
        return {};
    }

    // Keyed by backend name, so each backend gets its own session and database.
    std::map<QString, Fixture> m_fixtures;
};

// problem() is evaluated twice, but the second call only builds the failure message and finds the
// fixture already cached, so nothing is loaded again. QVERIFY2 returns from the slot on failure
// before tdb is declared. Because tdb is declared in the caller's scope, the macro can appear only
// once per function.
#define LOADED(backend)                                                 \
    QVERIFY2(problem(backend).isEmpty(), qPrintable(problem(backend))); \
    TestDatabase &tdb = *fixture(backend).db

void TestDemoData::companiesUnitsAndApplications()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // Three companies, followed by six units ordered by company: two in each company.
    QCOMPARE(column(tdb, QStringLiteral("SELECT Codigo FROM Empresa ORDER BY Codigo")), (QStringList{"01", "02", "03"}));
    QCOMPARE(column(tdb, QStringLiteral("SELECT CodigoEmp FROM Unidade ORDER BY CodigoEmp, Codigo")),
             (QStringList{"01", "01", "02", "02", "03", "03"}));
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM GRLAAPLC")) >= 12);
    // Eight spaces in the closing date column count as no date, so a closed application must also
    // have a non-blank closing date.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM GRLAAPLC WHERE AAPLC_ENCERRADA = 'S' AND AAPLC_DATA_ENC <> '        '")) >= 2);
    // The application picker joins the counterparty register: an application without one is never listed.
    QCOMPARE(count(tdb,
                   QStringLiteral("SELECT COUNT(*) FROM GRLAAPLC WHERE NOT EXISTS (SELECT * FROM SUPAEMPR "
                                  "WHERE AEMPR_TIPO = AAPLC_TIPO_EMPR AND AEMPR_CODIGO = AAPLC_COD_EMPR)")),
             0);
    // Every application has at least one row in GRLAAPDT.
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM GRLAAPLC WHERE NOT EXISTS (SELECT * FROM GRLAAPDT WHERE AAPDT_APLICACAO = AAPLC_CODIGO)")),
             0);
    // Both sides have applications enabled for them in every company.
    for (const char *flag : {"AAPDT_PERMITE_CPG", "AAPDT_PERMITE_CRB"})
        QCOMPARE(
            column(tdb, QStringLiteral("SELECT DISTINCT AAPDT_EMPRESA FROM GRLAAPDT WHERE %1 = 'S' ORDER BY 1").arg(QLatin1String(flag))),
            (QStringList{"01", "02", "03"}));
}

void TestDemoData::demoUsers_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("companies");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("expired");
    for (const QString &b : availableBackends()) {
        // The user code and the password are passed as plain text. The test pads the code itself
        // and enciphers the password to match what is stored.
        QTest::newRow(qPrintable(backendRowName(b, "DEMO"))) << b << "DEMO"
                                                             << "DEMO2026" << QStringList{"01", "02", "03"} << false << false;
        QTest::newRow(qPrintable(backendRowName(b, "RESTRITO"))) << b << "RESTRITO"
                                                                 << "REST2026" << QStringList{"01", "02"} << true << false;
        QTest::newRow(qPrintable(backendRowName(b, "EXPIRADO"))) << b << "EXPIRADO"
                                                                 << "EXPI2026" << QStringList{"01"} << false << true;
        QTest::newRow(qPrintable(backendRowName(b, "GERENTE"))) << b << "GERENTE"
                                                                << "GERE2026" << QStringList{"01", "03"} << false << false;
    }
}

void TestDemoData::demoUsers()
{
    QFETCH(QString, backend);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, companies);
    QFETCH(bool, restricted);
    QFETCH(bool, expired);
    LOADED(backend);
    // Keys are stored padded to 15 characters, the width codesArePaddedToTheirWidth checks for
    // Permissao.Matricula, so the lookup and the comparisons use the padded form.
    const QString matricula = padCode(user, 15);
    RecordSet rs = tdb.session().query(QStringLiteral("SELECT AMATR_MATRICULA AS NOME, AMATR_SENHA AS SENHA, AMATR_RENOVA AS DATARENOVA "
                                                      "FROM GRLAMATR WHERE AMATR_MATRICULA = '%1' ")
                                           .arg(matricula));
    // Each user must exist; QVERIFY returns before any column is read from an empty result.
    QVERIFY(rs.ok() && !rs.eof());
    QCOMPARE(rs.text(QStringLiteral("NOME")), matricula);
    // The login enciphers the typed password and compares the trimmed texts.
    QCOMPARE(rs.text(QStringLiteral("SENHA")).trimmed(), CipherPassword(password, QStringLiteral("1")).left(8).trimmed());
    // Deciphering the stored text with the other mode gives back the typed password, so the stored
    // value works both ways and not only for the login's comparison.
    QCOMPARE(CipherPassword(rs.text(QStringLiteral("SENHA")), QStringLiteral("2")).trimmed(), password);
    // The renewal date is held as yyyyMMdd text; an unparseable value gives an invalid QDate and
    // fails the check.
    const QDate renewed = QDate::fromString(rs.text(QStringLiteral("DATARENOVA")), QStringLiteral("yyyyMMdd"));
    QVERIFY(renewed.isValid());
    // A user counts as expired when the demo's today lies more than three months after renewal. A
    // renewal four months back gives true, and one two months back gives false, which must match
    // the row's expired flag.
    QCOMPARE(demoToday() > renewed.addMonths(3), expired);
    QCOMPARE(column(tdb, QStringLiteral("SELECT CodigoEmp FROM Permissao WHERE Matricula = '%1' ORDER BY CodigoEmp ").arg(matricula)),
             companies);
    // Restricted users have grants in AutorizaMatr for their first company and the others have
    // none; companies.first() is safe because every row lists at least one company.
    QCOMPARE(count(tdb,
                   QStringLiteral("SELECT COUNT(*) FROM AutorizaMatr WHERE CodigoEmp = '%1' AND Matricula = '%2'")
                       .arg(companies.first(), matricula))
                 > 0,
             restricted);
}

void TestDemoData::restrictedUserGrants()
{
    QFETCH(QString, backend);
    LOADED(backend);
    const QString sql =
        QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '%1' AND Matricula = 'RESTRITO       ' ORDER BY Funcao");
    // Function codes are padded to 8 characters and sorted as text, so F11, F13 and F17 come
    // before F3.
    QCOMPARE(column(tdb, sql.arg(QLatin1String("01"))),
             (QStringList{"F1      ", "F11     ", "F13     ", "F17     ", "F3      ", "F31     "}));
    QCOMPARE(column(tdb, sql.arg(QLatin1String("02"))), (QStringList{"F3      ", "F31     "}));
    // Restricted in 02 to the consult: no grant of the calculation.
    QCOMPARE(count(tdb, QStringLiteral("SELECT COUNT(*) FROM AutorizaMatr WHERE Funcao IN ('F2      ', 'F21     ', 'F22     ')")), 0);
}

void TestDemoData::ruleSets()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // Both rule tables are checked the same way, with totals kept separate for each table.
    for (const QString &table : {QStringLiteral("RATEIODESPESA"), QStringLiteral("RATEIORECEITA")}) {
        QMap<QString, Money> totals;
        RecordSet rs = tdb.session().query(QStringLiteral("SELECT CODIGOEMP, APLICACAOORI, CATEGORIAORI, PERCRATEIO FROM ") + table);
        QVERIFY(rs.ok());
        for (; !rs.eof(); rs.moveNext())
            totals[rs.text(QStringLiteral("CODIGOEMP")) + rs.text(QStringLiteral("APLICACAOORI"))
                   + rs.text(QStringLiteral("CATEGORIAORI"))] += rs.money(QStringLiteral("PERCRATEIO")).rounded(2);
        int complete = 0;
        int incomplete = 0;
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            // The key is printed on failure so the source whose shares go over 100 can be found.
            QVERIFY2(*it <= Money::fromInt(100), qPrintable(it.key()));
            (*it == Money::fromInt(100) ? complete : incomplete)++;
        }
        // Each table must hold at least one source whose shares reach 100 and at least one whose
        // shares fall short.
        QVERIFY2(complete > 0, qPrintable(table));
        QVERIFY2(incomplete > 0, qPrintable(table));
    }
    // Shares with decimals, whose amounts the calculation must round.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM RATEIODESPESA WHERE PERCRATEIO <> ROUND(PERCRATEIO, 0)")) > 0);
    // Every rule was logged when it was included, on the log of its own table.
    for (const auto &[table, type] : {std::pair{"RATEIODESPESA", "D"}, std::pair{"RATEIORECEITA", "R"}})
        QCOMPARE(count(tdb,
                       QStringLiteral(
                           "SELECT COUNT(*) FROM %1 R WHERE NOT EXISTS (SELECT * FROM LOGRATEIOGTR L WHERE L.CodigoEmp = R.CODIGOEMP "
                           "AND L.AplicacaoOri = R.APLICACAOORI AND L.CategoriaOri = R.CATEGORIAORI AND L.AplicacaoDest = R.APLICACAODEST "
                           "AND L.Tipo = '%2' AND L.Sequencia = '01')")
                           .arg(QLatin1String(table), QLatin1String(type))),
                 0);
}

void TestDemoData::disregardedCategories()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // Exactly one disregard exists for category 14 in the default unit of company 01, and the
    // checks below build on it.
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoEmp = '01' AND CodigoUnidade = '0001    ' AND Categoria = '14'")),
             1);
    // Each disregard of an active category leaves out paid expenses of its unit.
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM CATEGORIAGTR G, Categoria C WHERE C.Codigo = G.Categoria AND C.Inativa = '0' "
                       "AND NOT EXISTS (SELECT * FROM APLICACAOP A WHERE A.CodigoEmp = G.CodigoEmp AND A.CodigoUnidade = G.CodigoUnidade "
                       "AND A.CODIGOCATEGORIA = G.Categoria AND A.RECEBIMENTO IS NOT NULL)")),
             0);
    // A disregarded category with a rule set and bank movements of its own.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM RATEIODESPESA WHERE CODIGOEMP = '01' AND CATEGORIAORI = '14'")) > 0);
    QVERIFY(count(tdb,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE CodigoEmp = '01' AND CodigoUnidade = '0001    ' AND CATEGORIA = '14'"))
            > 0);
    // Disregards outside the default unit, which the copy to other companies leaves behind.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM CATEGORIAGTR WHERE CodigoUnidade <> '0001    '")) > 0);
}

// The consult on today shows today's month and the five before it: each holds payments,
// receipts and bank movements of every company.
void TestDemoData::sixMonthsOfMovements()
{
    QFETCH(QString, backend);
    LOADED(backend);
    const Dialect &dialect = Dialect::forServerType(tdb.serverType());
    const QDate today = demoToday();
    // Walks from the oldest month, five back, to the current month, checking each company in every
    // month.
    for (int back = 5; back >= 0; --back) {
        // The first day of today's month moved back by back months; addMonths keeps the day at 1,
        // so no month end is clipped.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
        // The current month ends at today; earlier months end the day before the next month
        // begins. For example, back = 1 gives the first day of last month up to its 30th or 31st.
        const QDate last = back == 0 ? today : first.addMonths(1).addDays(-1);
        for (const QString &c : {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}) {
            // Only rows with a positive amount count, so zero-valued rows cannot fill a month on
            // their own.
            const QString where = QStringLiteral(" WHERE CodigoEmp = '%1' AND VALOR > 0 AND ").arg(c);
            // The failure message names the company and the month, in MM/yyyy form.
            const QString what = c + first.toString(QStringLiteral(" MM/yyyy"));
            QVERIFY2(count(tdb,
                           QStringLiteral("SELECT COUNT(*) FROM APLICACAOP") + where
                               + window(dialect, QStringLiteral("RECEBIMENTO"), first, last))
                         > 0,
                     qPrintable(what));
            QVERIFY2(count(tdb,
                           QStringLiteral("SELECT COUNT(*) FROM APLICACAOR") + where
                               + window(dialect, QStringLiteral("RECEBIMENTO"), first, last))
                         > 0,
                     qPrintable(what));
            QVERIFY2(
                count(tdb,
                      QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO") + where + window(dialect, QStringLiteral("Data"), first, last))
                    > 0,
                qPrintable(what));
        }
    }
    // Nothing settled, moved, cleared or changed after today, nor before the first month.
    const QDate from(2026, 5, 1);
    // Null dates are excluded because rows may be unsettled, unpaired or never changed; only dates
    // that are filled in must lie inside the window.
    for (const auto &[table, date] :
         {std::pair{"APLICACAOP", "RECEBIMENTO"}, std::pair{"APLICACAOR", "RECEBIMENTO"}, std::pair{"MOVIMENTOBANCO", "Data"},
          std::pair{"MOVIMENTOBANCO", "Compensacao"}, std::pair{"MOVIMENTOBANCO", "DataAlt"}})
        QCOMPARE(
            count(tdb,
                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND NOT (").arg(QLatin1String(table), QLatin1String(date))
                      + window(dialect, QLatin1String(date), from, today) + QLatin1Char(')')),
            0);
    // A few hundred movements at scale 1.
    const int movements = count(tdb, QStringLiteral("SELECT COUNT(*) FROM PARCELAP"))
        + count(tdb, QStringLiteral("SELECT COUNT(*) FROM PARCELAR")) + count(tdb, QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO"));
    // The total is printed on failure. A count that fails adds -1, which pulls the total down
    // instead of hiding the failure.
    QVERIFY2(movements >= 200 && movements <= 2000, qPrintable(QString::number(movements)));
}

void TestDemoData::casesTheCalculationLeavesOut()
{
    QFETCH(QString, backend);
    LOADED(backend);
    const QStringList checks = {
        QStringLiteral("SELECT COUNT(*) FROM PARCELAP WHERE DoctoRecebimento = 'PAGPARCAN '"),
        QStringLiteral("SELECT COUNT(*) FROM PARCELAP WHERE VALOR = 0"),
        QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOP WHERE Status = 'T '"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOP WHERE RECEBIMENTO IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM PARCELAR WHERE DoctoRecebimento = 'RECPARCAN '"),
        QStringLiteral("SELECT COUNT(*) FROM PARCELAR WHERE VALOR = 0"),
        QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOR WHERE Status = 'C '"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOR WHERE RECEBIMENTO IS NULL"),
        // And the amounts the calculation must carry along.
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOP WHERE VALORDESCONTO > 0 AND RECEBIMENTO IS NOT NULL"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOP WHERE VALORACRESCIMO > 0 AND RECEBIMENTO IS NOT NULL"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOR WHERE VALORDESCONTO > 0"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOR WHERE VALORACRESCIMO > 0"),
        QStringLiteral(
            "SELECT COUNT(*) FROM PARCELAR WHERE VALORIRRF > 0 AND VALORISS > 0 AND VALORPIS > 0 AND VALORCOFINS > 0 AND VALORCSLL > 0"),
        QStringLiteral("SELECT COUNT(*) FROM PARCELAR WHERE VALORINSS > 0"),
        QStringLiteral("SELECT COUNT(*) FROM PARCELAR WHERE VALOROUTROD > 0"),
        // Instalments split over two applications, and a source whose rule lines are incomplete.
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOP WHERE CODIGOAPLICACAO = 'PRODUCAO       ' AND CODIGOCATEGORIA = '12'"),
        QStringLiteral("SELECT COUNT(*) FROM APLICACAOR WHERE CODIGOAPLICACAO = 'LOGISTICA      ' AND CODIGOCATEGORIA = '51'"),
        QStringLiteral(
            "SELECT COUNT(*) FROM APLICACAOP WHERE CodigoEmp = '01' AND CODIGOAPLICACAO = 'ADM            ' AND CODIGOCATEGORIA = '11'"),
    };
    // Each query must find at least one row; the SQL itself is the failure message, so the case
    // that is missing is plain to see.
    for (const QString &sql : checks)
        QVERIFY2(count(tdb, sql) > 0, qPrintable(sql));
}

void TestDemoData::splitsAddUpToTheirInstalments()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // Every split has its instalment and document, on both sides.
    const QString payableKey =
        QStringLiteral("X.CodigoEmp = A.CodigoEmp AND X.CodigoUnidade = A.CodigoUnidade AND X.TipoEmpresa = A.TipoEmpresa "
                       "AND X.CodigoEmpresa = A.CodigoEmpresa AND X.CodigoDocumento = A.CodigoDocumento AND X.Serie = A.Serie "
                       "AND X.Numero = A.Numero");
    const QString receivableKey =
        QStringLiteral("X.CodigoEmp = A.CodigoEmp AND X.CodigoUnidade = A.CodigoUnidade AND X.CodigoDocumento = A.CodigoDocumento "
                       "AND X.Serie = A.Serie AND X.Numero = A.Numero");
    // Together, the four checks below find no split without its instalment or its document, on
    // either side.
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM APLICACAOP A WHERE NOT EXISTS (SELECT * FROM PARCELAP X WHERE %1 AND X.Parcela = A.Parcela)")
                       .arg(payableKey)),
             0);
    QCOMPARE(
        count(tdb,
              QStringLiteral("SELECT COUNT(*) FROM APLICACAOP A WHERE NOT EXISTS (SELECT * FROM DOCUMENTOP X WHERE %1)").arg(payableKey)),
        0);
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM APLICACAOR A WHERE NOT EXISTS (SELECT * FROM PARCELAR X WHERE %1 AND X.Parcela = A.Parcela)")
                       .arg(receivableKey)),
             0);
    QCOMPARE(
        count(
            tdb,
            QStringLiteral("SELECT COUNT(*) FROM APLICACAOR A WHERE NOT EXISTS (SELECT * FROM DOCUMENTOR X WHERE %1)").arg(receivableKey)),
        0);
    // The splits of an instalment add up to it, so the taxes prorated by the split's share
    // of the instalment add up too.
    for (const auto &[splits, instalments, key] :
         {std::tuple{"APLICACAOP", "PARCELAP", payableKey}, std::tuple{"APLICACAOR", "PARCELAR", receivableKey}}) {
        // The join gives one row per split, carrying its instalment's value next to its own value.
        RecordSet rs = tdb.session().query(
            QStringLiteral("SELECT X.VALOR AS INSTALMENT_VALUE, A.VALOR AS SPLIT_VALUE, A.CodigoEmp, A.CodigoUnidade, A.CodigoDocumento, "
                           "A.Serie, A.Numero, A.Parcela FROM %1 X, %2 A WHERE %3 AND X.Parcela = A.Parcela")
                .arg(QLatin1String(instalments), QLatin1String(splits), key));
        QVERIFY(rs.ok());
        QMap<QString, std::pair<Money, Money>> sums;
        int rows = 0;
        // rows counts the joined rows, so an empty join fails below instead of passing with
        // nothing to compare.
        for (; !rs.eof(); rs.moveNext(), ++rows) {
            QString instalment;
            for (const char *part : {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela"})
                instalment += rs.text(QLatin1String(part)) + QLatin1Char('|');
            auto &s = sums[instalment];
            // The instalment's value is the same on each of its split rows, so overwriting it is
            // harmless. The split values are added up, each rounded to two decimals.
            s.first = rs.money(QStringLiteral("INSTALMENT_VALUE")).rounded(2);
            s.second += rs.money(QStringLiteral("SPLIT_VALUE")).rounded(2);
        }
        QVERIFY(rows > 0);
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            QCOMPARE((QStringList{it.key(), it->second.toString(2)}), (QStringList{it.key(), it->first.toString(2)}));
    }
}

void TestDemoData::bankMovementsAndAccounts()
{
    QFETCH(QString, backend);
    LOADED(backend);
    const QStringList checks = {
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE MANUAL = 'S' AND SINAL = '2'"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE MANUAL = 'S' AND SINAL = '1'"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE MANUAL = 'N' AND SINAL = '2' AND CodigoDocumento = 'CPMF      '"),
        // Automatic movements that are not the tax, on both sides: never allocated.
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE MANUAL = 'N' AND SINAL = '2' AND CodigoDocumento <> 'CPMF      '"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE MANUAL = 'N' AND SINAL = '1'"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE Compensacao IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE Compensacao IS NOT NULL AND DataComp IS NOT NULL"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE DataAlt IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO WHERE DataAlt IS NOT NULL"),
        // Counterparties inside and outside the counterparty register.
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO M WHERE EXISTS (SELECT * FROM SUPAEMPR WHERE AEMPR_TIPO = M.TipoEmpresa AND "
                       "AEMPR_CODIGO = M.CodigoEmpresa)"),
        QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO M WHERE NOT EXISTS (SELECT * FROM SUPAEMPR WHERE AEMPR_TIPO = M.TipoEmpresa "
                       "AND AEMPR_CODIGO = M.CodigoEmpresa)"),
    };
    // Every case listed must occur at least once.
    for (const QString &sql : checks)
        QVERIFY2(count(tdb, sql) > 0, qPrintable(sql));
    // Every mix of active/inactive and internal/external accounts, each with movements.
    QCOMPARE(column(tdb,
                    QStringLiteral("SELECT DISTINCT C.INATIVA || C.INTERNA FROM CONTA C, MOVIMENTOBANCO M WHERE M.CodigoEmp = C.CODIGOEMP "
                                   "AND M.CodigoBanco = C.CODIGOBANCO AND M.CodigoAgencia = C.CODIGOAGENCIA AND M.CodigoConta = C.CODIGO "
                                   "AND M.CodigoEmp = '02' ORDER BY 1")),
             (QStringList{"00", "01", "10", "11"}));
    // Every movement lies on a registered account of a registered bank.
    QCOMPARE(count(tdb,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM MOVIMENTOBANCO M WHERE NOT EXISTS (SELECT * FROM CONTA C WHERE M.CodigoEmp = C.CODIGOEMP "
                       "AND M.CodigoBanco = C.CODIGOBANCO AND M.CodigoAgencia = C.CODIGOAGENCIA AND M.CodigoConta = C.CODIGO) "
                       "OR NOT EXISTS (SELECT * FROM Banco B WHERE B.CodigoEmp = M.CodigoEmp AND B.Codigo = M.CodigoBanco)")),
             0);
}

void TestDemoData::currenciesAndQuotations()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // Currency codes are padded to five characters.
    QCOMPARE(column(tdb, QStringLiteral("SELECT AMOED_CODIGO FROM GRLAMOED ORDER BY AMOED_CODIGO")), (QStringList{"R$   ", "US$  "}));
    // A quotation for every day from before the first month to today.
    const int days = int(QDate(2026, 5, 1).daysTo(demoToday())) + 1;
    // COUNT(DISTINCT) counts days, so a second quotation on the same day cannot make up for a day
    // that has none.
    for (const QString &currency : {QStringLiteral("R$   "), QStringLiteral("US$  ")})
        QCOMPARE(count(tdb,
                       QStringLiteral("SELECT COUNT(DISTINCT ACOTA_DATA_COTA) FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = '%1' "
                                      "AND ACOTA_DATA_COTA >= '20260501' AND ACOTA_DATA_COTA <= '20261130'")
                           .arg(currency)),
                 days);
    // Foreign-currency rows must appear among payable and receivable documents and among movements
    // on banks in that currency.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOP WHERE MOEDA = 'US$  '")) > 0);
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOR WHERE MOEDA = 'US$  '")) > 0);
    QVERIFY(
        count(tdb,
              QStringLiteral("SELECT COUNT(*) FROM MOVIMENTOBANCO M, Banco B WHERE B.CodigoEmp = M.CodigoEmp AND B.Codigo = M.CodigoBanco "
                             "AND B.MOEDA = 'US$  '"))
        > 0);
    // Every company keeps the same default currency.
    QCOMPARE(count(tdb, QStringLiteral("SELECT COUNT(*) FROM Empresa WHERE MoedaPadrao <> 'R$   '")), 0);
}

void TestDemoData::notificationsAndMail()
{
    QFETCH(QString, backend);
    LOADED(backend);
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM NOTIFICACOES WHERE Matricula = 'DEMO           '")) > 0);
    // The mail table must hold messages both with and without DATAEFE set.
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE DATAEFE IS NULL")) > 0);
    QVERIFY(count(tdb, QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE DATAEFE IS NOT NULL")) > 0);
    // Sent by DEMO and received by DEMO, as the mail consult finds them.
    QVERIFY(count(tdb,
                  QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE UPPER(DE) = '%1'")
                      .arg(padCode(QStringLiteral("DEMO@GRUPOALFA.EXAMPLE"), 50)))
            > 0);
    // The recipient field may list several addresses, so a LIKE search finds the address anywhere
    // in it.
    QVERIFY(count(tdb,
                  QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE UPPER(PARA) LIKE '%DEMO@GRUPOALFA.EXAMPLE%' AND DATAEFE IS NOT NULL"))
            > 0);
    // A user without an address, as the address book and the sender check expect.
    QCOMPARE(count(tdb, QStringLiteral("SELECT COUNT(*) FROM GRLAMATR WHERE AMATR_EMAIL = '%1'").arg(QString(50, QLatin1Char(' ')))), 1);
}

void TestDemoData::codesArePaddedToTheirWidth_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    // An anonymous struct keeps each table and column name next to the width it must have.
    const struct {
        const char *table, *column;
        int width;
    } codes[] = {
        {"Permissao", "Matricula", 15},
        {"AutorizaMatr", "Funcao", 8},
        {"GRLAMATR", "AMATR_SENHA", 8},
        {"PARAMAMBMR", "MODULO", 15},
        {"Unidade", "Codigo", 8},
        {"GRLAAPLC", "AAPLC_CODIGO", 15},
        {"GRLAAPDT", "AAPDT_UNIDADE", 8},
        {"Categoria", "Codigo", 2},
        {"RATEIODESPESA", "APLICACAOORI", 15},
        {"RATEIODESPESA", "APLICACAODEST", 15},
        {"RATEIORECEITA", "MATRATUAL", 15},
        {"LOGRATEIOGTR", "Operacao", 30},
        {"LOGRATEIOGTR", "Original", 30},
        {"CATEGORIAGTR", "CodigoUnidade", 8},
        {"GRLACOTA", "ACOTA_MOEDA_COTA", 5},
        {"Banco", "MOEDA", 5},
        {"DOCUMENTOP", "MOEDA", 5},
        {"DOCUMENTOR", "MOEDA", 5},
        {"PARCELAP", "DoctoRecebimento", 10},
        {"APLICACAOP", "CodigoDocumento", 10},
        {"APLICACAOP", "CODIGOAPLICACAO", 15},
        {"APLICACAOR", "CodigoUnidade", 8},
        {"APLICACAOR", "CODIGOCATEGORIA", 2},
        {"MOVIMENTOBANCO", "CodigoDocumento", 10},
        {"MOVIMENTOBANCO", "APLICACAO", 15},
        {"MOVIMENTOBANCO", "MatrAlt", 15},
        {"DocNumero", "Codigo", 10},
        {"InfoConex", "Aplicacao", 15},
        {"KORAMENUSEL", "Descricao", 80},
        {"PARAMIMPINT", "OPCAO", 10},
        {"NOTIFICACOES", "Matricula", 15},
        {"GRLAEVML", "PARA", 250},
        {"GRLAEVML", "ASSUNTO", 80},
    };
    // Every backend gets one row per column, named after the backend and table.column.
    for (const QString &b : availableBackends())
        for (const auto &c : codes)
            QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("%1.%2").arg(QLatin1String(c.table), QLatin1String(c.column)))))
                << b << QString::fromLatin1(c.table) << QString::fromLatin1(c.column) << c.width;
}

void TestDemoData::codesArePaddedToTheirWidth()
{
    QFETCH(QString, backend);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    LOADED(backend);
    // The minimum and the maximum length both equal to the width means every value has exactly
    // that length. ROWS_ guards against an empty table, where MIN and MAX would give no number to
    // compare.
    RecordSet rs = tdb.session().query(
        QStringLiteral("SELECT MIN(LENGTH(%1)) AS SHORTEST, MAX(LENGTH(%1)) AS LONGEST, COUNT(*) AS ROWS_ FROM %2").arg(column, table));
    QVERIFY(rs.ok() && !rs.eof());
    QVERIFY(rs.text(QStringLiteral("ROWS_")).toInt() > 0);
    QCOMPARE(rs.text(QStringLiteral("SHORTEST")).toInt(), width);
    QCOMPARE(rs.text(QStringLiteral("LONGEST")).toInt(), width);
}

// The SQLite columns hold dates as full texts, so that they compare with the dialect's
// date-time literals.
void TestDemoData::sqliteDatesAreFullTexts()
{
    // Applies only to SQLite, so there is no data function and the backend is written out here.
    LOADED(QStringLiteral("sqlite"));
    const QStringList columns = {QStringLiteral("APLICACAOP.RECEBIMENTO"),     QStringLiteral("APLICACAOR.EMISSAO"),
                                 QStringLiteral("MOVIMENTOBANCO.Data"),        QStringLiteral("MOVIMENTOBANCO.Hora"),
                                 QStringLiteral("MOVIMENTOBANCO.Compensacao"), QStringLiteral("RATEIODESPESA.DATAATUAL"),
                                 QStringLiteral("LOGRATEIOGTR.DataLog"),       QStringLiteral("CATEGORIAGTR.DataAtual"),
                                 QStringLiteral("GRLAEVML.DATAENVIO"),         QStringLiteral("InfoConex.DataAtual")};
    for (const QString &c : columns) {
        // Each entry is table.column; section splits it at the dot.
        const QString table = c.section(QLatin1Char('.'), 0, 0);
        const QString name = c.section(QLatin1Char('.'), 1);
        // The column must hold values, so the format check below cannot pass on an empty column.
        QVERIFY2(count(tdb, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL").arg(table, name)) > 0, qPrintable(c));
        // Every value must be stored as text, 19 characters long, in the shape of four digits,
        // dash, two, dash, two, space, then two, colon, two, colon, two. That is 10 characters for
        // the date, one space and 8 for the time.
        QCOMPARE(count(tdb,
                       QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND (TYPEOF(%2) <> 'text' OR LENGTH(%2) <> 19 "
                                      "OR %2 NOT LIKE '____-__-__ __:__:__')")
                           .arg(table, name)),
                 0);
    }
}

// A fixed seed and no clock: two loads give the same rows.
void TestDemoData::sameDataEveryTime()
{
    // Each dump is ordered on its full key, so the row order does not depend on how the rows are
    // stored.
    const QStringList dumps = {
        QStringLiteral("SELECT * FROM APLICACAOP ORDER BY CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                       "Numero, Parcela, CODIGOAPLICACAO"),
        QStringLiteral("SELECT * FROM PARCELAR ORDER BY CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela"),
        QStringLiteral("SELECT * FROM MOVIMENTOBANCO ORDER BY CodigoEmp, Numero"),
        QStringLiteral("SELECT * FROM GRLACOTA ORDER BY ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA"),
        QStringLiteral("SELECT * FROM GRLAMATR ORDER BY AMATR_MATRICULA"),
    };
    QList<QStringList> runs;
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own session name and a new database, loaded once with the default
        // scale.
        DbSession session(QStringLiteral("demo-run-%1").arg(run));
        TestDatabase tdb(QStringLiteral("sqlite"), &session);
        QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
        const DbError e = generateDemoData(session, Dialect::forServerType(QStringLiteral("SQLITE")));
        QVERIFY2(!e.isError(), qPrintable(e.description));
        QStringList rows;
        for (const QString &sql : dumps) {
            RecordSet rs = session.query(sql);
            QVERIFY(rs.ok());
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.columnCount(); ++i)
                    cells << rs.textAt(i);
                // Each row becomes a single text with its cells joined by '|', so two runs compare
                // cell by cell.
                rows << cells.join(QLatin1Char('|'));
            }
        }
        runs << rows;
    }
    // At least one row must exist, so two empty runs cannot pass as equal.
    QVERIFY(!runs.at(0).isEmpty());
    QCOMPARE(runs.at(1), runs.at(0));
}

void TestDemoData::scaleMultipliesMovements()
{
    // The shared SQLite database, loaded at the default scale, is the baseline the scaled database
    // is compared with.
    LOADED(QStringLiteral("sqlite"));
    DbSession session(QStringLiteral("demo-scale"));
    TestDatabase scaled(QStringLiteral("sqlite"), &session);
    QVERIFY2(scaled.ok(), qPrintable(scaled.error()));
    int progressCalls = 0;
    // This load uses scale 3 and a progress callback; the lambda only counts how often it is
    // called.
    const DbError e =
        generateDemoData(session, Dialect::forServerType(QStringLiteral("SQLITE")), 3, [&](const QString &) { ++progressCalls; });
    QVERIFY2(!e.isError(), qPrintable(e.description));
    QVERIFY(progressCalls > 0);
    // These tables must hold exactly three times the baseline's rows.
    for (const char *table : {"DOCUMENTOP", "DOCUMENTOR", "MOVIMENTOBANCO"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table);
        QCOMPARE(count(scaled, sql), 3 * count(tdb, sql));
    }
    // These register tables must keep the baseline's row count whatever the scale.
    for (const char *table : {"Empresa", "GRLAMATR", "GRLAAPLC", "Categoria", "RATEIODESPESA", "CATEGORIAGTR", "GRLACOTA", "CONTA"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table);
        QCOMPARE(count(scaled, sql), count(tdb, sql));
    }
}

// Everything is one transaction: a load that fails (here on the rows already there) leaves
// the database as it was.
void TestDemoData::loadingTwiceChangesNothing()
{
    QFETCH(QString, backend);
    LOADED(backend);
    // A sample of register, split, movement and mail tables is counted before and after the second
    // load.
    const QStringList tables = {QStringLiteral("Empresa"), QStringLiteral("APLICACAOP"), QStringLiteral("MOVIMENTOBANCO"),
                                QStringLiteral("GRLAEVML")};
    QList<int> before;
    for (const QString &t : tables)
        before << count(tdb, QStringLiteral("SELECT COUNT(*) FROM ") + t);
    // Loading into the shared database a second time must fail on the rows already there.
    const DbError e = generateDemoData(tdb.session(), Dialect::forServerType(tdb.serverType()));
    QVERIFY(e.isError());
    // No batch may be left open after the failure. Because this is the last slot and uses the
    // shared database, a load that did not roll back would leave that database changed.
    QVERIFY(!tdb.session().inBatch());
    for (int i = 0; i < tables.size(); ++i)
        QCOMPARE(count(tdb, QStringLiteral("SELECT COUNT(*) FROM ") + tables.at(i)), before.at(i));
}

GTR_TEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
