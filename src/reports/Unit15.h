#pragma once
// The summary monthly report ("要約月報"): for the plant year and every investing JV member,
// month by month, the arrivals and the allocated use of asphalt, stone powder and heavy
// oil with running totals, the mix shipments, and the year's use per tonne shipped; a
// totals block for all members; printed on one landscape page.
#include "reports/ReportScreen.h"

#include <QDate>
#include <QHash>

#include <functional>

class QLabel;
class QPushButton;
class TChartWindow;
class TStringGridModel;

class TForm15 : public TReportScreen {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 15;

    // Builds and fills the table for the plant year of "プラント年度". An error meanwhile is
    // shown and the screen opens with what was filled.
    explicit TForm15(QWidget *parent = nullptr);

    int KouseiinCount() const { return m_kouseiinCount; }
    QLabel *YearLabel() const { return m_yearLabel; }

    // The first row of member block i, and the totals block's heading row.
    static int BlockRow(int i) { return kBlockRows * i + 2; }
    int TotalsRow() const { return BlockRow(m_kouseiinCount); }

    // The empty table: headings, member blocks, month labels, merges and shading.
    void MakeTable();
    // A member's allocated use of a class in a month: AdjustedVal2 or the cache's.
    using TAdjustedVal2 = std::function<double(const QString &kubunmei, int kid, const QDate &dt)>;
    // Arrivals, allocated use (adjustedVal2 for every member, month and class), opening-
    // stock shares and mix shipments, then CalcData.
    void DispData(const TAdjustedVal2 &adjustedVal2);
    // Sums, running totals, totals and ratios.
    void CalcData();
    // The first month row 3 .. row count − 3 of member s whose label is t, or -1.
    int FindRow(const QString &s, const QString &t) const;
    // Lays the table out on one landscape page.
    void PrintData(TPrintDocument &doc) const;

    // "グラフ": the chart of the table's ratios as they stand, in a window beside the screen.
    TChartWindow *OpenChart();
    QPushButton *ChartButton() const { return m_chartButton; }

protected:
    void Fill() override;
    void PrintPages(TPrintDocument &doc) const override { PrintData(doc); }

private:
    TStringGridModel &Table();
    const TStringGridModel &Table() const;

    QDate D1;
    int m_kouseiinCount = 0;
    // FindRow's answers, worked out once the table is made: member ID and label -> row.
    QHash<std::pair<QString, QString>, int> m_rowOf;
    QLabel *m_yearLabel = nullptr;
    QPushButton *m_chartButton = nullptr;
};
