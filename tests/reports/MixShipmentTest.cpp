// The mix shipment status (TForm9): both grids for a small plant counted by hand, the
// cases its month rows and ratios meet, a step into the next plant year, the page, and the
// sample year at two scales.
#include "Fixtures.h"
#include "PrintedPage.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/Unit9.h"

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QStringList Row(const TStringGrid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int col = from; col <= to; ++col)
        cells << grid->Cells(col, row);
    return cells;
}

// A meter line whose electricity total (item 14) is total.
QString Meter(const char *total)
{
    QStringList items(13);
    items << QString::fromUtf8(total) << QString();
    return items.join('\t');
}

// Members 東邦建設, 北陸道路, 南海舗装 investing (display order 0 to 2), 休眠 not. Heavy oil
// (shipping name 1, class 重油) and a recycled aggregate (shipping name 2, stocking two
// materials of class 再生骨材).
// April 2024: 東邦 V 100 R 20, 北陸 V 50, 休眠 V 10, 8 t of recycled aggregate used; no
// shipments in May; June: 東邦 V 30 and 3 t of recycled aggregate. Heavy-oil stock 10, 6,
// 5, 4 on the first days of April to July, 2 arriving in April; electricity totals for
// April to July.
QStringList SmallPlant()
{
    return {
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 50, 0)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 30, 1)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (3, '南海舗装', 20, 2)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (4, '休眠', 0, 3)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (1, '重油', 0)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (2, '再生骨材', 1)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (1, 6, 'A重油', '重油')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 5, '再生骨材13-0', '再生骨材')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (3, 5, '再生骨材5-0', '再生骨材')",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-04-01', 10)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-05-01', 6)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-06-01', 5)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-07-01', 4)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-15', 1, 1, 1, 2)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 100)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -3, 20)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, -4, 50)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 4, -4, 10)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 2, 8)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-06-01', 1, -4, 30)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-06-01', 1, 2, 3)",
        QString("insert into Energy (Hiduke, Data) values ('2024-04-01', '%1')").arg(Meter("1,234.5")),
        QString("insert into Energy (Hiduke, Data) values ('2024-05-01', '%1')").arg(Meter("500.0")),
        QString("insert into Energy (Hiduke, Data) values ('2024-06-01', '%1')").arg(Meter("300.0")),
        QString("insert into Energy (Hiduke, Data) values ('2024-07-01', '%1')").arg(Meter("999.0")),
    };
}

