// The heavy-oil and power meter screen ("重油・電力メータ確認").
#include "input/uEnergy.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "platform/MessageBox.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QLayout>
#include <QMenuBar>

#include <array>
#include <functional>

namespace {

// Default column width. FitColumns also uses it as the minimum for every column.
constexpr int kColWidth = 80;
constexpr int kNoteWidth = 20;

// A heading's top-left cell and how many columns and rows it spans.
struct Heading {
    int col;
    int row;
    int cols;
    int rows;
    const char *text;
};

// Row 0 and the headings spanning both heading rows.
constexpr Heading kHeadings[] = {
    {0, 0, 1, 2, "年月"},           {TfEnergy::kVStart, 0, 3, 1, "重油使用量(V)"},
    {TfEnergy::kRStart, 0, 3, 1, "重油使用量(R)"}, {TfEnergy::kOilTotal, 0, 1, 2, "V+R"},
    {TfEnergy::kApStart, 0, 3, 1, "電力使用量(AP)"}, {TfEnergy::kCrStart, 0, 3, 1, "電力使用量(CR)"},
    {TfEnergy::kPowerTotal, 0, 1, 2, "電力合計"},
};
// Each meter's start column is followed by its end and usage columns. WorkOut, MakeForm and
// CellName all rely on this.
constexpr int kMeterStarts[] = {TfEnergy::kVStart, TfEnergy::kRStart, TfEnergy::kApStart, TfEnergy::kCrStart};

// Heavy oil in whole litres, electricity to a tenth.
const char *FormatOf(int col)
{
    // Columns 1 to 7 (V, R and V+R) show whole numbers; columns 8 to 14 show one decimal.
    return col <= TfEnergy::kOilTotal ? "%1.0n" : "%1.1n";
}

// The end-reading columns, whose typed value is carried into the next month's start.
bool IsEndReading(int col)
{
    return col == TfEnergy::kVEnd || col == TfEnergy::kREnd || col == TfEnergy::kApEnd || col == TfEnergy::kCrEnd;
}

} // namespace

// The grid has 16 columns (month, fourteen figures and the note) and 14 rows (two heading rows and
// twelve months).
TfEnergy::TfEnergy(QWidget *parent)
    : TInputScreen({.title = QStringLiteral("重油・電力メータ確認"),
                    .frame = FrameMode::ShowOnly,
                    .saveCaption = QStringLiteral("登録"),
                    .size = QSize(794, 551),
                    .saveFromRight = 216,
                    .closeFromRight = 112},
                   parent)
{
    // The menu item closes the dialog through reject, like the close button.
    auto *menuBar = new QMenuBar(this);
    m_closeItem = menuBar->addMenu(QStringLiteral("ファイル"))->addAction(QStringLiteral("閉じる"));
    connect(m_closeItem, &QAction::triggered, this, Guarded(this, [this] { reject(); }));
    layout()->setMenuBar(menuBar);

    TStringGrid *grid = Grid();
    grid->SetDefaultColWidth(kColWidth);
    grid->SetColCount(kNote + 1);
    grid->SetRowCount(kLastMonthRow + 1);
    grid->SetFixedRows(kFirstMonthRow);
    grid->SetFixedCols(1);
    grid->SetColWidths(kNote, kNoteWidth);
    // Row 0 and the sub-headings over the figure columns are centred. Row 1 in the month and note
    // columns is left-aligned. Every month row is right-aligned.
    grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row == 0 || (row == 1 && col >= kVStart && col <= kPowerTotal))
            return Qt::AlignCenter;
        if (row == 1)
            return Qt::AlignLeft | Qt::AlignVCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    };

    // The plant year's first month becomes the frame's month, and so the plant period.
    Frame()->SetDate(PlantYearStart());
    // The frame's plant date is read back after SetDate, and MonthOf counts from it.
    m_yearStart = Frame()->PlantDate();
    Load();
}

