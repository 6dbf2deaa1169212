#pragma once

#include "GridExport.h"
#include "RuleConsult.h"
#include "Screen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gtr {

// "Consulta informações de Rateio": the rules of both sides across a range of companies the
// user may act for, with the categories the calculation disregards painted red.
class frmConGtrRat : public Screen {
    Q_OBJECT
public:
    explicit frmConGtrRat(QWidget *parent = nullptr);

    // "&Consultar": false when a check refused or the query failed.
    bool consultar();
    void geraArq();
    bool imprimir();
    void limpar();
    void sortGrid(int column);
    RuleConsultFilters typedFilters() const;
    ExportGrid exportGrid() const;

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
    QTableWidget *grdconsulta;
    QPushButton *cmdConsultar;
    QPushButton *cmdGeraArq;
    QPushButton *cmdImprimir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool originClicked();
    bool percentEntered(bool initial);
    void showFilters(const RuleConsultFilters &f);
    QWidget *fieldFor(ConsultField field) const;
    void setResultButtons(bool enabled);
    void setExitButtons(bool enabled);
    void fillGrid(const QList<RuleConsultRow> &rows);

    RuleConsultFilters m_queried;
    bool m_validating = false;
    bool m_sortAscending = true;
};

} // namespace gtr
