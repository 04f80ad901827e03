// The monthly arrivals report screen ("入荷量月報").
#include "reports/uNyukaGeppou.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <tuple>

namespace {

const QString kTitle = QStringLiteral("入荷量月報");

// ---- Reading the arrivals ------------------------------------------------------------

// A NULL key or display order. NULL orders sort before every number, as the database
// sorts them; a NULL key joins nothing.
constexpr qint64 kNull = std::numeric_limits<qint64>::min();

qint64 Nullable(const FdcField &field)
{
    return field.IsNull() ? kNull : qint64(field.AsInteger());
}

struct TMaster {
    QString name;
    qint64 ord = kNull;
    qint64 kubun = kNull; // materials only: the class ID
};
using TMasters = QHash<qint64, TMaster>;

// ID -> name and order of one master table. Rows without an ID join nothing and are
// left out.
TMasters LoadMaster(FdcQuery &q, const QStringList &sql, bool withKubun)
{
    TMasters masters;
    q.SetSql(sql);
    q.Open();
    while (!q.Eof()) {
        const qint64 id = Nullable(q.FieldByName(QStringLiteral("ID")));
        if (id != kNull && !masters.contains(id)) {
            TMaster &m = masters[id];
            m.name = q.FieldByName(QStringLiteral("NAME")).AsString();
            m.ord = Nullable(q.FieldByName(QStringLiteral("ORD")));
            if (withKubun)
                m.kubun = Nullable(q.FieldByName(QStringLiteral("ZAIRYOKUBUN")));
        }
        q.Next();
    }
    q.Close();
    return masters;
}

// The arrivals of one material, member and supplier (by ID).
struct TIds {
    qint64 zairyo;
    qint64 shiiresaki;
    qint64 kousei;
    bool operator==(const TIds &) const = default;
};

size_t qHash(const TIds &ids, size_t seed = 0)
{
    return qHashMulti(seed, ids.zairyo, ids.shiiresaki, ids.kousei);
}

struct TSums {
    bool inYear = false;   // has an arrival in the plant year (makes a column)
    bool inMonth = false;  // has an arrival in the month
    bool inToDate = false; // has an arrival from the year's start to the month's end
    Currency month;
    Currency toDate;
};

// A material column: material (A1), supplier (A2), member (A3), class (A4).
using TColumnKey = std::tuple<QString, QString, QString, QString>;
// Its display orders: class, member, material, supplier.
using TOrds = std::array<qint64, 4>;

// Sums of one key over the month and over the year to the month's end; a key is present
// only when it has arrivals in that range.
template <class Key>
struct TTotals {
    std::map<Key, Currency> month;
    std::map<Key, Currency> toDate;

    void Add(const Key &key, const TSums &sums)
    {
        if (sums.inMonth)
            month[key] += sums.month;
        if (sums.inToDate)
            toDate[key] += sums.toDate;
    }
};

constexpr int kMinGridColWidth = 80; // pixels

QString Figure(Currency value)
{
    return Format("%1.2n", value);
}

// ---- Printing ------------------------------------------------------------------------

constexpr int kColWidth = 100;   // every grid column, 10 mm
constexpr int kBlockLeft = 250;  // first block of a band
constexpr int kBandRight = 2500; // a block that would end past this starts the next band
constexpr int kBandStep = 550;
constexpr int kPageBottom = 2000;
constexpr int kFirstTop = 200;   // first band of the first page
constexpr int kNextTop = 250;    // first band of every later page
constexpr int kLabelLeft = 100;  // row labels, left of the blocks
constexpr int kBandCols = (kBandRight - kBlockLeft) / kColWidth; // 22 columns fit a band
constexpr double kTextPoints = 8; // headings, labels and figures

// The text centred in the box, or spread and condensed into it when it is wider.
void BoxText(TPrintDocument &doc, int x1, int x2, int y1, int y2, const QString &text)
{
    if (text.isEmpty())
        return;
    if (doc.TextWidthF(text) > x2 - x1)
        doc.TextRectJust(x1, x2, y1, y2, text);
    else
        doc.TextRectCC(x1, x2, y1, y2, text);
}

void FramedText(TPrintDocument &doc, int x1, int x2, int y1, int y2, const QString &text)
{
    doc.RectLine(x1, x2, y1, y2);
    BoxText(doc, x1, x2, y1, y2, text);
}

void FramedJust(TPrintDocument &doc, int x1, int x2, int y1, int y2, const QString &text)
{
    doc.RectLine(x1, x2, y1, y2);
    doc.TextRectJust(x1, x2, y1, y2, text);
}

} // namespace

TfNyukaGeppou::TfNyukaGeppou(QWidget *parent) : TReportScreen({.title = kTitle}, parent)
{
    Grid()->SetDefaultColWidth(kMinGridColWidth);
    Grid()->OnGetAlignment = [](int, int) -> Qt::Alignment { return Qt::AlignCenter; };
    Refresh();
}

