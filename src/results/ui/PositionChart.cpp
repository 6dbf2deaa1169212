/*
 * Shows a chart of monthly series in a window that open keeps as the only live one, through a
 * guarded pointer. open builds the window, loads its data with LoadChartData and places it in the
 * main window's MDI area, or shows it on its own when the caller has no MainWindow. drawChart
 * rebuilds the whole chart on every style change. It adds one bar set or line per series, plus a
 * dashed best-fit trend per series whose legend marker is hidden, and sizes the value axis to
 * cover both. A double-click on the chart viewport goes through the event filter and prints the
 * chart into the middle half of the page.
 */
#include "results/ui/PositionChart.h"

#include "data/DbSession.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "data/Session.h"
#include "services/ui/WidgetReportWriter.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/ScreenConventions.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QValueAxis>
#include <QVBoxLayout>

namespace gtr {

namespace {

// Null until a window is open, and null again once that window is deleted (WA_DeleteOnClose on
// close, or the failed-load delete in open), so the next open builds a fresh one.
QPointer<PositionChart> g_instance;

QColor paletteColor(int index)
{
    static const QRgb colors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                                    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Only the low four bits choose the colour, so indexes wrap: 17 gives the same colour as 1,
    // and 16 the same as 0.
    return QColor(colors[index & 15]);
}

// The pictures of the three style buttons.
QIcon styleIcon(PositionChart::Style style)
{
    // Same size as the icon size set in styleButton, so the picture is not scaled.
    QPixmap pixmap(32, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colors[3] = {paletteColor(1), paletteColor(4), paletteColor(2)};
    const int sizes[3] = {10, 18, 14};
    // Barra stacks three horizontal bars 7 pixels apart, each sizes+8 long. Coluna stands three
    // columns 9 pixels apart on y=22. Linha draws nothing in this loop.
    for (int i = 0; i < 3; ++i) {
        if (style == PositionChart::Style::Barra)
            p.fillRect(3, 3 + i * 7, sizes[i] + 8, 5, colors[i]);
        else if (style == PositionChart::Style::Coluna)
            p.fillRect(4 + i * 9, 22 - sizes[i], 6, sizes[i], colors[i]);
    }
    if (style == PositionChart::Style::Linha) {
        p.setPen(QPen(colors[0], 2));
        p.drawPolyline(QPolygon({QPoint(3, 20), QPoint(11, 12), QPoint(19, 15), QPoint(29, 4)}));
        p.setPen(QPen(colors[1], 2));
        p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(11, 16), QPoint(19, 10), QPoint(29, 18)}));
    }
    // The two axis strokes along the bottom and left edges are drawn for every style.
    p.setPen(Qt::black);
    p.drawLine(2, 23, 31, 23);
    p.drawLine(2, 0, 2, 23);
    return QIcon(pixmap);
}

QPushButton *styleButton(QWidget *parent, const char *name, const QString &tip, PositionChart::Style style)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setIcon(styleIcon(style));
    b->setIconSize(QSize(32, 24));
    // The fixed 43x31 button leaves a margin around the 32x24 icon.
    b->setFixedSize(43, 31);
    return b;
}

} // namespace

PositionChart::PositionChart(Session &session, QWidget *parent) : Screen(session, QStringLiteral("frmGrafPosição"), parent)
{
    setClosesOnEscape(true);
    setHelpTopic(QStringLiteral("frmGrafPosicao"));
    grpConsulta = new QChartView(new QChart, this);
    grpConsulta->setObjectName(QStringLiteral("grpConsulta"));
    grpConsulta->setToolTip(QStringLiteral("Imprima clicando duas vezes com o mouse"));
    grpConsulta->setRenderHint(QPainter::Antialiasing);
    // The filter sits on the viewport because QChartView, as a graphics view, receives its mouse
    // events there; eventFilter turns a double-click into a print.
    grpConsulta->viewport()->installEventFilter(this);
    cmdBarra = styleButton(this, "cmdBarra", QStringLiteral("Grafico de Barras"), Style::Barra);
    cmdColuna = styleButton(this, "cmdColuna", QStringLiteral("Grafico de Colunas"), Style::Coluna);
    cmdLinha = styleButton(this, "cmdLinha", QStringLiteral("Grafico de Linhas"), Style::Linha);
    cmdFim = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdFim->setObjectName(QStringLiteral("cmdFim"));

    FormBuilder form(this);
    form.layout()->setContentsMargins(0, 0, 8, 0);
    form.wide(grpConsulta, 1);
    form.buttons({cmdFim}, {cmdBarra, cmdColuna, cmdLinha});

    connect(cmdBarra, &QPushButton::clicked, this, [this] { setStyle(Style::Barra); });
    connect(cmdColuna, &QPushButton::clicked, this, [this] { setStyle(Style::Coluna); });
    connect(cmdLinha, &QPushButton::clicked, this, [this] { setStyle(Style::Linha); });
    connect(cmdFim, &QPushButton::clicked, this, &Screen::closeScreen);
    addControl(cmdFim, QString());
    resize(sizeHint());
}

