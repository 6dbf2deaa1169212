/*
 * Tests the preview window that the calculation screen's "&Simular" button opens. Each test builds
 * a session over demo data and runs a real calculation. It then adds 10 to every source VALOR so
 * that a later preview has changed rows, and opens the calculation screen on that session. The
 * simulate test compares the window's grid, occurrence list and summary label against a
 * CalculationPreview run with the same parameters, and checks that the result tables are
 * unchanged. The lock test holds the side's lock from a second session and expects a warning and
 * no window.
 */
#include "allocation/AllocationEngine.h"
#include "allocation/Preview.h"
#include "allocation/ui/CalculationScreen.h"
#include "allocation/ui/PreviewWindow.h"
#include "AllocationFixture.h"
#include "DemoData.h"
#include "common/Conversions.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "ScreenChecks.h"
#include "shell/ui/GridModel.h"
#include "shell/ui/Relayout.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <memory>

using namespace gtr;
using namespace gtr::test;

// Registering AllocationSide lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(gtr::AllocationSide)

namespace {

// The same padded code goes into the session's matricula and into every AllocationParameters.user,
// so the screen's run and the test's own preview use one user.
const QString kUser = padCode(QStringLiteral("DEMO"), 15);

template <class T> T *child(QWidget *w, const QString &name) { return w->findChild<T *>(name); }

// Types the date as a user would: it clears the field first so the digits do not join old text,
// and the closing Return confirms the date, which is what enables "&Simular".
void confirmBaseDate(QWidget *screen, const QString &digits)
{
    auto *field = child<QLineEdit>(screen, QStringLiteral("txtDataBase"));
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    field->setCursorPosition(0);
    QTest::keyClicks(field, digits);
    QTest::keyClick(field, Qt::Key_Return);
}

// Returns the first visible PreviewWindow among the top-level widgets, or null when none is shown;
// the lock test relies on null meaning nothing opened.
PreviewWindow *openPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<PreviewWindow *>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// Takes the rows of the four result tables, so that comparing a before and after snapshot shows
// that nothing was written.
QMap<QString, QStringList> snapshot(DbSession &session)
{
    QMap<QString, QStringList> out;
    for (const QString &t :
         {QStringLiteral("APLICACAORATP"), QStringLiteral("APLICACAORATR"), QStringLiteral("BANCORATP"), QStringLiteral("BANCORATR")})
        out.insert(t, resultRows(session, t));
    return out;
}

// Takes the display text of each column of one row, in column order.
QStringList modelRow(const QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test lays out widgets for the reference screen size, and cleanupTestCase clears it
    // with an empty QSize.
    void initTestCase() { SetLayoutScreenSize(referenceScreenSize()); }
    void cleanupTestCase() { SetLayoutScreenSize(QSize()); }
    void cleanup();
    void simulateShowsThePreview_data();
    void simulateShowsThePreview();
    void lockedSimulationWarns_data() { addBackendRows(); }
    void lockedSimulationWarns();

private:
    // A session on backend over the demo data, after a calculation of side whose payables
    // then changed, and the calculation screen of side open on it.
    CalculationScreen *openOnDemoData(const QString &backend, AllocationSide side);
    std::unique_ptr<TestSession> m_ts;
    std::unique_ptr<CalculationScreen> m_screen;
};

void TestPreviewWindow::cleanup()
{
    // The preview is found among the top-level widgets and deleted, so the next test's openPreview
    // cannot find a stale one. After that the screen is reset before the session it was built on.
    if (PreviewWindow *preview = openPreview())
        delete preview;
    m_screen.reset();
    m_ts.reset();
}

CalculationScreen *TestPreviewWindow::openOnDemoData(const QString &backend, AllocationSide side)
{
    // Every failing step returns null, and callers QVERIFY the result.
    m_ts = std::make_unique<TestSession>(backend);
    if (!m_ts->ok())
        return nullptr;
    SessionContext &s = m_ts->context();
    s.matricula = kUser;
    s.codigoEmp = QStringLiteral("01");
    s.empresaNome = QStringLiteral("Alfa Indústria Ltda");
    s.empresaNomeAbrev = QStringLiteral("Alfa");
    if (generateDemoData(m_ts->db(), m_ts->session().dialect(), 1).isError())
        return nullptr;
    AllocationParameters p;
    p.side = side;
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = kUser;
    p.sessionCompany = QStringLiteral("01");
    p.baseDate = QStringLiteral("30112026");
    p.dialect = &m_ts->session().dialect();
    // The calculation must complete so that stored results exist for the preview to compare
    // against.
    if (!AllocationEngine(m_ts->db(), {}).run(p).completed)
        return nullptr;
    const QString source = side == AllocationSide::Expense ? QStringLiteral("APLICACAOP") : QStringLiteral("APLICACAOR");
    // Raising every source value by 10 makes the stored results stale, which
    // simulateShowsThePreview relies on when it asserts changedRows() > 0. A non-false result from
    // execute counts as failure here.
    if (m_ts->db().execute(QStringLiteral("UPDATE ") + source + QStringLiteral(" SET VALOR = VALOR + 10")))
        return nullptr;
    m_screen = std::make_unique<CalculationScreen>(m_ts->session(), side);
    m_screen->show();
    // Waiting for exposure before sending key or mouse events lets the events reach a shown
    // window.
    if (!QTest::qWaitForWindowExposed(m_screen.get()))
        return nullptr;
    return m_screen.get();
}

void TestPreviewWindow::simulateShowsThePreview_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<AllocationSide>("side");
    // Two rows per backend, one for each side; for "sqlite" these are the expenses row and the
    // revenues row.
    for (const QString &b : availableBackends()) {
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("expenses")))) << b << AllocationSide::Expense;
        QTest::newRow(qPrintable(backendRowName(b, QStringLiteral("revenues")))) << b << AllocationSide::Revenue;
    }
}

