/*
 * Drives the mail compose screen, its address book and the mail consult screen through Qt Test,
 * checking their prompts, focus moves, stored rows, grid contents, layout and printed PDF against
 * a test database. Before every test function, init builds a new TestSession, inserts three user
 * rows (one with a blank address) and sets the session context to a user with an address; cleanup
 * destroys the session afterwards. Small helpers find widgets by object name and read grid cells
 * and headings. The session's RecordingPrompter collects every message a screen shows, so each
 * test compares them as one list. Tests that change the layout screen size set it back to the
 * reference size before they end.
 */
#include "data/DbSession.h"
#include "DemoData.h"
#include "common/DesktopServices.h"
#include "mail/MailReport.h"
#include "mail/ui/MailScreens.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "services/ui/WidgetReportWriter.h"
#include "mail/ui/MailConsultScreen.h"
#include "lookups/ui/VariableTextViewer.h"
#include "mail/ui/AddressBookWindow.h"
#include "mail/ui/MailComposeScreen.h"
#include "shell/ui/MainWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace gtr;
using namespace gtr::test;

namespace {

// Looks a child up by object name and type. Callers use the result without a null check, so each
// name must match the screen's own object names.
QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QString::fromUtf8(name)); }
QPlainTextEdit *text(QWidget *w, const char *name) { return w->findChild<QPlainTextEdit *>(QString::fromUtf8(name)); }
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromUtf8(name)); }
QCheckBox *check(QWidget *w, const char *name) { return w->findChild<QCheckBox *>(QString::fromUtf8(name)); }
// The address book and the consult screen are both read through this one grid name.
QTableView *grid(QWidget *w) { return w->findChild<QTableView *>(QStringLiteral("grdconsulta")); }
// Counts rows in the model, not in the view, so it counts every row the model holds.
int rowCount(const QTableView *g) { return g->model()->rowCount(); }
QString heading(const QTableView *g, int column) { return g->model()->headerData(column, Qt::Horizontal).toString(); }

// Focus checks need the window to be active first, so this waits until Qt reports it active and
// returns whether that happened.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Gives the object name of the focused widget, or an empty string when nothing has focus, so focus
// checks compare plain names.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Reads the display text of one cell, as the grid shows it to the user.
QString cell(const QTableView *g, int row, int column) { return g->model()->index(row, column).data().toString(); }

// Runs pdftotext with -layout so each printed line stays on one text line, and "-" so the text
// goes to standard output. If the process does not finish within 60 seconds or cannot start, this
// returns an empty string, and the caller's content checks then fail.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Registration codes pass through padCode to width 15, the same form the fixture stores, so
// context values and rows compare equal.
QString user(const char *code) { return padCode(QString::fromLatin1(code), 15); }

// Builds three user rows: two with addresses and one whose address is empty. Names are padded to
// 40 and addresses to 50.
QStringList usersFixture()
{
    // Values go into the SQL text without escaping, so fixture names and addresses must not
    // contain apostrophes.
    auto row = [](const char *code, const char *name, const char *email) {
        return QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('%1', '%2', '%3')")
            .arg(user(code), padCode(QString::fromUtf8(name), 40), padCode(QString::fromLatin1(email), 50));
    };
    // The third row's empty address drives the "blank address" case and is the row the address
    // book leaves out.
    return {row("ANA", "Ana Souza", "ana@grupo.example"), row("BIA", "Beatriz Lima", "bia@grupo.example"),
            row("SEMMAIL", "Sem Endereço", "")};
}

} // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestMailScreens : public QObject {
    Q_OBJECT
private slots:
    // Pins the layout to the reference size so cut-text and column-width checks see the designed
    // size. cleanupTestCase clears it again with an empty QSize.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void init();
    void cleanup();

    void senderIdentified_data();
    void senderIdentified();
    void composeAndSend();
    void refusalsKeepTheFocus_data();
    void refusalsKeepTheFocus();
    void attachmentDialog_data();
    void attachmentDialog();
    void addressBook();
    void addressBookWithoutContacts();
    void addressBookOnALargerScreen();
    void consultKindsAndChecks();
    void consultHeadingsOnALargerScreen();
    void consultDoubleClick();
    void consultSorting();
    void printsToPdf();
    void closingDuringPrint();
    void windowsWithAFixedFrame();
    void captureOnVirtualDisplay();

private:
    // Points the session context at one fixture user and a fixed company. The company name shows
    // up in the window titles checked below.
    void useUser(const char *code);
    // Owns the per-test session: created in init, reset in cleanup.
    std::unique_ptr<TestSession> m_ts;
    // Points into m_ts's database, so it is valid only while m_ts lives.
    TestDatabase *m_db = nullptr;
};

// If the session fails to open, QVERIFY2 returns from init and Qt Test fails the test, so the
// fixture is never run on a broken session.
void TestMailScreens::init()
{
    m_ts = std::make_unique<TestSession>();
    QVERIFY2(m_ts->ok(), qPrintable(m_ts->error()));
    m_db = &m_ts->database();
    // Runs all fixture statements in one call.
    QVERIFY(m_db->exec(usersFixture()));
    // Tests that never call useUser run as the user who has an address.
    useUser("ANA");
}

void TestMailScreens::cleanup()
{
    // Clears the pointer before the session it points into is destroyed.
    m_db = nullptr;
    m_ts.reset();
}

