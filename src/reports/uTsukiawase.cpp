// The material reconciliation screen ("材料突合").
#include "reports/uTsukiawase.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "master/Shiiresaki.h"
#include "platform/DropDownBox.h"
#include "platform/MessageBox.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/Print.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("材料突合");
const QString kDayHeading = QStringLiteral("日付");
const QString kTotal = QStringLiteral("月計");

// ---- The printed form, in centimetres of a form 17 wide and 25 high ---------------------

constexpr float kFormWidth = 17.0f;
constexpr float kFormHeight = 25.0f;
constexpr float kDayColRight = 1.52f; // the day column, left of the material columns
constexpr float kColStep = 2.58f;     // a material column
constexpr float kFigureWidth = 2.48f; // a figure's box from the column's left edge
constexpr int kColsPerPage = 6;
constexpr float kHeadTop = 4.0f;      // the column headings
constexpr float kRowsTop = 5.0f;      // the first day row
constexpr float kRowHeight = 0.625f;
constexpr int kDayRows = 31;
constexpr float kTotalTop = kRowsTop + kRowHeight * kDayRows; // the "月計" row, to the form's foot
constexpr float kDouble = 0.05f;      // a doubled line's second stroke
// A heading condensed further than this to fit its cell is set in two lines instead.
constexpr double kLeastCondensing = 0.75;

// Font heights, tenths of a millimetre.
constexpr int kFormText = 50;
constexpr int kTitleText = 70;
constexpr int kAddresseeText = 80;
constexpr int kRowText = 45;
constexpr double kDatePoints = 12;

// Centres the form on A4 portrait paper.
void CentreForm()
{
    PrinterOffsetX = (kFormWidth - 21.0f) / 2;
    PrinterOffsetY = (kFormHeight - 29.7f) / 2;
}

float ColLeft(int slot)
{
    return kDayColRight + kColStep * static_cast<float>(slot);
}

// The left edge of a material column's cells: right of the doubled line before the first.
float CellLeft(int slot)
{
    return ColLeft(slot) + (slot == 0 ? kDouble : 0);
}

int DayCount(QDate s, QDate e)
{
    return static_cast<int>(s.daysTo(e)) + 1;
}

float RowTop(int day)
{
    return kRowsTop + kRowHeight * static_cast<float>(day);
}

// A name broken into two lines for a heading of room tenths: before an opening bracket or
// after a space where both lines then fit (condensed no further than a heading on one
// line may be), otherwise where the longer line is shortest.
std::pair<QString, QString> TwoLines(const TPrintDocument &doc, const QString &text, double room)
{
    const QStringList chars = TextCharacters(text);
    const auto longer = [&](qsizetype at) {
        return std::max(doc.TextWidthF(chars.mid(0, at).join(QString())),
                        doc.TextWidthF(chars.mid(at).join(QString())));
    };
    const auto natural = [&](qsizetype at) {
        return chars[at] == QStringLiteral("（") || chars[at] == QStringLiteral("(") || chars[at - 1] == QStringLiteral(" ")
               || chars[at - 1] == QStringLiteral("　");
    };
    const auto bestBreak = [&](bool naturalOnly) {
        qsizetype best = 0;
        for (qsizetype at = 1; at < chars.size(); ++at)
            if ((!naturalOnly || natural(at)) && (best == 0 || longer(at) < longer(best)))
                best = at;
        return best;
    };
    qsizetype at = bestBreak(true);
    if (at == 0 || longer(at) * kLeastCondensing > room)
        at = bestBreak(false);
    return {chars.mid(0, at).join(QString()).trimmed(), chars.mid(at).join(QString()).trimmed()};
}

