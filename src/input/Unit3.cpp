// The material arrivals input screen ("材料入力").
#include "input/Unit3.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"
#include "input/Unit16.h"
#include "master/Kouseiin.h"
#include "master/Zairyo.h"
#include "platform/DropDownBox.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <array>

namespace {


constexpr int kDateColWidth = 144;
constexpr int kMinColWidth = 96;
constexpr int kTopStrip = 68;      // the frame and the material box
constexpr int kRightStrip = 115;   // empty, beside the grid
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 36;
constexpr int kSaveFromRight = 231;
constexpr int kCloseFromRight = 125;

// Whether part occurs anywhere inside whole; empty text never occurs.
bool Occurs(const QString &part, const QString &whole)
{
    return !part.isEmpty() && whole.contains(part);
}

// One column of the grid: the five texts of its header rows 0 to 4.
struct Column {
    QString key;
    QString memberId;
    QString member;
    QString supplierId;
    QString supplier;
};

} // namespace

TForm3::TForm3(QWidget *parent) : QDialog(parent), m_zairyo(std::make_unique<TZairyo>())
{
    BuildLayout();

    m_frame->SetDate(PlantPeriodStart(DateReading::Lenient));
    m_zairyo->FirstData();
    m_comboBox->setEditText(m_zairyo->Zairyomei());
    SetStatusPanel(0, QString::number(m_zairyo->ID()));

    Load();
}

TForm3::~TForm3() = default;

void TForm3::BuildLayout()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetUpScreen(this, QStringLiteral("材料入力"));
    setMinimumSize(640, 400);
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);

    m_frame = new TFrame6(this);
    m_frame->BeforeStep = [this] { AskToSaveChanges(); };
    connect(m_frame, &TFrame6::Stepped, this, Guarded(this, [this] { Load(); }));

    m_comboLabel = new QLabel(QStringLiteral("材料名"), this);
    m_comboBox = new TDropDownBox([this] { return DropDownList(); }, this);
    m_comboLabel->setBuddy(m_comboBox);
    connect(m_comboBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseZairyo(name); }));

    m_grid = new TStringGrid(this);
    m_grid->SetDefaultColWidth(kMinColWidth);
    m_grid->SetColCount(2);
    m_grid->SetRowCount(kFirstDayRow + 1);
    m_grid->SetFixedRows(kFirstDayRow);
    m_grid->SetFixedCols(1);
    m_grid->SetColWidths(0, kDateColWidth);
    for (int row : {kKeyRow, kMemberIdRow, kSupplierIdRow})
        m_grid->SetRowHeights(row, 0);
    m_grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row < kFirstDayRow || col == 0)
            return Qt::AlignCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    };
    // The flag first: an edit counts as a change even when the totals cannot be worked out.
    m_grid->OnEditCellDone = [this](int, int) {
        CHG = true;
        Calc();
    };
    m_grid->SetEditing(true);

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    connect(m_saveButton, &QPushButton::clicked, this, Guarded(this, [this] { Save(); }));
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
    // Enter belongs to the grid (it commits a typed figure and moves down), never to a button.
    for (QPushButton *button : {m_saveButton, m_closeButton})
        button->setAutoDefault(false);

    m_statusBar = MakeStatusBar(this, 3, 120, &m_panels);

    PlaceControls();
    m_grid->setFocus();
}

void TForm3::PlaceControls()
{
    const int w = width();
    const int h = height();
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, h - statusHeight, w, statusHeight);

    const int buttonTop = h - statusHeight - kButtonHeight - 8;
    m_saveButton->setGeometry(w - kSaveFromRight, buttonTop, kButtonWidth, kButtonHeight);
    m_closeButton->setGeometry(w - kCloseFromRight, buttonTop, kButtonWidth, kButtonHeight);

    m_frame->move(4, 4);
    m_comboLabel->setGeometry(220, 20, 64, 28);
    m_comboBox->setGeometry(288, 20, 280, 28);

    m_grid->setGeometry(4, kTopStrip, w - kRightStrip - 4, buttonTop - 8 - kTopStrip);
}

void TForm3::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}

QString TForm3::StatusPanel(int i) const
{
    return m_panels.value(i) ? m_panels.value(i)->text() : QString();
}

void TForm3::SetStatusPanel(int i, const QString &text)
{
    if (QLabel *panel = m_panels.value(i))
        panel->setText(text);
}

int TForm3::DayCount() const
{
    return m_grid->RowCount() - kFirstDayRow - 1;
}

void TForm3::Load()
{
    MakeForm();
    DispData();
    CHG = false;
}

