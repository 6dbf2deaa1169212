/*
 * Tests the date-picker window and the free functions behind it, against a recorded clock fixed by
 * init at 15 March 2025 10:30. Data-driven tests check the month layout, the mapping between day
 * and cell, date steps, and how a masked field's text is read. Widget tests build a DateScreen
 * whose focused date field the calendar opens beneath, then drive the calendar's month area with
 * keys and mouse presses. An event filter on that field counts Enter presses, so the tests can
 * check that closing the calendar, by any of the ways tested, hands exactly one Enter back to the
 * field, and only after GetDate has returned. init gives every test a fresh clock and Session, and
 * cleanup destroys them before the next test.
 */
#include "common/DesktopServices.h"
#include "ScreenChecks.h"
#include "data/Session.h"
#include "TestMain.h"
#include "shell/ui/CalendarWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace gtr;
using namespace gtr::test;

namespace {

// The calendar's controls, by their names.
QWidget *monthArea(const QWidget &calendar) { return calendar.findChild<QWidget *>(QStringLiteral("picMonth")); }
// Pointer form of monthArea, for callbacks such as the one in getDateReturnsChoice that receive
// the calendar by pointer.
QWidget *monthArea(const QWidget *calendar) { return monthArea(*calendar); }
QLabel *calendarLabel(const QWidget &calendar, const char *name) { return calendar.findChild<QLabel *>(QString::fromUtf8(name)); }

// Fixed date for the recording clock that init sets; the empty-field row of fieldDate and the
// bold-day checks in todayIsBold both depend on it being 15 March 2025.
const QDate Today(2025, 3, 15);

// Stands in for a date field's Enter validation: counts how often it runs.
class EnterRecorder : public QObject {
public:
    int count = 0;
    // Counts Return and keypad Enter presses that reach the watched field. It returns false so the
    // field still handles every event.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++count;
        }
        return false;
    }
};

// A shown window holding a plain edit and a date field with focus. The calendar is given this
// field and opens under it, and the field's Enter presses are counted.
struct DateScreen {
    QWidget window;
    QLineEdit *field;
    EnterRecorder enter;

    DateScreen()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        field = new QLineEdit(QStringLiteral("20/03/2025"), &window);
        layout->addWidget(field);
        // The filter is installed before the window is shown, so every Enter that reaches the
        // field afterwards is counted.
        field->installEventFilter(&enter);
        window.move(40, 40);
        window.show();
        field->setFocus();
    }
};


// What a real double-click delivers: press, release, double-click, release.
void doubleClick(QWidget *widget, QPoint position = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

// Centre of a cell as cellRect gives it. The tests use it as a position inside monthArea, which is
// the widget that receives the presses.
QPoint cellCentre(const CalendarWindow &calendar, int column, int row) { return calendar.cellRect(column, row).center(); }

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The calendar's session, not installed: today comes from the session handed in.
    void init()
    {
        m_desktop = std::make_unique<RecordingDesktopServices>();
        m_desktop->clock = QDateTime(Today, QTime(10, 30));
        m_session = std::make_unique<Session>(nullptr, nullptr, nullptr, m_desktop.get());
    }
    void cleanup()
    {
        // The session goes first because it was handed a raw pointer to the desktop services.
        m_session.reset();
        m_desktop.reset();
    }

    void monthLayout_data();
    void monthLayout();
    void dayAtCell_data();
    void dayAtCell();
    void moves_data();
    void moves();
    void fieldDate_data();
    void fieldDate();

    void opensOnDateBelowField();
    void keysMoveSelection_data();
    void keysMoveSelection();
    void pressInMonthSelectsDay_data();
    void pressInMonthSelectsDay();
    void monthLabelsStepMonths();
    void todayIsBold();
    void confirmAndCancel_data();
    void confirmAndCancel();
    void getDateReturnsChoice_data();
    void getDateReturnsChoice();

private:
    std::unique_ptr<RecordingDesktopServices> m_desktop;
    std::unique_ptr<Session> m_session;
};

