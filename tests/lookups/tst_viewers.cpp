/*
 * Qt Test cases for three modal lookup viewers over a fresh SQLite session that holds a small Nota
 * table. Each test registers a callback through whenModalOpen that reads the open dialog into
 * locals: its lines, text, caption, object name or cut texts. It then calls the viewer's static
 * view function and checks the captured values once view returns. The AttachmentViewer dialog is
 * also caught through whenModalOpen<HistoryViewer>, and its object name tells the two apart.
 * Screenshots are saved only for cases that show data.
 */
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "lookups/ui/HistoryViewer.h"
#include "lookups/ui/VariableTextViewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace gtr;
using namespace gtr::test;

class TestViewers : public QObject {
    Q_OBJECT
private slots:
    // Every test lays out against the same reference screen size, so the checks and screenshots
    // don't depend on the machine running them.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void init();
    void cleanup() { m_ts.reset(); }

    void listsShowOneLinePerRow_data();
    void listsShowOneLinePerRow();
    void listErrorKeepsAnEmptyLine();
    void textViewerFlowsTheBody_data();
    void textViewerFlowsTheBody();

private:
    std::unique_ptr<TestSession> m_ts;
};

void TestViewers::init()
{
    // Each test gets its own session, and cleanup drops it, so rows inserted here never carry over
    // between tests.
    m_ts = std::make_unique<TestSession>(QStringLiteral("sqlite"), false);
    QVERIFY2(m_ts->ok(), qPrintable(m_ts->error()));
    // Rows go in out of Seq order, so only the queries' ORDER BY puts them in order. Row 1 holds
    // backslashes and a doubled quote. Row 3 carries CR, LF and a tab built with char() for the
    // text viewer's flattening case.
    QVERIFY(m_ts->database().exec(
        {QStringLiteral("CREATE TABLE Nota (Seq INTEGER, Texto VARCHAR(120))"),
         QStringLiteral("INSERT INTO Nota VALUES (2, 'segunda linha da observação')"),
         QStringLiteral("INSERT INTO Nota VALUES (1, 'C:\\anexos\\contrato d''água.pdf')"),
         QStringLiteral("INSERT INTO Nota VALUES (3, 'Prezados,' || char(13) || char(10) || 'segue o relatório.' || char(9) || 'Att.')")}));
}

void TestViewers::listsShowOneLinePerRow_data()
{
    QTest::addColumn<bool>("attachments");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("expected");
    // The SQL '' escape shows as a single quote in the line, and the backslashes come through
    // unchanged.
    QTest::newRow("observation lines in order")
        << false << QStringLiteral("Seq < 3")
        << QStringList{QStringLiteral("C:\\anexos\\contrato d'água.pdf"), QStringLiteral("segunda linha da observação")};
    // An empty result still shows one empty line, so these rows expect a list holding one empty
    // string rather than an empty list.
    QTest::newRow("attachments, nothing found") << true << QStringLiteral("Seq > 9") << QStringList{QString()};
    QTest::newRow("observation lines, nothing found") << false << QStringLiteral("1 = 0") << QStringList{QString()};
}

void TestViewers::listsShowOneLinePerRow()
{
    QFETCH(bool, attachments);
    QFETCH(QString, where);
    QFETCH(QStringList, expected);
    // The request holds the caption, the statement and an empty third field. %1 takes the data
    // row's clause, so "Seq < 3" selects rows 1 and 2 sorted by Seq.
    const LookupRequest request{QStringLiteral("Observações do título"),
                                QStringLiteral("SELECT Texto AS OBSERVACAO FROM Nota WHERE %1 ORDER BY Seq").arg(where),
                                {}};
    QStringList shown, cut;
    QString caption, name;
    whenModalOpen<HistoryViewer>([&](HistoryViewer *w) {
        shown = w->lines();
        caption = w->windowTitle();
        name = w->objectName();
        cut = cutTexts(w);
        // Rows with nothing found stop here, with no screenshot and no keyboard checks; the
        // captured values are all they test.
        if (expected.first().isEmpty())
            return;
        saveScreenshot(w, name);
        // F2 in the list copies the selected lines; Enter closes.
        w->grid()->setFocus();
        w->grid()->selectAll();
        QTest::keyClick(w->grid(), Qt::Key_F2);
        // Each selected line is followed by a tab and a carriage return, trailing pair included:
        // two lines a and b give "a\t\rb\t\r".
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QStringLiteral("\t\r")) + QStringLiteral("\t\r"));
        QTest::keyClick(w->grid(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
    });
    // The same request goes to either viewer; the object name check below confirms which dialog
    // was opened.
    attachments ? AttachmentViewer::view(*m_ts, nullptr, request) : HistoryViewer::view(*m_ts, nullptr, request);
    QCOMPARE(shown, expected);
    QCOMPARE(caption, QStringLiteral("Observações do título"));
    QCOMPARE(name, attachments ? QStringLiteral("frmConsAnexos") : QStringLiteral("frmConsHist"));
    // cutTexts must find nothing in either viewer.
    QCOMPARE(cut, QStringList());
}

