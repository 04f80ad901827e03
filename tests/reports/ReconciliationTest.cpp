// The material reconciliation: supplier and producer sheets, the supplier box, the printed
// form and its pages, the print commands and the exports.
#include "Fixtures.h"
#include "GuiTest.h"
#include "PrintedPage.h"
#include "ReportTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "platform/DropDownBox.h"
#include "platform/PreviewWindow.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/uTsukiawase.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

// Texts in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct Material {
    int id;
    QString name;
    int kubun;
    int ord;
    QString moto; // MotoID as SQL: a supplier ID, "0" or "null"
};

struct Supplier {
    int id;
    QString name;
    QString contact;
};

struct Arrival {
    QString date;
    int member;
    int supplier;
    int material;
    QString value;
};

// A plant written straight into the tables the sheets read.
void MakePlant(const QString &file, const QList<Material> &materials, const QList<Supplier> &suppliers,
               const QList<Arrival> &arrivals)
{
    CheckDatabaseFile(file);
    SetDataPath(file);
    QStringList sql;
    for (const Material &m : materials)
        sql << QStringLiteral("insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, UnitName, Ord, MotoID) "
                              "values (%1, %2, '%3', '%3', 't', %4, %5)")
                   .arg(m.id)
                   .arg(m.kubun)
                   .arg(m.name)
                   .arg(m.ord)
                   .arg(m.moto);
    for (const Supplier &s : suppliers)
        sql << QStringLiteral("insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, Ord) values (%1, '%2', '%3', %1)")
                   .arg(s.id)
                   .arg(s.name, s.contact);
    sql << QStringLiteral("insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 60, 0)")
        << QStringLiteral("insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 40, 1)");
    for (const Arrival &a : arrivals)
        sql << QStringLiteral("insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('%1', %2, %3, %4, %5)")
                   .arg(a.date)
                   .arg(a.member)
                   .arg(a.supplier)
                   .arg(a.material)
                   .arg(a.value);
    TestEnv::Execute(file, sql);
}

// A supplier (1 大川建材) with one arrival in April 2024 of each of count materials
// "材料01" …, each of its own class position (class 3, Ord = its number), on the day of
// its number.
void MakeManyMaterialsPlant(const QString &file, int count)
{
    QList<Material> materials;
    QList<Arrival> arrivals;
    for (int i = 1; i <= count; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        materials.append({i, "材料" + number, 3, i, "0"});
        arrivals.append({"2024-04-" + number, 1, 1, i, "1.5"});
    }
    MakePlant(file, materials, {{1, "大川建材", "TEL 0766-22-1111"}}, arrivals);
}

// The sheet as the grid gives it: "日付" and the headings; a row per day of the month
// starting on s with the cells given for it (by day of month), empty otherwise; "月計"
// with the totals; the empty last row.
QString Sheet(QDate s, const QStringList &headings, const std::map<int, QStringList> &days, const QStringList &totals)
{
    const int cols = std::max(2, int(headings.size()) + 1);
    const auto row = [cols](QStringList cells) {
        while (cells.size() < cols)
            cells.append(QString());
        return cells.join('\t') + '\n';
    };
    QString text = row(QStringList{"日付"} + headings);
    for (QDate d = s; d.month() == s.month(); d = d.addDays(1)) {
        const auto found = days.find(d.day());
        text += row(QStringList{d.toString("yyyy/MM/dd")} + (found == days.end() ? QStringList() : found->second));
    }
    text += row(QStringList{"月計"} + totals);
    return text + row({});
}

// The texts of a page, in drawing order.
QStringList PageTexts(const TPrintDocument &doc, int page)
{
    QStringList texts;
    for (const TPrintOp &op : doc.PageOps(page))
        if (op.kind == TPrintOpKind::Text)
            texts.append(op.text);
    return texts;
}

const TPrintOp *FindText(const TPrintDocument &doc, int page, const QString &text)
{
    for (const TPrintOp &op : doc.PageOps(page))
        if (op.kind == TPrintOpKind::Text && op.text == text)
            return &op;
    return nullptr;
}

