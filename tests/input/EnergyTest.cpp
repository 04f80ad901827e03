// Tests of the heavy-oil and power meter screen (TfEnergy) for the plant year from April 2024
// (grid row 2 is 2024/04, row 13 2025/03): what it shows, how an edit works out its month and
// carries the end reading on, what "登録" stores, when it asks, and what it refuses to lose.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit16.h"
#include "input/uEnergy.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "shell/uMain.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using E = TfEnergy;
constexpr int kApril = 2;
constexpr int kMay = 3;
constexpr int kJune = 4;
constexpr int kDecember = 10;
constexpr int kMarch = 13; // the last month

class Energy : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        file = TestEnv::UseNewDatabase(QStringLiteral("energy"));
        PutKeyValue("プラント期間", "2024/06/01\t2024/06/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void StoreLine(const char *month, const QStringList &items)
    {
        TestEnv::Execute(file, {QString("insert into Energy (Hiduke, Data) values ('%1', '%2')").arg(month, items.join('\t'))});
    }

    QString file;
};

// The stored lines, date and items, in date order.
QList<QStringList> Stored()
{
    return TestEnv::Select(DataPath(), "select * from Energy order by Hiduke", {"Hiduke", "Data"});
}

using GuiTest::GridRow;

// A month row: its label, then the given cells, the rest empty.
QStringList Month(const QString &label, const QStringList &cells = {})
{
    QStringList row{label};
    row << cells;
    while (row.size() < E::kNote + 1)
        row << QString();
    return row;
}

using TestEnv::TakeOneError;

// Runs run() answering the unsaved-changes prompt; tells whether it came up.
bool Answered(bool yes, const std::function<void()> &run)
{
    return GuiTest::WhileModal<TForm16>(run, [yes](TForm16 *prompt) {
        QTest::mouseClick(yes ? prompt->YesButton() : prompt->NoButton(), Qt::LeftButton);
    });
}

const QStringList kMayLine{"1,000", "1,200", "200", "", "", "", "200", "10.0", "12.5", "150.0", "", "", "", "150.0", "memo"};

} // namespace

TEST_F(Energy, ShowsThePlantYearFromItsFirstMonth)
{
    StoreLine("2024-05-01", kMayLine);
    StoreLine("2025-03-01", {"1", "2"});
    StoreLine("2024-03-01", {"9", "9"}); // before the year
    StoreLine("2025-04-01", {"9", "9"}); // after it

    TfEnergy form;
    EXPECT_EQ(form.windowTitle(), "重油・電力メータ確認");
    EXPECT_EQ(form.SaveButton()->text(), "登録");
    EXPECT_EQ(form.CloseButton()->text(), "閉じる");
    EXPECT_EQ(form.CloseMenuItem()->text(), "閉じる");
    EXPECT_EQ(qobject_cast<QMenu *>(form.CloseMenuItem()->parent())->title(), "ファイル");
    // The frame shows the year's first month, which became the plant period.
    EXPECT_EQ(form.Frame()->Caption(), "2024年04月");
    EXPECT_TRUE(form.Frame()->PreviousButton()->isHidden());
    EXPECT_TRUE(form.Frame()->NextButton()->isHidden());
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/04/01\t2024/04/30");
    EXPECT_FALSE(form.Changed());

    const TStringGrid *grid = form.Grid();
    ASSERT_EQ(grid->ColCount(), 16);
    ASSERT_EQ(grid->RowCount(), 14);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(GridRow(grid, 0), (QStringList{"年月", "重油使用量(V)", "", "", "重油使用量(R)", "", "", "V+R",
                                         "電力使用量(AP)", "", "", "電力使用量(CR)", "", "", "電力合計", ""}));
    EXPECT_EQ(GridRow(grid, 1), (QStringList{"", "開始", "終了", "使用量", "開始", "終了", "使用量", "", "開始", "終了",
                                         "使用量", "開始", "終了", "使用量", "", ""}));
    const TStringGridModel &cells = grid->Model();
    EXPECT_EQ(cells.MergeAt(0, 1), QRect(0, 0, 1, 2));
    EXPECT_EQ(cells.MergeAt(3, 0), QRect(1, 0, 3, 1));
    EXPECT_EQ(cells.MergeAt(5, 0), QRect(4, 0, 3, 1));
    EXPECT_EQ(cells.MergeAt(7, 1), QRect(7, 0, 1, 2));
    EXPECT_EQ(cells.MergeAt(10, 0), QRect(8, 0, 3, 1));
    EXPECT_EQ(cells.MergeAt(11, 0), QRect(11, 0, 3, 1));
    EXPECT_EQ(cells.MergeAt(14, 1), QRect(14, 0, 1, 2));

    // Items 1 to 14 of a stored line; the free text of item 15 is not shown again.
    for (int row = kApril; row <= kMarch; ++row) {
        const QString label = QDate(2024, 4, 1).addMonths(row - kApril).toString("yyyy/MM");
        const QStringList expected = row == kMay ? Month(label, kMayLine.mid(0, 14))
                                     : row == kMarch ? Month(label, {"1", "2"})
                                                     : Month(label);
        EXPECT_EQ(GridRow(grid, row), expected) << row;
    }

    EXPECT_EQ(grid->ColWidths(E::kNote), 20);
    for (int col = 0; col < E::kNote; ++col)
        EXPECT_GE(grid->ColWidths(col), 80) << col;
    EXPECT_EQ(grid->OnGetAlignment(1, 0), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(2, 1), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(0, kApril), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->OnGetAlignment(E::kPowerTotal, kMarch), Qt::AlignRight | Qt::AlignVCenter);

    EXPECT_EQ(Stored().size(), 4); // opening stores nothing
}