void TestMailScreens::useUser(const char *code)
{
    SessionContext &context = m_ts->context();
    // The code is padded exactly like the fixture rows, so lookups by registration find them.
    context.matricula = user(code);
    context.codigoEmp = QStringLiteral("01");
    context.empresaNome = QStringLiteral("Grupo Alfa Comércio");
    context.empresaNomeAbrev = QStringLiteral("ALFA");
}

// Covers a user with an address, a user whose address is blank, and a code with no user row. Each
// case gives the expected prompts and whether sending works.
void TestMailScreens::senderIdentified_data()
{
    QTest::addColumn<QString>("matricula");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("canSend");
    QTest::newRow("with address") << "ANA" << QStringList{} << true;
    QTest::newRow("blank address") << "SEMMAIL" << QStringList{"Usuário não possui e-mail cadastrado no sistema."} << false;
    QTest::newRow("no user row") << "NINGUEM" << QStringList{"Usuário não esta cadastrado no sistema."} << false;
}

// The four address buttons start disabled. The sender is identified only after the screen is shown
// and txtPara gets focus, and only then are the prompts and button states checked.
void TestMailScreens::senderIdentified()
{
    QFETCH(QString, matricula);
    QFETCH(QStringList, messages);
    QFETCH(bool, canSend);
    // The context is set before the screen is built, so the screen sees this user.
    useUser(matricula.toLatin1().constData());
    RecordingPrompter &prompter = m_ts->prompter();
    MailComposeScreen w(*m_ts);
    for (const char *name : {"cmdAlterar", "cmdPara", "cmdCC", "cmdCCo"})
        QVERIFY(!button(&w, name)->isEnabled());
    QVERIFY(showActive(w));
    edit(&w, "txtPara")->setFocus();
    // Focus arrives through events, so this waits instead of comparing once.
    QTRY_COMPARE(focusName(), QStringLiteral("txtPara"));
    QCOMPARE(prompter.texts(), messages);
    for (const char *name : {"cmdAlterar", "cmdPara", "cmdCC", "cmdCCo"})
        QCOMPARE(button(&w, name)->isEnabled(), canSend);
    // The title holds the unpadded code from the data row, while the context holds the padded one.
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Envio de E-mails - ") + matricula + QStringLiteral(" (Grupo Alfa Comércio) - ")));
    // Typing is allowed; sending is not.
    edit(&w, "txtPara")->setText(QStringLiteral("bia@grupo.example"));
    edit(&w, "txtAssunto")->setText(QStringLiteral("A"));
    text(&w, "txtMensagem")->setPlainText(QStringLiteral("M"));
    QCOMPARE(w.sendMessage(), canSend);
    // An accepted send stores exactly one row, and a refused one stores none.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAEVML")), canSend ? QStringLiteral("1") : QStringLiteral("0"));
    // An empty list means no label or field text is cut off at the reference size.
    QCOMPARE(cutTexts(&w), QStringList());
    if (canSend)
        saveScreenshot(&w, QStringLiteral("frmMovEMLEn"));
}

// Walks the Enter chain txtPara, txtCC, txtCCo, txtAssunto, txtMensagem, sends, and checks the
// stored row and the cleared screen.
void TestMailScreens::composeAndSend()
{
    RecordingPrompter &prompter = m_ts->prompter();
    MailComposeScreen w(*m_ts);
    QVERIFY(showActive(w));
    QLineEdit *para = edit(&w, "txtPara");
    para->setFocus();
    // The send button becoming enabled marks the end of sender identification.
    QTRY_VERIFY(button(&w, "cmdAlterar")->isEnabled());
    // The sender field is read trimmed because the stored address is padded.
    QCOMPARE(edit(&w, "xUsuario")->text().trimmed(), QStringLiteral("ana@grupo.example"));
    QTest::keyClicks(para, QStringLiteral("bia@grupo.example"));
    QTest::keyClick(para, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtCC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtCCo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtAssunto"));
    // Apostrophes become blanks when the field is left.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Resultado d'agua"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtMensagem"));
    // Leaving the field turned the apostrophe into a blank: "Resultado d'agua" became "Resultado d
    // agua".
    QCOMPARE(edit(&w, "txtAssunto")->text(), QStringLiteral("Resultado d agua"));
    // Enter adds the line feed at the end of the text, wherever the caret is.
    QPlainTextEdit *mensagem = text(&w, "txtMensagem");
    QTest::keyClicks(mensagem, QStringLiteral("Bom dia"));
    // With the caret moved to the start, Return still appends the line feed at the end, and the
    // following keystrokes land after it.
    mensagem->moveCursor(QTextCursor::Start);
    QTest::keyClick(mensagem, Qt::Key_Return);
    QTest::keyClicks(mensagem, QStringLiteral("Segue"));
    QCOMPARE(mensagem->toPlainText(), QStringLiteral("Bom dia\nSegue"));
    // Enter does not move focus out of the message body.
    QCOMPARE(focusName(), QStringLiteral("txtMensagem"));
    // With this box ticked, the sender's own address is expected in COPIA.
    check(&w, "chkComCopia")->setChecked(true);
    QTest::mouseClick(button(&w, "cmdAlterar"), Qt::LeftButton);
    QCOMPARE(prompter.texts(), QStringList());
    // A null DATAEFE marks the stored message as not yet delivered.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAEVML WHERE DATAEFE IS NULL")), QStringLiteral("1"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT MENSAGEM FROM GRLAEVML")), QStringLiteral("Bom dia\nSegue"));
    // Stored text comes back padded with blanks to the column width: 250 for COPIA and 80 for
    // ASSUNTO.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COPIA FROM GRLAEVML")), QStringLiteral("ana@grupo.example").leftJustified(250));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT ASSUNTO FROM GRLAEVML")), QStringLiteral("Resultado d agua").leftJustified(80));
    // Cleared as by "&Limpar", "Com Copia" kept, the sender identified again in txtPara.
    QCOMPARE(para->text(), QString());
    QCOMPARE(mensagem->toPlainText(), QString());
    QVERIFY(check(&w, "chkComCopia")->isChecked());
    // After the send, identification runs again, so focus returns to txtPara and the send button
    // is enabled once more.
    QTRY_COMPARE(focusName(), QStringLiteral("txtPara"));
    QVERIFY(button(&w, "cmdAlterar")->isEnabled());
}

// Each row gives the field values, the single message expected and the field that must get focus
// after the refusal.
void TestMailScreens::refusalsKeepTheFocus_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no recipient") << ""
                                  << ""
                                  << "A"
                                  << "E-mail para envio inválido, favor informar alguma das opções (Para,Cc,Copia Oculta)"
                                  << "txtPara";
    QTest::newRow("apostrophes only") << "b@x"
                                      << ""
                                      << "'''"
                                      << "Assunto inválido."
                                      << "txtAssunto";
    // 240 characters of Cc plus the sender's 17-character address already pass 250, before any
    // separator is counted.
    QTest::newRow("Com Copia over 250") << "b@x" << QString(240, QLatin1Char('c')) << "A"
                                        << "Com Copia: o seu e-mail não cabe na lista Cc (até 250 caracteres). Reduza a lista Cc ou "
                                           "desmarque Com Copia."
                                        << "txtCC";
}

