/*
 * Terminal input and output for the command-line tool, and its login. Text goes to stdout or
 * stderr in the locale's character set. The password comes from GTR_SENHA or from the terminal
 * with echo off. signIn runs in order: find the configuration, open its database, read the
 * password, run the login window's checks. Those checks report through a RecordingPrompter, and
 * their messages are replayed with the option value at fault. The period helpers turn the screens'
 * field focus into the options the user typed. On any refusal after the database opens, it is
 * closed.
 */
#include "CliSupport.h"

#include "CliOptions.h"

#include "access/FunctionAuthorization.h"
#include "access/LoginValidation.h"
#include "access/SessionLoader.h"
#include "allocation/AllocationStatements.h"
#include "common/ProgramFolder.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "startup/ConnectionConfig.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <iconv.h>
#include <langinfo.h>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace gtr::cli {

QByteArray terminalBytes(const QString &text)
{
    // Computed once, from the codeset of the current locale. An empty result means the UTF-8 bytes
    // are written unchanged: for UTF-8 locales, for the plain C locale's ASCII codeset, and when
    // no codeset is reported.
    static const QByteArray charset = [] {
        const QByteArray name = nl_langinfo(CODESET);
        // Normalised before comparing: "utf-8" becomes "UTF8" and matches, while "ISO-8859-1" is
        // kept as the target charset.
        return name.toUpper().replace('-', "") == "UTF8" || name == "ANSI_X3.4-1968" || name.isEmpty() ? QByteArray() : name;
    }();
    const QByteArray utf8 = text.toUtf8();
    if (charset.isEmpty())
        return utf8;
    // //TRANSLIT asks iconv to approximate characters the target lacks instead of stopping. If no
    // converter can be opened, UTF-8 is returned.
    iconv_t converter = iconv_open((charset + "//TRANSLIT").constData(), "UTF-8");
    if (converter == iconv_t(-1))
        return utf8;
    // Output room is four bytes per input byte plus 16.
    QByteArray result(utf8.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *outPtr = result.data();
    size_t outLeft = size_t(result.size());
    const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // If the conversion fails, the unconverted UTF-8 is returned.
    if (done == size_t(-1))
        return utf8;
    // outLeft is the unused tail of the buffer, which is cut off.
    result.truncate(int(result.size() - qsizetype(outLeft)));
    return result;
}

void out(const QString &text)
{
    // Each call writes one line and flushes, so stdout and stderr lines appear in call order.
    std::fprintf(stdout, "%s\n", terminalBytes(text).constData());
    std::fflush(stdout);
}

void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", terminalBytes(text).constData());
    std::fflush(stderr);
}

void fail(const QString &text) { err(QStringLiteral("gtr-cli: ") + text); }

void CliPrompter::message(const QString &text, Icon, const QString &)
{
    // CR and CRLF become LF so screen messages print as terminal lines. Trailing newlines are
    // dropped because fail adds its own. Icon and title are not used.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (flat.endsWith(QLatin1Char('\n')))
        flat.chop(1);
    fail(flat);
}

bool standardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

namespace {
// Terminal settings saved before echo is turned off. They are shared with the signal handler
// through g_echoOff.
termios g_saved;
bool g_echoOff = false;

void restoreEcho()
{
    // Restores only once after echo went off; later calls do nothing.
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = false;
    }
}

// Ctrl-C at the prompt must not leave the terminal without echo.
extern "C" void interruptedAtPrompt(int signal)
{
    restoreEcho();
    // The default action is restored and the signal raised again, so the process ends as it would
    // have without the handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
} // namespace

