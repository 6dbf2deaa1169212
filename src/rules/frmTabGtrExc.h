#pragma once

#include "BulkRules.h"
#include "Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gtr {

// "Exclusão de Rateio por Aplicação": deletes every rule from one origin application to one
// destination application, whatever the category, after the user confirms.
class frmTabGtrExc : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrExc(QWidget *parent = nullptr);

    RuleSide side() const;
    // "&Excluir": false when a check refused, the user said No or the run did not commit.
    bool exclui();
    void setClock(std::function<QDateTime()> clock);

protected:
    void f2Pressed(QWidget *field) override;
    bool event(QEvent *event) override;

private:
    bool validateOrigin();
    bool validateDestination();

    BulkRules m_expense;
    BulkRules m_revenue;
    QRadioButton *optTipo[2];
    QLineEdit *txtAplicacaoOrigem;
    QLabel *lblDescAplicacaoOrigem;
    QLineEdit *txtAplicacaoDestino;
    QLabel *lblDescAplicacaoDestino;
    QPushButton *cmdCopia;
    QPushButton *cmdFim;
};

} // namespace gtr
