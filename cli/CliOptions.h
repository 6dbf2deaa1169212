#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace gtr::cli {

enum Command : int { NoCommand = 0, InitDb = 1, Calcular = 2 };

// One option of the command line and the commands it applies to.
struct OptionSpec {
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *description;
    int commands;
};

const QList<OptionSpec> &optionSpecs();
void addOptions(QCommandLineParser *parser);

// The options given that do not belong to the command, as "--name".
QStringList foreignOptions(const QCommandLineParser &parser, Command command);

QString generalHelp(const QCommandLineParser &parser);
QString commandHelp(Command command);
QString exitCodesText();

} // namespace gtr::cli
