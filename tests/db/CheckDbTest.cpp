// Creating and checking the database: the schema as created, repeat runs, the one
// upgrade, and what the user is told when a file cannot be used.
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// "TABLE.COLUMN TYPE" for every column of the user tables, in table and column order.
QStringList Columns(const QString &file)
{
    // Reads the catalogue of every non-system table and describes each column. The order follows
    // table creation and then column position, so the result is sensitive to the order in which
    // tables and columns were made.
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({"select trim(rf.rdb$relation_name) as t, trim(rf.rdb$field_name) as c,",
              "f.rdb$field_type as ty, f.rdb$character_length as len",
              "from rdb$relation_fields rf",
              "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name",
              "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source",
              "where coalesce(r.rdb$system_flag, 0) = 0",
              "order by r.rdb$relation_id, rf.rdb$field_position"});
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QString type;
        // Only the type codes listed here get names. Any other code appears as its number, which
        // makes an unexpected type fail the comparison visibly.
        switch (q.FieldByName("ty").AsInteger()) {
        case 8: type = "INTEGER"; break;
        case 10: type = "FLOAT"; break;
        case 12: type = "DATE"; break;
        case 35: type = "TIMESTAMP"; break;
        case 37: type = QString("VARCHAR(%1)").arg(q.FieldByName("len").AsInteger()); break;
        default: type = q.FieldByName("ty").AsString();
        }
        out << q.FieldByName("t").AsString() + "." + q.FieldByName("c").AsString() + " " + type;
    }
    return out;
}

// Gives one "ID Kubunmei Ord" line per class row, ordered by ID.
QStringList Classes(const QString &file)
{
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({"select ID, Kubunmei, Ord from ZairyoKubun order by ID"});
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << QString("%1 %2 %3").arg(q.FieldByName("ID").AsInteger())
                   .arg(q.FieldByName("Kubunmei").AsString())
                   .arg(q.FieldByName("Ord").AsInteger());
    return out;
}

const QStringList kExpectedColumns = {
    "GOZAISYUKKA.ID INTEGER", "GOZAISYUKKA.HIDUKE DATE", "GOZAISYUKKA.KID INTEGER",
    "GOZAISYUKKA.DATA VARCHAR(128)",
    "ENERGY.ID INTEGER", "ENERGY.HIDUKE DATE", "ENERGY.DATA VARCHAR(256)",
    "KOUSEIIN.ID INTEGER", "KOUSEIIN.KAISYAMEI VARCHAR(32)", "KOUSEIIN.INVEST FLOAT",
    "KOUSEIIN.PROP FLOAT", "KOUSEIIN.ORD INTEGER",
    "MITSUDO.ID INTEGER", "MITSUDO.HIDUKE DATE", "MITSUDO.ZAIRYOID INTEGER", "MITSUDO.DENSITY FLOAT",
    "NYUKA.ID INTEGER", "NYUKA.HIDUKE DATE", "NYUKA.KOUSEIID INTEGER", "NYUKA.SHIIRESAKIID INTEGER",
    "NYUKA.ZAIRYOID INTEGER", "NYUKA.INVALUE FLOAT",
    "SHIIRESAKI.ID INTEGER", "SHIIRESAKI.KAISYAMEI VARCHAR(32)", "SHIIRESAKI.RENRAKUSAKI VARCHAR(32)",
    "SHIIRESAKI.HINMOKULIST VARCHAR(256)", "SHIIRESAKI.KOUSEILIST VARCHAR(256)", "SHIIRESAKI.ORD INTEGER",
    "SYUKKAMEI.ID INTEGER", "SYUKKAMEI.ZAIRYOMEI VARCHAR(32)", "SYUKKAMEI.ORD INTEGER",
    "ZAIKO.ID INTEGER", "ZAIKO.ZAIRYOID INTEGER", "ZAIKO.HIDUKE DATE", "ZAIKO.STOCK FLOAT",
    "ZAIRYO.ID INTEGER", "ZAIRYO.ZAIRYOKUBUN INTEGER", "ZAIRYO.ZAIRYOMEI VARCHAR(32)",
    "ZAIRYO.SYUKKAMEI VARCHAR(32)", "ZAIRYO.BUNPAI INTEGER", "ZAIRYO.UNITNAME VARCHAR(16)",
    "ZAIRYO.ORD INTEGER", "ZAIRYO.MOTOID INTEGER",
    "ZAIRYOKUBUN.ID INTEGER", "ZAIRYOKUBUN.KUBUNMEI VARCHAR(32)", "ZAIRYOKUBUN.ORD INTEGER",
    "ZAIRYOSHIYOU.ID INTEGER", "ZAIRYOSHIYOU.HIDUKE DATE", "ZAIRYOSHIYOU.KID INTEGER",
    "ZAIRYOSHIYOU.ZID INTEGER", "ZAIRYOSHIYOU.VAL FLOAT",
    "KEIRYOUTORIKOMI.ID INTEGER", "KEIRYOUTORIKOMI.HASH VARCHAR(64)", "KEIRYOUTORIKOMI.FILENAME VARCHAR(256)",
    "KEIRYOUTORIKOMI.NICHIJI TIMESTAMP", "KEIRYOUTORIKOMI.KENSU INTEGER",
};

