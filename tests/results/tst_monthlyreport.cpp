/*
 * Lays out the monthly report for synthetic data and checks the printed page texts: the heading,
 * the columns of a data line, pagination and the title built from the filters. data builds a
 * MonthlyReportData of a given kind and number of applications. layout wraps that data in a
 * ListReport whose header callback prints the heading for each page, then runs
 * layoutMonthlyReport. The tests read the result only through pages and pageTexts.
 */
#include "results/MonthlyReport.h"
#include "TestMain.h"
#include "TestSession.h"

using namespace gtr;

namespace {

// Each application gets amounts (i + 1) × 12345678 × (a + 1) in Money units. For the first
// application, 12345678 prints as 1.234,57, and its seventh amount, 86419746, prints as 8.641,97,
// as monthlyLine checks. Detalhado rows carry 21 amounts; other kinds carry 7.
MonthlyReportData data(ResultKind tipo, int applications)
{
    MonthlyReportData d;
    d.filters.tipo = tipo;
    d.filters.moeda = QStringLiteral("R$   ");
    d.filters.aplicacaoInicial = QString(15, QLatin1Char(' '));
    d.filters.aplicacaoFinal = QStringLiteral("ZZZZZZZZZZZZZZZ");
    d.filters.categoriaInicial = QStringLiteral("  ");
    d.filters.categoriaFinal = QStringLiteral("ZZ");
    d.baseDate = QDate(2024, 3, 31);
    d.monthHeadings = QStringList{"Outubro/23", "Novembro/23", "Dezembro/23", "Janeiro/24", "Fevereiro/24", "Março/24"};
    const int amounts = tipo == ResultKind::Detalhado ? 21 : 7;
    for (int i = 0; i < applications; ++i) {
        MonthlyReportData::Row row;
        // Codes CC000, CC001 and so on, padded to 15, so blocksNeverSplit can find data lines by
        // their CC prefix.
        row.aplicacao = QStringLiteral("CC%1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(15);
        for (int a = 0; a < amounts; ++a)
            row.amounts << Money::fromUnits(qint64(i + 1) * 12345678 * (a + 1));
        d.rows << row;
    }
    d.hasTotals = true;
    d.totals.aplicacao = totalRowName();
    d.totals.amounts = QVector<Money>(amounts, Money::fromInt(1000000));
    d.footerCaptions = {"Outubro/Novembro", "Dezembro/Janeiro", "Fevereiro/Março", "Total Geral"};
    d.footerValues = {"1,00", "2,00", "3,00", "6,00"};
    d.empresaNome = QStringLiteral("Alfa Ltda");
    d.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 5));
    return d;
}

ListReport layout(const MonthlyReportData &d, int linesPerPage)
{
    // The header callback captures d by value, since callers pass temporaries such as data(...)
    // that are gone by the time the report is read.
    ListReport report(linesPerPage, [d](ListReport &r) { return printMonthlyReportHeader(r, d); });
    layoutMonthlyReport(report, d);
    return report;
}

} // namespace

class TestMonthlyReport : public QObject {
    Q_OBJECT
private slots:
    void heading();
    void monthlyLine();
    void shortReportOnePage();
    void blocksNeverSplit_data();
    void blocksNeverSplit();
    void title_data();
    void title();
};

void TestMonthlyReport::heading()
{
    const ListReport r = layout(data(ResultKind::Despesa, 1), 60);
    const QStringList lines = r.pageTexts(0);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("GTR -10.3.1- Alfa Ltda")));
    // The page label and page number sit at fixed columns of the 155-character line; the number is
    // right-aligned in five places at column 150.
    QCOMPARE(lines.at(0).mid(138, 8), QStringLiteral("PÁGINA :"));
    QCOMPARE(lines.at(0).mid(150, 5), QStringLiteral("    1"));
    QCOMPARE(lines.at(1).mid(132, 6), QStringLiteral("DATA :"));
    QCOMPARE(lines.at(1).mid(139), QStringLiteral("02/04/2024 09:05"));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("DATA ATÉ 31/03/2024")));
    QCOMPARE(lines.at(3).mid(24, 14), QStringLiteral("APLICAÇÃO DE: "));
    QCOMPARE(lines.at(3).mid(127), QStringLiteral("VALOR LIQUIDO"));
    QCOMPARE(lines.at(5).left(30), QStringLiteral("APLICAÇÃO").leftJustified(30));
    QCOMPARE(lines.at(5).mid(30, 18), QStringLiteral("Outubro/23").rightJustified(18));
    QCOMPARE(lines.at(5).mid(144), QStringLiteral("TOTAL GERAL"));
    // The Detalhado heading puts its revenue, expense and balance labels at their own columns.
    const ListReport detailed = layout(data(ResultKind::Detalhado, 1), 60);
    const QString h = detailed.pageTexts(0).at(5);
    QCOMPARE(h.size(), 155);
    QCOMPARE(h.mid(112, 7), QStringLiteral("RECEITA"));
    QCOMPARE(h.mid(130, 7), QStringLiteral("DESPESA"));
    QCOMPARE(h.mid(150, 5), QStringLiteral("SALDO"));
}