void TForm3::MakeForm()
{
    // One connection for all the reading; a step redraws noticeably faster than with one
    // per lookup.
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();

    // The material of the box's text is the one shown, and the one "保存" stores.
    const QString name = m_comboBox->currentText();
    q.SetSql({QStringLiteral("select * from Zairyo where Zairyomei = :A")});
    q.SetText(QStringLiteral("A"), name);
    q.Open();
    if (q.Eof())
        m_zairyo->Clear();
    else
        m_zairyo->CopyFromQuery(q);
    q.Close();
    SetStatusPanel(0, QString::number(m_zairyo->ID()));
    m_shownName = name;

    const QDate first = m_frame->PlantDate();
    const QDate last = NextSimebi(first);
    const int days = static_cast<int>(first.daysTo(last)) + 1;
    m_grid->SetRowCount(days + kFirstDayRow + 1);
    for (int i = 0; i < days; ++i)
        m_grid->SetCells(0, kFirstDayRow + i, DateToStr(first.addDays(i)));
    m_grid->SetCells(0, kFirstDayRow + days, QStringLiteral("月計"));

    // The members in ID order (TKouseiin::MakeList), each name standing for the first
    // member that bears it.
    QStringList members;
    QHash<QString, TKouseiin> memberOf;
    q.SetSql({QStringLiteral("select * from Kouseiin order by ID")});
    q.Open();
    while (!q.Eof()) {
        TKouseiin member;
        member.CopyFromQuery(q);
        members.append(member.Kaisyamei());
        if (!memberOf.contains(member.Kaisyamei()))
            memberOf.insert(member.Kaisyamei(), member);
        q.Next();
    }
    q.Close();

    QList<Column> columns;
    q.SetSql({QStringLiteral("select * from Shiiresaki")});
    q.Open();
    while (!q.Eof()) {
        if (Occurs(name, q.FieldByName(QStringLiteral("HinmokuList")).AsString())) {
            const QString kousei = q.FieldByName(QStringLiteral("KouseiList")).AsString();
            const int supplierOrd = q.FieldByName(QStringLiteral("Ord")).AsInteger();
            const QString supplierId = QString::number(q.FieldByName(QStringLiteral("ID")).AsInteger());
            const QString supplier = q.FieldByName(QStringLiteral("Kaisyamei")).AsString();
            for (const QString &memberName : members) {
                if (!Occurs(memberName, kousei))
                    continue;
                const TKouseiin &member = memberOf[memberName];
                columns.append({Format("%.2d", member.Ord) + Format("%.3d", supplierOrd),
                                QString::number(member.ID()), member.Kaisyamei(), supplierId, supplier});
            }
        }
        q.Next();
    }
    q.Close();

    // Exchange sort on the key texts: equal keys keep the order this sort leaves them in.
    for (int i = 0; i + 1 < columns.size(); ++i)
        for (int j = i + 1; j < columns.size(); ++j)
            if (columns[i].key > columns[j].key)
                std::swap(columns[i], columns[j]);

    if (columns.isEmpty()) {
        m_grid->SetColCount(2);
        for (int row = kKeyRow; row <= kSupplierRow; ++row)
            m_grid->SetCells(1, row, QString());
        m_grid->SetColWidths(1, kMinColWidth);
        return;
    }
    m_grid->SetColCount(static_cast<int>(columns.size()) + 1);
    const QFontMetrics metrics(m_grid->font());
    for (int k = 0; k < columns.size(); ++k) {
        const Column &c = columns[k];
        const std::array<QString, 5> texts{c.key, c.memberId, c.member, c.supplierId, c.supplier};
        for (int row = kKeyRow; row <= kSupplierRow; ++row)
            m_grid->SetCells(k + 1, row, texts[row]);
        const int textWidth = qMax(metrics.horizontalAdvance(c.member), metrics.horizontalAdvance(c.supplier));
        m_grid->SetColWidths(k + 1, qMax(kMinColWidth, textWidth + 16));
    }
}

void TForm3::DispData()
{
    m_grid->ClearNormalCells();

    // The first column of each member-supplier pair, and the row of each day.
    QHash<QString, int> columnOf;
    for (int col = m_grid->ColCount() - 1; col >= 1; --col)
        columnOf.insert(m_grid->Cells(col, kMemberIdRow) + kTab + m_grid->Cells(col, kSupplierIdRow), col);
    QHash<QDate, int> rowOf;
    for (int row = kFirstDayRow + DayCount() - 1; row >= kFirstDayRow; --row)
        rowOf.insert(VbDateValue(m_grid->Cells(0, row)), row);

    const QDate first = m_frame->PlantDate();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Nyuka where (Hiduke between :A and :B) and ZairyoID = :C")});
    q.SetDate(QStringLiteral("A"), first);
    q.SetDate(QStringLiteral("B"), NextSimebi(first));
    q.SetInteger(QStringLiteral("C"), m_zairyo->ID());
    q.Open();
    while (!q.Eof()) {
        const QString pair = QString::number(q.FieldByName(QStringLiteral("KouseiID")).AsInteger()) + kTab
                             + QString::number(q.FieldByName(QStringLiteral("ShiiresakiID")).AsInteger());
        const int col = columnOf.value(pair, -1);
        const int row = rowOf.value(q.FieldByName(QStringLiteral("Hiduke")).AsDate(), -1);
        if (col >= 0 && row >= 0)
            m_grid->SetCells(col, row, Format("%1.2f", q.FieldByName(QStringLiteral("InValue")).AsCurrency()));
        q.Next();
    }
    Calc();
}

