// The password change window over the login window, on SQLite and PostgreSQL.
#include "data/DbSession.h"
#include "data/SqlText.h"
#include "common/DesktopServices.h"
#include "access/LoginValidation.h"
#include "shell/ui/LoginWindow.h"
#include "access/PasswordChange.h"
#include "access/PasswordCipher.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"
#include "shell/ui/PasswordChangeWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace gtr;
using namespace gtr::test;

namespace {
// Checks the password change window opened over the login window: the SQL it builds, each
// validation message and focus step, what it writes to GRLAMATR, what it hands back to the login
// window, and how a later login treats the new renewal date. Each case fills a fresh database with
// company 01, a permission for DEMO and DEMO's ciphered password DEMO2026 with renewal 20261001.
// It then fixes the desktop clock at kToday and builds a LoginWindow before the
// PasswordChangeWindow that works on it. Data-driven cases run once per available backend.
const QString kUser = padCode(QStringLiteral("DEMO"), 15);
// Fixed clock for the change: a written password takes its renewal date 20261213 from it, and
// loginAfterChange counts three months from it.
const QDateTime kToday(QDate(2026, 12, 13), QTime(10, 0));

// Stores the company, DEMO's permission and the GRLAMATR row; the password is kept ciphered, so
// later checks compare against CipherPassword with the same second argument "1".
bool fill(TestDatabase &tdb)
{
    return tdb.exec({
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev) VALUES ('01', 'Alfa Ltda', 'ALFA')"),
        QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', '%1', 1)").arg(kUser),
        QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES ('%1', '%2', '20261001')")
            .arg(kUser, CipherPassword(QStringLiteral("DEMO2026"), QStringLiteral("1"))),
    });
}
// The password window's controls and the login window's fields it works with, by name.
struct Controls {
    // Each pointer is null if the window has no child of that type and name.
    explicit Controls(QWidget &w)
        : txtSenhaAnterior(w.findChild<QLineEdit *>(QStringLiteral("txtSenhaAnterior"))),
          txtSenhaAtual(w.findChild<QLineEdit *>(QStringLiteral("txtSenhaAtual"))),
          cmdVerSN(w.findChild<QToolButton *>(QStringLiteral("cmdVerSN"))),
          cmdConfirma(w.findChild<QPushButton *>(QStringLiteral("cmdConfirma"))),
          cmdFim(w.findChild<QPushButton *>(QStringLiteral("cmdFim")))
    {
    }
    QLineEdit *txtSenhaAnterior, *txtSenhaAtual;
    QToolButton *cmdVerSN;
    QPushButton *cmdConfirma, *cmdFim;
};

QLineEdit *field(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QString::fromUtf8(name)); }
} // namespace

class TestPasswordChange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the layout screen size to the reference one so the screenshot and cutTexts check do
    // not depend on the machine's screen.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void statements();
    void change_data();
    void change();
    void loginAfterChange_data();
    void loginAfterChange();
    void desktopOpensTheWindow();
};

void TestPasswordChange::statements()
{
    // The matricula in both statements comes out padded to 15 characters inside the quotes. The
    // renewal date is written as yyyyMMdd, so 9 March 2026 gives '20260309'. Spacing is compared
    // exactly.
    QCOMPARE(PasswordChange::currentPasswordSql(QStringLiteral("ANA")),
             QStringLiteral("SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = 'ANA            ' ORDER BY AMATR_MATRICULA"));
    QCOMPARE(PasswordChange::updateSql(QStringLiteral("ANA"), QStringLiteral("XYZ12345"), QDate(2026, 3, 9)),
             QStringLiteral("UPDATE GRLAMATR SET AMATR_SENHA  = 'XYZ12345',        AMATR_RENOVA = '20260309'  "
                            "WHERE AMATR_MATRICULA = 'ANA            '"));
}

