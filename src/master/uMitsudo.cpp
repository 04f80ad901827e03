// The unit volume mass screen ("材料の単位体積質量").
#include "master/uMitsudo.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"
#include "platform/DropDownBox.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"
#include "platform/StringGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

// Row 0 is the caption row. SetFixedCols(2) below marks the ID and name columns as fixed, so the
// mass column is the only one meant for typing.
constexpr int kIdCol = 0;
constexpr int kNameCol = 1;
constexpr int kMassCol = 2;

// A typed mass as a number: an optional sign, digits with an optional decimal point
// (commas only between groups of three, as in 1,234.5) and an optional exponent, spaces
// around allowed. Anything else, and what the Float column cannot hold, is no mass.
std::optional<double> ReadMass(const QString &text)
{
    // A comma must be followed by exactly three digits: "1,234.5" matches, "1,23" does not. The
    // digit part may be empty, so this pattern alone also accepts ".", "-" or "e5".
    static const QRegularExpression number(QStringLiteral(
        "^[+-]?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.[0-9]*)?(?:[eE][+-]?[0-9]+)?$"));
    // This pattern closes that gap by requiring a digit before any exponent. ".5" and "5." pass,
    // while "." and ".e3" are refused.
    static const QRegularExpression digitBeforeExponent(QStringLiteral("^[^eE]*[0-9]"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch() || !digitBeforeExponent.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The commas are dropped before converting, so "1,234.5" is read as 1234.5. Surrounding spaces
    // were already trimmed away above.
    const double value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    // A value can be a finite double yet too large for the Float column. For example, "3.5e38" is
    // above FLT_MAX and is refused, just like an infinite or unparsed result.
    if (!ok || !std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return std::nullopt;
    return value;
}

} // namespace

TfMitsudo::TfMitsudo(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    // The stored year starts as the current plant year, and the year box shows it as "yyyy".
    m_date1 = PlantYearStart();
    m_yearBox->setEditText(FormatDateTime(QStringLiteral("yyyy"), m_date1));
    SetSyukkamei();
}

void TfMitsudo::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("材料の単位体積質量"), {336, 480});

    auto *yearLabel = new QLabel(QStringLiteral("年度"), this);
    yearLabel->setGeometry(12, 10, 72, 28);
    // The year list is built through this callback from the dates already stored in Mitsudo.
    m_yearBox = new TDropDownBox([this] { return StoredYears(); }, this);
    m_yearBox->setGeometry(88, 10, 100, 28);
    yearLabel->setBuddy(m_yearBox);
    connect(m_yearBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &year) { ChooseYear(year); }));

    auto *kubunLabel = new QLabel(QStringLiteral("材料区分"), this);
    kubunLabel->setGeometry(12, 44, 72, 28);
    // The class list comes from m_kubun. Choosing a class only records it as a setting (see
    // ChooseKubun); the grid does not change.
    m_kubunBox = new TDropDownBox(
        [this] {
            QStringList names;
            m_kubun.MakeList(names);
            return names;
        },
        this);
    m_kubunBox->setGeometry(88, 44, 236, 28);
    kubunLabel->setBuddy(m_kubunBox);
    connect(m_kubunBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseKubun(name); }));

    m_grid = new TStringGrid(this);
    m_grid->SetColCount(3);
    m_grid->SetRowCount(2);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(2);
    m_grid->SetColWidths(kIdCol, 24);
    m_grid->SetColWidths(kNameCol, 128);
    m_grid->SetColWidths(kMassCol, 128);
    m_grid->SetCells(kNameCol, 0, QStringLiteral("材料名"));
    m_grid->SetCells(kMassCol, 0, QStringLiteral("単位体積質量"));
    // The caption row is always left-aligned. In data rows only the name column is left-aligned,
    // so on row 3 the ID and the mass sit on the right.
    m_grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row > 0 && col != kNameCol)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };
    m_grid->SetEditing(true);
    m_grid->setGeometry(12, 80, 312, 324);

    m_registerButton = new QPushButton(QStringLiteral("登録"), this);
    m_registerButton->setGeometry(116, 412, 100, 32);
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));

    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(224, 412, 100, 32);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    m_statusBar = MakeStatusBar(this, 0, 0);
    const int statusHeight = m_statusBar->sizeHint().height();
    // The buttons end at 412 + 32 = 444, and 8 pixels of gap brings that to 452. In a 480-high
    // screen a status bar up to 28 high fits; a 30-high bar would give needed = 482, so the dialog
    // grows to 482.
    const int needed = m_registerButton->y() + m_registerButton->height() + 8 + statusHeight;
    if (needed > height())
        setFixedSize(width(), needed);
    PlaceAtBottom(m_statusBar);

    m_grid->setFocus();
}

