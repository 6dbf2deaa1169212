/*
 * A modal read-only window that shows one text value. The constructor builds a monospace box and a
 * Voltar button, sizes and places the window, then runs the request's statement through load()
 * before the window is shown. load() puts column 0 of the first row, passed through
 * BlankControlChars, into the box, and text() returns what the box shows.
 */
#include "lookups/ui/VariableTextViewer.h"

#include "common/Conversions.h"
#include "data/DbSession.h"
#include "shell/ui/Relayout.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gtr {

void VariableTextViewer::view(Session &session, QWidget *parent, const LookupRequest &request)
{
    VariableTextViewer window(session, request, parent);
    window.exec();
}

VariableTextViewer::VariableTextViewer(Session &session, const LookupRequest &request, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session)
{
    setObjectName(QStringLiteral("frmConsTextoVarEm"));
    setModal(true);
    setWindowTitle(request.caption);

    txtObservacoes = new QPlainTextEdit(this);
    txtObservacoes->setObjectName(QStringLiteral("txtObservações"));
    txtObservacoes->setReadOnly(true);
    txtObservacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(8.25);
    // QFontInfo reports the font actually matched; if it is not fixed-pitch, the system fixed font
    // is used at the same 8.25 points.
    if (!QFontInfo(courier).fixedPitch()) {
        const qreal size = courier.pointSizeF();
        courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        courier.setPointSizeF(size);
    }
    txtObservacoes->setFont(courier);

    auto *cmdFim = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setDefault(true);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdFim);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtObservacoes, 1);
    layout->addLayout(bottom);
    resize(620, 360);
    AdjustFormToResolution(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int spare = qMax(0, screen->availableGeometry().height() - height());
        // Both offsets are half the spare height: available height 1040 and window height 360 give
        // (340, 340).
        move(screen->availableGeometry().topLeft() + QPoint(spare / 2, spare / 2));
    }
    load(request.sql);
}

void VariableTextViewer::load(const QString &sql)
{
    WaitCursor wait;
    RecordSet rs = m_session.db().query(sql);
    // Cleared before the result is checked, so a failed or empty statement leaves the box empty;
    // only a real error shows a box.
    txtObservacoes->clear();
    if (!rs.ok()) {
        if (rs.error().number != ErrNoCurrentRecord)
            ShowErrorBox(m_session, rs.error());
        return;
    }
    // Only the first row's first column is read.
    if (!rs.eof())
        txtObservacoes->setPlainText(BlankControlChars(rs.textAt(0)));
    rs.close();
}

QString VariableTextViewer::text() const { return txtObservacoes->toPlainText(); }

} // namespace gtr