bool readPassword(const QString &user, QString *password)
{
    // The variable wins whenever it is set, even if empty.
    if (qEnvironmentVariableIsSet("GTR_SENHA")) {
        *password = qEnvironmentVariable("GTR_SENHA");
        return true;
    }
    // With no variable and no terminal on stdin there is no one to ask, so the function fails
    // without prompting.
    if (!isatty(STDIN_FILENO))
        return false;
    // The prompt goes to stderr, keeping stdout for results.
    std::fputs(terminalBytes(QStringLiteral("Senha do usuário %1: ").arg(user.trimmed())).constData(), stderr);
    std::fflush(stderr);
    // If the settings cannot be read, echo stays on and the password is still read.
    if (tcgetattr(STDIN_FILENO, &g_saved) == 0) {
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        g_echoOff = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    // The handlers are active only while reading; the previous ones are restored afterwards.
    auto previousInt = std::signal(SIGINT, interruptedAtPrompt);
    auto previousTerm = std::signal(SIGTERM, interruptedAtPrompt);
    QByteArray line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.append(char(c));
    restoreEcho();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    // Enter was not echoed, so the newline is written here.
    std::fprintf(stderr, "\n");
    if (line.endsWith('\r'))
        line.chop(1);
    *password = QString::fromLocal8Bit(line);
    // Fails only when end of input comes before anything is typed. A bare Enter succeeds with an
    // empty password.
    return c != EOF || !line.isEmpty();
}

// A refusal a user can act on: the screen's message, then the value in question.
void refuse(const QString &message, const QString &value)
{
    // Trailing spaces are trimmed. Message "Data inválida " with value "--data-base x" prints
    // "gtr-cli: Data inválida (--data-base x)".
    QString text = message;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    fail(value.isEmpty() ? text : text + QStringLiteral(" (") + value + QLatin1Char(')'));
}

// Prints what the shared code said while recorded; the first refusal line gets the value.
void replay(const RecordingPrompter &recorder, const QString &value)
{
    bool first = true;
    for (const RecordingPrompter::Entry &e : recorder.entries) {
        // Only the first entry gets the value, and only if it is not an "Error #" message; every
        // other entry prints as it was said.
        if (first && !e.text.startsWith(QLatin1String("Error #")))
            refuse(e.text, value);
        else
            CliPrompter().message(e.text, e.icon, e.title);
        first = false;
    }
}

// The login window's checks of user, password (expiry included) and company.
bool checkLogin(Session &session, const QString &typedUser, const QString &typedCompany, const QString &password, bool registerVersion)
{
    const QString user = QStringLiteral("--usuario ") + typedUser;
    // The checks speak to a recorder: their messages are replayed with the option in question.
    {
        // The format check runs in its own scope on a Session sharing the database, context and
        // desktop, but with a recorder as prompter, so nothing prints until the outcome is known.
        RecordingPrompter recorder;
        Session recorded(&session.db(), &session.context(), &recorder, &session.desktop());
        const bool refused = CheckPasswordFormat(recorded, normalisedPassword(password));
        if (refused) {
            replay(recorder, user);
            return false;
        }
    }
    // A fresh recorder keeps the format check's messages out of this replay.
    RecordingPrompter recorder;
    Session recorded(&session.db(), &session.context(), &recorder, &session.desktop());
    LoginValidation validation(recorded);
    validation.setRegistersVersion(registerVersion);
    // The format check gets normalisedPassword(password), while validate gets the password as
    // read.
    const LoginValidation::Result r = validation.validate(typedUser, password, typedCompany);
    using Outcome = LoginValidation::Outcome;
    QString value;
    switch (r.outcome) {
    case Outcome::Accepted:
        // What an accepted login still said (a version registration that failed) is shown too.
        for (const RecordingPrompter::Entry &e : recorder.entries)
            session.prompter().message(e.text, e.icon, e.title);
        return true;
    case Outcome::UnknownUser: {
        value = user;
        // The hint is appended only when it is not empty.
        const QString hint = CapitalCodesHint(session, typedUser, QStringLiteral("--usuario "));
        if (!hint.isEmpty())
            value += QStringLiteral(": ") + hint;
        break;
    }
    case Outcome::WrongPassword: value = user + QStringLiteral(": senha de GTR_SENHA ou digitada"); break;
    case Outcome::PasswordExpired: value = user + QStringLiteral(": altere a senha em \"Alterar Senha\" na janela de entrada"); break;
    case Outcome::UnknownCompany: {
        DbError error;
        // The refusal lists the companies the user acts in, or says there are none.
        const QStringList companies = LoadCompanyList(session, typedUser, &error);
        value = QStringLiteral("--empresa ") + typedCompany
            + (companies.isEmpty() ? QStringLiteral(": o usuário %1 não tem empresas").arg(typedUser)
                                   : QStringLiteral(": o usuário %1 atua em %2").arg(typedUser, companies.join(QStringLiteral(", "))));
        break;
    }
    // Any other outcome names both the user and the company.
    default: value = user + QStringLiteral(", --empresa ") + typedCompany; break;
    }
    replay(recorder, value);
    return false;
}

bool openConfiguredDatabase(Session &session, const QString &path)
{
    SessionContext &context = session.context();
    // Refuses when the file cannot be read or holds only a configuration connect string.
    if (ReadConnectionConfig(session, path) != ConfigReadStatus::Ok || isConfigurationOnly(context.connectString)) {
        fail(QStringLiteral("o arquivo %1 não tem uma conexão utilizável").arg(path));
        return false;
    }
    // Only the file name is kept in the context, not its folder.
    context.configFileName = QFileInfo(path).fileName();
    if (DbError e = session.db().open(context.connectString)) {
        ShowErrorBox(session, e);
        return false;
    }
    return true;
}

// A configuration file named as given, or by its name in the program's folder.
QString configPath(const QString &name)
{
    // The path as given is tried first, then the same name in the program's folder. Empty when
    // neither exists, which signIn reports.
    if (QFileInfo::exists(name))
        return name;
    const QString inFolder = programFile(name);
    return QFileInfo::exists(inFolder) ? inFolder : QString();
}

bool signIn(Session &session, const QCommandLineParser &args, bool registerVersion)
{
    const QString path = configPath(option(args, "config"));
    if (path.isEmpty()) {
        fail(QStringLiteral("arquivo de configuração não encontrado (--config %1)").arg(option(args, "config")));
        return false;
    }
    if (!openConfiguredDatabase(session, path))
        return false;
    const QString typedUser = option(args, "usuario");
    QString password;
    if (!readPassword(typedUser, &password)) {
        refuse(QStringLiteral("Senha não informada"), QStringLiteral("--usuario %1: defina GTR_SENHA ou rode num terminal").arg(typedUser));
        session.db().close();
        return false;
    }
    if (!checkLogin(session, typedUser, option(args, "empresa"), password, registerVersion)) {
        session.db().close();
        return false;
    }
    return true;
}

namespace {

// Dates may be typed with their slashes; the screens keep only the digits.
QString dateDigitsOf(const QString &typed)
{
    QString digits = typed.trimmed();
    digits.remove(QLatin1Char('/'));
    return digits;
}

QString dateHint(const QString &typed)
{
    // Accepts eight digits with or without each slash. The hint depends only on this shape: a
    // well-shaped but impossible date gets no hint.
    static const QRegularExpression form(QStringLiteral("^\\d{2}/?\\d{2}/?\\d{4}$"));
    return form.match(typed.trimmed()).hasMatch() ? QString() : QStringLiteral(": a data é DD/MM/AAAA");
}

} // namespace

bool functionGranted(Session &session, const QString &subMenuFunction, const QString &function)
{
    // Both the submenu function and the function itself must be allowed. A lookup error counts as
    // a denial.
    for (const QString &code : {subMenuFunction, function}) {
        bool allowed = false;
        if (FunctionAllowed(session, code, &allowed).isError() || !allowed)
            return false;
    }
    return true;
}

CalculationFields periodFields(const QCommandLineParser &args)
{
    CalculationFields fields;
    fields.inicial = dateDigitsOf(option(args, "data-inicial"));
    fields.dataBase = dateDigitsOf(option(args, "data-base"));
    fields.empresaInicial = option(args, "empresa-inicial");
    // An absent --empresa-final becomes ZZ, the default stated in the help; an empty
    // --empresa-inicial is left empty.
    fields.empresaFinal = args.isSet(QStringLiteral("empresa-final")) ? option(args, "empresa-final") : QStringLiteral("ZZ");
    return fields;
}

bool permittedCompanyRange(Session &session, const QCommandLineParser &args, const AllocationParameters &parameters)
{
    DbError rangeError;
    // A database error is shown and a failed range check is refused; either way the database is
    // closed and false returned.
    const FieldCheck range = checkPermittedCompanies(session.db(), parameters, &rangeError);
    if (rangeError) {
        ShowErrorBox(session, rangeError);
        session.db().close();
        return false;
    }
    if (!range.ok) {
        refuse(range.message, periodFieldValue(args, range.focus));
        session.db().close();
        return false;
    }
    return true;
}

QString periodFieldValue(const QCommandLineParser &args, CalculationField field)
{
    // Builds "--name value" from the name and the value given.
    auto shown = [&args](const char *name) { return QStringLiteral("--%1 %2").arg(QLatin1String(name), option(args, name)); };
    switch (field) {
    case CalculationField::Inicial: return shown("data-inicial") + dateHint(option(args, "data-inicial"));
    case CalculationField::DataBase: return shown("data-base") + dateHint(option(args, "data-base"));
    case CalculationField::EmpresaInicial:
        // Both ends of the range are named, with the same ZZ default as periodFields.
        return QStringLiteral("--empresa-inicial %1, --empresa-final %2")
            .arg(option(args, "empresa-inicial"),
                 args.isSet(QStringLiteral("empresa-final")) ? option(args, "empresa-final") : QStringLiteral("ZZ"));
    case CalculationField::SourceBox: return QStringLiteral("--sem-titulos e --sem-bancos");
    case CalculationField::FirstAttribute: return shown("contas");
    case CalculationField::None: break;
    }
    // None yields an empty value, so refuse prints the message alone.
    return {};
}

} // namespace gtr::cli
