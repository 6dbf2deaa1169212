/*
 * Shows the users' names and addresses in a grid read by readAddressBook, beside three lists
 * seeded from the sending screen's Para, Cc and Cco. Each "&Para >", "&Cc >" and "Cc&o >" button
 * appends the selected row's address to its list through appendAddress. Closing the window hands
 * the lists back through addressBookClosed unless detachSender has cleared m_sender. A user with
 * no address of their own, or an empty book, sees only a "Sem Contatos" row, with transfers and
 * sorting off.
 */
#include "mail/ui/AddressBookWindow.h"

#include "common/DesktopServices.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/GridHelpers.h"
#include "shell/ui/GridModel.h"
#include "mail/MailStatements.h"
#include "data/Session.h"
#include "mail/ui/MailComposeScreen.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace gtr {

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
    // loadList runs after the lists are seeded and reads the sender's own address through
    // m_sender.
    loadList();
}

AddressBookWindow::~AddressBookWindow() = default;

void AddressBookWindow::buildControls()
{
    FormBuilder form(this);
    m_rows = new GridModel(this);
    m_rows->setHeaders({QStringLiteral("Nome"), QStringLiteral("Endereço")});
    grdconsulta = NewGridView(this, m_rows, mainGridName());
    grdconsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdconsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdconsulta->setMinimumSize(596, 190);
    grdconsulta->horizontalHeader()->setStretchLastSection(false);
    // Only a list of contacts sorts ("Sem Contatos" is no contact).
    HeaderSort::Options sorting;
    sorting.sortable = [this](int) { return m_hasEntries; };
    new HeaderSort(grdconsulta, m_rows, sorting);
    form.wide(grdconsulta, 1);

    const QStringList buttons{QStringLiteral("&Para >"), QStringLiteral("&Cc >"), QStringLiteral("Cc&o >")};
    const QStringList buttonNames{QStringLiteral("cmdPara"), QStringLiteral("cmdCC"), QStringLiteral("cmdCCo")};
    const QStringList fieldNames{QStringLiteral("txtPara"), QStringLiteral("txtCC"), QStringLiteral("txtCCo")};
    QPushButton **buttonSlots[] = {&cmdPara, &cmdCC, &cmdCCo};
    QPlainTextEdit **fieldSlots[] = {&txtPara, &txtCC, &txtCCo};
    // Index i ties each button to its list: 0 Para, 1 Cc, 2 Cco, the same order that transfer and
    // recipients use.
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
    // Limpar empties only the three lists; the grid keeps its rows.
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
    // The grid is hidden and disabled while its rows are replaced; every path except a read error
    // shows it again at the end.
    grdconsulta->setEnabled(false);
    grdconsulta->setVisible(false);
    m_rows->clear();
    for (int c = 0; c < 2; ++c)
        grdconsulta->setColumnWidth(c, 60);

    QList<AddressEntry> entries;
    const QString own = m_sender ? m_sender->senderAddress() : QString();
    // Without an address of their own the user gets no book: entries stay empty and only the
    // placeholder row appears.
    if (!own.trimmed().isEmpty()) {
        DbError error;
        entries = readAddressBook(m_session, &error);
        if (error) {
            ShowErrorBox(m_session, error);
            m_session.desktop().endRunAfterError();
            return;
        }
    }
    QList<GridRow> rows;
    for (const AddressEntry &entry : entries)
        rows << GridRow{entry.name.trimmed(), entry.email.trimmed()};
    // An empty book gets the single row "Sem Contatos" with a blank address, which transfer
    // ignores. Only real contacts fix the first column.
    if (rows.isEmpty())
        rows << GridRow{QStringLiteral("Sem Contatos"), QString()};
    else
        SetFixedColumns(grdconsulta, 1);
    m_rows->setRows(rows);
    // Must be set before fitColumns, which otherwise returns at once; it also decides whether the
    // header sorts.
    m_hasEntries = !entries.isEmpty();
    widenColumns();
    fitColumns();
    grdconsulta->setCurrentIndex(m_rows->index(0, 0));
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
    const int current = grdconsulta->currentIndex().row();
    widenColumns();
    // For example, a 596-pixel viewport with columns of 180 and 220 leaves 196 spare, widening the
    // address column to 416. A negative spare leaves both widths as they are.
    const int spare = grdconsulta->viewport()->width() - grdconsulta->columnWidth(0) - grdconsulta->columnWidth(1);
    if (spare > 0)
        grdconsulta->setColumnWidth(1, grdconsulta->columnWidth(1) + spare);
    // The current row is kept across the resizing; with no current row (-1) it goes back to row 0.
    grdconsulta->setCurrentIndex(m_rows->index(qMax(0, current), 0));
}

void AddressBookWindow::widenColumns()
{
    for (int r = 0; r < m_rows->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            PutGridCell(grdconsulta, r, c, Qt::AlignLeft | Qt::AlignVCenter, m_rows->text(r, c));
}

void AddressBookWindow::activated(bool first)
{
    if (first)
        fitColumns();
}

QStringList AddressBookWindow::recipients() const { return {txtPara->toPlainText(), txtCC->toPlainText(), txtCCo->toPlainText()}; }

void AddressBookWindow::transfer(int list)
{
    // The address is column 1 of the current row; a blank one, as on the placeholder, adds
    // nothing.
    const QString address = m_rows->text(grdconsulta->currentIndex().row(), 1);
    if (address.trimmed().isEmpty())
        return;
    QPlainTextEdit *field = list == 0 ? txtPara : list == 1 ? txtCC : txtCCo;
    // appendAddress joins with ";", so "a@x" followed by "b@y" gives "a@x;b@y", and a blank list
    // takes the address alone. The list's textChanged handler then cuts the result at 250.
    field->setPlainText(appendAddress(field->toPlainText(), address));
}

void AddressBookWindow::f2Pressed(QWidget *field)
{
    if (field == grdconsulta)
        CopyGridToClipboard(grdconsulta);
}

void AddressBookWindow::closeEvent(QCloseEvent *event)
{
    // m_sender is cleared before the callback, so a repeated close writes back only once. The
    // local QPointer keeps the call on the screen held at that moment.
    if (m_sender) {
        QPointer<MailComposeScreen> sender = m_sender;
        m_sender = nullptr;
        sender->addressBookClosed(recipients());
    }
    Screen::closeEvent(event);
}

} // namespace gtr
