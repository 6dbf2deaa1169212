#pragma once

#include "services/GridExport.h"
#include "services/XlsxExport.h"
#include "results/MonthlyQuery.h"
#include "results/MonthlyReport.h"
#include "results/ResultGrid.h"
#include "shell/ui/Screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace gtr {

class GridModel;
class HeaderSort;

// "Receitas e Despesas Mensais por Aplicação" (frmConGtrAno): the monthly results consult. The
// query, its figures and the grid texts come from MonthlyQuery and ResultGrid; this class reads
// the fields, fills the two grids and keeps the buttons in step. Its controls are found by their
// suite names (txtInicial, grdconsulta, cmdConsultar, …).
class MonthlyResultsScreen : public Screen {
    Q_OBJECT
public:
    explicit MonthlyResultsScreen(Session &session, QWidget *parent = nullptr);
    ~MonthlyResultsScreen() override;

    QString viewName() const { return m_view.viewName(); }
    bool viewExists() const { return m_view.exists(); }
    const ResultGridText &gridText() const { return m_grid; }
    // grdconsulta as the export reads it (widths in twips).
    ExportGrid exportGrid() const;
    ExportSource exportSource() const;
    // The spreadsheet of "&Gera Arq.": the consult's grid and its totals, a sheet each.
    QList<XlsxSheet> spreadsheetSheets() const;
    MonthlyReportData reportData() const;

protected:
    void f2Pressed(QWidget *field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void registerFields();
    ConsultFilters filtersFromFields() const;
    QWidget *fieldFor(ConsultField field) const;

    // The actions of the buttons.
    bool runConsult();
    void clearScreen();
    void closeConsult();
    bool printResults();
    void exportResults();
    void showChart();

    void runMonthlyQuery();
    void fillGrids();
    void setResultButtons(bool enabled);
    void applyOption();
    void sortByHeading(const QModelIndex &index);
    void openCell(const QModelIndex &index);
    void alignGridWidths();
    QString chartSide() const;
    void openChart(const QString &mode, const QString &aplicacao, const QString &caption);

    ResultView m_view;
    ConsultCheck m_check;
    MonthlyResult m_result;
    ResultGridText m_grid;
    QString m_moedaPadrao;
    bool m_optionsSilent = false;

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
    GridModel *m_main;
    GridModel *m_totals;
    QTableView *grdconsulta;
    QTableView *grdConsultaT;
    HeaderSort *m_sort = nullptr;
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
