#pragma once

#include "rules/RuleStatements.h"

class QGroupBox;
class QRadioButton;
class QWidget;

namespace gtr {

// The frame Frame1 with the two option buttons optTipo(0) "Despesa" (checked) and optTipo(1)
// "Receita" with which a bulk screen chooses the side it works on.
class RuleSideChoice {
public:
    RuleSideChoice(QWidget *parent, const QString &title);

    QGroupBox *frame() const { return m_frame; }
    QRadioButton *option(int index) const { return m_options[index]; }
    RuleSide side() const;

private:
    QGroupBox *m_frame;
    QRadioButton *m_options[2];
};

} // namespace gtr
