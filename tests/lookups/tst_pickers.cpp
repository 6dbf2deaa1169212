/*
 * Covers the application, category and application/category pickers in two layers. First, the
 * condition builders are compared with exact SQL strings, including which filters they drop and
 * how they treat apostrophes. Then the pickers run against the rule fixture on each backend,
 * checking listed codes, columns, sorting, Enter navigation, F2 copying and refusals. A fresh
 * TestSession for each test comes from open() and is released in cleanup(). A choice is read back
 * from the picker or from choose()'s optional, and the tests confirm that no caller field receives
 * text or an Enter key.
 */
#include "shell/ui/GridHelpers.h"
#include "data/SqlText.h"
#include "services/PickerStatements.h"
#include "common/Prompter.h"
#include "rules/RuleStatements.h"
#include "RulesFixture.h"
#include "ScreenChecks.h"
#include "common/SessionContext.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"
#include "lookups/ui/ApplicationCategoryLookup.h"
#include "lookups/ui/ApplicationLookup.h"
#include "lookups/ui/CategoryLookup.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

using namespace gtr;
using namespace gtr::test;

namespace {

// Counts the Enter keys a field receives, as a screen's validation would see them.
class EnterCounter : public QObject {
public:
    int count = 0;
    // Returns false so the key still reaches the field; only Key_Return is counted, not the keypad
    // Enter key.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }
};

// Codes come back padded, so each cell is trimmed; a grid showing one blank row yields {""}, which
// is how the "nothing found" rows are written.
QStringList column0(QTableView *grid)
{
    QStringList codes;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        codes << grid->model()->index(r, 0).data().toString().trimmed();
    return codes;
}

// Application codes are matched padded to the width 15 given to padCode, as in the UPDATE's WHERE
// and in chosenCode().
QString p15(const QString &code) { return padCode(code, 15); }

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void applicationConditions_data();
    void applicationConditions();
    void categoryConditions_data();
    void categoryConditions();

    void applicationPicker_data();
    void applicationPicker();
    void applicationPickerNeedsAnOption_data() { addBackendRows(); }
    void applicationPickerNeedsAnOption();
    void applicationChoiceIsTheAnswer_data() { addBackendRows(); }
    void applicationChoiceIsTheAnswer();
    void applicationDatesSortByDate_data();
    void applicationDatesSortByDate();
    void enterMovesThroughFiltersAndF2Copies();
    void categoryPicker_data();
    void categoryPicker();
    void pairPickerFillsBoth_data() { addBackendRows(); }
    void pairPickerFillsBoth();

private:
    bool open(const QString &backend);
    // Owned per test: open() replaces it and cleanup() releases it; m_db points into it, so
    // cleanup clears m_db first.
    std::unique_ptr<TestSession> m_ts;
    TestDatabase *m_db = nullptr;
};

void TestPickers::init() {}

void TestPickers::cleanup()
{
    m_db = nullptr;
    m_ts.reset();
}

bool TestPickers::open(const QString &backend)
{
    // Drops any earlier session before building the new one.
    m_ts.reset();
    m_ts = std::make_unique<TestSession>(backend);
    // Fails when the session cannot start or any fixture statement fails; m_db is then not set.
    if (!m_ts->ok() || !m_ts->database().exec(ruleFixtureStatements()))
        return false;
    m_db = &m_ts->database();
    // The fixture's user and company, in the test's session.
    setUpRuleSession(m_ts->context());
    return true;
}

