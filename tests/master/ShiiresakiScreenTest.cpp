// Tests of the supplier screens on a real database file, driven through their widgets:
// entering a supplier with materials and members chosen from the drop-downs, loading and
// deleting it, too-long texts, and the reorder screen with its correction dialog.
#include "GuiTest.h"
#include "TestEnv.h"

#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/uShiiresaki.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One Shiiresaki row as the tests compare it; PrintTo lets gtest print both rows in full when they
// differ.
struct Row {
    int id;
    QString name;
    QString contact;
    QString materials;
    QString members;
    QString ord; // empty for NULL
    // The defaulted operator compares every field in order, so a difference in any column fails
    // the comparison.
    friend bool operator==(const Row &, const Row &) = default;
    friend void PrintTo(const Row &r, std::ostream *os)
    {
        *os << "{" << r.id << ", " << r.name.toStdString() << ", " << r.contact.toStdString() << ", "
            << r.materials.toStdString() << ", " << r.members.toStdString() << ", " << r.ord.toStdString()
            << "}";
    }
};

// Each test starts from reset settings and a new database file holding three materials and two
// members, and reads back the supplier table through Stored().
class ShiiresakiScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        // Drops messages left by earlier tests, so TearDown only sees the ones this test caused.
        TestEnv::TakeMessages();
        m_file = TestEnv::UseNewDatabase(QStringLiteral("shiiresaki"));
        // Classes 2 (石粉) and 3 (骨材) exist from the start.
        TestEnv::Execute(m_file,
                         {"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (1, 3, '6号砕石', 0)",
                          "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (2, 3, '7号砕石', 1)",
                          "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Ord) values (3, 2, '石粉', 0)",
                          "insert into Kouseiin (ID, Kaisyamei, Invest, Prop, Ord) values (1, '北陸道路', 60, 0, 0)",
                          "insert into Kouseiin (ID, Kaisyamei, Invest, Prop, Ord) values (2, '加賀舗装', 40, 0, 1)"});
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    // Reads every supplier row in ID order through a fresh Fdc on the test's file, so it shows
    // what was written, not the screen's state.
    std::vector<Row> Stored() const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Shiiresaki order by ID"});
        q.Open();
        std::vector<Row> rows;
        while (!q.Eof()) {
            rows.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("Kaisyamei").AsString(),
                            q.FieldByName("Renrakusaki").AsString(), q.FieldByName("HinmokuList").AsString(),
                            q.FieldByName("KouseiList").AsString(), q.FieldByName("Ord").AsString()});
            q.Next();
        }
        return rows;
    }

    QString m_file;
};

using GuiTest::Activate;
using GuiTest::Rows;
using GuiTest::Retype;
using GuiTest::WhileModal;

// Enters the box and picks entry from its list with the keyboard.
void ChooseFromList(TDropDownBox *box, const QString &entry)
{
    // The shared helper picks the entry with the keyboard, so the box must hold focus first.
    box->setFocus();
    GuiTest::ChooseFromList(box, entry);
}

QStringList ListEntries(TDropDownBox *box)
{
    // Fill() loads the entries before they are read, so the list reflects the database and not an
    // empty box.
    box->Fill();
    return GuiTest::Entries(box);
}


QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void Click(QPushButton *button)
{
    // A real mouse click rather than click(), so the button only reacts when it is shown and
    // enabled, as for a user.
    QTest::mouseClick(button, Qt::LeftButton);
}


} // namespace

