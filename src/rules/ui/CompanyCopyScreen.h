#pragma once

#include "rules/DisregardedCategories.h"
#include "shell/ui/Screen.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace gtr {

// "Copiar Informações para outras Empresas" (frmTabGtrCopT): copies the categories to disregard
// of the company's default unit to the default unit of the other companies the user may act for.
class CompanyCopyScreen : public Screen {
    Q_OBJECT
public:
    explicit CompanyCopyScreen(Session &session, QWidget *parent = nullptr);
    ~CompanyCopyScreen() override;

    // The table the opener asks to copy; with "UNIDADECATEGORIA" the opener is enabled again
    // when this window closes.
    void setTable(const QString &code, const QString &name, QWidget *opener);

protected:
    void f2Pressed(QWidget *field) override;

private:
    // "&Incluir".
    void copyToCompanies();
    // "&Limpar".
    void clearRange();

    DisregardedCategories m_store;
    QPointer<QWidget> m_opener;
    QLineEdit *txtCodigo;
    QLineEdit *txtNome;
    QLineEdit *txtEmpresaInicial;
    QLineEdit *txtEmpresaFinal;
    QPushButton *cmdIncluir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
};

} // namespace gtr
