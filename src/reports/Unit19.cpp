// The usage breakdown screen ("使用量内訳").
#include "reports/Unit19.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/ReportCommon.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Written into the tonne rows, the material totals and the data-use row before any data is read,
// so a name with no rows still shows a zero in the same three-decimal form Figure writes, and
// later arithmetic on these cells reads a number.
const QString kZero = QStringLiteral("0.000");
// The grey of each member's recorded-use cells; the first page prints those same figures in this
// colour as the font.
const QColor kRecordedColor(128, 128, 128);

// The rows the labels stand in when the shipments-and-materials block leaves room, and
// the grid's rows below them.
constexpr int kFixedLabelRow = 90;
// The row count is at least FixedLabelRow() plus this, so the three fixed labels at
// FixedLabelRow() to FixedLabelRow() + 2 always fit below the block.
constexpr int kRowsBelowLabels = 10;
// The block and the meters write into columns up to 14, whatever the number of names.
constexpr int kBlockColCount = 15;

// Columns of the shipments-and-materials block and of the meters.
constexpr int kBlockNameCol = 1;
// The block keeps two grid rows per entry: the kind column holds "出荷V" and "出荷R", and the source
// column holds "データから" and "算出から" on the same two rows.
constexpr int kBlockKindCol = 2;
constexpr int kBlockShippedCol = 3;
constexpr int kBlockShippedSumCol = 4;
constexpr int kBlockSourceCol = 5;
constexpr int kBlockMaterialsCol = 6;
constexpr int kBlockDifferenceCol = 7;
// The meters take columns 9 to 14: name, kind, then start, end and use in 11 to 13, and the total
// in 14.
constexpr int kMeterNameCol = 9;
constexpr int kMeterKindCol = 10;
constexpr int kMeterStartCol = 11;
constexpr int kMeterTotalCol = 14;

// Every figure in the grid is written with three decimals and later read back from the cell text,
// so each derived value is built from the rounded figure shown, not from the exact one.
QString Figure(Currency value)
{
    return Format("%1.3n", value);
}

// Used for the shares and calculated uses, which are worked out in double from cells read back as
// text.
QString Figure(double value)
{
    return Format("%1.3n", value);
}

// Reads the number out of the cell's text. Ratios, shares and divisions therefore use the values
// as displayed, for example a ratio already cut to five decimals.
double ReadDouble(const TStringGridModel &g, int col, int row)
{
    return VbVal(g.Cells(col, row));
}

// The ID of the first shipping name of a material class, 0 when the class has none.
int FirstNameOfClass(FdcQuery &q, const QString &kubunmei)
{
    // Joins shipping names to materials by name and materials to their class. There is no ORDER
    // BY, so "first" is whichever row the database returns first.
    q.SetSql({QStringLiteral("select SYUKKAMEI.ID from SYUKKAMEI"),
              QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
              QStringLiteral("where ZAIRYOKUBUN.KUBUNMEI = :A")});
    q.SetText(Param::A, kubunmei);
    q.Open();
    // An empty result gives 0, and MakeForm takes 0 to mean the class has no column.
    const int id = q.Eof() ? 0 : q.FieldByName(QStringLiteral("ID")).AsInteger();
    q.Close();
    return id;
}

// A page of the printout: rows of height h from 10 mm below the paper's top edge.
struct TSheet {
    TPrintDocument &doc;
    // The row height in print units. Y() multiplies it by the row index, so fractional heights add
    // up across rows instead of being rounded per row.
    double h;

    // Truncates toward zero. Example: with h = 59.375, row 4 gives 100 + 237.5, which becomes 337.
    int Y(int row) const { return static_cast<int>(100 + row * h); }

    // A text centred in the box, or spread over it when it is wider.
    void Centred(int x1, int x2, int r1, int r2, const QString &text) const
    {
        // An empty text draws nothing. Label and Figure still draw their frame.
        if (text.isEmpty())
            return;
        // Compares the text's width with the box width less the margin on both sides. Only a text
        // that does not fit is spread over the box; a shorter one is centred.
        if (doc.TextWidthF(text) > x2 - x1 - 2 * TPrintDocument::TextMarginFor(x2 - x1))
            doc.TextRectJust(x1, x2, Y(r1), Y(r2), text);
        else
            doc.TextRectCC(x1, x2, Y(r1), Y(r2), text);
    }
    // A framed label.
    void Label(int x1, int x2, int r1, int r2, const QString &text) const
    {
        // The frame is drawn before the text, so a frame appears even for an empty label.
        doc.RectLine(x1, x2, Y(r1), Y(r2));
        Centred(x1, x2, r1, r2, text);
    }
    // A framed label in vertical writing.
    void Tate(int x1, int x2, int r1, int r2, const QString &text) const
    {
        doc.RectLine(x1, x2, Y(r1), Y(r2));
        // Vertical text is always spread over the box; no width check is made, unlike Centred.
        doc.TextRectJustTate(x1, x2, Y(r1), Y(r2), text);
    }
    // A framed figure, flush right.
    void Figure(int x1, int x2, int r1, int r2, const QString &text) const
    {
        doc.RectLine(x1, x2, Y(r1), Y(r2));
        // An empty figure leaves only the frame.
        if (!text.isEmpty())
            doc.TextRectRC(x1, x2, Y(r1), Y(r2), text);
    }
};

} // namespace

// ---- Earlier months by the stock balance ---------------------------------------------------

Currency BalanceInTonnes(Currency opening, Currency arrivals, Currency closing, Currency u)
{
    // Only a positive unit mass converts the three quantities. A zero or negative mass leaves them
    // in the stored unit. The result is the month's use. Example: opening 10, arrivals 5, closing
    // 3 and u 2.3 give (10 + 5 − 3) × 2.3 = 27.6.
    if (u > Currency()) {
        opening = opening * u;
        arrivals = arrivals * u;
        closing = closing * u;
    }
    return opening + arrivals - closing;
}