// For every refusal the test expects that no row is stored, one message is shown, focus moves to
// the faulty field, and the Clear and Exit buttons stay usable.
void TestMailScreens::refusalsKeepTheFocus()
{
    QFETCH(QString, para);
    QFETCH(QString, cc);
    QFETCH(QString, assunto);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    RecordingPrompter &prompter = m_ts->prompter();
    MailComposeScreen w(*m_ts);
    QVERIFY(showActive(w));
    edit(&w, "txtPara")->setFocus();
    QTRY_VERIFY(button(&w, "cmdAlterar")->isEnabled());
    edit(&w, "txtPara")->setText(para);
    edit(&w, "txtCC")->setText(cc);
    edit(&w, "txtAssunto")->setText(assunto);
    text(&w, "txtMensagem")->setPlainText(QStringLiteral("M"));
    // The box is ticked in every row, but only the Cc-length case depends on it.
    check(&w, "chkComCopia")->setChecked(true);
    QVERIFY(!w.sendMessage());
    QCOMPARE(prompter.texts(), QStringList{message});
    QTRY_COMPARE(focusName(), focus);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM GRLAEVML")), QStringLiteral("0"));
    QVERIFY(button(&w, "cmdLimpar")->isEnabled() && button(&w, "cmdFim")->isEnabled());
    // The typed Cc list stays as it was, for the user to shorten.
    if (focus == QLatin1String("txtCC"))
        QCOMPARE(edit(&w, "txtCC")->text(), cc);
}

// With the folder missing, one message comes before the file dialog's entry. With it present, only
// that entry is recorded.
void TestMailScreens::attachmentDialog_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("folder exists") << true << QStringList{"<arquivo>"};
    QTest::newRow("folder missing") << false << QStringList{"Diretório de anexo inválido. Verifique e corrija", "<arquivo>"};
}

void TestMailScreens::attachmentDialog()
{
    QFETCH(bool, folderExists);
    QFETCH(QStringList, messages);
    // The temporary directory is removed when the test ends. The "missing" case uses a path under
    // it that is never created.
    QTemporaryDir dir;
    const QString folder = folderExists ? dir.path() : dir.filePath(QStringLiteral("nao-existe"));
    // LocalEmail gives the start folder for the first attachment field and LocalAnexo the one for
    // the second. Both are padded to 150.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO PARAMIMPEMAIL (LocalEmail, LocalAnexo) VALUES ('%1', '%2')")
                           .arg(padCode(folder, 150), padCode(QStringLiteral("/outra"), 150))));
    RecordingPrompter &prompter = m_ts->prompter();
    // Two queued dialog answers: a file whose path holds an apostrophe and accents, then an empty
    // choice that stands for a cancelled dialog.
    prompter.fileAnswers << FileChoice{QStringLiteral("/home/ana/d'água/relatório.txt"), QStringLiteral("Arquivos Texto (*.txt)")}
                         << FileChoice{};
    MailComposeScreen w(*m_ts);
    QVERIFY(showActive(w));
    QLineEdit *anexo = edit(&w, "txtAnexo");
    QTest::mouseClick(anexo, Qt::LeftButton);
    QCOMPARE(prompter.texts(), messages);
    QCOMPARE(prompter.fileRequests.size(), 1);
    // An existing folder is passed as the dialog's start folder. A missing one is replaced by an
    // empty string.
    QCOMPARE(prompter.fileRequests.first().folder, folderExists ? folder : QString());
    QCOMPARE(prompter.fileRequests.first().filters.first(), QStringLiteral("Arquivos Texto (*.txt)"));
    // The chosen path is wrapped in double quotes, and its apostrophe is kept.
    QCOMPARE(anexo->text(), QStringLiteral("\"/home/ana/d'água/relatório.txt\""));
    // A cancelled dialog leaves the second field as it was.
    edit(&w, "txtAnexo1")->setText(QStringLiteral("antes"));
    QTest::mouseClick(edit(&w, "txtAnexo1"), Qt::LeftButton);
    // The second field's folder does not exist, so the request carries an empty folder.
    QCOMPARE(prompter.fileRequests.last().folder, QString()); // "/outra" does not exist
    QCOMPARE(edit(&w, "txtAnexo1")->text(), QStringLiteral("antes"));
}

