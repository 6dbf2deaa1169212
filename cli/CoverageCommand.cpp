/*
 * Runs the rule coverage report from the command line on the given session: required options are
 * checked, the period is read from the options, the user signs in, the function and the period are
 * validated and the company range is checked against the user's permissions, in that order. The
 * coverage query then runs with the session's user and company, the database is closed, and the
 * rows go to standard output as semicolon-separated lines built by coverageGrid. Each refusal or
 * failure is reported on standard error and returns a failure or usage code.
 */
#include "CoverageCommand.h"

#include "CliOptions.h"
#include "CliSupport.h"

#include "common/SessionContext.h"
#include "coverage/CoverageQuery.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "services/GridExport.h"

#include <QCommandLineParser>

using namespace gtr;
using namespace gtr::cli;

namespace {

// The grid as the export writes it: headings, then the rows, every column delimited.
ExportGrid coverageGrid(const QList<CoverageRow> &rows)
{
    // One heading line followed by one line per coverage row, aligned column by column.
    ExportGrid grid;
    const QStringList headings = coverageHeadings();
    QVector<ExportCell> heading;
    for (int c = 0; c < headings.size(); ++c) {
        heading << ExportCell{headings.at(c), coverageColumnIsAmount(c) ? AlignRightCentre : AlignLeftCentre};
        // Each heading column adds one width entry, so the widths match the column count.
        grid.widthsTwips << 1;
    }
    grid.rows << heading;
    for (const CoverageRow &row : rows) {
        const QStringList cells = coverageCells(row);
        QVector<ExportCell> line;
        for (int c = 0; c < cells.size(); ++c)
            line << ExportCell{cells.at(c), coverageColumnIsAmount(c) ? AlignRightCentre : AlignLeftCentre};
        grid.rows << line;
    }
    return grid;
}

} // namespace

int runCoverageCommand(Session &session, const QCommandLineParser &args)
{
    // Missing options are a usage error found before the configuration or database is touched.
    for (const char *required : {"config", "usuario", "empresa", "data-base"})
        if (option(args, required).trimmed().isEmpty()) {
            fail(QStringLiteral("cobertura precisa de --%1 (veja gtr-cli cobertura --help)").arg(QLatin1String(required)));
            return ExitUsage;
        }
    // Read from the options before signing in; the fields are only judged later by
    // validateCalculationInput.
    const CalculationFields fields = periodFields(args);
    // True asks signIn to register the module version; on failure signIn has already reported and
    // closed the database.
    if (!signIn(session, args, true))
        return ExitFailed;
    DbSession &database = session.db();
    const SessionContext &context = session.context();
    ActiveForm &form = session.activeForm();
    form.name = QStringLiteral("frmConGtrCob");
    form.caption = QStringLiteral("10.3.2- Cobertura de Rateio");
    // The function counts only under its granted sub-menu, as the main window applies
    // authorization.
    if (!functionGranted(session, QStringLiteral("F3"), QStringLiteral("F32"))) {
        refuse(QStringLiteral("Função não autorizada para o usuário: ") + form.caption,
               QStringLiteral("--usuario %1, --empresa %2").arg(option(args, "usuario"), option(args, "empresa")));
        database.close();
        return ExitFailed;
    }
    // The period is judged against the database server's date, not the local clock.
    const InputCheck check = validateCalculationInput(fields, ServerNow(session).date());
    if (!check.ok) {
        refuse(check.message, periodFieldValue(args, check.focus));
        database.close();
        return ExitFailed;
    }
    // On refusal permittedCompanyRange shows the message and closes the database itself, so only
    // the status is returned here.
    if (!permittedCompanyRange(session, args,
                               allocationParameters(AllocationSide::Expense, check.fields, context.matricula, context.codigoEmp,
                                                    session.dialect(), QLatin1Char('.'))))
        return ExitFailed;
    CoverageRequest request;
    request.fields = check.fields;
    request.user = context.matricula;
    request.sessionCompany = context.codigoEmp;
    const CoverageResult result = runCoverage(database, session.dialect(), request);
    // Closed right after the query, so the database is shut before any error or result is written.
    database.close();
    if (!result.ok()) {
        ShowErrorBox(session, result.error);
        return ExitFailed;
    }
    // Always semicolon-delimited text; this command has no format options.
    ExportOptions options;
    options.delimited = true;
    options.delimiter = QStringLiteral(";");
    for (const QString &line : exportLines(coverageGrid(result.rows), options))
        out(line);
    return ExitDone;
}
