/*
 * Table-driven tests for the rule-entry checks. Each check takes the typed text and a look-up
 * callable, and the tests pass in fakes: FakeApplications, fakeCategory and small lambdas. That
 * way the message, normalised value, warnings and field of each case can be compared without a
 * database. The percent, ceiling, incompleteness, range and disregarded-unit checks are given only
 * text, numbers or predicates, so their rows show the arithmetic and padding rules directly.
 * factsFromTheTables is the exception: it runs once per backend from addBackendRows and reads the
 * same kinds of facts from the fixture's tables through the real readers.
 */
#include "RulesFixture.h"
#include "TestMain.h"
#include "TestSession.h"
#include "rules/RuleFacts.h"
#include "rules/RuleInput.h"

#include <QtTest>

using namespace gtr;
using namespace gtr::test;

// Registering these enums with QMetaType lets QTest::addColumn and QFETCH carry a RuleSide as a
// data column.
Q_DECLARE_METATYPE(gtr::RuleSide)
Q_DECLARE_METATYPE(gtr::RuleField)

namespace {

// Application codes are compared at width 15 throughout, because the checks pad the typed code
// before looking it up and before returning it as the value.
QString p15(const QString &code) { return padCode(code, 15); }

// A look-up that answers from a small table and notes the codes it was asked about.
struct FakeApplications {
    // Codes arrive in call order. The application test compares this list with the single padded
    // value, or with nothing, to prove how often the look-up ran and with what text.
    QStringList asked;
    // Being callable lets the struct stand in for the look-up. The test hands it over through
    // std::ref, so the calls land on this object and `asked` can be read afterwards.
    ApplicationFacts operator()(const QString &code)
    {
        // The code is noted before matching, so misses such as ZZ are recorded too.
        asked << code;
        // A1's description carries trailing blanks, while the test expects it without them, so the
        // check must trim what the look-up returns.
        if (code == p15("A1"))
            return {true, QStringLiteral("Matriz Administrativa  "), false};
        // A4 is permitted but closed. Its row expects the closed refusal and still expects the
        // description to come through.
        if (code == p15("A4"))
            return {true, QStringLiteral("Projeto Encerrado"), true};
        // Default-constructed facts stand for any other code, such as ZZ or the apostrophe case "A
        // 1", and give the "not registered or not permitted" refusal.
        return {};
    }
};

// Matches unpadded two-character codes exactly, so a padded "7 " finds nothing. Known codes get a
// description with three trailing blanks, which lets the category test prove the check trims it.
CategoryFacts fakeCategory(const QString &code)
{
    CategoryFacts facts;
    // Builds the flags for one known category. The group letter decides the side: the rows accept
    // 'D' on the expense side and 'R' on the revenue side.
    auto flags = [](bool inactive, char group) {
        CategoryFlags f;
        f.inactive = inactive;
        f.group = QLatin1Char(group);
        return f;
    };
    // Code 10 is a plain expense category and 20 a plain revenue one. 11 is inactive and 12 is
    // disregarded; 14 is both. 15 has a blank group, and any other code gets no flags and so
    // counts as unregistered.
    if (code == QLatin1String("10"))
        facts.flags = flags(false, 'D');
    else if (code == QLatin1String("20"))
        facts.flags = flags(false, 'R');
    else if (code == QLatin1String("11"))
        facts.flags = flags(true, 'D');
    else if (code == QLatin1String("12")) {
        facts.flags = flags(false, 'D');
        facts.disregarded = true;
    } else if (code == QLatin1String("14")) {
        facts.flags = flags(true, 'D');
        facts.disregarded = true;
    } else if (code == QLatin1String("15")) {
        facts.flags = flags(false, ' ');
    }
    // Only codes with flags get a description, so unknown codes come back with flags empty and no
    // text.
    if (facts.flags)
        facts.description = QStringLiteral("Categoria ") + code + QStringLiteral("   ");
    return facts;
}

} // namespace

