// Tests of the unsaved-changes prompt (TForm16, "確認") and AskToSave: what it shows and
// which answer each way of ending it gives.
#include "GuiTest.h"
#include "TestEnv.h"

#include "input/Unit16.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Builds the prompt without showing it and checks its fixed texts, icon and buttons; equal minimum
// and maximum sizes mean the window cannot be resized.
TEST(Confirm, ShowsTheQuestionWithYesAsDefault)
{
    TForm16 dialog;
    EXPECT_EQ(dialog.windowTitle(), "確認");
    EXPECT_EQ(dialog.Line1(), "データが変更されています");
    EXPECT_EQ(dialog.Line2(), "登録をしてから閉じますか？");
    EXPECT_EQ(dialog.YesButton()->text(), "はい");
    EXPECT_EQ(dialog.NoButton()->text(), "いいえ");
    EXPECT_TRUE(dialog.YesButton()->isDefault());
    EXPECT_FALSE(dialog.Picture()->pixmap().isNull());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()); // fixed size
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Confirm, OnlyYesAnswersToSave)
{
    // Each way of ending the prompt, and the answer AskToSave must return for it: Enter counts as
    // "はい" because that button is the default.
    struct Case {
        const char *name;
        std::function<void(TForm16 *)> end;
        bool save;
    } cases[] = {
        {"はい", [](TForm16 *d) { QTest::mouseClick(d->YesButton(), Qt::LeftButton); }, true},
        {"Enter", [](TForm16 *d) { QTest::keyClick(d, Qt::Key_Return); }, true},
        {"いいえ", [](TForm16 *d) { QTest::mouseClick(d->NoButton(), Qt::LeftButton); }, false},
        {"close box", [](TForm16 *d) { d->close(); }, false},
        {"Escape", [](TForm16 *d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
    };
    // Parent for the prompt; it is never shown.
    QWidget owner;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first callable blocks in AskToSave until c.end ends the modal prompt, and only then
        // checks the answer; seen must be true, so an AskToSave that returns without showing
        // TForm16 fails.
        const bool seen = GuiTest::WhileModal<TForm16>([&] { EXPECT_EQ(AskToSave(&owner), c.save); }, c.end);
        EXPECT_TRUE(seen);
    }
}
