/*
 * A small screen that edits two screen parameters: automatic arranging of screens and adjusted
 * resolution. The constructor loads the stored values into two check boxes and enables "&Alterar"
 * only when that load succeeds. alterar saves the boxes' states and closes the screen.
 */
#include "frmTabAmb.h"

#include "DesktopServices.h"
#include "Prompter.h"
#include "ScreenParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace gtr {

frmTabAmb::frmTabAmb(QWidget *parent) : Screen(QStringLiteral("frmTabAmb"), parent)
{
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setStandardCaption(QStringLiteral("Parâmetros para Telas"));
    // No help topic: F1 is swallowed here.
    setHelpTopic(QString());
    resize(380, 150);

    chkAmbTelas = new QCheckBox(QStringLiteral("Organiza telas automaticamente"), this);
    chkAmbTelas->setObjectName(QStringLiteral("chkAmbTelas"));
    chkAmbTelas->setGeometry(20, 18, 340, 24);
    chkResAju = new QCheckBox(QStringLiteral("Ajusta Resolução das telas"), this);
    chkResAju->setObjectName(QStringLiteral("chkResAju"));
    chkResAju->setGeometry(20, 48, 340, 24);
    cmdAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    cmdAlterar->setObjectName(QStringLiteral("cmdAlterar"));
    cmdAlterar->setGeometry(166, 86, 94, 28);
    cmdFim = new QPushButton(QStringLiteral("&Fim"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setGeometry(266, 86, 94, 28);
    addControl(chkAmbTelas, QString());
    addControl(chkResAju, QString());
    addControl(cmdAlterar, QString());
    addControl(cmdFim, QString());
    connect(cmdAlterar, &QPushButton::clicked, this, &frmTabAmb::alterar);
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);

    // Kept disabled until the stored values load. On a load error it stays disabled, the boxes
    // stay unchecked and the run ends.
    cmdAlterar->setEnabled(false);
    ScreenParameters values;
    if (const DbError error = ScreenParameters::load(&values)) {
        ShowErrorBox(error);
        DesktopServices::current().endRunAfterError();
        return;
    }
    chkAmbTelas->setChecked(values.ambTelas);
    chkResAju->setChecked(values.resAjustada);
    cmdAlterar->setEnabled(true);
}

bool frmTabAmb::alterar()
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Only the two fields shown here are set before saving.
    ScreenParameters values;
    values.ambTelas = chkAmbTelas->isChecked();
    values.resAjustada = chkResAju->isChecked();
    const DbError error = values.save();
    QGuiApplication::restoreOverrideCursor();
    // A locked record is checked first, by its number, and only warns. The screen still closes
    // below, and false is returned.
    if (error.number == ErrRecordLocked) {
        Prompter::current().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                    Prompter::Icon::Warning);
    } else if (error) {
        ShowErrorBox(error);
        DesktopServices::current().endRunAfterError();
        return false;
    }
    // Reached on success and on a locked record; the result is true only when the save succeeded.
    closeScreen();
    return !error;
}

} // namespace gtr
