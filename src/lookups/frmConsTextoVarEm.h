#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace gtr {

// One long text (a message body) in a locked, scrolling box: the first column of the first row
// of handOff().lookupSql, under the caption handOff().lookupCaption. Control characters, line
// breaks included, show as blanks. Esc and "&Voltar" close it.
class frmConsTextoVarEm : public QDialog {
    Q_OBJECT
public:
    static void open(QWidget *caller);
    explicit frmConsTextoVarEm(QWidget *caller = nullptr);

    QString text() const;

private:
    void load();

    QPlainTextEdit *txtObservacoes;
};

} // namespace gtr