QDate TfEnergy::MonthOf(int row) const
{
    // Row 2 is the year's first month and row 13 is eleven months later.
    return m_yearStart.addMonths(row - kFirstMonthRow);
}

void TfEnergy::MakeForm()
{
    TStringGrid *grid = Grid();
    // For example, {kVStart, 0, 3, 1} puts "重油使用量(V)" over columns 1 to 3 of row 0. The totals
    // span both heading rows instead.
    for (const Heading &h : kHeadings) {
        grid->SetCells(h.col, h.row, QString::fromUtf8(h.text));
        grid->MergeCells(h.col, h.row, h.cols, h.rows);
    }
    for (int start : kMeterStarts) {
        grid->SetCells(start, 1, QStringLiteral("開始"));
        grid->SetCells(start + 1, 1, QStringLiteral("終了"));
        grid->SetCells(start + 2, 1, QStringLiteral("使用量"));
    }
    // ReadData finds rows by this "yyyy/mm" text, so any day within a stored month matches its
    // row.
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row)
        grid->SetCells(0, row, FormatDateTime(QStringLiteral("yyyy/mm"), MonthOf(row)));
}

std::function<void()> TfEnergy::ReadData()
{
    const TStringGrid *grid = Grid();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // The upper bound is the first day of the last month, so a line dated later in that month
    // falls outside the query.
    q.SetSql({QStringLiteral("select * from energy where Hiduke between :A and :B")});
    q.SetDate(Param::A, MonthOf(kFirstMonthRow));
    q.SetDate(Param::B, MonthOf(kLastMonthRow));
    q.Open();
    QList<std::pair<int, QString>> lines; // the row of each stored month, its line
    while (!q.Eof()) {
        const QString month = FormatDateTime(QStringLiteral("yyyy/mm"), q.FieldByName(QStringLiteral("Hiduke")).AsDate());
        const int row = grid->Model().FindRow(kFirstMonthRow, kLastMonthRow, 0, month);
        if (row >= 0)
            lines.append({row, q.FieldByName(QStringLiteral("Data")).AsString()});
        q.Next();
    }
    // All cells are emptied first, so months with no stored line show blank. The item number read
    // equals the column.
    return [this, lines] {
        Grid()->ClearNormalCells();
        // The free-text item 15 is not shown again.
        for (const auto &[row, data] : lines)
            for (int col = kVStart; col <= kPowerTotal; ++col)
                Grid()->SetCells(col, row, GetSeparatedStr(data, kTab, col));
        FitColumns();
    };
}

void TfEnergy::FitColumns()
{
    // The free-text column stays narrow whatever it holds.
    Grid()->FitColumnWidths([](int) { return kColWidth; });
    Grid()->SetColWidths(kNote, kNoteWidth);
}

// A heading spanning one row is a meter's, so its sub-heading is added, as in "month
// 電力使用量(AP)・使用量". Two-row headings such as "V+R" give "month V+R".
QString TfEnergy::CellName(int col, int row) const
{
    const TStringGrid *grid = Grid();
    const QRect heading = grid->Model().MergeAt(col, 0);
    QString name = grid->Cells(0, row) + QLatin1Char(' ') + grid->Cells(heading.left(), 0);
    if (heading.height() == 1)
        name += QStringLiteral("・") + grid->Cells(col, 1);
    return name;
}

void TfEnergy::Calc()
{
    // Only the row holding the current cell is worked out.
    CalcRow(Grid()->Row());
}