// Opens the book from the Cc button, moves addresses into the three lists, returns to the compose
// screen, and then checks that Clear empties everything.
void TestMailScreens::addressBook()
{
    MailComposeScreen w(*m_ts);
    QVERIFY(showActive(w));
    edit(&w, "txtPara")->setFocus();
    QTRY_VERIFY(button(&w, "cmdPara")->isEnabled());
    // What the user typed before opening the book is kept.
    edit(&w, "txtCCo")->setText(QStringLiteral("typed@grupo.example"));
    QTest::mouseClick(button(&w, "cmdCC"), Qt::LeftButton);
    AddressBookWindow *book = w.addressBook();
    QVERIFY(book);
    // The compose screen stays disabled while its book is open.
    QVERIFY(!w.isEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(book));
    QCOMPARE(book->windowTitle(), QStringLiteral("Catalogo de Endereços"));
    QTableView *g = grid(book);
    QCOMPARE(rowCount(g), 2); // the blank address is left out
    QCOMPARE(heading(g, 1), QStringLiteral("Endereço"));
    // Sorting by name, descending on the second click.
    g->horizontalHeader()->sectionClicked(0);
    QCOMPARE(cell(g, 0, 0), QStringLiteral("Ana Souza"));
    g->horizontalHeader()->sectionClicked(0);
    QCOMPARE(cell(g, 0, 0), QStringLiteral("Beatriz Lima"));
    g->setCurrentIndex(g->model()->index(0, 0));
    // Transferring the same row twice appends the address twice, joined with ';'. No duplicate is
    // removed.
    QTest::mouseClick(button(book, "cmdPara"), Qt::LeftButton);
    QTest::mouseClick(button(book, "cmdPara"), Qt::LeftButton);
    // After the descending sort, row 1 is the other user, whose address goes to Cc.
    g->setCurrentIndex(g->model()->index(1, 0));
    QTest::mouseClick(button(book, "cmdCC"), Qt::LeftButton);
    // Lists come in the order To, Cc, Bcc. Bcc still holds the text typed on the compose screen.
    QCOMPARE(book->recipients(), (QStringList{"bia@grupo.example;bia@grupo.example", "ana@grupo.example", "typed@grupo.example"}));
    QCOMPARE(cutTexts(book), QStringList());
    saveScreenshot(book, QStringLiteral("frmMovEMLCx"));
    QTest::mouseClick(button(book, "cmdFim"), Qt::LeftButton);
    // The book closes through events, so this waits before reading the copied lists back.
    QTRY_VERIFY(!w.addressBook());
    QVERIFY(w.isEnabled());
    QCOMPARE(edit(&w, "txtPara")->text(), QStringLiteral("bia@grupo.example;bia@grupo.example"));
    QCOMPARE(edit(&w, "txtCC")->text(), QStringLiteral("ana@grupo.example"));
    QCOMPARE(edit(&w, "txtCCo")->text(), QStringLiteral("typed@grupo.example"));
    QTRY_COMPARE(focusName(), QStringLiteral("cmdAlterar"));

    // "&Limpar" empties the book's lists, and leaving then empties the screen's.
    QTest::mouseClick(button(&w, "cmdCCo"), Qt::LeftButton);
    QVERIFY(w.addressBook());
    QTest::mouseClick(button(w.addressBook(), "cmdLimpar"), Qt::LeftButton);
    QTest::mouseClick(button(w.addressBook(), "cmdFim"), Qt::LeftButton);
    QTRY_VERIFY(!w.addressBook());
    QCOMPARE(w.recipients(), (QStringList{"", "", ""}));
}

void TestMailScreens::addressBookWithoutContacts()
{
    // A sending screen whose sender has no address: only "Sem Contatos", nothing to transfer.
    useUser("SEMMAIL");
    // The book is built directly with a sender that has no address, without going through the
    // compose screen.
    MailComposeScreen sender(*m_ts);
    AddressBookWindow book(*m_ts, &sender);
    QVERIFY(showActive(book));
    // Instead of contacts, the grid holds a single placeholder row.
    QCOMPARE(rowCount(grid(&book)), 1);
    QCOMPARE(cell(grid(&book), 0, 0), QStringLiteral("Sem Contatos"));
    for (const char *name : {"cmdPara", "cmdCC", "cmdCCo"})
        QVERIFY(!button(&book, name)->isEnabled());
    // Calling transfer directly must also move nothing; the disabled buttons are not the only
    // guard.
    book.transfer(0);
    QCOMPARE(book.recipients().first(), QString());
}

