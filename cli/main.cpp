// Headless companion for administrators and scheduled runs.
#include "CalcCommand.h"
#include "ConsultCommand.h"
#include "ConnectionConfig.h"
#include "DbSession.h"
#include "DemoData.h"
#include "OdbcEnvironment.h"
#include "Schema.h"
#include "SessionContext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

void say(const QString &text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); std::fflush(stdout); }
void fail(const QString &text) { std::fprintf(stderr, "gtr-cli: %s\n", text.toLocal8Bit().constData()); }

QString describe(const gtr::DbError &e)
{
    return QStringLiteral("erro %1: %2%3").arg(e.number).arg(e.description,
                                                            e.operation.isEmpty() ? QString() : QStringLiteral(" (") + e.operation + QLatin1Char(')'));
}

// Connection of init-db: the file's when it exists, otherwise the one given, written to it.
bool resolveConfig(const QString &path, const QCommandLineParser &args, gtr::ConnectionConfig *config)
{
    if (QFileInfo::exists(path)) {
        const gtr::ConfigReadStatus status = gtr::parseConnectionConfig(path, config);
        if (status != gtr::ConfigReadStatus::Ok || config->connectString.trimmed().isEmpty()) {
            fail(QStringLiteral("o arquivo %1 não tem uma string de conexão legível").arg(path));
            return false;
        }
        return true;
    }
    if (args.isSet(QStringLiteral("database"))) {
        const QString file = QFileInfo(args.value(QStringLiteral("database"))).absoluteFilePath();
        config->serverType = QStringLiteral("SQLITE");
        config->connectString = QStringLiteral("DRIVER=SQLite3;Database=%1;FKSupport=1;Timeout=5000;").arg(file);
    } else if (args.isSet(QStringLiteral("connect"))) {
        config->connectString = args.value(QStringLiteral("connect"));
        config->serverType = args.value(QStringLiteral("server-type"));
    } else {
        fail(QStringLiteral("%1 não existe: informe --database ARQUIVO (SQLite) ou --connect TEXTO --server-type TIPO").arg(path));
        return false;
    }
    config->decimalSeparator = QStringLiteral(".");
    const QString error = gtr::WriteConnectionConfig(path, *config);
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    say(QStringLiteral("Arquivo de configuração gravado: %1").arg(path));
    return true;
}

