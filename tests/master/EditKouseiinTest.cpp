// Tests of the JV member screen (TfEditKouseiin) driven through its widgets on a real
// database file: entering members, ordering and registering them with the JV's settings,
// the shares' places, deleting, and a failed store that keeps the screen and the data.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/uEditKouseiin.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Row = Fixtures::MemberRow;

// Exercises the JV member dialog through its boxes, list, buttons and menu actions on a fresh
// database for each test, comparing the list, the status texts and the Kouseiin rows read back by
// ID. Type replaces a box's text as a user would. Enter fills the three member boxes and presses
// the store button, which writes that member at once. The register button writes the JV name, the
// start month and the list's order. RowOf and ClickRow find rows by the name in column 0, so tests
// need not know the list's order.
class EditKouseiin : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        m_file = TestEnv::UseNewDatabase(QStringLiteral("editkouseiin"));
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    std::vector<Row> Stored() const
    {
        // Rows are read back ordered by ID.
        return Fixtures::StoredMembers(m_file, "ID");
    }

    QString m_file;
};

using GuiTest::Activate;
using GuiTest::Rows;
using GuiTest::TypeText;

void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting all first makes the typing replace the text. Empty text is made by pressing Delete
    // on the selection.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeText(edit, text);
}

// Types a member into the three boxes and presses Button1.
void Enter(TfEditKouseiin &dialog, const QString &name, const QString &invest, const QString &prop)
{
    Type(dialog.NameEdit(), name);
    Type(dialog.InvestEdit(), invest);
    Type(dialog.PropEdit(), prop);
    QTest::mouseClick(dialog.StoreButton(), Qt::LeftButton);
}

int RowOf(const QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return i;
    // Returns -1 when no row shows the name, which ClickRow turns into a failed assertion.
    return -1;
}

// Clicks the list row that shows name.
void ClickRow(TfEditKouseiin &dialog, const QString &name)
{
    const int row = RowOf(dialog.List(), name);
    // The ASSERT ends only this helper, not the calling test.
    ASSERT_GE(row, 0) << name.toStdString();
    GuiTest::ClickRow(dialog.List(), row);
}

QStringList Boxes(const TfEditKouseiin &dialog)
{
    return {dialog.NameEdit()->text(), dialog.InvestEdit()->text(), dialog.PropEdit()->text()};
}

} // namespace