void TfMitsudo::SetSyukkamei()
{
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();

    QList<QPair<int, QString>> names;
    // Names come in Ord order, so the grid rows follow the display order set elsewhere.
    q.SetSql({QStringLiteral("select * from syukkamei"), QStringLiteral("order by Ord")});
    q.Open();
    while (!q.Eof()) {
        names.append({q.FieldByName(QStringLiteral("ID")).AsInteger(),
                      q.FieldByName(QStringLiteral("Zairyomei")).AsString()});
        q.Next();
    }
    q.Close();

    m_grid->ClearNormalCells();
    // One extra row for the captions; with no shipping names the grid holds only the caption row.
    m_grid->SetRowCount(static_cast<int>(names.size()) + 1);
    for (int i = 0; i < names.size(); ++i) {
        m_grid->SetCells(kIdCol, i + 1, QString::number(names[i].first));
        m_grid->SetCells(kNameCol, i + 1, names[i].second);
    }

    q.SetSql({QStringLiteral("select * from Mitsudo where hiduke = :A")});
    // The masses shown are always those of the current plant year, not m_date1, so picking another
    // year does not reload the grid.
    q.SetDate(Param::A, PlantYearStart());
    q.Open();
    while (!q.Eof()) {
        // Rows are matched by ID text. A stored mass whose ZairyoID has no shipping name row is
        // skipped.
        const int row = FindRow(QString::number(q.FieldByName(QStringLiteral("ZairyoID")).AsInteger()));
        if (row >= 0)
            m_grid->SetCells(kMassCol, row, Format("%1.3f", q.FieldByName(QStringLiteral("Density")).AsFloat()));
        q.Next();
    }
    // The stated widths, or wider where a text needs it (an ID of two digits).
    m_grid->FitColumnWidths([](int col) { return col == kIdCol ? 24 : 128; }, 12);
}

int TfMitsudo::FindRow(const QString &id) const
{
    // The search covers only the data rows (1 to RowCount-1), so the caption row never matches.
    return m_grid->Model().FindRow(1, m_grid->RowCount() - 1, kIdCol, id);
}

QStringList TfMitsudo::StoredYears() const
{
    QStringList years;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // distinct applies to the whole date, so two stored dates in one calendar year would list that
    // year twice.
    q.SetSql({QStringLiteral("select distinct Hiduke from Mitsudo order by Hiduke")});
    q.Open();
    while (!q.Eof()) {
        years.append(FormatDateTime(QStringLiteral("yyyy"), q.FieldByName(QStringLiteral("Hiduke")).AsDate()));
        q.Next();
    }
    return years;
}

void TfMitsudo::ChooseYear(const QString &year)
{
    const QDate start = PlantYearStart();
    bool ok = false;
    // Spaces are trimmed first, so " 2021 " is read as 2021. Anything that is not an integer
    // throws before m_date1 is touched.
    const int y = year.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("「%1」は年ではありません。").arg(year));
    // The month and day come from the current plant year's first day. If that is 1 April 2023,
    // choosing "2021" gives 1 April 2021.
    m_date1 = EncodeDate(y, Month(start), Day(start));
}

void TfMitsudo::ChooseKubun(const QString &kubunmei)
{
    PutKeyValue(SettingName::LastKubun, kubunmei);
}

void TfMitsudo::Register()
{
    // Every mass is read before the year's rows are touched.
    struct Mass {
        int id;
        double value;
    };
    QList<Mass> masses;
    for (int row = 1; row < m_grid->RowCount(); ++row) {
        const QString text = m_grid->Cells(kMassCol, row);
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<double> value = ReadMass(text);
        if (!value) {
            // The offending cell becomes the current one before the throw, so the user lands on
            // the value to correct.
            m_grid->SetRow(row);
            m_grid->SetCol(kMassCol);
            throw AppError(QStringLiteral("「%1」の単位体積質量「%2」は数値として読めません。"
                                          "直してから登録してください（登録済みの値は変わっていません）。")
                               .arg(m_grid->Cells(kNameCol, row), text));
        }
        // The row's ID cell was written by SetSyukkamei from an integer, so toInt reads it back as
        // that ID.
        masses.append({m_grid->Cells(kIdCol, row).toInt(), *value});
    }

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Every stored row for the year is deleted before inserting, so a shipping name whose cell was
    // emptied loses its stored mass.
    q.SetSql({QStringLiteral("delete from Mitsudo where hiduke = :A")});
    q.SetDate(Param::A, m_date1);
    q.ExecSQL();

    // The insert text is set once; only the three parameters change from row to row.
    q.SetSql({QStringLiteral("insert into Mitsudo (Hiduke, ZairyoID, Density) values (:A, :B, :C)")});
    for (const Mass &mass : masses) {
        q.SetDate(Param::A, m_date1);
        q.SetInteger(Param::B, mass.id);
        q.SetFloat(Param::C, mass.value);
        q.ExecSQL();
    }
    // Nothing is committed until every insert has been executed.
    fdc.Commit();
}
