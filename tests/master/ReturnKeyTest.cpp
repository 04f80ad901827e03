// Return in a box or a list presses no button of its own accord (only a focused button, or
// a dialog's deliberate default, answers Return), on the material screens and the order
// editors where a stray Return used to store a material or move a row.
#include "Fixtures.h"
#include "TestEnv.h"

#include "db/uFDC.h"
#include "master/uEditZairyo.h"
#include "master/uZairyoOrd.h"
#include "platform/DropDownBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Every row of the material and shipping-name tables, as text.
QStringList Stored()
{
    QStringList rows;
    // Each call opens its own Fdc on DataPath(), so the rows compared are what the database holds,
    // not what a screen still shows.
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Both queries have the ID, Zairyomei and Ord columns the loop reads, so one loop turns the
    // rows of both tables into text.
    for (const char *sql : {"select ID, Zairyomei, Syukkamei, Ord from Zairyo order by ID",
                            "select ID, Zairyomei, Ord from Syukkamei order by ID"}) {
        q.SetSql({sql});
        q.Open();
        while (!q.Eof()) {
            // A row becomes "ID Zairyomei Ord" with single spaces, so ID 1, name X and Ord 0 give
            // "1 X 0".
            rows << q.FieldByName("ID").AsString() + " " + q.FieldByName("Zairyomei").AsString() + " "
                        + q.FieldByName("Ord").AsString();
            q.Next();
        }
    }
    return rows;
}

// Joins the first three columns of each top-level row with no separator, so comparing two results
// compares the row order.
QStringList Captions(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + list->topLevelItem(i)->text(1) + list->topLevelItem(i)->text(2);
    return rows;
}

// Keys sent later are meant to reach the focused box, so the window must be active first; a failed
// ASSERT returns from this helper only, and the calling test goes on to fail later.
void Show(QWidget &screen)
{
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
}

// The box takes focus before the key, so Return arrives as a key pressed while that box has focus,
// as it would for a user.
void ReturnIn(QWidget *box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

// Each test gets a new small plant database and a snapshot of its stored rows, taken before any
// screen opens.
class ReturnKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops messages left by earlier tests, so the check in TearDown that none were shown
        // covers this test only.
        TestEnv::TakeMessages();
        Fixtures::MakeSmallPlant(TestEnv::NewDatabasePath("return"));
        before = Stored();
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
    QStringList before;
};

} // namespace

TEST_F(ReturnKey, TheMaterialScreenStoresNothingOnReturn)
{
    TfEditZairyo screen;
    Show(screen);
    // A typed shipping name gives a stray default-button press something to store.
    screen.SyukkameiBox()->setEditText("新しい出荷名");
    screen.ZairyomeiBox()->lineEdit()->setFocus(); // it takes the shipping name
    // Return is pressed in each of the four boxes in turn; the screen must stay open and both
    // tables unchanged.
    for (QWidget *box : QList<QWidget *>{screen.ZairyomeiBox()->lineEdit(), screen.SyukkameiBox()->lineEdit(),
                                         screen.UnitBox()->lineEdit(), screen.KubunBox()})
        ReturnIn(box);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(Stored(), before);
}

TEST_F(ReturnKey, TheOrderEditorsMoveNothingOnReturnButAFocusedButtonAnswersIt)
{
    TfZairyoOrd materials;
    Show(materials);
    const QStringList order = Captions(materials.List());
    // Selecting the second row means any move, up or down, would change the captions.
    materials.List()->setCurrentItem(materials.List()->topLevelItem(1));
    ReturnIn(materials.List());
    EXPECT_EQ(Captions(materials.List()), order);

    ReturnIn(materials.DownButton()); // a focused button is pressed by Return
    // Return on the focused down button moved the selected row, so the order differs from the one
    // before.
    EXPECT_NE(Captions(materials.List()), order);
    materials.close();

    TForm13 names;
    Show(names);
    const QStringList listed = Captions(names.List());
    names.List()->setCurrentItem(names.List()->topLevelItem(1));
    // With a changed name in the box, Return in the name, the ID and the list must neither rename
    // the row nor store anything.
    names.NameEdit()->setText("別の名前");
    for (QWidget *box : QList<QWidget *>{names.NameEdit(), names.IdEdit(), names.List()})
        ReturnIn(box);
    EXPECT_EQ(Captions(names.List()), listed);
    EXPECT_TRUE(names.isVisible());
    EXPECT_EQ(Stored(), before);
}

TEST_F(ReturnKey, TheCorrectionDialogIsNotAcceptedOnReturn)
{
    TForm18 dialog;
    dialog.ShowValues(1, "アスファルト", "ストアス", "ストアス60/80", "t", 0);
    Show(dialog);
    for (QWidget *box : QList<QWidget *>{dialog.ZairyomeiEdit(), dialog.UnitEdit(), dialog.KubunBox()->lineEdit(),
                                         dialog.SyukkameiBox()->lineEdit()})
        ReturnIn(box);
    EXPECT_TRUE(dialog.isVisible());
    // result() stays 0, the value of QDialog::Rejected, whereas accepting the dialog would set
    // QDialog::Accepted.
    EXPECT_EQ(dialog.result(), 0);
}