void TForm3::Calc()
{
    const int totalRow = kFirstDayRow + DayCount();
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        Currency sum;
        for (int row = kFirstDayRow; row < totalRow; ++row)
            sum += Currency::FromDouble(VbVal(m_grid->Cells(col, row)));
        m_grid->SetCells(col, totalRow, sum == Currency() ? QString() : Format("%1.2f", sum));
    }
}

void TForm3::PutData()
{
    // The month the grid shows, never the stored period read again: another program or
    // an export may have moved that meanwhile.
    const QDate first = m_frame->PlantDate();
    const QDate last = NextSimebi(first);

    // Every cell is read before the stored month is touched.
    struct Arrival {
        QDate day;
        int member;
        int supplier;
        double value;
    };
    QList<Arrival> arrivals;
    const int totalRow = kFirstDayRow + DayCount();
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        const QString memberId = m_grid->Cells(col, kMemberIdRow);
        const QString supplierId = m_grid->Cells(col, kSupplierIdRow);
        if (memberId.isEmpty() && supplierId.isEmpty())
            continue; // the placeholder of a material no supplier delivers
        for (int row = kFirstDayRow; row < totalRow; ++row) {
            const QString text = m_grid->Cells(col, row);
            if (text.isEmpty())
                continue;
            const double value = VbVal(text);
            // A figure the books cannot add up would make the month unreadable once stored.
            try {
                Currency::FromDouble(value);
            } catch (const AppError &) {
                m_grid->SetCol(col);
                m_grid->SetRow(row);
                throw AppError(QStringLiteral("%1 %2・%3 の「%4」は大きすぎて保存できません。"
                                              "直してから保存してください（保存済みのデータは変わっていません）。")
                                   .arg(m_grid->Cells(0, row), m_grid->Cells(col, kMemberRow),
                                        m_grid->Cells(col, kSupplierRow), text));
            }
            arrivals.append({VbDateValue(m_grid->Cells(0, row)), memberId.toInt(), supplierId.toInt(), value});
        }
    }
    const int zairyoId = m_zairyo->ID();
    if (zairyoId == 0 && !arrivals.isEmpty()) {
        throw AppError(QStringLiteral("材料名「%1」は登録されていないため保存できません。"
                                      "材料名を一覧から選んでください。")
                           .arg(m_shownName));
    }

    // One transaction: the month is replaced whole or, on any failure, left as stored.
    try {
        Fdc fdc = FdcCreate(DataPath());
        FdcQuery &q = fdc.Query();
        q.SetSql({QStringLiteral("delete from Nyuka where (ZairyoID = :A) and (Hiduke between :B and :C)")});
        q.SetInteger(QStringLiteral("A"), zairyoId);
        q.SetDate(QStringLiteral("B"), first);
        q.SetDate(QStringLiteral("C"), last);
        q.ExecSQL();

        q.SetSql({QStringLiteral(
            "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, Invalue) values (:B,:C,:D,:E,:F)")});
        for (const Arrival &a : arrivals) {
            q.SetDate(QStringLiteral("B"), a.day);
            q.SetInteger(QStringLiteral("C"), a.member);
            q.SetInteger(QStringLiteral("D"), a.supplier);
            q.SetInteger(QStringLiteral("E"), zairyoId);
            q.SetFloat(QStringLiteral("F"), a.value);
            q.ExecSQL();
        }
        fdc.Commit();
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("保存できませんでした。保存済みのデータは変わっていません。\n") + e.message());
    }
}

void TForm3::Save()
{
    PutData();
    CHG = false;
}

void TForm3::AskToSaveChanges()
{
    if (!CHG)
        return;
    if (AskToSave(this)) {
        PutData();
        CHG = false;
    }
}

QStringList TForm3::DropDownList()
{
    QStringList names;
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

void TForm3::ChooseZairyo(const QString &zairyomei)
{
    try {
        AskToSaveChanges();
    } catch (...) {
        // The grid still shows the earlier material and the edits; so does the box.
        m_comboBox->setEditText(m_shownName);
        throw;
    }
    m_comboBox->setEditText(zairyomei);
    m_zairyo->GetData(zairyomei);
    SetStatusPanel(0, QString::number(m_zairyo->ID()));
    m_grid->ClearNormalCells();
    Load();
}

void TForm3::reject()
{
    try {
        AskToSaveChanges();
    } catch (const std::exception &e) {
        // Nothing typed is dropped: the screen stays open with the edits.
        ShowErrorMessage(this, ErrorText(e));
        return;
    }
    QDialog::reject();
}