// 10860 x 5985 twips.
QSize PositionChart::sizeHint() const { return {724, 399}; }

PositionChart::~PositionChart() = default;

PositionChart *PositionChart::instance() { return g_instance; }

PositionChart *PositionChart::open(Session &session, QWidget *caller, const ChartRequest &request, const QString &caption)
{
    // A second open only retitles the existing window; its request is ignored, so the chart keeps
    // its first data.
    if (g_instance) {
        g_instance->setWindowTitle(caption);
        return g_instance;
    }
    auto *window = new PositionChart(session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    // The pointer is set before loading; if the load fails, the delete below clears it again
    // through QPointer.
    g_instance = window;
    bool loaded = false;
    {
        // The wait cursor is scoped to the load alone.
        WaitCursor wait;
        loaded = window->load(request);
    }
    if (!loaded) {
        delete window;
        EndRun(session);
        return nullptr;
    }
    auto *main = caller ? qobject_cast<MainWindow *>(caller->window()) : nullptr;
    // Falls back to 768 pixels without a primary screen. Example: screen 1040, window 399 gives
    // (1040-399)/6 = 106 pixels from left and top. A window taller than the screen is clamped to
    // 0.
    const int screenHeight = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry().height() : 768;
    const int offset = std::max(0, (screenHeight - window->height()) / 6);
    if (main) {
        QMdiSubWindow *sub = main->workArea()->addSubWindow(window);
        sub->move(offset, offset);
        sub->show();
    } else {
        window->move(offset, offset);
        window->show();
    }
    return window;
}

bool PositionChart::load(const ChartRequest &request)
{
    m_baseDate = request.baseDate;
    // Fills m_data. On failure the error is shown and false is returned, so open deletes the
    // window.
    const ChartLoad load = LoadChartData(m_session.db(), request, m_data, quotationCachingConverter(m_session));
    if (!load.ok) {
        ShowErrorBox(m_session, load.error);
        return false;
    }
    // Each load starts in the Initial style whatever style was shown before.
    m_style = Style::Initial;
    drawChart();
    return true;
}

QChart *PositionChart::chart() const { return grpConsulta->chart(); }

void PositionChart::setStyle(Style style)
{
    m_style = style;
    drawChart();
}

void PositionChart::drawChart()
{
    // A fresh chart per drawing: axes removed from a chart leave their pictures behind.
    QChart *previous = chart();
    auto *c = new QChart;
    grpConsulta->setChart(c);
    // The old chart is deleted only after the view holds the new one. Deleting it also deletes the
    // series it owned, which is why m_fitLines, whose pointers belonged to it, is cleared.
    delete previous;
    m_fitLines.clear();
    // In Initial the unit note is the chart title and both axis titles stay empty. Other styles
    // move the note to the value axis and name the month axis "Mês".
    c->setTitle(m_style == Style::Initial ? QStringLiteral("(em milhares)") : QString());
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);
    // Axis and value labels in the module's regional format ("1.200,00"), as every screen.
    c->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c->setLocalizeNumbers(true);

    // Barra is the only horizontal style: months go on the left axis and values on the bottom.
    const bool horizontal = m_style == Style::Barra;
    auto *months = new QBarCategoryAxis;
    months->append(chartPointLabels(m_baseDate));
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.2f"));
    const QString unitTitle = m_style == Style::Initial ? QString() : QStringLiteral("(em milhares)");
    const QString monthTitle = m_style == Style::Initial ? QString() : QStringLiteral("Mês");
    months->setTitleText(monthTitle);
    values->setTitleText(unitTitle);
    c->addAxis(months, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);

    double low = 0;
    double high = 0;
    QAbstractBarSeries *bars = nullptr;
    // Values beside every point stay readable for a few series only; beyond that they overlap.
    const bool valueLabels = m_data.series.size() <= 3;
    if (m_style != Style::Linha) {
        // Initial, Barra and Coluna all use bars, with Initial taking the vertical QBarSeries.
        // Only Linha makes line series.
        bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries) : new QBarSeries;
        bars->setLabelsVisible(valueLabels);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        bars->setLabelsFormat(QStringLiteral("@value"));
    }
    for (int s = 0; s < m_data.series.size(); ++s) {
        const ChartSeries &series = m_data.series.at(s);
        // Colours follow the series position counted from 1 through chartColorIndex, then wrap in
        // paletteColor.
        const QColor color = paletteColor(chartColorIndex(s + 1));
        QVector<double> points;
        for (const Money &m : series.values)
            points << m.toString(2).toDouble();
        // low and high start at 0, so the value axis always includes zero. Example: values 5 to 9
        // give a range of 0 to 9.
        for (double v : std::as_const(points)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (bars) {
            auto *set = new QBarSet(series.legend);
            set->setColor(color);
            set->setBorderColor(color);
            for (double v : std::as_const(points))
                set->append(v);
            bars->append(set);
        } else {
            auto *line = new QLineSeries;
            line->setName(series.legend);
            line->setColor(color);
            line->setPointsVisible(true);
            line->setPointLabelsVisible(valueLabels);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
            for (int p = 0; p < points.size(); ++p)
                line->append(p, points.at(p));
            c->addSeries(line);
            // The chart's theme colours a series as it is added.
            line->setColor(color);
            line->attachAxis(months);
            line->attachAxis(values);
        }
        // The trend over the six months, drawn over the bars or lines of its series.
        const BestFit fit = bestFitLine(points);
        auto *trend = new QLineSeries;
        trend->setName(series.legend);
        QPen pen(color, 1.5, Qt::DashLine);
        trend->setPen(pen);
        // The fit is evaluated at positions 1..n but plotted at category index p-1. In Barra x and
        // y are swapped so the trend runs along the left month axis. Its points also widen
        // low/high so the dashed line is not clipped.
        for (int p = 1; p <= points.size(); ++p) {
            const double y = fit.at(p);
            low = std::min(low, y);
            high = std::max(high, y);
            if (horizontal)
                trend->append(y, p - 1);
            else
                trend->append(p - 1, y);
        }
        // Trends are collected and added only after the bar series below, so they are drawn on top
        // of the bars.
        m_fitLines << trend;
    }
    if (bars) {
        c->addSeries(bars);
        bars->attachAxis(months);
        bars->attachAxis(values);
    }
    for (QLineSeries *trend : std::as_const(m_fitLines)) {
        // The pen is kept and set again because adding a series lets the theme recolour it, as
        // with the lines above.
        const QPen pen = trend->pen();
        c->addSeries(trend);
        trend->setPen(pen);
        trend->attachAxis(months);
        trend->attachAxis(values);
        // Each trend shares its series' legend name, so its marker is hidden to list every series
        // once.
        for (QLegendMarker *marker : c->legend()->markers(trend))
            marker->setVisible(false);
    }
    // Flat data, such as all zeros, would give an empty range; widening by one gives 0..1.
    if (high == low)
        high = low + 1;
    values->setRange(low, high);
    // Rounds the range outward to tidy tick values.
    values->applyNiceNumbers();
    grpConsulta->setVisible(true);
}