TEST_F(ShiiresakiScreen, EnterRegisterReopenAndDeleteASupplier)
{
    {
        TfShiiresaki dialog;
        // Keeps the screen open after registering so the later steps can go on working in it.
        dialog.SetCloseOnRegister(false);
        Activate(dialog);
        EXPECT_EQ(dialog.windowTitle(), "仕入先登録");
        EXPECT_EQ(dialog.StatusPanel(0), "0");

        // 石粉 is in class 2 and comes before the two class 3 materials, which follow in their Ord 0
        // and 1.
        EXPECT_EQ(ListEntries(dialog.MaterialBox()), (QStringList{"石粉", "6号砕石", "7号砕石"}));
        EXPECT_EQ(ListEntries(dialog.MemberBox()), (QStringList{"北陸道路", "加賀舗装"}));

        Retype(dialog.NameBox(), "北陸砕石");
        Retype(dialog.ContactEdit(), "076-123-4567");
        // Materials are added in the order 7号砕石, 石粉, 6号砕石; the list keeps the order they were
        // added in, not the box's order.
        for (const QString material : {"7号砕石", "石粉", "6号砕石"}) {
            ChooseFromList(dialog.MaterialBox(), material);
            Click(dialog.AddMaterialButton());
        }
        // The second entry is taken out again.
        dialog.MaterialList()->item(1)->setSelected(true);
        // Removing item 1 (石粉) leaves 7号砕石 then 6号砕石.
        Click(dialog.RemoveMaterialButton());
        for (const QString member : {"加賀舗装", "北陸道路"}) {
            ChooseFromList(dialog.MemberBox(), member);
            Click(dialog.AddMemberButton());
        }
        EXPECT_EQ(Items(dialog.MaterialList()), (QStringList{"7号砕石", "6号砕石"}));
        EXPECT_EQ(Items(dialog.MemberList()), (QStringList{"加賀舗装", "北陸道路"}));

        Click(dialog.RegisterButton());
        EXPECT_TRUE(dialog.isVisible());
        // Both lists are stored joined by a TAB in list order; Ord is not written and reads back
        // as empty.
        EXPECT_EQ(Stored(), (std::vector<Row>{{1, "北陸砕石", "076-123-4567", "7号砕石\t6号砕石", "加賀舗装\t北陸道路", ""}}));
        // The screen keeps showing what it showed.
        EXPECT_EQ(dialog.NameBox()->currentText(), "北陸砕石");
        EXPECT_EQ(Items(dialog.MemberList()), (QStringList{"加賀舗装", "北陸道路"}));

        // A second supplier; then a changed name stores a third and leaves the second.
        dialog.NewAction()->trigger();
        // NewAction cleared the name and the lists, so the next register starts a new supplier.
        EXPECT_EQ(dialog.NameBox()->currentText(), "");
        EXPECT_EQ(dialog.MaterialList()->count(), 0);
        Retype(dialog.NameBox(), "加賀建材");
        Click(dialog.RegisterButton());
        Retype(dialog.NameBox(), "加賀建材（株）");
        Retype(dialog.ContactEdit(), "担当 山田");
        Click(dialog.RegisterButton());
        EXPECT_EQ(Stored().size(), 3u);
        // Stored() is read again on each call in ID order, so indexes 1 and 2 hold IDs 2 and 3.
        EXPECT_EQ(Stored()[1], (Row{2, "加賀建材", "", "", "", ""}));
        EXPECT_EQ(Stored()[2], (Row{3, "加賀建材（株）", "担当 山田", "", "", ""}));
    }

    TfShiiresaki dialog;
    Activate(dialog);
    // Choosing a name in the box loads that supplier's contact and both lists into the screen.
    ChooseFromList(dialog.NameBox(), "北陸砕石");
    EXPECT_EQ(dialog.NameBox()->currentText(), "北陸砕石");
    EXPECT_EQ(dialog.ContactEdit()->text(), "076-123-4567");
    EXPECT_EQ(Items(dialog.MaterialList()), (QStringList{"7号砕石", "6号砕石"}));
    EXPECT_EQ(Items(dialog.MemberList()), (QStringList{"加賀舗装", "北陸道路"}));
    EXPECT_EQ(dialog.StatusPanel(0), "1");

    dialog.DeleteAction()->trigger();
    // ID 1 is gone, so the first remaining row is 加賀建材 with ID 2.
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[0].name, "加賀建材");
    EXPECT_EQ(dialog.ContactEdit()->text(), "076-123-4567"); // still shown
    EXPECT_TRUE(dialog.isVisible());

    // Registering closes the screen unless the caller said otherwise.
    EXPECT_TRUE(dialog.CloseOnRegister());
    // The fields still shown are registered as a new supplier; IDs 2 and 3 are taken, so it gets
    // 4.
    Click(dialog.RegisterButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Stored().size(), 3u); // stored again under a new ID
    EXPECT_EQ(Stored()[2], (Row{4, "北陸砕石", "076-123-4567", "7号砕石\t6号砕石", "加賀舗装\t北陸道路", ""}));
}

