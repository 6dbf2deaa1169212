#pragma once

#include "PickerDialog.h"

#include <QPointer>

namespace gtr {

// The pair look-up: lists the applications and categories of handOff().lookupSql (columns
// Aplicacao, DescAplicacao, Categoria, DescCategoria) and writes both codes of the chosen pair
// into the caller's txtAplicação and txtCategoria; the Enter that follows goes to the field that
// had the focus.
class frmGridAplCat : public PickerDialog {
    Q_OBJECT
public:
    static void open(QWidget *caller);
    explicit frmGridAplCat(QWidget *caller = nullptr);

    bool loadPending() const { return m_loadPending; }
    void loadGrid();

protected:
    void showEvent(QShowEvent *event) override;
    void chooseRow(int row) override;

private:
    QPointer<QWidget> m_caller;
    bool m_loadPending = true;
};

} // namespace gtr
