#pragma once

#include "DocumentList.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gtr {

// The general document list: runs handOff().lookupSql under the caption handOff().lookupCaption
// with the heading string and the currency of the totals given by the caller, and offers the
// attachments and observations of the selected document and the printed list. The rows, totals
// and statements come from DocumentList.
class frmConsTitulos : public QDialog {
    Q_OBJECT
public:
    // Shows the list modally over caller; an empty heading gives the default headings.
    static void open(QWidget *caller, const QString &heading, const QString &moeda);

    frmConsTitulos(const QString &heading, const QString &moeda, QWidget *parent = nullptr);

    bool loadPending() const { return m_loadPending; }
    void load();
    const DocumentList &list() const { return m_list; }
    // A click on heading cell column: ascending first, then alternating for every column.
    void sortBy(int column);
    // "Ane&xos" and "&Observação" on the current row; false when no viewer was opened.
    bool anexos();
    bool observacao();
    // "&Imprimir": false when the dialog was cancelled or the orientation refused.
    bool imprimir();
    DocumentReportData reportData() const;

    QTableWidget *grdconsulta;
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

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    QStringList currentCells() const;
    bool rowActionAllowed() const;
    // Opens the viewer of a look-up, or says that nothing was found.
    bool showLookup(const ViewerLookup &lookup, bool attachments);

    QString m_heading;
    QString m_caption;
    DocumentList m_list;
    bool m_loadPending = true;
    bool m_relaidOut = false;
    bool m_descending = false;
    bool m_mouseOnHeading = false;
};

} // namespace gtr