// Laid out for a screen larger than the designed one as it first activates, the book's larger
// font still finds every name and address whole in its column.
void TestMailScreens::addressBookOnALargerScreen()
{
    // Adds a user whose long name and address put column fitting to the test.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_EMAIL) VALUES ('%1', '%2', '%3')")
                           .arg(user("LONGO"), padCode(QStringLiteral("Maria Auxiliadora Gonçalves Pereira"), 40),
                                padCode(QStringLiteral("maria.auxiliadora@grupo.example"), 50))));
    // With resAjustada set to S and a layout size above the reference, the book's grid font is
    // expected to grow once the window activates.
    m_ts->context().resAjustada = QStringLiteral("S");
    SetLayoutScreenSize(QSize(1280, 900));
    RecordingPrompter &prompter = m_ts->prompter();
    {
        MailComposeScreen w(*m_ts);
        QVERIFY(showActive(w));
        edit(&w, "txtPara")->setFocus();
        QTRY_VERIFY(button(&w, "cmdPara")->isEnabled());
        const QFont before = w.font();
        QTest::mouseClick(button(&w, "cmdPara"), Qt::LeftButton);
        AddressBookWindow *book = w.addressBook();
        QVERIFY(book);
        QVERIFY(QTest::qWaitForWindowActive(book));
        QTableView *g = grid(book);
        // Scaling happens after activation, so the test waits for the grid font to grow.
        QTRY_VERIFY(g->font().pointSizeF() > before.pointSizeF());
        QCOMPARE(rowCount(g), 3);
        const QFontMetrics metrics(g->font());
        for (int r = 0; r < rowCount(g); ++r)
            for (int c = 0; c < 2; ++c) {
                const QString shown = cell(g, r, c);
                // Each cell's text, with one blank added on each side, must fit its column at the
                // grown font.
                QVERIFY2(g->columnWidth(c) >= metrics.horizontalAdvance(QLatin1Char(' ') + shown + QLatin1Char(' ')),
                         qPrintable(QStringLiteral("%1: %2 px").arg(shown).arg(g->columnWidth(c))));
            }
        // The addresses still take the room left.
        QVERIFY(g->columnWidth(0) + g->columnWidth(1) >= g->viewport()->width());
        QCOMPARE(g->currentIndex().row(), 0);
        // The window grows with its larger font: nothing cut.
        QTRY_COMPARE(cutTexts(book).join(QLatin1Char('\n')), QString());
        QTest::mouseClick(button(book, "cmdFim"), Qt::LeftButton);
        QTRY_VERIFY(!w.addressBook());
    }
    // Restores the size for later tests. Any prompt shown while the screens were scaled is caught
    // by the check that follows.
    SetLayoutScreenSize(referenceScreenSize());
    QCOMPARE(prompter.texts(), QStringList());
}

void TestMailScreens::consultKindsAndChecks()
{
    // One delivered message sent by another user to the current user, so it appears as received.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, "
                                      "ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', 'Bia', '%2', '', '2026-12-01 10:00:00', "
                                      "'', '', 'Resultados', 'Corpo', '', '', '', '', '2026-12-01 10:05:00')")
                           .arg(padCode(QStringLiteral("bia@grupo.example"), 50), padCode(QStringLiteral("ana@grupo.example"), 250))));
    RecordingPrompter &prompter = m_ts->prompter();
    MailConsultScreen w(*m_ts);
    QVERIFY(showActive(w));
    // Printing stays disabled until a consult has produced real rows.
    QVERIFY(!button(&w, "cmdImprimir")->isEnabled());
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Consulta e-mails Enviados/Recebidos - ANA (Grupo Alfa Comércio) - ")));
    int statements = 0;
    // Counts the SQL statements run, so the test can tell whether a consult reached the database.
    m_ts->db().setStatementObserver([&statements](const QString &) { ++statements; });
    // A tick runs the consult while "&Consultar" is enabled: received only.
    check(&w, "chkConcluido(0)")->click();
    QVERIFY(statements > 0);
    QTableView *g = grid(&w);
    QCOMPARE(rowCount(g), 1);
    QCOMPARE(heading(g, 1), QStringLiteral("De"));
    QCOMPARE(cell(g, 0, 0), QStringLiteral("RE"));
    // The date column shows the delivery time from DATAEFE, not the send time, in day/month/year
    // hour:minute form.
    QCOMPARE(cell(g, 0, 3), QStringLiteral("01/12/2026 10:05"));
    QVERIFY(button(&w, "cmdImprimir")->isEnabled());
    // Both kinds unticked: refused before any statement, nothing ticked back.
    statements = 0;
    // Unticking the second kind leaves none: the consult is refused before any statement runs, and
    // neither box is ticked back.
    check(&w, "chkConcluido(1)")->click();
    QCOMPARE(prompter.texts(), QStringList{"Pelo menos um status de email deverá ser escolhido"});
    QVERIFY(!w.runConsult());
    QCOMPARE(statements, 0);
    QVERIFY(!check(&w, "chkConcluido(0)")->isChecked() && !check(&w, "chkConcluido(1)")->isChecked());

    // The time checks on Enter.
    prompter.entries.clear();
    edit(&w, "txtHoraInicio")->setFocus();
    edit(&w, "txtHoraInicio")->setText(QStringLiteral("0830"));
    // A start hour without a start date is refused on Enter, and focus stays on the hour.
    QTest::keyClick(edit(&w, "txtHoraInicio"), Qt::Key_Return);
    QCOMPARE(prompter.texts(), QStringList{"Para informar a hora deverá ser informada a data. Corrija e tente novamente."});
    QCOMPARE(focusName(), QStringLiteral("txtHoraInicio"));
    // Removes the observer before it can outlive the local counter it captured.
    m_ts->db().setStatementObserver({});
    edit(&w, "txtHoraInicio")->clear();
    prompter.entries.clear();

    // Sent-only for this user finds nothing: the grid holds a single blank row and printing stays
    // disabled.
    check(&w, "chkConcluido(0)")->click(); // sent only: nothing sent by the user
    QCOMPARE(heading(g, 1), QStringLiteral("Para"));
    QCOMPARE(rowCount(g), 1);
    QCOMPARE(cell(g, 0, 0), QString());
    QVERIFY(!button(&w, "cmdImprimir")->isEnabled());
    // With both kinds ticked, the headings switch to their combined forms.
    check(&w, "chkConcluido(1)")->click(); // both
    QCOMPARE(heading(g, 1), QStringLiteral("De/Para"));
    QCOMPARE(heading(g, 3), QStringLiteral("Enviado/Recebido em"));
    QCOMPARE(cell(g, 0, 0), QStringLiteral("RE"));
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(cutTexts(&w), QStringList());
    saveScreenshot(&w, QStringLiteral("frmConEMLGer"));

    // Clearing hides the grid and ticks both kinds again without showing any message.
    w.clearFilters();
    QVERIFY(!g->isVisible());
    QVERIFY(check(&w, "chkConcluido(0)")->isChecked() && check(&w, "chkConcluido(1)")->isChecked());
    QCOMPARE(prompter.texts(), QStringList());
}

