#pragma once

#include "PickerDialog.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Selecione uma Aplicação": applications of the group found by code, descriptions, centre,
// state and the uses enabled in the session's company. The query runs on "&Processar".
class frmGridAplicacao : public PickerDialog {
    Q_OBJECT
public:
    // Opens the picker modally with the given "Permite" options (1 to 6) ticked.
    static void open(QWidget *caller, const QList<int> &uses);

    explicit frmGridAplicacao(QWidget *caller = nullptr);

    QCheckBox *useOption(int index) const { return CheckTipo[index]; }
    // "&Processar": false when refused (no "Permite" option ticked).
    bool query();
    void showUnits();

private:
    QLineEdit *txtCodigo;
    QLineEdit *txtNome;
    QLineEdit *txtStatus;
    QLineEdit *txtRazao;
    QLineEdit *txtCentroCustos;
    QCheckBox *chkSituacao[2];
    QCheckBox *CheckTipo[7] = {};
    QPushButton *cmdConsultar;
    QPushButton *cmdFim;
    QPushButton *cmdDetUnidade;
};

// "Aplicação <code> nas Unidades": the units of the company in which an application is enabled.
class frmGridAplicacaoDet : public PickerDialog {
    Q_OBJECT
public:
    frmGridAplicacaoDet(const QString &application, QWidget *parent);
    void load();

protected:
    // The detail only shows; a double-click chooses nothing.
    void chooseRow(int) override {}

private:
    QString m_application;
};

} // namespace gtr
