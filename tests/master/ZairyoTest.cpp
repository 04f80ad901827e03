// Tests of the material and shipping-name entities (TZairyo, TSyukkamei) on a real
// database file: loading, saving by name with its shipping name in one transaction,
// deleting by name, the listing order and the length checks.
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A material row as stored; Ord and MotoID NULL read as nullopt.
struct MaterialRow {
    // Fields follow the Zairyo columns in the order Materials() reads them, so a braced
    // expectation lists ID, ZairyoKubun, Zairyomei, Syukkamei, Bunpai, UnitName, Ord and then
    // MotoID.
    int id;
    int kubun;
    QString name;
    QString syukkamei;
    int bunpai;
    QString unit;
    std::optional<int> ord;
    std::optional<int> motoId;
    // Defaulted equality compares every field, optionals included, so a NULL Ord never equals an
    // Ord of 0. PrintTo lets gtest print whole rows when a vector comparison fails.
    friend bool operator==(const MaterialRow &, const MaterialRow &) = default;
    friend void PrintTo(const MaterialRow &r, std::ostream *os)
    {
        *os << "{" << r.id << ", " << r.kubun << ", " << r.name.toStdString() << ", "
            << r.syukkamei.toStdString() << ", " << r.bunpai << ", " << r.unit.toStdString() << ", "
            << (r.ord ? std::to_string(*r.ord) : "NULL") << ", "
            << (r.motoId ? std::to_string(*r.motoId) : "NULL") << "}";
    }
};

// One Syukkamei row, with the fields in the order ShippingNames() reads them. ord is nullopt where
// the ORD column is NULL.
struct ShippingRow {
    int id;
    QString name;
    std::optional<int> ord;
    friend bool operator==(const ShippingRow &, const ShippingRow &) = default;
    friend void PrintTo(const ShippingRow &r, std::ostream *os)
    {
        *os << "{" << r.id << ", " << r.name.toStdString() << ", "
            << (r.ord ? std::to_string(*r.ord) : "NULL") << "}";
    }
};

// Keeps NULL apart from 0 so that an expectation can require either one. Reading a NULL field
// through AsInteger alone would hide the difference.
std::optional<int> Nullable(const FdcField &field)
{
    return field.IsNull() ? std::nullopt : std::optional<int>(field.AsInteger());
}

// Each test starts from a new database file made by TestEnv. It holds two suppliers, IDs 7 and 8,
// that saved materials can point at through MotoID.
class Zairyo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_file keeps the path so the helpers below can read and change the tables directly,
        // beside what TZairyo does.
        m_file = TestEnv::UseNewDatabase(QStringLiteral("zairyo"));
        // Two suppliers for MotoID.
        Execute({"insert into Shiiresaki (ID, Kaisyamei) values (7, '北陸砕石')",
                 "insert into Shiiresaki (ID, Kaisyamei) values (8, '加賀アスコン')"});
    }

    void Execute(const QStringList &statements) const { TestEnv::Execute(m_file, statements); }

    // Reads the stored rows straight from the table, not through TZairyo, so the checks see
    // exactly what was written. Ordering by ID and then by name gives rows that share an ID a
    // fixed order.
    std::vector<MaterialRow> Materials() const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Zairyo order by ID, Zairyomei"});
        q.Open();
        std::vector<MaterialRow> rows;
        while (!q.Eof()) {
            rows.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("ZairyoKubun").AsInteger(),
                            q.FieldByName("Zairyomei").AsString(), q.FieldByName("Syukkamei").AsString(),
                            q.FieldByName("Bunpai").AsInteger(), q.FieldByName("UnitName").AsString(),
                            Nullable(q.FieldByName("Ord")), Nullable(q.FieldByName("MotoID"))});
            q.Next();
        }
        return rows;
    }

    // Same as Materials() for the shipping-name table. The ORD column is spelt in capitals here,
    // unlike Ord in Zairyo.
    std::vector<ShippingRow> ShippingNames() const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Syukkamei order by ID, Zairyomei"});
        q.Open();
        std::vector<ShippingRow> rows;
        while (!q.Eof()) {
            rows.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("Zairyomei").AsString(),
                            Nullable(q.FieldByName("ORD"))});
            q.Next();
        }
        return rows;
    }

    // Fills a material as the screen would and saves it.
    static void Save(const QString &name, int kubun, const QString &syukkamei, const QString &unit, int bunpai,
                     int motoId)
    {
        // Each call builds a new entity, so nothing from an earlier save carries over.
        TZairyo zairyo;
        zairyo.SetZairyomei(name);
        zairyo.ZairyoKubun = kubun;
        zairyo.Syukkamei = syukkamei;
        zairyo.UnitName = unit;
        zairyo.Bunpai = bunpai;
        // Moto is loaded by ID before PutData, so the stored MotoID comes from whatever supplier
        // was found. The tests below expect ID 0 to find none and to store MotoID 0.
        zairyo.Moto->GetData(motoId);
        zairyo.PutData();
    }

    // Checks the state that GetData and FirstData leave when nothing is found. Moto is not
    // checked, because the first test shows that clearing leaves it as it was.
    static void ExpectCleared(const TZairyo &z)
    {
        EXPECT_EQ(z.ID(), 0);
        EXPECT_EQ(z.Zairyomei(), "");
        EXPECT_EQ(z.ZairyoKubun, 0);
        EXPECT_EQ(z.Syukkamei, "");
        EXPECT_EQ(z.UnitName, "");
        EXPECT_EQ(z.Bunpai, 0);
    }

    QString m_file;
};

} // namespace

