// The monthly row stores: each replaces its date range (and key) whole, leaves every other
// row alone, and on a refused value or a refused statement leaves the table as it was; two
// saves of one material's arrivals at the same moment never both land.
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/EngineErrors.h"
#include "db/RowStores.h"
#include "db/uFDC.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every row of the table as "col1 col2 …", in the order of orderBy.
QStringList Rows(const QString &table, const QStringList &columns, const QString &orderBy)
{
    // Reads through a new connection on DataPath(), so only committed rows show; dates come back
    // as yyyy/MM/dd and cells are joined with one space, so a tab inside a value stays visible.
    QStringList rows;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({"select " + columns.join(", ") + " from " + table + " order by " + orderBy});
    q.Open();
    while (!q.Eof()) {
        QStringList cells;
        for (const QString &column : columns)
            cells << q.FieldByName(column).AsString();
        rows << cells.join(' ');
        q.Next();
    }
    return rows;
}

// One case per row store; replace is called with nullptr, so the store uses its own connection, or
// with a connection the caller commits afterwards.
struct Store {
    const char *name;
    QString table;
    QStringList columns;
    QString orderBy;
    QStringList before; // statements filling the table
    std::function<void(Fdc *)> replace;
    QStringList after;  // the rows afterwards
    std::function<void()> refused; // a replace with a value that cannot be stored
};

const QDate kApril(2024, 4, 1);
const QDate kMay(2024, 5, 1);

