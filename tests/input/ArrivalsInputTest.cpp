// Tests of the material arrivals input screen (TForm3) on the small test plant: the grid it
// builds for a month and a material, what it stores and what it refuses to lose, and when
// it asks whether to save (the modal "確認" prompt answered by clicking its buttons).
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit16.h"
#include "input/Unit3.h"
#include "master/Kouseiin.h"
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"
#include "platform/DropDownBox.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr int kDay1 = TForm3::kFirstDayRow; // the row of the month's first day

// Material IDs of the test plant.
constexpr int kStoras = 1;
constexpr int kSaiseki6 = 2;
constexpr int kScreenings = 3;

class ArrivalsInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        file = TestEnv::NewDatabasePath(QStringLiteral("arrivals"));
        Fixtures::MakeSmallPlant(file);
        // 6号砕石 first in display order, so the screen opens on it.
        TestEnv::Execute(file, {"update Zairyo set Ord = 5 where ID <> 2"});
        PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    QString file;
};

using GuiTest::Activate;

void Type(TForm3 &form, int col, int row, const QString &text)
{
    GuiTest::TypeInCell(form.Grid(), col, row, text);
}

using GuiTest::AnswerSavePrompts;

// Opens the material box's list and picks entry from it with the keyboard.
void Pick(TDropDownBox *box, const QString &entry)
{
    GuiTest::ChooseFromList(box, entry);
}

