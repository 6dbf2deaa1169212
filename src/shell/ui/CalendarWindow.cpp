/*
 * Implements the modal month calendar that date fields open. The dialog draws its 7-by-6 grid of
 * days itself in a plain widget, and an event filter handles painting, clicks, the month arrows
 * and the keyboard. PickForField reads and rewrites the field's digits and then calls GetDate.
 * GetDate runs the dialog and copies the chosen date back only when it was confirmed. Date
 * arithmetic and the month's layout come from the Calendar* helpers, which this code turns into
 * cells and pixels. After the dialog closes, the field that opened it receives a posted Enter key
 * press.
 */
#include "shell/ui/CalendarWindow.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QApplication>
#include <algorithm>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace gtr {

namespace {

// Twips at the reference 96 dots per inch.
int twips(int t) { return t * 96 / 1440; }

// Seven weekday columns by six week rows; even a 31-day month starting in the last column needs
// only 37 of the 42 cells.
constexpr int Columns = 7;
constexpr int Rows = 6;

// The Enter goes through the event queue, so the field handles it on a later pass of the event
// loop, not inside this call.
void postEnterKey(QWidget *field)
{
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}

} // namespace

// CalendarWindow ---------------------------------------------------------------------------------


void CalendarWindow::PickForField(Session &session, QLineEdit *field)
{
    // setDigits compares the field's text with the slashes removed and writes only when the digits
    // differ.
    const auto setDigits = [field](const QString &digits) {
        if (field->text().remove(QLatin1Char('/')).trimmed() != digits)
            field->setText(digits);
    };
    // The server's today only when the field is empty: it costs a statement.
    const bool empty = field->text().remove(QLatin1Char('/')).trimmed().isEmpty();
    // Otherwise today stays an invalid QDate and is passed to CalendarFieldDate along with the
    // field's text.
    const QDate today = empty ? session.db().serverNow(session.dialect()).date() : QDate();
    const FieldDate start = CalendarFieldDate(field->text(), today);
    // When the text gives no valid date, the field is left as typed and the calendar does not
    // open; the focus still goes back to the field.
    if (start.date.isValid()) {
        setDigits(start.digits);
        QDate date = start.date;
        // The empty title keeps "Calendário". The chosen date returns as ddMMyyyy, eight digits
        // with no slashes, the same form setDigits compares against.
        if (GetDate(session, date, QString(), field))
            setDigits(date.toString(QStringLiteral("ddMMyyyy")));
    }
    field->setFocus(Qt::OtherFocusReason);
}

bool CalendarWindow::GetDate(Session &session, QDate &date, const QString &title, QWidget *field)
{
    CalendarWindow window(session, field);
    // An invalid date opens the calendar on the window's today, taken from the desktop clock.
    window.setSelectedDate(date.isValid() ? date : window.today());
    if (!title.isEmpty())
        window.setWindowTitle(title);
    // With m_deferEnter set, finish posts no Enter of its own, so the field gets exactly one,
    // posted below after exec.
    window.m_deferEnter = true;
    window.exec();
    // Sent only now, so the field sees it after this call has returned to the event loop.
    if (window.m_field)
        postEnterKey(window.m_field);
    // m_field is a QPointer, so a field destroyed while the calendar was open reads as null and
    // gets no key press.
    if (window.confirmed())
        date = window.selectedDate();
    return window.confirmed();
}

// The dialog's parent is the field's top-level window, or the active window when there is no
// field.
CalendarWindow::CalendarWindow(Session &session, QWidget *field)
    : QDialog(field ? field->window() : QApplication::activeWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setModal(true);
    setWindowTitle(QStringLiteral("Calendário"));
    // Without a field, the focus widget becomes the target, both for placement and for the Enter
    // posted on close.
    m_field = field ? field : QApplication::focusWidget();

    // At 96 dpi, 2310 twips give 2310*96/1440 = 154 pixels; the height of 1695 gives 113 and the
    // header of 270 gives 18.
    const int width = twips(2310);
    const int height = twips(1695);
    setFixedSize(width, height);
    const int header = twips(270);

    m_prev = new QLabel(QStringLiteral("<<"), this);
    m_prev->setObjectName(QStringLiteral("lblPrev"));
    m_prev->setAlignment(Qt::AlignCenter);
    m_prev->installEventFilter(this);

    m_next = new QLabel(QStringLiteral(">>"), this);
    m_next->setObjectName(QStringLiteral("lblNext"));
    m_next->setAlignment(Qt::AlignCenter);
    m_next->installEventFilter(this);
    // The arrows take the designed width, or what their text needs in the fonts at hand.
    const int arrow = std::max({twips(300), m_prev->minimumSizeHint().width(), m_next->minimumSizeHint().width()});
    for (QLabel *label : {m_prev, m_next})
        label->setFixedSize(arrow, header);

    m_month = new QLabel(this);
    m_month->setObjectName(QStringLiteral("lblMonth"));
    m_month->setAlignment(Qt::AlignCenter);
    QFont bold = m_month->font();
    bold.setBold(true);
    m_month->setFont(bold);
    m_month->setFixedHeight(header);

    m_picMonth = new QWidget(this);
    m_picMonth->setObjectName(QStringLiteral("picMonth"));
    m_picMonth->setFocusPolicy(Qt::StrongFocus);
    // The day grid has no paint code of its own; the filter paints it and handles its keys, which
    // is why it takes strong focus.
    m_picMonth->installEventFilter(this);

    // The month's name between the arrows along the top, the days filling the rest.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_prev);
    top->addWidget(m_month, 1);
    top->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_picMonth, 1);
    layout->activate();
    m_picMonth->setFocus();

    // Below the field that asked, kept on its screen.
    if (m_field) {
        QPoint position = m_field->mapToGlobal(QPoint(0, m_field->height() + 1));
        if (const QScreen *screen = m_field->screen()) {
            const QRect area = screen->availableGeometry();
            // Each coordinate is clamped into the screen's free area. qMax keeps the upper bound
            // from falling below the lower one when the dialog is larger than that area.
            position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - frameGeometry().width())));
            position.setY(qBound(area.top(), position.y(), qMax(area.top(), area.bottom() - frameGeometry().height())));
        }
        move(position);
    }

    // Today comes from the session's desktop services, not from the database.
    m_today = session.desktop().now().date();
    m_confirmed = false;
    setSelectedDate(m_today);
}

