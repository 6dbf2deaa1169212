#include "mail/ui/AddressBookWindow.h"

#include "common/DesktopServices.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "mail/MailStatements.h"
#include "data/Session.h"
#include "mail/ui/MailComposeScreen.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace gtr {

namespace {

void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    PutGridCell(grid, row, column, Qt::AlignLeft | Qt::AlignVCenter, text);
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

} // namespace

AddressBookWindow::AddressBookWindow(Session &session, MailComposeScreen *sender, QWidget *parent)
    : Screen(session, QStringLiteral("frmMovEMLCx"), parent), m_sender(sender)
{
    buildControls();
    setWindowTitle(QStringLiteral("Catalogo de Endereços"));
    setHelpTopic(QStringLiteral("frmMovEMLCx"));
    setFixedFrame();
    // The lists start with what the sending screen holds, so leaving changes nothing there.
    if (sender) {
        const QStringList current = sender->recipients();
        txtPara->setPlainText(current.value(0).trimmed());
        txtCC->setPlainText(current.value(1).trimmed());
        txtCCo->setPlainText(current.value(2).trimmed());
    }
    loadList();
}

AddressBookWindow::~AddressBookWindow() = default;

void AddressBookWindow::buildControls()
{
    FormBuilder form(this);
    grdconsulta = new QTableWidget(this);
    grdconsulta->setObjectName(mainGridName());
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdconsulta->verticalHeader()->setVisible(false);
    grdconsulta->horizontalHeader()->setSectionsClickable(true);
    grdconsulta->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdconsulta->setMinimumSize(596, 190);
    connect(grdconsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });
    form.wide(grdconsulta, 1);

    const QStringList buttons{QStringLiteral("&Para >"), QStringLiteral("&Cc >"), QStringLiteral("Cc&o >")};
    const QStringList buttonNames{QStringLiteral("cmdPara"), QStringLiteral("cmdCC"), QStringLiteral("cmdCCo")};
    const QStringList fieldNames{QStringLiteral("txtPara"), QStringLiteral("txtCC"), QStringLiteral("txtCCo")};
    QPushButton **buttonSlots[] = {&cmdPara, &cmdCC, &cmdCCo};
    QPlainTextEdit **fieldSlots[] = {&txtPara, &txtCC, &txtCCo};
    for (int i = 0; i < 3; ++i) {
        QPushButton *button = *buttonSlots[i] = form.button(buttons.at(i), buttonNames.at(i));
        QPlainTextEdit *field = *fieldSlots[i] = new QPlainTextEdit(this);
        field->setObjectName(fieldNames.at(i));
        field->setTabChangesFocus(true);
        field->setFixedHeight(56);
        button->setAutoDefault(false);
        form.rowLedBy(button, {field});
        connect(field, &QPlainTextEdit::textChanged, this, [field] {
            // Each list fills a column of 250 characters.
            if (field->toPlainText().size() > MailListWidth) {
                field->setPlainText(field->toPlainText().left(MailListWidth));
                field->moveCursor(QTextCursor::End);
            }
        });
        connect(button, &QPushButton::clicked, this, [this, i] { transfer(i); });
    }
    cmdLimpar = form.button(QStringLiteral("&Limpar"), QStringLiteral("cmdLimpar"));
    cmdFim = form.button(QStringLiteral("&Voltar"), QStringLiteral("cmdFim"));
    form.buttons({cmdLimpar, cmdFim});
    for (QPushButton *button : {cmdLimpar, cmdFim})
        button->setAutoDefault(false);
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { clearLists(); });
    connect(cmdFim, &QPushButton::clicked, this, [this] { closeScreen(); });

    addControl(grdconsulta, QStringLiteral("E-mails de usuários, selecione a coluna para ordenação. F2-Copia seleção"));
    addControl(cmdLimpar, QStringLiteral("Cancelar a operação em andamento"));
    addControl(cmdFim, QStringLiteral("Terminar a execução do programa"));
}

