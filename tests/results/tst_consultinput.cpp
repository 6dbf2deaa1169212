/*
 * Tests the consult's input checks with no screen and no database. checkConsultDate,
 * checkConsultCurrency and validateConsultFilters each return a ConsultCheck, and data-driven rows
 * compare its message, ok flag, focus field and normalised filters. The currency register is a
 * lambda that records each code it is asked about and knows only "R$" padded to five characters.
 * That lets the tests see both the padding and whether the register was consulted at all.
 */
#include "results/ConsultInput.h"
#include "TestMain.h"

using namespace gtr;

// The consult's checks apart from its screen: message, field to correct and normalised value.
class TestConsultInput : public QObject {
    Q_OBJECT
private slots:
    void dateChecks_data();
    void dateChecks();
    void currencyChecks_data();
    void currencyChecks();
    void filterChecks_data();
    void filterChecks();
};

void TestConsultInput::dateChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("digits");
    QTest::newRow("empty") << ""
                           << "Data inválida, não pode estar em branco"
                           << "";
    QTest::newRow("masked") << "31/03/2024"
                            << ""
                            << "31032024";
    // Six digits carry a two-digit year: 310324 becomes 31032024, with the year read as 2024.
    QTest::newRow("six digits") << "310324"
                                << ""
                                << "31032024";
    // 30/02/2024 has the right shape but names no real day, even in a leap year. The format
    // message covers this as well as letters.
    QTest::newRow("no such day") << "30/02/2024"
                                 << "Data inválida, formato incorreto"
                                 << "";
    QTest::newRow("letters") << "ab/cd/efgh"
                             << "Data inválida, formato incorreto"
                             << "";
    // Six months before the first centuries fall before year one: refused here, not by the server.
    QTest::newRow("year one") << "01/01/0001"
                              << "Data inválida, o ano deve ser de 1900 a 9999"
                              << "";
    // Accepted years run from 1900 to 9999 inclusive: 31/12/1899 is refused, while 01/01/1900 and
    // 31/12/9999 come back as eight digits.
    QTest::newRow("year 1899") << "31/12/1899"
                               << "Data inválida, o ano deve ser de 1900 a 9999"
                               << "";
    QTest::newRow("year 1900") << "01/01/1900"
                               << ""
                               << "01011900";
    QTest::newRow("year 9999") << "31/12/9999"
                               << ""
                               << "31129999";
}

void TestConsultInput::dateChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, digits);
    const ConsultCheck c = checkConsultDate(typed);
    QCOMPARE(c.message, message);
    // ok must be true exactly when there is no message, so no row can pass while carrying a text,
    // or fail without one.
    QCOMPARE(c.ok, message.isEmpty());
    // inicial holds the date as eight digits without slashes, and stays empty on every refusal.
    QCOMPARE(c.filters.inicial, digits);
}

void TestConsultInput::currencyChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("asked");
    // Codes are padded with blanks to five characters: "R$" gains three blanks and "EUR" two. The
    // padded form is what the register is asked about.
    QTest::newRow("known, padded to the code's width") << "R$"
                                                       << ""
                                                       << "R$   " << QStringList{"R$   "};
    QTest::newRow("already padded") << "R$   "
                                    << ""
                                    << "R$   " << QStringList{"R$   "};
    // A blank code is refused before the register is asked, and the value stays as typed, three
    // blanks.
    QTest::newRow("blank, nothing asked") << "   "
                                          << "Moeda inválida, não pode estar em branco"
                                          << "   " << QStringList();
    QTest::newRow("unknown") << "EUR"
                             << "Moeda não cadastrada. Verifique e corrija"
                             << "EUR  " << QStringList{"EUR  "};
}

// Enter in txtMoeda: the same two refusals as "&Consultar", and the padded code written back.
void TestConsultInput::currencyChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, value);
    QFETCH(QStringList, asked);
    QStringList seen;
    // Records every code passed to the register and accepts only the padded "R$".
    const ConsultCheck c = checkConsultCurrency(typed, [&seen](const QString &m) {
        seen << m;
        return m == QStringLiteral("R$   ");
    });
    QCOMPARE(c.message, message);
    QCOMPARE(c.ok, message.isEmpty());
    // Focus returns to the currency field on either refusal and stays at None on success.
    QCOMPARE(int(c.focus), int(message.isEmpty() ? ConsultField::None : ConsultField::Moeda));
    QCOMPARE(c.filters.moeda, value);
    QCOMPARE(seen, asked);
}

