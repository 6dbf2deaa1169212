/*
 * Qt Test cases for the mail consultation, run on every available backend through backendRowName
 * rows. Each case calls open, which starts a session and loads a fixture of users (GRLAMATR) and
 * messages (GRLAEVML). The case builds MailConsultFilters, passes them through checkMailConsult
 * and runs runMailConsult for a user code. Result rows are compared through summary, which picks
 * the kind, address, time and subject cells, or at fixed column positions. m_db points into the
 * session's database, so cleanup clears it before resetting m_ts.
 */
#include "data/DbSession.h"
#include "mail/MailConsult.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <memory>

using namespace gtr;
using namespace gtr::test;

namespace {

// Fills fixed-width columns whose content the tests don't look at.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// One GRLAEVML fixture row as Latin-1 literals; enviado becomes DATAENVIO and entregue becomes
// DATAEFE.
struct Mail {
    const char *de, *para, *copia, *copiaEsc, *assunto, *mensagem;
    const char *enviado;  // yyyy-MM-dd HH:mm:ss
    const char *entregue; // nullptr: waiting for delivery
};

// The user DEMO (demo@grupo.example) and a few messages around it.
QStringList consultFixture(const Dialect &dialect)
{
    QStringList sql;
    // Each user row repeats the code as the name; padCode is given the widths 15, 40 and 50.
    auto user = [](const char *code, const char *email) {
        return QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('%1', '%2', '%3')")
            .arg(padCode(QString::fromLatin1(code), 15), padCode(QString::fromLatin1(code), 40), padCode(QString::fromLatin1(email), 50));
    };
    // SEMMAIL has an empty address, used by userWithoutAddress.
    sql << user("DEMO", "demo@grupo.example") << user("SEMMAIL", "");
    // For DEMO, the first two messages are sent mail: one delivered, and one waiting with gerente
    // in the blind copies. The third is received, with DEMO in the middle of the Cc list in
    // another letter case.
    const Mail mails[] = {
        {"demo@grupo.example", "bia@grupo.example", "", "", "Fechamento", "Corpo entregue", "2026-12-01 09:58:00", "2026-12-01 10:00:00"},
        {"demo@grupo.example", "ana@grupo.example", "", "gerente@grupo.example", "Fechamento de novembro", "Corpo na fila\nsegunda linha",
         "2026-12-05 09:30:00", nullptr},
        {"ana@grupo.example", "bia@grupo.example", "bia@grupo.example;Demo@Grupo.EXAMPLE;cid@grupo.example", "", "Re: Fechamento",
         "Corpo recebido", "2026-12-03 07:59:00", "2026-12-03 08:00:05"},
        // Addressed to the user but not delivered yet: not received.
        {"ana@grupo.example", "demo@grupo.example", "", "", "Ainda na fila", "x", "2026-12-04 10:00:00", nullptr},
        // Nothing to do with the user.
        {"ana@grupo.example", "bia@grupo.example", "", "", "Outro assunto", "y", "2026-12-02 10:00:00", "2026-12-02 10:01:00"},
    };
    // Turns a timestamp into the dialect's date-time literal, or NULL when there is none, so
    // waiting mail gets DATAEFE NULL.
    auto when = [&dialect](const char *text) {
        if (!text)
            return QStringLiteral("NULL");
        return dialect.sqlDateTime(QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    for (const Mail &m : mails) {
        const QString de = QString::fromLatin1(m.de);
        // The first arg call fills %1 to %8 and the second fills %9 to %12. %10 and %11 each
        // appear twice, so ANEXO1/ANEXO2 and Documento/NUMERO get the same blanks. DENOME is the
        // sender up to the '@', e.g. "demo".
        sql << QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, ANEXO1, "
                              "ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', '%8', '%9', '%10', "
                              "'%10', '%11', '%11', %12)")
                   .arg(padCode(de, 50), padCode(de.section(QLatin1Char('@'), 0, 0), 40), padCode(QString::fromLatin1(m.para), 250),
                        blanks(40), when(m.enviado), padCode(QString::fromLatin1(m.copiaEsc), 250),
                        padCode(QString::fromLatin1(m.copia), 250), padCode(QString::fromLatin1(m.assunto), 80))
                   .arg(QString::fromLatin1(m.mensagem), blanks(150), blanks(10), when(m.entregue));
    }
    return sql;
}

// The user RESTRITO and three messages it sent, with accented subjects and texts in both cases.
QStringList accentedFixture(const Dialect &dialect)
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('%1', '%2', '%3')")
               .arg(padCode(QStringLiteral("RESTRITO"), 15), padCode(QStringLiteral("RESTRITO"), 40),
                    padCode(QStringLiteral("restrito@grupo.example"), 50));
    // One message sent by RESTRITO; dia is yyyy-MM-dd, and the time is always 10:00.
    struct Sent {
        const char *para, *assunto, *mensagem, *dia;
    };
    const Sent sent[] = {
        {"ana@grupo.example", "Cálculo do rateio", "Ação de cobrança", "2026-11-03"},
        {"bia@grupo.example", "REVISÃO DO CÁLCULO", "Relatório é final", "2026-11-02"},
        {"cid@grupo.example", "Rateio sem acento", "Atenção ao índice", "2026-11-01"},
    };
    // DATAEFE reuses %5, so each message is delivered at its sending time, and COPIA and COPIAESC
    // share the blank %6.
    for (const Sent &m : sent) {
        const QString when = dialect.sqlDateTime(
            QDateTime::fromString(QString::fromLatin1(m.dia) + QStringLiteral(" 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Accented subjects and texts go through fromUtf8, while the plain addresses use padCode
        // on Latin-1 or literal strings.
        sql << QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, ANEXO1, "
                              "ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%6', '%7', '%8', '%9', "
                              "'%9', '%10', '%10', %5)")
                   .arg(padCode(QStringLiteral("restrito@grupo.example"), 50), padCode(QStringLiteral("restrito"), 40),
                        padCode(QString::fromLatin1(m.para), 250), blanks(40), when, blanks(250), padCode(QString::fromUtf8(m.assunto), 80),
                        QString::fromUtf8(m.mensagem))
                   .arg(blanks(150), blanks(10));
    }
    return sql;
}

// Each grid row as "kind|column 1|column 3|column 2".
QStringList summary(const QList<QStringList> &rows)
{
    QStringList out;
    // Every row must have at least four cells, or at() is out of range.
    for (const QStringList &r : rows)
        out << r.at(0) + QLatin1Char('|') + r.at(1) + QLatin1Char('|') + r.at(3) + QLatin1Char('|') + r.at(2);
    return out;
}

} // namespace

class TestMailConsult : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // m_db points into the session's database, so it is cleared before the session goes.
        m_db = nullptr;
        m_ts.reset();
    }
    void consult_data();
    void consult();
    void accentedPatterns_data();
    void accentedPatterns();
    void keysAndBody_data() { addBackendRows(); }
    void keysAndBody();
    void userWithoutAddress_data();
    void userWithoutAddress();

private:
    bool open(const QString &backend);
    std::unique_ptr<TestSession> m_ts;
    TestDatabase *m_db = nullptr;
};

