#pragma once

#include "ScreenConventions.h" // WaitCursor

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace gtr::ruleparts {

template <class T> T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

inline QLineEdit *codeEdit(QWidget *parent, const char *name, int length, const QString &text = QString())
{
    auto *e = named(new QLineEdit(text, parent), name);
    e->setMaxLength(length);
    // Room for the whole code: a code field never scrolls its own text.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(qMax(3, qMin(length, 15)), QLatin1Char('Z'))) + 16);
    return e;
}

inline QLabel *caption(QWidget *parent, const QString &text, const char *name)
{
    return named(new QLabel(text, parent), name);
}

// A read-only description beside a code.
inline QLabel *descriptionBox(QWidget *parent, const char *name, int minimumWidth = 320)
{
    auto *l = named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(minimumWidth);
    return l;
}

inline QPushButton *button(QWidget *parent, const QString &text, const char *name)
{
    return named(new QPushButton(text, parent), name);
}

// The frame Frame1 with the two radio buttons optTipo(0) "Despesa" (checked) and optTipo(1)
// "Receita" that choose the side a bulk screen works on.
inline QGroupBox *sideOptions(QWidget *parent, const QString &title, QRadioButton *(&optTipo)[2])
{
    auto *frame = named(new QGroupBox(title, parent), "Frame1");
    auto *options = new QHBoxLayout(frame);
    const char *texts[2] = {"Despesa", "Receita"};
    for (int i = 0; i < 2; ++i) {
        optTipo[i] = new QRadioButton(QString::fromUtf8(texts[i]), frame);
        optTipo[i]->setObjectName(QStringLiteral("optTipo(%1)").arg(i));
        options->addWidget(optTipo[i]);
    }
    optTipo[0]->setChecked(true);
    return frame;
}

// The red line between the origin and the target range.
inline QFrame *redLine(QWidget *parent)
{
    auto *line = named(new QFrame(parent), "Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color: red;"));
    return line;
}

// A fixed child window without a control box: "&Fim" is the way out.
inline void fixSubWindow(QWidget *screen, QEvent *event)
{
    if (event->type() != QEvent::ParentChange)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->setSystemMenu(nullptr);
    }
}

} // namespace gtr::ruleparts
