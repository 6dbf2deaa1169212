#pragma once

#include "shell/ui/ConsultGridScreen.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace gtr {

// "Consulta Funções": the suite's functions the user may reach, found by a piece of their
// description, this module's own in red; a listed menu heading opens that menu of the main
// window.
class FunctionsConsultScreen : public ConsultGridScreen {
    Q_OBJECT
public:
    explicit FunctionsConsultScreen(Session &session, QWidget *parent = nullptr);

    // F2 in the search field opens the generic look-up, which lives above this layer: the
    // desktop program installs it. It answers the chosen description, or nothing. Without one
    // F2 is swallowed there.
    using LookupChooser =
        std::function<std::optional<QString>(Session &session, QWidget *parent, const QString &caption, const QString &sql)>;
    static void setLookupChooser(LookupChooser chooser);

    // A double-click on a data row; answers the menu it opened (nullptr when none).
    QMenu *openRowMenu(int row, const QPoint &globalPos);

protected:
    void f2Pressed(QWidget *field) override;
    void fieldEntered(QWidget *control) override;
    void fieldLeft(QWidget *control) override;

private:
    // "&Consultar": the functions whose description matches the search.
    bool consult() override;
    // "&Limpar": the search back to its start.
    void clear() override;
    // "&Imprimir".
    bool print() override;
    void checkBoxClicked();
    void prepareGrid();
    void addGridRow(const QString &text, const QString &modulo, const QString &funcao, const QString &nome, bool heading, bool red);

    QHash<QWidget *, QString> m_fieldHints;
    QLineEdit *txtFuncaoInicial = nullptr;
    QLineEdit *txtArqMatr = nullptr;
    QLineEdit *txtArqMenu = nullptr;
    QCheckBox *chkTodos = nullptr;
    QCheckBox *chkModuloAtual = nullptr;
    QLabel *lblCorAtual = nullptr;
    QLabel *lblAtual = nullptr;
};

} // namespace gtr
