// The daily arrivals report screen ("入荷量日報").
#include "reports/uNyukaNippouPrint.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString kTotal = QStringLiteral("合計");
const QString kYearTotal = QStringLiteral("累計");
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");

constexpr int kModeDay = 0;
constexpr int kModeMonth = 1;
constexpr int kModeYear = 2;

// Where the page's table sits, in tenths of a millimetre (landscape A4, 2970 x 2100).
constexpr int kLeft = 100;       // frame and label column
constexpr int kTableLeft = 200;  // right edge of the label column
constexpr int kRight = 2870;
constexpr int kTop = 100;        // frame and title band
constexpr int kTableTop = 200;   // below the title band
constexpr int kBottom = 2000;
constexpr float kTableWidth = 2670.0f;
constexpr float kTableHeight = 1800.0f;

// How an arrival finds its names: one whose material, class, supplier or member no
// longer exists is left out.
const QStringList kJoins = {
    QStringLiteral("inner join ZAIRYO on ZAIRYO.ID = NYUKA.ZAIRYOID"),
    QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
    QStringLiteral("inner join SHIIRESAKI on SHIIRESAKI.ID = NYUKA.SHIIRESAKIID"),
    QStringLiteral("inner join KOUSEIIN on KOUSEIIN.ID = NYUKA.KOUSEIID"),
};

// The position in the report's order of a record: class display order, investment share
// (largest first), material display order. Empty values sort as the database sorts
// NULL: first when ascending, last when descending.
struct TOrdKey {
    std::optional<int> kubunOrd;
    std::optional<double> invest;
    std::optional<int> zairyoOrd;

    auto Tie() const { return std::tie(kubunOrd, invest, zairyoOrd); }
    bool operator<(const TOrdKey &other) const { return Tie() < other.Tie(); }
};

bool BeforeInReportOrder(const TOrdKey &a, const TOrdKey &b)
{
    if (a.kubunOrd != b.kubunOrd)
        return a.kubunOrd < b.kubunOrd; // nullopt first
    if (a.invest != b.invest) {
        if (!a.invest || !b.invest)
            return b.invest.has_value() == false; // a value before none
        return *a.invest > *b.invest;
    }
    return a.zairyoOrd < b.zairyoOrd;
}

// A record of the report: the four names of a column and the record's place in the
// order. Arrivals whose material, member and supplier agree in all of these count as
// one record.
struct TRecord {
    QString a1, a2, a3, a4;
    TOrdKey ord;

    auto Tie() const { return std::tie(a1, a2, a3, a4, ord); }
    bool operator<(const TRecord &other) const { return Tie() < other.Tie(); }
};

// A record's quantities, summed in fixed point so that a total is exactly the sum of the
// figures as they were typed.
struct TRecordSums {
    std::map<QDate, Currency> days;
    std::optional<Currency> month;
    std::optional<Currency> year;
};

void Add(std::optional<Currency> &sum, Currency value)
{
    sum = sum.value_or(Currency()) + value;
}

} // namespace

TfNyukaNippouPrint::TfNyukaNippouPrint(QWidget *parent)
    : TReportScreen({.title = QStringLiteral("入荷量日報"), .clipboard = true, .statusPanels = 3}, parent)
{
    Grid()->SetDefaultColWidth(100);
    Grid()->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row >= 5 && col >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };
    Refresh();
}

