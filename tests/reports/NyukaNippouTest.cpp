// Tests of the daily arrivals report (TfNyukaNippouPrint): the grid for a month from a
// real database file, the cell-writing rule, the printed page and its PDF, and the screen.
#include "GuiTest.h"
#include "TestEnv.h"

#include "Fixtures.h"
#include "PrintedPage.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "platform/PreviewWindow.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaNippouPrint.h"
#include "platform/Unit6.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

static void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

namespace {

const QString kPeriod = QStringLiteral("プラント期間");
const QString kYear = QStringLiteral("プラント年度");

void SetMonth(const QString &period, const QString &year = QStringLiteral("2024/04/01\t2025/03/31"))
{
    PutKeyValue(kPeriod, period);
    PutKeyValue(kYear, year);
}

QString Row(const QStringList &cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QStringList GridRow(const TStringGrid &grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells << grid.Cells(col, row);
    return cells;
}

// The small plant's six columns as April 2024 shows them: class order (アスファルト 0,
// 骨材 2, 砂 3), then investment share (東邦建設 50, 北陸道路 30, 南海舗装 20), then, for
// 北陸道路's two suppliers of 6号砕石, supplier order (山田砕石 0, 川村石油 1).
const QStringList kClassRow = {"", "アスファルト", "アスファルト", "骨材", "骨材", "骨材", "砂"};
const QStringList kMemberRow = {"", "北陸道路", "南海舗装", "東邦建設", "北陸道路", "北陸道路", "東邦建設"};
const QStringList kMaterialRow = {"", "ストアス60/80", "ストアス60/80", "6号砕石", "6号砕石", "6号砕石", "スクリーニングス"};
const QStringList kSupplierRow = {"", "川村石油", "川村石油", "山田砕石", "山田砕石", "川村石油", "山田砕石"};

class NyukaNippou : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        SetMonth("2024/04/01\t2024/04/30");
        m_file = TestEnv::NewDatabasePath(QStringLiteral("nippou"));
        Fixtures::MakeSmallPlant(m_file);
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    QString m_file;
};

// ---- The grid -------------------------------------------------------------------------

TEST_F(NyukaNippou, SmallPlantAprilCellByCell)
{
    TfNyukaNippouPrint screen;
    QString expected;
    expected += Row(kClassRow);
    expected += Row(kMemberRow);
    expected += Row(kMaterialRow);
    expected += Row(kSupplierRow);
    for (int day = 1; day <= 30; ++day) {
        const QString date = QStringLiteral("2024/04/%1").arg(day, 2, 10, QLatin1Char('0'));
        if (day == 1)
            expected += Row({date, "", "", "10.50", "20.25", "5.00", ""});
        else if (day == 15)
            expected += Row({date, "12.35", "8.00", "", "", "", ""});
        else if (day == 30)
            expected += Row({date, "", "", "", "", "", "7.75"});
        else
            expected += Row({date, "", "", "", "", "", ""});
    }
    // 2024/03/31 lies before the year and 2024/05/01 after the month: in neither total.
    expected += Row({"合計", "12.35", "8.00", "10.50", "20.25", "5.00", "7.75"});
    expected += Row({"累計", "12.35", "8.00", "10.50", "20.25", "5.00", "7.75"});
    EXPECT_EQ(screen.Grid()->GridText().toStdString(), expected.toStdString());
    EXPECT_EQ(screen.Grid()->FixedRows(), 4);
    EXPECT_EQ(screen.Grid()->FixedCols(), 1);
    // At least 80 and 100 pixels, and wide enough for whole dates, names and figures.
    const QFontMetrics metrics = screen.Grid()->fontMetrics();
    EXPECT_GE(screen.Grid()->ColWidths(0), std::max(80, metrics.horizontalAdvance("2024/04/30")));
    EXPECT_GE(screen.Grid()->ColWidths(6), std::max(100, metrics.horizontalAdvance("スクリーニングス")));
}

TEST_F(NyukaNippou, OneRowPerDayThenTotalAndYearTotal)
{
    struct Case {
        const char *period;
        int rows;
        const char *lastDay;
    };
    const Case cases[] = {
        {"2025/02/01\t2025/02/28", 34, "2025/02/28"},
        {"2024/02/01\t2024/02/29", 35, "2024/02/29"},
        {"2024/04/01\t2024/04/30", 36, "2024/04/30"},
        {"2024/05/01\t2024/05/31", 37, "2024/05/31"},
        // A period on a closing-day cycle still shows its whole calendar month.
        {"2024/12/21\t2025/01/20", 37, "2024/12/31"},
    };
    for (const Case &c : cases) {
        SetMonth(c.period);
        TfNyukaNippouPrint screen;
        const TStringGrid &grid = *screen.Grid();
        EXPECT_EQ(grid.RowCount(), c.rows) << c.period;
        EXPECT_EQ(grid.ColCount(), 7) << c.period;
        EXPECT_EQ(grid.Cells(0, 4).left(8), QString(c.lastDay).left(8)) << c.period;
        EXPECT_TRUE(grid.Cells(0, 4).endsWith("/01")) << c.period;
        EXPECT_EQ(grid.Cells(0, c.rows - 3), c.lastDay) << c.period;
        EXPECT_EQ(grid.Cells(0, c.rows - 2), "合計") << c.period;
        EXPECT_EQ(grid.Cells(0, c.rows - 1), "累計") << c.period;
    }
}

// Every column is there in every month; the totals count only their own range.
TEST_F(NyukaNippou, TotalsCountTheMonthAndTheYearSoFar)
{
    struct Case {
        const char *period;
        const char *year;
        QStringList total;     // "合計"
        QStringList yearTotal; // "累計"
    };
    const Case cases[] = {
        // May: only 6号砕石 東邦建設/山田砕石 arrived; the year adds April.
        {"2024/05/01\t2024/05/31", "2024/04/01\t2025/03/31",
         {"合計", "", "", "3.00", "", "", ""},
         {"累計", "12.35", "8.00", "13.50", "20.25", "5.00", "7.75"}},
        // June: nothing arrived, every column empty but for the year so far.
        {"2024/06/01\t2024/06/30", "2024/04/01\t2025/03/31",
         {"合計", "", "", "", "", "", ""},
         {"累計", "12.35", "8.00", "13.50", "20.25", "5.00", "7.75"}},
        // March 2024 with a year that starts after it: no year total.
        {"2024/03/01\t2024/03/31", "2024/04/01\t2025/03/31",
         {"合計", "", "", "99.90", "", "", ""},
         {"累計", "", "", "", "", "", ""}},
        // March 2024 in its own year.
        {"2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31",
         {"合計", "", "", "99.90", "", "", ""},
         {"累計", "", "", "99.90", "", "", ""}},
        // A year that starts in the middle of the month counts from that day.
        {"2024/04/01\t2024/04/30", "2024/04/02\t2025/04/01",
         {"合計", "12.35", "8.00", "10.50", "20.25", "5.00", "7.75"},
         {"累計", "12.35", "8.00", "", "", "", "7.75"}},
    };
    for (const Case &c : cases) {
        SetMonth(c.period, c.year);
        TfNyukaNippouPrint screen;
        const TStringGrid &grid = *screen.Grid();
        const int rows = grid.RowCount();
        EXPECT_EQ(GridRow(grid, 0), kClassRow) << c.period;
        EXPECT_EQ(GridRow(grid, 3), kSupplierRow) << c.period;
        EXPECT_EQ(GridRow(grid, rows - 2), c.total) << c.period << " " << c.year;
        EXPECT_EQ(GridRow(grid, rows - 1), c.yearTotal) << c.period << " " << c.year;
    }
}

// Class display order first, then investment share, then material display order.
TEST_F(NyukaNippou, ColumnsFollowClassThenShareThenMaterialOrder)
{
    TestEnv::Execute(m_file, {
        "update ZairyoKubun set Ord = -1 where Kubunmei = '砂'",
        "update Kouseiin set Invest = 60 where Kaisyamei = '南海舗装'",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, UnitName, Ord) values (4, 3, '7号砕石', '7号砕石', 't', -1)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 1, 1, 4, 4)",
    });
    TfNyukaNippouPrint screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(GridRow(grid, 0), QStringList({"", "砂", "アスファルト", "アスファルト", "骨材", "骨材", "骨材", "骨材"}));
    EXPECT_EQ(GridRow(grid, 1), QStringList({"", "東邦建設", "南海舗装", "北陸道路", "東邦建設", "東邦建設", "北陸道路", "北陸道路"}));
    EXPECT_EQ(GridRow(grid, 2), QStringList({"", "スクリーニングス", "ストアス60/80", "ストアス60/80", "7号砕石", "6号砕石", "6号砕石", "6号砕石"}));
    EXPECT_EQ(GridRow(grid, 3), QStringList({"", "山田砕石", "川村石油", "川村石油", "山田砕石", "山田砕石", "山田砕石", "川村石油"}));
    EXPECT_EQ(GridRow(grid, 4), QStringList({"2024/04/01", "", "", "", "", "10.50", "20.25", "5.00"}));
    EXPECT_EQ(GridRow(grid, 13), QStringList({"2024/04/10", "", "", "", "4.00", "", "", ""}));
    EXPECT_EQ(GridRow(grid, 18), QStringList({"2024/04/15", "", "8.00", "12.35", "", "", "", ""}));
    EXPECT_EQ(GridRow(grid, 35), QStringList({"累計", "7.75", "8.00", "12.35", "4.00", "10.50", "20.25", "5.00"}));
}

