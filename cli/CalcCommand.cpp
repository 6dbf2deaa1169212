/*
 * Runs the allocation calculation from the command line, for expenses or for revenues.
 * runCalcCommand checks every option before touching the database, then signs in, checks the
 * user's function right, validates the period against the server date and the permitted company
 * range, and only then registers the module version, which a preview skips. The engine, or
 * CalculationPreview under --simular, reports through callbacks that drive one ProgressPrinter on
 * standard error, print occurrences on standard output and count warnings. The outcome then
 * becomes ExitDone, ExitIncomplete or ExitFailed.
 */
#include "CalcCommand.h"

#include "access/FunctionAuthorization.h"
#include "access/LoginValidation.h"
#include "access/SessionLoader.h"
#include "allocation/AllocationEngine.h"
#include "allocation/CalculationInput.h"
#include "allocation/Preview.h"
#include "CliOptions.h"
#include "CliSupport.h"
#include "common/Conversions.h"
#include "common/ProgramFolder.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"
#include "startup/AccessRegistration.h"
#include "startup/ConnectionConfig.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

using namespace gtr;
using namespace gtr::cli;

namespace {


// Parses --contas: all four attributes start false, and each name, trimmed and in any case, sets
// one. 'Ativas, externas' sets ativas and externas. An empty list succeeds with none set; an
// unknown name returns false with the earlier names already set.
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

QString passLabel(AllocationSide side, AllocationPass pass)
{
    // The bank pass has one label for both sides; the source pass is named after the side.
    return pass == AllocationPass::Bank   ? QStringLiteral("Lançamentos Bancários")
        : side == AllocationSide::Expense ? QStringLiteral("Compromissos Pagos")
                                          : QStringLiteral("Títulos Recebidos");
}

// Progress on standard error. On a terminal one line per pass, redrawn in place with the
// count, the percentage and the time since the pass began; otherwise a line per tenth.
// A pass says it is reading first: its source statement may run for seconds.
class ProgressPrinter {
public:
    // One printer serves every pass of a run; its side fixes the source pass label.
    ProgressPrinter(AllocationSide side, bool terminal) : m_side(side), m_terminal(terminal) {}

    // Starts the pass clock here, so the elapsed time shown covers the reading as well as the
    // progress.
    void reading(AllocationPass pass)
    {
        breakLine();
        m_clock.start();
        const QString text = QStringLiteral("Lendo %1…").arg(passLabel(m_side, pass));
        if (m_terminal) {
            // A carriage return and ESC [K redraw the line from its start and clear what a longer
            // earlier text left. m_drawn records that the cursor now sits on this line.
            write(QStringLiteral("\r") + text + QStringLiteral("\x1b[K"));
            m_drawn = true;
        } else {
            write(text + QLatin1Char('\n'));
        }
    }

