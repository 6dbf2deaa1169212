/*
 * A modal dialog lists the application and category pairs that the caller's statement returns and
 * answers the pair the user picks. choose builds the dialog on the stack, runs it and returns the
 * pair only when the dialog was accepted with a non-blank application. fill loads four columns
 * from m_sql: application code, its description, category code and its description. chooseRow
 * stores the codes from the double-clicked row and accepts. This file never calls fill or
 * chooseRow itself; both are PickerDialog overrides.
 */
#include "lookups/ui/ApplicationCategoryLookup.h"

#include "data/DbSession.h"
#include "shell/ui/GridHelpers.h"
#include "common/Prompter.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace gtr {

std::optional<ApplicationCategory> ApplicationCategoryLookup::choose(Session &session, QWidget *parent, const LookupRequest &request)
{
    ApplicationCategoryLookup window(session, request, parent);
    // An accepted dialog whose m_pair still holds its empty default application also answers
    // nothing, so callers never get a blank pair.
    if (window.exec() != QDialog::Accepted || window.chosenPair().application.trimmed().isEmpty())
        return std::nullopt;
    return window.chosenPair();
}

ApplicationCategoryLookup::ApplicationCategoryLookup(Session &session, const LookupRequest &request, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridAplCat"), parent), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    setFixedSize(PixelsFromTwips(9840), PixelsFromTwips(4710));
    createGrid({QStringLiteral("<Aplicação"), QStringLiteral("<"), QStringLiteral("<Categoria"), QStringLiteral("<")});
    resetGrid();
    grid()->setEnabled(false);
    loadAfterShow();
    layOutList(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."));
}

void ApplicationCategoryLookup::fill()
{
    // A NULL description shows as a single blank rather than empty text; a non-null description is
    // kept exactly as read.
    auto described = [](const RecordSet &rs, const QString &column) { return rs.isNull(column) ? QStringLiteral(" ") : rs.text(column); };
    if (!fillGrid(m_sql, [&described](const RecordSet &rs) {
            return GridRow{rs.text(QStringLiteral("Aplicacao")), described(rs, QStringLiteral("DescAplicacao")),
                           rs.text(QStringLiteral("Categoria")), described(rs, QStringLiteral("DescCategoria"))};
        }))
        return;
    finishGrid(3);
}

void ApplicationCategoryLookup::chooseRow(int row)
{
    const QString application = cellText(row, 0);
    if (application.trimmed().isEmpty())
        return;
    // Only the codes go into the pair: column 2 is the category code, while columns 1 and 3 hold
    // descriptions that are shown and never returned.
    m_pair = {application, cellText(row, 2)};
    accept();
}

} // namespace gtr
