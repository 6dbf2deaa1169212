#include "frmGridAplCat.h"

#include "DbSession.h"
#include "GridHelpers.h"
#include "Prompter.h"
#include "ScreenConventions.h"
#include "SessionContext.h"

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

void frmGridAplCat::open(QWidget *caller)
{
    frmGridAplCat window(caller);
    window.exec();
}

frmGridAplCat::frmGridAplCat(QWidget *caller)
    : PickerDialog(QStringLiteral("frmGridAplCat"), caller), m_caller(caller ? caller : ActiveScreen())
{
    setWindowTitle(handOff().lookupCaption);
    setFixedSize(PixelsFromTwips(9840), PixelsFromTwips(4710));
    createGrid({QStringLiteral("<Aplicação"), QStringLiteral("<"), QStringLiteral("<Categoria"), QStringLiteral("<")});
    resetGrid({});
    grid()->setEnabled(false);
    layOutList(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada."));
}

void frmGridAplCat::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    if (m_loadPending)
        QTimer::singleShot(0, this, [this] {
            if (m_loadPending)
                loadGrid();
        });
}

void frmGridAplCat::loadGrid()
{
    m_loadPending = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    layout()->activate();
    RecordSet rs = db().query(handOff().lookupSql);
    if (!rs.ok() && rs.error().number != ErrNoCurrentRecord) {
        QGuiApplication::restoreOverrideCursor();
        ShowErrorBox(rs.error());
        return;
    }
    resetGrid({});
    auto described = [&rs](const QString &column) {
        return rs.isNull(column) ? QStringLiteral(" ") : rs.text(column);
    };
    try {
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            addRow({rs.text(QStringLiteral("Aplicacao")), described(QStringLiteral("DescAplicacao")),
                    rs.text(QStringLiteral("Categoria")), described(QStringLiteral("DescCategoria"))});
    } catch (const std::bad_alloc &) {
        Prompter::current().message(QStringLiteral(
            "Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação"));
    }
    rs.close();
    finishGrid(3);
    QGuiApplication::restoreOverrideCursor();
}

void frmGridAplCat::chooseRow(int row)
{
    const QTableWidgetItem *application = grid()->item(row, 0);
    if (!application || application->text().trimmed().isEmpty())
        return;
    const QTableWidgetItem *category = grid()->item(row, 2);
    accept();
    if (m_caller) {
        returnCode(m_caller->findChild<QLineEdit *>(QStringLiteral("txtAplicação")), application->text(), false);
        returnCode(m_caller->findChild<QLineEdit *>(QStringLiteral("txtCategoria")), category ? category->text() : QString(),
                   false);
    }
    if (target())
        SendKey(target(), 13, true);
}

} // namespace gtr
