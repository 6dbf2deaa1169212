#pragma once

#include "shell/ui/Screen.h"

class QCheckBox;
class QPushButton;

namespace gtr {

// "Parâmetros para Telas": the user's choice of cascading windows and of screens re-laid out
// for the resolution. Loading creates the missing rows with "S".
class ScreenParametersScreen : public Screen {
    Q_OBJECT
public:
    explicit ScreenParametersScreen(Session &session, QWidget *parent = nullptr);

private:
    // "&Alterar": both rows and the session's values; the screen closes.
    bool saveParameters();

    QCheckBox *chkAmbTelas = nullptr;
    QCheckBox *chkResAju = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdFim = nullptr;
};

} // namespace gtr
