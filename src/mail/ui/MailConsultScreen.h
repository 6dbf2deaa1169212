#pragma once

#include "mail/MailConsult.h"
#include "shell/ui/Screen.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;
class Session;

// "Consulta e-mails Enviados/Recebidos": the messages the user sent (delivered or waiting for
// delivery) and those delivered to the user, filtered by period, sender, recipients, subject
// and text; a double-click shows a message's text or opens an attachment; "&Imprimir" prints
// the list. Closing the screen while it prints ends the report with the interruption line.
class MailConsultScreen : public Screen {
    Q_OBJECT
public:
    explicit MailConsultScreen(Session &session, QWidget *parent = nullptr);
    ~MailConsultScreen() override;

    // The buttons' work, as they do it.
    bool runConsult();
    bool printList();
    void clearFilters();
    // A double-click on a data row's cell.
    void openCell(int row, int column);
    bool isPrinting() const { return m_printing; }
    // The 23 cells of a grid row.
    QStringList rowCells(int row) const;

protected:
    void f2Pressed(QWidget *field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void registerFields();
    bool checkField(MailConsultField field);
    void kindClicked();
    void showRows(const QList<QStringList> &rows);
    void openAttachment(const QString &cell);
    MailConsultFilters filtersOfScreen() const;
    void showFilters(const MailConsultFilters &filters);
    QWidget *fieldFor(MailConsultField field) const;

    MailConsultFilters m_validated;
    bool m_checking = false; // validation mode: the kinds do not re-run the consult
    bool m_printing = false;
    bool m_closeRequested = false;
    bool m_hasRows = false;

    QLabel *lblRegistro;
    QLabel *lblHora;
    QLineEdit *txtInicial;
    QLineEdit *txtHoraInicio;
    QLineEdit *txtFinal;
    QLineEdit *txtHoraFinal;
    QGroupBox *fraMensagens;
    QCheckBox *chkConcluido[2];
    QLabel *lblAssunto;
    QLineEdit *txtAssunto;
    QLabel *lblMensagem;
    QLineEdit *txtMensagem;
    QLabel *lblDe;
    QLineEdit *txtDe;
    QLabel *lblPara;
    QLineEdit *txtPara;
    GridModel *m_rows;
    QTableView *grdconsulta;
    QPushButton *cmdImprimir;
    QPushButton *cmdConsultar;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
