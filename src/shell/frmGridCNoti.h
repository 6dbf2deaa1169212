#pragma once

#include "shell/Screen.h"

class QPushButton;
class QTableView;

namespace gtr {

class GridModel;

// "Consulta Notificações": the user's notifications in a one-column list, and their printing.
class frmGridCNoti : public Screen {
    Q_OBJECT
public:
    explicit frmGridCNoti(Session &session, QWidget *parent = nullptr);
    // On the current session (transitional).
    explicit frmGridCNoti(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void f2Pressed(QWidget *field) override;

private:
    // "&Consultar". False when a database error ended the run.
    bool listNotifications();
    // "&Limpar".
    void clearList();
    // "&Imprimir"; false when the print was cancelled.
    bool printNotifications();
    void widenForHeading(const QString &text);

    GridModel *m_model = nullptr;
    QTableView *grdconsulta = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdLimpar = nullptr;
    QPushButton *cmdFim = nullptr;
};

} // namespace gtr
