#pragma once

#include "DisregardedCategories.h"
#include "Screen.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace gtr {

// "Copiar Informações para outras Empresas": copies the categories to disregard of the
// company's default unit to the default unit of the other companies the user may act for.
class frmTabGtrCopT : public Screen {
    Q_OBJECT
public:
    explicit frmTabGtrCopT(QWidget *parent = nullptr);
    ~frmTabGtrCopT() override;

    // The table the opener asks to copy; with "UNIDADECATEGORIA" the opener is enabled again
    // when this window closes.
    void setTable(const QString &code, const QString &name, QWidget *opener);
    DisregardedCategories &store() { return m_store; }
    // "&Incluir": false when refused or the run did not commit.
    bool incluir();
    void limpar();

protected:
    void f2Pressed(QWidget *field) override;
    bool event(QEvent *event) override;

private:
    void setExitButtons(bool enabled);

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
