/*
 * Runs the mail store against each available database backend. open builds a TestSession and seeds
 * GRLAMATR with three users. send takes a draft through findSender, checkMailDraft, mailRowFor and
 * sendMail, and stored reads the GRLAEVML row's columns back with their padding. The other slots
 * check the sender lookup, the folder read from PARAMIMPEMAIL and the address book. Each test
 * calls open first, and cleanup drops the session after every row, so the next open starts a new
 * session.
 */
#include "data/DbSession.h"
#include "mail/MailStatements.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <memory>

using namespace gtr;
using namespace gtr::test;

namespace {

// Spells out the blank padding of fixed-width columns in expected values.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Three users: one with an address, one whose address is blank, one with an apostrophe in
// the name.
QStringList usersFixture()
{
    // Pads each value to its column width: 15 for the code, 40 for the name and 50 for the
    // address. Only the name goes through SqlQuoted; the codes and addresses here hold no
    // apostrophe.
    auto user = [](const char *code, const QString &name, const QString &email) {
        return QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('%1', '%2', '%3')")
            .arg(padCode(QString::fromLatin1(code), 15), SqlQuoted(padCode(name, 40)), padCode(email, 50));
    };
    return {user("ANA", QStringLiteral("Ana Souza"), QStringLiteral("ana@grupo.example")),
            user("SEMMAIL", QStringLiteral("Sem Endereço"), QString()),
            user("OBRIEN", QStringLiteral("Paulo O'Brien"), QStringLiteral("paulo@grupo.example"))};
}

// A draft with a default subject and a two-line message holding an accented letter; onlyBlindCopy
// reads that message back unpadded.
MailDraft draft(const QString &para, const QString &assunto = QStringLiteral("Resultados"))
{
    MailDraft d;
    d.para = para;
    d.assunto = assunto;
    d.mensagem = QStringLiteral("Segue o fechamento.\nAbraços");
    return d;
}

} // namespace

class TestMailStore : public QObject {
    Q_OBJECT
private slots:
    // m_db points into the session, so it is cleared before the session is destroyed.
    void cleanup()
    {
        m_db = nullptr;
        m_ts.reset();
    }

    void sender_data();
    void sender();
    void onlyBlindCopy_data() { addBackendRows(); }
    void onlyBlindCopy();
    void sameMessageTwice_data() { addBackendRows(); }
    void sameMessageTwice();
    void attachmentWithApostrophe_data() { addBackendRows(); }
    void attachmentWithApostrophe();
    void comCopia_data();
    void comCopia();
    void mailFolder_data();
    void mailFolder();
    void addressBook_data() { addBackendRows(); }
    void addressBook();

private:
    // Replaces any previous session and seeds the users. A failed session is reported through
    // qWarning and a false result, so the caller's QVERIFY stops the row.
    bool open(const QString &backend);
    // The stored row's columns, read back with the blanks they hold.
    QString stored(const QString &column);
    MailRow send(const MailDraft &d, const QString &matricula = QStringLiteral("ANA"));

    // Owns the session for the current test row.
    std::unique_ptr<TestSession> m_ts;
    // Non-owning pointer to m_ts's database, set by open and cleared by cleanup.
    TestDatabase *m_db = nullptr;
};

bool TestMailStore::open(const QString &backend)
{
    // The old session is destroyed before the new one is constructed.
    m_ts.reset();
    m_ts = std::make_unique<TestSession>(backend);
    if (!m_ts->ok()) {
        qWarning("%s", qPrintable(m_ts->error()));
        return false;
    }
    m_db = &m_ts->database();
    return m_db->exec(usersFixture());
}

QString TestMailStore::stored(const QString &column)
{
    // The query has no WHERE. The tests that use stored each send one message, and
    // sameMessageTwice reads through scalar instead. An empty result gives <no row>, so a missing
    // insert shows up as a failed compare with that text.
    RecordSet rs = m_ts->db().query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM GRLAEVML"));
    return rs.eof() ? QStringLiteral("<no row>") : rs.textAt(0);
}

