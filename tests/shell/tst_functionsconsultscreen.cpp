// "Consulta Funções": listing, red rows of this module, the module-only list, the menus a
// listed heading opens, printing; on SQLite and PostgreSQL.
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "shell/ui/Relayout.h"
#include "ScreenChecks.h"
#include "shell/ui/ServiceScreens.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "data/Session.h"
#include "TestDb.h"
#include "TestSession.h"
#include "TestMain.h"
#include "shell/ui/FunctionsConsultScreen.h"
#include "shell/ui/MainWindow.h"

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
#include <QTableView>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

namespace {
const QString kUser = padCode(QStringLiteral("ANA"), 15);
// isRed compares against this exact colour, so any other shade in the foreground role counts as
// not red.
const QColor kRed(255, 0, 0);

// One catalogue entry: code, menu description, menu object name and module. A description may hold
// an "&", which the listed rows show without it: "10.1- &Tabelas" becomes "--10.1- Tabelas" in
// kAllRows.
struct Function {
    const char *code, *description, *name, *module;
};
// Five entries belong to the module used as the current one and two to another. The codes with one
// digit after the letter (F1, F2, A1) come out as underlined headings in kAllRows, and the longer
// codes come out as functions.
const Function kCatalogue[] = {
    {"F1", "10.1- &Tabelas", "mnuTabGtr", "Gestão de Resultados"},
    {"F11", "10.1.1- Rateio de Despesas", "mnuTabGtrRatD", "Gestão de Resultados"},
    {"F13", "10.1.3- Rateio de Receitas", "mnuTabGtrRatR", "Gestão de Resultados"},
    {"F2", "10.2- &Movimento", "mnuMovGtr", "Gestão de Resultados"},
    {"F21", "10.2.1- Calcula Rateio de Despesas", "mnuMovGtrRatD", "Gestão de Resultados"},
    {"A1", "9.1- &Cadastros", "mnuCadCpg", "Contas a Pagar"},
    {"A11", "9.1.1- Fornecedores", "mnuCadCpgFor", "Contas a Pagar"},
};

// Inserts each entry into KORAMENUSEL, with every field passed through padCode at widths 8, 80, 80
// and 80. It returns false at the first failed insert, so the caller's QVERIFY stops the test
// before any screen is built. The values go straight into the SQL text, so no entry may contain a
// quote.
bool buildCatalogue(TestDatabase &tdb)
{
    for (const Function &f : kCatalogue)
        if (!tdb.exec(QStringLiteral("INSERT INTO KORAMENUSEL (Funcao, Descricao, Nome, Modulo) VALUES ('%1', '%2', '%3', '%4')")
                          .arg(padCode(QString::fromLatin1(f.code), 8), padCode(QString::fromUtf8(f.description), 80),
                               padCode(QString::fromLatin1(f.name), 80), padCode(QString::fromUtf8(f.module), 80))))
            return false;
    return true;
}

// Tests that type or click need the window active so that focus and key events land on it. Returns
// whether activation happened within QTest's default wait.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Reads the display text through the model, so it sees what the model holds rather than what is
// painted.
QString cell(const QTableView *grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

// An unset foreground role gives an invalid QVariant, which counts as not red.
bool isRed(const QTableView *grid, int row, int column)
{
    const QVariant colour = grid->model()->index(row, column).data(Qt::ForegroundRole);
    return colour.isValid() && colour.value<QColor>() == kRed;
}

// Each row as "text|module|code", with " [red]" and " [underlined]" where they apply.
QStringList rows(const QTableView *grid)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QString line = cell(grid, r, 0) + QLatin1Char('|') + cell(grid, r, 1) + QLatin1Char('|') + cell(grid, r, 2);
        // A row is tagged red only when both its description cell and its module cell are red.
        if (isRed(grid, r, 0) && isRed(grid, r, 1))
            line += QStringLiteral(" [red]");
        // The underline comes from the font role of the description cell. An unset font role gives
        // a default QFont, which has no underline.
        if (grid->model()->index(r, 0).data(Qt::FontRole).value<QFont>().underline())
            line += QStringLiteral(" [underlined]");
        out << line;
    }
    return out;
}

// Matches on the third column, which holds the function code. Returns -1 when no row has that
// code.
int rowOf(const QTableView *grid, const QString &code)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (cell(grid, r, 2) == code)
            return r;
    return -1;
}

