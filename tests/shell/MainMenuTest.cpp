// The main menu: first-start defaults, the start-up sequence and its failures, the month
// selector with its plant-year roll, and the shared list helper.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "master/uEditKouseiin.h"
#include "master/uEditZairyo.h"
#include "master/uShiiresaki.h"
#include "platform/Unit6.h"
#include "shell/uMain.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kPeriod = "プラント期間";
const QString kYear = "プラント年度";
const QString kData = "プラントデータ";

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        // A fresh data folder, so the default database path is new in each test.
        m_dataHome = TestEnv::NewFolder("data");
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    QString m_dataHome;
    QByteArray m_savedDataHome;
};

} // namespace

TEST_F(MainMenu, FirstStartWritesDefaultsCreatesDatabaseAndSaysWhere)
{
    TfMain window(QDate(2024, 2, 15));

    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
    EXPECT_EQ(GetKeyValue(kYear), "2023/04/01\t2024/03/31");
    const QString expectedPath = m_dataHome + "/VENDARO/PLANTKANRI.FDB";
    EXPECT_EQ(GetKeyValue(kData), expectedPath);
    EXPECT_EQ(DataPath(), expectedPath);
    EXPECT_TRUE(QFileInfo::exists(expectedPath));
    EXPECT_TRUE(TableExist(expectedPath, "ZAIRYOSHIYOU"));

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, "使用するファイルは" + expectedPath + "です");

    EXPECT_EQ(window.windowTitle(), "メインメニュー");
    EXPECT_EQ(window.Heading(), "業務ツール");
    EXPECT_EQ(window.VersionPanel(), "Ver.0.1.0.1");
    EXPECT_EQ(window.Frame()->Caption(), "2024年02月");
    EXPECT_EQ(window.Frame()->PlantDate(), QDate(2024, 2, 1));

    // The second start finds everything in place and says nothing.
    TfMain again(QDate(2024, 7, 9));
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
}

TEST_F(MainMenu, FirstStartPlantYearFollowsTheAccountingYear)
{
    struct Case {
        QDate today;
        const char *period;
        const char *year;
    } cases[] = {
        {QDate(2024, 4, 1), "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31"},
        {QDate(2024, 3, 31), "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31"},
        {QDate(2025, 1, 10), "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31"},
        {QDate(2024, 12, 31), "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31"},
    };
    for (const Case &c : cases) {
        TestEnv::ResetSettings();
        PutKeyValue(kData, TestEnv::NewDatabasePath());
        TfMain window(c.today);
        EXPECT_EQ(GetKeyValue(kPeriod), c.period) << c.today.toString().toStdString();
        EXPECT_EQ(GetKeyValue(kYear), c.year) << c.today.toString().toStdString();
    }
}

TEST_F(MainMenu, StoredPeriodIsKeptAndMissingYearAloneIsNotRepaired)
{
    PutKeyValue(kPeriod, "2023/11/01\t2023/11/30");
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    PutKeyValue("プラントJV名", "東西舗装JV");
    TfMain window(QDate(2024, 2, 15));
    EXPECT_EQ(GetKeyValue(kPeriod), "2023/11/01\t2023/11/30");
    EXPECT_EQ(GetKeyValue(kYear), "");
    EXPECT_EQ(window.Heading(), "東西舗装JV業務ツール");
    EXPECT_EQ(DispPlantDate(), "2023年11月");
}

TEST_F(MainMenu, StartUpErrorIsShownAndTheWindowStillOpens)
{
    const QString broken = TestEnv::NewJunkFile("this is not a database");
    PutKeyValue(kData, broken);
    TfMain window(QDate(2024, 2, 15));

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(broken)) << messages[0].text.toStdString();
    // The steps after the failing check were skipped.
    EXPECT_EQ(window.VersionPanel(), "Ver.");
    EXPECT_EQ(window.Frame()->Caption(), "");
    window.show();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainMenu, StartUpAddsMissingMotoIdColumn)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    TestEnv::Execute(file, {"alter table Zairyo drop MotoID"});
    PutKeyValue(kData, file);
    TfMain window(QDate(2024, 2, 15));
    EXPECT_TRUE(FieldExist(file, "Zairyo", "MotoID"));
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST_F(MainMenu, FailingHandlerShowsErrorAndProgramGoesOn)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    TestEnv::TakeMessages();

    QAction *check = window.MenuItem("データベースチェック");
    ASSERT_TRUE(check && check->isEnabled());
    PutKeyValue(kData, TestEnv::NewFolder() + "/missing/folder/X.FDB");
    check->trigger();
    auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(window.isVisible());

    // The same window goes on working once the path is good again.
    const QString good = TestEnv::NewDatabasePath();
    window.UseDataPath(good);
    EXPECT_EQ(GetKeyValue(kData), good);
    EXPECT_TRUE(TableExist(good, "Nyuka"));
    check->trigger();
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST_F(MainMenu, ButtonsOfScreensNotYetBuiltAreDisabled)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    for (const char *caption : {"使用量内訳", "合材出荷状況"}) {
        QPushButton *button = window.Button(caption);
        ASSERT_TRUE(button) << caption;
        EXPECT_FALSE(button->isEnabled()) << caption;
    }
    EXPECT_TRUE(window.Button("終了")->isEnabled());
}

