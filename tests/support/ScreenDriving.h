#pragma once

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace gtr::test {

// How screen tests reach and drive controls: by object name, as a user would.

// Shows the window and waits until it is the active one.
inline bool showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
inline bool showActive(QWidget &w) { return showActive(&w); }

template <class T> T *child(QWidget *w, const QString &name) { return w->findChild<T *>(name); }
inline QLineEdit *edit(QWidget *w, const QString &name) { return child<QLineEdit>(w, name); }
inline QPushButton *button(QWidget *w, const QString &name) { return child<QPushButton>(w, name); }
inline void click(QWidget *w, const QString &name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }

// Types text into the field as the user does and presses Enter.
inline void typeAndEnter(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The screens' grid and what it shows.
inline QTableView *grid(QWidget *w, const QString &name = QStringLiteral("grdconsulta")) { return child<QTableView>(w, name); }
inline int rowCount(QTableView *g) { return g->model()->rowCount(); }
inline QString cellText(QTableView *g, int row, int column) { return g->model()->index(row, column).data().toString(); }

} // namespace gtr::test
