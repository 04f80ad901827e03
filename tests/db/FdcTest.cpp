// The connection-and-query pair: reading NULLs and floats, transactions that land whole
// or not at all, prepared statements reused, and one file shared by two processes.
#include "TestEnv.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Each test gets its own new file, made into a database by CheckDatabaseFile, so no rows carry
// over from another test and the tables used below (Zairyo, ZairyoKubun, Nyuka) are there.
QString NewCheckedDatabase()
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    return file;
}

// Opens a connection of its own, so the count shows what has been committed rather than what the
// caller's open connection has written but not committed.
int Count(const QString &file, const QString &table)
{
    Fdc fdc = FdcCreate(file);
    fdc.Query().SetSql({"select count(*) as n from " + table});
    fdc.Query().Open();
    return fdc.Query().FieldByName("n").AsInteger();
}

// Sets the SQL again on each call and gives every column but the date and the value fixed IDs; day
// must be a day of April (1 to 30) or the QDate is invalid.
void InsertArrival(FdcQuery &q, int day, double value)
{
    q.SetSql({"insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue)",
              "values (:A, :B, :C, :D, :E)"});
    q.SetDate("A", QDate(2024, 4, day));
    q.SetInteger("B", 1);
    q.SetInteger("C", 2);
    q.SetInteger("D", 3);
    q.SetFloat("E", value);
    q.ExecSQL();
}

} // namespace

TEST(Fdc, NullsReadAsZeroEmptyTextAndEmptyDate)
{
    const QString file = NewCheckedDatabase();
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    // Only ID is given, so the row's other columns stay empty and the reads below see how a NULL
    // comes back.
    q.SetSql({"insert into Zairyo (ID) values (7)"});
    q.ExecSQL();
    // The cast gives a date column that is NULL whatever Zairyo holds; field names are matched
    // without regard to case ("id" finds ID).
    q.SetSql({"select z.*, cast(null as date) as d from Zairyo z"});
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 7);
    EXPECT_EQ(q.FieldByName("ZairyoKubun").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("Zairyomei").AsString(), QString());
    EXPECT_EQ(q.FieldByName("d").AsDate(), EmptyDate());
    EXPECT_EQ(q.FieldByName("Ord").AsCurrency(), Currency());
    EXPECT_THROW(q.FieldByName("NoSuchField"), AppError);
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST(Fdc, EmptyTextIsStoredAsEmptyTextNotNull)
{
    const QString file = NewCheckedDatabase();
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({"insert into ZairyoKubun (ID, Kubunmei) values (:A, :B)"});
    q.SetInteger("A", 9);
    // A null QString is bound as text; the count below finds it with = '', which a NULL column
    // would not match in SQL.
    q.SetText("B", QString());
    q.ExecSQL();
    q.SetSql({"select count(*) as n from ZairyoKubun where Kubunmei = :A"});
    q.SetText("A", "");
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
}

TEST(Fdc, FloatColumnsReadBackAsFourDecimalFixedPoint)
{
    const QString file = NewCheckedDatabase();
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    // Some of these (0.1, -3.3) have no exact binary form, so the stored value must round the same
    // way Currency::FromDouble does.
    const double typed[] = {12.345, 0.1, 123.4567, -3.3, 98765.43, 1234567.0};
    // One day per value, so "order by Hiduke" returns them in the order they were typed.
    int day = 1;
    for (double v : typed)
        InsertArrival(q, day++, v);
    q.SetSql({"select InValue from Nyuka order by Hiduke"});
    q.Open();
    for (double v : typed) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName("InValue").AsCurrency(), Currency::FromDouble(v)) << v;
        q.Next();
    }
}

