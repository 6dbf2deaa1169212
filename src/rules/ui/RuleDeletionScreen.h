#pragma once

#include "rules/BulkRules.h"
#include "rules/RuleInput.h"
#include "rules/ui/RuleSideChoice.h"
#include "shell/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Exclusão de Rateio por Aplicação" (frmTabGtrExc): deletes every rule from one origin
// application to one destination application, whatever the category, after the user confirms.
class RuleDeletionScreen : public Screen {
    Q_OBJECT
public:
    explicit RuleDeletionScreen(Session &session, QWidget *parent = nullptr);

    // The run's clock (tests fix it).
    void setClock(std::function<QDateTime()> clock);

protected:
    void f2Pressed(QWidget *field) override;

private:
    bool validateOrigin();
    bool validateDestination();
    // "&Excluir".
    void deleteRules();

    BulkRules m_expense;
    BulkRules m_revenue;
    RuleSideChoice m_side;
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLineEdit *txtAplicacaoDestino;
    QLabel *lblDescAplicacaoDestino;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
