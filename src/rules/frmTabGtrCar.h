#pragma once

#include "BulkRules.h"
#include "Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gtr {

// "Carga de Rateio por Aplicação": one rule (origin -> destination at one percentage) written
// for every active category of the chosen group where it is missing and the set stays within 100 %.
class frmTabGtrCar : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrCar(QWidget *parent = nullptr);

    RuleSide side() const;
    void setClock(std::function<QDateTime()> clock);
    // "&Incluir": false when a check refused or the run did not commit.
    bool carrega();

protected:
    void f2Pressed(QWidget *field) override;
    bool event(QEvent *event) override;

private:
    bool validateApplication(QLineEdit *field, QLabel *description);
    bool validatePercent();

    BulkRules m_expense;
    BulkRules m_revenue;
    QRadioButton *optTipo[2];
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLineEdit *txtAplicacaoDestino;
    QLabel *lblDescAplicacaoDestino;
    QLineEdit *txtPercRateio;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
