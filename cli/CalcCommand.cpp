#include "CalcCommand.h"

#include "AllocationEngine.h"
#include "CalculationInput.h"
#include "Conversions.h"
#include "ConnectionConfig.h"
#include "DbSession.h"
#include "ProgramFolder.h"
#include "Prompter.h"
#include "SessionContext.h"
#include "SessionLoader.h"
#include "SqlText.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

using namespace gtr;

namespace {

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

QString option(const QCommandLineParser &args, const char *name) { return args.value(QString::fromLatin1(name)); }

// A configuration file named as given, or by its name in the program's folder.
QString configPath(const QString &name)
{
    if (QFileInfo::exists(name))
        return name;
    const QString inFolder = programFile(name);
    return QFileInfo::exists(inFolder) ? inFolder : QString();
}

// The calculation entry of the menu, as the main window applies function authorization:
// the entry counts only under a granted "10.2- &Movimento".
bool functionGranted(const QString &function)
{
    const SessionContext &s = session();
    if (!s.restrictedByFunction)
        return true;
    for (const QString &code : {QStringLiteral("F2"), function}) {
        const QString sql = QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = '") + SqlSafeText(s.codigoEmp)
            + QStringLiteral("' ") + QStringLiteral(" AND Matricula = '") + SqlSafeText(padCode(s.matricula, 15)) + QStringLiteral("'")
            + QStringLiteral(" AND Funcao = '") + padCode(code, 8) + QStringLiteral("'");
        RecordSet rs = db().query(sql);
        if (!rs.ok()) {
            ShowErrorBox(rs.error());
            return false;
        }
        if (rs.eof())
            return false;
    }
    return true;
}

bool accountAttributes(const QString &list, AccountAttributes *accounts)
{
    *accounts = {false, false, false, false};
    for (const QString &item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().toLower();
        if (name == QLatin1String("ativas"))
            accounts->ativas = true;
        else if (name == QLatin1String("internas"))
            accounts->internas = true;
        else if (name == QLatin1String("inativas"))
            accounts->inativas = true;
        else if (name == QLatin1String("externas"))
            accounts->externas = true;
        else
            return false;
    }
    return true;
}

// Dates may be typed with their slashes; the screens keep only the digits.
QString dateDigitsOf(const QString &typed)
{
    QString digits = typed.trimmed();
    digits.remove(QLatin1Char('/'));
    return digits;
}

// Progress on standard error: redrawn in place on a terminal, a line per tenth otherwise.
class ProgressPrinter {
public:
    explicit ProgressPrinter(AllocationSide side) : m_side(side), m_terminal(isatty(fileno(stderr))) {}