TEST_F(NyukaNippou, MonthStepRefillsTheGrid)
{
    TfNyukaNippouPrint screen;
    screen.Frame()->NextButton()->click();
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(screen.Frame()->PlantDate(), QDate(2024, 5, 1));
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/05/01\t2024/05/31");
    ASSERT_EQ(grid.RowCount(), 37);
    EXPECT_EQ(GridRow(grid, 4), QStringList({"2024/05/01", "", "", "3.00", "", "", ""}));
    for (int row = 5; row <= 34; ++row)
        EXPECT_EQ(GridRow(grid, row).mid(1), QStringList(6, QString())) << row;
    EXPECT_EQ(GridRow(grid, 36), QStringList({"累計", "12.35", "8.00", "13.50", "20.25", "5.00", "7.75"}));

    // Back to April, and on into March of the previous plant year (the frame rolls it).
    screen.Frame()->PreviousButton()->click();
    EXPECT_EQ(grid.RowCount(), 36);
    EXPECT_EQ(grid.Cells(3, 4), "10.50");
    EXPECT_EQ(grid.Cells(3, 34), "10.50");
    screen.Frame()->PreviousButton()->click();
    EXPECT_EQ(GetKeyValue(kYear), "2023/04/01\t2024/03/31");
    EXPECT_EQ(grid.RowCount(), 37);
    EXPECT_EQ(grid.Cells(0, 34), "2024/03/31");
    EXPECT_EQ(grid.Cells(3, 34), "99.90");
    EXPECT_EQ(grid.Cells(3, 36), "99.90");
    EXPECT_EQ(grid.Cells(3, 4), "");
}

