// Tests of the material screen (TfEditZairyo) through its widgets on a real database file:
// registering and finding a material again, renaming by ID, deleting, the supplier that
// counts only when chosen from the list, refused texts and the order-editor menu.
#include "GuiTest.h"
#include "TestEnv.h"

#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Shiiresaki.h"
#include "master/uEditZairyo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One Zairyo row as read back by Materials; Ord is optional because the column can be NULL, and
// the defaulted == with PrintTo lets gtest compare whole rows and print both on a mismatch.
struct MaterialRow {
    int id;
    int kubun;
    QString name;
    QString syukkamei;
    int bunpai;
    QString unit;
    std::optional<int> ord;
    int motoId;
    friend bool operator==(const MaterialRow &, const MaterialRow &) = default;
    friend void PrintTo(const MaterialRow &r, std::ostream *os)
    {
        *os << "{" << r.id << ", " << r.kubun << ", " << r.name.toStdString() << ", "
            << r.syukkamei.toStdString() << ", " << r.bunpai << ", " << r.unit.toStdString() << ", "
            << (r.ord ? std::to_string(*r.ord) : "NULL") << ", " << r.motoId << "}";
    }
};

// What the boxes, the supplier label and the ID panel show.
struct Shown {
    QString kubun, syukkamei, zairyomei, unit, moto, motoId, id;
    int bunpai;
    friend bool operator==(const Shown &, const Shown &) = default;
    friend void PrintTo(const Shown &s, std::ostream *os)
    {
        *os << "{" << s.kubun.toStdString() << ", " << s.syukkamei.toStdString() << ", "
            << s.zairyomei.toStdString() << ", " << s.unit.toStdString() << ", " << s.moto.toStdString() << ", "
            << s.motoId.toStdString() << ", " << s.id.toStdString() << ", " << s.bunpai << "}";
    }
};

// The brace list fills Shown in member order, so a field added to Shown must be added here in the
// same position; bunpai is the id of the checked method button.
Shown ShownOn(const TfEditZairyo &d)
{
    return {d.KubunBox()->currentText(),   d.SyukkameiBox()->currentText(), d.ZairyomeiBox()->currentText(),
            d.UnitBox()->currentText(),    d.MotoBox()->currentText(),      d.MotoIdLabel()->text(),
            d.IdPanel(),                   d.BunpaiGroup()->checkedId()};
}

using GuiTest::Activate;
using GuiTest::Commit;

// Opens the box's list and picks entry with the keyboard.
void ChooseFromList(QComboBox *box, const QString &entry)
{
    GuiTest::ChooseFromList(box, entry);
    // The offscreen platform leaves the closed list as the active window.
    QApplication::setActiveWindow(box->window());
    QCoreApplication::processEvents();
}

// Enters the box and replaces its text.
void TypeInto(QComboBox *box, const QString &text)
{
    // Focus goes in first and the event is processed, so whatever the box does on being entered
    // happens before the new text arrives, as it would for a user.
    box->setFocus();
    QCoreApplication::processEvents();
    // With everything selected, the committed text replaces the old text; the name box below is
    // committed without this and so gets the text added to what is already there.
    box->lineEdit()->selectAll();
    Commit(box->lineEdit(), text);
}