// The row of a consult is selected whole, which draws every heading in bold; laid out for a
// larger screen, each heading still fits its column.
void TestMailScreens::consultHeadingsOnALargerScreen()
{
    // One message sent by the current user and not yet delivered, so the kind column shows EN.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, "
                                      "ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', 'Ana', '%2', '', '2026-12-01 10:00:00', "
                                      "'', '', 'A', 'Corpo', '', '', '', '', NULL)")
                           .arg(padCode(QStringLiteral("ana@grupo.example"), 50), padCode(QStringLiteral("b@x"), 250))));
    m_ts->context().resAjustada = QStringLiteral("S");
    SetLayoutScreenSize(QSize(1280, 900));
    RecordingPrompter &prompter = m_ts->prompter();
    {
        MailConsultScreen w(*m_ts);
        QVERIFY(showActive(w));
        QVERIFY(w.runConsult());
        QTableView *g = grid(&w);
        QCOMPARE(rowCount(g), 1);
        QCOMPARE(cell(g, 0, 0), QStringLiteral("EN"));
        // Headings are measured in bold because selecting a whole row draws every heading in bold.
        QFont bold = g->horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The header draws a margin on each side of the title, hence twice the style's header
        // margin.
        const int margins = 2 * g->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g->horizontalHeader());
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            // Hidden and untitled columns are skipped.
            if (g->isColumnHidden(c) || heading(g, c).isEmpty())
                continue;
            const QString title = heading(g, c);
            QVERIFY2(g->columnWidth(c) >= metrics.horizontalAdvance(title) + margins,
                     qPrintable(QStringLiteral("%1: %2 px").arg(title).arg(g->columnWidth(c))));
        }
    }
    SetLayoutScreenSize(referenceScreenSize());
    QCOMPARE(prompter.texts(), QStringList());
}

void TestMailScreens::consultDoubleClick()
{
    // Creates an empty file for the first attachment. The second path is never created.
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("relatório.txt"));
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = dir.filePath(QStringLiteral("sumiu.txt"));
    // The message carries both attachment paths, quoted by quotedAttachment and padded to 150.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, "
                                      "ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '', '%2', '', '2026-12-01 10:00:00', "
                                      "'', '', 'Com anexos', 'Corpo na fila', '%3', '%4', '', '', NULL)")
                           .arg(padCode(QStringLiteral("ana@grupo.example"), 50), padCode(QStringLiteral("bia@grupo.example"), 250),
                                padCode(quotedAttachment(present), 150), padCode(quotedAttachment(missing), 150))));
    RecordingPrompter &prompter = m_ts->prompter();
    // Queues one answer for the desktop stub's openDocument call.
    m_ts->desktop().documentAnswers << true;
    MailConsultScreen w(*m_ts);
    QVERIFY(showActive(w));
    QVERIFY(w.runConsult());
    QCOMPARE(cell(grid(&w), 0, 3), QStringLiteral("01/12/2026 10:00"));
    // Column 8 is the first attachment: the existing file is opened as a local file URL, with no
    // message shown.
    w.openCell(0, 8);
    QCOMPARE(m_ts->desktop().callsOf(QStringLiteral("openDocument")), QList<QStringList>{{QUrl::fromLocalFile(present).toString()}});
    QCOMPARE(prompter.texts(), QStringList());
    // Column 9 points to the missing file: a message is shown and openDocument is not called
    // again.
    w.openCell(0, 9);
    QCOMPARE(prompter.texts(), QStringList{"Anexo do email se encontra em local inválido, verifique e corrija."});
    QCOMPARE(m_ts->desktop().count(QStringLiteral("openDocument")), 1);

    // Any other column shows the text; the message still waiting is found through its empty delivery date.
    QString caption;
    QString body;
    QStringList statements;
    m_ts->db().setStatementObserver([&statements](const QString &sql) { statements << sql; });
    // Registers a callback that reads the viewer's caption and text while the modal viewer is
    // open.
    whenModalOpen<VariableTextViewer>([&](VariableTextViewer *viewer) {
        caption = viewer->windowTitle();
        body = viewer->text();
    });
    // Emitting the signal on column 2 reaches the screen's double-click handling without a real
    // mouse event.
    emit grid(&w)->doubleClicked(grid(&w)->model()->index(0, 2));
    m_ts->db().setStatementObserver({});
    QCOMPARE(caption, QStringLiteral("Consulte o corpo da mensagem"));
    QCOMPARE(body, QStringLiteral("Corpo na fila"));
    QCOMPARE(statements.size(), 1);
    // The body is read with one statement, which selects the queued message by its null delivery
    // date.
    QVERIFY(statements.first().contains(QStringLiteral("DATAEFE IS NULL")));
}