bool TestMailConsult::open(const QString &backend)
{
    // The previous session is destroyed before the new one is built, so only one is alive at a
    // time.
    m_ts.reset();
    m_ts = std::make_unique<TestSession>(backend);
    // On failure the reason is logged and false makes the caller's QVERIFY fail.
    if (!m_ts->ok()) {
        qWarning("%s", qPrintable(m_ts->error()));
        return false;
    }
    m_db = &m_ts->database();
    // The fixture's date literals come from the session's own dialect.
    return m_db->exec(consultFixture(m_ts->session().dialect()));
}

void TestMailConsult::consult_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("enviadas");
    QTest::addColumn<bool>("recebidas");
    QTest::addColumn<QStringList>("period");   // inicial, horaInicio, final, horaFinal
    QTest::addColumn<QStringList>("patterns"); // assunto, mensagem, de, para
    QTest::addColumn<QStringList>("rows");

    // Sent rows (EN) show the recipient and received rows (RE) the sender. Delivered mail shows
    // its delivery time, e.g. 10:00 and 08:00 (from 08:00:05), while the waiting message shows its
    // sending time, 09:30.
    const QString delivered = QStringLiteral("EN|bia@grupo.example|01/12/2026 10:00|Fechamento");
    const QString waiting = QStringLiteral("EN|ana@grupo.example|05/12/2026 09:30|Fechamento de novembro");
    const QString received = QStringLiteral("RE|ana@grupo.example|03/12/2026 08:00|Re: Fechamento");
    // Four empty strings: no period or no pattern at all.
    const QStringList none{"", "", "", ""};
    for (const QString &b : availableBackends()) {
        // Starts a data row named for the backend and the case, with the backend already in its
        // first column.
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(backendRowName(b, name))) << b; };
        // Newest first; the waiting message shows when it was sent; the user's address is found
        // in the middle of a Cc list in another letter case.
        row("both kinds") << true << true << none << none << QStringList{waiting, received, delivered};
        // Default user sent both kinds above; here only the received Re: Fechamento is left.
        row("received only") << false << true << none << none << QStringList{received};
        row("sent only") << true << false << none << none << QStringList{waiting, delivered};
        // Delivered mail matches the recipients on PARA only, waiting mail on PARA, COPIA and COPIAESC.
        row("recipient in blind copy") << true << false << none << QStringList{"", "", "", "gerente%"} << QStringList{waiting};
        // Upper-case BIA still matches the bia stored in the delivered message's PARA.
        row("recipient in Para") << true << false << none << QStringList{"", "", "", "BIA@grupo.example"} << QStringList{delivered};
        // Without a %, the whole subject must match, ignoring case: "fechamento" finds
        // "Fechamento" but neither "Fechamento de novembro" nor "Re: Fechamento".
        row("subject without wildcard") << true << true << none << QStringList{"fechamento", "", "", ""} << QStringList{delivered};
        row("subject prefix") << true << true << none << QStringList{"FECHAMENTO%", "", "", ""} << QStringList{waiting, delivered};
        row("text pattern") << true << true << none << QStringList{"", "%RECEBIDO%", "", ""} << QStringList{received};
        row("sender pattern") << true << true << none << QStringList{"", "", "cid%", ""} << QStringList{waiting, delivered};
        // Dates are ddMMyyyy and times HHmm. 2 to 4 December keeps only the received mail of the
        // 3rd, while the 1st and the 5th fall outside.
        row("period by days") << true << true << QStringList{"02122026", "", "04122026", ""} << none << QStringList{received};
        // A start and end of 08:00 on the same day still match the 08:00:05 delivery, so the end
        // time covers its whole minute.
        row("period within a minute") << true << true << QStringList{"03122026", "0800", "03122026", "0800"} << none
                                      << QStringList{received};
        // With only a start, everything from 4 December on matches, which is just the waiting
        // message of the 5th.
        row("from a date") << true << true << QStringList{"04122026", "", "", ""} << none << QStringList{waiting};
    }
}