// Each test runs against its own new database file holding the two suppliers 北陸砕石 (ID 7) and
// 加賀アスコン (ID 8) that the supplier list offers.
class EditZairyo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops messages left by earlier tests, so the check in TearDown sees only this test's.
        TestEnv::TakeMessages();
        m_file = TestEnv::UseNewDatabase(QStringLiteral("editzairyo"));
        Execute({"insert into Shiiresaki (ID, Kaisyamei) values (7, '北陸砕石')",
                 "insert into Shiiresaki (ID, Kaisyamei) values (8, '加賀アスコン')"});
    }
    // A message that a test raised and did not take itself fails that test.
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void Execute(const QStringList &statements) const { TestEnv::Execute(m_file, statements); }

    std::vector<MaterialRow> Materials() const
    {
        // A fresh connection on each call reads what the dialog has committed; ordering by ID then
        // name keeps the vector order stable for comparison.
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select * from Zairyo order by ID, Zairyomei"});
        q.Open();
        std::vector<MaterialRow> rows;
        while (!q.Eof()) {
            // Ord is read separately so that a NULL becomes nullopt instead of a number.
            const FdcField ord = q.FieldByName("Ord");
            rows.push_back({q.FieldByName("ID").AsInteger(), q.FieldByName("ZairyoKubun").AsInteger(),
                            q.FieldByName("Zairyomei").AsString(), q.FieldByName("Syukkamei").AsString(),
                            q.FieldByName("Bunpai").AsInteger(), q.FieldByName("UnitName").AsString(),
                            ord.IsNull() ? std::nullopt : std::optional<int>(ord.AsInteger()),
                            q.FieldByName("MotoID").AsInteger()});
            q.Next();
        }
        return rows;
    }

    // Shipping names in ID order; the tests use it to see whether a save added a name.
    QStringList ShippingNames() const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({"select Zairyomei from Syukkamei order by ID"});
        q.Open();
        QStringList names;
        while (!q.Eof()) {
            names.append(q.FieldByName("Zairyomei").AsString());
            q.Next();
        }
        return names;
    }

    // 6号砕石: class 骨材 (3), shipping name 砕石, unit t, method 1, supplier 北陸砕石 (7), Ord 4.
    void SeedMaterial() const
    {
        // The Syukkamei row makes 砕石 an existing shipping name, so the tests can check that it is
        // not added a second time.
        Execute({"insert into Syukkamei (ID, Zairyomei, ORD) values (1, '砕石', 0)",
                 "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Bunpai, UnitName, Ord, MotoID) "
                 "values (1, 3, '6号砕石', '砕石', 1, 't', 4, 7)"});
    }

    QString m_file;
};

} // namespace

TEST_F(EditZairyo, OpensClearedWithTheClassesAndMenus)
{
    TfEditZairyo dialog;
    EXPECT_EQ(dialog.windowTitle(), "材料の登録");
    EXPECT_EQ(dialog.size(), QSize(611, 309));
    EXPECT_TRUE(dialog.CloseOnRegister());
    // The ID panel and the supplier ID label both show 0 for a form with no material and no
    // supplier.
    EXPECT_EQ(ShownOn(dialog), (Shown{"", "", "", "", "", "0", "0", 0}));

    QStringList classes;
    for (int i = 0; i < dialog.KubunBox()->count(); ++i)
        classes.append(dialog.KubunBox()->itemText(i));
    EXPECT_EQ(classes, (QStringList{"アスファルト", "石粉", "骨材", "砂", "再生骨材", "重油", "特殊資材",
                                    "改質アスファルト"}));

    for (const char *caption : {"新規", "削除", "更新", "閉じる", "材料名", "出荷名"})
        EXPECT_TRUE(dialog.MenuItem(QString::fromUtf8(caption))) << caption;
    QStringList buttons;
    for (QAbstractButton *b : dialog.BunpaiGroup()->buttons())
        buttons.append(b->text());
    EXPECT_EQ(buttons, (QStringList{"出荷量", "出資額", "その他の割合"}));
}

TEST_F(EditZairyo, RegisteredMaterialIsFoundAgainThroughTheNameList)
{
    {
        TfEditZairyo dialog;
        // Kept open after 登録 so the same dialog can be checked and used again.
        dialog.SetCloseOnRegister(false);
        Activate(dialog);

        ChooseFromList(dialog.KubunBox(), "骨材");
        TypeInto(dialog.SyukkameiBox(), "砕石");
        // Entering the empty name box starts it with the shipping name.
        dialog.ZairyomeiBox()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.ZairyomeiBox()->currentText(), "砕石");
        // The started text is not selected here, so 6号 goes after 砕石 and the saved name is 砕石6号.
        Commit(dialog.ZairyomeiBox()->lineEdit(), "6号");
        TypeInto(dialog.UnitBox(), "t");
        ChooseFromList(dialog.MotoBox(), "加賀アスコン");
        // Picking 加賀アスコン from the list sets the label to its supplier ID, 8.
        EXPECT_EQ(dialog.MotoIdLabel()->text(), "8");
        QTest::mouseClick(dialog.BunpaiGroup()->button(1), Qt::LeftButton);

        QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // 骨材 is the third class and is stored as 3; a newly registered material has a NULL Ord and
        // the chosen supplier's ID as MotoID.
        EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{1, 3, "砕石6号", "砕石", 1, "t", std::nullopt, 8}}));
        // 砕石 was not a shipping name yet, so registering added it.
        EXPECT_EQ(ShippingNames(), QStringList{"砕石"});

        dialog.MenuItem("新規")->trigger();
        EXPECT_EQ(ShownOn(dialog), (Shown{"", "", "", "", "", "0", "0", 0}));
        // Picking a name from the list loads the whole material into the form, its ID 1 included.
        ChooseFromList(dialog.ZairyomeiBox(), "砕石6号");
        EXPECT_EQ(ShownOn(dialog), (Shown{"骨材", "砕石", "砕石6号", "t", "加賀アスコン", "8", "1", 1}));
        // The unit list offers the units in use.
        ChooseFromList(dialog.UnitBox(), "t");
        // Only t is in use, so the unit list holds one entry.
        EXPECT_EQ(dialog.UnitBox()->count(), 1);
    }

    // A second dialog, opened after the first is gone, shows the same data, so that data came from
    // the file.
    TfEditZairyo reopened;
    Activate(reopened);
    ChooseFromList(reopened.ZairyomeiBox(), "砕石6号");
    EXPECT_EQ(ShownOn(reopened), (Shown{"骨材", "砕石", "砕石6号", "t", "加賀アスコン", "8", "1", 1}));
    // The material box is not overwritten when entered with text in it.
    reopened.SyukkameiBox()->setFocus();
    TypeInto(reopened.SyukkameiBox(), "別の出荷名");
    reopened.ZairyomeiBox()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened.ZairyomeiBox()->currentText(), "砕石6号");
    reopened.close();
}

