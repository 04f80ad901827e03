// The mix shipment status screen ("合材出荷状況").
#include "reports/Unit9.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "platform/MessageBox.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/MixShipmentChart.h"
#include "reports/ReportCommon.h"
#include "reports/StockBooks.h"

#include <QBoxLayout>
#include <QPushButton>

#include <map>

namespace {

// Month rows are found by their text, so this one format both labels the rows and keys the
// lookups. Shipment dates, the plant date and the energy loop all go through it; changing it here
// changes every match together.
const QString kMonthLabel = QStringLiteral("yyyy/mm");
const QString kHeavyOil = QStringLiteral("重油");
const QString kRecycledAggregate = QStringLiteral("再生骨材");

// The energy line's item holding the month's electricity total ("電力合計").
constexpr int kPowerTotalItem = 14;

// Second grid: the members' shipments (columns 0 to 2) and the recycled production
// (columns 4 to 7).
constexpr int kMonthCol = 1;
// Columns of the second grid. kRecycledLabelCol holds text and is the one right-hand column left
// centred.
constexpr int kYearCol = 2;
constexpr int kRecycledLabelCol = 4;
constexpr int kRecycledMonthCol = 5;
constexpr int kRecycledYearCol = 6;
constexpr int kRatioCol = 7;

// The page: the main table's frame and rows, in tenths of a millimetre.
constexpr int kTableLeft = 100;
constexpr int kMonthRight = 250;
constexpr int kTableRight = 2870;
constexpr int kTableTop = 340;
constexpr int kGroupBottom = 420;
constexpr int kHeadBottom = 500;
constexpr int kRowHeight = 80;
constexpr int kTableBottom = 1540;
constexpr int kPerTonneWidth = 140;
// The member table sits between the main table and the page's bottom margin.
constexpr int kMemberRoom = 460;
constexpr int kMemberRowHeight = 50;
constexpr int kPageBottom = 2000;

// One-decimal text for every shipment figure, and also for the per-tonne ratios written by Calc.
QString Shipped(Currency value)
{
    return Format("%1.1n", value);
}

// The month of a month row's label ("yyyy/mm").
QDate MonthOfLabel(const QString &label)
{
    // Appending "/01" makes each label the first day of its month. FillHeavyOilAndPower relies on
    // this to match energy lines dated on that day.
    return StrToDate(label + QStringLiteral("/01"));
}

// The rows of a query as (name, sum), in the query's order.
QList<std::pair<QString, Currency>> NamedSums(FdcQuery &q)
{
    // Reads columns Kaisyamei and ZSUM from each row, in the query's order. It opens and closes
    // the query itself, so the caller can set new SQL on the same query straight after.
    QList<std::pair<QString, Currency>> sums;
    q.Open();
    while (!q.Eof()) {
        sums.append({q.FieldByName(QStringLiteral("Kaisyamei")).AsString(), q.FieldByName(QStringLiteral("ZSUM")).AsCurrency()});
        q.Next();
    }
    q.Close();
    return sums;
}

// An empty list gives a default Currency, which the rest of this file compares against as zero.
Currency Total(const QList<std::pair<QString, Currency>> &sums)
{
    Currency total;
    for (const auto &[name, sum] : sums)
        total += sum;
    return total;
}

// When the query returns no row, the result is the default Currency instead of a field read.
Currency SingleSum(FdcQuery &q)
{
    q.Open();
    const Currency sum = q.Eof() ? Currency() : q.FieldByName(QStringLiteral("ZSUM")).AsCurrency();
    q.Close();
    return sum;
}

} // namespace

// Recovers the member count from a grid's column count. The grid has a label column, k members
// plus a subtotal for each of the two groups, and six further columns, which is 2k + 9. With 15
// columns this gives k = 3. std::max keeps a grid narrower than nine columns at 0.
TMixShipmentCols TMixShipmentCols::Of(const TStringGridModel &grid)
{
    return {std::max(0, (grid.ColCount() - 9) / 2)};
}

