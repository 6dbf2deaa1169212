/*
 * Data-driven tests for the calculation screen's input checks: checkInitialDate, checkBaseDate and
 * validateCalculationInput. Every check runs against the fixed kToday, so rows about "today" and
 * about two-digit years give the same result whatever the clock says. Each _data method builds a
 * table of rows, and the matching test fetches them and compares ok, message, focus and the
 * normalized text. In every row ok is expected exactly when the expected message is empty.
 * validate also passes accepted fields to allocationParameters, to see the normalized dates reach
 * the engine's parameters.
 */
#include "allocation/CalculationInput.h"
#include "TestMain.h"

using namespace gtr;

namespace {
// The reference day for every check in this file. It makes "today" and "six digits in the future"
// fail, and lets "earlier than today" pass, on any day the tests run.
const QDate kToday(2026, 6, 20);
}

// Registered so that these types can be QTest data columns and be used with QFETCH.
Q_DECLARE_METATYPE(gtr::CalculationField)
Q_DECLARE_METATYPE(gtr::CalculationFields)

class TestCalculationInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialDate_data();
    void initialDate();
    void baseDate_data();
    void baseDate();
    void validate_data();
    void validate();
};

void TestCalculationInput::initialDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    // Text made only of spaces counts as no date. It is accepted, and the returned value is empty.
    QTest::newRow("empty is valid") << "  " << QString() << QString();
    QTest::newRow("earlier than today") << "19062026" << QString() << "19062026";
    // A six-digit date gets a four-digit year in the returned value. Traced through these rows:
    // "26" becomes 2026, "90" becomes 1990, and "89" becomes 2089.
    QTest::newRow("six digits, 2000s") << "150526" << QString() << "15052026";
    QTest::newRow("six digits, 1900s") << "010190" << QString() << "01011990";
    // A day that does not exist, and text that is not all digits, give the same message, and the
    // returned value is empty.
    QTest::newRow("no such day") << "31022026"
                                 << "Data Inválida. Verifique e corrija." << QString();
    QTest::newRow("not digits") << "1a052026"
                                << "Data Inválida. Verifique e corrija." << QString();
    // Today itself is refused because the date must be strictly earlier. Unlike an invalid date,
    // the returned value still holds the normalized text.
    QTest::newRow("today") << "20062026"
                           << "Data deverá ser menor a hoje. Verifique e corrija."
                           << "20062026";
    // "010189" expands to 2089, so it is refused as not before today, with the expanded value
    // returned.
    QTest::newRow("six digits in the future") << "010189"
                                              << "Data deverá ser menor a hoje. Verifique e corrija."
                                              << "01012089";
}

void TestCalculationInput::initialDate()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, value);
    const FieldCheck check = checkInitialDate(text, kToday);
    QCOMPARE(check.ok, message.isEmpty());
    QCOMPARE(check.message, message);
    QCOMPARE(check.value, value);
    // The focus moves to the initial-date field only when the check fails.
    QCOMPARE(check.focus, message.isEmpty() ? CalculationField::None : CalculationField::Inicial);
}

void TestCalculationInput::baseDate_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("message");
    QTest::addColumn<CalculationField>("focus");
    QTest::newRow("alone") << "15062026" << QString() << QString() << CalculationField::None;
    // A base date may lie after today, which an initial date may not.
    QTest::newRow("after today") << "31122026" << QString() << QString() << CalculationField::None;
    // Unlike an empty initial date, an empty base date is refused.
    QTest::newRow("empty") << "" << QString() << "Data Base inválida. Verifique e corrija" << CalculationField::DataBase;
    QTest::newRow("no such day") << "32012026" << QString() << "Data Base inválida. Verifique e corrija" << CalculationField::DataBase;
    // The base date may equal the initial date.
    QTest::newRow("same day as the initial") << "01052026"
                                             << "01052026" << QString() << CalculationField::None;
    QTest::newRow("before the initial") << "30042026"
                                        << "01052026"
                                        << "Data final deve ser maior ou igual a data inicial" << CalculationField::DataBase;
    // checkBaseDate checks the initial date again. A bad initial date gives the initial date's
    // message and moves the focus to Inicial, not to DataBase.
    QTest::newRow("initial not before today") << "30062026"
                                              << "25062026"
                                              << "Data deverá ser menor a hoje. Verifique e corrija." << CalculationField::Inicial;
}

