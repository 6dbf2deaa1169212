#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace gtr {

// The product code under which the module identifies itself in the shared tables.
inline QString productCode() { return QStringLiteral(GTR_PRODUCT_CODE); }
// Version text "major.minor Rev. revision" as registered per company and shown on the splash.
QString versionText();
QString productName();

// The one process-wide record of the run: connection, user, company and screen parameters.
struct SessionContext {
    // Connection, from the configuration file.
    QString connectString;
    QString dbUser;
    QString serverType;
    QString decimalSeparator = QStringLiteral(",");
    QString rotinasEspecificas;
    QString configFileName;

    // User and company.
    QString matricula; // 15 characters, blank-padded
    QString codigoEmp; // 2 characters
    QString chamada;
    QString nivel;
    QString empresaNome;
    QString empresaNomeAbrev;
    QString moedaPadrao;
    QString endCobranca;
    QString endPagamento;
    QString tipoEmpresa;
    QString codigoEmpresa;
    QString usaZav;
    QString attachmentFolder;
    bool restrictedByFunction = false;

    // Screen parameters.
    QString ambTelas = QStringLiteral("S");
    QString resAjustada = QStringLiteral("S");

    // Account mask of the chart of accounts; never loaded by this module, so it stays empty.
    QString accountMask;

    QChar decimalChar() const { return decimalSeparator.isEmpty() ? QLatin1Char(',') : decimalSeparator.at(0); }
};

// The screen the user is working in: the data layer's error box names it and the about window
// shows it.
struct ActiveForm {
    QString name;
    QString caption;
};

// The process default session's active form.
struct HandOff {
    ActiveForm activeForm;
};

// Adapters over the current session (data/Session.h) for the suite's helper functions; code
// that has a Session asks it instead.
SessionContext &session();
HandOff &handOff();
// A session's own context answers session() until lent back (the previous one returned).
SessionContext *lendSessionContext(SessionContext *context);
// Back to an empty context; tests start each case from here.
void resetSession();

// The server's clock for the layers below the database session; the session installs
// itself here, and until then the workstation clock answers.
void setServerClock(std::function<QDateTime()> clock);
QDateTime serverClock();


} // namespace gtr