void TfNyukaNippouPrint::MakeNyukaNippou()
{
    const QDate s = Frame()->PlantDate();
    const QDate e = NextSimebi(s);
    const int days = static_cast<int>(s.daysTo(e)) + 1;
    const QDate yearStart = PlantYearStart();

    TStringGrid &grid = *Grid();
    grid.ClearNormalCells();

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();

    // Every combination of material, supplier and member that any arrival has, at any
    // date, with its names and place in the order. Records that the three orders leave
    // level are put in member, material and supplier order, so the same data always
    // prints the same way.
    q.SetSql(QStringList{
                 QStringLiteral("select NYUKA.ZAIRYOID as B1, NYUKA.SHIIRESAKIID as B2, NYUKA.KOUSEIID as B3,"),
                 QStringLiteral("ZAIRYO.ZAIRYOMEI as A1, SHIIRESAKI.KAISYAMEI as A2, KOUSEIIN.KAISYAMEI as A3, "
                                "ZAIRYOKUBUN.KUBUNMEI as A4,"),
                 QStringLiteral("ZAIRYOKUBUN.ORD as A7, KOUSEIIN.INVEST as A8, ZAIRYO.ORD as A9"),
                 QStringLiteral("from (select distinct ZAIRYOID, SHIIRESAKIID, KOUSEIID from NYUKA) NYUKA")}
             + kJoins
             + QStringList{QStringLiteral("order by ZAIRYOKUBUN.ORD, KOUSEIIN.INVEST desc, ZAIRYO.ORD, "
                                          "KOUSEIIN.ORD, ZAIRYO.ID, SHIIRESAKI.ORD, SHIIRESAKI.ID, KOUSEIIN.ID")});
    q.Open();
    std::vector<TRecord> records;
    std::map<TRecord, int> recordIndex;
    std::map<std::tuple<int, int, int>, int> recordOf; // material, supplier, member IDs
    QList<QStringList> columns;                       // rows 0..3: class, member, material, supplier
    QSet<QStringList> seen;
    while (!q.Eof()) {
        TRecord record;
        record.a1 = q.FieldByName(QStringLiteral("A1")).AsString();
        record.a2 = q.FieldByName(QStringLiteral("A2")).AsString();
        record.a3 = q.FieldByName(QStringLiteral("A3")).AsString();
        record.a4 = q.FieldByName(QStringLiteral("A4")).AsString();
        const FdcField kubunOrd = q.FieldByName(QStringLiteral("A7"));
        const FdcField invest = q.FieldByName(QStringLiteral("A8"));
        const FdcField zairyoOrd = q.FieldByName(QStringLiteral("A9"));
        if (!kubunOrd.IsNull())
            record.ord.kubunOrd = kubunOrd.AsInteger();
        if (!invest.IsNull())
            record.ord.invest = invest.AsFloat();
        if (!zairyoOrd.IsNull())
            record.ord.zairyoOrd = zairyoOrd.AsInteger();

        // A column for each combination of names, where it first comes in the order.
        const QStringList names = {record.a4, record.a3, record.a1, record.a2};
        if (!seen.contains(names)) {
            seen.insert(names);
            columns.append(names);
        }
        const auto [at, added] = recordIndex.emplace(record, static_cast<int>(records.size()));
        if (added)
            records.push_back(record);
        recordOf[{q.FieldByName(QStringLiteral("B1")).AsInteger(), q.FieldByName(QStringLiteral("B2")).AsInteger(),
                  q.FieldByName(QStringLiteral("B3")).AsInteger()}] = at->second;
        q.Next();
    }
    q.Close();

    grid.SetColCount(static_cast<int>(columns.size()) + 1);
    grid.SetRowCount(days + kHeadRows + 2);
    grid.SetFixedRows(kHeadRows);
    grid.SetFixedCols(1);
    for (int c = 0; c < columns.size(); ++c)
        for (int row = 0; row < kHeadRows; ++row)
            grid.SetCells(c + 1, row, columns[c][row]);
    for (int row = 0; row < kHeadRows; ++row)
        grid.SetCells(0, row, QString());
    for (int d = 0; d < days; ++d)
        grid.SetCells(0, kHeadRows + d, FormatDateTime(kDateFormat, s.addDays(d)));
    grid.SetCells(0, grid.RowCount() - 2, kTotal);
    grid.SetCells(0, grid.RowCount() - 1, kYearTotal);

    // The quantities, from the earlier of the month's and the year's first day to the
    // month's last, summed per record in fixed point: adding up the stored
    // single-precision values in the database would let a total drift off the sum of the
    // typed figures (1234.565 and 1000 would come to 2,234.56).
    const bool yearInRange = yearStart <= e;
    const QDate from = yearInRange ? std::min(s, yearStart) : s;
    q.SetSql({QStringLiteral("select ZAIRYOID, SHIIRESAKIID, KOUSEIID, HIDUKE, INVALUE from NYUKA"),
              QStringLiteral("where HIDUKE between :A and :B")});
    q.SetDate(Param::A, from);
    q.SetDate(Param::B, e);
    q.Open();
    std::vector<TRecordSums> sums(records.size());
    while (!q.Eof()) {
        const auto found = recordOf.find({q.FieldByName(QStringLiteral("ZAIRYOID")).AsInteger(),
                                          q.FieldByName(QStringLiteral("SHIIRESAKIID")).AsInteger(),
                                          q.FieldByName(QStringLiteral("KOUSEIID")).AsInteger()});
        if (found != recordOf.end()) { // else its material, class, supplier or member is gone
            TRecordSums &sum = sums[found->second];
            const QDate day = q.FieldByName(QStringLiteral("HIDUKE")).AsDate();
            const Currency value = q.FieldByName(QStringLiteral("INVALUE")).AsCurrency();
            if (yearInRange && day >= yearStart)
                Add(sum.year, value);
            if (day >= s) {
                Add(sum.month, value);
                sum.days[day] = sum.days[day] + value;
            }
        }
        q.Next();
    }
    q.Close();
    FdcFree(fdc);

    // Written in the report's order, so that of two records sharing a column's names the
    // later one's quantities stand in the cells.
    std::vector<int> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return BeforeInReportOrder(records[a].ord, records[b].ord); });
    for (const int i : order) {
        const TRecord &r = records[i];
        const TRecordSums &sum = sums[i];
        for (const auto &[day, value] : sum.days)
            SetData(grid.Model(), {r.a1, r.a2, r.a3, r.a4, day, value}, kModeDay);
        if (sum.month)
            SetData(grid.Model(), {r.a1, r.a2, r.a3, r.a4, QDate(), *sum.month}, kModeMonth);
        if (sum.year)
            SetData(grid.Model(), {r.a1, r.a2, r.a3, r.a4, QDate(), *sum.year}, kModeYear);
    }

    // The date column is 80 pixels and the material columns 100, or wider where the
    // screen font needs it to show a whole name or figure.
    grid.FitColumnWidths([](int c) { return c == 0 ? 80 : 100; });
}

