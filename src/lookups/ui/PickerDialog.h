#pragma once

#include "shell/ui/GridModel.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

class RecordSet;
class Session;

// What the look-up windows of this folder share: a grid named grdconsulta over a GridModel
// whose header click sorts, hints on the status line, Esc closing, F2 in the grid copying the
// selection, and the double-click that chooses the row's code (chosenCode() after exec()).
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    // A window over parent that works in session.
    PickerDialog(Session &session, const QString &name, QWidget *parent);

    QTableView *grid() const { return m_grid; }
    const GridModel *rows() const { return m_model; }
    QLabel *statusLine() const { return m_status; }
    QString chosenCode() const { return m_chosen; }
    // True until a window that loads after it shows has run its statement.
    bool loadPending() const { return m_loadPending; }
    // Runs the window's statement into the grid now (done once after the first show).
    void load();
    // Shows the window modally; the chosen code, or nothing when it closed without a choice.
    std::optional<QString> chooseCode();

protected:
    // The session the window works in.
    Session &m_session;

    // Creates the grid with the headers ("<" left, "^" centred: the alignment of the column).
    QTableView *createGrid(const QStringList &headers);
    void setSortableColumns(int first, int last)
    {
        m_firstSortable = first;
        m_lastSortable = last;
    }
    void setDescendingFirst(bool descending) { m_descendingFirst = descending; }
    // Read-only lists: Enter in the grid closes the window instead of choosing the row.
    void setEnterCloses(bool closes) { m_enterCloses = closes; }
    // Shows hint on the status line while control has the focus.
    void addHint(QWidget *control, const QString &hint);
    // Enter in from moves the focus to to.
    void chainEnter(QWidget *from, QWidget *to);
    // Filter fields in Enter order, each with its hint; Enter in the last moves to next.
    void chainFilters(const QList<std::pair<QWidget *, QString>> &fields, QWidget *next);
    // The pieces of a search window: a filter field, a label, a button that Enter does not press,
    // and a frame of check boxes named prefix(i) for i from first on, columns of them to a row,
    // each showing hint (boxes[i] receives box i).
    QLineEdit *filterField(const QString &name, int maxLength);
    QLabel *filterLabel(const QString &name, const QString &text);
    QPushButton *searchButton(const QString &text, const QString &name);
    QGroupBox *optionFrame(const QString &title, const QString &name, const QString &prefix, int first, const QStringList &texts,
                           int columns, const QString &hint, QCheckBox **boxes);
    // A search window: the filter fields, the selection and kind frames side by side, the
    // grid, the buttons on the right and the status line with the double-click hint.
    void layOutSearch(QLayout *fields, QWidget *selection, QWidget *kinds, const QList<QPushButton *> &buttons);
    // A list window: the grid, the message with a "&Cancelar" button beside it, the status
    // line. Returns the button, focused and default.
    QPushButton *layOutList(const QString &message);

    // The window fills its grid once, right after it first shows (load() runs fill()).
    void loadAfterShow() { m_loadPending = true; }
    virtual void fill() {}
    // A column's width when the grid is emptied (in twips), instead of its heading's.
    void setStartWidth(int column, int twips) { m_startWidths.insert(column, twips); }

    // The texts shown when a result is larger than the grid can hold.
    static QString partShownText();
    static QString narrowSearchText();
    // Runs sql and, when it succeeds, empties the grid and appends one row per result row
    // (rowOf reads it). False, with the error box shown and the grid left as it was, when the
    // statement fails; "no current row" is an empty result.
    bool fillGrid(const QString &sql, const std::function<GridRow(const RecordSet &)> &rowOf, const QString &tooMuch = partShownText());

    // Empties the grid and hides it.
    void resetGrid();
    // Appends one row; visible cells widen their columns.
    void addRow(const GridRow &cells);
    // Ends a fill: one blank row when empty, else the first row current and the grid focused.
    void finishGrid(int widenColumn = -1);
    // Rows with at least one non-blank cell (the blank row of an empty result is not one).
    int dataRows() const;
    // The text of a cell ("" outside the grid).
    QString cellText(int row, int column) const { return m_model->text(row, column); }

    // A double-click on a row with a code: keeps the code and closes. Subclasses may keep more.
    virtual void chooseRow(int row);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    GridModel *m_model;
    QTableView *m_grid = nullptr;
    QLabel *m_status;
    QString m_chosen;
    QHash<QWidget *, QString> m_hints;
    QHash<QWidget *, QWidget *> m_enterChain;
    QHash<int, int> m_startWidths;
    int m_firstSortable = 0;
    int m_lastSortable = -1;
    bool m_descendingFirst = false;
    bool m_enterCloses = false;
    bool m_loadPending = false;
};

} // namespace gtr
