// Tests of the supplier entity TShiiresaki on a real database file: storing and reading
// back (with the TAB-joined lists), storing by name, duplicate names, new IDs, the rules
// that cut the lists when read, and the length checks made before anything is written.
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Shiiresaki.h"

#include <gtest/gtest.h>

namespace {

// Each test works on a new database file and checks in TearDown that no message was shown.
class Shiiresaki : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops messages left by earlier tests, so TearDown only sees the ones this test caused.
        TestEnv::TakeMessages();
        m_path = TestEnv::UseNewDatabase(QStringLiteral("shiiresaki"));
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void Execute(const QStringList &statements) { TestEnv::Execute(m_path, statements); }

    // Every row as "ID|Kaisyamei|Renrakusaki|HinmokuList|KouseiList|Ord" (Ord "-" when
    // NULL), by ID then name.
    QStringList Rows() const
    {
        Fdc fdc = FdcCreate(m_path);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Shiiresaki order by ID, Kaisyamei"});
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next()) {
            QStringList row;
            for (const char *column : {"ID", "Kaisyamei", "Renrakusaki", "HinmokuList", "KouseiList"})
                row << q.FieldByName(column).AsString();
            row << (q.FieldByName("Ord").IsNull() ? "-" : q.FieldByName("Ord").AsString());
            out << row.join('|');
        }
        return out;
    }

    QString m_path;
};

// count different one-character items (the only way more than 100 fit the column).
QStringList Items(char16_t first, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString(QChar(char16_t(first + i)));
    return items;
}

TShiiresaki Supplier(const QString &name, const QString &contact, const QStringList &materials,
                     const QStringList &members)
{
    // AssignKaisyamei only sets the name, whereas SetKaisyamei, used below, also loads the
    // supplier of that name.
    TShiiresaki s;
    s.AssignKaisyamei(name);
    s.Renrakusaki = contact;
    s.AtsukaiList = materials;
    s.KouseiList = members;
    return s;
}

void ExpectSame(const TShiiresaki &s, int id, const QString &name, const QString &contact,
                const QStringList &materials, const QStringList &members)
{
    EXPECT_EQ(s.ID(), id);
    EXPECT_EQ(s.Kaisyamei(), name);
    EXPECT_EQ(s.Renrakusaki, contact);
    EXPECT_EQ(s.AtsukaiList, materials);
    EXPECT_EQ(s.KouseiList, members);
}

TEST_F(Shiiresaki, StoresAndReadsBackByIdAndByName)
{
    const QStringList materials{"13mm砕石", "石粉", "ストアス"};
    const QStringList members{"北建設", "南工業"};
    TShiiresaki s = Supplier("山田砕石", "0123-45-6789", materials, members);
    // On an empty table the next ID is 1, and PutData stores under it.
    EXPECT_EQ(s.NewID(), 1);
    s.PutData();
    EXPECT_EQ(s.ID(), 1);
    // Lists are stored joined with one TAB between items and none at the end; Ord is
    // not written.
    EXPECT_EQ(Rows(), QStringList{"1|山田砕石|0123-45-6789|13mm砕石\t石粉\tストアス|北建設\t南工業|-"});

    TShiiresaki byId;
    // SetID loads the supplier with that ID into the entity.
    byId.SetID(1);
    ExpectSame(byId, 1, "山田砕石", "0123-45-6789", materials, members);
    TShiiresaki byName;
    byName.SetKaisyamei("山田砕石");
    ExpectSame(byName, 1, "山田砕石", "0123-45-6789", materials, members);

    // Empty lists and contact round-trip as empty.
    TShiiresaki bare = Supplier("川砂商事", "", {}, {});
    bare.PutData();
    EXPECT_EQ(bare.ID(), 2);
    bare.GetData(2);
    ExpectSame(bare, 2, "川砂商事", "", {}, {});

    // Names in the database's order of the name (code point order here).
    Execute({"insert into Shiiresaki (ID, Kaisyamei) values (3, 'A商店')"});
    // The entry already in the list is gone after MakeList, so the list is replaced, not appended
    // to.
    QStringList names{"left over"};
    bare.MakeList(names);
    EXPECT_EQ(names, (QStringList{"A商店", "山田砕石", "川砂商事"}));
}