TEST(Fdc, OnlyCommittedWorkStays)
{
    const QString file = NewCheckedDatabase();
    {
        Fdc fdc = FdcCreate(file);
        InsertArrival(fdc.Query(), 1, 1.0);
        fdc.Commit();
        // The connection is destroyed at the closing brace without a Commit, so this row is
        // expected to be gone.
        InsertArrival(fdc.Query(), 2, 2.0); // never committed
    }
    EXPECT_EQ(Count(file, "Nyuka"), 1);

    // A save that fails half-way leaves the stored rows as they were.
    try {
        Fdc fdc = FdcCreate(file);
        FdcQuery &q = fdc.Query();
        // The delete, the good insert and the bad one share one transaction; the bad insert throws
        // before Commit, so the delete and the day-3 row are dropped with it and only the
        // committed day-1 row is left.
        q.SetSql({"delete from Nyuka"});
        q.ExecSQL();
        InsertArrival(q, 3, 3.0);
        q.SetSql({"insert into Nyuka (Hiduke) values ('not a date')"});
        q.ExecSQL();
        fdc.Commit();
        FAIL() << "the bad insert did not fail";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains("insert into Nyuka")) << e.message().toStdString();
    }
    Fdc fdc = FdcCreate(file);
    fdc.Query().SetSql({"select Hiduke from Nyuka"});
    fdc.Query().Open();
    ASSERT_FALSE(fdc.Query().Eof());
    EXPECT_EQ(fdc.Query().FieldByName("Hiduke").AsDate(), QDate(2024, 4, 1));
}

TEST(Fdc, PreparedStatementIsReusedAcrossParametersAndCommits)
{
    const QString file = NewCheckedDatabase();
    {
        Fdc fdc = FdcCreate(file);
        FdcQuery &q = fdc.Query();
        // Commits after days 7 and 14 while the same query object keeps being reused for the next
        // inserts.
        for (int day = 1; day <= 20; ++day) {
            InsertArrival(q, day, day * 1.5);
            if (day % 7 == 0)
                fdc.Commit();
        }
        fdc.Commit();
    }
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({"select sum(InValue) as s, count(*) as n from Nyuka where Hiduke between :A and :B"});
    q.SetDate("A", QDate(2024, 4, 1));
    q.SetDate("B", QDate(2024, 4, 30));
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 20);
    // 1.5 × (1 + 2 + … + 20) = 1.5 × 210 = 315.
    EXPECT_EQ(q.FieldByName("s").AsCurrency(), Currency::FromDouble(315.0));
}

TEST(Fdc, TwoProcessesShareOneFile)
{
    const QString program = TestEnv::ProgramPath();
    ASSERT_FALSE(program.isEmpty());
    const QString file = NewCheckedDatabase();

    // This process keeps its connection open (and has written) while another process
    // checks the file and writes to it.
    Fdc fdc = FdcCreate(file);
    InsertArrival(fdc.Query(), 1, 1.0);
    fdc.Commit();

    QProcess other;
    // The other process checks the file while this connection is still open, and must exit with
    // code 0.
    other.start(program, {"--check-db", "--db", file});
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();

    QProcess writer;
    writer.setProcessEnvironment([&] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("MELSUTO_CHILD_DB", file);
        return env;
    }());
    // Starts this test program again, running only the ChildProcess tests, with the file passed in
    // MELSUTO_CHILD_DB; each process gets 30 seconds.
    writer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChildProcess.*"});
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().toStdString();

    FdcQuery &q = fdc.Query();
    q.SetSql({"select count(*) as n from Nyuka"});
    q.Open();
    // The parent's own row plus the row the child committed.
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 2);
}

// Runs only as the second process of TwoProcessesShareOneFile.
TEST(ChildProcess, WritesWhileTheParentHoldsTheFile)
{
    const QString file = qEnvironmentVariable("MELSUTO_CHILD_DB");
    // In an ordinary run of the suite the variable is unset, so the test does nothing.
    if (file.isEmpty())
        GTEST_SKIP() << "started by TwoProcessesShareOneFile";
    Fdc fdc = FdcCreate(file);
    InsertArrival(fdc.Query(), 2, 2.0);
    fdc.Commit();
    EXPECT_EQ(Count(file, "Nyuka"), 2);
}
