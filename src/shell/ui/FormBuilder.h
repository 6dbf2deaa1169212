#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace gtr {

class Screen;

// Lays out a screen: labelled rows on a grid, wide pieces (grids, frames) between them, the
// button bar along the bottom and the status line under it. Every control gets its suite name
// as object name; tests find controls by that name.
//
//   FormBuilder form(this);
//   txtAplicacao = form.codeField("txtAplicação", 15);
//   form.row(form.label("Aplicação", "lblAplicação"), {txtAplicacao, form.description("lblDescAplicação")});
//   form.wide(grdconsulta, 1);
//   form.buttons({cmdGrava, cmdFim});
class FormBuilder {
public:
    // Puts a vertical layout on screen (a Screen keeps its status line last).
    explicit FormBuilder(QWidget *screen);

    // Controls named for the suite, parented to the screen.
    QLabel *label(const QString &text, const QString &name) const;
    // A code box of the code's width that never scrolls its text.
    QLineEdit *codeField(const QString &name, int length, const QString &text = {}) const;
    QLineEdit *textField(const QString &name, int maxLength = 0) const;
    // A read-only description shown beside a code.
    QLabel *description(const QString &name, int minimumWidth = 320) const;
    QPushButton *button(const QString &text, const QString &name) const;

    // A labelled row of the current grid; label may be null (the row's controls start in the
    // field column). The last control takes what room is left unless stretchLast is false.
    int row(QLabel *label, const QList<QWidget *> &controls, bool stretchLast = true);
    // The same row led by another control in the label column (a button that fills the field).
    int rowLedBy(QWidget *lead, const QList<QWidget *> &controls, bool stretchLast = true);
    // A control over the label and field columns of the current grid.
    void span(QWidget *control);
    // Something wide between the grids (a grid, a frame, a chart); a new grid starts after it.
    void wide(QWidget *widget, int stretch = 0);
    void wide(QLayout *layout, int stretch = 0);
    // Room that grows, pushing what follows to the bottom.
    void stretch();
    // The buttons, right-aligned along the bottom (with widgets before them on the left when
    // leading is given, e.g. an option frame or a progress bar).
    QHBoxLayout *buttons(const QList<QWidget *> &buttons, const QList<QWidget *> &leading = {});

    QVBoxLayout *layout() const { return m_main; }
    QGridLayout *grid();

private:
    QWidget *m_screen;
    QVBoxLayout *m_main;
    QGridLayout *m_grid = nullptr;
    int m_row = 0;
    int m_tail = 0; // items kept last (the status line)
};

// Disables the exit and action buttons while printing or long work runs, and gives them back as
// they were (a button disabled before stays disabled) when it goes out of scope.
class BusyButtons {
public:
    explicit BusyButtons(const QList<QWidget *> &buttons);
    ~BusyButtons();
    BusyButtons(const BusyButtons &) = delete;
    BusyButtons &operator=(const BusyButtons &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};

} // namespace gtr