// The screen's controls, found by their names.
struct Controls {
    // Each pointer is looked up once, by object name, when Controls is built. findChild gives null
    // when no child has that name.
    explicit Controls(QWidget &w)
        : txtFuncaoInicial(w.findChild<QLineEdit *>(QStringLiteral("txtFuncaoInicial"))),
          txtArqMatr(w.findChild<QLineEdit *>(QStringLiteral("txtArqMatr"))),
          txtArqMenu(w.findChild<QLineEdit *>(QStringLiteral("txtArqMenu"))),
          chkTodos(w.findChild<QCheckBox *>(QStringLiteral("chkTodos"))),
          chkModuloAtual(w.findChild<QCheckBox *>(QStringLiteral("chkModuloAtual"))),
          lblCorAtual(w.findChild<QLabel *>(QStringLiteral("lblCorAtual"))), lblAtual(w.findChild<QLabel *>(QStringLiteral("lblAtual"))),
          grdconsulta(w.findChild<QTableView *>(QStringLiteral("grdconsulta"))),
          cmdImprimir(w.findChild<QPushButton *>(QStringLiteral("cmdImprimir"))),
          cmdConsultar(w.findChild<QPushButton *>(QStringLiteral("cmdConsultar"))),
          cmdLimpar(w.findChild<QPushButton *>(QStringLiteral("cmdLimpar"))), cmdFim(w.findChild<QPushButton *>(QStringLiteral("cmdFim")))
    {
    }
    QLineEdit *txtFuncaoInicial, *txtArqMatr, *txtArqMenu;
    QCheckBox *chkTodos, *chkModuloAtual;
    QLabel *lblCorAtual, *lblAtual;
    QTableView *grdconsulta;
    QPushButton *cmdImprimir, *cmdConsultar, *cmdLimpar, *cmdFim;
    // Clicks "&Consultar" the way a user would, so the button must be shown and enabled.
    void consult() const { QTest::mouseClick(cmdConsultar, Qt::LeftButton); }
};

// Sets the user to kUser and the company to "01". The company name keeps its trailing spaces,
// which the title must not show.
void setUser(SessionContext &context)
{
    context.matricula = kUser;
    context.codigoEmp = QStringLiteral("01");
    context.empresaNome = QStringLiteral("EMPRESA ALFA   ");
    context.empresaNomeAbrev = QStringLiteral("ALFA");
}

