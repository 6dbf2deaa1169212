/*
 * Qt Test cases for the mail listing report. sample builds MailReportData with a fixed company and
 * print time. laidOut creates a ListReport that starts each page with printMailReportHeader and
 * fills it through layoutMailReport. The tests read back each page's fixed-width text lines.
 * bodyLines drops the first seven lines of every page, so body checks begin at the first message
 * line. laidOut's keepGoing callback lets interrupted stop the layout after a given number of
 * messages.
 */
#include "mail/MailReport.h"
#include "TestMain.h"

using namespace gtr;

namespace {

// A grid row's ten visible cells.
QStringList gridRow(const QString &kind, const QString &addresses, const QString &subject)
{
    // Cells hold the kind, addresses, subject, date and, in cell 6, the blind copies. Tests set
    // cells 4, 5, 7 and 8 for the document, number, copy and attachment.
    return {kind,      addresses, subject,  QStringLiteral("03/12/2026 08:00"), QString(), QString(), QStringLiteral("oculto@x"),
            QString(), QString(), QString()};
}

MailReportData sample(int rows)
{
    MailReportData d;
    d.empresaNome = QStringLiteral("Grupo Alfa");
    // A fixed print time, so the heading shows "13/12/2026 09:05".
    d.printedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 5));
    for (int i = 0; i < rows; ++i)
        d.rows << gridRow(QStringLiteral("EN"), QStringLiteral("a%1@x").arg(i), QStringLiteral("Assunto %1").arg(i));
    return d;
}

// The body lines of the report (the heading's ten left out), over every page.
QStringList bodyLines(const ListReport &report)
{
    QStringList out;
    for (int p = 0; p < report.pages().size(); ++p)
        out << report.pageTexts(p).mid(7);
    return out;
}

ListReport laidOut(const MailReportData &d, int linesPerPage, const std::function<bool()> &keepGoing = {})
{
    // Every page the report starts is headed by printMailReportHeader for d.
    ListReport report(linesPerPage, [&d](ListReport &r) { return printMailReportHeader(r, d); });
    // With an empty keepGoing the layout runs through every row.
    layoutMailReport(report, d, keepGoing);
    return report;
}

} // namespace

class TestMailReport : public QObject {
    Q_OBJECT
private slots:
    void longAddressList();
    void messageLines();
    void heading_data();
    void heading();
    void pageBreaks();
    void interrupted();
};

void TestMailReport::longAddressList()
{
    // 200 characters of addresses: three lines of 70, 70 and 60, nothing left out.
    QString addresses;
    // "abcdefghi;" is ten characters, so twenty copies make exactly 200.
    while (addresses.size() < 200)
        addresses += QStringLiteral("abcdefghi;");
    addresses.truncate(200);
    MailReportData d = sample(0);
    d.rows << gridRow(QStringLiteral("RE"), addresses, QStringLiteral("Resultados"));
    const QStringList body = bodyLines(laidOut(d, 60));
    // The first line has the kind at 0, addresses from 3 for 70 characters and the subject from
    // 74. Continuation lines are indented by three blanks.
    QCOMPARE(body.at(0).mid(0, 2), QStringLiteral("RE"));
    QCOMPARE(body.at(0).mid(3, 70), addresses.mid(0, 70));
    QCOMPARE(body.at(0).mid(74), QStringLiteral("Resultados"));
    QCOMPARE(body.at(1), QString(3, QLatin1Char(' ')) + addresses.mid(70, 70));
    QCOMPARE(body.at(2), QString(3, QLatin1Char(' ')) + addresses.mid(140, 60));
    // 70 + 70 + 60 = 200, so no address character is lost.
    QCOMPARE(body.at(1).size() - 3 + body.at(2).size() - 3 + 70, 200);
    // Then the blind copies with the date at column 138.
    QCOMPARE(body.at(3).mid(11, 8), QStringLiteral("oculto@x"));
    QCOMPARE(body.at(3).mid(137), QStringLiteral("03/12/2026 08:00"));
}

void TestMailReport::messageLines()
{
    MailReportData d = sample(0);
    QStringList row = gridRow(QStringLiteral("EN"), QStringLiteral("a@x"), QStringLiteral("S"));
    row[4] = QStringLiteral("NF");
    row[5] = QStringLiteral("123");
    row[7] = QStringLiteral("c@x");
    row[8] = QStringLiteral("\"/tmp/a.txt\"");
    d.rows << row;
    // A row with nothing in columns 0 to 7 prints nothing.
    d.rows << QStringList(10);
    const QStringList body = bodyLines(laidOut(d, 60));
    // A full message gives its address line and then its blind-copy line. The COPIA,
    // DOCUMENTO/NÚMERO and ANEXO lines follow, then one empty line. "EN a@x" is six characters
    // plus 68 blanks, which puts the subject at 74.
    QCOMPARE(
        body,
        (QStringList{QStringLiteral("EN a@x") + QString(68, QLatin1Char(' ')) + QStringLiteral("S"),
                     QString(11, QLatin1Char(' ')) + QStringLiteral("oculto@x").leftJustified(126) + QStringLiteral("03/12/2026 08:00"),
                     QStringLiteral("    COPIA  c@x"), QString(11, QLatin1Char(' ')) + QStringLiteral("DOCUMENTO: NF NÚMERO: 123"),
                     QStringLiteral("    ANEXO  \"/tmp/a.txt\""), QString()}));
}