// The stored arrivals of a material, "yyyy/mm/dd member/supplier value", in date order.
QStringList Stored(int zairyoId)
{
    QStringList rows;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({"select * from Nyuka where ZairyoID = :A order by Hiduke, KouseiID, ShiiresakiID"});
    q.SetInteger("A", zairyoId);
    q.Open();
    while (!q.Eof()) {
        rows << QString("%1 %2/%3 %4")
                    .arg(q.FieldByName("Hiduke").AsDate().toString("yyyy/MM/dd"))
                    .arg(q.FieldByName("KouseiID").AsInteger())
                    .arg(q.FieldByName("ShiiresakiID").AsInteger())
                    .arg(q.FieldByName("InValue").AsCurrency().ToString());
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

// The stored 6号砕石 rows of the test plant.
const QStringList kSaiseki6Stored{"2024/03/31 1/1 99.9", "2024/04/01 1/1 10.5", "2024/04/01 2/1 20.25",
                                  "2024/04/01 2/2 5", "2024/05/01 1/1 3"};

} // namespace

TEST_F(ArrivalsInput, ShowsTheFixtureMonthCellByCell)
{
    TForm3 form;
    EXPECT_EQ(form.windowTitle(), "材料入力");
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.Frame()->Caption(), "2024年04月");
    EXPECT_EQ(form.ComboBox1()->currentText(), "6号砕石");
    EXPECT_EQ(form.StatusPanel(0), "2");
    EXPECT_FALSE(form.Changed());

    const TStringGrid *grid = form.Grid();
    ASSERT_EQ(grid->RowCount(), 36); // five header rows, 30 days, the total row
    ASSERT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->FixedRows(), 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ColWidths(0), 144);
    EXPECT_EQ((QList<int>{grid->RowHeights(0), grid->RowHeights(1), grid->RowHeights(3)}), (QList<int>{0, 0, 0}));
    EXPECT_GT(grid->RowHeights(2), 0);
    EXPECT_GT(grid->RowHeights(4), 0);

    // Member Ord 0, 1, 1, 2 with supplier Ord 0, 0, 1, 1.
    EXPECT_EQ(Row(grid, 0), (QStringList{"", "00000", "01000", "01001", "02001"}));
    EXPECT_EQ(Row(grid, 1), (QStringList{"", "1", "2", "2", "3"}));
    EXPECT_EQ(Row(grid, 2), (QStringList{"", "東邦建設", "北陸道路", "北陸道路", "南海舗装"}));
    EXPECT_EQ(Row(grid, 3), (QStringList{"", "1", "1", "2", "2"}));
    EXPECT_EQ(Row(grid, 4), (QStringList{"", "山田砕石", "山田砕石", "川村石油", "川村石油"}));

    // Every day and total cell: only 04/01 holds arrivals (03/31 and 05/01 are other months).
    std::map<int, QStringList> figures{{kDay1, {"10.50", "20.25", "5.00", ""}},
                                       {35, {"10.50", "20.25", "5.00", ""}}};
    for (int row = kDay1; row < grid->RowCount(); ++row) {
        const QString date = row == 35 ? "月計" : QDate(2024, 4, row - kDay1 + 1).toString("yyyy/MM/dd");
        const QStringList expected = QStringList{date} + (figures.count(row) ? figures[row] : QStringList(4, ""));
        EXPECT_EQ(Row(grid, row), expected) << "row " << row;
    }

    // Headers and dates centred, figures right-aligned.
    EXPECT_EQ(grid->OnGetAlignment(2, 2), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(0, kDay1), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(0, 35), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(1, kDay1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->OnGetAlignment(4, 35), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(ArrivalsInput, OneRowPerDayOfTheMonthAndTheTotalRow)
{
    struct Case {
        const char *period;
        int rows;
        const char *lastDay;
    } cases[] = {
        {"2024/05/01\t2024/05/31", 37, "2024/05/31"},
        {"2024/04/01\t2024/04/30", 36, "2024/04/30"},
        {"2024/02/01\t2024/02/29", 35, "2024/02/29"},
        {"2023/02/01\t2023/02/28", 34, "2023/02/28"},
    };
    for (const Case &c : cases) {
        PutKeyValue("プラント期間", c.period);
        TForm3 form;
        const TStringGrid *grid = form.Grid();
        ASSERT_EQ(grid->RowCount(), c.rows) << c.period;
        EXPECT_EQ(grid->Cells(0, kDay1), QString(c.period).left(10)) << c.period;
        EXPECT_EQ(grid->Cells(0, c.rows - 2), c.lastDay) << c.period;
        EXPECT_EQ(grid->Cells(0, c.rows - 1), "月計") << c.period;
    }
}

TEST_F(ArrivalsInput, StepsMonthByTheFrameButtons)
{
    TForm3 form;
    Activate(form);
    QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/05/01\t2024/05/31");
    ASSERT_EQ(form.Grid()->RowCount(), 37);
    EXPECT_EQ(Row(form.Grid(), kDay1), (QStringList{"2024/05/01", "3.00", "", "", ""}));
    EXPECT_EQ(Row(form.Grid(), 36), (QStringList{"月計", "3.00", "", "", ""}));

    QTest::mouseClick(form.Frame()->PreviousButton(), Qt::LeftButton);
    QTest::mouseClick(form.Frame()->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(form.Frame()->Caption(), "2024年03月");
    EXPECT_EQ(GetKeyValue("プラント年度"), "2023/04/01\t2024/03/31");
    ASSERT_EQ(form.Grid()->RowCount(), 37);
    EXPECT_EQ(Row(form.Grid(), 35), (QStringList{"2024/03/31", "99.90", "", "", ""}));
    EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored); // stepping alone stores nothing
}

TEST_F(ArrivalsInput, ColumnsFollowTheSupplierListsByTextAndTheSortKey)
{
    // A member whose name is the start of 東邦建設 gets a column wherever 東邦建設 is listed.
    TKouseiin toho;
    toho.AssignKaisyamei("東邦");
    toho.PutData(); // ID 4
    TestEnv::Execute(file, {"update Kouseiin set Ord = 3 where ID = 1", "update Kouseiin set Ord = 0 where ID = 4",
                            "update Shiiresaki set Ord = 10 where ID = 1", "update Shiiresaki set Ord = 2 where ID = 2"});

    TForm3 form;
    const TStringGrid *grid = form.Grid();
    EXPECT_EQ(Row(grid, 0), (QStringList{"", "00010", "01002", "01010", "02002", "03010"}));
    EXPECT_EQ(Row(grid, 1), (QStringList{"", "4", "2", "2", "3", "1"}));
    EXPECT_EQ(Row(grid, 2), (QStringList{"", "東邦", "北陸道路", "北陸道路", "南海舗装", "東邦建設"}));
    EXPECT_EQ(Row(grid, 3), (QStringList{"", "1", "2", "1", "2", "1"}));
    EXPECT_EQ(Row(grid, 4), (QStringList{"", "山田砕石", "川村石油", "山田砕石", "川村石油", "山田砕石"}));
    EXPECT_EQ(Row(grid, kDay1), (QStringList{"2024/04/01", "", "5.00", "20.25", "", "10.50"}));
}

TEST_F(ArrivalsInput, EqualKeysEndInTheOrderOfTheExchangeSort)
{
    // Three suppliers of 石粉 for 南海舗装 in this row order: Ord 1, 1, 0. The exchange sort
    // moves the last one first by swapping it with the first: 3, 2, 1 (not 3, 1, 2).
    for (const char *name : {"一番石灰", "二番石灰", "三番石灰"}) {
        TShiiresaki supplier;
        supplier.AssignKaisyamei(name);
        supplier.AtsukaiList = QStringList{"石粉"};
        supplier.KouseiList = QStringList{"南海舗装"};
        supplier.PutData();
    }
    TestEnv::Execute(file, {"update Shiiresaki set Ord = 1 where ID in (3, 4)",
                            "update Shiiresaki set Ord = 0 where ID = 5"});
    TZairyo material;
    material.SetZairyomei("石粉");
    material.ZairyoKubun = 2;
    material.Syukkamei = "石粉";
    material.PutData();

    TForm3 form;
    form.ChooseZairyo("石粉");
    EXPECT_EQ(Row(form.Grid(), 4), (QStringList{"", "三番石灰", "二番石灰", "一番石灰"}));
    EXPECT_EQ(Row(form.Grid(), 0), (QStringList{"", "02000", "02001", "02001"}));
}

TEST_F(ArrivalsInput, AMaterialNoSupplierListsGetsOnePlaceholderAndSavesAsDeleted)
{
    TZairyo material;
    material.SetZairyomei("再生骨材");
    material.ZairyoKubun = 5;
    material.Syukkamei = "再生骨材";
    material.PutData(); // ID 4
    TestEnv::Execute(file, {
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-03', 1, 1, 4, 6)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-30', 2, 2, 4, 7)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-05-01', 2, 2, 4, 8)",
    });

    TForm3 form;
    Activate(form);
    form.ChooseZairyo("再生骨材");
    EXPECT_EQ(form.StatusPanel(0), "4");
    const TStringGrid *grid = form.Grid();
    ASSERT_EQ(grid->ColCount(), 2);
    for (int row = 0; row < grid->RowCount() - 1; ++row)
        EXPECT_EQ(grid->Cells(1, row), "") << "row " << row;

    // Even a figure typed into the placeholder has nowhere to go.
    Type(form, 1, kDay1 + 1, "5");
    EXPECT_TRUE(form.Changed());
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(Stored(4), QStringList{"2024/05/01 2/2 8"});
}

TEST_F(ArrivalsInput, TypedFiguresAreStoredAsReadAndTheTotalsFollow)
{
    TForm3 form;
    Activate(form);
    TStringGrid *grid = form.Grid();
    const int total = 35;

    Type(form, 1, kDay1, "");             // 10.50 emptied: its arrival goes
    Type(form, 2, kDay1 + 1, "1,234");    // thousands comma dropped
    Type(form, 3, kDay1 + 2, "abc");      // not a number: 0
    Type(form, 4, kDay1 + 3, "0");        // a 0 is an arrival of 0
    Type(form, 4, kDay1 + 28, "12.5");
    Type(form, 4, kDay1 + 29, "-12.5");   // a correction: the column adds up to 0
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Row(grid, total), (QStringList{"月計", "", "1254.25", "5.00", ""}));

    // The total row takes typing, but the next totals replace it and it is never stored.
    Type(form, 1, total, "999");
    EXPECT_EQ(grid->Cells(1, total), "");

    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(Stored(kSaiseki6), (QStringList{"2024/03/31 1/1 99.9", "2024/04/01 2/1 20.25", "2024/04/01 2/2 5",
                                              "2024/04/02 2/1 1234", "2024/04/03 2/2 0", "2024/04/04 3/2 0",
                                              "2024/04/29 3/2 12.5", "2024/04/30 3/2 -12.5", "2024/05/01 1/1 3"}));
    EXPECT_EQ(Stored(kStoras).size(), 2);      // other materials untouched
    EXPECT_EQ(Stored(kScreenings).size(), 1);

    form.DispData();
    EXPECT_EQ(Row(grid, kDay1 + 1), (QStringList{"2024/04/02", "", "1234.00", "", ""}));
    EXPECT_EQ(Row(grid, kDay1 + 2), (QStringList{"2024/04/03", "", "", "0.00", ""}));
    EXPECT_EQ(Row(grid, kDay1 + 3), (QStringList{"2024/04/04", "", "", "", "0.00"}));
    EXPECT_EQ(Row(grid, total), (QStringList{"月計", "", "1254.25", "5.00", ""}));
}

