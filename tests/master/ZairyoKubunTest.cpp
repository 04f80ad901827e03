// Tests of the material classes: the entity TZairyoKubun on a real database file (lookups,
// storing by name, duplicate names, new IDs, too-long names) and the screen TfZairyoKubun
// driven through its buttons (reordering, adding, renaming, deleting, registering in one
// transaction).
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/ZairyoKubun.h"
#include "master/uZairyoKubun.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The eight classes of a new database, in display order.
const QStringList kDefaults = {"アスファルト", "石粉", "骨材", "砂", "再生骨材", "重油", "特殊資材", "改質アスファルト"};

// A fresh database with the default classes for every test; no message may be left over.
class ZairyoKubunDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::TakeMessages();
        m_path = TestEnv::UseNewDatabase(QStringLiteral("kubun"));
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void Execute(const QStringList &statements) { TestEnv::Execute(m_path, statements); }

    // Every row as "ID Kubunmei Ord", by ID then name.
    QStringList Rows() const
    {
        Fdc fdc = FdcCreate(m_path);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select ID, Kubunmei, Ord from ZairyoKubun order by ID, Kubunmei"});
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << QString("%1 %2 %3")
                       .arg(q.FieldByName("ID").AsInteger())
                       .arg(q.FieldByName("Kubunmei").AsString())
                       .arg(q.FieldByName("Ord").AsInteger());
        return out;
    }

    // The rows of a new database, as Rows() gives them.
    static QStringList DefaultRows() {
        QStringList out;
        for (int i = 0; i < kDefaults.size(); ++i)
            out << QString("%1 %2 %3").arg(i + 1).arg(kDefaults[i]).arg(i);
        return out;
    }

    QString m_path;
};

using ZairyoKubunEntity = ZairyoKubunDb;
using ZairyoKubunScreen = ZairyoKubunDb;

// ---- entity --------------------------------------------------------------------------

TEST_F(ZairyoKubunEntity, LooksUpByIdAndByName)
{
    TZairyoKubun kubun;
    kubun.GetData(3);
    EXPECT_EQ(kubun.ID(), 3);
    EXPECT_EQ(kubun.Kubunmei(), "骨材");

    kubun.GetData(QStringLiteral("砂"));
    EXPECT_EQ(kubun.ID(), 4);
    EXPECT_EQ(kubun.Kubunmei(), "砂");

    QStringList list{"left over"};
    kubun.MakeList(list);
    EXPECT_EQ(list, kDefaults);

    Execute({"update ZairyoKubun set Ord = 10 where ID = 1"});
    kubun.MakeList(list);
    EXPECT_EQ(list, kDefaults.mid(1) + QStringList{"アスファルト"});
}

TEST_F(ZairyoKubunEntity, NotFoundKeepsWhatWasSearched)
{
    TZairyoKubun kubun;
    kubun.GetData(QStringLiteral("砂"));
    kubun.Ord = 42;

    // By ID: the name of the earlier class goes, the requested ID stays.
    kubun.GetData(99);
    EXPECT_EQ(kubun.ID(), 99);
    EXPECT_EQ(kubun.Kubunmei(), "");

    // By name: the identity goes to 0, the requested name stays.
    kubun.GetData(QStringLiteral("砂"));
    kubun.GetData(QStringLiteral("無い区分"));
    EXPECT_EQ(kubun.ID(), 0);
    EXPECT_EQ(kubun.Kubunmei(), "無い区分");

    // Ord belongs to the caller: neither a load nor Clear touches it.
    EXPECT_EQ(kubun.Ord, 42);
    kubun.Clear();
    EXPECT_EQ(kubun.ID(), 0);
    EXPECT_EQ(kubun.Kubunmei(), "");
    EXPECT_EQ(kubun.Ord, 42);
}