// firstWeekday counts from 0 for Sunday to 6 for Saturday, and any date in the month gives the
// same layout. rows is the number of weeks the month touches. For example, a Saturday start gives
// 6 blank cells, plus 31 days makes 37 cells, which fill 6 rows. A Friday start gives 5 + 30 = 35
// cells, exactly 5 rows. February 2015 gives 0 + 28 cells, which fill 4 rows.
void TestCalendar::monthLayout_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("rows");
    QTest::newRow("starts Saturday, 31 days") << QDate(2025, 3, 20) << 6 << 31 << 6;
    QTest::newRow("starts Saturday, 30 days") << QDate(2024, 6, 1) << 6 << 30 << 6;
    QTest::newRow("starts Friday, 31 days") << QDate(2025, 8, 31) << 5 << 31 << 6;
    QTest::newRow("starts Friday, 30 days") << QDate(2023, 9, 9) << 5 << 30 << 5;
    QTest::newRow("February from Sunday") << QDate(2015, 2, 14) << 0 << 28 << 4;
    QTest::newRow("leap February") << QDate(2024, 2, 29) << 4 << 29 << 5;
}

void TestCalendar::monthLayout()
{
    QFETCH(QDate, date);
    QFETCH(int, firstWeekday);
    QFETCH(int, days);
    QFETCH(int, rows);
    const MonthLayout layout = CalendarMonthLayout(date);
    QCOMPARE(layout.firstWeekday, firstWeekday);
    QCOMPARE(layout.days, days);
    QCOMPARE(layout.rows, rows);
}

// For March 2025 the day is row*7 + column - 6 + 1. Cell (3,2) gives 14+3-5 = 12, and cell (1,5)
// gives 31. Cell (2,5) would be 32, so it is empty. Column 7 of row 0 would give day 2 by that
// formula, but it is outside the grid, so the result is 0.
void TestCalendar::dayAtCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("day");
    // March 2025 starts on a Saturday.
    QTest::newRow("before the first") << 5 << 0 << 0;
    QTest::newRow("first day") << 6 << 0 << 1;
    QTest::newRow("middle") << 3 << 2 << 12;
    QTest::newRow("last day, sixth row") << 1 << 5 << 31;
    QTest::newRow("after the last") << 2 << 5 << 0;
    QTest::newRow("past the last column") << 7 << 0 << 0;
    QTest::newRow("past the last row") << 0 << 6 << 0;
}

void TestCalendar::dayAtCell()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, day);
    const QDate march(2025, 3, 10);
    QCOMPARE(CalendarDayAt(march, column, row), day);
    // The inverse mapping is checked only for cells that hold a day.
    if (day > 0)
        QCOMPARE(CalendarCellOf(QDate(2025, 3, day)), QPoint(column, row));
}

// Month steps keep the day of the month but cap it at the target month's last day: 31 January
// gives 28 February, and 31 March 2024 gives 29 February. Day and week steps cross month and year
// boundaries.
void TestCalendar::moves_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("to");
    QTest::newRow("right from the last day") << QDate(2025, 3, 31) << int(CalendarStep::DayForward) << QDate(2025, 4, 1);
    QTest::newRow("left from the first day") << QDate(2025, 3, 1) << int(CalendarStep::DayBack) << QDate(2025, 2, 28);
    QTest::newRow("week down across the year") << QDate(2024, 12, 28) << int(CalendarStep::WeekForward) << QDate(2025, 1, 4);
    QTest::newRow("week up") << QDate(2025, 3, 5) << int(CalendarStep::WeekBack) << QDate(2025, 2, 26);
    QTest::newRow("month forward to a shorter month") << QDate(2025, 1, 31) << int(CalendarStep::MonthForward) << QDate(2025, 2, 28);
    QTest::newRow("month back to leap February") << QDate(2024, 3, 31) << int(CalendarStep::MonthBack) << QDate(2024, 2, 29);
    QTest::newRow("month back across the year") << QDate(2025, 1, 15) << int(CalendarStep::MonthBack) << QDate(2024, 12, 15);
}

void TestCalendar::moves()
{
    QFETCH(QDate, from);
    QFETCH(int, step);
    QFETCH(QDate, to);
    QCOMPARE(CalendarMove(from, CalendarStep(step)), to);
}

