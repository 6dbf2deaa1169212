#pragma once

#include "shell/Screen.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;

// "Consulta Funções": the suite's functions the user may reach, found by a piece of their
// description, this module's own in red; a listed menu heading opens that menu of the main
// window.
class frmGridConFun : public Screen {
    Q_OBJECT
public:
    explicit frmGridConFun(Session &session, QWidget *parent = nullptr);
    // On the current session (transitional).
    explicit frmGridConFun(QWidget *parent = nullptr);

    // F2 in the search field opens the generic look-up, which lives above this layer: the
    // desktop program installs it. It answers the chosen description, or nothing. Without one
    // F2 is swallowed there.
    using LookupChooser =
        std::function<std::optional<QString>(Session &session, QWidget *parent, const QString &caption, const QString &sql)>;
    static void setLookupChooser(LookupChooser chooser);

    // A double-click on a data row; answers the menu it opened (nullptr when none).
    QMenu *openRowMenu(int row, const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;

private:
    // "&Consultar". False when a database error ended the run.
    bool searchFunctions();
    // "&Limpar".
    void clearSearch();
    // "&Imprimir"; false when the print was cancelled.
    bool printFunctions();
    void checkBoxClicked();
    void prepareGrid();
    void addGridRow(const QString &text, const QString &modulo, const QString &funcao, const QString &nome, bool heading, bool red);

    QHash<QWidget *, QString> m_fieldHints;
    GridModel *m_model = nullptr;
    QLineEdit *txtFuncaoInicial = nullptr;
    QLineEdit *txtArqMatr = nullptr;
    QLineEdit *txtArqMenu = nullptr;
    QCheckBox *chkTodos = nullptr;
    QCheckBox *chkModuloAtual = nullptr;
    QLabel *lblCorAtual = nullptr;
    QLabel *lblAtual = nullptr;
    QTableView *grdconsulta = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdLimpar = nullptr;
    QPushButton *cmdFim = nullptr;
};

} // namespace gtr