void TestMailConsult::consult()
{
    QFETCH(QString, backend);
    QFETCH(bool, enviadas);
    QFETCH(bool, recebidas);
    QFETCH(QStringList, period);
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, rows);
    QVERIFY(open(backend));
    MailConsultFilters f;
    f.enviadas = enviadas;
    f.recebidas = recebidas;
    f.inicial = period.at(0);
    f.horaInicio = period.at(1);
    f.final = period.at(2);
    f.horaFinal = period.at(3);
    f.assunto = patterns.at(0);
    f.mensagem = patterns.at(1);
    f.de = patterns.at(2);
    f.para = patterns.at(3);
    // runMailConsult gets check.filters, the filters as checkMailConsult returned them, not f
    // itself.
    const MailConsultCheck check = checkMailConsult(f);
    QVERIFY2(check.ok, qPrintable(check.message));
    const MailConsultResult result = runMailConsult(*m_ts, check.filters, QStringLiteral("DEMO"));
    QVERIFY2(!result.error, qPrintable(result.error.description));
    QCOMPARE(summary(result.rows), rows);
}

void TestMailConsult::accentedPatterns_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QStringList>("subjects");
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(backendRowName(b, name))) << b; };
        // A small "á" typed meets the small and the capital one stored, and the other way round.
        row("small a acute typed, both cases stored") << "%cálculo%"
                                                      << "" << QStringList{"Cálculo do rateio", "REVISÃO DO CÁLCULO"};
        row("capital A acute typed, both cases stored") << "%CÁLCULO%"
                                                        << "" << QStringList{"Cálculo do rateio", "REVISÃO DO CÁLCULO"};
        row("without accents") << "%rateio%"
                               << "" << QStringList{"Cálculo do rateio", "Rateio sem acento"};
        row("small a tilde typed, capital stored") << "%revisão%"
                                                   << "" << QStringList{"REVISÃO DO CÁLCULO"};
        row("capital c cedilla and a tilde typed, small stored") << ""
                                                                 << "%AÇÃO%" << QStringList{"Cálculo do rateio"};
        row("small c cedilla typed") << ""
                                     << "%ção%" << QStringList{"Cálculo do rateio", "Rateio sem acento"};
        // No trailing %, so the pattern must end the text: "Relatório é final" matches, and the
        // capital É meets the small é.
        row("capital e acute typed, small stored") << ""
                                                   << "%É FINAL" << QStringList{"REVISÃO DO CÁLCULO"};
        // Folding covers letter case only: "calculo" without the accent finds neither "Cálculo"
        // nor "CÁLCULO".
        row("the accent counts") << "%calculo%"
                                 << "" << QStringList{};
    }
}

