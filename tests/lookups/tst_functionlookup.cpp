// F2 in the functions consult's search field: the generic look-up the desktop installs lists
// the catalogue's descriptions and hands the chosen one back; on SQLite and PostgreSQL.
#include "lookups/ui/LookupScreens.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "lookups/ui/CodeLookup.h"
#include "TestSession.h"
#include "shell/ui/FunctionsConsultScreen.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableView>

using namespace gtr;
using namespace gtr::test;

// Checks that F2 in the functions consult's initial field opens a CodeLookup captioned "Selecione
// uma Função", lists each distinct catalogue description once, and puts the chosen description
// back into the field. The test seeds three KORAMENUSEL rows, two of which share a description. It
// then drives the dialog from a whenModalOpen callback, follows focus on to the consult button,
// and checks the query's row count and that nothing was prompted. It runs once for each backend
// row from addBackendRows.
class TestFunctionLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SetLayoutScreenSize(referenceScreenSize());
        registerLookupScreens();
    }
    // Clears the lookup chooser with an empty value once all rows have run, so it is not left set
    // for what runs after this test case.
    void cleanupTestCase() { FunctionsConsultScreen::setLookupChooser({}); }
    void chosenDescriptionIsSearched_data() { addBackendRows(); }
    void chosenDescriptionIsSearched();
};

void TestFunctionLookup::chosenDescriptionIsSearched()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    ts.context().matricula = padCode(QStringLiteral("ANA"), 15);
    ts.context().codigoEmp = QStringLiteral("01");
    TestDatabase &tdb = ts.database();
    // A11 and A12 share "9.1.1- Fornecedores", so the look-up should show that description on one
    // line while the later search still finds both.
    for (const auto &[code, description] :
         {std::pair{"F11", "10.1.1- Rateio de Despesas"}, std::pair{"A11", "9.1.1- Fornecedores"}, std::pair{"A12", "9.1.1- Fornecedores"}})
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('%1', '%2', 'mnuX', 'Outro')")
                             .arg(padCode(QString::fromLatin1(code), 8), padCode(QString::fromUtf8(description), 80))));
    FunctionsConsultScreen w(ts);
    auto *txtFuncaoInicial = w.findChild<QLineEdit *>(QStringLiteral("txtFuncaoInicial"));
    auto *cmdConsultar = w.findChild<QPushButton *>(QStringLiteral("cmdConsultar"));
    auto *grdconsulta = w.findChild<QTableView *>(QStringLiteral("grdconsulta"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), txtFuncaoInicial);

    QString caption;
    QStringList listed;
    // Armed before the F2 below: that key click returns only after the modal dialog closes, so
    // caption and listed are already filled when the comparisons run.
    whenModalOpen<CodeLookup>([&](CodeLookup *lookup) {
        caption = lookup->windowTitle();
        QTableView *grid = lookup->grid();
        int chosen = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            listed << grid->model()->index(r, 0).data().toString().trimmed();
            // Only one listed line starts with "9.1.1" once duplicates are merged; that row is
            // chosen.
            if (listed.last().startsWith(QLatin1String("9.1.1")))
                chosen = r;
        }
        grid->setCurrentIndex(grid->model()->index(chosen, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QTest::keyClick(txtFuncaoInicial, Qt::Key_F2);
    QCOMPARE(caption, QStringLiteral("Selecione uma Função"));
    // One line per description.
    listed.sort();
    QCOMPARE(listed, (QStringList{"10.1.1- Rateio de Despesas", "9.1.1- Fornecedores"}));
    QCOMPARE(txtFuncaoInicial->text().trimmed(), QStringLiteral("9.1.1- Fornecedores"));
    // The field's Enter ran: on to "&Consultar".
    QTRY_COMPARE(w.focusWidget(), cmdConsultar);
    QTest::mouseClick(cmdConsultar, Qt::LeftButton);
    // Searching on the returned description matches both A11 and A12, hence two rows.
    QCOMPARE(grdconsulta->model()->rowCount(), 2);
    QVERIFY(ts.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestFunctionLookup)
#include "tst_functionlookup.moc"