void CalendarWindow::setSelectedDate(const QDate &date)
{
    // An invalid date is ignored, which leaves the selection and the caption as they were.
    if (!date.isValid())
        return;
    m_selected = date;
    m_month->setText(CalendarMonthCaption(m_selected));
    m_picMonth->update();
}

int CalendarWindow::boldDay() const
{
    // Only the year and month are compared, so the selected day makes no difference.
    if (m_today.year() == m_selected.year() && m_today.month() == m_selected.month())
        return m_today.day();
    return 0;
}

// Integer division leaves the remainder unused at the right. For a grid 154 pixels wide, each cell
// is (154-1)/7 = 21 pixels.
int CalendarWindow::cellWidth() const { return (m_picMonth->width() - 1) / Columns; }
int CalendarWindow::cellHeight() const { return (m_picMonth->height() - 1) / Rows; }

QRect CalendarWindow::cellRect(int column, int row) const
{
    return QRect(column * cellWidth(), row * cellHeight(), cellWidth(), cellHeight());
}

void CalendarWindow::paintMonth()
{
    QPainter painter(m_picMonth);
    const QPalette &colours = m_picMonth->palette();
    painter.fillRect(m_picMonth->rect(), colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::ButtonText));

    const MonthLayout layout = CalendarMonthLayout(m_selected);
    const int bold = boldDay();
    QFont normalFont = m_picMonth->font();
    QFont boldFont = normalFont;
    boldFont.setBold(true);
    for (int day = 1; day <= layout.days; ++day) {
        // Cells are numbered row by row, starting at the month's first weekday. If the month
        // starts in column 3, day 10 is cell 12: column 12%7 = 5 of row 12/7 = 1.
        const int cell = layout.firstWeekday + day - 1;
        painter.setFont(day == bold ? boldFont : normalFont);
        painter.drawText(cellRect(cell % Columns, cell / Columns), Qt::AlignCenter, QString::number(day));
    }

    // The selected day sits in a sunken frame.
    const QPoint selected = CalendarCellOf(m_selected);
    // The frame is shrunk by one pixel at the right and bottom so its lines stay inside the cell.
    // Dark at the top and left with light at the right and bottom gives the sunken look.
    const QRect frame = cellRect(selected.x(), selected.y()).adjusted(0, 0, -1, -1);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(frame.topRight(), frame.bottomRight());
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
}

void CalendarWindow::pressInMonth(const QPoint &position)
{
    // These checks guard the divisions below: a grid too small to hold a cell, or a press left of
    // or above it, is ignored.
    if (cellWidth() <= 0 || cellHeight() <= 0 || position.x() < 0 || position.y() < 0)
        return;
    // Only a positive day from CalendarDayAt changes the selection.
    const int day = CalendarDayAt(m_selected, position.x() / cellWidth(), position.y() / cellHeight());
    if (day > 0)
        setSelectedDate(QDate(m_selected.year(), m_selected.month(), day));
}

void CalendarWindow::finish(bool confirmed)
{
    // m_confirmed is set before accept or reject, so confirmed() already holds the answer when
    // exec returns.
    m_confirmed = confirmed;
    if (confirmed)
        accept();
    else
        reject();
    // When the window was not opened through GetDate, finish posts the Enter itself, after Escape
    // as well as after a confirmation.
    if (!m_deferEnter && m_field)
        postEnterKey(m_field);
}

bool CalendarWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The arrows act on a left press and on a double-click alike, so a quick double-click moves
    // two months. Presses of the other buttons are swallowed too.
    if ((watched == m_prev || watched == m_next) && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setSelectedDate(CalendarMove(m_selected, watched == m_prev ? CalendarStep::MonthBack : CalendarStep::MonthForward));
        return true;
    }
    if (watched != m_picMonth)
        return QDialog::eventFilter(watched, event);

    switch (type) {
    // Returning true after painting keeps the plain widget's own paint handling from running.
    case QEvent::Paint: paintMonth(); return true;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pressInMonth(mouse->position().toPoint());
        return true;
    }
    // A double-click confirms the selected day; the press that began it has already selected the
    // day under the pointer.
    case QEvent::MouseButtonDblClick: finish(true); return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left: setSelectedDate(CalendarMove(m_selected, CalendarStep::DayBack)); return true;
        case Qt::Key_Right: setSelectedDate(CalendarMove(m_selected, CalendarStep::DayForward)); return true;
        case Qt::Key_Up: setSelectedDate(CalendarMove(m_selected, CalendarStep::WeekBack)); return true;
        case Qt::Key_Down: setSelectedDate(CalendarMove(m_selected, CalendarStep::WeekForward)); return true;
        case Qt::Key_PageUp: setSelectedDate(CalendarMove(m_selected, CalendarStep::MonthBack)); return true;
        case Qt::Key_PageDown: setSelectedDate(CalendarMove(m_selected, CalendarStep::MonthForward)); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: finish(true); return true;
        case Qt::Key_Escape: finish(false); return true;
        default: break;
        }
        // Keys not listed, such as Tab, fall through to the base filter.
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gtr
