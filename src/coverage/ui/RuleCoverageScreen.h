#pragma once

#include "coverage/CoverageQuery.h"
#include "services/GridExport.h"
#include "shell/ui/Screen.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;

// "Cobertura de Rateio" (frmConGtrCob): for a period and a range of companies, every origin
// application and category the calculations read, with its amount and what its rules do with
// it, the largest amount left unallocated first. A double-click opens the rule screen of the
// row's side on its application and category.
class RuleCoverageScreen : public Screen {
    Q_OBJECT
public:
    explicit RuleCoverageScreen(Session &session, QWidget *parent = nullptr);

    // What "&Gera Arq." hands the export window: the headings, then the grid's rows.
    ExportGrid exportGrid() const;
    const QList<CoverageRow> &rows() const { return m_rows; }

private:
    CalculationFields typedFields() const;
    QWidget *fieldFor(CalculationField field) const;
    void setResultButtons(bool enabled);
    void fillGrid();

private slots:
    // The buttons' actions.
    void runCoverage();
    void exportCoverage();
    void printCoverage();
    void clearScreen();
    void openRules(int row);

private:
    CalculationFields m_queried;
    QList<CoverageRow> m_rows;
    QLineEdit *txtInicial;
    QLineEdit *txtDataBase;
    QLineEdit *txtEmpresaInicial;
    QLineEdit *txtEmpresaFinal;
    GridModel *m_grid;
    QTableView *grdconsulta;
    QPushButton *cmdConsultar;
    QPushButton *cmdGeraArq;
    QPushButton *cmdImprimir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
