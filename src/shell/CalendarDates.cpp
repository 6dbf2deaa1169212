/*
 * Computes the calendar's month grid, the date each key step moves to, the month caption and the
 * date a masked date field opens on, all as free functions over QDate. CalendarDayAt and
 * CalendarCellOf both derive from CalendarMonthLayout, so the Sunday-first offset is worked out in
 * one place.
 */
#include "shell/CalendarDates.h"

#include "common/Conversions.h"

namespace gtr {

namespace {
constexpr int Columns = 7;
constexpr int Rows = 6;
} // namespace

MonthLayout CalendarMonthLayout(const QDate &date)
{
    MonthLayout layout;
    if (!date.isValid())
        return layout;
    const QDate first(date.year(), date.month(), 1);
    // Modulo 7 turns Qt's Sunday 7 into 0 and leaves Monday 1 to Saturday 6 as they are.
    layout.firstWeekday = first.dayOfWeek() % 7; // Qt counts Monday 1 .. Sunday 7
    layout.days = first.daysInMonth();
    // Ceiling division: a 31-day month starting on Saturday (6) needs (6 + 31 + 6) / 7 = 6 rows,
    // while a 28-day month starting on Sunday needs 4.
    layout.rows = (layout.firstWeekday + layout.days + Columns - 1) / Columns;
    return layout;
}

int CalendarDayAt(const QDate &date, int column, int row)
{
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return 0;
    const MonthLayout layout = CalendarMonthLayout(date);
    // Cells before the 1st give 0 or less and cells past the last day give more than days, so both
    // become 0. With the 1st on a Wednesday (3), column 3 of row 0 gives day 1.
    const int day = row * Columns + column - layout.firstWeekday + 1;
    return day >= 1 && day <= layout.days ? day : 0;
}

QPoint CalendarCellOf(const QDate &date)
{
    const int cell = CalendarMonthLayout(date).firstWeekday + date.day() - 1;
    return QPoint(cell % Columns, cell / Columns);
}

QDate CalendarMove(const QDate &date, CalendarStep step)
{
    switch (step) {
    case CalendarStep::DayBack: return date.addDays(-1);
    case CalendarStep::DayForward: return date.addDays(1);
    case CalendarStep::WeekBack: return date.addDays(-7);
    case CalendarStep::WeekForward: return date.addDays(7);
    case CalendarStep::MonthBack: return date.addMonths(-1);
    case CalendarStep::MonthForward: return date.addMonths(1);
    }
    return date;
}

QString CalendarMonthCaption(const QDate &date) { return GetMonthName(date) + QLatin1Char(' ') + QString::number(date.year()); }

QString DateFieldDigits(const QString &fieldText) { return QString(fieldText).remove(QLatin1Char('/')).trimmed(); }

FieldDate CalendarFieldDate(const QString &fieldText, const QDate &today)
{
    QString digits = DateFieldDigits(fieldText);
    // An empty field opens on today, written in the same ddMMyyyy form that the field's digits
    // take.
    if (digits.isEmpty())
        digits = today.toString(QStringLiteral("ddMMyyyy"));
    FieldDate result;
    result.digits = ExpandYear(digits);
    result.date = QDate::fromString(result.digits, QStringLiteral("ddMMyyyy"));
    return result;
}

} // namespace gtr
