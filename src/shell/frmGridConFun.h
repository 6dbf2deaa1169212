#pragma once

#include "Screen.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace gtr {

// "Consulta Funções": the suite's functions the user may reach, found by a piece of their
// description, this module's own in red; a listed menu heading opens that menu of the main
// window.
class frmGridConFun : public Screen {
    Q_OBJECT
public:
    explicit frmGridConFun(QWidget *parent = nullptr);

    // F2 in the search field opens the generic look-up, which lives above this layer: the
    // desktop program installs it. Without one F2 is swallowed there.
    using LookupOpener = std::function<void(QWidget *caller)>;
    static void setLookupOpener(LookupOpener opener);

    // "&Consultar". False when a database error ended the run.
    bool consultar();
    void limpar();
    // "&Imprimir"; false when the print was cancelled.
    bool imprimir();
    // A double-click on a data row; answers the menu it opened (nullptr when none).
    QMenu *openRowMenu(int row, const QPoint &globalPos);

    QLineEdit *txtFuncaoInicial = nullptr;
    QLineEdit *txtArqMatr = nullptr;
    QLineEdit *txtArqMenu = nullptr;
    QCheckBox *chkTodos = nullptr;
    QCheckBox *chkModuloAtual = nullptr;
    QLabel *lblCorAtual = nullptr;
    QLabel *lblAtual = nullptr;
    QTableWidget *grdconsulta = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdLimpar = nullptr;
    QPushButton *cmdFim = nullptr;

protected:
    bool event(QEvent *event) override;
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;

private:
    void checkBoxClicked();
    void prepareGrid();
    void addGridRow(const QString &text, const QString &modulo, const QString &funcao, const QString &nome, bool heading,
                    bool red);

    QHash<QWidget *, QString> m_fieldHints;
};

} // namespace gtr
