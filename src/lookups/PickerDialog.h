#pragma once

#include <QDialog>
#include <QList>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QLabel;
class QTableWidget;

class QLayout;
class QPushButton;

namespace gtr {

class Session;

// What the look-up windows of this folder share: a grid named grdconsulta whose header click
// sorts (a column may sort on a hidden key column), hints on the status line, Esc closing,
// F2 in the grid copying the selection, and the double-click that chooses the row's code
// (chosenCode() after exec()).
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    // A window over parent that works in session.
    PickerDialog(Session &session, const QString &name, QWidget *parent);
    // Transitional, for the windows still opened through the hand-off: the target field is the
    // widget that had the focus inside caller when the window opened, and a choice is written
    // into it followed by an Enter key.
    PickerDialog(const QString &name, QWidget *caller);

    // Transitional, for the old entry points: the field that has the focus inside caller (the
    // application's focus widget without one), and the code written into it followed by an
    // Enter key, so its own validation runs.
    static QWidget *askingField(QWidget *caller);
    static void handBack(QWidget *field, const QString &code, bool sendEnter = true);

    QTableWidget *grid() const { return m_grid; }
    QLabel *statusLine() const { return m_status; }
    QWidget *target() const { return m_target; }
    void setTarget(QWidget *target) { m_target = target; }
    QString chosenCode() const { return m_chosen; }

protected:
    // The session the window works in.
    Session &m_session;

    // Creates the grid with the headers ("<" left, "^" centred: the alignment of the column).
    QTableWidget *createGrid(const QStringList &headers);
    void setSortKey(int column, int keyColumn) { m_sortKeys.insert(column, keyColumn); }
    void setSortableColumns(int first, int last)
    {
        m_firstSortable = first;
        m_lastSortable = last;
    }
    void setDescendingFirst(bool descending) { m_descendingNext = descending; }
    // Read-only lists: Enter in the grid closes the window instead of choosing the row.
    void setEnterCloses(bool closes) { m_enterCloses = closes; }
    // Shows hint on the status line while control has the focus.
    void addHint(QWidget *control, const QString &hint);
    // Enter in from moves the focus to to.
    void chainEnter(QWidget *from, QWidget *to);
    // A search window: the filter fields, the selection and kind frames side by side, the
    // grid, the buttons on the right and the status line with the double-click hint.
    void layOutSearch(QLayout *fields, QWidget *selection, QWidget *kinds, const QList<QPushButton *> &buttons);
    // A list window: the grid, the message with a "&Cancelar" button beside it, the status
    // line. Returns the button, focused and default.
    QPushButton *layOutList(const QString &message);

    // Empties the grid and hides it; hidden columns get width 0.
    void resetGrid(const QList<int> &hiddenColumns);
    // Appends one row; visible cells widen their columns.
    void addRow(const QStringList &texts);
    // Ends a fill: one blank row when empty, else the first row current and the grid focused.
    void finishGrid(int widenColumn = -1);
    // Rows with at least one non-blank cell (the blank row of an empty result is not one).
    int dataRows() const;

    // A double-click on a row with a code: hands the code back. Subclasses may hand back more.
    virtual void chooseRow(int row);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sortByColumn(int column);

    QTableWidget *m_grid = nullptr;
    QLabel *m_status;
    QPointer<QWidget> m_target;
    QString m_chosen;
    QList<Qt::Alignment> m_alignments;
    QHash<QWidget *, QString> m_hints;
    QHash<QWidget *, QWidget *> m_enterChain;
    QHash<int, int> m_sortKeys;
    int m_firstSortable = 0;
    int m_lastSortable = -1;
    bool m_descendingNext = false;
    bool m_enterCloses = false;
};

} // namespace gtr
