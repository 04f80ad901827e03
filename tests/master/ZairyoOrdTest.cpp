// Tests of the display-order editors on a real database file: the material order editor
// (TfZairyoOrd) with its correction dialog (TForm18), and the shipping-name order editor
// (TForm13) with its refusal of a list it cannot store.
#include "GuiTest.h"
#include "TestEnv.h"

#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/uZairyoOrd.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using GuiTest::RowTexts;

void Select(QTreeWidget *list, int row)
{
    list->setCurrentItem(list->topLevelItem(row));
}

int SelectedRow(const QTreeWidget *list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// Runs act, which opens a modal dialog; handle gets the dialog once it is up. Gives up
// after a few seconds, closing whatever dialog opened, so the test cannot hang.
void WithModal(const std::function<void()> &act, const std::function<void(QDialog &)> &handle, QWidget *owner)
{
    const bool handled = GuiTest::WhileModal<QDialog>(act, [&](QDialog *open) { handle(*open); }, owner);
    EXPECT_TRUE(handled) << "no dialog opened";
}

class OrderEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::TakeMessages();
        m_file = TestEnv::UseNewDatabase(QStringLiteral("zairyoord"));
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }

    void Execute(const QStringList &statements) const { TestEnv::Execute(m_file, statements); }

    // Rows of a table as text, one list per row, in the order of the select.
    QList<QStringList> Rows(const QString &sql, const QStringList &fields) const
    {
        Fdc fdc = FdcCreate(m_file);
        FdcQuery &q = fdc.Query();
        q.SetSql({sql});
        q.Open();
        QList<QStringList> rows;
        while (!q.Eof()) {
            QStringList row;
            for (const QString &f : fields)
                row.append(q.FieldByName(f).IsNull() ? "NULL" : q.FieldByName(f).AsString());
            rows.append(row);
            q.Next();
        }
        return rows;
    }

    QList<QStringList> Materials() const
    {
        return Rows("select * from Zairyo order by ID",
                      {"ID", "ZairyoKubun", "Zairyomei", "Bunpai", "UnitName", "Ord", "Syukkamei", "MotoID"});
    }
    QList<QStringList> ShippingNames() const
    {
        return Rows("select * from Syukkamei order by ORD, ID", {"ID", "Zairyomei", "ORD"});
    }

    // Classes: アスファルト 1 (Ord 0), 石粉 2 (1), 骨材 3 (2), 砂 4 (3). Material 9 belongs to a
    // class that does not exist.
    void SeedMaterials() const
    {
        Execute({"insert into Zairyo (ID, ZairyoKubun, Zairyomei, Bunpai, UnitName, Ord, Syukkamei, MotoID) "
                 "values (1, 3, '6号砕石', 0, 't', 4, '砕石', 7)",
                 "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Bunpai, UnitName, Ord, Syukkamei, MotoID) "
                 "values (2, 3, '7号砕石', 1, 't', 0, '砕石', 7)",
                 "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Bunpai, UnitName, Ord, Syukkamei, MotoID) "
                 "values (3, 1, 'ストアス', 2, 'kg', 5, 'アス', 8)",
                 "insert into Zairyo (ID, ZairyoKubun, Zairyomei, Bunpai, UnitName, Ord, Syukkamei, MotoID) "
                 "values (9, 99, '迷子', 0, 't', 7, '迷子', 0)"});
    }

    void SeedShippingNames() const
    {
        Execute({"insert into Syukkamei (ID, Zairyomei, ORD) values (1, '砕石', 1)",
                 "insert into Syukkamei (ID, Zairyomei, ORD) values (2, 'アス', 0)",
                 "insert into Syukkamei (ID, Zairyomei, ORD) values (3, '砂', 2)"});
    }

    QString m_file;
};

} // namespace

TEST_F(OrderEditors, MaterialListIsInClassOrderAndStoresOrdOverTheWholeList)
{
    SeedMaterials();
    TfZairyoOrd editor;
    EXPECT_EQ(editor.windowTitle(), "材料並び替え");
    QTreeWidget *list = editor.List();
    QStringList captions;
    for (int c = 0; c < list->columnCount(); ++c)
        captions.append(list->headerItem()->text(c));
    EXPECT_EQ(captions, (QStringList{"ID", "材料区分", "材料名", "分配方法", "単位"}));
    EXPECT_EQ(GuiTest::Rows(list), (QList<QStringList>{{"3", "1", "ストアス", "2", "kg"},
                                                 {"2", "3", "7号砕石", "1", "t"},
                                                 {"1", "3", "6号砕石", "0", "t"}}));

    // ▲ on the first row, ▼ on the last and nothing selected leave the list alone.
    const auto unchanged = GuiTest::Rows(list);
    editor.UpButton()->click();
    Select(list, 0);
    editor.UpButton()->click();
    EXPECT_EQ(SelectedRow(list), 0);
    Select(list, 2);
    editor.DownButton()->click();
    EXPECT_EQ(SelectedRow(list), 2);
    list->clearSelection();
    editor.DownButton()->click();
    EXPECT_EQ(GuiTest::Rows(list), unchanged);

    // 6号砕石 up twice: the selection follows it.
    Select(list, 2);
    editor.UpButton()->click();
    editor.UpButton()->click();
    EXPECT_EQ(SelectedRow(list), 0);
    editor.DownButton()->click();
    EXPECT_EQ(SelectedRow(list), 1);
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"1", "3", "6号砕石", "0", "t"}));
    // Nothing is stored before "確定".
    EXPECT_EQ(Materials()[0][5], "4");

    editor.ConfirmButton()->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // Shipping name and supplier untouched; the material of a missing class keeps its Ord.
    EXPECT_EQ(Materials(), (QList<QStringList>{{"1", "3", "6号砕石", "0", "t", "1", "砕石", "7"},
                                               {"2", "3", "7号砕石", "1", "t", "2", "砕石", "7"},
                                               {"3", "1", "ストアス", "2", "kg", "0", "アス", "8"},
                                               {"9", "99", "迷子", "0", "t", "7", "迷子", "0"}}));
}