void TestMailReport::heading_data()
{
    QTest::addColumn<bool>("enviadas");
    QTest::addColumn<bool>("recebidas");
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("periodLine");
    QTest::addColumn<QString>("date");
    QTest::newRow("both, all") << true << true << QStringList{"", "", "", ""} << "E-MAILS ENVIADOS E RECEBIDOS"
                               << "TODOS OS REGISTRO"
                               << "RECEBIDO/ENVIADO";
    QTest::newRow("received, range") << false << true << QStringList{"01122026", "0830", "13122026", ""} << "E-MAILS RECEBIDOS"
                                     << "REGISTRO DE: 01/12/2026 08:30 ATÉ 13/12/2026 00:00"
                                     << "RECEBIDO";
    QTest::newRow("sent, from") << true << false << QStringList{"01122026", "", "", ""} << "E-MAILS ENVIADOS"
                                << "REGISTRO A PARTIR DE: 01/12/2026 00:00"
                                << "ENVIADO";
    QTest::newRow("sent, until") << true << false << QStringList{"", "", "13122026", "1745"} << "E-MAILS ENVIADOS"
                                 << "REGISTRO ATÉ: 13/12/2026 17:45"
                                 << "ENVIADO";
}

void TestMailReport::heading()
{
    QFETCH(bool, enviadas);
    QFETCH(bool, recebidas);
    QFETCH(QStringList, period);
    QFETCH(QString, title);
    QFETCH(QString, periodLine);
    QFETCH(QString, date);
    MailReportData d = sample(1);
    d.filters.enviadas = enviadas;
    d.filters.recebidas = recebidas;
    d.filters.inicial = period.at(0);
    d.filters.horaInicio = period.at(1);
    d.filters.final = period.at(2);
    d.filters.horaFinal = period.at(3);
    d.filters.assunto = QStringLiteral("X%");
    const ListReport report = laidOut(d, 60);
    const QStringList page = report.pageTexts(0);
    // The first heading line opens with "GTR - " and the company, and shows the page number from
    // index 138.
    QCOMPARE(page.at(0).left(17), QStringLiteral("GTR - Grupo Alfa "));
    QCOMPARE(page.at(0).mid(138), QStringLiteral("PÁGINA :        1"));
    QCOMPARE(page.at(1).left(title.size()), title);
    QCOMPARE(page.at(1).mid(132), QStringLiteral("DATA : 13/12/2026 09:05"));
    QCOMPARE(page.at(3).left(periodLine.size()), periodLine);
    // Setting assunto makes the heading print "SELECIONADO POR ASSUNTO" from index 77.
    QCOMPARE(page.at(3).mid(77), QStringLiteral("SELECIONADO POR ASSUNTO "));
    // Both column header lines are 155 characters wide.
    QCOMPARE(page.at(5).size(), 155);
    QCOMPARE(page.at(5).mid(74, 7), QStringLiteral("ASSUNTO"));
    QCOMPARE(page.at(6).size(), 155);
    QCOMPARE(page.at(6).mid(137).trimmed(), date);
}

void TestMailReport::pageBreaks()
{
    // Every page starts with its heading and holds no more lines than a page has.
    const MailReportData d = sample(30);
    // Thirty messages of three lines each need 90 lines, more than one 40-line page holds.
    const ListReport report = laidOut(d, 40);
    QVERIFY(report.pages().size() > 1);
    for (int p = 0; p < report.pages().size(); ++p) {
        const QStringList page = report.pageTexts(p);
        QVERIFY(page.at(0).startsWith(QStringLiteral("GTR - ")));
        QVERIFY(page.size() <= 40);
    }
}

void TestMailReport::interrupted()
{
    int asked = 0;
    // keepGoing is true on the first two calls and false on the third. The layout stops there, and
    // asked ends at 3, so it isn't called again after false.
    const ListReport report = laidOut(sample(5), 60, [&asked] { return ++asked <= 2; });
    const QStringList body = bodyLines(report);
    // Two messages of three lines, then the interruption line and nothing more.
    QCOMPARE(body.size(), 7);
    QCOMPARE(body.last(), mailReportInterruptedLine());
    QCOMPARE(asked, 3);
}

GTR_TEST_MAIN(TestMailReport)
#include "tst_mailreport.moc"