void TestPickers::applicationConditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");
    // The expected strings are built from fixed pieces: head joins application to company, units
    // opens the EXISTS over GRLAAPDT for company 01, and join ties it to the application. Spacing
    // is compared exactly.
    const QString head = QStringLiteral(" WHERE AAPLC_TIPO_EMPR = AEMPR_TIPO   AND AAPLC_COD_EMPR  = AEMPR_CODIGO ");
    const QString units = QStringLiteral(" AND EXISTS (SELECT * FROM GRLAAPDT  WHERE AAPDT_EMPRESA = '01' ");
    const QString join = QStringLiteral(" AND  AAPDT_APLICACAO = AAPLC_CODIGO ");
    ApplicationFilter f;
    f.company = "01";
    f.uses[UsePayables] = true;
    // Open only adds AAPLC_ENCERRADA = 'N'; the one use ticked gives a single PERMITE_CPG test
    // inside the parentheses.
    QTest::newRow("payables, open") << applicationPickerCondition(f)
                                    << head + " AND AAPLC_ENCERRADA = 'N' " + units + join + " AND (     AAPDT_PERMITE_CPG = 'S'  )) ";
    ApplicationFilter g = f;
    g.uses[UseReceivables] = g.uses[UseFixedAssets] = true;
    g.closed = true;
    g.code = "1%";
    g.description = "x";
    g.centre = "CC%";
    // With both states ticked no ENCERRADA clause appears, and the one-character description "x"
    // adds nothing. The code filter becomes a LIKE, the centre filter goes inside the units
    // subquery, and the three uses are joined with OR.
    QTest::newRow("three uses, both states, filters") << applicationPickerCondition(g)
                                                      << head + " AND AAPLC_CODIGO LIKE '1%' " + units + "AND AAPDT_CENTRO LIKE 'CC%' "
            + join + " AND (     AAPDT_PERMITE_CPG = 'S'  OR  AAPDT_PERMITE_CRB = 'S'  OR  AAPDT_PERMITE_ATV = 'S'  )) ";
    ApplicationFilter h;
    h.company = "01";
    h.open = false;
    h.closed = true;
    h.uses[UseContracts] = true;
    h.abbreviated = "O'K%";
    h.status = "A";
    // Closed only gives ENCERRADA = 'S', and the apostrophe in "O'K%" comes out as a space.
    // Contracts alone leave the use parentheses empty and add an EXISTS over INFOCONTR for the
    // company.
    QTest::newRow("contracts only, closed, apostrophe, status")
        << applicationPickerCondition(h)
        << head + "AND AAPLC_ABREVIADA LIKE 'O K%'  AND AAPLC_ENCERRADA = 'S'  AND AAPLC_STATUS = 'A' " + units + join + " ) "
            + " AND EXISTS (SELECT 1 FROM INFOCONTR  WHERE INFOCONTR.CodigoEmp = '01'  AND   INFOCONTR.Aplicacao = AAPLC_CODIGO ) ";
    // The application code appears padded to 15 in the units query.
    QTest::newRow("units of an application")
        << applicationUnitsSql("01", "A1")
        << "SELECT AAPDT_UNIDADE       AS UNIDADE,       AAPDT_CENTRO        AS CENTRO,       AAPDT_PERMITE_CPG   AS PERMITE_CPG,"
           "       AAPDT_PERMITE_CRB   AS PERMITE_CRB,       AAPDT_PERMITE_CTB   AS PERMITE_CTB,       AAPDT_PERMITE_ORC   AS "
           "PERMITE_ORC,       AAPDT_PERMITE_ATV   AS PERMITE_ATV  FROM GRLAAPDT WHERE AAPDT_EMPRESA   = '01'  AND  AAPDT_APLICACAO = '"
            + p15("A1") + "'  ORDER BY 1 ";
}

void TestPickers::applicationConditions()
{
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    QCOMPARE(condition, expected);
}