// digits holds the field's digits, with a two-digit year expanded: 24 becomes 2024 and 95 becomes
// 1995. An empty mask gives today's digits. An impossible day or a partial year keeps its digits
// but gives a null date.
void TestCalendar::fieldDate_data()
{
    QTest::addColumn<QString>("text"); // as the masked field gives it
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QDate>("date");
    QTest::newRow("empty: today") << "  /  /    "
                                  << "15032025" << Today;
    QTest::newRow("full date") << "15/04/2024"
                               << "15042024" << QDate(2024, 4, 15);
    QTest::newRow("two-digit year, this century") << "15/04/24  "
                                                  << "15042024" << QDate(2024, 4, 15);
    QTest::newRow("two-digit year from 90 on") << "15/04/95  "
                                               << "15041995" << QDate(1995, 4, 15);
    QTest::newRow("no such day: stays closed") << "31/02/2025"
                                               << "31022025" << QDate();
    QTest::newRow("partial: stays closed") << "15/04/2   "
                                           << "15042" << QDate();
}

void TestCalendar::fieldDate()
{
    QFETCH(QString, text);
    // Today is passed in as the date that an empty field falls back on.
    const FieldDate got = CalendarFieldDate(text, Today);
    QTEST(got.digits, "digits");
    QTEST(got.date, "date");
}

// The calendar first selects the session's today, not the 20/03/2025 in the field. Changing the
// selection renames the month label.
void TestCalendar::opensOnDateBelowField()
{
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    QCOMPARE(calendar.windowTitle(), QStringLiteral("Calendário"));
    QCOMPARE(calendar.today(), Today);
    QCOMPARE(calendar.selectedDate(), Today);
    calendar.setSelectedDate(QDate(2025, 8, 5));
    QCOMPARE(calendar.findChild<QLabel *>(QStringLiteral("lblMonth"))->text(), QStringLiteral("Agosto 2025"));
    QCOMPARE(calendarLabel(calendar, "lblPrev")->text(), QStringLiteral("<<"));
    QCOMPARE(calendarLabel(calendar, "lblNext")->text(), QStringLiteral(">>"));
    // Twips turned into pixels at 96 per inch with integer division: 2310*96/1440 = 154 and
    // 1695*96/1440 = 113.
    QCOMPARE(calendar.size(), QSize(2310 * 96 / 1440, 1695 * 96 / 1440));
    const QPoint fieldBottom = screen.field->mapToGlobal(QPoint(0, screen.field->height()));
    QCOMPARE(calendar.pos().x(), fieldBottom.x());
    QVERIFY(calendar.pos().y() > fieldBottom.y());
    // Seven columns and six rows share the drawing area, less one pixel.
    const QWidget *area = monthArea(calendar);
    // Cells always split the area as if there were six rows, whatever month is shown.
    QCOMPARE(calendar.cellRect(0, 0).width(), (area->width() - 1) / 7);
    QCOMPARE(calendar.cellRect(0, 0).height(), (area->height() - 1) / 6);
}

// Page Up from 30 March clamps to 28 February, and Page Down from December crosses into the next
// year. Each key also renames the month label.
void TestCalendar::keysMoveSelection_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("month");
    QTest::newRow("Right from the last day") << QDate(2025, 3, 31) << int(Qt::Key_Right) << QDate(2025, 4, 1) << "Abril 2025";
    QTest::newRow("Left from the first day") << QDate(2025, 3, 1) << int(Qt::Key_Left) << QDate(2025, 2, 28) << "Fevereiro 2025";
    QTest::newRow("Down") << QDate(2025, 3, 20) << int(Qt::Key_Down) << QDate(2025, 3, 27) << "Março 2025";
    QTest::newRow("Up") << QDate(2025, 3, 20) << int(Qt::Key_Up) << QDate(2025, 3, 13) << "Março 2025";
    QTest::newRow("Page Down") << QDate(2025, 12, 20) << int(Qt::Key_PageDown) << QDate(2026, 1, 20) << "Janeiro 2026";
    QTest::newRow("Page Up") << QDate(2025, 3, 30) << int(Qt::Key_PageUp) << QDate(2025, 2, 28) << "Fevereiro 2025";
}