// A column heading in the column's heading cell, clear of the doubled line left of the
// first column: one line, condensed where it is a little too wide, or two lines filling
// the cell where it is much too wide, each condensed where it is still too wide.
void PrintHeading(TPrintDocument &doc, int slot, const QString &text)
{
    const float x1 = CellLeft(slot);
    const float x2 = ColLeft(slot) + kColStep;
    const double room = (x2 - x1) * 100.0 - 2 * TPrintDocument::TextMargin; // tenths
    if (doc.TextWidthF(text) * kLeastCondensing <= room) {
        PrintStringFit(doc, x1, kHeadTop, x2, kRowsTop, text, PCenter, PYoko);
        return;
    }
    const auto [first, second] = TwoLines(doc, text, room);
    const float middle = (kHeadTop + kRowsTop) / 2;
    PrintStringFit(doc, x1, kHeadTop + kDouble, x2, middle, first, PCenter, PYoko);
    PrintStringFit(doc, x1, middle, x2, kRowsTop - kDouble, second, PCenter, PYoko);
}

// A figure flush right in its cell, condensed where it is too wide for it.
void PrintFigure(TPrintDocument &doc, float x1, float y1, float x2, float y2, const QString &text)
{
    if (!text.isEmpty())
        PrintStringFit(doc, x1, y1, x2, y2, text, PRight, PYoko);
}

// What heads a page of a sheet: page number, title, period, addressee, contact and the
// days of the period.
struct TSheetHead {
    QString jvName;
    QString addressee;
    QString contact;
    QDate s;
    QDate e;

    // The day rows filled, the rest of the form's 31 left blank.
    int Days() const { return std::min(DayCount(s, e), kDayRows); }
};

void PrintPageHead(TPrintDocument &doc, const TSheetHead &head, int page, int pages)
{
    // The page number and the title keep clear of the frame's top line, and the title,
    // condensed where it is long, of the page number.
    PrintString(doc, 15, kDouble, kFormWidth, 0.5f + kDouble, QStringLiteral("Page.%1/%2").arg(page).arg(pages),
                PRight, PYoko);
    doc.SetFontHeight(kTitleText);
    PrintStringFit(doc, 2, 0.1f, 15, 0.8f, head.jvName + QStringLiteral("材料付合せ"), PCenter, PYoko);
    doc.SetFontSize(kDatePoints);
    PrintString(doc, 0, 0.6f, kFormWidth, 1.5f,
                FormatDateTime(QStringLiteral("mm/dd"), head.s) + QStringLiteral("～")
                    + FormatDateTime(QStringLiteral("mm/dd"), head.e),
                PCenter, PYoko);
    doc.SetFontHeight(kAddresseeText);
    PrintStringFit(doc, 3.7f, 1.5f, 11.84f, 2.5f, head.addressee + QStringLiteral(" 様"), PLeft, PYoko);
    doc.SetFontSize(kDatePoints);
    PrintLine(doc, 3.7f, 2.5f, 11.84f, 2.5f);
    PrintStringFit(doc, 3.7f, 2.5f, 11.84f, 3.0f, head.contact, PRight, PYoko);
    doc.SetFontHeight(kRowText);
    for (int d = 0; d < head.Days(); ++d)
        PrintString(doc, 0, RowTop(d), kDayColRight, RowTop(d) + kRowHeight,
                    FormatDateTime(QStringLiteral("mm/dd"), head.s.addDays(d)), PCenter, PYoko);
}

// The pages of a sheet: six material columns a page, each headed by heading(col), its
// day cells and its total.
void PrintSheet(TPrintDocument &doc, const TStringGridModel &sheet, const TSheetHead &head,
                const std::function<QString(int col)> &heading)
{
    CentreForm();
    const int cols = sheet.ColCount();
    const int pages = (cols - 2) / kColsPerPage + 1;
    const int days = head.Days();
    for (int k = 1; k <= cols - 1; ++k) {
        const int slot = (k - 1) % kColsPerPage;
        const float x1 = CellLeft(slot);
        const float x2 = ColLeft(slot) + kFigureWidth;
        if (slot == 0) {
            if (k > 1)
                doc.NewPage();
            TfTsukiawase::PrintForms(doc);
            PrintPageHead(doc, head, (k - 1) / kColsPerPage + 1, pages);
        }
        doc.SetFontHeight(kRowText);
        PrintHeading(doc, slot, heading(k));
        for (int d = 0; d < days; ++d)
            PrintFigure(doc, x1, RowTop(d), x2, RowTop(d) + kRowHeight, sheet.Cells(k, d + 1));
        PrintFigure(doc, x1, kTotalTop, x2, kFormHeight, sheet.Cells(k, days + 1));
    }
}

