#pragma once

#include "allocation/AllocationRun.h"
#include "data/DbSession.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace gtr::test {

// Rows of the suite's tables that the calculation reads, written through one session inside
// one transaction (fixture building only; values are written exactly as given, apostrophes
// doubled, amounts and dates unquoted when they are NULL).
class AllocationFixture {
public:
    explicit AllocationFixture(DbSession &session) : m_session(session) {}

    bool begin();
    bool commit();
    bool exec(const QString &sql);

    void permission(const QString &company, const QString &user);
    void account(const QString &company, const QString &bank, const QString &agency, const QString &code, const QString &inactive,
                 const QString &internal);
    void rule(const QString &table, const QString &company, const QString &origin, const QString &category, const QString &destination,
              const QString &percent);
    void disregarded(const QString &company, const QString &unit, const QString &category);

    // A payable document key: company, unit, counterparty type and code, document, serie, number.
    struct Document {
        QString company, unit, partyType, party, code, serie, number;
        QString status = QStringLiteral("Q ");
    };
    void payableDocument(const Document &d);
    void payableInstalment(const Document &d, const QString &instalment, const QString &settledBy, const QString &value);
    // Dates as 'YYYY-MM-DD HH:MM:SS' texts or empty for NULL.
    void payableSplit(const Document &d, const QString &instalment, const QString &application, const QString &category,
                      const QString &emissao, const QString &vencimento, const QString &recebimento, const QString &valor,
                      const QString &desconto, const QString &acrescimo);
    void receivableDocument(const Document &d);
    struct Taxes {
        QString irrf = QStringLiteral("0"), inss = QStringLiteral("0"), csll = QStringLiteral("0"), cofins = QStringLiteral("0"),
                pis = QStringLiteral("0"), iss = QStringLiteral("0"), outrod = QStringLiteral("0"), desconto = QStringLiteral("0");
    };
    void receivableInstalment(const Document &d, const QString &instalment, const QString &settledBy, const QString &value,
                              const Taxes &taxes);
    void receivableSplit(const Document &d, const QString &instalment, const QString &application, const QString &category,
                         const QString &emissao, const QString &vencimento, const QString &recebimento, const QString &valor,
                         const QString &desconto, const QString &acrescimo);

    // A bank movement: the 28 columns of MOVIMENTOBANCO in table order.
    struct Movement {
        QString company, bank, agency, account, document, number, data, hora, application, category, valor, unit, partyType, party, history,
            compensacao, contabilizado = QStringLiteral("N"), transferencia = QStringLiteral("N"), adiantamento = QStringLiteral("N"),
                         creditoCheque = QStringLiteral("N"), matrCad, dataCad, matrAlt, dataAlt, matrComp, dataComp,
                         manual = QStringLiteral("S"), sinal = QStringLiteral("2");
    };
    void movement(const Movement &m);

    // Result rows stored by an earlier run.
    void storedInstalmentResult(const QString &table, const QStringList &identity, const QString &emissao, const QString &vencimento,
                                const QString &recebimento, const QString &valor, const QString &desconto, const QString &acrescimo);
    void storedBankResult(const QString &table, const QStringList &identity, const QString &valor);

    bool ok() const { return m_ok; }

private:
    DbSession &m_session;
    bool m_ok = true;
};

// A random but repeatable data set over companies 01 to 03 (the user may act for 01 and 02
// only), with every case the calculation treats apart. Both sides and the bank movements.
// looseDates: some date texts as SQLite may hold them (a day without time, a "T" before the
// time, a day that does not exist).
void buildRandomFixture(AllocationFixture &f, quint64 seed, const QString &user, bool looseDates = false);

// The rows of a result table in identity order, each as one text: codes exactly, dates as
// 'YYYY-MM-DD HH:MM:SS', amounts as fixed-point values of four decimals, NULL as "<null>".
QStringList resultRows(DbSession &session, const QString &table);

// Everything a run reports, as recorded by the callbacks.
struct RunRecord {
    QStringList occurrences;
    QStringList warnings;
    QList<qint64> maxima[2];     // the maxima reported per pass (source, bank)
    bool progressOrdered = true; // values never went back within a pass
    AllocationCallbacks callbacks();

private:
    qint64 m_last[2] = {0, 0};
};

QString pad(const QString &value, int width);

// A run of the whole company range by user over the fixtures, as the calculation screen would
// ask it (the session's company "01").
AllocationParameters fixtureParameters(const QString &serverType, const QString &user, AllocationSide side, const QString &initialDate = {},
                                       const QString &baseDate = QStringLiteral("15062026"));

} // namespace gtr::test