void TestPickers::categoryConditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral(" WHERE Categoria.Classe = ClasseCategoria.Codigo ");
    CategoryFilter f;
    f.company = "01";
    f.attributes[AttrExpense] = true;
    // Expense maps to Grupo = 'D', and active only maps to Inativa = '0'.
    QTest::newRow("expense, active") << categoryPickerCondition(f) << head + " AND Categoria.Grupo = 'D'  AND Categoria.Inativa = '0' ";
    CategoryFilter g;
    g.company = "01";
    g.attributes[AttrExpense] = g.attributes[AttrRevenue] = true;
    g.closed = true;
    g.code = "1";
    g.description = "Alu'%";
    g.advance = g.transfer = true;
    // Both groups and both states drop their clauses, the one-character code "1" is ignored, and
    // the apostrophe in the description becomes a space. Advance and transfer each add an 'S'
    // test.
    QTest::newRow("both groups and states, one-character code, apostrophe")
        << categoryPickerCondition(g)
        << head + "AND Categoria.Descricao LIKE 'Alu %'  AND Categoria.PermAdiant = 'S'  AND Categoria.PermTransf = 'S' ";
    CategoryFilter h;
    h.company = "01";
    h.attributes[AttrRevenue] = h.attributes[AttrResults] = h.attributes[AttrServices] = true;
    h.open = false;
    h.closed = true;
    // Closed only gives Inativa = '1'. Results adds an OR of EXISTS over RateioDespesa,
    // RateioReceita and CategoriaGTR for company 01, and services adds an EXISTS over CodNFSE.
    QTest::newRow("revenue, inactive, in results and services") << categoryPickerCondition(h)
                                                                << head
            + " AND Categoria.Grupo = 'R'  AND Categoria.Inativa = '1' "
              " AND (EXISTS (SELECT * FROM RateioDespesa  WHERE RateioDespesa.CodigoEmp = '01'   AND  RateioDespesa.CategoriaOri = "
              "Categoria.Codigo)  OR EXISTS (SELECT * FROM RateioReceita  WHERE RateioReceita.CodigoEmp = '01'   AND  "
              "RateioReceita.CategoriaOri = Categoria.Codigo)  OR EXISTS (SELECT * FROM CategoriaGTR  WHERE "
              "CategoriaGTR.CodigoEmp = '01'   AND  CategoriaGTR.Categoria = Categoria.Codigo)) "
              " AND EXISTS (SELECT * FROM CodNFSE WHERE CodNFSE.Categoria = Categoria.Codigo) ";
}

void TestPickers::categoryConditions()
{
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    QCOMPARE(condition, expected);
}

void TestPickers::applicationPicker_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QList<int>>("uses");
    QTest::addColumn<QStringList>("listed");
    for (const QString &b : availableBackends()) {
        // Each row is named after the backend and starts its data with the backend name.
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + " " + name)) << b; };
        // A one-character code is ignored, so every open application with this use is listed.
        row("one character filters nothing") << "A" << true << false << QList<int>{1} << QStringList{"1", "A1", "A2", "A3"};
        row("prefix") << "1%" << true << false << QList<int>{1} << QStringList{"1"};
        row("open and closed") << "" << true << true << QList<int>{1} << QStringList{"1", "A1", "A2", "A3", "A4"};
        row("closed only") << "" << false << true << QList<int>{1} << QStringList{"A4"};
        // With neither state ticked, both open (A1, A2) and closed (A4) applications are listed.
        row("neither state") << "A%" << false << false << QList<int>{2} << QStringList{"A1", "A2", "A4"};
        row("contracts only") << "" << true << false << QList<int>{6} << QStringList{"A2"};
        // A search that finds nothing shows one blank row rather than an empty grid.
        row("nothing found") << "ZZ%" << true << false << QList<int>{1} << QStringList{""};
    }
}

