#pragma once

#include "shell/ui/Screen.h"

#include <QPointer>

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;
class Session;
class MailComposeScreen;

// "Catalogo de Endereços": the users' addresses, transferred into the three recipient lists of
// the sending screen. The lists start with the sending screen's recipients and go back to it
// when the window closes.
class AddressBookWindow : public Screen {
    Q_OBJECT
public:
    AddressBookWindow(Session &session, MailComposeScreen *sender, QWidget *parent = nullptr);
    ~AddressBookWindow() override;

    // The sending screen is going away: nothing to write back.
    void detachSender() { m_sender = nullptr; }
    // Para, Cc, Cco as the window holds them.
    QStringList recipients() const;
    // Appends the selected row's address to list 0 (Para), 1 (Cc) or 2 (Cco).
    void transfer(int list);

protected:
    void activated(bool first) override;
    void f2Pressed(QWidget *field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void loadList();
    void clearLists();
    void fitColumns();
    void widenColumns();

    QPointer<MailComposeScreen> m_sender;
    bool m_hasEntries = false;

    GridModel *m_rows;
    QTableView *grdconsulta;
    QPushButton *cmdPara;
    QPlainTextEdit *txtPara;
    QPushButton *cmdCC;
    QPlainTextEdit *txtCC;
    QPushButton *cmdCCo;
    QPlainTextEdit *txtCCo;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