TForm9::TForm9(QWidget *parent)
    : TReportScreen({.title = QStringLiteral("合材出荷状況"), .splitter = true}, parent)
{
    // The chart button's handler is wrapped in Guarded.
    m_chartButton = ::ChartButton(this);
    TopBar()->addWidget(m_chartButton);
    connect(m_chartButton, &QPushButton::clicked, this, Guarded(this, [this] { OpenChart(); }));
    m_grid2 = new TStringGrid(this);
    BottomBar()->addWidget(m_grid2);
    // Figures in the month and total rows are right-aligned; the header rows and the label column
    // are centred.
    Grid()->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row >= kFirstMonthRow && col >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };
    m_grid2->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        // The recycled label column stays centred even in data rows because it holds text.
        if (row >= 1 && col >= 1 && col != kRecycledLabelCol)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };
    // Builds the columns from the member list read here before the first Refresh. DispData places
    // its figures by these columns and by the hidden id row.
    MakeForm();
    Refresh();
}

void TForm9::MakeForm()
{
    const QList<TMemberName> members = MembersByOrd(true);
    // m_cols.k drives every column index, so it must be set before any of the column helpers are
    // used below.
    m_cols.k = static_cast<int>(members.size());

    TStringGrid &g = *Grid();
    g.Clear();
    g.SetColCount(m_cols.Count());
    g.SetRowCount(kTotalRow + 1);
    // There are three fixed rows: the group heading, the member names and the member ids. Setting
    // row 2 to height 0 hides the ids, while FindCol still matches KID against them.
    g.SetFixedRows(3);
    g.SetFixedCols(1);
    g.SetDefaultColWidth(72);
    // The corner cell spans all three header rows. Each group heading spans its k members plus its
    // subtotal.
    g.MergeCells(0, 0, 1, 3);
    g.SetRowHeights(2, 0);

    g.SetCells(VirginCol(0), 0, QStringLiteral("バージン"));
    g.MergeCells(VirginCol(0), 0, m_cols.k + 1, 1);
    g.SetCells(RecycledCol(0), 0, QStringLiteral("リサイクル"));
    g.MergeCells(RecycledCol(0), 0, m_cols.k + 1, 1);
    for (int i = 0; i < m_cols.k; ++i) {
        // Both groups carry the same name and id for member i, in the same order.
        for (const int col : {VirginCol(i), RecycledCol(i)}) {
            g.SetCells(col, 1, members[i].name);
            g.SetCells(col, 2, members[i].id);
        }
    }
    g.SetCells(VirginSubtotalCol(), 1, QStringLiteral("小計"));
    g.SetCells(RecycledSubtotalCol(), 1, QStringLiteral("小計"));
    g.SetCells(ShippedCol(), 0, QStringLiteral("出荷合計"));
    g.MergeCells(ShippedCol(), 0, 1, 2);
    g.SetCells(RunningCol(), 0, QStringLiteral("出荷累計"));
    g.MergeCells(RunningCol(), 0, 1, 2);
    g.SetCells(OilCol(), 0, QStringLiteral("重油使用量"));
    // The heavy-oil and power headings each span two columns, with the units in row 1 beneath
    // them.
    g.MergeCells(OilCol(), 0, 2, 1);
    g.SetCells(OilCol(), 1, QStringLiteral("(L)"));
    g.SetCells(OilPerTonneCol(), 1, QStringLiteral("(L/t)"));
    g.SetCells(PowerCol(), 0, QStringLiteral("電力使用量"));
    g.MergeCells(PowerCol(), 0, 2, 1);
    g.SetCells(PowerCol(), 1, QStringLiteral("(KW)"));
    g.SetCells(PowerPerTonneCol(), 1, QStringLiteral("(KW/t)"));
    g.SetCells(0, kTotalRow, QStringLiteral("合計"));

    m_grid2->Clear();
    m_grid2->SetColCount(8);
    // The second grid has a heading row, one row per member and a totals row. FillSecondGrid
    // resizes it when the year lists more names.
    m_grid2->SetRowCount(m_cols.k + 2);
    m_grid2->SetColWidths(kRecycledLabelCol, 128);
}

