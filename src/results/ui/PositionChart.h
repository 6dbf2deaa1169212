#pragma once

#include "results/ChartData.h"
#include "shell/ui/Screen.h"

#include <QList>

class QChart;
class QChartView;
class QLineSeries;
class QPrinter;
class QPushButton;

namespace gtr {

// "frmGrafPosição" (PositionChart): the six-month evolution of the monthly results, one series per
// application, as horizontal bars, columns or lines with a best-fit line per series. The data
// come from ChartData; this window draws and prints them.
class PositionChart : public Screen {
    Q_OBJECT
public:
    enum class Style { Initial, Barra, Coluna, Linha };

    explicit PositionChart(Session &session, QWidget *parent = nullptr);
    ~PositionChart() override;

    // The one chart window: opens it as a child of the main window and loads it, or, when it is
    // open already, only rewrites its caption. Null when loading failed (the run then ends).
    static PositionChart *open(Session &session, QWidget *caller, const ChartRequest &request, const QString &caption);
    static PositionChart *instance();

    // Reads the view and draws the chart; false (after the error box) when the read failed.
    bool load(const ChartRequest &request);
    void setStyle(Style style);
    Style style() const { return m_style; }
    const ChartData &data() const { return m_data; }
    QChart *chart() const;
    QString bottomTitle() const;
    QString leftTitle() const;
    // The best-fit line drawn for each series, in series order.
    const QList<QLineSeries *> &fitLines() const { return m_fitLines; }
    // Double-click on the chart: the print dialog, portrait required; false when nothing printed.
    bool printChart();
    // Paints the chart at a quarter of the page height, page-wide and half a page high.
    bool paintChart(QPrinter &printer);
    // The designed size: a child window of the main window takes it instead of the layout's minimum.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawChart();

    QChartView *grpConsulta = nullptr;
    QPushButton *cmdBarra;
    QPushButton *cmdColuna;
    QPushButton *cmdLinha;
    QPushButton *cmdFim;

    ChartData m_data;
    QDate m_baseDate;
    Style m_style = Style::Initial;
    QList<QLineSeries *> m_fitLines;
};

} // namespace gtr