class MixShipment : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixtures::StartReportTest("gozai", "2024/06/01\t2024/06/30", "2024/04/01\t2025/03/31");
        PutKeyValue("プラントJV名", "港北JV");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(MixShipment, TheSmallPlantCountedByHand)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm9 screen;
    const TStringGrid *grid = screen.Grid();
    EXPECT_EQ(screen.windowTitle(), "合材出荷状況");
    ASSERT_EQ(screen.KouseiinCount(), 3);
    ASSERT_EQ(grid->ColCount(), 15);
    ASSERT_EQ(grid->RowCount(), 16);
    EXPECT_EQ(grid->RowHeights(2), 0);
    EXPECT_EQ(Row(grid, 0, 0, 14), (QStringList{"", "バージン", "", "", "", "リサイクル", "", "", "", "出荷合計",
                                                "出荷累計", "重油使用量", "", "電力使用量", ""}));
    EXPECT_EQ(Row(grid, 1, 1, 14), (QStringList{"東邦建設", "北陸道路", "南海舗装", "小計", "東邦建設", "北陸道路",
                                                "南海舗装", "小計", "", "", "(L)", "(L/t)", "(KW)", "(KW/t)"}));
    EXPECT_EQ(Row(grid, 2, 1, 8), (QStringList{"1", "2", "3", "", "1", "2", "3", ""}));

    // April: the member without an investment share has no column; heavy oil 10 + 2 − 6.
    EXPECT_EQ(Row(grid, 3, 0, 14), (QStringList{"2024/04", "100.0", "50.0", "", "150.0", "20.0", "", "", "20.0",
                                                "170.0", "170.0", "6,000.000", "35.3", "1,235", "7.3"}));
    // May shipped nothing: no totals and no per-tonne figures, but its heavy oil and
    // electricity; the running total passes it by.
    EXPECT_EQ(Row(grid, 4, 0, 14), (QStringList{"2024/05", "", "", "", "", "", "", "", "", "", "", "1,000.000", "",
                                                "500", ""}));
    EXPECT_EQ(Row(grid, 5, 0, 14), (QStringList{"2024/06", "30.0", "", "", "30.0", "", "", "", "0.0", "30.0",
                                                "200.0", "1,000.000", "33.3", "300", "10.0"}));
    // After the plant date: nothing, though July has a meter line.
    EXPECT_EQ(Row(grid, 6, 0, 14), (QStringList{"2024/07", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(grid->Cells(0, 14), "2025/03");
    EXPECT_EQ(Row(grid, 15, 0, 14), (QStringList{"合計", "130.0", "50.0", "0.0", "180.0", "20.0", "0.0", "0.0",
                                                 "20.0", "200.0", "200.0", "8,000.0", "40.0", "2,035.0", "10.2"}));

    // Second grid: the month and the year per member as the year lists them, the member
    // without a share included; recycled aggregate 8 + 3 (counted once, though two of its
    // materials are of the class) on 20 t of recycled mix.
    const TStringGrid *second = screen.Grid2();
    ASSERT_EQ(second->RowCount(), 5);
    EXPECT_EQ(Row(second, 0, 0, 7), (QStringList{"", "月計", "累計", "", "6月", "月計", "累計", "混入率"}));
    EXPECT_EQ(Row(second, 1, 0, 7), (QStringList{"東邦建設", "30.0", "150.0", "", "再生材生産量", "3.0", "11.0", "55.0%"}));
    EXPECT_EQ(Row(second, 2, 0, 2), (QStringList{"北陸道路", "", "50.0"}));
    EXPECT_EQ(Row(second, 3, 0, 2), (QStringList{"休眠", "", "10.0"}));
    EXPECT_EQ(Row(second, 4, 0, 2), (QStringList{"", "30.0", "210.0"}));
}

// More members shipped in the year than have an investment share: each gets its own row and
// the totals keep theirs.
TEST_F(MixShipment, ShippersWithoutAShareGetRowsOfTheirOwn)
{
    TestEnv::Execute(DataPath(), SmallPlant() << "update Kouseiin set Invest = 0 where ID = 3"
                                              << "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-06-01', 3, -4, 7)");
    TForm9 screen;
    ASSERT_EQ(screen.KouseiinCount(), 2);
    EXPECT_EQ(screen.Grid()->ColCount(), 13);
    const TStringGrid *second = screen.Grid2();
    ASSERT_EQ(second->RowCount(), 6);
    EXPECT_EQ(Row(second, 3, 0, 2), (QStringList{"南海舗装", "7.0", "7.0"}));
    EXPECT_EQ(Row(second, 4, 0, 2), (QStringList{"休眠", "", "10.0"}));
    EXPECT_EQ(Row(second, 5, 0, 2), (QStringList{"", "37.0", "217.0"}));

    TPrintDocument doc;
    screen.BuildDocument(doc);
    QStringList names;
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.p1.x() == 250 && op.p1.y() > 1540)
            names << op.text;
    EXPECT_EQ(names, (QStringList{"東邦建設", "北陸道路", "南海舗装", "休眠"}));
}

TEST_F(MixShipment, WithoutRecycledMixTheRatioIsZero)
{
    TestEnv::Execute(DataPath(), SmallPlant() << "delete from ZairyoShiyou where ZID = -3");
    TForm9 screen;
    EXPECT_EQ(Row(screen.Grid2(), 1, 5, 7), (QStringList{"3.0", "11.0", "0.0%"}));
}

// The month rows follow the plant year: a step out of March shows the new year's months.
TEST_F(MixShipment, AStepIntoTheNextPlantYearShowsItsMonths)
{
    TestEnv::Execute(DataPath(), SmallPlant() << "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2025-04-01', 2, -4, 40)");
    PutKeyValue("プラント期間", "2025/03/01\t2025/03/31");
    TForm9 screen;
    EXPECT_EQ(screen.Grid()->Cells(0, 3), "2024/04");
    EXPECT_EQ(screen.Grid()->Cells(1, 3), "100.0");
    screen.Frame()->StepNext();
    EXPECT_EQ(GetKeyValue("プラント年度"), "2025/04/01\t2026/03/31");
    EXPECT_EQ(screen.Grid()->Cells(0, 3), "2025/04");
    EXPECT_EQ(screen.Grid()->Cells(0, 14), "2026/03");
    EXPECT_EQ(Row(screen.Grid(), 3, 1, 2), (QStringList{"", "40.0"}));
    EXPECT_EQ(screen.Grid()->Cells(9, 15), "40.0");
    EXPECT_EQ(screen.Grid2()->Cells(0, 1), "北陸道路");
    EXPECT_EQ(screen.Grid2()->Cells(0, 2), "");
    screen.Frame()->StepPrevious();
    EXPECT_EQ(screen.Grid()->Cells(0, 3), "2024/04");
    EXPECT_EQ(screen.Grid()->Cells(9, 15), "200.0");
}

TEST_F(MixShipment, ThePageOfTheSmallPlant)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm9 screen;
    // Columns after the month column 2340 / 12 = 195 wide, the per-tonne ones 140.
    EXPECT_EQ(screen.GetXP(0), 250);
    EXPECT_EQ(screen.GetXP(1), 445);
    EXPECT_EQ(screen.GetXP(11), 250 + 11 * 195);
    EXPECT_EQ(screen.GetXP(12), 250 + 11 * 195 + 140);
    EXPECT_EQ(screen.GetXP(14), 2870);

    TPrintDocument doc;
    screen.BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc.Title(), "合材出荷状況");
    QStringList texts;
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text)
            texts << op.text;
    for (const char *text : {"令和 6 年度", "港北JV合材出荷状況", "6月末現在", "(リットル)", "4月", "3月", "合計",
                             "6,000.000", "8,000.0", "再生材生産量", "55.0%", "210.0"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
}

// ---- The sample year ---------------------------------------------------------------------

class MixShipmentSample : public ::testing::TestWithParam<int> {};

TEST_P(MixShipmentSample, FillsBothGridsAndPrintsOnePage)
{
    const int members = GetParam();
    Fixtures::UseSampleYear("gozai-sample", members);
    TForm9 screen;
    ASSERT_EQ(screen.KouseiinCount(), members);
    for (int row = TForm9::kFirstMonthRow; row <= TForm9::kLastMonthRow; ++row)
        for (const int col : {screen.ShippedCol(), screen.RunningCol(), screen.OilCol(), screen.OilPerTonneCol(),
                              screen.PowerCol(), screen.PowerPerTonneCol()})
            EXPECT_FALSE(screen.Grid()->Cells(col, row).isEmpty()) << row << " " << col;
    EXPECT_EQ(screen.Grid2()->RowCount(), members + 2);
    EXPECT_NE(screen.Grid2()->Cells(7, 1), "0.0%");

    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(doc.PageCount(), 1);
    // The member table stays below the main table, and above the bottom margin.
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.p1.x() >= 250 && op.p2.x() <= 1000 && op.p1.y() >= 1540) {
            EXPECT_GE(op.bounds.top(), 1541) << op.text.toStdString();
            EXPECT_LE(op.bounds.bottom(), 2000) << op.text.toStdString();
        }
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Members, MixShipmentSample, ::testing::Values(3, 8));

// The export's text: the main grid, an empty line, the second grid.
TEST(MixShipmentExport, BothGridsWithAnEmptyLineBetween)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::UseNewDatabase("gozai-export");
    TestEnv::Execute(file, SmallPlant());
    const QString text = TestEnv::RunExport({"--export", "gozai", "--period", "2024-06", "--year-start", "2024-04-01",
                                             "--db", file});
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 16 + 1 + 5 + 1); // the last line break ends an empty piece
    EXPECT_TRUE(lines[3].startsWith("2024/04\t100.0\t50.0\t"));
    EXPECT_EQ(lines[15].section('\t', 0, 0), "合計");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[18], "東邦建設\t30.0\t150.0\t\t再生材生産量\t3.0\t11.0\t55.0%");
}