TEST_F(ArrivalsInput, SavingRemovesArrivalsOfPairsWithoutAColumn)
{
    // 南海舗装 / 山田砕石 and 東邦建設 / 川村石油 do not deliver 6号砕石 (any more).
    TestEnv::Execute(file, {
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 3, 1, 2, 4)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-11', 1, 2, 2, 6)",
    });
    TForm3 form;
    EXPECT_EQ(Row(form.Grid(), kDay1 + 9), (QStringList{"2024/04/10", "", "", "", ""}));
    EXPECT_EQ(Row(form.Grid(), kDay1 + 10), (QStringList{"2024/04/11", "", "", "", ""}));

    form.SaveButton()->click();
    EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored);
}

TEST_F(ArrivalsInput, AsksBeforeEditsAreLeftAndSavesOnlyOnYes)
{
    const QString typed = "2024/04/02 3/2 7";
    struct Case {
        const char *name;
        std::function<void(TForm3 &)> leave;
        QList<bool> answers;
        int prompts;
        bool saved;
        const char *monthAfter;
        const char *materialAfter;
        bool openAfter;
    } cases[] = {
        {"▶ いいえ", [](TForm3 &f) { QTest::mouseClick(f.Frame()->NextButton(), Qt::LeftButton); }, {false}, 1,
         false, "2024年05月", "6号砕石", true},
        {"▶ はい", [](TForm3 &f) { QTest::mouseClick(f.Frame()->NextButton(), Qt::LeftButton); }, {true}, 1, true,
         "2024年05月", "6号砕石", true},
        {"◀ はい", [](TForm3 &f) { QTest::mouseClick(f.Frame()->PreviousButton(), Qt::LeftButton); }, {true}, 1,
         true, "2024年03月", "6号砕石", true},
        {"list いいえ, pick いいえ", [](TForm3 &f) { Pick(f.ComboBox1(), "スクリーニングス"); }, {false, false}, 2,
         false, "2024年04月", "スクリーニングス", true},
        {"list いいえ, pick はい", [](TForm3 &f) { Pick(f.ComboBox1(), "スクリーニングス"); }, {false, true}, 2,
         true, "2024年04月", "スクリーニングス", true},
        {"list はい, pick", [](TForm3 &f) { Pick(f.ComboBox1(), "スクリーニングス"); }, {true}, 1, true,
         "2024年04月", "スクリーニングス", true},
        {"閉じる いいえ", [](TForm3 &f) { QTest::mouseClick(f.CloseButton(), Qt::LeftButton); }, {false}, 1, false,
         "2024年04月", "6号砕石", false},
        {"閉じる はい", [](TForm3 &f) { QTest::mouseClick(f.CloseButton(), Qt::LeftButton); }, {true}, 1, true,
         "2024年04月", "6号砕石", false},
        {"Escape はい", [](TForm3 &f) { QTest::keyClick(f.Grid(), Qt::Key_Escape); }, {true}, 1, true,
         "2024年04月", "6号砕石", false},
        {"close box いいえ", [](TForm3 &f) { f.close(); }, {false}, 1, false, "2024年04月", "6号砕石", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv::Execute(file, {"delete from Nyuka where Hiduke = '2024-04-02'"});
        PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
        TForm3 form;
        Activate(form);
        Type(form, 4, kDay1 + 1, "7");
        ASSERT_TRUE(form.Changed());

        EXPECT_EQ(AnswerSavePrompts(c.answers, [&] { c.leave(form); }), c.prompts);
        EXPECT_EQ(Stored(kSaiseki6).contains(typed), c.saved);
        EXPECT_EQ(form.Frame()->Caption(), c.monthAfter);
        EXPECT_EQ(form.ComboBox1()->currentText(), c.materialAfter);
        EXPECT_EQ(form.isVisible(), c.openAfter);
        EXPECT_EQ(form.Changed(), !c.openAfter && !c.saved); // only a close leaves declined edits
        if (c.openAfter && QString(c.materialAfter) == "スクリーニングス") {
            EXPECT_EQ(form.StatusPanel(0), "3");
            EXPECT_EQ(Row(form.Grid(), 4), (QStringList{"", "山田砕石", "山田砕石"}));
            EXPECT_EQ(Row(form.Grid(), 34), (QStringList{"2024/04/30", "7.75", ""}));
        }
    }
}

TEST_F(ArrivalsInput, NoEditsNoQuestion)
{
    TForm3 form;
    Activate(form);
    EXPECT_EQ(AnswerSavePrompts({}, [&] {
                  QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton);
                  Pick(form.ComboBox1(), "ストアス60/80");
              }),
              0);
    // 12.345 is shown to two places.
    EXPECT_EQ(Row(form.Grid(), 2), (QStringList{"", "北陸道路", "南海舗装"}));
    form.Frame()->PreviousButton()->click();
    EXPECT_EQ(Row(form.Grid(), kDay1 + 14), (QStringList{"2024/04/15", "12.35", "8.00"}));

    // After "保存" the edits count as saved.
    Type(form, 1, kDay1, "1");
    form.SaveButton()->click();
    EXPECT_EQ(AnswerSavePrompts({}, [&] { form.CloseButton()->click(); }), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ArrivalsInput, AFailingSaveKeepsTheStoredMonthAndTheTypedFigures)
{
    TestEnv::Execute(file, {"create exception ArrivalsClosed 'arrivals are closed'"});
    TestEnv::Execute(file, {"create trigger NyukaRefuse for Nyuka before insert as "
                            "begin exception ArrivalsClosed; end"});
    TForm3 form;
    Activate(form);
    Type(form, 1, kDay1, "11");
    Type(form, 4, kDay1 + 1, "7");

    // Each refused save shows one error naming the cause and leaves everything in place.
    const auto expectRefused = [&](const char *how, int messages) {
        SCOPED_TRACE(how);
        const QList<TestEnv::Shown> shown = TestEnv::TakeMessages();
        ASSERT_EQ(shown.size(), messages);
        for (const TestEnv::Shown &message : shown) {
            EXPECT_EQ(message.kind, MessageKind::Error);
            EXPECT_TRUE(message.text.contains("保存済みのデータは変わっていません")) << message.text.toStdString();
            EXPECT_TRUE(message.text.contains("arrivals are closed")) << message.text.toStdString();
        }
        EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored); // the delete went back with the insert
        EXPECT_TRUE(form.Changed());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Frame()->Caption(), "2024年04月");
        EXPECT_EQ(form.ComboBox1()->currentText(), "6号砕石");
        EXPECT_EQ(form.StatusPanel(0), "2");
        EXPECT_EQ(form.Grid()->Cells(1, kDay1), "11");
        EXPECT_EQ(form.Grid()->Cells(4, kDay1 + 1), "7");
    };

    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    expectRefused("保存", 1);
    EXPECT_EQ(AnswerSavePrompts({true}, [&] { QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton); }), 1);
    expectRefused("▶ はい", 1);
    // The list opens after its failed save; the pick asks again, fails again and stays put.
    EXPECT_EQ(AnswerSavePrompts({true, true}, [&] { Pick(form.ComboBox1(), "スクリーニングス"); }), 2);
    expectRefused("list はい, pick はい", 2);
    EXPECT_EQ(AnswerSavePrompts({true}, [&] { QTest::mouseClick(form.CloseButton(), Qt::LeftButton); }), 1);
    expectRefused("閉じる はい", 1);

    // Once the database takes arrivals again the same figures are stored.
    TestEnv::Execute(file, {"drop trigger NyukaRefuse"});
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(Stored(kSaiseki6), (QStringList{"2024/03/31 1/1 99.9", "2024/04/01 1/1 11", "2024/04/01 2/1 20.25",
                                              "2024/04/01 2/2 5", "2024/04/02 3/2 7", "2024/05/01 1/1 3"}));
}

