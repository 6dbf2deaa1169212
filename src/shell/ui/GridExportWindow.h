#pragma once

#include "services/GridExport.h"
#include "services/XlsxExport.h"
#include "shell/ui/Screen.h"

#include <QPointer>
#include <QRect>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gtr {

// "Gera Arquivo da Consulta": writes the grid of the consultation that opened it into a
// delimited or fixed-width text file. The source is fixed when the window opens.
class GridExportWindow : public Screen {
    Q_OBJECT
public:
    using GridSource = std::function<ExportGrid()>;
    using KindSource = std::function<ExportSource()>;
    // The export of a grid: the view's model and column widths, read when the file is written
    // (with the model's headings as the first row when withHeadings).
    GridExportWindow(Session &session, const QTableView *grid, bool withHeadings, KindSource kind, QWidget *parent = nullptr);
    GridExportWindow(Session &session, GridSource grid, KindSource kind, QWidget *parent = nullptr);

    // The export window of caller: a new one, or the one it already has brought forward, so a
    // consult has one export window at a time. It opens in caller's work area when caller is a
    // sub-window of one, else as a window of its own.
    static GridExportWindow *openFor(Session &session, QWidget *caller, const QTableView *grid, bool withHeadings, KindSource kind);
    static GridExportWindow *openFor(Session &session, QWidget *caller, GridSource grid, KindSource kind);
    // What the export reads from a grid view (ExportGridOf while the view lasts).
    static GridSource readingView(const QTableView *grid, bool withHeadings);
    // The grids of a spreadsheet (a path ending in ".xlsx"), one sheet each, read when the file
    // is written; without them the window's own grid is the one sheet, its first row bold.
    using SheetsSource = std::function<QList<XlsxSheet>()>;
    void setSheets(SheetsSource sheets) { m_sheets = std::move(sheets); }
    QList<XlsxSheet> spreadsheetSheets() const;
    // The consult that opened this window, while it lasts.
    QWidget *caller() const { return m_caller; }
    // Where the window goes: left and top both at (area height − window height) / 6, then moved
    // (and, when larger, shrunk) to lie inside the visible area.
    static QRect placement(const QRect &area, const QSize &window, const QSize &minimum = QSize());
    // The placement inside what shows of the work area (or of the screen).
    void placeInVisibleArea();

    // Double-click or Enter in txtArqLog: the file dialog.
    void chooseFile();
    // "&Gera Arquivo"; false when a check refused or the file could not be written.
    bool geraArquivo();
    void limpar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void activated(bool first) override;

private:
    QLineEdit *txtArqLog;
    QCheckBox *chkSemAcento;
    QCheckBox *chkDelimitar;
    QLineEdit *txtDelimitador;
    QPushButton *cmdIncluir;
    QPushButton *cmdLimpar;
    QPushButton *cmdFim;
    GridSource m_grid;
    KindSource m_kind;
    QString m_startFolder;
    QPointer<QWidget> m_caller;
    SheetsSource m_sheets;
};

} // namespace gtr
