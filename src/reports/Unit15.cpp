// The summary monthly report ("要約月報").
#include "reports/Unit15.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "platform/MessageBox.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/Allocation.h"
#include "reports/ReportCommon.h"
#include "reports/SummaryChart.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <map>

namespace {

const QString kAsphalt = QStringLiteral("アスファルト");
const QString kModified = QStringLiteral("改質アスファルト");
const QString kPowder = QStringLiteral("石粉");
const QString kHeavyOil = QStringLiteral("重油");
const QString kStockLabel = QStringLiteral("在庫");
const QString kYearLabel = QStringLiteral("業者計");
// Background of every member block with an odd index, from column 3 to the right.
const QColor kShade(255, 200, 255);

// Columns.
constexpr int kIdCol = 0;
constexpr int kNameCol = 1;
constexpr int kLabelCol = 2;
// V and R shipments, their monthly sum and its running total. In a block's first row, the last
// column holds the member's share of all shipments instead.
constexpr int kMixV = 19;
constexpr int kMixR = 20;
constexpr int kMixMonth = 21;
constexpr int kMixYear = 22;
// Columns 0..22. Column 0 holds the member ID and is hidden at width 0.
constexpr int kColCount = 23;

// The arrivals column of each class, in the order the report takes them.
const std::array<std::pair<QString, int>, 4> kArrivalCols = {
    std::pair(kAsphalt, 3), std::pair(kModified, 4), std::pair(kPowder, 9), std::pair(kHeavyOil, 14)};

// Figures are read back from the cell texts, so each later step works on the values as they were
// written.
double Read(const TStringGridModel &t, int col, int row)
{
    return VbVal(t.Cells(col, row));
}

QString Figure(double value)
{
    // Every figure cell is written through this one format and read back through Read.
    return Format("%1.3n", value);
}

// The ratio texts: per cent, litres per tonne.
QString Percent(double q)
{
    // q is a fraction: 0.055 becomes 5.5 before formatting.
    return Format("%1.2n", q * 100) + QStringLiteral("%");
}

QString PerTonne(double q)
{
    // q is use per unit shipped: 0.008 becomes 8 before formatting.
    return Format("%1.2n", q * 1000) + QStringLiteral("L/t");
}

QString MonthLabel(const QDate &day)
{
    // These labels are also the row keys FindRow matches, so rows and query dates must use this
    // same format.
    return FormatDateTime(QStringLiteral("m月"), day);
}

} // namespace

// With no frame, the report always covers the whole plant year, and changes of "部数" are not
// stored.
TForm15::TForm15(QWidget *parent)
    : TReportScreen({.title = QStringLiteral("要約月報"), .frame = false, .clipboard = true, .storeCopies = false,
                     .statusPanels = 3},
                    parent)
{
    m_yearLabel = new QLabel(this);
    QFont large = m_yearLabel->font();
    large.setPixelSize(20);
    large.setBold(true);
    m_yearLabel->setFont(large);
    m_chartButton = ::ChartButton(this);
    connect(m_chartButton, &QPushButton::clicked, this, Guarded(this, [this] { OpenChart(); }));
    TopBar()->addWidget(m_chartButton);
    TopBar()->addSpacing(16);
    TopBar()->addWidget(m_yearLabel);

    Grid()->SetDefaultColWidth(64);
    Grid()->SetDefaultRowHeight(22);
    // Figures, from column 3 and row 2 on, align right; headings, names and labels are centred.
    Grid()->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (col >= 3 && row >= 2)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };
    // Calling Refresh from this constructor reaches TForm15::Fill, since TForm15 is the object's
    // type at this point.
    try {
        Refresh();
    } catch (const std::exception &e) {
        // The screen opens with what was filled before the error.
        ShowErrorMessage(this, ErrorText(e));
    }
}

TStringGridModel &TForm15::Table()
{
    return Grid()->Model();
}

const TStringGridModel &TForm15::Table() const
{
    return Grid()->Model();
}

void TForm15::Fill()
{
    // MakeTable rebuilds the layout and the row index before DispData writes into them.
    MakeTable();
    // A single cache serves every AdjustedVal2 call of one fill.
    TAllocationCache allocation;
    DispData([&allocation](const QString &kubunmei, int kid, const QDate &dt) {
        return allocation.AdjustedVal2(kubunmei, kid, dt);
    });
    // The callback gives every column a width of 64.
    Grid()->FitColumnWidths([](int) { return 64; });
}

