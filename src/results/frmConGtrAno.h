#pragma once

#include "GridExport.h"
#include "MonthlyQuery.h"
#include "MonthlyReport.h"
#include "ResultGrid.h"
#include "Screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace gtr {

// "Receitas e Despesas Mensais por Aplicação": the monthly results consult. The query, its
// figures and the grid texts come from MonthlyQuery and ResultGrid; this class reads the
// fields, fills the two grids and keeps the buttons in step.
class frmConGtrAno : public Screen {
    Q_OBJECT
public:
    explicit frmConGtrAno(QWidget *parent = nullptr);
    ~frmConGtrAno() override;

    // "&Consultar": the checks, then the query; false when a check refused.
    bool consultar();
    void limpar();
    void fim();
    // "&Imprimir": false when the dialog was cancelled or the orientation refused.
    bool imprimir();
    void geraArq();
    void grafPos();

    QString viewName() const { return m_view.viewName(); }
    bool viewExists() const { return m_view.exists(); }
    const ResultGridText &gridText() const { return m_grid; }
    // grdconsulta as the export reads it (widths in twips, hidden copies at 0).
    ExportGrid exportGrid() const;
    ExportSource exportSource() const;
    MonthlyReportData reportData() const;

protected:
    void f2Pressed(QWidget *field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void registerFields();
    ConsultFilters filtersFromFields() const;
    QWidget *fieldFor(ConsultField field) const;
    void runMonthlyQuery();
    void fillGrids();
    void setResultButtons(bool enabled);
    void optionClicked();
    void sortBy(int column);
    void headingOrDataClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void alignGridWidths();
    QString chartSide() const;
    void openChart(const QString &mode, const QString &aplicacao, const QString &caption);

    ResultView m_view;
    ConsultCheck m_check;
    MonthlyResult m_result;
    ResultGridText m_grid;
    QString m_moedaPadrao;
    bool m_sortDescending = false;
    bool m_optionsSilent = false;

public:
    QLineEdit *txtInicial;
    QLineEdit *txtMoeda;
    QLineEdit *txtAplicacaoInicial;
    QLineEdit *txtAplicacaoFinal;
    QLineEdit *txtCategoriaInicial;
    QLineEdit *txtCategoriaFinal;
    QRadioButton *optTipo[4];
    QRadioButton *optOpcaoEmp[2];
    QRadioButton *optLancamentos[3];
    QRadioButton *optValor[2];
    QCheckBox *chkMil;
    QTableWidget *grdconsulta;
    QTableWidget *grdConsultaT;
    QLabel *lblTotal1a2;
    QLabel *lblTotal3a4;
    QLabel *lblTotal5a6;
    QLabel *lblTotal;
    QLineEdit *txtTotal1a2;
    QLineEdit *txtTotal3a4;
    QLineEdit *txtTotal5a6;
    QLineEdit *txtTotal;
    QLineEdit *txtTipoRel;
    QLineEdit *txtTipoRel2;
    QPushButton *cmdGrafPos;
    QPushButton *cmdGeraArq;
    QPushButton *cmdImprimir;
    QPushButton *cmdConsultar;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
