// Tests of the previous-year mix shipments screen (TForm14) on the small test plant (members
// 1 東邦建設, 2 北陸道路, 3 南海舗装 in that order): where the figures come from, the totals and
// shares, the snapshot it stores when it closes, and what it refuses to lose.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit14.h"
#include "input/Unit16.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "shell/uMain.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Drives the previous-year screen TForm14 on a small plant built for each test, covering where its
// figures come from, how totals and shares are worked out, what it stores on closing, and when it
// refuses to close. Ship and Snapshot insert raw rows into ZairyoShiyou and GozaiSyukka. Stored
// reads GozaiSyukka back in date and member order, with each row's TAB-joined items as separate
// strings. The plant year starts 2024/04/01, so the previous year shown starts 2023/04/01. PrintTo
// gives gtest a readable form of QString values in failure output, and TearDown rejects messages
// that no test took.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Column indices of Ｖ and Ｒ are taken from the form, so the tests follow its layout.
constexpr int kV = TForm14::kVCol;
constexpr int kR = TForm14::kRCol;

class PreviousYear : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        file = TestEnv::NewDatabasePath(QStringLiteral("previous"));
        Fixtures::MakeSmallPlant(file);
        PutKeyValue("プラント期間", "2024/05/01\t2024/05/31");
        // The form takes its years from this setting: D1 is the current year's start and D2 is the
        // one before.
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    // A month's recorded mix shipment (-4 Ｖ, -3 Ｒ) or material use of a member.
    void Ship(const char *month, int kid, int zid, double val)
    {
        TestEnv::Execute(file, {QString("insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('%1', %2, %3, %4)")
                                    .arg(month)
                                    .arg(kid)
                                    .arg(zid)
                                    .arg(val)});
    }
    // A stored snapshot row; items are joined with TABs.
    void Snapshot(const char *year, int kid, const QStringList &items)
    {
        TestEnv::Execute(file, {QString("insert into GozaiSyukka (Hiduke, KID, Data) values ('%1', %2, '%3')")
                                    .arg(year)
                                    .arg(kid)
                                    .arg(items.join('\t'))});
    }

    QString file;
};

// The stored snapshot rows, date, KID and the items, in date and member order.
QList<QStringList> Stored()
{
    return TestEnv::Select(DataPath(), "select * from GozaiSyukka order by Hiduke, KID", {"Hiduke", "KID", "Data"});
}

using GuiTest::GridRow;

QList<QStringList> Rows(const TStringGrid *grid)
{
    QList<QStringList> rows;
    for (int row = 0; row < grid->RowCount(); ++row)
        rows << GridRow(grid, row);
    return rows;
}

// This is the expected caption row. The ID column's caption is empty.
const QStringList kCaptions{"", "構成員", "Ｖ", "Ｒ", "合計", "割合"};

using TestEnv::TakeOneError;

// Runs run() and tells whether the unsaved-changes prompt came up (answered "いいえ").
bool Asked(const std::function<void()> &run)
{
    return GuiTest::WhileModal<TForm16>(run, [](TForm16 *prompt) { prompt->NoButton()->click(); });
}

} // namespace