// On an empty table the two saves get IDs 1 and 2, in call order.
TEST_F(Zairyo, RoundTripByIdAndNameAndNotFoundClears)
{
    Save("6号砕石", 3, "砕石", "t", 2, 7);
    Save("石粉A", 2, "石粉", "kg", 1, 0);

    TZairyo z;
    // A load by ID also fills Moto from MotoID 7, so the supplier name below comes from the
    // Shiiresaki row.
    z.GetData(1);
    EXPECT_EQ(z.ID(), 1);
    EXPECT_EQ(z.Zairyomei(), "6号砕石");
    EXPECT_EQ(z.ZairyoKubun, 3);
    EXPECT_EQ(z.Syukkamei, "砕石");
    EXPECT_EQ(z.UnitName, "t");
    EXPECT_EQ(z.Bunpai, 2);
    EXPECT_EQ(z.Moto->ID(), 7);
    EXPECT_EQ(z.Moto->Kaisyamei(), "北陸砕石");

    z.GetData(QStringLiteral("石粉A"));
    EXPECT_EQ(z.ID(), 2);
    EXPECT_EQ(z.ZairyoKubun, 2);
    EXPECT_EQ(z.UnitName, "kg");
    EXPECT_EQ(z.Bunpai, 1);
    EXPECT_EQ(z.Moto->ID(), 0) << "MotoID 0 names no supplier";

    // Not found, by ID and by name: cleared, the searched name is not kept. Clear leaves
    // Moto alone.
    z.GetData(1);
    // Loading ID 1 first means the not-found load starts from a filled entity. A pass then shows
    // the fields were reset, not merely never set.
    z.GetData(99);
    ExpectCleared(z);
    // Moto still holds supplier 7 from the load of ID 1 just before.
    EXPECT_EQ(z.Moto->ID(), 7);
    z.GetData(1);
    z.GetData(QStringLiteral("ない材料"));
    ExpectCleared(z);

    // A NULL MotoID, and a supplier that no longer exists, leave Moto cleared.
    Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei) values (5, 1, 'ストアス')",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, MotoID) values (6, 1, '改質', 42)"});
    // Row 5 has a NULL MotoID and row 6 points at supplier 42, which does not exist. Each row is
    // loaded after ID 1, so a leftover supplier 7 would show up as a failure.
    for (int id : {5, 6}) {
        z.GetData(1);
        z.GetData(id);
        EXPECT_EQ(z.ID(), id);
        EXPECT_EQ(z.Moto->ID(), 0) << id;
        EXPECT_EQ(z.Moto->Kaisyamei(), "") << id;
    }
}

TEST_F(Zairyo, FirstDataTakesTheLowestOrdAndAnEmptyTableClears)
{
    TZairyo z;
    // FirstData on an empty table clears the entity instead of failing, and NewID then starts at
    // 1.
    z.FirstData();
    ExpectCleared(z);
    EXPECT_EQ(z.NewID(), 1);

    Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (1, 1, '後', 5)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (2, 1, '先', 1)"});
    // Row 2 has the smaller Ord (1 against 5), so it comes first even though its ID is higher.
    z.FirstData();
    EXPECT_EQ(z.Zairyomei(), "先");
    EXPECT_EQ(z.ID(), 2);
}

