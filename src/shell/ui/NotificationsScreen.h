#pragma once

#include "shell/ui/ConsultGridScreen.h"

namespace gtr {

// "Consulta Notificações": the user's notifications in a one-column list, and their printing.
class NotificationsScreen : public ConsultGridScreen {
    Q_OBJECT
public:
    explicit NotificationsScreen(Session &session, QWidget *parent = nullptr);

private:
    // "&Consultar": the notifications of the session's user.
    bool consult() override;
    // "&Imprimir".
    bool print() override;
    void widenForHeading(const QString &text);
};

} // namespace gtr