// Every page of the document keeps its texts 0.3 mm clear of every line.
void ExpectClearOfLines(const TPrintDocument &doc)
{
    for (int page = 1; page <= doc.PageCount(); ++page)
        EXPECT_EQ(TextsNearLines(doc, page, 3), QStringList()) << "page " << page;
}

class Reconciliation : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        PutKeyValue("プラントJV名", "北陸JV");
        m_file = TestEnv::NewDatabasePath("tsukiawase");
    }

    QString m_file;
};

} // namespace

TEST_F(Reconciliation, SupplierSheetsOfTheSmallPlantAndEveryMonthStepRefills)
{
    Fixtures::MakeSmallPlant(m_file);
    PutKeyValue("プラント仕入先", "山田砕石");
    TfTsukiawase screen;
    EXPECT_EQ(screen.windowTitle(), "材料突合");
    EXPECT_EQ(screen.SupplierBox()->currentText(), "山田砕石");
    EXPECT_EQ(screen.Grid()->ColWidths(0), 100);
    // Two members' 6号砕石 of 04/01 make one cell; April has 30 days.
    EXPECT_EQ(screen.Grid()->GridText(),
              Sheet(QDate(2024, 4, 1), {"6号砕石", "スクリーニングス"}, {{1, {"30.75"}}, {30, {"", "7.75"}}},
                    {"30.75", "7.75"}));

    QTest::mouseClick(screen.Frame()->NextButton(), Qt::LeftButton);
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/05/01\t2024/05/31");
    EXPECT_EQ(screen.Grid()->GridText(), Sheet(QDate(2024, 5, 1), {"6号砕石"}, {{1, {"3.00"}}}, {"3.00"}));

    // Materials in class order; 12.345 and 8 of two members on 04/15 summed to 20.345.
    QTest::mouseClick(screen.Frame()->PreviousButton(), Qt::LeftButton);
    screen.SupplierBox()->setEditText("川村石油");
    QTest::mouseClick(screen.SyukeiButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Grid()->GridText(),
              Sheet(QDate(2024, 4, 1), {"ストアス60/80", "6号砕石"}, {{1, {"", "5.00"}}, {15, {"20.35"}}},
                    {"20.35", "5.00"}));
}

TEST_F(Reconciliation, ArrivalsOfOneDayMaterialAndSupplierAddUpExactly)
{
    // 1234.565 is stored as the single-precision 1234.56494140625: added up as stored the
    // day would read 2234.56. Another supplier's arrival and another day stay apart; the
    // month's total adds the cells as shown. A material whose class is gone has its sums
    // but no column.
    MakePlant(m_file, {{1, "6号砕石", 3, 0, "0"}, {2, "旧材料", 99, 0, "0"}}, {{1, "山田砕石", ""}, {2, "川村石油", ""}},
              {{"2024-04-02", 1, 1, 1, "1234.565"},
               {"2024-04-02", 2, 1, 1, "1000"},
               {"2024-04-02", 1, 2, 1, "7"},
               {"2024-04-02", 1, 1, 2, "4"},
               {"2024-04-03", 1, 1, 1, "0.125"},
               {"2024-05-01", 1, 1, 1, "9"}});
    const QDate s(2024, 4, 1), e(2024, 4, 30);
    QStringList lines;
    TfTsukiawase::MakeList3("山田砕石", lines, s, e);
    EXPECT_EQ(lines, QStringList({"2024/04/02\t6号砕石\t2234.57", "2024/04/02\t旧材料\t4.00",
                                  "2024/04/03\t6号砕石\t0.13"}));
    TfTsukiawase::MakeList2("山田砕石", lines, s, e);
    EXPECT_EQ(lines, QStringList({"6号砕石"}));

    TStringGridModel sheet;
    TfTsukiawase::MakeSheet("山田砕石", sheet, s, e);
    EXPECT_EQ(sheet.ColCount(), 2);
    EXPECT_EQ(sheet.RowCount(), 33);
    EXPECT_EQ(sheet.Cells(1, 2), "2234.57");
    EXPECT_EQ(sheet.Cells(1, 3), "0.13");
    EXPECT_EQ(sheet.Cells(1, 31), "2234.70");
}

