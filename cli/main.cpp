// Headless companion for administrators and scheduled runs.
#include "CalcCommand.h"
#include "CliOptions.h"
#include "CliSupport.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/QtTranslations.h"
#include "common/SessionContext.h"
#include "ConsultCommand.h"
#include "CoverageCommand.h"
#include "data/DbSession.h"
#include "data/Dialect.h"
#include "data/OdbcEnvironment.h"
#include "data/Session.h"
#include "DemoData.h"
#include "Schema.h"
#include "startup/ConnectionConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

using namespace gtr::cli;

namespace {

// Progress and confirmations of init-db go to standard output through out.
void say(const QString &text) { out(text); }

QString describe(const gtr::DbError &e)
{
    // Example: number 5, description "tabela ausente" and operation "abrir" give "erro 5: tabela
    // ausente (abrir)"; an empty operation drops the parentheses.
    return QStringLiteral("erro %1: %2%3")
        .arg(e.number)
        .arg(e.description, e.operation.isEmpty() ? QString() : QStringLiteral(" (") + e.operation + QLatin1Char(')'));
}

// Paths are compared in absolute form, so a relative and an absolute name of the same file match.
QString absoluteFile(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

// An existing file's connection must be the one asked for: init-db never writes another
// database than the configuration names.
bool sameConnection(const QString &path, const QCommandLineParser &args, const gtr::ConnectionConfig &config)
{
    // --database must name the very SQLite file the configuration's connection string points to.
    if (args.isSet(QStringLiteral("database"))) {
        const QString asked = absoluteFile(args.value(QStringLiteral("database")));
        const QString named = gtr::sqliteDatabaseFile(config.connectString);
        // A connection string with no SQLite file can never match --database, and the refusal says
        // so in place of a file name.
        if (named.isEmpty() || absoluteFile(named) != asked) {
            fail(QStringLiteral(
                     "%1 já indica outro banco (%2); --database %3 não foi usado. Tire --database ou use outro arquivo de configuração")
                     .arg(path, named.isEmpty() ? QStringLiteral("conexão sem arquivo SQLite") : absoluteFile(named),
                          args.value(QStringLiteral("database"))));
            return false;
        }
    }
    // --connect is compared as trimmed text, so it must repeat the configuration's string exactly
    // apart from outer blanks.
    if (args.isSet(QStringLiteral("connect")) && args.value(QStringLiteral("connect")).trimmed() != config.connectString.trimmed()) {
        fail(QStringLiteral("%1 já indica outra conexão; --connect não foi usado. Tire --connect ou use outro arquivo de configuração")
                 .arg(path));
        return false;
    }
    return true;
}

// Connection of init-db: the file's when it exists, otherwise the one given. Nothing is
// written here: a new file is written last, once everything else was done.
bool resolveConfig(const QString &path, const QCommandLineParser &args, gtr::ConnectionConfig *config, bool *isNew)
{
    *isNew = false;
    // An existing file is read and must be complete and consistent; it is never rewritten by
    // init-db.
    if (QFileInfo::exists(path)) {
        const gtr::ConfigReadStatus status = gtr::parseConnectionConfig(path, config);
        // Any read status other than Ok or Empty has its own message; Empty falls through to the
        // next check.
        if (status != gtr::ConfigReadStatus::Ok && status != gtr::ConfigReadStatus::Empty) {
            fail(gtr::configReadMessage(status, path));
            return false;
        }
        // An empty file, or one whose connection string is blank, leaves no database to create
        // tables in.
        if (status != gtr::ConfigReadStatus::Ok || config->connectString.trimmed().isEmpty()) {
            fail(QStringLiteral("o arquivo %1 não tem uma string de conexão legível").arg(path));
            return false;
        }
        const QString problem = gtr::configurationProblem(*config);
        if (!problem.isEmpty()) {
            fail(QStringLiteral("Arquivo inválido: %1. %2").arg(path, problem));
            return false;
        }
        // The file's connection wins; --database or --connect may only repeat it.
        return sameConnection(path, args, *config);
    }
    if (args.isSet(QStringLiteral("database"))) {
        const QString file = absoluteFile(args.value(QStringLiteral("database")));
        // Example: --database dados.db gives a SQLITE configuration whose connection string holds
        // the absolute path of dados.db.
        config->serverType = QStringLiteral("SQLITE");
        config->connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;FKSupport=1;Timeout=5000;").arg(file);
    } else if (args.isSet(QStringLiteral("connect"))) {
        config->connectString = args.value(QStringLiteral("connect"));
        // The server type comes from --server-type, which initDb has already checked as known.
        config->serverType = args.value(QStringLiteral("server-type"));
    } else {
        fail(QStringLiteral("%1 não existe: informe --database ARQUIVO (SQLite) ou --connect TEXTO --server-type TIPO").arg(path));
        return false;
    }
    // Only a new configuration gets the dot separator; an existing file keeps its own.
    config->decimalSeparator = QStringLiteral(".");
    *isNew = true;
    return true;
}

bool writeConfig(const QString &path, const gtr::ConnectionConfig &config)
{
    const QString error = gtr::WriteConnectionConfig(path, config);
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    // Reported only after the file was written.
    say(QStringLiteral("Arquivo de configuração gravado: %1").arg(path));
    return true;
}

// A new SQLite file, the owner's alone whatever the umask (the driver would create it
// readable by all); false when it cannot be made, e.g. in a missing folder.
bool createDatabaseFile(const QString &file)
{
    // NewOnly makes the open fail when the file already exists, so an existing database is never
    // taken over here.
    QFile created(file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail(QStringLiteral("não foi possível criar o banco %1: %2").arg(absoluteFile(file), created.errorString()));
        // Opened but its permissions could not be set: the half-made file is removed so it does
        // not stay readable by all.
        if (created.isOpen()) {
            created.close();
            QFile::remove(file);
        }
        return false;
    }
    return true;
}

// What a failed init-db takes back: the tables it created (in reverse order, for the
// references) and the database file it created with its companions.
struct InitUndo {
    // The same session the run opened; run() closes it.
    gtr::DbSession &db;
    const gtr::Dialect &dialect;
    QString createdFile;
    // Set only after the whole schema was created.
    bool tablesCreated = false;

    void run()
    {
        // Tables are dropped one by one only in a database this run did not create; a created file
        // is removed whole below instead.
        if (tablesCreated && createdFile.isEmpty() && db.isOpen()) {
            static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            // The schema statements reversed, so tables that reference others go before the tables
            // they reference.
            QStringList statements = gtr::schemaStatements(dialect);
            std::reverse(statements.begin(), statements.end());
            // Only CREATE TABLE statements match; the captured name is the table to drop, and
            // other statements are skipped.
            for (const QString &statement : statements)
                if (const QRegularExpressionMatch m = table.match(statement); m.hasMatch())
                    db.execute(QStringLiteral("DROP TABLE ") + m.captured(1));
        }
        // Closed before the files are removed, so SQLite no longer holds them.
        db.close();
        // The database file with its journal, WAL and shared-memory companions.
        if (!createdFile.isEmpty())
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(createdFile + QLatin1String(suffix));
    }
};

// Creates the schema, optionally demo data, and the configuration file; every usage check comes
// before anything is read or written.
int initDb(gtr::Session &session, const QCommandLineParser &args)
{
    const QString path = args.value(QStringLiteral("config"));
    if (path.isEmpty()) {
        fail(QStringLiteral("init-db precisa de --config ARQUIVO (veja gtr-cli init-db --help)"));
        return ExitUsage;
    }
    // A run names at most one source of connection.
    if (args.isSet(QStringLiteral("database")) && args.isSet(QStringLiteral("connect"))) {
        fail(QStringLiteral("--database e --connect não se aplicam juntos (veja gtr-cli init-db --help)"));
        return ExitUsage;
    }
    if (args.isSet(QStringLiteral("server-type")) && !args.isSet(QStringLiteral("connect"))) {
        fail(QStringLiteral("--server-type só se aplica com --connect (veja gtr-cli init-db --help)"));
        return ExitUsage;
    }
    // The editor's refusal: a configuration naming an unknown server is never written.
    if (args.isSet(QStringLiteral("server-type")) && !gtr::Dialect::isKnownServerType(args.value(QStringLiteral("server-type")))) {
        fail(gtr::unknownServerTypeMessage(args.value(QStringLiteral("server-type"))));
        return ExitUsage;
    }
    // Without --server-type a new configuration would have no server; with an existing file the
    // type comes from the file.
    if (args.isSet(QStringLiteral("connect")) && !args.isSet(QStringLiteral("server-type")) && !QFileInfo::exists(path)) {
        fail(QStringLiteral("--connect precisa de --server-type TIPO, um destes: %1 (veja gtr-cli init-db --help)")
                 .arg(gtr::Dialect::knownServerTypes().join(QStringLiteral(", "))));
        return ExitUsage;
    }
    const bool fileOnly = args.isSet(QStringLiteral("so-configuracao"));
    if (fileOnly && args.isSet(QStringLiteral("demo"))) {
        fail(QStringLiteral("--so-configuracao não cria tabelas nem dados: tire --demo (veja gtr-cli init-db --help)"));
        return ExitUsage;
    }
    // --so-configuracao only writes a new file, so an existing one is refused and left untouched.
    if (fileOnly && QFileInfo::exists(path)) {
        fail(QStringLiteral("%1 já existe; nada foi gravado. Para alterá-lo use o editor de configuração ou apague-o antes").arg(path));
        return ExitUsage;
    }
    if (fileOnly && !args.isSet(QStringLiteral("database")) && !args.isSet(QStringLiteral("connect"))) {
        fail(QStringLiteral("--so-configuracao precisa de --connect TEXTO --server-type TIPO ou de --database ARQUIVO"));
        return ExitUsage;
    }
    if (args.isSet(QStringLiteral("scale")) && !args.isSet(QStringLiteral("demo"))) {
        fail(QStringLiteral("--scale só se aplica com --demo (veja gtr-cli init-db --help)"));
        return ExitUsage;
    }
    bool scaleOk = true;
    // Default scale 1; toInt clears scaleOk on text that is not a whole number.
    const int scale = args.isSet(QStringLiteral("scale")) ? args.value(QStringLiteral("scale")).toInt(&scaleOk) : 1;
    // Example: --scale 0, --scale 100001 and --scale dez are all refused with the usage code.
    if (!scaleOk || scale < 1 || scale > 100000) {
        fail(QStringLiteral("--scale deve ser um número inteiro de 1 a 100000"));
        return ExitUsage;
    }
    gtr::ConnectionConfig config;
    bool newConfig = false;
    // resolveConfig reports its own refusal; 1 is the failure code.
    if (!resolveConfig(path, args, &config, &newConfig))
        return 1;
    // Only the file is written: no database is opened and no dialect is needed.
    if (fileOnly)
        return writeConfig(path, config) ? 0 : 1;
    const gtr::Dialect &dialect = gtr::Dialect::forServerType(config.serverType);
    // A server type without schema statements cannot get tables.
    if (gtr::schemaStatements(dialect).isEmpty()) {
        fail(QStringLiteral("servidor \"%1\" sem esquema: use SQLITE ou POSTGRESQL").arg(config.serverType));
        return 1;
    }
    // The session context gets the configuration's server type and separator before the database
    // is opened.
    session.context().serverType = config.serverType;
    session.context().decimalSeparator = config.decimalSeparator;
    gtr::DbSession &db = session.db();
    // Database, tables, demo data and configuration are made all or none: each failure
    // below takes back what this run made, so that the next try starts clean.
    InitUndo undo{db, dialect, {}};
    const QString file = gtr::sqliteDatabaseFile(config.connectString);
    // A missing SQLite file is made here first so it carries owner-only permissions before the
    // driver opens it.
    if (!file.isEmpty() && !QFileInfo::exists(file)) {
        if (!createDatabaseFile(file))
            return 1;
        undo.createdFile = file;
    }
    // Create lets the open make a missing database where the driver supports it.
    if (gtr::DbError e = db.open(config.connectString, gtr::DbSession::MissingFile::Create)) {
        fail(QStringLiteral("não foi possível abrir o banco: ") + describe(e));
        undo.run();
        return 1;
    }
    // A query that succeeds on Empresa means the schema is already there.
    gtr::RecordSet probe = db.query(QStringLiteral("SELECT COUNT(*) AS N FROM Empresa"));
    if (probe.ok()) {
        probe.close();
        fail(QStringLiteral("o banco já tem as tabelas; nada foi alterado"));
        // Nothing was created in an existing database, so the undo only closes it, and removes the
        // file if this run made it.
        undo.run();
        return 1;
    }
    probe.close();
    QElapsedTimer timer;
    timer.start();
    if (gtr::DbError e = gtr::createSchema(db, dialect)) {
        fail(QStringLiteral("criação das tabelas falhou: ") + describe(e));
        undo.run();
        return 1;
    }
    // From here a failure drops the tables, or removes the created file.
    undo.tablesCreated = true;
    say(QStringLiteral("Tabelas criadas (%1 ms).").arg(timer.elapsed()));
    if (args.isSet(QStringLiteral("demo"))) {
        timer.restart();
        if (gtr::DbError e = gtr::generateDemoData(
                db, dialect, scale, [](const QString &step) { say(step); }, QDate::currentDate())) {
            fail(QStringLiteral("dados de demonstração falharam: ") + describe(e));
            undo.run();
            return 1;
        }
        say(QStringLiteral("Dados de demonstração gravados, escala %1 (%2 ms).").arg(scale).arg(timer.elapsed()));
    }
    // The new configuration is written last, so it exists only when the database is ready; an
    // existing file is not written.
    if (newConfig && !writeConfig(path, config)) {
        undo.run();
        return 1;
    }
    // Success closes the database with nothing taken back.
    db.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before the names, translations and environment set up
    // below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gtr-cli"));
    QCoreApplication::setApplicationVersion(gtr::versionText());
    gtr::installQtTranslations();
    gtr::configureOdbcEnvironment();
    gtr::keepSqlLayerMessagesOffTheTerminal();

    // The one session of the run, handed to every command; installed as the current one for the
    // suite's helper functions that the shared code still calls.
    gtr::SessionContext context;
    // These objects are stack locals of main, so they outlive every command and are destroyed only
    // when main returns.
    gtr::DbSession database(QStringLiteral("gtr-cli"));
    CliPrompter prompter;
    gtr::ConsoleDesktopServices desktop;
    gtr::Session session(&database, &context, &prompter, &desktop);
    // Installed for the whole run; it is undone when main returns.
    const gtr::ScopedSession current(session);
    // The lambda holds the session by reference, which stays valid because the session lives until
    // main ends.
    gtr::setServerClock([&session] { return gtr::ServerNow(session); });

    // consultar is handed over before this parser is built, since it parses the command line
    // itself with its own parser.
    if (app.arguments().value(1) == QLatin1String("consultar"))
        return runConsultCommand(session, app.arguments());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        gtr::productName()
        + QStringLiteral(" — comandos sem janela.\n\n"
                         "Comandos:\n"
                         "  init-db    cria as tabelas (com --demo, também os dados de demonstração; com --so-configuracao,\n"
                         "             só o arquivo de configuração):\n"
                         "             --config ARQ.INI [--database ARQUIVO | --connect TEXTO --server-type TIPO] [--demo [--scale N]]\n"
                         "  calcular   calcula o rateio de despesas ou de receitas como as telas 10.2.1 e 10.2.2:\n"
                         "             --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA\n"
                         "             [--tipo despesas|receitas] [--data-inicial DD/MM/AAAA] [--empresa-inicial C] [--empresa-final C]\n"
                         "             [--sem-titulos] [--sem-bancos] [--contas LISTA] [--manter-impostos] [--espera-bloqueio SEGUNDOS]\n"
                         "  consultar  receitas e despesas mensais por aplicação como a tela 10.3.1, na saída padrão:\n"
                         "             --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA\n"
                         "             [--tipo despesa|receita|saldo|detalhado] [--moeda M] [--aplicacao-inicial A]\n"
                         "             [--aplicacao-final A] [--categoria-inicial C] [--categoria-final C]\n"
                         "             [--lancamentos todos|sem-bancos|so-bancos] [--valor liquido|bruto] [--milhares] [--grupo]\n"
                         "             [--formato delimitado|fixo|xlsx] [--separador S] [--saida ARQUIVO] [--sem-acentos]\n"
                         "  cobertura  cobertura das regras de rateio como a tela 10.3.2, na saída padrão:\n"
                         "             --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA\n"
                         "             [--data-inicial DD/MM/AAAA] [--empresa-inicial C] [--empresa-final C]\n\n"
                         "calcular, consultar e cobertura conferem o usuário como a janela de entrada: a senha vem de\n"
                         "GTR_SENHA ou é pedida no terminal, sem eco. Resultados na saída padrão; progresso, avisos e\n"
                         "recusas na saída de erros."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Only the command word is a positional; any further one is refused below.
    parser.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("init-db | calcular | consultar | cobertura"));
    addOptions(&parser);
    // Parsed here rather than by process(): a wrong command line must end with the usage code.
    if (!parser.parse(QCoreApplication::arguments())) {
        fail(parseErrorText(parser));
        return ExitUsage;
    }

    const QStringList positional = parser.positionalArguments();
    const QString name = positional.value(0);
    // consultar is absent here because it was dispatched before parsing; any other word is
    // NoCommand.
    const Command command = name == QLatin1String("init-db") ? InitDb
        : name == QLatin1String("calcular")                  ? Calcular
        : name == QLatin1String("cobertura")                 ? Cobertura
                                                             : NoCommand;
    // Help is answered before the command is judged, so a plain --help gives the general text and
    // a known command gives its own.
    if (parser.isSet(help)) {
        std::fputs(terminalBytes(command == NoCommand ? generalHelp(parser) : commandHelp(command)).constData(), stdout);
        return ExitDone;
    }
    if (parser.isSet(version)) {
        out(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return ExitDone;
    }
    // Reached only without --help or --version, so those work with no command.
    if (command == NoCommand) {
        fail(name.isEmpty() ? QStringLiteral("informe um comando (veja gtr-cli --help)")
                            : QStringLiteral("comando desconhecido: %1 (veja gtr-cli --help)").arg(name));
        return ExitUsage;
    }
    if (positional.size() > 1) {
        fail(QStringLiteral("argumento a mais: %1 (veja gtr-cli %2 --help)").arg(positional.mid(1).join(QLatin1Char(' ')), name));
        return ExitUsage;
    }
    // Options that belong to another command are refused by name instead of being ignored.
    const QStringList foreign = foreignOptions(parser, command);
    if (!foreign.isEmpty()) {
        fail(QStringLiteral("%1 não se aplica a %2 (veja gtr-cli %2 --help)").arg(foreign.join(QStringLiteral(", ")), name));
        return ExitUsage;
    }
    if (command == Cobertura)
        return runCoverageCommand(session, parser);
    // calcular is the remaining command once init-db and cobertura are ruled out.
    return command == InitDb ? initDb(session, parser) : runCalcCommand(session, parser);
}