TChartWindow *TForm15::OpenChart()
{
    const QString year = FormatDateTime(QStringLiteral("yyyy年度"), D1);
    return OpenChartWindow(this, MakeSummaryChart(Table(), year + QStringLiteral(" 要約月報 使用原単位")),
                           QStringLiteral("要約月報 グラフ"), QStringLiteral("要約月報_") + year, CopiesBox());
}

void TForm15::MakeTable()
{
    TStringGrid *grid = Grid();
    grid->Clear();
    // D1 is the plant year start used by DispData and OpenChart, so MakeTable must run before
    // either.
    D1 = PlantYearStart();
    m_yearLabel->setText(FormatDateTime(QStringLiteral("yyyy"), D1));

    const QList<TMemberName> members = MembersByOrd(true);
    m_kouseiinCount = static_cast<int>(members.size());

    grid->SetColCount(kColCount);
    // Each member gets kBlockRows rows. The four extra rows are the two heading rows and the two
    // rows of the totals block.
    grid->SetRowCount(kBlockRows * m_kouseiinCount + 4);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    // Width 0 hides the ID column on screen, but its texts stay in the grid.
    grid->SetColWidths(kIdCol, 0);

    // Page heading.
    const std::array<std::tuple<QString, int, int>, 4> groups = {
        std::tuple(kAsphalt, 3, 6), std::tuple(kPowder, 9, 5), std::tuple(kHeavyOil, 14, 5),
        std::tuple(QStringLiteral("合材"), kMixV, 4)};
    // Asphalt spans columns 3..8, stone powder 9..13, heavy oil 14..18 and mix 19..22.
    for (const auto &[name, first, span] : groups) {
        grid->SetCells(first, 0, name);
        grid->MergeCells(first, 0, span, 1);
    }
    // Each class's four headings sit in its last four columns: 5..8, 10..13 and 15..18.
    for (const int first : {5, 10, 15}) {
        const char *const headings[] = {"入荷計", "入荷累計", "使用計", "使用累計"};
        for (int j = 0; j < 4; ++j)
            grid->SetCells(first + j, 1, QString::fromUtf8(headings[j]));
    }
    grid->SetCells(kMixV, 1, QStringLiteral("V出荷"));
    grid->SetCells(kMixR, 1, QStringLiteral("R出荷"));
    grid->SetCells(kMixMonth, 1, QStringLiteral("月計"));
    grid->SetCells(kMixYear, 1, QStringLiteral("累計"));

    // Member blocks.
    for (int i = 0; i < m_kouseiinCount; ++i) {
        const int r = BlockRow(i);
        grid->SetCells(kIdCol, r, members[i].id);
        grid->SetCells(kNameCol, r, members[i].name);
        // The ID and name are merged over the whole block. The ID text stands only in the block's
        // first row, which is why the row index looks it up through MergeAt.
        grid->MergeCells(kIdCol, r, 1, kBlockRows);
        grid->MergeCells(kNameCol, r, 1, kBlockRows);
        grid->SetCells(3, r, QStringLiteral("ｽﾄAS"));
        grid->SetCells(4, r, QStringLiteral("改AS"));
        grid->SetCells(9, r, kPowder);
        grid->SetCells(14, r, kHeavyOil);
        // Each class's ratio cell and the share cell span the block's first two rows.
        for (const int col : {8, 13, 18, kMixYear})
            grid->MergeCells(col, r, 1, 2);
        // Row r+1 is the stock row, rows r+2..r+13 are the twelve months from D1, and row r+14
        // holds the year's totals.
        grid->SetCells(kLabelCol, r + 1, kStockLabel);
        for (int m = 0; m < 12; ++m)
            grid->SetCells(kLabelCol, r + 2 + m, MonthLabel(MonthAdd(D1, m)));
        grid->SetCells(kLabelCol, r + 14, kYearLabel);
        // Blocks alternate between plain and shaded.
        if (i % 2 == 1)
            for (int row = r; row < r + kBlockRows; ++row)
                for (int col = 3; col < kColCount; ++col)
                    grid->SetCellBackground(col, row, kShade);
    }

    // Totals block.
    const int t = TotalsRow();
    // With 5 members the text reads "5社計", merged over the first three columns and both totals
    // rows.
    grid->SetCells(0, t, QString::number(m_kouseiinCount) + QStringLiteral("社計"));
    grid->MergeCells(0, t, 3, 2);
    for (const int col : {5, 10, 15})
        grid->SetCells(col, t, QStringLiteral("入荷計"));
    for (const int col : {7, 12, 17})
        grid->SetCells(col, t, QStringLiteral("使用計"));
    grid->SetCells(kMixV, t, QStringLiteral("Ｖ累計"));
    grid->SetCells(kMixR, t, QStringLiteral("Ｒ累計"));
    grid->SetCells(kMixMonth, t, QStringLiteral("全累計"));
    for (const int col : {8, 13, 18})
        grid->MergeCells(col, t, 1, 2);

    // Rows 3 .. row count − 3 by member and label, the first of each; the member ID stands
    // in the first row of the block it is merged over.
    m_rowOf.clear();
    const TStringGridModel &table = Table();
    // m_rowOf.insert replaces an existing key, so working from the bottom up leaves the topmost
    // row for any key that repeats. The loop stops before the two totals rows.
    for (int row = table.RowCount() - 3; row >= 3; --row) {
        // MergeAt gives the merged ID span; its top-left row holds the ID text.
        const QPoint anchor = table.MergeAt(kIdCol, row).topLeft();
        m_rowOf.insert({table.Cells(kIdCol, anchor.y()), table.Cells(kLabelCol, row)}, row);
    }
}