void TestPasswordChange::change_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("changedElsewhere");
    QTest::addColumn<QString>("button"); // pressed at the end: confirma, fim or none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("newEnabled");
    QTest::addColumn<bool>("confirmEnabled");
    QTest::addColumn<QString>("newField");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("loginPassword");

    const QStringList none;
    // The hyphen row expects this text as its second message, after "Verifique a senha digitada.".
    const QString alphabet = PasswordChange::alphabetMessage();
    for (const QString &b : availableBackends()) {
        // Builds a row named after the backend and the case and returns a pointer to it, so the
        // columns can be streamed in.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(backendRowName(b, QString::fromUtf8(name)))); };
        *row("eight letters") << b << "DEMO"
                              << "demo2026"
                              << "ABCDEFGH" << false << "none" << QStringList{"A senha deverá pelo menos um caráter numérico."} << true
                              << false << "ABCDEFGH" << false << "demo2026";
        *row("eight digits") << b << "DEMO"
                             << "DEMO2026"
                             << "12345678" << false << "none" << QStringList{"A senha deverá pelo menos um caráter alfabético."} << true
                             << false << "12345678" << false << "DEMO2026";
        *row("seven characters") << b << "DEMO"
                                 << "DEMO2026"
                                 << "ABC1234" << false << "none" << QStringList{"A senha deverá ser de 8 posições."} << true << false
                                 << "ABC1234" << false << "DEMO2026";
        *row("equal to the current one") << b << "DEMO"
                                         << "DEMO2026"
                                         << "demo2026" << false << "none"
                                         << QStringList{"A nova senha deverá ser diferente a atual, verifique e corrija"} << true << false
                                         << "" << false << "DEMO2026";
        *row("a hyphen") << b << "DEMO"
                         << "DEMO2026"
                         << "ABCD-123" << false << "none" << QStringList{"Verifique a senha digitada.", alphabet} << true << false
                         << "ABCD-123" << false << "DEMO2026";
        *row("wrong current password") << b << "DEMO"
                                       << "DEMO2025"
                                       << "" << false << "none" << QStringList{"Senha atual não confere"} << false << false << "" << false
                                       << "DEMO2025";
        *row("unknown user") << b << "NINGUEM"
                             << "DEMO2026"
                             << "" << false << "none" << QStringList{"Matrícula não cadastrada, verifique e corrija."} << false << false
                             << "" << false << "DEMO2026";
        *row("current password changed elsewhere meanwhile") << b << "DEMO"
                                                             << "DEMO2026"
                                                             << "NOVA2027" << true << "confirma" << QStringList{"Senha atual não confere"}
                                                             << true << true << "NOVA2027" << false << "DEMO2026";
        *row("valid change") << b << "DEMO"
                             << "DEMO2026"
                             << "nova2027" << false << "confirma" << none << true << true << "NOVA2027" << true << "NOVA2027";
        // The login keeps what it had: the unsaved new password would fail the next attempt.
        *row("cancelled after a valid new password")
            << b << "DEMO"
            << "DEMO2026"
            << "NOVA2027" << false << "fim" << none << true << true << "NOVA2027" << false << "DEMO2026";
    }
}

