#pragma once

#include "data/DbError.h"
#include "shell/ui/Screen.h"

class QPushButton;
class QTableView;

namespace gtr {

class FormBuilder;
class GridModel;
struct ListReportJob;

// The shape the shell's list consults share ("Consulta Funções", "Consulta Notificações"): a
// caption with the user, the company and the server's time, a grid that keeps its room while
// hidden, the "&Imprimir", "&Consultar", "&Limpar", "&Fim" bar, a fixed child window with a
// title and a close button only, F2 on the grid copying the selection, and the guard that
// holds the buttons while a consult or a print runs. A consult states its fields, fills the
// grid and lays out its report.
class ConsultGridScreen : public Screen {
    Q_OBJECT
public:
    // "<title> - <matricula> (<company name, cut to companyChars when given>) - <server time>".
    static QString consultCaption(const SessionContext &context, const QString &title, int companyChars, const QDateTime &serverTime);

protected:
    ConsultGridScreen(Session &session, const QString &name, const QString &title, int companyChars, QWidget *parent);

    // The grid (hidden and disabled until a consult fills it) between the fields and the bar.
    void addGrid(FormBuilder &form, const QSize &minimum, const QString &hint);
    // The bar, its hints and its actions: "&Consultar" runs consult(), "&Limpar" clear(),
    // "&Imprimir" print(); "&Imprimir" starts disabled.
    void addButtons(FormBuilder &form);

    // "&Consultar": fills the grid; false when a database error ended the run.
    virtual bool consult() = 0;
    // "&Limpar".
    virtual void clear();
    // "&Imprimir"; false when the print was cancelled.
    virtual bool print() = 0;

    // Around a consult: the buttons held, the wait cursor, the grid hidden; then given back.
    void beginConsult();
    void endConsult(bool printable);
    // A database error of a consult: shown, and the run ends.
    bool consultFailed(const DbError &error);
    // The filled grid shown with its first row current and the focus.
    void showGrid();
    void hideGrid();
    // Prints the job with the buttons held; the focus goes to "&Fim" after a print.
    bool printJob(const ListReportJob &job);

    bool event(QEvent *event) override;
    void f2Pressed(QWidget *field) override;

    GridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdLimpar = nullptr;
    QPushButton *cmdFim = nullptr;
};

} // namespace gtr