// Each test slot has a matching _data slot that fills its rows, except factsFromTheTables, whose
// rows are the backends to run against.
class TestRuleInput : public QObject {
    Q_OBJECT
private slots:
    void application_data();
    void application();
    void category_data();
    void category();
    void percent_data();
    void percent();
    void ceiling_data();
    void ceiling();
    void incompleteSet_data();
    void incompleteSet();
    void codeWithRules_data();
    void codeWithRules();
    void ranges_data();
    void ranges();
    void disregardedCategory_data();
    void disregardedCategory();
    void disregardedUnit_data();
    void disregardedUnit();
    // addBackendRows supplies the "backend" column that factsFromTheTables fetches, so that test
    // repeats for each configured backend.
    void factsFromTheTables_data() { addBackendRows(); }
    void factsFromTheTables();
};

// An empty message means the code was accepted. value is what the check hands back, and lookedUp
// says whether the look-up may be called at all.
void TestRuleInput::application_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("lookedUp");
    // A blank entry is refused before padding or look-up, so its value stays exactly as typed,
    // three blanks, and `asked` stays empty.
    QTest::newRow("blank is refused before any look-up") << "   "
                                                         << "Aplicação inválida. Verifique e corrija"
                                                         << "   "
                                                         << "" << false;
    // Accepted: the value is the padded code, and the description arrives without the trailing
    // blanks the fake added.
    QTest::newRow("known and open") << "A1"
                                    << "" << p15("A1") << "Matriz Administrativa" << true;
    // An unknown code is still padded and looked up once. It is then refused with no description.
    QTest::newRow("unknown or not permitted") << "ZZ"
                                              << "Aplicação não cadastrada ou sem permissão. Verifique e corrija" << p15("ZZ") << ""
                                              << true;
    // A closed application is refused, yet the description from the look-up stays on the result.
    QTest::newRow("closed keeps its description")
        << "A4"
        << "Aplicação já encerrada. Verifique e corrija" << p15("A4") << "Projeto Encerrado" << true;
    // An apostrophe never reaches SQL: it becomes a blank before the code is padded.
    QTest::newRow("apostrophe made safe") << "A'1"
                                          << "Aplicação não cadastrada ou sem permissão. Verifique e corrija" << p15("A 1") << "" << true;
}

// Every row runs against the destination field. The check must echo whatever field it is given,
// and application checks never add warnings.
void TestRuleInput::application()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(bool, lookedUp);
    FakeApplications applications;
    const RuleCheck check = checkRuleApplication(typed, RuleField::Destination, std::ref(applications));
    QCOMPARE(check.message, message);
    // ok() must agree with the message: true exactly when no refusal text was set.
    QCOMPARE(check.ok(), message.isEmpty());
    QCOMPARE(check.field, RuleField::Destination);
    QCOMPARE(check.value, value);
    QCOMPARE(check.description, description);
    QCOMPARE(check.warnings, QStringList());
    // When a look-up happened it was called once, with the same padded and apostrophe-free text
    // the check returns as value.
    QCOMPARE(applications.asked, lookedUp ? QStringList{value} : QStringList());
}