void TestPasswordChange::change()
{
    QFETCH(QString, backend);
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(bool, changedElsewhere);
    QFETCH(QString, button);
    QFETCH(QStringList, messages);
    QFETCH(bool, newEnabled);
    QFETCH(bool, confirmEnabled);
    QFETCH(QString, newField);
    QFETCH(bool, written);
    QFETCH(QString, loginPassword);

    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    TestDatabase &tdb = ts.database();
    QVERIFY(fill(tdb));
    ts.desktop().clock = kToday;
    LoginWindow login(ts);
    field(login, "txtNome")->setText(name);
    field(login, "txtSenha")->setText(current);
    // The login starts disabled, as it is while the change window is open; the checks after the
    // last button press require every way out to enable it again.
    login.setEnabled(false);

    // The window receives the current password through normalisedPassword; for the rows typing
    // "demo2026", the old-password field shows that normalised form while the login field keeps
    // what was typed.
    PasswordChangeWindow window(ts, &login, normalisedPassword(current));
    const Controls c(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(c.txtSenhaAnterior->text(), normalisedPassword(current));
    // Until the old password is confirmed, the new-password field and Confirma are disabled.
    QVERIFY(!c.txtSenhaAtual->isEnabled());
    QVERIFY(!c.cmdConfirma->isEnabled());

    c.txtSenhaAnterior->setFocus();
    // Return on the old password checks it against the stored one: a wrong password or an unknown
    // matricula keeps the new field disabled and shows its message.
    QTest::keyClick(c.txtSenhaAnterior, Qt::Key_Return);
    QCOMPARE(c.txtSenhaAtual->isEnabled(), newEnabled);
    if (newEnabled) {
        QCOMPARE(QApplication::focusWidget(), c.txtSenhaAtual);
        QTest::keyClicks(c.txtSenhaAtual, newPassword);
        QTest::keyClick(c.txtSenhaAtual, Qt::Key_Return);
        // A valid new password moves focus to Confirma. An invalid one shows its message and
        // leaves focus on the new field, e.g. "ABC1234" has seven characters and gets the
        // eight-positions message.
        QCOMPARE(QApplication::focusWidget(),
                 confirmEnabled ? static_cast<QWidget *>(c.cmdConfirma) : static_cast<QWidget *>(c.txtSenhaAtual));
    }
    QCOMPARE(c.cmdConfirma->isEnabled(), confirmEnabled);
    // The new field's trimmed text: typed "nova2027" reads "NOVA2027", and a new password equal to
    // the current one is cleared. Other rejected ones stay as typed.
    QCOMPARE(c.txtSenhaAtual->text().trimmed(), newField);
    // Focus back on the old field after a rejection is checked only for the known user.
    if (name == QLatin1String("DEMO") && !newEnabled)
        QCOMPARE(QApplication::focusWidget(), c.txtSenhaAnterior);
    // The stored password is replaced between validation and Confirma, so Confirma must compare
    // again and reject with "Senha atual não confere" instead of writing.
    if (changedElsewhere)
        QVERIFY(tdb.exec(QStringLiteral("UPDATE GRLAMATR SET AMATR_SENHA = '%1' WHERE AMATR_MATRICULA = '%2'")
                             .arg(CipherPassword(QStringLiteral("OUTRA123"), QStringLiteral("1")), kUser)));
    if (button == QLatin1String("confirma"))
        QTest::mouseClick(c.cmdConfirma, Qt::LeftButton);
    else if (button == QLatin1String("fim"))
        QTest::mouseClick(c.cmdFim, Qt::LeftButton);

    QCOMPARE(ts.prompter().texts(), messages);
    QCOMPARE(window.written(), written);
    // The window closes only after a write or Fim; otherwise Fim is pressed here, so every row
    // ends through an exit before the login checks.
    const bool closed = written || button == QLatin1String("fim");
    QCOMPARE(window.isVisible(), !closed);
    if (!closed)
        QTest::mouseClick(c.cmdFim, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // Every way out gives the login window back.
    QVERIFY(login.isEnabled());
    QVERIFY(login.findChild<QPushButton *>(QStringLiteral("cmdAlterarSenha"))->isEnabled());
    // After a write the login field holds the new password; otherwise it keeps what it had.
    QCOMPARE(field(login, "txtSenha")->text().trimmed(), loginPassword);

    const QString stored = tdb.scalar(QStringLiteral("SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = '%1'").arg(kUser));
    const QString renewal = tdb.scalar(QStringLiteral("SELECT AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = '%1'").arg(kUser));
    // The expected stored password is the new one when written, OUTRA123 in the changed-elsewhere
    // row, else the seeded DEMO2026. Ciphering it with the same argument must give exactly the
    // stored text.
    const QString expected = written ? newField : changedElsewhere ? QStringLiteral("OUTRA123") : QStringLiteral("DEMO2026");
    QCOMPARE(stored, CipherPassword(expected, QStringLiteral("1")));
    // A write sets the renewal to kToday's date, 20261213; otherwise the seeded 20261001 remains.
    QCOMPARE(renewal, written ? QStringLiteral("20261213") : QStringLiteral("20261001"));
}

void TestPasswordChange::loginAfterChange_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QDate>("loginDay");
    QTest::addColumn<bool>("accepted");
    for (const QString &b : availableBackends()) {
        // After the change on 13 December 2026, a login on 13 March 2027 is still accepted, while
        // one on 14 March 2027 is reported as expired.
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("three months later")))) << b << QDate(2027, 3, 13) << true;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("a day past three months")))) << b << QDate(2027, 3, 14) << false;
    }
}

