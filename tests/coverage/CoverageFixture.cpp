/*
 * Builds, in one fixture transaction, the June 2026 database that the coverage tests read. It
 * holds a login user, three companies of which the user may act for two, a bank account, rule sets
 * and a disregarded category, plus payables, bank movements and one receivable. The local helpers
 * payable and movement fill the many fixed-width fields of a payable document and a bank movement,
 * so each case takes one call. expectedCoverageRows holds the grid those records must produce, so
 * the query test, the command-line test and the screen test all compare against the same list.
 */
#include "CoverageFixture.h"

#include "AllocationFixture.h"
#include "access/PasswordCipher.h"
#include "data/SqlText.h"

#include <QDate>

namespace gtr::test {

namespace {

// Every application code goes through padCode with width 15, so the code in a rule, a split and a
// movement compares equal; unit, agency and account are padded once below in the same way.
QString app(const char *code) { return padCode(QString::fromLatin1(code), 15); }

const QString kUnit = padCode(QStringLiteral("0001"), 8);
const QString kAgency = padCode(QStringLiteral("1"), 6);
const QString kAccount = padCode(QStringLiteral("ATIVA"), 15);

// Writes one payable as a document, instalment "001" and a single split of the whole value to the
// application and category, due in early June. paid and status default to a June payment of an
// ordinary document, so only the excluded cases pass them. Party and document type are the same
// for every payable, and the number is padded to 10, so within a company the number alone tells
// documents apart.
void payable(AllocationFixture &f, const QString &company, const QString &number, const char *application, const QString &category,
             const QString &valor, const QString &paid = QStringLiteral("2026-06-10 00:00:00"),
             const QString &status = QStringLiteral("Q "))
{
    AllocationFixture::Document d{company,
                                  kUnit,
                                  QStringLiteral("F"),
                                  padCode(QStringLiteral("FORNECEDOR"), 14),
                                  padCode(QStringLiteral("NF"), 10),
                                  QStringLiteral("1  "),
                                  padCode(number, 10)};
    d.status = status;
    f.payableDocument(d);
    f.payableInstalment(d, QStringLiteral("001"), padCode(QStringLiteral("PAGTO"), 10), valor);
    f.payableSplit(d, QStringLiteral("001"), app(application), category, QStringLiteral("2026-06-01 00:00:00"),
                   QStringLiteral("2026-06-05 00:00:00"), paid, valor, QStringLiteral("0"), QStringLiteral("0"));
}

// Writes one bank debit of company 01 on the single account. The day comes from the number: 1
// gives 2026-06-11 and 4 gives 2026-06-14, so number must be one digit for the date to stay a
// valid June day. document and manual decide whether a debit counts. The manual TARIFA and the
// automatic CPMF debits are read, and the automatic IOF debit is not, as the LOG/10 total of 205
// in expectedCoverageRows shows.
void movement(AllocationFixture &f, int number, const char *document, const char *manual, const char *application, const QString &valor)
{
    AllocationFixture::Movement m;
    m.company = QStringLiteral("01");
    m.bank = QStringLiteral("001");
    m.agency = kAgency;
    m.account = kAccount;
    m.document = padCode(QString::fromLatin1(document), 10);
    m.number = padCode(QString::number(number), 10);
    m.data = QStringLiteral("2026-06-1%1 00:00:00").arg(number);
    m.hora = QStringLiteral("2026-06-1%1 09:00:00").arg(number);
    m.application = app(application);
    m.category = QStringLiteral("10");
    m.valor = valor;
    m.unit = kUnit;
    m.partyType = QStringLiteral(" ");
    m.party = padCode(QString(), 14);
    m.history = QStringLiteral("Tarifa");
    m.compensacao = m.data;
    m.matrCad = padCode(QStringLiteral("TESTE"), 15);
    m.dataCad = m.data;
    m.matrAlt = padCode(QString(), 15);
    m.matrComp = m.matrCad;
    m.manual = QString::fromLatin1(manual);
    m.sinal = QStringLiteral("2");
    f.movement(m);
}

} // namespace

QString coverageUser() { return QStringLiteral("TESTE"); }
QString coveragePassword() { return QStringLiteral("TESTE26"); }

bool buildCoverageFixture(TestDatabase &tdb)
{
    // Every insert runs between begin and commit. If begin fails, nothing is written and the build
    // reports false; otherwise the result of commit is the build's result.
    AllocationFixture f(tdb.session());
    if (!f.begin())
        return false;
    // The user is padded to 15, the same form in which juneRequest and the screens' session give
    // the matricula.
    const QString user = padCode(coverageUser(), 15);
    // The password is stored through CipherPassword, so logins use the plain coveragePassword. The
    // renewal field gets today's date as yyyyMMdd.
    f.exec(
        QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '%3')")
            .arg(user, CipherPassword(coveragePassword(), QStringLiteral("1")), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    for (const char *company : {"01", "02", "03"})
        f.exec(QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('%1', 'Empresa %1', 'EMP%1')")
                   .arg(QLatin1String(company)));
    // Only 01 and 02 are permitted. This keeps payable 9 of company 03 out of every result, even
    // though the requests span companies "  " to "ZZ".
    f.permission(QStringLiteral("01"), user);
    f.permission(QStringLiteral("02"), user);
    f.account(QStringLiteral("01"), QStringLiteral("001"), kAgency, kAccount, QStringLiteral("0"), QStringLiteral("0"));
    // Expense rules of company 01: ADM/10 sends 40 % to PROD and 30 % to COM, 70 % in all, so it
    // is Incompleto with 30 % missing. PROD/10 sends 100 % to COM and is Completo. LOG/10 and the
    // revenue pair have no rule and show Sem rateio.
    const QString rules = QStringLiteral("RATEIODESPESA");
    f.rule(rules, QStringLiteral("01"), app("ADM"), QStringLiteral("10"), app("PROD"), QStringLiteral("40"));
    f.rule(rules, QStringLiteral("01"), app("ADM"), QStringLiteral("10"), app("COM"), QStringLiteral("30"));
    f.rule(rules, QStringLiteral("01"), app("PROD"), QStringLiteral("10"), app("COM"), QStringLiteral("100"));
    // Disregarding category 14 for unit 0001 turns the ADM/14 payable of 50 into Categoria
    // desconsiderada, with nothing unallocated.
    f.disregarded(QStringLiteral("01"), kUnit, QStringLiteral("14"));
    // A whole amount first: a driver that reads a sum with its first value's type would cut the cents.
    payable(f, QStringLiteral("01"), QStringLiteral("1"), "ADM", QStringLiteral("10"), QStringLiteral("1000"));
    payable(f, QStringLiteral("01"), QStringLiteral("2"), "ADM", QStringLiteral("10"), QStringLiteral("333.50"));
    payable(f, QStringLiteral("01"), QStringLiteral("3"), "LOG", QStringLiteral("10"), QStringLiteral("200"));
    payable(f, QStringLiteral("01"), QStringLiteral("4"), "ADM", QStringLiteral("14"), QStringLiteral("50"));
    payable(f, QStringLiteral("01"), QStringLiteral("5"), "PROD", QStringLiteral("10"), QStringLiteral("80"));
    payable(f, QStringLiteral("02"), QStringLiteral("6"), "ADM", QStringLiteral("10"), QStringLiteral("10"));
    // Read by no calculation of June: paid in July, a cancelled document, a company not permitted.
    payable(f, QStringLiteral("01"), QStringLiteral("7"), "LOG", QStringLiteral("10"), QStringLiteral("700"),
            QStringLiteral("2026-07-01 00:00:00"));
    // The status "T " instead of the default "Q " is what makes document 8 the cancelled case.
    payable(f, QStringLiteral("01"), QStringLiteral("8"), "LOG", QStringLiteral("10"), QStringLiteral("800"),
            QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("T "));
    payable(f, QStringLiteral("03"), QStringLiteral("9"), "LOG", QStringLiteral("10"), QStringLiteral("900"));
    // ADM gets 12.50 and 2.50 on top of its payables. LOG gets 5 from CPMF, while the IOF debit of
    // 4 stays out, so LOG/10 totals 200 + 5 = 205.
    movement(f, 1, "TARIFA", "S", "ADM", QStringLiteral("12.50"));
    movement(f, 2, "CPMF", "N", "ADM", QStringLiteral("2.50"));
    movement(f, 3, "CPMF", "N", "LOG", QStringLiteral("5"));
    movement(f, 4, "IOF", "N", "LOG", QStringLiteral("4"));
    // Unlike the payables, the receivable has no party type or party; it is document DUP number 10
    // of company 01.
    const AllocationFixture::Document r{QStringLiteral("01"),
                                        kUnit,
                                        QString(),
                                        QString(),
                                        padCode(QStringLiteral("DUP"), 10),
                                        QStringLiteral("1  "),
                                        padCode(QStringLiteral("10"), 10)};
    f.receivableDocument(r);
    // The withheld income tax of 15 comes off the receivable's 1000, so the revenue row shows 985.
    AllocationFixture::Taxes taxes;
    taxes.irrf = QStringLiteral("15");
    f.receivableInstalment(r, QStringLiteral("001"), padCode(QStringLiteral("RECTO"), 10), QStringLiteral("1000"), taxes);
    f.receivableSplit(r, QStringLiteral("001"), app("COM"), QStringLiteral("50"), QStringLiteral("2026-06-01 00:00:00"),
                      QStringLiteral("2026-06-05 00:00:00"), QStringLiteral("2026-06-10 00:00:00"), QStringLiteral("1000"),
                      QStringLiteral("0"), QStringLiteral("0"));
    return f.commit();
}

// Ordered by the amount left unallocated, largest first: 985, then ADM/10 at 1333.50 + 12.50 +
// 2.50 = 1348.50, of which 30 % is 404.55, then 205 and 10, then the two rows with nothing left.
// Amounts use a decimal comma and dot thousands, as the grid shows them.
QStringList expectedCoverageRows()
{
    return {
        QStringLiteral("Receita|01|0001|COM|50|985,00|Sem rateio|||985,00"),
        QStringLiteral("Despesa|01|0001|ADM|10|1.348,50|Incompleto|70,00|30,00|404,55"),
        QStringLiteral("Despesa|01|0001|LOG|10|205,00|Sem rateio|||205,00"),
        QStringLiteral("Despesa|02|0001|ADM|10|10,00|Sem rateio|||10,00"),
        QStringLiteral("Despesa|01|0001|ADM|14|50,00|Categoria desconsiderada|||0,00"),
        QStringLiteral("Despesa|01|0001|PROD|10|80,00|Completo|100,00||0,00"),
    };
}

} // namespace gtr::test
