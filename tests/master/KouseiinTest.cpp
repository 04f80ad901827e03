// Tests of the JV member entity (TKouseiin) on a real database file: storing and loading,
// the name as key, the shares' four places, the share summary and the saving of the order.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Row = Fixtures::MemberRow;

// Each test runs on its own new database file, so IDs start at 1.
class Kouseiin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = TestEnv::UseNewDatabase(QStringLiteral("kouseiin"));
    }

    // Every member row as stored, in ID order (then name); shares as single-precision
    // values the way the float columns hold them.
    std::vector<Row> Stored() const
    {
        return Fixtures::StoredMembers(m_file, "ID, Kaisyamei");
    }

    // A new member has no ID, so whether PutData rewrites an existing row or inserts a new one is
    // decided by the name alone.
    static void Store(const QString &name, double invest, double prop, int ord)
    {
        TKouseiin member;
        member.AssignKaisyamei(name);
        member.Invest = Currency::FromDouble(invest);
        member.Prop = Currency::FromDouble(prop);
        member.Ord = ord;
        member.PutData();
    }

    // The four columns MakeJVList fills: name, Invest, Prop and the row number counted from 1.
    static QStringList RowTexts(const QTreeWidgetItem *row)
    {
        return {row->text(0), row->text(1), row->text(2), row->text(3)};
    }

    QString m_file;
};

// Rounds through float so that an expected value matches what a single-precision column gives
// back; for example, 33.33 is not exact as a float.
double AsFloat(double x)
{
    return static_cast<float>(x);
}

} // namespace

TEST_F(Kouseiin, StoresAndLoadsByIdAndByName)
{
    TKouseiin member;
    // An empty table gives 1; after IDs 1 and 2 are stored it gives 3.
    EXPECT_EQ(member.NewID(), 1);

    member.AssignKaisyamei("北陸道路");
    member.Invest = Currency::FromDouble(40);
    member.Prop = Currency::FromDouble(12.5);
    member.Ord = 2;
    member.PutData();
    EXPECT_EQ(member.ID(), 1);
    Store("加賀舗装", 60, 87.5, 1);
    EXPECT_EQ(member.NewID(), 3);

    TKouseiin loaded;
    loaded.GetData(1);
    EXPECT_EQ(loaded.ID(), 1);
    EXPECT_EQ(loaded.Kaisyamei(), "北陸道路");
    EXPECT_EQ(loaded.Invest, Currency::FromDouble(40));
    EXPECT_EQ(loaded.Prop, Currency::FromDouble(12.5));
    EXPECT_EQ(loaded.Ord, 2);

    // SetKaisyamei loads the member of that name, here ID 2 with its Invest 60 and Ord 1, while
    // SetID below loads by ID.
    loaded.SetKaisyamei("加賀舗装");
    EXPECT_EQ(loaded.ID(), 2);
    EXPECT_EQ(loaded.Invest, Currency::FromDouble(60));
    EXPECT_EQ(loaded.Ord, 1);

    loaded.SetID(1);
    EXPECT_EQ(loaded.Kaisyamei(), "北陸道路");

    // The stale entry is gone afterwards, so MakeList replaces the list rather than adding to it.
    QStringList names{"stale"};
    loaded.MakeList(names);
    EXPECT_EQ(names, (QStringList{"北陸道路", "加賀舗装"}));
}

TEST_F(Kouseiin, NotFoundClearsIdentityAndKeepsTheShares)
{
    Store("北陸道路", 40, 12.5, 2);
    TKouseiin member;
    member.GetData(1);

    // ID 99 does not exist: only the ID and the name are cleared, while the shares and Ord of
    // member 1 remain.
    member.GetData(99);
    EXPECT_EQ(member.ID(), 0);
    EXPECT_EQ(member.Kaisyamei(), "");
    EXPECT_EQ(member.Invest, Currency::FromDouble(40));
    EXPECT_EQ(member.Prop, Currency::FromDouble(12.5));
    EXPECT_EQ(member.Ord, 2);

    member.GetData(1);
    member.GetData(QStringLiteral("能登建設"));
    EXPECT_EQ(member.ID(), 0);
    EXPECT_EQ(member.Kaisyamei(), "");

    member.GetData(1);
    member.SetKaisyamei("能登建設");
    EXPECT_EQ(member.ID(), 0);
    EXPECT_EQ(member.Kaisyamei(), "");

    // Clear, too, resets only the identity.
    member.Clear();
    EXPECT_EQ(member.ID(), 0);
    EXPECT_EQ(member.Kaisyamei(), "");
    EXPECT_EQ(member.Invest, Currency::FromDouble(40));
    EXPECT_EQ(member.Ord, 2);
}

