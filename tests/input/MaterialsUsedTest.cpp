// The materials-used screen (TForm5) on a real database file: the month and the year to
// date per member, the heavy oil shared by shipments and stored, the totals, and the month
// saved whole.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit5.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The stored rows, "yyyy/mm/dd KID ZID VAL", in that order.
QStringList Stored()
{
    QStringList rows;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({"select * from ZairyoShiyou order by Hiduke, KID, ZID"});
    q.Open();
    while (!q.Eof()) {
        rows << QString("%1 %2 %3 %4")
                    .arg(q.FieldByName("Hiduke").AsString(), q.FieldByName("KID").AsString(),
                         q.FieldByName("ZID").AsString(), q.FieldByName("VAL").AsCurrency().ToString());
        q.Next();
    }
    return rows;
}

QStringList Row(const TStringGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    return cells;
}

// Members A (ID 1) and B (ID 2), in display order B, A; shipping names ストアス (1) and 重油
// (2) with a material each (ストアス under two materials of different display order), and
// an unused name; April 2024: A shipped V 60, B R 40; heavy-oil stock 10 on 1 April and
// 30 on 1 May, 100 arrived in April (in two deliveries).
class MaterialsUsed : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        TestEnv::UseNewDatabase("shiyou");
        PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
        TestEnv::Execute(DataPath(), {
            "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, 'A建設', 60, 1)",
            "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, 'B道路', 40, 0)",
            "insert into Syukkamei (ID, Zairyomei, Ord) values (1, 'ストアス', 0)",
            "insert into Syukkamei (ID, Zairyomei, Ord) values (2, '重油', 1)",
            "insert into Syukkamei (ID, Zairyomei, Ord) values (3, '使われない', 2)",
            "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Ord) values (1, 1, 'ストアス60/80', 'ストアス', 4)",
            "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Ord) values (2, 6, 'A重油', '重油', 2)",
            "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Ord) values (3, 1, 'ストアス80/100', 'ストアス', 0)",
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 60)",
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, -3, 40)",
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 1, 2.5)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-04-01', 10)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-05-01', 30)",
            "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-03', 1, 1, 2, 64.25)",
            "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-20', 2, 1, 2, 35.75)",
        });
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(MaterialsUsed, TheHeavyOilIsSharedByShipmentsStoredAndLeftOutOfTheMaterials)
{
    TForm5 form;
    EXPECT_EQ(form.windowTitle(), "使用材料入力");
    const TStringGrid *grid = form.Grid();
    // Two members: 2K + 5 rows; the shipping names each once, by their materials' order.
    ASSERT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(Row(grid, 0), (QStringList{"", "", "-4", "-3", "", "", "1", "2"}));
    EXPECT_EQ(Row(grid, 1), (QStringList{"", "", "V出荷", "R出荷", "出荷計", "材料計", "ストアス", "重油"}));
    EXPECT_EQ(grid->ColWidths(0), 0);
    EXPECT_EQ(grid->RowHeights(0), 0);

    // Use 10 + 100 - 30 = 80, shared 60 : 40.
    EXPECT_EQ(Row(grid, 2), (QStringList{"2", "B道路", "", "40.0", "40.0", "0.000", "", "32.000"}));
    EXPECT_EQ(Row(grid, 3), (QStringList{"1", "A建設", "60.0", "", "60.0", "2.500", "2.500", "48.000"}));
    EXPECT_EQ(Row(grid, 4), (QStringList{"月計", "", "60.0", "40.0", "100.0", "2.500", "2.500", "80.000"}));
    EXPECT_EQ(Row(grid, 6).mid(0, 2), (QStringList{"2", "B道路"}));
    EXPECT_EQ(Row(grid, 8), (QStringList{"累計", "", "60.0", "40.0", "100.0", "2.500", "2.500", "80.000"}));
    EXPECT_EQ(Stored(), (QStringList{"2024/04/01 1 -4 60", "2024/04/01 1 1 2.5", "2024/04/01 1 2 48",
                                     "2024/04/01 2 -3 40", "2024/04/01 2 2 32"}));
}

