// Every save that replaces stored rows, refused by the database at each of its statements in
// turn (SaveFaults): the master stores, the order editors, the unit volume masses, the five
// input screens, the heavy-oil rewrite of the materials-used screen and the data copy's
// check. Each starts from the small test plant and types a little, so that every save runs
// few statements and every one of them is tried.
//
// Then every way an input screen fills its grid afresh from the database (a month step
// either way, another material, the redisplay after a save, a year step), refused at each
// of its statements in turn (SaveFaults::Refill).
#include "Fixtures.h"
#include "GuiTest.h"
#include "SaveFaults.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit14.h"
#include "input/Unit3.h"
#include "input/Unit5.h"
#include "input/Unit8.h"
#include "input/uEnergy.h"
#include "master/uEditKouseiin.h"
#include "master/uEditZairyo.h"
#include "master/uMitsudo.h"
#include "master/uShiiresaki.h"
#include "master/uZairyoKubun.h"
#include "master/uZairyoOrd.h"
#include "platform/DropDownBox.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "shell/uFileCopy.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using GuiTest::Retype;
using SaveFaults::Case;

// The program's database: the small test plant with the plant month and year given.
std::function<void(const QString &)> SmallPlant(const QString &month, const QStringList &statements = {})
{
    return [month, statements](const QString &file) {
        Fixtures::MakeSmallPlant(file);
        if (!statements.isEmpty())
            TestEnv::Execute(file, statements);
        const QDate first = QDate::fromString(month, "yyyy/MM");
        PutKeyValue(SettingName::PlantPeriod,
                    first.toString("yyyy/MM/dd") + '\t' + first.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
        PutKeyValue(SettingName::PlantYear, "2024/04/01\t2025/03/31");
    };
}

// The stored rows of table, the given columns, in the given order.
std::function<QList<QStringList>()> Table(const QString &table, const QStringList &columns, const QString &order)
{
    return [=] {
        return TestEnv::Select(DataPath(), QStringLiteral("select * from %1 order by %2").arg(table, order), columns);
    };
}

template <class Screen>
Screen &As(QWidget &screen)
{
    return static_cast<Screen &>(screen);
}

// Opens the screen active, as the main menu does.
template <class Screen>
std::unique_ptr<Screen> Open()
{
    auto screen = std::make_unique<Screen>();
    GuiTest::Activate(*screen);
    return screen;
}

void Click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void Choose(QComboBox *box, const QString &entry)
{
    box->setFocus();
    GuiTest::ChooseFromList(box, entry);
    // The offscreen platform leaves the closed list as the active window.
    QApplication::setActiveWindow(box->window());
}

QStringList Texts(const QList<QStringList> &rows)
{
    QStringList texts;
    for (const QStringList &row : rows)
        texts << row.join('|');
    return texts;
}

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Saving by a click on the screen's button.
template <class Screen>
std::function<void(QWidget &)> Press(QPushButton *(Screen::*button)() const)
{
    return [button](QWidget &screen) { Click((As<Screen>(screen).*button)()); };
}

// What a list of rows on a screen shows.
template <class Screen>
std::function<QStringList(QWidget &)> ListOf(QTreeWidget *(Screen::*list)() const)
{
    return [list](QWidget &screen) { return Texts(GuiTest::Rows((As<Screen>(screen).*list)())); };
}

// What the material screen shows: the ID and the boxes.
QStringList MaterialForm(QWidget &screen)
{
    const TfEditZairyo &d = As<TfEditZairyo>(screen);
    return {d.IdPanel(), d.KubunBox()->currentText(), d.SyukkameiBox()->currentText(),
            d.ZairyomeiBox()->currentText(), d.UnitBox()->currentText()};
}

// An order editor with the list's row moved by the button.
template <class Screen>
std::function<std::unique_ptr<QWidget>()> Move(int row, QPushButton *(Screen::*button)() const)
{
    return [row, button]() -> std::unique_ptr<QWidget> {
        auto screen = Open<Screen>();
        GuiTest::ClickRow(screen->List(), row);
        Click((screen.get()->*button)());
        return screen;
    };
}

// What the grid of an input screen shows.
QStringList GridOf(QWidget &screen)
{
    return As<TInputScreen>(screen).Grid()->GridText().split('\n');
}

// An input screen on the plant month, with the cells typed (column, row, text).
struct Typed {
    int col;
    int row;
    QString text;
};
template <class Screen>
std::function<std::unique_ptr<QWidget>()> TypeInto(const QList<Typed> &cells)
{
    return [cells]() -> std::unique_ptr<QWidget> {
        auto screen = Open<Screen>();
        for (const Typed &cell : cells)
            GuiTest::TypeInCell(screen->Grid(), cell.col, cell.row, cell.text);
        return screen;
    };
}

// The small plant shown in May 2024, with heavy oil (shipping name 4, material 4): in April
// 東邦建設 shipped V 60 and 北陸道路 R 40; the stock went from 10 to 30 with 100 arriving, so the
// month used 80, which is not shared out yet.
void HeavyOilPlant(const QString &file)
{
    SmallPlant("2024/05", {
        "insert into Syukkamei (ID, Zairyomei, Ord) values (4, '重油', 3)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, UnitName, Ord) values (4, 6, 'A重油', '重油', 'kl', 0)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 60)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, -3, 40)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (4, '2024-04-01', 10)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (4, '2024-05-01', 30)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 3, 2, 4, 100)",
    })(file);
}

// The month the materials-used screen shows and its grid, but the heavy oil: a refused
// rewrite shows it as stored.
QStringList MonthWithoutHeavyOil(QWidget &screen)
{
    const TForm5 &form = As<TForm5>(screen);
    QStringList shown{form.Frame()->Caption()};
    for (int row = 0; row < form.Grid()->RowCount(); ++row)
        for (int col = 0; col < form.Grid()->ColCount(); ++col)
            if (col != form.HeavyOilCol())
                shown << form.Grid()->Cells(col, row);
    return shown;
}

// The data copy's target folder, new for every run.
QString g_copyFolder;

const QStringList kMaterialColumns{"ID", "ZairyoKubun", "Zairyomei", "Syukkamei", "Bunpai", "UnitName", "MotoID", "Ord"};
const QStringList kSupplierColumns{"ID", "Kaisyamei", "Renrakusaki", "HinmokuList", "KouseiList", "Ord"};

const QList<Case> kCases{
    {.name = "material classes (登録)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfZairyoKubun>();
             Retype(screen->NameEdit(), "改質材");
             Click(screen->AddButton());
             screen->SelectRow(0);
             Click(screen->DownButton());
             return screen;
         },
     .save = Press(&TfZairyoKubun::RegisterButton),
     .stored = Table("ZairyoKubun", {"ID", "Kubunmei", "Ord"}, "ID"),
     .shown = [](QWidget &screen) { return As<TfZairyoKubun>(screen).Names(); }},

    {.name = "material and shipping name (登録)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfEditZairyo>();
             Choose(screen->KubunBox(), "骨材");
             Retype(screen->SyukkameiBox(), "7号砕石");
             Retype(screen->ZairyomeiBox(), "7号砕石A");
             Retype(screen->UnitBox(), "t");
             return screen;
         },
     .save = Press(&TfEditZairyo::RegisterButton),
     .stored =
         [] {
             return Table("Zairyo", kMaterialColumns, "ID")() + Table("Syukkamei", {"ID", "Zairyomei", "Ord"}, "ID")();
         },
     .shown = MaterialForm},

    {.name = "material renamed by its ID (更新)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfEditZairyo>();
             Choose(screen->ZairyomeiBox(), "6号砕石");
             Retype(screen->ZairyomeiBox(), "6号砕石B");
             Retype(screen->UnitBox(), "m3");
             return screen;
         },
     .save = [](QWidget &screen) { As<TfEditZairyo>(screen).MenuItem("更新")->trigger(); },
     .stored = Table("Zairyo", kMaterialColumns, "ID"),
     .shown = MaterialForm},

    {.name = "supplier (登録)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfShiiresaki>();
             Retype(screen->NameBox(), "能登砂利");
             Retype(screen->ContactEdit(), "0768-00-0000");
             Choose(screen->MaterialBox(), "スクリーニングス");
             Click(screen->AddMaterialButton());
             Choose(screen->MemberBox(), "南海舗装");
             Click(screen->AddMemberButton());
             return screen;
         },
     .save = Press(&TfShiiresaki::RegisterButton),
     .stored = Table("Shiiresaki", kSupplierColumns, "ID"),
     .shown =
         [](QWidget &screen) {
             const TfShiiresaki &d = As<TfShiiresaki>(screen);
             return QStringList{d.NameBox()->currentText(), d.ContactEdit()->text()} + Items(d.MaterialList()) +
                    Items(d.MemberList());
         }},

    {.name = "JV members and their order (登録)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfEditKouseiin>();
             Retype(screen->JvNameEdit(), "東邦・北陸・南海JV");
             GuiTest::ClickRow(screen->List(), 2);
             Click(screen->UpButton());
             return screen;
         },
     .save = Press(&TfEditKouseiin::RegisterButton),
     // The JV's name and start month are stored with the members, or not at all.
     .stored =
         [] {
             return Table("Kouseiin", {"ID", "Kaisyamei", "Invest", "Prop", "Ord"}, "ID")()
                    << QStringList{GetKeyValue(SettingName::JvName), GetKeyValue(SettingName::StartMonth)};
         },
     .shown = ListOf(&TfEditKouseiin::List)},

    {.name = "JV member (追加)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TfEditKouseiin>();
             Retype(screen->NameEdit(), "能登建設");
             Retype(screen->InvestEdit(), "10");
             Retype(screen->PropEdit(), "5");
             return screen;
         },
     .save = Press(&TfEditKouseiin::StoreButton),
     .stored = Table("Kouseiin", {"ID", "Kaisyamei", "Invest", "Prop", "Ord"}, "ID"),
     .shown =
         [](QWidget &screen) {
             const TfEditKouseiin &d = As<TfEditKouseiin>(screen);
             return QStringList{d.NameEdit()->text(), d.InvestEdit()->text(), d.PropEdit()->text()} +
                    Texts(GuiTest::Rows(d.List()));
         }},

    {.name = "material order (確定)",
     .prepare = SmallPlant("2024/04"),
     .openAndType = Move(2, &TfZairyoOrd::UpButton),
     .save = Press(&TfZairyoOrd::ConfirmButton),
     .stored = Table("Zairyo", kMaterialColumns, "ID"),
     .shown = ListOf(&TfZairyoOrd::List)},

    {.name = "shipping name order (確定)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             auto screen = Open<TForm13>();
             GuiTest::ClickRow(screen->List(), 0);
             Click(screen->DownButton());
             GuiTest::ClickRow(screen->List(), 2);
             Retype(screen->NameEdit(), "スクリーニングス2.5");
             Click(screen->CorrectButton());
             return screen;
         },
     .save = Press(&TForm13::ConfirmButton),
     .stored = Table("Syukkamei", {"ID", "Zairyomei", "Ord"}, "ID"),
     .shown = ListOf(&TForm13::List)},

    {.name = "supplier order (登録)",
     .prepare = SmallPlant("2024/04"),
     .openAndType = Move(0, &TForm4::DownButton),
     .save = Press(&TForm4::RegisterButton),
     .stored = Table("Shiiresaki", kSupplierColumns, "ID"),
     .shown = ListOf(&TForm4::List)},

    {.name = "unit volume masses (登録)",
     .prepare = SmallPlant("2024/04", {"insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2024-04-01', 1, 1.02)",
                                       "insert into Mitsudo (Hiduke, ZairyoID, Density) values ('2023-04-01', 2, 2.5)"}),
     .openAndType =
         [] {
             auto screen = Open<TfMitsudo>();
             GuiTest::TypeInCell(screen->Grid(), 2, 2, "2.65");
             GuiTest::TypeInCell(screen->Grid(), 2, 3, "2.6");
             return screen;
         },
     .save = Press(&TfMitsudo::RegisterButton),
     .stored = Table("Mitsudo", {"Hiduke", "ZairyoID", "Density"}, "Hiduke, ZairyoID"),
     .shown = [](QWidget &screen) { return As<TfMitsudo>(screen).Grid()->GridText().split('\n'); }},

    {.name = "arrivals (TForm3 保存)",
     // 6号砕石 first in display order, so the screen opens on it.
     .prepare = SmallPlant("2024/04", {"update Zairyo set Ord = 5 where ID <> 2"}),
     .openAndType = TypeInto<TForm3>({{1, TForm3::kFirstDayRow, "12.5"}, {3, TForm3::kFirstDayRow + 9, "4"}}),
     .save = Press(&TInputScreen::SaveButton),
     .stored = Table("Nyuka", {"Hiduke", "KouseiID", "ShiiresakiID", "ZairyoID", "InValue"},
                     "Hiduke, ZairyoID, KouseiID, ShiiresakiID"),
     .shown = GridOf},

    {.name = "materials used (TForm5 登録)",
     .prepare = SmallPlant("2024/04", {"insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 3, -4, 7)"}),
     .openAndType = TypeInto<TForm5>({{TForm5::kVCol, TForm5::kFirstMemberRow, "60"},
                                      {TForm5::kRCol, TForm5::kFirstMemberRow + 1, "40"},
                                      {TForm5::kFirstNameCol, TForm5::kFirstMemberRow, "2.5"}}),
     .save = Press(&TInputScreen::SaveButton),
     .stored = Table("ZairyoShiyou", {"Hiduke", "KID", "ZID", "VAL"}, "Hiduke, KID, ZID"),
     .shown = GridOf},

    {.name = "opening stock (TForm8 登録)",
     .prepare = SmallPlant("2024/04", {"insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-04-01', 50)",
                                       "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-05-01', 8)"}),
     .openAndType = TypeInto<TForm8>({{2, TForm8::kFirstDateRow, "55"}, {1, TForm8::kFirstDateRow + 1, "7.5"}}),
     .save = Press(&TInputScreen::SaveButton),
     .stored = Table("Zaiko", {"ZairyoID", "Hiduke", "Stock"}, "Hiduke, ZairyoID"),
     .shown = GridOf},

    {.name = "previous year's mix (TForm14, stored on close)",
     .prepare = SmallPlant("2024/05", {"insert into GozaiSyukka (Hiduke, KID, Data) values ('2023-04-01', 3, "
                                       "'3\t南海舗装\t5\t5\t10\t1')"}),
     .openAndType = TypeInto<TForm14>({{TForm14::kVCol, 1, "600"}, {TForm14::kRCol, 2, "40"}}),
     .save = Press(&TInputScreen::CloseButton),
     .stored = Table("GozaiSyukka", {"Hiduke", "KID", "Data"}, "Hiduke, KID"),
     .shown = GridOf},

    {.name = "meters (TfEnergy 登録)",
     .prepare = SmallPlant("2024/06", {"insert into Energy (Hiduke, Data) values ('2024-05-01', '1\t2\t1')"}),
     .openAndType = TypeInto<TfEnergy>({{TfEnergy::kVStart, TfEnergy::kFirstMonthRow, "1000"},
                                        {TfEnergy::kVEnd, TfEnergy::kFirstMonthRow, "1200"}}),
     .save = Press(&TInputScreen::SaveButton),
     .stored = Table("Energy", {"Hiduke", "Data"}, "Hiduke"),
     .shown = GridOf},

    // Showing April (a step back from May) works out its heavy oil and stores the members'
    // shares. A refused rewrite leaves April shown with the heavy oil as stored; a month
    // that cannot be read is not stepped to, so May stays.
    {.name = "heavy-oil rewrite (TForm5 ◀)",
     .prepare = HeavyOilPlant,
     .openAndType = [] { return std::unique_ptr<QWidget>(Open<TForm5>()); },
     .save = [](QWidget &screen) { Click(As<TForm5>(screen).Frame()->PreviousButton()); },
     .stored = Table("ZairyoShiyou", {"Hiduke", "KID", "ZID", "VAL"}, "Hiduke, KID, ZID"),
     .shown = MonthWithoutHeavyOil,
     // April again: from May, or away and back when a refused rewrite left April shown.
     .saveAgain =
         [](QWidget &screen) {
             TFrame6 *frame = As<TForm5>(screen).Frame();
             if (frame->PlantDate() == QDate(2024, 4, 1))
                 Click(frame->NextButton());
             Click(frame->PreviousButton());
         }},

    // The copy is checked by opening it under its temporary name; the dialog closes after
    // a failure as after a copy.
    {.name = "data copy (実行)",
     .prepare = SmallPlant("2024/04"),
     .openAndType =
         [] {
             g_copyFolder = TestEnv::NewFolder("copy");
             auto screen = Open<TfFileCopy>();
             Retype(screen->TargetEdit(), g_copyFolder + "/BACKUP.FDB");
             return screen;
         },
     .save = [](QWidget &screen) { As<TfFileCopy>(screen).RunButton()->click(); },
     .stored =
         [] {
             QList<QStringList> files;
             for (const QString &name : QDir(g_copyFolder).entryList(QDir::Files | QDir::Hidden))
                 files << QStringList{name} +
                              TestEnv::Select(g_copyFolder + '/' + name, "select count(*) as N from Kouseiin", {"N"})[0];
             return files;
         },
     .shown =
         [](QWidget &screen) {
             const TfFileCopy &d = As<TfFileCopy>(screen);
             return QStringList{d.SourceEdit()->text(), d.TargetEdit()->text()};
         },
     .closesOnFailure = true},
};

