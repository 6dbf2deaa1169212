#pragma once

#include "GridExport.h"
#include "Screen.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace gtr {

// "Gera Arquivo da Consulta": writes the grid of the consultation that opened it into a
// delimited or fixed-width text file. The source is fixed when the window opens.
class frmTabExpGrid : public Screen {
    Q_OBJECT
public:
    using GridSource = std::function<ExportGrid()>;
    using KindSource = std::function<ExportSource()>;
    frmTabExpGrid(GridSource grid, KindSource kind, QWidget *parent = nullptr);

    // Double-click or Enter in txtArqLog: the file dialog.
    void chooseFile();
    // "&Gera Arquivo"; false when a check refused or the file could not be written.
    bool geraArquivo();
    void limpar();

    QLineEdit *txtArqLog;
    QCheckBox *chkSemAcento;
    QCheckBox *chkDelimitar;
    QLineEdit *txtDelimitador;
    QPushButton *cmdIncluir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridSource m_grid;
    KindSource m_kind;
    QString m_startFolder;
};

} // namespace gtr
