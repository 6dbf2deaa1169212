/*
 * A small screen whose two check boxes hold the user's screen parameters. The constructor loads
 * the values through ScreenParameters and ticks the boxes, and Alterar writes both values back
 * through the same type and closes the screen. A failed load shows the error and ends the run
 * through the desktop services.
 */
#include "shell/ui/ScreenParametersScreen.h"

#include "common/DesktopServices.h"
#include "shell/ui/FormBuilder.h"
#include "common/Prompter.h"
#include "data/Session.h"
#include "access/ScreenParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace gtr {


ScreenParametersScreen::ScreenParametersScreen(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmTabAmb"), parent)
{
    // With CustomizeWindowHint, only the title hint listed here stays, so the frame asks for a
    // title bar without minimise, maximise or close buttons. On Windows it also gets a fixed-size
    // frame.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setStandardCaption(QStringLiteral("Parâmetros para Telas"));
    // No help topic: F1 is swallowed here.
    setHelpTopic(QString());

    FormBuilder form(this);
    chkAmbTelas = new QCheckBox(QStringLiteral("Organiza telas automaticamente"), this);
    chkAmbTelas->setObjectName(QStringLiteral("chkAmbTelas"));
    chkAmbTelas->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    form.span(chkAmbTelas);
    chkResAju = new QCheckBox(QStringLiteral("Ajusta Resolução das telas"), this);
    chkResAju->setObjectName(QStringLiteral("chkResAju"));
    chkResAju->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    form.span(chkResAju);
    form.stretch();
    cmdAlterar = form.button(QStringLiteral("&Alterar"), QStringLiteral("cmdAlterar"));
    cmdFim = form.button(QStringLiteral("&Fim"), QStringLiteral("cmdFim"));
    form.buttons({cmdAlterar, cmdFim});
    addControl(chkAmbTelas, QString());
    addControl(chkResAju, QString());
    addControl(cmdAlterar, QString());
    addControl(cmdFim, QString());
    connect(cmdAlterar, &QPushButton::clicked, this, &ScreenParametersScreen::saveParameters);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);

    // Alterar stays disabled until the values have loaded. After a failed load, the unticked boxes
    // therefore cannot be saved over the stored values.
    cmdAlterar->setEnabled(false);
    ScreenParameters values;
    if (const DbError error = ScreenParameters::load(m_session, &values)) {
        ShowErrorBox(m_session, error);
        m_session.desktop().endRunAfterError();
        return;
    }
    chkAmbTelas->setChecked(values.ambTelas);
    chkResAju->setChecked(values.resAjustada);
    cmdAlterar->setEnabled(true);
}

bool ScreenParametersScreen::saveParameters()
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    ScreenParameters values;
    values.ambTelas = chkAmbTelas->isChecked();
    values.resAjustada = chkResAju->isChecked();
    const DbError error = values.save(m_session);
    QGuiApplication::restoreOverrideCursor();
    // A locked record only shows a warning, then still closes the screen and returns false. Any
    // other error shows the error box, ends the run and returns without closing. Success closes
    // the screen and returns true.
    if (error.number == ErrRecordLocked) {
        m_session.prompter().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                     Prompter::Icon::Warning);
    } else if (error) {
        ShowErrorBox(m_session, error);
        m_session.desktop().endRunAfterError();
        return false;
    }
    closeScreen();
    return !error;
}

} // namespace gtr
