// The materials-used screen ("使用材料入力").
#include "input/Unit5.h"

#include "common/Acelib.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "platform/MessageBox.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QHash>

#include <map>

namespace {

// The heavy oil column is found by this caption. No column has it when no shipping name is "重油".
const QString kHeavyOil = QStringLiteral("重油");
constexpr int kMinColWidth = 72;

// Sums a query's VAL per key, as fixed-point values: exactly the figures as typed.
template <class Key, class KeyOf>
std::map<Key, Currency> SumPer(FdcQuery &q, KeyOf keyOf)
{
    std::map<Key, Currency> sums;
    q.Open();
    while (!q.Eof()) {
        sums[keyOf(q)] += q.FieldByName(QStringLiteral("VAL")).AsCurrency();
        q.Next();
    }
    q.Close();
    return sums;
}

std::pair<int, int> KidAndZid(const FdcQuery &row)
{
    return {row.FieldByName(QStringLiteral("KID")).AsInteger(), row.FieldByName(QStringLiteral("ZID")).AsInteger()};
}

} // namespace

TForm5::TForm5(QWidget *parent)
    : TInputScreen({.title = QStringLiteral("使用材料入力"),
                    .saveCaption = QStringLiteral("登録"),
                    .size = QSize(900, 600),
                    .saveFromRight = 226,
                    .closeFromRight = 120},
                   parent)
{
    {
        Fdc fdc = FdcCreate(DataPath());
        FdcQuery &q = fdc.Query();
        // Counts every member so the rows can be sized before MakeForm. MakeForm then replaces the
        // count with the number of members MembersByOrd lists.
        q.SetSql({QStringLiteral("select count(*) as N from Kouseiin")});
        q.Open();
        m_kouseiinCount = q.FieldByName(QStringLiteral("N")).AsInteger();
    }
    TStringGrid *grid = Grid();
    grid->SetRowCount(YearTotalRow() + 1);
    grid->SetColCount(kFirstNameCol);
    grid->SetFixedRows(2);
    grid->SetFixedCols(2);
    // The ID row and ID column get zero size: hidden, but used by FindCol, FindRow and PutData.
    grid->SetRowHeights(kIdRow, 0);
    grid->SetColWidths(kIdCol, 0);
    grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row >= kFirstMemberRow && col >= kVCol)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };

    Frame()->SetDate(PlantPeriodStart());
    Load();
}

QString TForm5::Figure(int col, Currency value) const
{
    return Format(col <= kShippedCol ? "%1.1f" : "%1.3f", value);
}

void TForm5::MergeFixedRows()
{
    TStringGrid *grid = Grid();
    // The separator row spans all columns; each total row's caption spans the ID and name columns.
    grid->MergeCells(0, SeparatorRow(), grid->ColCount(), 1);
    grid->MergeCells(0, MonthTotalRow(), 2, 1);
    grid->MergeCells(0, YearTotalRow(), 2, 1);
    grid->SetCells(0, MonthTotalRow(), QStringLiteral("月計"));
    grid->SetCells(0, YearTotalRow(), QStringLiteral("累計"));
}