TEST_F(NyukaNippou, RefreshFollowsTheStoredMonth)
{
    TfNyukaNippouPrint screen;
    SetMonth("2024/05/01\t2024/05/31");
    screen.Refresh();
    EXPECT_EQ(screen.Frame()->PlantDate(), QDate(2024, 5, 1));
    EXPECT_EQ(screen.Grid()->RowCount(), 37);
    EXPECT_EQ(screen.Grid()->Cells(3, 4), "3.00");
}

// Two records with the same four names (a second material also called 6号砕石, later in
// the material order) share one column; its cells show the later record's quantities.
TEST_F(NyukaNippou, SameNamesShareAColumnAndTheLaterRecordStands)
{
    TestEnv::Execute(m_file, {
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, UnitName, Ord) values (4, 3, '6号砕石', '6号砕石', 't', 5)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-01', 1, 1, 4, 1)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 1, 1, 4, 2)",
    });
    TfNyukaNippouPrint screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(GridRow(grid, 2), kMaterialRow);
    EXPECT_EQ(GridRow(grid, 3), kSupplierRow);
    EXPECT_EQ(grid.Cells(3, 4), "1.00");  // not 10.50 + 1
    EXPECT_EQ(grid.Cells(3, 5), "2.00");
    EXPECT_EQ(grid.Cells(3, 34), "3.00"); // the later record's month, not 13.50
    EXPECT_EQ(grid.Cells(3, 35), "3.00");
}

