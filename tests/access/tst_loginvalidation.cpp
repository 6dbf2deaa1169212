/*
 * Drives LoginValidation and PasswordChange against a test database holding two companies and two
 * users, checking each outcome with the messages, refusal log lines, context fields and
 * document-number rows it leaves behind. Each case builds a handed session and, where it matters,
 * a second current session, then asserts that only the handed one was read, prompted or filled.
 * The validation's clock, refusal pause and refusal log are replaced through validationOn, so the
 * cases run at a fixed date, without waiting and without writing to the system log.
 */
#include "access/LoginValidation.h"
#include "access/PasswordChange.h"
#include "access/PasswordCipher.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;
using namespace gtr::test;

namespace {
// Fixed "now" for every validation and for the renewal date PasswordChange::write stores, so the
// expiry outcome and the written AMATR_RENOVA value do not depend on the real clock.
const QDateTime kToday(QDate(2026, 12, 1), QTime(9, 0));

// User code in the width the user columns hold, padded by padCode to 15 characters; every insert
// and comparison goes through it so that the stored values and the expected values match.
QString user(const char *code) { return padCode(QString::fromLatin1(code), 15); }

// DEMO may act for 01 and renewed the password on 16/11/2026; ZERADO never renewed it.
bool fillUsers(TestDatabase &tdb)
{
    // Builds one GRLAMATR insert, storing the password as CipherPassword enciphers it in mode "1",
    // the same form validation and PasswordChange compare against.
    auto userRow = [](const char *code, const char *password, const char *renewal) {
        return QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '%3')")
            .arg(user(code), CipherPassword(QString::fromLatin1(password), QStringLiteral("1")), QString::fromLatin1(renewal));
    };
    // Executes the whole list as one call; any failing statement makes the fill return false, and
    // the calling case stops on its QVERIFY.
    return tdb.exec({
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao) VALUES ('01', 'Alfa Indústria Ltda', 'ALFA', 'R$   ')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('03', 'Gama Ltda', 'GAMA')"),
        userRow("DEMO", "DEMO2026", "20261116"),
        userRow("ZERADO", "ZERA2026", "00000000"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', 5)").arg(user("DEMO")),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', 1)").arg(user("ZERADO")),
    });
}

// A validation on the session, with the case's clock and no real pause or system log.
LoginValidation validationOn(Session &session, QStringList *recorded)
{
    // The lambda is the validation's only clock, so every case sees kToday whatever the real date
    // is.
    LoginValidation validation(session, [] { return kToday; });
    validation.setRefusalWait([](std::chrono::milliseconds) {});
    // Captures the pointer, so the list handed in must outlive the returned validation; each case
    // keeps it on its own stack.
    validation.setRefusalRecord([recorded](const QString &line) { recorded->append(line); });
    return validation;
}
} // namespace

// The login's checks and the password change, apart from their windows, on the session handed
// in; another session is current meanwhile and must be left as it was.
class TestLoginValidation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcomes_data();
    void outcomes();
    void attemptsEndTheRun();
    void passwordChangeOnTheHandedSession();
};

void TestLoginValidation::outcomes_data()
{
    using Outcome = LoginValidation::Outcome;
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("messages");
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(backendRowName(b, QString::fromLatin1(name)))) << b;
        };
        // Lower-case password and company "1" are expected to be accepted for DEMO on "01", so the
        // row checks that both inputs are matched as stored values.
        row("accepted") << "DEMO"
                        << "demo2026"
                        << "1" << int(Outcome::Accepted) << QStringList{};
        row("wrong password") << "DEMO"
                              << "DEMO2027"
                              << "01" << int(Outcome::WrongPassword) << QStringList{"Senha inválida do usuário "};
        row("unknown user") << "NINGUEM"
                            << "DEMO2026"
                            << "01" << int(Outcome::UnknownUser) << QStringList{"Usuário não cadastrado"};
        // ZERADO's renewal "00000000" is the case the validation reports as expired, even though
        // its password is correct.
        row("expired password") << "ZERADO"
                                << "ZERA2026"
                                << "01" << int(Outcome::PasswordExpired) << QStringList{"Senha expirou e deverá ser alterada "};
        // DEMO has no Permissao row for "03", so a company that exists but is not permitted is
        // reported as unknown.
        row("company without permission") << "DEMO"
                                          << "DEMO2026"
                                          << "03" << int(Outcome::UnknownCompany) << QStringList{"Empresa não cadastrada"};
    }
}