void TestMailScreens::consultSorting()
{
    // Read as text, 02/01/2027 sorts before 31/12/2026; the date column sorts by time.
    const char *rows[][2] = {{"Beta", "2026-12-31 09:00:00"}, {"alfa", "2027-01-02 08:00:00"}, {"Gama", "2026-12-30 10:00:00"}};
    for (const auto &r : rows)
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, "
                                      "MENSAGEM, ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '', 'x@x', '', '%2', '', '', "
                                      "'%3', 'Corpo', '', '', '', '', NULL)")
                           .arg(padCode(QStringLiteral("ana@grupo.example"), 50), QString::fromLatin1(r[1]), QString::fromLatin1(r[0]))));
    MailConsultScreen w(*m_ts);
    QVERIFY(showActive(w));
    QVERIFY(w.runConsult());
    QTableView *g = grid(&w);
    auto subjects = [g] {
        QStringList out;
        for (int r = 0; r < rowCount(g); ++r)
            out << cell(g, r, 2);
        return out;
    };
    // The consult lists messages newest first by send time.
    QCOMPARE(subjects(), (QStringList{"alfa", "Beta", "Gama"})); // newest first
    // One order flag toggles on every header click. The first click turns the initial descending
    // order into ascending by time, and the second turns it back.
    g->horizontalHeader()->sectionClicked(3);
    QCOMPARE(subjects(), (QStringList{"Gama", "Beta", "alfa"}));
    g->horizontalHeader()->sectionClicked(3);
    QCOMPARE(subjects(), (QStringList{"alfa", "Beta", "Gama"}));
    // Other columns as case-sensitive text, the order flag shared: ascending again.
    g->horizontalHeader()->sectionClicked(2);
    QCOMPARE(subjects(), (QStringList{"Beta", "Gama", "alfa"}));
}

void TestMailScreens::printsToPdf()
{
    // The PDF is read back through pdftotext, so the test is skipped when the tool is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A message to 200 characters of addresses prints them on lines of 70, 70 and 60.
    QString addresses;
    // Each generated entry is 19 characters. Ten entries make 190, still under 200, so an eleventh
    // is added (209) and the text is cut back to 200.
    for (int i = 0; addresses.size() < 200; ++i)
        addresses += QStringLiteral("u%1@grupo.example;").arg(i, 3, 10, QLatin1Char('0'));
    addresses.truncate(200);
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, MENSAGEM, "
                                      "ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '', '%2', '', '2026-12-01 10:00:00', "
                                      "'', '', 'Para todos', 'Corpo', '', '', '', '', '2026-12-01 10:02:00')")
                           .arg(padCode(QStringLiteral("ana@grupo.example"), 50), padCode(addresses, 250))));
    RecordingPrompter &prompter = m_ts->prompter();
    MailConsultScreen w(*m_ts);
    QVERIFY(showActive(w));
    QVERIFY(w.runConsult());
    QTemporaryDir dir;
    // Queued answer for the print prompt: accepted, written to a PDF file, in landscape.
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("emails.pdf"));
    choice.landscape = true;
    prompter.printAnswers << choice;
    QVERIFY(w.printList());
    const QStringList lines = pdfText(choice.pdfFile).split(QLatin1Char('\n'));
    QStringList wrapped;
    // Keeps only the lines that hold addresses, with runs of blanks collapsed by simplified().
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("@grupo.example")))
            wrapped << line.simplified();
    QCOMPARE(wrapped.size(), 3);
    // The first line carries the kind code, the first 70 characters of the addresses and the
    // subject. The next two lines carry 70 and 60 characters.
    QCOMPARE(wrapped.at(0), QStringLiteral("EN ") + addresses.left(70) + QStringLiteral(" Para todos"));
    QCOMPARE(wrapped.at(1), addresses.mid(70, 70));
    QCOMPARE(wrapped.at(2), addresses.mid(140, 60));
    // The report title is searched in the joined text, so a line break inside it does not matter.
    QVERIFY(lines.join(QLatin1Char(' ')).simplified().contains(QStringLiteral("E-MAILS ENVIADOS E RECEBIDOS")));
    saveScreenshot(&w, QStringLiteral("frmConEMLGer-impressao"));
    keepBesideScreenshots(choice.pdfFile, QStringLiteral("frmConEMLGer.pdf"));
}