TEST_F(MaterialsUsed, HeavyOilCases)
{
    struct Case {
        const char *name;
        QStringList statements;
        QStringList heavyOil; // the stored heavy-oil rows afterwards
    } cases[] = {
        {"no next month's stock: all of stock and arrivals counts as used",
         {"delete from Zaiko where Hiduke = '2024-05-01'"},
         {"2024/04/01 1 2 66", "2024/04/01 2 2 44"}},
        {"no shipments: the stored heavy oil stays",
         {"delete from ZairyoShiyou where ZID < 0",
          "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 2, 7)"},
         {"2024/04/01 1 2 7"}},
        {"a member without shipments gets a row of 0",
         {"delete from ZairyoShiyou where KID = 2"},
         {"2024/04/01 1 2 80", "2024/04/01 2 2 0"}},
        {"no heavy-oil column: nothing is worked out",
         {"update Zairyo set ZairyoKubun = 99 where ID = 2"},
         {}},
    };
    for (const Case &c : cases) {
        SetUp();
        TestEnv::Execute(DataPath(), c.statements);
        TForm5 form;
        QStringList heavyOil;
        for (const QString &row : Stored())
            if (row.section(' ', 2, 2) == "2")
                heavyOil << row;
        EXPECT_EQ(heavyOil, c.heavyOil) << c.name;
    }
}

TEST_F(MaterialsUsed, RegisterReplacesTheWholeMonthAndShowsItAgain)
{
    TForm5 form;
    GuiTest::Activate(form);
    TStringGrid *grid = form.Grid();
    GuiTest::TypeInCell(grid, 2, 2, "55.5");   // B's V出荷
    GuiTest::TypeInCell(grid, 6, 3, "");       // A's ストアス emptied
    GuiTest::TypeInCell(grid, 6, 4, "999");    // the month's total: never saved
    GuiTest::TypeInCell(grid, 6, 7, "888");    // the year to date: never saved
    EXPECT_EQ(grid->Cells(TForm5::kVCol, 4), "115.5");
    form.SaveButton()->click();
    // Heavy oil worked out again for the new shipments: 80 × 60 / 155.5 and 80 × 95.5 / 155.5.
    EXPECT_EQ(Stored(), (QStringList{"2024/04/01 1 -4 60", "2024/04/01 1 2 30.8682", "2024/04/01 2 -4 55.5",
                                     "2024/04/01 2 -3 40", "2024/04/01 2 2 49.1318"}));
    EXPECT_EQ(grid->Cells(6, 4), "0.000");
    EXPECT_FALSE(form.Changed());
}

TEST_F(MaterialsUsed, ARefusedSaveLeavesTheMonthAndAStepAsksFirst)
{
    TestEnv::Execute(DataPath(), {"create exception shiyou_refused 'refused'",
                                  "create trigger shiyou_refuse for ZairyoShiyou before insert as "
                                  "begin if (new.VAL = 13) then exception shiyou_refused; end"});
    TForm5 form;
    GuiTest::Activate(form);
    const QStringList before = Stored();
    GuiTest::TypeInCell(form.Grid(), TForm5::kFirstNameCol, 2, "13");
    form.SaveButton()->click();
    ASSERT_EQ(TestEnv::TakeMessages().size(), 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(form.Changed());

    // Stepping asks; "いいえ" drops the typing and shows May, columns and rows as they were.
    EXPECT_EQ(GuiTest::AnswerSavePrompts({false}, [&] { form.Frame()->StepNext(); }), 1);
    EXPECT_EQ(form.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(form.Grid()->Cells(TForm5::kFirstNameCol, 2), "");
    EXPECT_EQ(form.Grid()->Cells(TForm5::kFirstNameCol + 1, TForm5::kCaptionRow), "重油");
    EXPECT_EQ(Stored(), before);
}