TEST_F(EditKouseiin, EnterOrderAndRegisterMembersThenSeeThemAgain)
{
    PutKeyValue("プラントJV名", "旧JV");
    PutKeyValue("プラント開始月", "4");
    {
        TfEditKouseiin dialog;
        // The dialog is kept open after registering so the test can check it afterwards.
        dialog.SetCloseOnRegister(false);
        Activate(dialog);
        EXPECT_EQ(dialog.windowTitle(), "共同企業体登録");
        EXPECT_EQ(dialog.JvNameEdit()->text(), "旧JV");
        EXPECT_EQ(dialog.StartMonthEdit()->text(), "4");
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
        // With no row selected the boxes hold an empty name and 0.00 shares, and the store button
        // reads 追加.
        EXPECT_EQ(Boxes(dialog), (QStringList{"", "0.00", "0.00"}));
        EXPECT_EQ(dialog.InvestState()->text(), "0 社 0 ％");
        EXPECT_EQ(dialog.StoreButton()->text(), "追加");

        Enter(dialog, "北陸道路", "40", "1,000");
        // "1,000" is accepted. The list shows shares to two places and the stored ID.
        EXPECT_EQ(Rows(dialog.List()), (QList<QStringList>{{"北陸道路", "40.00", "1,000.00", "1"}}));
        Enter(dialog, "加賀舗装", "35", "0");
        // "abc" counts as 0, and it is stored as 0.
        Enter(dialog, "能登建設", "25", "abc");
        EXPECT_EQ(dialog.InvestState()->text(), "3 社 100 ％");
        // The prop total is 1000 + 0 + 0, shown as 1000 ％.
        EXPECT_EQ(dialog.PropState()->text(), "3 社 1000 ％");
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);

        // A click shows the row in the boxes; "▲" twice puts 能登建設 first.
        ClickRow(dialog, "能登建設");
        EXPECT_EQ(Boxes(dialog), (QStringList{"能登建設", "25.00", "0.00"}));
        // The status panels give the member count and the selected row's index.
        EXPECT_EQ(dialog.StatusPanel(0), "3");
        EXPECT_EQ(dialog.StatusPanel(2), QString::number(RowOf(dialog.List(), "能登建設")));
        // While a row is selected the store button reads 更新.
        EXPECT_EQ(dialog.StoreButton()->text(), "更新");
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(dialog.UpButton(), Qt::LeftButton);
        EXPECT_EQ(RowOf(dialog.List(), "能登建設"), 0);
        EXPECT_EQ(dialog.SelectedRow(), 0);
        QTest::mouseClick(dialog.UpButton(), Qt::LeftButton); // at the top: nothing
        EXPECT_EQ(RowOf(dialog.List(), "能登建設"), 0);
        // Then 北陸道路 last.
        ClickRow(dialog, "北陸道路");
        QTest::mouseClick(dialog.DownButton(), Qt::LeftButton);
        // The first Down moves 北陸道路 to the bottom, and the second finds it there and does nothing.
        QTest::mouseClick(dialog.DownButton(), Qt::LeftButton);
        EXPECT_EQ(RowOf(dialog.List(), "北陸道路"), 2);

        Type(dialog.JvNameEdit(), "北陸道路・加賀舗装・能登建設JV");
        // The start month is stored as typed text, "4月" included.
        Type(dialog.StartMonthEdit(), "4月");
        QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(GetKeyValue("プラントJV名"), "北陸道路・加賀舗装・能登建設JV");
        EXPECT_EQ(GetKeyValue("プラント開始月"), "4月");
        // IDs follow the order of entry, and Ord is the list position at registering: 能登建設 0, 加賀舗装
        // 1, 北陸道路 2.
        EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸道路", 40, 1000, 2},
                                              {2, "加賀舗装", 35, 0, 1},
                                              {3, "能登建設", 25, 0, 0}}));
    }

    TfEditKouseiin again;
    EXPECT_EQ(again.JvNameEdit()->text(), "北陸道路・加賀舗装・能登建設JV");
    EXPECT_EQ(again.StartMonthEdit()->text(), "4月");
    // The reopened list is ordered by Ord.
    EXPECT_EQ(Rows(again.List()), (QList<QStringList>{{"能登建設", "25.00", "0.00", "3"},
                                                      {"加賀舗装", "35.00", "0.00", "2"},
                                                      {"北陸道路", "40.00", "1,000.00", "1"}}));
    EXPECT_EQ(again.InvestState()->text(), "3 社 100 ％");
}

TEST_F(EditKouseiin, RegisterClosesUnlessToldNot)
{
    TfEditKouseiin dialog;
    // By default, registering closes the dialog and accepts it.
    EXPECT_TRUE(dialog.CloseOnRegister());
    Activate(dialog);
    Type(dialog.JvNameEdit(), "JV");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetKeyValue("プラントJV名"), "JV");
}

TEST_F(EditKouseiin, SharesKeepFourPlacesUntilRegisteredThroughTheList)
{
    TfEditKouseiin dialog;
    dialog.SetCloseOnRegister(false);
    Activate(dialog);
    Enter(dialog, "北陸道路", "33.3333", "66.6667");
    // The store writes the shares as typed, while the list shows them to two places.
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸道路", float(33.3333), float(66.6667), 0}}));
    EXPECT_EQ(Rows(dialog.List()), (QList<QStringList>{{"北陸道路", "33.33", "66.67", "1"}}));

    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    // Registering rewrites the shares from the list's two-place text, so 33.3333 becomes 33.33.
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸道路", float(33.33), float(66.67), 0}}));
}