TEST_F(ZairyoKubunEntity, PutDataUpdatesByNameOrInsertsUnderNewId)
{
    TZairyoKubun kubun;
    kubun.GetData(QStringLiteral("砂"));
    kubun.Ord = 7;
    kubun.PutData();
    EXPECT_EQ(kubun.ID(), 4);

    kubun.GetData(QStringLiteral("新しい区分"));
    kubun.Ord = 8;
    kubun.PutData();
    EXPECT_EQ(kubun.ID(), 9);

    QStringList expected = DefaultRows();
    expected[3] = "4 砂 7";
    expected << "9 新しい区分 8";
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ZairyoKubunEntity, DuplicateNamesAreRewrittenToOneIdAndDeletedTogether)
{
    Execute({"insert into ZairyoKubun (ID, Kubunmei, Ord) values (20, '砂', 9)"});

    TZairyoKubun kubun;
    kubun.GetData(QStringLiteral("砂"));
    const int found = kubun.ID();
    ASSERT_TRUE(found == 4 || found == 20) << found;

    kubun.Ord = 5;
    kubun.PutData();
    EXPECT_EQ(kubun.ID(), found);
    QStringList expected = DefaultRows();
    expected.removeAt(3);
    const QString row = QString("%1 砂 5").arg(found);
    expected.insert(found == 4 ? 3 : 7, row);
    expected.insert(found == 4 ? 3 : 7, row);
    EXPECT_EQ(Rows(), expected);

    // Both rows now carry the one ID, so deleting by it removes both.
    kubun.Delete();
    expected.removeAll(row);
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ZairyoKubunEntity, NewIdLooksAtTheWholeTable)
{
    TZairyoKubun kubun;
    EXPECT_EQ(kubun.NewID(), 9);

    // A deleted highest ID is given out again.
    kubun.GetData(8);
    kubun.Delete();
    EXPECT_EQ(kubun.NewID(), 8);

    Execute({"delete from ZairyoKubun"});
    EXPECT_EQ(kubun.NewID(), 1);
    kubun.GetData(QStringLiteral("最初"));
    kubun.Ord = 0;
    kubun.PutData();
    EXPECT_EQ(Rows(), QStringList{"1 最初 0"});
}

TEST_F(ZairyoKubunEntity, NameLengthIsCheckedBeforeWriting)
{
    const struct {
        QString name;
        bool fits;
    } cases[] = {
        {QString(32, QChar(u'材')), true},
        {QString(33, QChar(u'材')), false},
        {QString(40, QLatin1Char('x')), false},
        // A character outside the basic plane is one character to the database.
        {QString(31, QChar(u'材')) + QString::fromUcs4(U"\U00020B9F"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Execute({"delete from ZairyoKubun where ID > 8"});
        TZairyoKubun kubun;
        kubun.GetData(c.name);
        if (c.fits) {
            kubun.PutData();
            EXPECT_EQ(Rows(), DefaultRows() + QStringList{QString("9 %1 0").arg(c.name)});
        } else {
            try {
                kubun.PutData();
                ADD_FAILURE() << "stored a name of " << c.name.size() << " characters";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.message().contains("材料区分")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("32")) << e.message().toStdString();
            }
            EXPECT_EQ(Rows(), DefaultRows());
        }
    }
}

// ---- screen --------------------------------------------------------------------------

// Types text into the name field as a person would, replacing what is there: Japanese
// text arrives from the input method as a committed string.
void TypeName(TfZairyoKubun &dialog, const QString &text)
{
    dialog.NameEdit()->setFocus();
    dialog.NameEdit()->selectAll();
    GuiTest::Commit(dialog.NameEdit(), text);
}

// Clicks the row as a person would.
void ClickRow(TfZairyoKubun &dialog, int row)
{
    QTreeWidget *list = dialog.List();
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST_F(ZairyoKubunScreen, OpensWithTheClassesInOrder)
{
    Execute({"update ZairyoKubun set Ord = 10 where ID = 1"});
    TfZairyoKubun dialog;
    EXPECT_EQ(dialog.windowTitle(), "材料区分");
    EXPECT_EQ(dialog.width(), 440);
    EXPECT_GE(dialog.height(), 258);
    EXPECT_EQ(dialog.Names(), kDefaults.mid(1) + QStringList{"アスファルト"});
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_EQ(dialog.NameEdit()->text(), "");
    EXPECT_EQ(dialog.AddButton()->text(), "追加");
    EXPECT_EQ(dialog.StatusBar()->findChildren<QLabel *>().size(), 3);
}

TEST_F(ZairyoKubunScreen, MovingSandAboveAggregateStoresNewOrderKeepingIds)
{
    TfZairyoKubun dialog;
    dialog.show();
    ClickRow(dialog, 3);
    EXPECT_EQ(dialog.SelectedRow(), 3);
    EXPECT_EQ(dialog.NameEdit()->text(), "砂");
    EXPECT_EQ(dialog.AddButton()->text(), "更新");

    dialog.UpButton()->click();
    QStringList moved = kDefaults;
    moved.swapItemsAt(2, 3);
    EXPECT_EQ(dialog.Names(), moved);
    EXPECT_EQ(dialog.SelectedRow(), 2); // the selection went with "砂"

    dialog.RegisterButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QStringList expected = DefaultRows();
    expected[2] = "3 骨材 3";
    expected[3] = "4 砂 2";
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ZairyoKubunScreen, MovesStopAtTheEndsAndNeedASelection)
{
    TfZairyoKubun dialog;
    // Nothing selected: neither button nor "行削除" does anything.
    dialog.UpButton()->click();
    dialog.DownButton()->click();
    dialog.DeleteRowButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults);
    EXPECT_EQ(Rows(), DefaultRows());

    dialog.SelectRow(0);
    dialog.UpButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults);
    EXPECT_EQ(dialog.SelectedRow(), 0);

    dialog.SelectRow(7);
    dialog.DownButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults);
    EXPECT_EQ(dialog.SelectedRow(), 7);

    // Down twice from the top carries the first name along.
    dialog.SelectRow(0);
    dialog.DownButton()->click();
    dialog.DownButton()->click();
    EXPECT_EQ(dialog.Names(), (QStringList{"石粉", "骨材", "アスファルト", "砂", "再生骨材", "重油", "特殊資材", "改質アスファルト"}));
    EXPECT_EQ(dialog.SelectedRow(), 2);
}

