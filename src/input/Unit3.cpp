// The material arrivals input screen ("材料入力").
#include "input/Unit3.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "input/ArrivalColumns.h"
#include "input/uKeiryouTorikomi.h"
#include "master/Zairyo.h"
#include "platform/DropDownBox.h"
#include "platform/MessageBox.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <array>

namespace {

constexpr int kDateColWidth = 144;
constexpr int kMinColWidth = 96;

// One column of the grid: the five texts of its header rows 0 to 4.
struct Column {
    QString key;
    QString memberId;
    QString member;
    QString supplierId;
    QString supplier;
};

// One stored arrival.
struct Arrival {
    // Built in the same form as the grid's hidden ID rows joined by kTab, so it can be looked up
    // directly against the grid's columns.
    QString pair; // member ID TAB supplier ID
    QDate day;
    Currency value;
};

} // namespace

// Everything a new material and month need, read before any of it is shown, so a failed read
// leaves the screen as it was.
struct TForm3::Form {
    std::unique_ptr<TZairyo> zairyo; // the material named, or an empty one (ID 0)
    QString name;                    // the name it was looked up by
    QList<Column> columns;           // sorted
    // The three flags feed SayWhatToRegisterFirst.
    bool noMember = false;
    bool noMaterial = false;
    bool noSupplier = false;
};

TForm3::TForm3(QWidget *parent)
    : TInputScreen({.title = QStringLiteral("材料入力"),
                    .saveCaption = QStringLiteral("保存"),
                    .saveFromRight = 231,
                    .closeFromRight = 125,
                    .rightStrip = 115,
                    .statusPanels = 3},
                   parent),
      m_zairyo(std::make_unique<TZairyo>())
{
    auto *comboLabel = new QLabel(QStringLiteral("材料名"), this);
    comboLabel->setFixedWidth(64);
    m_comboBox = new TDropDownBox([this] { return DropDownList(); }, this);
    m_comboBox->setFixedWidth(280);
    comboLabel->setBuddy(m_comboBox);
    TopBar()->addWidget(comboLabel);
    TopBar()->addWidget(m_comboBox);
    connect(m_comboBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseZairyo(name); }));
    m_importButton = new QPushButton(QStringLiteral("取込"), this);
    m_importButton->setToolTip(QStringLiteral("トラックスケールの計量データ (CSV) を取り込みます"));
    TopBar()->addSpacing(24);
    TopBar()->addWidget(m_importButton);
    connect(m_importButton, &QPushButton::clicked, this, Guarded(this, [this] { ImportWeighings(); }));

    TStringGrid *grid = Grid();
    grid->SetDefaultColWidth(kMinColWidth);
    grid->SetColCount(2);
    grid->SetRowCount(kFirstDayRow + 1);
    grid->SetFixedRows(kFirstDayRow);
    grid->SetFixedCols(1);
    grid->SetFooterRows(1); // "月計" stays in view while the days scroll
    grid->SetColWidths(0, kDateColWidth);
    // The key and ID rows get zero height: they are hidden but still read by ReadArrivals and
    // PutData.
    for (int row : {kKeyRow, kMemberIdRow, kSupplierIdRow})
        grid->SetRowHeights(row, 0);
    grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row < kFirstDayRow || col == 0)
            return Qt::AlignCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    };

    // The month is set before the first material and Load, so the first grid is built for
    // "プラント期間".
    Frame()->SetDate(PlantPeriodStart(DateReading::Lenient));
    m_zairyo->FirstData();
    // MakeForm takes its material from the box's text, so the text is set before Load.
    m_comboBox->setEditText(m_zairyo->Zairyomei());
    SetStatusPanel(0, QString::number(m_zairyo->ID()));

    Load();
}

TForm3::~TForm3() = default;

void TForm3::SayWhatToRegisterFirst(bool noMember, bool noMaterial, bool noSupplier)
{
    QStringList missing;
    if (noMember)
        missing << QStringLiteral("「JV構成員」");
    if (noMaterial)
        missing << QStringLiteral("「材料名」");
    if (noSupplier)
        missing << QStringLiteral("「仕入先」");
    // With nothing missing, any earlier hint is cleared. Otherwise the missing items are joined
    // with "、", e.g. 「JV構成員」、「仕入先」.
    if (missing.isEmpty())
        StatusBar()->clearMessage();
    else
        StatusBar()->showMessage(QStringLiteral("入荷を入力するには、先にメインメニューのデータで %1 を登録してください。")
                                     .arg(missing.join(QStringLiteral("、"))));
}

int TForm3::DayCount() const
{
    // The header rows and the "月計" row are subtracted, e.g. RowCount 37 gives 37 - 5 - 1 = 31
    // days.
    return Grid()->RowCount() - kFirstDayRow - 1;
}