TEST_F(EditZairyo, RegisterClosesTheDialogUnlessSetNotTo)
{
    TfEditZairyo dialog;
    Activate(dialog);
    TypeInto(dialog.ZairyomeiBox(), "ストアス");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // With the default left on, 登録 closes the dialog as accepted after storing the one material.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Materials().size(), 1u);
}

TEST_F(EditZairyo, UpdateRenamesByIdWhileRegisterWithANewNameAddsAMaterial)
{
    SeedMaterial();
    TfEditZairyo dialog;
    dialog.SetCloseOnRegister(false);
    Activate(dialog);
    ChooseFromList(dialog.ZairyomeiBox(), "6号砕石");
    EXPECT_EQ(ShownOn(dialog), (Shown{"骨材", "砕石", "6号砕石", "t", "北陸砕石", "7", "1", 1}));

    // "更新": renamed in place; Ord and MotoID stay, the new shipping name is not added.
    TypeInto(dialog.ZairyomeiBox(), "6号砕石（新）");
    TypeInto(dialog.SyukkameiBox(), "新出荷名");
    // 砂 is the fourth class; the row checked below shows it stored as 4, and method button 2
    // stored as Bunpai 2.
    ChooseFromList(dialog.KubunBox(), "砂");
    ChooseFromList(dialog.MotoBox(), "加賀アスコン");
    QTest::mouseClick(dialog.BunpaiGroup()->button(2), Qt::LeftButton);
    dialog.MenuItem("更新")->trigger();
    // ID 1 is rewritten with the new name, class, shipping name and method, while Ord 4 and MotoID
    // 7 stay although 加賀アスコン was chosen.
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{1, 4, "6号砕石（新）", "新出荷名", 2, "t", 4, 7}}));
    EXPECT_EQ(ShippingNames(), QStringList{"砕石"});

    // "登録" with yet another name is a second material; the first stays.
    TypeInto(dialog.ZairyomeiBox(), "7号砕石");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    // The second material gets the next ID, 2, the supplier chosen earlier (8) and a NULL Ord;
    // only this 登録 adds 新出荷名 to the shipping names.
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{1, 4, "6号砕石（新）", "新出荷名", 2, "t", 4, 7},
                                                     {2, 4, "7号砕石", "新出荷名", 2, "t", std::nullopt, 8}}));
    EXPECT_EQ(ShippingNames(), (QStringList{"砕石", "新出荷名"}));

    // "更新" of a new, unsaved material (ID 0) changes nothing.
    const auto before = Materials();
    dialog.MenuItem("新規")->trigger();
    TypeInto(dialog.ZairyomeiBox(), "どこにもない");
    dialog.MenuItem("更新")->trigger();
    EXPECT_EQ(Materials(), before);
}