void TForm9::LabelMonthRows(const QDate &yearStart)
{
    // Labels twelve consecutive months, starting at the plant year's first month.
    for (int m = 0; m < 12; ++m)
        Grid()->SetCells(0, kFirstMonthRow + m, FormatDateTime(kMonthLabel, MonthAdd(yearStart, m)));
}

int TForm9::FindRow(const QString &month) const
{
    // Finds the month row whose column-0 text equals month, or returns -1 when no row matches.
    return Grid()->Model().FindRow(kFirstMonthRow, kLastMonthRow, 0, month);
}

int TForm9::FindCol(int kid) const
{
    // Matches kid against the hidden id row, starting at the first virgin column. Any hit beyond
    // the last virgin member is rejected, so the caller always gets a virgin column and shifts it
    // itself. With k = 0 the bound is column 0, and every search fails.
    const int col = Grid()->Model().FindCol(VirginCol(0), {{2, QString::number(kid)}});
    return col <= VirginCol(m_cols.k - 1) ? col : -1;
}

void TForm9::DispData()
{
    const QDate p = Frame()->PlantDate();
    const QDate y = PlantYearStart();
    TStringGridModel &g = Grid()->Model();
    g.ClearNormalCells();
    // The rows follow the plant year: a step into the next or the previous one shows that
    // year's months.
    LabelMonthRows(y);

    // DispData runs in a fixed order: shipment cells, then heavy oil and power, then Calc, then
    // the second grid. Calc reads the oil and power cells, so they must already be filled.
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // ZID -4 and -3 are the members' mix shipments. Records with -3 are moved into the recycled
    // group below; the recycled mix total also reads only -3.
    q.SetSql({QStringLiteral("select Hiduke, KID, ZID, Val from ZairyoShiyou"),
              QStringLiteral("where (Hiduke between :A and :B) and ZID between -4 and -3")});
    q.SetDate(Param::A, y);
    q.SetDate(Param::B, p);
    q.Open();
    while (!q.Eof()) {
        // A date outside the twelve labelled months gives row -1, and the record is dropped.
        const int row = FindRow(FormatDateTime(kMonthLabel, q.FieldByName(QStringLiteral("Hiduke")).AsDate()));
        int col = FindCol(q.FieldByName(QStringLiteral("KID")).AsInteger());
        // Adding k + 1 moves a member's virgin column onto the same member in the recycled group.
        // With k = 3, column 1 becomes column 5.
        if (col >= 0 && q.FieldByName(QStringLiteral("ZID")).AsInteger() == -3)
            col += m_cols.k + 1;
        if (row >= 0 && col >= 0)
            g.SetCells(col, row, Shipped(q.FieldByName(QStringLiteral("Val")).AsCurrency()));
        q.Next();
    }
    q.Close();

    FillHeavyOilAndPower(fdc, p);
    Calc();
    FillSecondGrid(fdc, y, p);
    FdcFree(fdc);

    Grid()->FitColumnWidths([](int) { return 72; });
    m_grid2->FitColumnWidths([](int col) { return col == kRecycledLabelCol ? 128 : 64; });
    // The second grid shows whole, the splitter giving the main grid what is left.
    int width = 4, height = 4;
    for (int col = 0; col < m_grid2->ColCount(); ++col)
        width += m_grid2->ColWidths(col);
    for (int row = 0; row < m_grid2->RowCount(); ++row)
        height += m_grid2->RowHeights(row);
    m_grid2->setFixedSize(width, height);
}

