// What every report screen shares through its base: the window opens at the report's own
// size, and can be resized and maximised with the grid taking the room.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "platform/PreviewWindow.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(ReportScreen, OpensAtItsSizeAndTheGridTakesTheRoomOfABiggerWindow)
{
    TestEnv::ResetSettings();
    Fixtures::MakeSmallPlant(TestEnv::NewDatabasePath("resize"));
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    const std::function<std::unique_ptr<TReportScreen>()> screens[] = {
        [] { return std::make_unique<TfNyukaNippouPrint>(); },
        [] { return std::make_unique<TfNyukaGeppou>(); },
    };
    for (const auto &make : screens) {
        const std::unique_ptr<TReportScreen> screen = make();
        SCOPED_TRACE(screen->windowTitle().toStdString());
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_EQ(screen->size(), QSize(794, 571));
        EXPECT_TRUE(screen->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_LT(screen->minimumWidth(), screen->maximumWidth());
        const QSize grid = screen->Grid()->size();

        screen->resize(1600, 1000);
        QTest::qWait(20);
        EXPECT_EQ(screen->Grid()->width(), grid.width() + 1600 - 794);
        EXPECT_EQ(screen->Grid()->height(), grid.height() + 1000 - 571);
    }
}

// "プレビュー" opens the preview beside the screen: the month can be stepped meanwhile, the
// preview keeps the document it was built from, and it closes with the screen.
TEST(ReportScreen, ThePreviewStaysBesideTheScreenWithItsOwnDocument)
{
    TestEnv::ResetSettings();
    Fixtures::MakeSmallPlant(TestEnv::NewDatabasePath("preview"));
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    TfNyukaNippouPrint screen;
    screen.show();
    screen.PreviewButton()->click(); // returns at once
    QPointer<TPreviewWindow> preview = screen.findChild<TPreviewWindow *>();
    ASSERT_TRUE(preview && preview->isVisible());
    const auto texts = [](const TPrintDocument &doc) {
        QStringList all;
        for (const TPrintOp &op : doc.PageOps(1))
            if (op.kind == TPrintOpKind::Text)
                all << op.text;
        return all;
    };
    const QStringList april = texts(preview->Document());
    EXPECT_TRUE(april.contains("12.35"));

    screen.Frame()->StepNext();
    EXPECT_EQ(screen.Frame()->Caption(), "2024年05月");
    EXPECT_EQ(texts(preview->Document()), april);

    screen.CloseButton()->click();
    QTest::qWait(20);
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
}
