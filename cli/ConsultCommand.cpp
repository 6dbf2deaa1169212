/*
 * Runs the monthly results consult from the command line on the given session: it parses its own
 * options, refuses bad usage before the database is touched, then opens the configured database,
 * repeats the login and function checks, validates the filters and runs the consult through a
 * result view. The anonymous helpers turn option text into choice indexes, echo the options behind
 * a refusal, vet the separator and the spreadsheet path, and lay out the footer. Every path that
 * opened the database closes it before returning. Results go to standard output or to an xlsx
 * file; refusals and errors go to standard error.
 */
#include "ConsultCommand.h"

#include "data/Session.h"
#include "CliOptions.h"
#include "CliSupport.h"

#include "access/FunctionAuthorization.h"
#include "access/SessionLoader.h"
#include "common/Conversions.h"
#include "common/ProgramFolder.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "results/MonthlyQuery.h"
#include "results/ResultGrid.h"
#include "services/GridExport.h"
#include "services/ReferenceLookups.h"
#include "services/XlsxExport.h"
#include "startup/ConnectionConfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace gtr;
using namespace gtr::cli;

namespace {


// The value of a choice option among its words, or -1.
int choice(const QCommandLineParser &args, const char *name, const QStringList &words, int fallback)
{
    // An option left out yields the fallback, so the caller's default is the index it passes (0
    // picks the first word).
    if (!args.isSet(QString::fromLatin1(name)))
        return fallback;
    // The comparison is on the trimmed, lower-cased text, so "Saldo " matches "saldo"; a word not
    // in the list makes indexOf return -1, which the caller treats as a usage error.
    return int(words.indexOf(option(args, name).trimmed().toLower()));
}

// A choice outside its words, in calcular's wording: the words, then what was given.
int wrongChoice(const QCommandLineParser &args, const char *name, const QString &words)
{
    // Example: --tipo lucro gives "--tipo deve ser despesa, receita, saldo ou detalhado (--tipo
    // lucro)".
    fail(QStringLiteral("--%1 deve ser %2 (--%1 %3)").arg(QLatin1String(name), words, option(args, name)));
    // Returned as the command's exit status, so the caller can return it directly.
    return ExitUsage;
}

// The options a refused filter came from, with the values given.
QString fieldValue(const QCommandLineParser &args, ConsultField field, const QString &moeda)
{
    // An option not given is echoed with the value the consult used in its place, so the message
    // shows what was actually checked.
    auto shown = [&args](const char *name, const QString &fallback) {
        const QString value = args.isSet(QString::fromLatin1(name)) ? option(args, name) : fallback;
        return QStringLiteral("--%1 %2").arg(QLatin1String(name), value);
    };
    // Range fields show both ends of the range, since a refusal of the final value may come from
    // how it compares with the initial one.
    switch (field) {
    case ConsultField::Inicial: return shown("data-base", QString());
    case ConsultField::Moeda: return shown("moeda", moeda);
    case ConsultField::AplicacaoFinal:
        return shown("aplicacao-inicial", QString()) + QStringLiteral(", ") + shown("aplicacao-final", QStringLiteral("ZZZZZZZZZZZZZZZ"));
    case ConsultField::CategoriaFinal:
        return shown("categoria-inicial", QString()) + QStringLiteral(", ") + shown("categoria-final", QStringLiteral("ZZ"));
    case ConsultField::Lancamentos: return shown("lancamentos", QString());
    // None, and any field without an option of its own, gives an empty text after the message.
    case ConsultField::None: break;
    }
    return {};
}

// The separator must not occur inside the amounts ("1.234,56"), or the cells run together.
QString separatorProblem(const ExportOptions &options)
{
    // Fixed-width and spreadsheet output have no separator, so there is nothing to check.
    if (!options.delimited)
        return {};
    // Appended to every refusal so the user sees the exact value typed, quotes included, which
    // shows blanks.
    const QString given = QStringLiteral(" (--separador \"%1\")").arg(options.delimiter);
    // The shared delimiter check runs first; whatever it reports is used as it stands.
    const QString blank = checkDelimiter(true, options.delimiter);
    if (!blank.isEmpty())
        return blank + given;
    // Example: --separador "||" has size 2 and is refused here.
    if (options.delimiter.size() != 1)
        return QStringLiteral("--separador deve ser um único caractere") + given;
    // Comma and dot appear in the formatted amounts, so either would split one amount across two
    // cells.
    if (options.delimiter == QLatin1String(",") || options.delimiter == QLatin1String("."))
        return QStringLiteral("--separador não pode ser vírgula nem ponto, que estão nos valores (1.234,56)") + given;
    return {};
}

// The footer of the screen: the captions of the three pairs and "Total Geral", then their
// values, laid out as the grid lines are.
QStringList footerLines(const ResultGridText &grid, const ExportOptions &options)
{
    // One line of captions and one line of values; the caller puts a blank line before them.
    QString captions;
    QString values;
    // The captions drive the loop; a missing value reads as an empty string through value(i), so
    // the lines still have one cell per caption.
    for (int i = 0; i < grid.footerCaptions.size(); ++i) {
        const QString caption = grid.footerCaptions.at(i).trimmed();
        const QString value = grid.footerValues.value(i).trimmed();
        if (options.delimited) {
            // Each cell, the last included, is followed by the delimiter, so both lines carry the
            // same number of fields.
            captions += caption + options.delimiter;
            values += value + options.delimiter;
        } else {
            // Right-aligned in 30, as the printed report lays the footer out.
            captions += caption.rightJustified(30);
            // rightJustified does not cut longer text, so a value wider than 30 pushes the later
            // columns right; three pairs and the total make 120 characters when all fit.
            values += value.rightJustified(30);
        }
    }
    // Only the captions lose their accents; the values are figures.
    if (options.removeAccents)
        captions = RemoveAccents(captions);
    return {captions, values};
}

// Why a spreadsheet cannot be written at path; empty when it can.
QString outputProblem(const QString &path)
{
    // Checks run from the coarsest to the finest, so the first problem found is the one reported.
    const QFileInfo target(path);
    // An empty path or an existing folder gives no file name to write.
    if (path.trimmed().isEmpty() || target.isDir())
        return QStringLiteral("informe o caminho de um arquivo");
    if (!target.absoluteDir().exists())
        return QStringLiteral("a pasta não existe");
    // The folder must accept a new file, and a file already there must be writable, since it would
    // be replaced.
    if (!QFileInfo(target.absolutePath()).isWritable() || (target.exists() && !target.isWritable()))
        return noWritePermissionMessage();
    return {};
}

// Used for the early refusal; the message is produced again by outputProblem when the check fails.
bool canWriteOutput(const QString &path) { return outputProblem(path).isEmpty(); }

} // namespace

