#pragma once

#include <QMainWindow>

class QMdiArea;
class QAction;

namespace gtr {

// The module's multiple-document main window; closing it ends the run.
class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(QWidget *parent = nullptr);

    QMdiArea *workArea() const { return m_area; }
    // "<description> - Versão M.m Rev.r - <company>", as set on every activation.
    static QString activeCaption();
    static QString loadCaption();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activate();

    QMdiArea *m_area;
    QAction *m_sai;
};

} // namespace gtr