void TestPickers::applicationPicker()
{
    QFETCH(QString, backend);
    QFETCH(QString, code);
    QFETCH(bool, open);
    QFETCH(bool, closed);
    QFETCH(QList<int>, uses);
    QFETCH(QStringList, listed);
    // this-> because the bool fetched as open above hides the open() member.
    QVERIFY(this->open(backend));
    ApplicationLookup picker(*m_ts, {});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.findChild<QLineEdit *>("txtCódigo")->setText(code);
    picker.findChild<QCheckBox *>("chkSituacao(0)")->setChecked(open);
    picker.findChild<QCheckBox *>("chkSituacao(1)")->setChecked(closed);
    for (int use : uses)
        picker.useOption(use)->setChecked(true);
    RecordingPrompter &recorder = m_ts->prompter();
    recorder.entries.clear();
    // The query runs through the button; the prompter was cleared just before, so only this
    // query's messages are compared.
    QTest::mouseClick(picker.findChild<QPushButton *>("cmdConsultar"), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(column0(picker.grid()), listed);
    const bool found = !listed.first().isEmpty();
    // The units button is enabled only when a real application is listed, not for the blank row.
    QCOMPARE(picker.findChild<QPushButton *>("cmdDetUnidade")->isEnabled(), found);
    if (found) {
        // The dates sort by their stored text: no hidden copy columns.
        QCOMPARE(picker.grid()->model()->columnCount(), 11);
        // Column 2 shows the date as day/month/year text; column 10 shows the name from the
        // fixture.
        QCOMPARE(picker.grid()->model()->index(0, 2).data().toString(), QStringLiteral("15/01/2024"));
        QCOMPARE(picker.grid()->model()->index(0, 10).data().toString(), QStringLiteral("Fornecedor Um"));
    }
    // One screenshot, on SQLite only, for the rows listing more than three codes.
    if (backend == QLatin1String("sqlite") && listed.size() > 3) {
        QCOMPARE(cutTexts(&picker).join('\n'), QString());
        saveScreenshot(&picker, "frmGridAplicacao");
    }
}

void TestPickers::applicationPickerNeedsAnOption()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    ApplicationLookup picker(*m_ts, {});
    RecordingPrompter &recorder = m_ts->prompter();
    recorder.entries.clear();
    // With no use option ticked, the query is refused with one message and the grid keeps zero
    // rows, unlike the blank row of an empty result.
    QVERIFY(!picker.query());
    QCOMPARE(recorder.texts(), QStringList{"Pelo menos uma opção deverá ser selecionada."});
    QCOMPARE(picker.grid()->model()->rowCount(), 0);
}

