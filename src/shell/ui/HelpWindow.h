#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace gtr {

class DesktopServices;

// The program's own help window: the HTML pages of HELP/ in a browser with back and forward,
// the page's title as caption. One window serves every request; "Abrir no navegador" hands the
// page to the desktop's viewer when the desktop services have one.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The page every other one links back to, and where a topic without a page lands.
    static inline const QString indexTopic = QStringLiteral("KoraGtr");

    // Shows the topic's page in the one window, creating it on first use; a topic without a
    // page shows the index with a one-line notice.
    // desktop: the services that hand a page or a link to the desktop's viewer.
    static HelpWindow *showTopic(DesktopServices &desktop, const QString &topic);
    // The window, nullptr when none was opened.
    static HelpWindow *existing();

    // The page of a topic in HELP/ of the program's folder (file name matched without regard to
    // case); empty when there is none or the topic is not a plain file name.
    static QString pageFor(const QString &topic);

    // The notice line above the page; empty when the page asked for was found.
    QString notice() const;

    ~HelpWindow() override;

private:
    explicit HelpWindow(DesktopServices &desktop, QWidget *parent = nullptr);
    void showPage(const QString &topic);
    void showIndex();
    void linkChosen(const QUrl &link);
    void pageChanged(const QUrl &page);
    void openInViewer();
    void setNotice(const QString &text);

    DesktopServices &m_desktop;
    QPushButton *cmdVoltar = nullptr;
    QPushButton *cmdAvancar = nullptr;
    QPushButton *cmdIndice = nullptr;
    QPushButton *cmdNavegador = nullptr;
    QTextBrowser *m_browser;
    QLabel *m_notice;
};

} // namespace gtr
