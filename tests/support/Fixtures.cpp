/*
 * Builds test databases and settings for the report, import and chart tests. MakeSmallPlant saves
 * master rows through the program's own record classes, then fixes their order columns and adds
 * arrivals with raw SQL through TestEnv. StartReportTest and UseSampleYear clear the settings and
 * point the program at a fresh database. ChartYear only returns statements, which the caller runs.
 * StoredMembers and ArrivalsAndImports read stored rows back so tests can compare them.
 */
#include "Fixtures.h"

#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"
#include "tools/DemoData.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Fixtures {

namespace {

// Saves one member the way the program saves it. The Nyuka rows in MakeSmallPlant refer to members
// by ID, so the call order there decides which member each arrival belongs to.
void Member(const QString &name, double invest)
{
    TKouseiin member;
    member.AssignKaisyamei(name);
    member.Invest = Currency::FromDouble(invest);
    member.PutData();
}

// Links materials and members by name, not by ID. In MakeSmallPlant the suppliers are saved before
// the materials they list.
void Supplier(const QString &name, const QStringList &materials, const QStringList &members)
{
    TShiiresaki supplier;
    supplier.AssignKaisyamei(name);
    supplier.AtsukaiList = materials;
    supplier.KouseiList = members;
    supplier.PutData();
}

// Each material gets the unit "t". kubun goes into ZairyoKubun as a class number, and shipping is
// the shipping name it is grouped under.
void Material(const QString &name, int kubun, const QString &shipping)
{
    TZairyo material;
    material.SetZairyomei(name);
    material.ZairyoKubun = kubun;
    material.Syukkamei = shipping;
    material.UnitName = QStringLiteral("t");
    material.PutData();
}

} // namespace

void MakeSmallPlant(const QString &file)
{
    // The schema must exist before SetDataPath makes the file current. PutData takes no file
    // argument, so every save below goes to whatever path was set here.
    CheckDatabaseFile(file);
    SetDataPath(file);

    Member(QStringLiteral("東邦建設"), 50);
    Member(QStringLiteral("北陸道路"), 30);
    Member(QStringLiteral("南海舗装"), 20);
    Supplier(QStringLiteral("山田砕石"), {QStringLiteral("6号砕石"), QStringLiteral("スクリーニングス")},
             {QStringLiteral("東邦建設"), QStringLiteral("北陸道路")});
    Supplier(QStringLiteral("川村石油"), {QStringLiteral("ストアス60/80"), QStringLiteral("6号砕石")},
             {QStringLiteral("北陸道路"), QStringLiteral("南海舗装")});
    Material(QStringLiteral("ストアス60/80"), 1, QStringLiteral("ストアス"));
    Material(QStringLiteral("6号砕石"), 3, QStringLiteral("6号砕石"));
    Material(QStringLiteral("スクリーニングス"), 4, QStringLiteral("スクリーニングス"));

    // Ord = ID - 1 sorts members, suppliers and shipping names in creation order, so ID 1 gets Ord
    // 0. The arrivals use the IDs given by the saves above; for example, ZairyoID 2 is the second
    // Material call. One arrival lies before the month and one after it, so date bounds are
    // exercised.
    TestEnv::Execute(file, {
        "update Kouseiin set Ord = ID - 1",
        "update Shiiresaki set Ord = ID - 1",
        "update Zairyo set Ord = 0",
        "update Syukkamei set Ord = ID - 1",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-03-31', 1, 1, 2, 99.9)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-01', 1, 1, 2, 10.5)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-01', 2, 1, 2, 20.25)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-01', 2, 2, 2, 5)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-15', 2, 2, 1, 12.345)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-15', 3, 2, 1, 8)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-30', 1, 1, 3, 7.75)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-05-01', 1, 1, 2, 3)",
    });
}

// orderBy is pasted into the SQL as is, so it must be valid column text for Kouseiin. The query
// uses its own Fdc on file rather than the program's current path. Invest and Prop are read as
// floats, so tests compare the stored doubles.
std::vector<MemberRow> StoredMembers(const QString &file, const QString &orderBy)
{
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Kouseiin order by ") + orderBy});
    q.Open();
    std::vector<MemberRow> rows;
    while (!q.Eof()) {
        rows.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("Kaisyamei").AsString(),
                        q.FieldByName("Invest").AsFloat(), q.FieldByName("Prop").AsFloat(),
                        q.FieldByName("Ord").AsInteger()});
        q.Next();
    }
    return rows;
}