void AddressBookWindow::clearLists()
{
    for (QPlainTextEdit *field : {txtPara, txtCC, txtCCo})
        field->clear();
}

void AddressBookWindow::loadList()
{
    grdconsulta->setEnabled(false);
    grdconsulta->setVisible(false);
    grdconsulta->clear();
    grdconsulta->setColumnCount(2);
    grdconsulta->setRowCount(0);
    grdconsulta->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Endereço")});
    for (int c = 0; c < 2; ++c)
        grdconsulta->setColumnWidth(c, 60);

    QList<AddressEntry> entries;
    const QString own = m_sender ? m_sender->senderAddress() : QString();
    if (!own.trimmed().isEmpty()) {
        DbError error;
        entries = readAddressBook(m_session, &error);
        if (error) {
            ShowErrorBox(error);
            m_session.desktop().endRunAfterError();
            return;
        }
    }
    if (entries.isEmpty()) {
        grdconsulta->setRowCount(1);
        setCell(grdconsulta, 0, 0, QStringLiteral("Sem Contatos"));
        setCell(grdconsulta, 0, 1, QString());
    } else {
        grdconsulta->setRowCount(int(entries.size()));
        for (int r = 0; r < entries.size(); ++r) {
            setCell(grdconsulta, r, 0, entries.at(r).name.trimmed());
            setCell(grdconsulta, r, 1, entries.at(r).email.trimmed());
        }
        SetFixedColumns(grdconsulta, 1);
    }
    m_hasEntries = !entries.isEmpty();
    fitColumns();
    grdconsulta->setCurrentCell(0, 0);
    for (QPushButton *button : {cmdPara, cmdCC, cmdCCo})
        button->setEnabled(!entries.isEmpty());
    grdconsulta->setEnabled(true);
    grdconsulta->setVisible(true);
}

// Each column as wide as its texts, the addresses taking the room left. Done again once the
// screen is laid out for the resolution: its larger font would otherwise cut the names.
void AddressBookWindow::fitColumns()
{
    if (!m_hasEntries)
        return;
    const int current = grdconsulta->currentRow();
    for (int r = 0; r < grdconsulta->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (const QTableWidgetItem *item = grdconsulta->item(r, c))
                PutGridCell(grdconsulta, r, c, Qt::AlignLeft | Qt::AlignVCenter, item->text());
    const int spare = grdconsulta->viewport()->width() - grdconsulta->columnWidth(0) - grdconsulta->columnWidth(1);
    if (spare > 0)
        grdconsulta->setColumnWidth(1, grdconsulta->columnWidth(1) + spare);
    grdconsulta->setCurrentCell(qMax(0, current), 0);
}

void AddressBookWindow::activated(bool first)
{
    if (first)
        fitColumns();
}

QStringList AddressBookWindow::recipients() const { return {txtPara->toPlainText(), txtCC->toPlainText(), txtCCo->toPlainText()}; }

void AddressBookWindow::transfer(int list)
{
    const int row = grdconsulta->currentRow();
    const QTableWidgetItem *item = row >= 0 ? grdconsulta->item(row, 1) : nullptr;
    if (!item || item->text().trimmed().isEmpty())
        return;
    QPlainTextEdit *field = list == 0 ? txtPara : list == 1 ? txtCC : txtCCo;
    field->setPlainText(appendAddress(field->toPlainText(), item->text()));
}

void AddressBookWindow::sortBy(int column)
{
    if (!cmdPara->isEnabled())
        return;
    m_ascending = !m_ascending;
    grdconsulta->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void AddressBookWindow::f2Pressed(QWidget *field)
{
    if (field == grdconsulta)
        CopyGridToClipboard(grdconsulta);
}

void AddressBookWindow::closeEvent(QCloseEvent *event)
{
    if (m_sender) {
        QPointer<MailComposeScreen> sender = m_sender;
        m_sender = nullptr;
        sender->addressBookClosed(recipients());
    }
    Screen::closeEvent(event);
}

} // namespace gtr
