#pragma once

#include "shell/CalendarDates.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <functional>

class QLabel;
class QLineEdit;

namespace gtr {

class Session;

// The month calendar that date fields open to pick a date.
class CalendarWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the calendar modally below field (the focused widget when none) on date and
    // returns true when the user confirmed; only then is date changed. Confirming and Esc
    // both send the field an Enter key press once the calendar has closed.
    static bool GetDate(Session &session, QDate &date, const QString &title = {}, QWidget *field = nullptr);
    // F2 on a masked date field ("##/##/####"): an empty field takes the server's today; a
    // valid date (two-digit year expanded) is written back and the calendar opens on it, the
    // chosen date replacing it. The focus goes back to the field.
    static void PickForField(Session &session, QLineEdit *field);

    // The window alone, for tests and callers that show it themselves. Today is the session's
    // clock (the desktop services').
    explicit CalendarWindow(Session &session, QWidget *field = nullptr);

    void setSelectedDate(const QDate &date);
    QDate selectedDate() const { return m_selected; }
    bool confirmed() const { return m_confirmed; }
    QDate today() const { return m_today; }
    // The day drawn in bold in the month shown, 0 when today is in another month.
    int boldDay() const;
    // Cell geometry in the drawing area's coordinates.
    QRect cellRect(int column, int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintMonth();
    void pressInMonth(const QPoint &position);
    void finish(bool confirmed);
    int cellWidth() const;
    int cellHeight() const;

    QLabel *m_month;
    QLabel *m_prev;
    QLabel *m_next;
    QWidget *m_picMonth;
    QPointer<QWidget> m_field;
    QDate m_selected;
    QDate m_today;
    bool m_confirmed = false;
    // GetDate sends the Enter itself, after its modal run has ended.
    bool m_deferEnter = false;
};

} // namespace gtr
