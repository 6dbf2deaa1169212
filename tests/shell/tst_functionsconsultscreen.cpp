// "Consulta Funções": listing, red rows of this module, the module-only list, the menus a
// listed heading opens, printing; on SQLite and PostgreSQL.
#include "DbSession.h"
#include "DesktopServices.h"
#include "Prompter.h"
#include "Relayout.h"
#include "ScreenChecks.h"
#include "ServiceScreens.h"
#include "SessionContext.h"
#include "SqlText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmGridConFun.h"
#include "mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = padCode(QStringLiteral("ANA"), 15);
const QColor kRed(255, 0, 0);

struct Function {
    const char *code, *description, *name, *module;
};
const Function kCatalogue[] = {
    {"F1", "10.1- &Tabelas", "mnuTabGtr", "Gestão de Resultados"},
    {"F11", "10.1.1- Rateio de Despesas", "mnuTabGtrRatD", "Gestão de Resultados"},
    {"F13", "10.1.3- Rateio de Receitas", "mnuTabGtrRatR", "Gestão de Resultados"},
    {"F2", "10.2- &Movimento", "mnuMovGtr", "Gestão de Resultados"},
    {"F21", "10.2.1- Calcula Rateio de Despesas", "mnuMovGtrRatD", "Gestão de Resultados"},
    {"A1", "9.1- &Cadastros", "mnuCadCpg", "Contas a Pagar"},
    {"A11", "9.1.1- Fornecedores", "mnuCadCpgFor", "Contas a Pagar"},
};

bool buildCatalogue(TestDatabase &tdb)
{
    for (const Function &f : kCatalogue)
        if (!tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('%1', '%2', '%3', '%4')")
                          .arg(padCode(QString::fromLatin1(f.code), 8), padCode(QString::fromUtf8(f.description), 80),
                               padCode(QString::fromLatin1(f.name), 80), padCode(QString::fromUtf8(f.module), 80))))
            return false;
    return true;
}

bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Each row as "text|module|code", with " [red]" and " [underlined]" where they apply.
QStringList rows(const QTableWidget *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QString line = cell(grid, r, 0) + QLatin1Char('|') + cell(grid, r, 1) + QLatin1Char('|') + cell(grid, r, 2);
        const QTableWidgetItem *item = grid->item(r, 0);
        const QTableWidgetItem *module = grid->item(r, 1);
        if (item && item->data(Qt::ForegroundRole).isValid() && item->foreground().color() == kRed
            && module && module->foreground().color() == kRed)
            line += QStringLiteral(" [red]");
        if (item && item->font().underline())
            line += QStringLiteral(" [underlined]");
        out << line;
    }
    return out;
}

int rowOf(const QTableWidget *grid, const QString &code)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (cell(grid, r, 2) == code)
            return r;
    return -1;
}

const QString kModule = QStringLiteral("Gestão de Resultados");
const QStringList kAllRows = {
    "--9.1- Cadastros|Contas a Pagar|A1 [underlined]",
    "---9.1.1- Fornecedores|Contas a Pagar|A11",
    "--10.1- Tabelas|" + kModule + "|F1 [underlined]",
    "---10.1.1- Rateio de Despesas|" + kModule + "|F11 [red]",
    "---10.1.3- Rateio de Receitas|" + kModule + "|F13 [red]",
    "--10.2- Movimento|" + kModule + "|F2 [underlined]",
    "---10.2.1- Calcula Rateio de Despesas|" + kModule + "|F21 [red]",
};
} // namespace

class TestFunctionsConsultScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SetLayoutScreenSize(referenceScreenSize());
        registerServiceScreens();
    }
    void init()
    {
        resetSession();
        session().matricula = kUser;
        session().codigoEmp = QStringLiteral("01");
        session().empresaNome = QStringLiteral("EMPRESA ALFA   ");
        session().empresaNomeAbrev = QStringLiteral("ALFA");
    }
    void cleanup() { frmGridConFun::setLookupOpener({}); }
    void listsWithOwnRowsInRed_data() { addBackendRows(); }
    void listsWithOwnRowsInRed();
    void moduleOnly_data() { addBackendRows(); }
    void moduleOnly();
    void nothingFound();
    void rowMenus();
    void keys();
    void prints();
    void realDisplay();
};