void TestMonthlyReport::monthlyLine()
{
    const ListReport r = layout(data(ResultKind::Saldo, 1), 60);
    const QString line = r.pageTexts(0).at(6);
    QCOMPARE(line.size(), 155);
    QVERIFY(line.startsWith(QStringLiteral("CC000")));
    QCOMPARE(line.mid(30, 18), QStringLiteral("1.234,57").rightJustified(18));
    QCOMPARE(line.mid(138, 17), QStringLiteral("8.641,97").rightJustified(17));
}

void TestMonthlyReport::shortReportOnePage()
{
    // Three applications fit in 60 lines, so there is one page with one heading.
    const ListReport r = layout(data(ResultKind::Despesa, 3), 60);
    QCOMPARE(r.pages().size(), 1);
    int headings = 0;
    for (const QString &l : r.pageTexts(0))
        headings += l.contains(QStringLiteral("PÁGINA :"));
    QCOMPARE(headings, 1);
    QVERIFY(!r.pageTexts(0).first().isEmpty());
}

void TestMonthlyReport::blocksNeverSplit_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("applications");
    QTest::addColumn<int>("linesPerPage");
    // Page lengths and application counts are crossed so that blocks land both at and across page
    // ends. tipo 3 is Detalhado and 0 is Despesa, passed as ints.
    for (int lines : {30, 37, 41, 52})
        for (int apps : {1, 5, 9, 23}) {
            QTest::newRow(qPrintable(QStringLiteral("detalhado %1 apps %2 lines").arg(apps).arg(lines))) << 3 << apps << lines;
            QTest::newRow(qPrintable(QStringLiteral("despesa %1 apps %2 lines").arg(apps).arg(lines))) << 0 << apps << lines;
        }
}

void TestMonthlyReport::blocksNeverSplit()
{
    QFETCH(int, tipo);
    QFETCH(int, applications);
    QFETCH(int, linesPerPage);
    const MonthlyReportData d = data(ResultKind(tipo), applications);
    const ListReport r = layout(d, linesPerPage);
    int blocks = 0;
    for (int p = 0; p < r.pages().size(); ++p) {
        const QStringList lines = r.pageTexts(p);
        QVERIFY2(lines.size() <= linesPerPage, qPrintable(QString::number(lines.size())));
        QCOMPARE(lines.at(0).left(12), QStringLiteral("GTR -10.3.1-"));
        for (int i = 0; i < lines.size(); ++i) {
            // Data lines start with CC and the totals line with T O T A L; every other line
            // belongs to a heading or the footer.
            if (!lines.at(i).startsWith(QStringLiteral("CC")) && !lines.at(i).startsWith(QStringLiteral("T O T A L")))
                continue;
            ++blocks;
            // A block starts on its page with all of its lines there.
            const int blockLines = tipo == 3 ? 7 : 1;
            QVERIFY2(i + blockLines <= lines.size(), qPrintable(QStringLiteral("page %1 line %2").arg(p).arg(i)));
            if (tipo == 3)
                QCOMPARE(lines.at(i + 6).mid(54, 5), QStringLiteral("TOTAL"));
        }
    }
    // One block per application plus the totals block.
    QCOMPARE(blocks, applications + 1);
    // The footer's captions and values end the last page together.
    const QStringList last = r.pageTexts(int(r.pages().size()) - 1);
    QVERIFY(last.at(last.size() - 2).contains(QStringLiteral("Total Geral")));
    QVERIFY(last.last().contains(QStringLiteral("6,00")));
}

void TestMonthlyReport::title_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("lancamentos");
    QTest::addColumn<bool>("milhares");
    QTest::addColumn<bool>("grupo");
    QTest::addColumn<QString>("title");
    // Without milhares, two blanks follow APLICAÇÃO, as both the first and third rows show.
    QTest::newRow("despesa") << 0 << 0 << false << false << "DESPESAS MENSAIS POR APLICAÇÃO  NA EMPRESA";
    QTest::newRow("receita milhares") << 1 << 1 << true << true
                                      << "RECEITAS MENSAIS POR APLICAÇÃO (EM MILHARES) SEM LANÇAMENTOS BANCÁRIOS NO GRUPO";
    QTest::newRow("detalhado bancos") << 3 << 2 << false << false
                                      << "SALDO DE RECEITAS/DESPESAS MENSAIS POR APLICAÇÃO  SÓ LANÇAMENTOS BANCÁRIOS NA EMPRESA";
}

void TestMonthlyReport::title()
{
    QFETCH(int, tipo);
    QFETCH(int, lancamentos);
    QFETCH(bool, milhares);
    QFETCH(bool, grupo);
    QFETCH(QString, title);
    ConsultFilters f;
    f.tipo = ResultKind(tipo);
    f.lancamentos = EntrySelection(lancamentos);
    f.milhares = milhares;
    f.grupo = grupo;
    QCOMPARE(monthlyReportTitle(f), title);
}

GTR_TEST_MAIN(TestMonthlyReport)
#include "tst_monthlyreport.moc"
