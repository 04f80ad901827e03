#pragma once
// The chart of the summary monthly report: the year's use ratios — asphalt and stone
// powder per cent of the mix shipped, heavy oil litres per tonne — as grouped bars, one
// set per member and one for all members. It reads the table's texts, so it shows what the
// table shows; a member that shipped nothing has no ratios (the table's -999) and shows
// none.
#include <QStringList>

class QChart;
class TStringGridModel;

// The ratios' categories in the chart's order.
QStringList SummaryRatioNames();

// The chart of a summary table (TForm15's), titled title.
QChart *MakeSummaryChart(const TStringGridModel &grid, const QString &title);