// Totals are the exact sums of the quantities as typed. The stored values are single
// precision: 1234.565 is kept as 1234.56494140625, and adding the stored values would
// give 2,234.56 for 1234.565 + 1000.
TEST_F(NyukaNippou, TotalsAreExactSumsOfTheTypedQuantities)
{
    TestEnv::Execute(m_file, {
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 1, 1, 2, 1234.565)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 1, 1, 2, 1000)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-03', 2, 1, 2, 1234.565)",
    });
    TfNyukaNippouPrint screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(grid.Cells(3, 5), "2,234.57");  // two rows in one cell
    EXPECT_EQ(grid.Cells(4, 6), "1,234.57");
    EXPECT_EQ(grid.Cells(3, 34), "2,245.07"); // 10.5 + 1234.565 + 1000
    EXPECT_EQ(grid.Cells(4, 34), "1,254.82"); // 20.25 + 1234.565
    EXPECT_EQ(grid.Cells(3, 35), "2,245.07");
}

// An arrival whose material, class, supplier or member is gone is left out everywhere.
TEST_F(NyukaNippou, ArrivalsOfRemovedRecordsAreLeftOut)
{
    TestEnv::Execute(m_file, {
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 9, 1, 2, 1)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 1, 9, 2, 1)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-02', 1, 1, 9, 1)",
        "delete from Zairyo where ID = 3",
    });
    TfNyukaNippouPrint screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(GridRow(grid, 2), kMaterialRow.mid(0, 6)); // スクリーニングス's column is gone
    EXPECT_EQ(GridRow(grid, 5), QStringList({"2024/04/02", "", "", "", "", ""}));
}

TEST(NyukaNippouSetData, WritesIntoTheMatchingCellReplacingItsText)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4 + 2 + 2); // two days
    const QStringList a = {"骨材", "東邦建設", "6号砕石", "山田砕石"};
    const QStringList b = {"骨材", "東邦建設", "6号砕石", "川村石油"};
    for (int row = 0; row < 4; ++row) {
        grid.SetCells(1, row, a[row]);
        grid.SetCells(2, row, b[row]);
    }
    grid.SetCells(0, 4, "2024/04/01");
    grid.SetCells(0, 5, "2024/04/02");
    grid.SetCells(0, 6, "合計");
    grid.SetCells(0, 7, "累計");
    grid.SetCells(2, 5, "old");

    struct Case {
        TNyukaSum sum;
        int mode;
        int col, row; // -1: nothing written
        const char *text;
    };
    const auto sum = [](const QStringList &names, QDate day, double value) {
        return TNyukaSum{names[2], names[3], names[1], names[0], day, Currency::FromDouble(value)};
    };
    const Case cases[] = {
        {sum(b, QDate(2024, 4, 2), 1234.5), 0, 2, 5, "1,234.50"}, // replaces "old"
        {sum(a, QDate(2024, 4, 1), 7), 0, 1, 4, "7.00"},
        {sum(a, QDate(2024, 4, 1), 0.004), 0, 1, 4, "0.00"},      // a later sum replaces, never adds
        {sum(a, QDate(2024, 4, 9), 5), 0, -1, -1, ""},             // no such day
        {sum(a, QDate(), 5), 1, 1, 6, "5.00"},
        {sum(b, QDate(), -2.5), 2, 2, 7, "-2.50"},
        {sum({"骨材", "北陸道路", "6号砕石", "山田砕石"}, QDate(2024, 4, 1), 5), 0, -1, -1, ""}, // no column
    };
    for (const Case &c : cases) {
        const QString before = grid.GridText();
        TfNyukaNippouPrint::SetData(grid.Model(), c.sum, c.mode);
        if (c.col < 0) {
            EXPECT_EQ(grid.GridText(), before) << c.sum.a3.toStdString();
        } else {
            EXPECT_EQ(grid.Cells(c.col, c.row), c.text);
        }
    }
}