// What an input screen shows: the month it names (also as the settings hold the plant
// month and year), or the two years of TForm14; the material of TForm3; the grid.
QStringList Showing(QWidget &screen)
{
    const auto &input = As<TInputScreen>(screen);
    QStringList shown;
    if (const TFrame6 *frame = input.Frame())
        shown << frame->Caption() << GetKeyValue(SettingName::PlantPeriod) << GetKeyValue(SettingName::PlantYear);
    if (const auto *form3 = qobject_cast<const TForm3 *>(&input))
        shown << form3->ComboBox1()->currentText() << form3->StatusPanel(0);
    if (const auto *form14 = qobject_cast<const TForm14 *>(&input))
        shown << form14->CurrentYearText() << form14->PreviousYearText();
    return shown + GridOf(screen);
}

// The frame's "◀" or "▶", answering the unsaved-changes question with "いいえ".
std::function<void(QWidget &)> Step(QPushButton *(TFrame6::*button)() const)
{
    return [button](QWidget &screen) {
        GuiTest::AnswerSavePrompts({false}, [&] { Click((As<TInputScreen>(screen).Frame()->*button)()); });
    };
}

const auto kArrivals = Table("Nyuka", {"Hiduke", "KouseiID", "ShiiresakiID", "ZairyoID", "InValue"},
                             "Hiduke, ZairyoID, KouseiID, ShiiresakiID");
