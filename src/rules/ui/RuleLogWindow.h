#pragma once

#include "lookups/ui/PickerDialog.h"
#include "lookups/LookupRequest.h"

class QLineEdit;

namespace gtr {

class Session;

// The change log of one rule set (frmGridLogGTP), newest first: runs the request's statement
// under its caption. Only reads; Enter and Esc close it.
class RuleLogWindow : public PickerDialog {
    Q_OBJECT
public:
    // Shows the log modally over parent; paramEmpresa goes to the hidden field txtParamEmpresa.
    static void show(Session &session, const LookupRequest &request, QWidget *parent, const QString &paramEmpresa);
    RuleLogWindow(Session &session, const LookupRequest &request, QWidget *parent = nullptr);


protected:
    void fill() override;
    void chooseRow(int) override {}

private:
    QString m_sql;
    QLineEdit *txtParamEmpresa;
};

} // namespace gtr