// Worked example, Nyuka: material 1 over April 1–30 loses its 04-10 row and gains 04-02, while the
// 03-31 row (before the range) and material 2's row stay; the month store clears all of April and
// keeps May, and the column store clears only ZID 6 in April and keeps ZID -4.
std::vector<Store> Stores()
{
    // Zaiko's range drops both 2024-04-01 and 2025-04-01, so both ends count, while 2025-05-01
    // stays; Energy keeps 2025-04-01, which lies past the March 2025 end, and GozaiSyukka keeps
    // the 2022 row.
    return {
        {"Nyuka",
         "Nyuka",
         {"Hiduke", "ZairyoID", "KouseiID", "ShiiresakiID", "InValue"},
         "Hiduke, ZairyoID, KouseiID",
         {"insert into Nyuka (Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue) values ('2024-03-31', 1, 1, 1, 9)",
          "insert into Nyuka (Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue) values ('2024-04-10', 1, 1, 1, 5)",
          "insert into Nyuka (Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue) values ('2024-04-10', 2, 1, 1, 7)"},
         [](Fdc *s) { ReplaceNyuka(1, kApril, QDate(2024, 4, 30), {{QDate(2024, 4, 2), 2, 3, 1.5}}, s); },
         {"2024/03/31 1 1 1 9", "2024/04/02 1 2 3 1.5", "2024/04/10 2 1 1 7"},
         [] { ReplaceNyuka(1, kApril, QDate(2024, 4, 30), {{kApril, 1, 1, 1e20}}); }},
        {"ZAIRYOSHIYOU month",
         "ZairyoShiyou",
         {"Hiduke", "KID", "ZID", "Val"},
         "Hiduke, KID, ZID",
         {"insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-04-01', 1, -4, 60)",
          "insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-04-01', 1, 5, 3)",
          "insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-05-01', 1, 5, 4)"},
         [](Fdc *s) { ReplaceShiyou(kApril, {{2, -3, 40}}, s); },
         {"2024/04/01 2 -3 40", "2024/05/01 1 5 4"},
         [] { ReplaceShiyou(kApril, {{1, 5, std::numeric_limits<double>::infinity()}}); }},
        {"ZAIRYOSHIYOU column",
         "ZairyoShiyou",
         {"Hiduke", "KID", "ZID", "Val"},
         "Hiduke, KID, ZID",
         {"insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-04-01', 1, -4, 60)",
          "insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-04-01', 1, 6, 3)",
          "insert into ZairyoShiyou (Hiduke, KID, ZID, Val) values ('2024-05-01', 1, 6, 4)"},
         [](Fdc *s) { ReplaceShiyouColumn(kApril, 6, {{1, 6, 48}, {2, 6, 32}}, s); },
         {"2024/04/01 1 -4 60", "2024/04/01 1 6 48", "2024/04/01 2 6 32", "2024/05/01 1 6 4"},
         [] { ReplaceShiyouColumn(kApril, 6, {{1, 7, 1}}); }},
        {"Zaiko",
         "Zaiko",
         {"Hiduke", "ZairyoID", "Stock"},
         "Hiduke, ZairyoID",
         {"insert into Zaiko (ZairyoID, Hiduke, Stock) values (1, '2024-04-01', 10)",
          "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2025-04-01', 20)",
          "insert into Zaiko (ZairyoID, Hiduke, Stock) values (2, '2025-05-01', 30)"},
         [](Fdc *s) { ReplaceZaiko(kApril, QDate(2025, 4, 1), {{3, kMay, 2.5}}, s); },
         {"2024/05/01 3 2.5", "2025/05/01 2 30"},
         [] { ReplaceZaiko(kApril, QDate(2025, 4, 1), {{3, kMay, -1e16}}); }},
        {"Energy",
         "Energy",
         {"Hiduke", "Data"},
         "Hiduke",
         {"insert into Energy (Hiduke, Data) values ('2024-04-01', 'old')",
          "insert into Energy (Hiduke, Data) values ('2025-04-01', 'next year')"},
         [](Fdc *s) { ReplaceEnergy(kApril, QDate(2025, 3, 1), {{kApril, "1\t2"}, {kMay, ""}}, s); },
         {"2024/04/01 1\t2", "2024/05/01 ", "2025/04/01 next year"},
         [] { ReplaceEnergy(kApril, QDate(2025, 3, 1), {{kApril, QString(257, 'x')}}); }},
        {"GozaiSyukka",
         "GozaiSyukka",
         {"Hiduke", "KID", "Data"},
         "Hiduke, KID",
         {"insert into GozaiSyukka (Hiduke, KID, Data) values ('2023-04-01', 1, 'old')",
          "insert into GozaiSyukka (Hiduke, KID, Data) values ('2022-04-01', 1, 'older')"},
         [](Fdc *s) { ReplaceGozaiSyukka(QDate(2023, 4, 1), {{2, "2\tB"}}, s); },
         {"2022/04/01 1 older", "2023/04/01 2 2\tB"},
         [] { ReplaceGozaiSyukka(QDate(2023, 4, 1), {{2, QString(129, 'x')}}); }},
    };
}

} // namespace

TEST(RowStores, EachReplacesItsRangeWholeOnItsOwnOrTheCallersConnection)
{
    for (const Store &store : Stores()) {
        // Each store runs twice: once on its own connection and once on a connection the test
        // owns.
        for (const bool callers : {false, true}) {
            // A new database each round, so rows written by the previous round or store are not
            // read back as before.
            TestEnv::UseNewDatabase("stores");
            TestEnv::Execute(DataPath(), store.before);
            if (callers) {
                Fdc fdc = FdcCreate(DataPath());
                store.replace(&fdc);
                // Nothing lands before the caller commits.
                EXPECT_EQ(Rows(store.table, store.columns, store.orderBy).size(), store.before.size()) << store.name;
                // Only after this commit do the rows read by the separate connection in Rows
                // change.
                fdc.Commit();
            } else {
                store.replace(nullptr);
            }
            EXPECT_EQ(Rows(store.table, store.columns, store.orderBy), store.after) << store.name;
        }
    }
}