TEST_F(Zairyo, SavingANewMaterialCreatesItsShippingNameAndTheMaterial)
{
    // The shipping names take IDs 1 and 5 and the materials IDs 3 and 9. New IDs are therefore one
    // above the highest ID, not the row count: material 10 and shipping name 6.
    Execute({"insert into Syukkamei (ID, Zairyomei, ORD) values (1, '砂', 0)",
             "insert into Syukkamei (ID, Zairyomei, ORD) values (5, '砕石', 1)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Ord) values (3, 4, '細目砂', '砂', 0)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Ord) values (9, 3, '7号砕石', '砕石', 1)"});

    TZairyo z;
    z.SetZairyomei("再生骨材13-0");
    z.ZairyoKubun = 5;
    z.Syukkamei = "再生骨材";
    z.UnitName = "t";
    z.Bunpai = 2;
    // The supplier is chosen by name here, and the 8 expected for MotoID below comes from this
    // lookup.
    z.Moto->GetData(QStringLiteral("加賀アスコン"));
    z.PutData();
    // 10 is the highest existing ID, 9, plus one. With two rows, counting them would have given 3.
    EXPECT_EQ(z.ID(), 10);

    // An existing shipping name is not added again; no supplier chosen stores MotoID 0.
    Save("6号砕石", 3, "砕石", "t", 0, 0);

    // The new shipping name gets ID 6 with a NULL ORD, while the existing names keep their ORD of
    // 0 and 1.
    EXPECT_EQ(ShippingNames(), (std::vector<ShippingRow>{
                                   {1, "砂", 0}, {5, "砕石", 1}, {6, "再生骨材", std::nullopt}}));
    // The materials saved through TZairyo have a NULL Ord. The rows inserted directly set neither
    // Bunpai nor UnitName, and they read back as 0 and empty text.
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{
                               {3, 4, "細目砂", "砂", 0, "", 0, std::nullopt},
                               {9, 3, "7号砕石", "砕石", 0, "", 1, std::nullopt},
                               {10, 5, "再生骨材13-0", "再生骨材", 2, "t", std::nullopt, 8},
                               {11, 3, "6号砕石", "砕石", 0, "t", std::nullopt, 0},
                           }));

    // An empty shipping name is created once, like any other.
    Save("名無し1", 1, "", "", 0, 0);
    // The second save finds the empty shipping name the first save made, so exactly one empty row
    // exists.
    Save("名無し2", 1, "", "", 0, 0);
    const auto names = ShippingNames();
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const ShippingRow &r) { return r.name.isEmpty(); }),
              1);
}

TEST_F(Zairyo, SavingAnExistingNameUpdatesInPlace)
{
    // The supplier changes from 7 here to 8 in the update below.
    Save("6号砕石", 3, "砕石", "t", 0, 7);
    Save("石粉A", 2, "石粉", "kg", 1, 0);
    // Ord 4 is set by hand so the update below can show that saving by name leaves it alone.
    Execute({"update Zairyo set Ord = 4 where ID = 1"});

    // Changed class, unit, method and supplier under the same name: same ID, Ord kept.
    Save("6号砕石", 5, "砕石", "m3", 2, 8);
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{
                               {1, 5, "6号砕石", "砕石", 2, "m3", 4, 8},
                               {2, 2, "石粉A", "石粉", 1, "kg", std::nullopt, 0},
                           }));

    // Two rows under one name: both are rewritten with one ID and the new values.
    Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (7, 1, '石粉A', '石粉')"});
    // 石粉A now has two rows, IDs 2 and 7. Which ID both rows end with is not fixed here, so the
    // test compares the two rows with each other.
    Save("石粉A", 8, "石粉", "t", 0, 7);
    const auto rows = Materials();
    // Ordered by ID, row 0 is still 6号砕石 with ID 1, because both 石粉A rows end with an ID above 1.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "石粉A");
    EXPECT_EQ(rows[2].name, "石粉A");
    EXPECT_EQ(rows[1].id, rows[2].id);
    for (const auto &row : {rows[1], rows[2]}) {
        EXPECT_EQ(row.kubun, 8);
        EXPECT_EQ(row.unit, "t");
        EXPECT_EQ(row.motoId, 7);
    }
}

TEST_F(Zairyo, DeleteRemovesEveryRowOfTheNameAndKeepsTheShippingName)
{
    Save("6号砕石", 3, "砕石", "t", 0, 7);
    Save("7号砕石", 3, "砕石", "t", 0, 7);
    // Row 9 is a second 6号砕石 row, and deleting the material loaded as ID 1 must remove it too.
    Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (9, 3, '6号砕石', '砕石')"});

    TZairyo z;
    z.GetData(1);
    // Delete goes by the loaded name. Both 6号砕石 rows go, while 7号砕石 and the shipping name 砕石 that
    // both used stay.
    z.Delete();
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{2, 3, "7号砕石", "砕石", 0, "t", std::nullopt, 7}}));
    EXPECT_EQ(ShippingNames(), (std::vector<ShippingRow>{{1, "砕石", std::nullopt}}));
}

