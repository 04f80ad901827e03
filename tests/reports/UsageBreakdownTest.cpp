// The usage breakdown (TForm19): the grid of a month counted by hand, the first month and
// March, the column order, many members, the earlier months read once against the call
// that asks month by month, the two pages, the buttons and the export.
#include "Fixtures.h"
#include "PrintedPage.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/Unit19.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The cells of a grid column from row to row + count - 1.
QStringList Column(const TForm19 &screen, int col, int row, int count)
{
    QStringList cells;
    for (int r = row; r < row + count; ++r)
        cells << screen.Grid()->Cells(col, r);
    return cells;
}

QStringList Row(const TForm19 &screen, int row, int from, int to)
{
    QStringList cells;
    for (int col = from; col <= to; ++col)
        cells << screen.Grid()->Cells(col, row);
    return cells;
}

// Members 東邦建設 and 北陸道路 investing, 休眠 not. Shipping names 6号砕石 (unit volume mass
// 1.5), 石粉 (none), 重油 (class 重油), 再生骨材 (class 再生骨材, mass 0) and 未使用 (no
// figures in the year). May 2024: 6号砕石 stock 80 m³, 20 m³ arriving (10 in April, when
// the stock was 100), 70 m³ left at the end, 30 t used by 東邦, 6 by 北陸, 4 by 休眠; 石粉
// stock 5 then 3, nothing recorded; 重油 1,000 then 800 with 500 arriving, 400 and 300
// used; 再生骨材 10 m³ in stock, 2 used by 東邦; mix shipments 東邦 V 50 R 10, 北陸 V 20,
// 休眠 V 5; one meter line.
QStringList SmallPlant()
{
    return {
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 50, 0)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 50, 1)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (3, '休眠', 0, 2)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (1, '6号砕石', 0)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (2, '石粉', 1)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (3, '重油', 2)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (4, '再生骨材', 3)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (5, '未使用', 4)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (1, 3, '6号砕石', '6号砕石')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 2, '石粉', '石粉')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (3, 6, 'A重油', '重油')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (4, 5, '再生骨材13-0', '再生骨材')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (5, 7, '未使用', '未使用')",
        "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2024-04-01', 1, 1.5)",
        "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2024-04-01', 4, 0)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-04-01', 100)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-05-01', 80)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-06-01', 70)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-05-01', 5)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-06-01', 3)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-05-01', 1000)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-06-01', 800)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (4, '2024-05-01', 10)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (4, '2024-06-01', 10)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 1, 1, 1, 10)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-05-10', 1, 1, 1, 20)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-05-15', 2, 1, 3, 500)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, 1, 30)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 2, 1, 6)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 3, 1, 4)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, 4, 2)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, 3, 400)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 2, 3, 300)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, -4, 50)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, -3, 10)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 2, -4, 20)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 3, -4, 5)",
        "insert into Energy (Hiduke, Data) values ('2024-05-01', '1,000\t1,400\t400\t2,000\t2,300\t300\t700\t"
        "500.0\t510.0\t600.0\t3,000.0\t3,400.0\t400.0\t1,000.0\t')",
    };
}

class UsageBreakdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixtures::StartReportTest("uchiwake", "2024/05/01\t2024/05/31", "2024/04/01\t2025/03/31");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(UsageBreakdown, TheMonthCountedByHand)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm19 screen;
    const TStringGrid *grid = screen.Grid();
    EXPECT_EQ(screen.windowTitle(), "Form19");
    ASSERT_EQ(screen.KouseiinCount(), 2);
    ASSERT_EQ(screen.ShippingNameCount(), 4);
    EXPECT_EQ(grid->RowCount(), 100);
    // Fewer than thirteen names: still the block's fifteen columns, those past the names
    // without heading.
    ASSERT_EQ(grid->ColCount(), 15);
    EXPECT_EQ(Row(screen, 0, 2, 6), (QStringList{"1", "2", "3", "4", ""}));
    EXPECT_EQ(Row(screen, 1, 2, 6), (QStringList{"6号砕石", "石粉", "重油", "再生骨材", ""}));
    EXPECT_EQ(Row(screen, 2, 2, 5), (QStringList{"1.5", "", "", "0"}));
    EXPECT_EQ(grid->RowHeights(0), 0);
    EXPECT_EQ(screen.RecycleColumn(), 5);
    EXPECT_EQ(screen.JuyuID(), 3);
    EXPECT_EQ(screen.JuyuColumn(), 4);

    // 6号砕石: quantities in m³ and t; the member without a share counts in the use from
    // data (40) but takes no part in the ratios (0.75 + 0.15); April by the stock balance
    // (100 + 10 − 80 m³, in t).
    EXPECT_EQ(Column(screen, 2, 3, 37),
              (QStringList{"80.000", "120.000", "10.000", "15.000", "20.000", "30.000", "30.000", "45.000", "150.000",
                           "30.000", "33.750", "6.000", "6.750", "40.500", "45.000", "85.500", "57.000", "73.000",
                           "109.500", "70.000", "105.000", "", "45.000", "40.000", "5.000", "", "0.75000", "0.15000",
                           "0.90000", "", "3.750", "0.750", "4.500", "", "33.750", "6.750", "40.500"}));
    EXPECT_EQ(grid->CellColor(2, 12), QColor(128, 128, 128));
    EXPECT_FALSE(grid->CellColor(2, 13).isValid());

    // 石粉: no unit volume mass, no m³ figures; nothing recorded while the stock went down
    // by 2, so each member takes half; its stock first counted in May.
    EXPECT_EQ(Column(screen, 3, 3, 37),
              (QStringList{"", "5.000", "", "0.000", "", "0.000", "", "0.000", "5.000", "", "1.000", "", "1.000",
                           "2.000", "-5.000", "-3.000", "", "", "3.000", "", "3.000", "", "2.000", "0.000", "2.000",
                           "", "0.50000", "0.50000", "1.00000", "", "1.000", "1.000", "2.000", "", "1.000", "1.000",
                           "2.000"}));

    // 再生骨材: a unit volume mass of 0 gives t figures of 0 and no m³ for what is left;
    // its row "Ｒ材生産" holds the month's recorded use.
    EXPECT_EQ(Column(screen, 5, 3, 2), (QStringList{"10.000", "0.000"}));
    EXPECT_EQ(Column(screen, 5, 17, 8),
              (QStringList{"-10.000", "-10.000", "", "", "0.000", "10.000", "0.000", "2.000"}));
    EXPECT_EQ(grid->Cells(2, 24), "");
    // 重油 shares by the recorded use.
    EXPECT_EQ(Column(screen, 4, 29, 3), (QStringList{"0.57143", "0.42857", "1.00000"}));

    // Shipments against materials, 重油 left out; the member without rows is skipped.
    const int r0 = screen.BlockRow();
    ASSERT_EQ(r0, 41);
    EXPECT_EQ(Row(screen, r0, 0, 14), (QStringList{"", "", "", "", "各出荷合計", "", "各資材合計", "資材－出荷", "", "",
                                                   "", "始め", "終わり", "使用量", "全体"}));
    EXPECT_EQ(Row(screen, r0 + 1, 0, 14), (QStringList{"", "全体", "出荷V", "70.000", "80.000", "データから", "38.000",
                                                       "-42.000", "", "重油", "V", "1,000", "1,400", "400", "700"}));
    EXPECT_EQ(Row(screen, r0 + 2, 1, 14), (QStringList{"", "出荷R", "10.000", "", "算出から", "42.500", "-37.500", "",
                                                       "", "R", "2,000", "2,300", "300", ""}));
    EXPECT_EQ(Row(screen, r0 + 3, 0, 14),
              (QStringList{"合材集荷量及び資材使用量からの合計", "東邦建設", "出荷V", "50.000", "60.000", "データから",
                           "32.000", "-28.000", "", "電力", "CR", "3,000.0", "3,400.0", "400.0", "1,000.0"}));
    EXPECT_EQ(Row(screen, r0 + 4, 2, 13),
              (QStringList{"出荷R", "10.000", "", "算出から", "34.750", "-25.250", "", "", "AP", "500.0", "510.0", "600.0"}));
    EXPECT_EQ(Row(screen, r0 + 5, 1, 7), (QStringList{"北陸道路", "出荷V", "20.000", "20.000", "データから", "6.000", "-14.000"}));
    EXPECT_EQ(Row(screen, r0 + 6, 2, 7), (QStringList{"出荷R", "", "", "算出から", "7.750", "-12.250"}));
    EXPECT_EQ(grid->Cells(0, screen.MaterialsTotalRow()), "使用資材当月計");
    EXPECT_EQ(Column(screen, 0, 90, 3), (QStringList{"年度期首在庫", "前月までの累計", "当月までの累計"}));
}

// The first month of the plant year: no earlier arrivals and no earlier use.
TEST_F(UsageBreakdown, TheFirstMonthHasNothingBeforeIt)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    TForm19 screen;
    for (int col = 2; col <= screen.LastNameCol(); ++col) {
        EXPECT_EQ(Column(screen, col, TForm19::kBeforeRow, 2), (QStringList{"0.000", "0.000"})) << col;
        EXPECT_EQ(screen.Grid()->Cells(col, screen.EarlierUseRow()), "0.000") << col;
    }
    EXPECT_EQ(Column(screen, 2, TForm19::kMonthRow, 4), (QStringList{"10.000", "15.000", "10.000", "15.000"}));
}