void TfNyukaGeppou::ShowFixedCells()
{
    TStringGrid &g = *Grid();
    g.MergeCells(0, 0, 2, 4);
    g.SetCells(0, RowMonth, QStringLiteral("月計"));
    g.MergeCells(0, RowMonth, 2, 1);
    g.SetCells(0, RowYear, QStringLiteral("累計"));
    g.MergeCells(0, RowYear, 2, 1);
    g.SetCells(0, RowMemberMonth, QStringLiteral("会社別"));
    g.MergeCells(0, RowMemberMonth, 1, 2);
    g.SetCells(1, RowMemberMonth, QStringLiteral("月計"));
    g.SetCells(1, RowMemberYear, QStringLiteral("累計"));
    g.SetCells(0, RowZairyoMonth, QStringLiteral("材料別"));
    g.MergeCells(0, RowZairyoMonth, 1, 2);
    g.SetCells(1, RowZairyoMonth, QStringLiteral("月計"));
    g.SetCells(1, RowZairyoYear, QStringLiteral("累計"));
}

void TfNyukaGeppou::Syukei()
{
    // Until the month is read the grid shows no material columns, so a failed read never
    // leaves the last month's figures under this month's caption.
    TStringGrid &g = *Grid();
    g.ClearNormalCells();
    g.SetRowCount(RowTotal);
    g.SetColCount(FirstDataCol);
    g.SetFixedRows(4);
    g.SetFixedCols(FirstDataCol);
    g.SetColWidths(0, 64);
    g.SetColWidths(1, 48);
    ShowFixedCells();

    const QDate s = Frame()->PlantDate();
    const QDate e = NextSimebi(s);
    const TDateRange year = PlantYear();
    const QDate y1 = year.start;
    const QDate y2 = year.end;

    // Every arrival of the plant year and of the month, summed per material, supplier and
    // member as fixed-point values: each stored quantity is taken as the number that was
    // typed and the sums are exact, so a total never differs from the sum of its
    // quantities in the last decimal.
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    const TMasters kubun = LoadMaster(q, {QStringLiteral("select ID, KUBUNMEI as NAME, ORD from ZAIRYOKUBUN")}, false);
    const TMasters zairyo =
        LoadMaster(q, {QStringLiteral("select ID, ZAIRYOMEI as NAME, ZAIRYOKUBUN, ORD from ZAIRYO")}, true);
    const TMasters shiiresaki = LoadMaster(q, {QStringLiteral("select ID, KAISYAMEI as NAME, ORD from SHIIRESAKI")}, false);
    const TMasters kouseiin = LoadMaster(q, {QStringLiteral("select ID, KAISYAMEI as NAME, ORD from KOUSEIIN")}, false);

    QHash<TIds, TSums> sums;
    q.SetSql({QStringLiteral("select NYUKA.HIDUKE, NYUKA.ZAIRYOID, NYUKA.SHIIRESAKIID, NYUKA.KOUSEIID, NYUKA.INVALUE"),
              QStringLiteral("from NYUKA"),
              QStringLiteral("where NYUKA.HIDUKE between :A and :B or NYUKA.HIDUKE between :C and :D")});
    q.SetDate(QStringLiteral("A"), y1);
    q.SetDate(QStringLiteral("B"), std::max(y2, e));
    q.SetDate(QStringLiteral("C"), s);
    q.SetDate(QStringLiteral("D"), e);
    q.Open();
    while (!q.Eof()) {
        const QDate day = q.FieldByName(QStringLiteral("HIDUKE")).AsDate();
        const TIds ids{Nullable(q.FieldByName(QStringLiteral("ZAIRYOID"))),
                       Nullable(q.FieldByName(QStringLiteral("SHIIRESAKIID"))),
                       Nullable(q.FieldByName(QStringLiteral("KOUSEIID")))};
        const Currency value = q.FieldByName(QStringLiteral("INVALUE")).AsCurrency();
        TSums &sum = sums[ids];
        if (day >= y1 && day <= y2)
            sum.inYear = true;
        if (day >= s && day <= e) {
            sum.inMonth = true;
            sum.month += value;
        }
        if (day >= y1 && day <= e) {
            sum.inToDate = true;
            sum.toDate += value;
        }
        q.Next();
    }
    q.Close();
    FdcFree(fdc);

    // The same totals by names: per column only arrivals whose material, class, supplier
    // and member all exist; per member and material, and per material, also arrivals
    // whose supplier or class no longer exists (and, per material, whose member).
    std::map<TColumnKey, TOrds> columns;
    TTotals<TColumnKey> byColumn;
    TTotals<std::pair<QString, QString>> byMember; // member, material
    TTotals<QString> byZairyo;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto z = zairyo.constFind(it.key().zairyo);
        if (z == zairyo.cend())
            continue;
        byZairyo.Add(z->name, it.value());
        const auto k = kouseiin.constFind(it.key().kousei);
        if (k == kouseiin.cend())
            continue;
        byMember.Add({k->name, z->name}, it.value());
        const auto c = kubun.constFind(z->kubun);
        const auto sh = shiiresaki.constFind(it.key().shiiresaki);
        if (c == kubun.cend() || sh == shiiresaki.cend())
            continue;
        const TColumnKey key{z->name, sh->name, k->name, c->name};
        byColumn.Add(key, it.value());
        if (it.value().inYear) {
            const TOrds ords{c->ord, k->ord, z->ord, sh->ord};
            auto [at, added] = columns.try_emplace(key, ords);
            if (!added)
                at->second = std::min(at->second, ords);
        }
    }

    // Columns in class, member, material and supplier display order; equal orders by name.
    std::vector<std::pair<TOrds, TColumnKey>> order;
    order.reserve(columns.size());
    for (const auto &[key, ords] : columns)
        order.emplace_back(ords, key);
    std::sort(order.begin(), order.end());

    g.SetColCount(int(order.size()) + FirstDataCol);
    int col = FirstDataCol;
    for (const auto &[ords, key] : order) {
        const auto &[a1, a2, a3, a4] = key;
        g.SetCells(col, RowKubun, a4);
        g.SetCells(col, RowKouseiin, a3);
        g.SetCells(col, RowZairyo, a1);
        g.SetCells(col, RowShiiresaki, a2);
        ++col;
    }

    const auto put = [&g](int col, int row, Currency value) {
        if (col >= 0)
            g.SetCells(col, row, Figure(value));
    };
    for (const auto &[key, value] : byColumn.month)
        put(FindCol(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)), RowMonth, value);
    for (const auto &[key, value] : byColumn.toDate)
        put(FindCol(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)), RowYear, value);

    MergeRuns();

    for (const auto &[key, value] : byMember.month)
        put(FindCol3(key.first, key.second), RowMemberMonth, value);
    for (const auto &[key, value] : byMember.toDate)
        put(FindCol3(key.first, key.second), RowMemberYear, value);
    for (const auto &[key, value] : byZairyo.month)
        put(FindCol5(key), RowZairyoMonth, value);
    for (const auto &[key, value] : byZairyo.toDate)
        put(FindCol5(key), RowZairyoYear, value);

    // Each column as wide as its names and its own figures need; a total merged over
    // several columns has their room.
    g.FitColumnWidths([](int c) { return c == 0 ? 64 : c == 1 ? 48 : kMinGridColWidth; });
}