TEST_F(MainMenu, DataButtonsOpenTheirScreensAndKeepTheMonth)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    const std::pair<const char *, const char *> screens[] = {
        {"材料区分名", "材料区分"},
        {"材料名", "材料の登録"},
        {"単位体積質量", "材料の単位体積質量"},
        {"JV構成員", "共同企業体登録"},
        {"仕入先", "仕入先登録"},
    };
    for (const auto &[caption, title] : screens) {
        QString seen;
        bool closesOnRegister = true;
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                seen = dialog->windowTitle();
                if (auto *zairyo = qobject_cast<TfEditZairyo *>(dialog))
                    closesOnRegister = zairyo->CloseOnRegister();
                if (auto *kouseiin = qobject_cast<TfEditKouseiin *>(dialog))
                    closesOnRegister = kouseiin->CloseOnRegister();
                if (auto *shiiresaki = qobject_cast<TfShiiresaki *>(dialog))
                    closesOnRegister = shiiresaki->CloseOnRegister();
                dialog->close();
            }
        });
        window.Button(caption)->click();
        EXPECT_EQ(seen, title) << caption;
        // Several records can be registered in one visit of these three screens.
        const bool staysOpen = QString(caption) == "材料名" || QString(caption) == "JV構成員"
                               || QString(caption) == "仕入先";
        EXPECT_EQ(closesOnRegister, !staysOpen) << caption;
        EXPECT_EQ(window.Frame()->Caption(), "2024年02月") << caption;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST_F(MainMenu, ArrivalScreensHandTheirMonthBack)
{
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    PutKeyValue(kData, file);
    TfMain window(QDate(2024, 4, 15));
    window.show();
    const std::pair<const char *, const char *> screens[] = {
        {"材料入力", "材料入力"}, {"入荷量日報出力", "入荷量日報"}, {"月報出力", "入荷量月報"},
        {"材料突合せ", "材料突合"},
        {"使用材料入力", "使用材料入力"}};
    for (const auto &[caption, title] : screens) {
        PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
        PutKeyValue(kYear, "2024/04/01\t2025/03/31");
        window.Frame()->SetDate(QDate(2024, 4, 1));
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget *screen = QApplication::activeModalWidget();
            if (!screen)
                return;
            seen = screen->windowTitle();
            auto *frame = screen->findChild<TFrame6 *>();
            frame->NextButton()->click();
            frame->NextButton()->click();
            screen->close();
        });
        window.Button(caption)->click();
        EXPECT_EQ(seen, title) << caption;
        EXPECT_EQ(window.Frame()->Caption(), "2024年06月") << caption;
        EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30") << caption;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// The opening-stock screen shows the plant year's first month; the main menu keeps its own.