// A choice is the window's answer; choose() returns it and types into no field.
void TestPickers::applicationChoiceIsTheAnswer()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    QLineEdit field;
    EnterCounter enters;
    field.installEventFilter(&enters);
    {
        // The constructor's list ticks the matching use options in advance.
        ApplicationLookup picker(*m_ts, {UsePayables});
        QVERIFY(picker.useOption(UsePayables)->isChecked());
        picker.findChild<QLineEdit *>("txtCódigo")->setText("A%");
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(picker.query());
        // The units of the listed application.
        {
            // The viewer gets row 0's untrimmed, padded code, which is why the title contains
            // p15("A1").
            ApplicationUnitsViewer detail(*m_ts, picker.grid()->model()->index(0, 0).data().toString(), &picker);
            detail.show();
            QVERIFY(QTest::qWaitForWindowExposed(&detail));
            detail.load();
            QCOMPARE(detail.windowTitle(), "Aplicação " + p15("A1") + " nas Unidades");
            QCOMPARE(column0(detail.grid()), QStringList{"U1"});
            // Column 2 is PERMITE_CPG in the units query's column order.
            QCOMPARE(detail.grid()->model()->index(0, 2).data().toString(), QStringLiteral("S"));
            QCOMPARE(cutTexts(&detail).join('\n'), QString());
            saveScreenshot(&detail, "frmGridAplicacaoDet");
        }
        // Row 1 is A2 in code order; double-clicking a cell of any column, here 3, chooses its
        // code and hides the picker.
        emit picker.grid()->doubleClicked(picker.grid()->model()->index(1, 3));
        QCOMPARE(picker.chosenCode(), p15("A2"));
        QVERIFY(!picker.isVisible());
    }
    // Queued events run first, so the checks below also cover anything delivered late.
    QCoreApplication::processEvents();
    QCOMPARE(field.text(), QString());
    QCOMPARE(enters.count, 0);

    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.activateWindow();
    field.setFocus();
    QTRY_VERIFY(field.hasFocus());
    bool ticked = false;
    // Runs inside choose() below; ticked records that payables starts checked and receivables does
    // not, following choose()'s list.
    whenModalOpen<ApplicationLookup>([&ticked](ApplicationLookup *picker) {
        ticked = picker->useOption(UsePayables)->isChecked() && !picker->useOption(UseReceivables)->isChecked();
        picker->findChild<QLineEdit *>("txtCódigo")->setText("A%");
        QVERIFY(picker->query());
        emit picker->grid()->doubleClicked(picker->grid()->model()->index(1, 3));
    });
    // choose() returns the padded code of the double-clicked row.
    QCOMPARE(ApplicationLookup::choose(*m_ts, &field, {UsePayables}), std::optional<QString>(p15("A2")));
    QVERIFY(ticked);
    QCoreApplication::processEvents();
    QCOMPARE(field.text(), QString());
    QCOMPARE(enters.count, 0);
    whenModalOpen<ApplicationLookup>([](ApplicationLookup *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    // Esc closes the picker with no answer: an empty optional.
    QCOMPARE(ApplicationLookup::choose(*m_ts, &field, {UsePayables}), std::nullopt);
}

void TestPickers::applicationDatesSortByDate_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("dateColumn");
    QTest::addColumn<QStringList>("ascending");
    for (const QString &b : availableBackends()) {
        // As text "01/02/2024" would come first and "31/12/2023" last.
        QTest::newRow(qPrintable(b + " cadastro")) << b << 2 << "AAPLC_DATA_CAD" << QStringList{"A2", "1", "A3", "A1"};
        QTest::newRow(qPrintable(b + " encerramento")) << b << 5 << "AAPLC_DATA_ENC" << QStringList{"A2", "1", "A3", "A1"};
    }
}

void TestPickers::applicationDatesSortByDate()
{
    QFETCH(QString, backend);
    QFETCH(int, column);
    QFETCH(QString, dateColumn);
    QFETCH(QStringList, ascending);
    QVERIFY(open(backend));
    // Code and date pairs stored as yyyymmdd: ascending by date is A2 (20231231), then 1 and A3
    // (both 20240115), then A1 (20240201).
    const QStringList dates{"A1", "20240201", "A2", "20231231", "A3", "20240115", "1", "20240115"};
    for (int i = 0; i < dates.size(); i += 2)
        QVERIFY(m_db->exec(
            QStringLiteral("UPDATE GRLAAPLC SET %1 = '%2' WHERE AAPLC_CODIGO = '%3'").arg(dateColumn, dates.at(i + 1), p15(dates.at(i)))));
    ApplicationLookup picker(*m_ts, {UsePayables});
    QVERIFY(picker.query());
    QCOMPARE(column0(picker.grid()).size(), ascending.size());
    // The header's sectionClicked signal is emitted directly; the first click sorts ascending and
    // the second descending.
    picker.grid()->horizontalHeader()->sectionClicked(column);
    QCOMPARE(column0(picker.grid()), ascending);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    // Equal dates keep the order they had.
    descending.swapItemsAt(1, 2);
    picker.grid()->horizontalHeader()->sectionClicked(column);
    QCOMPARE(column0(picker.grid()), descending);
}

