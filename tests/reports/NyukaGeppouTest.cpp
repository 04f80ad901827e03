// The monthly arrivals report: its grid for hand-counted plants, month steps, column
// search, printed pages and the buttons.
#include "Fixtures.h"
#include "PrintedPage.h"
#include "ReportTest.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/PreviewWindow.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "platform/Unit6.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Grid texts in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Rows joined as GridText writes them: cells given with "|" between them.
QString Lines(std::initializer_list<const char *> rows)
{
    QString text;
    for (const char *row : rows)
        text += QString::fromUtf8(row).replace(QLatin1Char('|'), QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

// The small plant's grid for April 2024 (year to date = April) and May 2024 (year to date
// April and May), counted from the rows listed in Fixtures.h. Columns: アスファルト
// 北陸/川村, 南海/川村; 骨材 東邦/山田, 北陸/山田, 北陸/川村; 砂 東邦/山田.
const QString kHeadings = Lines({
    "||アスファルト|アスファルト|骨材|骨材|骨材|砂",
    "||北陸道路|南海舗装|東邦建設|北陸道路|北陸道路|東邦建設",
    "||ストアス60/80|ストアス60/80|6号砕石|6号砕石|6号砕石|スクリーニングス",
    "||川村石油|川村石油|山田砕石|山田砕石|川村石油|山田砕石",
});
const QString kApril = kHeadings + Lines({
    "月計||12.35|8.00|10.50|20.25|5.00|7.75",
    "累計||12.35|8.00|10.50|20.25|5.00|7.75",
    "会社別|月計|12.35|8.00|10.50|25.25||7.75",
    "|累計|12.35|8.00|10.50|25.25||7.75",
    "材料別|月計|20.35||35.75|||7.75",
    "|累計|20.35||35.75|||7.75",
});
const QString kMay = kHeadings + Lines({
    "月計||||3.00|||",
    "累計||12.35|8.00|13.50|20.25|5.00|7.75",
    "会社別|月計|||3.00|||",
    "|累計|12.35|8.00|13.50|25.25||7.75",
    "材料別|月計|||3.00|||",
    "|累計|20.35||38.75|||7.75",
});

// The span (columns, rows) at (col, row) as every table of the grid shows it; empty when
// they disagree.
QSize Span(const TStringGrid &grid, int col, int row)
{
    QSize span;
    for (QTableView *view : grid.findChildren<QTableView *>()) {
        const QSize here(view->columnSpan(row, col), view->rowSpan(row, col));
        if (span.isValid() && span != here)
            return {};
        span = here;
    }
    return span;
}

struct Master {
    int id;
    QString name;
    int ord;
};

struct Arrival {
    const char *date;
    int member;
    int supplier;
    int material;
    const char *value;
};

// A plant written straight into the tables the report reads: materials as (ID, name, Ord)
// with their class IDs, members, suppliers and arrivals.
void MakePlant(const QString &file, const QList<std::pair<Master, int>> &materials, const QList<Master> &members,
               const QList<Master> &suppliers, const QList<Arrival> &arrivals)
{
    CheckDatabaseFile(file);
    SetDataPath(file);
    QStringList sql;
    for (const auto &[m, kubun] : materials)
        sql << QStringLiteral("insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, UnitName, Ord) "
                              "values (%1, %2, '%3', '%3', 't', %4)")
                   .arg(m.id)
                   .arg(kubun)
                   .arg(m.name)
                   .arg(m.ord);
    for (const Master &m : members)
        sql << QStringLiteral("insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (%1, '%2', 10, %3)")
                   .arg(m.id)
                   .arg(m.name)
                   .arg(m.ord);
    for (const Master &m : suppliers)
        sql << QStringLiteral("insert into Shiiresaki (ID, Kaisyamei, Ord) values (%1, '%2', %3)")
                   .arg(m.id)
                   .arg(m.name)
                   .arg(m.ord);
    for (const Arrival &a : arrivals)
        sql << QStringLiteral("insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('%1', %2, %3, %4, %5)")
                   .arg(QString::fromLatin1(a.date))
                   .arg(a.member)
                   .arg(a.supplier)
                   .arg(a.material)
                   .arg(QString::fromLatin1(a.value));
    TestEnv::Execute(file, sql);
}

// One member and, for class i (1-based, default classes), one material "材料i" with as
// many suppliers as counts[i - 1]: that many columns in the class's block.
void MakeBlocksPlant(const QString &file, const QList<int> &counts)
{
    QList<std::pair<Master, int>> materials;
    QList<Master> suppliers;
    QList<Arrival> arrivals;
    for (int i = 1; i <= counts.size(); ++i) {
        materials.append({{i, QStringLiteral("材料%1").arg(i), 0}, i});
        for (int s = 1; s <= counts[i - 1]; ++s)
            arrivals.append({"2024-04-10", 1, s, i, "1.25"});
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    for (int s = 1; s <= most; ++s)
        suppliers.append({s, QStringLiteral("仕入先%1").arg(s, 2, 10, QLatin1Char('0')), s - 1});
    MakePlant(file, materials, {{1, "東邦建設", 0}}, suppliers, arrivals);
}

const TPrintOp *FindText(const TPrintDocument &doc, int page, const QString &text, QPoint p1)
{
    for (const TPrintOp &op : doc.PageOps(page))
        if (op.kind == TPrintOpKind::Text && op.text == text && op.p1 == p1)
            return &op;
    return nullptr;
}

bool HasRect(const TPrintDocument &doc, int page, QPoint p1, QPoint p2)
{
    for (const TPrintOp &op : doc.PageOps(page))
        if (op.kind == TPrintOpKind::Rect && op.p1 == p1 && op.p2 == p2)
            return true;
    return false;
}

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class NyukaGeppou : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_file = TestEnv::NewDatabasePath("geppou");
    }

    QString m_file;
};

} // namespace

