#pragma once
// The mix shipment status screen ("合材出荷状況"): the plant year's mix shipments per member and month.
#include "reports/ReportScreen.h"

#include <QDate>
#include <QString>

class Fdc;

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

    int KouseiinCount() const { return m_k; }
    // The second grid: the members' shipments of the month and the year to date, and the
    // recycled-aggregate use with its mixing ratio.
    TStringGrid *Grid2() const { return m_grid2; }

    // Main-grid columns: member i (from 0) of "バージン" and of "リサイクル", their "小計",
    // "出荷合計", "出荷累計", heavy oil (L, L/t) and electricity (KW, KW/t).
    int VirginCol(int i) const { return 1 + i; }
    int VirginSubtotalCol() const { return m_k + 1; }
    int RecycledCol(int i) const { return m_k + 2 + i; }
    int RecycledSubtotalCol() const { return 2 * m_k + 2; }
    int ShippedCol() const { return 2 * m_k + 3; }
    int RunningCol() const { return 2 * m_k + 4; }
    int OilCol() const { return 2 * m_k + 5; }
    int OilPerTonneCol() const { return 2 * m_k + 6; }
    int PowerCol() const { return 2 * m_k + 7; }
    int PowerPerTonneCol() const { return 2 * m_k + 8; }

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

    int m_k = 0;
    TStringGrid *m_grid2 = nullptr;
};