void TestPickers::enterMovesThroughFiltersAndF2Copies()
{
    QVERIFY(open(QStringLiteral("sqlite")));
    ApplicationLookup picker(*m_ts, {});
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // The order Enter follows through the filters, ending at the query button.
    const QStringList order{"txtCódigo", "txtNome", "txtStatus", "txtRazão", "txtCentroCustos", "cmdConsultar"};
    picker.findChild<QWidget *>(order.first())->setFocus();
    // Enter is pressed on the first five entries only; after the fifth, focus must be on
    // cmdConsultar, checked after the loop.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *field = picker.findChild<QWidget *>(order.at(i));
        QCOMPARE(QApplication::focusWidget(), field);
        if (i == 0)
            QCOMPARE(picker.statusLine()->text(), QStringLiteral("Escolha o código que deseja consultar. Use % ou _ para definir filtros"));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
    picker.useOption(UsePayables)->setChecked(true);
    QVERIFY(picker.query());
    picker.grid()->setCurrentIndex(picker.grid()->model()->index(0, 0));
    // F2 on the grid copies the selection; the clipboard must match GridSelectionText and begin
    // with the first row's code.
    QTest::keyClick(picker.grid(), Qt::Key_F2);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("1")));
    QCOMPARE(QApplication::clipboard()->text(), GridSelectionText(picker.grid()));
}

void TestPickers::categoryPicker_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QList<int>>("attributes");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("listed");
    for (const QString &b : availableBackends()) {
        auto row = [&b](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + " " + name)) << b; };
        row("expense, active") << QList<int>{1} << true << false << "" << QStringList{"10", "12"};
        row("expense, any state") << QList<int>{1} << true << true << "" << QStringList{"10", "11", "12"};
        row("both groups") << QList<int>{1, 2} << false << false << "" << QStringList{"10", "11", "12", "20"};
        row("code prefix") << QList<int>{1, 2} << true << false << "2%" << QStringList{"20"};
        // A one-digit code is ignored, so this row lists the same codes as an unfiltered search
        // over both groups, active only.
        row("one digit filters nothing") << QList<int>{1, 2} << true << false << "2" << QStringList{"10", "12", "20"};
        row("in results") << QList<int>{1, 5} << true << false << "" << QStringList{"10", "12"};
        row("nothing found") << QList<int>{2, 3} << true << false << "" << QStringList{""};
    }
}

void TestPickers::categoryPicker()
{
    QFETCH(QString, backend);
    QFETCH(QList<int>, attributes);
    QFETCH(bool, open);
    QFETCH(bool, closed);
    QFETCH(QString, code);
    QFETCH(QStringList, listed);
    // this-> because the fetched bool open hides the member.
    QVERIFY(this->open(backend));
    // 10 is the origin of a revenue rule only: "in results" lists it all the same; 12 is disregarded.
    QVERIFY(m_db->exec(ruleRow("RATEIORECEITA", "A1", "10", "A2", "100")));
    CategoryLookup picker(*m_ts, {});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    for (int a : attributes)
        picker.attributeOption(a)->setChecked(true);
    picker.findChild<QCheckBox *>("chkSituacao(0)")->setChecked(open);
    picker.findChild<QCheckBox *>("chkSituacao(1)")->setChecked(closed);
    picker.findChild<QLineEdit *>("txtCódigo")->setText(code);
    RecordingPrompter &recorder = m_ts->prompter();
    recorder.entries.clear();
    QVERIFY(picker.query());
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(column0(picker.grid()), listed);
    if (!listed.first().isEmpty()) {
        QCOMPARE(picker.grid()->model()->index(0, 11).data().toString(), QStringLiteral("Operacionais"));
        QCOMPARE(picker.grid()->model()->index(0, 5).data().toString(), QStringLiteral("S"));
        // Sorting starts descending.
        picker.grid()->horizontalHeader()->sectionClicked(0);
        // So row 0 now holds the last code of the ascending list.
        QCOMPARE(picker.grid()->model()->index(0, 0).data().toString(), listed.last());
    }
    // One screenshot, on SQLite only, for the four-code "both groups" row.
    if (backend == QLatin1String("sqlite") && listed.size() == 4) {
        QCOMPARE(cutTexts(&picker).join('\n'), QString());
        saveScreenshot(&picker, "frmGridCategoria");
    }
    // Neither group: refused.
    for (int a : {1, 2})
        picker.attributeOption(a)->setChecked(false);
    QVERIFY(!picker.query());
    // The prompter was cleared before the first query, so this message is its only entry.
    QCOMPARE(recorder.texts(), QStringList{"Pelo menos uma opção deverá ser selecionada."});
}