TEST_F(MainMenu, OpeningStockLeavesTheMainMenusMonth)
{
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    PutKeyValue(kData, file);
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    TfMain window(QDate(2024, 6, 15));
    window.show();
    window.Frame()->SetDate(QDate(2024, 6, 1));
    QString seen, periodWhileOpen;
    QTimer::singleShot(0, [&] {
        QWidget *screen = QApplication::activeModalWidget();
        if (!screen)
            return;
        seen = screen->windowTitle() + " " + screen->findChild<TFrame6 *>()->Caption();
        periodWhileOpen = GetKeyValue(kPeriod);
        screen->close();
    });
    window.Button("期首在庫入力")->click();
    EXPECT_EQ(seen, "期首在庫確認 2024年04月");
    EXPECT_EQ(periodWhileOpen, "2024/04/01\t2024/04/30");
    EXPECT_EQ(window.Frame()->Caption(), "2024年06月");
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// ---- The month selector ----------------------------------------------------------------

TEST(PlantDateFrame, StepsMonthsAndRollsThePlantYear)
{
    struct Case {
        const char *name;
        const char *period;
        const char *year;
        int step;
        const char *period2;
        const char *year2;
        const char *caption;
    } cases[] = {
        {"into April rolls forward", "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31", +1,
         "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31", "2024年04月"},
        {"into March rolls back", "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31", -1,
         "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31", "2024年03月"},
        {"December to January", "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31", +1,
         "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31", "2025年01月"},
        {"January to December", "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31", -1,
         "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31", "2024年12月"},
        {"closing-day cycle keeps its day", "2024/05/21\t2024/06/20", "2024/04/01\t2025/03/31", -1,
         "2024/04/21\t2024/05/20", "2024/04/01\t2025/03/31", "2024年04月"},
        {"a day the month lacks becomes its last", "2024/01/31\t2024/02/29", "2023/04/01\t2024/03/31",
         +1, "2024/02/29\t2024/03/28", "2023/04/01\t2024/03/31", "2024年02月"},
    };
    for (const Case &c : cases) {
        TestEnv::ResetSettings();
        PutKeyValue(kPeriod, c.period);
        PutKeyValue(kYear, c.year);
        TFrame6 frame;
        int stepped = 0;
        QObject::connect(&frame, &TFrame6::Stepped, [&] { ++stepped; });
        (c.step < 0 ? frame.PreviousButton() : frame.NextButton())->click();
        EXPECT_EQ(GetKeyValue(kPeriod), c.period2) << c.name;
        EXPECT_EQ(GetKeyValue(kYear), c.year2) << c.name;
        EXPECT_EQ(frame.Caption(), c.caption) << c.name;
        EXPECT_EQ(stepped, 1) << c.name;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST(PlantDateFrame, ScreenRunsFirstAndCanStopTheStep)
{
    TestEnv::ResetSettings();
    TestEnv::TakeMessages();
    PutKeyValue(kPeriod, "2024/05/01\t2024/05/31");
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    TFrame6 frame;
    QStringList seen;
    frame.BeforeStep = [&] { seen << GetKeyValue(kPeriod); };
    frame.NextButton()->click();
    EXPECT_EQ(seen, QStringList{"2024/05/01\t2024/05/31"});
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");

    frame.BeforeStep = [] { throw AppError("保存できません"); };
    frame.PreviousButton()->click();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "保存できません");
}

TEST(PlantDateFrame, SetDateStoresTheWholeCalendarMonth)
{
    TestEnv::ResetSettings();
    TFrame6 frame;
    frame.SetDate(QDate(2024, 2, 17));
    EXPECT_EQ(frame.PlantDate(), QDate(2024, 2, 1));
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
    EXPECT_EQ(frame.Caption(), "2024年02月");
}

TEST(PlantDateFrame, DamagedPlantYearIsReportedAndTheMonthStillMoves)
{
    TestEnv::ResetSettings();
    TestEnv::TakeMessages();
    PutKeyValue(kPeriod, "2024/05/01\t2024/05/31");
    PutKeyValue(kYear, "garbage");
    TFrame6 frame;
    int stepped = 0;
    QObject::connect(&frame, &TFrame6::Stepped, [&] { ++stepped; });
    frame.NextButton()->click();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    EXPECT_EQ(stepped, 1); // screens still refresh for the month now shown
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
}

// ---- Shared helpers ---------------------------------------------------------------------

TEST(ExchangeItem, SwapsTextsButNotRowData)
{
    QTreeWidget list;
    list.setColumnCount(3);
    for (int i = 0; i < 3; ++i) {
        auto *item = new QTreeWidgetItem(&list, {QString("name%1").arg(i), QString("a%1").arg(i),
                                                 QString("b%1").arg(i)});
        item->setData(0, Qt::UserRole, i);
    }
    ExchangeItem(&list, 0, 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "name2");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "b2");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "a0");
    EXPECT_EQ(list.topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    ExchangeItem(&list, 1, 1);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "name1");
    EXPECT_EQ(list.topLevelItem(1)->text(2), "b1");
}
