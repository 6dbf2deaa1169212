#pragma once

#include "PickerDialog.h"

class QPushButton;

namespace gtr {

// A read-only list of text lines: runs handOff().lookupSql under the caption
// handOff().lookupCaption and shows the column Observacao of every row, one per line. The
// observation lines of an instalment or a document; frmConsAnexos is the same window, wider,
// for a document's attachments. Enter and Esc close it; F2 in the list copies the selection.
class frmConsHist : public PickerDialog {
    Q_OBJECT
public:
    static void open(QWidget *caller);
    explicit frmConsHist(QWidget *caller = nullptr);

    bool loadPending() const { return m_loadPending; }
    // The lines shown (one empty line when the query found nothing).
    QStringList lines() const;

protected:
    frmConsHist(const QString &name, const QSize &size, QWidget *caller);
    void showEvent(QShowEvent *event) override;
    void chooseRow(int) override {}

private:
    void load();

    QPushButton *cmdFim;
    bool m_loadPending = true;
    bool m_placed = false;
};

class frmConsAnexos : public frmConsHist {
    Q_OBJECT
public:
    static void open(QWidget *caller);
    explicit frmConsAnexos(QWidget *caller = nullptr);
};

} // namespace gtr