TEST_F(Kouseiin, NameDecidesBetweenUpdateAndInsert)
{
    Store("北陸道路", 40, 10, 0);
    Store("加賀舗装", 60, 90, 1);

    // Same name: that member is rewritten and keeps its ID.
    Store("北陸道路", 45, 15, 3);
    // A changed name is a new member; the old one stays as it was.
    TKouseiin member;
    // SetID loads member 2, so the new member below takes over its Prop 90 and Ord 1, and only
    // Invest is changed.
    member.SetID(2);
    member.AssignKaisyamei("加賀舗装（株）");
    member.Invest = Currency::FromDouble(55);
    member.PutData();
    EXPECT_EQ(member.ID(), 3);

    // ID 1 was rewritten in place with 45, 15 and Ord 3; ID 2 is untouched, and the renamed copy
    // is the new ID 3.
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸道路", 45, 15, 3},
                                          {2, "加賀舗装", 60, 90, 1},
                                          {3, "加賀舗装（株）", 55, 90, 1}}));

    // Delete removes every member of the name, whatever their IDs.
    TestEnv::Execute(m_file, {"insert into Kouseiin (ID, Kaisyamei, Invest, Prop, Ord) "
                              "values (7, '北陸道路', 1, 1, 7)"});
    // ID 7 was added with the same name, and Delete removes it together with ID 1.
    member.AssignKaisyamei("北陸道路");
    member.Delete();
    EXPECT_EQ(Stored(), (std::vector<Row>{{2, "加賀舗装", 60, 90, 1}, {3, "加賀舗装（株）", 55, 90, 1}}));
}

TEST_F(Kouseiin, TooLongNameIsRefusedAndNothingIsWritten)
{
    // Thirty-two characters are the most a name may have; 33 are refused with a message naming the
    // field and the limit.
    const QString longest(32, QChar(u'社'));
    Store(longest, 1, 2, 0);
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, longest, 1, 2, 0}}));

    TKouseiin member;
    member.SetKaisyamei(longest);
    member.Invest = Currency::FromDouble(99);
    // The loaded name gets one character too many, so PutData must refuse it and no new row may
    // appear.
    member.AssignKaisyamei(longest + "x");
    try {
        member.PutData();
        FAIL() << "a 33-character name was stored";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains("構成員名")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("32")) << e.message().toStdString();
    }
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, longest, 1, 2, 0}}));
}

TEST_F(Kouseiin, SharesKeepFourPlacesUntilSavedThroughTheList)
{
    // Four decimal places and 0.005 test both the stored precision and the list's rounding to two
    // places.
    Store("北陸道路", 33.3333, 66.6667, 0);
    Store("加賀舗装", 1234.5, 0.005, 1);

    TKouseiin member;
    member.GetData(1);
    EXPECT_EQ(member.Invest, Currency::FromDouble(33.3333));
    EXPECT_EQ(member.Prop, Currency::FromDouble(66.6667));

    QTreeWidget list;
    list.setColumnCount(4);
    member.MakeJVList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(RowTexts(list.topLevelItem(0)), (QStringList{"北陸道路", "33.33", "66.67", "1"}));
    // The list shows two places with thousands separators: 1234.5 appears as 1,234.50 and 0.005
    // rounds up to 0.01.
    EXPECT_EQ(RowTexts(list.topLevelItem(1)), (QStringList{"加賀舗装", "1,234.50", "0.01", "2"}));

    // Saving the list stores the shares as it shows them.
    member.SaveOrders(&list);
    // 1234.5 is exact in single precision, so it needs no AsFloat.
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸道路", AsFloat(33.33), AsFloat(66.67), 0},
                                          {2, "加賀舗装", 1234.5, AsFloat(0.01), 1}}));
    member.GetData(1);
    EXPECT_EQ(member.Invest, Currency::FromDouble(33.33));
}