TEST_F(ArrivalsInput, FiguresAreStoredUnderTheMaterialTheGridShows)
{
    TForm3 form;
    Activate(form);
    // A name typed into the box (not picked) takes effect with the next month step.
    form.ComboBox1()->setEditText("スクリーニングス");
    QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.StatusPanel(0), "3");
    EXPECT_EQ(Row(form.Grid(), 4), (QStringList{"", "山田砕石", "山田砕石"}));
    Type(form, 2, kDay1 + 1, "4");
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(Stored(kScreenings), (QStringList{"2024/04/30 1/1 7.75", "2024/05/02 2/1 4"}));
    EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored);

    // Part of a name matches supplier lists but no material: nothing can be stored under it.
    form.ComboBox1()->setEditText("砕石");
    QTest::mouseClick(form.Frame()->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(form.StatusPanel(0), "0");
    EXPECT_EQ(form.Grid()->ColCount(), 5);
    Type(form, 1, kDay1, "9");
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    const QList<TestEnv::Shown> shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("「砕石」は登録されていない")) << shown[0].text.toStdString();
    EXPECT_TRUE(form.Changed());
    EXPECT_TRUE(Stored(0).isEmpty());
}

TEST_F(ArrivalsInput, AFigureTooLargeForTheBooksIsRefusedBeforeAnythingIsStored)
{
    TForm3 form;
    Activate(form);
    Type(form, 2, kDay1 + 4, "99999999999999999");
    ASSERT_EQ(TestEnv::TakeMessages().size(), 1); // the totals cannot be formed
    EXPECT_TRUE(form.Changed());

    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    const QList<TestEnv::Shown> shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("2024/04/05 北陸道路・山田砕石")) << shown[0].text.toStdString();
    EXPECT_EQ(QPoint(form.Grid()->Col(), form.Grid()->Row()), QPoint(2, kDay1 + 4));
    EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored);
    EXPECT_TRUE(form.Changed());
}