TEST_F(EditKouseiin, UpdateUnderAChangedNameMakesANewMemberAtTheClickedPosition)
{
    TfEditKouseiin dialog;
    Activate(dialog);
    Enter(dialog, "A社", "50", "0");
    Enter(dialog, "B社", "50", "0");
    EXPECT_EQ(Stored()[1].ord, 0); // no row clicked yet

    ClickRow(dialog, "B社");
    const int position = RowOf(dialog.List(), "B社");
    // With a row selected, storing under a changed name adds a new member with Ord set to the
    // clicked row's position, rather than renaming B社.
    Type(dialog.NameEdit(), "B社（新）");
    Type(dialog.InvestEdit(), "45.5");
    QTest::mouseClick(dialog.StoreButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.StoreButton()->text(), "追加");
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "A社", 50, 0, 0}, {2, "B社", 50, 0, 0}, {3, "B社（新）", 45.5, 0, position}}));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.InvestState()->text(), "3 社 146 ％"); // 145.5, a half to the even 146

    // The same name again updates that member.
    Type(dialog.PropEdit(), "12.5");
    QTest::mouseClick(dialog.StoreButton(), Qt::LeftButton);
    // Still three rows: the store finds the member by name, so the update keeps ID 3 and its
    // position.
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_EQ(Stored()[2], (Row{3, "B社（新）", 45.5, 12.5, position}));
}

TEST_F(EditKouseiin, NewAndDeleting)
{
    TfEditKouseiin dialog;
    Activate(dialog);
    Enter(dialog, "A社", "60", "10");
    Enter(dialog, "B社", "40", "20");

    // "新規" empties the name; the shares stay as the member last held them.
    dialog.NewAction()->trigger();
    EXPECT_EQ(Boxes(dialog), (QStringList{"", "40.00", "20.00"}));

    // "削除" in the menu deletes by the typed name; the list is left as it was.
    Type(dialog.NameEdit(), "A社");
    // The delete action matches the typed name and leaves the list's A社 row showing.
    dialog.DeleteAction()->trigger();
    EXPECT_EQ(Stored(), (std::vector<Row>{{2, "B社", 40, 20, 0}}));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);
    // The totals line counts only B社, though the list still shows two rows.
    EXPECT_EQ(dialog.InvestState()->text(), "1 社 40 ％");

    // "行削除" on the stale row of A社 deletes nothing else, not even a member stored with
    // an empty name.
    TestEnv::Execute(m_file, {"insert into Kouseiin (ID, Kaisyamei, Invest, Prop, Ord) values (9, '', 0, 0, 5)"});
    ClickRow(dialog, "A社");
    dialog.DeleteRowAction()->trigger();
    EXPECT_EQ(Stored(), (std::vector<Row>{{2, "B社", 40, 20, 0}, {9, "", 0, 0, 5}}));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);

    ClickRow(dialog, "B社");
    dialog.DeleteRowAction()->trigger();
    EXPECT_EQ(Stored(), (std::vector<Row>{{9, "", 0, 0, 5}}));
    // After a row delete the list is reloaded, showing only member 9.
    EXPECT_EQ(Rows(dialog.List()), (QList<QStringList>{{"", "0.00", "0.00", "9"}}));

    // Without a selected row "行削除", "▲" and "▼" do nothing.
    dialog.List()->clearSelection();
    dialog.DeleteRowAction()->trigger();
    QTest::mouseClick(dialog.UpButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.DownButton(), Qt::LeftButton);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(EditKouseiin, FailedStoresShowTheMessageKeepTheScreenAndWriteNothing)
{
    TfEditKouseiin dialog;
    Activate(dialog);
    Enter(dialog, "A社", "60", "0");
    Enter(dialog, "B社", "40", "0");
    const std::vector<Row> before = Stored();

    // A name over 32 characters.
    Enter(dialog, QString(33, QChar(u'名')), "1", "1");
    auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    // The over-long name is refused with an error that names the member-name field.
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(shown[0].text.contains("構成員名")) << shown[0].text.toStdString();
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(dialog.NameEdit()->text(), QString(33, QChar(u'名'))); // what was typed stays

    // The database refuses one row of the new order: no row is rewritten and the screen
    // stays open for another try.
    TestEnv::Execute(m_file, {"create exception kouseiin_refused 'refused'",
                              "create trigger kouseiin_refuse for Kouseiin before update as "
                              "begin if (new.ID = 2) then exception kouseiin_refused; end"});
    ClickRow(dialog, "B社");
    QTest::mouseClick(dialog.UpButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialog.isVisible());
    // A社's update in the same register is undone too.
    EXPECT_EQ(Stored(), before);

    TestEnv::Execute(m_file, {"drop trigger kouseiin_refuse"});
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    // Once the trigger is dropped, registering succeeds and closes the dialog by default, storing
    // B社 at Ord 0 and A社 at Ord 1.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "A社", 60, 0, 1}, {2, "B社", 40, 0, 0}}));
}