// The module of the five F entries. In kAllRows only its functions are red, while the headings of
// both modules are underlined.
const QString kModule = QStringLiteral("Gestão de Resultados");
// The full listing, in the order the grid is expected to show it. Headings carry two dashes and
// their functions three.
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
        // Fixes the layout screen size and registers the service screens before any window is
        // built.
        SetLayoutScreenSize(referenceScreenSize());
        registerServiceScreens();
    }
    // keys() installs a lookup chooser whose lambda captures a local list by reference. Putting
    // back an empty chooser after every test means that lambda cannot be called once the list is
    // gone.
    void cleanup() { FunctionsConsultScreen::setLookupChooser({}); }
    // Each data row supplies the backend name that the test reads with QFETCH.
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
    TestSession ts(backend);
    // ok() is false when the session could not be opened, and the failure then shows the error
    // text.
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    // The main window supplies the menu entry that openScreen resolves.
    MainWindow window(ts);
    // The menu entry opens the screen.
    QVERIFY(qobject_cast<FunctionsConsultScreen *>(window.openScreen(QStringLiteral("mnuGridConFun"))));
    // A separate screen instance is checked, so these checks do not depend on how the window shows
    // the screen it opened.
    FunctionsConsultScreen screen(ts);
    FunctionsConsultScreen *w = &screen;
    const Controls c(screen);
    // The title shows "ANA" and the company name without its trailing spaces; the text after the
    // last " - " is not checked.
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Consulta Funções - ANA (EMPRESA ALFA) - ")));
    QCOMPARE(c.txtArqMatr->text(), QStringLiteral("AutorizaMatr"));
    QCOMPARE(c.txtArqMenu->text(), QStringLiteral("KoraMenuSel"));
    QVERIFY(c.chkTodos->isChecked());
    QVERIFY(!c.chkModuloAtual->isChecked());
    // Nothing is listed yet, so printing stays off until a query fills the grid.
    QVERIFY(!c.cmdImprimir->isEnabled());
    QVERIFY(showActive(screen));
    QTest::mouseClick(c.cmdConsultar, Qt::LeftButton);
    // The whole catalogue appears because chkTodos is checked and the text box is empty.
    QCOMPARE(rows(c.grdconsulta), kAllRows);
    QVERIFY(c.grdconsulta->isVisible());
    QVERIFY(c.cmdImprimir->isEnabled());
    QVERIFY(c.lblAtual->isVisible());
    QCOMPARE(c.grdconsulta->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    QCOMPARE(c.grdconsulta->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Módulo"));
    // The code column and a fourth column stay in the model but are drawn with width 0. rowOf
    // still reads the code from column 2.
    QCOMPARE(c.grdconsulta->columnWidth(2), 0);
    QCOMPARE(c.grdconsulta->columnWidth(3), 0);
    QCOMPARE(cutTexts(w), QStringList());
    saveScreenshot(w, QStringLiteral("frmGridConFun"));
    // No message was raised during the listing.
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestFunctionsConsultScreen::moduleOnly()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    MainWindow window(ts);
    FunctionsConsultScreen w(ts);
    const Controls c(w);
    QVERIFY(showActive(w));
    c.consult();
    // A click on the box re-runs the listed query.
    QTest::mouseClick(c.chkModuloAtual, Qt::LeftButton);
    // While the box is checked both labels hide. The rows below carry no red or underline tag, and
    // the headings F1 and F2 are gone.
    QVERIFY(c.chkModuloAtual->isChecked());
    QVERIFY(!c.lblAtual->isVisible());
    QVERIFY(!c.lblCorAtual->isVisible());
    QCOMPARE(rows(c.grdconsulta),
             (QStringList{"---10.1.1- Rateio de Despesas|" + kModule + "|F11", "---10.1.3- Rateio de Receitas|" + kModule + "|F13",
                          "---10.2.1- Calcula Rateio de Despesas|" + kModule + "|F21"}));
    // Nothing of this module left: the list is emptied, headings included, and stays hidden.
    c.txtFuncaoInicial->setText(QStringLiteral("Fornecedores"));
    // "Fornecedores" matches only A11, which belongs to Contas a Pagar, so nothing of this module
    // is left to list.
    c.consult();
    QCOMPARE(c.grdconsulta->model()->rowCount(), 0);
    QCOMPARE(c.grdconsulta->model()->headerData(0, Qt::Horizontal).toString(), QString());
    QVERIFY(c.grdconsulta->isHidden());
    // "&Limpar" puts the boxes back without a query.
    QTest::mouseClick(c.cmdLimpar, Qt::LeftButton);
    QVERIFY(!c.chkModuloAtual->isChecked());
    QVERIFY(c.chkTodos->isChecked());
    QVERIFY(c.lblAtual->isVisible());
    QVERIFY(c.txtFuncaoInicial->text().isEmpty());
    QVERIFY(!c.cmdImprimir->isEnabled());
    // After clearing, focus goes back to the text box.
    QCOMPARE(QApplication::focusWidget(), c.txtFuncaoInicial);
    // With nothing listed, a click on a box only moves on to "&Consultar".
    QTest::mouseClick(c.chkTodos, Qt::LeftButton);
    QVERIFY(c.grdconsulta->isHidden());
    QCOMPARE(QApplication::focusWidget(), c.cmdConsultar);
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestFunctionsConsultScreen::nothingFound()
{
    // A TestSession built with no backend argument, so this test runs only once.
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    FunctionsConsultScreen w(ts);
    const Controls c(w);
    QVERIFY(showActive(w));
    c.txtFuncaoInicial->setText(QStringLiteral("Inexistente"));
    c.consult();
    // Exactly one message is raised, and it is a warning.
    QCOMPARE(ts.prompter().texts(), QStringList{"Não existe informação para os parâmetros informados."});
    QCOMPARE(ts.prompter().entries.first().icon, Prompter::Icon::Warning);
    QVERIFY(c.grdconsulta->isHidden());
    QVERIFY(!c.cmdImprimir->isEnabled());
    QVERIFY(c.cmdConsultar->isEnabled());
    // Polls until focus reaches the text box, because focus does not arrive there at once.
    QTRY_COMPARE(QApplication::focusWidget(), c.txtFuncaoInicial);
}

void TestFunctionsConsultScreen::rowMenus()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    // The row menus are menus of this main window: F1 yields the menu named "mnuTabGtr", the same
    // name its catalogue entry has.
    MainWindow window(ts);
    FunctionsConsultScreen w(ts);
    const Controls c(w);
    QVERIFY(showActive(w));
    c.consult();
    QTableView *grid = c.grdconsulta;
    // Another module's heading.
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("A1")), QPoint(10, 10)), nullptr);
    // A function, not a heading.
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("F11")), QPoint(10, 10)), nullptr);
    // This module's heading opens its menu of the main window.
    QMenu *menu = w.openRowMenu(rowOf(grid, QStringLiteral("F1")), QPoint(10, 10));
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuTabGtr"));
    // Polls until the popup is shown.
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // A heading the user may not open.
    window.menuEntry(QStringLiteral("mnuMovGtr"))->setVisible(false);
    // The main-window entry of mnuMovGtr is hidden, so F2's heading is refused.
    QCOMPARE(w.openRowMenu(rowOf(grid, QStringLiteral("F2")), QPoint(10, 10)), nullptr);
    // Messages appear in call order. A1 gives the module message, F11 the prompt to pick an
    // underlined option, F1 no message, and F2 the permission message.
    QCOMPARE(ts.prompter().texts(),
             (QStringList{"Opção selecionada pertence ao módulo: Contas a Pagar", "Selecione uma opção de menu (opção sublinhada)",
                          "Não tem permissão para a opção selecionada"}));
    // The double-click itself.
    const int row = rowOf(grid, QStringLiteral("A1"));
    // The row must be in view for visualRect to give a point inside the viewport.
    grid->scrollTo(grid->model()->index(row, 0));
    // What a real double-click delivers: press, release, double-click, release.
    const QPoint centre = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
    // The whole click sequence on A1 adds exactly one message. So the double-click handles the row
    // once, and the single click before it adds nothing.
    QCOMPARE(ts.prompter().texts().size(), 4);
    QCOMPARE(ts.prompter().texts().last(), QStringLiteral("Opção selecionada pertence ao módulo: Contas a Pagar"));
}

