// The previous-year mix shipments screen ("前年度合材出荷量").
#include "input/Unit14.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "platform/MessageBox.h"
#include "platform/StringGrid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

// The default width of every column, and what FitColumnWidths is given for each.
constexpr int kColWidth = 80;
constexpr int kColCount = 6;

// The kinds of recorded mix shipments (ZAIRYOSHIYOU.ZID) and their columns.
constexpr int kVShipment = -4;
// ReadYear asks for ZID between these two, so both kinds are summed in one query.
constexpr int kRShipment = -3;

// A caption over a year in large figures, both centred.
QVBoxLayout *YearBox(QWidget *parent, const QString &caption, QLabel *&year)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(0);
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignHCenter);
    year = new QLabel(parent);
    year->setAlignment(Qt::AlignHCenter);
    QFont large = year->font();
    large.setPixelSize(26);
    large.setBold(true);
    year->setFont(large);
    box->addWidget(label);
    box->addWidget(year);
    return box;
}

QPushButton *ArrowButton(QWidget *parent, const QString &arrow)
{
    auto *button = new QPushButton(arrow, parent);
    button->setFixedSize(32, 48);
    // The Japanese face draws the triangles small; a Latin face draws them to the size.
    QFont font = button->font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), font.family()});
    button->setFont(font);
    return button;
}

} // namespace

TForm14::TForm14(QWidget *parent)
    : TInputScreen({.title = QStringLiteral("前年度合材出荷量"),
                    .frame = FrameMode::None,
                    .saveCaption = {}, // no save button: closing stores
                    .close = CloseMode::SaveWithoutAsking,
                    .size = QSize(560, 420)},
                   parent)
{
    m_previous = ArrowButton(this, QStringLiteral("◀"));
    m_next = ArrowButton(this, QStringLiteral("▶"));
    TopBar()->setSpacing(8);
    TopBar()->addWidget(m_previous);
    TopBar()->addLayout(YearBox(this, QStringLiteral("現在の年度"), m_currentYear));
    TopBar()->addWidget(m_next);
    TopBar()->addSpacing(32);
    TopBar()->addLayout(YearBox(this, QStringLiteral("前の年度"), m_previousYear));
    connect(m_previous, &QPushButton::clicked, this, Guarded(this, [this] { StepYear(-1); }));
    connect(m_next, &QPushButton::clicked, this, Guarded(this, [this] { StepYear(+1); }));

    TStringGrid *grid = Grid();
    grid->SetDefaultColWidth(kColWidth);
    grid->SetColCount(kColCount);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(2);
    // In the member rows and below, cells from the V column rightwards are right-aligned; the
    // header row and the ID and name columns are centred.
    grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row >= kFirstMemberRow && col >= kVCol)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignCenter;
    };

    // The year labels and dates are set before Load fills the grid; the previous year is always
    // the one before the current.
    m_d1 = PlantYearStart();
    m_d2 = m_d1.addYears(-1);
    ShowYears();
    Load();
}

QString TForm14::CurrentYearText() const
{
    return m_currentYear->text();
}

QString TForm14::PreviousYearText() const
{
    return m_previousYear->text();
}

void TForm14::ShowYears()
{
    m_currentYear->setText(FormatDateTime(QStringLiteral("yyyy"), m_d1));
    m_previousYear->setText(FormatDateTime(QStringLiteral("yyyy"), m_d2));
}

int TForm14::MemberCount() const
{
    return Grid()->RowCount() - kFirstMemberRow - 1;
}

void TForm14::MakeForm()
{
    TStringGrid *grid = Grid();
    const QStringList captions{QString(), QStringLiteral("構成員"), QStringLiteral("Ｖ"), QStringLiteral("Ｒ"),
                               QStringLiteral("合計"), QStringLiteral("割合")};
    for (int col = 0; col < kColCount; ++col)
        grid->SetCells(col, 0, captions[col]);

    const QList<TMemberName> members = MembersByOrd(true);
    // One row per member plus the sum row: with three members the grid has kFirstMemberRow + 4
    // rows, the sums on the last.
    grid->SetRowCount(kFirstMemberRow + static_cast<int>(members.size()) + 1);
    for (int k = 0; k < members.size(); ++k) {
        grid->SetCells(kIdCol, kFirstMemberRow + k, members[k].id);
        grid->SetCells(kNameCol, kFirstMemberRow + k, members[k].name);
    }
    grid->SetCells(kNameCol, grid->RowCount() - 1, QStringLiteral("合計"));
}

