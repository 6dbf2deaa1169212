#pragma once

#include "rules/BulkRules.h"
#include "shell/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Copia de Rateio por Aplicação/Categoria de Despesas" (frmTabGtrCopD) and its revenue twin
// (frmTabGtrCopR): copies one rule set of the company onto every application of a code range.
class RuleCopyScreen : public Screen {
    Q_OBJECT
public:
    RuleCopyScreen(Session &session, RuleSide side, QWidget *parent = nullptr);

    RuleSide side() const { return m_side; }
    // The run's clock (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_bulk.setClock(std::move(clock)); }

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;

private:
    bool validateOrigin();
    bool validateCategory();
    bool checkBeforeCopy();
    // "&Copia".
    void copyRules();

    RuleSide m_side;
    BulkRules m_bulk;
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLineEdit *txtCategoriaOrigem;
    QLabel *lblDescCategoriaOrigem;
    QLineEdit *txtAplicacaoDestinoInicial;
    QLineEdit *txtAplicacaoDestinoFinal;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