void TestPasswordChange::loginAfterChange()
{
    QFETCH(QString, backend);
    QFETCH(QDate, loginDay);
    QFETCH(bool, accepted);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    TestDatabase &tdb = ts.database();
    QVERIFY(fill(tdb));
    ts.desktop().clock = kToday;
    LoginWindow login(ts);
    field(login, "txtNome")->setText(QStringLiteral("DEMO"));
    field(login, "txtSenha")->setText(QStringLiteral("DEMO2026"));
    PasswordChangeWindow window(ts, &login, QStringLiteral("DEMO2026"));
    const Controls c(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(c.txtSenhaAnterior, Qt::Key_Return);
    QTest::keyClicks(c.txtSenhaAtual, QStringLiteral("NOVA2027"));
    QTest::keyClick(c.txtSenhaAtual, Qt::Key_Return);
    // Old password confirmed, new one typed and confirmed: NOVA2027 must be written with renewal
    // 20261213.
    QTest::mouseClick(c.cmdConfirma, Qt::LeftButton);
    QVERIFY(window.written());

    // The login goes on with the password the window handed back, without retyping it.
    LoginValidation validation(ts, [loginDay] { return QDateTime(loginDay, QTime(9, 0)); });
    // The validation's clock is the login day at 09:00. It reads the name and password now in the
    // login window and uses company 01.
    const LoginValidation::Result result =
        validation.validate(field(login, "txtNome")->text(), field(login, "txtSenha")->text(), QStringLiteral("01"));
    QCOMPARE(result.outcome, accepted ? LoginValidation::Outcome::Accepted : LoginValidation::Outcome::PasswordExpired);
}

void TestPasswordChange::desktopOpensTheWindow()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    // Here the desktop services are the real ones, so changePassword itself creates the window.
    ServiceDesktopServices desktop;
    Session session(&ts.db(), &ts.context(), &ts.prompter(), &desktop);
    desktop.setSession(session);
    const ScopedSession current(session);
    LoginWindow login(session);
    field(login, "txtNome")->setText(QStringLiteral("DEMO"));
    // changePassword must return true and leave the window open as a top-level widget; the scan
    // keeps the last PasswordChangeWindow it finds.
    QVERIFY(desktop.changePassword(&login, QStringLiteral("DEMO2026")));
    PasswordChangeWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<PasswordChangeWindow *>(w))
            window = candidate;
    QVERIFY(window);
    const Controls c(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Alterar Senha"));
    QCOMPARE(c.txtSenhaAnterior->text(), QStringLiteral("DEMO2026"));
    // The old password is masked; clicking cmdVerSN switches the new-password field to normal
    // echo.
    QCOMPARE(c.txtSenhaAnterior->echoMode(), QLineEdit::Password);
    QTest::mouseClick(c.cmdVerSN, Qt::LeftButton);
    QCOMPARE(c.txtSenhaAtual->echoMode(), QLineEdit::Normal);
    QCOMPARE(cutTexts(window), QStringList());
    saveScreenshot(window, QStringLiteral("frmAltSen"));
    // The QPointer clears itself when the window object is destroyed; QTRY_VERIFY polls, so
    // closing must lead to the window's deletion within its timeout.
    QPointer<PasswordChangeWindow> guard(window);
    window->close();
    QTRY_VERIFY(!guard);
}

GTR_TEST_MAIN(TestPasswordChange)
#include "tst_passwordchange.moc"