int initDb(const QCommandLineParser &args)
{
    const QString path = args.value(QStringLiteral("config"));
    if (path.isEmpty()) {
        fail(QStringLiteral("init-db precisa de --config ARQUIVO"));
        return 2;
    }
    bool scaleOk = true;
    const int scale = args.isSet(QStringLiteral("scale")) ? args.value(QStringLiteral("scale")).toInt(&scaleOk) : 1;
    if (!scaleOk || scale < 1 || scale > 100000) {
        fail(QStringLiteral("--scale deve ser um número inteiro de 1 a 100000"));
        return 2;
    }
    gtr::ConnectionConfig config;
    if (!resolveConfig(path, args, &config))
        return 1;
    const gtr::Dialect &dialect = gtr::Dialect::forServerType(config.serverType);
    if (gtr::schemaStatements(dialect).isEmpty()) {
        fail(QStringLiteral("servidor \"%1\" sem esquema: use SQLITE ou POSTGRESQL").arg(config.serverType));
        return 1;
    }
    gtr::session().serverType = config.serverType;
    gtr::session().decimalSeparator = config.decimalSeparator;
    gtr::DbSession &db = gtr::db();
    if (gtr::DbError e = db.open(config.connectString)) {
        fail(QStringLiteral("não foi possível abrir o banco: ") + describe(e));
        return 1;
    }
    gtr::RecordSet probe = db.query(QStringLiteral("SELECT COUNT(*) AS N FROM Empresa"));
    if (probe.ok()) {
        fail(QStringLiteral("o banco já tem as tabelas; nada foi alterado"));
        return 1;
    }
    probe.close();
    QElapsedTimer timer;
    timer.start();
    if (gtr::DbError e = gtr::createSchema(db, dialect)) {
        fail(QStringLiteral("criação das tabelas falhou: ") + describe(e));
        return 1;
    }
    say(QStringLiteral("Tabelas criadas (%1 ms).").arg(timer.elapsed()));
    if (args.isSet(QStringLiteral("demo"))) {
        timer.restart();
        if (gtr::DbError e = gtr::generateDemoData(db, dialect, scale, [](const QString &step) { say(step); },
                                                   QDate::currentDate())) {
            fail(QStringLiteral("dados de demonstração falharam: ") + describe(e));
            return 1;
        }
        say(QStringLiteral("Dados de demonstração gravados, escala %1 (%2 ms).").arg(scale).arg(timer.elapsed()));
    }
    db.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gtr-cli"));
    QCoreApplication::setApplicationVersion(gtr::versionText());
    gtr::configureOdbcEnvironment();
    if (app.arguments().value(1) == QLatin1String("consultar")) return runConsultCommand(app.arguments());

    QCommandLineParser parser;
    parser.setApplicationDescription(gtr::productName() + QStringLiteral(" — comandos sem janela.\n\n"
                                                                         "Comandos:\n"
                                                                         "  init-db   cria as tabelas (e, com --demo, os dados de demonstração)\n"
                                                                         "  calcular  calcula o rateio de despesas ou de receitas como as telas 10.2.1 e 10.2.2:\n"
                                                                         "            --config ARQ.INI --usuario MATRICULA --empresa CODIGO --data-base DD/MM/AAAA\n"
                                                                         "            [--tipo despesas|receitas] [--data-inicial DD/MM/AAAA] [--empresa-inicial C]\n"
                                                                         "            [--empresa-final C] [--sem-titulos] [--sem-bancos] [--contas LISTA] [--manter-impostos];\n"
                                                                         "            ocorrências na saída padrão, progresso e avisos na saída de erros;\n"
                                                                         "            termina com 1 quando os dados são recusados ou o cálculo falha"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("init-db | calcular"));
    parser.addOption({QStringLiteral("config"), QStringLiteral("Arquivo de configuração de conexão (.INI)."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("Banco SQLite a criar quando o arquivo de configuração não existe."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("connect"), QStringLiteral("String de conexão ODBC quando o arquivo não existe."), QStringLiteral("texto")});
    parser.addOption({QStringLiteral("server-type"), QStringLiteral("Tipo do servidor com --connect (SQLITE, POSTGRESQL)."), QStringLiteral("tipo")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Grava os dados de demonstração.")});
    parser.addOption({QStringLiteral("scale"), QStringLiteral("Multiplica o volume de movimentos da demonstração."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("usuario"), QStringLiteral("calcular: matrícula do usuário da suíte."), QStringLiteral("matricula")});
    parser.addOption({QStringLiteral("empresa"), QStringLiteral("calcular: empresa em que o usuário atua."), QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("tipo"), QStringLiteral("calcular: despesas (padrão) ou receitas."), QStringLiteral("tipo")});
    parser.addOption({QStringLiteral("data-inicial"), QStringLiteral("calcular: data inicial (opcional)."), QStringLiteral("data")});
    parser.addOption({QStringLiteral("data-base"), QStringLiteral("calcular: data base (final) do cálculo."), QStringLiteral("data")});
    parser.addOption({QStringLiteral("empresa-inicial"), QStringLiteral("calcular: primeira empresa da faixa (padrão: a primeira)."), QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("empresa-final"), QStringLiteral("calcular: última empresa da faixa (padrão: ZZ)."), QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("sem-titulos"), QStringLiteral("calcular: não calcula Compromissos Pagos / Títulos Recebidos (apaga os resultados da faixa).")});
    parser.addOption({QStringLiteral("sem-bancos"), QStringLiteral("calcular: não calcula Lançamentos Bancários (apaga os resultados da faixa).")});
    parser.addOption({QStringLiteral("contas"), QStringLiteral("calcular: contas correntes consideradas: ativas,internas,inativas,externas (padrão: todas)."), QStringLiteral("lista")});
    parser.addOption({QStringLiteral("manter-impostos"), QStringLiteral("calcular, receitas: não retira os impostos dos títulos.")});
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (command == QLatin1String("init-db"))
        return initDb(parser);
    if (command == QLatin1String("calcular")) return runCalcCommand(parser);
    fail(command.isEmpty() ? QStringLiteral("informe um comando (veja --help)") : QStringLiteral("comando desconhecido: ") + command);
    return 2;
}