std::vector<TCR> TfNyukaGeppou::Runs(int x1, int x2, const std::vector<int> &rows) const
{
    std::vector<TCR> runs;
    for (int col = x1; col <= x2; ++col) {
        const bool same = !runs.empty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
            return Grid()->Cells(col, row) == Grid()->Cells(col - 1, row);
        });
        if (same) {
            runs.back().X2 = col;
        } else {
            QString title;
            for (int row : rows)
                title += Grid()->Cells(col, row);
            runs.push_back({col, col, title});
        }
    }
    return runs;
}

void TfNyukaGeppou::MergeRuns()
{
    const int last = Grid()->ColCount() - 1;
    for (const TCR &run : Runs(FirstDataCol, last, {RowKouseiin, RowZairyo})) {
        Grid()->MergeCells(run.X1, RowMemberMonth, run.X2 - run.X1 + 1, 1);
        Grid()->MergeCells(run.X1, RowMemberYear, run.X2 - run.X1 + 1, 1);
    }
    for (const TCR &run : Runs(FirstDataCol, last, {RowZairyo})) {
        Grid()->MergeCells(run.X1, RowZairyoMonth, run.X2 - run.X1 + 1, 1);
        Grid()->MergeCells(run.X1, RowZairyoYear, run.X2 - run.X1 + 1, 1);
    }
}

int TfNyukaGeppou::FindCol(const QString &a1, const QString &a2, const QString &a3, const QString &a4) const
{
    // A name that has no column finds nothing: its arrivals must not land in another
    // member's or supplier's column.
    return Grid()->Model().FindCol(FirstDataCol, {{RowKubun, a4}, {RowKouseiin, a3}, {RowZairyo, a1}, {RowShiiresaki, a2}});
}

int TfNyukaGeppou::FindCol3(const QString &a3, const QString &a1) const
{
    return Grid()->Model().FindCol(FirstDataCol, {{RowKouseiin, a3}, {RowZairyo, a1}});
}

int TfNyukaGeppou::FindCol5(const QString &a1) const
{
    return Grid()->Model().FindCol(FirstDataCol, {{RowZairyo, a1}});
}

