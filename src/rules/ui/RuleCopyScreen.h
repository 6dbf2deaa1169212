#pragma once

#include "rules/ui/BulkRuleScreen.h"

namespace gtr {

// "Copia de Rateio por Aplicação/Categoria de Despesas" (frmTabGtrCopD) and its revenue twin
// (frmTabGtrCopR): copies one rule set of the company onto every application of a code range.
class RuleCopyScreen : public BulkRuleScreen {
    Q_OBJECT
public:
    RuleCopyScreen(Session &session, RuleSide side, QWidget *parent = nullptr);

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;

private:
    bool validateOrigin();
    bool validateCategory();
    bool checkBeforeCopy();
    // "&Copia".
    void copyRules();

    CodeRow m_origin;
    CodeRow m_category;
    QLineEdit *txtAplicacaoDestinoInicial;
    QLineEdit *txtAplicacaoDestinoFinal;
};

} // namespace gtr