// Called from main with the whole command line when the first argument is "consultar", so it owns
// the parsing and the help for this command.
int runConsultCommand(Session &session, const QStringList &arguments)
{
    // A parser of its own so the consult's options and help text are separate from the other
    // commands'.
    QCommandLineParser args;
    const QCommandLineOption help = args.addHelpOption();
    // The command word itself is the first positional argument; anything after it is an extra
    // argument.
    args.addPositionalArgument(QStringLiteral("consultar"), QStringLiteral("o comando"));
    addOptions(&args);
    // A parse failure ends with the usage code, not through Qt's process(), which would exit on
    // its own.
    if (!args.parse(arguments)) {
        fail(parseErrorText(args, QStringLiteral("consultar")));
        return ExitUsage;
    }
    // Help wins over every other check, so it is shown even with a wrong or incomplete command
    // line.
    if (args.isSet(help)) {
        std::fputs(terminalBytes(commandHelp(Consultar)).constData(), stdout);
        return ExitDone;
    }
    const QStringList positional = args.positionalArguments();
    if (positional.size() > 1) {
        fail(QStringLiteral("argumento a mais: %1 (veja gtr-cli consultar --help)").arg(positional.mid(1).join(QLatin1Char(' '))));
        return ExitUsage;
    }
    // Options known to the program but belonging to another command are refused by name.
    const QStringList foreign = foreignOptions(args, Consultar);
    if (!foreign.isEmpty()) {
        fail(QStringLiteral("%1 não se aplica a consultar (veja gtr-cli consultar --help)").arg(foreign.join(QStringLiteral(", "))));
        return ExitUsage;
    }
    // The first missing or blank option ends the command, before any file or database is touched.
    for (const char *required : {"config", "usuario", "empresa", "data-base"})
        if (option(args, required).trimmed().isEmpty()) {
            fail(QStringLiteral("consultar precisa de --%1 (veja gtr-cli consultar --help)").arg(QLatin1String(required)));
            return ExitUsage;
        }

    // The filters start from their own defaults; only options actually given replace them below.
    ConsultFilters f;
    // Each choice maps its word to its position in the list, and the position is cast to the enum
    // below, so the word order must follow the enum order.
    const int tipo = choice(args, "tipo", {"despesa", "receita", "saldo", "detalhado"}, 0);
    const int lancamentos = choice(args, "lancamentos", {"todos", "sem-bancos", "so-bancos"}, 0);
    const int valor = choice(args, "valor", {"liquido", "bruto"}, 0);
    const int formato = choice(args, "formato", {"delimitado", "fixo", "xlsx"}, 0);
    if (tipo < 0)
        return wrongChoice(args, "tipo", QStringLiteral("despesa, receita, saldo ou detalhado"));
    if (lancamentos < 0)
        return wrongChoice(args, "lancamentos", QStringLiteral("todos, sem-bancos ou so-bancos"));
    if (valor < 0)
        return wrongChoice(args, "valor", QStringLiteral("liquido ou bruto"));
    if (formato < 0)
        return wrongChoice(args, "formato", QStringLiteral("delimitado, fixo ou xlsx"));
    // Safe to cast only here, after every negative index was turned away above.
    f.tipo = ResultKind(tipo);
    f.lancamentos = EntrySelection(lancamentos);
    // Index 1 is "bruto"; "liquido" or the option left out gives net values.
    f.bruto = valor == 1;
    f.milhares = args.isSet(QStringLiteral("milhares"));
    f.grupo = args.isSet(QStringLiteral("grupo"));
    // The base date is passed as typed; its format is judged by validateConsultFilters, which then
    // focuses Inicial.
    f.inicial = option(args, "data-base");
    if (args.isSet(QStringLiteral("aplicacao-inicial")))
        f.aplicacaoInicial = option(args, "aplicacao-inicial");
    if (args.isSet(QStringLiteral("aplicacao-final")))
        f.aplicacaoFinal = option(args, "aplicacao-final");
    if (args.isSet(QStringLiteral("categoria-inicial")))
        f.categoriaInicial = option(args, "categoria-inicial");
    if (args.isSet(QStringLiteral("categoria-final")))
        f.categoriaFinal = option(args, "categoria-final");

    ExportOptions exportOptions;
    // Index 0 is "delimitado", the default; "fixo" and "xlsx" both leave delimited off.
    exportOptions.delimited = formato == 0;
    // Semicolon when --separador is absent, so the default output never conflicts with the comma
    // in amounts.
    exportOptions.delimiter = args.isSet(QStringLiteral("separador")) ? option(args, "separador") : QStringLiteral(";");
    exportOptions.removeAccents = args.isSet(QStringLiteral("sem-acentos"));
    // The detailed kind has its own export layout.
    exportOptions.source = f.tipo == ResultKind::Detalhado ? ExportSource::MonthlyResultsDetailed : ExportSource::MonthlyResults;
    const bool spreadsheet = formato == 2;
    // A separator with fixed or xlsx output is refused rather than ignored, so a script's wrong
    // assumption shows up.
    if (args.isSet(QStringLiteral("separador")) && !exportOptions.delimited) {
        fail(QStringLiteral("--separador não se aplica com --formato %1 (veja gtr-cli consultar --help)")
                 .arg(spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("fixo")));
        return ExitUsage;
    }
    const QString output = option(args, "saida");
    // xlsx and --saida must come together: xlsx without a file, or a file with text output, is a
    // usage error.
    if (spreadsheet != args.isSet(QStringLiteral("saida"))) {
        fail(spreadsheet ? QStringLiteral("--formato xlsx precisa de --saida (veja gtr-cli consultar --help)")
                         : QStringLiteral("--saida só se aplica com --formato xlsx (veja gtr-cli consultar --help)"));
        return ExitUsage;
    }
    // Refused before any work: the folder must exist and take the file.
    if (spreadsheet && !canWriteOutput(output)) {
        fail(QStringLiteral("não é possível gravar a planilha: %1 (--saida %2)").arg(outputProblem(output), output));
        return ExitFailed;
    }
    // Checked after the format checks, so it only applies to delimited output.
    const QString delimiterProblem = separatorProblem(exportOptions);
    if (!delimiterProblem.isEmpty()) {
        fail(delimiterProblem);
        return ExitUsage;
    }

    // configPath looks for the name as given and then in the program's folder; empty means neither
    // exists.
    const QString path = configPath(option(args, "config"));
    if (path.isEmpty()) {
        fail(QStringLiteral("arquivo de configuração não encontrado (--config %1)").arg(option(args, "config")));
        return ExitFailed;
    }
    // openConfiguredDatabase reports its own failure, so nothing is printed here.
    if (!openConfiguredDatabase(session, path))
        return ExitFailed;
    // From here on every return closes the database first.
    DbSession &database = session.db();
    const SessionContext &context = session.context();
    // The same login checks as calcular: a consult shows figures only to whom may see them.
    const QString typedUser = option(args, "usuario");
    // readPassword takes GTR_SENHA or asks on the terminal; false when neither is possible, as in
    // a scheduled run without the variable.
    QString password;
    if (!readPassword(typedUser, &password)) {
        refuse(QStringLiteral("Senha não informada"), QStringLiteral("--usuario %1: defina GTR_SENHA ou rode num terminal").arg(typedUser));
        database.close();
        return ExitFailed;
    }
    // checkLogin reports its refusal and, on success, fills the session context used for the
    // default currency below.
    if (!checkLogin(session, typedUser, option(args, "empresa"), password)) {
        database.close();
        return ExitFailed;
    }
    // The screen's name and caption are set as if its window were open; the caption also forms the
    // refusal text below.
    ActiveForm &form = session.activeForm();
    form.name = QStringLiteral("frmConGtrAno");
    form.caption = QStringLiteral("10.3.1- Receitas e Despesas por Aplicação");
    bool allowed = false;
    // An error while reading the authorization ends the command as a failure, apart from a plain
    // refusal.
    if (FunctionAllowed(session, QStringLiteral("F31"), &allowed).isError()) {
        database.close();
        return ExitFailed;
    }
    if (!allowed) {
        refuse(QStringLiteral("Função não autorizada para o usuário: ") + form.caption,
               QStringLiteral("--usuario %1, --empresa %2").arg(typedUser, option(args, "empresa")));
        database.close();
        return ExitFailed;
    }
    // Taken after the login, because the default currency comes from the context the login filled.
    f.moeda = args.isSet(QStringLiteral("moeda")) ? option(args, "moeda") : context.moedaPadrao;

    // The currency is checked against the database through the lambda, so validation needs the
    // open session.
    const ConsultCheck check = validateConsultFilters(f, [&session](const QString &moeda) { return MoedaExists(session, moeda); });
    if (!check.ok) {
        // The field in focus picks which options are echoed; the currency shown is the one
        // actually used, typed or default.
        refuse(check.message, fieldValue(args, check.focus, f.moeda));
        database.close();
        return ExitFailed;
    }
    // Views an earlier version left behind go before this run makes its own.
    sweepLeftoverResultViews(database, session.dialect());
    // Filled by the consult and read only when the consult succeeded.
    MonthlyResult result;
    int status = ExitDone;
    {
        // The view lives only inside this block, so it is gone before the grid is built and the
        // database is closed.
        ResultView view(database);
        const ResultView::Outcome outcome =
            runMonthlyConsult(view, consultContext(context, check), result, quotationCachingConverter(session));
        // A locked row is a warning with its own message; any other failure goes through the error
        // box with the consult's text.
        if (!outcome.ok) {
            if (outcome.locked)
                session.prompter().message(lockedRowMessage(), Prompter::Icon::Warning);
            else
                ShowErrorBox(session, outcome.error, outcome.boxText);
            status = ExitFailed;
        }
    }
    if (status == ExitDone) {
        // Built from the validated filters and base date, not from the raw options.
        const ResultGridText grid = buildResultGrid(result, check.filters, check.baseDate);
        QList<QVector<ExportCell>> rows = grid.main;
        // The totals line is added only when there is data and the totals grid holds more than its
        // heading rows; its last line is the grand total.
        if (!grid.noData && grid.totals.size() > grid.headingRows) {
            QVector<ExportCell> totals = grid.totals.last();
            // Padded to the main grid's width so the totals line has a cell for every column.
            totals.resize(grid.columnCount());
            totals[0] = {QStringLiteral("Total Geral"), AlignLeftCentre};
            rows << totals;
        }
        // The spreadsheet path returns here, so the text lines and footer are never printed with
        // xlsx.
        if (spreadsheet) {
            // The screen's two grids, a sheet each: the consult and its totals.
            const QList<XlsxSheet> sheets = {
                XlsxSheet{QStringLiteral("Consulta"), exportGridOf(grid.main, grid.shownColumns, grid.columnCount()), grid.headingRows, 0},
                XlsxSheet{QStringLiteral("Totais"), exportGridOf(grid.totals, grid.shownColumns, grid.columnCount()), grid.headingRows,
                          grid.totals.size() > grid.headingRows ? 1 : 0}};
            // The sheets take the whole totals grid, while the text output takes only its last
            // line.
            const ExportWrite written = writeXlsxFile(output, sheets, exportOptions.removeAccents);
            if (!written.ok) {
                fail(QStringLiteral("não é possível gravar a planilha: %1 (--saida %2)").arg(written.message, output));
                status = ExitFailed;
            }
            // Closed before returning whether the file was written or not.
            database.close();
            return status;
        }
        // The main grid plus the optional "Total Geral" line, laid out by the shared export writer
        // with the chosen format and separator.
        QStringList lines = exportLines(exportGridOf(rows, grid.shownColumns, grid.columnCount()), exportOptions);
        // The screen shows its footer also over "Sem movimento" (zeros).
        lines << QString() << footerLines(grid, exportOptions);
        // Text for the terminal (or a pipe): its encoding and line ends, unlike the file
        // "Gera Arq." writes for the suite.
        for (const QString &line : std::as_const(lines))
            out(line);
    }
    // Reached after printing and after a failed consult; the status tells which.
    database.close();
    return status;
}
