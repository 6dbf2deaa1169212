/*
 * Builds and reads back test data for the allocation calculation. AllocationFixture turns each row
 * into one INSERT text, quoting codes and dates and writing amounts bare, and sends it through the
 * session's open batch; after the first failing statement it runs nothing more and commit reports
 * failure. Callers open the batch with begin before writing rows and close it with commit.
 * buildRandomFixture draws every code, date and amount from one seeded generator and writes rules,
 * documents, instalments, splits, accounts, bank movements and earlier results. resultRows reads a
 * result table back as comparable texts, RunRecord collects what a run reports, and
 * fixtureParameters sets up a run over every company.
 */
#include "AllocationFixture.h"

#include "SeededRandom.h"

#include "common/Money.h"
#include "common/SessionContext.h"
#include "data/Dialect.h"
#include "data/SqlText.h"

#include <QtTest>

namespace gtr::test {

namespace {

// Makes a SQL text literal by doubling each apostrophe and wrapping the value in single quotes, so
// the padded code O'BRIEN becomes 'O''BRIEN        ' and the statement stays well formed.
QString q(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Amounts go into the statement unquoted, exactly as given; only an empty text becomes NULL, so a
// caller writes a NULL amount by passing an empty string.
QString numberOrNull(const QString &value) { return value.isEmpty() ? QStringLiteral("NULL") : value; }
// Dates are quoted like codes, but an empty text becomes an unquoted NULL rather than an empty
// string.
QString dateOrNull(const QString &value) { return value.isEmpty() ? QStringLiteral("NULL") : q(value); }

// Joins already quoted or bare parts with commas; the number of parts must match the column list
// the caller put before it, or the statement fails in exec.
QString values(const QStringList &parts) { return QStringLiteral(" VALUES (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'); }

using Random = SeededRandom;

// One draw picks the shape of the amount: 0 gives "0", 1 a negative value with two zero-padded
// decimals such as "-12.05", 2 and 3 a whole number, 4 four decimals such as "3.0042", and any
// other draw a positive value with two decimals.
QString amountText(Random &r)
{
    switch (r.between(0, 9)) {
    case 0: return QStringLiteral("0");
    case 1: return QStringLiteral("-%1.%2").arg(r.between(1, 500)).arg(r.between(0, 99), 2, 10, QLatin1Char('0'));
    case 2:
    case 3: return QString::number(r.between(1, 5000)); // whole numbers stay integers in SQLite
    case 4: return QStringLiteral("%1.%2").arg(r.between(0, 900)).arg(r.between(0, 9999), 4, 10, QLatin1Char('0'));
    default: return QStringLiteral("%1.%2").arg(r.between(1, 20000)).arg(r.between(0, 99), 2, 10, QLatin1Char('0'));
    }
}

// Six in ten draws give "0"; the rest give either a whole number up to 40 or a decimal whose
// fraction is not zero-padded, so the draws 7 and 5 give "7.5".
QString smallAmount(Random &r)
{
    if (r.percent(60))
        return QStringLiteral("0");
    return r.percent(50) ? QString::number(r.between(1, 40)) : QStringLiteral("%1.%2").arg(r.between(0, 40)).arg(r.between(0, 99));
}

// Counts days from 1 January 2026, so day 0 is 2026-01-01, day 120 is 2026-05-01 and day 165 is
// 2026-06-15; the time text is appended after one space.
QString day(int dayOfYear, const QString &time = QStringLiteral("00:00:00"))
{
    return QDate(2026, 1, 1).addDays(dayOfYear).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time;
}

// Two of the draws give a time at the end or middle of the day; every other draw gives midnight.
QString someTime(Random &r)
{
    switch (r.between(0, 4)) {
    case 0: return QStringLiteral("23:59:59");
    case 1: return QStringLiteral("14:30:00");
    default: return QStringLiteral("00:00:00");
    }
}

} // namespace

// Forwards to padCode with the same arguments so the tests can build keys with the same widths as
// the fixture.
QString pad(const QString &value, int width) { return padCode(value, width); }

// beginBatch and commitBatch return an error that tests true on failure, hence the negation.
bool AllocationFixture::begin() { return !m_session.beginBatch(); }
// When an earlier statement failed, the && stops before commitBatch is called, so the batch is not
// committed and false comes back.
bool AllocationFixture::commit() { return m_ok && !m_session.commitBatch(); }

// Once m_ok is false no further statement runs, so the warning names only the first failing
// statement and its full SQL text.
bool AllocationFixture::exec(const QString &sql)
{
    if (!m_ok)
        return false;
    if (DbError e = m_session.executeInBatch(sql)) {
        qWarning().noquote() << "fixture statement failed:" << e.description << "\n" << sql;
        m_ok = false;
    }
    return m_ok;
}

// Priority is always written as 1.
void AllocationFixture::permission(const QString &company, const QString &user)
{
    exec(QStringLiteral("INSERT INTO PERMISSAO (CodigoEmp, Matricula, Prioridade)") + values({q(company), q(user), QStringLiteral("1")}));
}

void AllocationFixture::account(const QString &company, const QString &bank, const QString &agency, const QString &code,
                                const QString &inactive, const QString &internal)
{
    exec(QStringLiteral("INSERT INTO CONTA (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGO, INATIVA, INTERNA)")
         + values({q(company), q(bank), q(agency), q(code), q(inactive), q(internal)}));
}

// The table argument picks the rule table, RATEIODESPESA or RATEIORECEITA in the random fixture;
// the percent is written bare as a number, and DATAATUAL and MATRATUAL get fixed values.
void AllocationFixture::rule(const QString &table, const QString &company, const QString &origin, const QString &category,
                             const QString &destination, const QString &percent)
{
    exec(QStringLiteral("INSERT INTO ") + table
         + QStringLiteral(" (CODIGOEMP, APLICACAOORI, CATEGORIAORI, APLICACAODEST, PERCRATEIO, DATAATUAL, MATRATUAL)")
         + values({q(company), q(origin), q(category), q(destination), percent, q(QStringLiteral("2026-01-02 00:00:00")),
                   q(pad(QStringLiteral("TESTE"), 15))}));
}

// Each row names a company, unit and category the calculation treats apart, with the same fixed
// DataAtual and MatrAtual as the rules.
void AllocationFixture::disregarded(const QString &company, const QString &unit, const QString &category)
{
    exec(QStringLiteral("INSERT INTO CATEGORIAGTR (CodigoEmp, CodigoUnidade, Categoria, DataAtual, MatrAtual)")
         + values({q(company), q(unit), q(category), q(QStringLiteral("2026-01-02 00:00:00")), q(pad(QStringLiteral("TESTE"), 15))}));
}

// The document key fields are quoted even when empty, so a receivable-style Document with no party
// still writes empty texts here.
void AllocationFixture::payableDocument(const Document &d)
{
    exec(QStringLiteral(
             "INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Status)")
         + values({q(d.company), q(d.unit), q(d.partyType), q(d.party), q(d.code), q(d.serie), q(d.number), q(d.status)}));
}

// The instalment value is written bare and not through numberOrNull, so it must be numeric text.
void AllocationFixture::payableInstalment(const Document &d, const QString &instalment, const QString &settledBy, const QString &value)
{
    exec(QStringLiteral("INSERT INTO PARCELAP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                        "Parcela, DoctoRecebimento, VALOR)")
         + values({q(d.company), q(d.unit), q(d.partyType), q(d.party), q(d.code), q(d.serie), q(d.number), q(instalment), q(settledBy),
                   value}));
}

// The three dates may be empty for NULL, and so may the three amounts; every key field is always
// quoted.
void AllocationFixture::payableSplit(const Document &d, const QString &instalment, const QString &application, const QString &category,
                                     const QString &emissao, const QString &vencimento, const QString &recebimento, const QString &valor,
                                     const QString &desconto, const QString &acrescimo)
{
    exec(QStringLiteral("INSERT INTO APLICACAOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                        "Parcela, CODIGOAPLICACAO, CODIGOCATEGORIA, EMISSAO, VENCIMENTO, RECEBIMENTO, VALOR, VALORDESCONTO, "
                        "VALORACRESCIMO)")
         + values({q(d.company), q(d.unit), q(d.partyType), q(d.party), q(d.code), q(d.serie), q(d.number), q(instalment), q(application),
                   q(category), dateOrNull(emissao), dateOrNull(vencimento), dateOrNull(recebimento), numberOrNull(valor),
                   numberOrNull(desconto), numberOrNull(acrescimo)}));
}

// Receivable rows carry no party columns, so partyType and party of the Document are not used.
void AllocationFixture::receivableDocument(const Document &d)
{
    exec(QStringLiteral("INSERT INTO DOCUMENTOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Status)")
         + values({q(d.company), q(d.unit), q(d.code), q(d.serie), q(d.number), q(d.status)}));
}

// Every tax value is written bare; a Taxes left at its defaults writes zero in each tax column.
void AllocationFixture::receivableInstalment(const Document &d, const QString &instalment, const QString &settledBy, const QString &value,
                                             const Taxes &t)
{
    exec(QStringLiteral("INSERT INTO PARCELAR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, DoctoRecebimento, "
                        "VALOR, VALORIRRF, VALORINSS, VALORCSLL, VALORCOFINS, VALORPIS, VALORISS, VALOROUTROD, VALORDESCONTO)")
         + values({q(d.company), q(d.unit), q(d.code), q(d.serie), q(d.number), q(instalment), q(settledBy), value, t.irrf, t.inss, t.csll,
                   t.cofins, t.pis, t.iss, t.outrod, t.desconto}));
}

void AllocationFixture::receivableSplit(const Document &d, const QString &instalment, const QString &application, const QString &category,
                                        const QString &emissao, const QString &vencimento, const QString &recebimento, const QString &valor,
                                        const QString &desconto, const QString &acrescimo)
{
    exec(QStringLiteral("INSERT INTO APLICACAOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CODIGOAPLICACAO, "
                        "CODIGOCATEGORIA, EMISSAO, VENCIMENTO, RECEBIMENTO, VALOR, VALORDESCONTO, VALORACRESCIMO)")
         + values({q(d.company), q(d.unit), q(d.code), q(d.serie), q(d.number), q(instalment), q(application), q(category),
                   dateOrNull(emissao), dateOrNull(vencimento), dateOrNull(recebimento), numberOrNull(valor), numberOrNull(desconto),
                   numberOrNull(acrescimo)}));
}

// Data and Hora are always quoted, even when empty; only the amount and the four optional dates
// (compensacao, dataCad, dataAlt, dataComp) can become NULL.
void AllocationFixture::movement(const Movement &m)
{
    exec(QStringLiteral("INSERT INTO MOVIMENTOBANCO (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CodigoDocumento, Numero, Data, "
                        "Hora, APLICACAO, CATEGORIA, VALOR, CodigoUnidade, TipoEmpresa, CodigoEmpresa, Historico, Compensacao, "
                        "CONTABILIZADO, TRANSFERENCIA, ADIANTAMENTO, CREDITOCHEQUE, MatrCad, DataCad, MatrAlt, DataAlt, MatrComp, "
                        "DataComp, MANUAL, SINAL)")
         + values({q(m.company),
                   q(m.bank),
                   q(m.agency),
                   q(m.account),
                   q(m.document),
                   q(m.number),
                   q(m.data),
                   q(m.hora),
                   q(m.application),
                   q(m.category),
                   numberOrNull(m.valor),
                   q(m.unit),
                   q(m.partyType),
                   q(m.party),
                   q(m.history),
                   dateOrNull(m.compensacao),
                   q(m.contabilizado),
                   q(m.transferencia),
                   q(m.adiantamento),
                   q(m.creditoCheque),
                   q(m.matrCad),
                   dateOrNull(m.dataCad),
                   q(m.matrAlt),
                   dateOrNull(m.dataAlt),
                   q(m.matrComp),
                   dateOrNull(m.dataComp),
                   q(m.manual),
                   q(m.sinal)}));
}

// The payable table APLICACAORATP has the two party columns, so its identity list needs ten
// entries; any other table gets eight. The three amounts are written bare and cannot become NULL
// here.
void AllocationFixture::storedInstalmentResult(const QString &table, const QStringList &identity, const QString &emissao,
                                               const QString &vencimento, const QString &recebimento, const QString &valor,
                                               const QString &desconto, const QString &acrescimo)
{
    const bool expense = table == QLatin1String("APLICACAORATP");
    QStringList parts;
    for (const QString &v : identity)
        parts << q(v);
    parts << dateOrNull(emissao) << dateOrNull(vencimento) << dateOrNull(recebimento) << valor << desconto << acrescimo;
    exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (CodigoEmp, CodigoUnidade, ")
         + (expense ? QStringLiteral("TipoEmpresa, CodigoEmpresa, ") : QString())
         + QStringLiteral("CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria, Emissao, Vencimento, Recebimento, "
                          "Valor, ValorDesconto, ValorAcrescimo)")
         + values(parts));
}

// The identity list must hold exactly the ten key values in the column order listed, before the
// single amount.
void AllocationFixture::storedBankResult(const QString &table, const QStringList &identity, const QString &valor)
{
    QStringList parts;
    for (int i = 0; i < identity.size(); ++i)
        parts << q(identity.at(i));
    parts << valor;
    exec(QStringLiteral("INSERT INTO ") + table
         + QStringLiteral(" (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, APLICACAO, "
                          "CATEGORIA, VALOR)")
         + values(parts));
}

// All data comes from one generator seeded with seed, so the same seed rebuilds the same rows;
// each draw depends on how many came before, so adding or moving a draw changes every row written
// after it.
void buildRandomFixture(AllocationFixture &f, quint64 seed, const QString &user, bool looseDates)
{
    Random r(seed);
    const QStringList companies = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // Only companies 01 and 02 get a permission, so rows of company 03 exist without one.
    f.permission(QStringLiteral("01"), user);
    f.permission(QStringLiteral("02"), user);
    const QList<QString> units = {pad(QStringLiteral("0001"), 8), pad(QStringLiteral("0002"), 8)};
    const QList<QString> apps = {pad(QStringLiteral("ADM"), 15), pad(QStringLiteral("COM"), 15), pad(QStringLiteral("PROD"), 15),
                                 pad(QStringLiteral("O'BRIEN"), 15), pad(QStringLiteral("LOG  X"), 15)};
    const QList<QString> cats = {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                 QStringLiteral("14")};
    struct Line {
        int origin, category;
        QList<std::pair<int, QString>> destinations;
    };
    // Rule sets: 60/40, 70 % in all, thirds, one whole line to a destination that another
    // set also reaches (one result row for two sources), four lines.
    const QList<Line> sets = {
        {0, 0, {{1, QStringLiteral("60")}, {2, QStringLiteral("40")}}},
        {0, 1, {{1, QStringLiteral("50")}, {4, QStringLiteral("20")}}},
        {1, 2, {{0, QStringLiteral("33.33")}, {2, QStringLiteral("33.33")}, {3, QStringLiteral("33.34")}}},
        {2, 0, {{1, QStringLiteral("100")}}},
        {3, 3, {{0, QStringLiteral("25")}, {1, QStringLiteral("25.5")}, {2, QStringLiteral("24.5")}, {4, QStringLiteral("25")}}},
        {4, 4, {{4, QStringLiteral("12.5")}, {0, QStringLiteral("87.5")}}},
    };
    // For each table and company, each rule set is written whole or not at all, with 85 % odds;
    // the last set sends part of an application back to itself (origin 4, destination 4).
    for (const QString &table : {QStringLiteral("RATEIODESPESA"), QStringLiteral("RATEIORECEITA")})
        for (const QString &company : {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")})
            for (const Line &set : sets)
                if (r.percent(85))
                    for (const auto &[destination, percent] : set.destinations)
                        f.rule(table, company, apps.at(set.origin), cats.at(set.category), apps.at(destination), percent);
    // One disregarded category per permitted company, each in a different unit.
    f.disregarded(QStringLiteral("01"), units.at(0), QStringLiteral("14"));
    f.disregarded(QStringLiteral("02"), units.at(1), QStringLiteral("12"));

    const QList<QString> parties = {pad(QStringLiteral("11222333000181"), 14), pad(QStringLiteral("D'ARC LTDA"), 14)};
    const QList<QString> series = {pad(QStringLiteral("1"), 3), pad(QStringLiteral("A'"), 3), QStringLiteral("U  ")};
    // Payment dates around the initial date (day 120, 1 May) and the base date (day 165).
    const auto paymentDay = [&r]() { return r.pick(QList<int>{90, 110, 119, 120, 121, 140, 165, 165, 166}); };
    // One counter over both sides, so no payable and receivable document share a number; 7 becomes
    // "000007" before padding to ten.
    int number = 0;
    // Keys of stored results already written, each identity joined with '|', so no two stored rows
    // share a key.
    QSet<QString> stored;
    for (const bool expense : {true, false}) {
        for (int doc = 0; doc < 110; ++doc) {
            AllocationFixture::Document d;
            d.company = r.pick(QList<QString>(companies));
            d.unit = r.pick(units);
            d.partyType = expense ? QStringLiteral("F") : QString();
            d.party = expense ? r.pick(parties) : QString();
            d.code = pad(r.percent(50) ? QStringLiteral("NF") : QStringLiteral("DUP"), 10);
            d.serie = r.pick(series);
            d.number = pad(QString::number(++number).rightJustified(6, QLatin1Char('0')), 10);
            // About one document in ten gets "T " (payable) or "C " (receivable); the rest keep "Q
            // ".
            d.status = r.percent(10) ? (expense ? QStringLiteral("T ") : QStringLiteral("C ")) : QStringLiteral("Q ");
            expense ? f.payableDocument(d) : f.receivableDocument(d);
            const int instalments = r.between(1, 3);
            for (int i = 1; i <= instalments; ++i) {
                // Instalment numbers are three digits: 1 becomes "001".
                const QString parcela = QString::number(i).rightJustified(3, QLatin1Char('0'));
                // About 8 % of instalments are settled by a different code per side; the rest by
                // PAGTO.
                const QString settled = r.percent(8) ? pad(expense ? QStringLiteral("PAGPARCAN") : QStringLiteral("RECPARCAN"), 10)
                                                     : pad(QStringLiteral("PAGTO"), 10);
                // About 7 % of instalments have a zero value.
                const QString instalmentValue = r.percent(7) ? QStringLiteral("0") : QString::number(r.between(500, 30000));
                if (expense) {
                    f.payableInstalment(d, parcela, settled, instalmentValue);
                } else {
                    AllocationFixture::Taxes t;
                    // Half the receivable instalments get a drawn amount for each tax; the rest
                    // keep the Taxes defaults of zero.
                    if (r.percent(50)) {
                        t.irrf = smallAmount(r);
                        t.iss = smallAmount(r);
                        t.pis = smallAmount(r);
                        t.cofins = smallAmount(r);
                        t.csll = smallAmount(r);
                        t.inss = smallAmount(r);
                        t.outrod = smallAmount(r);
                        t.desconto = smallAmount(r);
                    }
                    f.receivableInstalment(d, parcela, settled, instalmentValue, t);
                }
                // The payment day and the unpaid flag are drawn once per instalment, so an unpaid
                // instalment has a NULL recebimento in every split.
                const int paid = paymentDay();
                const bool unpaid = r.percent(10);
                QList<int> used;
                const int splits = r.between(1, 3);
                for (int s = 0; s < splits; ++s) {
                    int app = r.between(0, int(apps.size()) - 1);
                    int cat = r.between(0, int(cats.size()) - 1);
                    // The pair is encoded as app * 10 + cat, unique because there are fewer than
                    // ten categories: app 3 with category 2 gives 32. A repeated pair is skipped,
                    // so an instalment can end up with fewer splits than drawn.
                    if (used.contains(app * 10 + cat))
                        continue;
                    used << app * 10 + cat;
                    // Now and then one split of an instalment is paid on another day.
                    const int splitDay = r.percent(25) ? paymentDay() : paid;
                    const QString recebimento = unpaid ? QString() : day(splitDay, someTime(r));
                    // Emission is twenty days before the split's payment day and due date two days
                    // before it, so a split paid on day 120 has emissao on day 100 and vencimento
                    // on day 118.
                    QString emissao = day(splitDay - 20);
                    // With looseDates, about one split in ten gets a date-only text, a
                    // "T"-separated text or 2026-02-31 in place of emissao.
                    if (looseDates && r.percent(10))
                        emissao = r.pick(QList<QString>{emissao.left(10), emissao.left(10) + QStringLiteral("T08:00:00"),
                                                        QStringLiteral("2026-02-31 00:00:00")});
                    const QString vencimento = r.percent(10) ? QString() : day(splitDay - 2);
                    if (expense)
                        f.payableSplit(d, parcela, apps.at(app), cats.at(cat), emissao, vencimento, recebimento, amountText(r),
                                       smallAmount(r), smallAmount(r));
                    else
                        f.receivableSplit(d, parcela, apps.at(app), cats.at(cat), emissao, vencimento, recebimento, amountText(r),
                                          smallAmount(r), smallAmount(r));
                    // A result of an earlier run, paid before the initial date, for the same
                    // instalment, destination and category.
                    if (r.percent(30)) {
                        QStringList identity = {d.company, d.unit};
                        if (expense)
                            identity << d.partyType << d.party;
                        identity << d.code << d.serie << d.number << parcela
                                 << apps.at(r.percent(50) ? app : r.between(0, int(apps.size()) - 1)) << cats.at(cat);
                        // A key already written is skipped; the continue only ends this split, as
                        // nothing follows in the loop body.
                        if (stored.contains(identity.join(QLatin1Char('|'))))
                            continue;
                        stored.insert(identity.join(QLatin1Char('|')));
                        f.storedInstalmentResult(expense ? QStringLiteral("APLICACAORATP") : QStringLiteral("APLICACAORATR"), identity,
                                                 day(60), day(80), day(r.percent(70) ? 100 : 130), QStringLiteral("11.11"),
                                                 QStringLiteral("1"), QStringLiteral("0"));
                    }
                }
            }
        }
    }

    // Accounts of every attribute mix, in each company.
    struct Acct {
        QString bank, agency, code, inactive, internal;
    };
    // The four accounts give each mix of INATIVA and INTERNA: 0/0, 1/0, 0/1 and 1/1.
    const QList<Acct> accounts = {
        {QStringLiteral("001"), pad(QStringLiteral("1234-5"), 6), pad(QStringLiteral("100"), 15), QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("001"), pad(QStringLiteral("1234-5"), 6), pad(QStringLiteral("200"), 15), QStringLiteral("1"), QStringLiteral("0")},
        {QStringLiteral("341"), pad(QStringLiteral("0501"), 6), pad(QStringLiteral("300"), 15), QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("341"), pad(QStringLiteral("0501"), 6), pad(QStringLiteral("CAIXA"), 15), QStringLiteral("1"),
         QStringLiteral("1")}};
    // Every company, 03 included, gets all four accounts.
    for (const QString &company : companies)
        for (const Acct &a : accounts)
            f.account(company, a.bank, a.agency, a.code, a.inactive, a.internal);
    for (int i = 0; i < 200; ++i) {
        const Acct &a = r.pick(accounts);
        AllocationFixture::Movement m;
        m.company = r.pick(QList<QString>(companies));
        m.bank = a.bank;
        m.agency = a.agency;
        m.account = a.code;
        // About a quarter of movements are CPMF documents; this flag also steers the MANUAL odds
        // below.
        const bool tax = r.percent(25);
        m.document = pad(tax ? QStringLiteral("CPMF") : r.pick(QList<QString>{QStringLiteral("TARIFA"), QStringLiteral("TED")}), 10);
        // Numbers 1000 to 1199 keep each movement's key distinct, except for the repeat written
        // below.
        m.number = pad(QString::number(1000 + i), 10);
        const int movementDay = paymentDay();
        // Data is the day at midnight or, one time in five, at 23:59:59; Hora holds the same day
        // with a drawn time from 08 to 17 hours.
        m.data = day(movementDay, r.percent(20) ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00"));
        m.hora = day(movementDay,
                     QStringLiteral("%1:%2:%3")
                         .arg(r.between(8, 17), 2, 10, QLatin1Char('0'))
                         .arg(r.between(0, 59), 2, 10, QLatin1Char('0'))
                         .arg(r.between(0, 59), 2, 10, QLatin1Char('0')));
        m.application = r.pick(apps);
        m.category = r.pick(cats);
        m.valor = amountText(r);
        m.unit = r.pick(units);
        m.partyType = r.percent(50) ? QStringLiteral("F") : QStringLiteral(" ");
        // Without a party the column holds a blank text padded to 14.
        m.party = r.percent(50) ? r.pick(parties) : pad(QString(), 14);
        m.history = r.percent(30) ? QStringLiteral("Tarifa d'agência  ") : QStringLiteral("Movimento %1").arg(i);
        // Compensation is the next day in 70 % of movements and NULL otherwise.
        m.compensacao = r.percent(30) ? QString() : day(movementDay + 1);
        m.matrCad = pad(QStringLiteral("TESTE"), 15);
        m.dataCad = r.percent(10) ? QString() : day(movementDay);
        // With looseDates, about one movement in ten gets a date-only Data and a dataCad with
        // month 13.
        if (looseDates && r.percent(10)) {
            m.data = m.data.left(10);
            m.dataCad = QStringLiteral("2026-13-01 00:00:00");
        }
        m.matrAlt = pad(QString(), 15);
        m.dataAlt = r.percent(70) ? QString() : day(movementDay + 2);
        m.matrComp = pad(QStringLiteral("TESTE"), 15);
        m.dataComp = r.percent(40) ? QString() : day(movementDay + 1);
        // Tax movements are mostly MANUAL "N", the others mostly "S".
        m.manual =
            tax ? (r.percent(80) ? QStringLiteral("N") : QStringLiteral("S")) : (r.percent(85) ? QStringLiteral("S") : QStringLiteral("N"));
        // The sign picks the stored-result table below: "2" gives BANCORATP, "1" gives BANCORATR.
        m.sinal = r.percent(50) ? QStringLiteral("1") : QStringLiteral("2");
        f.movement(m);
        // The same movement entered twice: one result row holds both.
        if (r.percent(10)) {
            // Only the amount changes, so the second row repeats the first row's key columns.
            m.valor = amountText(r);
            f.movement(m);
        }
        // The stored row is dated 45 days before the movement, with the same Hora: a movement on
        // day 120 gives day 75, 2026-03-17. The sign ends the key so one set tracks both stored
        // tables, and mid(0, 10) drops it before writing.
        const QStringList storedIdentity = {m.company, m.bank,        m.agency,   m.account, m.document, m.number, day(movementDay - 45),
                                            m.hora,    m.application, m.category, m.sinal};
        if (r.percent(15) && !stored.contains(storedIdentity.join(QLatin1Char('|')))) {
            stored.insert(storedIdentity.join(QLatin1Char('|')));
            f.storedBankResult(m.sinal == QLatin1String("2") ? QStringLiteral("BANCORATP") : QStringLiteral("BANCORATR"),
                               storedIdentity.mid(0, 10), QStringLiteral("5.5"));
        }
    }
}

// Sorts by column position: the first ten columns for the bank tables and APLICACAORATP (with its
// two party columns), the first eight for any other table, matching the identities the fixture
// writes.
QStringList resultRows(DbSession &session, const QString &table)
{
    const bool bank = table.startsWith(QLatin1String("BANCO"));
    const int identity = bank || table == QLatin1String("APLICACAORATP") ? 10 : 8;
    QStringList order;
    for (int i = 1; i <= identity; ++i)
        order << QString::number(i);
    RecordSet rs = session.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')));
    if (!rs.ok()) {
        qWarning().noquote() << "result query failed:" << rs.error().description;
        // A failed query yields one "<error>" row, so a comparison against expected rows fails
        // rather than matching an empty table.
        return {QStringLiteral("<error>")};
    }
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.columnCount(); ++i) {
            // Columns are matched by upper-cased name: a NULL becomes "<null>", any column whose
            // name starts with VALOR is rendered through Money with four decimals, and all other
            // text is kept exactly.
            const QString name = rs.columnName(i).toUpper();
            if (rs.isNull(rs.columnName(i)))
                cells << QStringLiteral("<null>");
            else if (name.startsWith(QLatin1String("VALOR")))
                cells << Money::fromDbText(rs.textAt(i)).toString(4);
            else
                cells << rs.textAt(i);
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The lambdas capture this, so the RunRecord must outlive every use of the returned callbacks.
AllocationCallbacks RunRecord::callbacks()
{
    AllocationCallbacks c;
    c.occurrence = [this](const QString &line) { occurrences << line; };
    c.warning = [this](const QString &text, const DbError &) { warnings << text; };
    c.progress = [this](AllocationPass pass, qint64 value, qint64 maximum) {
        // Index 0 records the source pass and 1 any other pass.
        const int p = pass == AllocationPass::Source ? 0 : 1;
        // A maximum of zero resets the last value for that pass and records nothing.
        if (maximum == 0) {
            m_last[p] = 0;
            return;
        }
        // A value of zero marks the start of a count, so its maximum is appended once per start.
        if (value == 0)
            maxima[p] << maximum;
        // A value that goes back or passes the maximum clears the flag for good; after 50 of 50, a
        // new 0 of 40 in the same pass clears it unless a zero-maximum call reset the last value
        // first.
        if (value < m_last[p] || value > maximum)
            progressOrdered = false;
        m_last[p] = value;
    };
    return c;
}

// Companies run from two spaces to "ZZ", so the codes 01 to 03 fall inside the range; only the
// dialect depends on the server type.
AllocationParameters fixtureParameters(const QString &serverType, const QString &user, AllocationSide side, const QString &initialDate,
                                       const QString &baseDate)
{
    AllocationParameters p;
    p.side = side;
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = user;
    p.sessionCompany = QStringLiteral("01");
    p.initialDate = initialDate;
    p.baseDate = baseDate;
    p.dialect = &Dialect::forServerType(serverType);
    return p;
}

} // namespace gtr::test
