#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace gtr::cli {

enum Command : int { NoCommand = 0, InitDb = 1, Calcular = 2, Consultar = 4, Cobertura = 8 };

// One option of the command line and the commands it applies to.
struct OptionSpec {
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *description;
    int commands;
};

// An option may appear once per meaning: --tipo of calcular and of consultar are two entries.
const QList<OptionSpec> &optionSpecs();
// Every option once, whatever the commands that take it.
void addOptions(QCommandLineParser *parser);

// The refusal of an option or argument the parser did not take, in the tool's wording;
// command empty for the top level.
QString parseErrorText(const QCommandLineParser &parser, const QString &command = QString());

// The options given that do not belong to the command, as "--name".
QStringList foreignOptions(const QCommandLineParser &parser, Command command);
// The value given to --name.
inline QString option(const QCommandLineParser &args, const char *name) { return args.value(QString::fromLatin1(name)); }

QString generalHelp(const QCommandLineParser &parser);
QString commandHelp(Command command);
QString exitCodesText();

} // namespace gtr::cli