void TestFunctionsConsultScreen::listsWithOwnRowsInRed()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    mdiMain window;
    // The menu entry opens the screen.
    QVERIFY(qobject_cast<frmGridConFun *>(window.openScreen(QStringLiteral("mnuGridConFun"))));
    frmGridConFun screen;
    frmGridConFun *w = &screen;
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Consulta Funções - ANA (EMPRESA ALFA) - ")));
    QCOMPARE(w->txtArqMatr->text(), QStringLiteral("AutorizaMatr"));
    QCOMPARE(w->txtArqMenu->text(), QStringLiteral("KoraMenuSel"));
    QVERIFY(w->chkTodos->isChecked());
    QVERIFY(!w->chkModuloAtual->isChecked());
    QVERIFY(!w->cmdImprimir->isEnabled());
    QVERIFY(showActive(screen));
    QTest::mouseClick(w->cmdConsultar, Qt::LeftButton);
    QCOMPARE(rows(w->grdconsulta), kAllRows);
    QVERIFY(w->grdconsulta->isVisible());
    QVERIFY(w->cmdImprimir->isEnabled());
    QVERIFY(w->lblAtual->isVisible());
    QCOMPARE(w->grdconsulta->horizontalHeaderItem(0)->text(), QStringLiteral("Descrição"));
    QCOMPARE(w->grdconsulta->horizontalHeaderItem(1)->text(), QStringLiteral("Módulo"));
    QCOMPARE(w->grdconsulta->columnWidth(2), 0);
    QCOMPARE(w->grdconsulta->columnWidth(3), 0);
    QCOMPARE(cutTexts(w), QStringList());
    saveScreenshot(w, QStringLiteral("frmGridConFun"));
    QVERIFY(recorder->entries.isEmpty());
}

void TestFunctionsConsultScreen::moduleOnly()
{
    QFETCH(QString, backend);
    TestDatabase tdb(backend);
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    mdiMain window;
    frmGridConFun w;
    QVERIFY(showActive(w));
    QVERIFY(w.consultar());
    // A click on the box re-runs the listed query.
    QTest::mouseClick(w.chkModuloAtual, Qt::LeftButton);
    QVERIFY(w.chkModuloAtual->isChecked());
    QVERIFY(!w.lblAtual->isVisible());
    QVERIFY(!w.lblCorAtual->isVisible());
    QCOMPARE(rows(w.grdconsulta), (QStringList{"---10.1.1- Rateio de Despesas|" + kModule + "|F11",
                                               "---10.1.3- Rateio de Receitas|" + kModule + "|F13",
                                               "---10.2.1- Calcula Rateio de Despesas|" + kModule + "|F21"}));
    // Nothing of this module left: the list is emptied, headings included, and stays hidden.
    w.txtFuncaoInicial->setText(QStringLiteral("Fornecedores"));
    QVERIFY(w.consultar());
    QCOMPARE(w.grdconsulta->rowCount(), 0);
    QCOMPARE(w.grdconsulta->horizontalHeaderItem(0)->text(), QString());
    QVERIFY(w.grdconsulta->isHidden());
    // "&Limpar" puts the boxes back without a query.
    QTest::mouseClick(w.cmdLimpar, Qt::LeftButton);
    QVERIFY(!w.chkModuloAtual->isChecked());
    QVERIFY(w.chkTodos->isChecked());
    QVERIFY(w.lblAtual->isVisible());
    QVERIFY(w.txtFuncaoInicial->text().isEmpty());
    QVERIFY(!w.cmdImprimir->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtFuncaoInicial);
    // With nothing listed, a click on a box only moves on to "&Consultar".
    QTest::mouseClick(w.chkTodos, Qt::LeftButton);
    QVERIFY(w.grdconsulta->isHidden());
    QCOMPARE(QApplication::focusWidget(), w.cmdConsultar);
    QVERIFY(recorder->entries.isEmpty());
}

void TestFunctionsConsultScreen::nothingFound()
{
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    frmGridConFun w;
    QVERIFY(showActive(w));
    w.txtFuncaoInicial->setText(QStringLiteral("Inexistente"));
    QVERIFY(w.consultar());
    QCOMPARE(recorder->texts(), QStringList{"Não existe informação para os parâmetros informados."});
    QCOMPARE(recorder->entries.first().icon, Prompter::Icon::Warning);
    QVERIFY(w.grdconsulta->isHidden());
    QVERIFY(!w.cmdImprimir->isEnabled());
    QVERIFY(w.cmdConsultar->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFuncaoInicial);
}

void TestFunctionsConsultScreen::rowMenus()
{
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    mdiMain window;
    frmGridConFun w;
    QVERIFY(showActive(w));
    QVERIFY(w.consultar());
    QTableWidget *grid = w.grdconsulta;
    // Another module's heading.
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("A1")), QPoint(10, 10)), nullptr);
    // A function, not a heading.
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("F11")), QPoint(10, 10)), nullptr);
    // This module's heading opens its menu of the main window.
    QMenu *menu = w.openRowMenu(rowOf(grid, QStringLiteral("F1")), QPoint(10, 10));
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuTabGtr"));
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // A heading the user may not open.
    window.menuEntry(QStringLiteral("mnuMovGtr"))->setVisible(false);
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("F2")), QPoint(10, 10)), nullptr);
    QCOMPARE(recorder->texts(), (QStringList{"Opção selecionada pertence ao módulo: Contas a Pagar",
                                             "Selecione uma opção de menu (opção sublinhada)",
                                             "Não tem permissão para a opção selecionada"}));
    // The double-click itself.
    const int row = rowOf(grid, QStringLiteral("A1"));
    grid->scrollTo(grid->model()->index(row, 0));
    // What a real double-click delivers: press, release, double-click, release.
    const QPoint centre = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(recorder->texts().size(), 4);
    QCOMPARE(recorder->texts().last(), QStringLiteral("Opção selecionada pertence ao módulo: Contas a Pagar"));
}