TEST_F(PreviousYear, SumsTheShipmentsRecordedInThePreviousPlantYear)
{
    // Member 1's Ｖ adds 250 and 350 from April 2023 and March 2024, both inside the previous year,
    // to give 600.
    Ship("2023-04-01", 1, -4, 250);
    Ship("2024-03-01", 1, -4, 350);
    Ship("2023-06-01", 1, -3, 400);
    Ship("2023-07-01", 2, -4, 1000);
    Ship("2023-07-01", 2, -3, 0);
    // Outside the year, or not a mix shipment.
    Ship("2023-03-01", 1, -4, 9999);
    Ship("2024-04-01", 2, -3, 9999);
    Ship("2023-05-01", 1, 2, 9999);
    // Member 3's snapshot is set aside because shipments are recorded, so its figure cells are
    // blank and its total is 0.000.
    Snapshot("2023-04-01", 3, {"3", "南海舗装", "5.000", "5.000", "10.000", "1.00000"});

    TForm14 form;
    EXPECT_EQ(form.windowTitle(), "前年度合材出荷量");
    EXPECT_EQ(form.D1(), QDate(2024, 4, 1));
    EXPECT_EQ(form.D2(), QDate(2023, 4, 1));
    EXPECT_EQ(form.CurrentYearText(), "2024");
    EXPECT_EQ(form.PreviousYearText(), "2023");
    // There is no month frame and no save button. Storing happens only on closing.
    EXPECT_EQ(form.Frame(), nullptr);
    EXPECT_EQ(form.SaveButton(), nullptr);

    const TStringGrid *grid = form.Grid();
    EXPECT_EQ(grid->FixedRows(), 1);
    // One fixed caption row and two fixed columns, ID and name.
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(Rows(grid), (QList<QStringList>{
                              kCaptions,
                              {"1", "東邦建設", "600.000", "400.000", "1,000.000", "0.50000"},
                              {"2", "北陸道路", "1,000.000", "0.000", "1,000.000", "0.50000"},
                              {"3", "南海舗装", "", "", "0.000", "0.00000"},
                              {"", "合計", "1,600.000", "400.000", "2,000.000", ""},
                          }));
    for (int col = 0; col < grid->ColCount(); ++col)
        EXPECT_GE(grid->ColWidths(col), 80) << col;

    // Captions, IDs and names are centred. Figures are right-aligned, the total row's share cell
    // included.
    EXPECT_EQ(grid->OnGetAlignment(1, 0), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(1, 2), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(0, 2), Qt::AlignCenter);
    EXPECT_EQ(grid->OnGetAlignment(kV, 1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->OnGetAlignment(5, 4), Qt::AlignRight | Qt::AlignVCenter);

    // Opening stores nothing.
    EXPECT_EQ(Stored().size(), 1);
}

// Even one recorded shipment of the year sets the snapshot aside; with nothing shipped the
// shares stay as they were (empty after loading).
TEST_F(PreviousYear, AnyRecordedShipmentIgnoresTheSnapshot)
{
    // Each case names the member shipped for and the rows the grid must show.
    struct Case {
        const char *name;
        int kid;
        QList<QStringList> rows;
    } cases[] = {
        {"one member's Ｒ",
         3,
         {kCaptions,
          {"1", "東邦建設", "", "", "0.000", "0.00000"},
          {"2", "北陸道路", "", "", "0.000", "0.00000"},
          {"3", "南海舗装", "", "5.000", "5.000", "1.00000"},
          {"", "合計", "0.000", "5.000", "5.000", ""}}},
        {"a member no longer investing",
         9,
         {kCaptions,
          {"1", "東邦建設", "", "", "0.000", ""},
          {"2", "北陸道路", "", "", "0.000", ""},
          {"3", "南海舗装", "", "", "0.000", ""},
          {"", "合計", "0.000", "0.000", "0.000", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared so each case starts only from its own rows.
        TestEnv::Execute(file, {"delete from ZairyoShiyou", "delete from GozaiSyukka"});
        for (int kid : {1, 2, 3})
            Snapshot("2023-04-01", kid, {QString::number(kid), "旧名", "100", "100", "200", "0.33333"});
        // A single Ｒ of 5 for this case's member is enough to make the screen use recorded
        // shipments.
        Ship("2023-10-01", c.kid, -3, 5);
        TForm14 form;
        // For member 3, the share is 5/5 = 1.00000, and the names come from the members, not "旧名".
        // For 9, not a current member, the grand total is 0, so no share is worked out.
        EXPECT_EQ(Rows(form.Grid()), c.rows);
    }
}

TEST_F(PreviousYear, ShowsTheStoredSnapshotOfAYearWithoutRecordedShipments)
{
    // Ｖ and Ｒ show as stored, but the total and share are recomputed: 1,200.5+300 = 1,500.5, and
    // 1,500.5/2,300.5 gives 0.65225, whatever "x" and 0.9 say.
    Snapshot("2023-04-01", 1, {"1", "東邦建設(旧)", "1,200.500", "300", "x", "0.9"});
    Snapshot("2023-04-01", 2, {"2", "北陸道路", "800", "0", "800", "0.1"});
    Snapshot("2023-04-01", 3, {"3", "南海舗装", "50", "50", "100", "0.5"});
    // A snapshot of another year is not read.
    Snapshot("2022-04-01", 1, {"1", "東邦建設", "1", "1", "2", "1.00000"});
    Ship("2023-03-01", 1, -4, 9999); // the year before
    // Member 3 no longer invests, so its row is left out although the snapshot has one.
    TestEnv::Execute(file, {"update Kouseiin set Invest = 0 where ID = 3"});

    TForm14 form;
    EXPECT_EQ(Rows(form.Grid()), (QList<QStringList>{
                                     kCaptions,
                                     {"1", "東邦建設(旧)", "1,200.500", "300", "1,500.500", "0.65225"},
                                     {"2", "北陸道路", "800", "0", "800.000", "0.34775"},
                                     {"", "合計", "2,000.500", "300.000", "2,300.500", ""},
                                 }));

    // Nothing shipped: the stored shares stay.
    TestEnv::Execute(file, {"delete from GozaiSyukka"});
    Snapshot("2023-04-01", 1, {"1", "東邦建設", "0", "", "0.000", "0.60000"});
    Snapshot("2023-04-01", 2, {"2", "北陸道路", "", "", "0.000", "0.40000"});
    // Both totals are 0, so the stored shares 0.60000 and 0.40000 are shown unchanged.
    TForm14 zero;
    EXPECT_EQ(GridRow(zero.Grid(), 1), (QStringList{"1", "東邦建設", "0", "", "0.000", "0.60000"}));
    EXPECT_EQ(GridRow(zero.Grid(), 2), (QStringList{"2", "北陸道路", "", "", "0.000", "0.40000"}));
}

TEST_F(PreviousYear, TypedFiguresAreStoredWhenTheScreenClosesWithoutAsking)
{
    TForm14 form;
    GuiTest::Activate(form);
    TStringGrid *grid = form.Grid();
    GuiTest::TypeInCell(grid, kV, 1, "600");
    GuiTest::TypeInCell(grid, kR, 1, "400");
    GuiTest::TypeInCell(grid, kV, 2, "1,000");
    GuiTest::TypeInCell(grid, kR, 2, "0");
    GuiTest::TypeInCell(grid, kV, 3, "abc"); // counts as 0, stored as typed
    EXPECT_EQ(Rows(grid), (QList<QStringList>{
                              kCaptions,
                              {"1", "東邦建設", "600", "400", "1,000.000", "0.50000"},
                              {"2", "北陸道路", "1,000", "0", "1,000.000", "0.50000"},
                              {"3", "南海舗装", "abc", "", "0.000", "0.00000"},
                              {"", "合計", "1,600.000", "400.000", "2,000.000", ""},
                          }));
    EXPECT_TRUE(grid->CellBackground(kV, 3).isValid()); // shown red: not a number
    EXPECT_FALSE(grid->CellBackground(kV, 2).isValid());

    // Closing does not prompt. It stores the grid at once.
    EXPECT_FALSE(Asked([&] { QTest::mouseClick(form.CloseButton(), Qt::LeftButton); }));
    EXPECT_FALSE(form.isVisible());
    // Figures are stored as typed, "abc" too. Totals and shares are stored as shown.
    EXPECT_EQ(Stored(), (QList<QStringList>{
                            {"2023/04/01", "1", "1", "東邦建設", "600", "400", "1,000.000", "0.50000"},
                            {"2023/04/01", "2", "2", "北陸道路", "1,000", "0", "1,000.000", "0.50000"},
                            {"2023/04/01", "3", "3", "南海舗装", "abc", "", "0.000", "0.00000"},
                        }));

    TForm14 again;
    // No shipments are recorded, so the reopened screen shows the snapshot just stored.
    EXPECT_EQ(Rows(again.Grid()), Rows(grid));
}

// Opening and closing at once stores the pair shown: here the recorded shipments, replacing
// the earlier snapshot of that year, rows of former members included.
TEST_F(PreviousYear, ClosingStoresThePairShownInPlaceOfTheSnapshot)
{
    // The figure shows to three places, as 12.346, and its share is 1.00000, being the only
    // figure.
    Ship("2023-09-01", 2, -4, 12.3456);
    Snapshot("2023-04-01", 1, {"1", "東邦建設", "5", "5", "10", "0.5"});
    // The former member 9's row of that year is dropped when the year is replaced.
    Snapshot("2023-04-01", 9, {"9", "元構成員", "5", "5", "10", "0.5"});
    // The snapshot of 2022 is kept: only the shown year's rows are replaced.
    Snapshot("2022-04-01", 1, {"1", "東邦建設", "1", "1", "2", "1.00000"});

    TForm14 form;
    GuiTest::Activate(form);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored(), (QList<QStringList>{
                            {"2022/04/01", "1", "1", "東邦建設", "1", "1", "2", "1.00000"},
                            {"2023/04/01", "1", "1", "東邦建設", "", "", "0.000", "0.00000"},
                            {"2023/04/01", "2", "2", "北陸道路", "12.346", "", "12.346", "1.00000"},
                            {"2023/04/01", "3", "3", "南海舗装", "", "", "0.000", "0.00000"},
                        }));
}

TEST_F(PreviousYear, ArrowsMoveBothYearsAndDropWhatWasTyped)
{
    Snapshot("2022-04-01", 1, {"1", "東邦建設", "7", "3", "10", "1.00000"});
    // May 2024 lies in the current plant year, so it appears only once the arrows have moved
    // forward a year.
    Ship("2024-05-01", 2, -4, 40);

    TForm14 form;
    GuiTest::Activate(form);
    GuiTest::TypeInCell(form.Grid(), kV, 1, "5");

    // The step back drops the typed "5" without a prompt and shows 2022's snapshot, with its total
    // recomputed as 10.000.
    QTest::mouseClick(form.PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(form.CurrentYearText(), "2023");
    EXPECT_EQ(form.PreviousYearText(), "2022");
    EXPECT_EQ(form.D2(), QDate(2022, 4, 1));
    EXPECT_EQ(GridRow(form.Grid(), 1), (QStringList{"1", "東邦建設", "7", "3", "10.000", "1.00000"}));

    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    // The second step forward makes 2024 the previous year, where member 2's 40 is recorded.
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.CurrentYearText(), "2025");
    EXPECT_EQ(form.PreviousYearText(), "2024");
    EXPECT_EQ(GridRow(form.Grid(), 2), (QStringList{"2", "北陸道路", "40.000", "", "40.000", "1.00000"}));

    QTest::mouseClick(form.PreviousButton(), Qt::LeftButton);
    // Year 2023 has neither shipments nor a snapshot, so the figure cells are blank and the share
    // cells empty.
    EXPECT_EQ(GridRow(form.Grid(), 1), (QStringList{"1", "東邦建設", "", "", "0.000", ""}));
    // Stepping stores nothing and leaves the plant year alone.
    EXPECT_EQ(Stored().size(), 1);
    EXPECT_EQ(GetKeyValue("プラント年度"), "2024/04/01\t2025/03/31");

    // Closing stores the pair shown last only.
    QTest::mouseClick(form.PreviousButton(), Qt::LeftButton);
    // Closing now stores the three current members for 2022 in place of the single 2022 row.
    form.close();
    const QList<QStringList> stored = Stored();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0], (QStringList{"2022/04/01", "1", "1", "東邦建設", "7", "3", "10.000", "1.00000"}));
    EXPECT_EQ(stored[2], (QStringList{"2022/04/01", "3", "3", "南海舗装", "", "", "0.000", "0.00000"}));
}

TEST_F(PreviousYear, AFailingCloseKeepsTheStoredSnapshotAndTheScreenOpen)
{
    for (int kid : {1, 2, 3})
        Snapshot("2023-04-01", kid, {QString::number(kid), "旧", "1", "1", "2", "0.33333"});
    const QList<QStringList> before = Stored();
    // The database refuses the last row, the third member's.
    TestEnv::RefuseInserts(file, "GozaiSyukka", "new.KID = 3", "snapshot is closed");

    TForm14 form;
    GuiTest::Activate(form);
    GuiTest::TypeInCell(form.Grid(), kR, 2, "9");
    QTest::mouseClick(form.CloseButton(), Qt::LeftButton);
    const QString message = TakeOneError();
    EXPECT_TRUE(message.contains("保存済みのデータは変わっていません")) << message.toStdString();
    EXPECT_TRUE(message.contains("snapshot is closed")) << message.toStdString();
    // A failed close keeps the screen open with the typed 9, and the rows inserted before the
    // refused one are undone.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Grid()->Cells(kR, 2), "9");
    EXPECT_EQ(Stored(), before);

    TestEnv::Execute(file, {"drop trigger GozaiSyukkaRefuse"});
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Once allowed, member 2 stores 1 and 9 as typed. Its total is 10, and its share is 10 of
    // 2+10+2, giving 0.71429.
    EXPECT_EQ(Stored()[1], (QStringList{"2023/04/01", "2", "2", "旧", "1", "9", "10.000", "0.71429"}));
}

TEST_F(PreviousYear, AFigureTooLargeForTheBooksIsRefusedNamingItsCell)
{
    TForm14 form;
    GuiTest::Activate(form);
    TStringGrid *grid = form.Grid();
    GuiTest::TypeInCell(grid, kR, 2, "99999999999999999");
    // The error comes as soon as the cell is typed in, naming the member and the column, and the
    // text is kept.
    EXPECT_TRUE(TakeOneError().contains("北陸道路・Ｒ"));
    EXPECT_EQ(grid->Cells(kR, 2), "99999999999999999");

    form.close();
    const QString message = TakeOneError();
    EXPECT_TRUE(message.contains("北陸道路・Ｒ")) << message.toStdString();
    EXPECT_TRUE(message.contains("99999999999999999")) << message.toStdString();
    // On closing, the cursor is put on the offending cell and nothing is stored.
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(kR, 2));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Stored().isEmpty());

    GuiTest::TypeInCell(grid, kR, 2, "9");
    form.close();
    EXPECT_FALSE(form.isVisible());
    // After correcting the figure, closing stores all three members.
    EXPECT_EQ(Stored().size(), 3);
}

