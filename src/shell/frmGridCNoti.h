#pragma once

#include "shell/ConsultGridScreen.h"

namespace gtr {

// "Consulta Notificações": the user's notifications in a one-column list, and their printing.
class frmGridCNoti : public ConsultGridScreen {
    Q_OBJECT
public:
    explicit frmGridCNoti(Session &session, QWidget *parent = nullptr);

private:
    // "&Consultar": the notifications of the session's user.
    bool consult() override;
    // "&Imprimir".
    bool print() override;
    void widenForHeading(const QString &text);
};

} // namespace gtr