// March walks back over April to February; the stock went down by 1 m³ a month.
TEST_F(UsageBreakdown, MarchWalksBackElevenMonths)
{
    QStringList sql = {"insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 100, 0)",
                       "insert into Syukkamei (ID, Zairyomei, Ord) values (1, '6号砕石', 0)",
                       "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2024-04-01', 1, 2)"};
    for (int m = 0; m < 13; ++m)
        sql << QString("insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '%1', %2)")
                   .arg(QDate(2024, 4, 1).addMonths(m).toString("yyyy-MM-dd"))
                   .arg(100 - m);
    TestEnv::Execute(DataPath(), sql);
    PutKeyValue("プラント期間", "2025/03/01\t2025/03/31");
    TForm19 screen;
    EXPECT_EQ(screen.Grid()->Cells(2, screen.EarlierUseRow()), "22.000");
    EXPECT_EQ(Adjust1(1, QDate(2025, 3, 1)), Currency::FromInt(22));
    EXPECT_EQ(Adjust1(1, QDate(2024, 5, 1)), Currency::FromInt(2));
    EXPECT_EQ(Adjust1(1, QDate(2024, 4, 1)), Currency());
}

// Columns by display order, ID and name, compared as numbers however many digits.
TEST_F(UsageBreakdown, ColumnsInDisplayOrderThenId)
{
    const std::tuple<int, int, const char *> names[] = {
        {5, 1000, "A"}, {1001, 999, "B"}, {7, 999, "C"}, {1000, 2, "D"}, {999, 2, "E"}, {3, -1, "F"}};
    QStringList sql;
    for (const auto &[id, ord, name] : names)
        sql << QString("insert into Syukkamei (ID, Zairyomei, Ord) values (%1, '%2', %3)").arg(id).arg(name).arg(ord)
            << QString("insert into Zaiko (ZairyoID, Hiduke, Stock) values (%1, '2024-04-01', 1)").arg(id);
    TestEnv::Execute(DataPath(), sql);
    TForm19 screen;
    EXPECT_EQ(Row(screen, 1, 2, 7), (QStringList{"F", "E", "D", "C", "B", "A"}));
    EXPECT_EQ(Row(screen, 0, 2, 7), (QStringList{"3", "999", "1000", "7", "1001", "5"}));
}

// The block grows the grid instead of running into the fixed labels, which follow it.
TEST_F(UsageBreakdown, ManyMembersKeepTheFixedLabels)
{
    for (const int members : {7, 8, 10}) {
        SCOPED_TRACE(members);
        TestEnv::UseNewDatabase("uchiwake-members");
        QStringList sql = SmallPlant();
        for (int id = 4; id < members + 2; ++id)
            sql << QString("insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (%1, '社%1', 10, %1)").arg(id);
        TestEnv::Execute(DataPath(), sql);
        TForm19 screen;
        ASSERT_EQ(screen.KouseiinCount(), members);
        const int last = screen.MaterialsTotalRow();
        EXPECT_EQ(last, 7 * members + 34);
        EXPECT_EQ(screen.Grid()->Cells(0, last), "使用資材当月計");
        const int labels = std::max(90, last + 1);
        EXPECT_EQ(Column(screen, 0, labels, 3), (QStringList{"年度期首在庫", "前月までの累計", "当月までの累計"}));
        EXPECT_EQ(screen.Grid()->RowCount(), std::max(100, labels + 10));
        // The last member's calculated materials, and the print on two pages.
        EXPECT_EQ(screen.Grid()->Cells(5, last - 1), "算出から");
        TPrintDocument doc;
        screen.BuildDocument(doc);
        ASSERT_EQ(doc.PageCount(), 2);
        for (const int page : {1, 2}) {
            EXPECT_EQ(TextsNearLines(doc, page, 3), QStringList()) << page;
            for (const TPrintOp &op : doc.PageOps(page))
                EXPECT_LE(std::max(op.p1.y(), op.p2.y()), 2000) << page << " " << op.text.toStdString();
        }
    }
}