TForm3::Form TForm3::ReadForm(const QString &name) const
{
    // One connection for all the reading; a step redraws noticeably faster than with one
    // per lookup.
    Fdc fdc = FdcCreate(DataPath());
    Form form;
    form.name = name;
    form.zairyo = std::make_unique<TZairyo>();
    // An unknown name leaves an empty material with ID 0. PutData refuses such a material once the
    // grid holds figures.
    form.zairyo->GetData(name, &fdc);

    const TArrivalColumns pairs(fdc);
    for (const TArrivalColumn &c : pairs.Columns(name))
        form.columns.append({c.key, QString::number(c.memberId), c.member, QString::number(c.supplierId), c.supplier});
    form.noMember = pairs.NoMember();
    // A missing material is reported only for an empty name that found none; a typed name that is
    // not registered is caught by PutData instead.
    form.noMaterial = name.isEmpty() && form.zairyo->ID() == 0;
    form.noSupplier = pairs.NoSupplier();
    return form;
}

void TForm3::ShowForm(Form form)
{
    TStringGrid *grid = Grid();

    // The material of the box's text is the one shown, and the one "保存" stores.
    m_zairyo = std::move(form.zairyo);
    SetStatusPanel(0, QString::number(m_zairyo->ID()));
    m_shownName = form.name;

    const QDate first = Frame()->PlantDate();
    const QDate last = NextSimebi(first);
    // Both ends count, e.g. last 30 days after first gives daysTo 30, 31 day rows, and RowCount 31
    // + 5 + 1 = 37.
    const int days = static_cast<int>(first.daysTo(last)) + 1;
    grid->SetRowCount(days + kFirstDayRow + 1);
    for (int i = 0; i < days; ++i)
        grid->SetCells(0, kFirstDayRow + i, DateToStr(first.addDays(i)));
    grid->SetCells(0, kFirstDayRow + days, QStringLiteral("月計"));

    SayWhatToRegisterFirst(form.noMember, form.noMaterial, form.noSupplier);

    const QList<Column> &columns = form.columns;
    // Without a member-supplier pair a single empty column remains. Its empty ID rows make PutData
    // skip it.
    if (columns.isEmpty()) {
        grid->SetColCount(2);
        for (int row = kKeyRow; row <= kSupplierRow; ++row)
            grid->SetCells(1, row, QString());
        grid->SetColWidths(1, kMinColWidth);
        return;
    }
    grid->SetColCount(static_cast<int>(columns.size()) + 1);
    for (int k = 0; k < columns.size(); ++k) {
        const Column &c = columns[k];
        const std::array<QString, 5> texts{c.key, c.memberId, c.member, c.supplierId, c.supplier};
        for (int row = kKeyRow; row <= kSupplierRow; ++row)
            grid->SetCells(k + 1, row, texts[row]);
    }
    // Columns widen to fit their texts but never go below the given minimums.
    grid->FitColumnWidths([](int col) { return col == 0 ? kDateColWidth : kMinColWidth; });
}

void TForm3::MakeForm()
{
    ShowForm(ReadForm(m_comboBox->currentText()));
}

std::function<void()> TForm3::ReadData()
{
    // Takes the material shown (m_zairyo), not the box's text, which may already name another
    // material.
    return ReadArrivals(m_zairyo->ID());
}

std::function<void()> TForm3::ReadArrivals(int zairyoId)
{
    // The query runs now, in ReadArrivals; only the returned function touches the grid, after
    // ShowForm has built the new columns.
    const QDate first = Frame()->PlantDate();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Nyuka where (Hiduke between :A and :B) and ZairyoID = :C")});
    q.SetDate(QStringLiteral("A"), first);
    q.SetDate(QStringLiteral("B"), NextSimebi(first));
    q.SetInteger(QStringLiteral("C"), zairyoId);
    q.Open();
    QList<Arrival> arrivals;
    while (!q.Eof()) {
        arrivals.append({QString::number(q.FieldByName(QStringLiteral("KouseiID")).AsInteger()) + kTab +
                             QString::number(q.FieldByName(QStringLiteral("ShiiresakiID")).AsInteger()),
                         q.FieldByName(QStringLiteral("Hiduke")).AsDate(),
                         q.FieldByName(QStringLiteral("InValue")).AsCurrency()});
        q.Next();
    }

    return [this, arrivals] {
        TStringGrid *grid = Grid();
        grid->ClearNormalCells();
        // The first column of each member-supplier pair, and the row of each day.
        QHash<QString, int> columnOf;
        // The loop runs right to left, so insert keeps the leftmost column for a repeated pair.
        for (int col = grid->ColCount() - 1; col >= 1; --col)
            columnOf.insert(grid->Cells(col, kMemberIdRow) + kTab + grid->Cells(col, kSupplierIdRow), col);
        QHash<QDate, int> rowOf;
        // Each day row's date text is turned back into a date so that stored arrivals can be
        // matched by day.
        for (int row = kFirstDayRow + DayCount() - 1; row >= kFirstDayRow; --row)
            rowOf.insert(VbDateValue(grid->Cells(0, row)), row);
        for (const Arrival &arrival : arrivals) {
            const int col = columnOf.value(arrival.pair, -1);
            const int row = rowOf.value(arrival.day, -1);
            // Arrivals with no matching column or day, e.g. a pair no longer listed for the
            // material, are left out of the grid.
            if (col >= 0 && row >= 0)
                grid->SetCells(col, row, Format("%1.2f", arrival.value));
        }
        Calc();
    };
}