// The pattern is folded as the server folds the column, on both databases.
void TestMailConsult::accentedPatterns()
{
    QFETCH(QString, backend);
    QFETCH(QString, assunto);
    QFETCH(QString, mensagem);
    QFETCH(QStringList, subjects);
    QVERIFY(open(backend));
    // The accented fixture is added to the consult fixture, and RESTRITO sees only its own three
    // messages.
    QVERIFY(m_db->exec(accentedFixture(m_ts->session().dialect())));
    MailConsultFilters f;
    f.assunto = assunto;
    f.mensagem = mensagem;
    const MailConsultCheck check = checkMailConsult(f);
    QVERIFY2(check.ok, qPrintable(check.message));
    const MailConsultResult result = runMailConsult(*m_ts, check.filters, QStringLiteral("RESTRITO"));
    QVERIFY2(!result.error, qPrintable(result.error.description));
    QStringList found;
    // Cell 2 holds the subject; results come newest first, so 3 November comes before 2 November.
    for (const QStringList &r : result.rows)
        found << r.at(2);
    QCOMPARE(found, subjects);
}

void TestMailConsult::keysAndBody()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    MailConsultFilters f;
    // Default filters give the same three rows, in the same order, as the "both kinds" case.
    const MailConsultResult result = runMailConsult(*m_ts, f, QStringLiteral("DEMO"));
    QCOMPARE(result.rows.size(), 3);
    QStringList bodies;
    for (const QStringList &row : result.rows) {
        QCOMPARE(row.size(), MailGridColumns);
        // The body is fetched with a statement built by messageBodySql from the grid row's cells.
        RecordSet rs = m_ts->db().query(messageBodySql(row, m_ts->session().dialect()));
        QVERIFY2(rs.ok(), qPrintable(rs.error().description));
        QVERIFY(!rs.eof());
        bodies << rs.text(QStringLiteral("OBSERVACAO"));
    }
    // The waiting message is found through "DATAEFE IS NULL".
    QCOMPARE(
        bodies,
        (QStringList{QStringLiteral("Corpo na fila\nsegunda linha"), QStringLiteral("Corpo recebido"), QStringLiteral("Corpo entregue")}));
    // A waiting message's delivery key is fourteen zeros, and a delivered one is ddMMyyyyHHmmss
    // (03122026080005). The sort key is yyyyMMddHHmm, cut to the minute.
    QCOMPARE(result.rows.at(0).at(MailDeliveredColumn), QStringLiteral("00000000000000"));
    QCOMPARE(result.rows.at(1).at(MailDeliveredColumn), QStringLiteral("03122026080005"));
    QCOMPARE(result.rows.at(1).at(MailSortKeyColumn), QStringLiteral("202612030800"));
    // The sender in column 11 in both kinds; the blind copies in 19.
    QCOMPARE(result.rows.at(0).at(11).trimmed(), QStringLiteral("demo@grupo.example"));
    QCOMPARE(result.rows.at(1).at(11).trimmed(), QStringLiteral("ana@grupo.example"));
    QCOMPARE(result.rows.at(0).at(19).trimmed(), QStringLiteral("gerente@grupo.example"));
}

void TestMailConsult::userWithoutAddress_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("matricula");
    for (const QString &b : availableBackends()) {
        // NINGUEM has no GRLAMATR row at all.
        QTest::newRow(qPrintable(backendRowName(b, "no user row"))) << b << "NINGUEM";
        // A blank address would match every message as received.
        QTest::newRow(qPrintable(backendRowName(b, "blank address"))) << b << "SEMMAIL";
    }
}

void TestMailConsult::userWithoutAddress()
{
    QFETCH(QString, backend);
    QFETCH(QString, matricula);
    QVERIFY(open(backend));
    const MailConsultResult result = runMailConsult(*m_ts, MailConsultFilters(), matricula);
    // Both cases report noAddress and return no rows rather than searching.
    QVERIFY(result.noAddress);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(noUserAddressText(), QStringLiteral("Não existe e-mail cadastrado para o usuário"));
}

GTR_TEST_MAIN(TestMailConsult)
#include "tst_mailconsult.moc"