TEST(NyukaNippouEmpty, NoArrivalGivesTheLabelColumnOnly)
{
    TestEnv::ResetSettings();
    SetMonth("2024/04/01\t2024/04/30");
    TestEnv::UseNewDatabase(QStringLiteral("empty"));

    TfNyukaNippouPrint screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RowCount(), 36);
    EXPECT_EQ(grid.Cells(0, 4), "2024/04/01");
    EXPECT_EQ(grid.Cells(0, 35), "累計");

    TPrintDocument doc;
    screen.BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 1);
    int rects = 0, lines = 0;
    QStringList texts;
    for (const TPrintOp &op : doc.PageOps(1)) {
        if (op.kind == TPrintOpKind::Rect)
            ++rects;
        else if (op.kind == TPrintOpKind::Line)
            ++lines;
        else
            texts << op.text;
    }
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(lines, 1 + 36); // the label column's edge and one line per row
    EXPECT_EQ(texts.size(), 2 + 32);
    EXPECT_EQ(texts[1], "4 月　入荷量月報");
    EXPECT_EQ(texts[2], "04/01");
    EXPECT_EQ(texts.last(), "累計");
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// ---- The printed page -----------------------------------------------------------------

struct Found {
    int count = 0;
    TPrintOp op;
};

Found FindText(const TPrintDocument &doc, const QString &text, QPoint p1 = QPoint(-1, -1))
{
    Found found;
    for (const TPrintOp &op : doc.PageOps(1)) {
        if (op.kind == TPrintOpKind::Text && op.text == text && (p1.x() < 0 || op.p1 == p1)) {
            ++found.count;
            found.op = op;
        }
    }
    return found;
}

bool HasLine(const TPrintDocument &doc, QPoint from, QPoint to)
{
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Line && op.p1 == from && op.p2 == to)
            return true;
    return false;
}