TEST_F(OrderEditors, CloseStoresNothing)
{
    SeedMaterials();
    const auto before = Materials();
    TfZairyoOrd editor;
    editor.show();
    Select(editor.List(), 2);
    editor.UpButton()->click();
    editor.CloseButton()->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(Materials(), before);
}

TEST_F(OrderEditors, CorrectionDialogRewritesTheRowAndConfirmKeepsTheId)
{
    SeedMaterials();
    Execute({"insert into Syukkamei (ID, Zairyomei) values (1, '砕石')"});
    TfZairyoOrd editor;
    editor.show();
    QTreeWidget *list = editor.List();
    Select(list, 2); // 6号砕石, class 骨材

    // Shown as stored; a new name, an existing class, method 2 and a unit are taken back,
    // the shipping name is not.
    QStringList shown;
    WithModal([&] { editor.CorrectAction()->trigger(); },
              [&](QDialog &open) {
                  auto &d = dynamic_cast<TForm18 &>(open);
                  shown = {d.windowTitle(), d.IdLabel()->text(), d.KubunBox()->currentText(),
                           d.SyukkameiBox()->currentText(), d.ZairyomeiEdit()->text(), d.UnitEdit()->text(),
                           QString::number(d.Bunpai())};
                  d.KubunBox()->setEditText("砂");
                  d.SyukkameiBox()->setEditText("別の出荷名");
                  d.ZairyomeiEdit()->setText("6号砕石（改）");
                  d.UnitEdit()->setText("m3");
                  d.BunpaiGroup()->button(2)->click();
                  d.UpdateButton()->click();
              },
              &editor);
    EXPECT_EQ(shown, (QStringList{"材料名の修正", "1", "骨材", "砕石", "6号砕石", "t", "0"}));
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"1", "4", "6号砕石（改）", "2", "m3"}));
    EXPECT_EQ(Materials()[0][2], "6号砕石") << "stored only on 確定";

    // A class name that does not exist becomes class 0.
    Select(list, 1);
    WithModal([&] { editor.CorrectAction()->trigger(); },
              [](QDialog &open) {
                  auto &d = dynamic_cast<TForm18 &>(open);
                  d.KubunBox()->setEditText("ない区分");
                  d.UpdateButton()->click();
              },
              &editor);
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"2", "0", "7号砕石", "1", "t"}));

    // Closed without "更新": the row stays.
    Select(list, 0);
    WithModal([&] { editor.CorrectAction()->trigger(); },
              [](QDialog &open) {
                  dynamic_cast<TForm18 &>(open).ZairyomeiEdit()->setText("捨てる名前");
                  open.reject();
              },
              &editor);
    EXPECT_EQ(RowTexts(list, 0), (QStringList{"3", "1", "ストアス", "2", "kg"}));

    editor.ConfirmButton()->click();
    EXPECT_EQ(Materials(), (QList<QStringList>{{"1", "4", "6号砕石（改）", "2", "m3", "2", "砕石", "7"},
                                               {"2", "0", "7号砕石", "1", "t", "1", "砕石", "7"},
                                               {"3", "1", "ストアス", "2", "kg", "0", "アス", "8"},
                                               {"9", "99", "迷子", "0", "t", "7", "迷子", "0"}}));
}

TEST_F(OrderEditors, MaterialStoreRefusesATooLongTextAndWritesNothing)
{
    SeedMaterials();
    const auto before = Materials();
    TfZairyoOrd editor;
    editor.show();
    QTreeWidget *list = editor.List();
    // Moved first, so a store without the check would have written rows before failing.
    Select(list, 2);
    editor.UpButton()->click();
    list->topLevelItem(2)->setText(4, QString(17, QChar(u't')));

    editor.ConfirmButton()->click();
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains("3 行目")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("単位")) << messages[0].text.toStdString();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Materials(), before);
}