// The default class rows, with Ord running from 0.
const QStringList kDefaultClasses = {"1 アスファルト 0", "2 石粉 1", "3 骨材 2", "4 砂 3",
                                     "5 再生骨材 4", "6 重油 5", "7 特殊資材 6", "8 改質アスファルト 7"};

} // namespace

// A new file gets every table, the default classes, a 16384-byte page size, dialect 3, the SYSDBA
// owner and the UTF8 character set.
TEST(CheckDB, NewFileGetsWholeSchemaAndDefaultClasses)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);

    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Columns(file), kExpectedColumns);
    EXPECT_EQ(kExpectedColumns.size(), 56);
    EXPECT_EQ(Classes(file), kDefaultClasses);

    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({"select m.mon$page_size as ps, m.mon$sql_dialect as dialect, m.mon$owner as owner,",
              "trim(d.rdb$character_set_name) as cs from mon$database m cross join rdb$database d"});
    q.Open();
    EXPECT_EQ(q.FieldByName("ps").AsInteger(), 16384);
    EXPECT_EQ(q.FieldByName("dialect").AsInteger(), 3);
    // The owner is compared trimmed and upper-cased, so padding and letter case do not affect the
    // check.
    EXPECT_EQ(q.FieldByName("owner").AsString().trimmed().toUpper(), "SYSDBA");
    EXPECT_EQ(q.FieldByName("cs").AsString(), "UTF8");
}

// Running the check twice adds no columns and does not insert the default classes a second time.
TEST(CheckDB, SecondRunChangesNothing)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    CheckDatabaseFile(file);
    EXPECT_EQ(Columns(file), kExpectedColumns);
    EXPECT_EQ(Classes(file), kDefaultClasses);
}

// The file is built by hand with only ZairyoKubun and its Kubunmei column. The check then adds
// every missing table but leaves the existing class table empty and without Ord.
TEST(CheckDB, ExistingEmptyClassTableStaysEmptyAndMissingTablesAreAdded)
{
    const QString file = TestEnv::NewDatabasePath();
    MakeDatabase(file);
    MakeTable(file, "ZairyoKubun");
    AddField(file, "ZairyoKubun", "Kubunmei", "varchar(32)");

    CheckDatabaseFile(file);
    Fdc fdc = FdcCreate(file);
    fdc.Query().SetSql({"select count(*) as n from ZairyoKubun"});
    fdc.Query().Open();
    EXPECT_EQ(fdc.Query().FieldByName("n").AsInteger(), 0);
    // ZairyoKubun existed, so its missing Ord column is not repaired; every other table is whole.
    QStringList expected = kExpectedColumns;
    expected.removeAll("ZAIRYOKUBUN.ORD INTEGER");
    QStringList actual = Columns(file);
    // Both lists are sorted because ZairyoKubun was created first here, which shifts the creation
    // order away from that of kExpectedColumns.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

TEST(CheckDB, UpgradeAddsMotoIdOnlyWhenMissing)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    // A row is inserted before MotoID is dropped, so the upgrade must add the column to a table
    // that already holds data.
    TestEnv::Execute(file, {"insert into Zairyo (ID, Zairyomei) values (1, 'x')",
                            "alter table Zairyo drop MotoID"});
    ASSERT_FALSE(FieldExist(file, "Zairyo", "MotoID"));
    UpgradeSchema(file);
    EXPECT_TRUE(FieldExist(file, "Zairyo", "MotoID"));
    // A second upgrade changes nothing. MotoID returns as the last Zairyo column, where it was in
    // the first place, so the ordered comparison holds.
    UpgradeSchema(file);
    EXPECT_EQ(Columns(file), kExpectedColumns);

    Fdc fdc = FdcCreate(file);
    fdc.Query().SetSql({"select MotoID from Zairyo"});
    fdc.Query().Open();
    EXPECT_TRUE(fdc.Query().FieldByName("MotoID").IsNull());
    // The re-added column is null in the old row, and AsInteger reads that null as 0.
    EXPECT_EQ(fdc.Query().FieldByName("MotoID").AsInteger(), 0);
}

TEST(CheckDB, ExistenceChecksIgnoreCase)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    for (const char *table : {"zairyo", "ZAIRYO", "Zairyo", "zAiRyOkUbUn"})
        EXPECT_TRUE(TableExist(file, table)) << table;
    for (const char *field : {"motoid", "MOTOID", "MotoID"})
        EXPECT_TRUE(FieldExist(file, "zairyo", field)) << field;
    EXPECT_FALSE(TableExist(file, "Zairyo2"));
    // Kubunmei is a ZairyoKubun column, so looking for it in Zairyo is false.
    EXPECT_FALSE(FieldExist(file, "Zairyo", "Kubunmei"));
}

TEST(CheckDB, UnusableFilesAreReportedWithTheirPath)
{
    // One path lies under folders that do not exist. The other is a 40000-byte file of 'x'
    // characters. Both must fail with an AppError whose message contains the path.
    const QString missingFolder = TestEnv::NewFolder() + "/no/such/folder/X.FDB";
    const QString notADatabase = TestEnv::NewJunkFile(QByteArray(40000, 'x'));
    for (const QString &file : {missingFolder, notADatabase}) {
        try {
            CheckDatabaseFile(file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
    }
    // An empty path also raises an AppError.
    EXPECT_THROW(CheckDatabaseFile(QString()), AppError);
}