void TestFunctionsConsultScreen::keys()
{
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    QStringList opened;
    frmGridConFun::setLookupOpener([&opened](QWidget *caller) {
        opened << caller->objectName() + QLatin1Char('|') + handOff().lookupCaption + QLatin1Char('|') + handOff().lookupSql;
    });
    frmGridConFun w;
    QVERIFY(showActive(w));
    w.txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFuncaoInicial);
    QCOMPARE(w.statusLine()->text(), QStringLiteral("Informe a descrição da função que deseja consultar. Use % ou _ para definir "
                                                    "filtros. F2 - Consulta Funções"));
    QTest::keyClick(w.txtFuncaoInicial, Qt::Key_F2);
    QCOMPARE(opened, QStringList{"frmGridConFun|Selecione uma Função|SELECT DISTINCT Descricao AS CODIGO, Modulo AS NOME FROM "
                                 "KoraMenuSel ORDER BY 1 "});
    // Enter on a box acts as a click; with nothing listed it moves on to "&Consultar".
    w.chkModuloAtual->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.chkModuloAtual);
    QTest::keyClick(w.chkModuloAtual, Qt::Key_Return);
    QVERIFY(w.chkModuloAtual->isChecked());
    QVERIFY(w.lblAtual->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), w.cmdConsultar);
    QVERIFY(w.grdconsulta->isHidden());
    w.chkModuloAtual->setChecked(false);
    w.txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFuncaoInicial);
    // Enter makes the text safe and goes on to "&Consultar".
    QTest::keyClicks(w.txtFuncaoInicial, QStringLiteral("Rateio d'"));
    QTest::keyClick(w.txtFuncaoInicial, Qt::Key_Return);
    QCOMPARE(w.txtFuncaoInicial->text(), QStringLiteral("Rateio d "));
    QTRY_COMPARE(QApplication::focusWidget(), w.cmdConsultar);
    // F2 in the list copies the selection; the heading above the function is listed first.
    w.txtFuncaoInicial->setText(QStringLiteral("Fornecedores"));
    QVERIFY(w.consultar());
    QApplication::clipboard()->clear();
    w.grdconsulta->selectRow(1);
    QTest::keyClick(w.grdconsulta, Qt::Key_F2);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("---9.1.1- Fornecedores\tContas a Pagar\t\r"));
    QVERIFY(recorder->entries.isEmpty());
}

void TestFunctionsConsultScreen::prints()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    mdiMain window;
    frmGridConFun w;
    QVERIFY(showActive(w));
    w.txtFuncaoInicial->setText(QStringLiteral("Rateio"));
    QVERIFY(w.consultar());
    QTemporaryDir dir;
    PrintChoice choice;
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("funcoes.pdf"));
    choice.landscape = true;
    recorder->printAnswers << choice;
    QVERIFY(w.imprimir());
    QCOMPARE(QApplication::focusWidget(), w.cmdFim);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), choice.pdfFile, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("GTR - EMPRESA ALFA PÁGINA : 1")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("RELAÇÃO DE FUNÇÕES DE TODOS OS MÓDULOS MOSTRANDO MENUS INDEPENDENTE DA PESQUISA DATA :")));
    QVERIFY(text.contains(QStringLiteral("DESCRIÇÃO DA FUNÇÃO: Rateio DESCRIÇÃO MÓDULO")));
    QVERIFY(text.contains(QStringLiteral("* --10.1- Tabelas Gestão de Resultados")));
    QVERIFY(text.contains(QStringLiteral("---10.1.1- Rateio de Despesas Gestão de Resultados")));
}

void TestFunctionsConsultScreen::realDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    TestDatabase tdb;
    QVERIFY2(tdb.ok(), qPrintable(tdb.error()));
    QVERIFY(buildCatalogue(tdb));
    ScopedRecordingPrompter recorder;
    mdiMain window;
    // No window manager: the geometry is set explicitly.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *w = qobject_cast<frmGridConFun *>(window.openScreen(QStringLiteral("mnuGridConFun")));
    QVERIFY(w);
    QVERIFY(w->consultar());
    QCOMPARE(rows(w->grdconsulta), kAllRows);
    QApplication::processEvents();
    saveScreenScreenshot(QStringLiteral("frmGridConFun-tela"));
    // A listed heading of this module opens its menu where the pointer is.
    const int row = rowOf(w->grdconsulta, QStringLiteral("F1"));
    const QRect cellRect = w->grdconsulta->visualRect(w->grdconsulta->model()->index(row, 0));
    QMenu *menu = w->openRowMenu(row, w->grdconsulta->viewport()->mapToGlobal(cellRect.center()));
    QVERIFY(menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QApplication::processEvents();
    saveScreenScreenshot(QStringLiteral("frmGridConFun-menu"));
    menu->close();
    QVERIFY(recorder->entries.isEmpty());
}

GTR_TEST_MAIN(TestFunctionsConsultScreen)
#include "tst_functionsconsultscreen.moc"