// The order matters: ResetSettings would erase the plant month and year, so they are stored last.
// TakeMessages drops earlier messages, so the test sees only its own. Both period and year are a
// start and an end date separated by a tab.
void StartReportTest(const QString &stem, const QString &period, const QString &year)
{
    TestEnv::ResetSettings();
    TestEnv::TakeMessages();
    TestEnv::UseNewDatabase(stem);
    PutKeyValue(SettingName::PlantPeriod, period);
    PutKeyValue(SettingName::PlantYear, year);
}

// MakeDemoData writes to file directly, and only afterwards does SetDataPath make it the program's
// database. The stored period is the last month of the stored plant year.
void UseSampleYear(const QString &stem, int members)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath(stem);
    DemoOptions options;
    options.members = members;
    MakeDemoData(file, options);
    SetDataPath(file);
    PutKeyValue(SettingName::PlantPeriod, QStringLiteral("2025/03/01\t2025/03/31"));
    PutKeyValue(SettingName::PlantYear, QStringLiteral("2024/04/01\t2025/03/31"));
}

// Each call makes a new folder, so repeated names do not collide. A failed open or a short write
// is recorded by EXPECT without stopping the test, and the path is returned either way.
QString WriteFile(const QByteArray &bytes, const QString &name)
{
    const QString path = TestEnv::NewFolder(QStringLiteral("csv")) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

// Only the quantity column varies between callers. Fields of TImportMapping not set here keep
// their defaults.
TImportMapping SlipMapping(int quantity)
{
    TImportMapping m;
    m.date = 1;
    m.material = 3;
    m.supplier = 4;
    m.member = 5;
    m.quantity = quantity;
    return m;
}

// The arrivals are sorted on every selected column, so the result does not depend on insert order.
// The import records follow them in ID order, and one equality check on the joined list covers
// both tables.
QList<QStringList> ArrivalsAndImports(const QString &file)
{
    QList<QStringList> rows =
        TestEnv::Select(file, QStringLiteral("select * from Nyuka order by Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue"),
                        {QStringLiteral("Hiduke"), QStringLiteral("ZairyoID"), QStringLiteral("KouseiID"),
                         QStringLiteral("ShiiresakiID"), QStringLiteral("InValue")});
    rows += TestEnv::Select(file, QStringLiteral("select * from KeiryouTorikomi order by ID"),
                            {QStringLiteral("Hash"), QStringLiteral("FileName"), QStringLiteral("Kensu")});
    return rows;
}

// Every row carries an explicit ID, so the statements are meant for a database that does not yet
// hold these rows.
QStringList ChartYear()
{
    // An energy line holding the electricity total in its item 14.
    const auto meter = [](const QString &total) {
        // items(13) holds 13 empty strings. Appending the total and one empty string gives 15
        // fields with the total at index 13. For example, meter("500.0") becomes 13 tabs, then
        // "500.0", a tab and nothing after it.
        QStringList items(13);
        items << total << QString();
        return items.join(QLatin1Char('\t'));
    };
    return {
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 60, 0)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 40, 1)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (3, '休眠', 0, 2)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (1, 'ストアス', 0)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (2, '石粉', 1)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (3, '重油', 2)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (1, 1, 'ストアス60/80', 'ストアス')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 2, '石粉A', '石粉')",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (3, 6, 'A重油', '重油')",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-04-01', 50)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-05-01', 50)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-04-01', 20)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2024-05-01', 16)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-04-01', 10)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-05-01', 6)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (3, '2024-06-01', 5)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-10', 1, 1, 1, 10)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-15', 1, 1, 3, 2)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 100)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -3, 20)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 3, -4, 10)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-06-01', 1, -4, 1234.5)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 1, 8)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, 1, 2)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 2, 4)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 3, 6)",
        QStringLiteral("insert into Energy (Hiduke, Data) values ('2024-04-01', '%1')").arg(meter("1,234.5")),
        QStringLiteral("insert into Energy (Hiduke, Data) values ('2024-05-01', '%1')").arg(meter("500.0")),
        QStringLiteral("insert into Energy (Hiduke, Data) values ('2024-06-01', '%1')").arg(meter("300.0")),
    };
}

} // namespace Fixtures