// Readings are checked first, so a bad reading is refused before any usage is worked out. For
// example, V 1000→1250 and R 0→30 give V+R 280. AP 100.0→102.5 gives 2.5 × 60 = 150.0.
std::array<Currency, TfEnergy::kPowerTotal + 1> TfEnergy::WorkOut(int row) const
{
    std::array<double, kPowerTotal + 1> reading{};
    for (int start : kMeterStarts)
        for (int col : {start, start + 1})
            reading[col] = StorableFigure(col, row, CellName(col, row));

    // A figure worked out beyond the books' range is refused naming its cell.
    const auto fixed = [&](int col, const std::function<Currency()> &value) {
        try {
            return value();
        } catch (const AppError &) {
            throw AppError(QStringLiteral("%1 が大きすぎて計算できません。メータの読みを直してください。")
                               .arg(CellName(col, row)));
        }
    };
    const auto use = [&](int start) {
        return fixed(start + 2, [&] { return Currency::FromDouble(reading[start + 1] - reading[start]); });
    };
    std::array<Currency, kPowerTotal + 1> value{};
    for (int start : kMeterStarts)
        for (int col : {start, start + 1})
            value[col] = Currency::FromDouble(reading[col]);
    value[kVUse] = use(kVStart);
    value[kRUse] = use(kRStart);
    value[kOilTotal] =
        fixed(kOilTotal, [&] { return Currency::FromDouble(value[kVUse].ToDouble() + value[kRUse].ToDouble()); });
    value[kApUse] = fixed(kApUse, [&] { return use(kApStart) * kApFactor; });
    value[kCrUse] = use(kCrStart);
    value[kPowerTotal] =
        fixed(kPowerTotal, [&] { return Currency::FromDouble(value[kApUse].ToDouble() + value[kCrUse].ToDouble()); });
    return value;
}

void TfEnergy::CalcRow(int row)
{
    // WorkOut throws before any cell is written, so a refused row keeps its typed text.
    const std::array<Currency, kPowerTotal + 1> value = WorkOut(row);
    TStringGrid *grid = Grid();
    for (int col = kVStart; col <= kPowerTotal; ++col)
        grid->SetCells(col, row, Format(FormatOf(col), value[col]));
    FitColumns();
}

std::optional<QString> TfEnergy::CarriedReading(int col, int row) const
{
    // The last month's end has no next month to carry into.
    if (!IsEndReading(col) || row >= kLastMonthRow)
        return std::nullopt;
    const double end = VbVal(Grid()->Cells(col, row));
    // A figure too large is refused by Calc and carried nowhere.
    if (!IsStorableFigure(end))
        return std::nullopt;
    return Format(FormatOf(col), end);
}

void TfEnergy::CellEdited(int col, int row)
{
    // The typed text is read before the base handler, whose Calc rewrites the row.
    const std::optional<QString> carried = CarriedReading(col, row);
    TInputScreen::CellEdited(col, row);
    if (carried) {
        // The end column minus one is the same meter's start column in the next month. That
        // month's usage is not worked out here.
        Grid()->SetCells(col - 1, row + 1, *carried);
        MarkUnreadable(col - 1, row + 1);
    }
    // Calc rewrote the row's figures as numbers.
    for (int c = kVStart; c <= kPowerTotal; ++c)
        MarkUnreadable(c, row);
}

bool TfEnergy::IsFigureCell(int col, int row) const
{
    // The note column is left out of figure handling.
    return col != kNote && TInputScreen::IsFigureCell(col, row);
}

void TfEnergy::PutData()
{
    const TStringGrid *grid = Grid();
    QList<TEnergyRow> rows;
    for (int row = kFirstMonthRow; row <= kLastMonthRow; ++row) {
        // The month is stored as shown, once every figure of it, and what Calc would work
        // out from its readings, is known to fit the books.
        QStringList items;
        // Items 1 to 15 are joined, the note included.
        for (int col = kVStart; col <= kNote; ++col) {
            if (col != kNote)
                StorableFigure(col, row, CellName(col, row));
            items << grid->Cells(col, row);
        }
        WorkOut(row);
        rows.append({MonthOf(row), items.join(kTab)});
    }
    ReplaceEnergy(MonthOf(kFirstMonthRow), MonthOf(kLastMonthRow), rows);
}