// "&Simular" after a confirmed base date: the preview window shows the rows and lines of the
// preview of the same input, sorted with its total line kept last; the database is as it
// was, nothing was said, and "&Calcular" is still available.
void TestPreviewWindow::simulateShowsThePreview()
{
    QFETCH(QString, backend);
    QFETCH(AllocationSide, side);
    CalculationScreen *screen = openOnDemoData(backend, side);
    QVERIFY(screen);
    QCOMPARE(cutTexts(screen), QStringList());
    QPushButton *simulate = child<QPushButton>(screen, QStringLiteral("cmdSimular"));
    QVERIFY(simulate);
    QCOMPARE(simulate->text(), QStringLiteral("&Simular"));
    // The button stays disabled until a base date is confirmed.
    QVERIFY(!simulate->isEnabled());
    confirmBaseDate(screen, QStringLiteral("30112026"));
    QVERIFY(simulate->isEnabled());
    const QMap<QString, QStringList> before = snapshot(m_ts->db());

    QTest::mouseClick(simulate, Qt::LeftButton);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // The prompter collects every message shown, so an empty list means nothing was said.
    QCOMPARE(m_ts->prompter().texts(), QStringList());
    QCOMPARE(snapshot(m_ts->db()), before);
    QVERIFY(child<QPushButton>(screen, QStringLiteral("cmdCalcular"))->isEnabled());
    QCOMPARE(preview->objectName(), QStringLiteral("frmSimGtrRat"));
    QVERIFY2(preview->windowTitle().startsWith(side == AllocationSide::Expense ? QStringLiteral("Simulação do Rateio de Despesas - DEMO")
                                                                               : QStringLiteral("Simulação do Rateio de Receitas - DEMO")),
             qPrintable(preview->windowTitle()));

    // The same input through the preview itself.
    AllocationParameters p;
    p.side = side;
    p.initialCompany = QStringLiteral("  ");
    p.finalCompany = QStringLiteral("ZZ");
    p.user = kUser;
    p.sessionCompany = QStringLiteral("01");
    p.baseDate = QStringLiteral("30112026");
    p.dialect = &m_ts->session().dialect();
    // These parameters repeat those of openOnDemoData. Since the snapshot was unchanged after the
    // click, this run sees the same database the window did.
    const PreviewResult expected = CalculationPreview(m_ts->db()).run(p);
    QVERIFY(expected.completed());
    QVERIFY(expected.changedRows() > 0);

    auto *grid = child<QTableView>(preview, QStringLiteral("grdconsulta"));
    QVERIFY(grid);
    const QAbstractItemModel *model = grid->model();
    // The extra row is the total line.
    QCOMPARE(model->rowCount(), int(expected.rows.size()) + 1);
    Money stored, calculated;
    for (int r = 0; r < int(expected.rows.size()); ++r) {
        const PreviewRow &row = expected.rows.at(r);
        // The columns are the company, the trimmed application, the month as MM/yyyy, then the
        // stored, calculated and difference amounts in regional format.
        QCOMPARE(modelRow(model, r),
                 (QStringList{row.company, row.application.trimmed(), row.month.toString(QStringLiteral("MM/yyyy")),
                              FormatRegional(row.stored), FormatRegional(row.calculated), FormatRegional(row.difference())}));
        stored += row.stored;
        calculated += row.calculated;
    }
    // The total sums each column, and its difference is calculated minus stored. For example,
    // stored amounts of 100 and 50 against calculated 110 and 60 give 150, 170 and 20.
    const QStringList total{QStringLiteral("Total Geral"),      QString(), QString(), FormatRegional(stored), FormatRegional(calculated),
                            FormatRegional(calculated - stored)};
    QCOMPARE(modelRow(model, model->rowCount() - 1), total);
    QCOMPARE(cutTexts(preview), QStringList());
    // The screenshot is saved from one row only.
    if (side == AllocationSide::Expense && backend == QLatin1String("sqlite"))
        saveScreenshot(preview, QStringLiteral("calculation-preview"));
    // A click on "Diferença" sorts by the amount; the total stays last.
    grid->horizontalHeader()->sectionClicked(5);
    QCOMPARE(modelRow(model, model->rowCount() - 1), total);
    // This cast takes the grid's model to be a GridModel.
    const auto *gridModel = static_cast<const GridModel *>(model);
    // Each row from the second up to the one before the total must not be less than the row above
    // it. That means the order is non-descending, with the total left out.
    for (int r = 1; r < model->rowCount() - 1; ++r)
        QVERIFY(!GridModel::lessThan(gridModel->cell(r, 5), gridModel->cell(r - 1, 5)));

    auto *list = child<QListWidget>(preview, QStringLiteral("lstOcorrências"));
    QVERIFY(list);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // The occurrence list must match the preview's lines one for one and in the same order.
    QCOMPARE(lines, expected.occurrences);
    QVERIFY2(child<QLabel>(preview, QStringLiteral("lblResumo"))
                 ->text()
                 .contains(QStringLiteral("%1 linhas mudariam").arg(expected.changedRows())),
             qPrintable(child<QLabel>(preview, QStringLiteral("lblResumo"))->text()));
}