// Reads one year's figures without touching the grid and returns the showing, so StepYear can move
// the years only after the read succeeded.
std::function<void()> TForm14::ReadYear(const QDate &d1, const QDate &d2)
{
    const TStringGridModel &cells = Grid()->Model();
    const int lastMemberRow = kFirstMemberRow + MemberCount() - 1;
    // Looks a member ID up among the member rows; a member not on the grid gives a negative row
    // and its figures are skipped.
    const auto findRow = [&](int kid) {
        return cells.FindRow(kFirstMemberRow, lastMemberRow, kIdCol, QString::number(kid));
    };
    struct Cell {
        int col;
        int row;
        QString text;
    };
    QList<Cell> shown;

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select KID,ZID, Sum(Val) as ZSUM from ZairyoShiyou"),
              QStringLiteral("where (Hiduke between :A and :B) and (ZID between :C and :D)"),
              QStringLiteral("group by KID,ZID")});
    q.SetDate(Param::A, d2);
    // The range covers the year before d1: with d1 = 2024/04/01 and d2 = 2023/04/01 it runs from
    // 2023/04/01 to 2024/03/31.
    q.SetDate(Param::B, d1.addDays(-1));
    q.SetInteger(Param::C, kVShipment);
    q.SetInteger(Param::D, kRShipment);
    q.Open();
    bool recorded = false;
    while (!q.Eof()) {
        // Any recorded row, even one for a member not on the grid, counts as recorded and keeps
        // the snapshot from being read.
        recorded = true;
        const int row = findRow(q.FieldByName(QStringLiteral("KID")).AsInteger());
        const int col = q.FieldByName(QStringLiteral("ZID")).AsInteger() == kVShipment ? kVCol : kRCol;
        if (row >= 0)
            shown.append({col, row, Format("%1.3n", q.FieldByName(QStringLiteral("ZSUM")).AsCurrency())});
        q.Next();
    }
    q.Close();

    // A year without recorded shipments shows the snapshot stored for it.
    if (!recorded) {
        // The snapshot is the one PutData stores under d2, each member's grid columns joined with
        // tabs; its name through share columns are put back.
        q.SetSql({QStringLiteral("select * from GozaiSyukka where hiduke = :A")});
        q.SetDate(Param::A, d2);
        q.Open();
        while (!q.Eof()) {
            const int row = findRow(q.FieldByName(QStringLiteral("KID")).AsInteger());
            const QString data = q.FieldByName(QStringLiteral("Data")).AsString();
            if (row >= 0)
                for (int col = kNameCol; col <= kShareCol; ++col)
                    shown.append({col, row, GetSeparatedStr(data, kTab, col + 1)});
            q.Next();
        }
    }
    // shown is captured by value; applying it clears the normal cells, so members without figures
    // show blanks, then Calc derives the totals and shares.
    return [this, shown] {
        TStringGrid *grid = Grid();
        grid->ClearNormalCells();
        for (const Cell &cell : shown)
            grid->SetCells(cell.col, cell.row, cell.text);
        Calc();
    };
}

double TForm14::Figure(int col, int row) const
{
    // Names the cell by member and column caption, e.g. a member's name, "・" and "Ｖ", in the
    // message when the figure cannot be stored.
    return StorableFigure(col, row, Grid()->Cells(kNameCol, row) + QStringLiteral("・") + Grid()->Cells(col, 0));
}

void TForm14::Calc()
{
    TStringGrid *grid = Grid();
    const int sumRow = kFirstMemberRow + MemberCount();

    // Every figure is read (and a figure too large refused) before any cell is written.
    std::vector<double> totals;
    for (int row = kFirstMemberRow; row < sumRow; ++row)
        totals.push_back(Figure(kVCol, row) + Figure(kRCol, row));
    for (int row = kFirstMemberRow; row < sumRow; ++row)
        grid->SetCells(kTotalCol, row, Format("%1.3n", totals[row - kFirstMemberRow]));

    // The sum row reads each column's cells back through VbVal, the totals just written included:
    // V 10 and 20 with R 5 and 5 give totals 15 and 25 and sums 30, 10 and 40.
    for (int col : {kVCol, kRCol, kTotalCol}) {
        double sum = 0;
        for (int row = kFirstMemberRow; row < sumRow; ++row)
            sum += VbVal(grid->Cells(col, row));
        grid->SetCells(col, sumRow, Format("%1.3n", sum));
    }

    // With nothing shipped the shares stay as they are.
    const double all = VbVal(grid->Cells(kTotalCol, sumRow));
    if (all > 0)
        for (int row = kFirstMemberRow; row < sumRow; ++row)
            grid->SetCells(kShareCol, row, Format("%1.5n", VbVal(grid->Cells(kTotalCol, row)) / all));
    grid->FitColumnWidths([](int) { return kColWidth; });
}

void TForm14::PutData()
{
    const TStringGrid *grid = Grid();
    QList<TGozaiRow> rows;
    for (int row = kFirstMemberRow; row < kFirstMemberRow + MemberCount(); ++row) {
        QStringList texts;
        for (int col = 0; col < kColCount; ++col) {
            // Figure is called only to refuse a figure too large before anything is written; the
            // stored text is the cell's own.
            if (col >= kVCol)
                Figure(col, row);
            texts << grid->Cells(col, row);
        }
        // Only member rows are stored, the sum row left out, each under its member ID from the ID
        // column.
        rows.append({grid->Cells(kIdCol, row).toInt(), texts.join(kTab)});
    }
    // Stored under d2, the date ReadYear looks the snapshot up by.
    ReplaceGozaiSyukka(m_d2, rows);
}

void TForm14::StepYear(int years)
{
    // Both dates are worked out first and kept only after ReadYear returns, so a read that throws
    // leaves the years, their labels and the grid as they were.
    const QDate d1 = m_d1.addYears(years);
    const QDate d2 = d1.addYears(-1);
    const std::function<void()> show = ReadYear(d1, d2);
    m_d1 = d1;
    m_d2 = d2;
    ShowYears();
    show();
    MarkUnreadableCells();
}
