#pragma once

#include "rules/ui/BulkRuleScreen.h"

namespace gtr {

// "Exclusão de Rateio por Aplicação" (frmTabGtrExc): deletes every rule from one origin
// application to one destination application, whatever the category, after the user confirms.
class RuleDeletionScreen : public BulkRuleScreen {
    Q_OBJECT
public:
    explicit RuleDeletionScreen(Session &session, QWidget *parent = nullptr);

protected:
    void f2Pressed(QWidget *field) override;

private:
    bool validateDestination();
    // "&Excluir".
    void deleteRules();

    CodeRow m_origin;
    CodeRow m_destination;
};

} // namespace gtr
