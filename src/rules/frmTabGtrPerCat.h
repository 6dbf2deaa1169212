#pragma once

#include "DisregardedCategories.h"
#include "Screen.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gtr {

class frmTabGtrCopT;

// "Categorias a desconsiderar": the categories the allocation calculations leave out, per
// business unit of the company, inserted and deleted one at a time.
class frmTabGtrPerCat : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrPerCat(QWidget *parent = nullptr);

    DisregardedCategories &store() { return m_store; }
    void incluir();
    void excluir();
    void limpar();
    void browse(bool next);
    // "&Copiar": asks, then opens the copy to other companies beside this screen (disabled
    // until that window closes). Answers the window opened, or null.
    frmTabGtrCopT *copiar();
    void reloadGrid();
    void sortGrid(int column);
    void pickFromGrid(int row);

protected:
    void f2Pressed(QWidget *field) override;
    void f3Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    bool event(QEvent *event) override;

private:
    bool validateUnit();
    bool validateCategory();
    void setEditButtons(bool include, bool remove);
    void setExitButtons(bool enabled);

    DisregardedCategories m_store;
    bool m_sortToggle = false;
    QLabel *lblUnidade;
    QLineEdit *txtUnidade;
    QLabel *lblNomeUnidade;
    QLabel *lblCat;
    QLineEdit *txtCategoria;
    QLabel *lblCategoria;
    QLabel *lblTipoCat;
    QTableWidget *grdconsulta;
    QPushButton *cmdAnterior;
    QPushButton *cmdProximo;
    QPushButton *cmdCopia;
    QPushButton *cmdIncluir;
    QPushButton *cmdExcluir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