// April: 36 rows of 50 units, six columns of 445 units.
TEST_F(NyukaNippou, PrintedPageGeometry)
{
    // Long names: the member and supplier headings print their first four characters.
    TestEnv::Execute(m_file, {"update Kouseiin set Kaisyamei = '東邦建設工業株式会社' where ID = 1",
                              "update Shiiresaki set Kaisyamei = '川村石油販売' where ID = 2"});
    PutKeyValue("プラント印刷部数", "3");
    TfNyukaNippouPrint screen;
    EXPECT_EQ(screen.Grid()->Cells(3, 1), "東邦建設工業株式会社");

    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc.PageSizeTenths(), QSize(2970, 2100));
    EXPECT_EQ(doc.Title(), "入荷量日報");
    EXPECT_EQ(doc.Copies(), 3);

    const QList<TPrintOp> &ops = doc.PageOps(1);
    ASSERT_FALSE(ops.isEmpty());
    EXPECT_EQ(ops[0].kind, TPrintOpKind::Rect);
    EXPECT_EQ(ops[0].p1, QPoint(100, 100));
    EXPECT_EQ(ops[0].p2, QPoint(2870, 2000));

    // Title band, 11 pt (39 tenths of a millimetre).
    const Found year = FindText(doc, "令和 6 年度", QPoint(100, 100));
    ASSERT_EQ(year.count, 1);
    EXPECT_EQ(year.op.p2, QPoint(500, 200));
    EXPECT_EQ(year.op.font.height, 39);
    EXPECT_EQ(year.op.font.name, "ＭＳ ゴシック");
    const Found title = FindText(doc, "4 月　入荷量月報", QPoint(500, 100));
    ASSERT_EQ(title.count, 1);
    EXPECT_EQ(title.op.p2, QPoint(1500, 200));

    // Table lines.
    EXPECT_TRUE(HasLine(doc, {200, 2000}, {200, 200}));
    EXPECT_TRUE(HasLine(doc, {100, 200}, {2870, 200}));   // row 0
    EXPECT_TRUE(HasLine(doc, {200, 250}, {2870, 250}));   // row 1, right of the label column
    EXPECT_TRUE(HasLine(doc, {200, 350}, {2870, 350}));   // row 3
    EXPECT_TRUE(HasLine(doc, {100, 400}, {2870, 400}));   // row 4
    EXPECT_TRUE(HasLine(doc, {100, 1950}, {2870, 1950})); // row 35, "累計"
    EXPECT_TRUE(HasLine(doc, {1535, 2000}, {1535, 400})); // column 4, data rows only

    // Heading runs: the class boundary crosses all four heading rows, the member boundary
    // the lower three, the supplier boundary only the last.
    const Found kotsuzai = FindText(doc, "骨材");
    ASSERT_EQ(kotsuzai.count, 1);
    EXPECT_EQ(kotsuzai.op.p1, QPoint(1090, 200));
    EXPECT_EQ(kotsuzai.op.p2, QPoint(2425, 250));
    EXPECT_EQ(kotsuzai.op.font.height, 21);
    EXPECT_TRUE(HasLine(doc, {1090, 200}, {1090, 400}));
    EXPECT_TRUE(HasLine(doc, {1535, 250}, {1535, 400}));
    EXPECT_TRUE(HasLine(doc, {2425, 350}, {2425, 400}));
    EXPECT_EQ(FindText(doc, "北陸道路", {1535, 250}).op.p2, QPoint(2425, 300)); // one box over two columns
    EXPECT_EQ(FindText(doc, "東邦建設", {1090, 250}).count, 1);
    EXPECT_EQ(FindText(doc, "東邦建設工業株式会社").count, 0);
    EXPECT_EQ(FindText(doc, "6号砕石", {1535, 300}).op.p2, QPoint(2425, 350));
    EXPECT_EQ(FindText(doc, "スクリーニングス", {2425, 300}).op.p2, QPoint(2870, 350));
    // The same supplier under two members: one heading under each member, not one across
    // the member boundary.
    EXPECT_EQ(FindText(doc, "山田砕石", {1090, 350}).op.p2, QPoint(1535, 400));
    EXPECT_EQ(FindText(doc, "山田砕石", {1535, 350}).op.p2, QPoint(1980, 400));
    EXPECT_EQ(FindText(doc, "川村石油", {200, 350}).op.p2, QPoint(645, 400));
    EXPECT_EQ(FindText(doc, "川村石油", {645, 350}).op.p2, QPoint(1090, 400));
    EXPECT_EQ(FindText(doc, "川村石油").count, 3);

    // Label column and values.
    EXPECT_EQ(FindText(doc, "04/01", {100, 400}).op.p2, QPoint(200, 450));
    EXPECT_EQ(FindText(doc, "04/30", {100, 1850}).op.p2, QPoint(200, 1900));
    EXPECT_EQ(FindText(doc, "合計", {100, 1900}).op.p2, QPoint(200, 1950));
    const Found value = FindText(doc, "10.50");
    ASSERT_EQ(value.count, 3); // 04/01, 合計, 累計
    const Found first = FindText(doc, "10.50", {1090, 400});
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(first.op.p2, QPoint(1535, 450));
    EXPECT_EQ(first.op.font.height, 21);
    EXPECT_NEAR(first.op.bounds.right(), 1530, 1.0); // flush right, 0.5 mm off the line
    EXPECT_EQ(FindText(doc, "7.75", {2425, 1950}).op.p2, QPoint(2870, 2000));

    // Nothing is drawn for an empty cell: day, label and value texts only.
    int texts = 0;
    for (const TPrintOp &op : ops)
        texts += op.kind == TPrintOpKind::Text ? 1 : 0;
    EXPECT_EQ(texts, 2 + (3 + 5 + 5 + 6) + 32 + (3 + 2 + 1 + 6 + 6));
}

