/*
 * Drives the generic CodeLookup from a minimal screen built with FormBuilder. F2 on the company
 * field opens the look-up over the Empresa table, and acceptLookup feeds the result back into that
 * field. Each data row picks a row by Enter or by double-click, or dismisses the dialog with Esc,
 * once per available backend. The test then checks the caption, the listed codes and the field
 * text. It also checks how often the field's validation ran, where focus went, the label colour,
 * the company name copied into txtNome, and that nothing was prompted.
 */
#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/Screen.h"
#include "shell/ui/ScreenConventions.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "ScreenChecks.h"
#include "TestMain.h"
#include "TestSession.h"
#include "shell/ui/FormBuilder.h"
#include "lookups/ui/CodeLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

using namespace gtr;
using namespace gtr::test;

namespace {

// A screen as the module writes them: a company code whose F2 opens the generic look-up and
// whose Enter validation shows the company's name, then a name field and "&Fim".
class frmTabTeste : public Screen {
public:
    QLabel *lblEmpresa;
    QLineEdit *txtEmpresa;
    QLabel *lblNome;
    QLineEdit *txtNome;
    QPushButton *cmdFim;
    // Text of the company field at each run of its validation, in order; the test counts runs with
    // it.
    QStringList validated;

    explicit frmTabTeste(Session &session) : Screen(session, QStringLiteral("frmTabTeste"))
    {
        FormBuilder form(this);
        lblEmpresa = form.label(QStringLiteral("Empresa"), QStringLiteral("lblEmpresa"));
        txtEmpresa = form.codeField(QStringLiteral("txtEmpresa"), 2);
        lblNome = form.label(QStringLiteral("Nome"), QStringLiteral("lblNome"));
        txtNome = form.textField(QStringLiteral("txtNome"));
        cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
        form.row(lblEmpresa, {txtEmpresa}, false);
        form.row(lblNome, {txtNome});
        form.buttons({cmdFim});

        // The validator records the text, looks up the company name and refuses with a message
        // when it comes back blank. On success it copies the trimmed name into txtNome, which is
        // where the test then expects focus.
        addField(txtEmpresa, QStringLiteral("Informe o código da Empresa. F2 - Consulta Empresas"), lblEmpresa,
                 [this] {
                     validated << txtEmpresa->text();
                     const QString nome = GetEmpresaDesc(txtEmpresa->text(), QStringLiteral("N"));
                     if (nome.trimmed().isEmpty())
                         return refuse(txtEmpresa, QStringLiteral("Empresa inválida."));
                     txtNome->setText(nome.trimmed());
                     return true;
                 },
                 {txtNome});
        addField(txtNome, QStringLiteral("Informe o nome."), lblNome, {}, {cmdFim});
        addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
    }

protected:
    // Only the company field has a look-up; F2 on any other field does nothing here.
    void f2Pressed(QWidget *field) override
    {
        if (field != txtEmpresa)
            return;
        // CodeLookup::choose runs the dialog over the given SQL with the caption the test expects,
        // and acceptLookup takes its result for txtEmpresa; the Esc row checks that nothing
        // reaches the field then.
        acceptLookup(
            txtEmpresa,
            CodeLookup::choose(
                m_session, this,
                {QStringLiteral("Selecione uma Empresa"), QStringLiteral("SELECT Codigo, Nome FROM Empresa ORDER BY Codigo"), {}}));
    }
};

// Three companies, 01 to 03, already in the order the look-up's ORDER BY Codigo lists them.
bool fillEmpresa(TestDatabase &tdb)
{
    return tdb.exec(QStringList{
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('01', 'Alfa Indústria')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('02', 'Beta Serviços')"),
        QStringLiteral("INSERT INTO Empresa (Codigo, Nome) VALUES ('03', 'Gama Comércio')"),
    });
}

// The colour a label paints its text with; compared before and after a choice to see whether the
// field was marked accepted.
QColor labelColour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

// What a real double-click delivers: press, release, double-click, release.
void doubleClick(QWidget *widget, QPoint position)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}


} // namespace

class TestLookupFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    // Resets the layout size with an empty QSize after all rows.
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void f2LookupReturnsCode_data();
    void f2LookupReturnsCode();
};

void TestLookupFlow::f2LookupReturnsCode_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("how");
    // row is the grid row to act on, counted from 0; code and name are empty when no choice is
    // expected.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    for (const QString &b : availableBackends()) {
        // Enter row: from the first row, one Down key lands on row 1, code 02.
        QTest::newRow(qPrintable(backendRowName(b, "Enter on a row"))) << b << "enter" << 1 << "02"
                                                                       << "Beta Serviços";
        // The double-click goes on column 1 of row 2, so the pick does not rest on the code
        // column.
        QTest::newRow(qPrintable(backendRowName(b, "double-click on a row"))) << b << "double-click" << 2 << "03"
                                                                              << "Gama Comércio";
        // Esc is pressed with row 2 current, showing that a current row alone chooses nothing.
        QTest::newRow(qPrintable(backendRowName(b, "Esc chooses nothing"))) << b << "escape" << 2 << QString() << QString();
    }
}

void TestLookupFlow::f2LookupReturnsCode()
{
    QFETCH(QString, backend);
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(QString, name);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    QVERIFY(fillEmpresa(ts.database()));
    RecordingPrompter &recorder = ts.prompter();

    frmTabTeste s(ts);
    s.show();
    s.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    s.txtEmpresa->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), s.txtEmpresa);
    // A stray "9" typed first lets the Esc case prove that the text stays as it was.
    QTest::keyClicks(s.txtEmpresa, QStringLiteral("9"));
    const QColor normalLabel = labelColour(s.lblEmpresa);

    QString caption;
    QStringList listed;
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        caption = lookup->windowTitle();
        QTableView *grid = lookup->grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString();
        if (how == QLatin1String("enter")) {
            // Down keys count from the first row, which is current when the dialog opens, as the
            // Enter row's expected 02 requires.
            for (int r = 0; r < row; ++r)
                QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == QLatin1String("double-click")) {
            doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row, 1)).center());
        } else {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Escape);
        }
    });
    QTest::keyClick(s.txtEmpresa, Qt::Key_F2);

    QCOMPARE(caption, QStringLiteral("Selecione uma Empresa"));
    QCOMPARE(listed, (QStringList{"01", "02", "03"}));
    // No modal dialog may be left open once F2's key click returns.
    QVERIFY(!QApplication::activeModalWidget());
    if (code.isEmpty()) {
        // What is still queued runs now; nothing more may come of it.
        QCoreApplication::processEvents();
        QCOMPARE(s.txtEmpresa->text(), QStringLiteral("9"));
        QCOMPARE(s.validated, QStringList());
        QCOMPARE(s.focusWidget(), s.txtEmpresa);
        QCOMPARE(labelColour(s.lblEmpresa), normalLabel);
        QCOMPARE(s.txtNome->text(), QString());
    } else {
        QCOMPARE(s.txtEmpresa->text(), code);
        // The look-up's Enter ran the field's own validation, once, on the chosen code.
        QTRY_COMPARE(s.validated, QStringList{code});
        QTRY_COMPARE(s.focusWidget(), s.txtNome);
        QCOMPARE(labelColour(s.lblEmpresa), acceptedLabelColour());
        QCOMPARE(s.txtNome->text(), name);
        // What is still queued runs now; nothing more may come of it.
        QCoreApplication::processEvents();
        // Still one run after the queue is drained, so the choice did not set off a second
        // validation.
        QCOMPARE(s.validated.size(), 1);
    }
    // On failure, the message joins every prompt that was recorded.
    QVERIFY2(recorder.entries.isEmpty(), qPrintable(recorder.texts().join(QStringLiteral(" | "))));
}

GTR_TEST_MAIN(TestLookupFlow)
#include "tst_lookupflow.moc"
