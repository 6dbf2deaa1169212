#pragma once

#include "rules/RuleConsult.h"
#include "rules/RuleStatements.h"
#include "services/GridExport.h"
#include "shell/ui/Screen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;

// "Consulta informações de Rateio" (frmConGtrRat): the rules of both sides across a range of
// companies the user may act for, with the categories the calculation disregards painted red.
class RuleConsultScreen : public Screen {
    Q_OBJECT
public:
    explicit RuleConsultScreen(Session &session, QWidget *parent = nullptr);

    // What "&Gera Arq." hands the export window: the heading, then the grid's rows.
    ExportGrid exportGrid() const;

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;

private:
    RuleConsultFilters typedFilters() const;
    void showFilters(const RuleConsultFilters &f);
    QWidget *fieldFor(ConsultField field) const;
    bool checkOrigins();
    bool percentEntered(bool initial);
    void setResultButtons(bool enabled);
    void fillGrid(const QList<RuleConsultRow> &rows);

private slots:
    // The buttons' actions.
    void runConsult();
    void exportRules();
    void printRules();
    void clearScreen();

private:
    RuleConsultFilters m_queried;
    bool m_validating = false;
    QCheckBox *chkTipoRec[2];
    QLineEdit *txtAplicacaoaRInicial;
    QLineEdit *txtAplicacaoaRFinal;
    QLineEdit *txtCategoriaInicial;
    QLineEdit *txtCategoriaFinal;
    QLineEdit *txtAplicacaoInicial;
    QLineEdit *txtAplicacaoFinal;
    QLineEdit *txtPercInicial;
    QLineEdit *txtPercFinal;
    QLineEdit *txtEmpresaInicial;
    QLineEdit *txtEmpresaFinal;
    GridModel *m_rules;
    QTableView *grdconsulta;
    QPushButton *cmdConsultar;
    QPushButton *cmdGeraArq;
    QPushButton *cmdImprimir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