void TfNyukaNippouPrint::SetData(TStringGridModel &grid, const TNyukaSum &sum, int mode)
{
    const int col = grid.FindCol(1, {{0, sum.a4}, {1, sum.a3}, {2, sum.a1}, {3, sum.a2}});
    int row = -1;
    switch (mode) {
    case kModeDay:
        row = grid.FindRow(kHeadRows, grid.RowCount() - 3, 0, FormatDateTime(kDateFormat, sum.a5));
        break;
    case kModeMonth:
        row = grid.RowCount() - 2;
        break;
    case kModeYear:
        row = grid.RowCount() - 1;
        break;
    }
    if (col >= 0 && row >= 0)
        grid.SetCells(col, row, Format("%1.2n", sum.a6));
}

void TfNyukaNippouPrint::PrintNyukaNippou(TPrintDocument &doc) const
{
    const TStringGrid &grid = *Grid();
    const int rows = grid.RowCount();
    const int cols = grid.ColCount();
    const float h = kTableHeight / static_cast<float>(rows);
    // With no material column there is nothing to divide the width among.
    const float w = cols > 1 ? kTableWidth / static_cast<float>(cols - 1) : 0.0f;
    const auto colX = [w](int c) { return static_cast<int>(kTableLeft + static_cast<float>(c) * w); };
    const auto rowY = [h](int r) { return static_cast<int>(kTableTop + static_cast<float>(r) * h); };
    const int headBottom = rowY(kHeadRows);

    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();

    doc.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    doc.RectLine(kLeft, kRight, kTop, kBottom);

    // Title band: the plant year, and the month with the heading this report has always
    // printed ("入荷量月報").
    doc.SetFontSize(11);
    doc.TextRectCC(100, 500, kTop, kTableTop, FormatDateTime(QStringLiteral("gg e 年度"), PlantYearStart()));
    doc.TextRectCC(500, 1500, kTop, kTableTop, FormatDateTime(QStringLiteral("m 月　入荷量月報"), Frame()->PlantDate()));

    doc.SetFontSize(6);
    doc.Line(kTableLeft, kBottom, kTableLeft, kTableTop);
    for (int r = 0; r < rows; ++r) {
        const int y = rowY(r);
        doc.Line(r >= 1 && r < kHeadRows ? kTableLeft : kLeft, y, kRight, y);
    }
    for (int c = 1; c < cols; ++c) {
        const int x = colX(c - 1);
        doc.Line(x, kBottom, x, headBottom);
    }

    // Heading rows: neighbouring columns whose names agree from the class row down to
    // this row share one box, so a heading never runs across the boundary of a row above
    // it; the box's right edge is drawn down through the heading rows below. Members and
    // suppliers print their first four characters.
    for (int k = 0; k < kHeadRows; ++k) {
        int first = 0; // the run's first column; 0 for none
        QStringList runNames;
        for (int c = 1; c <= cols; ++c) {
            QStringList names;
            for (int row = 0; row <= k; ++row)
                names.append(c < cols ? grid.Cells(c, row) : QString());
            if (c < cols && first >= 1 && names == runNames)
                continue; // one past the last column always ends the run
            if (first >= 1) {
                const int x1 = colX(first - 1);
                const int x2 = colX(c - 1);
                const int y1 = rowY(k);
                const int y2 = rowY(k + 1);
                QString text = runNames.last();
                if (k == 1 || k == 3)
                    text = TextCharacters(text).mid(0, 4).join(QString());
                if (!text.isEmpty()) {
                    if (doc.TextWidth(text) < x2 - x1)
                        doc.TextRectCC(x1, x2, y1, y2, text);
                    else
                        doc.TextRectJust(x1, x2, y1, y2, text);
                }
                doc.Line(x2, y1, x2, headBottom);
            }
            first = c;
            runNames = names;
        }
    }

    // Label column.
    for (int r = kHeadRows; r < rows; ++r) {
        QString label;
        if (r == rows - 2)
            label = kTotal;
        else if (r == rows - 1)
            label = kYearTotal;
        else
            label = grid.Cells(0, r).mid(5, 5);
        const float y = kTableTop + static_cast<float>(r) * h;
        doc.TextRectCC(kLeft, kTableLeft, static_cast<int>(y), static_cast<int>(y + h), label);
    }

    // Quantities.
    doc.SetFontSize(6);
    for (int c = 1; c < cols; ++c) {
        const float x1 = kTableLeft + static_cast<float>(c - 1) * w;
        const float x2 = x1 + w;
        for (int r = kHeadRows; r < rows; ++r) {
            const QString text = grid.Cells(c, r);
            if (text.isEmpty())
                continue;
            const float y1 = kTableTop + static_cast<float>(r) * h;
            const float y2 = y1 + h;
            const int left = static_cast<int>(x1), right = static_cast<int>(x2);
            if (doc.TextWidth(text) <= right - left)
                doc.TextRectRC(left, right, static_cast<int>(y1), static_cast<int>(y2), text);
            else
                doc.TextRectJust(left, right, static_cast<int>(y1), static_cast<int>(y2), text);
        }
    }

    doc.EndDoc();
}
