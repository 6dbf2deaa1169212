#pragma once

#include "RuleStatements.h"
#include "Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gtr {

// "Cadastro de Informações para Rateio de Despesas" (frmTabGtrRatD) and its revenue twin
// (frmTabGtrRatR): the rules of one origin application and category, one rule typed at a time.
// Every field check refuses with a warning and keeps the focus; a write is checked again field
// by field (silently) and against the 100 % ceiling, and goes to the store with its log row.
class frmTabGtrRat : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrRat(RuleSide side, QWidget *parent = nullptr);
    ~frmTabGtrRat() override;

    RuleSide side() const { return m_side; }
    RuleStore &store() { return m_store; }
    // The percentage the table holds for the rule on screen ("0" when it does not exist).
    QString storedPercent() const { return m_storedPercent; }

    // The rule check before a write, as "&Incluir" and "&Alterar" run it.
    bool checkRule();
    void reloadGrid();

protected:
    void f2Pressed(QWidget *field) override;
    void f3Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildControls();
    bool validateOrigin();
    bool validateApplication(QLineEdit *field, QLabel *description);
    bool validateCategory();
    bool validateDestination();
    bool validatePercent();
    bool lookUpRule();
    RuleKey currentKey() const;
    RuleStore::Total setTotal(const QString &origin, const QString &category);
    bool setIsIncomplete();
    void originChanged();
    void categoryChanged();
    void includeRule();
    void changeRule();
    void deleteRule();
    void clearScreen();
    void browse(bool next);
    void openLog();
    void sortGrid(int column);
    void pickFromGrid(int row);
    void setEditButtons(bool include, bool changeOrDelete);
    void setExitButtons(bool enabled);
    bool handleWriteError(const DbError &error);

    RuleSide m_side;
    RuleStore m_store;
    QString m_storedPercent = QStringLiteral("0");
    bool m_loadPercent = true;
    bool m_rulesExist = false;
    bool m_sortDescending = true;
    bool m_filling = false;
    QString m_rememberedOrigin;
    QString m_rememberedCategory;

    QLabel *lblAplicacao;
    QLineEdit *txtAplicacao;
    QLabel *txtDescricaoAplicacao;
    QLabel *lblCategoria;
    QLineEdit *txtCategoria;
    QLabel *txtDescricaoCategoria;
    QLabel *lblAplicacaoDest;
    QLineEdit *txtAplicacaoDest;
    QLabel *txtDescricaoAplicacaoDest;
    QLabel *lblPercentualMultaP;
    QLineEdit *txtPercRateio;
    QLabel *Label1;
    QLabel *lblTotalRateio;
    QTableWidget *grdconsulta;
    QPushButton *cmdAnterior;
    QPushButton *cmdProximo;
    QPushButton *cmdLog;
    QPushButton *cmdIncluir;
    QPushButton *cmdExcluir;
    QPushButton *cmdAlterar;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