// An edit works out the whole month: usages, V+R, ×60 for AP, the totals, every one of the
// 14 figures rewritten (blank ones as 0, heavy oil without decimals).
TEST_F(Energy, AnEditWorksOutAndRewritesItsMonth)
{
    TfEnergy form;
    GuiTest::Activate(form);
    TStringGrid *grid = form.Grid();
    GuiTest::TypeInCell(grid, E::kApStart, kMay, "1000");
    GuiTest::TypeInCell(grid, E::kApEnd, kMay, "1010.5");
    EXPECT_EQ(GridRow(grid, kMay), Month("2024/05", {"0", "0", "0", "0", "0", "0", "0", "1,000.0", "1,010.5", "630.0", "0.0",
                                                 "0.0", "0.0", "630.0"}));
    EXPECT_TRUE(form.Changed());

    GuiTest::TypeInCell(grid, E::kVStart, kMay, "1000.4");
    GuiTest::TypeInCell(grid, E::kVEnd, kMay, "1234.6");
    GuiTest::TypeInCell(grid, E::kRStart, kMay, "abc");
    GuiTest::TypeInCell(grid, E::kREnd, kMay, "１００"); // as the Japanese input method types it
    GuiTest::TypeInCell(grid, E::kCrStart, kMay, "20.04");
    GuiTest::TypeInCell(grid, E::kCrEnd, kMay, "25.06");
    EXPECT_EQ(GridRow(grid, kMay), Month("2024/05", {"1,000", "1,235", "235", "0", "100", "100", "335", "1,000.0",
                                                 "1,010.5", "630.0", "20.0", "25.1", "5.1", "635.1"}));
    for (int col = E::kVStart; col <= E::kPowerTotal; ++col)
        EXPECT_FALSE(grid->CellBackground(col, kMay).isValid()) << col;

    // The free-text column holds any text, and an edit there works out its month too: the
    // blank end readings count as 0.
    GuiTest::TypeInCell(grid, E::kNote, kJune, "abc");
    EXPECT_FALSE(grid->CellBackground(E::kNote, kJune).isValid());
    EXPECT_EQ(GridRow(grid, kJune), (QStringList{"2024/06", "1,235", "0", "-1,235", "100", "0", "-100", "-1,335", "1,010.5",
                                             "0.0", "-60,630.0", "25.1", "0.0", "-25.1", "-60,655.1", "abc"}));
}