TEST_F(ZairyoKubunScreen, TypedReplacementSurvivesAMoveAndReplacesTheMovedName)
{
    TfZairyoKubun dialog;
    dialog.show();
    ClickRow(dialog, 3);
    TypeName(dialog, "細砂");
    dialog.UpButton()->click();
    EXPECT_EQ(dialog.NameEdit()->text(), "細砂");

    dialog.AddButton()->click();
    EXPECT_EQ(dialog.Names(), (QStringList{"アスファルト", "石粉", "細砂", "骨材", "再生骨材", "重油", "特殊資材", "改質アスファルト"}));
    EXPECT_EQ(dialog.AddButton()->text(), "更新"); // stays until "新規"
    EXPECT_EQ(Rows(), DefaultRows());                // list edits stay in the list
}

TEST_F(ZairyoKubunScreen, AddedNameGetsNextIdAndItsPositionAsOrd)
{
    TfZairyoKubun dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    TypeName(dialog, "鋼材");
    dialog.AddButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults + QStringList{"鋼材"});
    EXPECT_EQ(dialog.NameEdit()->text(), "");
    EXPECT_TRUE(dialog.NameEdit()->hasFocus());
    EXPECT_EQ(Rows(), DefaultRows());

    // Moved up one place before registering: Ord is the list position.
    dialog.SelectRow(8);
    dialog.UpButton()->click();
    dialog.RegisterButton()->click();
    QStringList expected = DefaultRows();
    expected[7] = "8 改質アスファルト 8";
    expected << "9 鋼材 7";
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ZairyoKubunScreen, RenameInsertsANewClassAndKeepsTheOldRow)
{
    {
        TfZairyoKubun dialog;
        dialog.SelectRow(3);
        TypeName(dialog, "細砂");
        dialog.AddButton()->click();
        EXPECT_EQ(dialog.Names()[3], "細砂");
        dialog.RegisterButton()->click();
    }
    EXPECT_EQ(Rows(), DefaultRows() + QStringList{"9 細砂 3"});

    // The old row keeps Ord 3 and is listed again, next to the new one.
    TfZairyoKubun again;
    EXPECT_EQ(again.Names().count("砂"), 1);
    EXPECT_EQ(again.Names().count("細砂"), 1);
    EXPECT_EQ(again.Names().size(), 9);
}

TEST_F(ZairyoKubunScreen, ReplaceWithoutSelectionKeepsListAndTypedText)
{
    TfZairyoKubun dialog;
    dialog.SelectRow(3);
    dialog.SelectRow(-1);
    TypeName(dialog, "細砂");
    dialog.AddButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults);
    EXPECT_EQ(dialog.NameEdit()->text(), "細砂");
}