QString JvName()
{
    return GetKeyValue(SettingName::JvName);
}

// ---- The month's arrivals ------------------------------------------------------------------

// An order value that may be empty; an empty one comes first, as the database sorts it.
std::optional<int> OrderOf(const FdcField &field)
{
    return field.IsNull() ? std::nullopt : std::optional(field.AsInteger());
}

// Opens the select on the period s..e (:A, :B), narrowed by filter on its last line with
// :C = id where an id is given.
void OpenForPeriod(FdcQuery &q, QStringList lines, const QString &filter, QDate s, QDate e, std::optional<int> id)
{
    if (id)
        lines.last() += filter;
    q.SetSql(lines);
    q.SetDate(Param::A, s);
    q.SetDate(Param::B, e);
    if (id)
        q.SetInteger(Param::C, *id);
    q.Open();
}

// Where a material's column stands on a supplier sheet: by class display order, then
// material display order, then name.
struct TColumnOrder {
    std::optional<int> kubunOrd;
    std::optional<int> zairyoOrd;
    QString name;

    bool operator<(const TColumnOrder &other) const
    {
        return std::tie(kubunOrd, zairyoOrd, name) < std::tie(other.kubunOrd, other.zairyoOrd, other.name);
    }
};

// One supplier's arrivals of a period: the materials that head its columns (those whose
// class exists) and the quantities summed per day and material name in fixed point (the
// database would add the stored single-precision values, and a sum would drift off the
// sum of the typed figures).
struct TSupplierArrivals {
    std::map<QString, TColumnOrder> columns;
    std::map<std::pair<QDate, QString>, Currency> sums;

    QStringList Columns() const
    {
        std::vector<TColumnOrder> order;
        for (const auto &[name, at] : columns)
            order.push_back(at);
        std::sort(order.begin(), order.end());
        QStringList names;
        for (const TColumnOrder &at : order)
            names.append(at.name);
        return names;
    }
};

// The arrivals from s to e by supplier ID: of the one supplier given, or of all. One read
// of the period serves every supplier's sheet.
std::map<int, TSupplierArrivals> ReadSupplierArrivals(QDate s, QDate e, std::optional<int> supplierId, Fdc &fdc)
{
    const auto query = fdc.NewQuery();
    FdcQuery &q = *query;
    q.SetSql({QStringLiteral("select ID, ORD from ZAIRYOKUBUN")});
    q.Open();
    std::map<int, std::optional<int>> kubunOrd;
    while (!q.Eof()) {
        kubunOrd.try_emplace(q.FieldByName(QStringLiteral("ID")).AsInteger(), OrderOf(q.FieldByName(QStringLiteral("ORD"))));
        q.Next();
    }

    OpenForPeriod(q,
                  {QStringLiteral("select NYUKA.SHIIRESAKIID as A0, NYUKA.HIDUKE as A1, ZAIRYO.ZAIRYOMEI as A2,"),
                   QStringLiteral("NYUKA.INVALUE as A3, ZAIRYO.ZAIRYOKUBUN as A4, ZAIRYO.ORD as A5 from NYUKA"),
                   QStringLiteral("inner join ZAIRYO on ZAIRYO.ID = NYUKA.ZAIRYOID"),
                   QStringLiteral("where NYUKA.HIDUKE between :A and :B")},
                  QStringLiteral(" and NYUKA.SHIIRESAKIID = :C"), s, e, supplierId);
    std::map<int, TSupplierArrivals> arrivals;
    while (!q.Eof()) {
        TSupplierArrivals &of = arrivals[q.FieldByName(QStringLiteral("A0")).AsInteger()];
        const QString name = q.FieldByName(QStringLiteral("A2")).AsString();
        of.sums[{q.FieldByName(QStringLiteral("A1")).AsDate(), name}] += q.FieldByName(QStringLiteral("A3")).AsCurrency();
        const FdcField kubun = q.FieldByName(QStringLiteral("A4"));
        if (const auto found = kubunOrd.find(kubun.AsInteger()); !kubun.IsNull() && found != kubunOrd.end()) {
            const TColumnOrder at{found->second, OrderOf(q.FieldByName(QStringLiteral("A5"))), name};
            const auto [column, added] = of.columns.try_emplace(name, at);
            if (!added)
                column->second = std::min(column->second, at);
        }
        q.Next();
    }
    q.Close();
    return arrivals;
}

