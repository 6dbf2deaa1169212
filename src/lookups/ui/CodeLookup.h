#pragma once

#include "lookups/LookupRequest.h"
#include "shell/ui/GridModel.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace gtr {

class Session;

// The generic look-up: lists the codes and names a statement returns under a caption and
// answers the chosen code. A choice is Enter or a double-click on a row; Esc or "&Cancelar"
// closes without one.
//
// From a screen, on F2 in a code field:
//     acceptLookup(txtEmpresa, CodeLookup::choose(m_session, this,
//                  {QStringLiteral("Selecione uma Empresa"), companyLookupSql(...), {}}));
class CodeLookup : public QDialog {
    Q_OBJECT
public:
    // Opens the look-up modally over parent and returns the chosen code, or nothing when it was
    // closed without a choice. The caller puts the code where it belongs (Screen::acceptLookup).
    static std::optional<QString> choose(Session &session, QWidget *parent, const LookupRequest &request);
    // The window choose() shows, for tests that drive it shown non-modally.
    CodeLookup(Session &session, const LookupRequest &request, QWidget *parent = nullptr);

    void setHeaders(const QStringList &headers);
    QTableView *grid() const { return m_grid; }
    const GridModel *rows() const { return m_model; }
    // The code handed back, empty while nothing was chosen.
    QString chosenCode() const { return m_chosen; }
    bool loadPending() const { return m_loadPending; }

    // Runs the statement into the grid; done once per opening, right after the first show.
    void loadGrid();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseRow(int row);

    GridModel *m_model;
    QTableView *m_grid;
    QLabel *m_mensagem;
    QPushButton *m_fim;
    QLabel *m_comentario;
    QString m_chosen;
    bool m_loadPending = true;
    bool m_relaidOut = false;
    Session &m_session;
    QString m_sql;
};

} // namespace gtr