// Category cases for both sides. warnings lists the non-blocking notices, in order, that accompany
// an accepted or refused code.
void TestRuleInput::category_data()
{
    QTest::addColumn<RuleSide>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("value");
    const RuleSide D = RuleSide::Expense;
    const RuleSide R = RuleSide::Revenue;
    const QString disregarded = QStringLiteral("Categoria será desconsiderada no calculo para as Unidades informadas.");
    const QString inactive = QStringLiteral("Categoria a ratear inativa. Verifique e corrija.");
    // The empty entry is refused without padding, so its value stays "".
    QTest::newRow("blank") << D << ""
                           << "Categoria a ratear inválida. Verifique e corrija" << QStringList() << "";
    QTest::newRow("unknown") << D << "99"
                             << "Categoria a ratear não cadastrada. Verifique e corrija." << QStringList() << "99";
    // Group 'D' on the expense side and group 'R' on the revenue side are the two accepted
    // pairings.
    QTest::newRow("expense on expense side") << D << "10"
                                             << "" << QStringList() << "10";
    QTest::newRow("revenue on revenue side") << R << "20"
                                             << "" << QStringList() << "20";
    // A category of the other side is refused with a message naming the side it belongs to.
    QTest::newRow("revenue on expense side") << D << "20"
                                             << "Categoria a ratear especifica para Receita, verifique e corrija." << QStringList() << "20";
    QTest::newRow("expense on revenue side") << R << "10"
                                             << "Categoria a ratear especifica para Despesa, verifique e corrija." << QStringList() << "10";
    // A one-character code is padded to two characters, "7" becoming "7 ". The fake has no "7 "
    // entry, so it counts as unregistered.
    QTest::newRow("one character padded") << D << "7"
                                          << "Categoria a ratear não cadastrada. Verifique e corrija." << QStringList() << "7 ";
    // Inactive and disregarded only warn; the group still decides.
    QTest::newRow("inactive warns") << D << "11"
                                    << "" << QStringList{inactive} << "11";
    // A disregarded category only warns; with group 'D' on the expense side it is still accepted.
    QTest::newRow("disregarded warns") << D << "12"
                                       << "" << QStringList{disregarded} << "12";
    // For code 14, which is both disregarded and inactive, the disregarded notice comes before the
    // inactive one.
    QTest::newRow("both warn, disregard first") << D << "14"
                                                << "" << QStringList{disregarded, inactive} << "14";
    // The warnings are gathered even when the group check then refuses the code, so the result
    // carries both the refusal and the notices.
    QTest::newRow("warned and still refused") << R << "14"
                                              << "Categoria a ratear especifica para Despesa, verifique e corrija."
                                              << QStringList{disregarded, inactive} << "14";
    // A blank group matches neither side. On the expense side it gets the revenue message, just as
    // any non-'D' group would in these rows.
    QTest::newRow("blank group is neither side")
        << D << "15"
        << "Categoria a ratear especifica para Receita, verifique e corrija." << QStringList() << "15";
}

// Passes fakeCategory itself as the look-up. The description is compared only for codes the fake
// knows, and then without the fake's trailing blanks.
void TestRuleInput::category()
{
    QFETCH(RuleSide, side);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, warnings);
    QFETCH(QString, value);
    const RuleCheck check = checkRuleCategory(typed, side, fakeCategory);
    QCOMPARE(check.message, message);
    QCOMPARE(check.warnings, warnings);
    QCOMPARE(check.value, value);
    QCOMPARE(check.field, RuleField::Category);
    // Looks the fake up again with the returned value. That way padded or unknown values such as
    // "7 " skip the description comparison.
    if (fakeCategory(value).flags)
        QCOMPARE(check.description, QStringLiteral("Categoria ") + value);
}

// separator is the configuration's decimal separator. Accepted values come back with a comma and
// exactly two decimals, while refused values keep the typed text.
void TestRuleInput::percent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    // The range refusal shared by zero, negative, above-hundred and thousand-grouped entries.
    const QString outside = QStringLiteral("Percentual da rateio inválido. Verifique e corrija");
    QTest::newRow("whole") << "25"
                           << ","
                           << ""
                           << "25,00";
    QTest::newRow("comma decimals") << "12,5"
                                    << ","
                                    << ""
                                    << "12,50";
    // With a point configuration, "12.5" reads as twelve and a half, and the value is still shown
    // with a comma: "12,50".
    QTest::newRow("point under a point configuration") << "12.5"
                                                       << "."
                                                       << ""
                                                       << "12,50";
    // Under a comma configuration the point groups thousands, so "1.000" reads as one thousand.
    // That is above 100, and the text is returned unchanged.
    QTest::newRow("point groups thousands under a comma configuration") << "1.000"
                                                                        << "," << outside << "1.000";
    // 100 is accepted, so the upper end of the range is inclusive.
    QTest::newRow("hundred") << "100"
                             << ","
                             << ""
                             << "100,00";
    // Zero is refused, so a share must be above zero.
    QTest::newRow("zero") << "0"
                          << "," << outside << "0";
    QTest::newRow("above hundred") << "100,01"
                                   << "," << outside << "100,01";
    QTest::newRow("negative") << "-1"
                              << "," << outside << "-1";
    // A third significant decimal is refused with its own message rather than rounded.
    QTest::newRow("three decimals") << "33,333"
                                    << ","
                                    << "Percentual com mais de duas casas decimais. Verifique e corrija"
                                    << "33,333";
    // Zeros past the second decimal carry no value, so "33,3300" is accepted and shortened to
    // "33,33".
    QTest::newRow("zeros after two decimals") << "33,3300"
                                              << ","
                                              << ""
                                              << "33,33";
    // Text that is not a number gets a third, separate message and keeps its typed form.
    QTest::newRow("not a number") << "abc"
                                  << ","
                                  << "Valor do percentual inválido."
                                  << "abc";
}