TEST_F(ZairyoKubunScreen, NewEntryResetsFieldAndAddButton)
{
    TfZairyoKubun dialog;
    dialog.show();
    ClickRow(dialog, 5);
    EXPECT_EQ(dialog.Kubun().ID(), 0); // selecting does not load anything
    dialog.NewAction()->trigger();
    EXPECT_EQ(dialog.NameEdit()->text(), "");
    EXPECT_EQ(dialog.AddButton()->text(), "追加");
    EXPECT_EQ(dialog.StatusBar()->findChildren<QLabel *>().first()->text(), "");

    // The row is still selected; clicking it again takes it up again.
    ClickRow(dialog, 5);
    EXPECT_EQ(dialog.NameEdit()->text(), "重油");
    EXPECT_EQ(dialog.AddButton()->text(), "更新");
    dialog.NewAction()->trigger();

    TypeName(dialog, "鋼材");
    dialog.AddButton()->click();
    EXPECT_EQ(dialog.Names(), kDefaults + QStringList{"鋼材"});
}

TEST_F(ZairyoKubunScreen, DeleteRowDeletesAtOnceAndLeavesNothingSelected)
{
    TfZairyoKubun dialog;
    dialog.SelectRow(5);
    dialog.DeleteRowButton()->click();
    QStringList rest = kDefaults;
    rest.removeAt(5);
    EXPECT_EQ(dialog.Names(), rest);
    QStringList rows = DefaultRows();
    rows.removeAt(5);
    EXPECT_EQ(Rows(), rows);

    // A second press must not take the neighbour with it.
    EXPECT_EQ(dialog.SelectedRow(), -1);
    dialog.DeleteRowButton()->click();
    EXPECT_EQ(dialog.Names(), rest);
    EXPECT_EQ(Rows(), rows);

    // A name only in the list deletes nothing stored.
    dialog.NewAction()->trigger();
    TypeName(dialog, "未登録");
    dialog.AddButton()->click();
    dialog.SelectRow(7);
    dialog.DeleteRowButton()->click();
    EXPECT_EQ(dialog.Names(), rest);
    EXPECT_EQ(Rows(), rows);

    // Closing without registering keeps the immediate deletion and nothing else.
    dialog.SelectRow(0);
    dialog.DownButton()->click();
    dialog.CloseButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(ZairyoKubunScreen, TooLongNameStoresNothingAndKeepsTheDialogOpen)
{
    TfZairyoKubun dialog;
    dialog.show();
    dialog.SelectRow(3);
    dialog.UpButton()->click();
    dialog.NewAction()->trigger();
    TypeName(dialog, QString(40, QChar(u'長')));
    dialog.AddButton()->click();

    dialog.RegisterButton()->click();
    const auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(shown[0].text.contains("32")) << shown[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedRow(), 8); // the offending name is shown
    EXPECT_EQ(Rows(), DefaultRows());

    // Corrected, the same list registers.
    dialog.SelectRow(8);
    TypeName(dialog, "長");
    dialog.AddButton()->click();
    dialog.RegisterButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    QStringList expected = DefaultRows();
    expected[2] = "3 骨材 3";
    expected[3] = "4 砂 2";
    EXPECT_EQ(Rows(), expected + QStringList{"9 長 8"});
}

TEST_F(ZairyoKubunScreen, DatabaseErrorPartWayUndoesTheWholeRegistration)
{
    // The database refuses one name; the rows before it in the list were already
    // rewritten in the same registration.
    Execute({"alter table ZairyoKubun add constraint NO_X check (Kubunmei <> 'X')"});
    TfZairyoKubun dialog;
    dialog.show();
    dialog.SelectRow(7);
    for (int i = 0; i < 7; ++i)
        dialog.UpButton()->click();
    dialog.NewAction()->trigger();
    TypeName(dialog, "新区分");
    dialog.AddButton()->click();
    TypeName(dialog, "X");
    dialog.AddButton()->click();

    dialog.RegisterButton()->click();
    const auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Names().size(), 10);
    EXPECT_EQ(Rows(), DefaultRows());
}

} // namespace