void TForm3::Reload(const QString &name)
{
    // ReadForm and ReadArrivals both run before ShowForm, so a read failure leaves the old grid in
    // place.
    try {
        Form form = ReadForm(name);
        const std::function<void()> showArrivals = ReadArrivals(form.zairyo->ID());
        ShowForm(std::move(form));
        showArrivals();
    } catch (...) {
        // The grid still shows the material it showed; so does the box.
        m_comboBox->setEditText(m_shownName);
        throw;
    }
    // CHG is reset only after a successful reload, so a failure keeps the earlier edits flagged.
    CHG = false;
}

void TForm3::StepMonth()
{
    // A month step rebuilds for the box's text, so a new column set is taken up as well.
    Reload(m_comboBox->currentText());
}

void TForm3::Calc()
{
    TStringGridModel &cells = Grid()->Model();
    const int totalRow = kFirstDayRow + DayCount();
    for (int col = 1; col < cells.ColCount(); ++col) {
        Currency sum;
        for (int row = kFirstDayRow; row < totalRow; ++row)
            sum += Currency::FromDouble(VbVal(cells.Cells(col, row)));
        cells.SetCells(col, totalRow, sum == Currency() ? QString() : Format("%1.2f", sum));
    }
}

void TForm3::PutData()
{
    // The month the grid shows, never the stored period read again: another program or
    // an export may have moved that meanwhile.
    const QDate first = Frame()->PlantDate();
    const TStringGrid *grid = Grid();

    // Every cell is read and checked before the stored month is touched.
    QList<TNyukaRow> arrivals;
    const int totalRow = kFirstDayRow + DayCount();
    for (int col = 1; col < grid->ColCount(); ++col) {
        const QString memberId = grid->Cells(col, kMemberIdRow);
        const QString supplierId = grid->Cells(col, kSupplierIdRow);
        if (memberId.isEmpty() && supplierId.isEmpty())
            continue; // the placeholder of a material no supplier delivers
        for (int row = kFirstDayRow; row < totalRow; ++row) {
            if (grid->Cells(col, row).isEmpty())
                continue;
            // The label (day, member and supplier) names the cell in any message about its figure.
            const double value = StorableFigure(col, row,
                                                QStringLiteral("%1 %2・%3").arg(grid->Cells(0, row), grid->Cells(col, kMemberRow),
                                                                                grid->Cells(col, kSupplierRow)));
            arrivals.append({VbDateValue(grid->Cells(0, row)), memberId.toInt(), supplierId.toInt(), value});
        }
    }
    const int zairyoId = m_zairyo->ID();
    // An unregistered material is refused only when there is something to store. With no figures
    // typed the call goes on to ReplaceNyuka with an empty list.
    if (zairyoId == 0 && !arrivals.isEmpty()) {
        throw AppError(QStringLiteral("材料名「%1」は登録されていないため保存できません。"
                                      "材料名を一覧から選んでください。")
                           .arg(m_shownName));
    }
    // The range is the month the grid shows, from its first day to NextSimebi of that day.
    ReplaceNyuka(zairyoId, first, NextSimebi(first), arrivals);
}

QStringList TForm3::DropDownList()
{
    QStringList names;
    // Separate try blocks: a failed save is reported and the material list is still built, so the
    // box opens either way.
    try {
        AskToSaveChanges();
    } catch (const std::exception &e) {
        ShowErrorMessage(this, ErrorText(e));
    }
    try {
        TZairyo().MakeList(names);
    } catch (const std::exception &e) {
        ShowErrorMessage(this, ErrorText(e));
    }
    return names;
}

void TForm3::ImportWeighings()
{
    // A failed save throws here, before the import screen opens.
    AskToSaveChanges();
    TfKeiryouTorikomi dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        Reload(m_shownName);
}

void TForm3::ChooseZairyo(const QString &zairyomei)
{
    try {
        AskToSaveChanges();
    } catch (...) {
        // The grid still shows the earlier material and the edits; so does the box.
        m_comboBox->setEditText(m_shownName);
        throw;
    }
    // The box takes the chosen name before Reload. If Reload fails it puts m_shownName back.
    m_comboBox->setEditText(zairyomei);
    Reload(zairyomei);
    MarkUnreadableCells();
}