void TestRuleInput::percent()
{
    QFETCH(QString, typed);
    QFETCH(QString, separator);
    QFETCH(QString, message);
    QFETCH(QString, value);
    // Only the first character of the separator column is passed, as a QChar.
    const RuleCheck check = checkRulePercentText(typed, separator.at(0));
    QCOMPARE(check.message, message);
    QCOMPARE(check.value, value);
    QCOMPARE(check.field, RuleField::Percent);
}

// Inputs use points, as Money::parse reads them. The rows agree with a rule where total minus
// stored plus typed may not exceed 100. For example, 60 − 0 + 40 = 100 passes and 60 − 0 + 40.01 =
// 100.01 fails.
void TestRuleInput::ceiling_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("ok");
    // A new rule has no stored share, so 40 on top of 60 reaches exactly 100 and passes.
    QTest::newRow("new rule fills the set") << "40"
                                            << "0"
                                            << "60" << true;
    QTest::newRow("new rule a hundredth over") << "40.01"
                                               << "0"
                                               << "60" << false;
    // A changed rule's stored 60 is taken out first: 60 − 60 + 100 = 100 passes.
    QTest::newRow("changed rule replaces its own share") << "100"
                                                         << "60"
                                                         << "60" << true;
    // Here 100 − 60 + 60.01 = 100.01, one hundredth over, so the change is refused.
    QTest::newRow("changed rule over with the others") << "60.01"
                                                       << "60"
                                                       << "100" << false;
    QTest::newRow("lowered rule") << "10"
                                  << "60"
                                  << "100" << true;
    // With an empty set and nothing stored, a single rule of 100 fills it.
    QTest::newRow("first rule of an empty set") << "100"
                                                << "0"
                                                << "0" << true;
}

void TestRuleInput::ceiling()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, total);
    QFETCH(bool, ok);
    // The typed share, the share already stored for this rule, and the set's current total, in
    // that order.
    const RuleCheck check = checkSetCeiling(*Money::parse(typed), *Money::parse(stored), *Money::parse(total));
    QCOMPARE(check.ok(), ok);
    QCOMPARE(check.message,
             ok ? QString() : QStringLiteral("Valor do percentual inválido, excedeu 100% para o rateio desta Aplicação/Categoria."));
    // The field is checked only on refusal, where it must point the screen at the percent box.
    if (!ok)
        QCOMPARE(check.field, RuleField::Percent);
}

// A set is incomplete when it has rules and their total is not 100.
void TestRuleInput::incompleteSet_data()
{
    QTest::addColumn<bool>("hasRules");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("incomplete");
    // Having no rules is never incomplete, even though the total is 0.
    QTest::newRow("no rules") << false << "0" << false;
    QTest::newRow("complete") << true << "100" << false;
    QTest::newRow("short") << true << "99.99" << true;
    // Rules whose shares add to 0 still count as incomplete, because the check looks at hasRules,
    // not at the total alone.
    QTest::newRow("rules adding to zero") << true << "0" << true;
}

void TestRuleInput::incompleteSet()
{
    QFETCH(bool, hasRules);
    QFETCH(QString, total);
    QFETCH(bool, incomplete);
    QCOMPARE(setIsIncomplete(hasRules, *Money::parse(total)), incomplete);
}

// width pads the typed code before the predicate sees it. The lambda in codeWithRules records that
// padded code.
void TestRuleInput::codeWithRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("origin with rules") << "A1" << 15 << true << p15("A1");
    QTest::newRow("origin without") << "A3" << 15 << false << p15("A3");
    // Unlike the application check, a blank entry here is not refused up front: it is padded to
    // two blanks and looked up.
    QTest::newRow("blank category is looked up padded") << "" << 2 << false << "  ";
}

