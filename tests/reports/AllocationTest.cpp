// The allocation of material use among the JV members, as one call and through the
// per-month cache: the worked example, the cases the books meet, and both paths agreeing
// to the last digit on a whole sample year.
#include "TestEnv.h"

#include "common/Acelib.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "reports/Allocation.h"
#include "tools/DemoData.h"

#include <gtest/gtest.h>

namespace {

const QDate kApril(2024, 4, 1);

// Members 1 and 2 investing, 3 not; shipping name 10 ("ストアス") of a material of class
// アスファルト (1); April: opening stock 100, arrivals 20 + 30, closing stock 30, use 60 by
// member 1 and 40 by member 2: the worked example.
QStringList WorkedExample()
{
    return {
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, 'B', 40, 0)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, 'A', 60, 1)",
        "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (3, 'C', 0, 2)",
        "insert into Syukkamei (ID, Zairyomei, Ord) values (10, 'ストアス', 0)",
        "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (1, 1, 'ストアス60/80', 'ストアス')",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (10, '2024-04-01', 100)",
        "insert into Zaiko (ZairyoID, Hiduke, Stock) values (10, '2024-05-01', 30)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-03', 1, 1, 1, 20)",
        "insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue) values ('2024-04-30', 2, 1, 1, 30)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, 10, 60)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, 10, 40)",
        "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 500)",
    };
}

void UsePlant(const QStringList &statements)
{
    TestEnv::ResetSettings();
    TestEnv::UseNewDatabase("allocation");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    TestEnv::Execute(DataPath(), statements);
}

// Both paths' answer; the test fails when they differ.
double Both(const QString &kubun, int kid, const QDate &dt)
{
    const double single = AdjustedVal2(kubun, kid, dt);
    TAllocationCache cache;
    EXPECT_EQ(cache.AdjustedVal2(kubun, kid, dt), single) << kubun.toStdString() << " " << kid;
    return single;
}

} // namespace

TEST(Allocation, TheWorkedExampleAddsUpToTheStockBalance)
{
    UsePlant(WorkedExample());
    const double a = Both("アスファルト", 1, kApril);
    const double b = Both("アスファルト", 2, kApril);
    EXPECT_DOUBLE_EQ(a, 72.0);
    EXPECT_DOUBLE_EQ(b, 48.0);
    EXPECT_DOUBLE_EQ(a + b, 100 + 50 - 30);
}

TEST(Allocation, Cases)
{
    struct Case {
        const char *name;
        QStringList change; // statements on top of the worked example
        const char *kubun;
        int kid;
        double expected;
    } cases[] = {
        {"no use recorded in the whole year: no column", {"delete from ZairyoShiyou where ZID > 0"}, "アスファルト", 1, 0},
        {"use recorded in the year but not this month (W = 0), whatever the stock says",
         {"update ZairyoShiyou set Hiduke = '2024-06-01' where ZID > 0"}, "アスファルト", 1, 0},
        {"more recorded than the stock balance shows lowers both: member 1",
         {"update ZairyoShiyou set VAL = VAL * 1.5 where ZID > 0"}, "アスファルト", 1, 72},
        {"more recorded than the stock balance shows lowers both: member 2",
         {"update ZairyoShiyou set VAL = VAL * 1.5 where ZID > 0"}, "アスファルト", 2, 48},
        {"no closing stock yet: all of stock and arrivals is shared",
         {"delete from Zaiko where Hiduke = '2024-05-01'"}, "アスファルト", 1, 90},
        {"a class no class bears", {}, "存在しない区分", 1, 0},
        {"a class without the shipping name", {}, "石粉", 1, 0},
        {"a member without investment", {}, "アスファルト", 3, 0},
        {"a second material of another class on the same shipping name: the first column takes all",
         {"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 8, '改質', 'ストアス')"},
         "アスファルト", 1, 72},
        {"… and the second column stays empty",
         {"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (2, 8, '改質', 'ストアス')"},
         "改質アスファルト", 1, 0},
        {"figures are rounded to three decimals before they are used",
         {"update Zaiko set Stock = 100.0005 where Hiduke = '2024-04-01'"}, "アスファルト", 1, 72.001},
    };
    for (const Case &c : cases) {
        UsePlant(WorkedExample() + c.change);
        EXPECT_NEAR(Both(QString::fromUtf8(c.kubun), c.kid, kApril), c.expected, 1e-9) << c.name;
    }
}

TEST(Allocation, AnUnreadablePlantYearIsAnError)
{
    UsePlant(WorkedExample());
    PutKeyValue("プラント年度", "x");
    EXPECT_THROW(AdjustedVal2("アスファルト", 1, kApril), AppError);
    EXPECT_THROW(TAllocationCache(), AppError);
}

// The cache gives what the single call gives for every member, month and class of a
// whole sample year.
TEST(Allocation, TheCacheEqualsTheSingleCallOnASampleYear)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath("sample");
    MakeDemoData(file);
    SetDataPath(file);
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    QList<int> members;
    {
        Fdc fdc = FdcCreate(file);
        fdc.Query().SetSql({"select ID from Kouseiin where Invest > 0"});
        fdc.Query().Open();
        while (!fdc.Query().Eof()) {
            members << fdc.Query().FieldByName("ID").AsInteger();
            fdc.Query().Next();
        }
    }
    ASSERT_EQ(members.size(), 3);
    TAllocationCache cache;
    int nonZero = 0;
    for (const int kid : members)
        for (int m = 0; m < 12; ++m)
            for (const char *kubun : {"アスファルト", "改質アスファルト", "石粉", "重油"}) {
                const QDate dt = MonthAdd(kApril, m);
                const double single = AdjustedVal2(QString::fromUtf8(kubun), kid, dt);
                EXPECT_EQ(cache.AdjustedVal2(QString::fromUtf8(kubun), kid, dt), single)
                    << kubun << " " << kid << " " << dt.toString().toStdString();
                nonZero += single != 0;
            }
    EXPECT_GT(nonZero, 100); // the year is not empty

    // Months outside the plant year are read as the single call reads them.
    for (const QDate dt : {QDate(2024, 3, 1), QDate(2025, 4, 1), QDate(2024, 6, 15)})
        EXPECT_EQ(cache.AdjustedVal2("重油", members[0], dt), AdjustedVal2("重油", members[0], dt));
}