TEST_F(NyukaGeppou, SmallPlantCellByCellAndEveryMonthStepRefills)
{
    Fixtures::MakeSmallPlant(m_file);
    TfNyukaGeppou screen;
    EXPECT_EQ(screen.windowTitle(), "入荷量月報");
    EXPECT_EQ(screen.Frame()->Caption(), "2024年04月");
    EXPECT_EQ(screen.Grid()->GridText(), kApril);

    QTest::mouseClick(screen.Frame()->NextButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/05/01\t2024/05/31");
    EXPECT_EQ(screen.Grid()->GridText(), kMay);

    // Back again: May's figures and merges give way to April's.
    QTest::mouseClick(screen.Frame()->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Grid()->GridText(), kApril);
    EXPECT_EQ(Span(*screen.Grid(), 5, 6), QSize(2, 1));

    // Into the previous plant year (the frame rolls it): its columns are those of its own
    // arrivals, here the one of 2024/03/31.
    QTest::mouseClick(screen.Frame()->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(GetKeyValue("プラント年度"), "2023/04/01\t2024/03/31");
    EXPECT_EQ(screen.Grid()->GridText(), Lines({"||骨材", "||東邦建設", "||6号砕石", "||山田砕石", "月計||99.90",
                                                "累計||99.90", "会社別|月計|99.90", "|累計|99.90",
                                                "材料別|月計|99.90", "|累計|99.90"}));
}

TEST_F(NyukaGeppou, RunsOfEqualMemberAndMaterialAndOfEqualMaterialAreMerged)
{
    Fixtures::MakeSmallPlant(m_file);
    TfNyukaGeppou screen;
    const TStringGrid &grid = *screen.Grid();
    EXPECT_EQ(grid.FixedRows(), 4);
    EXPECT_EQ(grid.FixedCols(), 2);

    // (col, row) -> span: the fixed captions, then rows 6-9 over columns 2..7.
    const std::tuple<int, int, QSize> cases[] = {
        {0, 0, {2, 4}}, {0, 4, {2, 1}}, {0, 5, {2, 1}}, {0, 6, {1, 2}}, {0, 8, {1, 2}}, {1, 6, {1, 1}},
        // 北陸道路 6号砕石 from two suppliers: one member-and-material total over both.
        {2, 6, {1, 1}}, {3, 6, {1, 1}}, {4, 6, {1, 1}}, {5, 6, {2, 1}}, {7, 6, {1, 1}},
        {2, 7, {1, 1}}, {5, 7, {2, 1}},
        // ストアス60/80 of two members, 6号砕石 of two members and two suppliers.
        {2, 8, {2, 1}}, {4, 8, {3, 1}}, {7, 8, {1, 1}}, {2, 9, {2, 1}}, {4, 9, {3, 1}},
        // Rows 4 and 5 stay single.
        {5, 4, {1, 1}}, {2, 5, {1, 1}},
    };
    for (const auto &[col, row, span] : cases)
        EXPECT_EQ(Span(grid, col, row), span) << col << "," << row;
}

TEST_F(NyukaGeppou, MaterialTotalsStandInTheLeftmostColumnOfTheMaterialOnly)
{
    // Class 骨材: 東邦建設 buys 6号砕石 and 7号砕石, 北陸道路 6号砕石, so 6号砕石 has two
    // columns that are not neighbours.
    MakePlant(m_file, {{{1, "6号砕石", 0}, 3}, {{2, "7号砕石", 1}, 3}}, {{1, "東邦建設", 0}, {2, "北陸道路", 1}},
              {{1, "山田砕石", 0}},
              {{"2024-04-02", 1, 1, 1, "10"}, {"2024-04-03", 1, 1, 2, "4.5"}, {"2024-04-04", 2, 1, 1, "2.25"}});
    TfNyukaGeppou screen;
    EXPECT_EQ(screen.Grid()->GridText(), Lines({
                                             "||骨材|骨材|骨材",
                                             "||東邦建設|東邦建設|北陸道路",
                                             "||6号砕石|7号砕石|6号砕石",
                                             "||山田砕石|山田砕石|山田砕石",
                                             "月計||10.00|4.50|2.25",
                                             "累計||10.00|4.50|2.25",
                                             "会社別|月計|10.00|4.50|2.25",
                                             "|累計|10.00|4.50|2.25",
                                             "材料別|月計|12.25|4.50|",
                                             "|累計|12.25|4.50|",
                                         }));
    EXPECT_EQ(Span(*screen.Grid(), 2, 8), QSize(1, 1));
    EXPECT_EQ(Span(*screen.Grid(), 4, 8), QSize(1, 1));
}

TEST_F(NyukaGeppou, TotalsAreExactSumsAndArrivalsOfRemovedRecordsCountWhereTheirNamesReach)
{
    // 3000.005 is stored as the single-precision 3000.0048828125; summed as stored, the
    // month would show 3,001.00 instead of 3,001.01. Supplier 9 and member 9 do not exist:
    // such arrivals make no column and count only in the member (and material) totals
    // their remaining names reach.
    MakePlant(m_file, {{{1, "6号砕石", 0}, 3}}, {{1, "東邦建設", 0}}, {{1, "山田砕石", 0}},
              {{"2024-04-02", 1, 1, 1, "3000.005"},
               {"2024-04-03", 1, 1, 1, "1"},
               {"2024-04-04", 1, 9, 1, "0.5"},
               {"2024-04-05", 9, 1, 1, "0.25"},
               {"2024-05-02", 1, 1, 1, "1234.565"}});
    TfNyukaGeppou screen;
    const QString headings = Lines({"||骨材", "||東邦建設", "||6号砕石", "||山田砕石"});
    EXPECT_EQ(screen.Grid()->GridText(), headings + Lines({
                                                         "月計||3,001.01",
                                                         "累計||3,001.01",
                                                         "会社別|月計|3,001.51",
                                                         "|累計|3,001.51",
                                                         "材料別|月計|3,001.76",
                                                         "|累計|3,001.76",
                                                     }));
    screen.Frame()->StepNext();
    EXPECT_EQ(screen.Grid()->GridText(), headings + Lines({
                                                         "月計||1,234.57",
                                                         "累計||4,235.57",
                                                         "会社別|月計|1,234.57",
                                                         "|累計|4,236.07",
                                                         "材料別|月計|1,234.57",
                                                         "|累計|4,236.32",
                                                     }));
}

TEST_F(NyukaGeppou, ColumnSearchFindsOnlyColumnsWhoseNamesAllMatch)
{
    Fixtures::MakeSmallPlant(m_file);
    TfNyukaGeppou screen;
    // FindCol(material, supplier, member, class).
    const std::tuple<const char *, const char *, const char *, const char *, int> cases[] = {
        {"ストアス60/80", "川村石油", "北陸道路", "アスファルト", 2},
        {"ストアス60/80", "川村石油", "南海舗装", "アスファルト", 3},
        {"6号砕石", "川村石油", "北陸道路", "骨材", 6},
        {"スクリーニングス", "山田砕石", "東邦建設", "砂", 7},
        {"6号砕石", "川村石油", "南海舗装", "骨材", -1}, // no such member in the class
        {"6号砕石", "大川建材", "北陸道路", "骨材", -1}, // no such supplier
        {"6号砕石", "山田砕石", "東邦建設", "砂", -1},   // no such class for the material
        {"6号砕石", "山田砕石", "東邦建設", "石粉", -1}, // a class without columns
    };
    for (const auto &[a1, a2, a3, a4, col] : cases)
        EXPECT_EQ(screen.FindCol(a1, a2, a3, a4), col) << a1 << " " << a2 << " " << a3 << " " << a4;

    EXPECT_EQ(screen.FindCol3("北陸道路", "6号砕石"), 5);
    EXPECT_EQ(screen.FindCol3("南海舗装", "6号砕石"), -1);
    EXPECT_EQ(screen.FindCol5("6号砕石"), 4);
    EXPECT_EQ(screen.FindCol5("ストアス60/80"), 2);
    EXPECT_EQ(screen.FindCol5("7号砕石"), -1);
}

TEST_F(NyukaGeppou, MonthOutsideThePlantYearShowsOnlyWhatReachesTheYearsColumns)
{
    // March 2024 with the plant year 2024/04–2025/03: the columns are the year's; the
    // month's 6号砕石 of 東邦建設 from 山田砕石 has one, that of 南海舗装 from 川村石油 has
    // none and is shown nowhere but in the material total; the year to date is empty.
    Fixtures::MakeSmallPlant(m_file);
    TestEnv::Execute(m_file, {"insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('2024-03-20', 3, 2, 2, 4)"});
    PutKeyValue("プラント期間", "2024/03/01\t2024/03/31");
    TfNyukaGeppou screen;
    EXPECT_EQ(screen.Grid()->GridText(), kHeadings + Lines({
                                                         "月計||||99.90|||",
                                                         "累計|||||||",
                                                         "会社別|月計|||99.90|||",
                                                         "|累計||||||",
                                                         "材料別|月計|||103.90|||",
                                                         "|累計||||||",
                                                     }));
}

TEST_F(NyukaGeppou, PrintedPageAtExactPlaces)
{
    Fixtures::MakeSmallPlant(m_file);
    TfNyukaGeppou screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    EXPECT_EQ(doc.Title(), "入荷量月報");
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc.PrinterName(), "PDF");
    ASSERT_EQ(doc.PageCount(), 1);

    // Class blocks side by side in the first band: アスファルト 2 columns from x = 250,
    // 骨材 3, 砂 1. The very first class box is in the document's initial size, which
    // this report sets to the 8 pt of every later one.
    struct Expected {
        const char *text;
        QPoint p1, p2;
        int height; // font height, 0: not checked
    };
    const Expected texts[] = {
        {"アスファルト", {250, 200}, {450, 250}, 28},
        {"骨材", {450, 200}, {750, 250}, 28},
        {"砂", {750, 200}, {850, 250}, 28},
        {"令和 6 年度", {250, 100}, {500, 200}, 42},
        {"4 月　入荷量月報", {1000, 100}, {1500, 200}, 42},
        {"北陸道路", {550, 250}, {750, 300}, 28},  // member run in 骨材
        {"6号砕石", {450, 300}, {750, 350}, 28},   // material run
        {"川村石油", {250, 350}, {450, 400}, 28},  // supplier run over both members
        {"月計", {100, 400}, {250, 450}, 28},
        {"会社別", {100, 500}, {175, 600}, 28},
        {"材料別", {100, 600}, {175, 700}, 28},
        {"10.50", {450, 400}, {550, 450}, 28},     // row 4
        {"20.25", {550, 450}, {650, 500}, 28},     // row 5
        {"25.25", {550, 500}, {750, 550}, 28},     // 北陸道路 6号砕石, both suppliers
        {"20.35", {250, 600}, {450, 650}, 28},     // ストアス60/80, both members
        {"35.75", {450, 650}, {750, 700}, 28},     // 6号砕石 to date
        {"7.75", {750, 650}, {850, 700}, 28},
    };
    for (const Expected &e : texts) {
        const TPrintOp *op = FindText(doc, 1, QString::fromUtf8(e.text), e.p1);
        ASSERT_TRUE(op) << e.text;
        EXPECT_EQ(op->p2, e.p2) << e.text;
        EXPECT_EQ(op->font.name, "ＭＳ 明朝") << e.text;
        EXPECT_EQ(op->font.height, e.height) << e.text;
    }
    EXPECT_TRUE(HasRect(doc, 1, {250, 200}, {450, 250}));
    EXPECT_TRUE(HasRect(doc, 1, {550, 500}, {750, 550}));
    EXPECT_FALSE(HasRect(doc, 1, {650, 500}, {750, 550})); // merged run: one box
    EXPECT_TRUE(HasRect(doc, 1, {175, 650}, {250, 700}));
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
}

TEST_F(NyukaGeppou, WideFiguresAndNamesStayInsideTheirBoxes)
{
    MakePlant(m_file, {{{1, "6号砕石", 0}, 3}}, {{1, "東邦建設株式会社", 0}}, {{1, "山田砕石", 0}},
              {{"2024-04-02", 1, 1, 1, "123456.78"}});
    TfNyukaGeppou screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    const TPrintOp *figure = FindText(doc, 1, "123,456.78", {250, 400});
    ASSERT_TRUE(figure);
    EXPECT_LT(figure->scaleX, 1.0);
    EXPECT_NEAR(figure->bounds.left(), 255, 0.5); // condensed into the box less 0.5 mm a side
    EXPECT_NEAR(figure->bounds.right(), 345, 0.5);
    EXPECT_EQ(TextsNearLines(doc, 1, 3), QStringList());
}

TEST_F(NyukaGeppou, BlocksFillBandsOfThreeAPage)
{
    // Columns per class -> (page, x, y, width) of each class box in order.
    struct Box {
        int page, x, y, w;
        bool operator==(const Box &) const = default;
    };
    const std::pair<QList<int>, QList<Box>> cases[] = {
        // Two 12-column blocks do not share a band; the fourth band opens page 2 at 250.
        {{12, 12, 12, 12}, {{1, 250, 200, 1200}, {1, 250, 750, 1200}, {1, 250, 1300, 1200}, {2, 250, 250, 1200}}},
        {{10, 10, 3}, {{1, 250, 200, 1000}, {1, 1250, 200, 1000}, {1, 250, 750, 300}}},
        // A block wider than a band moves to the next band even when it comes first, and
        // runs on past the band's right end while it fits the paper.
        {{23, 1}, {{1, 250, 750, 2300}, {1, 250, 1300, 100}}},
        // One that would run off the paper goes on in the next band.
        {{30}, {{1, 250, 200, 2200}, {1, 250, 750, 800}}},
        {{22, 22, 22, 22, 5}, {{1, 250, 200, 2200}, {1, 250, 750, 2200}, {1, 250, 1300, 2200},
                               {2, 250, 250, 2200}, {2, 250, 800, 500}}},
    };
    const QStringList classes = {"アスファルト", "石粉", "骨材", "砂", "再生骨材"};
    for (const auto &[counts, expected] : cases) {
        const QString file = TestEnv::NewDatabasePath("bands");
        MakeBlocksPlant(file, counts);
        TfNyukaGeppou screen;
        TPrintDocument doc;
        screen.BuildDocument(doc);
        QList<Box> boxes;
        for (int page = 1; page <= doc.PageCount(); ++page)
            for (const TPrintOp &op : doc.PageOps(page))
                if (op.kind == TPrintOpKind::Text && classes.contains(op.text))
                    boxes.append({page, op.p1.x(), op.p1.y(), op.p2.x() - op.p1.x()});
        QStringList blocks;
        for (int count : counts)
            blocks << QString::number(count);
        EXPECT_EQ(boxes, expected) << "columns per class " << blocks.join(",").toStdString();
        EXPECT_EQ(doc.PageCount(), expected.last().page);
        // Each block's first supplier heading and figure sit under its class box.
        for (const Box &box : expected)
            EXPECT_TRUE(HasRect(doc, box.page, {box.x, box.y + 200}, {box.x + 100, box.y + 250}));
    }
}

TEST_F(NyukaGeppou, PdfOfTheReport)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdfinfo or pdftotext not installed";
    MakeBlocksPlant(m_file, {12, 12, 12, 12});
    TfNyukaGeppou screen;
    TPrintDocument doc;
    screen.BuildDocument(doc);
    const QString path = TestEnv::NewFolder("pdf") + "/入荷量月報.pdf";
    doc.SavePdf(path);

    const QString info = RunTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    const QString text = RunTool("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(text.contains("入荷量月報")) << text.toStdString();
    EXPECT_TRUE(text.contains("令和 6 年度")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.25")) << text.toStdString();
    EXPECT_TRUE(text.contains("15.00")) << text.toStdString(); // 材料1, all 12 suppliers
}

TEST_F(NyukaGeppou, ButtonsCopiesPrintAndPreview)
{
    Fixtures::MakeSmallPlant(m_file);
    PutKeyValue("プラント印刷部数", "0");
    TfNyukaGeppou screen;
    EXPECT_EQ(screen.size(), QSize(794, 571));
    EXPECT_EQ(screen.PrintButton()->text(), "印刷");
    EXPECT_EQ(screen.PreviewButton()->text(), "プレビュー");
    EXPECT_EQ(screen.CloseButton()->text(), "閉じる");
    EXPECT_EQ(screen.CopiesBox()->value(), 1);
    screen.CopiesBox()->setValue(2);
    EXPECT_EQ(GetKeyValue("プラント印刷部数"), "2");

    QTest::mouseClick(screen.PrintButton(), Qt::LeftButton);
    const QString message = screen.StatusBar()->currentMessage();
    ASSERT_TRUE(message.startsWith("印刷しました: ")) << message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(message.mid(QString("印刷しました: ").size()))) << message.toStdString();

    QTest::mouseClick(screen.PreviewButton(), Qt::LeftButton);
    auto *preview = screen.findChild<TPreviewWindow *>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->PageLabel(), "1 / 1");
}

TEST_F(NyukaGeppou, AFailingRefreshIsShownAndTheScreenStaysOpen)
{
    Fixtures::MakeSmallPlant(m_file);
    TfNyukaGeppou screen;
    screen.show();
    SetDataPath(TestEnv::NewJunkFile("not a database"));
    QTest::mouseClick(screen.Frame()->NextButton(), Qt::LeftButton);
    const QList<TestEnv::Shown> shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().kind, MessageKind::Error);
    EXPECT_TRUE(screen.isVisible());
    // No figures of the month before under the new month's caption.
    EXPECT_EQ(screen.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(screen.Grid()->ColCount(), 2);

    SetDataPath(m_file);
    QTest::mouseClick(screen.Frame()->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Grid()->GridText(), kApril);
}
