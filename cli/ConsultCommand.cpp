#include "ConsultCommand.h"

#include "CliSupport.h"

#include "ConnectionConfig.h"
#include "DbSession.h"
#include "FunctionAuthorization.h"
#include "GridExport.h"
#include "MonthlyQuery.h"
#include "ProgramFolder.h"
#include "Prompter.h"
#include "ReferenceLookups.h"
#include "ResultGrid.h"
#include "SessionContext.h"
#include "SessionLoader.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

using namespace gtr;
using namespace gtr::cli;

namespace {

int usage(const QString &text)
{
    fail(text);
    return ExitUsage;
}

// The value of a choice option among its words, or -1.
int choice(const QCommandLineParser &args, const QString &name, const QStringList &words, int fallback)
{
    if (!args.isSet(name))
        return fallback;
    return int(words.indexOf(args.value(name).trimmed().toLower()));
}

} // namespace

int runConsultCommand(const QStringList &arguments)
{
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "gtr-cli consultar: Receitas e Despesas Mensais por Aplicação (tela 10.3.1) sem janela.\n"
        "Escreve a grade (títulos, uma linha por aplicação e a linha \"Total Geral\") na saída padrão;\n"
        "mensagens na saída de erros. Termina com 1 quando os filtros são recusados, 2 em erro de uso."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("consultar"), QStringLiteral("o comando"));
    const QList<QCommandLineOption> options = {
        {QStringLiteral("config"), QStringLiteral("Arquivo de configuração de conexão (.INI)."), QStringLiteral("arquivo")},
        {QStringLiteral("usuario"), QStringLiteral("Matrícula do usuário da suíte."), QStringLiteral("matricula")},
        {QStringLiteral("empresa"), QStringLiteral("Empresa em que o usuário atua."), QStringLiteral("codigo")},
        {QStringLiteral("data-base"), QStringLiteral("Data base DD/MM/AAAA: o seu mês até ela e os cinco anteriores."), QStringLiteral("data")},
        {QStringLiteral("moeda"), QStringLiteral("Moeda da consulta (padrão: a moeda padrão da empresa)."), QStringLiteral("codigo")},
        {QStringLiteral("aplicacao-inicial"), QStringLiteral("Primeira aplicação da faixa (padrão: a primeira)."), QStringLiteral("codigo")},
        {QStringLiteral("aplicacao-final"), QStringLiteral("Última aplicação da faixa (padrão: ZZZZZZZZZZZZZZZ)."), QStringLiteral("codigo")},
        {QStringLiteral("categoria-inicial"), QStringLiteral("Primeira categoria da faixa (padrão: a primeira)."), QStringLiteral("codigo")},
        {QStringLiteral("categoria-final"), QStringLiteral("Última categoria da faixa (padrão: ZZ)."), QStringLiteral("codigo")},
        {QStringLiteral("tipo"), QStringLiteral("despesa (padrão), receita, saldo ou detalhado."), QStringLiteral("tipo")},
        {QStringLiteral("lancamentos"), QStringLiteral("todos (padrão), sem-bancos ou so-bancos."), QStringLiteral("quais")},
        {QStringLiteral("valor"), QStringLiteral("liquido (padrão) ou bruto."), QStringLiteral("valor")},
        {QStringLiteral("milhares"), QStringLiteral("Valores expressos em milhares.")},
        {QStringLiteral("grupo"), QStringLiteral("Todas as empresas a que o usuário tem permissão (padrão: só a empresa).")},
        {QStringLiteral("formato"), QStringLiteral("delimitado (padrão) ou fixo."), QStringLiteral("formato")},
        {QStringLiteral("separador"), QStringLiteral("Delimitador dos campos (padrão: ;)."), QStringLiteral("caractere")},
        {QStringLiteral("sem-acentos"), QStringLiteral("Texto sem acentos.")},
    };
    args.addOptions(options);
    if (!args.parse(arguments))
        return usage(args.errorText());
    if (args.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", args.helpText().toLocal8Bit().constData());
        return 0;
    }
    for (const char *required : {"config", "usuario", "empresa", "data-base"})
        if (args.value(QString::fromLatin1(required)).trimmed().isEmpty())
            return usage(QStringLiteral("consultar precisa de --%1 (veja consultar --help)").arg(QLatin1String(required)));

    ConsultFilters f;
    const int tipo = choice(args, QStringLiteral("tipo"), {"despesa", "receita", "saldo", "detalhado"}, 0);
    const int lancamentos = choice(args, QStringLiteral("lancamentos"), {"todos", "sem-bancos", "so-bancos"}, 0);
    const int valor = choice(args, QStringLiteral("valor"), {"liquido", "bruto"}, 0);
    const int formato = choice(args, QStringLiteral("formato"), {"delimitado", "fixo"}, 0);
    if (tipo < 0)
        return usage(QStringLiteral("--tipo deve ser despesa, receita, saldo ou detalhado"));
    if (lancamentos < 0)
        return usage(QStringLiteral("--lancamentos deve ser todos, sem-bancos ou so-bancos"));
    if (valor < 0)
        return usage(QStringLiteral("--valor deve ser liquido ou bruto"));
    if (formato < 0)
        return usage(QStringLiteral("--formato deve ser delimitado ou fixo"));
    f.tipo = ResultKind(tipo);
    f.lancamentos = EntrySelection(lancamentos);
    f.bruto = valor == 1;
    f.milhares = args.isSet(QStringLiteral("milhares"));
    f.grupo = args.isSet(QStringLiteral("grupo"));
    f.inicial = args.value(QStringLiteral("data-base"));
    if (args.isSet(QStringLiteral("aplicacao-inicial")))
        f.aplicacaoInicial = args.value(QStringLiteral("aplicacao-inicial"));
    if (args.isSet(QStringLiteral("aplicacao-final")))
        f.aplicacaoFinal = args.value(QStringLiteral("aplicacao-final"));
    if (args.isSet(QStringLiteral("categoria-inicial")))
        f.categoriaInicial = args.value(QStringLiteral("categoria-inicial"));
    if (args.isSet(QStringLiteral("categoria-final")))
        f.categoriaFinal = args.value(QStringLiteral("categoria-final"));

    ExportOptions exportOptions;
    exportOptions.delimited = formato == 0;
    exportOptions.delimiter = args.isSet(QStringLiteral("separador")) ? args.value(QStringLiteral("separador")) : QStringLiteral(";");
    exportOptions.removeAccents = args.isSet(QStringLiteral("sem-acentos"));
    exportOptions.source = f.tipo == ResultKind::Detalhado ? ExportSource::MonthlyResultsDetailed : ExportSource::MonthlyResults;
    const QString delimiterProblem = checkDelimiter(exportOptions.delimited, exportOptions.delimiter);
    if (!delimiterProblem.isEmpty())
        return usage(delimiterProblem);
    if (exportOptions.delimited && exportOptions.delimiter.size() != 1)
        return usage(QStringLiteral("--separador deve ser um único caractere"));

    const QString path = configPath(args.value(QStringLiteral("config")));
    if (path.isEmpty()) {
        err(QStringLiteral("gtr-cli: arquivo de configuração não encontrado: ") + args.value(QStringLiteral("config")));
        return 1;
    }
    resetSession();
    if (ReadConnectionConfig(path) != ConfigReadStatus::Ok || isConfigurationOnly(session().connectString)) {
        err(QStringLiteral("gtr-cli: o arquivo %1 não tem uma conexão utilizável").arg(path));
        return 1;
    }
    DbSession &database = db();
    if (DbError e = database.open(session().connectString)) {
        ShowErrorBox(e);
        return 1;
    }
    // The same login checks as calcular: a consult shows figures only to whom may see them.
    const QString typedUser = args.value(QStringLiteral("usuario"));
    QString password;
    if (!readPassword(typedUser, &password)) {
        refuse(QStringLiteral("Senha não informada"), QStringLiteral("--usuario %1: defina GTR_SENHA ou rode num terminal").arg(typedUser));
        return 1;
    }
    if (!checkLogin(typedUser, args.value(QStringLiteral("empresa")), password))
        return 1;
    handOff().activeFormName = QStringLiteral("frmConGtrAno");
    handOff().activeFormCaption = QStringLiteral("10.3.1- Receitas e Despesas por Aplicação");
    bool allowed = false;
    if (FunctionAllowed(QStringLiteral("F31"), &allowed).isError())
        return 1;
    if (!allowed) {
        err(QStringLiteral("Função não autorizada para o usuário: ") + handOff().activeFormCaption);
        return 1;
    }
    f.moeda = args.isSet(QStringLiteral("moeda")) ? args.value(QStringLiteral("moeda")) : session().moedaPadrao;

    const ConsultCheck check = validateConsultFilters(f, MoedaExists);
    if (!check.ok) {
        Prompter::current().message(check.message, Prompter::Icon::Warning);
        return 1;
    }
    MonthlyResult result;
    int status = 0;
    {
        ResultView view(database);
        const ResultView::Outcome outcome = runMonthlyConsult(view, consultContext(check), result, quotationCachingConverter());
        if (!outcome.ok) {
            if (outcome.locked)
                Prompter::current().message(lockedRowMessage(), Prompter::Icon::Warning);
            else
                ShowErrorBox(outcome.error, outcome.boxText);
            status = 1;
        }
    }
    if (status == 0) {
        const ResultGridText grid = buildResultGrid(result, check.filters, check.baseDate);
        QList<QVector<ExportCell>> rows = grid.main;
        if (!grid.noData && grid.totals.size() > grid.headingRows) {
            QVector<ExportCell> totals = grid.totals.last();
            totals.resize(grid.columnCount());
            totals[0] = {QStringLiteral("Total Geral"), AlignLeftCentre};
            rows << totals;
        }
        const QStringList lines = exportLines(exportGridOf(rows, grid.shownColumns, grid.columnCount()), exportOptions);
        const QByteArray bytes = exportBytes(lines);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    database.close();
    return status;
}
