#pragma once

#include <QDate>
#include <QPoint>
#include <QString>

namespace gtr {

// The calendar's reckoning, apart from its window: the month grid, the moves of its keys and what
// a date field's text gives it to open on.

// How a month sits in the calendar's grid of 7 columns (Sunday first) and 6 rows.
struct MonthLayout {
    int firstWeekday = 0; // weekday of the 1st, Sunday = 0
    int days = 0;
    int rows = 0; // rows the month actually occupies
};

MonthLayout CalendarMonthLayout(const QDate &date);
// The day shown at column and row of the date's month, 0 for an empty cell.
int CalendarDayAt(const QDate &date, int column, int row);
// Column (x) and row (y) of the date in its month's grid.
QPoint CalendarCellOf(const QDate &date);

enum class CalendarStep { DayBack, DayForward, WeekBack, WeekForward, MonthBack, MonthForward };
// A month step keeps the day, or takes the last day of a shorter month.
QDate CalendarMove(const QDate &date, CalendarStep step);
// "Março 2024"
QString CalendarMonthCaption(const QDate &date);

// What F2 on a masked date field ("##/##/####") starts from: the digits the field is to show
// (today's when it holds none, a two-digit year expanded) and the date they make, invalid when
// they make none (the calendar then stays closed and the field as it was).
struct FieldDate {
    QString digits;
    QDate date;
};
FieldDate CalendarFieldDate(const QString &fieldText, const QDate &today);
// A date field's digits: its text without the mask's slashes and the blanks around them.
QString DateFieldDigits(const QString &fieldText);

} // namespace gtr