void TForm9::FillHeavyOilAndPower(Fdc &fdc, const QDate &plantDate)
{
    // Every month row up to the plant date's, none when that month has no row.
    const int last = FindRow(FormatDateTime(kMonthLabel, plantDate));
    // A plant date outside the shown year leaves both columns empty. Otherwise last is at least
    // the first month row, so months is never empty and first() and last() are valid.
    if (last < 0)
        return;
    QList<QDate> months;
    for (int row = kFirstMonthRow; row <= last; ++row)
        months.append(MonthOfLabel(Grid()->Cells(0, row)));

    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Syukkamei where Zairyomei = :A")});
    q.SetText(Param::A, kHeavyOil);
    q.Open();
    // With no shipping name "重油", h stays 0, and the reads below are made for id 0.
    const int h = q.Eof() ? 0 : q.FieldByName(QStringLiteral("ID")).AsInteger();
    q.Close();

    // The months' heavy-oil arrivals, stock and meter lines, each read once.
    const TArrivalDays arrivals(q, months.first(), NextSimebi(months.last()), h);
    const TStockBooks books(q, months, arrivals);
    q.SetSql({QStringLiteral("select Hiduke, Data from Energy where Hiduke between :A and :B")});
    q.SetDate(Param::A, months.first());
    q.SetDate(Param::B, months.last());
    q.Open();
    // try_emplace keeps the first line read for each date. Only lines dated exactly on a month's
    // first day are found by the lookup below.
    std::map<QDate, QString> meters;
    while (!q.Eof()) {
        meters.try_emplace(q.FieldByName(QStringLiteral("Hiduke")).AsDate(), q.FieldByName(QStringLiteral("Data")).AsString());
        q.Next();
    }
    q.Close();

    TStringGridModel &g = Grid()->Model();
    for (int i = 0; i < months.size(); ++i) {
        const int row = kFirstMonthRow + i;
        // The stock balance of h for the month, times 1000, goes into the "(L)" column.
        g.SetCells(OilCol(), row, Format("%1.3n", books.Balance(h, months[i]) * 1000));
        if (const auto meter = meters.find(months[i]); meter != meters.end())
            g.SetCells(PowerCol(), row,
                       Format("%1.0n", Currency::FromDouble(VbVal(GetSeparatedStr(meter->second, kTab, kPowerTotalItem)))));
    }
}

// For each month, sums the members' virgin and recycled cells, then writes the subtotals, the
// shipped total, the running total and the oil and power per tonne.
void TForm9::Calc()
{
    TStringGridModel &g = Grid()->Model();
    Currency running;
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
        Currency virgin, recycled;
        for (int i = 0; i < m_cols.k; ++i) {
            virgin += CellFigure(g, VirginCol(i), row);
            recycled += CellFigure(g, RecycledCol(i), row);
        }
        const Currency shipped = virgin + recycled;
        // A month without shipments keeps its totals and per-tonne cells empty, and the
        // running total passes it by.
        if (shipped <= Currency())
            continue;
        running += shipped;
        g.SetCells(VirginSubtotalCol(), row, Shipped(virgin));
        g.SetCells(RecycledSubtotalCol(), row, Shipped(recycled));
        g.SetCells(ShippedCol(), row, Shipped(shipped));
        g.SetCells(RunningCol(), row, Shipped(running));
        // Oil per tonne is the oil cell divided by that month's shipments. A month with 12000 and
        // 800 shows 15.0.
        g.SetCells(OilPerTonneCol(), row, Shipped(CellFigure(g, OilCol(), row) / shipped));
        g.SetCells(PowerPerTonneCol(), row, Shipped(CellFigure(g, PowerCol(), row) / shipped));
    }

    // The totals row sums every figure column over the twelve months except the running total. The
    // per-tonne sums written here are replaced just below.
    for (int col = 1; col <= PowerPerTonneCol(); ++col) {
        if (col == RunningCol())
            continue;
        Currency sum;
        for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row)
            sum += CellFigure(g, col, row);
        g.SetCells(col, kTotalRow, Shipped(sum));
    }
    // The running total of the year equals the year's shipped total, so that cell is copied rather
    // than summed.
    g.SetCells(RunningCol(), kTotalRow, g.Cells(ShippedCol(), kTotalRow));
    const Currency shipped = CellFigure(g, ShippedCol(), kTotalRow);
    // When nothing was shipped, both per-tonne totals stay blank instead of dividing by zero.
    const bool any = shipped != Currency();
    g.SetCells(OilPerTonneCol(), kTotalRow, any ? Shipped(CellFigure(g, OilCol(), kTotalRow) / shipped) : QString());
    g.SetCells(PowerPerTonneCol(), kTotalRow, any ? Shipped(CellFigure(g, PowerCol(), kTotalRow) / shipped) : QString());
}