void TForm5::MakeForm()
{
    TStringGrid *grid = Grid();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();

    // One column per shipping name that some material of an existing class is counted
    // under, in the lowest display order of those materials (each name once, also when its
    // materials differ in order).
    q.SetSql({QStringLiteral("select SYUKKAMEI.ID as SyukkaID, SYUKKAMEI.ZAIRYOMEI, min(ZAIRYO.ORD) as O from SYUKKAMEI"),
              QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
              QStringLiteral("group by SYUKKAMEI.ID, SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("order by 3, 1")});
    q.Open();
    // The column ID as text (for the hidden ID row) and the shipping name (the caption).
    QList<std::pair<QString, QString>> names;
    while (!q.Eof()) {
        names.append({QString::number(q.FieldByName(QStringLiteral("SyukkaID")).AsInteger()),
                      q.FieldByName(QStringLiteral("ZAIRYOMEI")).AsString()});
        q.Next();
    }
    q.Close();

    const QList<TMemberName> members = MembersByOrd(false, &fdc);
    m_kouseiinCount = static_cast<int>(members.size());

    grid->SetColCount(static_cast<int>(names.size()) + kFirstNameCol);
    grid->SetRowCount(YearTotalRow() + 1);
    for (int i = 0; i < names.size(); ++i) {
        grid->SetCells(kFirstNameCol + i, kIdRow, names[i].first);
        grid->SetCells(kFirstNameCol + i, kCaptionRow, names[i].second);
    }
    const int k = m_kouseiinCount;
    for (int n = 0; n < k; ++n) {
        // Each member gets two rows: one in the month block and one in the year block from row k +
        // 4, e.g. with 3 members rows 7, 8 and 9.
        for (const int row : {n + kFirstMemberRow, k + n + 4}) {
            grid->SetCells(kIdCol, row, members[n].id);
            grid->SetCells(kNameCol, row, members[n].name);
        }
    }
    // The V and R shipment columns carry IDs -4 and -3. These are the ZID values ShareHeavyOil
    // sums as shipments.
    grid->SetCells(kVCol, kIdRow, QStringLiteral("-4"));
    grid->SetCells(kVCol, kCaptionRow, QStringLiteral("V出荷"));
    grid->SetCells(kRCol, kIdRow, QStringLiteral("-3"));
    grid->SetCells(kRCol, kCaptionRow, QStringLiteral("R出荷"));
    // The computed columns get no ID: PutData skips them and FindCol cannot match them.
    grid->SetCells(kShippedCol, kCaptionRow, QStringLiteral("出荷計"));
    grid->SetCells(kMaterialsCol, kCaptionRow, QStringLiteral("材料計"));
    MergeFixedRows();
}

std::function<void()> TForm5::ReadData()
{
    const QDate month = Frame()->PlantDate();
    const QDate last = NextSimebi(month);

    std::map<std::pair<int, int>, Currency> figures; // the month's, per member and column
    {
        Fdc fdc = FdcCreate(DataPath());
        FdcQuery &q = fdc.Query();
        q.SetSql({QStringLiteral("select KID, ZID, VAL from ZairyoShiyou where Hiduke between :A and :B")});
        q.SetDate(Param::A, month);
        q.SetDate(Param::B, last);
        q.Open();
        while (!q.Eof()) {
            figures[KidAndZid(q)] = q.FieldByName(QStringLiteral("VAL")).AsCurrency();
            q.Next();
        }
    }

    // ShareHeavyOil stores its shares and commits before the year query below runs, so the year
    // sums already include them.
    const int h = HeavyOilCol();
    QList<TShiyouRow> shares;
    if (h >= 0) {
        try {
            shares = ShareHeavyOil(h);
        } catch (const std::exception &e) {
            // The month is still shown, with the heavy oil as stored.
            ShowErrorMessage(this, ErrorText(e));
        }
    }

    // The plant year to the month's end, summed per member and column as the figures were
    // typed.
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select KID, ZID, VAL from ZairyoShiyou"),
              QStringLiteral("where Hiduke between :A and :B")});
    q.SetDate(Param::A, PlantYearStart());
    q.SetDate(Param::B, last);
    const auto sums = SumPer<std::pair<int, int>>(q, KidAndZid);

    return [this, figures, sums, h, shares] {
        TStringGrid *grid = Grid();
        grid->ClearNormalCells();
        MergeFixedRows();
        // The month's rows, or (below) those of the year.
        const auto show = [&](const std::map<std::pair<int, int>, Currency> &values, int below) {
            for (const auto &[key, value] : values) {
                // ZID picks the column and KID the row. Year sums are shifted m_kouseiinCount + 2
                // rows into the year block. Keys not in the grid are skipped.
                const int col = FindCol(QString::number(key.second));
                const int row = FindRow(QString::number(key.first));
                if (col >= 0 && row >= 0)
                    grid->SetCells(col, row + below, Figure(col, value));
            }
        };
        show(figures, 0);
        show(sums, m_kouseiinCount + 2);
        // Shown once stored, so the grid never shows shares the books do not hold.
        for (int i = 0; i < shares.size(); ++i)
            grid->SetCells(h, kFirstMemberRow + i, Format("%1.3f", Currency::FromDouble(shares[i].val)));
        Calc();
        // Every column as wide as its names and the month's figures need.
        grid->FitColumnWidths([](int) { return kMinColWidth; });
    };
}

QList<TShiyouRow> TForm5::ShareHeavyOil(int h)
{
    TStringGrid *grid = Grid();
    // The heavy oil column's shipping-name ID, from its hidden ID row.
    const int zid = StrToInt2(grid->Cells(h, kIdRow));
    const QDate month = Frame()->PlantDate();
    const QDate last = NextSimebi(month);

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Shipments are matched only on the month's first day, the date under which PutData stores the
    // month.
    q.SetSql({QStringLiteral("select KID, VAL from ZairyoShiyou where (ZID = -4 or ZID = -3) and (Hiduke = :A)")});
    q.SetDate(Param::A, month);
    const auto shipped = SumPer<int>(q, [](const FdcQuery &row) { return row.FieldByName(QStringLiteral("KID")).AsInteger(); });
    Currency all;
    for (const auto &[kid, value] : shipped)
        all += value;
    // Shares are never computed when the total is zero or below, so there is no division by zero.
    if (all <= Currency())
        return {}; // no shipments: the stored heavy oil stays as it is

    // Use by the stock balance: opening stock + arrivals - next month's opening stock.
    q.SetSql({QStringLiteral("select Nyuka.InValue from Nyuka"),
              QStringLiteral("inner join Zairyo on Zairyo.ID = Nyuka.ZairyoID"),
              QStringLiteral("inner join Syukkamei on Syukkamei.Zairyomei = Zairyo.Syukkamei"),
              QStringLiteral("where (hiduke between :A and :B) and (Syukkamei.ID = :C)")});
    q.SetDate(Param::A, month);
    q.SetDate(Param::B, last);
    q.SetInteger(Param::C, zid);
    q.Open();
    Currency arrivals;
    while (!q.Eof()) {
        arrivals += q.FieldByName(QStringLiteral("InValue")).AsCurrency();
        q.Next();
    }
    q.Close();
    // Stock at the month's start plus arrivals minus stock on the day after its end, e.g. 10 + 40
    // - 15 = 35.
    const Currency used = ZaikoStock(q, month, zid) + arrivals - ZaikoStock(q, last.addDays(1), zid);

    // A row for every member, also for a share of 0.
    QList<TShiyouRow> shares;
    for (int row = kFirstMemberRow; row < MonthTotalRow(); ++row) {
        const int kid = StrToInt2(grid->Cells(kIdCol, row));
        const auto found = shipped.find(kid);
        // Member's shipments times use divided by all shipments, e.g. 300 of 1000 shipped with 35
        // used gives 10.5. A member with no shipments gets 0.
        const Currency share = Currency::MulDiv(found == shipped.end() ? Currency() : found->second, used, all);
        shares.append({kid, zid, share.ToDouble()});
    }
    // The shares are written and committed here, apart from "登録", so they stay stored even if the
    // user leaves without saving.
    ReplaceShiyouColumn(month, zid, shares, &fdc);
    fdc.Commit();
    return shares;
}

void TForm5::Calc()
{
    TStringGridModel &cells = Grid()->Model();
    const int h = HeavyOilCol();
    const auto read = [&cells](int col, int row) { return Currency::FromDouble(VbVal(cells.Cells(col, row))); };
    const int k = m_kouseiinCount;
    for (const int first : {kFirstMemberRow, FirstYearRow()}) {
        for (int row = first; row < first + k; ++row) {
            // 出荷計 is V plus R. 材料計 adds every material column except heavy oil, in both the month
            // and the year blocks.
            cells.SetCells(kShippedCol, row, Format("%1.1f", read(kVCol, row) + read(kRCol, row)));
            Currency materials;
            for (int col = kFirstNameCol; col < cells.ColCount(); ++col)
                if (col != h)
                    materials += read(col, row);
            cells.SetCells(kMaterialsCol, row, Format("%1.3f", materials));
        }
    }
    // The totals cover every column from V onwards, including 出荷計 and 材料計, summed over that
    // block's member rows.
    for (const auto &[first, total] : {std::pair(kFirstMemberRow, MonthTotalRow()), std::pair(FirstYearRow(), YearTotalRow())}) {
        for (int col = kVCol; col < cells.ColCount(); ++col) {
            Currency sum;
            for (int row = first; row < first + k; ++row)
                sum += read(col, row);
            cells.SetCells(col, total, Figure(col, sum));
        }
    }
}

void TForm5::PutData()
{
    const TStringGrid *grid = Grid();
    QList<TShiyouRow> rows;
    // Skips the two computed columns. The V and R columns are stored under their IDs -4 and -3.
    for (int col = kVCol; col < grid->ColCount(); ++col) {
        if (col == kShippedCol || col == kMaterialsCol)
            continue;
        const int zid = StrToInt2(grid->Cells(col, kIdRow));
        for (int row = kFirstMemberRow; row < MonthTotalRow(); ++row) {
            if (grid->Cells(col, row).isEmpty())
                continue;
            const double value = StorableFigure(
                col, row, QStringLiteral("%1・%2").arg(grid->Cells(kNameCol, row), grid->Cells(col, kCaptionRow)));
            rows.append({StrToInt2(grid->Cells(kIdCol, row)), zid, value});
        }
    }
    // Every figure is stored under the month's first day, which ShareHeavyOil then matches.
    ReplaceShiyou(Frame()->PlantDate(), rows);
}

void TForm5::AfterSave()
{
    // Showing the month again recomputes the heavy oil shares from the shipments just stored and
    // refreshes the year sums.
    DispData();
}

int TForm5::FindCol(const QString &zid) const
{
    // Searches from the V column along the hidden ID row; returns -1 when no column matches.
    return Grid()->Model().FindCol(kVCol, {{kIdRow, zid}});
}

int TForm5::FindRow(const QString &kid) const
{
    // Searches only the month block, so the year block's rows are reached through an offset.
    return Grid()->Model().FindRow(kFirstMemberRow, MonthTotalRow() - 1, kIdCol, kid);
}

int TForm5::HeavyOilCol() const
{
    // Returns -1 when there is no heavy oil column. Callers check h >= 0 before sharing.
    return Grid()->Model().FindCol(kVCol, {{kCaptionRow, kHeavyOil}});
}