    void show(AllocationPass pass, qint64 value, qint64 maximum)
    {
        const QString label = pass == AllocationPass::Bank ? QStringLiteral("Lançamentos Bancários")
            : m_side == AllocationSide::Expense             ? QStringLiteral("Compromissos Pagos")
                                                            : QStringLiteral("Títulos Recebidos");
        if (maximum <= 0) {
            if (m_terminal && m_drawn)
                std::fprintf(stderr, "\n");
            m_drawn = false;
            m_tenth = -1;
            return;
        }
        const QString text = QStringLiteral("%1: %2 de %3 (%4%)").arg(label).arg(value).arg(maximum).arg(value * 100 / maximum);
        if (m_terminal) {
            std::fprintf(stderr, "\r%s", text.toLocal8Bit().constData());
            m_drawn = true;
        } else {
            const qint64 tenth = value * 10 / maximum;
            if (tenth == m_tenth)
                return;
            m_tenth = tenth;
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
        std::fflush(stderr);
    }

    // An occurrence or a warning starts on a line of its own.
    void breakLine()
    {
        if (m_terminal && m_drawn) {
            std::fprintf(stderr, "\n");
            m_drawn = false;
        }
    }

private:
    AllocationSide m_side;
    bool m_terminal;
    bool m_drawn = false;
    qint64 m_tenth = -1;
};

} // namespace

int runCalcCommand(const QCommandLineParser &args)
{
    const QString kind = option(args, "tipo").isEmpty() ? QStringLiteral("despesas") : option(args, "tipo").toLower();
    if (kind != QLatin1String("despesas") && kind != QLatin1String("receitas")) {
        err(QStringLiteral("gtr-cli: --tipo deve ser despesas ou receitas"));
        return 2;
    }
    const AllocationSide side = kind == QLatin1String("despesas") ? AllocationSide::Expense : AllocationSide::Revenue;
    for (const char *required : {"config", "usuario", "empresa", "data-base"})
        if (option(args, required).trimmed().isEmpty()) {
            err(QStringLiteral("gtr-cli: calcular precisa de --%1 (veja --help)").arg(QLatin1String(required)));
            return 2;
        }
    CalculationFields fields;
    fields.inicial = dateDigitsOf(option(args, "data-inicial"));
    fields.dataBase = dateDigitsOf(option(args, "data-base"));
    fields.empresaInicial = option(args, "empresa-inicial");
    fields.empresaFinal = args.isSet(QStringLiteral("empresa-final")) ? option(args, "empresa-final") : QStringLiteral("ZZ");
    fields.sourceChecked = !args.isSet(QStringLiteral("sem-titulos"));
    fields.bankChecked = !args.isSet(QStringLiteral("sem-bancos"));
    fields.removeTaxes = !args.isSet(QStringLiteral("manter-impostos"));
    if (args.isSet(QStringLiteral("contas")) && !accountAttributes(option(args, "contas"), &fields.accounts)) {
        err(QStringLiteral("gtr-cli: --contas aceita ativas, internas, inativas e externas, separadas por vírgula"));
        return 2;
    }
    // The screen disables the account boxes while "Lançamentos Bancários" is unchecked.
    if (!fields.bankChecked)
        fields.accounts = {false, false, false, false};

    const QString path = configPath(option(args, "config"));
    if (path.isEmpty()) {
        err(QStringLiteral("gtr-cli: arquivo de configuração não encontrado: ") + option(args, "config"));
        return 1;
    }
    resetSession();
    if (ReadConnectionConfig(path) != ConfigReadStatus::Ok || isConfigurationOnly(session().connectString)) {
        err(QStringLiteral("gtr-cli: o arquivo %1 não tem uma conexão utilizável").arg(path));
        return 1;
    }
    session().configFileName = QFileInfo(path).fileName();
    DbSession &database = db();
    if (DbError e = database.open(session().connectString)) {
        ShowErrorBox(e);
        return 1;
    }
    session().matricula = padCode(option(args, "usuario"), 15);
    session().codigoEmp = padCode(option(args, "empresa"), 2);
    if (LoadSessionContext() != SessionLoadResult::Loaded)
        return 1;
    const bool expense = side == AllocationSide::Expense;
    handOff().activeFormName = expense ? QStringLiteral("frmMovGtrRatD") : QStringLiteral("frmMovGtrRatR");
    handOff().activeFormCaption = expense ? QStringLiteral("10.2.1- Calcula Rateio de Despesas")
                                          : QStringLiteral("10.2.2- Calcula Rateio de Receitas");
    if (!functionGranted(expense ? QStringLiteral("F21") : QStringLiteral("F22"))) {
        err(QStringLiteral("Função não autorizada para o usuário: ") + handOff().activeFormCaption);
        return 1;
    }

    const InputCheck check = validateCalculationInput(fields, ServerNow().date());
    if (!check.ok) {
        Prompter::current().message(check.message, Prompter::Icon::Warning);
        return 1;
    }
    const AllocationParameters parameters = allocationParameters(side, check.fields, session().matricula, session().codigoEmp,
                                                                 session().serverType, session().decimalChar());

    ProgressPrinter progress(side);
    AllocationCallbacks callbacks;
    callbacks.occurrence = [&progress](const QString &line) {
        progress.breakLine();
        out(line);
    };
    callbacks.progress = [&progress](AllocationPass pass, qint64 value, qint64 maximum) { progress.show(pass, value, maximum); };
    callbacks.warning = [&progress](const QString &text, const DbError &) {
        progress.breakLine();
        Prompter::current().message(text, Prompter::Icon::Warning);
    };
    AllocationEngine engine(database, callbacks);
    const AllocationOutcome outcome = engine.run(parameters);
    if (!outcome.completed) {
        progress.breakLine();
        ShowErrorBox(outcome.error);
        database.close();
        return 1;
    }
    database.close();
    return 0;
}