TEST_F(Zairyo, MakeListFollowsClassOrderThenMaterialOrder)
{
    // Default classes: アスファルト ID 1 Ord 0, 石粉 ID 2 Ord 1, 骨材 ID 3 Ord 2, 砂 ID 4 Ord 3.
    // 砂 is moved before 石粉, 石粉 is deleted, 99 never existed.
    Execute({"update ZairyoKubun set Ord = 1 where ID = 4", "update ZairyoKubun set Ord = 3 where ID = 2",
             "delete from ZairyoKubun where ID = 2",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (1, 3, '6号砕石', 5)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (2, 3, '7号砕石', 2)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (3, 2, '石粉A', 0)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (4, 4, '細目砂', 9)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (5, 1, 'ストアス', 7)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (6, 99, '迷子', 0)",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (7, 1, '改質II型', 3)",
             // Same name, class order and Ord: listed once.
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (8, 1, '改質II型', 3)"});

    // The list starts with a stale entry to show that MakeList replaces the content instead of
    // appending to it.
    QStringList list{"stale"};
    TZairyo().MakeList(list);
    // After the updates the class order is アスファルト 0, 砂 1, 骨材 2. Within each class the list goes by
    // Ord: 改質II型 3, ストアス 7, then 細目砂, then 7号砕石 2 and 6号砕石 5. 石粉A, whose class was deleted, and
    // 迷子, class 99, are left out.
    EXPECT_EQ(list, (QStringList{"改質II型", "ストアス", "細目砂", "7号砕石", "6号砕石"}));

    Execute({"insert into Syukkamei (ID, Zairyomei, ORD) values (1, '砂', 2)",
             "insert into Syukkamei (ID, Zairyomei, ORD) values (2, '砕石', 0)",
             "insert into Syukkamei (ID, Zairyomei, ORD) values (3, '石粉', 1)"});
    // The same list object is reused, and shipping names come in ORD order: 砕石 0, 石粉 1, 砂 2.
    TSyukkamei().MakeList(list);
    EXPECT_EQ(list, (QStringList{"砕石", "石粉", "砂"}));
}

TEST_F(Zairyo, ShippingNameLookupGivesMinusOneForAMissingName)
{
    TSyukkamei s;
    // On an empty table NewID is 1. After the row with ID 4 is inserted it becomes 5, one above
    // the highest ID.
    EXPECT_EQ(s.NewID(), 1);
    Execute({"insert into Syukkamei (ID, Zairyomei) values (4, '砕石')"});
    s.GetData(QStringLiteral("砕石"));
    EXPECT_EQ(s.ID(), 4);
    EXPECT_EQ(s.Zairyomei(), "砕石");
    // A missing name gives ID -1 and keeps the searched name, unlike TZairyo, which clears
    // everything when nothing is found.
    s.GetData(QStringLiteral("ない出荷名"));
    EXPECT_EQ(s.ID(), -1);
    EXPECT_EQ(s.Zairyomei(), "ない出荷名");
    EXPECT_EQ(s.NewID(), 5);
}

TEST_F(Zairyo, TooLongTextsAreRefusedBeforeAnythingIsWritten)
{
    // The limits are 32 characters for the material and shipping names and 16 for the unit. Each
    // case goes over one of these by one character and keeps the others within their limits.
    const QString name32(32, QChar(u'材'));
    const QString unit16(16, QChar(u'単'));
    struct Case {
        QString name, syukkamei, unit, field;
    } cases[] = {
        {name32 + "x", "出荷", "t", "材料名"},
        {"材料", name32 + "x", "t", "出荷名"},
        {"材料", "出荷", unit16 + "x", "単位"},
    };
    for (const Case &c : cases) {
        try {
            // A save that returns instead of throwing is recorded as a failure for that case, and
            // the loop goes on.
            Save(c.name, 1, c.syukkamei, c.unit, 0, 0);
            ADD_FAILURE() << "stored a too-long " << c.field.toStdString();
        } catch (const AppError &e) {
            // The error message has to name the field that was too long, so each case also checks
            // the wording.
            EXPECT_TRUE(e.message().contains(c.field)) << e.message().toStdString();
        }
        // Both tables must still be empty after every refusal, so the length checks run before the
        // shipping name or the material is inserted.
        EXPECT_TRUE(Materials().empty()) << c.field.toStdString();
        EXPECT_TRUE(ShippingNames().empty()) << c.field.toStdString();
    }

    // At the limits everything is stored.
    Save(name32, 1, name32, unit16, 0, 0);
    // In an empty table, text exactly at the limits is stored whole. The row gets ID 1, a NULL Ord
    // and MotoID 0.
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{1, 1, name32, name32, 0, unit16, std::nullopt, 0}}));
}

TEST_F(Zairyo, AFailedMaterialStoreLeavesNoShippingNameBehind)
{
    // The material statement fails (its column is gone) after the shipping name was
    // inserted in the same store: neither is kept.
    Execute({"alter table Zairyo drop MotoID"});
    // The new shipping name is inserted before the material statement fails. An empty Syukkamei
    // table afterwards shows that both were undone together.
    EXPECT_THROW(Save("6号砕石", 3, "新しい出荷名", "t", 0, 7), AppError);
    EXPECT_TRUE(ShippingNames().empty());
}