void TestCalendar::keysMoveSelection()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, to);
    QFETCH(QString, month);
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    calendar.setSelectedDate(from);
    calendar.show();
    QTest::keyClick(monthArea(calendar), Qt::Key(key));
    QCOMPARE(calendar.selectedDate(), to);
    QCOMPARE(calendar.findChild<QLabel *>(QStringLiteral("lblMonth"))->text(), month);
    QVERIFY(calendar.isVisible());
    // Moving keys neither close the calendar nor send an Enter to the field.
    QCOMPARE(screen.enter.count, 0);
}

// In March 2025, cell (0,0) lies before the first day. Cell (4,5) would be day 34, so it lies
// after the last. Pressing either leaves the selection unchanged.
void TestCalendar::pressInMonthSelectsDay_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("selected");
    const QDate unchanged(2025, 3, 20);
    QTest::newRow("a day") << 3 << 2 << QDate(2025, 3, 12);
    QTest::newRow("the last day") << 1 << 5 << QDate(2025, 3, 31);
    QTest::newRow("empty cell before the first") << 0 << 0 << unchanged;
    QTest::newRow("empty cell after the last") << 4 << 5 << unchanged;
}

void TestCalendar::pressInMonthSelectsDay()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QDate, selected);
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    calendar.setSelectedDate(QDate(2025, 3, 20));
    calendar.show();
    QTest::mouseClick(monthArea(calendar), Qt::LeftButton, {}, cellCentre(calendar, column, row));
    QCOMPARE(calendar.selectedDate(), selected);
    // Only a press with the left button picks a day.
    calendar.setSelectedDate(QDate(2025, 3, 20));
    QTest::mouseClick(monthArea(calendar), Qt::RightButton, {}, cellCentre(calendar, 3, 2));
    QCOMPARE(calendar.selectedDate(), QDate(2025, 3, 20));
    // The strip right of the last column belongs to no day (not to the next row's first).
    const QPoint rightOfFirstDay(monthArea(calendar)->width() - 1, cellCentre(calendar, 6, 0).y());
    QVERIFY(rightOfFirstDay.x() >= calendar.cellRect(6, 0).right() + 1);
    QTest::mouseClick(monthArea(calendar), Qt::LeftButton, {}, rightOfFirstDay);
    QCOMPARE(calendar.selectedDate(), QDate(2025, 3, 20));
    QVERIFY(calendar.isVisible());
}

// Stepping from 31 January gives 28 February. The double-click then steps back two months from
// that clamped 28, giving 28 December 2024, not the 31st.
void TestCalendar::monthLabelsStepMonths()
{
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    calendar.setSelectedDate(QDate(2025, 1, 31));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QCOMPARE(gtr::test::cutTexts(&calendar), QStringList());
    gtr::test::saveScreenshot(&calendar, QStringLiteral("calendar"));
    QTest::mouseClick(calendarLabel(calendar, "lblNext"), Qt::LeftButton);
    QCOMPARE(calendar.selectedDate(), QDate(2025, 2, 28));
    // A double-click is one month more than a click.
    doubleClick(calendarLabel(calendar, "lblPrev"));
    QCOMPARE(calendar.selectedDate(), QDate(2024, 12, 28));
    QVERIFY(calendar.isVisible());
}

