/*
 * Builds the module's main window around a multiple-document area. The window first shows a load
 * caption, then a caption that adds the session's company name once it is activated. Activation
 * happens in the constructor when the session carries a non-blank call, and again on each
 * activation change that leaves the window active. Closing closes every subwindow and quits the
 * application.
 */
#include "mdiMain.h"

#include "SessionContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>

namespace gtr {

QString mdiMain::loadCaption()
{
    return productName() + QLatin1Char(' ') + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.") + QString::number(GTR_VERSION_REVISION);
}

QString mdiMain::activeCaption()
{
    return productName() + QStringLiteral(" - Versão ") + QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev.") + QString::number(GTR_VERSION_REVISION)
        + QStringLiteral(" - ") + session().empresaNome;
}

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(loadCaption());
    m_area = new QMdiArea(this);
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);

    m_sai = menuBar()->addAction(QStringLiteral("&Sair"));
    m_sai->setObjectName(QStringLiteral("mnuSai"));
    connect(m_sai, &QAction::triggered, this, &QWidget::close);
    // A blank or whitespace-only call keeps the load caption until the first activation.
    if (!session().chamada.trimmed().isEmpty())
        activate();
}

void mdiMain::activate()
{
    setWindowTitle(activeCaption());
}

void mdiMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
    QMainWindow::changeEvent(event);
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    // Subwindows are closed first, so they receive their close events before the application
    // quits.
    m_area->closeAllSubWindows();
    event->accept();
    QApplication::quit();
}

} // namespace gtr