const auto kUsed = Table("ZairyoShiyou", {"Hiduke", "KID", "ZID", "VAL"}, "Hiduke, KID, ZID");
const auto kSnapshots = Table("GozaiSyukka", {"Hiduke", "KID", "Data"}, "Hiduke, KID");

// The small plant in April 2024 with 6号砕石 first in display order (so the arrivals screen
// opens on it), materials used in March, April and May, recorded shipments in the plant
// year 2024 and a stored snapshot of 2022.
const auto kRefillPlant = SmallPlant(
    "2024/04", {"update Zairyo set Ord = 5 where ID <> 2",
                "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-03-01', 2, -3, 40)",
                "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 3, -4, 7)",
                "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 3, 1.5)",
                "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-05-01', 1, -4, 60)",
                "insert into GozaiSyukka (Hiduke, KID, Data) values ('2022-04-01', 3, '3\t南海舗装\t5\t5\t10\t1')"});

const QList<SaveFaults::Refill> kRefills{
    {.name = "arrivals (TForm3 ▶)",
     .prepare = kRefillPlant,
     .open = [] { return std::unique_ptr<QWidget>(Open<TForm3>()); },
     .refill = Step(&TFrame6::NextButton),
     .stored = kArrivals,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    // Back into the plant year before; the typing, declined at the question, is still
    // shown and still counts as changed.
    {.name = "arrivals, typed and declined (TForm3 ◀)",
     .prepare = kRefillPlant,
     .open = TypeInto<TForm3>({{3, TForm3::kFirstDayRow + 1, "7"}}),
     .refill = Step(&TFrame6::PreviousButton),
     .stored = kArrivals,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    // As a pick from the material box's list does once the list is open.
    {.name = "arrivals, another material (TForm3 材料名)",
     .prepare = kRefillPlant,
     .open = TypeInto<TForm3>({{1, TForm3::kFirstDayRow, "11"}}),
     .refill =
         [](QWidget &screen) {
             GuiTest::AnswerSavePrompts({false}, [&] { emit As<TForm3>(screen).ComboBox1()->Chosen("スクリーニングス"); });
         },
     .stored = kArrivals,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    {.name = "materials used (TForm5 ◀)",
     .prepare = kRefillPlant,
     .open = [] { return std::unique_ptr<QWidget>(Open<TForm5>()); },
     .refill = Step(&TFrame6::PreviousButton),
     .stored = kUsed,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    {.name = "materials used, typed and declined (TForm5 ▶)",
     .prepare = kRefillPlant,
     .open = TypeInto<TForm5>({{TForm5::kRCol, TForm5::kFirstMemberRow + 1, "40"}}),
     .refill = Step(&TFrame6::NextButton),
     .stored = kUsed,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    // The save lands; the month shown again after it cannot be read.
    {.name = "materials used, redisplay after the save (TForm5 登録)",
     .prepare = kRefillPlant,
     .open = TypeInto<TForm5>({{TForm5::kVCol, TForm5::kFirstMemberRow, "60"},
                               {TForm5::kFirstNameCol, TForm5::kFirstMemberRow + 2, "2.5"}}),
     .refill = Press(&TInputScreen::SaveButton),
     .stored = kUsed,
     .shown = Showing,
     .save = Press(&TInputScreen::SaveButton)},

    // From 2023 (shipments recorded in March 2024) to 2022 (its stored snapshot); closing
    // stores the year shown.
    {.name = "previous year's mix, typed (TForm14 ◀)",
     .prepare = kRefillPlant,
     .open = TypeInto<TForm14>({{TForm14::kVCol, 1, "600"}}),
     .refill = Press(&TForm14::PreviousButton),
     .stored = kSnapshots,
     .shown = Showing,
     .save = Press(&TInputScreen::CloseButton)},

    // To 2024, whose shipments are recorded.
    {.name = "previous year's mix (TForm14 ▶)",
     .prepare = kRefillPlant,
     .open = [] { return std::unique_ptr<QWidget>(Open<TForm14>()); },
     .refill = Press(&TForm14::NextButton),
     .stored = kSnapshots,
     .shown = Showing,
     .save = Press(&TInputScreen::CloseButton)},
};

} // namespace

namespace SaveFaults {
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name.toStdString();
}
void PrintTo(const Refill &c, std::ostream *os)
{
    *os << c.name.toStdString();
}
} // namespace SaveFaults

namespace {

class SaveFaultsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SaveFaultsTest, EveryRefusedStatementLeavesTheRowsTheTypingAndTheNextSave)
{
    RecordProperty("statements", SaveFaults::Check(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaultsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

class RefillFaultsTest : public ::testing::TestWithParam<SaveFaults::Refill> {};

TEST_P(RefillFaultsTest, EveryRefusedReadLeavesTheScreenTheRowsAndTheNextSave)
{
    RecordProperty("statements", SaveFaults::Check(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Refills, RefillFaultsTest, ::testing::ValuesIn(kRefills),
                         [](const ::testing::TestParamInfo<SaveFaults::Refill> &info) { return std::to_string(info.index); });

} // namespace
