#include "startup/StartProgram.h"

#include "common/ProgramFolder.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "startup/AccessRegistration.h"
#include "startup/ConnectionConfig.h"

#include <QCoreApplication>
#include <QDir>

namespace gtr {

namespace {
// The part of the text at 1-based position `from` of width `width`: empty past the end,
// shorter when cut by the end.
QString field(const QString &text, int from, int width)
{
    if (from - 1 >= text.size())
        return {};
    return text.mid(from - 1, width);
}

} // namespace

HandOffFields parseHandOff(const QString &parameterText)
{
    const QString text = parameterText.left(45);
    HandOffFields f;
    f.configFileName = field(text, 1, 20);
    f.codigoEmp = field(text, 21, 2);
    f.chamada = field(text, 23, 8);
    f.matricula = padCode(field(text, 31, 15), 15);
    return f;
}

QString parameterTextFrom(const QStringList &arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

int StartProgram(Session &session, const QString &parameterText, const StartHooks &hooks)
{
    bool busy = false;
    const auto endBusy = [&] {
        if (busy)
            hooks.setBusy(false);
        busy = false;
    };
    SessionContext &s = session.context();
    bool trusted = false;
    if (!parameterText.isEmpty()) {
        const HandOffFields f = parseHandOff(parameterText);
        s.configFileName = f.configFileName;
        s.codigoEmp = f.codigoEmp;
        s.chamada = f.chamada;
        s.matricula = f.matricula;
        s.nivel = QStringLiteral("0");

        const QString name = f.configFileName.left(20);
        QString trimmedName = name;
        while (trimmedName.endsWith(QLatin1Char(' ')))
            trimmedName.chop(1);
        // The file lies in the program's folder: a name that leads elsewhere is refused.
        if (trimmedName.contains(QLatin1Char('/')) || trimmedName.contains(QLatin1Char('\\')) || trimmedName == QLatin1String("..")
            || trimmedName == QLatin1String(".")) {
            ShowErrorBox(session, moduleError(52, QStringLiteral("Nome de arquivo inválido: ") + trimmedName));
            return 1;
        }
        const QString path = QDir(programFolder()).filePath(trimmedName);
        ConnectionConfig read;
        const ConfigReadStatus status = trimmedName.isEmpty() ? ConfigReadStatus::Unreadable : ReadConnectionConfig(session, path, &read);
        if (status == ConfigReadStatus::Unreadable) {
            ShowErrorBox(session, moduleError(53, configReadMessage(status, path)));
            return 1;
        }
        // Told by the reading; the run cannot go on without a readable configuration.
        if (status == ConfigReadStatus::NotRegular || status == ConfigReadStatus::TooLarge)
            return 1;
        trusted = status == ConfigReadStatus::Ok && read.trustedHandOff;
        if (hooks.setBusy) {
            hooks.setBusy(true);
            busy = true;
        }
        QCoreApplication::processEvents();
    }

    // Without the site's word the hand-off proves nothing: the login window, filled in with
    // the handed-over configuration, user and company, then asks for the password and opens
    // the database itself.
    const bool opensHere = parameterText.isEmpty() || trusted;
    if (opensHere && !s.connectString.isEmpty() && !isConfigurationOnly(s.connectString)) {
        if (DbError e = session.db().open(s.connectString)) {
            endBusy();
            ShowErrorBox(session, e);
            return 1;
        }
        if (!hooks.loadSessionContext || !hooks.loadSessionContext()) {
            endBusy();
            session.db().close();
            return 1;
        }
        RegisterModuleVersion(session, productCode());
        endBusy();
        if (hooks.showMainWindow)
            hooks.showMainWindow();
    } else {
        endBusy();
        if (hooks.showLoginWindow)
            hooks.showLoginWindow();
    }
    QCoreApplication::processEvents();
    return ContinueRun;
}


} // namespace gtr
