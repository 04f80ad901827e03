#pragma once
// The monthly arrivals report screen ("入荷量月報"): arrivals of the plant month and of the
// plant year up to it, per material column (class, member, material, supplier), per member
// and material, and per material; printed on landscape pages in bands of class blocks.
#include "reports/ReportScreen.h"

#include <QString>

#include <vector>

// A run of grid columns that the printed page draws as one box: the first and last grid
// column of the run and the run's caption. Lists of runs are made in grid-column order.
struct TCR {
    int X1 = 0;
    int X2 = 0;
    QString Title;
};

class TfNyukaGeppou : public TReportScreen {
    Q_OBJECT
public:
    // Grid rows.
    enum : int {
        RowKubun = 0,      // material class
        RowKouseiin = 1,   // JV member
        RowZairyo = 2,     // material
        RowShiiresaki = 3, // supplier
        RowMonth = 4,      // 月計 of the column
        RowYear = 5,       // 累計 of the column
        RowMemberMonth = 6, // 会社別 月計: member and material
        RowMemberYear = 7,  // 会社別 累計
        RowZairyoMonth = 8, // 材料別 月計: material
        RowZairyoYear = 9,  // 材料別 累計
        RowTotal = 10,
    };
    static constexpr int FirstDataCol = 2;

    // Takes the month from "プラント期間" and fills the grid (Refresh). Throws when the
    // stored period or plant year holds no date, or the database cannot be read.
    explicit TfNyukaGeppou(QWidget *parent = nullptr);

    // Fills the grid for the frame's month: material columns of the plant year, month and
    // year-to-date sums per column, per member and material, per material.
    void Syukei();
    // Lays the grid out on landscape pages (begins and ends the document).
    void PrintData(TPrintDocument &doc) const;

    // The material column whose rows 0..3 read class a4, member a3, material a1 and
    // supplier a2 (the first such from the left), or -1.
    int FindCol(const QString &a1, const QString &a2, const QString &a3, const QString &a4) const;
    // The first material column of member a3 and material a1, or -1.
    int FindCol3(const QString &a3, const QString &a1) const;
    // The first material column of material a1, or -1.
    int FindCol5(const QString &a1) const;

protected:
    void Fill() override { Syukei(); }
    void PrintPages(TPrintDocument &doc) const override { PrintData(doc); }

private:
    void ShowFixedCells();
    void MergeRuns();
    std::vector<TCR> Runs(int x1, int x2, const std::vector<int> &rows) const;
};
