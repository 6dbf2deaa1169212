#pragma once

#include "results/DocumentList.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class GridModel;
class HeaderSort;
class Session;

// "frmConsTitulos": the general document list. Runs the request's statement under its caption
// with its heading string and the currency of the totals, and offers the attachments and
// observations of the selected document and the printed list. The rows, totals and statements
// come from DocumentList; the controls are found by their suite names.
class DocumentListWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the list modally over caller.
    static void open(Session &session, QWidget *caller, const DocumentListRequest &request);

    DocumentListWindow(Session &session, const DocumentListRequest &request, QWidget *parent = nullptr);

    const DocumentListRequest &request() const { return m_request; }
    bool loadPending() const { return m_loadPending; }
    void load();
    // The rows in the order the grid shows them.
    const DocumentList &list() const { return m_list; }
    DocumentReportData reportData() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The actions of the buttons; false when nothing was shown or printed.
    bool showAttachments();
    bool showObservations();
    bool printList();

    void fillGrid();
    void keepSortedOrder();
    QStringList currentCells() const;
    bool rowActionAllowed() const;
    // Opens the viewer of a look-up, or says that nothing was found.
    bool showLookup(const ViewerLookup &lookup, bool attachments);

    Session &m_session;
    DocumentListRequest m_request;
    DocumentList m_list;
    bool m_loadPending = true;
    bool m_relaidOut = false;
    bool m_mouseOnHeading = false;

    GridModel *m_model;
    HeaderSort *m_sort;
    QTableView *grdconsulta;
    QLabel *lblTotal;
    QLabel *lblMoeda;
    QLineEdit *txtTotalB;
    QLineEdit *txtTotalAbatimento;
    QLineEdit *txtTotalAcrescimo;
    QLineEdit *txtTotalL;
    QPushButton *cmdObservacao;
    QPushButton *cmdAnexo;
    QPushButton *cmdImprimir;
    QPushButton *cmdFim;
};

} // namespace gtr