void TestPickers::pairPickerFillsBoth()
{
    QFETCH(QString, backend);
    QVERIFY(open(backend));
    // Two expense rules pair A1 with 10 and A2 with 12; category 12 loses its Nome, so its cell
    // shows a single space.
    QVERIFY(m_db->exec({ruleRow("RATEIODESPESA", "A1", "10", "A2", "100"), ruleRow("RATEIODESPESA", "A2", "12", "A1", "100"),
                        "UPDATE Categoria SET Nome = NULL WHERE Codigo = '12'"}));
    QWidget caller;
    auto *layout = new QVBoxLayout(&caller);
    auto *txtAplicacao = new QLineEdit(&caller);
    txtAplicacao->setObjectName("txtAplicação");
    auto *txtCategoria = new QLineEdit(&caller);
    txtCategoria->setObjectName("txtCategoria");
    layout->addWidget(txtAplicacao);
    layout->addWidget(txtCategoria);
    EnterCounter enters;
    // Focus sits on txtCategoria under a counter, so any Enter sent to the caller would be seen.
    txtCategoria->installEventFilter(&enters);
    caller.show();
    QVERIFY(QTest::qWaitForWindowExposed(&caller));
    txtCategoria->setFocus();
    const LookupRequest request{
        QStringLiteral("Aplicação/Categoria cadastrada para rateio"), RuleStatements::pairLookup(RuleSide::Expense, "01"), {}};
    {
        ApplicationCategoryLookup picker(*m_ts, request, &caller);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The grid loads after the window is shown; wait until no load is pending before reading
        // it.
        QTRY_VERIFY(!picker.loadPending());
        QCOMPARE(picker.windowTitle(), request.caption);
        QCOMPARE(column0(picker.grid()), (QStringList{"A1", "A2"}));
        QCOMPARE(picker.grid()->model()->index(1, 3).data().toString(), QStringLiteral(" "));
        QCOMPARE(cutTexts(&picker).join('\n'), QString());
        if (backend == QLatin1String("sqlite"))
            saveScreenshot(&picker, "frmGridAplCat");
        // Row 1 chooses A2 with 12: the application padded to 15 and the category unpadded.
        emit picker.grid()->doubleClicked(picker.grid()->model()->index(1, 0));
        QCOMPARE(picker.chosenPair().application, p15("A2"));
        QCOMPARE(picker.chosenPair().category, QStringLiteral("12"));
    }
    // The window answers; the caller's fields are the caller's to fill.
    QCoreApplication::processEvents();
    QCOMPARE(txtAplicacao->text(), QString());
    QCOMPARE(enters.count, 0);

    // choose() answers the pair, or nothing when closed.
    whenModalOpen<ApplicationCategoryLookup>([](ApplicationCategoryLookup *picker) {
        // Inside choose() the callback must also wait for the load before double-clicking.
        QTRY_VERIFY(!picker->loadPending());
        emit picker->grid()->doubleClicked(picker->grid()->model()->index(1, 0));
    });
    const std::optional<ApplicationCategory> pair = ApplicationCategoryLookup::choose(*m_ts, &caller, request);
    QVERIFY(pair);
    QCOMPARE(pair->application, p15("A2"));
    QCOMPARE(pair->category, QStringLiteral("12"));
    whenModalOpen<ApplicationCategoryLookup>([](ApplicationCategoryLookup *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    // Esc gives an empty optional.
    QVERIFY(!ApplicationCategoryLookup::choose(*m_ts, &caller, request));
    QCoreApplication::processEvents();
    QCOMPARE(txtAplicacao->text(), QString());
    QCOMPARE(enters.count, 0);
}

GTR_TEST_MAIN(TestPickers)
#include "tst_pickers.moc"
