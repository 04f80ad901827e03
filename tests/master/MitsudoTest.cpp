// Tests of the unit volume mass screen (TfMitsudo) on a real database file: typing masses
// into the grid and finding them again, the store replacing one year's rows only, storing
// under another year, masses that are not numbers refused with the stored year intact,
// and the remembered material class.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Zairyo.h"
#include "master/uMitsudo.h"
#include "platform/DropDownBox.h"
#include "platform/StringGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace {

// A stored Mitsudo row; Density is a single-precision column, so it is compared in
// thousandths (what the screen shows).
struct MassRow {
    QDate hiduke;
    int zairyoId;
    qint64 thousandths;
    friend bool operator==(const MassRow &, const MassRow &) = default;
    friend bool operator<(const MassRow &a, const MassRow &b)
    {
        return std::tuple(a.hiduke.toJulianDay(), a.zairyoId, a.thousandths) <
               std::tuple(b.hiduke.toJulianDay(), b.zairyoId, b.thousandths);
    }
    friend void PrintTo(const MassRow &r, std::ostream *os)
    {
        *os << "{" << r.hiduke.toString(Qt::ISODate).toStdString() << ", " << r.zairyoId << ", "
            << r.thousandths << "}";
    }
};
using MassRows = std::set<MassRow>;

const QDate kYear2024(2024, 4, 1);
const QDate kYear2023(2023, 4, 1);

using GuiTest::Activate;

// Opens the box's list and picks entry with the keyboard.
void ChooseFromList(QComboBox *box, const QString &entry)
{
    GuiTest::ChooseFromList(box, entry);
    // The offscreen platform leaves the closed list as the active window.
    QApplication::setActiveWindow(box->window());
    QCoreApplication::processEvents();
}

// The grid's rows below the header: ID, name, mass.
QList<QStringList> GridRows(const TStringGrid &grid)
{
    QList<QStringList> rows;
    for (int row = 1; row < grid.RowCount(); ++row)
        rows.append({grid.Cells(0, row), grid.Cells(1, row), grid.Cells(2, row)});
    return rows;
}

// Shipping names 6号砕石 (ID 1), 7号砕石 (2) and 細砂 (3), made by saving four materials
// (two share 6号砕石), then ordered 細砂, 6号砕石, 7号砕石. Plant year 2024/04/01-2025/03/31.
class Mitsudo : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
        m_file = TestEnv::UseNewDatabase(QStringLiteral("mitsudo"));

        const struct {
            const char *name;
            int kubun;
            const char *syukkamei;
        } materials[] = {
            {"6号砕石(北陸)", 3, "6号砕石"},
            {"7号砕石", 3, "7号砕石"},
            {"6号砕石(加賀)", 3, "6号砕石"},
            {"細砂", 4, "細砂"},
        };
        for (const auto &m : materials) {
            TZairyo zairyo;
            zairyo.SetZairyomei(QString::fromUtf8(m.name));
            zairyo.ZairyoKubun = m.kubun;
            zairyo.Syukkamei = QString::fromUtf8(m.syukkamei);
            zairyo.UnitName = "t";
            zairyo.PutData();
        }
        TestEnv::Execute(m_file, {"update Syukkamei set ORD = 1 where Zairyomei = '6号砕石'",
                                  "update Syukkamei set ORD = 2 where Zairyomei = '7号砕石'",
                                  "update Syukkamei set ORD = 0 where Zairyomei = '細砂'"});
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void Store(const MassRows &rows) const
    {
        QStringList statements;
        for (const MassRow &r : rows)
            statements.append(QString("insert into Mitsudo (Hiduke, ZairyoID, Density) values ('%1', %2, %3)")
                                  .arg(r.hiduke.toString(Qt::ISODate))
                                  .arg(r.zairyoId)
                                  .arg(r.thousandths / 1000.0));
        TestEnv::Execute(m_file, statements);
    }

    MassRows Stored() const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Mitsudo"});
        q.Open();
        MassRows rows;
        while (!q.Eof()) {
            EXPECT_TRUE(q.FieldByName("ID").IsNull());
            rows.insert({q.FieldByName("Hiduke").AsDate(), q.FieldByName("ZairyoID").AsInteger(),
                         qRound64(q.FieldByName("Density").AsFloat() * 1000)});
            q.Next();
        }
        return rows;
    }

    QString m_file;
};

