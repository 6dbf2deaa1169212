#pragma once

#include "rules/RuleInput.h"
#include "rules/RuleStatements.h"
#include "shell/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;
class HeaderSort;

// "Cadastro de Informações para Rateio de Despesas" (frmTabGtrRatD) and its revenue twin
// (frmTabGtrRatR): the rules of one origin application and category, one rule typed at a time.
// Every field check refuses with a warning and keeps the focus; a write is checked again field
// by field (silently) and against the 100 % ceiling, and goes to the store with its log row.
class RuleScreen : public Screen {
    Q_OBJECT
public:
    RuleScreen(Session &session, RuleSide side, QWidget *parent = nullptr);
    ~RuleScreen() override;

    RuleSide side() const { return m_side; }

protected:
    void f2Pressed(QWidget *field) override;
    void f3Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    bool validateApplication(QLineEdit *field, QLabel *description);
    bool validateCategory();
    bool validateDestination();
    bool validatePercent();
    bool refuseCheck(const RuleCheck &check);
    QWidget *fieldFor(RuleField field) const;
    bool checkRule();
    bool lookUpRule();
    RuleKey currentKey() const;
    RuleStore::Total setTotal(const QString &origin, const QString &category);
    bool setIsIncomplete();
    // The origin (or the category) changed: leaving a set whose total is neither empty nor 100 %
    // is warned of, and the grid shows the new set.
    void leaveSet(bool origin);
    void reloadGrid();
    void pickRule(int row);
    void includeRule();
    void changeRule();
    // Include or change: the checks, the write and the grid read again.
    void writeRule(bool change);
    void deleteRule();
    void clearScreen();
    void browseRules(bool next);
    void showLog();
    void setEditButtons(bool include, bool changeOrDelete);
    bool handleWriteError(const DbError &error);
    void warn(const QString &text);
    QChar decimalSeparator() const;

    RuleSide m_side;
    RuleStore m_store;
    QString m_storedPercent = QStringLiteral("0");
    bool m_loadPercent = true;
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
    QLineEdit *txtPercRateio;
    QLabel *lblTotalRateio;
    GridModel *m_rules;
    QTableView *grdconsulta;
    HeaderSort *m_sort;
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