// Queries the database directly for one name. It reads the density of the plant-year start once,
// then for each month from MonthsBefore it reads the stock at the month's start, the arrivals up
// to the next closing day, and the stock at the next month's start.
Currency Adjust1(int zid, const QDate &dt)
{
    const QDate p = PlantYearStart();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select density from mitsudo where zairyoid = :A and hiduke = :B")});
    q.SetInteger(Param::A, zid);
    q.SetDate(Param::B, p);
    q.Open();
    const Currency u = q.Eof() ? Currency() : q.FieldByName(QStringLiteral("density")).AsCurrency();
    q.Close();

    Currency total;
    // Each month's closing stock is the opening stock of MonthAdd(m, 1), so month boundaries are
    // counted once on each side.
    for (const QDate &m : MonthsBefore(p, dt)) {
        const Currency opening = ZaikoStock(q, m, zid);
        q.SetSql({QStringLiteral("select sum(NYUKA.INVALUE) as ZSUM"), QStringLiteral("from SYUKKAMEI"),
                  QStringLiteral("inner join zairyo on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
                  QStringLiteral("inner join NYUKA on NYUKA.ZAIRYOID = ZAIRYO.ID"),
                  QStringLiteral("where NYUKA.HIDUKE between :A and :B and SYUKKAMEI.ID = :C")});
        q.SetDate(Param::A, m);
        q.SetDate(Param::B, NextSimebi(m));
        q.SetInteger(Param::C, zid);
        q.Open();
        const Currency arrivals = q.FieldByName(QStringLiteral("ZSUM")).AsCurrency();
        q.Close();
        const Currency closing = ZaikoStock(q, MonthAdd(m, 1), zid);
        total += BalanceInTonnes(opening, arrivals, closing, u);
    }
    return total;
}

// Works out the same sum as Adjust1 without a query per name or month. The stocks and arrivals
// come from the books built over the same months from the arrivals already read, and every density
// of the year start is read once here.
TEarlierUse::TEarlierUse(FdcQuery &q, const QDate &yearStart, const QDate &dt, const TArrivalDays &arrivals)
    : m_months(MonthsBefore(yearStart, dt)), m_books(q, m_months, arrivals)
{
    q.SetSql({QStringLiteral("select ZAIRYOID, DENSITY from MITSUDO where HIDUKE = :A")});
    q.SetDate(Param::A, yearStart);
    q.Open();
    while (!q.Eof()) {
        // try_emplace keeps the first density read when a material ID appears twice on that date.
        m_mass.try_emplace(q.FieldByName(QStringLiteral("ZAIRYOID")).AsInteger(),
                           q.FieldByName(QStringLiteral("DENSITY")).AsCurrency());
        q.Next();
    }
    q.Close();
}

// A name without a density gets a zero mass, so BalanceInTonnes leaves its month balances
// unconverted, just as Adjust1 does.
Currency TEarlierUse::Of(int zid) const
{
    const auto found = m_mass.find(zid);
    const Currency u = found == m_mass.end() ? Currency() : found->second;
    Currency total;
    for (const QDate &m : m_months)
        total += BalanceInTonnes(m_books.Stock(zid, m), m_books.Arrivals(zid, m), m_books.Stock(zid, MonthAdd(m, 1)), u);
    return total;
}

// ---- The screen ----------------------------------------------------------------------------

TForm19::TForm19(QWidget *parent)
    : TReportScreen({.title = QStringLiteral("Form19"), .documentTitle = QStringLiteral("材料内訳書"), .size = QSize(),
                     .clipboard = true, .statusPanels = 5},
                    parent)
{
    // Sixty-four is also the width FitColumnWidths starts from for data columns.
    Grid()->SetDefaultColWidth(64);
    // Figures flush right; the block's headings and labels centred.
    Grid()->OnGetAlignment = [this](int col, int row) -> Qt::Alignment {
        // On and below the block's first row, the whole heading row and the kind, source,
        // meter-name and meter-kind columns are text, so they stay centred even in data columns.
        const bool blockLabel = row >= BlockRow()
                                && (row == BlockRow() || col == kBlockKindCol || col == kBlockSourceCol
                                    || col == kMeterNameCol || col == kMeterKindCol);
        // Everything else in a data column below the mass row is a figure. Labels, the ID and name
        // rows, and the mass row itself are centred.
        if (col >= kFirstNameCol && row > kMassRow && !blockLabel)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };
    Refresh();
}

int TForm19::FixedLabelRow() const
{
    // Row 90, unless the block's materials-total row reaches it; then the row after that. Example:
    // with the materials-total row at 95, the labels go to rows 96 to 98 and the grid gets at
    // least 108 rows.
    return std::max(kFixedLabelRow, MaterialsTotalRow() + 1);
}

int TForm19::FindCol(const QString &s) const
{
    // Matches the text of the hidden ID row from the first name column on. Callers pass
    // QString::number of an ID, which matches the "%d" text MakeForm writes. A result below 0
    // means no such column.
    return Grid()->Model().FindCol(kFirstNameCol, {{kIdRow, s}});
}

int TForm19::FindRow(const QString &s, int r1, int r2) const
{
    // Column 1 holds each member's ID on its recorded row, which is why members are found there.
    return Grid()->Model().FindRow(r1, r2, 1, s);
}

void TForm19::Fill()
{
    // The arrivals of the plant year and of the month, read once for the columns, the
    // month's rows and the earlier months.
    const TDateRange year = PlantYear();
    const QDate d = Frame()->PlantDate();
    Fdc fdc = FdcCreate(DataPath());
    // The range covers both the plant year and the month from the plant date to its closing day,
    // so one read also serves a month that runs past the year's end.
    const TArrivalDays arrivals(fdc.Query(), std::min(year.start, d), std::max(year.end, NextSimebi(d)));
    // MakeForm must run first. DispData2 relies on the columns, the hidden IDs, the mass row, m_n,
    // m_k and the member list that it sets up.
    MakeForm(fdc, arrivals);
    DispData2(fdc, arrivals);
    FdcFree(fdc);
}

void TForm19::MakeForm(Fdc &fdc, const TArrivalDays &arrivals)
{
    const TDateRange year = PlantYear();
    TStringGrid &grid = *Grid();
    TStringGridModel &g = Grid()->Model();
    FdcQuery &q = fdc.Query();

    // The shipping names with arrivals, use or stock in the plant year, once each.
    std::vector<TShippingName> keys = arrivals.Names(year.start, year.end);
    const QStringList group = {QStringLiteral("group by syukkamei.id, syukkamei.ord, syukkamei.zairyomei")};
    const QList<QStringList> sources = {
        {QStringLiteral("select syukkamei.id, syukkamei.ord, syukkamei.zairyomei, sum(zairyoshiyou.val) from zairyoshiyou"),
         QStringLiteral("inner join syukkamei on syukkamei.id = zairyoshiyou.zid"),
         QStringLiteral("where zairyoshiyou.hiduke between :a and :b")},
        {QStringLiteral("select syukkamei.id, syukkamei.ord, syukkamei.zairyomei, sum(zaiko.stock) from zaiko"),
         QStringLiteral("inner join syukkamei on syukkamei.ID = zaiko.zairyoid"),
         QStringLiteral("where Zaiko.hiduke between :a and :b")},
    };
    for (const QStringList &source : sources) {
        q.SetSql(source + group);
        // The statements name their parameters in lower case, and names are bound as
        // written.
        q.SetDate(QStringLiteral("a"), year.start);
        q.SetDate(QStringLiteral("b"), year.end);
        q.Open();
        while (!q.Eof()) {
            TShippingName key{q.FieldByName(QStringLiteral("ord")).AsInteger(), q.FieldByName(QStringLiteral("id")).AsInteger(),
                         q.FieldByName(QStringLiteral("zairyomei")).AsString()};
            // A name counts as already present when its order and ID are equal and its name
            // matches ignoring case. The sort below compares names case-sensitively.
            const bool known = std::any_of(keys.begin(), keys.end(), [&key](const TShippingName &k) {
                return k.ord == key.ord && k.id == key.id && k.name.compare(key.name, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                keys.push_back(std::move(key));
            q.Next();
        }
        q.Close();
    }
    // By display order, then ID, then name, the numbers compared as numbers (an order or
    // ID of 1000 and more, or below 0, keeps its place).
    std::sort(keys.begin(), keys.end(), [](const TShippingName &a, const TShippingName &b) {
        // Order and ID are compared as a pair first. The name decides only between equal pairs.
        return std::tie(a.ord, a.id) != std::tie(b.ord, b.id) ? std::tie(a.ord, a.id) < std::tie(b.ord, b.id)
                                                              : a.name.compare(b.name) < 0;
    });
    // The number of name columns. Both the grid's width and the printed column width (2470 / m_n)
    // depend on it.
    m_n = static_cast<int>(keys.size());

    // The member count sets how many rows the member blocks take, so the row positions used below
    // change with it.
    m_members = MembersByOrd(true, &fdc);
    m_k = static_cast<int>(m_members.size());

    grid.Clear();
    // Room for every name, and at least for the block's fifteen columns; room below the
    // block for the fixed labels.
    grid.SetColCount(std::max(LastNameCol() + 1, kBlockColCount));
    grid.SetRowCount(std::max(100, FixedLabelRow() + kRowsBelowLabels));
    // Three fixed rows: the ID row, which has height 0 so it is hidden but still searched by
    // FindCol, and the rows above the data.
    grid.SetFixedRows(3);
    grid.SetFixedCols(2);
    grid.SetRowHeights(kIdRow, 0);
    // These two widths are set again after FitColumnWidths in DispData2.
    grid.SetColWidths(0, 172);
    grid.SetColWidths(1, 44);
    for (int i = 0; i < m_n; ++i) {
        // The ID is written as plain decimal text, the same form FindCol is given, so any change
        // here must match QString::number.
        g.SetCells(kFirstNameCol + i, kIdRow, Format("%d", keys[size_t(i)].id));
        g.SetCells(kFirstNameCol + i, kNameRow, keys[size_t(i)].name);
    }

    // The recycle column receives the month's production row. The heavy-oil column is left out of
    // the block's material sums. Each is −1 when its class has no name or that name has no column.
    m_recycleId = FirstNameOfClass(q, QStringLiteral("再生骨材"));
    m_recycleColumn = m_recycleId != 0 ? FindCol(QString::number(m_recycleId)) : -1;
    m_juyuId = FirstNameOfClass(q, QStringLiteral("重油"));
    m_juyuColumn = m_juyuId != 0 ? FindCol(QString::number(m_juyuId)) : -1;

    // Densities at the plant-year start go into the mass row. Names without one keep an empty
    // cell, which DispData2 takes to mean "tonnes only".
    q.SetSql({QStringLiteral("select * from mitsudo where hiduke = :A")});
    q.SetDate(Param::A, year.start);
    q.Open();
    while (!q.Eof()) {
        const int col = FindCol(QString::number(q.FieldByName(QStringLiteral("ZairyoID")).AsInteger()));
        if (col >= 0)
            g.SetCells(col, kMassRow, FloatToStr(q.FieldByName(QStringLiteral("Density")).AsCurrency().ToDouble()));
        q.Next();
    }
    q.Close();

    WriteLabels();
}

void TForm19::WriteLabels()
{
    TStringGrid &g = *Grid();
    // Merges column 0 downward only when a label spans more than one row.
    const auto label = [&g](int row, const QString &text, int rows = 1) {
        g.SetCells(0, row, text);
        if (rows > 1)
            g.MergeCells(0, row, 1, rows);
    };
    // Writes each unit into column 1 on consecutive rows starting at the given row.
    const auto units = [&g](int row, std::initializer_list<const char *> texts) {
        for (const char *text : texts)
            g.SetCells(1, row++, QString::fromUtf8(text));
    };
    label(kOpeningRow, QStringLiteral("当月期首在庫"), 2);
    units(kOpeningRow, {"m3", "t"});
    label(kBeforeRow, QStringLiteral("前月計"), 2);
    units(kBeforeRow, {"m3", "t"});
    label(kMonthRow, QStringLiteral("当月計"), 2);
    units(kMonthRow, {"m3", "t"});
    label(kToDateRow, QStringLiteral("入荷累計"), 2);
    units(kToDateRow, {"m3", "t"});
    label(kMaterialRow, QStringLiteral("(A)材料計"));
    units(kMaterialRow, {"t"});
    // Each member's name spans two rows, and its ID sits merged in column 1. DispData2 finds the
    // member's recorded row by that ID.
    for (int k = 0; k < m_k; ++k) {
        label(RecordedRow(k), m_members[k].name, 2);
        g.SetCells(1, RecordedRow(k), m_members[k].id);
        g.MergeCells(1, RecordedRow(k), 1, 2);
    }
    label(MonthUseRow(), QStringLiteral("(B)(3)当月計"));
    units(MonthUseRow(), {"t"});
    label(EarlierUseRow(), QStringLiteral("前月まで累計"));
    units(EarlierUseRow(), {"t"});
    label(CumulativeRow(), QStringLiteral("(3)+(4)累計"), 2);
    units(CumulativeRow(), {"t", "m3"});
    label(RemainRow(), QStringLiteral("(A)-(B)在庫数量"), 2);
    units(RemainRow(), {"m3", "t"});
    label(ClosingRow(), QStringLiteral("今月末在庫数量"), 2);
    units(ClosingRow(), {"m3", "t"});
    label(RecycleRow(), QStringLiteral("Ｒ材生産"));
    units(RecycleRow(), {"t"});
    label(FromStockRow(), QStringLiteral("実在庫からの使用量"));
    label(FromDataRow(), QStringLiteral("データからの使用量"));
    label(DifferenceRow(), QStringLiteral("実際との差"));
    // Each of the three blocks has its heading one row above its first member, then one row per
    // member, then the "計" row at index m_k.
    const std::tuple<int, const char *, std::function<int(int)>> blocks[] = {
        {RatioRow(0) - 1, "使用割合", [this](int k) { return RatioRow(k); }},
        {ShareRow(0) - 1, "使用量差", [this](int k) { return ShareRow(k); }},
        {CalcRow(0) - 1, "使用算出", [this](int k) { return CalcRow(k); }},
    };
    for (const auto &[heading, caption, row] : blocks) {
        label(heading, QString::fromUtf8(caption));
        for (int k = 0; k < m_k; ++k)
            label(row(k), m_members[k].name);
        label(row(m_k), QStringLiteral("計"));
    }
    label(FixedLabelRow(), QStringLiteral("年度期首在庫"));
    label(FixedLabelRow() + 1, QStringLiteral("前月までの累計"));
    label(FixedLabelRow() + 2, QStringLiteral("当月までの累計"));
}

void TForm19::DispData2(Fdc &fdc, const TArrivalDays &arrivals)
{
    TStringGridModel &g = Grid()->Model();
    const int k = m_k;
    const QDate d = Frame()->PlantDate();
    const QDate e = NextSimebi(d);
    const QDate p = PlantYearStart();
    const int first = kFirstNameCol;
    const int last = LastNameCol();

    g.ClearNormalCells();
    // Only the tonne rows and the single-row totals are zeroed. The cubic-metre rows stay empty
    // unless data is written into them.
    for (int c = first; c <= last; ++c)
        for (const int row : {kOpeningRow + 1, kBeforeRow + 1, kMonthRow + 1, kToDateRow + 1, kMaterialRow,
                              RemainRow() + 1, ClosingRow() + 1, FromDataRow()})
            g.SetCells(c, row, kZero);

    // A quantity in m³ where the name has a unit volume mass (t below it, times the mass),
    // else in t.
    std::vector<std::optional<Currency>> mass(size_t(last) + 1);
    // Any non-empty mass cell counts as a mass, even "0". Such a column gets cubic metres and
    // tonnes, while the division at 565 is skipped for a zero mass.
    for (int c = first; c <= last; ++c)
        if (!g.Cells(c, kMassRow).isEmpty())
            mass[size_t(c)] = CellFigure(g, c, kMassRow);
    // Example: a stock of 10 with a mass of 2.3 writes 10.000 in the cubic-metre row and 23.000 in
    // the tonne row. Without a mass, only the tonne row gets 10.000.
    const auto quantity = [&](int c, int m3Row, Currency value) {
        if (mass[size_t(c)]) {
            g.SetCells(c, m3Row, Figure(value));
            g.SetCells(c, m3Row + 1, Figure(value * *mass[size_t(c)]));
        } else {
            g.SetCells(c, m3Row + 1, Figure(value));
        }
    };
    // Each row of an open query into the column of its ID.
    const auto byName = [this](FdcQuery &q, const QString &id, const std::function<void(int col)> &write) {
        q.Open();
        while (!q.Eof()) {
            if (const int col = FindCol(QString::number(q.FieldByName(id).AsInteger())); col >= 0)
                write(col);
            q.Next();
        }
        q.Close();
    };

    FdcQuery &q = fdc.Query();
    // Takes the Zaiko rows of exactly that day.
    const auto stock = [&](const QDate &day, int m3Row) {
        q.SetSql({QStringLiteral("select * from Zaiko where Hiduke = :A")});
        q.SetDate(Param::A, day);
        byName(q, QStringLiteral("ZairyoID"), [&](int col) { quantity(col, m3Row, q.FieldByName(QStringLiteral("Stock")).AsCurrency()); });
    };
    // The names that had arrivals from..to, with their sum.
    const auto arrived = [&](const QDate &from, const QDate &to, int m3Row) {
        // Uses the arrivals read in Fill, so no query is made per range.
        for (const TShippingName &name : arrivals.Names(from, to))
            if (const int col = FindCol(QString::number(name.id)); col >= 0)
                quantity(col, m3Row, arrivals.Sum(name.id, from, to));
    };

    stock(d, kOpeningRow);
    // When the month is the year's start there are no earlier months, so both rows of the
    // earlier-month arrivals are zeroed. Otherwise the earlier months run to the day before the
    // month.
    if (d != p) {
        arrived(p, d.addDays(-1), kBeforeRow);
    } else {
        for (int c = first; c <= last; ++c) {
            g.SetCells(c, kBeforeRow, kZero);
            g.SetCells(c, kBeforeRow + 1, kZero);
        }
    }
    arrived(d, e, kMonthRow);
    arrived(p, e, kToDateRow);
    // (A) is the tonnes of the opening stock plus the month's arrivals.
    for (int c = first; c <= last; ++c)
        g.SetCells(c, kMaterialRow, Figure(CellFigure(g, c, kOpeningRow + 1) + CellFigure(g, c, kMonthRow + 1)));

    // Recorded use per member (grey), and of all members.
    q.SetSql({QStringLiteral("select KID, ZID, sum(Val) as ZSum from ZairyoShiyou"),
              QStringLiteral("where (ZID > -1) and (Hiduke between :A and :B)"), QStringLiteral("group by KID, ZID")});
    q.SetDate(Param::A, d);
    q.SetDate(Param::B, e);
    byName(q, QStringLiteral("ZID"), [&](int col) {
        const int row = FindRow(QString::number(q.FieldByName(QStringLiteral("KID")).AsInteger()), RecordedRow(0), RecordedRow(k) - 1);
        if (row >= 0) {
            g.SetCells(col, row, Figure(q.FieldByName(QStringLiteral("ZSum")).AsCurrency()));
            g.SetColor(col, row, kRecordedColor);
        }
    });
    // The same use summed over all members is what the ratios below divide by.
    q.SetSql({QStringLiteral("select ZID, sum(Val) as ZSum from ZairyoShiyou"),
              QStringLiteral("where (ZID > -1) and (Hiduke between :A and :B)"), QStringLiteral("group by  ZID")});
    q.SetDate(Param::A, d);
    q.SetDate(Param::B, e);
    byName(q, QStringLiteral("ZID"),
           [&](int col) { g.SetCells(col, FromDataRow(), Figure(q.FieldByName(QStringLiteral("ZSum")).AsCurrency())); });

    // The month-end stock is the stock recorded on the day after the closing day.
    stock(e.addDays(1), ClosingRow());

    // Built once for every column. Columns then look up their earlier use by the ID in the hidden
    // row.
    const TEarlierUse earlier(q, p, d, arrivals);
    for (int c = first; c <= last; ++c) {
        // The use implied by stock is (A) minus the tonnes of the month-end stock. The difference
        // is that use minus the recorded use.
        g.SetCells(c, FromStockRow(), Figure(CellFigure(g, c, kMaterialRow) - CellFigure(g, c, ClosingRow() + 1)));
        g.SetCells(c, DifferenceRow(), Figure(CellFigure(g, c, FromStockRow()) - CellFigure(g, c, FromDataRow())));

        // The difference spread over the members by their share of the recorded use; when
        // nothing was recorded, in equal parts.
        const double fromData = ReadDouble(g, c, FromDataRow());
        double ratios = 0;
        for (int m = 0; m < k; ++m) {
            // Example: recorded use of 100 split 60 and 40 gives ratios of 0.60000 and 0.40000. A
            // difference of 5 then gives shares of 3.000 and 2.000, and calculated uses of 63.000
            // and 42.000. With no recorded use, each of the k members gets 1/k.
            const double ratio = fromData == 0 ? 1.0 / k : ReadDouble(g, c, RecordedRow(m)) / fromData;
            g.SetCells(c, RatioRow(m), Format("%1.5n", ratio));
            ratios += ratio;
        }
        g.SetCells(c, RatioRow(k), Format("%1.5n", ratios));
        const double difference = ReadDouble(g, c, DifferenceRow());
        double shares = 0;
        for (int m = 0; m < k; ++m) {
            // The ratio is read back from its five-decimal text, so shares can differ slightly
            // from difference × exact ratio.
            const double share = difference * ReadDouble(g, c, RatioRow(m));
            g.SetCells(c, ShareRow(m), Figure(share));
            shares += share;
        }
        g.SetCells(c, ShareRow(k), Figure(shares));
        double calculated = 0;
        for (int m = 0; m < k; ++m) {
            const double use = ReadDouble(g, c, RecordedRow(m)) + ReadDouble(g, c, ShareRow(m));
            g.SetCells(c, CalcRow(m), Figure(use));
            calculated += use;
        }
        g.SetCells(c, CalcRow(k), Figure(calculated));
        // The calculated use is copied into each member's second row. The first page prints it
        // there in black, and FillBlock sums it as "算出から".
        for (int m = 0; m < k; ++m)
            g.SetCells(c, CalculatedRow(m), g.Cells(c, CalcRow(m)));
        g.SetCells(c, MonthUseRow(), g.Cells(c, CalcRow(k)));

        // Earlier months, and the stock that should remain.
        g.SetCells(c, EarlierUseRow(), Figure(p < d ? earlier.Of(StrToInt2(g.Cells(c, kIdRow))) : Currency()));
        g.SetCells(c, CumulativeRow(), Figure(CellFigure(g, c, MonthUseRow()) + CellFigure(g, c, EarlierUseRow())));
        g.SetCells(c, RemainRow() + 1, Figure(CellFigure(g, c, kMaterialRow) - CellFigure(g, c, MonthUseRow())));
        const double u = ReadDouble(g, c, kMassRow);
        // The cubic-metre figures are written only for a non-zero mass, as the tonnes divided by
        // the mass rounded to three places. The cumulative row's second line and the remaining
        // row's first line hold them.
        if (u != 0) {
            g.SetCells(c, CumulativeRow() + 1, Figure(VbRound(ReadDouble(g, c, CumulativeRow()) / u, 3)));
            g.SetCells(c, RemainRow(), Figure(VbRound(ReadDouble(g, c, RemainRow() + 1) / u, 3)));
        }
    }

    if (m_recycleColumn >= 0) {
        // Unlike the other use queries, this matches only rows dated exactly on the plant date.
        q.SetSql({QStringLiteral("select Sum(VAl) as ZSum from ZairyoShiyou "), QStringLiteral("where Hiduke = :A and ZID=:B")});
        q.SetDate(Param::A, d);
        q.SetInteger(Param::B, m_recycleId);
        q.Open();
        g.SetCells(m_recycleColumn, RecycleRow(), Figure(q.FieldByName(QStringLiteral("ZSum")).AsCurrency()));
        q.Close();
    }

    // Must come after the column loop, because the block sums the recorded and calculated rows of
    // every column.
    FillBlock(q, d);
    // Columns as wide as their texts, but the label column: the block's long label would
    // widen it on every row.
    Grid()->FitColumnWidths([](int col) { return col == 1 ? 44 : 64; });
    Grid()->SetColWidths(0, 172);
}

void TForm19::FillBlock(FdcQuery &q, const QDate &month)
{
    TStringGridModel &g = Grid()->Model();
    const int k = m_k;
    const int r0 = BlockRow();
    // Two rows per entry: entry 0 is "全体" and member p is entry p. Example: with the block
    // starting at row 60, member 1 takes rows 63 and 64.
    const auto vRow = [r0](int p) { return r0 + 1 + 2 * p; };

    g.SetCells(kBlockShippedSumCol, r0, QStringLiteral("各出荷合計"));
    g.SetCells(kBlockMaterialsCol, r0, QStringLiteral("各資材合計"));
    g.SetCells(kBlockDifferenceCol, r0, QStringLiteral("資材－出荷"));
    for (int p = 0; p <= k; ++p) {
        g.SetCells(kBlockNameCol, vRow(p), p == 0 ? QStringLiteral("全体") : m_members[p - 1].name);
        g.MergeCells(kBlockNameCol, vRow(p), 1, 2);
        g.MergeCells(kBlockShippedSumCol, vRow(p), 1, 2);
        g.SetCells(kBlockKindCol, vRow(p), QStringLiteral("出荷V"));
        g.SetCells(kBlockKindCol, vRow(p) + 1, QStringLiteral("出荷R"));
        g.SetCells(kBlockSourceCol, vRow(p), QStringLiteral("データから"));
        g.SetCells(kBlockSourceCol, vRow(p) + 1, QStringLiteral("算出から"));
    }
    // The long label runs down column 0 over the members' rows only, starting at member 1 and
    // leaving out "全体".
    if (k > 0) {
        g.SetCells(0, vRow(1), QStringLiteral("合材集荷量及び資材使用量からの合計"));
        g.MergeCells(0, vRow(1), 1, 2 * k);
    }
    g.SetCells(0, MaterialsTotalRow(), QStringLiteral("使用資材当月計"));

    // The month's mix shipments of each member.
    q.SetSql({QStringLiteral("select KID, ZID, Sum(Val) as ZSum from ZairyoShiyou"),
              QStringLiteral("where hiduke = :A and ZID between :B and :C"), QStringLiteral("group by kid, zid"),
              QStringLiteral("order by kid")});
    q.SetDate(Param::A, month);
    // Only shipments dated exactly on the month's date are read. Rows with ZID −4 go to the
    // member's first (V) row and those with −3 to its second (R) row, as worked out at 624.
    q.SetInteger(Param::B, -4);
    q.SetInteger(Param::C, -3);
    q.Open();
    while (!q.Eof()) {
        const QString kid = QString::number(q.FieldByName(QStringLiteral("KID")).AsInteger());
        const auto member = std::find_if(m_members.begin(), m_members.end(), [&kid](const TMemberName &m) { return m.id == kid; });
        if (member != m_members.end()) {
            const int row = vRow(int(member - m_members.begin()) + 1) + (q.FieldByName(QStringLiteral("ZID")).AsInteger() == -3 ? 1 : 0);
            g.SetCells(kBlockShippedCol, row, Figure(q.FieldByName(QStringLiteral("ZSum")).AsCurrency()));
        }
        q.Next();
    }
    q.Close();

    // Each member's sums, then "全体" over the members.
    Currency all[2][3]; // V/R row: shipped, materials, materials − shipped
    for (int p = 1; p <= k; ++p) {
        // Shipped is V plus R. Both material rows subtract this same total.
        const Currency shipped = CellFigure(g, kBlockShippedCol, vRow(p)) + CellFigure(g, kBlockShippedCol, vRow(p) + 1);
        g.SetCells(kBlockShippedSumCol, vRow(p), Figure(shipped));
        for (int i = 0; i < 2; ++i) {
            // Row 0 sums the recorded use ("データから") and row 1 the calculated use ("算出から"), over
            // all name columns except heavy oil.
            const int use = i == 0 ? RecordedRow(p - 1) : CalculatedRow(p - 1);
            Currency materials;
            for (int c = kFirstNameCol; c <= LastNameCol(); ++c)
                if (c != m_juyuColumn)
                    materials += CellFigure(g, c, use);
            g.SetCells(kBlockMaterialsCol, vRow(p) + i, Figure(materials));
            g.SetCells(kBlockDifferenceCol, vRow(p) + i, Figure(materials - shipped));
            // "全体" adds up each kind separately: the shipped amount of that row, the materials,
            // and materials minus total shipped.
            all[i][0] += CellFigure(g, kBlockShippedCol, vRow(p) + i);
            all[i][1] += materials;
            all[i][2] += materials - shipped;
        }
    }
    for (int i = 0; i < 2; ++i) {
        g.SetCells(kBlockShippedCol, vRow(0) + i, Figure(all[i][0]));
        g.SetCells(kBlockMaterialsCol, vRow(0) + i, Figure(all[i][1]));
        g.SetCells(kBlockDifferenceCol, vRow(0) + i, Figure(all[i][2]));
    }
    g.SetCells(kBlockShippedSumCol, vRow(0), Figure(all[0][0] + all[1][0]));

    // The month's meter readings, as stored.
    g.SetCells(kMeterStartCol, r0, QStringLiteral("始め"));
    g.SetCells(kMeterStartCol + 1, r0, QStringLiteral("終わり"));
    g.SetCells(kMeterStartCol + 2, r0, QStringLiteral("使用量"));
    g.SetCells(kMeterTotalCol, r0, QStringLiteral("全体"));
    g.SetCells(kMeterNameCol, r0 + 1, QStringLiteral("重油"));
    g.MergeCells(kMeterNameCol, r0 + 1, 1, 2);
    g.SetCells(kMeterNameCol, r0 + 3, QStringLiteral("電力"));
    g.MergeCells(kMeterNameCol, r0 + 3, 1, 2);
    const char *const kinds[] = {"V", "R", "CR", "AP"};
    for (int i = 0; i < 4; ++i)
        g.SetCells(kMeterKindCol, r0 + 1 + i, QString::fromUtf8(kinds[i]));
    g.MergeCells(kMeterTotalCol, r0 + 1, 1, 2);
    g.MergeCells(kMeterTotalCol, r0 + 3, 1, 2);
    q.SetSql({QStringLiteral("select * from energy where hiduke = :A")});
    q.SetDate(Param::A, month);
    q.Open();
    // Only the first energy row of the day is read. Its DATA field is a tab-separated list whose
    // items are picked by position.
    if (!q.Eof()) {
        const QString data = q.FieldByName(QStringLiteral("DATA")).AsString();
        const auto item = [&data](int n) { return GetSeparatedStr(data, kTab, n); };
        // Items 1-3 heavy oil V, 4-6 R, 7 their total; 8-10 power AP, 11-13 CR, 14 the total.
        const std::pair<int, int> readings[] = {{r0 + 1, 1}, {r0 + 2, 4}, {r0 + 4, 8}, {r0 + 3, 11}};
        for (const auto &[row, from] : readings)
            for (int i = 0; i < 3; ++i)
                g.SetCells(kMeterStartCol + i, row, item(from + i));
        g.SetCells(kMeterTotalCol, r0 + 1, item(7));
        g.SetCells(kMeterTotalCol, r0 + 3, item(14));
    }
    q.Close();
}

QString TForm19::WorkbookPeriod() const
{
    // The same era, year and month form as the first page's heading.
    return FormatDateTime(QStringLiteral("gge年m月"), Frame()->PlantDate());
}

// ---- The pages -------------------------------------------------------------------------------

void TForm19::PrintData(TPrintDocument &doc) const
{
    // The orientation is set before BeginDoc, and the second page follows a NewPage.
    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();
    doc.SetFontName(QStringLiteral("ＭＳ 明朝"));
    doc.SetLineWidth(1);
    PrintFirstPage(doc);
    doc.NewPage();
    PrintSecondPage(doc);
    doc.EndDoc();
}

namespace {

// The data columns: grid column c from 2 spans x(c) to x(c + 1).
struct TColumns {
    // The width of one data column, so that the m_n columns share 2470 units starting at x = 400,
    // right of the labels at 100 to 400.
    Currency w;
    int first;
    int last;

    int X(int c) const { return 400 + Tenths(w * (c - first)); }
};

void PrintNames(const TSheet &sheet, const TColumns &cols, const TStringGridModel &g, int row)
{
    // The label cell spans 100 to 400, the same width as the row labels below it.
    sheet.Label(100, 400, row, row + 1, QStringLiteral("品名"));
    for (int c = cols.first; c <= cols.last; ++c)
        sheet.Label(cols.X(c), cols.X(c + 1), row, row + 1, g.Cells(c, TForm19::kNameRow));
}

void PrintFigures(const TSheet &sheet, const TColumns &cols, const TStringGridModel &g, int row, int gridRow)
{
    // Prints the cell texts as they stand, with no reformatting.
    for (int c = cols.first; c <= cols.last; ++c)
        sheet.Figure(cols.X(c), cols.X(c + 1), row, row + 1, g.Cells(c, gridRow));
}

} // namespace

void TForm19::PrintFirstPage(TPrintDocument &doc) const
{
    const TStringGridModel &g = Grid()->Model();
    const int k = m_k;
    // The row height shrinks with the member count so the page's 2k + 26 rows fit in 1900 units.
    // Example: three members give 1900 / 32 = 59.375 per row.
    const double h1 = 1900.0 / (2 * k + 26);
    const TSheet sheet{doc, h1};
    // With no names the width is zero and every column collapses onto x = 400.
    const TColumns cols{m_n > 0 ? Currency::FromInt(2470) / m_n : Currency(), kFirstNameCol, LastNameCol()};

    doc.SetFontHeight(static_cast<int>(0.8 * h1));
    sheet.Centred(250, 920, 0, 3, QStringLiteral("搬入材料　入荷　使用量内訳書"));
    doc.SetFontHeight(static_cast<int>(0.5 * h1));
    sheet.Centred(980, 1370, 0, 3, QStringLiteral("品名別入荷数量内訳"));
    sheet.Centred(1520, 1720, 0, 3, FormatDateTime(QStringLiteral("gge年m月"), Frame()->PlantDate()));

    // Arrivals: page rows 4 to 12 are grid rows 3 to 11.
    PrintNames(sheet, cols, g, 3);
    sheet.Tate(100, 150, 4, 12, QStringLiteral("材料入荷"));
    sheet.Label(150, 200, 4, 6, QStringLiteral("①"));
    sheet.Label(200, 350, 4, 5, QStringLiteral("当月"));
    sheet.Label(200, 350, 5, 6, QStringLiteral("期首在庫"));
    sheet.Label(150, 350, 6, 8, QStringLiteral("前月計"));
    sheet.Label(150, 200, 8, 10, QStringLiteral("②"));
    sheet.Label(200, 350, 8, 10, QStringLiteral("当月計"));
    sheet.Label(150, 350, 10, 12, QStringLiteral("入荷累計"));
    sheet.Label(100, 200, 12, 13, QStringLiteral("Ａ"));
    sheet.Label(200, 350, 12, 13, QStringLiteral("①＋②材料計"));
    // Page rows 4 to 12 print grid rows 3 to 11, with the unit from column 1 beside each.
    for (int row = 4; row <= 12; ++row) {
        sheet.Label(350, 400, row, row + 1, g.Cells(1, row - 1));
        PrintFigures(sheet, cols, g, row, row - 1);
    }

    // Use: page rows from 15 are grid rows from 12.
    sheet.Centred(980, 1370, 13, 14, QStringLiteral("品名別使用数量内訳"));
    PrintNames(sheet, cols, g, 14);
    // From the use part on, a page row is the grid row plus three.
    constexpr int shift = 3;
    if (k > 0)
        sheet.Tate(100, 150, RecordedRow(0) + shift, RecordedRow(k) + shift, QStringLiteral("使用数量"));
    for (int m = 0; m < k; ++m) {
        const int row = RecordedRow(m) + shift;
        sheet.Label(150, 400, row, row + 2, m_members[m].name);
        // The recorded row is printed grey and the calculated row under it black, matching the
        // grid's colouring.
        doc.SetFontColor(kRecordedColor);
        PrintFigures(sheet, cols, g, row, RecordedRow(m));
        doc.SetFontColor(Qt::black);
        PrintFigures(sheet, cols, g, row + 1, CalculatedRow(m));
    }
    const int b = MonthUseRow() + shift;
    sheet.Label(100, 150, b, b + 1, QStringLiteral("Ｂ"));
    sheet.Label(150, 200, b, b + 1, QStringLiteral("③"));
    sheet.Label(200, 350, b, b + 1, QStringLiteral("当月計"));
    sheet.Label(100, 200, b + 1, b + 2, QStringLiteral("④"));
    sheet.Label(200, 350, b + 1, b + 2, QStringLiteral("前月累計"));
    sheet.Label(100, 350, b + 2, b + 4, QStringLiteral("③＋④累計"));
    sheet.Label(100, 200, b + 4, b + 8, QStringLiteral("在庫数量"));
    sheet.Label(200, 350, b + 4, b + 6, QStringLiteral("Ａ－Ｂ"));
    sheet.Label(200, 350, b + 6, b + 8, QStringLiteral("今月末"));
    sheet.Label(100, 350, b + 8, b + 9, QStringLiteral("再生骨材当月生産量"));
    // Page rows b to b + 8 print grid rows MonthUseRow() to MonthUseRow() + 8, in the order of the
    // labels drawn above.
    for (int row = b; row <= b + 8; ++row) {
        sheet.Label(350, 400, row, row + 1, g.Cells(1, row - shift));
        PrintFigures(sheet, cols, g, row, row - shift);
    }
}

void TForm19::PrintSecondPage(TPrintDocument &doc) const
{
    const TStringGridModel &g = Grid()->Model();
    const int k = m_k;
    // This page has 5k + 17 rows, which sets the row height.
    const TSheet sheet{doc, 1900.0 / (5 * k + 17)};
    const TColumns cols{m_n > 0 ? Currency::FromInt(2470) / m_n : Currency(), kFirstNameCol, LastNameCol()};

    // Use from stock and from data, and the spread of their difference.
    PrintNames(sheet, cols, g, 0);
    for (int row = 1; row <= 3; ++row) {
        // The use from stock, from data and their difference are taken as three consecutive grid
        // rows.
        const int gridRow = FromStockRow() + row - 1;
        sheet.Label(100, 400, row, row + 1, g.Cells(0, gridRow));
        PrintFigures(sheet, cols, g, row, gridRow);
    }
    // The three blocks follow one another with no gap: k + 1 rows each, starting at 4, 5 + k and 6
    // + 2k.
    const std::tuple<int, const char *, int> blocks[] = {
        {4, "使用割合", RatioRow(0)},
        {5 + k, "使用量差", ShareRow(0)},
        {6 + 2 * k, "使用量算出", CalcRow(0)},
    };
    for (const auto &[top, caption, gridRow] : blocks) {
        sheet.Tate(100, 150, top, top + k + 1, QString::fromUtf8(caption));
        for (int m = 0; m <= k; ++m) {
            sheet.Label(150, 400, top + m, top + m + 1, g.Cells(0, gridRow + m));
            PrintFigures(sheet, cols, g, top + m, gridRow + m);
        }
    }

    // Mix shipments against materials, per member and for all.
    const int s = 8 + 3 * k;
    const int r0 = BlockRow();
    sheet.Label(800, 1050, s, s + 1, g.Cells(kBlockShippedSumCol, r0));
    sheet.Label(1250, 1500, s, s + 1, g.Cells(kBlockMaterialsCol, r0));
    sheet.Label(1500, 1750, s, s + 1, g.Cells(kBlockDifferenceCol, r0));
    for (int p = 0; p <= k; ++p) {
        // Each page pair mirrors the grid pair of FillBlock: entry p at s + 1 + 2p, grid row r0 +
        // 1 + 2p.
        const int row = s + 1 + 2 * p;
        const int gridRow = r0 + 1 + 2 * p;
        sheet.Label(250, 400, row, row + 2, g.Cells(kBlockNameCol, gridRow));
        sheet.Figure(800, 1050, row, row + 2, g.Cells(kBlockShippedSumCol, gridRow));
        for (int i = 0; i < 2; ++i) {
            sheet.Label(400, 550, row + i, row + i + 1, g.Cells(kBlockKindCol, gridRow + i));
            sheet.Figure(550, 800, row + i, row + i + 1, g.Cells(kBlockShippedCol, gridRow + i));
            sheet.Label(1050, 1250, row + i, row + i + 1, g.Cells(kBlockSourceCol, gridRow + i));
            sheet.Figure(1250, 1500, row + i, row + i + 1, g.Cells(kBlockMaterialsCol, gridRow + i));
            sheet.Figure(1500, 1750, row + i, row + i + 1, g.Cells(kBlockDifferenceCol, gridRow + i));
        }
    }
    if (k > 0) {
        // Like the grid label, this covers only the members' pairs, starting below "全体".
        const int top = s + 3;
        const int bottom = s + 3 + 2 * k;
        doc.RectLine(100, 250, sheet.Y(top), sheet.Y(bottom));
        const char *const lines[] = {"合材出荷量及び", "資材使用量から", "の合計"};
        for (int i = 0; i < 3; ++i)
            doc.TextRectJustTate(100 + 50 * i, 150 + 50 * i, sheet.Y(top), sheet.Y(bottom), QString::fromUtf8(lines[i]));
    }

    // Meters.
    const char *const headings[] = {"始め", "終わり", "使用量", "合計"};
    // Four headings over the start, end, use and total columns. The last is printed as "合計" rather
    // than the grid's "全体".
    for (int i = 0; i < 4; ++i)
        sheet.Label(2070 + 200 * i, 2270 + 200 * i, s, s + 1, QString::fromUtf8(headings[i]));
    sheet.Label(1870, 1970, s + 1, s + 3, QStringLiteral("重油"));
    sheet.Label(1870, 1970, s + 3, s + 5, QStringLiteral("電力"));
    const char *const kinds[] = {"Ｖ", "Ｒ", "ＣＲ", "ＡＰ"};
    for (int i = 0; i < 4; ++i) {
        const int row = s + 1 + i;
        sheet.Label(1970, 2070, row, row + 1, QString::fromUtf8(kinds[i]));
        for (int c = 0; c < 3; ++c)
            sheet.Figure(2070 + 200 * c, 2270 + 200 * c, row, row + 1, g.Cells(kMeterStartCol + c, r0 + 1 + i));
    }
    // The totals span two rows each, as in the grid's merged cells.
    sheet.Figure(2670, 2870, s + 1, s + 3, g.Cells(kMeterTotalCol, r0 + 1));
    sheet.Figure(2670, 2870, s + 3, s + 5, g.Cells(kMeterTotalCol, r0 + 3));

    const int total = 12 + 5 * k;
    // Prints the materials figure of "全体"'s second row, the calculated sum, beside the
    // materials-total label. Page row 12 + 5k lies within the page's 5k + 17 rows.
    sheet.Label(100, 400, total, total + 1, g.Cells(0, MaterialsTotalRow()));
    sheet.Figure(400, 800, total, total + 1, g.Cells(kBlockMaterialsCol, r0 + 2));
}
