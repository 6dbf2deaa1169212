#pragma once

#include "lookups/ui/PickerDialog.h"

#include <QList>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Selecione uma Categoria": categories of the suite found by codes, descriptions, account,
// class, state, permissions and the modules of the company that use them.
class CategoryLookup : public PickerDialog {
    Q_OBJECT
public:
    // Opens the picker modally over parent with the given "Atributos" options (1 to 6) ticked;
    // the chosen category's code, or nothing when it closed without a choice.
    static std::optional<QString> choose(Session &session, QWidget *parent, const QList<int> &attributes);
    CategoryLookup(Session &session, const QList<int> &attributes, QWidget *parent = nullptr);

    QCheckBox *attributeOption(int index) const { return CheckTipo[index]; }
    // "&Processar": false when refused (neither "Despesa" nor "Receita" ticked).
    bool query();

private:
    QLineEdit *txtCodigo;
    QLineEdit *txtCodigoAlt;
    QLineEdit *txtNome;
    QLineEdit *txtRazao;
    QLineEdit *txtContaContabil;
    QLineEdit *txtGrupo;
    QCheckBox *chkSituacao[4];
    QCheckBox *CheckTipo[7] = {};
    QPushButton *cmdConsultar;
    QPushButton *cmdFim;
};

} // namespace gtr