void TfNyukaGeppou::PrintData(TPrintDocument &doc) const
{
    const QDate yearStart = PlantYearStart();
    const QString yearCaption = FormatDateTime(QStringLiteral("gg e 年度"), yearStart);
    const QString monthCaption = FormatDateTime(QStringLiteral("m 月　入荷量月報"), Frame()->PlantDate());

    doc.SetOrientation(QPageLayout::Landscape);
    // The document starts in the size of the texts, so the very first class box, drawn
    // before the report sets any size, prints like every later one.
    doc.SetFontSize(kTextPoints);
    doc.BeginDoc();

    // Class blocks. A block too wide for the paper (its columns would be cut off at the
    // right edge, keeping a margin as wide as the one on the left) goes on in further
    // blocks of at most a band's width.
    const int paperRight = doc.PageSizeTenths().width() - kLabelLeft;
    std::vector<TCR> blocks;
    for (const TCR &block : Runs(FirstDataCol, Grid()->ColCount() - 1, {RowKubun})) {
        if (kBlockLeft + (block.X2 - block.X1 + 1) * kColWidth <= paperRight) {
            blocks.push_back(block);
            continue;
        }
        for (int from = block.X1; from <= block.X2; from += kBandCols)
            blocks.push_back({from, std::min(from + kBandCols - 1, block.X2), block.Title});
    }

    int x = kBlockLeft;
    int y = kFirstTop;
    for (const TCR &block : blocks) {
        const int w = (block.X2 - block.X1 + 1) * kColWidth;
        if (x + w > kBandRight) {
            x = kBlockLeft;
            y += kBandStep;
            if (y + kBandStep > kPageBottom) {
                doc.NewPage();
                y = kNextTop;
            }
        }

        // The first class box is in the document's initial size, later ones in the size
        // left by the block before.
        doc.SetFontName(QStringLiteral("ＭＳ 明朝"));
        FramedText(doc, x, x + w, y, y + 50, block.Title);

        doc.SetFontSize(12);
        doc.TextRectCC(250, 500, 100, 200, yearCaption);
        doc.TextRectCC(1000, 1500, 100, 200, monthCaption);
        doc.SetFontSize(kTextPoints);

        // Member, material and supplier headings: one box per run of equal names.
        for (int row : {RowKouseiin, RowZairyo, RowShiiresaki}) {
            const int top = y + 50 * row;
            for (const TCR &run : Runs(block.X1, block.X2, {row})) {
                const int left = x + (run.X1 - block.X1) * kColWidth;
                FramedText(doc, left, left + (run.X2 - run.X1 + 1) * kColWidth, top, top + 50, run.Title);
            }
        }

        FramedText(doc, kLabelLeft, 250, y + 200, y + 250, QStringLiteral("月計"));
        FramedText(doc, kLabelLeft, 250, y + 250, y + 300, QStringLiteral("累計"));
        FramedJust(doc, kLabelLeft, 175, y + 300, y + 400, QStringLiteral("会社別"));
        FramedJust(doc, kLabelLeft, 175, y + 400, y + 500, QStringLiteral("材料別"));
        FramedText(doc, 175, 250, y + 300, y + 350, QStringLiteral("月計"));
        FramedText(doc, 175, 250, y + 350, y + 400, QStringLiteral("累計"));
        FramedText(doc, 175, 250, y + 400, y + 450, QStringLiteral("月計"));
        FramedText(doc, 175, 250, y + 450, y + 500, QStringLiteral("累計"));

        for (int col = block.X1; col <= block.X2; ++col) {
            const int left = x + (col - block.X1) * kColWidth;
            FramedText(doc, left, left + kColWidth, y + 200, y + 250, Grid()->Cells(col, RowMonth));
            FramedText(doc, left, left + kColWidth, y + 250, y + 300, Grid()->Cells(col, RowYear));
        }

        // Member-and-material runs, then material runs: the figures stand in the run's
        // first column.
        const std::pair<std::vector<int>, int> groups[] = {{{RowKouseiin, RowZairyo}, RowMemberMonth},
                                                          {{RowKubun, RowZairyo}, RowZairyoMonth}};
        for (const auto &[rows, valueRow] : groups) {
            const int top = y + 50 * (valueRow - RowMonth) + 200;
            for (const TCR &run : Runs(block.X1, block.X2, rows)) {
                const int left = x + (run.X1 - block.X1) * kColWidth;
                const int right = left + (run.X2 - run.X1 + 1) * kColWidth;
                FramedText(doc, left, right, top, top + 50, Grid()->Cells(run.X1, valueRow));
                FramedText(doc, left, right, top + 50, top + 100, Grid()->Cells(run.X1, valueRow + 1));
            }
        }

        x += w;
    }
    doc.EndDoc();
}