TEST_F(Reconciliation, SupplierBoxListsTheMonthsSuppliersAndStoresOnlyAPick)
{
    Fixtures::MakeSmallPlant(m_file);
    TestEnv::Execute(m_file, {"insert into Shiiresaki (ID, Kaisyamei) values (3, '大川建材')"});
    PutKeyValue("プラント仕入先", "山田砕石");
    TfTsukiawase screen;
    GuiTest::Activate(screen);

    // Typed and totalled: shown, not stored.
    screen.SupplierBox()->setEditText(QString());
    GuiTest::TypeText(screen.SupplierBox()->lineEdit(), "川村石油");
    QTest::mouseClick(screen.SyukeiButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Grid()->Cells(1, 0), "ストアス60/80");
    EXPECT_EQ(GetKeyValue("プラント仕入先"), "山田砕石");

    // Picked from the list (suppliers with arrivals in the month, by name): stored and shown.
    GuiTest::ChooseFromList(screen.SupplierBox(), "川村石油");
    EXPECT_EQ(GuiTest::Entries(screen.SupplierBox()), QStringList({"山田砕石", "川村石油"}));
    EXPECT_EQ(GetKeyValue("プラント仕入先"), "川村石油");
    GuiTest::ChooseFromList(screen.SupplierBox(), "山田砕石");
    EXPECT_EQ(GetKeyValue("プラント仕入先"), "山田砕石");
    EXPECT_EQ(screen.Grid()->Cells(1, 0), "6号砕石");
}

TEST_F(Reconciliation, UnknownSupplierShowsTheDayColumnAndIsNamedInsteadOfPrinted)
{
    Fixtures::MakeSmallPlant(m_file);
    TfTsukiawase screen;
    screen.show();
    for (const auto &[text, message] : {std::pair<QString, QString>{"山田", "取引先「山田」は登録されていません。"},
                                        std::pair<QString, QString>{"", "取引先名を入力してください。"}}) {
        screen.SupplierBox()->setEditText(text);
        QTest::mouseClick(screen.SyukeiButton(), Qt::LeftButton);
        EXPECT_EQ(screen.Grid()->GridText(), Sheet(QDate(2024, 4, 1), {}, {}, {}));

        bool previewed = GuiTest::WhileModal<TPreviewWindow>(
            [&] { QTest::mouseClick(screen.PrintShownButton(), Qt::LeftButton); }, [](TPreviewWindow *p) { p->close(); },
            &screen);
        EXPECT_FALSE(previewed);
        EXPECT_EQ(TestEnv::TakeOneError(), message);
    }
}

TEST_F(Reconciliation, AFailingReadIsShownAndLeavesNoFiguresOfAnotherMonth)
{
    Fixtures::MakeSmallPlant(m_file);
    PutKeyValue("プラント仕入先", "山田砕石");
    TfTsukiawase screen;
    screen.show();
    SetDataPath(TestEnv::NewJunkFile("not a database"));
    QTest::mouseClick(screen.Frame()->NextButton(), Qt::LeftButton);
    TestEnv::TakeOneError();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(screen.Grid()->ColCount(), 2);
    EXPECT_EQ(screen.Grid()->Cells(1, 1), "");

    SetDataPath(m_file);
    QTest::mouseClick(screen.SyukeiButton(), Qt::LeftButton);
    EXPECT_EQ(screen.Grid()->Cells(1, 1), "3.00");
}