// "保存" stores the month the grid shows, whatever another program or an export did to the
// stored plant period meanwhile.
TEST_F(ArrivalsInput, SavesTheMonthItShowsNotTheStoredPeriod)
{
    TForm3 form;
    Activate(form);
    QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton); // May
    ASSERT_EQ(form.Grid()->Cells(1, kDay1), "3.00");

    // An export of June run beside the screen, then another program stepping to June.
    const TestEnv::Outcome run = TestEnv::RunProgram(
        {"--export", "nippou", "--period", "2024-06", "--db", file, "--out", TestEnv::NewFolder() + "/june.tsv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/05/01\t2024/05/31");
    TestEnv::Execute(file, {"insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                            "values ('2024-06-03', 1, 1, 2, 6)"});
    PutKeyValue("プラント期間", "2024/06/01\t2024/06/30");

    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(Stored(kSaiseki6), kSaiseki6Stored + QStringList{"2024/06/03 1/1 6"});
}

// Figures as the Japanese input method types them are stored as the numbers they are; a
// cell that does not read as a number shows red until it is corrected.
TEST_F(ArrivalsInput, FullWidthFiguresCountAndUnreadableCellsShowRed)
{
    TForm3 form;
    Activate(form);
    TStringGrid *grid = form.Grid();
    grid->setFocus();
    grid->SetCol(1);
    grid->SetRow(kDay1 + 2);
    QGuiApplication::clipboard()->setText("１２\tabc\n－３．５\t１，２３４\n");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(grid->Cells(1, kDay1 + 2), "12");
    EXPECT_EQ(grid->Cells(1, kDay1 + 3), "-3.5");
    EXPECT_EQ(grid->Cells(2, kDay1 + 3), "1,234");
    const int total = grid->RowCount() - 1;
    EXPECT_EQ(grid->Cells(1, total), "19.00"); // 10.50 on the 1st, 12 and -3.5
    const QColor red = grid->CellBackground(2, kDay1 + 2);
    EXPECT_TRUE(red.isValid());
    EXPECT_GT(red.red(), red.green());
    for (const QPoint cell : {QPoint(1, kDay1 + 2), QPoint(1, kDay1 + 3), QPoint(2, kDay1 + 3), QPoint(1, kDay1)})
        EXPECT_FALSE(grid->CellBackground(cell.x(), cell.y()).isValid());

    Type(form, 2, kDay1 + 2, "4");
    EXPECT_FALSE(grid->CellBackground(2, kDay1 + 2).isValid());
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(Stored(kSaiseki6), (QStringList{"2024/03/31 1/1 99.9", "2024/04/01 1/1 10.5", "2024/04/01 2/1 20.25",
                                              "2024/04/01 2/2 5", "2024/04/03 1/1 12", "2024/04/03 2/1 4",
                                              "2024/04/04 1/1 -3.5", "2024/04/04 2/1 1234", "2024/05/01 1/1 3"}));
}

// The total row stays in view while the days scroll, and a month step goes back to the
// first day.
TEST_F(ArrivalsInput, TheTotalRowStaysInViewAndAStepGoesBackToTheFirstDay)
{
    TForm3 form;
    form.resize(1024, 500);
    Activate(form);
    TStringGrid *grid = form.Grid();
    auto *footer = grid->findChild<QAbstractItemView *>("footer");
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->isVisible());
    grid->SetRow(kDay1 + 25);
    EXPECT_TRUE(footer->isVisible());

    QTest::mouseClick(form.Frame()->NextButton(), Qt::LeftButton);
    EXPECT_EQ(grid->Row(), kDay1);
    auto *body = grid->findChild<QAbstractItemView *>("body");
    EXPECT_EQ(body->verticalScrollBar()->value(), 0);
}

// With nothing registered yet the screen says what to register first.
TEST(ArrivalsInputFirstStart, SaysWhatToRegisterFirst)
{
    TestEnv::ResetSettings();
    TestEnv::UseNewDatabase("empty");
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    TForm3 form;
    const QString message = form.StatusBar()->currentMessage();
    for (const char *what : {"JV構成員", "材料名", "仕入先"})
        EXPECT_TRUE(message.contains(what)) << message.toStdString();
}