void TestRuleInput::codeWithRules()
{
    QFETCH(QString, typed);
    QFETCH(int, width);
    QFETCH(bool, found);
    QFETCH(QString, value);
    QString asked;
    // originWithoutRulesRefusal supplies the text used when the predicate answers false, and the
    // check reports the origin field.
    const RuleCheck check = checkCodeWithRules(typed, width, RuleField::Origin, originWithoutRulesRefusal(), [&](const QString &code) {
        asked = code;
        return found;
    });
    QCOMPARE(asked, value);
    QCOMPARE(check.value, value);
    // A found code gives an empty message. A miss gives exactly the refusal text that was passed
    // in.
    QCOMPARE(check.message, found ? QString() : QStringLiteral("Aplicação não possui rateio cadastrado. Verifique e corrija"));
}

// The final_ column matches RangeCheck::final_. normalisedInitial is the padded initial code the
// check returns.
void TestRuleInput::ranges_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("final_");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("normalisedInitial");
    QTest::newRow("applications in order") << "A2"
                                           << "A3" << 15 << true << p15("A2");
    // An initial code above the final one is refused, and the initial value is still returned
    // padded.
    QTest::newRow("applications inverted") << "A3"
                                           << "A2" << 15 << false << p15("A3");
    // Equal ends are accepted, so a range of one code is allowed.
    QTest::newRow("one application") << "A2"
                                     << "A2" << 15 << true << p15("A2");
    // A blank initial becomes 15 blanks, which sorts below any letter, so blank to all Zs spans
    // every code.
    QTest::newRow("blank to all") << "" << QString(15, 'Z') << 15 << true << QString(15, ' ');
    QTest::newRow("companies in order") << "00"
                                        << "99" << 2 << true << "00";
    // The companies are compared as two-character text, so "05" to "02" is inverted and refused.
    QTest::newRow("companies inverted") << "05"
                                        << "02" << 2 << false << "05";
    // Codes compare padded: "1" sorts before "10" once both carry their blanks.
    QTest::newRow("short code before longer") << "1"
                                              << "10" << 2 << true << "1 ";
}

// Both ends are padded to width, as the final_.size() comparison shows. The refusal text is
// whatever was passed in, whatever the width.
void TestRuleInput::ranges()
{
    QFETCH(QString, initial);
    QFETCH(QString, final_);
    QFETCH(int, width);
    QFETCH(bool, ok);
    QFETCH(QString, normalisedInitial);
    const RangeCheck check = checkCodeRange(initial, final_, width, companyRangeRefusal());
    QCOMPARE(check.ok(), ok);
    QCOMPARE(check.initial, normalisedInitial);
    QCOMPARE(check.final_.size(), width);
    QCOMPARE(check.message, ok ? QString() : companyRangeRefusal());
}

// A stricter category check used when marking categories as disregarded: inactive is refused, and
// neither the group nor a prior disregard matters.
void TestRuleInput::disregardedCategory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A single blank counts as blank here and gets the "cannot be blank" message.
    QTest::newRow("blank") << " "
                           << "Código de categoria inválido, não pode estar em branco.";
    QTest::newRow("unknown") << "99"
                             << "Categoria não cadastrada. Verifique e corrija.";
    // Here an inactive category is refused, not only warned of.
    QTest::newRow("inactive refused") << "11"
                                      << "Categoria inativa. Verifique e corrija.";
    // A revenue category is accepted, so no side is checked.
    QTest::newRow("revenue accepted") << "20"
                                      << "";
    // A category already marked disregarded may be entered again without complaint.
    QTest::newRow("already disregarded accepted") << "12"
                                                  << "";
}

// This check never collects warnings: its problems are either refusals or nothing.
void TestRuleInput::disregardedCategory()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const RuleCheck check = checkDisregardedCategory(typed, fakeCategory);
    QCOMPARE(check.message, message);
    QCOMPARE(check.warnings, QStringList());
    QCOMPARE(check.field, RuleField::Category);
}