void TForm9::FillSecondGrid(Fdc &fdc, const QDate &yearStart, const QDate &plantDate)
{
    FdcQuery &q = fdc.Query();
    const QStringList select = {QStringLiteral("select Kouseiin.Kaisyamei, Sum(Val) as ZSUM from ZairyoShiyou"),
                                QStringLiteral("inner join Kouseiin on Kouseiin.ID = ZairyoShiyou.KID")};
    const QStringList group = {QStringLiteral("group by Kouseiin.Kaisyamei, Kouseiin.Ord"), QStringLiteral("Order by Kouseiin.Ord")};
    // The month figures are the records dated exactly on the plant date. The year figures cover
    // every date from the year's start up to it. Both are grouped by company name and listed in
    // Ord order.
    q.SetSql(select + QStringList{QStringLiteral("where (ZID between -4 and -3) and (Hiduke = :A)")} + group);
    q.SetDate(Param::A, plantDate);
    const QList<std::pair<QString, Currency>> month = NamedSums(q);
    q.SetSql(select + QStringList{QStringLiteral("where (ZID between -4 and -3) and (Hiduke Between :A and :B)")} + group);
    q.SetDate(Param::A, yearStart);
    q.SetDate(Param::B, plantDate);
    const QList<std::pair<QString, Currency>> year = NamedSums(q);

    // This is the year's recycled mix (ZID -3). It is the denominator of the mixing ratio.
    q.SetSql({QStringLiteral("select sum(Val) as ZSUM from ZairyoShiyou"),
              QStringLiteral("where (ZID = -3) and (Hiduke between :A and :B)")});
    q.SetDate(Param::A, yearStart);
    q.SetDate(Param::B, plantDate);
    const Currency recycledMix = SingleSum(q);

    // Recycled aggregate: the use of every shipping name that a material of the class is
    // stocked under, each counted once however many of its materials are of the class.
    const QStringList aggregate = {QStringLiteral("select sum(ZAIRYOSHIYOU.VAL) as ZSUM from ZAIRYOSHIYOU"),
                                   QStringLiteral("inner join (select distinct SYUKKAMEI.ID from SYUKKAMEI"),
                                   QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
                                   QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
                                   QStringLiteral("where ZAIRYOKUBUN.KUBUNMEI = :A) RECYCLED on RECYCLED.ID = ZAIRYOSHIYOU.ZID")};
    // Each new SetSql is followed by setting all of its parameters again, including A.
    q.SetSql(aggregate + QStringList{QStringLiteral("where ZAIRYOSHIYOU.HIDUKE = :B")});
    q.SetText(Param::A, kRecycledAggregate);
    q.SetDate(Param::B, plantDate);
    const Currency aggregateMonth = SingleSum(q);
    q.SetSql(aggregate + QStringList{QStringLiteral("where ZAIRYOSHIYOU.HIDUKE between :B and :C")});
    q.SetText(Param::A, kRecycledAggregate);
    q.SetDate(Param::B, yearStart);
    q.SetDate(Param::C, plantDate);
    const Currency aggregateYear = SingleSum(q);

    // One row per member the year lists, so a member that shipped without an investment
    // share gets a row of its own instead of taking the totals' row.
    const int listed = std::max(m_cols.k, static_cast<int>(year.size()));
    TStringGrid &g = *m_grid2;
    // Every cell is blanked before the resize, so no name or sum from an earlier refresh survives
    // in the rows that are kept.
    for (int row = 0; row < g.RowCount(); ++row)
        for (int col = 0; col < g.ColCount(); ++col)
            g.SetCells(col, row, QString());
    g.SetRowCount(listed + 2);
    g.SetCells(kMonthCol, 0, QStringLiteral("月計"));
    g.SetCells(kYearCol, 0, QStringLiteral("累計"));
    // Rows 1 onwards hold the year's names in Ord order.
    for (int j = 0; j < year.size(); ++j) {
        g.SetCells(0, j + 1, year[j].first);
        g.SetCells(kYearCol, j + 1, Shipped(year[j].second));
    }
    for (const auto &[name, sum] : month)
        if (const int row = g.Model().FindRow(1, listed, 0, name); row >= 0)
            g.SetCells(kMonthCol, row, Shipped(sum));
    // Totals go on the row after the listed names, which is the grid's last row.
    g.SetCells(kMonthCol, listed + 1, Shipped(Total(month)));
    g.SetCells(kYearCol, listed + 1, Shipped(Total(year)));

    g.SetCells(kRecycledLabelCol, 0, FormatDateTime(QStringLiteral("m月"), plantDate));
    g.SetCells(kRecycledMonthCol, 0, QStringLiteral("月計"));
    g.SetCells(kRecycledYearCol, 0, QStringLiteral("累計"));
    g.SetCells(kRatioCol, 0, QStringLiteral("混入率"));
    g.SetCells(kRecycledLabelCol, 1, QStringLiteral("再生材生産量"));
    g.SetCells(kRecycledMonthCol, 1, Format("%1.1f", aggregateMonth));
    g.SetCells(kRecycledYearCol, 1, Format("%1.1f", aggregateYear));
    // The mixing ratio is the year's recycled aggregate × 100 over the year's recycled mix. For
    // example, 150 and 1000 give 15.0%. A zero mix prints "0.0%".
    g.SetCells(kRatioCol, 1,
               recycledMix != Currency()
                   ? Format("%1.1f", Currency::MulDiv(aggregateYear, Currency::FromInt(100), recycledMix)) + QStringLiteral("%")
                   : QStringLiteral("0.0%"));
}