// Follows the send path: sender lookup, draft check, building the row with a fixed time at 37
// seconds, then the insert. The row is built from check.draft, which carries the padding the check
// applied. Failures only warn; the caller's column checks then fail on what was stored.
MailRow TestMailStore::send(const MailDraft &d, const QString &matricula)
{
    const MailSender sender = findSender(*m_ts, matricula);
    const MailDraftCheck check = checkMailDraft(d, sender.email);
    if (!check.ok)
        qWarning("%s", qPrintable(check.message));
    const MailRow row = mailRowFor(check.draft, sender, QDateTime(QDate(2026, 12, 13), QTime(9, 41, 37)));
    const DbError error = sendMail(*m_ts, row);
    if (error)
        qWarning("%s", qPrintable(error.description));
    return row;
}

// For each backend: a user with an address, a user with a blank address, and a code with no row.
// senderRefusal gives each case's message, which is empty when the sender can be used.
void TestMailStore::sender_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("matricula");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("name");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, "with address"))) << b << "ANA"
                                                                     << ""
                                                                     << "Ana Souza";
        QTest::newRow(qPrintable(backendRowName(b, "blank address"))) << b << "SEMMAIL"
                                                                      << "Usuário não possui e-mail cadastrado no sistema."
                                                                      << "Sem Endereço";
        QTest::newRow(qPrintable(backendRowName(b, "no row"))) << b << "NINGUEM"
                                                               << "Usuário não esta cadastrado no sistema."
                                                               << "";
    }
}

void TestMailStore::sender()
{
    QFETCH(QString, backend);
    QFETCH(QString, matricula);
    QFETCH(QString, refusal);
    QFETCH(QString, name);
    QVERIFY(open(backend));
    const MailSender s = findSender(*m_ts, matricula);
    // A code with no row is not a database error; it shows only in the refusal and the empty name.
    QVERIFY(!s.error);
    QCOMPARE(senderRefusal(s), refusal);
    // A found name comes back padded to 40.
    QCOMPARE(s.name, name.isEmpty() ? QString() : name.leftJustified(40));
}

// With only Cco set, PARA and COPIA are stored as 250 blanks. The message is stored unpadded and
// DATAEFE stays NULL. DATAENVIO drops the send time's seconds.
void TestMailStore::onlyBlindCopy()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    MailDraft d = draft(QString());
    d.cco = QStringLiteral("oculto@grupo.example");
    send(d);
    QCOMPARE(stored(QStringLiteral("PARA")), blanks(250));
    QCOMPARE(stored(QStringLiteral("COPIA")), blanks(250));
    QCOMPARE(stored(QStringLiteral("COPIAESC")), QStringLiteral("oculto@grupo.example").leftJustified(250));
    QCOMPARE(stored(QStringLiteral("DE")), QStringLiteral("ana@grupo.example").leftJustified(50));
    QCOMPARE(stored(QStringLiteral("PARANOME")), blanks(40));
    QCOMPARE(stored(QStringLiteral("Documento")), blanks(10));
    QCOMPARE(stored(QStringLiteral("MENSAGEM")), QStringLiteral("Segue o fechamento.\nAbraços"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE DATAEFE IS NULL")), QStringLiteral("1"));
    // Stamped to the minute.
    RecordSet rs = m_ts->db().query(QStringLiteral("SELECT DATAENVIO FROM GRLAEVML"));
    QCOMPARE(rs.dateTime(QStringLiteral("DATAENVIO")), QDateTime(QDate(2026, 12, 13), QTime(9, 41, 0)));
}

void TestMailStore::sameMessageTwice()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    // A sender whose name holds an apostrophe is written as read.
    send(draft(QStringLiteral("ana@grupo.example")), QStringLiteral("OBRIEN"));
    send(draft(QStringLiteral("ana@grupo.example")), QStringLiteral("OBRIEN"));
    // Both inserts succeed, so an identical message sent twice is stored twice; MIN returns the
    // shared name padded to 40 with its single apostrophe.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAEVML")), QStringLiteral("2"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT MIN(DENOME) FROM GRLAEVML")), QStringLiteral("Paulo O'Brien").leftJustified(40));
}