// Units are padded to eight characters before the predicate is asked, except when blank.
void TestRuleInput::disregardedUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    // A blank unit is refused and keeps its typed two blanks as the value.
    QTest::newRow("blank") << "  "
                           << "Unidade inválida, Unidade não pode ser brancos"
                           << "  ";
    QTest::newRow("unknown") << "ZZ"
                             << "Unidade não cadastrada. Verifique e corrija"
                             << "ZZ      ";
    QTest::newRow("known, padded") << "U1"
                                   << ""
                                   << "U1      ";
}

void TestRuleInput::disregardedUnit()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, value);
    // The predicate knows only the eight-character "U1      ", so an accepted U1 proves the
    // padding happens before the question.
    const RuleCheck check = checkDisregardedUnit(typed, [](const QString &unit) { return unit == QLatin1String("U1      "); });
    QCOMPARE(check.message, message);
    QCOMPARE(check.value, value);
    QCOMPARE(check.field, RuleField::Unit);
}

// The facts the screens hand the checks, read from the fixture's tables; the typed look-ups
// answer nothing where the suite's look-ups answer "FALSE".
void TestRuleInput::factsFromTheTables()
{
    // Each backend row opens its own session. Its context is prepared and the fixture rows loaded
    // before any reader runs.
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    setUpRuleSession(ts.context());
    QVERIFY(ts.database().exec(ruleFixtureStatements()));

    // The real reader gives the same three facts the fake supplies: permitted, closed and a
    // description that needs trimming.
    const ApplicationFacts open = ruleApplicationFacts(ts, RuleSide::Expense, p15("A1"));
    QVERIFY(open.permitted);
    QVERIFY(!open.closed);
    QCOMPARE(open.description.trimmed(), QStringLiteral("Matriz Administrativa"));
    const ApplicationFacts closed = ruleApplicationFacts(ts, RuleSide::Expense, p15("A4"));
    QVERIFY(closed.permitted);
    QVERIFY(closed.closed);
    // applicationClosingDate yields a value only for a closed application. An open one and an
    // unknown one both give nullopt.
    QCOMPARE(applicationClosingDate(ts, p15("A4")).value_or(QString()).trimmed(), QStringLiteral("20250101"));
    QCOMPARE(applicationClosingDate(ts, p15("A1")), std::nullopt);
    QCOMPARE(applicationClosingDate(ts, p15("ZZ")), std::nullopt);
    // A3 takes payables only; A5 is enabled in another company.
    QVERIFY(ruleApplicationFacts(ts, RuleSide::Expense, p15("A3")).permitted);
    QVERIFY(!ruleApplicationFacts(ts, RuleSide::Revenue, p15("A3")).permitted);
    QVERIFY(!ruleApplicationFacts(ts, RuleSide::Expense, p15("A5")).permitted);

    // The table reader fills the same flags and disregarded fact that fakeCategory fabricates, so
    // the fake's codes match real rows.
    const CategoryFacts expense = categoryFacts(ts, QStringLiteral("10"));
    QVERIFY(expense.flags);
    QVERIFY(!expense.flags->inactive);
    QCOMPARE(expense.flags->group, QLatin1Char('D'));
    QVERIFY(!expense.disregarded);
    QCOMPARE(categoryFacts(ts, QStringLiteral("20")).flags->group, QLatin1Char('R'));
    QVERIFY(categoryFacts(ts, QStringLiteral("11")).flags->inactive);
    QVERIFY(categoryFacts(ts, QStringLiteral("12")).disregarded);
    // With the third argument false, disregarded comes back false even for 12, which is otherwise
    // reported as disregarded.
    QVERIFY(!categoryFacts(ts, QStringLiteral("12"), false).disregarded);
    // An unregistered code leaves flags empty, which the category checks treat as not registered.
    QVERIFY(!categoryFacts(ts, QStringLiteral("99")).flags);
    // None of the readers raised a prompt while reading.
    QCOMPARE(ts.prompter().texts(), QStringList());
}

GTR_TEST_MAIN(TestRuleInput)
#include "tst_ruleinput.moc"