// The supplier of that name: ID 0 when there is none.
TShiiresaki SupplierNamed(const QString &name, Fdc *session)
{
    TShiiresaki supplier;
    supplier.GetData(name, session);
    return supplier;
}

// Raises an error when name names no supplier.
void RequireSupplierNamed(const QString &name, Fdc *session)
{
    if (name.isEmpty())
        throw AppError(QStringLiteral("取引先名を入力してください。"));
    if (SupplierNamed(name, session).ID() == 0)
        throw AppError(QStringLiteral("取引先「%1」は登録されていません。").arg(name));
}

// The period's arrivals from the supplier of that name; none when no supplier bears it.
TSupplierArrivals ArrivalsFrom(const QString &supplier, QDate s, QDate e, Fdc &fdc)
{
    const int id = SupplierNamed(supplier, &fdc).ID();
    if (id == 0)
        return {};
    return ReadSupplierArrivals(s, e, id, fdc)[id];
}

// The supplier sheet: "日付", a row per day ("yyyy/mm/dd") and "月計" in column 0, a column
// per material with its day sums and its total ("%1.2f"), and an empty last row.
void FillSheet(const TSupplierArrivals &arrivals, TStringGridModel &grid, QDate s, QDate e)
{
    const int days = DayCount(s, e);
    const QStringList columns = arrivals.Columns();
    grid.Clear();
    grid.SetColCount(static_cast<int>(columns.size()) + 1);
    grid.SetRowCount(days + 3);
    grid.SetCells(0, 0, kDayHeading);
    for (int d = 0; d < days; ++d)
        grid.SetCells(0, d + 1, DateToStr(s.addDays(d)));
    grid.SetCells(0, days + 1, kTotal);
    for (qsizetype k = 0; k < columns.size(); ++k)
        grid.SetCells(static_cast<int>(k) + 1, 0, columns[k]);

    for (const auto &[key, sum] : arrivals.sums) {
        const int row = grid.FindRow(1, days, 0, DateToStr(key.first));
        const int col = grid.FindCol(1, {{0, key.second}});
        if (row >= 0 && col >= 0)
            grid.SetCells(col, row, Format("%1.2f", sum));
    }
    // The month's total of the figures as the cells show them.
    for (int col = 1; col < grid.ColCount(); ++col) {
        Currency total;
        for (int row = 1; row <= days; ++row)
            total += Currency::FromDouble(VbVal(grid.Cells(col, row)));
        grid.SetCells(col, days + 1, Format("%1.2f", total));
    }
}

// One producer's materials that arrived in a period, from any supplier: each material's
// display order and name by ID, and the quantities summed per day and material in fixed
// point.
struct TProducerArrivals {
    std::map<int, std::pair<std::optional<int>, QString>> materials;
    std::map<std::pair<QDate, int>, Currency> sums;
};