TEST_F(ShiiresakiScreen, TooLongTextsAreRefusedWithNothingWrittenAndTheScreenOpen)
{
    TfShiiresaki dialog;
    Activate(dialog);
    // 32 characters is exactly the name limit; with CloseOnRegister left at its default the screen
    // closes.
    Retype(dialog.NameBox(), QString(32, QChar(u'砕')));
    Click(dialog.RegisterButton());
    EXPECT_EQ(Stored().size(), 1u); // 32 characters fit
    EXPECT_FALSE(dialog.isVisible());

    // Each case breaks one limit; field is the limit number the error message must contain.
    struct Case {
        const char *what;
        QString name;
        QString contact;
        int materials; // how many entries 7号砕石 (4 characters, joined by TABs)
        const char *field;
    } cases[] = {
        {"name", QString(33, QChar(u'砕')), "", 0, "32"},
        {"contact", "北陸砕石", QString(33, QChar(u'9')), 0, "32"},
        {"material list", "北陸砕石", "", 52, "256"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfShiiresaki screen;
        Activate(screen);
        Retype(screen.NameBox(), c.name);
        Retype(screen.ContactEdit(), c.contact);
        for (int i = 0; i < c.materials; ++i)
            screen.MaterialList()->addItem("7号砕石");
        Click(screen.RegisterButton());
        // TakeMessages returns and clears what was shown, so each case sees only its own error and
        // TearDown finds none left over.
        const auto shown = TestEnv::TakeMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, MessageKind::Error);
        EXPECT_TRUE(shown[0].text.contains(c.field)) << shown[0].text.toStdString();
        EXPECT_TRUE(screen.isVisible());
        // Still only the 32-character supplier stored earlier in this test.
        EXPECT_EQ(Stored().size(), 1u);
        EXPECT_EQ(screen.NameBox()->currentText(), c.name); // what was typed stays
    }
}

TEST_F(ShiiresakiScreen, ReorderWritesOrdFromZeroAndRenamesKeepingTheId)
{
    // Supplier 3 gets no Ord, so its Ord is NULL.
    TestEnv::Execute(
        m_file,
        {"insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord) values (1, 'A砕石', 'a', '6号砕石', '北陸道路', 0)",
         "insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord) values (2, 'B建材', 'b', '石粉\t7号砕石', '加賀舗装\t北陸道路', 1)",
         "insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList) values (3, 'C産業', 'c', '', '')"});
    TForm4 dialog;
    Activate(dialog);
    EXPECT_EQ(dialog.windowTitle(), "仕入れ先並び替え");
    // A supplier never put in order comes first.
    EXPECT_EQ(Rows(dialog.List()), (QList<QStringList>{{"3", "C産業", "c", "", ""},
                                                       {"1", "A砕石", "a", "6号砕石", "北陸道路"},
                                                       {"2", "B建材", "b", "石粉\t7号砕石", "加賀舗装\t北陸道路"}}));
    // The two list columns are hidden, yet Rows() still reads their text.
    EXPECT_TRUE(dialog.List()->isColumnHidden(3));
    EXPECT_TRUE(dialog.List()->isColumnHidden(4));

    // Nothing selected: the buttons and the correction do nothing.
    Click(dialog.UpButton());
    Click(dialog.DownButton());
    dialog.RenameAction()->trigger();
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(1), "C産業");

    // C産業 to the bottom.
    GuiTest::ClickRow(dialog.List(), 0);
    Click(dialog.DownButton());
    Click(dialog.DownButton());
    Click(dialog.DownButton()); // at the bottom: nothing
    EXPECT_EQ(dialog.SelectedRow(), 2);
    EXPECT_EQ(dialog.List()->topLevelItem(2)->text(1), "C産業");

    // Correct B建材's name and contact; a correction closed without "更新" changes nothing.
    GuiTest::ClickRow(dialog.List(), 1);
    // WhileModal triggers the action and hands the TForm17 it opens modally to the second
    // function, which has to close the dialog so the trigger returns.
    EXPECT_TRUE(WhileModal<TForm17>([&] { dialog.RenameAction()->trigger(); },
                                    [](TForm17 *edit) {
                                        edit->NameEdit()->setText("捨てる名前");
                                        edit->reject();
                                    }));
    EXPECT_EQ(dialog.List()->topLevelItem(1)->text(1), "B建材");
    QString shownId, shownName, shownContact, title;
    EXPECT_TRUE(WhileModal<TForm17>([&] { dialog.RenameAction()->trigger(); },
                                    [&](TForm17 *edit) {
                                        title = edit->windowTitle();
                                        shownId = edit->IdLabel()->text();
                                        shownName = edit->NameEdit()->text();
                                        shownContact = edit->ContactEdit()->text();
                                        Retype(edit->NameEdit(), "B建材（株）");
                                        Retype(edit->ContactEdit(), "0761-22-0000");
                                        QTest::mouseClick(edit->UpdateButton(), Qt::LeftButton);
                                    }));
    EXPECT_EQ(title, "仕入先の修正");
    // The dialog opens with the ID, name and contact of the selected row.
    EXPECT_EQ((QStringList{shownId, shownName, shownContact}), (QStringList{"2", "B建材", "b"}));
    EXPECT_EQ(Rows(dialog.List())[1], (QStringList{"2", "B建材（株）", "0761-22-0000", "石粉\t7号砕石", "加賀舗装\t北陸道路"}));
    // A correction only changes the list; the database is written when the reorder screen
    // registers.
    EXPECT_EQ(Stored()[1].name, "B建材"); // nothing stored yet

    // Registering writes Ord from 0 in list order: A砕石 0, B建材 1, C産業 2, with B建材's corrected name
    // and contact.
    Click(dialog.RegisterButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), (std::vector<Row>{{1, "A砕石", "a", "6号砕石", "北陸道路", "0"},
                                          {2, "B建材（株）", "0761-22-0000", "石粉\t7号砕石", "加賀舗装\t北陸道路", "1"},
                                          {3, "C産業", "c", "", "", "2"}}));
}