TChartWindow *TForm9::OpenChart()
{
    const QDate plantDate = Frame()->PlantDate();
    const QString title = FormatDateTime(QStringLiteral("yyyy年度"), PlantYearStart()) + QStringLiteral(" 合材出荷状況 (")
                          + FormatDateTime(QStringLiteral("m月末現在"), plantDate) + QStringLiteral(")");
    // The chart is built from the main grid as currently shown. The file name carries the plant
    // date's year and month.
    return OpenChartWindow(this, MakeMixShipmentChart(Grid()->Model(), title), QStringLiteral("合材出荷状況 グラフ"),
                           QStringLiteral("合材出荷状況_") + FormatDateTime(QStringLiteral("yyyy年mm月"), plantDate),
                           CopiesBox());
}

QString TForm9::ReportText() const
{
    // The main grid's text comes first, then the second grid's text after a line break.
    return Grid()->GridText() + QStringLiteral("\n") + m_grid2->GridText();
}

TWorkbookSheet TForm9::Workbook() const
{
    TWorkbookSheet sheet = TReportScreen::Workbook();
    // The export carries the second grid alongside the grids the base screen supplies.
    sheet.grids.append(m_grid2);
    return sheet;
}

// Returns the right edge of column n in tenths of a mm. The two per-tonne columns are 140 wide,
// and the other 2k + 6 columns share 2340. The last column therefore ends at 250 + 2340 + 280 =
// 2870, which is kTableRight.
int TForm9::GetXP(int n) const
{
    const Currency w = Currency::FromInt(2340) / (2 * m_cols.k + 6);
    Currency x = Currency::FromInt(kMonthRight);
    for (int i = 1; i <= n; ++i)
        x += (i == OilPerTonneCol() || i == PowerPerTonneCol()) ? Currency::FromInt(kPerTonneWidth) : w;
    return Tenths(x);
}