// ANEXO1 comes from quotedAttachment on a path with an apostrophe and accented letters. Both
// attachments must be stored as typed, padded to 150.
void TestMailStore::attachmentWithApostrophe()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    MailDraft d = draft(QStringLiteral("bia@grupo.example"));
    d.anexo1 = quotedAttachment(QStringLiteral("/home/ana/d'água/relatório.txt"));
    // An apostrophe that would end the literal and run a second statement.
    d.anexo2 = QStringLiteral("x'); DELETE FROM GRLAMATR; --");
    send(d);
    QCOMPARE(stored(QStringLiteral("ANEXO1")), QStringLiteral("\"/home/ana/d'água/relatório.txt\"").leftJustified(150));
    QCOMPARE(stored(QStringLiteral("ANEXO2")), QStringLiteral("x'); DELETE FROM GRLAMATR; --").leftJustified(150));
    // GRLAMATR still holds the three seeded users, so ANEXO2 went in as text and nothing after its
    // apostrophe ran.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAMATR")), QStringLiteral("3"));
}

void TestMailStore::comCopia_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("copia");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, "without Cc"))) << b << ""
                                                                   << "ana@grupo.example";
        QTest::newRow(qPrintable(backendRowName(b, "with Cc"))) << b << "bia@grupo.example"
                                                                << "bia@grupo.example;ana@grupo.example";
    }
}

// The default sender's address is appended to COPIA after any typed Cc, then padded to 250.
void TestMailStore::comCopia()
{
    QFETCH(QString, backend);
    QFETCH(QString, cc);
    QFETCH(QString, copia);
    QVERIFY(open(backend));
    MailDraft d = draft(QStringLiteral("gerente@grupo.example"));
    d.cc = cc;
    d.comCopia = true;
    send(d);
    QCOMPARE(stored(QStringLiteral("COPIA")), copia.leftJustified(250));
}

// row packs LocalEmail and LocalAnexo, split on |. Kind 1 reads LocalEmail and kind 2 LocalAnexo.
// Trailing blanks are trimmed, and doubled backslashes come back single. A blank row gives an
// empty folder with noRow false; with no row at all, noRow is set.
void TestMailStore::mailFolder_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("row"); // LocalEmail|LocalAnexo, or empty for no row
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("noRow");
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, "mail folder"))) << b << "/srv/email  |/srv/anexos "
                                                                    << "1"
                                                                    << "/srv/email" << false;
        QTest::newRow(qPrintable(backendRowName(b, "attachment folder"))) << b << "/srv/email|/srv/anexos"
                                                                          << "2"
                                                                          << "/srv/anexos" << false;
        QTest::newRow(qPrintable(backendRowName(b, "doubled backslashes"))) << b << "C:\\\\mail|D:\\\\anexos"
                                                                            << "2"
                                                                            << "D:\\anexos" << false;
        QTest::newRow(qPrintable(backendRowName(b, "blank"))) << b << " | "
                                                              << "1"
                                                              << "" << false;
        QTest::newRow(qPrintable(backendRowName(b, "no row"))) << b << ""
                                                               << "1"
                                                               << "" << true;
    }
}

void TestMailStore::mailFolder()
{
    QFETCH(QString, backend);
    QFETCH(QString, row);
    QFETCH(QString, kind);
    QFETCH(QString, folder);
    QFETCH(bool, noRow);
    QVERIFY(open(backend));
    // Both parts are padded to 150 before the insert; an empty row column inserts nothing.
    if (!row.isEmpty()) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO PARAMIMPEMAIL (LocalEmail, LocalAnexo) VALUES ('%1', '%2')")
                               .arg(padCode(parts.at(0), 150), padCode(parts.at(1), 150))));
    }
    const MailFolder f = GetMailFolder(*m_ts, kind);
    QVERIFY(!f.error);
    QCOMPARE(f.folder, folder);
    QCOMPARE(f.noRow, noRow);
}

// Only users with a non-blank address are listed, so SEMMAIL and the CURTO row are both left out.
// The addresses are trimmed and sorted because the statement pads them and has no ORDER BY.
void TestMailStore::addressBook()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    // An address of blanks stored shorter than the column must not appear either.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('CURTO', 'Curto', '   ')")));
    DbError error;
    QStringList emails;
    for (const AddressEntry &e : readAddressBook(*m_ts, &error))
        emails << e.email.trimmed();
    QVERIFY(!error);
    emails.sort();
    QCOMPARE(emails, (QStringList{QStringLiteral("ana@grupo.example"), QStringLiteral("paulo@grupo.example")}));
}

GTR_TEST_MAIN(TestMailStore)
#include "tst_mailstore.moc"
