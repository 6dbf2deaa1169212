#pragma once

#include "Screen.h"

class QPushButton;
class QTableWidget;

namespace gtr {

// "Consulta Notificações": the user's notifications in a one-column list, and their printing.
class frmGridCNoti : public Screen {
    Q_OBJECT
public:
    explicit frmGridCNoti(QWidget *parent = nullptr);

    // "&Consultar". False when a database error ended the run.
    bool consultar();
    void limpar();
    // "&Imprimir"; false when the print was cancelled.
    bool imprimir();

    QTableWidget *grdconsulta = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdLimpar = nullptr;
    QPushButton *cmdFim = nullptr;

protected:
    bool event(QEvent *event) override;
    void f2Pressed(QWidget *field) override;

private:
    void widenForHeading(const QString &text);
};

} // namespace gtr