void TForm9::PrintData(TPrintDocument &doc) const
{
    const TStringGridModel &g = Grid()->Model();
    const TStringGridModel &g2 = m_grid2->Model();
    const int k = m_cols.k;
    // Empty text draws nothing, so blank grid cells leave blank boxes on the page.
    const auto centred = [&doc](int x1, int y1, int x2, int y2, const QString &text) {
        if (!text.isEmpty())
            doc.TextRectCC(x1, x2, y1, y2, text);
    };

    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();

    doc.SetFontHeight(70);
    centred(500, 220, 1000, 290, FormatDateTime(QStringLiteral("gg e 年度"), PlantYearStart()));
    centred(1150, 220, 1950, 290, GetKeyValue(SettingName::JvName) + QStringLiteral("合材出荷状況"));
    centred(2300, 220, 2600, 290, FormatDateTime(QStringLiteral("m月末現在"), Frame()->PlantDate()));

    doc.SetLineWidth(3);
    doc.RectLine(kTableLeft, kTableRight, kTableTop, kTableBottom);
    doc.Line(kTableLeft, kHeadBottom, kTableRight, kHeadBottom);
    doc.Line(kMonthRight, kTableTop, kMonthRight, kTableBottom);
    // This rule runs under the "バージン" and "リサイクル" headings only, up to the recycled subtotal's
    // right edge.
    doc.Line(kMonthRight, kGroupBottom, GetXP(RecycledSubtotalCol()), kGroupBottom);

    // Column rules on the columns' edges. Members of each group: dashed between members,
    // solid before "小計", heavy after it.
    const auto rule = [&doc, this](int column, int top) {
        doc.Line(GetXP(column), top, GetXP(column), kTableBottom);
    };
    // GetXP(r) is column r's right edge. With k = 3, r = 1 and 2 are dashed between members, r = 3
    // is a thin solid rule before "小計", and r = 4 is heavy and full height. The second call draws
    // the same rules for the recycled group.
    for (int r = 1; r <= k + 1; ++r) {
        const bool groupEnd = r == k + 1;
        doc.SetLineWidth(groupEnd ? 3 : 1);
        doc.SetLineStyle(r < k ? Qt::DashLine : Qt::SolidLine);
        rule(r, groupEnd ? kTableTop : kGroupBottom);
        rule(k + 1 + r, groupEnd ? kTableTop : kGroupBottom);
    }
    doc.SetLineStyle(Qt::DashLine);
    rule(ShippedCol(), kTableTop);
    doc.SetLineStyle(Qt::SolidLine);
    rule(RunningCol(), kTableTop);
    rule(OilCol(), kGroupBottom);
    rule(OilPerTonneCol(), kTableTop);
    rule(PowerCol(), kGroupBottom);
    // This rule separates the heavy-oil and power headings from their unit cells.
    doc.Line(GetXP(RunningCol()), kGroupBottom, kTableRight, kGroupBottom);

    doc.SetFontHeight(40);
    centred(kMonthRight, kTableTop, GetXP(VirginSubtotalCol()), kGroupBottom, QStringLiteral("バージン"));
    centred(GetXP(VirginSubtotalCol()), kTableTop, GetXP(RecycledSubtotalCol()), kGroupBottom, QStringLiteral("リサイクル"));
    centred(GetXP(RecycledSubtotalCol()), kTableTop, GetXP(ShippedCol()), kHeadBottom, QStringLiteral("出荷合計"));
    centred(GetXP(ShippedCol()), kTableTop, GetXP(RunningCol()), kHeadBottom, QStringLiteral("出荷累計"));
    centred(GetXP(RunningCol()), kTableTop, GetXP(OilPerTonneCol()), kGroupBottom, QStringLiteral("重油使用量"));
    centred(GetXP(RunningCol()), kGroupBottom, GetXP(OilCol()), kHeadBottom, QStringLiteral("(リットル)"));
    centred(GetXP(OilCol()), kGroupBottom, GetXP(OilPerTonneCol()), kHeadBottom, QStringLiteral("(L/t)"));
    centred(GetXP(OilPerTonneCol()), kTableTop, GetXP(PowerPerTonneCol()), kGroupBottom, QStringLiteral("電力使用量"));
    centred(GetXP(OilPerTonneCol()), kGroupBottom, GetXP(PowerCol()), kHeadBottom, QStringLiteral("(KW)"));
    centred(GetXP(PowerCol()), kGroupBottom, GetXP(PowerPerTonneCol()), kHeadBottom, QStringLiteral("(KW/t)"));

    // Twelve row rules under the heading; the twelfth is heavy and sets off the totals row.
    for (int r = 1; r <= 12; ++r) {
        doc.SetLineWidth(r == 12 ? 3 : 2);
        doc.Line(kTableLeft, kHeadBottom + kRowHeight * r, kTableRight, kHeadBottom + kRowHeight * r);
    }
    // Member names and "小計" go in the band between the group rule and the heading's bottom.
    for (int c = 1; c <= RecycledSubtotalCol(); ++c)
        centred(GetXP(c - 1), kGroupBottom, GetXP(c), kHeadBottom, g.Cells(c, 1));
    // Rows 3 to 15 of the grid are printed, the last being the totals row. Row r starts at 420 +
    // 80r, so the first starts at 500 and the thirteenth ends at 1540, which is kTableBottom.
    for (int r = 1; r <= 13; ++r) {
        const int y = kGroupBottom + kRowHeight * r;
        const int row = r + 2;
        const QString label = row == kTotalRow ? g.Cells(0, row)
                                               : FormatDateTime(QStringLiteral("m月"), MonthOfLabel(g.Cells(0, row)));
        centred(kTableLeft, y, kMonthRight, y + kRowHeight, label);
        for (int c = 1; c <= PowerPerTonneCol(); ++c)
            centred(GetXP(c - 1), y, GetXP(c), y + kRowHeight, g.Cells(c, row));
    }

    // Member table: one row per member the second grid lists, then the totals, centred
    // under the main table. With more than seven it would reach up into the main table:
    // it starts 1 mm below it instead, its rows as low as the room above the bottom margin
    // allows.
    const int listed = g2.RowCount() - 2;
    int rowHeight = kMemberRowHeight;
    // With 3 listed, top is (460 − 250) / 2 + 1540 = 1645. With 8, (460 − 500) / 2 gives −20, so
    // top is 1520. That is above the main table, so the table moves to 1550 with rows of (2000 −
    // 1550) / 10 = 45.
    int top = (kMemberRoom - (kMemberRowHeight * listed + 2 * kMemberRowHeight)) / 2 + kTableBottom;
    if (top < kTableBottom) {
        top = kTableBottom + 10;
        rowHeight = (kPageBottom - top) / (listed + 2);
    }
    // The font is 4/5 of the row height, capped at 40; rows of 45 give 36.
    doc.SetFontHeight(std::min(40, rowHeight * 4 / 5));
    doc.SetLineWidth(1);
    const int totalsTop = top + rowHeight * (listed + 1);
    // Lines under the heading row and above the totals row; the vertical line at 500 divides the
    // names from the figures.
    doc.Line(kMonthRight, top + rowHeight, 1000, top + rowHeight);
    doc.Line(kMonthRight, totalsTop, 1000, totalsTop);
    doc.Line(500, top, 500, totalsTop + rowHeight);
    centred(500, top, 750, top + rowHeight, g2.Cells(kMonthCol, 0));
    centred(750, top, 1000, top + rowHeight, g2.Cells(kYearCol, 0));
    for (int row = 1; row <= listed + 1; ++row) {
        const int y = top + rowHeight * row;
        centred(kMonthRight, y, 500, y + rowHeight, g2.Cells(0, row));
        centred(500, y, 750, y + rowHeight, g2.Cells(kMonthCol, row));
        centred(750, y, 1000, y + rowHeight, g2.Cells(kYearCol, row));
    }

    // Recycled production.
    doc.SetFontHeight(40);
    for (int c = kRecycledLabelCol; c <= kRatioCol; ++c) {
        // Four boxes, each 250 wide, from x 1400 to 2400. Row 0 of the grid goes in the band
        // 1900–1950 and row 1 in 1950–2000.
        const int x = 1400 + 250 * (c - kRecycledLabelCol);
        centred(x, 1900, x + 250, 1950, g2.Cells(c, 0));
        centred(x, 1950, x + 250, 2000, g2.Cells(c, 1));
    }
    doc.Line(1400, 2000, 2400, 2000);

    doc.EndDoc();
}
