#include "CliSupport.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace gtr::cli {

void out(const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void fail(const QString &text) { err(QStringLiteral("gtr-cli: ") + text); }

void CliPrompter::message(const QString &text, Icon, const QString &)
{
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (flat.endsWith(QLatin1Char('\n')))
        flat.chop(1);
    fail(flat);
}

bool standardErrorIsTerminal() { return isatty(fileno(stderr)) != 0; }

namespace {
termios g_saved;
bool g_echoOff = false;

void restoreEcho()
{
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = false;
    }
}

// Ctrl-C at the prompt must not leave the terminal without echo.
extern "C" void interruptedAtPrompt(int signal)
{
    restoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
} // namespace

bool readPassword(const QString &user, QString *password)
{
    if (qEnvironmentVariableIsSet("GTR_SENHA")) {
        *password = qEnvironmentVariable("GTR_SENHA");
        return true;
    }
    if (!isatty(STDIN_FILENO))
        return false;
    std::fprintf(stderr, "Senha do usuário %s: ", user.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    if (tcgetattr(STDIN_FILENO, &g_saved) == 0) {
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        g_echoOff = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    auto previousInt = std::signal(SIGINT, interruptedAtPrompt);
    auto previousTerm = std::signal(SIGTERM, interruptedAtPrompt);
    QByteArray line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.append(char(c));
    restoreEcho();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    std::fprintf(stderr, "\n");
    if (line.endsWith('\r'))
        line.chop(1);
    *password = QString::fromLocal8Bit(line);
    return c != EOF || !line.isEmpty();
}

} // namespace gtr::cli
