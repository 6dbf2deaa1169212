#pragma once

#include "rules/ui/BulkRuleScreen.h"

namespace gtr {

// "Carga de Rateio por Aplicação" (frmTabGtrCar): one rule (origin -> destination at one
// percentage) written for every active category of the chosen group where it is missing and the
// set stays within 100 %.
class RuleLoadScreen : public BulkRuleScreen {
    Q_OBJECT
public:
    explicit RuleLoadScreen(Session &session, QWidget *parent = nullptr);

protected:
    void f2Pressed(QWidget *field) override;

private:
    bool validateApplication(const CodeRow &row);
    bool validatePercent();
    bool refuseCheck(QWidget *field, const RuleCheck &check);
    // "&Incluir".
    void loadRules();

    CodeRow m_origin;
    CodeRow m_destination;
    CodeRow m_percent;
};

} // namespace gtr