void TestLoginValidation::outcomes()
{
    QFETCH(QString, backend);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, company);
    QFETCH(int, outcome);
    QFETCH(QStringList, messages);
    // The handed session is created first and filled; the current session created after it becomes
    // the one Session::current() returns, and every check on it must find it untouched.
    TestSession handed(backend);
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    QVERIFY(fillUsers(handed.database()));
    TestSession current;
    QVERIFY2(current.ok(), qPrintable(current.error()));

    QStringList logged;
    LoginValidation validation = validationOn(handed, &logged);
    const LoginValidation::Result r = validation.validate(name, password, company);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(handed.prompter().texts(), messages);
    QVERIFY(current.prompter().entries.isEmpty());
    // Only a wrong password writes a refusal line; unknown users, expired passwords and refused
    // companies are expected to log nothing.
    QCOMPARE(logged.size(), r.outcome == LoginValidation::Outcome::WrongPassword ? 1 : 0);
    const bool accepted = r.outcome == LoginValidation::Outcome::Accepted;
    QCOMPARE(handed.context().codigoEmp, accepted ? QStringLiteral("01") : QString());
    QCOMPARE(handed.context().empresaNome, accepted ? QStringLiteral("Alfa Indústria Ltda") : QString());
    QCOMPARE(handed.context().matricula, accepted ? user("DEMO") : QString());
    // An accepted login is expected to leave exactly one DocNumero row in the handed database;
    // every refused outcome leaves none.
    QCOMPARE(handed.database().scalar(QStringLiteral("SELECT COUNT(*) FROM DocNumero")),
             accepted ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(current.context().codigoEmp.isEmpty());
    QVERIFY(current.context().empresaNome.isEmpty());
}

// Every refusal counts toward maxAttempts, including a refused company, and the attempt that
// reaches the limit ends the run.
void TestLoginValidation::attemptsEndTheRun()
{
    TestSession handed;
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    QVERIFY(fillUsers(handed.database()));
    QStringList logged;
    LoginValidation validation = validationOn(handed, &logged);
    // Starts at 1, so maxAttempts - 1 wrong passwords are made, none of which may end the run.
    for (int i = 1; i < LoginValidation::maxAttempts; ++i)
        QVERIFY(!validation.validate(QStringLiteral("DEMO"), QStringLiteral("ERRADA01"), QStringLiteral("01")).endsRun);
    // Clears the earlier refusal messages so that only the last attempt's prompts are compared.
    handed.prompter().entries.clear();
    // Correct password but an unknown company "09": that refusal is the maxAttempts-th and ends
    // the run, showing the company message followed by the attempts message.
    const LoginValidation::Result last = validation.validate(QStringLiteral("DEMO"), QStringLiteral("DEMO2026"), QStringLiteral("09"));
    QVERIFY(last.endsRun);
    QCOMPARE(handed.prompter().texts(), (QStringList{"Empresa não cadastrada", "Usuário não autorizado, número de tentativas excedido."}));
    QCOMPARE(validation.failedAttempts(), LoginValidation::maxAttempts);
}

void TestLoginValidation::passwordChangeOnTheHandedSession()
{
    TestSession handed;
    QVERIFY2(handed.ok(), qPrintable(handed.error()));
    QVERIFY(fillUsers(handed.database()));
    TestSession current;
    QVERIFY2(current.ok(), qPrintable(current.error()));
    DbError error;
    // The current session holds no GRLAMATR rows, so the same user and password it is asked about
    // come back as UnknownUser.
    QCOMPARE(PasswordChange::checkCurrent(handed, user("DEMO"), QStringLiteral("DEMO2026"), &error),
             PasswordChange::CurrentCheck::Accepted);
    QCOMPARE(PasswordChange::checkCurrent(current, user("DEMO"), QStringLiteral("DEMO2026"), &error),
             PasswordChange::CurrentCheck::UnknownUser);
    // "SEMDIGITO" has no digit, so the check refuses it and shows a single prompt.
    QCOMPARE(PasswordChange::checkNew(handed, QStringLiteral("SEMDIGITO"), QStringLiteral("DEMO2026")), PasswordChange::NewCheck::NoDigit);
    QCOMPARE(handed.prompter().texts(), QStringList{"A senha deverá pelo menos um caráter numérico."});
    // The case expects write to return false here, then proves that the new password was stored by
    // checking it and reading the renewal date.
    QVERIFY(!PasswordChange::write(handed, user("DEMO"), QStringLiteral("NOVA2026"), kToday.date()));
    QCOMPARE(PasswordChange::checkCurrent(handed, user("DEMO"), QStringLiteral("NOVA2026"), &error),
             PasswordChange::CurrentCheck::Accepted);
    QCOMPARE(handed.database().scalar(QStringLiteral("SELECT AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = '%1'").arg(user("DEMO"))),
             QStringLiteral("20261201"));
    QVERIFY(current.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestLoginValidation)
#include "tst_loginvalidation.moc"