TEST_F(UsageBreakdown, TheTwoPages)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm19 screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc.Title(), "材料内訳書");
    const auto texts = [&doc](int page) {
        QStringList all;
        for (const TPrintOp &op : doc.PageOps(page))
            if (op.kind == TPrintOpKind::Text) {
                all << op.text;
                EXPECT_EQ(op.font.name, "ＭＳ 明朝");
            }
        return all;
    };
    const QStringList first = texts(1);
    for (const char *text : {"搬入材料　入荷　使用量内訳書", "品名別入荷数量内訳", "令和6年5月", "品名別使用数量内訳",
                             "6号砕石", "120.000", "33.750", "109.500", "再生骨材当月生産量", "2.000"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    const QStringList second = texts(2);
    for (const char *text : {"実在庫からの使用量", "0.75000", "使用量算出", "各出荷合計", "資材－出荷", "42.500", "ＣＲ",
                             "1,000.0", "使用資材当月計"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(text))) << text;
    // Recorded use prints grey, as the screen shows it.
    QStringList grey;
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.font.color != QColor(Qt::black))
            grey << op.text;
    EXPECT_EQ(grey, (QStringList{"30.000", "400.000", "2.000", "6.000", "300.000"}));
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
    EXPECT_EQ(TextsNearLines(doc, 2, 3), QStringList());
}

TEST_F(UsageBreakdown, AnEmptyYearStillPrintsTwoPages)
{
    TForm19 screen;
    EXPECT_EQ(screen.ShippingNameCount(), 0);
    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(doc.PageCount(), 2);
}

// Copies stored on every change; the clipboard and the export hold the whole grid.
TEST_F(UsageBreakdown, CopiesClipboardAndExport)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    TForm19 screen;
    screen.show();
    EXPECT_TRUE(screen.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(screen.CopiesBox()->value(), 1);
    screen.CopiesBox()->setValue(3);
    EXPECT_EQ(GetKeyValue("プラント印刷部数"), "3");
    screen.ClipboardButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), screen.Grid()->GridText());

    const QString text = TestEnv::RunExport({"--export", "uchiwake", "--period", "2024-05", "--year-start", "2024-04-01",
                                             "--db", DataPath()});
    EXPECT_EQ(text, screen.Grid()->GridText());
    EXPECT_TRUE(text.split('\n').value(42).endsWith("\t1,000\t1,400\t400\t700"));
}

TEST_F(UsageBreakdown, AMonthStepRebuildsColumnsAndFigures)
{
    TestEnv::Execute(DataPath(), SmallPlant());
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    TForm19 screen;
    EXPECT_EQ(screen.Grid()->Cells(2, 12), "");
    screen.Frame()->StepNext();
    EXPECT_EQ(screen.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(screen.Grid()->Cells(2, 12), "30.000");
    EXPECT_EQ(screen.Grid()->Cells(2, screen.EarlierUseRow()), "45.000");
}

// ---- The sample year ---------------------------------------------------------------------

class UsageBreakdownSample : public ::testing::TestWithParam<int> {};

// Every month of the sample year: the earlier months worked out from the year read once
// agree with the call that asks the database month by month, column by column.
TEST_P(UsageBreakdownSample, FillsTheGridAndAgreesWithTheSingleCall)
{
    const int members = GetParam();
    Fixtures::UseSampleYear("uchiwake-sample", members);
    TForm19 screen;
    ASSERT_EQ(screen.KouseiinCount(), members);
    ASSERT_GE(screen.ShippingNameCount(), 10);
    for (int col = 2; col <= screen.LastNameCol(); ++col) {
        for (const int row : {TForm19::kOpeningRow + 1, TForm19::kToDateRow + 1, screen.MonthUseRow(),
                              screen.EarlierUseRow(), screen.CalcRow(members)})
            EXPECT_FALSE(QStringList({"", "0.000"}).contains(screen.Grid()->Cells(col, row))) << col << " " << row;
    }
    EXPECT_NE(screen.Grid()->Cells(screen.RecycleColumn(), screen.RecycleRow()), "0.000");

    for (const int m : {0, 5, 11}) {
        const QDate month = QDate(2024, 4, 1).addMonths(m);
        Fdc fdc = FdcCreate(DataPath());
        const TArrivalDays arrivals(fdc.Query(), QDate(2024, 4, 1), month);
        const TEarlierUse earlier(fdc.Query(), QDate(2024, 4, 1), month, arrivals);
        for (int col = 2; col <= screen.LastNameCol(); ++col) {
            const int zid = screen.Grid()->Cells(col, 0).toInt();
            EXPECT_EQ(earlier.Of(zid), Adjust1(zid, month)) << month.toString().toStdString() << " " << zid;
        }
    }

    TPrintDocument doc;
    screen.BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
    EXPECT_EQ(TextsNearLines(doc, 2, 3), QStringList());
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Members, UsageBreakdownSample, ::testing::Values(3, 8));