void TestMailScreens::closingDuringPrint()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Five undelivered messages on consecutive days. arg(i + 1) fills both %3 markers, numbering
    // the subjects 1 to 5.
    for (int i = 0; i < 5; ++i)
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO GRLAEVML (DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, "
                                          "MENSAGEM, ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ('%1', '', '%2', '', "
                                          "'2026-12-0%3 10:00:00', '', '', 'Mensagem %3', 'Corpo', '', '', '', '', NULL)")
                               .arg(padCode(QStringLiteral("ana@grupo.example"), 50), padCode(QStringLiteral("bia@x"), 250))
                               .arg(i + 1)));
    RecordingPrompter &prompter = m_ts->prompter();
    // Because of WA_DeleteOnClose, closing deletes the screen, and the QPointer turns null when
    // that happens.
    QPointer<MailConsultScreen> w = new MailConsultScreen(*m_ts);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(showActive(*w));
    QVERIFY(w->runConsult());
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("interrompido.pdf"));
    choice.landscape = true;
    prompter.printAnswers << choice;
    // The close arrives while the report is being laid out.
    QTimer::singleShot(0, w, [w] { w->close(); });
    // printList still returns true, and the screen is deleted only afterwards, which QTRY_VERIFY
    // waits for.
    QVERIFY(w->printList());
    QTRY_VERIFY(!w);
    const QString text = pdfText(choice.pdfFile);
    QVERIFY(text.contains(mailReportInterruptedLine()));
    // The list runs newest first, so an interrupted report ends before the oldest message.
    QVERIFY(!text.contains(QStringLiteral("Mensagem 1"))); // the oldest, last in the list, was not printed
}

// The mail windows are child windows with a fixed border and no control box.
void TestMailScreens::windowsWithAFixedFrame()
{
    // Registers the mail screens so that openScreen can open them by menu name.
    registerMailScreens();
    RecordingPrompter &prompter = m_ts->prompter();
    MainWindow window(*m_ts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *compose = qobject_cast<MailComposeScreen *>(window.openScreen(QStringLiteral("mnuMovEmlEn")));
    QVERIFY(compose);
    auto *consult = qobject_cast<MailConsultScreen *>(window.openScreen(QStringLiteral("mnuConEMLGer")));
    QVERIFY(consult);
    // The compose screen is made the active subwindow so that its focus and address button work.
    window.workArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(compose->parentWidget()));
    edit(compose, "txtPara")->setFocus();
    QTRY_VERIFY(button(compose, "cmdPara")->isEnabled());
    QTest::mouseClick(button(compose, "cmdPara"), Qt::LeftButton);
    QVERIFY(compose->addressBook());
    // None of the minimize, maximize, close or system-menu hints may be set on any of the three
    // subwindows.
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    for (QWidget *screen :
         {static_cast<QWidget *>(compose), static_cast<QWidget *>(consult), static_cast<QWidget *>(compose->addressBook())}) {
        auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY2(sub, qPrintable(screen->objectName()));
        QCOMPARE(sub->windowFlags() & buttons, Qt::WindowFlags());
        QVERIFY(!sub->systemMenu());
    }
    QCOMPARE(prompter.texts(), QStringList());
}

void TestMailScreens::captureOnVirtualDisplay()
{
    // Screenshots need real painting, which the offscreen platform does not provide.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display: xvfb-run -a -s \"-screen 0 1280x900x24\" env QT_QPA_PLATFORM=xcb");
    // The test treats a false or empty result from generateDemoData as success.
    QVERIFY(!generateDemoData(m_ts->db(), m_ts->session().dialect(), 1));
    // This user does not come from the fixture, so the consult below relies on the demo data.
    useUser("DEMO");
    // N keeps the designed scale for the pictures.
    m_ts->context().resAjustada = QStringLiteral("N");
    registerMailScreens();
    RecordingPrompter &prompter = m_ts->prompter();
    MainWindow window(*m_ts);
    // The window matches the virtual screen size given in the skip message.
    window.setGeometry(0, 0, 1280, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *compose = qobject_cast<MailComposeScreen *>(window.openScreen(QStringLiteral("mnuMovEmlEn")));
    QVERIFY(compose);
    compose->parentWidget()->move(20, 20);
    window.activateWindow();
    // Without a window manager the activation may never be reported; the picture is taken anyway.
    (void)QTest::qWaitForWindowActive(&window, 2000);
    edit(compose, "txtPara")->setFocus();
    QTRY_VERIFY(button(compose, "cmdAlterar")->isEnabled());
    edit(compose, "txtPara")->setText(QStringLiteral("gerente@grupo.example"));
    edit(compose, "txtAssunto")->setText(QStringLiteral("Rateio de dezembro conferido"));
    text(compose, "txtMensagem")->setPlainText(QStringLiteral("Gabriela,\no rateio de dezembro foi conferido.\nAbraço"));
    check(compose, "chkComCopia")->setChecked(true);
    QTest::qWait(300); // let the X server paint before the picture is taken
    saveScreenshot(&window, QStringLiteral("mail_compose"));
    QVERIFY(compose->sendMessage());
    auto *consult = qobject_cast<MailConsultScreen *>(window.openScreen(QStringLiteral("mnuConEMLGer")));
    QVERIFY(consult);
    consult->parentWidget()->move(40, 60);
    // "%" makes the subject a prefix pattern, and the lowercase pattern is expected to find the
    // capitalised subject.
    edit(consult, "txtAssunto")->setText(QStringLiteral("rateio%"));
    QVERIFY(consult->runConsult());
    // The first row must be the message just sent from the compose screen.
    QCOMPARE(cell(grid(consult), 0, 2), QStringLiteral("Rateio de dezembro conferido"));
    QCOMPARE(cutTexts(consult), QStringList());
    QTest::qWait(300);
    saveScreenshot(&window, QStringLiteral("mail_consult"));
    QCOMPARE(prompter.texts(), QStringList());
}

GTR_TEST_MAIN(TestMailScreens)
#include "tst_mailscreens.moc"
