// F2 in the functions consult's search field: the generic look-up the desktop installs lists
// the catalogue's descriptions and hands the chosen one back; on SQLite and PostgreSQL.
#include "LookupScreens.h"
#include "Prompter.h"
#include "Relayout.h"
#include "ScreenChecks.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmGridAll.h"
#include "frmGridConFun.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace gtr;
using namespace gtr::test;

class TestFunctionLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SetLayoutScreenSize(referenceScreenSize());
        registerLookupScreens();
    }
    void cleanupTestCase() { frmGridConFun::setLookupOpener({}); }
    void init()
    {
        resetSession();
        session().matricula = padCode(QStringLiteral("ANA"), 15);
        session().codigoEmp = QStringLiteral("01");
    }
    void chosenDescriptionIsSearched_data() { addBackendRows(); }
    void chosenDescriptionIsSearched();
};

void TestFunctionLookup::chosenDescriptionIsSearched()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    for (const auto &[code, description] : {std::pair{"F11", "10.1.1- Rateio de Despesas"}, std::pair{"A11", "9.1.1- Fornecedores"},
                                            std::pair{"A12", "9.1.1- Fornecedores"}})
        QVERIFY(tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('%1', '%2', 'mnuX', 'Outro')")
                             .arg(padCode(QString::fromLatin1(code), 8), padCode(QString::fromUtf8(description), 80))));
    ScopedRecordingPrompter recorder;
    frmGridConFun w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFuncaoInicial);

    QString caption;
    QStringList listed;
    whenModalOpen<frmGridAll>([&](frmGridAll *lookup) {
        caption = lookup->windowTitle();
        QTableWidget *grid = lookup->grid();
        int chosen = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            listed << grid->item(r, 0)->text().trimmed();
            if (listed.last().startsWith(QLatin1String("9.1.1")))
                chosen = r;
        }
        grid->setCurrentCell(chosen, 0);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QTest::keyClick(w.txtFuncaoInicial, Qt::Key_F2);
    QCOMPARE(caption, QStringLiteral("Selecione uma Função"));
    // One line per description.
    listed.sort();
    QCOMPARE(listed, (QStringList{"10.1.1- Rateio de Despesas", "9.1.1- Fornecedores"}));
    QCOMPARE(w.txtFuncaoInicial->text().trimmed(), QStringLiteral("9.1.1- Fornecedores"));
    // The field's Enter ran: on to "&Consultar".
    QTRY_COMPARE(w.focusWidget(), w.cmdConsultar);
    QVERIFY(w.consultar());
    QCOMPARE(w.grdconsulta->rowCount(), 2);
    QVERIFY(recorder->entries.isEmpty());
}

GTR_TEST_MAIN(TestFunctionLookup)
#include "tst_functionlookup.moc"
