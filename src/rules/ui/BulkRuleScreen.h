#pragma once

#include "rules/BulkRules.h"
#include "rules/RuleInput.h"
#include "shell/ui/Screen.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gtr {

class FormBuilder;
class RuleSideChoice;

// What the bulk rule screens (copy, load, delete) share: the side they work on, fixed or chosen
// in the frame Frame1; their code rows; the run button cmdCopia and cmdFim; the checks of a code
// against the rules it must have; and the run itself: the fields read into a BulkRequest, the
// run button held while it runs, its outcome told and the focus back on the origin.
class BulkRuleScreen : public Screen {
    Q_OBJECT
public:
    ~BulkRuleScreen() override;

    RuleSide side() const;
    // The run's clock (tests fix it).
    void setClock(const std::function<QDateTime()> &clock);

protected:
    // sideTitle empty: the screen works on side only; otherwise the user chooses, expense first.
    BulkRuleScreen(Session &session, const QString &name, RuleSide side, const QString &sideTitle, QWidget *parent);

    // A labelled code field with its description beside it (none when descriptionName is empty).
    struct CodeRow {
        QLabel *label = nullptr;
        QLineEdit *field = nullptr;
        QLabel *description = nullptr;
    };
    CodeRow codeRow(FormBuilder &form, const QString &text, const QString &labelName, const QString &fieldName,
                    const QString &descriptionName, int width = 15);
    // The rows every bulk screen has, laid out as the form's next row: "Aplicação Origem" and,
    // for the pair screens, "Aplicação Destino".
    CodeRow addOriginRow(FormBuilder &form);
    CodeRow addDestinationRow(FormBuilder &form);
    // The choice of side (when there is one) as the form's first row.
    void addSideRow(FormBuilder &form);
    // cmdCopia captioned runText with its hint, and cmdFim, as the form's button bar; runs on click.
    void addButtons(FormBuilder &form, const QString &runText, const QString &runHint, const std::function<void()> &run);
    // Tab order through the side's options (when chosen here), then the controls, then the buttons.
    void chainTabOrder(const QList<QWidget *> &controls);
    // Caption, help topic and the fixed frame.
    void finish(const QString &title, int helpContext);

    // The rows a request reads (any may stay null).
    void setRequestFields(QLineEdit *origin, QLineEdit *category, QLineEdit *destination, QLineEdit *initial, QLineEdit *final_,
                          QLineEdit *percent);
    // The fields as the run takes them, with the session's company and user.
    BulkRequest request() const;

    // The code of row fitted to width and refused with refusal when probe's statement for it
    // finds no rule; its description shown when accepted. A read error ends the run.
    bool checkHasRules(const CodeRow &row, int width, RuleField field, const QString &refusal,
                       const std::function<QString(const QString &code)> &probe,
                       const std::function<QString(const QString &code)> &describe);
    // An origin application with rules of the side (copy and delete).
    bool checkOriginHasRules(const CodeRow &row);
    // Validates fields in order without moving the focus; false at the first refusal.
    bool validateAll(const QList<QWidget *> &fields);
    // Runs the operation on the chosen side's rules over the request, holding the run button,
    // then tells what the user must hear and puts the focus back on the origin.
    using BulkOperation = BulkOutcome (BulkRules::*)(const BulkRequest &);
    void runBulk(BulkOperation operation);

    QPushButton *runButton() const { return m_run; }
    // Where Enter goes from the last field: the run button, or cmdFim while it is held.
    QList<QWidget *> buttonTargets() const;

private:
    BulkRules m_expense;
    BulkRules m_revenue;
    RuleSide m_fixedSide;
    std::unique_ptr<RuleSideChoice> m_choice;
    QPushButton *m_run = nullptr;
    QPushButton *m_end = nullptr;
    QLineEdit *m_origin = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_destination = nullptr;
    QLineEdit *m_initial = nullptr;
    QLineEdit *m_final = nullptr;
    QLineEdit *m_percent = nullptr;
};

} // namespace gtr