// Every text keeps clear of the lines: at least 0.3 mm between its cell and a line's ink.
// A figure or heading wider than its column less the margins is condensed into that, so
// neighbouring figures never run together.
TEST_F(NyukaNippou, PrintedTextsKeepClearOfTheLines)
{
    TfNyukaNippouPrint screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList()); // six wide columns

    TStringGrid &grid = *screen.Grid();
    grid.SetColCount(51); // 50 columns of 53.4 units
    const QStringList names = {"改質アスファルト", "東邦建設工業株式会社", "6号砕石（丸山）", "三星エネルギー"};
    for (int row = 0; row < 4; ++row)
        grid.SetCells(50, row, names[row]);
    const struct {
        int col, row;
        const char *text;
    } figures[] = {{50, 4, "1,234,567.89"}, {49, 4, "30,880.00"}, {48, 4, "106.29"},
                   {47, 4, "9.97"},         {49, 35, "14,450.00"}, {50, 35, "14,470.00"}};
    for (const auto &f : figures)
        grid.SetCells(f.col, f.row, f.text);

    TPrintDocument dense;
    screen.BuildDocument(dense);
    EXPECT_EQ(TextsNearLines(dense, 1, 3), QStringList());
    const Found value = FindText(dense, "1,234,567.89");
    ASSERT_EQ(value.count, 1);
    EXPECT_EQ(value.op.p1, QPoint(2816, 400));
    EXPECT_LT(value.op.scaleX, 1.0);
    EXPECT_NEAR(value.op.bounds.left(), 2816 + 5, 0.5);
    EXPECT_NEAR(value.op.bounds.right(), 2870 - 5, 0.5);
    const Found fits = FindText(dense, "9.97");
    ASSERT_EQ(fits.count, 1);
    EXPECT_DOUBLE_EQ(fits.op.scaleX, 1.0);
    EXPECT_NEAR(fits.op.bounds.right(), fits.op.p2.x() - 5, 0.5);
    const Found heading = FindText(dense, "改質アスファルト");
    ASSERT_EQ(heading.count, 1);
    EXPECT_NEAR(heading.op.bounds.right(), 2870 - 5, 0.5);
}

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(NyukaNippou, PdfIsOneLandscapeA4PageWithTitleAndFigures)
{
    for (const char *tool : {"pdfinfo", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " not installed";
    TfNyukaNippouPrint screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    const QString path = TestEnv::NewFolder(QStringLiteral("pdf")) + QStringLiteral("/入荷量日報.pdf");
    doc.SavePdf(path);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.[89]\\d*|842) x 595(\\.\\d+)? pts"))))
        << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("入荷量月報"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("令和 6 年度"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20.25"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("スクリーニングス"))) << text.toStdString();
}

// ---- The screen -----------------------------------------------------------------------

TEST_F(NyukaNippou, ScreenControlsAndAlignment)
{
    PutKeyValue("プラント印刷部数", "0");
    TfNyukaNippouPrint screen;
    screen.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.windowTitle(), "入荷量日報");
    EXPECT_EQ(screen.size(), QSize(794, 571));
    EXPECT_EQ(screen.Frame()->Caption(), "2024年04月");
    EXPECT_EQ(screen.PrintButton()->text(), "印刷");
    EXPECT_EQ(screen.PreviewButton()->text(), "プレビュー");
    EXPECT_EQ(screen.ClipboardButton()->text(), "クリップボード");
    EXPECT_EQ(screen.CloseButton()->text(), "閉じる");
    EXPECT_EQ(screen.ClipboardButton()->mapTo(&screen, QPoint(0, 0)).x(), 794 - 132);
    EXPECT_EQ(screen.CloseButton()->mapTo(&screen, QPoint(0, 0)).x(), 794 - 132);
    EXPECT_EQ(screen.CopiesBox()->value(), 1);
    bool labelled = false;
    for (const QLabel *label : screen.findChildren<QLabel *>())
        labelled = labelled || (label->text() == "部数" && label->buddy() == screen.CopiesBox());
    EXPECT_TRUE(labelled);
    screen.CopiesBox()->setValue(2);
    EXPECT_EQ(GetKeyValue("プラント印刷部数"), "2");

    // Day values from the second day on are flush right; headings, the first day and the
    // date column are centred.
    const auto align = screen.Grid()->OnGetAlignment;
    EXPECT_EQ(align(1, 5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(align(6, 35), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(align(1, 4), Qt::AlignCenter);
    EXPECT_EQ(align(2, 0), Qt::AlignCenter);
    EXPECT_EQ(align(0, 20), Qt::AlignCenter);

    screen.ClipboardButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), screen.Grid()->GridText());
}

TEST_F(NyukaNippou, PrintGoesToTheAssignedPrinter)
{
    PutKeyValue("プラント管理プリンタ", "PDF\t\t");
    TfNyukaNippouPrint screen;
    screen.PrintButton()->click();
    const QString message = screen.StatusBar()->currentMessage();
    ASSERT_TRUE(message.startsWith("印刷しました: ")) << message.toStdString();
    const QString path = message.mid(QString("印刷しました: ").size());
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("入荷量日報_"));
}

TEST_F(NyukaNippou, PreviewShowsThePage)
{
    TfNyukaNippouPrint screen;
    screen.PreviewButton()->click();
    auto *preview = screen.findChild<TPreviewWindow *>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_TRUE(preview->windowTitle().contains("入荷量日報")) << preview->windowTitle().toStdString();
}

} // namespace
