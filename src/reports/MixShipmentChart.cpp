/*
 * Builds the mix shipment chart from the texts of a main grid, one category per month row from
 * TForm9::kFirstMonthRow to kLastMonthRow, labelled from column 0. A stacked bar series takes each
 * member's virgin set, then each member's recycled set, with values from the columns
 * TMixShipmentCols finds in the grid. The oil and power lines go on separate right-hand axes,
 * while the bars share the month axis and a left axis scaled to the highest stacked month.
 */
#include "reports/MixShipmentChart.h"

#include "platform/ChartWindow.h"
#include "platform/StringGridModel.h"
#include "reports/ReportCommon.h"
#include "reports/Unit9.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// The grid row of the member names.
constexpr int kNameRow = 1;

// A grid cell read as a number through CellFigure, so bars, lines and axis limits read cells the
// same way.
double Figure(const TStringGridModel &grid, int col, int row)
{
    return CellFigure(grid, col, row).ToDouble();
}

// A month row's label "yyyy/mm" as the axis shows it, "m月".
QString MonthCategory(const QString &label)
{
    // "2024/04" gives section "04", month 4 and "4月"; a label with no month part gives 0 and is
    // shown unchanged.
    const int month = label.section(QLatin1Char('/'), 1, 1).toInt();
    return month > 0 ? QStringLiteral("%1月").arg(month) : label;
}

QBarSet *MonthSet(const TStringGridModel &grid, int col, const QString &name, const QColor &colour)
{
    auto *set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    // One value per month row, so the set's index i matches the i-th month category.
    for (int row = TForm9::kFirstMonthRow; row <= TForm9::kLastMonthRow; ++row)
        set->append(Figure(grid, col, row));
    return set;
}

QLineSeries *PerTonneLine(const TStringGridModel &grid, int col, const QString &name, const QColor &colour,
                          Qt::PenStyle style)
{
    auto *line = new QLineSeries;
    line->setName(name);
    QPen pen(colour, 3, style);
    line->setPen(pen);
    line->setPointsVisible(true);
    // Empty cells add no point; x is the month's index from 0 (the third month row gives x = 2),
    // matching the bar category positions.
    for (int row = TForm9::kFirstMonthRow; row <= TForm9::kLastMonthRow; ++row)
        if (!grid.Cells(col, row).trimmed().isEmpty())
            line->append(row - TForm9::kFirstMonthRow, Figure(grid, col, row));
    return line;
}

} // namespace

QString VirginSetName(const QString &member)
{
    return member + QStringLiteral(" バージン");
}

QString RecycledSetName(const QString &member)
{
    return member + QStringLiteral(" リサイクル");
}

QChart *MakeMixShipmentChart(const TStringGridModel &grid, const QString &title)
{
    const TMixShipmentCols cols = TMixShipmentCols::Of(grid);
    auto *chart = new QChart;

    QStringList months;
    for (int row = TForm9::kFirstMonthRow; row <= TForm9::kLastMonthRow; ++row)
        months << MonthCategory(grid.Cells(0, row));

    // Virgin parts at the bottom of each bar, the recycled parts above them.
    auto *bars = new QStackedBarSeries;
    for (int i = 0; i < cols.k; ++i)
        bars->append(MonthSet(grid, cols.Virgin(i), VirginSetName(grid.Cells(cols.Virgin(i), kNameRow)), MemberColour(i)));
    for (int i = 0; i < cols.k; ++i)
        bars->append(MonthSet(grid, cols.Recycled(i), RecycledSetName(grid.Cells(cols.Recycled(i), kNameRow)),
                              LightShade(MemberColour(i))));
    chart->addSeries(bars);

    auto *oil = PerTonneLine(grid, cols.OilPerTonne(), QStringLiteral("重油 (L/t)"), Qt::black, Qt::SolidLine);
    auto *power = PerTonneLine(grid, cols.PowerPerTonne(), QStringLiteral("電力 (KW/t)"), QColor(110, 110, 110), Qt::DashLine);
    chart->addSeries(oil);
    chart->addSeries(power);

    auto *monthAxis = new QBarCategoryAxis;
    monthAxis->append(months);
    chart->addAxis(monthAxis, Qt::AlignBottom);

    // The axis top comes from the two subtotal columns (120 virgin + 30 recycled gives 150), not
    // from adding the sets; starting at 0 keeps the top at least 0.
    double highestShipped = 0;
    for (int row = TForm9::kFirstMonthRow; row <= TForm9::kLastMonthRow; ++row)
        highestShipped = std::max(highestShipped, Figure(grid, cols.VirginSubtotal(), row) + Figure(grid, cols.RecycledSubtotal(), row));
    auto *shippedAxis = ChartValueAxis(QStringLiteral("出荷量 (t)"), highestShipped);
    chart->addAxis(shippedAxis, Qt::AlignLeft);
    bars->attachAxis(monthAxis);
    bars->attachAxis(shippedAxis);

    // Each per-tonne figure on an axis of its own at the right: their sizes may differ by
    // orders of magnitude.
    for (QLineSeries *line : {oil, power}) {
        // Only points actually added count, so blank months do not affect the limit; a line with
        // no points gives 0.
        double highest = 0;
        for (const QPointF &point : line->points())
            highest = std::max(highest, point.y());
        auto *axis = ChartValueAxis(line->name(), highest);
        // The axis line takes its series' pen colour, so each right-hand axis can be matched to
        // its line.
        axis->setLinePenColor(line->pen().color());
        chart->addAxis(axis, Qt::AlignRight);
        line->attachAxis(monthAxis);
        line->attachAxis(axis);
    }

    StyleChart(chart, title);
    return chart;
}
