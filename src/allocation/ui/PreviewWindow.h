#pragma once

#include "allocation/AllocationStatements.h"
#include "allocation/Preview.h"
#include "shell/ui/Screen.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;
class HeaderSort;

// The result of "&Simular" on a calculation screen: per company, destination application and
// month, the figure stored, the one the calculation would store and the difference, with the
// total line, then the occurrences the run would list. Sorted by a click on a heading; printed
// and exported through the shared services. Nothing in it touches the database.
class PreviewWindow : public Screen {
    Q_OBJECT
public:
    PreviewWindow(Session &session, AllocationSide side, const AllocationParameters &parameters, const PreviewResult &result,
                  QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Opens the window beside caller: in the main window's work area when caller is in one,
    // else as a window of its own; it deletes itself when closed.
    static PreviewWindow *open(Session &session, QWidget *caller, AllocationSide side, const AllocationParameters &parameters,
                               const PreviewResult &result);

private:
    void buildControls();
    void fillGrid();
    void printPreview();
    void exportGrid();
    QString titleText() const;

    AllocationSide m_side;
    AllocationParameters m_parameters;
    PreviewResult m_result;
    GridModel *m_model = nullptr;
    HeaderSort *m_sort = nullptr;
    QLabel *lblResumo = nullptr;
    QTableView *grdconsulta = nullptr;
    QListWidget *lstOcorrencias = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdGeraArq = nullptr;
    QPushButton *cmdFim = nullptr;
};

} // namespace gtr