TEST_F(ShiiresakiScreen, ReorderStoresAllRowsOrNone)
{
    // The trigger refuses any update of supplier 1 with an exception, so a register that reaches
    // A砕石 fails partway.
    TestEnv::Execute(
        m_file,
        {"insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord) values (1, 'A砕石', '', '', '', 0)",
         "insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord) values (2, 'B建材', '', '', '', 1)",
         "insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord) values (3, 'C産業', '', '', '', 2)",
         "create exception shiiresaki_refused 'refused'",
         "create trigger shiiresaki_refuse for Shiiresaki before update as "
         "begin if (new.ID = 1) then exception shiiresaki_refused; end"});
    const std::vector<Row> before = Stored();

    TForm4 dialog;
    Activate(dialog);
    GuiTest::ClickRow(dialog.List(), 0);
    Click(dialog.DownButton()); // B, A, C: A is refused after B was written
    Click(dialog.RegisterButton());
    auto shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialog.isVisible());
    // Equal to the snapshot, so B建材's write in the same run was undone along with the refused one.
    EXPECT_EQ(Stored(), before);

    // A name made too long in the correction dialog is refused before anything is written.
    TestEnv::Execute(m_file, {"drop trigger shiiresaki_refuse"});
    GuiTest::ClickRow(dialog.List(), 2);
    WhileModal<TForm17>([&] { dialog.RenameAction()->trigger(); },
                        [](TForm17 *edit) {
                            // 33 characters is one over the 32 allowed for the name; accept()
                            // takes it into the list, and the check only comes at register.
                            edit->NameEdit()->setText(QString(33, QChar(u'産')));
                            edit->accept();
                        });
    Click(dialog.RegisterButton());
    shown = TestEnv::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    // The error names the field 会社名, and the table is left as it was.
    EXPECT_TRUE(shown[0].text.contains("会社名")) << shown[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Stored(), before);
}

TEST_F(ShiiresakiScreen, ReorderMenuOpensTheReorderScreenModally)
{
    TfShiiresaki dialog;
    Activate(dialog);
    QString title;
    QWidget *owner = nullptr;
    // The reorder screen is opened as a modal child of the supplier screen, which stays open after
    // it closes.
    EXPECT_TRUE(WhileModal<TForm4>([&] { dialog.ReorderAction()->trigger(); },
                                   [&](TForm4 *reorder) {
                                       title = reorder->windowTitle();
                                       owner = reorder->parentWidget();
                                       reorder->reject();
                                   }));
    EXPECT_EQ(title, "仕入れ先並び替え");
    EXPECT_EQ(owner, &dialog);
    EXPECT_TRUE(dialog.isVisible());
}
