#pragma once
// The chart of the mix shipment status: the plant year's months, each member's virgin and
// recycled mix shipped stacked in the member's colour (recycled in its light shade), and
// the heavy oil and electricity used per tonne as lines, each on a value axis of its own
// at the right. It
// reads the main grid's texts, so it shows what the table shows.
#include <QString>

class QChart;
class TStringGridModel;

// The series' names: the member's name and the part.
QString VirginSetName(const QString &member);
QString RecycledSetName(const QString &member);

// The chart of a main grid (TForm9's), titled title. A month without a per-tonne figure
// has no point on its line.
QChart *MakeMixShipmentChart(const TStringGridModel &grid, const QString &title);