TEST_F(Mitsudo, TypedMassesAreStoredForThePlantYearAndShownAgainWithThreeDecimals)
{
    auto dialog = std::make_unique<TfMitsudo>();
    EXPECT_EQ(dialog->windowTitle(), "材料の単位体積質量");
    EXPECT_EQ(dialog->YearBox()->currentText(), "2024");
    EXPECT_EQ(dialog->Date1(), kYear2024);
    TStringGrid &grid = *dialog->Grid();
    EXPECT_EQ((QStringList{grid.Cells(0, 0), grid.Cells(1, 0), grid.Cells(2, 0)}),
              (QStringList{"", "材料名", "単位体積質量"}));
    EXPECT_EQ((QList<int>{grid.ColWidths(0), grid.ColWidths(1), grid.ColWidths(2)}), (QList<int>{24, 128, 128}));
    // One row per shipping name, in their order, however many materials share one.
    EXPECT_EQ(GridRows(grid), (QList<QStringList>{{"3", "細砂", ""}, {"1", "6号砕石", ""}, {"2", "7号砕石", ""}}));

    Activate(*dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTableView *body = grid.findChild<QTableView *>("body");
    ASSERT_TRUE(body);
    body->setFocus();
    grid.SetCol(2);
    grid.SetRow(1);
    auto type = [](const QString &text) {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };
    type("1.65");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    type("2.7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The last one is still being typed when "登録" is clicked: the click takes it in.
    type("2.684");
    QTest::mouseClick(dialog->RegisterButton(), Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialog->isVisible()); // "登録" keeps the screen open
    EXPECT_EQ(Stored(), (MassRows{{kYear2024, 3, 1650}, {kYear2024, 1, 2700}, {kYear2024, 2, 2684}}));

    // "閉じる" stores nothing.
    grid.SetCol(2);
    grid.SetRow(1);
    type("9");
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    EXPECT_EQ(Stored(), (MassRows{{kYear2024, 3, 1650}, {kYear2024, 1, 2700}, {kYear2024, 2, 2684}}));

    TfMitsudo reopened;
    EXPECT_EQ(GridRows(*reopened.Grid()),
              (QList<QStringList>{{"3", "細砂", "1.650"}, {"1", "6号砕石", "2.700"}, {"2", "7号砕石", "2.684"}}));
}

TEST_F(Mitsudo, StoreReplacesTheYearsRowsAndLeavesOtherYearsAlone)
{
    const MassRows year2023{{kYear2023, 1, 2400}, {kYear2023, 2, 2550}, {kYear2023, 3, 1400}};
    Store(year2023);
    // 99 is no shipping name: not shown, and gone with the rest of the year on "登録".
    Store({{kYear2024, 1, 2500}, {kYear2024, 2, 2600}, {kYear2024, 3, 1500}, {kYear2024, 99, 1000}});

    TfMitsudo dialog;
    TStringGrid &grid = *dialog.Grid();
    EXPECT_EQ(GridRows(grid),
              (QList<QStringList>{{"3", "細砂", "1.500"}, {"1", "6号砕石", "2.500"}, {"2", "7号砕石", "2.600"}}));

    grid.SetCells(2, 1, "1.55");
    grid.SetCells(2, 3, "   "); // emptied (only spaces left): no row for 7号砕石
    dialog.Register();

    MassRows expected = year2023;
    expected.insert({{kYear2024, 3, 1550}, {kYear2024, 1, 2500}});
    EXPECT_EQ(Stored(), expected);

    // Emptying every cell removes the year.
    grid.SetCells(2, 1, "");
    grid.SetCells(2, 2, "");
    dialog.Register();
    EXPECT_EQ(Stored(), year2023);
}

TEST_F(Mitsudo, APickedYearTakesTheShownValuesAndTheGridStaysAsItIs)
{
    Store({{kYear2023, 1, 2400}, {QDate(2021, 4, 1), 1, 2300}});
    Store({{kYear2024, 1, 2500}, {kYear2024, 3, 1500}});

    TfMitsudo dialog;
    Activate(dialog);
    ChooseFromList(dialog.YearBox(), "2023");
    // Only years with stored values are offered.
    EXPECT_EQ(GuiTest::Entries(dialog.YearBox()), (QStringList{"2021", "2023", "2024"}));
    EXPECT_EQ(dialog.Date1(), kYear2023);
    EXPECT_EQ(GridRows(*dialog.Grid()),
              (QList<QStringList>{{"3", "細砂", "1.500"}, {"1", "6号砕石", "2.500"}, {"2", "7号砕石", ""}}));

    dialog.Grid()->SetCells(2, 3, "2.61");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    EXPECT_EQ(Stored(), (MassRows{{QDate(2021, 4, 1), 1, 2300},
                                  {kYear2023, 3, 1500},
                                  {kYear2023, 1, 2500},
                                  {kYear2023, 2, 2610},
                                  {kYear2024, 1, 2500},
                                  {kYear2024, 3, 1500}}));

    // A picked year keeps the month and day of the plant year's first day.
    PutKeyValue("プラント年度", "2024/07/21\t2025/07/20");
    dialog.ChooseYear("2021");
    EXPECT_EQ(dialog.Date1(), QDate(2021, 7, 21));
}

TEST_F(Mitsudo, MassesAreReadAsPlainNumbers)
{
    const struct {
        const char *typed;
        qint64 thousandths;
    } cases[] = {
        {"2.5", 2500}, {" 2.5 ", 2500}, {"3", 3000},     {"3.", 3000},     {".5", 500},
        {"+0.5", 500}, {"-1", -1000},   {"1,234.5", 1234500}, {"1.5e2", 150000}, {"0", 0},
    };
    TfMitsudo dialog;
    for (const auto &c : cases) {
        dialog.Grid()->SetCells(2, 2, QString::fromUtf8(c.typed));
        dialog.Register();
        EXPECT_EQ(Stored(), (MassRows{{kYear2024, 1, c.thousandths}})) << c.typed;
    }
}

TEST_F(Mitsudo, AMassThatIsNoNumberIsRefusedNamingTheRowAndNothingStoredIsLost)
{
    const MassRows stored{{kYear2024, 1, 2500}, {kYear2024, 2, 2600}, {kYear2024, 3, 1500}};
    Store(stored);
    // Each would have been read as 0 (or as something else than typed), or cannot be held.
    const char *refused[] = {"abc", "1.2.3", "2,35", "12-3", "-", ".", "2.5t", "２．５", "1e999", "nan"};

    TfMitsudo dialog;
    Activate(dialog);
    TStringGrid &grid = *dialog.Grid();
    for (const char *typed : refused) {
        const QString text = QString::fromUtf8(typed);
        grid.SetCells(2, 1, "9.99"); // a valid change before the bad row must not land either
        grid.SetCells(2, 3, text);
        grid.SetRow(2);
        QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);

        const auto messages = TestEnv::TakeMessages();
        ASSERT_EQ(messages.size(), 1) << typed;
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains("「7号砕石」")) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(text)) << typed;
        EXPECT_EQ(Stored(), stored) << typed;
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 3)) << typed; // the cell to correct
        EXPECT_EQ(grid.Cells(2, 3), text); // what was typed stays to be corrected
    }
}

TEST_F(Mitsudo, AClassPickedFromTheListIsRemembered)
{
    TfMitsudo dialog;
    Activate(dialog);
    EXPECT_EQ(dialog.KubunBox()->currentText(), "");
    ChooseFromList(dialog.KubunBox(), "砂");
    EXPECT_EQ(GuiTest::Entries(dialog.KubunBox()), (QStringList{"アスファルト", "石粉", "骨材", "砂", "再生骨材", "重油",
                                                     "特殊資材", "改質アスファルト"}));
    EXPECT_EQ(GetKeyValue("プラント最終材料区分"), "砂");
    // The class does not narrow the grid.
    EXPECT_EQ(dialog.Grid()->RowCount(), 4);
}

} // namespace