void TestViewers::listErrorKeepsAnEmptyLine()
{
    // The prompter records messages instead of showing them, so the failed query's error can be
    // counted and read.
    RecordingPrompter &recorder = m_ts->prompter();
    QStringList shown;
    whenModalOpen<HistoryViewer>([&](HistoryViewer *w) { shown = w->lines(); });
    // A query on a missing table still opens the viewer, with one empty line, and records exactly
    // one message naming the table.
    HistoryViewer::view(*m_ts, nullptr, {QString(), QStringLiteral("SELECT Texto AS OBSERVACAO FROM TabelaQueNaoExiste"), {}});
    QCOMPARE(shown, QStringList{QString()});
    QCOMPARE(recorder.entries.size(), 1);
    QVERIFY(recorder.entries.first().text.contains(QStringLiteral("TabelaQueNaoExiste"), Qt::CaseInsensitive));
    // The next opening runs its own statement and shows its lines.
    recorder.entries.clear();
    QString caption;
    whenModalOpen<HistoryViewer>([&](HistoryViewer *w) {
        shown = w->lines();
        caption = w->windowTitle();
    });
    // After clearing the record, this opening must show its own row and caption and raise no
    // message, so nothing is left over from the failed run.
    HistoryViewer::view(
        *m_ts, nullptr,
        {QStringLiteral("Observações do título"), QStringLiteral("SELECT Texto AS OBSERVACAO FROM Nota WHERE Seq = 2"), {}});
    QCOMPARE(shown, QStringList{QStringLiteral("segunda linha da observação")});
    QCOMPARE(caption, QStringLiteral("Observações do título"));
    QCOMPARE(recorder.entries.size(), 0);
}

void TestViewers::textViewerFlowsTheBody_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The CR LF pair becomes two blanks and the tab one, so "Prezados,"+CRLF+"segue o
    // relatório."+TAB+"Att." shows as "Prezados,  segue o relatório. Att.".
    QTest::newRow("line breaks and tab become blanks")
        << QStringLiteral("SELECT Texto AS OBSERVACAO FROM Nota WHERE Seq = 3") << QStringLiteral("Prezados,  segue o relatório. Att.");
    // Only the first column of the first row is shown. Ordered by Seq, that is row 1's Texto, and
    // the Seq column is ignored.
    QTest::newRow("first column of the first row")
        << QStringLiteral("SELECT Texto, Seq FROM Nota ORDER BY Seq") << QStringLiteral("C:\\anexos\\contrato d'água.pdf");
    QTest::newRow("no row leaves the box empty") << QStringLiteral("SELECT Texto FROM Nota WHERE 1 = 0") << QString();
}

void TestViewers::textViewerFlowsTheBody()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QString shown;
    QStringList cut;
    bool readOnly = false;
    whenModalOpen<VariableTextViewer>([&](VariableTextViewer *w) {
        shown = w->text();
        // The body box is looked up by its object name, and the test requires it to be read-only.
        readOnly = w->findChild<QPlainTextEdit *>(QStringLiteral("txtObservações"))->isReadOnly();
        cut = cutTexts(w);
        // The empty case saves no screenshot.
        if (!expected.isEmpty())
            saveScreenshot(w, QStringLiteral("frmConsTextoVarEm"));
        // Escape must close the dialog.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    VariableTextViewer::view(*m_ts, nullptr, {QStringLiteral("Consulte o corpo da mensagem"), sql, {}});
    QCOMPARE(shown, expected);
    QVERIFY(readOnly);
    QCOMPARE(cut, QStringList());
}

GTR_TEST_MAIN(TestViewers)
#include "tst_viewers.moc"