// Another calculation of the side holds its lock: "&Simular" says so and opens nothing; the
// session goes on.
void TestPreviewWindow::lockedSimulationWarns()
{
    QFETCH(QString, backend);
    CalculationScreen *screen = openOnDemoData(backend, AllocationSide::Expense);
    QVERIFY(screen);
    // A second connection to the same database holds the side's lock. open and beginBatch return a
    // false value on success.
    DbSession holder(QStringLiteral("holder"));
    QVERIFY(!holder.open(m_ts->database().connectString()));
    QVERIFY(!holder.beginBatch());
    AllocationParameters p;
    p.dialect = &m_ts->session().dialect();
    const bool sqlite = backend == QLatin1String("sqlite");
    // SQLite takes a write lock inside the batch. Other backends take the dialect's transaction
    // lock on the side's key, which must report GOT = 1.
    if (sqlite)
        QVERIFY(!holder.executeInBatch(sideWriteLockSql(p)));
    else
        QCOMPARE(holder.query(p.dialect->tryTransactionLockSql(sideLockKey(p.side))).text(QStringLiteral("GOT")), QStringLiteral("1"));
    const QMap<QString, QStringList> before = snapshot(m_ts->db());
    confirmBaseDate(screen, QStringLiteral("30112026"));
    // A short lock wait keeps the click from waiting long, while holder still holds the lock for
    // the whole click.
    screen->setLockWait(300);
    QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("cmdSimular")), Qt::LeftButton);
    // The lock is released only after the click has run.
    holder.rollbackBatch();
    holder.close();
    QVERIFY(!openPreview());
    // The expected message differs by backend: SQLite reports a locked record, and the others
    // report the text for another running calculation.
    QCOMPARE(m_ts->prompter().texts(),
             QStringList{QStringLiteral("Simulação não concluída: ")
                         + (sqlite ? QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário")
                                   : otherCalculationText())});
    // No endRunAfterError on the desktop means the session goes on after the warning.
    QCOMPARE(m_ts->desktop().count(QStringLiteral("endRunAfterError")), 0);
    QCOMPARE(snapshot(m_ts->db()), before);
    // The button stays usable, so the user can try the simulation again.
    QVERIFY(child<QPushButton>(screen, QStringLiteral("cmdSimular"))->isEnabled());
}

GTR_TEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
