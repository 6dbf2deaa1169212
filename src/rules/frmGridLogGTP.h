#pragma once

#include "PickerDialog.h"

class QLineEdit;

namespace gtr {

// The change log of one rule set, newest first: runs handOff().lookupSql under the caption
// handOff().lookupCaption. Only reads; Enter and Esc close it.
class frmGridLogGTP : public PickerDialog {
    Q_OBJECT
public:
    // paramEmpresa goes to the hidden field txtParamEmpresa.
    static void open(QWidget *caller, const QString &paramEmpresa);
    explicit frmGridLogGTP(QWidget *caller = nullptr);

    bool queryPending() const { return m_queryPending; }
    void runQuery();

protected:
    void showEvent(QShowEvent *event) override;
    void chooseRow(int) override {}

private:
    QLineEdit *txtParamEmpresa;
    bool m_queryPending = true;
};

} // namespace gtr