void TestFunctionsConsultScreen::keys()
{
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    QStringList opened;
    // Replaces the lookup dialog. It records the caller's name, the caption and the SQL, then
    // returns no choice, so the text box keeps its text.
    FunctionsConsultScreen::setLookupChooser([&opened](Session &, QWidget *caller, const QString &caption, const QString &sql) {
        opened << caller->objectName() + QLatin1Char('|') + caption + QLatin1Char('|') + sql;
        return std::optional<QString>();
    });
    FunctionsConsultScreen w(ts);
    const Controls c(w);
    QVERIFY(showActive(w));
    c.txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), c.txtFuncaoInicial);
    // This status line belongs to the focused text box and names F2 as its lookup key.
    QCOMPARE(w.statusLine()->text(),
             QStringLiteral("Informe a descrição da função que deseja consultar. Use % ou _ para definir "
                            "filtros. F2 - Consulta Funções"));
    // F2 calls the chooser once, with the screen "frmGridConFun" as the caller.
    QTest::keyClick(c.txtFuncaoInicial, Qt::Key_F2);
    QCOMPARE(opened,
             QStringList{"frmGridConFun|Selecione uma Função|SELECT DISTINCT Descricao AS CODIGO, Modulo AS NOME FROM "
                         "KoraMenuSel ORDER BY 1 "});
    // Enter on a box acts as a click; with nothing listed it moves on to "&Consultar".
    c.chkModuloAtual->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), c.chkModuloAtual);
    // Return toggles the box just as a click does.
    QTest::keyClick(c.chkModuloAtual, Qt::Key_Return);
    QVERIFY(c.chkModuloAtual->isChecked());
    QVERIFY(c.lblAtual->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), c.cmdConsultar);
    QVERIFY(c.grdconsulta->isHidden());
    // Unchecked directly so that the next step starts with the module box off.
    c.chkModuloAtual->setChecked(false);
    c.txtFuncaoInicial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), c.txtFuncaoInicial);
    // Enter makes the text safe and goes on to "&Consultar".
    QTest::keyClicks(c.txtFuncaoInicial, QStringLiteral("Rateio d'"));
    QTest::keyClick(c.txtFuncaoInicial, Qt::Key_Return);
    // The apostrophe becomes a space, so "Rateio d'" turns into "Rateio d " of the same length.
    QCOMPARE(c.txtFuncaoInicial->text(), QStringLiteral("Rateio d "));
    QTRY_COMPARE(QApplication::focusWidget(), c.cmdConsultar);
    // F2 in the list copies the selection; the heading above the function is listed first.
    c.txtFuncaoInicial->setText(QStringLiteral("Fornecedores"));
    c.consult();
    QApplication::clipboard()->clear();
    // Row 0 holds the A1 heading listed above A11, so row 1 is the function.
    c.grdconsulta->selectRow(1);
    QTest::keyClick(c.grdconsulta, Qt::Key_F2);
    // A tab follows each shown cell and "\r" ends the row. The code column and the fourth column
    // have width 0 and are left out.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("---9.1.1- Fornecedores\tContas a Pagar\t\r"));
    QVERIFY(ts.prompter().entries.isEmpty());
}

