#pragma once
// The mix shipment status screen ("合材出荷状況"): the plant year's mix shipments per member and month.
#include "reports/ReportScreen.h"

#include <QDate>
#include <QString>

class Fdc;
class TChartWindow;
class TStringGridModel;

// The main grid's columns with k members: member i (from 0) of "バージン" and of
// "リサイクル", their "小計", "出荷合計", "出荷累計", heavy oil (L, L/t) and electricity
// (KW, KW/t).
struct TMixShipmentCols {
    int k = 0;

    // The columns of a main grid, told by its column count.
    static TMixShipmentCols Of(const TStringGridModel &grid);
    int Count() const { return 2 * k + 9; }

    int Virgin(int i) const { return 1 + i; }
    int VirginSubtotal() const { return k + 1; }
    int Recycled(int i) const { return k + 2 + i; }
    int RecycledSubtotal() const { return 2 * k + 2; }
    int Shipped() const { return 2 * k + 3; }
    int Running() const { return 2 * k + 4; }
    int Oil() const { return 2 * k + 5; }
    int OilPerTonne() const { return 2 * k + 6; }
    int Power() const { return 2 * k + 7; }
    int PowerPerTonne() const { return 2 * k + 8; }
};

class TForm9 : public TReportScreen {
    Q_OBJECT
public:
    // Main grid rows: captions (0, 1), member IDs (2, hidden), the twelve months of the
    // plant year, "合計".
    static constexpr int kFirstMonthRow = 3;
    static constexpr int kLastMonthRow = 14;
    static constexpr int kTotalRow = 15;

    // Builds both grids for the investing members and fills them for the month of
    // "プラント期間".
    explicit TForm9(QWidget *parent = nullptr);

    int KouseiinCount() const { return m_cols.k; }
    // The second grid: the members' shipments of the month and the year to date, and the
    // recycled-aggregate use with its mixing ratio.
    TStringGrid *Grid2() const { return m_grid2; }

    // Main-grid columns (TMixShipmentCols).
    const TMixShipmentCols &Cols() const { return m_cols; }
    int VirginCol(int i) const { return m_cols.Virgin(i); }
    int VirginSubtotalCol() const { return m_cols.VirginSubtotal(); }
    int RecycledCol(int i) const { return m_cols.Recycled(i); }
    int RecycledSubtotalCol() const { return m_cols.RecycledSubtotal(); }
    int ShippedCol() const { return m_cols.Shipped(); }
    int RunningCol() const { return m_cols.Running(); }
    int OilCol() const { return m_cols.Oil(); }
    int OilPerTonneCol() const { return m_cols.OilPerTonne(); }
    int PowerCol() const { return m_cols.Power(); }
    int PowerPerTonneCol() const { return m_cols.PowerPerTonne(); }

    // The captions of both grids.
    void MakeForm();
    // Both grids for the frame's month; the month rows are those of the plant year of
    // "プラント年度", rebuilt when a step has moved it.
    void DispData();
    // Subtotals, shipment totals, the running total, the per-tonne figures and "合計", from
    // the member, heavy-oil and electricity cells of the main grid.
    void Calc();
    // The page: the main table, the member table and the recycled-production table.
    void PrintData(TPrintDocument &doc) const;
    // The printed right edge of table column n (0: the month column's right edge), in
    // tenths of a millimetre.
    int GetXP(int n) const;

    // "グラフ": the chart of the main grid as it stands, in a window beside the screen.
    TChartWindow *OpenChart();
    QPushButton *ChartButton() const { return m_chartButton; }

    // Both grids' texts, one empty line between them.
    QString ReportText() const override;

protected:
    // Both grids, the second below the first.
    TWorkbookSheet Workbook() const override;

protected:
    void Fill() override { DispData(); }
    void PrintPages(TPrintDocument &doc) const override { PrintData(doc); }

private:
    void LabelMonthRows(const QDate &yearStart);
    void FillHeavyOilAndPower(Fdc &fdc, const QDate &plantDate);
    void FillSecondGrid(Fdc &fdc, const QDate &yearStart, const QDate &plantDate);
    int FindRow(const QString &month) const;
    int FindCol(int kid) const;

    TMixShipmentCols m_cols;
    TStringGrid *m_grid2 = nullptr;
    QPushButton *m_chartButton = nullptr;
};