TEST(RowStores, AValueThatCannotBeStoredIsRefusedBeforeAnythingIsDeleted)
{
    for (const Store &store : Stores()) {
        TestEnv::UseNewDatabase("refused");
        TestEnv::Execute(DataPath(), store.before);
        // Read before the call, so the comparison shows that no delete ran ahead of the refusal.
        const QStringList before = Rows(store.table, store.columns, store.orderBy);
        EXPECT_THROW(store.refused(), AppError) << store.name;
        EXPECT_EQ(Rows(store.table, store.columns, store.orderBy), before) << store.name;
    }
}

TEST(RowStores, AStatementTheDatabaseRefusesLeavesTheRangeAsItWas)
{
    TestEnv::UseNewDatabase("trigger");
    // The trigger refuses any Nyuka insert with InValue 13; the first replacement row (April 1,
    // value 1) is accepted and the second (April 30) is refused.
    TestEnv::Execute(DataPath(), {"insert into Nyuka (Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue) "
                                  "values ('2024-04-10', 1, 1, 1, 5)",
                                  "create exception nyuka_refused 'refused'",
                                  "create trigger nyuka_refuse for Nyuka before insert as "
                                  "begin if (new.InValue = 13) then exception nyuka_refused; end"});
    try {
        ReplaceNyuka(1, kApril, QDate(2024, 4, 30), {{kApril, 1, 1, 1}, {kMay.addDays(-1), 1, 1, 13}});
        FAIL() << "the refused insert was not reported";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith("保存できませんでした。保存済みのデータは変わっていません。"))
            << e.message().toStdString();
    }
    // The 04-10 row survives, so the delete of the range and the accepted April 1 insert were both
    // undone.
    EXPECT_EQ(Rows("Nyuka", {"Hiduke", "InValue"}, "Hiduke"), QStringList{"2024/04/10 5"});
}

// Two PCs save the same material's arrivals at the same moment, on a month that held none:
// the later save began before the earlier one landed, so it cannot see the earlier rows.
// It must be refused, saying why, rather than add its rows to the earlier ones.
TEST(RowStores, ASaveOfArrivalsThatBeganBeforeAnotherLandedIsRefused)
{
    TestEnv::UseNewDatabase("meanwhile");
    TestEnv::Execute(DataPath(), {"insert into Zairyo (ID, Zairyomei) values (1, '6号砕石')"});
    const QDate end(2024, 4, 30);
    Fdc later = FdcCreate(DataPath());
    // From this point the later connection sees only what was committed before it, not the save on
    // the next line.
    TableExist(later, "Nyuka"); // its transaction, and what it sees, begin here
    // Saved and committed through the store's own connection, after the later connection's view
    // was fixed.
    ReplaceNyuka(1, kApril, end, {{QDate(2024, 4, 2), 1, 1, 10}});

    const QString refused = [&] {
        try {
            // The later connection's save of the same material and month must fail, because the
            // first save landed after its view was fixed.
            ReplaceNyuka(1, kApril, end, {{QDate(2024, 4, 2), 1, 1, 20}}, &later);
            later.Commit();
        } catch (const AppError &e) {
            return e.message();
        }
        return QString();
    }();
    EXPECT_TRUE(refused.startsWith("保存できませんでした。保存済みのデータは変わっていません。")) << refused.toStdString();
    EXPECT_TRUE(refused.contains(CauseSentence(EngineCause::Conflict))) << refused.toStdString();
    // The refused connection is freed before the rows are read back and before the month is saved
    // again.
    FdcFree(later);
    EXPECT_EQ(Rows("Nyuka", {"Hiduke", "InValue"}, "Hiduke"), QStringList{"2024/04/02 10"});

    // Saved again, it replaces the month as usual.
    ReplaceNyuka(1, kApril, end, {{QDate(2024, 4, 3), 1, 1, 20}});
    // A fresh save replaces the stored 04-02 row with 04-03.
    EXPECT_EQ(Rows("Nyuka", {"Hiduke", "InValue"}, "Hiduke"), QStringList{"2024/04/03 20"});
}
