#pragma once

#include "lookups/ui/PickerDialog.h"

#include <QList>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Selecione uma Aplicação": applications of the group found by code, descriptions, centre,
// state and the uses enabled in the session's company. The query runs on "&Processar".
class ApplicationLookup : public PickerDialog {
    Q_OBJECT
public:
    // Opens the picker modally over parent with the given "Permite" options (1 to 6) ticked;
    // the chosen application's code, or nothing when it closed without a choice.
    static std::optional<QString> choose(Session &session, QWidget *parent, const QList<int> &uses);
    ApplicationLookup(Session &session, const QList<int> &uses, QWidget *parent = nullptr);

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
class ApplicationUnitsViewer : public PickerDialog {
    Q_OBJECT
public:
    ApplicationUnitsViewer(Session &session, const QString &application, QWidget *parent);

protected:
    void fill() override;
    // The detail only shows; a double-click chooses nothing.
    void chooseRow(int) override {}

private:
    QString m_application;
};

} // namespace gtr