// Only end readings carry on, and only to the next month's start.
TEST_F(Energy, AnEndReadingBecomesTheNextMonthsStart)
{
    struct Case {
        const char *name;
        int col;
        int row;
        const char *typed;
        const char *carried; // into column col - 1 of the next row; nullptr: nowhere
    } cases[] = {
        {"V in April", E::kVEnd, kApril, "1234.5", "1,235"},
        {"R in December to January", E::kREnd, kDecember, "980", "980"},
        {"AP", E::kApEnd, kJune, "1010.55", "1,010.6"},
        {"CR", E::kCrEnd, kMay, "0.04", "0.0"},
        {"a start reading", E::kVStart, kApril, "500", nullptr},
        {"the last month", E::kCrEnd, kMarch, "77", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfEnergy form;
        GuiTest::Activate(form);
        GuiTest::TypeInCell(form.Grid(), c.col, c.row, c.typed);
        for (int row = kApril; row <= kMarch; ++row) {
            if (row == c.row)
                continue;
            const QString label = QDate(2024, 4, 1).addMonths(row - kApril).toString("yyyy/MM");
            QStringList expected = Month(label);
            if (c.carried && row == c.row + 1)
                expected[c.col - 1] = c.carried;
            EXPECT_EQ(GridRow(form.Grid(), row), expected) << row;
        }
    }
}

TEST_F(Energy, RegisterStoresTheYearAndReopeningShowsIt)
{
    StoreLine("2024-03-01", {"9"});
    StoreLine("2024-05-01", kMayLine);
    {
        TfEnergy form;
        GuiTest::Activate(form);
        TStringGrid *grid = form.Grid();
        GuiTest::TypeInCell(grid, E::kVStart, kApril, "1000");
        GuiTest::TypeInCell(grid, E::kVEnd, kApril, "1200");
        GuiTest::TypeInCell(grid, E::kNote, kApril, "memo");
        QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
        EXPECT_FALSE(form.Changed());
    }

    const QList<QStringList> stored = Stored();
    ASSERT_EQ(stored.size(), 13);
    EXPECT_EQ(stored[0], (QStringList{"2024/03/01", "9"}));
    const QStringList april{"1,000", "1,200", "200", "0", "0", "0", "200", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "memo"};
    EXPECT_EQ(stored[1], QStringList{"2024/04/01"} + april);
    // May's start is April's end; the rest of May is as stored, item 15 gone with the reload.
    QStringList may = kMayLine;
    may[0] = "1,200";
    may[14] = "";
    EXPECT_EQ(stored[2], QStringList{"2024/05/01"} + may);
    // A month never typed in is stored with its 15 empty items.
    EXPECT_EQ(stored[3], (QStringList{"2024/06/01"} + QStringList(15, "")));
    EXPECT_EQ(stored[12][0], "2025/03/01");

    TfEnergy again;
    EXPECT_EQ(GridRow(again.Grid(), kApril), Month("2024/04", april.mid(0, 14)));
    EXPECT_EQ(GridRow(again.Grid(), kMay), Month("2024/05", may.mid(0, 14)));
}

TEST_F(Energy, ClosingWithChangesAsksOnceAndSavesOnlyOnYes)
{
    struct Case {
        const char *name;
        std::function<void(TfEnergy &)> close;
        bool yes;
    } cases[] = {
        {"閉じる いいえ", [](TfEnergy &f) { QTest::mouseClick(f.CloseButton(), Qt::LeftButton); }, false},
        {"閉じる はい", [](TfEnergy &f) { QTest::mouseClick(f.CloseButton(), Qt::LeftButton); }, true},
        {"ファイル・閉じる はい", [](TfEnergy &f) { f.CloseMenuItem()->trigger(); }, true},
        {"Escape いいえ", [](TfEnergy &f) { QTest::keyClick(f.Grid(), Qt::Key_Escape); }, false},
        {"close box はい", [](TfEnergy &f) { f.close(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv::Execute(file, {"delete from Energy"});
        TfEnergy form;
        GuiTest::Activate(form);
        GuiTest::TypeInCell(form.Grid(), E::kCrStart, kJune, "5");
        EXPECT_TRUE(Answered(c.yes, [&] { c.close(form); }));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(Stored().size(), c.yes ? 12 : 0);
    }

    // Without edits, or after "登録", nothing is asked.
    TfEnergy form;
    GuiTest::Activate(form);
    EXPECT_FALSE(Answered(true, [&] { form.CloseMenuItem()->trigger(); }));
    EXPECT_FALSE(form.isVisible());
    TfEnergy saved;
    GuiTest::Activate(saved);
    GuiTest::TypeInCell(saved.Grid(), E::kCrStart, kJune, "6");
    saved.SaveButton()->click();
    EXPECT_FALSE(Answered(true, [&] { saved.CloseButton()->click(); }));
    EXPECT_FALSE(saved.isVisible());
}

TEST_F(Energy, AFailingSaveKeepsTheStoredYearAndTheTyping)
{
    StoreLine("2024-05-01", kMayLine);
    const QList<QStringList> before = Stored();
    // The database refuses the last insert, March's.
    TestEnv::RefuseInserts(file, "Energy", "new.Hiduke = '2025-03-01'", "meters are closed");

    TfEnergy form;
    GuiTest::Activate(form);
    GuiTest::TypeInCell(form.Grid(), E::kVEnd, kJune, "321");
    const QStringList typed = GridRow(form.Grid(), kJune);
    const auto expectRefused = [&](const char *how) {
        SCOPED_TRACE(how);
        const QString message = TakeOneError();
        EXPECT_TRUE(message.contains("保存済みのデータは変わっていません")) << message.toStdString();
        EXPECT_TRUE(message.contains("meters are closed")) << message.toStdString();
        EXPECT_EQ(Stored(), before);
        EXPECT_TRUE(form.Changed());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(GridRow(form.Grid(), kJune), typed);
    };
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    expectRefused("登録");
    EXPECT_TRUE(Answered(true, [&] { QTest::mouseClick(form.CloseButton(), Qt::LeftButton); }));
    expectRefused("閉じる はい");

    TestEnv::Execute(file, {"drop trigger EnergyRefuse"});
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(Stored()[2][2], "321");
}

// A reading too large for the books, or one whose usage would be, is refused naming the
// cell: the month stays as typed, nothing is carried, and "登録" refuses it too.
TEST_F(Energy, AFigureTooLargeForTheBooksIsRefusedNamingItsCell)
{
    struct Case {
        const char *name;
        int col;
        const char *typed;
        const char *cell;
    } cases[] = {
        {"a reading", E::kApEnd, "99999999999999999", "2024/05 電力使用量(AP)・終了"},
        {"AP usage × 60", E::kApEnd, "100000000000000", "2024/05 電力使用量(AP)・使用量"},
        {"V usage", E::kVStart, "-900000000000000", "2024/05 重油使用量(V)・使用量"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfEnergy form;
        GuiTest::Activate(form);
        TStringGrid *grid = form.Grid();
        GuiTest::TypeInCell(grid, E::kVEnd, kMay, "900000000000000");
        const QStringList before = GridRow(grid, kMay);
        GuiTest::TypeInCell(grid, c.col, kMay, c.typed);
        const QString message = TakeOneError();
        EXPECT_TRUE(message.contains(c.cell)) << message.toStdString();
        QStringList typed = before;
        typed[c.col] = c.typed;
        EXPECT_EQ(GridRow(grid, kMay), typed);
        EXPECT_EQ(GridRow(grid, kJune), Month("2024/06", {"900,000,000,000,000"}));
        EXPECT_TRUE(form.Changed());

        QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
        const QString refused = TakeOneError();
        EXPECT_TRUE(refused.contains(c.cell)) << refused.toStdString();
        EXPECT_TRUE(Stored().isEmpty());
        EXPECT_TRUE(form.Changed());
    }
}

TEST_F(Energy, ExportWritesTheGridAsOpenedAndStoresNothing)
{
    StoreLine("2025-05-01", {"1", "2", "1", "", "", "", "1", "", "", "", "", "", "", "", "memo"});
    const QStringList lines =
        TestEnv::RunExport({"--export", "energy", "--period", "2025-09", "--year-start", "2025-04-01", "--db", file})
            .split('\n');
    ASSERT_EQ(lines.size(), 15); // 14 rows, each ending in a line break
    EXPECT_EQ(lines[0], "年月\t重油使用量(V)\t\t\t重油使用量(R)\t\t\tV+R\t電力使用量(AP)\t\t\t電力使用量(CR)\t\t\t電力合計\t");
    EXPECT_EQ(lines[kApril], "2025/04" + QString(15, '\t'));
    EXPECT_EQ(lines[kMay], "2025/05\t1\t2\t1\t\t\t\t1" + QString(8, '\t'));
    EXPECT_EQ(lines[kMarch], "2026/03" + QString(15, '\t'));
    EXPECT_EQ(Stored().size(), 1);
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/06/01\t2024/06/30");
}

// The main menu's "重油・電力" opens the screen on the year's first month and gets its own
// month back afterwards.
TEST_F(Energy, OpensFromTheMainMenuWhichRestoresItsMonth)
{
    PutKeyValue("プラントデータ", file);
    TfMain window(QDate(2024, 6, 15));
    window.show();
    QString month;
    EXPECT_TRUE(GuiTest::WhileModal<TfEnergy>([&] { window.Button("重油・電力")->click(); }, [&](TfEnergy *screen) {
        month = GetKeyValue("プラント期間");
        screen->close();
    }));
    EXPECT_EQ(month, "2024/04/01\t2024/04/30");
    EXPECT_EQ(window.Frame()->Caption(), "2024年06月");
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/06/01\t2024/06/30");
}
