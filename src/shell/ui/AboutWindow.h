#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

struct CatalogueEntry;
class Session;
class MainWindow;

// The about window: product, version and module, the screen that was active, and the load of
// the module's functions into the suite's function catalogue.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(Session &session, QWidget *parent = nullptr);

    // The main window's menu entries in its order, as the catalogue load reads them: the
    // captions and help context numbers the window shows, or the menu table without one.
    static QList<CatalogueEntry> menuEntries(const MainWindow *window);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // "Incluir/Atualizar &Funções". False when an error closed the window.
    bool loadCatalogue();

    QLabel *lblProduto = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblModulo = nullptr;
    QLineEdit *txtDescricao = nullptr;
    QLineEdit *txtPrograma = nullptr;
    QPushButton *cmdok = nullptr;
    QPushButton *cmdCarga = nullptr;
    Session &m_session;
    bool m_laidOut = false;
};

} // namespace gtr
