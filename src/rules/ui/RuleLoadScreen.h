#pragma once

#include "rules/BulkRules.h"
#include "rules/RuleInput.h"
#include "rules/ui/RuleSideChoice.h"
#include "shell/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Carga de Rateio por Aplicação" (frmTabGtrCar): one rule (origin -> destination at one
// percentage) written for every active category of the chosen group where it is missing and the
// set stays within 100 %.
class RuleLoadScreen : public Screen {
    Q_OBJECT
public:
    explicit RuleLoadScreen(Session &session, QWidget *parent = nullptr);

    // The run's clock (tests fix it).
    void setClock(std::function<QDateTime()> clock);

protected:
    void f2Pressed(QWidget *field) override;

private:
    bool validateApplication(QLineEdit *field, QLabel *description);
    bool validatePercent();
    bool refuseCheck(QWidget *field, const RuleCheck &check);
    // "&Incluir".
    void loadRules();

    BulkRules m_expense;
    BulkRules m_revenue;
    RuleSideChoice m_side;
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLineEdit *txtAplicacaoDestino;
    QLabel *lblDescAplicacaoDestino;
    QLineEdit *txtPercRateio;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
