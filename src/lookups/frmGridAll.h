#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace gtr {

class Session;

// What a look-up lists: its caption, the statement (columns Codigo and Nome, or the first two,
// in the order to show) and, when given, the headings of the two columns.
struct LookupRequest {
    QString caption;
    QString sql;
    QStringList headers;
};

// The generic look-up: lists the codes and names returned by handOff().lookupSql under the
// caption handOff().lookupCaption, and hands the chosen code back to the field that asked.
//
// Usage from a screen, on F2 in a code field:
//     handOff().lookupCaption = QStringLiteral("Selecione uma Empresa");
//     handOff().lookupSql = ...;           // columns Codigo and Nome, in the order to show
//     frmGridAll::open(this);
// The choice (Enter or double-click on a row) is written into the widget that has the focus
// inside caller, and that widget then receives an Enter key press, so its own validation runs
// once the look-up has closed. Esc or "&Cancelar" closes without choosing.
class frmGridAll : public QDialog {
    Q_OBJECT
public:
    // Opens the look-up modally over parent and returns the chosen code, or nothing when it was
    // closed without a choice. The caller puts the code where it belongs (Screen::acceptLookup).
    static std::optional<QString> choose(Session &session, QWidget *parent, const LookupRequest &request);
    // The window choose() shows, for tests that drive it shown non-modally.
    frmGridAll(Session &session, const LookupRequest &request, QWidget *parent = nullptr);

    // Opens the look-up modally over caller and returns when it closes. headers replaces the
    // grid's default column titles when given.
    static void open(QWidget *caller, const QStringList &headers = {});

    // The window for a non-modal show (tests) or a caller's own exec(). The target field is
    // the widget that has the focus inside caller (the application's focus widget without one).
    explicit frmGridAll(QWidget *caller = nullptr);

    void setHeaders(const QStringList &headers);
    QWidget *target() const { return m_target; }
    void setTarget(QWidget *target) { m_target = target; }
    QTableWidget *grid() const { return m_grid; }
    // The code handed back, empty while nothing was chosen.
    QString chosenCode() const { return m_chosen; }
    bool loadPending() const { return m_loadPending; }

    // Runs the hand-off query into the grid; done once per opening, right after the first show.
    void loadGrid();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sortByColumn(int column);
    void chooseRow(int row);

    QTableWidget *m_grid;
    QLabel *m_mensagem;
    QPushButton *m_fim;
    QLabel *m_comentario;
    QPointer<QWidget> m_target;
    QString m_chosen;
    bool m_loadPending = true;
    bool m_relaidOut = false;
    bool m_sortDescendingNext = false;
    Session *m_session = nullptr;
    QString m_sql;
};

} // namespace gtr