TEST_F(Reconciliation, PrintedSheetAtItsPlaces)
{
    Fixtures::MakeSmallPlant(m_file);
    TestEnv::Execute(m_file, {"update Shiiresaki set Renrakusaki = 'TEL 0766-22-1234' where ID = 1"});
    PutKeyValue("プラント仕入先", "山田砕石");
    TfTsukiawase screen;
    TPrintDocument doc;
    screen.BuildSheets(doc, TfTsukiawase::Sheets::Shown);
    EXPECT_EQ(doc.Title(), "材料突合");
    EXPECT_EQ(doc.Orientation(), QPageLayout::Portrait);
    EXPECT_EQ(doc.PrinterName(), "PDF");
    ASSERT_EQ(doc.PageCount(), 1);

    // The form 17 x 25 cm centred on A4: its left edge at 20 mm, its top at 23.5 mm.
    struct Expected {
        const char *text;
        QRect box; // x1, y1, x2 - x1, y2 - y1 in tenths
        int height;
    };
    const Expected texts[] = {
        {"Page.1/1", {1700, 240, 200, 50}, 50},
        {"北陸JV材料付合せ", {400, 245, 1300, 70}, 70},
        {"04/01～04/30", {200, 295, 1700, 90}, 42},
        {"山田砕石 様", {570, 385, 814, 100}, 80},
        {"TEL 0766-22-1234", {570, 485, 814, 50}, 42},
        {"＊お世話になっております。", {200, 530, 1700, 50}, 50},
        {"数量ご確認の上ＦＡＸでご返信下さい＊", {200, 580, 1700, 50}, 50},
        {"日付", {200, 635, 152, 100}, 50},
        {"月計", {200, 2677, 152, 58}, 50},
        {"04/01", {200, 735, 152, 62}, 45},
        {"04/30", {200, 2547, 152, 63}, 45},
        {"6号砕石", {357, 635, 253, 100}, 45},  // right of the doubled line
        {"スクリー", {610, 640, 258, 45}, 45}, // too wide for one line
        {"ニングス", {610, 685, 258, 45}, 45},
        {"30.75", {357, 735, 243, 62}, 45},
        {"7.75", {610, 2547, 248, 63}, 45},
    };
    for (const Expected &e : texts) {
        const TPrintOp *op = FindText(doc, 1, QString::fromUtf8(e.text));
        ASSERT_TRUE(op) << e.text;
        EXPECT_EQ(QRect(op->p1, op->p2 - QPoint(1, 1)), e.box) << e.text;
        EXPECT_EQ(op->font.name, "ＭＳ 明朝") << e.text;
        EXPECT_EQ(op->font.height, e.height) << e.text;
    }
    // 30 days: nothing in the 31st row; "月計" and the totals in the last row.
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.p1.y() >= 2610 && op.p1.y() < 2672)
            ADD_FAILURE() << "in the 31st row: " << op.text.toStdString();
    int lastRow = 0;
    for (const TPrintOp &op : doc.PageOps(1))
        if (op.kind == TPrintOpKind::Text && op.text == "7.75")
            lastRow = op.p1.y();
    EXPECT_EQ(lastRow, 2672); // the month's total, below 04/30's
    ExpectClearOfLines(doc);
}

TEST_F(Reconciliation, ThirteenMaterialsPrintOnThreePagesOfSixColumns)
{
    MakeManyMaterialsPlant(m_file, 13);
    PutKeyValue("プラント仕入先", "大川建材");
    TfTsukiawase screen;
    TPrintDocument doc;
    screen.BuildSheets(doc, TfTsukiawase::Sheets::Shown);
    ASSERT_EQ(doc.PageCount(), 3);
    const QList<QStringList> headings = {{"材料01", "材料02", "材料03", "材料04", "材料05", "材料06"},
                                         {"材料07", "材料08", "材料09", "材料10", "材料11", "材料12"},
                                         {"材料13"}};
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = PageTexts(doc, page);
        EXPECT_TRUE(texts.contains(QStringLiteral("Page.%1/3").arg(page))) << page;
        EXPECT_TRUE(texts.contains("大川建材 様")) << page;
        QStringList seen;
        for (const QString &text : texts)
            if (text.startsWith("材料") && text != "北陸JV材料付合せ")
                seen.append(text);
        EXPECT_EQ(seen, headings[page - 1]) << page;
    }
    // The third page: one filled column, its day (04/13) and its total.
    EXPECT_EQ(PageTexts(doc, 3).count("1.50"), 2);
    EXPECT_EQ(FindText(doc, 3, "材料13")->p1.x(), 357);
    ExpectClearOfLines(doc);

    // Twelve fit two pages.
    MakeManyMaterialsPlant(TestEnv::NewDatabasePath("twelve"), 12);
    TPrintDocument twelve;
    screen.BuildSheets(twelve, TfTsukiawase::Sheets::Shown);
    EXPECT_EQ(twelve.PageCount(), 2);
    EXPECT_TRUE(PageTexts(twelve, 2).contains("Page.2/2"));
}