TEST_F(OrderEditors, ShippingNameListIsEditedAndStoredWhole)
{
    SeedShippingNames();
    TForm13 editor;
    EXPECT_EQ(editor.windowTitle(), "出荷名の並び替え");
    editor.show();
    QTreeWidget *list = editor.List();
    EXPECT_EQ(GuiTest::Rows(list), (QList<QStringList>{{"2", "アス"}, {"1", "砕石"}, {"3", "砂"}}));

    // With nothing selected: clicking, correcting, moving and removing do nothing.
    editor.IdEdit()->setText("8");
    editor.NameEdit()->setText("何か");
    editor.ListView1Click();
    editor.CorrectButton()->click();
    editor.UpButton()->click();
    editor.DownButton()->click();
    editor.RemoveAction()->trigger();
    EXPECT_EQ(GuiTest::Rows(list), (QList<QStringList>{{"2", "アス"}, {"1", "砕石"}, {"3", "砂"}}));
    EXPECT_EQ(editor.IdEdit()->text(), "8");

    // A clicked row fills the boxes; "出荷名修正" puts them back into that row.
    const QRect sandRow = list->visualItemRect(list->topLevelItem(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sandRow.center());
    EXPECT_EQ(editor.IdEdit()->text(), "3");
    EXPECT_EQ(editor.NameEdit()->text(), "砂");
    editor.IdEdit()->setText("1"); // the same ID twice is stored twice
    editor.NameEdit()->setText("細目砂");
    editor.CorrectButton()->click();
    editor.UpButton()->click();
    EXPECT_EQ(GuiTest::Rows(list), (QList<QStringList>{{"2", "アス"}, {"1", "細目砂"}, {"1", "砕石"}}));

    // Removing a row from the list deletes it from the table on "確定".
    Select(list, 0);
    editor.RemoveAction()->trigger();
    EXPECT_EQ(GuiTest::Rows(list), (QList<QStringList>{{"1", "細目砂"}, {"1", "砕石"}}));
    EXPECT_EQ(ShippingNames().size(), 3) << "stored only on 確定";

    editor.ConfirmButton()->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(ShippingNames(), (QList<QStringList>{{"1", "細目砂", "0"}, {"1", "砕石", "1"}}));
}

TEST_F(OrderEditors, ShippingNameListThatCannotBeStoredIsRefusedWithTheTableIntact)
{
    SeedShippingNames();
    const auto before = ShippingNames();
    struct Case {
        int row;
        QString id;
        QString name;
        QString expected; // a text the message must hold
    } cases[] = {
        {1, "abc", "砕石", "2 行目"}, {2, "", "砂", "3 行目"},         {0, "1.5", "アス", "1 行目"},
        {2, "12x", "砂", "12x"},       {1, "1", QString(33, u'砕'), "出荷名"},
    };
    for (const Case &c : cases) {
        TForm13 editor;
        editor.show();
        QTreeWidget *list = editor.List();
        list->topLevelItem(c.row)->setText(0, c.id);
        list->topLevelItem(c.row)->setText(1, c.name);
        editor.ConfirmButton()->click();

        const auto messages = TestEnv::TakeMessages();
        ASSERT_EQ(messages.size(), 1) << c.id.toStdString();
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(c.expected)) << messages[0].text.toStdString();
        EXPECT_TRUE(editor.isVisible()) << c.id.toStdString();
        EXPECT_EQ(ShippingNames(), before) << c.id.toStdString();

        // Corrected, the same list is stored.
        list->topLevelItem(c.row)->setText(0, " 7 ");
        list->topLevelItem(c.row)->setText(1, "直した");
        editor.ConfirmButton()->click();
        EXPECT_FALSE(editor.isVisible()) << c.id.toStdString();
        const auto stored = ShippingNames();
        ASSERT_EQ(stored.size(), 3);
        EXPECT_EQ(stored[c.row], (QStringList{"7", "直した", QString::number(c.row)}));
        Execute({"delete from Syukkamei"});
        SeedShippingNames();
    }
}

TEST_F(OrderEditors, ADatabaseErrorDuringAStoreLeavesEveryStoredRowAsItWas)
{
    SeedMaterials();
    SeedShippingNames();
    // The database refuses the last row of each store, after earlier rows (and the
    // delete of all shipping names) went through.
    Execute({"create exception refused 'refused'",
             "create trigger zairyo_refuse for Zairyo before update as begin "
             "if (new.ID = 1) then exception refused; end",
             "create trigger syukkamei_refuse for Syukkamei before insert as begin "
             "if (new.Zairyomei = '砂') then exception refused; end"});
    const auto materials = Materials();
    const auto names = ShippingNames();

    TfZairyoOrd zairyoOrd;
    zairyoOrd.show();
    Select(zairyoOrd.List(), 0);
    zairyoOrd.DownButton()->click();
    zairyoOrd.ConfirmButton()->click();
    TForm13 form13;
    form13.show();
    Select(form13.List(), 0);
    form13.DownButton()->click();
    form13.ConfirmButton()->click();

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 2);
    for (const auto &m : messages)
        EXPECT_EQ(m.kind, MessageKind::Error);
    EXPECT_TRUE(zairyoOrd.isVisible());
    EXPECT_TRUE(form13.isVisible());
    EXPECT_EQ(Materials(), materials);
    EXPECT_EQ(ShippingNames(), names);
}
