/*
 * Builds a titled group box holding two radio buttons, the first checked at start, and reads the
 * chosen side back from them.
 */
#include "rules/ui/RuleSideChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace gtr {

RuleSideChoice::RuleSideChoice(QWidget *parent, const QString &title) : m_frame(new QGroupBox(title, parent))
{
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QHBoxLayout(m_frame);
    const QString texts[2] = {QStringLiteral("Despesa"), QStringLiteral("Receita")};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QRadioButton(texts[i], m_frame);
        m_options[i]->setObjectName(QStringLiteral("optTipo(%1)").arg(i));
        options->addWidget(m_options[i]);
    }
    m_options[0]->setChecked(true);
}

// Only the first button is tested, so any state in which it is unchecked counts as Revenue.
RuleSide RuleSideChoice::side() const { return m_options[0]->isChecked() ? RuleSide::Expense : RuleSide::Revenue; }

} // namespace gtr
