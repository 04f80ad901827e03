#pragma once
// The daily arrivals report screen ("入荷量日報"): for the plant month, the quantity of
// every material that arrived on each day, per material class, JV member, material and
// supplier, with the month's total and the total since the start of the plant year;
// printed on one landscape A4 page.
#include "common/Currency.h"
#include "reports/ReportScreen.h"

#include <QDate>
#include <QString>

class TStringGridModel;

// One summed quantity for the grid: the four heading names of its column, its day (day
// rows only) and the quantity.
struct TNyukaSum {
    QString a1; // material name
    QString a2; // supplier name
    QString a3; // JV member name
    QString a4; // material class name
    QDate a5;   // day
    Currency a6;
};

class TfNyukaNippouPrint : public TReportScreen {
    Q_OBJECT
public:
    // Shows the month of "プラント期間" and fills the grid for it. Throws when
    // "プラント期間" or "プラント年度" holds no date.
    explicit TfNyukaNippouPrint(QWidget *parent = nullptr);

    // Grid layout: rows 0..3 (fixed) the class, member, material and supplier of each
    // material column; then one row per day ("yyyy/mm/dd" in column 0), "合計" and "累計".
    static constexpr int kHeadRows = 4;

    // Rebuilds the grid for the frame's month (S = its first day, E = its last day):
    //  - one column per combination of class, member, material and supplier names found
    //    in any arrival of any date, ordered by class display order, member investment
    //    share (largest first), material display order; where these leave records level,
    //    by member display order, material, and supplier display order;
    //  - day cells, "合計" (S..E) and "累計" (first day of "プラント年度" .. E) hold the
    //    quantities as "%1.2n", summed in fixed point from the figures as typed; a cell
    //    without arrivals stays empty.
    // Records (material, member, supplier) that share all four names share one column,
    // and each of its cells shows the quantity of the record that comes last in the
    // order (see SetData), never their sum; records that also share their place in the
    // order are added up as one.
    void MakeNyukaNippou();

    // Writes one summed quantity into the grid, replacing the cell's text: into the
    // first column whose four heading names equal the sum's, in the day row of a5
    // (mode 0), the "合計" row (mode 1) or the "累計" row (mode 2). Nothing is written
    // when no column or no such day row exists.
    static void SetData(TStringGridModel &grid, const TNyukaSum &sum, int mode);

    // Lays the grid out on one landscape page of doc (begun and ended here): frame,
    // year and month title, heading runs, day labels and quantities.
    void PrintNyukaNippou(TPrintDocument &doc) const;

protected:
    void Fill() override { MakeNyukaNippou(); }
    void PrintPages(TPrintDocument &doc) const override { PrintNyukaNippou(doc); }
};
