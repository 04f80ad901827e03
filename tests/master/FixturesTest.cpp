// The hand-counted test plant is what its description says.
#include "Fixtures.h"
#include "TestEnv.h"

#include "db/uFDC.h"

#include <gtest/gtest.h>

TEST(Fixtures, SmallPlantHoldsWhatItsDescriptionSays)
{
    // A new file, so only the rows that MakeSmallPlant writes are counted.
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    // Each Nyuka row is joined to its member, supplier and material names; ordering by date, then
    // by material, member and supplier IDs, gives a fixed row order to compare.
    q.SetSql({"select k.Kaisyamei as k, s.Kaisyamei as s, z.Zairyomei as z, n.Hiduke as d, n.InValue as v",
              "from Nyuka n join Kouseiin k on k.ID = n.KouseiID join Shiiresaki s on s.ID = n.ShiiresakiID",
              "join Zairyo z on z.ID = n.ZairyoID order by n.Hiduke, z.ID, k.ID, s.ID"});
    q.Open();
    QStringList rows;
    // Each text reads date, material, member/supplier and value; the value goes through
    // AsCurrency, which prints 12.345 with three places and 5 with none.
    for (; !q.Eof(); q.Next())
        rows << QString("%1 %2 %3/%4 %5").arg(q.FieldByName("d").AsString(), q.FieldByName("z").AsString(),
                                             q.FieldByName("k").AsString(), q.FieldByName("s").AsString(),
                                             q.FieldByName("v").AsCurrency().ToString());
    EXPECT_EQ(rows, (QStringList{"2024/03/31 6号砕石 東邦建設/山田砕石 99.9", "2024/04/01 6号砕石 東邦建設/山田砕石 10.5",
                                 "2024/04/01 6号砕石 北陸道路/山田砕石 20.25", "2024/04/01 6号砕石 北陸道路/川村石油 5",
                                 "2024/04/15 ストアス60/80 北陸道路/川村石油 12.345",
                                 "2024/04/15 ストアス60/80 南海舗装/川村石油 8",
                                 "2024/04/30 スクリーニングス 東邦建設/山田砕石 7.75",
                                 "2024/05/01 6号砕石 東邦建設/山田砕石 3"}));
}