TEST_F(Reconciliation, LongNamesAndFiguresStayInTheirBoxes)
{
    // A heading a little too wide for its cell is condensed on one line; a longer one takes
    // two lines, broken before its bracket where both lines then fit, else in the middle,
    // condensed where they are still too wide; figures, title, addressee and contact too
    // wide for their boxes are condensed into them.
    PutKeyValue("プラントJV名", "北陸・東邦・南海特定建設工事共同企業体第二工区");
    MakePlant(m_file,
              {{1, "再生骨材RC-40（粒度調整）", 3, 0, "0"},
               {2, "改質アスファルトⅡ型ポリマー改質アスファルト混合物用特別", 3, 1, "0"},
               {3, "ストアス60/80", 3, 2, "0"}},
              {{1, "株式会社北陸砕石工業所富山営業所資材販売部第一課", "富山県射水市新湊港町一丁目二番三号北陸砕石工業所資材部"}},
              {{"2024-04-01", 1, 1, 1, "12345678"}, {"2024-04-02", 1, 1, 2, "2"}, {"2024-04-03", 1, 1, 3, "3"}});
    PutKeyValue("プラント仕入先", "株式会社北陸砕石工業所富山営業所資材販売部第一課");
    TfTsukiawase screen;
    TPrintDocument doc;
    screen.BuildSheets(doc, TfTsukiawase::Sheets::Shown);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(FindText(doc, 1, "再生骨材RC-40") && FindText(doc, 1, "（粒度調整）"));
    EXPECT_TRUE(FindText(doc, 1, "改質アスファルトⅡ型ポリマー") && FindText(doc, 1, "改質アスファルト混合物用特別"));
    const TPrintOp *condensed = FindText(doc, 1, "ストアス60/80");
    ASSERT_TRUE(condensed);
    EXPECT_LT(condensed->scaleX, 1.0);
    const TPrintOp *figure = FindText(doc, 1, "12345678.00");
    ASSERT_TRUE(figure);
    EXPECT_LT(figure->scaleX, 1.0);
    for (const TPrintOp &op : doc.PageOps(1)) {
        if (op.kind != TPrintOpKind::Text)
            continue;
        // Every text inside the form less 0.5 mm, and inside its own box.
        EXPECT_GE(op.bounds.left(), 205) << op.text.toStdString();
        EXPECT_LE(op.bounds.right(), 1895) << op.text.toStdString();
        EXPECT_GE(op.bounds.left(), op.p1.x()) << op.text.toStdString();
        EXPECT_LE(op.bounds.right(), op.p2.x()) << op.text.toStdString();
    }
    ExpectClearOfLines(doc);
}

TEST_F(Reconciliation, MonthPrintHasEverySupplierFromANewPageNumberedAfresh)
{
    MakeManyMaterialsPlant(m_file, 7);
    TestEnv::Execute(m_file, {"insert into Shiiresaki (ID, Kaisyamei) values (2, '山田砕石')",
                              "insert into Shiiresaki (ID, Kaisyamei) values (3, '川村石油')",
                              "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('2024-04-20', 2, 2, 3, 4)",
                              "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('2024-05-20', 2, 3, 3, 4)"});
    TfTsukiawase screen;
    TPrintDocument doc;
    screen.BuildSheets(doc, TfTsukiawase::Sheets::Month);
    // 大川建材 (two pages), then 山田砕石; 川村石油 has nothing in April.
    ASSERT_EQ(doc.PageCount(), 3);
    const QStringList heads[] = {{"Page.1/2", "大川建材 様"}, {"Page.2/2", "大川建材 様"}, {"Page.1/1", "山田砕石 様"}};
    for (int page = 1; page <= 3; ++page)
        for (const QString &text : heads[page - 1])
            EXPECT_TRUE(PageTexts(doc, page).contains(text)) << page << " " << text.toStdString();
    ExpectClearOfLines(doc);
}