void TestFunctionsConsultScreen::prints()
{
    // The printed PDF is read back with pdftotext, and without that tool the test is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    MainWindow window(ts);
    FunctionsConsultScreen w(ts);
    const Controls c(w);
    QVERIFY(showActive(w));
    c.txtFuncaoInicial->setText(QStringLiteral("Rateio"));
    c.consult();
    QTemporaryDir dir;
    PrintChoice choice;
    // Queued answer for the print dialog: accepted, written to a PDF file, in landscape.
    choice.accepted = true;
    choice.pdfFile = dir.filePath(QStringLiteral("funcoes.pdf"));
    choice.landscape = true;
    ts.prompter().printAnswers << choice;
    QTest::mouseClick(c.cmdImprimir, Qt::LeftButton);
    // "<impressora>" is what the prompter records for the print dialog, and no other message was
    // raised.
    QCOMPARE(ts.prompter().texts(), QStringList{"<impressora>"});
    // After printing, focus moves on to "&Fim".
    QCOMPARE(QApplication::focusWidget(), c.cmdFim);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), choice.pdfFile, QStringLiteral("-")});
    // Waits up to 60000 ms for pdftotext to finish.
    QVERIFY(p.waitForFinished(60000));
    // simplified() folds the runs of spaces and line breaks from -layout into single spaces, so
    // the checks below use single-spaced text.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("GTR - EMPRESA ALFA PÁGINA : 1")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("RELAÇÃO DE FUNÇÕES DE TODOS OS MÓDULOS MOSTRANDO MENUS INDEPENDENTE DA PESQUISA DATA :")));
    // The filter text "Rateio" is printed in the column heading line.
    QVERIFY(text.contains(QStringLiteral("DESCRIÇÃO DA FUNÇÃO: Rateio DESCRIÇÃO MÓDULO")));
    // The F1 heading is printed although "Rateio" is not in its description, and it carries a "*"
    // in front.
    QVERIFY(text.contains(QStringLiteral("* --10.1- Tabelas Gestão de Resultados")));
    QVERIFY(text.contains(QStringLiteral("---10.1.1- Rateio de Despesas Gestão de Resultados")));
}

void TestFunctionsConsultScreen::realDisplay()
{
    // Runs only on the xcb platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: xvfb-run with QT_QPA_PLATFORM=xcb");
    TestSession ts;
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUser(ts.context());
    QVERIFY(buildCatalogue(ts.database()));
    MainWindow window(ts);
    // No window manager: the geometry is set explicitly.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Here the screen is the one the main window opens, so the screenshots show it inside the
    // window.
    auto *w = qobject_cast<FunctionsConsultScreen *>(window.openScreen(QStringLiteral("mnuGridConFun")));
    QVERIFY(w);
    const Controls c(*w);
    c.consult();
    QCOMPARE(rows(c.grdconsulta), kAllRows);
    // Lets pending paint events run before the screen is captured.
    QApplication::processEvents();
    saveScreenScreenshot(QStringLiteral("frmGridConFun-tela"));
    // A listed heading of this module opens its menu where the pointer is.
    const int row = rowOf(c.grdconsulta, QStringLiteral("F1"));
    const QRect cellRect = c.grdconsulta->visualRect(c.grdconsulta->model()->index(row, 0));
    // openRowMenu takes a global position, so the cell centre is mapped from viewport coordinates.
    QMenu *menu = w->openRowMenu(row, c.grdconsulta->viewport()->mapToGlobal(cellRect.center()));
    QVERIFY(menu);
    // Waits until the menu is on screen before the capture.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QApplication::processEvents();
    saveScreenScreenshot(QStringLiteral("frmGridConFun-menu"));
    menu->close();
    QVERIFY(ts.prompter().entries.isEmpty());
}

GTR_TEST_MAIN(TestFunctionsConsultScreen)
#include "tst_functionsconsultscreen.moc"