// The arrivals from s to e by producer ID (MotoID): of the one producer given, or of all
// (materials without a producer under 0).
std::map<int, TProducerArrivals> ReadProducerArrivals(QDate s, QDate e, std::optional<int> producerId, Fdc &fdc)
{
    const auto query = fdc.NewQuery();
    FdcQuery &q = *query;
    OpenForPeriod(q,
                  {QStringLiteral("select Zairyo.MotoID as A0, Nyuka.ZairyoID as A1, Nyuka.Invalue as A2, Nyuka.Hiduke as A3,"),
                   QStringLiteral("Zairyo.ORD as A4, Zairyo.Zairyomei as A5 From Nyuka"),
                   QStringLiteral("inner join Zairyo on Zairyo.ID = Nyuka.ZairyoID"),
                   QStringLiteral("where (Nyuka.Hiduke between :A and :B)")},
                  QStringLiteral(" and (Zairyo.MotoID = :C)"), s, e, producerId);
    std::map<int, TProducerArrivals> arrivals;
    while (!q.Eof()) {
        TProducerArrivals &of = arrivals[q.FieldByName(QStringLiteral("A0")).AsInteger()];
        const int zairyo = q.FieldByName(QStringLiteral("A1")).AsInteger();
        of.materials.try_emplace(zairyo, OrderOf(q.FieldByName(QStringLiteral("A4"))),
                                 q.FieldByName(QStringLiteral("A5")).AsString());
        of.sums[{q.FieldByName(QStringLiteral("A3")).AsDate(), zairyo}] += q.FieldByName(QStringLiteral("A2")).AsCurrency();
        q.Next();
    }
    q.Close();
    return arrivals;
}

// The producer sheet: the days in column 0 ("yyyy/mm/dd"), a column per material headed by
// its ID in material display order, the day sums and the total as plain decimals.
void FillSheet2(const TProducerArrivals &arrivals, TStringGridModel &grid, QDate s, QDate e)
{
    const int days = DayCount(s, e);
    std::vector<std::pair<std::optional<int>, int>> order; // display order, ID
    for (const auto &[id, material] : arrivals.materials)
        order.emplace_back(material.first, id);
    std::sort(order.begin(), order.end());
    grid.Clear();
    grid.SetColCount(static_cast<int>(order.size()) + 1);
    grid.SetRowCount(days + 3);
    for (int d = 0; d < days; ++d)
        grid.SetCells(0, d + 1, DateToStr(s.addDays(d)));
    for (size_t k = 0; k < order.size(); ++k)
        grid.SetCells(static_cast<int>(k) + 1, 0, QString::number(order[k].second));

    std::map<int, Currency> totals;
    for (const auto &[key, sum] : arrivals.sums) {
        const int row = grid.FindRow(1, days, 0, DateToStr(key.first));
        const int col = grid.FindCol(1, {{0, QString::number(key.second)}});
        if (row >= 0 && col >= 0) {
            grid.SetCells(col, row, sum.ToString());
            totals[col] += sum;
        }
    }
    for (int col = 1; col < grid.ColCount(); ++col)
        grid.SetCells(col, days + 1, totals[col].ToString());
}

void PrintSupplierSheet(TPrintDocument &doc, const TSupplierArrivals &arrivals, const TSheetHead &head)
{
    TStringGridModel sheet;
    FillSheet(arrivals, sheet, head.s, head.e);
    PrintSheet(doc, sheet, head, [&sheet](int col) { return sheet.Cells(col, 0); });
}

void PrintProducerSheet(TPrintDocument &doc, const TProducerArrivals &arrivals, const TSheetHead &head)
{
    TStringGridModel sheet;
    FillSheet2(arrivals, sheet, head.s, head.e);
    PrintSheet(doc, sheet, head, [&](int col) {
        const auto found = arrivals.materials.find(sheet.Cells(col, 0).toInt());
        return found == arrivals.materials.end() ? QString() : found->second.second;
    });
}

void ShowSheet(TStringGrid &grid, const TStringGridModel &sheet)
{
    grid.SetRowCount(sheet.RowCount());
    grid.SetColCount(std::max(2, sheet.ColCount()));
    for (int row = 0; row < sheet.RowCount(); ++row)
        for (int col = 0; col < sheet.ColCount(); ++col)
            grid.SetCells(col, row, sheet.Cells(col, row));
    // Each material column as wide as its name and figures need; the days 100 pixels.
    grid.FitColumnWidths([](int) { return 80; });
    grid.SetColWidths(0, 100);
}

} // namespace

