#pragma once

#include "shell/ui/WidgetDesktopServices.h"

namespace gtr {

// Puts "Parâmetros de Telas", "Sobre", "Notificações" and "Consulta Funções" on their menu entries.
void registerServiceScreens();

// The desktop's services with the login window's two windows (the configuration editor and
// the password change) and the user's notifications at login.
class ServiceDesktopServices : public WidgetDesktopServices {
public:
    void editConfiguration(QWidget *parent) override;
    bool changePassword(QWidget *login, const QString &currentPassword) override;
    void showNotifications() override;
};

} // namespace gtr
