#pragma once

#include "rules/DisregardedCategories.h"
#include "shell/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class CompanyCopyScreen;
class GridModel;

// "Categorias a desconsiderar" (frmTabGtrPerCat): the categories the allocation calculations
// leave out, per business unit of the company, inserted and deleted one at a time.
class DisregardedCategoriesScreen : public Screen {
    Q_OBJECT
public:
    explicit DisregardedCategoriesScreen(Session &session, QWidget *parent = nullptr);

protected:
    void f2Pressed(QWidget *field) override;
    void f3Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;

private:
    bool validateUnit();
    bool validateCategory();
    void setEditButtons(bool include, bool remove);
    void reloadGrid();
    void pickCategory(int row);
    // The buttons' actions.
    void includeCategory();
    void deleteCategory();
    void clearScreen();
    void browseUnits(bool next);
    // "&Copiar": asks, then opens the copy to other companies beside this screen (disabled
    // until that window closes).
    void openCompanyCopy();

    DisregardedCategories m_store;
    QLabel *lblUnidade;
    QLineEdit *txtUnidade;
    QLabel *lblNomeUnidade;
    QLabel *lblCat;
    QLineEdit *txtCategoria;
    QLabel *lblCategoria;
    QLabel *lblTipoCat;
    GridModel *m_categories;
    QTableView *grdconsulta;
    QPushButton *cmdAnterior;
    QPushButton *cmdProximo;
    QPushButton *cmdCopia;
    QPushButton *cmdIncluir;
    QPushButton *cmdExcluir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