TEST_F(PreviousYear, ExportWritesTheGridAsOpenedAndStoresNothing)
{
    Ship("2024-06-01", 1, -4, 600);
    Ship("2024-06-01", 2, -3, 400);
    // With the year starting 2025-04-01, the previous year covers the June 2024 shipments, giving
    // shares 600/1,000 = 0.60000 and 400/1,000 = 0.40000.
    EXPECT_EQ(TestEnv::RunExport(
                  {"--export", "zennendo", "--period", "2025-05", "--year-start", "2025-04-01", "--db", file}),
              "\t構成員\tＶ\tＲ\t合計\t割合\n"
              "1\t東邦建設\t600.000\t\t600.000\t0.60000\n"
              "2\t北陸道路\t\t400.000\t400.000\t0.40000\n"
              "3\t南海舗装\t\t\t0.000\t0.00000\n"
              "\t合計\t600.000\t400.000\t1,000.000\t\n");
    EXPECT_TRUE(Stored().isEmpty());
    // Exporting leaves the plant year setting as it was.
    EXPECT_EQ(GetKeyValue("プラント年度"), "2024/04/01\t2025/03/31");

    // The input screens print nothing.
    const QString pdfFile = TestEnv::NewFolder() + "/z.pdf";
    // Asking for a PDF fails with a single error line that points to .tsv, and no file is written.
    const TestEnv::Outcome pdf = TestEnv::RunProgram({"--export", "zennendo", "--db", file, "--out", pdfFile});
    EXPECT_NE(pdf.exitCode, 0);
    EXPECT_EQ(pdf.err.trimmed().count('\n'), 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdf.err.contains(".tsv")) << pdf.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdfFile));
}

// The main menu's "前年度出荷量" opens the screen and keeps its own month.
TEST_F(PreviousYear, OpensFromTheMainMenuWhichKeepsItsMonth)
{
    // The main window opens the data file named by this setting.
    PutKeyValue("プラントデータ", file);
    // The main window starts at 2024/05/15, so its month is May 2024.
    TfMain window(QDate(2024, 5, 15));
    window.show();
    // WhileModal closes the screen as soon as it comes up modally, and returns whether it did.
    EXPECT_TRUE(GuiTest::WhileModal<TForm14>([&] { window.Button("前年度出荷量")->click(); },
                                             [](TForm14 *screen) { screen->close(); }));
    // The main window's month is unchanged by the screen.
    EXPECT_EQ(window.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(Stored().size(), 3); // closing stored the pair shown
}