int TForm15::FindRow(const QString &s, const QString &t) const
{
    // -1 for an unknown member or label; callers skip those rows.
    return m_rowOf.value({s, t}, -1);
}

void TForm15::DispData(const TAdjustedVal2 &adjustedVal2)
{
    TStringGridModel &table = Table();
    // The day before the next year's start, which is the last day of the year that begins at D1.
    const QDate e = D1.addYears(1).addDays(-1);
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();

    // 1. Arrivals of the four classes, under the calendar month of their day.
    q.SetSql({QStringLiteral("select ZAIRYOKUBUN.KUBUNMEI,NYUKA.HIDUKE,NYUKA.KOUSEIID, NYUKA.ZAIRYOID,sum(NYUKA.INVALUE) as ZSUM from NYUKA"),
              QStringLiteral("inner join ZAIRYO on ZAIRYO.ID = NYUKA.ZAIRYOID"),
              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
              QStringLiteral("where ((ZAIRYOKUBUN.KUBUNMEI= :A) or (ZAIRYOKUBUN.KUBUNMEI= :D) or (ZAIRYOKUBUN.KUBUNMEI= :E) or (ZAIRYOKUBUN.KUBUNMEI= :F))"),
              QStringLiteral("and (NYUKA.HIDUKE between :B and :C)"),
              QStringLiteral("group by ZAIRYOKUBUN.KUBUNMEI,NYUKA.HIDUKE,NYUKA.KOUSEIID, NYUKA.ZAIRYOID")});
    q.SetText(Param::A, kAsphalt);
    q.SetText(Param::D, kModified);
    q.SetText(Param::E, kPowder);
    q.SetText(Param::F, kHeavyOil);
    q.SetDate(Param::B, D1);
    q.SetDate(Param::C, e);
    q.Open();
    while (!q.Eof()) {
        const QString kubun = q.FieldByName(QStringLiteral("KUBUNMEI")).AsString();
        // A class missing from kArrivalCols leaves col at -1, and its row is skipped.
        int col = -1;
        for (const auto &[name, c] : kArrivalCols)
            if (name == kubun)
                col = c;
        // Rows come per material and day, so several rows can land in one cell; each adds to the
        // figure already there.
        const int row = FindRow(QString::number(q.FieldByName(QStringLiteral("KOUSEIID")).AsInteger()),
                                MonthLabel(q.FieldByName(QStringLiteral("HIDUKE")).AsDate()));
        if (col >= 0 && row >= 0)
            table.SetCells(col, row, Figure(Read(table, col, row) + q.FieldByName(QStringLiteral("ZSUM")).AsFloat()));
        q.Next();
    }
    q.Close();

    // 2. Allocated use, every member and month.
    q.SetSql({QStringLiteral("select * from Kouseiin where Invest > 0")});
    QList<int> investing;
    q.Open();
    while (!q.Eof()) {
        investing.append(q.FieldByName(QStringLiteral("ID")).AsInteger());
        q.Next();
    }
    q.Close();
    // Only members with Invest > 0 get use figures.
    for (const int kid : investing) {
        for (int m = 0; m < 12; ++m) {
            const QDate dt = MonthAdd(D1, m);
            const int row = FindRow(QString::number(kid), MonthLabel(dt));
            if (row < 0)
                continue;
            // Straight and modified asphalt use are added into one use column.
            table.SetCells(7, row, Figure(adjustedVal2(kAsphalt, kid, dt) + adjustedVal2(kModified, kid, dt)));
            table.SetCells(12, row, Figure(adjustedVal2(kPowder, kid, dt)));
            table.SetCells(17, row, Figure(adjustedVal2(kHeavyOil, kid, dt)));
        }
    }

    // 3. Opening stock by class on the year's first day: each shipping name's stock once
    // per class it is used in (not once per material sharing it).
    q.SetSql({QStringLiteral("select ZAIRYOID, STOCK from ZAIKO where HIDUKE = :A")});
    q.SetDate(Param::A, D1);
    q.Open();
    std::map<int, Currency> stockOf;
    while (!q.Eof()) {
        // Rows for the same ZAIRYOID are added together. The key is matched against SYUKKAMEI.ID
        // below.
        stockOf[q.FieldByName(QStringLiteral("ZAIRYOID")).AsInteger()] += q.FieldByName(QStringLiteral("STOCK")).AsCurrency();
        q.Next();
    }
    q.Close();
    q.SetSql({QStringLiteral("select distinct ZAIRYOKUBUN.KUBUNMEI, SYUKKAMEI.ID from SYUKKAMEI"),
              QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN")});
    q.Open();
    std::map<QString, Currency> stockByClass;
    while (!q.Eof()) {
        const auto found = stockOf.find(q.FieldByName(QStringLiteral("ID")).AsInteger());
        if (found != stockOf.end())
            stockByClass[q.FieldByName(QStringLiteral("KUBUNMEI")).AsString()] += found->second;
        q.Next();
    }
    q.Close();
    // operator[] gives 0 for a class with no stock.
    const auto stock = [&](const QString &kubun) { return stockByClass[kubun].ToDouble(); };

    // 4. Each member's share of it, by the previous year's mix shipments.
    q.SetSql({QStringLiteral("select * from GozaiSyukka"), QStringLiteral("inner join kouseiin on kouseiin.ID = Gozaisyukka.kid"),
              QStringLiteral("where hiduke = :A"), QStringLiteral("order by kouseiin.ord")});
    // The shares come from the mix shipment record dated one year before D1.
    q.SetDate(Param::A, D1.addYears(-1));
    q.Open();
    while (!q.Eof()) {
        // The share p is field 6 of the tab-separated Data and is used as a fraction. For example,
        // p 0.25 with asphalt stock 400 puts 100 in the member's stock row.
        const double p = VbVal(GetSeparatedStr(q.FieldByName(QStringLiteral("Data")).AsString(), kTab, 6));
        const int row = FindRow(QString::number(q.FieldByName(QStringLiteral("KID")).AsInteger()), kStockLabel);
        if (row >= 0) {
            // Columns 6, 11 and 16 of the stock row are the cumulative-arrival columns; CalcData
            // adds them into the year's arrivals.
            table.SetCells(6, row, Figure((stock(kAsphalt) + stock(kModified)) * p));
            table.SetCells(11, row, Figure(stock(kPowder) * p));
            table.SetCells(16, row, Figure(stock(kHeavyOil) * p));
        }
        q.Next();
    }
    q.Close();

    // 5. Mix shipments.
    const TDateRange year = PlantYear();
    q.SetSql({QStringLiteral("select ZAIRYOSHIYOU.HIDUKE,ZAIRYOSHIYOU.KID,ZAIRYOSHIYOU.ZID,sum(ZAIRYOSHIYOU.VAL) as ZSUM from ZAIRYOSHIYOU"),
              QStringLiteral("where (ZAIRYOSHIYOU.ZID between -4 and -3)"),
              QStringLiteral("and (ZAIRYOSHIYOU.HIDUKE between :A and :B)"),
              QStringLiteral("group by ZAIRYOSHIYOU.KID, ZAIRYOSHIYOU.ZID,ZAIRYOSHIYOU.HIDUKE")});
    q.SetDate(Param::A, year.start);
    q.SetDate(Param::B, year.end);
    q.Open();
    while (!q.Eof()) {
        const int row = FindRow(QString::number(q.FieldByName(QStringLiteral("KID")).AsInteger()),
                                MonthLabel(q.FieldByName(QStringLiteral("HIDUKE")).AsDate()));
        // ZID + 23 maps -4 to column 19 (V) and -3 to column 20 (R).
        if (row >= 0)
            table.SetCells(q.FieldByName(QStringLiteral("ZID")).AsInteger() + 23, row,
                           Figure(q.FieldByName(QStringLiteral("ZSUM")).AsFloat()));
        q.Next();
    }
    q.Close();
    // The connection is released before CalcData, which works only on the table.
    FdcFree(fdc);
    CalcData();
}

void TForm15::CalcData()
{
    TStringGridModel &table = Table();
    // Adds a column over the twelve month rows of the block starting at r.
    const auto sumOfMonths = [&](int col, int r) {
        double sum = 0;
        for (int row = r + 2; row <= r + 13; ++row)
            sum += Read(table, col, row);
        return sum;
    };
    for (int i = 0; i < m_kouseiinCount; ++i) {
        const int r = BlockRow(i);
        for (int row = r + 2; row <= r + 13; ++row) {
            // Column 5 gets the monthly arrivals total of both asphalts. Stone powder and heavy
            // oil each have one arrivals column, so their totals are copies.
            table.SetCells(5, row, Figure(Read(table, 3, row) + Read(table, 4, row)));
            table.SetCells(10, row, table.Cells(9, row));
            table.SetCells(15, row, table.Cells(14, row));
            // Monthly mix is V plus R.
            table.SetCells(kMixMonth, row, Figure(Read(table, kMixV, row) + Read(table, kMixR, row)));
        }
        for (int c = 3; c <= kMixYear; ++c) {
            // These columns get the year's total in row r+14.
            if (QList<int>{3, 4, 5, 7, 9, 10, 12, 14, 15, 17, 19, 20, 21}.contains(c))
                table.SetCells(c, r + 14, Figure(sumOfMonths(c, r)));
            // The year's arrivals include the opening-stock share.
            if (c == 5 || c == 10 || c == 15)
                table.SetCells(c, r + 14, Figure(Read(table, c, r + 14) + Read(table, c + 1, r + 1)));
            // Each of these columns holds the running total of the column to its left over the
            // months. For example, 10, 20 and 5 in column 5 give 10, 30 and 35 in column 6.
            if (QList<int>{6, 8, 11, 13, 16, 18, 22}.contains(c)) {
                double running = 0;
                for (int row = r + 2; row <= r + 13; ++row) {
                    running += Read(table, c - 1, row);
                    table.SetCells(c, row, Figure(running));
                }
            }
        }
    }

    // Totals of all members.
    const int t = TotalsRow();
    // Member year totals are summed into the totals block's second row, under its headings.
    for (const int c : {5, 7, 10, 12, 15, 17, 19, 20, 21}) {
        double sum = 0;
        for (int i = 0; i < m_kouseiinCount; ++i)
            sum += Read(table, c, BlockRow(i) + 14);
        table.SetCells(c, t + 1, Figure(sum));
    }

    // Ratios: use per mix shipped; -999 where nothing was shipped.
    const auto ratio = [](double part, double whole) { return whole == 0 ? -999.0 : part / whole; };
    // All members' mix shipped for the year, the denominator of every overall ratio and share.
    const double all = Read(table, kMixMonth, t + 1);
    for (int i = 0; i < m_kouseiinCount; ++i) {
        const int r = BlockRow(i);
        // A member's ratios divide its year's use by its own year's shipments. For example,
        // asphalt use 50 over 1000 shipped gives 0.05, shown as 5 per cent.
        const double shipped = Read(table, kMixMonth, r + 14);
        table.SetCells(8, r, Percent(ratio(Read(table, 7, r + 14), shipped)));
        table.SetCells(13, r, Percent(ratio(Read(table, 12, r + 14), shipped)));
        table.SetCells(18, r, PerTonne(ratio(Read(table, 17, r + 14), shipped)));
        // The share is the member's shipments over all shipments, times 100.
        table.SetCells(kMixYear, r, Format("%1.1n", ratio(shipped, all) * 100) + QStringLiteral("%"));
    }
    // The overall ratios stand in the totals block's merged ratio cells.
    table.SetCells(8, t, Percent(ratio(Read(table, 7, t + 1), all)));
    // The overall ratios divide the totals row's use by all shipments.
    table.SetCells(13, t, Percent(ratio(Read(table, 12, t + 1), all)));
    table.SetCells(18, t, PerTonne(ratio(Read(table, 17, t + 1), all)));
}

void TForm15::PrintData(TPrintDocument &doc) const
{
    const TStringGridModel &table = Table();
    const int rc = table.RowCount();
    // The height of 1900 is split evenly over every row; for example, 79 rows give about 24.05 per
    // row.
    const float h = 1900.0f / static_cast<float>(rc);
    // The width of 2570 is spread over the 20 columns 3..22, which gives 128.5 each; columns 0..2
    // go in the fixed strip from 100 to 300.
    const float w = 2570.0f / static_cast<float>(kColCount - 3);
    // Column 3 starts at 300, so x(5) is 557. Fractional column numbers are used for the totals
    // block.
    const auto x = [w](double n) { return static_cast<int>(static_cast<float>(n - 3) * w + 300); };
    const auto y = [h](double n) { return static_cast<int>(static_cast<float>(n) * h + 100); };
    // Draws the outline at width 3 and then puts the width back to 1 for the lines that follow.
    const auto thick = [&doc](int x1, int x2, int y1, int y2) {
        doc.SetLineWidth(3);
        doc.RectLine(x1, x2, y1, y2);
        doc.SetLineWidth(1);
    };
    const auto boxed = [&doc](int x1, int x2, int y1, int y2, const QString &text) {
        doc.RectLine(x1, x2, y1, y2);
        if (!text.isEmpty())
            doc.TextRectCC(x1, x2, y1, y2, text);
    };
    // Right-aligned when the text fits the cell, otherwise justified into it.
    const auto figure = [&doc](int x1, int x2, int y1, int y2, const QString &text) {
        doc.RectLine(x1, x2, y1, y2);
        if (text.isEmpty())
            return;
        if (doc.TextWidth(text) <= x2 - x1)
            doc.TextRectRC(x1, x2, y1, y2, text);
        else
            doc.TextRectJust(x1, x2, y1, y2, text);
    };

    // Orientation is set before BeginDoc.
    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();
    doc.SetFontName(QStringLiteral("ＭＳ 明朝"));
    // The font is 70 per cent of a row's height.
    doc.SetFontHeight(static_cast<int>(0.7f * h));
    doc.SetLineWidth(1);

    // Page heading.
    doc.RectLine(100, 300, y(0), y(2));
    const std::array<std::tuple<QString, int, int>, 3> groups = {
        std::tuple(kAsphalt, 3, 8), std::tuple(kPowder, 9, 13), std::tuple(kHeavyOil, 14, 18)};
    for (const auto &[name, first, last] : groups) {
        thick(x(first), x(last + 1), y(0), y(2));
        doc.TextRectCC(x(first), x(last + 1), y(0), y(1), name);
        // The four headings take the group's last four columns; for example, asphalt 3..8 gives
        // 5..8.
        const int b = last - 3;
        const char *const headings[] = {"入荷計", "入荷累計", "使用計", "使用累計"};
        for (int j = 0; j < 4; ++j)
            boxed(x(b + j), x(b + j + 1), y(1), y(2), QString::fromUtf8(headings[j]));
    }
    thick(x(kMixV), x(kMixYear + 1), y(0), y(2));
    doc.TextRectCC(x(kMixV), x(kMixYear + 1), y(0), y(1), QStringLiteral("合材"));
    const char *const mix[] = {"Ｖ出荷", "Ｒ出荷", "月計", "累計"};
    for (int j = 0; j < 4; ++j)
        boxed(x(kMixV + j), x(kMixV + j + 1), y(1), y(2), QString::fromUtf8(mix[j]));

    // Member blocks.
    for (int i = 0; i < m_kouseiinCount; ++i) {
        const int r = BlockRow(i);
        // Thick outlines around the label strip and each column group over the whole block.
        thick(100, 300, y(r), y(r + kBlockRows));
        for (const auto &[first, last] : {std::pair(3, 8), std::pair(9, 13), std::pair(14, 18), std::pair(19, 22)})
            thick(x(first), x(last + 1), y(r), y(r + kBlockRows));
        doc.RectLine(100, 200, y(r), y(r + kBlockRows));
        // The name spans rows r+2..r+13 in the 100..200 strip, drawn with TextRectJustTate.
        doc.TextRectJustTate(100, 200, y(r + 2), y(r + 13), table.Cells(kNameCol, r));
        // The labels as the table has them, months of the plant year included.
        for (int row = r; row < r + kBlockRows; ++row)
            boxed(200, 300, y(row), y(row + 1), table.Cells(kLabelCol, row));
        // The printed captions are written here rather than taken from the grid's cells.
        boxed(x(3), x(4), y(r), y(r + 1), QStringLiteral("ストAS"));
        boxed(x(4), x(5), y(r), y(r + 1), QStringLiteral("改質AS"));
        boxed(x(9), x(10), y(r), y(r + 1), kPowder);
        boxed(x(14), x(15), y(r), y(r + 1), kHeavyOil);
        for (const int col : {8, 13, 18, kMixYear}) {
            figure(x(col), x(col + 1), y(r), y(r + 2), table.Cells(col, r));
            // A line at row r+1 across the three columns left of each ratio cell divides the
            // block's first two rows there.
            doc.Line(x(col - 3), y(r + 1), x(col), y(r + 1));
        }
        for (int col = 3; col <= kMixYear; ++col) {
            const bool ratio = col == 8 || col == 13 || col == 18 || col == kMixYear;
            // Ratio columns start at r+2 because their first two rows were drawn as one cell
            // above. Other columns start at the stock row.
            for (int row = ratio ? r + 2 : r + 1; row <= r + 14; ++row)
                figure(x(col), x(col + 1), y(row), y(row + 1), table.Cells(col, row));
        }
    }

    // Totals block.
    const int t = TotalsRow();
    // The totals label covers both totals rows.
    boxed(100, 300, y(t), y(t + 2), table.Cells(0, t));
    // One empty box over asphalt columns 3..4 in both totals rows.
    doc.RectLine(x(3), x(5), y(t), y(t + 2));
    for (const int b : {5, 10, 15}) {
        for (const auto &[from, col] : {std::pair(0.0, b), std::pair(1.5, b + 2)}) {
            // Each class's arrival total and use total are each 1.5 columns wide, filling b..b+3
            // just left of the ratio cell; for b 5 that is 5..8.
            boxed(x(b + from), x(b + from + 1.5), y(t), y(t + 1), table.Cells(col, t));
            boxed(x(b + from), x(b + from + 1.5), y(t + 1), y(t + 2), table.Cells(col, t + 1));
        }
    }
    for (int j = 0; j < 3; ++j) {
        const double left = kMixV + j * 4.0 / 3.0;
        // The three mix totals are each 4/3 of a column wide, filling columns 19..23.
        boxed(x(left), x(left + 4.0 / 3.0), y(t), y(t + 1), table.Cells(kMixV + j, t));
        boxed(x(left), x(left + 4.0 / 3.0), y(t + 1), y(t + 2), table.Cells(kMixV + j, t + 1));
    }
    // The overall ratios, worked out again in single precision.
    const float all = static_cast<float>(Read(table, kMixMonth, t + 1));
    const auto printed = [all](double part, float factor, const QString &unit) {
        // For example, a part of 50, all of 1000 and a factor of 100 give 5 before formatting.
        const float q = all == 0 ? -999.0f : static_cast<float>(part) / all * factor;
        return Format("%1.2f", static_cast<double>(q)) + unit;
    };
    figure(x(8), x(9), y(t), y(t + 2), printed(Read(table, 7, t + 1), 100, QStringLiteral("%")));
    figure(x(13), x(14), y(t), y(t + 2), printed(Read(table, 12, t + 1), 100, QStringLiteral("%")));
    figure(x(18), x(19), y(t), y(t + 2), printed(Read(table, 17, t + 1), 1000, QStringLiteral("L/t")));
    // Ends the document once all the blocks are drawn.
    doc.EndDoc();
}