void TestConsultInput::filterChecks_data()
{
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("appFrom");
    QTest::addColumn<QString>("appTo");
    QTest::addColumn<QString>("catFrom");
    QTest::addColumn<QString>("catTo");
    QTest::addColumn<int>("lancamentos");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("all good") << "R$"
                              << ""
                              << "ZZZZZZZZZZZZZZZ"
                              << ""
                              << "ZZ" << 0 << "" << int(ConsultField::None);
    // Equal bounds pass, since a final bound only has to be greater than or equal to the initial
    // one, for applications and categories alike.
    QTest::newRow("equal bounds") << "R$"
                                  << "A1"
                                  << "A1"
                                  << "01"
                                  << "01" << 1 << "" << int(ConsultField::None);
    QTest::newRow("blank currency") << "  "
                                    << ""
                                    << "Z"
                                    << ""
                                    << "Z" << 0 << "Moeda inválida, não pode estar em branco" << int(ConsultField::Moeda);
    QTest::newRow("unknown currency") << "XX"
                                      << ""
                                      << "Z"
                                      << ""
                                      << "Z" << 0 << "Moeda não cadastrada. Verifique e corrija" << int(ConsultField::Moeda);
    // With inverted bounds, focus lands on the final bound rather than the initial one.
    QTest::newRow("inverted applications") << "R$"
                                           << "B"
                                           << "A"
                                           << ""
                                           << "Z" << 0 << "Aplicação final deve ser maior ou igual a Aplicação inicial"
                                           << int(ConsultField::AplicacaoFinal);
    QTest::newRow("inverted categories") << "R$"
                                         << ""
                                         << "Z"
                                         << "02"
                                         << "01" << 0 << "Categoria final deve ser maior ou igual a Categoria inicial"
                                         << int(ConsultField::CategoriaFinal);
    // A lancamentos value of -1 stands for no entry option chosen, and is refused with focus on
    // the entry options.
    QTest::newRow("no entries") << "R$"
                                << ""
                                << "Z"
                                << ""
                                << "Z" << -1 << "Pelo menos uma opção deverá ser selecionada" << int(ConsultField::Lancamentos);
}

void TestConsultInput::filterChecks()
{
    QFETCH(QString, moeda);
    QFETCH(QString, appFrom);
    QFETCH(QString, appTo);
    QFETCH(QString, catFrom);
    QFETCH(QString, catTo);
    QFETCH(int, lancamentos);
    QFETCH(QString, message);
    QFETCH(int, focus);
    ConsultFilters f;
    f.inicial = QStringLiteral("31/03/2024");
    f.moeda = moeda;
    f.aplicacaoInicial = appFrom;
    f.aplicacaoFinal = appTo;
    f.categoriaInicial = catFrom;
    f.categoriaFinal = catTo;
    // The row's int is cast straight to EntrySelection, so the "no entries" row hands the check
    // -1.
    f.lancamentos = EntrySelection(lancamentos);
    QStringList asked;
    const ConsultCheck c = validateConsultFilters(f, [&asked](const QString &m) {
        asked << m;
        return m == QStringLiteral("R$   ");
    });
    QCOMPARE(c.message, message);
    QCOMPARE(int(c.focus), focus);
    // Normalisation is checked only on success. The date loses its slashes, the currency is padded
    // to five, the initial application comes back 15 wide whether it was empty or A1, the final
    // category comes back 2 wide, and baseDate is the parsed date.
    if (c.ok) {
        QCOMPARE(c.filters.inicial, QStringLiteral("31032024"));
        QCOMPARE(c.filters.moeda, QStringLiteral("R$   "));
        QCOMPARE(c.filters.aplicacaoInicial.size(), 15);
        QCOMPARE(c.filters.categoriaFinal.size(), 2);
        QCOMPARE(c.baseDate, QDate(2024, 3, 31));
    }
}

GTR_TEST_MAIN(TestConsultInput)
#include "tst_consultinput.moc"