TEST_F(Reconciliation, ProducerSheetsSumOverSuppliersAndSkipMaterialsWithoutProducer)
{
    // Producers 1 and 2; material 3 has MotoID 0 and material 4 none. Producer 2's row has
    // gone from the supplier table: its sheet still shows its own materials only.
    MakePlant(m_file,
              {{1, "6号砕石", 3, 1, "1"}, {2, "7号砕石", 3, 0, "1"}, {3, "石粉", 2, 0, "0"}, {4, "砂", 4, 0, "null"},
               {5, "ストアス60/80", 1, 0, "2"}},
              {{1, "北辰砕石", "TEL 1"}, {3, "丸山商事", ""}},
              {{"2024-04-02", 1, 1, 1, "10.5"},
               {"2024-04-02", 2, 3, 1, "2.25"},
               {"2024-04-03", 1, 3, 2, "1234.565"},
               {"2024-04-03", 1, 3, 3, "5"},
               {"2024-04-04", 1, 3, 4, "6"},
               {"2024-04-05", 1, 3, 5, "7"},
               {"2024-05-02", 1, 1, 1, "99"}});
    const QDate s(2024, 4, 1), e(2024, 4, 30);
    QList<int> producers = TfTsukiawase::Producers(s, e);
    std::sort(producers.begin(), producers.end());
    EXPECT_EQ(producers, QList<int>({1, 2}));

    // Materials in material display order, headed by ID; sums over every supplier as
    // plain decimals.
    TStringGridModel sheet;
    TfTsukiawase::MakeSheet2(1, sheet, s, e);
    ASSERT_EQ(sheet.ColCount(), 3);
    ASSERT_EQ(sheet.RowCount(), 33);
    EXPECT_EQ(sheet.Cells(1, 0), "2");
    EXPECT_EQ(sheet.Cells(2, 0), "1");
    EXPECT_EQ(sheet.Cells(0, 1), "2024/04/01");
    EXPECT_EQ(sheet.Cells(2, 2), "12.75");
    EXPECT_EQ(sheet.Cells(1, 3), "1234.565");
    EXPECT_EQ(sheet.Cells(1, 31), "1234.565");
    EXPECT_EQ(sheet.Cells(2, 31), "12.75");
    EXPECT_EQ(sheet.Cells(0, 31), "");

    TfTsukiawase::MakeSheet2(2, sheet, s, e);
    EXPECT_EQ(sheet.ColCount(), 2);
    EXPECT_EQ(sheet.Cells(1, 0), "5");

    // Pages: producer 1, then one that makes no column (supplier 3 produces nothing),
    // which still breaks the page, then producer 2.
    TPrintDocument doc;
    doc.BeginDoc();
    TfTsukiawase::PrintProducerSheets(doc, {1, 3, 2}, s, e);
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_TRUE(PageTexts(doc, 1).contains("北辰砕石 様"));
    EXPECT_TRUE(PageTexts(doc, 1).contains("7号砕石"));
    EXPECT_TRUE(PageTexts(doc, 1).contains("12.75"));
    EXPECT_EQ(PageTexts(doc, 2), QStringList());
    EXPECT_TRUE(PageTexts(doc, 3).contains("ストアス60/80")) << PageTexts(doc, 3).join(" ").toStdString();
    EXPECT_FALSE(PageTexts(doc, 3).contains("石粉"));
    ExpectClearOfLines(doc);

    // The command: one sheet per producer of the month.
    TfTsukiawase screen;
    TPrintDocument all;
    screen.BuildSheets(all, TfTsukiawase::Sheets::Producers);
    EXPECT_EQ(all.PageCount(), 2);
}