TEST_F(Shiiresaki, NotFoundLeavesTheEntityCleared)
{
    Supplier("山田砕石", "連絡", {"砂"}, {"北建設"}).PutData();
    TShiiresaki s;
    s.GetData("山田砕石");
    // A missing ID clears what the earlier load by name put in the entity; a missing name does the
    // same after a load by ID.
    s.GetData(99);
    ExpectSame(s, 0, "", "", {}, {});

    s.GetData(1);
    s.GetData("無い会社");
    ExpectSame(s, 0, "", "", {}, {});
}

TEST_F(Shiiresaki, StoringUnderAnExistingNameOverwritesAndKeepsIdAndOrd)
{
    Supplier("A社", "旧", {"砂"}, {"北建設"}).PutData();
    Supplier("B社", "", {}, {}).PutData();
    // Ord is set outside the entity to check that PutData leaves it alone.
    Execute({"update Shiiresaki set Ord = 4 where ID = 1"});

    TShiiresaki s = Supplier("A社", "新", {"石粉", "骨材"}, {"南工業"});
    // A社 already exists, so its row 1 is overwritten in place and keeps ID 1 and Ord 4.
    s.PutData();
    EXPECT_EQ(s.ID(), 1);
    EXPECT_EQ(Rows(), (QStringList{"1|A社|新|石粉\t骨材|南工業|4", "2|B社||||-"}));

    // A name typed over a loaded supplier is a new supplier; the old one stays.
    s.AssignKaisyamei("C社");
    s.PutData();
    // C社 is new and gets 3, one above the highest ID.
    EXPECT_EQ(s.ID(), 3);
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Rows()[0], "1|A社|新|石粉\t骨材|南工業|4");
}

TEST_F(Shiiresaki, DuplicateNamesAreRewrittenToOneIdAndDeletedTogether)
{
    Execute({"insert into Shiiresaki (ID, Kaisyamei, Renrakusaki) values (5, 'A社', 'x')",
             "insert into Shiiresaki (ID, Kaisyamei, Renrakusaki) values (7, 'A社', 'y')",
             "insert into Shiiresaki (ID, Kaisyamei) values (6, 'B社')",
             "insert into Nyuka (ShiiresakiID, InValue) values (5, 1.5)"});

    TShiiresaki s;
    s.GetData("A社");
    const int found = s.ID();
    // Which of the two A社 rows GetData finds is not fixed, so either ID is accepted.
    ASSERT_TRUE(found == 5 || found == 7) << found;
    s.Renrakusaki = "z";
    // PutData rewrites both A社 rows, giving them the found ID and the new contact.
    s.PutData();
    EXPECT_EQ(s.ID(), found);
    const QString row = QString("%1|A社|z|||-").arg(found);
    QStringList expected{row, row};
    // Rows are sorted by ID, then name: found 5 gives 5, 5, 6, so B社 sits at index 2; found 7
    // gives 6, 7, 7, so it sits at 0.
    expected.insert(found == 5 ? 2 : 0, "6|B社||||-");
    EXPECT_EQ(Rows(), expected);

    // Delete removes every row with that ID, so both A社 rows go.
    s.Delete();
    EXPECT_EQ(Rows(), QStringList{"6|B社||||-"});
    // Arrivals referring to the supplier stay.
    Fdc fdc = FdcCreate(m_path);
    fdc.Query().SetSql({"select count(*) as N from Nyuka where ShiiresakiID = 5"});
    fdc.Query().Open();
    EXPECT_EQ(fdc.Query().FieldByName("N").AsInteger(), 1);
}

TEST_F(Shiiresaki, NewIdGivesADeletedHighestIdOutAgain)
{
    Supplier("A社", "", {}, {}).PutData();
    TShiiresaki b = Supplier("B社", "", {}, {});
    b.PutData();
    // The next ID is one above the highest, 2 + 1 = 3.
    EXPECT_EQ(b.NewID(), 3);
    b.Delete();
    // With B社 deleted the highest ID is 1 again, so 2 is given out once more.
    EXPECT_EQ(b.NewID(), 2);
    TShiiresaki c = Supplier("C社", "", {}, {});
    c.PutData();
    EXPECT_EQ(c.ID(), 2);
}