    void show(AllocationPass pass, qint64 value, qint64 maximum)
    {
        // A maximum of zero or less marks the end of a pass. The line is closed and both the tenth
        // and the redraw clock are reset, so the next pass prints its first line at once.
        if (maximum <= 0) {
            breakLine();
            m_tenth = -1;
            m_redrawn.invalidate();
            return;
        }
        const QString text =
            QStringLiteral("%1: %2 de %3 (%4%)").arg(passLabel(m_side, pass)).arg(value).arg(maximum).arg(value * 100 / maximum);
        if (m_terminal) {
            // A redraw per batch would flood a slow terminal: a few per second are enough.
            if (value < maximum && m_redrawn.isValid() && m_redrawn.elapsed() < 200)
                return;
            // Reached on the final value even within 200 ms, so the complete count always shows.
            m_redrawn.start();
            // Elapsed time is shown as minutes and two-digit seconds: 125 s shows 2:05.
            const qint64 seconds = m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
            write(QStringLiteral("\r%1 %2:%3\x1b[K").arg(text).arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
            m_drawn = true;
        } else {
            // Without a terminal, a line is written only when the tenth changes: 2500 of 10000 is
            // tenth 2, so a pass writes one line per tenth it reaches.
            const qint64 tenth = value * 10 / maximum;
            if (tenth == m_tenth)
                return;
            m_tenth = tenth;
            write(text + QLatin1Char('\n'));
        }
    }

    // An occurrence or a warning starts on a line of its own.
    void breakLine()
    {
        // Only a line drawn in place on a terminal needs closing; elsewhere each write already
        // ends its own line.
        if (m_terminal && m_drawn) {
            write(QStringLiteral("\n"));
            m_drawn = false;
        }
    }

private:
    static void write(const QString &text)
    {
        // Flushed at once so progress shows even while a pass blocks.
        std::fputs(terminalBytes(text).constData(), stderr);
        std::fflush(stderr);
    }

    AllocationSide m_side;
    bool m_terminal;
    // True while the cursor sits after an in-place line that has no newline.
    bool m_drawn = false;
    // Last tenth written when there is no terminal; it starts at -1 so the first value always
    // prints.
    qint64 m_tenth = -1;
    // Started by reading; zero seconds are shown until then.
    QElapsedTimer m_clock;
    // Time of the last terminal redraw; it is invalid at the start of each pass, so the first
    // redraw is never held back.
    QElapsedTimer m_redrawn;
};

// The preview's table on standard output, after the occurrences: one line per company,
// application and month, then the totals.
void printPreview(const PreviewResult &preview)
{
    out(QString());
    out(QStringLiteral("Empresa;Aplicação;Mês;Gravado;Simulado;Diferença"));
    // Totals add up every row; the total difference is then taken as calculated minus stored.
    Money stored, calculated;
    for (const PreviewRow &row : preview.rows) {
        // A row without a valid month prints an empty month column.
        out(QStringList{row.company, row.application.trimmed(),
                        row.month.isValid() ? row.month.toString(QStringLiteral("MM/yyyy")) : QString(), FormatRegional(row.stored),
                        FormatRegional(row.calculated), FormatRegional(row.difference())}
                .join(QLatin1Char(';')));
        stored += row.stored;
        calculated += row.calculated;
    }
    out(QStringList{QStringLiteral("Total"), QString(), QString(), FormatRegional(stored), FormatRegional(calculated),
                    FormatRegional(calculated - stored)}
            .join(QLatin1Char(';')));
}

// gtr-cli calcular --simular: the run rolled back, its figures and occurrences printed.
int runPreview(Session &session, const AllocationParameters &parameters, const AllocationCallbacks &callbacks, int lockWaitMs,
               ProgressPrinter &progress)
{
    CalculationPreview preview(session.db(), callbacks);
    preview.setLockWait(lockWaitMs);
    const PreviewResult result = preview.run(parameters);
    progress.breakLine();
    // The connection is closed before any message, whatever the result.
    session.db().close();
    if (!result.completed()) {
        // Another calculation running or a locked record gets a one-line message; any other error
        // goes through ShowErrorBox.
        if (result.outcome.otherCalculationRunning || result.outcome.error.number == ErrRecordLocked)
            fail(QStringLiteral("simulação não concluída: ") + result.outcome.error.description);
        else
            ShowErrorBox(session, result.outcome.error);
        return ExitFailed;
    }
    printPreview(result);
    // Completed but incomplete: the printed figures are partial, and the exit is ExitIncomplete.
    if (result.outcome.incomplete()) {
        fail(QStringLiteral("simulação incompleta (%1 cálculo(s) sem recalcular, %2 aviso(s)): os valores simulados não mostram "
                            "tudo o que o cálculo mudaria; nada foi gravado")
                 .arg(result.outcome.passesUnchanged)
                 .arg(result.outcome.warnings));
        return ExitIncomplete;
    }
    err(QStringLiteral("simulação: %1 linha(s) mudariam; nada foi gravado").arg(result.changedRows()));
    return ExitDone;
}

} // namespace

int runCalcCommand(Session &session, const QCommandLineParser &args)
{
    // --tipo defaults to despesas and is read in any case.
    const QString kind = option(args, "tipo").isEmpty() ? QStringLiteral("despesas") : option(args, "tipo").toLower();
    if (kind != QLatin1String("despesas") && kind != QLatin1String("receitas")) {
        fail(QStringLiteral("--tipo deve ser despesas ou receitas (--tipo %1)").arg(option(args, "tipo")));
        return ExitUsage;
    }
    const AllocationSide side = kind == QLatin1String("despesas") ? AllocationSide::Expense : AllocationSide::Revenue;
    // Usage checks run before sign-in, so a wrong command line never touches the database.
    for (const char *required : {"config", "usuario", "empresa", "data-base"})
        if (option(args, required).trimmed().isEmpty()) {
            fail(QStringLiteral("calcular precisa de --%1 (veja gtr-cli calcular --help)").arg(QLatin1String(required)));
            return ExitUsage;
        }
    // Options the screen would not offer are a wrong command line, not something to ignore.
    if (side == AllocationSide::Expense && args.isSet(QStringLiteral("manter-impostos"))) {
        fail(QStringLiteral("--manter-impostos não se aplica a --tipo despesas (veja gtr-cli calcular --help)"));
        return ExitUsage;
    }
    if (args.isSet(QStringLiteral("sem-bancos")) && args.isSet(QStringLiteral("contas"))) {
        fail(QStringLiteral("--contas não se aplica com --sem-bancos (veja gtr-cli calcular --help)"));
        return ExitUsage;
    }
    // The lock wait defaults to 30 s. An explicit value must parse and lie between 1 and 3600, and
    // it is passed on in milliseconds.
    int lockWaitSeconds = 30;
    if (args.isSet(QStringLiteral("espera-bloqueio"))) {
        bool ok = false;
        lockWaitSeconds = option(args, "espera-bloqueio").toInt(&ok);
        if (!ok || lockWaitSeconds < 1 || lockWaitSeconds > 3600) {
            fail(QStringLiteral("--espera-bloqueio aceita de 1 a 3600 segundos (--espera-bloqueio %1)")
                     .arg(option(args, "espera-bloqueio")));
            return ExitUsage;
        }
    }
    CalculationFields fields = periodFields(args);
    // Each --sem- flag unchecks a pass. --manter-impostos keeps taxes and is allowed only for
    // receitas.
    fields.sourceChecked = !args.isSet(QStringLiteral("sem-titulos"));
    fields.bankChecked = !args.isSet(QStringLiteral("sem-bancos"));
    fields.removeTaxes = !args.isSet(QStringLiteral("manter-impostos"));
    if (args.isSet(QStringLiteral("contas")) && !accountAttributes(option(args, "contas"), &fields.accounts)) {
        fail(QStringLiteral("--contas aceita ativas, internas, inativas e externas, separadas por vírgula (--contas %1)")
                 .arg(option(args, "contas")));
        return ExitUsage;
    }
    // The screen disables the account boxes while "Lançamentos Bancários" is unchecked.
    if (!fields.bankChecked)
        fields.accounts = {false, false, false, false};

    // The module version is registered once every check below has passed: a refused
    // command leaves no trace in DocNumero.
    if (!signIn(session, args, false))
        return ExitFailed;
    DbSession &database = session.db();
    const SessionContext &context = session.context();
    const QString typedUser = option(args, "usuario");
    const bool expense = side == AllocationSide::Expense;
    ActiveForm &form = session.activeForm();
    // The form name and caption are set before the right check, because the caption appears in the
    // refusal message.
    form.name = expense ? QStringLiteral("frmMovGtrRatD") : QStringLiteral("frmMovGtrRatR");
    form.caption = expense ? QStringLiteral("10.2.1- Calcula Rateio de Despesas") : QStringLiteral("10.2.2- Calcula Rateio de Receitas");
    if (!functionGranted(session, QStringLiteral("F2"), expense ? QStringLiteral("F21") : QStringLiteral("F22"))) {
        refuse(QStringLiteral("Função não autorizada para o usuário: ") + form.caption,
               QStringLiteral("--usuario %1, --empresa %2").arg(typedUser, option(args, "empresa")));
        database.close();
        return ExitFailed;
    }

    // The period is validated against the server's date, not the local clock.
    const InputCheck check = validateCalculationInput(fields, ServerNow(session).date());
    if (!check.ok) {
        refuse(check.message, periodFieldValue(args, check.focus));
        database.close();
        return ExitFailed;
    }
    const AllocationParameters parameters =
        allocationParameters(side, check.fields, context.matricula, context.codigoEmp, session.dialect(), context.decimalChar());
    // permittedCompanyRange reports its own refusal.
    if (!permittedCompanyRange(session, args, parameters))
        return ExitFailed;
    // A failed registration has been shown; the calculation goes on, as after a login. A
    // preview writes nothing, not even that.
    const bool preview = args.isSet(QStringLiteral("simular"));
    if (!preview)
        RegisterModuleVersion(session, productCode());

    ProgressPrinter progress(side, standardErrorIsTerminal());
    int warnings = 0;
    // The engine reports no start of a pass: the source pass begins with the run, the bank
    // pass once the source pass has emptied its bar.
    bool bankAnnounced = !fields.bankChecked;
    // Announces the bank pass once at most.
    auto announceBank = [&] {
        if (!bankAnnounced) {
            bankAnnounced = true;
            progress.reading(AllocationPass::Bank);
        }
    };
    AllocationCallbacks callbacks;
    callbacks.occurrence = [&progress](const QString &line) {
        progress.breakLine();
        out(line);
    };
    // The end of the source pass, a maximum of zero or less, triggers the bank announcement.
    callbacks.progress = [&](AllocationPass pass, qint64 value, qint64 maximum) {
        progress.show(pass, value, maximum);
        if (pass == AllocationPass::Source && maximum <= 0)
            announceBank();
    };
    // Warnings are counted here as well as by the engine. The larger of the two counts is
    // reported, so they are never added together.
    callbacks.warning = [&progress, &warnings, &session](const QString &text, const DbError &) {
        progress.breakLine();
        ++warnings;
        session.prompter().message(text, Prompter::Icon::Warning);
    };
    // With the source pass unchecked, the bank pass is announced at once.
    if (fields.sourceChecked)
        progress.reading(AllocationPass::Source);
    else
        announceBank();
    // A preview returns here, before the engine is built and without registering anything.
    if (preview)
        return runPreview(session, parameters, callbacks, lockWaitSeconds * 1000, progress);
    AllocationEngine engine(database, callbacks);
    engine.setLockWait(lockWaitSeconds * 1000);
    const AllocationOutcome outcome = engine.run(parameters);
    progress.breakLine();
    // A run that did not complete shows its error, closes the connection and fails.
    if (!outcome.completed) {
        ShowErrorBox(session, outcome.error);
        database.close();
        return ExitFailed;
    }
    database.close();
    // Incomplete means passes left unchanged or warnings from either count; zeroed negatives are
    // listed alongside them.
    if (outcome.incomplete() || warnings > 0) {
        QStringList parts;
        if (outcome.passesUnchanged > 0)
            parts << QStringLiteral("%1 cálculo(s) sem recalcular").arg(outcome.passesUnchanged);
        if (qMax(warnings, outcome.warnings) > 0)
            parts << QStringLiteral("%1 aviso(s)").arg(qMax(warnings, outcome.warnings));
        if (outcome.negativesZeroed > 0)
            parts << QStringLiteral("%1 valor(es) negativo(s) gravado(s) como 0,00").arg(outcome.negativesZeroed);
        fail(QStringLiteral("cálculo incompleto (%1): veja as ocorrências e os avisos acima").arg(parts.join(QStringLiteral(", "))));
        return ExitIncomplete;
    }
    // Complete, but a reversal in the source was written as zero: a scheduled run must see it.
    if (outcome.negativesZeroed > 0) {
        fail(QStringLiteral("cálculo concluído com %1 valor(es) negativo(s) gravado(s) como 0,00: veja as ocorrências acima")
                 .arg(outcome.negativesZeroed));
        return ExitIncomplete;
    }
    return ExitDone;
}
