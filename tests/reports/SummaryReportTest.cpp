// The summary monthly report (TForm15): its table for a small hand-counted plant, the cases
// its Part lists, the sample year, and its one printed page.
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/Unit15.h"
#include "tools/DemoData.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QStringList Row(const TStringGrid *grid, int row, int from = 0, int to = 22)
{
    QStringList cells;
    for (int col = from; col <= to; ++col)
        cells << grid->Cells(col, row);
    return cells;
}

// Member A (ID 1, Ord 0) investing, B (ID 2, Ord 1) investing, C not. Shipping names
// ストアス (one material of class アスファルト) and 石粉 (two materials of class 石粉).
// Opening stock on 2024-04-01: ストアス 50, 石粉 20; previous year's shares A 0.75, B 0.25.
// April: A bought 10 t of asphalt, shipped V 100 and R 20; B shipped nothing; A used 8 t
// of asphalt, B 2 t, the stock books agreeing (closing stock 50 + 10 − 10 = 50).
QStringList SmallPlant()
{
    return {
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 60, 0)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 40, 1)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (3, '休眠', 0, 2)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (1, 'ストアス', 0)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (2, '石粉', 1)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (1, 1, 'ストアス60/80', 'ストアス')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 2, '石粉A', '石粉')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (3, 2, '石粉B', '石粉')",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-04-01', 50)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-04-01', 20)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-05-01', 50)",
        "insert into GozaiSyukka (Hiduke, KID, Data) values ('2023-04-01', 1, '1\t東邦建設\t750\t0\t750\t0.75000')",
        "insert into GozaiSyukka (Hiduke, KID, Data) values ('2023-04-01', 2, '2\t北陸道路\t250\t0\t250\t0.25000')",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 1, 1, 1, 10)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 100)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -3, 20)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 1, 8)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, 1, 2)",
    };
}

class SummaryReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        TestEnv::UseNewDatabase("summary");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(SummaryReport, TheSmallPlantCountedByHand)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm15 screen;
    const TStringGrid *grid = screen.Grid();
    EXPECT_EQ(screen.windowTitle(), "要約月報");
    EXPECT_EQ(screen.YearLabel()->text(), "2024");
    ASSERT_EQ(screen.KouseiinCount(), 2);
    ASSERT_EQ(grid->RowCount(), 34);
    ASSERT_EQ(grid->ColCount(), 23);
    EXPECT_EQ(grid->ColWidths(0), 0);

    // Block of 東邦建設: headings, its stock share (50 × 0.75; 石粉 20 counted once, not
    // once per material), April, and the year.
    EXPECT_EQ(Row(grid, 2, 0, 4), (QStringList{"1", "東邦建設", "", "ｽﾄAS", "改AS"}));
    EXPECT_EQ(grid->Cells(6, 3), "37.500");
    EXPECT_EQ(grid->Cells(11, 3), "15.000");
    EXPECT_EQ(Row(grid, 4, 2, 8), (QStringList{"4月", "10.000", "", "10.000", "10.000", "8.000", "8.000"}));
    EXPECT_EQ(Row(grid, 4, 19, 22), (QStringList{"100.000", "20.000", "120.000", "120.000"}));
    EXPECT_EQ(grid->Cells(2, 15), "3月");
    EXPECT_EQ(grid->Cells(6, 15), "10.000"); // running totals leave the stock share out
    // "業者計": arrivals raised by the stock share, the ratios on the year's shipments.
    EXPECT_EQ(Row(grid, 16, 2, 8), (QStringList{"業者計", "10.000", "0.000", "47.500", "", "8.000", ""}));
    EXPECT_EQ(grid->Cells(8, 2), "6.67%");
    EXPECT_EQ(grid->Cells(22, 2), "100.0%");

    // 北陸道路 shipped nothing: its ratios stand at -999.
    EXPECT_EQ(grid->Cells(8, 17), "-99,900.00%");
    EXPECT_EQ(grid->Cells(18, 17), "-999,000.00L/t");
    EXPECT_EQ(grid->Cells(22, 17), "0.0%");
    EXPECT_TRUE(grid->CellBackground(3, 17).isValid());
    EXPECT_FALSE(grid->CellBackground(3, 2).isValid());

    // Totals block.
    EXPECT_EQ(grid->Cells(0, 32), "2社計");
    EXPECT_EQ(Row(grid, 33, 5, 7), (QStringList{"60.000", "", "10.000"}));
    EXPECT_EQ(grid->Cells(8, 32), "8.33%"); // 10 used per 120 shipped
}

TEST_F(SummaryReport, NoInvestingMemberLeavesTheTotalsBlockAlone)
{
    TestEnv::Execute(DataPath(), {"insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, 'A', 0, 0)"});
    TForm15 screen;
    EXPECT_EQ(screen.Grid()->RowCount(), 4);
    EXPECT_EQ(screen.Grid()->Cells(0, 2), "0社計");
    EXPECT_EQ(Row(screen.Grid(), 3, 19, 21), (QStringList{"0.000", "0.000", "0.000"}));
}

TEST_F(SummaryReport, APlantYearFromJanuaryLabelsAndPrintsItsOwnMonths)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    PutKeyValue("プラント年度", "2024/01/01\t2024/12/31");
    TForm15 screen;
    EXPECT_EQ(screen.Grid()->Cells(2, 4), "1月");
    EXPECT_EQ(screen.Grid()->Cells(2, 7), "4月");
    EXPECT_EQ(screen.Grid()->Cells(3, 7), "10.000"); // April's arrival under April
    TPrintDocument doc;
    screen.BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    QStringList labels;
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.p1.x() == 200)
            labels << op.text;
    EXPECT_EQ(labels.mid(0, 4), (QStringList{"在庫", "1月", "2月", "3月"}));
}

TEST_F(SummaryReport, AnUnreadableYearIsShownAndTheScreenStillOpens)
{
    PutKeyValue("プラント年度", "not a date");
    TForm15 screen;
    const auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("プラント年度"));
    EXPECT_TRUE(screen.CloseButton()->isEnabled());
}

// The sample year: every block filled, one landscape page.
TEST(SummaryReportSample, TheSampleYearFillsEveryBlock)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath("summary-sample");
    MakeDemoData(file);
    SetDataPath(file);
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    TForm15 screen;
    for (int i = 0; i < screen.KouseiinCount(); ++i) {
        const int r = TForm15::BlockRow(i);
        for (const int col : {5, 7, 12, 17, 21})
            EXPECT_NE(screen.Grid()->Cells(col, r + 14), "0.000") << i << " " << col;
    }
    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(doc.PageCount(), 1);
}