TEST_F(Kouseiin, ListFollowsOrdAndSavingNumbersTheRowsInListOrder)
{
    Store("A社", 10, 0, 2);
    Store("B社", 20, 0, 0);
    Store("C社", 30, 0, 1);

    TKouseiin member;
    QTreeWidget list;
    list.setColumnCount(4);
    // MakeJVList must clear this stale row, leaving only the three members.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"stale"}));
    member.MakeJVList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Rows follow Ord: B社 (0), C社 (1), A社 (2).
    EXPECT_EQ(list.topLevelItem(0)->text(0), "B社");
    EXPECT_EQ(list.topLevelItem(1)->text(0), "C社");
    EXPECT_EQ(list.topLevelItem(2)->text(0), "A社");

    // The user puts A社 first.
    list.insertTopLevelItem(0, list.takeTopLevelItem(2));
    member.SaveOrders(&list);
    // Ord is rewritten as each row's position counted from 0: A社 0, B社 1, C社 2.
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "A社", 10, 0, 0}, {2, "B社", 20, 0, 1}, {3, "C社", 30, 0, 2}}));
}

TEST_F(Kouseiin, SavingTheOrderLandsWholeOrNotAtAll)
{
    Store("A社", 10, 0, 0);
    Store("B社", 20, 0, 1);
    Store("C社", 30, 0, 2);
    const std::vector<Row> before = Stored();
    // The database refuses the rewrite of the last row.
    TestEnv::Execute(m_file, {"create exception kouseiin_refused 'refused'",
                              "create trigger kouseiin_refuse for Kouseiin before update as "
                              "begin if (new.ID = 1) then exception kouseiin_refused; end"});

    TKouseiin member;
    QTreeWidget list;
    list.setColumnCount(4);
    member.MakeJVList(&list);
    list.insertTopLevelItem(2, list.takeTopLevelItem(0)); // B, C, A
    // The trigger fails the update of ID 1, A社, which is now the last row; the unchanged table
    // checked below shows that the rows before it were not kept either.
    EXPECT_THROW(member.SaveOrders(&list), AppError);
    EXPECT_EQ(Stored(), before);

    // A too-long name in any row stops the save before the first statement.
    TestEnv::Execute(m_file, {"drop trigger kouseiin_refuse"});
    // The 33-character name is in the last row, yet the rows before it keep their old Ord as well.
    list.topLevelItem(2)->setText(0, QString(33, QChar(u'x')));
    EXPECT_THROW(member.SaveOrders(&list), AppError);
    EXPECT_EQ(Stored(), before);
}

TEST_F(Kouseiin, ShareSummaryCountsMembersAndRoundsTheTotalHalfToEven)
{
    // Each case fills Invest only; Prop stays NULL, and the Prop summary reports 0 members, so
    // NULL values are not counted.
    struct Case {
        const char *what;
        std::vector<double> shares; // Invest; Prop stays NULL
        const char *invest;
        const char *prop;
    } cases[] = {
        {"no members", {}, "0 社 0 ％", "0 社 0 ％"},
        {"three members", {40, 35, 25}, "3 社 100 ％", "0 社 0 ％"},
        {"thirds", {33.3333, 33.3333, 33.3333}, "3 社 100 ％", "0 社 0 ％"},
        {"half down to even", {12.25, 0.25}, "2 社 12 ％", "0 社 0 ％"},
        {"half up to even", {13.5}, "1 社 14 ％", "0 社 0 ％"},
        {"float noise on a half", {0.1, 0.4}, "2 社 0 ％", "0 社 0 ％"},
    };
    // Worked cases: 12.25 + 0.25 = 12.5 rounds to 12 and 13.5 rounds to 14 (half to even); 0.1 +
    // 0.4 counts as 0.5 and rounds to 0 despite float error; three times 33.3333 shows as 100.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied for each case, so each summary counts only that case's rows.
        TestEnv::Execute(m_file, {"delete from Kouseiin"});
        int id = 0;
        for (double share : c.shares) {
            // Each row is inserted and committed through its own connection; the name is the ID as
            // text, so names differ within a case.
            Fdc fdc = FdcCreate(m_file);
            fdc.Query().SetSql({"insert into Kouseiin (ID, Kaisyamei, Invest) values (:A, :B, :C)"});
            fdc.Query().SetInteger("A", ++id);
            fdc.Query().SetText("B", QString::number(id));
            fdc.Query().SetFloat("C", share);
            fdc.Query().ExecSQL();
            fdc.Commit();
        }
        TKouseiin member;
        // GetInvestState(0) summarises Invest and GetInvestState(1) summarises Prop, each as a
        // member count and a rounded total percent.
        EXPECT_EQ(member.GetInvestState(0), c.invest);
        EXPECT_EQ(member.GetInvestState(1), c.prop);
    }
}
