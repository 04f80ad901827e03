// The opening-stock screen (TForm8) on a real database file: the thirteen month starts of
// the plant year, the shipping names in display order with the year's unit volume masses,
// and the year's stock replaced whole (or, on failure, not at all).
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit8.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using GuiTest::AnswerSavePrompts;

// Checks the opening-stock screen against a fresh database seeded in SetUp, which puts the plant
// period in September inside the plant year from 2023/04/01 and inserts three shipping names, two
// volume masses and four stock rows. Stored reads Zaiko back sorted by date and then by name ID,
// and Column reads one grid column from top to bottom, so the tests compare plain strings. Each
// test builds its own TForm8, so anything a reopened screen shows can only come from the database
// and the settings.
QStringList Stored()
{
    QStringList rows;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({"select * from Zaiko order by Hiduke, ZairyoID"});
    q.Open();
    while (!q.Eof()) {
        // Each row becomes date, ID and stock joined by spaces, such as "2024/04/02 7 5", which is
        // the form the expected lists use.
        rows << q.FieldByName("Hiduke").AsString() + " " + q.FieldByName("ZairyoID").AsString() + " "
                    + q.FieldByName("Stock").AsCurrency().ToString();
        q.Next();
    }
    return rows;
}

QStringList Column(const TStringGrid *grid, int col)
{
    QStringList cells;
    // Reads every row, the label rows included, so callers slice the result with mid.
    for (int row = 0; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

class OpeningStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        // Discards messages left by earlier tests, so TearDown sees only this test's messages.
        TestEnv::TakeMessages();
        TestEnv::UseNewDatabase("stock");
        // The period is set to September so the first test can see the screen move it back to the
        // year's first month.
        PutKeyValue("プラント期間", "2023/09/01\t2023/09/30");
        PutKeyValue("プラント年度", "2023/04/01\t2024/03/31");
        // Shipping names 7 (Ord 1), 3 (Ord 0), 9 (Ord 2); masses of the year's start and
        // of another date; stock of the year, of the day after it and of a gone name.
        TestEnv::Execute(DataPath(), {
            "insert into Syukkamei (ID, Zairyomei, Ord) values (7, '重油', 1)",
            "insert into Syukkamei (ID, Zairyomei, Ord) values (3, 'ストアス', 0)",
            "insert into Syukkamei (ID, Zairyomei, Ord) values (9, '砂', 2)",
            "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2023-04-01', 3, 1.02)",
            "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2022-04-01', 9, 1.6)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2023-04-01', 138.59)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (7, '2024-04-01', 20740)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (7, '2024-04-02', 5)",
            "insert into Zaiko (ZairyoID, Hiduke, Stock) values (4, '2023-05-01', 1)",
        });
    }
    // A test that expects a message must take it itself, or TearDown fails.
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(OpeningStock, ThirteenMonthStartsNamesInDisplayOrderAndTheYearsMasses)
{
    TForm8 form;
    EXPECT_EQ(form.windowTitle(), "期首在庫確認");
    // The caption shows the first month of the plant year, not the September period set in SetUp.
    EXPECT_EQ(form.Frame()->Caption(), "2023年04月");
    // Opening the screen rewrites the stored plant period to April's first and last days.
    EXPECT_EQ(GetKeyValue("プラント期間"), "2023/04/01\t2023/04/30");
    EXPECT_FALSE(form.Frame()->PreviousButton()->isVisible() || form.Frame()->NextButton()->isVisible());
    const TStringGrid *grid = form.Grid();
    // There are three label rows (ID, name, mass), the first hidden with height 0, and thirteen
    // month starts. These run from 2023/04/01 to the next year's start, 2024/04/01, so dates[9] is
    // nine months on, 2024/01/01.
    ASSERT_EQ(grid->RowCount(), 16);
    EXPECT_EQ(grid->RowHeights(0), 0);
    const QStringList dates = Column(grid, 0).mid(3);
    EXPECT_EQ(dates.first(), "2023/04/01");
    EXPECT_EQ(dates[9], "2024/01/01");
    EXPECT_EQ(dates.last(), "2024/04/01");
    // Columns follow Ord, not ID, so name 3 (Ord 0) comes first, with its year-start mass and its
    // 2023/04/01 stock.
    EXPECT_EQ(Column(grid, 1).mid(0, 4), (QStringList{"3", "ストアス", "1.02", "138.59"}));
    // Name 7 has no mass row. Its 2024-04-01 stock sits in the last row, shown to two places.
    EXPECT_EQ(Column(grid, 2).mid(0, 3), (QStringList{"7", "重油", ""}));
    EXPECT_EQ(grid->Cells(2, 15), "20740.00");
    EXPECT_EQ(Column(grid, 3).mid(0, 3), (QStringList{"9", "砂", ""})); // a mass of another date
    // Figure cells are right-aligned, and the label rows are centred.
    EXPECT_EQ(grid->OnGetAlignment(1, 3), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->OnGetAlignment(1, 2), Qt::AlignCenter);
}

TEST_F(OpeningStock, RegisterReplacesTheWholeYearAndReopensWithIt)
{
    {
        TForm8 form;
        GuiTest::Activate(form);
        GuiTest::TypeInCell(form.Grid(), 1, 3, ""); // emptied: removed
        GuiTest::TypeInCell(form.Grid(), 3, 4, "0");
        // The thousands separator is accepted, and the full 12345.678 is stored.
        GuiTest::TypeInCell(form.Grid(), 2, 15, "12,345.678");
        EXPECT_TRUE(form.Changed());
        form.SaveButton()->click();
        // A successful save clears the changed flag.
        EXPECT_FALSE(form.Changed());
    }
    // The year's stock of every shipping name, the gone one too, is replaced; the day after
    // the year stays.
    EXPECT_EQ(Stored(), (QStringList{"2023/05/01 9 0", "2024/04/01 7 12345.678", "2024/04/02 7 5"}));
    // Reopening shows the stored values to two places: 12345.678 as 12345.68, the typed 0 as 0.00,
    // and the emptied cell as empty.
    TForm8 again;
    EXPECT_EQ(again.Grid()->Cells(2, 15), "12345.68");
    EXPECT_EQ(again.Grid()->Cells(3, 4), "0.00");
    EXPECT_EQ(again.Grid()->Cells(1, 3), "");
}

TEST_F(OpeningStock, ClosingAsksOnceAndNoDiscardsTheTyping)
{
    const QStringList before = Stored();
    TForm8 form;
    GuiTest::Activate(form);
    GuiTest::TypeInCell(form.Grid(), 1, 5, "7");
    // AnswerSavePrompts answers each prompt from the list and returns how many came, so 1 means
    // the screen asked once and "no" was the answer.
    EXPECT_EQ(AnswerSavePrompts({false}, [&] { form.CloseButton()->click(); }), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored(), before);
}

TEST_F(OpeningStock, ARefusedInsertLeavesTheYearAsItWasAndTheTypingOnScreen)
{
    // The trigger fails any insert of stock 13, so the save fails after it has begun replacing the
    // year.
    TestEnv::Execute(DataPath(), {"create exception zaiko_refused 'refused'",
                                  "create trigger zaiko_refuse for Zaiko before insert as "
                                  "begin if (new.Stock = 13) then exception zaiko_refused; end"});
    const QStringList before = Stored();
    TForm8 form;
    GuiTest::Activate(form);
    GuiTest::TypeInCell(form.Grid(), 3, 15, "13");
    form.SaveButton()->click();
    const auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("保存済みのデータは変わっていません")) << shown[0].text.toStdString();
    // Stored rows match the earlier rows, removals included, so the whole replacement was undone.
    EXPECT_EQ(Stored(), before);
    // The screen still counts as changed and keeps the typed 13, so the user can try again.
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(form.Grid()->Cells(3, 15), "13");
}