void TestCalendar::todayIsBold()
{
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    calendar.show();
    calendar.setSelectedDate(QDate(2025, 3, 3));
    QCOMPARE(calendar.boldDay(), 15);
    const QPoint cell15 = CalendarCellOf(QDate(2025, 3, 15));
    const QPoint cell16 = CalendarCellOf(QDate(2025, 3, 16));
    const QImage withToday = monthArea(calendar)->grab().toImage();

    // The same month of another year, and another month of this year, have no bold day.
    calendar.setSelectedDate(QDate(2024, 3, 3));
    QCOMPARE(calendar.boldDay(), 0);
    calendar.setSelectedDate(QDate(2025, 4, 3));
    QCOMPARE(calendar.boldDay(), 0);

    // Drawn with the clock a month later, the 15th loses its bold and nothing else changes.
    m_desktop->clock = QDateTime(QDate(2025, 4, 15), QTime(8, 0));
    // A second window is built after the clock moves to April, so for the same March view its
    // boldDay is 0.
    CalendarWindow later(*m_session, screen.field);
    later.show();
    later.setSelectedDate(QDate(2025, 3, 3));
    QCOMPARE(later.boldDay(), 0);
    const QImage withoutToday = monthArea(later)->grab().toImage();
    QCOMPARE(withoutToday.size(), withToday.size());
    // Both grabs have the same size, so the first window's cell rectangles cut the same area from
    // each image: cell 15 must differ and cell 16 must match.
    const QRect r15 = calendar.cellRect(cell15.x(), cell15.y());
    const QRect r16 = calendar.cellRect(cell16.x(), cell16.y());
    QVERIFY(withToday.copy(r15) != withoutToday.copy(r15));
    QCOMPARE(withToday.copy(r16), withoutToday.copy(r16));
}

void TestCalendar::confirmAndCancel_data()
{
    QTest::addColumn<int>("how"); // 0 Enter, 1 keypad Enter, 2 double-click, 3 Esc
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Enter") << 0 << true;
    QTest::newRow("keypad Enter") << 1 << true;
    QTest::newRow("double-click") << 2 << true;
    QTest::newRow("Esc") << 3 << false;
}

void TestCalendar::confirmAndCancel()
{
    QFETCH(int, how);
    QFETCH(bool, confirmed);
    DateScreen screen;
    CalendarWindow calendar(*m_session, screen.field);
    calendar.setSelectedDate(QDate(2025, 3, 20));
    calendar.show();
    // how is 0 for Return, 1 for keypad Enter, 2 for a double-click on cell (3,2) (12 March), and
    // anything else for Escape.
    switch (how) {
    case 0: QTest::keyClick(monthArea(calendar), Qt::Key_Return); break;
    case 1: QTest::keyClick(monthArea(calendar), Qt::Key_Enter, Qt::KeypadModifier); break;
    case 2: doubleClick(monthArea(calendar), cellCentre(calendar, 3, 2)); break;
    default: QTest::keyClick(monthArea(calendar), Qt::Key_Escape); break;
    }
    QVERIFY(!calendar.isVisible());
    QCOMPARE(calendar.confirmed(), confirmed);
    QCOMPARE(calendar.result(), confirmed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (how == 2)
        QCOMPARE(calendar.selectedDate(), QDate(2025, 3, 12));
    // Either way the field that asked validates itself next.
    QTRY_COMPARE(screen.enter.count, 1);
    // What is still queued runs now; nothing more may come of it.
    QCoreApplication::processEvents();
    QCOMPARE(screen.enter.count, 1);
}

void TestCalendar::getDateReturnsChoice_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("title");
    QTest::newRow("confirmed") << true << QString();
    QTest::newRow("cancelled") << false << QStringLiteral("Data Base");
}

void TestCalendar::getDateReturnsChoice()
{
    QFETCH(bool, confirm);
    QFETCH(QString, title);
    DateScreen screen;
    QString caption;
    // The callback runs once the modal calendar is open. Right moves from 31 March to 1 April,
    // then the calendar is confirmed or cancelled.
    whenModalOpen<CalendarWindow>([&](CalendarWindow *calendar) {
        caption = calendar->windowTitle();
        QTest::keyClick(monthArea(calendar), Qt::Key_Right);
        QTest::keyClick(monthArea(calendar), confirm ? Qt::Key_Return : Qt::Key_Escape);
    });

    QDate date(2025, 3, 31);
    // date goes in as the starting selection and is changed only on confirm. An empty title falls
    // back to "Calendário".
    const bool result = CalendarWindow::GetDate(*m_session, date, title, screen.field);
    QCOMPARE(result, confirm);
    QCOMPARE(caption, title.isEmpty() ? QStringLiteral("Calendário") : title);
    QCOMPARE(date, confirm ? QDate(2025, 4, 1) : QDate(2025, 3, 31));
    // The Enter reaches the field only after GetDate has returned.
    QCOMPARE(screen.enter.count, 0);
    QTRY_COMPARE(screen.enter.count, 1);
}

GTR_TEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