TfTsukiawase::TfTsukiawase(QWidget *parent)
    : TReportScreen({.title = kTitle, .size = {794, 551}, .modalPreview = true, .printButtons = false}, parent)
{
    auto *supplierLabel = new QLabel(QStringLiteral("取引先名"), this);
    m_supplierBox = new TDropDownBox(
        [this] {
            QStringList names;
            const QDate s = Frame()->PlantDate();
            MakeList1(names, s, NextSimebi(s));
            return names;
        },
        this);
    m_supplierBox->setFixedSize(240, 30);
    supplierLabel->setBuddy(m_supplierBox);
    connect(m_supplierBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseSupplier(name); }));
    m_syukeiButton = new QPushButton(QStringLiteral("集計"), this);
    m_syukeiButton->setFixedSize(80, 34);
    connect(m_syukeiButton, &QPushButton::clicked, this, Guarded(this, [this] { Syukei(); }));
    TopBar()->addWidget(supplierLabel);
    TopBar()->addWidget(m_supplierBox);
    TopBar()->addWidget(m_syukeiButton);

    const auto printButton = [this](const QString &caption, int width, Sheets sheets) {
        auto *button = new QPushButton(caption, this);
        button->setFixedSize(width, 34);
        connect(button, &QPushButton::clicked, this, Guarded(this, [this, sheets] { PreviewSheets(sheets); }));
        BottomBar()->addWidget(button);
        return button;
    };
    m_printShownButton = printButton(QStringLiteral("表示データ印刷"), 136, Sheets::Shown);
    m_printMonthButton = printButton(QStringLiteral("まとめて印刷"), 124, Sheets::Month);
    m_printProducersButton = printButton(QStringLiteral("産出者毎"), 100, Sheets::Producers);

    QMenu *printMenu = MenuBar()->addMenu(QStringLiteral("ファイル"))->addMenu(QStringLiteral("印刷"));
    connect(printMenu->addAction(QStringLiteral("一部印刷")), &QAction::triggered, this,
            Guarded(this, [this] { PreviewSheets(Sheets::Shown); }));
    connect(printMenu->addAction(QStringLiteral("当月分まとめて印刷")), &QAction::triggered, this,
            Guarded(this, [this] { PreviewSheets(Sheets::Month); }));

    Grid()->SetColWidths(0, 100);
    Grid()->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row == 0 || col == 0)
            return Qt::AlignCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    };

    m_supplierBox->setEditText(GetKeyValue(SettingName::Supplier));
    Refresh();
}

void TfTsukiawase::ChooseSupplier(const QString &name)
{
    PutKeyValue(SettingName::Supplier, name);
    Syukei();
}

void TfTsukiawase::Syukei()
{
    // Emptied first, so a failed read never leaves another month's or supplier's figures.
    TStringGrid &grid = *Grid();
    grid.Clear();
    grid.SetColCount(2);
    m_shownSupplier.clear();
    const QDate s = Frame()->PlantDate();
    TStringGridModel sheet;
    MakeSheet(m_supplierBox->currentText(), sheet, s, NextSimebi(s));
    ShowSheet(grid, sheet);
    m_shownSupplier = m_supplierBox->currentText();
}

void TfTsukiawase::RequireSupplier(Fdc *session) const
{
    RequireSupplierNamed(m_supplierBox->currentText(), session);
}

TWorkbookSheet TfTsukiawase::Workbook() const
{
    RequireSupplierNamed(m_shownSupplier, nullptr);
    TWorkbookSheet sheet = TReportScreen::Workbook();
    sheet.name = kTitle + QStringLiteral("_") + m_shownSupplier;
    sheet.titles << m_shownSupplier + QStringLiteral(" 様");
    sheet.landscape = false;
    sheet.thousands = false; // the sheet's figures have no separators
    return sheet;
}

void TfTsukiawase::BuildSheets(TPrintDocument &doc, Sheets sheets)
{
    m_sheets = sheets;
    BuildDocument(doc);
}

