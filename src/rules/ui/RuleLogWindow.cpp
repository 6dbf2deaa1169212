#include "rules/ui/RuleLogWindow.h"

#include "common/Prompter.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "shell/ui/GridHelpers.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace gtr {

void RuleLogWindow::show(Session &session, const LookupRequest &request, QWidget *parent, const QString &paramEmpresa)
{
    RuleLogWindow window(session, request, parent);
    window.txtParamEmpresa->setText(paramEmpresa);
    window.exec();
}

RuleLogWindow::RuleLogWindow(Session &session, const LookupRequest &request, QWidget *parent)
    : PickerDialog(QStringLiteral("frmGridLogGTP"), parent), m_session(session), m_sql(request.sql)
{
    setWindowTitle(request.caption);
    resize(760, 340);
    createGrid({QStringLiteral("<Empresa"), QStringLiteral("<Data"), QStringLiteral("<Aplicação"), QStringLiteral("^Tipo"),
                QStringLiteral("<Operação"), QStringLiteral("<Dado Original"), QStringLiteral("<Novo"), QStringLiteral("<Matrícula"),
                QString()});
    setSortableColumns(0, 7);
    setSortKey(1, 8);
    addHint(grid(), QString());
    resetGrid({8});
    grid()->setEnabled(false);
    setEnterCloses(true);

    txtParamEmpresa = new QLineEdit(this);
    txtParamEmpresa->setObjectName(QStringLiteral("txtParamEmpresa"));
    txtParamEmpresa->setMaxLength(1);
    txtParamEmpresa->hide();
    layOutList(QStringLiteral("Selecione a coluna para ordenação."));
}

void RuleLogWindow::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    if (m_queryPending)
        QTimer::singleShot(0, this, [this] {
            if (m_queryPending)
                runQuery();
        });
}

void RuleLogWindow::runQuery()
{
    m_queryPending = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    layout()->activate();
    // Newest first; of two steps of one operation, the later step first.
    RecordSet rs = m_session.db().query(m_sql + QStringLiteral(" ORDER BY 1 DESC, 2 DESC "));
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(rs.error());
        return;
    }
    resetGrid({8});
    const int widths[8] = {-1, 1000, -1, -1, 2000, 1700, 1700, 1000};
    for (int c = 0; c < 8; ++c)
        if (widths[c] > 0)
            grid()->setColumnWidth(c, PixelsFromTwips(widths[c]));
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QDateTime when = rs.dateTime(QStringLiteral("Datalog"));
            addRow({QString(), when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), rs.text(QStringLiteral("AplicacaoDest")),
                    rs.text(QStringLiteral("Tipo")), rs.text(QStringLiteral("Operacao")).trimmed(),
                    rs.text(QStringLiteral("Original")).trimmed(), rs.text(QStringLiteral("Novo")).trimmed(),
                    rs.text(QStringLiteral("CodigoMatricula")).trimmed(), when.toString(QStringLiteral("yyyyMMddHHmm"))});
        }
    } catch (const std::bad_alloc &) {
        m_session.prompter().message(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();
    if (grid()->rowCount() > 0)
        grid()->setColumnWidth(0, 0);
    finishGrid(5);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace gtr