QString PositionChart::bottomTitle() const
{
    // The first horizontal axis is the value axis in Barra and the month axis in the other styles.
    const auto axes = chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

QString PositionChart::leftTitle() const
{
    const auto axes = chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

bool PositionChart::paintChart(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Uses the full page width and the middle half of the height, starting a quarter down. Aspect
    // ratio is ignored, so the chart is stretched to that band.
    const QRectF target(0, printer.height() / 4.0, printer.width(), printer.height() / 2.0);
    grpConsulta->render(&painter, target, grpConsulta->viewport()->rect(), Qt::IgnoreAspectRatio);
    painter.end();
    return true;
}

bool PositionChart::printChart()
{
    PrintRequest request;
    request.caption = windowTitle();
    request.landscape = false;
    // The callback holds a guarded pointer, so a render after this window is gone draws nothing.
    QPointer<PositionChart> self(this);
    request.render = [self](QPrinter *printer) {
        if (self)
            self->paintChart(*printer);
    };
    const PrintChoice choice = m_session.prompter().choosePrinter(request);
    if (!choice.accepted)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!SetupPrinter(m_session.prompter(), printer, choice, OrientationPortrait))
        return false;
    // A failed painter start on the printer ends in error 482.
    if (!paintChart(printer)) {
        // The window stays open; only this print ends.
        ShowErrorBox(m_session, moduleError(482, QStringLiteral("Erro de impressora")));
        EndPrintJob();
        return false;
    }
    // The print job is ended after both a paint and a failed paint, but not when the choice is
    // cancelled or printer setup fails.
    EndPrintJob();
    return true;
}

bool PositionChart::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the viewport is consumed after printing; every other event goes on to
    // Screen.
    if (grpConsulta && watched == grpConsulta->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        printChart();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

} // namespace gtr
