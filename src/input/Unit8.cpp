// The opening-stock screen ("期首在庫確認").
#include "input/Unit8.h"

#include "common/Acelib.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

namespace {

// Width of the date column. FitColumnWidths also uses it as that column's minimum.
constexpr int kDateColWidth = 88;
// The smallest width any shipping-name column is fitted to.
constexpr int kMinColWidth = 80;

} // namespace

// The grid starts with one data column; MakeForm sets the real column count. Rows 0 to 2 (ID,
// name, mass) are fixed and the date column is fixed. The ID row's zero height hides the IDs that
// FindCol and PutData read.
TForm8::TForm8(QWidget *parent)
    : TInputScreen({.title = QStringLiteral("期首在庫確認"),
                    .frame = FrameMode::ShowOnly,
                    .saveCaption = QStringLiteral("登録"),
                    .size = QSize(794, 551),
                    .saveFromRight = 224,
                    .closeFromRight = 118},
                   parent)
{
    TStringGrid *grid = Grid();
    grid->SetRowCount(kLastDateRow + 1);
    grid->SetColCount(2);
    grid->SetFixedRows(kFirstDateRow);
    grid->SetFixedCols(1);
    grid->SetRowHeights(kIdRow, 0);
    // Mass and stock cells are right-aligned. Names, hidden IDs and dates are centred.
    grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row >= kFirstDateRow && col >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };

    Frame()->SetDate(PlantYearStart());
    Load();
}

void TForm8::MakeForm()
{
    TStringGrid *grid = Grid();
    grid->SetColWidths(0, kDateColWidth);
    // Figures from a previous showing are dropped before the columns are rebuilt.
    grid->ClearNormalCells();
    const QDate s = PlantYearStart();

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Each distinct shipping name once, in display order.
    q.SetSql({QStringLiteral("select SYUKKAMEI.ID, SYUKKAMEI.ZAIRYOMEI, min(SYUKKAMEI.ORD) as O from SYUKKAMEI"),
              QStringLiteral("group by SYUKKAMEI.ID, SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("order by 3, 1")});
    q.Open();
    QList<std::pair<QString, QString>> names;
    while (!q.Eof()) {
        names.append({QString::number(q.FieldByName(QStringLiteral("ID")).AsInteger()),
                      q.FieldByName(QStringLiteral("ZAIRYOMEI")).AsString()});
        q.Next();
    }
    q.Close();
    // One column per name, plus the date column. The mass cell is emptied so that a name with no
    // density row stays blank.
    grid->SetColCount(static_cast<int>(names.size()) + 1);
    for (int i = 0; i < names.size(); ++i) {
        grid->SetCells(i + 1, kIdRow, names[i].first);
        grid->SetCells(i + 1, kNameRow, names[i].second);
        grid->SetCells(i + 1, kMassRow, QString());
    }

    // Only densities dated on the plant year's first day are shown. A ZairyoID with no column is
    // passed over.
    q.SetSql({QStringLiteral("select * from Mitsudo where Hiduke = :A")});
    q.SetDate(Param::A, s);
    q.Open();
    while (!q.Eof()) {
        const int col = FindCol(QString::number(q.FieldByName(QStringLiteral("ZairyoID")).AsInteger()));
        if (col >= 0)
            grid->SetCells(col, kMassRow, Format("%1.2f", q.FieldByName(QStringLiteral("Density")).AsCurrency()));
        q.Next();
    }

    // j runs 0 to 12, giving thirteen month starts: the year's first day and the twelve months
    // after it.
    for (int j = 0; j <= kLastDateRow - kFirstDateRow; ++j)
        grid->SetCells(0, kFirstDateRow + j, DateToStr(MonthAdd(s, j)));
}

// The date range is read back from column 0, so MakeForm must have filled the dates first. Stocks
// whose shipping name has no column, or whose date has no row, are dropped.
std::function<void()> TForm8::ReadData()
{
    const TStringGrid *grid = Grid();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Zaiko where Hiduke between :A and :B")});
    q.SetDate(Param::A, VbDateValue(grid->Cells(0, kFirstDateRow)));
    q.SetDate(Param::B, VbDateValue(grid->Cells(0, kLastDateRow)));
    q.Open();
    struct Stock {
        int col;
        int row;
        Currency value;
    };
    QList<Stock> stocks;
    while (!q.Eof()) {
        const int col = FindCol(QString::number(q.FieldByName(QStringLiteral("ZairyoID")).AsInteger()));
        const int row = FindRow(DateToStr(q.FieldByName(QStringLiteral("Hiduke")).AsDate()));
        if (col >= 0 && row >= 0)
            stocks.append({col, row, q.FieldByName(QStringLiteral("Stock")).AsCurrency()});
        q.Next();
    }
    return [this, stocks] {
        TStringGrid *shown = Grid();
        for (const Stock &stock : stocks)
            shown->SetCells(stock.col, stock.row, Format("%1.2f", stock.value));
        // Every column as wide as its name and its stocks need.
        shown->FitColumnWidths([](int col) { return col == 0 ? kDateColWidth : kMinColWidth; });
    };
}

// Any refused figure throws before ReplaceZaiko is called, so nothing is stored unless every cell
// passes.
void TForm8::PutData()
{
    const TStringGrid *grid = Grid();
    const QDate first = StrToDate(grid->Cells(0, kFirstDateRow));
    const QDate last = StrToDate(grid->Cells(0, kLastDateRow));
    QList<TZaikoRow> stocks;
    for (int col = 1; col < grid->ColCount(); ++col) {
        const int id = StrToInt2(grid->Cells(col, kIdRow));
        for (int row = kFirstDateRow; row <= kLastDateRow; ++row) {
            if (grid->Cells(col, row).isEmpty())
                continue;
            // The date and shipping name, joined with a space, name the cell in the message when
            // the figure is refused.
            const double stock = StorableFigure(col, row, grid->Cells(0, row) + QLatin1Char(' ') + grid->Cells(col, kNameRow));
            stocks.append({id, StrToDate(grid->Cells(0, row)), stock});
        }
    }
    ReplaceZaiko(first, last, stocks);
}

int TForm8::FindCol(const QString &id) const
{
    return Grid()->Model().FindCol(1, {{kIdRow, id}});
}

// Matching is on column 0's text. ReadData therefore turns stored dates into text with the same
// DateToStr.
int TForm8::FindRow(const QString &date) const
{
    return Grid()->Model().FindRow(kFirstDateRow, kLastDateRow, 0, date);
}
