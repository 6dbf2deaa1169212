#pragma once

#include "allocation/AllocationRun.h"
#include "allocation/AllocationStatements.h"
#include "allocation/CalculationInput.h"
#include "shell/ui/Screen.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gtr {

// "Calculo de Rateio de Despesas" (frmMovGtrRatD) and "Calculo de Rateio de Receitas"
// (frmMovGtrRatR): the dates, company range and sources of a run, checked as the allocation
// engine checks them, and the run itself with its progress bars and occurrence lines.
//
// "&Calcular" is enabled only by a confirmed base date (Enter in txtDataBase) and disabled at
// the start of every run, so each run needs the base date confirmed again. While a run goes on
// the window keeps painting but takes no input, and it cannot be closed.
class CalculationScreen : public Screen {
    Q_OBJECT
public:
    CalculationScreen(Session &session, AllocationSide side, QWidget *parent = nullptr);
    ~CalculationScreen() override;

    AllocationSide side() const { return m_side; }
    bool isRunning() const { return m_running; }
    // How long a run or a preview waits for locks (AllocationEngine::setLockWait).
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // Lines lstOcorrências holds; the next one starts the list afresh.
    static constexpr int occurrenceCapacity = 32767;
    // Appends a line (the engine's lines carry their full stop).
    void AddOccurrence(const QString &line);
    // The checks of "&Calcular", in their order; a refusal shows its warning and puts the focus
    // on the field to correct.
    bool ValidateCalculationInput();

protected:
    void f2Pressed(QWidget *field) override;
    void fieldLeft(QWidget *control) override;
    void activated(bool first) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void registerFields();
    bool checkInitialField();
    bool checkBaseField();
    void bankClicked();
    bool checkCompanyRange();
    bool checkThenRun(void (CalculationScreen::*run)());
    AllocationCallbacks runCallbacks();
    AllocationParameters runParameters() const;
    void whileRunning(const std::function<void()> &run);
    void calculate();
    void runCalculation();
    void simulate();
    void runPreview();
    // "&Calcular" and "&Simular" together: both need a confirmed base date.
    void setRunEnabled(bool on);
    void clearScreen();
    void fixSubWindowFrame();
    CalculationFields fieldsOfScreen() const;
    QWidget *fieldFor(CalculationField field) const;
    QList<QCheckBox *> checkBoxes() const;

    AllocationSide m_side;
    bool m_running = false;
    int m_lockWaitMs = 30000;
    CalculationFields m_validated;

    QLabel *lblDataBase;
    QLabel *lblDataInicial;
    QLineEdit *txtInicial;
    QLabel *lblDataFinal;
    QLineEdit *txtDataBase;
    QLabel *lblEmpresa;
    QLineEdit *txtEmpresaInicial;
    QLineEdit *txtEmpresaFinal;
    QCheckBox *chkSource; // chkCpa / chkCrb
    QCheckBox *chkBanco;
    QGroupBox *frmAtributo;
    QCheckBox *OptAtributo[4];
    QGroupBox *frmImpostos = nullptr; // revenue only
    QCheckBox *OptCRB = nullptr;
    QProgressBar *barOrigem;
    QProgressBar *barBanco;
    QLabel *lblOcorrencias;
    QListWidget *lstOcorrencias;
    QPushButton *cmdCalcular;
    QPushButton *cmdSimular;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
