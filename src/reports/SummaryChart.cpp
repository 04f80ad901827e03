#include "reports/SummaryChart.h"

#include "platform/ChartWindow.h"
#include "platform/StringGridModel.h"
#include "reports/ReportCommon.h"
#include "reports/Unit15.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <array>

namespace {

// The ratio columns of a block's first row (and of the totals block's heading row), in
// the order of SummaryRatioNames.
constexpr std::array<int, 3> kRatioCols = {8, 13, 18};
// Name and mix-shipped columns, and where the year's figures stand in a block.
constexpr int kNameCol = 1;
constexpr int kTotalsNameCol = 0;
constexpr int kShippedCol = 21;
constexpr int kYearRowInBlock = 14;

// The set of one block: its ratios, or none (0) when it shipped nothing, where the table
// writes -999 for them.
QBarSet *RatioSet(const TStringGridModel &grid, int ratioRow, int shippedRow, const QString &name, const QColor &colour)
{
    auto *set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    set->setLabelColor(Qt::black);
    set->setLabelFont(ChartFont(12));
    const bool shipped = CellFigure(grid, kShippedCol, shippedRow) != Currency();
    for (const int col : kRatioCols)
        set->append(shipped ? CellFigure(grid, col, ratioRow).ToDouble() : 0.0);
    return set;
}

} // namespace

QStringList SummaryRatioNames()
{
    return {QStringLiteral("アスファルト (%)"), QStringLiteral("石粉 (%)"), QStringLiteral("重油 (L/t)")};
}

QChart *MakeSummaryChart(const TStringGridModel &grid, const QString &title)
{
    const int members = std::max(0, (grid.RowCount() - 4) / TForm15::kBlockRows);
    auto *chart = new QChart;
    auto *bars = new QBarSeries;
    for (int i = 0; i < members; ++i) {
        const int r = TForm15::BlockRow(i);
        bars->append(RatioSet(grid, r, r + kYearRowInBlock, grid.Cells(kNameCol, r), MemberColour(i)));
    }
    const int totals = TForm15::BlockRow(members);
    bars->append(RatioSet(grid, totals, totals + 1, grid.Cells(kTotalsNameCol, totals), QColor(60, 60, 60)));
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value"));
    bars->setLabelsPrecision(3);
    chart->addSeries(bars);

    auto *ratioAxis = new QBarCategoryAxis;
    ratioAxis->append(SummaryRatioNames());
    chart->addAxis(ratioAxis, Qt::AlignBottom);
    double highest = 0;
    for (const QBarSet *set : bars->barSets())
        for (int j = 0; j < set->count(); ++j)
            highest = std::max(highest, set->at(j));
    // Room above the highest bar for its label.
    auto *valueAxis = ChartValueAxis(QStringLiteral("% ・ L/t"), highest * 1.1);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    bars->attachAxis(ratioAxis);
    bars->attachAxis(valueAxis);

    StyleChart(chart, title);
    return chart;
}
