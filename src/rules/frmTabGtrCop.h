#pragma once

#include "BulkRules.h"
#include "Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Copia de Rateio por Aplicação/Categoria de Despesas" (frmTabGtrCopD) and its revenue twin
// (frmTabGtrCopR): copies one rule set of the company onto every application of a code range.
class frmTabGtrCop : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrCop(RuleSide side, QWidget *parent = nullptr);

    RuleSide side() const { return m_side; }
    BulkRules &bulk() { return m_bulk; }
    // "&Copia": false when a check refused or the run did not commit.
    bool copia();

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    bool event(QEvent *event) override;

private:
    bool validateOrigin();
    bool validateCategory();
    bool checkBeforeCopy();

    RuleSide m_side;
    BulkRules m_bulk;
    QLabel *lblAplicacaoOrigem;
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLabel *lblCategoriaOrigem;
    QLineEdit *txtCategoriaOrigem;
    QLabel *lblDescCategoriaOrigem;
    QLineEdit *txtAplicacaoDestinoInicial;
    QLineEdit *txtAplicacaoDestinoFinal;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
