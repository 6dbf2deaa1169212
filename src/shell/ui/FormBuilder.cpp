/*
 * Builds a screen's layout as one vertical box. Field rows go into a grid layout created on
 * demand, while wide widgets, stretches and the button bar are inserted between those grids. When
 * the screen is a Screen, its status line stays the last item. Calling wide, stretch or buttons
 * drops the current grid, so the next row or span opens a fresh grid underneath. BusyButtons
 * disables the enabled widgets it is given and, when destroyed, re-enables just those that still
 * exist.
 */
#include "shell/ui/FormBuilder.h"

#include "shell/ui/Screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gtr {

// Constructing a QVBoxLayout with the screen as parent installs it as the screen's layout.
FormBuilder::FormBuilder(QWidget *screen) : m_screen(screen), m_main(new QVBoxLayout(screen))
{
    // The status line the Screen base keeps goes last, under the buttons.
    if (auto *s = qobject_cast<Screen *>(screen)) {
        m_main->addWidget(s->statusLine());
        // m_tail counts the items that must stay under everything inserted later: here, the one
        // status line.
        m_tail = 1;
    }
}

QLabel *FormBuilder::label(const QString &text, const QString &name) const
{
    auto *l = new QLabel(text, m_screen);
    l->setObjectName(name);
    return l;
}

QLineEdit *FormBuilder::codeField(const QString &name, int length, const QString &text) const
{
    auto *e = new QLineEdit(text, m_screen);
    e->setObjectName(name);
    e->setMaxLength(length);
    // The width is measured on 'Z' repeated the field length, clamped to 3 through 15 characters,
    // plus 16 pixels. Length 2 measures "ZZZ"; length 40 measures fifteen Zs.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(qMax(3, qMin(length, 15)), QLatin1Char('Z'))) + 16);
    return e;
}

QLineEdit *FormBuilder::textField(const QString &name, int maxLength) const
{
    auto *e = new QLineEdit(m_screen);
    e->setObjectName(name);
    // A zero or negative maxLength keeps QLineEdit's default maximum.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel *FormBuilder::description(const QString &name, int minimumWidth) const
{
    auto *l = new QLabel(m_screen);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(minimumWidth);
    return l;
}

QPushButton *FormBuilder::button(const QString &text, const QString &name) const
{
    auto *b = new QPushButton(text, m_screen);
    b->setObjectName(name);
    return b;
}

QGridLayout *FormBuilder::grid()
{
    if (!m_grid) {
        m_grid = new QGridLayout;
        m_row = 0;
        // Before the status line (and the button bar, when it came first).
        m_main->insertLayout(m_main->count() - m_tail, m_grid);
    }
    return m_grid;
}

int FormBuilder::row(QLabel *label, const QList<QWidget *> &controls, bool stretchLast) { return rowLedBy(label, controls, stretchLast); }

int FormBuilder::rowLedBy(QWidget *lead, const QList<QWidget *> &controls, bool stretchLast)
{
    QGridLayout *g = grid();
    // The row index is taken and advanced, so every row or span lands on a new grid row.
    const int r = m_row++;
    if (lead)
        g->addWidget(lead, r, 0);
    int column = 1;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *c = controls.at(i);
        // A null control is skipped without taking a column, so the controls after it move one
        // column left.
        if (!c)
            continue;
        // "Last" means the last entry of the list. If that entry is null, no control stretches.
        const bool last = i == controls.size() - 1;
        if (last && stretchLast) {
            // A column span of -1 runs to the grid's right edge.
            g->addWidget(c, r, column, 1, -1);
        } else {
            // Left alignment keeps the control at its natural width instead of filling the cell.
            g->addWidget(c, r, column, Qt::AlignLeft);
        }
        ++column;
    }
    return r;
}

void FormBuilder::span(QWidget *control)
{
    QGridLayout *g = grid();
    // The span starts at column 0, over the label column.
    g->addWidget(control, m_row++, 0, 1, -1);
}

void FormBuilder::wide(QWidget *widget, int stretch)
{
    // Only the pointer is dropped; the old grid stays in m_main, which owns it.
    m_grid = nullptr;
    m_main->insertWidget(m_main->count() - m_tail, widget, stretch);
}

void FormBuilder::wide(QLayout *layout, int stretch)
{
    m_grid = nullptr;
    m_main->insertLayout(m_main->count() - m_tail, layout, stretch);
}

void FormBuilder::stretch()
{
    m_grid = nullptr;
    m_main->insertStretch(m_main->count() - m_tail, 1);
}

QHBoxLayout *FormBuilder::buttons(const QList<QWidget *> &buttons, const QList<QWidget *> &leading)
{
    m_grid = nullptr;
    auto *bar = new QHBoxLayout;
    for (QWidget *w : leading)
        bar->addWidget(w);
    // The stretch pushes the buttons to the right, and any leading widgets stay on the left.
    bar->addStretch();
    for (QWidget *b : buttons)
        bar->addWidget(b);
    m_main->insertLayout(m_main->count() - m_tail, bar);
    return bar;
}

BusyButtons::BusyButtons(const QList<QWidget *> &buttons)
{
    for (QWidget *b : buttons) {
        // Null and already-disabled widgets are not recorded, so the destructor leaves them as
        // they were.
        if (b && b->isEnabled()) {
            b->setEnabled(false);
            m_disabled.append(b);
        }
    }
}

BusyButtons::~BusyButtons()
{
    // A QPointer reads null once its widget is deleted, so buttons destroyed in the meantime are
    // skipped.
    for (const QPointer<QWidget> &b : m_disabled)
        if (b)
            b->setEnabled(true);
}

} // namespace gtr