TEST_F(Reconciliation, PrintCommandsOpenTheirDocumentInAModalPreview)
{
    MakeManyMaterialsPlant(m_file, 7);
    TestEnv::Execute(m_file, {"insert into Shiiresaki (ID, Kaisyamei) values (2, '山田砕石')",
                              "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) "
                              "values ('2024-04-20', 2, 2, 3, 4)",
                              "update Zairyo set MotoID = 2 where ID <= 2"});
    PutKeyValue("プラント仕入先", "大川建材");
    TfTsukiawase screen;
    GuiTest::Activate(screen);
    EXPECT_EQ(screen.PrintShownButton()->text(), "表示データ印刷");
    EXPECT_EQ(screen.PrintMonthButton()->text(), "まとめて印刷");
    EXPECT_EQ(screen.PrintProducersButton()->text(), "産出者毎");
    EXPECT_EQ(screen.CloseButton()->text(), "閉じる");
    EXPECT_EQ(screen.PrintButton(), nullptr);

    QMenu *file = nullptr;
    for (QAction *action : screen.findChild<QMenuBar *>()->actions())
        if (action->text() == "ファイル")
            file = action->menu();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->actions().size(), 1);
    QMenu *print = file->actions().first()->menu();
    ASSERT_TRUE(print);
    EXPECT_EQ(print->title(), "印刷");
    ASSERT_EQ(print->actions().size(), 2);

    const std::pair<std::function<void()>, const char *> commands[] = {
        {[&] { screen.PrintShownButton()->click(); }, "1 / 2"},
        {[&] { print->actions()[0]->trigger(); }, "1 / 2"},    // 一部印刷
        {[&] { screen.PrintMonthButton()->click(); }, "1 / 3"},
        {[&] { print->actions()[1]->trigger(); }, "1 / 3"},    // 当月分まとめて印刷
        {[&] { screen.PrintProducersButton()->click(); }, "1 / 1"},
    };
    EXPECT_EQ(print->actions()[0]->text(), "一部印刷");
    EXPECT_EQ(print->actions()[1]->text(), "当月分まとめて印刷");
    for (const auto &[run, pages] : commands) {
        QString seen;
        const bool modal = GuiTest::WhileModal<TPreviewWindow>(
            run,
            [&](TPreviewWindow *preview) {
                seen = preview->PageLabel();
                preview->close();
            },
            &screen);
        EXPECT_TRUE(modal) << pages;
        EXPECT_EQ(seen, pages);
    }
}

TEST_F(Reconciliation, ExportsWriteTheGridOrTheSheetsAndChangeNoSetting)
{
    Fixtures::MakeSmallPlant(m_file);
    PutKeyValue("プラント仕入先", "川村石油");
    PutKeyValue("プラント期間", "2023/11/01\t2023/11/30");
    const QStringList common = {"--period", "2024-04", "--db", m_file};

    EXPECT_EQ(TestEnv::RunExport(QStringList{"--export", "tsukiawase", "--supplier", "山田砕石"} + common),
              Sheet(QDate(2024, 4, 1), {"6号砕石", "スクリーニングス"}, {{1, {"30.75"}}, {30, {"", "7.75"}}},
                    {"30.75", "7.75"}));

    const QString folder = TestEnv::NewFolder("sheets");
    for (const auto &[report, supplier] : {std::pair<QString, QString>{"tsukiawase", "山田砕石"},
                                           {"tsukiawase", ""}, {"sanshutsu", ""}}) {
        const QString out = folder + "/" + report + supplier + ".pdf";
        QStringList arguments = QStringList{"--export", report, "--out", out} + common;
        if (!supplier.isEmpty())
            arguments << "--supplier" << supplier;
        const TestEnv::Outcome run = TestEnv::RunProgram(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QFileInfo(out).size() > 0) << out.toStdString();
    }

    // Errors: one line, nothing written.
    const std::pair<QStringList, QString> failures[] = {
        {{"--export", "tsukiawase"}, "--supplier NAME を指定してください"},
        {{"--export", "tsukiawase", "--supplier", "山田"}, "取引先「山田」は登録されていません。"},
        {{"--export", "sanshutsu"}, "出力ファイルは .pdf にしてください"},
    };
    for (const auto &[arguments, message] : failures) {
        const QString out = folder + "/failed.tsv";
        const TestEnv::Outcome run = TestEnv::RunProgram(arguments + common + QStringList{"--out", out});
        EXPECT_NE(run.exitCode, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    EXPECT_EQ(GetKeyValue("プラント仕入先"), "川村石油");
    EXPECT_EQ(GetKeyValue("プラント期間"), "2023/11/01\t2023/11/30");
}