void TestCalculationInput::baseDate()
{
    QFETCH(QString, base);
    QFETCH(QString, initial);
    QFETCH(QString, message);
    QFETCH(CalculationField, focus);
    const FieldCheck check = checkBaseDate(base, initial, kToday);
    QCOMPARE(check.message, message);
    QCOMPARE(check.ok, message.isEmpty());
    QCOMPARE(check.focus, focus);
}

void TestCalculationInput::validate_data()
{
    QTest::addColumn<CalculationFields>("fields");
    QTest::addColumn<QString>("message");
    QTest::addColumn<CalculationField>("focus");
    QTest::addColumn<QString>("companies");
    // The rows below turn sourceChecked, bankChecked and accounts off, so the defaults for those
    // members are expected to pass. The six-digit initial date expands to 01052026.
    CalculationFields valid;
    valid.inicial = QStringLiteral("010526");
    valid.dataBase = QStringLiteral("15062026");
    valid.empresaFinal = QStringLiteral("ZZ");
    // An empty first company comes back as two spaces, so the range reads "  -ZZ".
    QTest::newRow("valid, from the first company") << valid << QString() << CalculationField::None << "  -ZZ";
    CalculationFields f = valid;
    // The quote in "0'" comes back as a space, and "1" is padded to two characters, giving "0 -1
    // ".
    f.empresaInicial = QStringLiteral("0'");
    f.empresaFinal = QStringLiteral("1");
    QTest::newRow("typed codes made safe and padded") << f << QString() << CalculationField::None << "0 -1 ";
    f = valid;
    f.empresaInicial = QStringLiteral("03");
    f.empresaFinal = QStringLiteral("01");
    // A reversed range is refused, and the codes come back as typed, with the focus on the first
    // company.
    QTest::newRow("companies reversed") << f << "Código Empresa inicial deve ser menor ou igual a final."
                                        << CalculationField::EmpresaInicial << "03-01";
    f = valid;
    f.dataBase = QStringLiteral("01012026");
    // The base date is earlier than the expanded initial date 01052026.
    QTest::newRow("base before initial") << f << "Data final deve ser maior ou igual a data inicial" << CalculationField::DataBase
                                         << "  -ZZ";
    f = valid;
    f.sourceChecked = false;
    f.bankChecked = false;
    QTest::newRow("no source") << f << "Pelo menos uma das opções deverá ser selecionada" << CalculationField::SourceBox << "  -ZZ";
    f = valid;
    f.accounts = {false, false, false, false};
    // With the bank pass on, at least one account kind is required.
    QTest::newRow("no account kind") << f << "Pelo menos um dos tipos de contas deverá ser selecionado" << CalculationField::FirstAttribute
                                     << "  -ZZ";
    f.bankChecked = false;
    // The same empty account kinds pass once the bank pass is off.
    QTest::newRow("no account kind without the bank pass") << f << QString() << CalculationField::None << "  -ZZ";
}

void TestCalculationInput::validate()
{
    QFETCH(CalculationFields, fields);
    QFETCH(QString, message);
    QFETCH(CalculationField, focus);
    QFETCH(QString, companies);
    const InputCheck check = validateCalculationInput(fields, kToday);
    QCOMPARE(check.message, message);
    QCOMPARE(check.ok, message.isEmpty());
    QCOMPARE(check.focus, focus);
    // Both company codes are compared as one string joined by '-', so their padding is checked
    // too.
    QCOMPARE(check.fields.empresaInicial + QLatin1Char('-') + check.fields.empresaFinal, companies);
    if (check.ok) {
        // The returned fields carry the expanded initial date. The parameters built from them must
        // hold the same dates and take bankPass from the input's bankChecked.
        QCOMPARE(check.fields.inicial, QStringLiteral("01052026"));
        const AllocationParameters p =
            allocationParameters(AllocationSide::Revenue, check.fields, QStringLiteral("USER"), QStringLiteral("01"),
                                 Dialect::forServerType(QStringLiteral("SQLITE")), QLatin1Char('.'));
        QCOMPARE(p.initialDate, QStringLiteral("01052026"));
        QCOMPARE(p.baseDate, QStringLiteral("15062026"));
        QCOMPARE(p.bankPass, fields.bankChecked);
    }
}

GTR_TEST_MAIN(TestCalculationInput)
#include "tst_calculationinput.moc"
