// Tests of the distribution-method dialog (TfSetBunpai): the choice it opens with for each
// stored value, what "登録" and "閉じる" store, and the main-menu item that opens it.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "shell/uMain.h"
#include "shell/uSetBunpai.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The settings key the dialog opens from and writes its choice to, read and written here through
// GetKeyValue and PutKeyValue.
const QString kValue = "プラント材料分配";

class SetBunpai : public ::testing::Test {
protected:
    // Every test starts from cleared settings and an emptied message record, so nothing stored or
    // reported by an earlier test carries over.
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
    }
    // A message the dialog records that the test did not take itself fails the test here.
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(SetBunpai, ShowsTheThreeChoices)
{
    TfSetBunpai dialog;
    EXPECT_EQ(dialog.windowTitle(), "分配方法");
    EXPECT_EQ(dialog.size(), QSize(233, 227));
    EXPECT_EQ(dialog.findChild<QGroupBox *>()->title(), "材料使用量の分配方法");
    EXPECT_EQ(dialog.Choice(0)->text(), "合材出荷量");
    EXPECT_EQ(dialog.Choice(1)->text(), "出資割合");
    EXPECT_EQ(dialog.Choice(2)->text(), "その他");
    EXPECT_EQ(dialog.RegisterButton()->text(), "登録");
    EXPECT_EQ(dialog.CloseButton()->text(), "閉じる");
}

TEST_F(SetBunpai, OpensWithTheStoredChoice)
{
    // Each case pairs a stored text with the index expected to be checked, and a null text stands
    // for a missing key. The cases show that empty and non-numeric text give 0, that "2.9" gives
    // 2, that surrounding spaces are allowed (" 1 " gives 1), and that out-of-range numbers give
    // 0.
    struct Case {
        const char *stored;
        int chosen;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"1", 1}, {"2", 2}, {"2.9", 2}, {" 1 ", 1}, {"abc", 0},
        // Values no version of the program writes: never a dialog without a choice.
        {"3", 0}, {"-1", 0}, {"99999999999", 0},
    };
    for (const Case &c : cases) {
        // The missing-key case clears the settings instead of writing, so the key is absent rather
        // than empty.
        if (c.stored)
            PutKeyValue(kValue, c.stored);
        else
            TestEnv::ResetSettings();
        TfSetBunpai dialog;
        // The stored text goes into the failure message so a failing case names itself, with
        // "(absent)" for the missing key.
        EXPECT_EQ(dialog.ItemIndex(), c.chosen) << (c.stored ? c.stored : "(absent)");
        EXPECT_TRUE(dialog.Choice(c.chosen)->isChecked()) << (c.stored ? c.stored : "(absent)");
    }
}

TEST_F(SetBunpai, RegisterStoresTheChoiceAndTheNextVisitShowsIt)
{
    {
        // With nothing stored the dialog opens on index 0, so registering straight away writes
        // "0".
        TfSetBunpai dialog; // first use
        dialog.show();
        dialog.RegisterButton()->click();
        EXPECT_EQ(GetKeyValue(kValue), "0");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    // The order 2, 1, 0 makes every step change the stored value from the one before, starting
    // from the "0" written above.
    for (int index : {2, 1, 0}) {
        {
            // The dialog is destroyed before the key is read, and a fresh dialog must then open on
            // the stored index.
            TfSetBunpai dialog;
            dialog.show();
            dialog.Choice(index)->click();
            dialog.RegisterButton()->click();
        }
        EXPECT_EQ(GetKeyValue(kValue), QString::number(index));
        TfSetBunpai again;
        EXPECT_EQ(again.ItemIndex(), index);
    }
}

TEST_F(SetBunpai, CloseStoresNothing)
{
    // Both an empty and a set value are tried, and the pick of index 2 made before closing must
    // leave either one as it was.
    for (const char *stored : {"", "1"}) {
        PutKeyValue(kValue, stored);
        TfSetBunpai dialog;
        dialog.show();
        dialog.Choice(2)->click();
        dialog.CloseButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(GetKeyValue(kValue), stored);
    }
}

TEST_F(SetBunpai, MainMenuItemOpensTheDialog)
{
    // XDG_DATA_HOME is pointed at a new folder for the main window and put back at the end, and
    // the window is given a new database path.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestEnv::NewFolder("data")));
    PutKeyValue("プラントデータ", TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    // Messages from the window's start-up are dropped so TearDown judges only what the menu item
    // causes.
    TestEnv::TakeMessages();

    QAction *item = window.MenuItem("材料分配方法");
    ASSERT_TRUE(item && item->isEnabled());
    QString title;
    QWidget *owner = nullptr;
    // The handler receives the dialog the menu item opened; the test expects its owner to be the
    // main window and the pick of index 1 to be stored as "1".
    EXPECT_TRUE(GuiTest::WhileModal<TfSetBunpai>([&] { item->trigger(); },
                                                 [&](TfSetBunpai *dialog) {
                                                     title = dialog->windowTitle();
                                                     owner = dialog->parentWidget();
                                                     dialog->Choice(1)->click();
                                                     dialog->RegisterButton()->click();
                                                 }));
    EXPECT_EQ(title, "分配方法");
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(GetKeyValue(kValue), "1");
    qputenv("XDG_DATA_HOME", savedDataHome);
}