TEST_F(Shiiresaki, ListsReadBackUpToTheFirstEmptyItemAndTheLimit)
{
    // Each case writes raw list texts that PutData would not make, then checks what the entity
    // reads: lists end before the first empty item and hold at most 100 materials and 10 members.
    const struct {
        const char *what;
        QString hinmoku;
        QString kousei;
        QStringList materials;
        QStringList members;
    } cases[] = {
        {"empty item in the middle", "砂\t\t石粉", "北\t\t南", {"砂"}, {"北"}},
        {"empty first item", "\t砂", "\t北", {}, {}},
        {"TAB at the end", "砂\t石粉\t", "北\t", {"砂", "石粉"}, {"北"}},
        {"exactly at the limits", Items(u'一', 100).join('\t'), Items(u'Ａ', 10).join('\t'),
         Items(u'一', 100), Items(u'Ａ', 10)},
        {"over the limits", Items(u'一', 101).join('\t'), Items(u'Ａ', 11).join('\t'),
         Items(u'一', 100), Items(u'Ａ', 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied so each case starts with only its own row 1.
        Execute({"delete from Shiiresaki"});
        Fdc fdc = FdcCreate(m_path);
        FdcQuery &q = fdc.Query();
        q.SetSql({"insert into Shiiresaki (ID, Kaisyamei, HinmokuList, KouseiList) values (1, 'A社', :A, :B)"});
        q.SetText("A", c.hinmoku);
        q.SetText("B", c.kousei);
        q.ExecSQL();
        // Committed before the entity reads the row.
        fdc.Commit();

        TShiiresaki s;
        s.GetData(1);
        EXPECT_EQ(s.AtsukaiList, c.materials);
        EXPECT_EQ(s.KouseiList, c.members);

        // Storing what was read keeps only that.
        s.PutData();
        s.GetData(QStringLiteral("A社"));
        EXPECT_EQ(s.AtsukaiList, c.materials);
        EXPECT_EQ(Rows(), QStringList{QString("1|A社||%1|%2|-").arg(c.materials.join('\t'), c.members.join('\t'))});
    }
}

TEST_F(Shiiresaki, EmptyNameStoresNothing)
{
    TShiiresaki s = Supplier("", "連絡先あり", {"砂"}, {"北建設"});
    s.PutData();
    // With an empty name nothing is stored and the ID stays 0.
    EXPECT_EQ(s.ID(), 0);
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(Shiiresaki, TooLongTextIsRefusedBeforeAnythingIsWritten)
{
    Supplier("A社", "旧", {"砂"}, {"北建設"}).PutData();
    const QStringList before = Rows();

    // 200 + 1 TAB + 56 = 257 characters joined.
    const QStringList longList{QString(200, QChar(u'品')), QString(56, QChar(u'目'))};
    // Each case breaks one limit; the error must name both the field and the limit.
    const struct {
        const char *field;
        const char *limit;
        TShiiresaki supplier;
    } cases[] = {
        {"仕入先名", "32", Supplier(QString(33, QChar(u'長')), "", {}, {})},
        {"連絡先", "32", Supplier("A社", QString(33, QLatin1Char('9')), {}, {})},
        {"取扱品目", "256", Supplier("A社", "", longList, {})},
        {"構成員", "256", Supplier("A社", "", {}, longList)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        TShiiresaki s = c.supplier;
        // PutData throws AppError for a text over its limit; reaching the next line means it
        // stored.
        try {
            s.PutData();
            ADD_FAILURE() << "stored";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.field))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.limit))) << e.message().toStdString();
        }
        // Nothing was written by any case: the table still holds only the A社 row stored first.
        EXPECT_EQ(Rows(), before);
    }

    // At the limits everything is stored and read back whole.
    const QStringList full{QString(200, QChar(u'品')), QString(55, QChar(u'目'))};
    TShiiresaki s = Supplier(QString(32, QChar(u'名')), QString(32, QChar(u'連')), full, full);
    s.PutData();
    TShiiresaki back;
    back.GetData(s.ID());
    // The long name is new, so it is stored as a new supplier with ID 2, one above A社.
    ExpectSame(back, 2, QString(32, QChar(u'名')), QString(32, QChar(u'連')), full, full);
}

} // namespace
