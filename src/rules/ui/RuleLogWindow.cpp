/*
 * Shows one rule set's change log in a modal list that the user only reads. show builds the
 * window, puts its parameter in a hidden field and runs it modally. The constructor lays out eight
 * columns and sets the starting widths. fill runs the request's statement, newest first, and maps
 * each record to a grid row with a time cell that sorts to the minute.
 */
#include "rules/ui/RuleLogWindow.h"

#include "data/DbSession.h"
#include "data/Session.h"
#include "shell/ui/GridHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace gtr {

void RuleLogWindow::show(Session &session, const LookupRequest &request, QWidget *parent, const QString &paramEmpresa)
{
    // The window lives on the stack. exec blocks until it closes, and the window is destroyed on
    // return.
    RuleLogWindow window(session, request, parent);
    window.txtParamEmpresa->setText(paramEmpresa);
    window.exec();
}

RuleLogWindow::RuleLogWindow(Session &session, const LookupRequest &request, QWidget *parent)
    : PickerDialog(session, QStringLiteral("frmGridLogGTP"), parent), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    resize(760, 340);
    createGrid({QStringLiteral("<Empresa"), QStringLiteral("<Data"), QStringLiteral("<Aplicação"), QStringLiteral("^Tipo"),
                QStringLiteral("<Operação"), QStringLiteral("<Dado Original"), QStringLiteral("<Novo"), QStringLiteral("<Matrícula")});
    addHint(grid(), QString());
    // Starting widths in twips, one for each of the eight headers. A zero skips setStartWidth, and
    // that column keeps its default width.
    const int twips[8] = {0, 1000, 0, 0, 2000, 1700, 1700, 1000};
    for (int c = 0; c < 8; ++c)
        if (twips[c] > 0)
            setStartWidth(c, twips[c]);
    resetGrid();
    // The grid is disabled and loadAfterShow defers the filling until the window is shown.
    grid()->setEnabled(false);
    setEnterCloses(true);
    loadAfterShow();

    // The hidden field is made after the grid. It holds one character, set by show.
    txtParamEmpresa = new QLineEdit(this);
    txtParamEmpresa->setObjectName(QStringLiteral("txtParamEmpresa"));
    txtParamEmpresa->setMaxLength(1);
    txtParamEmpresa->hide();
    layOutList(QStringLiteral("Selecione a coluna para ordenação."));
}

void RuleLogWindow::fill()
{
    // Newest first; of two steps of one operation, the later step first.
    if (!fillGrid(m_sql + QStringLiteral(" ORDER BY 1 DESC, 2 DESC "), [](const RecordSet &rs) {
            const QDateTime when = rs.dateTime(QStringLiteral("Datalog"));
            // The moment sorts to the minute, as the suite's log does.
            return GridRow{
                QString(),
                GridCell::keyed(when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), when.toString(QStringLiteral("yyyyMMddHHmm"))),
                rs.text(QStringLiteral("AplicacaoDest")),
                rs.text(QStringLiteral("Tipo")),
                rs.text(QStringLiteral("Operacao")).trimmed(),
                rs.text(QStringLiteral("Original")).trimmed(),
                rs.text(QStringLiteral("Novo")).trimmed(),
                rs.text(QStringLiteral("CodigoMatricula")).trimmed()};
        }))
        return;
    // The blank first column is hidden only when rows came back.
    if (rows()->rowCount() > 0)
        grid()->setColumnWidth(0, 0);
    finishGrid(5);
}

} // namespace gtr