void TfTsukiawase::PreviewSheets(Sheets sheets)
{
    m_sheets = sheets;
    PreviewReport();
}

void TfTsukiawase::PrintPages(TPrintDocument &doc) const
{
    const QDate s = Frame()->PlantDate();
    const QDate e = NextSimebi(s);
    Fdc fdc = FdcCreate(DataPath());
    if (m_sheets == Sheets::Shown)
        RequireSupplier(&fdc);
    doc.SetOrientation(QPageLayout::Portrait);
    doc.BeginDoc();
    switch (m_sheets) {
    case Sheets::Shown:
        PrintData(doc, m_supplierBox->currentText(), s, e, &fdc);
        break;
    case Sheets::Month: {
        QStringList suppliers;
        MakeList1(suppliers, s, e, &fdc);
        PrintSupplierSheets(doc, suppliers, s, e, &fdc);
        break;
    }
    case Sheets::Producers:
        PrintProducerSheets(doc, Producers(s, e, &fdc), s, e, &fdc);
        break;
    }
    doc.EndDoc();
}

// ---- Lists and sheets ----------------------------------------------------------------------

void TfTsukiawase::MakeList1(QStringList &list, QDate s, QDate e, Fdc *session)
{
    list.clear();
    FdcSession fdc(session);
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select distinct SHIIRESAKI.KAISYAMEI as A1 from NYUKA"),
               QStringLiteral("inner join SHIIRESAKI on SHIIRESAKI.ID = NYUKA.SHIIRESAKIID"),
               QStringLiteral("where NYUKA.HIDUKE between :A and :B"),
               QStringLiteral("order by SHIIRESAKI.KAISYAMEI")});
    q->SetDate(Param::A, s);
    q->SetDate(Param::B, e);
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("A1")).AsString());
        q->Next();
    }
}

void TfTsukiawase::MakeList2(const QString &supplier, QStringList &list, QDate s, QDate e, Fdc *session)
{
    FdcSession fdc(session);
    list = ArrivalsFrom(supplier, s, e, fdc.Connection()).Columns();
}

void TfTsukiawase::MakeList3(const QString &supplier, QStringList &list, QDate s, QDate e, Fdc *session)
{
    FdcSession fdc(session);
    list.clear();
    for (const auto &[key, sum] : ArrivalsFrom(supplier, s, e, fdc.Connection()).sums)
        list.append(DateToStr(key.first) + kTab + key.second + kTab + Format("%1.2f", sum));
}

void TfTsukiawase::MakeSheet(const QString &supplier, TStringGridModel &grid, QDate s, QDate e, Fdc *session)
{
    FdcSession fdc(session);
    FillSheet(ArrivalsFrom(supplier, s, e, fdc.Connection()), grid, s, e);
}

void TfTsukiawase::MakeSheet2(int producerId, TStringGridModel &grid, QDate s, QDate e, Fdc *session)
{
    FdcSession fdc(session);
    FillSheet2(ReadProducerArrivals(s, e, producerId, fdc.Connection())[producerId], grid, s, e);
}

// ---- Printing ------------------------------------------------------------------------------

void TfTsukiawase::PrintForms(TPrintDocument &doc)
{
    CentreForm();
    doc.SetFontName(QStringLiteral("ＭＳ 明朝"));
    doc.SetFontSize(11);
    PrintBox(doc, 0, 0, kFormWidth, kFormHeight);

    // The request, in two lines of 5 mm that keep clear of the line under them.
    doc.SetFontHeight(kFormText);
    PrintString(doc, 0, 3.0f - kDouble, kFormWidth, 3.5f - kDouble, QStringLiteral("＊お世話になっております。"),
                PCenter, PYoko);
    PrintString(doc, 0, 3.5f - kDouble, kFormWidth, kHeadTop - kDouble,
                QStringLiteral("数量ご確認の上ＦＡＸでご返信下さい＊"), PCenter, PYoko);
    PrintString(doc, 0, kHeadTop, kDayColRight, kRowsTop, kDayHeading, PCenter, PYoko);

    for (int i = 0; i < kColsPerPage; ++i)
        PrintLine(doc, ColLeft(i), kHeadTop, ColLeft(i), kFormHeight);
    PrintLine(doc, kDayColRight + kDouble, kHeadTop, kDayColRight + kDouble, kFormHeight);
    PrintLine(doc, 0, kHeadTop, kFormWidth, kHeadTop);

    for (int i = 0; i <= kDayRows; ++i)
        PrintLine(doc, 0, RowTop(i), kFormWidth, RowTop(i));
    PrintLine(doc, 0, kRowsTop + kDouble, kFormWidth, kRowsTop + kDouble);
    PrintLine(doc, 0, kTotalTop + kDouble, kFormWidth, kTotalTop + kDouble);

    // Under the doubled line, which leaves the 5 mm label too little room above it.
    PrintString(doc, 0, kTotalTop + kDouble, kDayColRight, kFormHeight, kTotal, PCenter, PYoko);
}