TEST_F(EditZairyo, ASupplierCountsOnlyWhenChosenFromTheList)
{
    TfEditZairyo dialog;
    dialog.SetCloseOnRegister(false);
    Activate(dialog);
    TypeInto(dialog.ZairyomeiBox(), "石粉A");
    // Typing a supplier's exact name and pressing Return does not look the name up: the label
    // stays 0 and 0 is stored.
    TypeInto(dialog.MotoBox(), "北陸砕石");
    QTest::keyClick(dialog.MotoBox()->lineEdit(), Qt::Key_Return);
    dialog.UnitBox()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.MotoIdLabel()->text(), "0");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    ASSERT_EQ(Materials().size(), 1u);
    EXPECT_EQ(Materials()[0].motoId, 0);

    // Chosen, then another name typed over it: the chosen one is saved.
    ChooseFromList(dialog.MotoBox(), "加賀アスコン");
    // The typed name is not looked up, so the ID of 加賀アスコン, picked just before, is what the label
    // and the row keep.
    TypeInto(dialog.MotoBox(), "北陸砕石");
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.MotoIdLabel()->text(), "8");
    // Still one row: 登録 with the same material name 石粉A rewrites that row instead of adding a
    // second.
    ASSERT_EQ(Materials().size(), 1u);
    EXPECT_EQ(Materials()[0].motoId, 8);
}

TEST_F(EditZairyo, DeleteRemovesEveryRowOfTheNameAndKeepsTheForm)
{
    SeedMaterial();
    // IDs 5 and 6 set only four columns; the rest read back as 0, empty or NULL, as the expected
    // row after the delete shows.
    Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (5, 3, '6号砕石', '砕石')",
             "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei) values (6, 3, '7号砕石', '砕石')"});
    TfEditZairyo dialog;
    Activate(dialog);
    ChooseFromList(dialog.ZairyomeiBox(), "6号砕石");
    const Shown shown = ShownOn(dialog);

    dialog.MenuItem("削除")->trigger();
    // Rows 1 and 5 both carry the name 6号砕石 and both go; 7号砕石 (ID 6) and the shipping name 砕石
    // stay.
    EXPECT_EQ(Materials(), (std::vector<MaterialRow>{{6, 3, "7号砕石", "砕石", 0, "", std::nullopt, 0}}));
    EXPECT_EQ(ShippingNames(), QStringList{"砕石"});
    // The form still shows the deleted material exactly as it did before the delete.
    EXPECT_EQ(ShownOn(dialog), shown);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(EditZairyo, TooLongTextsAreRefusedWithAMessageAndNothingIsWritten)
{
    SeedMaterial();
    const auto before = Materials();
    TfEditZairyo dialog; // closes on "登録" unless refused
    Activate(dialog);
    ChooseFromList(dialog.ZairyomeiBox(), "6号砕石");
    // Seventeen characters are too many for the unit, so both 登録 and 更新 below are refused with a
    // unit message.
    TypeInto(dialog.UnitBox(), QString(17, QChar(u't')));

    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);
    dialog.MenuItem("更新")->trigger();
    TypeInto(dialog.UnitBox(), "t");
    // The unit is first put back to a valid value, so that the third refusal comes from the
    // 33-character name alone.
    TypeInto(dialog.ZairyomeiBox(), QString(33, QChar(u'材')));
    QTest::mouseClick(dialog.RegisterButton(), Qt::LeftButton);

    const auto messages = TestEnv::TakeMessages();
    // Exactly three messages, in call order: two naming the unit (単位), then one naming the
    // material name (材料名).
    ASSERT_EQ(messages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].kind, MessageKind::Error);
        EXPECT_TRUE(messages[i].text.contains(i < 2 ? "単位" : "材料名")) << messages[i].text.toStdString();
    }
    // Although the dialog closes on 登録 by default, a refused 登録 leaves it open.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Materials(), before);
    EXPECT_EQ(ShippingNames(), QStringList{"砕石"});
}

TEST_F(EditZairyo, SortMenuOpensTheOrderEditorsModally)
{
    TfEditZairyo dialog;
    Activate(dialog);
    for (const char *item : {"材料名", "出荷名"}) {
        QString title;
        QWidget *owner = nullptr;
        // The opened editor's title and parent are recorded before reject closes it, and they are
        // checked once the call returns.
        GuiTest::WhileModal<QDialog>([&] { dialog.MenuItem(QString::fromUtf8(item))->trigger(); },
                                     [&](QDialog *open) {
                                         title = open->windowTitle();
                                         owner = open->parentWidget();
                                         open->reject();
                                     },
                                     &dialog);
        EXPECT_EQ(title, item == std::string("材料名") ? "材料並び替え" : "出荷名の並び替え") << item;
        // The editor's parent is the material dialog itself.
        EXPECT_EQ(owner, &dialog) << item;
    }
}