void TfTsukiawase::PrintData(TPrintDocument &doc, const QString &supplier, QDate s, QDate e, Fdc *session)
{
    PrintSupplierSheets(doc, {supplier}, s, e, session);
}

void TfTsukiawase::PrintSupplierSheets(TPrintDocument &doc, const QStringList &suppliers, QDate s, QDate e,
                                       Fdc *session)
{
    FdcSession fdc(session);
    std::vector<TShiiresaki> found;
    for (const QString &name : suppliers)
        found.push_back(SupplierNamed(name, &fdc.Connection()));
    // One supplier's arrivals are read alone, everyone's in one read.
    std::optional<int> one;
    if (found.size() == 1)
        one = found.front().ID();
    std::map<int, TSupplierArrivals> arrivals = ReadSupplierArrivals(s, e, one, fdc.Connection());
    const QString jvName = JvName();
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0)
            doc.NewPage();
        // A name no supplier bears has no arrivals: its sheet draws nothing.
        const TShiiresaki &supplier = found[i];
        PrintSupplierSheet(doc, supplier.ID() == 0 ? TSupplierArrivals() : arrivals[supplier.ID()],
                           {jvName, supplier.Kaisyamei(), supplier.Renrakusaki, s, e});
    }
}

void TfTsukiawase::PrintData2(TPrintDocument &doc, int producerId, QDate s, QDate e, Fdc *session)
{
    PrintProducerSheets(doc, {producerId}, s, e, session);
}

QList<int> TfTsukiawase::Producers(QDate s, QDate e, Fdc *session)
{
    FdcSession fdc(session);
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select distinct Zairyo.MotoID as MD from Nyuka"),
               QStringLiteral("inner join Zairyo on Zairyo.ID = Nyuka.ZairyoID"),
               QStringLiteral("where Nyuka.Hiduke between :A and :B")});
    q->SetDate(Param::A, s);
    q->SetDate(Param::B, e);
    q->Open();
    QList<int> producers;
    while (!q->Eof()) {
        // Materials without a producer (no MotoID, or 0) make no sheet.
        if (const int md = q->FieldByName(QStringLiteral("MD")).AsInteger(); md > 0)
            producers.append(md);
        q->Next();
    }
    return producers;
}

void TfTsukiawase::PrintProducerSheets(TPrintDocument &doc, const QList<int> &producers, QDate s, QDate e,
                                       Fdc *session)
{
    FdcSession fdc(session);
    std::optional<int> one;
    if (producers.size() == 1)
        one = producers.first();
    std::map<int, TProducerArrivals> arrivals = ReadProducerArrivals(s, e, one, fdc.Connection());
    const QString jvName = JvName();
    TShiiresaki producer;
    for (qsizetype i = 0; i < producers.size(); ++i) {
        // A producer whose sheet has no column still ends the page before the next one's.
        if (i > 0)
            doc.NewPage();
        producer.GetData(producers[i], &fdc.Connection());
        PrintProducerSheet(doc, arrivals[producers[i]], {jvName, producer.Kaisyamei(), producer.Renrakusaki, s, e});
    }
}
